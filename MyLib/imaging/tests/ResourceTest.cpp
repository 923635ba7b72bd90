/*
 * Registers picture files as named resources, then loads them back through each loader: plain
 * bitmap, scan, GIF and PNG. Registration has to come first, since the loaders find pictures by
 * name.
 */
#include <gtest/gtest.h>

#include "imaging/core/BitmapConvert.h"
#include "imaging/core/BmpScan.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PngImage.h"
#include "base/core/Resources.h"
#include "Fixtures.h"

TEST(Resources, CarriedPicturesLoadByName) {
    // Static storage keeps the bytes behind the registered pointers valid after the test returns.
    static const std::vector<uint8_t> png = ReadBytes(FixturePath("p.png"));
    static const std::vector<uint8_t> gif = ReadBytes(FixturePath("p.gif"));
    RegisterResource("TEST_SKIN", png.data(), png.size());
    RegisterResource("TEST_GLYPH", gif.data(), gif.size());

    // The lower-case name must find the entry registered in upper case.
    std::unique_ptr<TDibBitmap> b = LoadResourceBitmap("test_skin", ".png");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Width(), 8);
    EXPECT_THROW(LoadResourceBitmap("NO_SUCH", ".png"), EResNotFound);

    TBmpScan s;
    LoadScanResource(s, "TEST_SKIN", ".png");
    ASSERT_TRUE(s.Bitmap);
    EXPECT_TRUE(s.OwnsBitmap());
    EXPECT_EQ(s.Pixel24(0, 0)[2], 255);
    // A missing name empties the scan, whereas LoadResourceBitmap throws.
    LoadScanResource(s, "NO_SUCH", ".png");
    EXPECT_FALSE(s.Bitmap);

    std::unique_ptr<TDibBitmap> g = LoadGifResourceBitmap("TEST_GLYPH");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->BitCount(), 8);
    EXPECT_EQ(g->PixelColor(0, 0), 0x0000FFu);
    EXPECT_EQ(g->PixelColor(7, 5), 0xFFFFFFu);
    std::unique_ptr<TPngImage> p = LoadPngResource("TEST_SKIN");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Height(), 6);
}
