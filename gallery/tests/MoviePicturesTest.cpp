// Pictures into a movie: the lossless data with alpha that PNGs and alpha scans become.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include "GalleryFixtures.h"
#include "gallery/MoviePictures.h"
#include "imaging/core/AlphaFrame.h"
#include "imaging/core/PngImage.h"
#include "swf/FlashImage.h"
#include "swf/FlashMovie.h"

namespace {

// The image's pixels as alpha, red, green, blue, four bytes each.
std::vector<uint8_t> Argb(TFlashImage* img) {
    // The empty result makes PixelAt return an empty vector too, so a missing image ends in failed
    // comparisons and not in a null dereference.
    if (!img) {
        ADD_FAILURE() << "no image";
        return {};
    }
    std::vector<uint8_t> out(static_cast<size_t>(img->GetWidth()) * img->GetHeight() * 4);
    // Goes in as the room in the buffer and comes back as the bytes written. Equal sizes
    // afterwards prove four bytes per pixel with no row padding; longer data already fails the
    // Z_OK check.
    uLongf len = out.size();
    const std::vector<uint8_t>& z = img->Data().Bytes();
    EXPECT_EQ(uncompress(out.data(), &len, z.data(), z.size()), Z_OK);
    EXPECT_EQ(len, out.size());
    return out;
}

std::vector<uint8_t> Px(uint8_t a, uint8_t r, uint8_t g, uint8_t b) { return {a, r, g, b}; }

std::vector<uint8_t> PixelAt(const std::vector<uint8_t>& argb, int w, int x, int y) {
    // Rows follow each other without gaps: in a picture 3 wide, pixel (1, 1) starts at byte 4 * (1
    // * 3 + 1) = 16. A pixel past the end gives an empty vector, which equals no Px value.
    const size_t o = 4 * (static_cast<size_t>(y) * w + x);
    if (o + 4 > argb.size()) return {};
    return {argb[o], argb[o + 1], argb[o + 2], argb[o + 3]};
}

TFlashMovie NewMovie() { return TFlashMovie(0, 0, 100, 100, 30, true); }

}  // namespace

TEST(MoviePictures, PngTransparencyBecomesAlpha) {
    TFlashMovie movie = NewMovie();
    int w = 0, h = 0;
    // A transparent colour and no alpha channel: alpha 0 exactly at that colour, 255 elsewhere.
    TDibBitmap keyed(3, 2, 24);
    // This pixel has the colour passed to EncodePng as transparent, the next one does not. Pixel
    // (0, 0) is never set, and the check for it expects white.
    keyed.SetPixelColor(1, 1, RGBToColor(0, 255, 0));
    keyed.SetPixelColor(2, 0, RGBToColor(10, 20, 30));
    std::vector<uint8_t> png;
    EncodePng(keyed, RGBToColor(0, 255, 0), png);
    TFlashImage* img = AddPngImage(movie, png.data(), png.size(), w, h);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    std::vector<uint8_t> argb = Argb(img);
    // The green is gone as well: at alpha 0 the premultiplied colour is zero.
    EXPECT_EQ(PixelAt(argb, 3, 1, 1), Px(0, 0, 0, 0));
    EXPECT_EQ(PixelAt(argb, 3, 2, 0), Px(255, 10, 20, 30));
    EXPECT_EQ(PixelAt(argb, 3, 0, 0), Px(255, 255, 255, 255));
    // Opaque: alpha 255 everywhere.
    std::vector<uint8_t> opaque;
    // The same bitmap with -1 for the transparent colour, so the green pixel must now keep its
    // colour.
    EncodePng(keyed, -1, opaque);
    argb = Argb(AddPngImage(movie, opaque.data(), opaque.size(), w, h));
    EXPECT_EQ(PixelAt(argb, 3, 1, 1), Px(255, 0, 255, 0));
    // An alpha channel: colours premultiplied, a clear pixel four zeros.
    const uint8_t rgba[] = {200, 100, 50, 255, 200, 100, 50, 128, 200, 100, 50, 0};
    png_image pi{};
    pi.version = PNG_IMAGE_VERSION;
    pi.width = 3;
    pi.height = 1;
    pi.format = PNG_FORMAT_RGBA;
    size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes into a vector
    // of that size.
    ASSERT_TRUE(png_image_write_to_memory(&pi, nullptr, &size, 0, rgba, 0, nullptr));
    std::vector<uint8_t> alpha(size);
    ASSERT_TRUE(png_image_write_to_memory(&pi, alpha.data(), &size, 0, rgba, 0, nullptr));
    argb = Argb(AddPngImage(movie, alpha.data(), alpha.size(), w, h));
    EXPECT_EQ(PixelAt(argb, 3, 0, 0), Px(255, 200, 100, 50));
    EXPECT_EQ(PixelAt(argb, 3, 1, 0), Px(128, 100, 50, 25));
    EXPECT_EQ(PixelAt(argb, 3, 2, 0), Px(0, 0, 0, 0));
    // Nothing, or no PNG: nil.
    EXPECT_EQ(AddPngImage(movie, nullptr, 0, w, h), nullptr);
    // The remaining bytes are zero; the data does not begin with the PNG signature.
    const uint8_t junk[40] = {1, 2, 3};
    EXPECT_EQ(AddPngImage(movie, junk, sizeof junk, w, h), nullptr);
}

TEST(MoviePictures, AlphaScanMaskIsInvertedIntoAlpha) {
    TFlashMovie movie = NewMovie();
    TAlphaScan a;
    int w = 0, h = 0;
    EXPECT_EQ(AddAlphaScanImage(movie, a, w, h), nullptr);  // no colour picture
    CreateScan(a.Color, 2, 1, 24);
    a.Color.Bitmap->SetPixelColor(0, 0, RGBToColor(255, 0, 0));
    a.Color.Bitmap->SetPixelColor(1, 0, RGBToColor(0, 0, 255));
    // Without a mask: opaque.
    EXPECT_EQ(Argb(AddAlphaScanImage(movie, a, w, h)), (std::vector<uint8_t>{255, 255, 0, 0, 255, 0, 0, 255}));
    CreateScan(a.Alpha, 2, 1, 8);
    a.Alpha.Rows[0][0] = 255;  // transparent
    // The mask counts the other way round from alpha: 255 - 51 = 204. The blue of that pixel is
    // premultiplied to 255 * 204 / 255 = 204.
    a.Alpha.Rows[0][1] = 51;   // alpha 204
    a.AlphaKind = 2;
    EXPECT_EQ(Argb(AddAlphaScanImage(movie, a, w, h)), (std::vector<uint8_t>{0, 0, 0, 0, 204, 0, 0, 204}));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
}

TEST(MoviePictures, UpperCaseJpgGoesInAsJpeg) {
    TGalleryTemp tmp("moviepictures");
    // The capital extension is the point here: the JPEG flag checked below shows that the file was
    // still taken as a JPEG.
    const std::string jpg = tmp.Path + "A.JPG";
    WriteTestJpeg(jpg, 16, 8, 1);
    TFlashMovie movie = NewMovie();
    int w = 0, h = 0;
    TFlashImage* img = AddPictureFile(movie, jpg, w, h);
    ASSERT_NE(img, nullptr);
    EXPECT_TRUE(img->JPEG);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
}
