/*
 * Turns picture files, PNG bytes and decoded pixels into image characters of a Flash movie.
 * AddPictureFile picks the route by extension: a JPEG is loaded into the image directly, the rest
 * is decoded to premultiplied alpha, red, green, blue bytes and ends in AddArgbImage, which
 * deflates them. PNG data goes through AddAlphaScanImage on the way, where colour rows and mask
 * are joined. The movie owns the image that is returned; the null returns come before a character
 * is added.
 */
#include "gallery/MoviePictures.h"

#include <zlib.h>

#include <vector>

#include "base/core/Resources.h"
#include "imaging/core/AlphaImage.h"
#include "imaging/core/PictureSave.h"
#include "pictinfo/core/PictInfo.h"
#include "swf/FlashImage.h"
#include "swf/FlashMovie.h"
#include "swf/SWFStream.h"

namespace {

TFlashImage* NewImage(TFlashMovie& movie) {
    TFlashImage* img = movie.AddCharacter(std::make_unique<TFlashImage>(&movie));
    movie.ImageList().Add(img);
    return img;
}

}  // namespace

TFlashImage* AddArgbImage(TFlashMovie& movie, const TArgbPicture& pic, int& width, int& height) {
    // Set before the size test, so the caller gets the picture's own values even when the result
    // is null.
    width = pic.Width;
    height = pic.Height;
    if (pic.Width <= 0 || pic.Height <= 0) return nullptr;
    // compressBound gives the worst case, so the buffer cannot be too small; compress2 then puts
    // the real length into len, and the buffer is cut to it.
    uLongf len = compressBound(static_cast<uLong>(pic.Argb.size()));
    std::vector<uint8_t> z(len);
    if (compress2(z.data(), &len, pic.Argb.data(), static_cast<uLong>(pic.Argb.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return nullptr;
    z.resize(len);
    TMemoryStream stream(std::move(z));
    // The character is made only after the compression succeeded, so a failure leaves no empty
    // image in the movie.
    TFlashImage* img = NewImage(movie);
    img->LoadDataFromStream(stream, false, width, height, 5, 0, true);
    return img;
}

TFlashImage* AddPictureFile(TFlashMovie& movie, const std::string& fileName, int& width, int& height) {
    // Lower case lets ".JPG" and ".jpg" take the same branch.
    const std::string ext = LowerAscii(ExtractFileExt(fileName));
    if (ext == ".jpg" || ext == ".jpeg") {
        // Held here until it has loaded and has a usable size; on failure it is freed without the
        // movie having seen it.
        auto img = std::make_unique<TFlashImage>(&movie);
        try {
            img->LoadFromFile(fileName);
        } catch (...) {
            return nullptr;
        }
        width = img->GetWidth();
        height = img->GetHeight();
        if (width <= 0 || height <= 0) return nullptr;
        TFlashImage* p = movie.AddCharacter(std::move(img));
        movie.ImageList().Add(p);
        return p;
    }
    if (ext == ".gif") return AddGifFileImage(movie, fileName, width, height);
    if (ext == ".png") return AddPngFileImage(movie, fileName, width, height);
    return AddOtherPictureImage(movie, fileName, width, height);
}

TFlashImage* AddPngImage(TFlashMovie& movie, const uint8_t* data, size_t size, int& width, int& height) {
    if (!data || size == 0) return nullptr;
    TAlphaScan scan;
    if (!LoadAlphaScanFromPng(data, size, scan) || !scan.Color.Bitmap || scan.Color.Bitmap->Empty()) return nullptr;
    return AddAlphaScanImage(movie, scan, width, height);
}

TFlashImage* AddAlphaScanImage(TFlashMovie& movie, const TAlphaScan& scan, int& width, int& height) {
    const TDibBitmap* colour = scan.Color.Bitmap;
    if (!colour) return nullptr;
    // A mask counts only with 8 bits a pixel and the same size as the colours, since it is read
    // below with the same x and y; otherwise the picture becomes opaque.
    const TDibBitmap* mask = scan.Alpha.Bitmap && scan.Alpha.Bitmap->BitCount() == 8 &&
            scan.Alpha.Bitmap->Width() == colour->Width() && scan.Alpha.Bitmap->Height() == colour->Height()
        ? scan.Alpha.Bitmap
        : nullptr;
    TArgbPicture pic;
    pic.Width = colour->Width();
    pic.Height = colour->Height();
    pic.Argb.assign(static_cast<size_t>(pic.Width) * pic.Height * 4, 0);
    std::vector<uint8_t> row(static_cast<size_t>(pic.Width) * 3);
    size_t o = 0;
    for (int y = 0; y < pic.Height; ++y) {
        // The row comes as blue, green, red, hence the reversed indexes below.
        colour->RowTo24(y, row.data());
        const uint8_t* m = mask ? mask->ScanLine(y) : nullptr;
        for (int x = 0; x < pic.Width; ++x, o += 4) {
            // The mask holds transparency, so it is inverted: mask 55 gives alpha 200, and a
            // colour byte of 100 is stored as 100 * 200 / 255 = 78.
            const unsigned a = 255u - (m ? m[x] : 0u);
            if (a == 0) continue;  // a clear pixel is four zeros
            // Colours premultiplied by alpha, as the player expects them.
            pic.Argb[o] = static_cast<uint8_t>(a);
            pic.Argb[o + 1] = static_cast<uint8_t>(row[3 * x + 2] * a / 255);
            pic.Argb[o + 2] = static_cast<uint8_t>(row[3 * x + 1] * a / 255);
            pic.Argb[o + 3] = static_cast<uint8_t>(row[3 * x] * a / 255);
        }
    }
    return AddArgbImage(movie, pic, width, height);
}

TFlashImage* AddPngResourceImage(TFlashMovie& movie, const std::string& name, int& width, int& height) {
    auto data = LoadResourceStream(name);
    return data ? AddPngImage(movie, data->data(), data->size(), width, height) : nullptr;
}

TFlashImage* AddPngFileImage(TFlashMovie& movie, const std::string& fileName, int& width, int& height) {
    TMemBlock data = LoadFileToBlock(fileName);
    return AddPngImage(movie, data.data(), data.size(), width, height);
}

TFlashImage* AddGifFileImage(TFlashMovie& movie, const std::string& fileName, int& width, int& height) {
    TArgbPicture pic;
    // When the decoding fails, width and height keep what the caller had in them.
    return LoadGifFileArgb(fileName, pic) ? AddArgbImage(movie, pic, width, height) : nullptr;
}

TFlashImage* AddOtherPictureImage(TFlashMovie& movie, const std::string& fileName, int& width, int& height) {
    TArgbPicture pic;
    return LoadPictureFileArgb(fileName, pic) ? AddArgbImage(movie, pic, width, height) : nullptr;
}
