// Movies at the smallest sizes: the bars that show loading stay on their photo and in their cells,
// and a credit wider than the movie is drawn in lines of a readable size.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "ControlsMovie.h"
#include "swf/ShapeRecords.h"

using namespace controls_movie;

namespace {

// Left and right, in pixels of the timeline it is placed on, of a progress bar's fill.
std::pair<int, int> FillSpan(const TMovieIndex& m, const std::string& bar, uint16_t sprite = 0) {
    auto p = m.Find(bar, sprite);
    auto fill = m.Find("bar", p ? p->Id : 0);
    if (!p || !fill) {
        ADD_FAILURE() << bar << " has no fill";
        return {0, 0};
    }
    auto placed = m.Placed(fill->Id);
    auto* shape = placed.empty() ? nullptr : m.As<TSWFDefineShape>(placed.front().Id);
    if (!shape) {
        ADD_FAILURE() << bar << "'s fill has no shape";
        return {0, 0};
    }
    const int left = p->X + fill->X + placed.front().X;
    return {left + shape->ShapeBounds.XMin() / 20, left + shape->ShapeBounds.XMax() / 20};
}

}  // namespace

TEST(SmallMovie, LoadingBarsStayOnTheirPhotoAndInTheirCells) {
    const struct { int Photo, Thumb; } sizes[] = {{64, 20}, {64, 60}, {100, 99}, {640, 120}};
    for (const auto& z : sizes) {
        TControlsMovie g("smallbars", 2);
        g.F.FlashHeader.PhotoWd = g.F.FlashHeader.PhotoHt = z.Photo;
        g.F.FlashHeader.ThumbWd = g.F.FlashHeader.ThumbHt = z.Thumb;
        g.F.FlashHeader.COLNUM = g.F.FlashHeader.ROWNUM = 1;
        g.Build();
        ASSERT_TRUE(g.Movie);
        SCOPED_TRACE(std::to_string(z.Photo) + " " + std::to_string(z.Thumb));
        const auto [left, right] = FillSpan(*g.Movie, "PROGIMG");
        EXPECT_GE(left, g.F.FrImg.Left);
        EXPECT_LE(right, g.F.FrImg.Right);
        EXPECT_GT(right - left, 0);
        if (z.Photo + 14 >= 110) {
            EXPECT_EQ(right - left, 100) << "a photo that holds it keeps the full bar";
        }

        // The cell's bar about the cell's centre.
        const uint16_t cell = g.Movie->Export("thumb");
        ASSERT_NE(cell, 0);
        const auto [cl, cr] = FillSpan(*g.Movie, "loader", cell);
        EXPECT_GE(cl, -(z.Thumb / 2));
        EXPECT_LE(cr, z.Thumb - z.Thumb / 2);
        EXPECT_GT(cr - cl, 0);
        auto loader = g.Movie->Find("loader", cell);
        ASSERT_TRUE(loader);
        EXPECT_LE(loader->Y + 5, z.Thumb - z.Thumb / 2) << "the bar's bottom inside the cell";
        if (z.Thumb >= 100) {
            EXPECT_EQ(cr - cl, 80);
        }
        // The loading text where it fits in the cell, or none.
        if (auto text = g.Movie->Find("nowloading", cell)) {
            EXPECT_GE(text->X, -(z.Thumb / 2));
            EXPECT_GE(text->Y, -(z.Thumb / 2));
            EXPECT_LE(text->X + 40, z.Thumb - z.Thumb / 2) << "\"Loading...\" is about 40 wide";
        } else {
            EXPECT_LT(z.Thumb, 60) << "a cell that holds the text shows it";
        }
    }
}

TEST(SmallMovie, CreditWiderThanTheMovieIsDrawnInLinesOfTheLink) {
    TControlsMovie g("smallcredit", 2);
    g.F.FlashHeader.PhotoWd = g.F.FlashHeader.PhotoHt = 64;
    g.F.FlashHeader.ThumbWd = g.F.FlashHeader.ThumbHt = 20;
    g.F.FlashHeader.COLNUM = g.F.FlashHeader.ROWNUM = 1;
    g.F.Credit = "Photographs by the Evening Light Camera Club";
    g.Build();
    ASSERT_TRUE(g.Movie);
    const TMovieIndex& m = *g.Movie;
    auto credit = m.Find("CREDIT");
    ASSERT_TRUE(credit);
    ASSERT_GT(g.F.CreditLines.size(), 1u);
    const TSWFMatrix* matrix = credit->Tag->PeekMatrix();
    ASSERT_NE(matrix, nullptr);
    ASSERT_TRUE(matrix->HasScale);
    EXPECT_GE(matrix->ScaleX / 65536.0, 0.75 - 1e-3);
    // One link button a line, one under the other.
    auto lines = m.Placed(credit->Id);
    ASSERT_EQ(lines.size(), g.F.CreditLines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        auto* b = m.As<TSWFDefineButton2>(lines[i].Id);
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b->CondActions.size(), 1u) << "every line opens the address";
        if (i > 0) {
            EXPECT_GT(lines[i].Y, lines[i - 1].Y);
        }
    }
}

// The credit line starts below the controller bar at the gallery's bottom, over or under the photo.
TEST(SmallMovie, CreditKeepsAGapBelowTheControllerBar) {
    for (TVCTRLPOSTYPE pos : {TVCTRLPOSTYPE::CVCTRL_UNDERIMG, TVCTRLPOSTYPE::CVCTR_BOTIMG}) {
        TControlsMovie g("creditgap", 2);
        g.F.SWFStyle = TSWFStyle::CSTHUMB_TOP;
        g.F.FlashHeader.VCTRLPosType = pos;
        g.F.Credit = "Tovarel - photo gallery movies from your pictures";
        g.Build();
        ASSERT_TRUE(g.Movie);
        auto bar = g.Movie->Find("VCTRL"), credit = g.Movie->Find("CREDIT");
        ASSERT_TRUE(bar && credit);
        const int barBottom = pos == TVCTRLPOSTYPE::CVCTRL_UNDERIMG ? bar->Y + 22 : g.F.FrImg.Bottom;
        EXPECT_GE(credit->Y, barBottom + 1) << (pos == TVCTRLPOSTYPE::CVCTRL_UNDERIMG ? "under" : "over");
        EXPECT_LE(credit->Y + 15, g.F.Layout.Height);
    }
}
