/*
 * Builds icon files in memory byte by byte and checks how TIconEx picks, builds, draws and rejects
 * their images, then how TRegion combines rectangles. DibImage makes one image, IconFile puts a
 * directory in front of a list of them, and ThreeSizes is the list most icon tests start from.
 * Tests that need a damaged or special file change that list or the finished bytes. Even a damaged
 * file is expected to load without an error; the exceptions come later, from BuildIcon or Draw.
 */
#include <gtest/gtest.h>

#include "imaging/core/IconEx.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PngImage.h"
#include "imaging/core/Region.h"
#include "Fixtures.h"

namespace {

// Low byte first, as icon and DIB fields are stored: 0x0102 becomes 02 01.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(x & 0xFF);
    v.push_back((x >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// One icon image: a DIB of w x h at 4 or 8 bits in one solid colour index 1 (palette entry 1 =
// colour), the AND mask clear except its top-left pixel.
std::vector<uint8_t> DibImage(int w, int h, int bits, uint32_t colour) {
    std::vector<uint8_t> d;
    Put32(d, 40);
    Put32(d, static_cast<uint32_t>(w));
    // An icon's DIB states twice its height, because the colour rows and the AND mask rows are
    // counted together.
    Put32(d, static_cast<uint32_t>(2 * h));
    Put16(d, 1);
    Put16(d, static_cast<uint32_t>(bits));
    // Six zero fields fill bytes 16 to 39 and complete the 40-byte header stated above.
    for (int i = 0; i < 6; ++i) Put32(d, 0);
    for (int i = 0; i < (1 << bits); ++i) Put32(d, i == 1 ? colour : 0);
    // Rows are padded to 4 bytes. For 16 pixels at 4 bits that is (64 + 31) / 32 * 4 = 8 bytes of
    // colour and (16 + 31) / 32 * 4 = 4 bytes of mask.
    size_t stride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4, mstride = ((static_cast<size_t>(w) + 31) / 32) * 4;
    // At 4 bits, 0x11 holds two pixels of index 1; at 8 bits one byte is one pixel.
    for (int y = 0; y < h; ++y)
        for (size_t b = 0; b < stride; ++b) d.push_back(bits == 8 ? 1 : 0x11);
    for (int y = 0; y < h; ++y)
        for (size_t b = 0; b < mstride; ++b)
            d.push_back(y == h - 1 && b == 0 ? 0x80 : 0);  // bottom-up: last row is the top
    return d;
}

// The directory fields are kept apart from the image bytes, so a test can give a size of 0 or
// shorten Data on its own.
struct TImg {
    int DirW, DirH, Colors, Bits;
    std::vector<uint8_t> Data;
};

std::vector<uint8_t> IconFile(const std::vector<TImg>& imgs) {
    std::vector<uint8_t> f;
    Put16(f, 0);
    Put16(f, 1);
    Put16(f, static_cast<uint32_t>(imgs.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image. With ThreeSizes
    // that is 54; the first image has 40 + 64 + 128 + 64 = 296 bytes, so the second starts at 350.
    uint32_t off = 6 + 16 * static_cast<uint32_t>(imgs.size());
    for (const TImg& i : imgs) {
        f.push_back(static_cast<uint8_t>(i.DirW));
        f.push_back(static_cast<uint8_t>(i.DirH));
        f.push_back(static_cast<uint8_t>(i.Colors));
        f.push_back(0);
        Put16(f, 1);
        Put16(f, static_cast<uint32_t>(i.Bits));
        Put32(f, static_cast<uint32_t>(i.Data.size()));
        Put32(f, off);
        off += static_cast<uint32_t>(i.Data.size());
    }
    // Same order as the directory loop, or the offsets written there would point at the wrong
    // images.
    for (const TImg& i : imgs) f.insert(f.end(), i.Data.begin(), i.Data.end());
    return f;
}

std::vector<TImg> ThreeSizes() {
    return {{16, 16, 16, 4, DibImage(16, 16, 4, 0x0000FF)},  // blue (BGR quad 0x00RRGGBB)
            {32, 32, 0, 8, DibImage(32, 32, 8, 0x00FF00)},   // green
            {48, 48, 0, 8, DibImage(48, 48, 8, 0xFF0000)}};  // red
}

}  // namespace

TEST(IconEx, ChoosesTheImageForTheWantedSize) {
    std::vector<uint8_t> f = IconFile(ThreeSizes());
    TIconEx icon;
    icon.LoadFromMemory(f.data(), f.size());
    struct Case {
        int want, entry;
    };
    // 40 is 8 away from both 32 and 48, and the smaller image is expected to win the tie.
    for (Case c : {Case{32, 1}, Case{40, 1}, Case{48, 2}, Case{16, 0}}) {
        icon.SetWidth(c.want);
        icon.SetHeight(c.want);
        EXPECT_EQ(icon.ChooseEntry(), c.entry) << c.want;
    }
}

TEST(IconEx, BuildsTheIconAndKeepsItUntilTheSizeChanges) {
    std::vector<uint8_t> f = IconFile(ThreeSizes());
    TIconEx icon;
    icon.LoadFromMemory(f.data(), f.size());
    TDibBitmap target(32, 32, 24);
    target.SetPixelColor(0, 0, 0x123456);
    // Draw builds the icon itself here; no BuildIcon call comes before it.
    icon.Draw(target, 0, 0);
    EXPECT_TRUE(icon.HasIcon());
    EXPECT_EQ(target.PixelColor(0, 0), 0x123456u ^ 0x00FF00u);  // mask bit set: background XOR colour
    EXPECT_EQ(target.PixelColor(5, 5), 0x00FF00u);
    // 32 is the size just drawn, so the built icon stays; 48 below needs another image and drops
    // it.
    icon.SetWidth(32);
    EXPECT_TRUE(icon.HasIcon());
    icon.SetWidth(48);
    EXPECT_FALSE(icon.HasIcon());
    std::vector<uint8_t> out;
    // Saving returns the loaded bytes unchanged, even with no built icon left.
    icon.SaveToMemory(out);
    EXPECT_EQ(out, f);
}

TEST(IconEx, SizeZeroMeans256AndMayHoldPng) {
    TDibBitmap big(256, 256, 24);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) big.SetPixelColor(x, y, 0x00FFFF);
    std::vector<uint8_t> png;
    EncodePng(big, -1, png);
    std::vector<TImg> imgs = ThreeSizes();
    // A directory byte cannot hold 256, so both sizes are written as 0.
    imgs.push_back({0, 0, 0, 32, png});
    std::vector<uint8_t> f = IconFile(imgs);
    TIconEx icon;
    icon.LoadFromMemory(f.data(), f.size());
    icon.BuildIcon(true);
    ASSERT_EQ(icon.ImageCount(), 4);
    EXPECT_EQ(icon.ImageSizes()[3].Width, 256);
    EXPECT_EQ(icon.TotalWidth(), 16 + 32 + 48 + 256);
    EXPECT_EQ(icon.MaxHeight(), 256);
    icon.SetWidth(256);
    icon.SetHeight(256);
    EXPECT_EQ(icon.ChooseEntry(), 3);
    TDibBitmap t(256, 256, 24);
    icon.Draw(t, 0, 0);
    EXPECT_EQ(t.PixelColor(100, 100), 0x00FFFFu);

    std::string dir = ScratchDir("ico");
    WriteBytes(dir + "/a.ico", f);
    std::unique_ptr<TDibBitmap> all = LoadPictureFileBitmap(dir + "/a.ico");
    ASSERT_TRUE(all);
    // The images stand side by side: 16 + 32 + 48 + 256 = 352. Column 20 is thus in the second
    // image and column 200 in the fourth, which begins at 96.
    EXPECT_EQ(all->Width(), 352);
    EXPECT_EQ(all->Height(), 256);
    EXPECT_EQ(all->PixelColor(5, 100), 0x808000u);    // below the 16-pixel image: RGB(0, 128, 128)
    EXPECT_EQ(all->PixelColor(20, 5), 0x00FF00u);     // the 32-pixel image
    EXPECT_EQ(all->PixelColor(200, 200), 0x00FFFFu);  // the PNG image
}

TEST(IconEx, EntriesOutsideTheFileAreErrors) {
    std::vector<uint8_t> f = IconFile(ThreeSizes());
    struct Case {
        size_t at;
        uint8_t v;
    };
    // Offset of entry 1 past the end; size of entry 2 huge; count larger than the directory.
    for (Case c : {Case{6 + 16 + 15, 0x7F}, Case{6 + 32 + 11, 0x7F}, Case{4, 0xFF}}) {
        std::vector<uint8_t> d = f;
        // Bytes 37 and 49 are the top bytes of an offset and a size. With the count at 255, entry
        // 3 is read from the first DIB header: its size becomes 32 and its offset 0x00040001 =
        // 262145, past the end of the 6318-byte file.
        d[c.at] = c.v;
        TIconEx icon;
        icon.LoadFromMemory(d.data(), d.size());
        EXPECT_THROW(icon.BuildIcon(true), EIconExError) << c.at;
        TDibBitmap t(8, 8, 24);
        EXPECT_THROW(icon.Draw(t, 0, 0), EIconExError);
    }
    TIconEx empty;
    try {
        empty.BuildIcon(false);
        FAIL();
    } catch (const EIconExError& e) {
        EXPECT_STREQ(e.what(), "TIconEx is Empty");
    }
    // A DIB image shorter than its colour bits.
    std::vector<TImg> imgs = ThreeSizes();
    // 200 bytes end inside the palette, which alone needs 1024. IconFile writes 200 as the entry's
    // size, so the entry still lies inside the file and only the DIB is short.
    imgs[1].Data.resize(200);
    std::vector<uint8_t> shortFile = IconFile(imgs);
    TIconEx s;
    s.LoadFromMemory(shortFile.data(), shortFile.size());
    EXPECT_THROW(s.BuildIcon(false), EIconExError);
}

TEST(IconEx, IsAlwaysTransparentAndEmptyWithoutAnImage) {
    TIconEx icon;
    EXPECT_TRUE(icon.Transparent());
    icon.SetTransparent(false);
    EXPECT_TRUE(icon.Transparent());
    EXPECT_TRUE(icon.Empty());
}

TEST(Region, CombineModes) {
    TRegion r;
    r.AddRect(0, 0, 10, 10, 1);
    // Mode 2 cuts the rectangle out of the region. What is left is an L shape that still spans 10
    // by 10, hence the unchanged bounds.
    r.AddRect(5, 5, 15, 15, 2);
    EXPECT_TRUE(r.Contains(0, 0));
    EXPECT_TRUE(r.Contains(9, 4));
    EXPECT_TRUE(r.Contains(4, 9));
    EXPECT_FALSE(r.Contains(5, 5));
    EXPECT_FALSE(r.Contains(9, 9));
    EXPECT_EQ(r.Bounds(), (TRect{0, 0, 10, 10}));

    TRegion e;
    // Mode 0 intersects, so on an empty region it leaves nothing.
    e.AddRect(0, 0, 10, 10, 0);
    EXPECT_TRUE(e.Empty());

    TRegion x;
    x.AddRect(0, 0, 10, 10, 3);
    // Mode 4 keeps what lies in exactly one of the two: x = 7 is in both and drops out, x = 12 is
    // only in the new one and comes in.
    x.AddRect(5, 0, 15, 10, 4);
    EXPECT_TRUE(x.Contains(2, 2));
    EXPECT_FALSE(x.Contains(7, 2));
    EXPECT_TRUE(x.Contains(12, 2));
    x.AddRect(0, 0, 20, 3, 0);
    EXPECT_TRUE(x.Contains(2, 2));
    EXPECT_FALSE(x.Contains(2, 5));
    EXPECT_THROW(x.AddRect(0, 0, 1, 1, 9), ERgnError);
    EXPECT_TRUE(x.Contains(2, 2));  // a failed add leaves the region
}
