// The crop selection's geometry, the record's crop fields and the marked-area
// text.
#include <gtest/gtest.h>

#include "imaging/core/BmpScan.h"
#include "pictureview/core/AdjustText.h"
#include "pictureview/core/CropSelection.h"

// The right and bottom edges do not belong to the selection, so 299,199 is its last pixel and
// 300,200 is outside. The resize corner covers x 295 to 299 and y 195 to 199. Both coordinates
// must be in it: 294,199 and 299,194 each miss by one and mean a move.
TEST(CropSelection, PressZonesAreHalfOpenWithAFiveByFiveCorner) {
    const TRect sel{100, 100, 300, 200};
    struct Case {
        int x, y;
        TSelectionHit want;
    } cases[] = {
        {299, 199, TSelectionHit::Resize}, {295, 195, TSelectionHit::Resize},  {294, 199, TSelectionHit::Move},
        {299, 194, TSelectionHit::Move},   {100, 100, TSelectionHit::Move},    {300, 200, TSelectionHit::Outside},
        {99, 150, TSelectionHit::Outside}, {200, 200, TSelectionHit::Outside},
    };
    for (const Case& c : cases) EXPECT_EQ(HitSelection(sel, c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(CropSelection, FixedRatioCentresTheLargestFittingRectangle) {
    TRect sel{0, 0, 900, 900};
    // The ratio is height over width. The full 900 width needs 600 rows, which leaves 300 to
    // share, 150 above and 150 below.
    EXPECT_TRUE(ApplySelectionRatio(sel, 2.0 / 3.0));
    EXPECT_EQ(sel, (TRect{0, 150, 900, 750}));

    TRect small{0, 0, 8, 100};
    // At ratio 1 the best fit in 8 by 100 is only 8 by 8, which is refused. Refusing also empties
    // the rectangle, so a caller cannot go on with the old one.
    EXPECT_FALSE(ApplySelectionRatio(small, 1.0));
    EXPECT_EQ(small, TRect{});
    TRect free{0, 0, 100, 100};
    EXPECT_FALSE(ApplySelectionRatio(free, 0));
    EXPECT_EQ(free, TRect{});
}

// The band is measured after it is cut to the picture. From x 40 to 60 it is 20 wide, but the
// picture starts at 50, so only 10 count. Width alone can fail it: 15 by 200 is too small, 16 by
// 16 is not.
TEST(CropSelection, BandsUnderSixteenPixelsOnThePictureAreTooSmall) {
    const TRect dest{50, 50, 450, 350};
    EXPECT_TRUE(BandTooSmall({100, 100, 115, 300}, dest));  // 15 wide
    EXPECT_FALSE(BandTooSmall({100, 100, 116, 116}, dest));
    EXPECT_TRUE(BandTooSmall({40, 100, 60, 300}, dest));     // 10 of it on the picture
    EXPECT_TRUE(BandTooSmall({500, 100, 600, 300}, dest));   // misses it
    EXPECT_FALSE(BandTooSmall({120, 120, 120, 120}, dest));  // empty
    EXPECT_FALSE(BandTooSmall({300, 300, 100, 100}, dest));  // drawn up and left
}

TEST(CropSelection, RecordKeepsTheSelectionAndItsReference) {
    UPictInfo rec = NewPictInfo();
    StoreSelectionInInfo(*rec, {100, 100, 500, 400}, 2000, 1600);
    EXPECT_EQ(rec->EditWidth, 2000);
    EXPECT_EQ(rec->EditHeight, 1600);
    EXPECT_EQ(rec->CropRect, (TRect32{100, 100, 500, 400}));
    EXPECT_TRUE(rec->Edited);
}

// A side over 65535 cannot be kept in 16 bits: reference and crop shrink
// together, so the crop still cuts the same part of the picture.
TEST(CropSelection, HugePictureScalesReferenceAndCropByOneFactor) {
    UPictInfo rec = NewPictInfo();
    // The width of 80000 does not fit, so everything is halved, even the height and the rows that
    // would have fitted: 1000 becomes 500 and 70000 becomes 35000.
    StoreSelectionInInfo(*rec, {10000, 100, 70000, 900}, 80000, 1000);
    EXPECT_EQ(rec->EditWidth, 40000);
    EXPECT_EQ(rec->EditHeight, 500);
    EXPECT_EQ(rec->CropRect, (TRect32{5000, 50, 35000, 450}));

    // applied to the same picture shrunk 100 times, the crop keeps its place
    rec->EditFlags |= 8;
    TBmpScan scan;
    // 800 is a fiftieth of the stored width 40000, and 10 a fiftieth of 500. The crop therefore
    // runs from 5000 / 50 = 100 to 700 across and from 1 to 9 down, which is 600 by 8.
    CreateScan(scan, 800, 10, 24);
    CropScanByInfo(scan, rec.get());
    ASSERT_TRUE(scan.Bitmap);
    EXPECT_EQ(scan.Bitmap->Width(), 600);
    EXPECT_EQ(scan.Bitmap->Height(), 8);
}

TEST(MarkedAreas, TextRoundTrip) {
    TAreaList list;
    EXPECT_EQ(AreaText(list), "");
    list.RefWidth = 1600;
    list.RefHeight = 1200;
    list.Areas = {{273, 56, 1536, 1003, 0}, {0, 0, 1600, 1200, 2}};
    const std::string text = AreaText(list);
    // Numbers are upper case hexadecimal: the reference size first, then left, top, right and
    // bottom of each area. 1600 is 640 and 273 is 111. An area's fifth member is not written, so
    // the 2 of the second area reads back as 0.
    EXPECT_EQ(text, "640|4B0|111,38,600,3EB|0,0,640,4B0");

    TAreaList back;
    ReadAreaText(text, back);
    EXPECT_EQ(back.RefWidth, 1600);
    EXPECT_EQ(back.RefHeight, 1200);
    ASSERT_EQ(back.Areas.size(), 2u);
    EXPECT_EQ(back.Areas[0], (TMarkedArea{273, 56, 1536, 1003, 0}));
    EXPECT_EQ(back.Areas[1], (TMarkedArea{0, 0, 1600, 1200, 0}));
    // the play areas take the first area's aspect
    ASSERT_EQ(back.PlayAreas.size(), 2u);
    // The first area is 1003 - 56 = 947 high and 1536 - 273 = 1263 wide.
    EXPECT_DOUBLE_EQ(back.AreaRatio, 947.0 / 1263.0);
}

// An area needs four numbers, with its right edge past its left. 10,10,5,20 ends left of its start
// and is skipped without stopping the reader, so 1,1,2,2 after it still counts. 1,1,1,9 has no
// width.
TEST(MarkedAreas, ReadingSkipsWhatIsNotAnArea) {
    struct Case {
        const char* text;
        size_t areas;
    } cases[] = {
        {"", 0}, {"640|4B0", 0}, {"640|4B0|1,2,3", 0}, {"640|4B0|10,10,5,20|1,1,2,2", 1}, {"640|4B0|1,1,1,9", 0},
    };
    for (const Case& c : cases) {
        TAreaList list;
        // The list starts with an old area, so a count of 0 also shows that reading clears what
        // was there, even for an empty text.
        list.Areas = {{1, 2, 3, 4, 0}};
        ReadAreaText(c.text, list);
        EXPECT_EQ(list.Areas.size(), c.areas) << c.text;
    }
    TAreaList none;
    ReadAreaText("640|4B0|1,2,3", none);
    // With no usable area the ratio falls back to that of the reference size.
    EXPECT_DOUBLE_EQ(none.AreaRatio, 1200.0 / 1600.0);
}

TEST(MarkedAreas, RatioReshapesEveryAreaCentredWithinItself) {
    TAreaList list;
    list.AreaRatio = 0.75;
    list.Areas = {{0, 0, 400, 400, 0}, {100, 100, 200, 400, 0}};
    // 400 by 400 at 0.75 keeps its width and becomes 300 high, 50 rows in from the top and bottom.
    // The second area becomes 100 by 75.
    ApplyAreaRatio(list);
    EXPECT_EQ(list.Areas[0], (TMarkedArea{0, 50, 400, 350, 0}));
    EXPECT_EQ(list.Areas[1].Right - list.Areas[1].Left, 100);
    EXPECT_EQ(list.Areas[1].Bottom - list.Areas[1].Top, 75);
    EXPECT_EQ(list.PlayAreas.size(), 2u);
}

TEST(MarkedAreas, RescaledToTheShownPicture) {
    TAreaList list;
    ReadAreaText("640|4B0|0,0,320,258", list);
    // The reference halves from 1600 by 1200, and 320 and 258 are hexadecimal for 800 and 600, so
    // the area's far corner moves to 400,300.
    RescaleAreas(list, 800, 600);
    EXPECT_EQ(list.RefWidth, 800);
    EXPECT_EQ(list.Areas[0], (TMarkedArea{0, 0, 400, 300, 0}));
}

TEST(CropSelection, BandPointKeepsTheRatioTowardsEveryCornerInsideThePicture) {
    const TRect picture{0, 0, 400, 300};
    struct TCase {
        const char* Name;
        TPoint Point, Anchor;
        double Ratio;
        TPoint Want;
    };
    const TCase cases[] = {
        {"free: only held inside", {450, -20}, {100, 100}, 0, {400, 0}},
        {"down-right", {300, 120}, {100, 100}, 0.75, {300, 250}},
        {"down-right, held by the bottom", {400, 120}, {100, 100}, 0.75, {367, 300}},
        {"down-left", {20, 120}, {100, 100}, 0.75, {20, 160}},
        {"up-left", {20, 90}, {100, 100}, 0.75, {20, 40}},
        {"up-right, held by the top", {400, 90}, {100, 100}, 0.75, {233, 0}},
        {"on the anchor's line goes down", {200, 100}, {100, 100}, 0.5, {200, 150}},
    };
    for (const auto& c : cases) {
        // The horizontal distance sets the height, and the pointer's y only chooses up or down:
        // 200 across at 0.75 gives 150 down, to y 250. If that leaves the picture, the height is
        // cut and the width follows from it: from 100 down to 300 is 200, and 200 / 0.75 is 267,
        // so x is 367.
        const TPoint p = ConstrainBandPoint(c.Point, c.Anchor, picture, c.Ratio);
        EXPECT_EQ(p.X, c.Want.X) << c.Name;
        EXPECT_EQ(p.Y, c.Want.Y) << c.Name;
    }
}
