/*
 * Checks the in-place blend of a 24-bit scan toward one colour, channel by channel, against
 * integer results worked out by hand, including amounts of 256 and more.
 */
#include <gtest/gtest.h>

#include "imaging/core/BlendScan.h"

TEST(BlendScanToColor, EachChannelMovesTowardTheColour) {
    TBmpScan scan;
    CreateScan(scan, 2, 1, 24);
    uint8_t* p = scan.Pixel24(0, 0);
    p[0] = 10, p[1] = 200, p[2] = 255;  // blue, green, red
    uint8_t* q = scan.Pixel24(1, 0);
    q[0] = q[1] = q[2] = 0;
    // Each result is (old * (256 - a) + colour * a) / 256, cut to an integer: blue 10 at 50 gives
    // 14810 / 256 = 57.
    struct TCase {
        int Amount;
        uint8_t B, G, R;
    } cases[] = {
        // colour $FF0000 is blue 255, green 0, red 0
        {50, uint8_t((10 * 206 + 255 * 50) / 256), uint8_t(200 * 206 / 256), uint8_t(255 * 206 / 256)},
        {0, 10, 200, 255},
        {256, 10, 200, 255},  // taken modulo 256
        {306, uint8_t((10 * 206 + 255 * 50) / 256), uint8_t(200 * 206 / 256), uint8_t(255 * 206 / 256)},
        {255, uint8_t((10 + 255 * 255) / 256), uint8_t(200 / 256), uint8_t(255 / 256)},
    };
    for (const TCase& c : cases) {
        p[0] = 10, p[1] = 200, p[2] = 255;
        BlendScanToColor(scan, c.Amount, 0xFF0000);
        EXPECT_EQ(p[0], c.B) << c.Amount;
        EXPECT_EQ(p[1], c.G) << c.Amount;
        EXPECT_EQ(p[2], c.R) << c.Amount;
    }
    // The loop's calls have blended this pixel too, so it is zeroed again.
    q[0] = q[1] = q[2] = 0;
    BlendScanToColor(scan, 128, 0x0080FF);
    EXPECT_EQ(q[0], 0);
    EXPECT_EQ(q[1], 0x80 * 128 / 256);
    EXPECT_EQ(q[2], 0xFF * 128 / 256);
    FreeScan(scan);
}
