/*
 * Feeds handmade JPEG and BMP bytes to the picture readers and checks sizes, palettes, row layout
 * and decoded pixels. The JPEG probe works on files written to the build tree, while nearly all
 * bitmaps are loaded from memory. Later tests turn to damaged or oversized input, where the bitmap
 * reader must either finish or throw its own error type. Row 0 is the bottom of the picture
 * throughout.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "swf/BitmapReaders.h"
#include "swf/tests/BmpFixtures.h"

using namespace bmpfix;

namespace {
// Truncates on open, so one name can serve many cases. The stream closes on return, which puts the
// bytes on disk before the caller uses the path.
std::string Temp(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = std::string(TOVAREL_BINARY_DIR) + "/tests/" + name;
    std::ofstream o(path, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

std::vector<uint8_t> Segment(uint8_t marker, const std::vector<uint8_t>& body) {
    // The big-endian length counts its own two bytes but not the marker: a body of 100 bytes gives
    // 102, stored as 00 66.
    std::vector<uint8_t> s = {0xFF, marker, uint8_t((body.size() + 2) >> 8), uint8_t(body.size() + 2)};
    s.insert(s.end(), body.begin(), body.end());
    return s;
}

std::vector<uint8_t> Jpeg(uint8_t frameMarker, size_t exifSize) {
    std::vector<uint8_t> j = {0xFF, 0xD8};
    auto app1 = Segment(0xE1, std::vector<uint8_t>(exifSize, 0xAB));
    j.insert(j.end(), app1.begin(), app1.end());
    // After the sample precision of 8 come height and then width: 0x01E0 is 480 and 0x0280 is 640.
    // Three components of three bytes each follow.
    auto sof = Segment(frameMarker, {8, 0x01, 0xE0, 0x02, 0x80, 3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1});
    j.insert(j.end(), sof.begin(), sof.end());
    j.insert(j.end(), {0xFF, 0xD9});
    return j;
}
}  // namespace

TEST(JPEGProbe, SizeFromSequentialFramesOnly) {
    struct {
        uint8_t marker;
        size_t exif;
        uint16_t w, h;
    } cases[] = {{0xC0, 10, 640, 480}, {0xC1, 30000, 640, 480}, {0xC2, 10, 7, 9}};
    for (auto& c : cases) {
        uint16_t w = 7, h = 9;
        GetJPEGSize(Temp("probe.jpg", Jpeg(c.marker, c.exif)), w, h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
    auto j = Jpeg(0xC0, 100);
    // The cuts fall before and inside the start marker, after it, halfway through a segment
    // length, inside the 100-byte block, and just after the frame marker at offset 106. Each one
    // must leave both outputs untouched.
    for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(5), size_t(60), size_t(108)}) {
        uint16_t w = 7, h = 9;
        GetJPEGSize(Temp("probe.jpg", std::vector<uint8_t>(j.begin(), j.begin() + long(n))), w, h);
        EXPECT_EQ(w, 7);
        EXPECT_EQ(h, 9);
    }
    uint16_t w = 7, h = 9;
    GetJPEGSize("/nonexistent/x.jpg", w, h);
    EXPECT_EQ(w, 7);
}

TEST(BMPReader, PaletteAlphaRules) {
    TBMPReader opaque;
    // The size is 54 header bytes, 256 palette entries of 4 bytes and one padded row. A palette
    // whose alpha bytes are all zero is read as opaque.
    opaque.LoadFromBytes(Bmp(2, 1, 8, 0, Palette(256, 0), {0, 1, 0, 0}).data(), 54 + 1024 + 4);
    EXPECT_EQ(opaque.Colors[5].Alpha, 255);
    EXPECT_EQ(opaque.TransparentIndex, -1);

    auto pal = Palette(256, 255);
    // Alpha is the fourth byte of an entry. With two clear entries, the lower index is reported as
    // the transparent one.
    pal[7 * 4 + 3] = 0;
    pal[9 * 4 + 3] = 0;
    auto file = Bmp(2, 1, 8, 0, pal, {0, 7, 0, 0});
    TBMPReader mixed;
    mixed.LoadFromBytes(file.data(), file.size());
    EXPECT_EQ(mixed.TransparentIndex, 7);
    EXPECT_EQ(mixed.Colors[7].Alpha, 0);
    EXPECT_EQ(mixed.Colors[8].Alpha, 255);
}

TEST(BMPReader, CountColorsCompactsPalettes) {
    // 3 x 1 picture using entries 0, 5 and 9.
    auto file = Bmp(3, 1, 8, 0, Palette(256), {9, 0, 5, 0});
    TBMPReader r;
    r.LoadFromBytes(file.data(), file.size());
    EXPECT_EQ(r.CountColors(), 3);
    // Used entries close up in index order, so 0, 5 and 9 become 0, 1 and 2 and the pixels 9, 0, 5
    // turn into 2, 0, 1. The colours move along with them.
    EXPECT_EQ(r.Row(0)[0], 2);
    EXPECT_EQ(r.Row(0)[1], 0);
    EXPECT_EQ(r.Row(0)[2], 1);
    EXPECT_EQ(r.Colors[1].Blue, 5);
    EXPECT_EQ(r.Colors[2].Red, 27);

    auto one = Bmp(2, 1, 8, 0, Palette(256), {1, 1, 0, 0});
    TBMPReader s;
    s.LoadFromBytes(one.data(), one.size());
    // A picture that uses just entry 1 still counts two colours, and its pixels keep their index.
    EXPECT_EQ(s.CountColors(), 2);
    EXPECT_EQ(s.Row(0)[0], 1);

    auto four = Bmp(4, 1, 4, 0, Palette(16), {0x3C, 0x3C, 0, 0});
    TBMPReader q;
    q.LoadFromBytes(four.data(), four.size());
    EXPECT_EQ(q.CountColors(), 2);
    // Two pixels share a byte here: 3 becomes 0 and 12 becomes 1, so 0x3C is rewritten as 0x01.
    EXPECT_EQ(q.Row(0)[0], 0x01);
    EXPECT_EQ(q.Colors[1].Blue, 12);
}

TEST(BMPReader, StrideAndPadding) {
    struct {
        int w, bits, stride, padding;
    } cases[] = {{1, 1, 4, 3}, {5, 1, 4, 3},   {33, 1, 8, 3},  {3, 4, 4, 2},
                 {5, 8, 8, 3}, {5, 16, 12, 2}, {5, 24, 16, 1}, {5, 32, 20, 0}};
    for (auto& c : cases) {
        TBMPReader r;
        r.SetSize(nullptr, c.w, 0, 0, 0, c.bits, 2);
        EXPECT_EQ(r.Stride(), c.stride) << c.w << "x" << c.bits;
        EXPECT_EQ(r.Padding(), c.padding) << c.w << "x" << c.bits;
        EXPECT_EQ(r.ImageSize(), uint32_t(2 * c.stride));
    }
}

TEST(BMPReader, BitFieldMasksGiveChannelWidthsAndShifts) {
    auto file = Bmp565(2, 2, 0x07E0);
    TBMPReader r;
    r.LoadFromBytes(file.data(), file.size());
    EXPECT_EQ(r.Header.Compression, 3u);
    // Width is the number of set bits in a mask and shift the position of its lowest one. Green
    // 0x07E0 gives 6 and 5. Pixels stay little-endian in the row, so E0 comes before 07.
    EXPECT_EQ(r.RedBits, 5);
    EXPECT_EQ(r.GreenBits, 6);
    EXPECT_EQ(r.BlueBits, 5);
    EXPECT_EQ(r.RedShift, 11);
    EXPECT_EQ(r.GreenShift, 5);
    EXPECT_EQ(r.Row(0)[0], 0xE0);
    EXPECT_EQ(r.Row(0)[1], 0x07);
}

TEST(BMPReader, RunLengthDecoding) {
    // RLE8 4 x 2: row 0 = run of 3 x 7 then literal {1}; row 1 = delta to x 2, run 2 x 9.
    std::vector<uint8_t> rle8 = {3, 7, 1, 1, 0, 0, 0, 2, 2, 0, 2, 9, 0, 1};
    // The pair 1, 1 is a run of one pixel, 0, 0 ends the row, and 0, 2, 2, 0 moves two pixels
    // right and no rows up. Pixels passed over by the move read as 0.
    auto f8 = Bmp(4, 2, 8, 1, Palette(256), rle8);
    TBMPReader r;
    r.LoadFromBytes(f8.data(), f8.size());
    EXPECT_EQ(std::vector<uint8_t>(r.Row(0), r.Row(0) + 4), (std::vector<uint8_t>{7, 7, 7, 1}));
    EXPECT_EQ(std::vector<uint8_t>(r.Row(1), r.Row(1) + 4), (std::vector<uint8_t>{0, 0, 9, 9}));

    // RLE4 5 x 1: run of 3 alternating 1,2 then a literal of 3 nibbles {3, 4, 5} clipped at the width.
    std::vector<uint8_t> rle4 = {3, 0x12, 0, 3, 0x34, 0x50, 0, 1};
    auto f4 = Bmp(5, 1, 4, 2, Palette(16), rle4);
    TBMPReader q;
    q.LoadFromBytes(f4.data(), f4.size());
    // The run gives 1, 2, 1 and the literal adds 3, 4 before the width of 5 is reached. Packed two
    // to a byte that is 12 13 40, with the last low nibble unused.
    EXPECT_EQ(q.Row(0)[0], 0x12);
    EXPECT_EQ(q.Row(0)[1], 0x13);
    EXPECT_EQ(q.Row(0)[2], 0x40);
}

TEST(BMPReader, HostileRunLengthDataStaysInsideThePicture) {
    // Deltas far past the picture, runs longer than a row, literals past the data.
    std::vector<uint8_t> rle = {0, 2, 255, 255, 255, 1, 0, 0, 200, 5, 0, 0, 0, 2, 3, 0, 250, 1, 0, 9};
    // The same bytes are decoded as RLE8 and as RLE4. The load must return without throwing; pixel
    // values are not compared.
    for (uint32_t c : {1u, 2u}) {
        auto f = Bmp(3, 2, c == 1 ? 8 : 4, c, Palette(c == 1 ? 256 : 16), rle);
        TBMPReader r;
        r.LoadFromBytes(f.data(), f.size());
        EXPECT_EQ(r.Height(), 2);
    }
}

TEST(BMPReader, TopDownRowsAreFlippedToBottomUp) {
    // A negative height marks top-down storage, and the reader reports it as positive.
    auto f = Bmp(1, -2, 8, 0, Palette(256), {1, 0, 0, 0, 2, 0, 0, 0});
    TBMPReader r;
    r.LoadFromBytes(f.data(), f.size());
    EXPECT_EQ(r.Height(), 2);
    EXPECT_EQ(r.Row(1)[0], 1);  // the first row in the file is the top
    EXPECT_EQ(r.Row(0)[0], 2);
}

TEST(BMPReader, ImpossibleSizesAreRefused) {
    struct {
        int32_t w, h;
        uint16_t bits;
    } cases[] = {{0, 1, 8}, {-5, 1, 8}, {70000, 1, 8}, {60000, 60000, 32}, {10, 10, 7}, {10, INT32_MIN, 8}};
    for (auto& c : cases) {
        auto f = Bmp(c.w, c.h, c.bits, 0, Palette(256), {0, 0, 0, 0});
        TBMPReader r;
        EXPECT_THROW(r.LoadFromBytes(f.data(), f.size()), EBmpError) << c.w << "x" << c.h;
    }
    TBMPReader r;
    EXPECT_THROW(r.LoadFromFile("/nonexistent.bmp"), EBmpError);
}

TEST(BMPReader, RowsMissingFromTheFileAreRefusedBeforeAllocating) {
    auto whole = Bmp(3, 2, 8, 0, Palette(256), std::vector<uint8_t>(8, 3));
    TBMPReader r;
    r.LoadFromBytes(whole.data(), whole.size());
    EXPECT_EQ(r.Height(), 2);
    // 12000 x 12000 at 8 bits declared by a file of about a kilobyte.
    for (size_t cut : {whole.size() - 1, size_t(14 + 40 + 1024)}) {
        auto f = cut == whole.size() - 1 ? whole : Bmp(12000, 12000, 8, 0, Palette(256), {0, 0, 0, 0});
        try {
            r.LoadFromBytes(f.data(), std::min(cut, f.size()));
            // ADD_FAILURE lets the loop go on to the other cut, where FAIL would leave the test.
            ADD_FAILURE() << cut;
        } catch (const EBmpError& e) {
            EXPECT_STREQ(e.what(), "The bitmap data is shorter than its rows");
        }
    }
}

TEST(BMPReader, ARunLengthBitmapPastThePixelLimitIsRefused) {
    // 16000 x 16000 at 8 bits (256 MB) in a few bytes of run-length data.
    auto f = Bmp(16000, 16000, 8, 1, Palette(256), {0, 1});
    TBMPReader r;
    try {
        r.LoadFromBytes(f.data(), f.size());
        FAIL();
    } catch (const EBmpError& e) {
        EXPECT_STREQ(e.what(), "Bitmap of 16000x16000 pixels is larger than the limit");
    }
}

TEST(BMPReader, EveryFixtureCutAtAnyLengthReadsOrFailsCleanly) {
    std::vector<std::vector<uint8_t>> fixtures = {
        Bmp(3, 2, 8, 0, Palette(256), std::vector<uint8_t>(8, 3)),
        Bmp(5, 3, 1, 0, Palette(2), std::vector<uint8_t>(12, 0xAA)),
        Bmp565(3, 3, 0xF800),
        Bmp(4, 2, 8, 1, Palette(256), {3, 7, 1, 1, 0, 0, 0, 2, 2, 0, 2, 9, 0, 1}),
        Bmp(5, 1, 4, 2, Palette(16), {3, 0x12, 0, 3, 0x34, 0x50, 0, 1}),
        Bmp(2, 2, 24, 0, {}, std::vector<uint8_t>(16, 9)),
    };
    for (auto& bytes : fixtures) {
        // Single steps up to 80 try every cut inside the 54 header bytes; steps of 37 then keep
        // the long palettes quick. Any exception other than EBmpError fails the test.
        for (size_t n = 0; n <= bytes.size(); n += (n < 80 ? 1 : 37)) {
            TBMPReader r;
            try {
                r.LoadFromBytes(bytes.data(), n);
                r.CountColors();
            } catch (const EBmpError&) {}
        }
    }
}
