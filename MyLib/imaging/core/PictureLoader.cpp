/*
 * Picks a decoder by lower-cased extension and turns files, memory blocks and resources into
 * bitmaps. LoadPictureFileBitmap and LoadPictureFitted are the general entries for files: they
 * send GIF and icon files to their own loaders and the rest to the format registry.
 * LoadPictureFitted takes a box in W and H and hands back the full size in them;
 * LoadPictureFittedOriented wraps it and turns the result by the picture record. Both general
 * entries clear the shared LastGifFrameCount before loading and the GIF loader fills it, so it
 * describes the latest load.
 */
#include "imaging/core/PictureLoader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "base/core/FitRects.h"
#include "imaging/core/BitmapCreate.h"
#include "imaging/core/BmpCodec.h"
#include "imaging/core/GifImage.h"
#include "imaging/core/GraphicKinds.h"
#include "imaging/core/IconEx.h"
#include "imaging/core/Orientation.h"
#include "imaging/core/Picture.h"
#include "imaging/core/PictureReaders.h"
#include "imaging/core/PictureSave.h"
#include "imaging/core/Resample.h"
#include "base/core/Resources.h"
#include "imaging/core/TiffImage.h"
#include "pictinfo/core/ExifReader.h"

namespace {
bool FileExists(const std::string& name) {
    struct stat st;
    // A folder or device named like a picture counts as missing, while a link to a regular file
    // passes because stat follows links.
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
bool IsJpegExt(const std::string& e) { return e == ".jpg" || e == ".jpe" || e == ".jpeg" || e == ".jfif"; }
}  // namespace

std::unique_ptr<TDibBitmap> LoadStreamBitmapByExt(const uint8_t* data, size_t size, const std::string& extIn) noexcept {
    try {
        // LowerExt works on file names, so the extension gets a stem: ".JPG" becomes "x.JPG" and
        // comes back as ".jpg". An extension given without its dot makes "xJPG", which has none.
        std::string ext = LowerExt("x" + extIn);
        if (!data || !size) return nullptr;
        if (ext == ".bmp") {
            std::unique_ptr<TDibBitmap> b = DecodeBmp(data, size);
            return b->Empty() ? nullptr : std::move(b);
        }
        // Built-in kinds only: a plug-in registered for the extension has no say here, unlike in
        // LoadPictureViaPicture.
        std::unique_ptr<TGraphic> g = CreateBuiltinGraphic(ext);
        if (!g) return nullptr;
        g->LoadFromMemory(data, size);
        if (g->Width() <= 0 || g->Height() <= 0) return nullptr;
        return GraphicToBitmap24(g.get());
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<TDibBitmap> LoadResourceBitmap(const std::string& name, const std::string& ext) {
    // The lookup stands outside the catch of LoadStreamBitmapByExt, so a missing resource raises
    // while an undecodable one gives nil.
    TResourceData d = GetResource(name);
    return LoadStreamBitmapByExt(d.Data, d.Size, ext);
}

std::unique_ptr<TJPEGImage> LoadResourceJpeg(const std::string& name) {
    TResourceData d = GetResource(name);
    auto j = std::make_unique<TJPEGImage>();
    j->LoadFromMemory(d.Data, d.Size);
    return j;
}

std::unique_ptr<TDibBitmap> PpmStreamToBitmap(const uint8_t* data, size_t size) {
    if (!data || !size) return nullptr;
    return DecodePnm(data, size);
}

std::unique_ptr<TDibBitmap> TiffStreamToBitmap(const uint8_t* data, size_t size) {
    if (!data || !size) return nullptr;
    TTiffImage t;
    t.LoadFromMemory(data, size);
    return GraphicToBitmap24(&t);
}

std::unique_ptr<TDibBitmap> JpegStreamToBitmap(const uint8_t* data, size_t size) {
    if (!data || !size) return nullptr;
    return DecodeJpeg(data, size);
}

std::unique_ptr<TDibBitmap> LoadPictureViaPicture(const std::string& fileName) noexcept {
    try {
        if (!FileExists(fileName)) return nullptr;
        std::unique_ptr<TGraphic> g = TPictureFormats::Default().Create(LowerExt(fileName));
        if (!g) return nullptr;
        // The type test below matches the exact class, so a kind derived from TJPEGImage still
        // goes through its own LoadFromMemory.
        TFileData file(fileName);
        // The built-in JPEG kind decodes straight from the mapped file into its bitmap.
        if (typeid(*g) == typeid(TJPEGImage)) return DecodeJpeg(file.Data(), file.Size());
        g->LoadFromMemory(file.Data(), file.Size());
        if (g->Width() <= 0 || g->Height() <= 0) return nullptr;
        // A kind that decodes into a 24-bit bitmap (the plug-ins') is taken over, not drawn into a copy.
        if (auto* dib = dynamic_cast<TDibBitmap*>(g.get()); dib && dib->BitCount() == 24 && !dib->Transparent())
            return std::make_unique<TDibBitmap>(std::move(*dib));
        // Reached by vector or other non-bitmap graphics and by bitmaps that are transparent or of
        // another depth; these have to be drawn to become plain 24-bit pixels.
        return GraphicToBitmap24(g.get());
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<TDibBitmap> LoadGifFileBitmap(const std::string& fileName) noexcept {
    try {
        if (!FileExists(fileName)) return nullptr;
        TGifImage g;
        g.LoadFromFile(fileName);
        // Set only once the file has loaded. After a failure the count stays as the caller left
        // it, which is 0 when the call came through one of the general entries.
        LastGifFrameCount = g.FrameCount();
        return GraphicToBitmap24(&g);
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<TDibBitmap> LoadIconFileBitmap(const std::string& fileName) noexcept {
    try {
        TIconEx icon;
        icon.LoadFromFile(fileName);
        icon.BuildIcon(true);
        if (icon.ImageCount() <= 0 || icon.TotalWidth() <= 0 || icon.MaxHeight() <= 0) return nullptr;
        // The loop below writes every pixel, so the bitmap needs no fill of its own.
        auto b = std::make_unique<TDibBitmap>(icon.TotalWidth(), icon.MaxHeight(), 24, TDibBitmap::NoFill);
        for (int y = 0; y < b->Height(); ++y) {
            uint8_t* p = b->ScanLine(y);
            for (int x = 0; x < b->Width(); ++x, p += 3) {
                // Pixels are stored blue, green, red: this is a teal backdrop that shows through
                // wherever an icon image is transparent.
                p[0] = 128;
                p[1] = 128;
                p[2] = 0;
            }
        }
        int x = 0;
        // The images stand side by side, aligned at the top: widths 16, 32 and 48 are drawn at x =
        // 0, 16 and 48. The size has to be set before each Draw so that it matches the entry at
        // hand.
        for (const TIconImageSize& s : icon.ImageSizes()) {
            icon.SetWidth(s.Width);
            icon.SetHeight(s.Height);
            icon.Draw(*b, x, 0);
            x += s.Width;
        }
        return b;
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<TDibBitmap> LoadShellThumbnail(const std::string&, int, int) noexcept { return nullptr; }

std::unique_ptr<TDibBitmap> LoadHtmlThumbnail(const std::string& fileName) noexcept {
    return LoadShellThumbnail(fileName, 800, 800);
}

std::unique_ptr<TDibBitmap> LoadPictureFileBitmap(const std::string& fileName) noexcept {
    // Cleared first, so that another kind of file or a failed load does not leave the count of an
    // earlier GIF behind.
    LastGifFrameCount = 0;
    std::string ext = LowerExt(fileName);
    if (ext == ".gif") return LoadGifFileBitmap(fileName);
    if (ext == ".ico") return LoadIconFileBitmap(fileName);
    if (ext == ".htm" || ext == ".html") return LoadHtmlThumbnail(fileName);
    return LoadPictureViaPicture(fileName);
}

namespace {
// A JPEG decoded at the smallest DCT scale that still covers the fitted box.
std::unique_ptr<TDibBitmap> LoadJpegFitted(const std::string& fileName, int& W, int& H) {
    TFileData data(fileName);
    int fw = 0, fh = 0;
    // The size is read without decoding, because the decoding scale has to be known before the
    // decoder starts.
    ReadJpegSize(data.Data(), data.Size(), fw, fh);
    TRect box = FitBoxInSizeShrinkOnly(fw, fh, W, H);
    // For a 4000 x 3000 file and an 800 x 600 box, a denominator of 4 gives 1000 x 750, which
    // still covers the box; 8 would give 500 x 375 and need enlarging. The resampling at the end
    // makes the step from 1000 x 750 to 800 x 600.
    int denom = JpegScaleFor(fw, fh, box.Width(), box.Height());
    std::unique_ptr<TDibBitmap> b = DecodeJpeg(data.Data(), data.Size(), denom);
    W = fw;
    H = fh;
    if (b->Width() == box.Width() && b->Height() == box.Height()) return b;
    return ResampleBitmap24(b.get(), box.Width(), box.Height());
}
}  // namespace

std::unique_ptr<TDibBitmap> LoadPictureFitted(const std::string& fileName, int& W, int& H) {
    LastGifFrameCount = 0;
    std::unique_ptr<TDibBitmap> result;
    std::string ext = LowerExt(fileName);
    try {
        if (W == 0) {
            result = LoadPictureFileBitmap(fileName);
            W = result ? result->Width() : 0;
            H = result ? result->Height() : 0;
            if (!result) W = H = 0;
            return result;
        }
        if (ext == ".htm" || ext == ".html") return LoadHtmlThumbnail(fileName);
        if (IsJpegExt(ext) && FileExists(fileName)) {
            // LoadJpegFitted overwrites its size arguments, so it gets copies; when it raises, W
            // and H still hold the box for the general path below.
            int w = W, h = H;
            try {
                result = LoadJpegFitted(fileName, w, h);
                W = w;
                H = h;
                return result;
            } catch (const EImageError&) {
                // The registry gets a second try, since a plug-in for the extension may read what
                // the JPEG decoder refused. With the built-in kind the decoding fails again and
                // the result is nil.
                result.reset();
            }
        }
        std::unique_ptr<TDibBitmap> b = ext == ".gif" ? LoadGifFileBitmap(fileName)
            : ext == ".ico"                           ? LoadIconFileBitmap(fileName)
                                                      : LoadPictureViaPicture(fileName);
        // LoadPictureViaPicture swallows the reason of a failure, so a BMP is read once more
        // without that catch. Only running out of memory is still turned into nil below.
        if (!b && ext == ".bmp" && FileExists(fileName)) {
            std::vector<uint8_t> data = ReadWholeFile(fileName);
            b = DecodeBmp(data.data(), data.size());  // errors of the plain reader are passed on
        }
        if (b) {
            // W and H carry the box in and the full size out, so the fitted box has to be computed
            // before they are overwritten.
            TRect box = FitBoxInSizeShrinkOnly(b->Width(), b->Height(), W, H);
            W = b->Width();
            H = b->Height();
            if (box.Width() == b->Width() && box.Height() == b->Height()) {
                // The plain BMP reader may answer another depth, and without resampling nothing
                // else would bring it to 24 bits.
                if (b->BitCount() != 24) b->SetBitCount(24);
                return b;
            }
            result = ResampleBitmap24(b.get(), box.Width(), box.Height());
        }
    } catch (const std::bad_alloc&) {
        result.reset();
    }
    if (!result) W = H = 0;
    return result;
}

std::unique_ptr<TDibBitmap> LoadPictureFittedOriented(const std::string& fileName, const TPictInfo* info, int& W,
                                                      int& H) {
    // A picture that turns on its side is fitted into the box on its side, so the upright result fits the box.
    const bool sideways = info && OrientCodeOfInfo(info) > 4;
    // For a 600 x 400 box and a sideways picture stored as 4000 x 3000, the swapped box 400 x 600
    // gives 400 x 300, upright 300 x 400. Unswapped it would give 533 x 400, upright 400 x 533 and
    // too tall. W = 0 is not swapped, as it asks for the full size and would end up in H.
    if (sideways && W != 0) std::swap(W, H);
    std::unique_ptr<TDibBitmap> b = LoadPictureFitted(fileName, W, H);
    if (!b) return b;
    bool swapped = false;
    OrientBitmapByInfo(b, info, swapped);
    // LoadPictureFitted reported the stored size, so it is turned along with the bitmap: 4000,
    // 3000 becomes 3000, 4000.
    if (swapped) std::swap(W, H);
    return b;
}

std::unique_ptr<TDibBitmap> LoadPictureByInfo(const std::string& fileName, TPictInfo* info) {
    if (!info) return LoadPictureFileBitmap(fileName);
    info->Exif.Kind = GetPictKindByName(fileName);
    // Has to come before the load, which takes the orientation from the record.
    ReadPictExif(fileName, *info, true);
    int W = 0, H = 0;
    return LoadPictureFittedOriented(fileName, info, W, H);
}

bool ReadPictureFileSize(const std::string& fileName, int& width, int& height) noexcept {
    width = height = 0;
    try {
        constexpr size_t FirstLook = 64 << 10;
        std::vector<uint8_t> d = ReadFileStart(fileName, FirstLook);
        // These readers do not check the index. Each branch below first makes sure of enough
        // bytes: 26 for a BMP, whose last field starts at 22 and is 4 long, 24 for a PNG and 10
        // for a GIF.
        auto le16 = [&](size_t i) { return d[i] | (d[i + 1] << 8); };
        auto le32 = [&](size_t i) { return static_cast<int32_t>(le16(i) | (le16(i + 2) << 16)); };
        auto be32 = [&](size_t i) {
            return static_cast<int32_t>((uint32_t(d[i]) << 24) | (d[i + 1] << 16) | (d[i + 2] << 8) | d[i + 3]);
        };
        if (d.size() >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
            try {
                ReadJpegSize(d.data(), d.size(), width, height);
            } catch (const EImageError&) {
                // The frame header stands after blocks longer than the first look: a longer one.
                if (d.size() < FirstLook) throw;
                // A first read shorter than 64 KB was already the whole file, so only a full one
                // is repeated, with 1 MB. A frame header beyond that ends as no size.
                d = ReadFileStart(fileName, 1 << 20);
                ReadJpegSize(d.data(), d.size(), width, height);
            }
        } else if (d.size() >= 24 && std::memcmp(d.data(), "\x89PNG", 4) == 0) {
            // The 8-byte signature and the length and name of the IHDR chunk come first, so the
            // big-endian width stands at 16 and the height at 20.
            width = be32(16);
            height = be32(20);
        } else if (d.size() >= 10 && std::memcmp(d.data(), "GIF8", 4) == 0) {
            // This is the logical screen of the whole GIF, not the size of its first frame.
            width = le16(6);
            height = le16(8);
        } else if (d.size() >= 26 && d[0] == 'B' && d[1] == 'M') {
            // A header of 12 bytes is the old core kind with 16-bit sizes at 18 and 20; the later
            // kinds have 32-bit sizes at 18 and 22.
            const bool core = le32(14) == 12;
            width = core ? le16(18) : le32(18);
            const int64_t h = core ? le16(20) : le32(22);
            // A negative height marks rows stored top-down. It is negated in 64 bits because the
            // lowest 32-bit value has no positive counterpart; that one is cut to INT32_MAX.
            height = h < 0 ? static_cast<int>(std::min<int64_t>(-h, INT32_MAX)) : static_cast<int>(h);
        }
    } catch (...) {
        width = height = 0;
    }
    // Both sizes are positive or both are 0, so testing the width alone answers for the pair.
    if (width <= 0 || height <= 0) width = height = 0;
    return width > 0;
}

std::unique_ptr<TDibBitmap> MakeInfoThumbnail(const TGraphic* graphic, const TPictInfo* info) {
    if (!graphic) return nullptr;
    // The box is square, so a later turn stays inside it: a sideways 4000 x 3000 picture gives 160
    // x 120, then 120 x 160.
    TSize s = ShrunkSize(graphic->Width(), graphic->Height(), 160, 160);
    if (s.cx <= 0 || s.cy <= 0 || graphic->Width() <= 0 || graphic->Height() <= 0) return nullptr;
    auto b = std::make_unique<TDibBitmap>(s.cx, s.cy, 24);
    graphic->StretchDraw(*b, TRect{0, 0, s.cx, s.cy});
    int c = OrientCodeOfInfo(info);
    if (c == 1) return b;
    return OrientBitmap(b.get(), c);
}

void StoreInfoThumbnail(const TGraphic* graphic, TPictInfo& info) {
    std::unique_ptr<TDibBitmap> b = MakeInfoThumbnail(graphic, &info);
    // The record keeps the thumbnail it had when no new one can be made.
    if (!b) return;
    // A failed encoding gives an empty block and so a ThumbSize of 0; the two fields stay in step.
    info.Thumb = BitmapToJpegBlock(b.get(), 90);
    info.ThumbSize = static_cast<uint32_t>(info.Thumb.size());
}

void LoadScanResource(TBmpScan& scan, const std::string& resourceName, const std::string& ext) {
    try {
        std::unique_ptr<TDibBitmap> b = LoadResourceBitmap(resourceName, ext);
        // The old picture goes whether or not the new one loads, as the catch frees the scan too;
        // a failed load does not leave the previous picture showing.
        FreeScan(scan);
        AttachScanOwned(scan, std::move(b));
    } catch (...) {
        FreeScan(scan);
    }
}
