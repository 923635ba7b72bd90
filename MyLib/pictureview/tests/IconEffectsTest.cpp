#include <gtest/gtest.h>

#include <random>

#include "pictureview/core/EdgeEffects.h"
#include "imaging/core/PointEffects.h"
#include "imaging/core/ShadowMask.h"
#include "TestScans.h"

TEST(ShadowMask, IconCastsABlurredShadow) {
    // A white 6 x 6 icon with a black 2 x 2 square and one red pixel, as the icon strip calls it.
    TBmpScan icon = NewScan(6, 6);
    for (int y : {1, 2})
        for (int x : {1, 2}) Put(icon, x, y, {0, 0, 0});
    Put(icon, 4, 1, {0, 0, 255});
    MakeShadowMask(icon, 1, 2, clWhite, 2, 2);
    const int expected[6][6] = {
        {255, 255, 255, 239, 255, 231}, {255, 0, 0, 225, 213, 231},     {255, 0, 0, 214, 222, 213},
        {255, 238, 226, 227, 218, 230}, {255, 238, 237, 229, 233, 229}, {255, 255, 239, 240, 236, 255},
    };
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            uint8_t v = static_cast<uint8_t>(expected[y][x]);
            EXPECT_EQ(At(icon, x, y), (TPixel{v, v, v})) << x << "," << y;
        }
}

TEST(IconEffects, GreyedAndLightenedIcon) {
    // The skins grey an icon, then lighten it.
    TBmpScan icon = RowScan({{255, 0, 0}, {0, 0, 255}, {255, 255, 255}});
    GrayScaleScan(icon);
    LightenScan(icon, 100);
    EXPECT_EQ(At(icon, 0, 0), (TPixel{146, 146, 146}));  // 76 + 100 x 179 div 255
    EXPECT_EQ(At(icon, 1, 0), (TPixel{117, 117, 117}));  // 28 + 100 x 227 div 255
    EXPECT_EQ(At(icon, 2, 0), (TPixel{255, 255, 255}));
}

TEST(Trace, PaletteIndexIsTheNearestEntry) {
    const auto& palette = TracePalette();
    std::mt19937 random(7);
    for (int i = 0; i < 4000; ++i) {
        uint8_t b = static_cast<uint8_t>(random()), g = static_cast<uint8_t>(random()),
                r = static_cast<uint8_t>(random());
        if (i < 256) b = g = r = static_cast<uint8_t>(i);  // every grey
        int best = 0, bestDistance = 1 << 30;
        for (int k = 0; k < 256; ++k) {
            const TRGBQuad& q = palette[static_cast<size_t>(k)];
            int d = (q.Blue - b) * (q.Blue - b) + (q.Green - g) * (q.Green - g) + (q.Red - r) * (q.Red - r);
            if (d < bestDistance) {
                bestDistance = d;
                best = k;
            }
        }
        ASSERT_EQ(TracePaletteIndex(b, g, r), best) << int(b) << " " << int(g) << " " << int(r);
    }
}

TEST(Trace, MarksTheEdgeOfAShape) {
    // A red 2 x 2 block on white: the first change remembers red, so the white side of every
    // change is marked, a ring around the block.
    TBmpScan src = NewScan(6, 5);
    for (int y : {1, 2})
        for (int x : {2, 3}) Put(src, x, y, {0, 0, 255});
    TBmpScan dst = NewScan(6, 5, {7, 7, 7});
    TraceScanTo(src, dst, 1);
    const char* expected[5] = {
        "..##..", ".#..#.", ".#..#.", "..##..", "......",
    };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(At(dst, x, y), expected[y][x] == '#' ? (TPixel{0, 0, 0}) : (TPixel{255, 255, 255}))
                << x << "," << y;
}

TEST(Trace, InPlaceTraceAndLinesAgree) {
    TBmpScan src = PatternScan(16, 9, 4);
    TBmpScan lines = NewScan(16, 9);
    TraceScanLines(src, lines);
    TBmpScan inPlace = CloneScan(src);
    TraceScan(inPlace, 1);
    // The lines add only the white-out of bright pixels, which leaves the marks as they are.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x) {
            bool marked = At(inPlace, x, y) == TPixel{0, 0, 0};
            EXPECT_EQ(At(lines, x, y) == (TPixel{0, 0, 0}), marked) << x << "," << y;
        }
}

TEST(Trace, TheSecondPassSweepsBackToTheLastColumn) {
    // The forward sweep never compares the last two columns; the backward sweep of pass 2 does.
    TBmpScan src = NewScan(4, 3);
    Put(src, 3, 1, {0, 0, 255});
    TBmpScan one = NewScan(4, 3), two = NewScan(4, 3);
    TraceScanTo(src, one, 1);
    TraceScanTo(src, two, 2);
    const char* expected[3] = {"...#", "..#.", "...#"};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(At(one, x, y), (TPixel{255, 255, 255})) << x << "," << y;
            EXPECT_EQ(At(two, x, y), expected[y][x] == '#' ? (TPixel{0, 0, 0}) : (TPixel{255, 255, 255}))
                << x << "," << y;
        }
}
