/*
 * Tests the loading of pictures with transparency from JPA, PNG and GIF into a colour scan plus a
 * mask, where 0 is opaque and 255 fully transparent. The JPA files are built in memory from a spec
 * struct, written to a temporary folder and read back, so a case can bend one field or byte and
 * see whether the loader refuses it. Other tests cover key colours, a JPEG turned by its EXIF
 * orientation, the raw header parser and the GIF transparent index. Windows are half-open: right
 * and bottom lie one past the last pixel.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <functional>

#include "ScanTestUtil.h"
#include "TestFiles.h"
#include "imaging/core/AlphaImage.h"
#include "imaging/core/GifImage.h"
#include "imaging/core/PngImage.h"

namespace {

// Writes x lowest byte first over four existing bytes, so v must already reach at + 4. Going
// through unsigned keeps the shift plain for negative values: -5 becomes FB FF FF FF.
void Put32(std::vector<uint8_t>& v, size_t at, int32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * i));
}

// PNG of w x h grey levels (as RGB) from a function of (x, y).
std::vector<uint8_t> GreyPng(int w, int h, uint8_t (*f)(int, int)) {
    TDibBitmap b(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t g = f(x, y);
            b.SetPixelColor(x, y, RGBToColor(g, g, g));
        }
    std::vector<uint8_t> out;
    EncodePng(b, -1, out);
    return out;
}

// The defaults give a valid file: a 40 x 30 picture, a 20 x 20 window and a 4 x 4 mask PNG whose
// columns hold 0, 60, 120 and 180. Width and Height go into the header while ColorW and ColorH
// size the real JPEG, so a test can make the two disagree.
struct TJpaSpec {
    int Width = 40, Height = 30;
    int ColorW = 40, ColorH = 30;
    TRect Window{10, 5, 30, 25};
    std::vector<uint8_t> Preview = MakeTestJpeg(20, 15);
    std::vector<uint8_t> Alpha = GreyPng(4, 4, [](int x, int) { return uint8_t(x * 60); });
    std::string Text = "line one\r\nline two\n";
    TColor BackColor = RGBToColor(1, 2, 3);
};

// The file's bytes; `patch` may change them before they are written.
std::vector<uint8_t> MakeJpa(const TJpaSpec& s) {
    // Header bytes that no line below sets stay zero; the sections follow the header in the order
    // they are added.
    std::vector<uint8_t> v(JpaHeaderSize, 0);
    std::memcpy(v.data(), "ALPHAJPG", 8);
    Put32(v, 12, s.Width);
    Put32(v, 16, s.Height);
    // The offset is taken before the append, so it is where the section's data will begin. An
    // empty section gets offset 0 and size 0.
    auto add = [&](size_t field, const std::vector<uint8_t>& data) {
        Put32(v, field, data.empty() ? 0 : static_cast<int32_t>(v.size()));
        Put32(v, field + 4, static_cast<int32_t>(data.size()));
        v.insert(v.end(), data.begin(), data.end());
    };
    add(32, s.Preview);
    add(40, MakeTestJpeg(s.ColorW, s.ColorH, 100));
    add(48, s.Alpha);
    add(56, std::vector<uint8_t>(s.Text.begin(), s.Text.end()));
    Put32(v, 64, s.BackColor);
    Put32(v, 68, s.Window.Left);
    Put32(v, 72, s.Window.Top);
    Put32(v, 76, s.Window.Right);
    Put32(v, 80, s.Window.Bottom);
    return v;
}

}  // namespace

TEST(AlphaImage, JpaLoads) {
    TTempFolder dir("jpa");
    WriteTestFile(dir.Path + "a.jpa", MakeJpa(TJpaSpec{}));
    TAlphaScan a;
    ASSERT_TRUE(LoadAlphaScanFile(dir.Path + "a.jpa", a));
    EXPECT_EQ(a.AlphaKind, 2);
    EXPECT_EQ(a.TransColor, RGBToColor(1, 2, 3));
    EXPECT_EQ(a.Window, (TRect{10, 5, 30, 25}));
    ASSERT_NE(a.Color.Bitmap, nullptr);
    EXPECT_EQ(a.Color.Bitmap->Width(), 40);
    ASSERT_NE(a.Alpha.Bitmap, nullptr);
    EXPECT_EQ(a.Alpha.Rows[0][0], 0);      // outside the window
    EXPECT_EQ(a.Alpha.Rows[10][10], 0);    // PNG column 0
    // Column 29 is 19 into the window and each PNG column covers 20 / 4 = 5, so 19 / 5 = 3 and 3 x
    // 60 = 180. The two zeros above would also pass with an all-zero mask; this one would not.
    EXPECT_EQ(a.Alpha.Rows[10][29], 180);  // PNG column 3, stretched 4 -> 20
    TAlphaJPEG reader;
    ASSERT_TRUE(reader.Load(dir.Path + "a.jpa", true));
    // CRLF and LF both end a line, and the final LF adds no empty third line.
    EXPECT_EQ(reader.Text(), (std::vector<std::string>{"line one", "line two"}));
    EXPECT_EQ(reader.Preview()->Width(), 20);
    EXPECT_EQ(reader.ColorPicture(), nullptr);  // header only
}

TEST(AlphaImage, CraftedJpaHeadersAreUnreadable) {
    TTempFolder dir("jpabad");
    struct TCase {
        const char* Name;
        std::function<void(TJpaSpec&, std::vector<uint8_t>&)> Change;
    };
    // Byte patches hit the header fields that MakeJpa fills: 12 is the width, 32 the preview's
    // offset, 40 the colour's offset, 52 the alpha's size and 60 the text's size. An alpha size
    // equal to the whole file must overrun the end, because the section starts after the header.
    const TCase cases[] = {
        {"299 bytes", [](TJpaSpec&, std::vector<uint8_t>& v) { v.resize(299); }},
        {"foreign signature", [](TJpaSpec&, std::vector<uint8_t>& v) { v[7] = 'H'; }},
        {"colour offset past the end", [](TJpaSpec&, std::vector<uint8_t>& v) { Put32(v, 40, 1 << 30); }},
        {"alpha size past the end",
         [](TJpaSpec&, std::vector<uint8_t>& v) { Put32(v, 52, static_cast<int32_t>(v.size())); }},
        {"negative size", [](TJpaSpec&, std::vector<uint8_t>& v) { Put32(v, 60, -5); }},
        {"negative offset", [](TJpaSpec&, std::vector<uint8_t>& v) { Put32(v, 32, -300); }},
        {"huge picture size", [](TJpaSpec&, std::vector<uint8_t>& v) { Put32(v, 12, 0x7FFFFFFF); }},
        {"size unlike the colour picture", [](TJpaSpec& s, std::vector<uint8_t>&) { s.ColorW = 41; }},
        {"window outside the mask",
         [](TJpaSpec& s, std::vector<uint8_t>&) {
             // The picture is 40 x 30, so no pixel of this window lies in it. A window only partly
             // outside is clipped, not refused, as JpaWindowEdgeCases checks.
             s.Window = TRect{50, 40, 60, 45};
         }},
        {"empty preview", [](TJpaSpec& s, std::vector<uint8_t>&) { s.Preview.clear(); }},
        {"preview not a JPEG",
         [](TJpaSpec& s, std::vector<uint8_t>&) {
             s.Preview = {1, 2, 3, 4};
         }},
    };
    for (const auto& c : cases) {
        TJpaSpec spec;
        // A throwaway header gives the byte patches of the first call something to write into;
        // with an empty vector Put32 would write out of bounds. In the second call the spec is
        // already used up, so only the byte patches count.
        std::vector<uint8_t> probe(JpaHeaderSize, 0);
        c.Change(spec, probe);  // field changes first; byte patches follow on the made file
        std::vector<uint8_t> bytes = MakeJpa(spec);
        c.Change(spec, bytes);
        WriteTestFile(dir.Path + "bad.jpa", bytes);
        TAlphaScan a;
        EXPECT_FALSE(LoadAlphaScanFromJpa(dir.Path + "bad.jpa", a)) << c.Name;
        EXPECT_EQ(a.AlphaKind, 0) << c.Name;
    }
}

TEST(AlphaImage, JpaWindowEdgeCases) {
    TTempFolder dir("jpawin");
    struct TCase {
        const char* Name;
        TRect Window;
        std::vector<uint8_t> Alpha;
        TRect Expect;
        // Expected mask at column 6, row 6, except in the clipped case, where that pixel lies
        // outside the window and the loop expects 0.
        uint8_t Inside;
    };
    const auto white = GreyPng(2, 2, [](int, int) { return uint8_t(255); });
    const TCase cases[] = {
        {"empty window: mask all zero", {5, 5, 5, 9}, white, {5, 5, 5, 9}, 0},
        {"window partly outside: clipped", {30, 20, 60, 50}, white, {30, 20, 40, 30}, 255},
        {"unreadable mask PNG: opaque", {0, 0, 10, 10}, {9, 9, 9}, {0, 0, 10, 10}, 0},
    };
    for (const auto& c : cases) {
        TJpaSpec spec;
        spec.Window = c.Window;
        spec.Alpha = c.Alpha;
        WriteTestFile(dir.Path + "w.jpa", MakeJpa(spec));
        TAlphaScan a;
        ASSERT_TRUE(LoadAlphaScanFromJpa(dir.Path + "w.jpa", a)) << c.Name;
        EXPECT_EQ(a.Window, c.Expect) << c.Name;
        // Column 39, row 29 is the last pixel of the 40 x 30 picture. Only the window starting at
        // 30 covers it, once {30, 20, 60, 50} is cut to {30, 20, 40, 30}.
        EXPECT_EQ(a.Alpha.Rows[29][39], c.Window.Left == 30 ? 255 : 0) << c.Name;
        EXPECT_EQ(a.Alpha.Rows[6][6], c.Window.Left == 30 ? 0 : c.Inside) << c.Name;
    }
}

TEST(AlphaImage, PngAlphaAndTransparentColour) {
    TTempFolder dir("png");
    // RGBA: alpha 255 - x * 80 -> mask x * 80.
    std::vector<uint8_t> rgba(4 * 4 * 2);
    for (int i = 0; i < 8; ++i) {
        rgba[4 * i] = 10;
        rgba[4 * i + 1] = 20;
        rgba[4 * i + 2] = 30;
        rgba[4 * i + 3] = static_cast<uint8_t>(255 - (i % 4) * 80);
    }
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = 4;
    img.height = 2;
    img.format = PNG_FORMAT_RGBA;
    size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes into a vector
    // of that size.
    ASSERT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, rgba.data(), 0, nullptr));
    std::vector<uint8_t> png(size);
    ASSERT_TRUE(png_image_write_to_memory(&img, png.data(), &size, 0, rgba.data(), 0, nullptr));
    TAlphaScan a;
    ASSERT_TRUE(LoadAlphaScanFromPng(png.data(), png.size(), a));
    EXPECT_EQ(a.AlphaKind, 2);
    EXPECT_EQ(a.Alpha.Rows[1][3], 240);
    // The window bounds the pixels whose mask is not 0. Column 0 is fully opaque, so it starts at
    // x = 1.
    EXPECT_EQ(a.Window, (TRect{1, 0, 4, 2}));
    EXPECT_EQ(At(a.Color, 0, 0), (TRgb{10, 20, 30}));

    // A transparent colour and no alpha channel: key colour, 255 exactly at that colour.
    TDibBitmap b(3, 2, 24);
    b.SetPixelColor(1, 1, RGBToColor(0, 255, 0));
    std::vector<uint8_t> keyed;
    EncodePng(b, RGBToColor(0, 255, 0), keyed);
    WriteTestFile(dir.Path + "k.png", keyed);
    TAlphaScan k;
    ASSERT_TRUE(LoadAlphaScanFile(dir.Path + "k.png", k));
    EXPECT_EQ(k.AlphaKind, 1);
    EXPECT_EQ(k.TransColor, RGBToColor(0, 255, 0));
    EXPECT_EQ(k.Alpha.Rows[1][1], 255);
    EXPECT_EQ(k.Alpha.Rows[0][0], 0);
    EXPECT_EQ(k.Window, (TRect{1, 1, 2, 2}));  // one pixel is a window, not an empty one
}

TEST(AlphaImage, KeyColours) {
    TAlphaScan a;
    AttachScanOwned(a.Color, std::make_unique<TDibBitmap>(4, 4, 24));
    a.Color.Bitmap->SetPixelColor(2, 3, RGBToColor(9, 9, 9));
    EXPECT_FALSE(SetKeyColor(a, RGBToColor(1, 1, 1), true));  // absent: no window
    EXPECT_EQ(a.AlphaKind, 0);
    EXPECT_EQ(a.Alpha.Bitmap, nullptr);
    EXPECT_TRUE(SetKeyColor(a, RGBToColor(9, 9, 9), true));
    EXPECT_EQ(a.AlphaKind, 1);
    EXPECT_EQ(a.Window, (TRect{2, 3, 3, 4}));
    EXPECT_TRUE(SetKeyColor(a, clWhite, true));  // a second key colour makes a general mask
    EXPECT_EQ(a.AlphaKind, 2);
    TDibBitmap pal(2, 1, 8);
    // Quads hold blue first, so entry 0 is red and entry 1 blue. Index 1 is encoded as the
    // transparent one, so only the second pixel's mask is 255.
    pal.Palette()[0] = TRGBQuad{0, 0, 255, 0};
    pal.Palette()[1] = TRGBQuad{255, 0, 0, 0};
    pal.ScanLine(0)[0] = 0;
    pal.ScanLine(0)[1] = 1;
    std::vector<uint8_t> gif;
    EncodeGif(pal, 1, gif);
    TTempFolder dir("gif");
    WriteTestFile(dir.Path + "g.gif", gif);
    TAlphaScan g;
    ASSERT_TRUE(LoadAlphaScanFile(dir.Path + "g.gif", g));
    EXPECT_EQ(g.AlphaKind, 1);
    EXPECT_EQ(g.Alpha.Rows[0][1], 255);
    EXPECT_EQ(g.Alpha.Rows[0][0], 0);
    EXPECT_EQ(AlphaImageExt("x.GIF"), ".gif");
    EXPECT_EQ(AlphaImageExt("x.jpg"), "");
}

TEST(AlphaImage, OrientedJpegIsTurned) {
    TTempFolder dir("orient");
    std::vector<uint8_t> jpeg = MakeTestJpeg(40, 20);
    // APP1 Exif, little-endian: Orientation = 6 in IFD0, a 4-byte JPEG thumbnail in IFD1 (a JPEG
    // without an EXIF thumbnail is read as one without EXIF).
    std::vector<uint8_t> app1{0xFF, 0xE1, 0, 80,   'E',  'x',  'i', 'f', 0, 0, 'I',  'I',  42,   0,   8, 0,  0,
                              0,    1,    0, 0x12, 0x01, 3,    0,   1,   0, 0, 0,    6,    0,    0,   0, 26, 0,
                              0,    0,    3, 0,    0x03, 0x01, 3,   0,   1, 0, 0,    0,    6,    0,   0, 0,  0x01,
                              0x02, 4,    0, 1,    0,    0,    0,   68,  0, 0, 0,    0x02, 0x02, 4,   0, 1,  0,
                              0,    0,    4, 0,    0,    0,    0,   0,   0, 0, 0xFF, 0xD8, 0xFF, 0xD9};
    // The segment goes straight after the two-byte start marker of the JPEG.
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
    WriteTestFile(dir.Path + "o.jpg", jpeg);
    TAlphaScan a;
    TPictInfo info;
    ASSERT_TRUE(LoadAlphaScanOriented(dir.Path + "o.jpg", &info, a));
    EXPECT_EQ(info.Exif.Orientation, 6);
    ASSERT_NE(a.Color.Bitmap, nullptr);
    // Orientation 6 is a quarter turn, so 40 x 20 comes out as 20 x 40.
    EXPECT_EQ(a.Color.Bitmap->Width(), 20);
    EXPECT_EQ(a.Color.Bitmap->Height(), 40);
}

TEST(AlphaImage, JpaHeaderSectionsAtTheirPlaces) {
    // Each section's offset and size come from its own 8 header bytes, in the order of the file.
    const std::vector<uint8_t> v = MakeJpa(TJpaSpec{});
    TJpaHeader h;
    ASSERT_TRUE(ParseJpaHeader(v.data(), v.size(), static_cast<int64_t>(v.size()), h));
    auto i32 = [&](size_t at) {
        // The inverse of Put32. The top byte becomes unsigned before its shift by 24, since it can
        // reach the sign bit of an int.
        return static_cast<int32_t>(v[at] | (v[at + 1] << 8) | (v[at + 2] << 16) | (uint32_t(v[at + 3]) << 24));
    };
    const std::pair<TJpaSection TJpaHeader::*, size_t> sections[] = {{&TJpaHeader::PreviewSection, 32},
                                                                     {&TJpaHeader::ColorSection, 40},
                                                                     {&TJpaHeader::AlphaSection, 48},
                                                                     {&TJpaHeader::TextSection, 56}};
    int32_t last = 0;
    for (auto [member, at] : sections) {
        EXPECT_EQ((h.*member).Offset, i32(at)) << at;
        EXPECT_EQ((h.*member).Size, i32(at + 4)) << at;
        // This holds only while each section has data, as in the default spec; an empty one would
        // have offset 0.
        EXPECT_GT((h.*member).Offset, last) << at;  // the builder writes them one after another
        last = (h.*member).Offset;
    }
    EXPECT_EQ(h.Width, 40);
    EXPECT_EQ(h.BackColor, RGBToColor(1, 2, 3));
}

TEST(AlphaImage, GifTransparentColourOfTheFirstFrame) {
    TDibBitmap pal(2, 1, 8);
    pal.Palette()[0] = TRGBQuad{0, 0, 255, 0};
    pal.Palette()[1] = TRGBQuad{255, 128, 1, 0};
    pal.ScanLine(0)[1] = 1;
    struct TCase {
        int Index;
        bool Found;
        TColor Color;
    };
    for (TCase c :
         {TCase{1, true, RGBToColor(1, 128, 255)}, TCase{0, true, RGBToColor(255, 0, 0)}, TCase{-1, false, clNone}}) {
        std::vector<uint8_t> gif;
        EncodeGif(pal, c.Index, gif);
        TGifInfo info;
        ASSERT_TRUE(DecodeGif(gif.data(), gif.size(), &info));
        // With index -1 the call returns false and the colour must still be clNone afterwards.
        TColor color = clNone;
        EXPECT_EQ(GifTransparentColor(info, color), c.Found) << c.Index;
        EXPECT_EQ(color, c.Color) << c.Index;
    }
}
