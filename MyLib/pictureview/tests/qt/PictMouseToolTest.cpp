// The canvas's mouse tools on a recording host, without a canvas.
#include <gtest/gtest.h>

#include <vector>

#include "pictureview/qt/BandTools.h"
#include "pictureview/qt/PictMouseTool.h"

namespace {
// A 400 x 300 picture drawn 1:1 at (0, 0).
struct TFakeHost : TPictToolHost {
    // The fields down to Ratio stand in for the canvas state. A test sets them first, and the
    // tools read and write them through the overrides below.
    bool Picture = true;
    TRect Pict = Rect(0, 0, 400, 300), Dest = Rect(0, 0, 400, 300);
    bool IsCropped = false;
    // The host keeps the previous mouse position, not the tool, so a test has to move Last itself
    // between Press, Drag and Release.
    TPoint Last;
    TToolSelection Sel;
    double Ratio = 0;
    TAreaList AreaList;
    std::unique_ptr<TPictInfo> Info = NewPictInfo();
    std::vector<TCursor> Cursors;
    int Recomposed = 0, Pumped = 0, Rendered = 0;
    // Set to true, this makes PumpPending() return false, as if a picture had been loaded while
    // the waiting messages ran.
    bool PumpRanALoad = false;
    std::vector<std::pair<TRect, TRect>> Selected;
    TZoomState ZoomState;
    TLineHandles LineList;
    std::vector<bool> Axes;

    bool HasPicture() const override { return Picture; }
    TRect PictRect() const override { return Pict; }
    TRect PictDest() const override { return Dest; }
    bool Cropped() const override { return IsCropped; }
    TPoint LastMouse() const override { return Last; }
    TToolSelection Selection() const override { return Sel; }
    void SetSelection(const TToolSelection& s) override { Sel = s; }
    double BandRatio() const override { return Ratio; }
    void SetBandRatio(double r) override { Ratio = r; }
    TAreaList& Areas() override { return AreaList; }
    bool NoConnectLine() const override { return false; }
    TPictInfo* Record() override { return Info.get(); }
    void SetCursor(TCursor c) override { Cursors.push_back(c); }
    // Recompose() and RecomposeNow() share one counter, so a test sees that the view was redrawn
    // but not by which of the two.
    void Recompose() override { ++Recomposed; }
    void RecomposeNow() override { ++Recomposed; }
    void Invalidate() override {}
    bool PumpPending() override {
        ++Pumped;
        return !PumpRanALoad;
    }
    // Both rectangles are stored as copies, so a test can still compare them after the tool has
    // dropped its band.
    void SelectArea(TRect& bmp, TRect& screen) override { Selected.push_back({bmp, screen}); }
    void AreasReshaped() override {}
    TZoomState& Zoom() override { return ZoomState; }
    double MaxMagRatio() const override { return 3; }
    // The view stays fixed at 400 x 300 whatever Pict is. Dest is renewed here and nowhere else in
    // the host, so a test that changes Pict must call this before the press, or Dest still
    // describes the old picture.
    void Relayout() override {
        ZoomLayout(ZoomState, Pict.Width(), Pict.Height(), Rect(0, 0, 400, 300), TFlameSpace{});
        Dest = ZoomState.PictDest;
    }
    void StartMovePict() override {}
    TLineHandles& Lines() override { return LineList; }
    void RenderView() override { ++Rendered; }
    void AxisDefined(bool valid) override { Axes.push_back(valid); }
    TDibBitmap* View() override { return nullptr; }
};

// The button state a drag carries while the left button is held; Stroke adds it to the modifier
// keys of the press.
const TShiftState kLeft{ssLeft};

// Press, move and release at the given points.
void Stroke(TPictMouseTool& tool, TFakeHost& host, TPoint from, TPoint to, TShiftState shift = {}) {
    // Last is moved after each call and not before it: during Drag, LastMouse() still gives the
    // press point, and during Release it gives the end point.
    tool.Press(mbLeft, shift, from);
    host.Last = from;
    tool.Drag(shift + kLeft, to);
    host.Last = to;
    tool.Release();
}

// The dynamic_casts also match base classes, so modes 3 and 4 count both as their own tool and as
// a band. Modes 1, 5 and 9 give a band that is neither the areas nor the crop tool.
TEST(PictMouseTool, EachModeHasItsTool) {
    TFakeHost host;
    struct Case {
        int mode;
        bool plain, zoom, areas, crop, lines, band;
    };
    const Case cases[] = {{0, true, false, false, false, false, false}, {1, false, false, false, false, false, true},
                          {2, false, true, false, false, false, false}, {3, false, false, true, false, false, true},
                          {4, false, false, false, true, false, true},  {5, false, false, false, false, false, true},
                          {6, false, false, false, false, true, false}, {9, false, false, false, false, false, true}};
    for (const Case& c : cases) {
        std::unique_ptr<TPictMouseTool> tool = MakeMouseTool(c.mode, host);
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(dynamic_cast<TPlainTool*>(tool.get()) != nullptr, c.plain);
        EXPECT_EQ(dynamic_cast<TZoomTool*>(tool.get()) != nullptr, c.zoom);
        EXPECT_EQ(dynamic_cast<TAreasTool*>(tool.get()) != nullptr, c.areas);
        EXPECT_EQ(dynamic_cast<TCropTool*>(tool.get()) != nullptr, c.crop);
        EXPECT_EQ(dynamic_cast<TLineTool*>(tool.get()) != nullptr, c.lines);
        EXPECT_EQ(dynamic_cast<TBandTool*>(tool.get()) != nullptr, c.band);
    }
}

// The selection's corner is at (300, 200). (295, 195) still resizes, while (294, 199), six pixels
// from the right edge, already moves. (300, 200) itself lies outside, because the right and bottom
// edges do not belong to the rectangle; it starts a new band with edit index -1, and it is the one
// case that pumps the pending messages.
TEST(PictMouseTool, APressOnTheSelectionResizesAtItsCornerMovesInsideAndStartsABandOutside) {
    struct Case {
        TPoint at;
        bool banding, moving;
        int editIndex;
        TPoint anchor;
        int pumps;
    };
    const Case cases[] = {{{299, 199}, true, false, 0, {100, 100}, 0},
                          {{295, 195}, true, false, 0, {100, 100}, 0},
                          {{294, 199}, false, true, 0, {0, 0}, 0},
                          {{300, 200}, true, false, -1, {300, 200}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.X << "," << c.at.Y);
        TFakeHost host;
        // SelRatio is 0.5 while the host's Ratio starts at 0, so the 0.5 expected below can only
        // come from the press handing it over.
        host.Sel = TToolSelection{Rect(100, 100, 300, 200), 400, 300, 0.5, true};
        TCropTool tool(host);
        tool.Press(mbLeft, {}, c.at);
        EXPECT_EQ(tool.Banding(), c.banding);
        EXPECT_EQ(tool.Moving(), c.moving);
        EXPECT_EQ(tool.EditIndex(), c.editIndex);
        EXPECT_EQ(host.Pumped, c.pumps);
        // The press drops the selection in all four cases, even when it resizes or moves it;
        // Release sets it again.
        EXPECT_FALSE(host.Sel.HasSelection);
        EXPECT_EQ(host.Ratio, 0.5);
        TRect band;
        // Resizing holds the opposite corner at (100, 100), and a new band is anchored at the
        // press point. A move has no band, so its anchor in the table is not looked at.
        if (c.banding) {
            ASSERT_TRUE(tool.GetBandRect(band));
            EXPECT_EQ(Point(band.Left, band.Top), c.anchor);
        }
        EXPECT_FALSE(tool.AllowsDragOut());
    }
}

TEST(PictMouseTool, APressWhosePendingMessagesLoadedAPictureEndsThere) {
    TFakeHost host;
    host.Sel = TToolSelection{Rect(100, 100, 300, 200), 400, 300, 0, true};
    host.PumpRanALoad = true;
    TCropTool tool(host);
    // The point must lie outside the selection: a press on the corner or inside it does not pump,
    // and would never meet the load.
    tool.Press(mbLeft, {}, Point(20, 20));
    EXPECT_FALSE(tool.Banding());
    EXPECT_FALSE(tool.Moving());
    EXPECT_TRUE(tool.AllowsDragOut());
}

// In the second case the band is 200 high but 15 wide, so one short side is enough to clear the
// selection. In the last, the ratio 0.5 sets the height from the width: 300 x 0.5 = 150, although
// the mouse went down to 300.
TEST(PictMouseTool, TheCropBandBecomesTheSelectionOrClearsItWhenTooSmall) {
    struct Case {
        TPoint from, to;
        double ratio;
        TRect selection;
        bool has;
    };
    const Case cases[] = {{{10, 20}, {210, 220}, 0, {10, 20, 210, 220}, true},
                          {{10, 20}, {25, 220}, 0, {0, 0, 0, 0}, false},
                          // dragged past the picture: held at its edge
                          {{300, 200}, {500, 400}, 0, {300, 200, 400, 300}, true},
                          {{0, 0}, {300, 300}, 0.5, {0, 0, 300, 150}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.X << "," << c.to.Y);
        TFakeHost host;
        host.Sel.SelRatio = c.ratio;
        TCropTool tool(host);
        Stroke(tool, host, c.from, c.to);
        EXPECT_EQ(host.Sel.SelRect, c.selection);
        EXPECT_EQ(host.Sel.HasSelection, c.has);
        EXPECT_EQ(host.Sel.SelRefWidth, 400);
        EXPECT_EQ(host.Info->CropRect.Right, c.selection.Right);
        EXPECT_EQ(host.Info->EditWidth, 400);
        EXPECT_EQ(host.Info->EditHeight, 300);
        // A band that is too small is reported as well, once and with an all-zero rectangle, so
        // the receiver learns that the selection is gone.
        ASSERT_EQ(host.Selected.size(), 1u);
        EXPECT_EQ(host.Selected[0].first, c.selection);
        EXPECT_EQ(host.Cursors.back(), crDefault);
        // The band is gone after Release. The recorded rectangle serves here just as a place for
        // the output.
        EXPECT_FALSE(tool.GetBandRect(host.Selected[0].second));
    }
}

// The drag of 200 to the right would give 300 to 500. The part past the picture's edge at 400 is
// cut off, so the selection shrinks from 200 to 100 wide instead of being pushed back at full
// width.
TEST(PictMouseTool, AMovedSelectionIsClippedToThePictureAtRelease) {
    TFakeHost host;
    host.Sel = TToolSelection{Rect(100, 100, 300, 200), 400, 300, 0, true};
    TCropTool tool(host);
    Stroke(tool, host, Point(150, 150), Point(350, 150));
    EXPECT_EQ(host.Sel.SelRect, (TRect{300, 100, 400, 200}));
    EXPECT_TRUE(host.Sel.HasSelection);
}

TEST(PictMouseTool, TheCursorShowsTheResizeCornerOfTheSelection) {
    TFakeHost host;
    host.Sel = TToolSelection{Rect(100, 100, 300, 200), 400, 300, 0, true};
    TCropTool tool(host);
    tool.Hover(Point(298, 198));
    tool.Hover(Point(150, 150));
    EXPECT_EQ(host.Cursors, (std::vector<TCursor>{crSizeNWSE, crDefault}));
}

// State 2 is the area being edited, 1 a further marked one and 0 an unmarked one. A plain press
// moves the 2 to the area under the mouse. Ctrl leaves an existing 2 alone and gives the new area
// 1, with no edit index; when no area has 2, Ctrl picks like a plain press.
TEST(PictMouseTool, APressPicksTheAreaUnderItAndCtrlMarksFurtherOnes) {
    struct Case {
        bool ctrl;
        uint8_t firstState;  // before the press on the second area
        uint8_t first, second;
        int editIndex;
    };
    const Case cases[] = {{false, 2, 0, 2, 1}, {true, 2, 2, 1, -1}, {true, 0, 0, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ctrl << int(c.firstState));
        TFakeHost host;
        host.AreaList.Areas = {TMarkedArea{10, 10, 100, 100, c.firstState}, TMarkedArea{200, 10, 300, 100, 0}};
        host.AreaList.AreaRatio = 0.75;
        TAreasTool tool(host);
        tool.Press(mbLeft, c.ctrl ? TShiftState{ssCtrl} : TShiftState{}, Point(250, 50));
        EXPECT_EQ(host.AreaList.Areas[0].State, c.first);
        EXPECT_EQ(host.AreaList.Areas[1].State, c.second);
        EXPECT_EQ(tool.EditIndex(), c.editIndex);
        // The areas carry their own ratio, and the press makes it the band's ratio.
        EXPECT_EQ(host.Ratio, 0.75);
        EXPECT_FALSE(tool.AllowsDragOut());
    }
}

TEST(PictMouseTool, ABandAddsAnAreaAndATooSmallOneDeletesTheEditedArea) {
    TFakeHost host;
    TAreasTool tool(host);
    Stroke(tool, host, Point(10, 10), Point(110, 60));
    ASSERT_EQ(host.AreaList.Areas.size(), 1u);
    EXPECT_EQ(host.AreaList.Areas[0].Rect(), (TRect{10, 10, 110, 60}));
    // The text is hexadecimal: the picture size 190 x 12C is 400 x 300, then the area A,A,6E,3C is
    // 10, 10, 110, 60.
    EXPECT_EQ(host.Info->EditText, "190|12C|A,A,6E,3C");
    EXPECT_EQ(host.Info->Edited, 1);
    // the corner of the area, dragged to a band of 5 pixels
    Stroke(tool, host, Point(108, 58), Point(15, 15));
    EXPECT_TRUE(host.AreaList.Areas.empty());
    EXPECT_EQ(host.Info->EditText, "");
    // The deleting stroke is reported too, hence two entries; the first still holds the area as it
    // was drawn.
    ASSERT_EQ(host.Selected.size(), 2u);
    EXPECT_EQ(host.Selected[0].first, (TRect{10, 10, 110, 60}));
}

// The press does start a band, but with Ctrl held the drag leaves it at its anchor with no width
// or height. The area has state 0, so none is being edited.
TEST(PictMouseTool, CtrlDrawsNoBandWhileAreasExistAndNoneIsEdited) {
    TFakeHost host;
    host.AreaList.Areas = {TMarkedArea{10, 10, 100, 100, 0}};
    TAreasTool tool(host);
    tool.Press(mbLeft, TShiftState{ssCtrl}, Point(200, 200));
    ASSERT_TRUE(tool.Banding());
    tool.Drag(TShiftState{ssCtrl, ssLeft}, Point(300, 280));
    TRect band;
    ASSERT_TRUE(tool.GetBandRect(band));
    EXPECT_EQ(band, (TRect{200, 200, 200, 200}));
}

// Mode 5 passes the band in the second, screen rectangle and leaves the first one zero. The band
// is not held at the picture's edge: 450 x 350 lies beyond 400 x 300. The old selection is still
// dropped.
TEST(PictMouseTool, TheFreeBandReportsAnEmptyRectangleAndLeavesTheRecord) {
    TFakeHost host;
    host.Sel = TToolSelection{Rect(100, 100, 300, 200), 400, 300, 0, true};
    std::unique_ptr<TPictMouseTool> tool = MakeMouseTool(5, host);
    // the free band follows the mouse past the picture
    Stroke(*tool, host, Point(10, 10), Point(450, 350));
    ASSERT_EQ(host.Selected.size(), 1u);
    EXPECT_EQ(host.Selected[0].first, TRect{});
    EXPECT_EQ(host.Selected[0].second, (TRect{10, 10, 450, 350}));
    EXPECT_EQ(host.Info->CropRect.Right, 0);
    EXPECT_EQ(host.Info->EditText, "");
    EXPECT_FALSE(host.Sel.HasSelection);
}

// The first pass has a cropped picture with the left button, the second an uncropped one with the
// right button, so each pass has a single cause. Release without a band must report nothing.
TEST(PictMouseTool, NoBandStartsOnACroppedPictureOrWithAnotherButton) {
    for (bool cropped : {true, false}) {
        TFakeHost host;
        host.IsCropped = cropped;
        TCropTool tool(host);
        tool.Press(cropped ? mbLeft : mbRight, {}, Point(10, 10));
        EXPECT_FALSE(tool.Banding());
        tool.Release();
        EXPECT_TRUE(host.Selected.empty());
    }
}

// The mouse goes by (-50, -30), so the centre goes by (+50, +30), from (400, 300) to (450, 330).
// The 400 x 300 source around it is 450 - 200 = 250 to 650 across and 330 - 150 = 180 to 480 down.
TEST(PictMouseTool, TheZoomedPictureMovesAgainstTheMouse) {
    TFakeHost host;
    host.Pict = Rect(0, 0, 800, 600);
    host.ZoomState.ZoomCenter = Point(400, 300);
    host.Relayout();
    TZoomTool tool(host);
    tool.Hover(Point(50, 50));
    tool.Press(mbLeft, {}, Point(200, 150));
    host.Last = Point(200, 150);
    ASSERT_TRUE(tool.Panning());
    tool.Drag(kLeft, Point(150, 120));
    EXPECT_EQ(host.ZoomState.ZoomCenter, Point(450, 330));
    EXPECT_EQ(host.ZoomState.ZoomSource, (TRect{250, 180, 650, 480}));
    EXPECT_EQ(host.Recomposed, 1);
    tool.Release();
    EXPECT_FALSE(tool.Panning());
    // Hovering sets cursor 1, the press 2, and the release goes back to 1.
    EXPECT_EQ(host.Cursors, (std::vector<TCursor>{1, 2, 1}));
}

// MaxMagRatio() is 3 here, so a step up from 2.9 stops exactly there. The single event of -360
// lowers 2.9 by 0.2, and that result is compared with a tolerance for rounding.
TEST(PictMouseTool, TheWheelChangesTheMagnificationUpToItsLimit) {
    TFakeHost host;
    TZoomTool tool(host);
    host.ZoomState.MagRatio = 2.9;
    ASSERT_TRUE(tool.Wheel(120));
    EXPECT_DOUBLE_EQ(host.ZoomState.MagRatio, 3);
    host.ZoomState.MagRatio = 2.9;
    tool.Wheel(-360);
    EXPECT_NEAR(host.ZoomState.MagRatio, 2.7, 1e-9);
    TPlainTool plain(host);
    EXPECT_FALSE(plain.Wheel(120));
}

TEST(PictMouseTool, APressOutsideTheZoomedPictureDoesNotPan) {
    TFakeHost host;
    host.Pict = Rect(0, 0, 100, 100);
    // Without this call Dest would still be 400 x 300 and contain (10, 10), and the press would
    // count as one on the picture.
    host.Relayout();
    TZoomTool tool(host);
    tool.Press(mbLeft, {}, Point(10, 10));
    EXPECT_FALSE(tool.Panning());
    tool.Release();
    EXPECT_TRUE(host.Cursors.empty());
}

TEST(PictMouseTool, TheLineToolReportsItsLineAndShowsItsHandles) {
    TFakeHost host;
    host.LineList.InitLines(1, 5, 1);
    TLineTool tool(host);
    tool.Press(mbLeft, {}, Point(100, 100));
    tool.Drag(kLeft, Point(300, 100));
    tool.Release();
    EXPECT_EQ(host.Axes, std::vector<bool>{true});
    ASSERT_EQ(host.LineList.Lines().size(), 1u);
    // Drops whatever the press, drag and release recorded, so the list below holds the three
    // hovers alone: an end of the line, its middle, and a point away from it.
    host.Cursors.clear();
    tool.Hover(Point(100, 100));
    tool.Hover(Point(200, 100));
    tool.Hover(Point(200, 250));
    EXPECT_EQ(host.Cursors, (std::vector<TCursor>{3, 1, crDefault}));
    EXPECT_FALSE(tool.AllowsDragOut());
    // without a picture the tool stays still
    host.Picture = false;
    tool.Release();
    // The count stays at 1: a release without a picture does not report the line a second time.
    EXPECT_EQ(host.Axes.size(), 1u);
}
}  // namespace
