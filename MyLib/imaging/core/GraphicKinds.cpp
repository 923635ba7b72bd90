/*
 * Holds one table of picture kinds, each row tying a list of extensions to a description and a
 * factory function. Registration walks the table and passes on one entry per extension, while
 * creation searches the same table and calls the factory of the matching row, so a new row serves
 * both. Formats that have just a decode function are wrapped in TReaderGraphic, which lets their
 * rows yield a TGraphic like the others.
 */
#include "imaging/core/GraphicKinds.h"

#include "imaging/core/DibBitmap.h"
#include "imaging/core/GifImage.h"
#include "imaging/core/IconEx.h"
#include "imaging/core/JpegImage.h"
#include "imaging/core/Picture.h"
#include "imaging/core/PictureReaders.h"
#include "imaging/core/PngImage.h"
#include "imaging/core/TiffImage.h"

namespace {
struct TKind {
    const char* Exts;  // ';'-joined
    const char* Description;
    std::unique_ptr<TGraphic> (*Make)();
};
template <class T>
std::unique_ptr<TGraphic> Make() {
    return std::make_unique<T>();
}

// Metafiles (.wmf, .emf), Paint Shop Pro (.psp) and Photo CD (.pcd) have no reader here.
const TKind kKinds[] = {
    {".bmp", "Bitmaps", Make<TDibBitmap>},
    {".jpg;.jpe;.jpeg;.jfif", "JPEG Image File", Make<TJPEGImage>},
    {".png", "Portable Network Graphics", Make<TPngImage>},
    {".gif", "CompuServe GIF Image", Make<TGifImage>},
    {".tif;.tiff", "Tagged Image File Format", Make<TTiffImage>},
    {".psd", "Photoshop Image", Make<TReaderGraphic<DecodePsd>>},
    {".eps", "Encapsulated PostScript Preview", Make<TReaderGraphic<DecodeEpsPreview>>},
    {".tga", "Truevision Targa Image", Make<TReaderGraphic<DecodeTarga>>},
    {".ppm;.pgm;.pbm", "Portable Pixel Map", Make<TReaderGraphic<DecodePnm>>},
    {".pcx;.pcc", "ZSoft Paintbrush Image", Make<TReaderGraphic<DecodePcx>>},
    {".sgi;.rgba;.rgb", "SGI Image", Make<TReaderGraphic<DecodeSgi>>},
    {".ico", "Icon", Make<TIconEx>},
    {".pic", "Autodesk Image", Make<TReaderGraphic<DecodeAutodeskPic>>},
};

bool HasExt(const char* list, const std::string& ext) {
    // Both sides get semicolons so that only a whole entry matches: ".jp" is not found in
    // ";.jpg;.jpe;.jpeg;.jfif;". Case matters here.
    std::string l = ";" + std::string(list) + ";";
    return l.find(";" + ext + ";") != std::string::npos;
}
}  // namespace

void RegisterBuiltinGraphics(TPictureFormats& f) {
    for (const TKind& k : kKinds) {
        std::string exts = k.Exts;
        size_t start = 0;
        while (start < exts.size()) {
            size_t end = exts.find(';', start);
            // The last extension has no ';' after it, so it runs to the end of the string; start
            // then becomes size + 1 and the loop stops.
            if (end == std::string::npos) end = exts.size();
            f.Register(exts.substr(start, end - start), k.Description, k.Make);
            start = end + 1;
        }
    }
}

std::unique_ptr<TGraphic> CreateBuiltinGraphic(const std::string& ext) {
    if (ext.empty()) return nullptr;
    for (const TKind& k : kKinds)
        if (HasExt(k.Exts, ext)) return k.Make();
    return nullptr;
}
