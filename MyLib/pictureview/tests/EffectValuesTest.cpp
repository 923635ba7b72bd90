/*
 * Pins the exact pixels that the blur, point, rotation and table effects produce. A table holds
 * one-row pictures: FromPixels builds the source, the case's effect writes into a fresh
 * destination, and the result is compared pixel by pixel. InPlace fits effects that change a
 * single scan into the same form. The tests after the table cover what one row cannot show: work
 * areas, rotation in two dimensions, counters and the layout of channel tables. Pixels are written
 * in memory order, blue, green, red.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pictureview/core/BlurEffects.h"
#include "pictureview/core/FreeRotation.h"
#include "imaging/core/PointEffects.h"
#include "TestScans.h"

namespace {

// The source runs through the effect into a fresh destination of its size.
using TEffect = std::function<void(const TBmpScan& src, TBmpScan& dst)>;

// Out must not be longer than In, because the destination is as wide as In and is read at every
// Out position.
struct TValueCase {
    std::string Name;
    std::vector<TPixel> In;
    TEffect Apply;
    std::vector<TPixel> Out;
};

// Copies the source over before f runs, because f sees only the destination. Only row 0 is copied,
// which is enough for pictures one row high.
TEffect InPlace(std::function<void(TBmpScan&)> f) {
    return [f](const TBmpScan& src, TBmpScan& dst) {
        for (int x = 0; x < src.Width; ++x) Put(dst, x, 0, At(src, x, 0));
        f(dst);
    };
}

TBmpScan FromPixels(const std::vector<TPixel>& pixels) {
    TBmpScan s = NewScan(static_cast<int>(pixels.size()), 1);
    for (size_t x = 0; x < pixels.size(); ++x) Put(s, static_cast<int>(x), 0, pixels[x]);
    return s;
}

// Contrast moves a value by its distance from 127 times the amount over 255. At -128 the value 0
// moves 127 x 128 / 255 = 63.75, cut to 63, and 255 moves 64 down to 191. Posterize rounds to
// multiples of its step, with halves going to even: 1 / 2 gives 0, 3 / 2 gives 2 and so 4, and 255
// would reach 256 but is held at 255.
const std::vector<TValueCase>& ValueCases() {
    // Brightness 20 acts as gamma 2: the root of 64 / 256 is 0.5, times 256 is 128. At -100 the
    // power is 100, so 250 falls to 23. In the split blur row each pixel is the mean of its two
    // neighbours, with the edge pixel standing in for a missing one: (0 + 40) / 2 = 20, then (20 +
    // 80) / 2 = 50, then (50 + 120) / 2 = 85, where 20 and 50 are values already replaced.
    static const std::vector<TValueCase> cases = {
        // Weights in memory order: blue 0.3 (76.5 rounds to even), green 0.59, red 0.11.
        {"grey",
         {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
         GrayScaleScanTo,
         {{76, 76, 76}, {150, 150, 150}, {28, 28, 28}}},
        {"contrast 255",
         {{0, 255, 127}, {128, 128, 128}},
         [](const TBmpScan& s, TBmpScan& d) { ContrastScanTo(s, d, 255); },
         {{0, 255, 127}, {129, 129, 129}}},
        // A negative amount divides toward zero and pulls both ends to the middle.
        {"contrast -128",
         {{0, 255, 100}},
         [](const TBmpScan& s, TBmpScan& d) { ContrastScanTo(s, d, -128); },
         {{63, 191, 113}}},
        {"posterize 2", {{255, 1, 3}}, [](const TBmpScan& s, TBmpScan& d) { PosterizeScanTo(s, d, 2); }, {{255, 0, 4}}},
        {"posterize 0 copies",
         {{9, 8, 7}},
         [](const TBmpScan& s, TBmpScan& d) { PosterizeScanTo(s, d, 0); },
         {{9, 8, 7}}},
        {"solarize 128",
         {{129, 129, 129}, {128, 128, 128}, {250, 10, 140}},
         [](const TBmpScan& s, TBmpScan& d) { SolarizeScanTo(s, d, 128); },
         {{126, 126, 126}, {128, 128, 128}, {5, 245, 115}}},
        {"saturation 0 keeps the picture",
         {{10, 200, 90}},
         [](const TBmpScan& s, TBmpScan& d) { SaturationScanTo(s, d, 0); },
         {{10, 200, 90}}},
        {"saturation 1 gives the mean",
         {{10, 200, 90}},
         [](const TBmpScan& s, TBmpScan& d) { SaturationScanTo(s, d, 1); },
         {{100, 100, 100}}},
        {"saturation 128",
         {{10, 200, 90}},
         [](const TBmpScan& s, TBmpScan& d) { SaturationScanTo(s, d, 128); },
         {{55, 150, 95}}},
        // Gamma 0 is taken as 0.01.
        {"brightness -100",
         {{255, 250, 200}},
         [](const TBmpScan& s, TBmpScan& d) { BrightnessScanTo(s, d, -100); },
         {{173, 23, 0}}},
        {"brightness 20",
         {{0, 64, 255}},
         [](const TBmpScan& s, TBmpScan& d) { BrightnessScanTo(s, d, 20); },
         {{0, 128, 255}}},
        {"lighten 128",
         {{0, 100, 255}},
         [](const TBmpScan& s, TBmpScan& d) { LightenScanTo(s, d, 128); },
         {{128, 177, 255}}},
        {"darken 128",
         {{0, 100, 255}},
         [](const TBmpScan& s, TBmpScan& d) { DarkenScanTo(s, d, 128); },
         {{0, 50, 127}}},
        {"lighten in place", {{0, 100, 255}}, InPlace([](TBmpScan& s) { LightenScan(s, 128); }), {{128, 177, 255}}},
        {"darken in place", {{0, 100, 255}}, InPlace([](TBmpScan& s) { DarkenScan(s, 128); }), {{0, 50, 127}}},
        {"invert", {{0, 100, 255}}, InvertScanTo, {{255, 155, 0}}},
        // Each pixel reads its left neighbour already replaced.
        {"split blur pass on a row",
         {{0, 0, 0}, {40, 0, 0}, {80, 0, 0}, {120, 0, 0}, {160, 0, 0}},
         InPlace([](TBmpScan& s) { SplitBlurPass(s, 1); }),
         {{20, 0, 0}, {50, 0, 0}, {85, 0, 0}, {122, 0, 0}, {141, 0, 0}}},
        {"split blur of one pixel", {{10, 20, 30}}, InPlace([](TBmpScan& s) { SplitBlurScan(s, 4); }), {{10, 20, 30}}},
        {"gaussian sigma 0.1",
         {{10, 20, 30}, {200, 100, 0}, {7, 8, 9}},
         [](const TBmpScan& s, TBmpScan& d) { GaussianBlurScanTo(s, d, nullptr, 0.1); },
         {{10, 20, 30}, {200, 100, 0}, {7, 8, 9}}},
        // Weights 64, 39, 9, 1: the middle is 64 x 255 div 142, the ends 39 x 255 div 112.
        {"gaussian sigma 1",
         {{0, 0, 0}, {255, 255, 255}, {0, 0, 0}},
         [](const TBmpScan& s, TBmpScan& d) { GaussianBlurScanTo(s, d, nullptr, 1); },
         {{88, 88, 88}, {114, 114, 114}, {88, 88, 88}}},
        {"rotate 0 degrees",
         {{10, 20, 30}, {200, 100, 0}, {7, 8, 9}},
         [](const TBmpScan& s, TBmpScan& d) { RotateScanBilinear(s, d, 1, 0, 0); },
         {{10, 20, 30}, {200, 100, 0}, {7, 8, 9}}},
        {"swap black and white twice",
         {{0, 0, 0}, {255, 255, 255}, {0, 0, 1}},
         InPlace([](TBmpScan& s) {
             // The counts are not checked here. Swapping twice must restore the row, and 0,0,1
             // must not pass for black.
             int high = 0, black = 0;
             SwapBlackWhite(s, s.Bounds, high, black);
             SwapBlackWhite(s, s.Bounds, high, black);
         }),
         {{0, 0, 0}, {255, 255, 255}, {0, 0, 1}}},
        // The amount is taken modulo 256: -50 blends with 206.
        {"blend toward white by -50",
         {{0, 100, 255}},
         InPlace([](TBmpScan& s) { BlendScanToColor(s, -50, 0xFFFFFF); }),
         {{205, 224, 255}}},
        {"blend toward red by 128",
         {{0, 100, 255}},
         InPlace([](TBmpScan& s) { BlendScanToColor(s, 128, 0x0000FF); }),
         {{0, 50, 255}}},
    };
    return cases;
}

}  // namespace

TEST(EffectValues, Table) {
    for (const TValueCase& c : ValueCases()) {
        TBmpScan src = FromPixels(c.In);
        // The filler colour makes a pixel the effect never wrote stand out.
        TBmpScan dst = NewScan(src.Width, 1, {1, 2, 3});
        c.Apply(src, dst);
        for (size_t x = 0; x < c.Out.size(); ++x) {
            TPixel got = At(dst, static_cast<int>(x), 0);
            // The channels are cast to int because a uint8_t would print as a character.
            EXPECT_EQ(got, c.Out[x]) << c.Name << ", pixel " << x << ": " << int(got[0]) << " " << int(got[1]) << " "
                                     << int(got[2]);
        }
    }
}

TEST(EffectValues, PointOperationsKeepToTheWorkArea) {
    TBmpScan src = PatternScan(6, 4);
    TBmpScan dst = NewScan(6, 4, {1, 1, 1});
    ASSERT_TRUE(SetScanArea(src, 2, 1, 3, 2));
    ASSERT_TRUE(SetScanArea(dst, 0, 2, 3, 2));
    InvertScanTo(src, dst);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            bool inside = x < 3 && y >= 2;
            TPixel want = {1, 1, 1};
            if (inside) {
                // The areas differ in position but not in size, so the top left of one maps to
                // that of the other: destination 0,2 comes from source 2,1.
                TPixel s = At(src, x + 2, y - 1);
                want = {uint8_t(255 - s[0]), uint8_t(255 - s[1]), uint8_t(255 - s[2])};
            }
            EXPECT_EQ(At(dst, x, y), want) << x << "," << y;
        }
}

// A half turn about the middle of a 2 by 2 picture puts pixel 3 - i at place i, so no blending is
// involved and the values must be exact.
TEST(EffectValues, RotationHalfTurnAboutTheCentre) {
    TBmpScan src = NewScan(2, 2);
    const TPixel p[4] = {{1, 2, 3}, {40, 50, 60}, {70, 80, 90}, {200, 210, 220}};
    for (int i = 0; i < 4; ++i) Put(src, i % 2, i / 2, p[i]);
    TBmpScan dst = NewScan(2, 2, {9, 9, 9});
    RotateScanBilinear(src, dst, 1, 1, 180);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(At(dst, i % 2, i / 2), p[3 - i]) << i;
}

TEST(EffectValues, SwapBlackWhiteCountsAndKeepsOtherPixels) {
    TBmpScan s = RowScan({{0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {128, 128, 128}});
    int high = -1, black = -1;
    SwapBlackWhite(s, s.Bounds, high, black);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(black, 2);
    EXPECT_EQ(At(s, 0, 0), (TPixel{255, 255, 255}));
    EXPECT_EQ(At(s, 1, 0), (TPixel{0, 0, 0}));
    EXPECT_EQ(At(s, 3, 0), (TPixel{128, 128, 128}));

    TBmpScan grey = NewScan(3, 3, {128, 128, 128});
    // The counters still hold 1 and 2 from the call above, so getting 0 and 0 shows that each call
    // counts afresh.
    SwapBlackWhite(grey, grey.Bounds, high, black);
    EXPECT_EQ(high, 0);
    EXPECT_EQ(black, 0);
    // Only the rectangle is touched.
    TBmpScan two = RowScan({{0, 0, 0}, {0, 0, 0}});
    // The right and bottom edges are exclusive, so this covers only the second pixel.
    SwapBlackWhite(two, TRect{1, 0, 2, 1}, high, black);
    EXPECT_EQ(black, 1);
    EXPECT_EQ(At(two, 0, 0), (TPixel{0, 0, 0}));
}

TEST(EffectValues, ChannelTablesFollowRedGreenBlueOrder) {
    std::array<uint8_t, 256> zero{};
    TChannelTables t;
    SetChannelTables(t, zero, 1);  // red only
    TBmpScan s = RowScan({{10, 20, 30}});
    // Bit 1 of the mask means red, but red is the last byte of a pixel, so 30 becomes 0 and the
    // other two stay.
    ApplyChannelTables(s, s, t);
    EXPECT_EQ(At(s, 0, 0), (TPixel{10, 20, 0}));
    // The same tables are used again, and red comes out as 30 below, so channels outside the mask
    // go back to identity.
    SetChannelTables(t, zero, 4);  // blue only
    s = RowScan({{10, 20, 30}});
    ApplyChannelTables(s, s, t);
    EXPECT_EQ(At(s, 0, 0), (TPixel{0, 20, 30}));
}

TEST(EffectValues, GammaTables) {
    TChannelTables t;
    GammaChannelTables(t, 2, 2.0);  // green: Floor(sqrt(i / 256) x 256)
    // The tables lie one after the other, 256 entries each, with green second, so green's entry 64
    // is at 256 + 64. The root of 64 / 256 is 0.5, which gives 128.
    EXPECT_EQ(t[256 + 64], 128);
    EXPECT_EQ(t[256 + 255], 255);
    EXPECT_EQ(t[64], 64);  // red keeps identity
    // Gamma 0 is 0.001: everything but 0 reaches the top... of (i / 256)^1000.
    GammaChannelTables(t, 7, 0);
    EXPECT_EQ(t[255], 5);  // Floor((255/256)^1000 x 256) = Floor(5.14)
    EXPECT_EQ(t[100], 0);
}
