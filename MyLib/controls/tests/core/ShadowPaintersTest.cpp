/*
 * Paints shadows onto small flat pictures and compares pixels with the mask tables. A mask entry
 * is the share of the old colour that stays, with 255 leaving a pixel as it was, so on white with
 * a black shadow the pixel equals the entry. TMacRectShadow darkens the area right of and below a
 * rectangle, while TMacFrameShadow darkens the inside along its borders. The free functions
 * DropShadowBelowRect and FillRectWithFrameShadow work through painters held by a living
 * TShadowToolkit, so their tests create one first.
 */
#include "controls/core/ShadowPainters.h"

#include <gtest/gtest.h>

#include "ScanFixtures.h"

namespace {

// Counts the pixels that differ from the fill.
int Changed(const TBmpScan& s, TPixel fill) {
    int n = 0;
    for (int y = 0; y < s.Bitmap->Height(); ++y)
        for (int x = 0; x < s.Bitmap->Width(); ++x) n += !(At(s, x, y) == fill);
    return n;
}

}  // namespace

TEST(RectShadow, MasksAreCutFromTheTableAndLightened) {
    TMacRectShadow d7(7, 50);
    EXPECT_EQ(d7.Piece(TMacRectShadow::BottomRight).At(0, 0), 189);
    // The table entry 133 lightened by 50.
    EXPECT_EQ(d7.Piece(TMacRectShadow::RightEdge).At(5, 0), 183);
    // Bottom-left takes columns 4.. of table 3, top-right rows 4.. of table 4.
    EXPECT_EQ(d7.Piece(TMacRectShadow::BottomLeft).At(0, 0), std::min(197 + 50, 255));
    EXPECT_EQ(d7.Piece(TMacRectShadow::TopRight).At(0, 0), 255);  // 207 + 50 capped
    // Entries the depth does not reach stay 255.
    EXPECT_EQ(d7.Piece(TMacRectShadow::BottomRight).At(7, 0), 255);
    // A depth of 20 is cut to 11, the size of the tables. With no lightening the entries appear
    // unchanged.
    TMacRectShadow d11(20, 0);
    EXPECT_EQ(d11.Depth(), 11);
    EXPECT_EQ(d11.Piece(TMacRectShadow::BottomEdge).At(10, 0), 249);
    EXPECT_EQ(d11.Piece(TMacRectShadow::TopRight).At(10, 0), 145);
}

TEST(RectShadow, ChannelsScaleByTheMaskOverTheDivisor) {
    struct Case {
        int c, strength, want;
    } cases[] = {
        {200, 0, 104},   // 133 * 200 / 255 = 104.3
        {200, 10, 104},  // divisor still 255
        {200, 12, 104},  // 103.9 over 256
        {128, 12, 66},   // 66.5 rounds to the even neighbour
        {129, 12, 67},   // 67.02
    };
    for (const auto& c : cases) {
        TBmpScan s = MakeScan(60, 60, Grey(static_cast<uint8_t>(c.c)));
        TMacRectShadow shadow(11, 0);
        // Only columns from 30 on are outside: the rectangle's right and bottom are exclusive, so
        // column 29 has to keep its colour.
        DrawRectShadow(&shadow, &s, TRect{10, 10, 30, 30}, c.strength);
        // Right edge, first column outside the rectangle, below the top-right corner.
        EXPECT_EQ(At(s, 30, 25), Grey(static_cast<uint8_t>(c.want))) << c.c << " " << c.strength;
        EXPECT_EQ(At(s, 29, 25), Grey(static_cast<uint8_t>(c.c)));
    }
}

TEST(RectShadow, SmallRectanglesCastNothing) {
    struct Case {
        int width;
        // The side must be longer than the depth of 7; a width of exactly 7 still casts nothing.
        bool casts;
    } cases[] = {{4, false}, {7, false}, {8, true}};
    for (const auto& c : cases) {
        TBmpScan s = MakeScan(60, 60, Grey(200));
        TMacRectShadow shadow(7, 50);
        DrawRectShadow(&shadow, &s, TRect{10, 10, 10 + c.width, 30}, 0);
        EXPECT_EQ(Changed(s, Grey(200)) > 0, c.casts) << c.width;
    }
}

TEST(RectShadow, ClippedDrawStaysInsideTheClip) {
    TBmpScan s = MakeScan(60, 60, Grey(200));
    TMacRectShadow shadow(11, 0);
    shadow.SetTarget(&s);
    // The shadow would reach 30 + 11 = 41 both ways, so a clip at 35 cuts through it and columns
    // 35..40 show whether it is obeyed.
    const TRect clip{0, 0, 35, 35};
    shadow.DrawClipped(TRect{10, 10, 30, 30}, clip, 0);
    int inside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool changed = !(At(s, x, y) == Grey(200));
            if (x >= 35 || y >= 35) {
                EXPECT_FALSE(changed) << x << "," << y;
            }
            inside += changed;
        }
    // Without this a draw that painted nothing would pass as well.
    EXPECT_GT(inside, 0);
}

TEST(RectShadow, ShadowPastTheBitmapIsSkipped) {
    TBmpScan s = MakeScan(40, 40, Grey(200));
    TMacRectShadow shadow(11, 0);
    // The rectangle ends at column 40 of a bitmap 40 wide, so the pieces on its right have no
    // column to land on. Changed pixels may then lie only in row 30 or lower.
    DrawRectShadow(&shadow, &s, TRect{10, 10, 40, 30}, 0);  // touches the right edge
    int below = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (!(At(s, x, y) == Grey(200))) {
                EXPECT_GE(y, 30) << x;
                ++below;
            }
    EXPECT_GT(below, 0);  // the bottom edge is drawn
}

TEST(FrameShadowTable, KeepsTheKnownValues) {
    using namespace FrameShadowTable;
    const uint8_t trRow0[32] = {178, 179, 178, 177, 177, 176, 174, 173, 172, 171, 170, 168, 167, 164, 162, 161,
                                158, 156, 152, 149, 147, 144, 139, 136, 133, 129, 125, 120, 116, 111, 107, 103};
    const uint8_t trColumn0[32] = {178, 184, 190, 194, 199, 205, 209, 213, 217, 221, 224, 228, 230, 234, 235, 237,
                                   240, 242, 243, 245, 246, 246, 247, 249, 249, 250, 251, 250, 250, 252, 251, 252};
    const uint8_t brRow0[32] = {250, 249, 249, 248, 247, 246, 244, 244, 242, 240, 238, 235, 233, 231, 227, 224,
                                221, 217, 212, 209, 205, 200, 195, 189, 185, 179, 173, 166, 160, 154, 148, 142};
    const uint8_t blRow0[32] = {166, 172, 179, 184, 189, 194, 199, 205, 209, 213, 217, 221, 224, 227, 231, 233,
                                236, 238, 240, 242, 244, 245, 246, 246, 247, 249, 249, 249, 251, 250, 251, 251};
    // The first index after the table is the row, so trColumn0 runs down the left side of its
    // table while the other three lists run along a top row.
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(Tables[TopRight][0][i], trRow0[i]) << i;
        EXPECT_EQ(Tables[TopRight][i][0], trColumn0[i]) << i;
        EXPECT_EQ(Tables[BottomRight][0][i], brRow0[i]) << i;
        EXPECT_EQ(Tables[BottomLeft][0][i], blRow0[i]) << i;
    }
    // The outermost entry of each corner, which lands in the very corner of a framed rectangle.
    EXPECT_EQ(Tables[TopLeft][0][0], 120);
    EXPECT_EQ(Tables[TopRight][0][31], 103);
    EXPECT_EQ(Tables[BottomLeft][31][0], 96);
    EXPECT_EQ(Tables[BottomRight][31][31], 82);
}

TEST(FrameShadow, FillShowsTheAnchorsAndEdgesLightenedBySix) {
    TShadowToolkit toolkit;
    TBmpScan s = MakeScan(100, 100, Grey(10));
    // The fill replaces the grey 10 with white before the shadow darkens it, so each expected
    // value is a table entry plus 6: the corners are 120, 103, 96 and 82, and the right edge is
    // 142 + 6 = 148.
    FillRectWithFrameShadow(&s, TRect{0, 0, 100, 100}, clWhite, clBlack);
    struct Case {
        int x, y, want;
    } cases[] = {
        {0, 0, 126},   {99, 0, 109}, {0, 99, 102}, {99, 99, 88}, {50, 0, 184},  // top edge, outer row
        {0, 50, 172},                                                           // left edge, outer column
        {99, 50, 148},                                                          // right edge, outer column
        {50, 50, 255},                                                          // inside, untouched white
    };
    for (const auto& c : cases) EXPECT_EQ(At(s, c.x, c.y), Grey(static_cast<uint8_t>(c.want))) << c.x << "," << c.y;
}

TEST(FrameShadow, SmallRectanglesUseTheFirstRowsAndColumnsOfEachCorner) {
    TShadowToolkit toolkit;
    TBmpScan s = MakeScan(10, 40, Grey(255));
    TMacFrameShadow frame(32);
    frame.SetTarget(&s);
    // The target must be set before this call. Corners are limited to half the shorter side, 10 /
    // 2 = 5, although the masks are 32 deep; x = 5 is thus mask column 0 and x = 9 column 4.
    frame.PaintInside(TRect{0, 0, 10, 40}, 0, clBlack);
    // Corners are 5 x 5: the top-right corner's first pixel takes entry [0][0] of its mask.
    EXPECT_EQ(At(s, 5, 0), Grey(FrameShadowTable::Tables[FrameShadowTable::TopRight][0][0]));
    EXPECT_EQ(At(s, 9, 0), Grey(FrameShadowTable::Tables[FrameShadowTable::TopRight][0][4]));
    // The right edge between the corners takes row 0 of the bottom-right mask.
    EXPECT_EQ(At(s, 5, 20), Grey(FrameShadowTable::Tables[FrameShadowTable::BottomRight][0][0]));
    EXPECT_EQ(At(s, 9, 20), Grey(FrameShadowTable::Tables[FrameShadowTable::BottomRight][0][4]));
}

TEST(FrameShadow, DrawIsClippedToTheScan) {
    TMacFrameShadow frame(32);
    TBmpScan s = MakeScan(20, 20, Grey(255));
    // The rectangle ends before column and row 10, so (9, 9) is its last pixel and (10, 10) is
    // already outside. Most of it has negative coordinates, which must not be written.
    frame.Draw(&s, TRect{-50, -50, 10, 10}, 0, clBlack);  // only the bottom-right part lies inside
    EXPECT_FALSE(At(s, 9, 9) == Grey(255));
    EXPECT_EQ(At(s, 10, 10), Grey(255));
    // A null scan must be accepted; the test passes if the call returns.
    frame.Draw(nullptr, TRect{0, 0, 10, 10}, 0, clBlack);
}

TEST(DropShadow, NeedsRoomRightAndBelow) {
    TShadowToolkit toolkit;
    struct Case {
        int right;
        // 33 leaves 40 - 33 = 7 free columns and the shadow is drawn. With 34 only 6 are left, and
        // the whole shadow is dropped instead of being cut.
        bool drawn;
    } cases[] = {{34, false}, {33, true}};  // bitmap 40 wide
    for (const auto& c : cases) {
        TBmpScan s = MakeScan(40, 40, Grey(200));
        DropShadowBelowRect(&s, TRect{10, 10, c.right, 30});
        EXPECT_EQ(Changed(s, Grey(200)) > 0, c.drawn) << c.right;
    }
}

// Without a toolkit even the white fill is left out, so the whole picture keeps its grey. No
// toolkit may be alive here, which holds because the other tests keep theirs in local scope.
TEST(DropShadow, NothingWithoutTheToolkit) {
    TBmpScan s = MakeScan(40, 40, Grey(200));
    DropShadowBelowRect(&s, TRect{10, 10, 20, 20});
    FillRectWithFrameShadow(&s, TRect{0, 0, 40, 40}, clWhite, clBlack);
    EXPECT_EQ(Changed(s, Grey(200)), 0);
}

TEST(RectShadow, EveryMaskIsItsTableCutForTheDepth) {
    using namespace RectShadowTable;
    for (int d : {7, 11}) {
        TMacRectShadow s(d, 0);
        // The full 11 x 11 is walked for both depths, so the entries a depth of 7 does not reach
        // are checked to be 255 too.
        for (int row = 0; row < 11; ++row)
            for (int col = 0; col < 11; ++col) {
                const bool in = row < d && col < d;
                EXPECT_EQ(s.Piece(TMacRectShadow::RightEdge).At(row, col), col < d ? RightEdge[col] : 255);
                // The edge value depends on the row alone and fills columns 0..11 - d: five
                // columns at depth 7, a single one at depth 11.
                EXPECT_EQ(s.Piece(TMacRectShadow::BottomEdge).At(row, col),
                          row < d && col <= 11 - d ? BottomEdge[row] : 255);
                // The cut is taken from the table's right side: at depth 7 mask column 0 reads
                // table column 11 - 7 = 4. The top-right mask shifts its rows the same way, and
                // the bottom-right one is not shifted.
                EXPECT_EQ(s.Piece(TMacRectShadow::BottomLeft).At(row, col), in ? BottomLeft[row][11 - d + col] : 255);
                EXPECT_EQ(s.Piece(TMacRectShadow::TopRight).At(row, col), in ? TopRight[11 - d + row][col] : 255);
                EXPECT_EQ(s.Piece(TMacRectShadow::BottomRight).At(row, col), in ? BottomRight[row][col] : 255);
            }
    }
}

TEST(FrameShadow, DepthsBelow32CutTheirCornerOfEachTable) {
    using namespace FrameShadowTable;
    TMacFrameShadow f(10);
    // The same rule with 32 entries: depth 10 skips 32 - 10 = 22 rows of the top-right table and
    // 22 columns of the bottom-left one, while the bottom-right table is read from its start.
    EXPECT_EQ(f.Piece(TMacFrameShadow::TopRight).At(0, 9), Tables[FrameShadowTable::TopRight][22][9]);
    EXPECT_EQ(f.Piece(TMacFrameShadow::BottomLeft).At(9, 0), Tables[FrameShadowTable::BottomLeft][9][22]);
    EXPECT_EQ(f.Piece(TMacFrameShadow::BottomRight).At(9, 9), Tables[FrameShadowTable::BottomRight][9][9]);
    // Row 10 is the first one past the depth.
    EXPECT_EQ(f.Piece(TMacFrameShadow::TopLeft).At(10, 0), 255);
}
