// Marked areas on the canvas: Ctrl selection, the dotted lines between them,
// and areas given as a text.
#include "CanvasFixture.h"
#include "pictureview/qt/MacPict.h"

namespace {
using MacPictAreas = CanvasTest;

// Two areas of an 800 x 600 picture; shown at half size they sit at
// (20, 20, 220, 170) and (250, 10, 350, 85) on the control.
constexpr const char* kTwoAreas = "320|258|28,28,1B8,154|1F4,14,2BC,AA";

std::vector<int> States(TMacPict* c) {
    std::vector<int> s;
    for (const TMarkedArea& a : c->Areas().Areas) s.push_back(a.State);
    return s;
}

// How many pixels of the line between the two areas' centres, outside both,
// have the colour.
int LinePixels(TMacPict* c, TColor colour) {
    int n = 0;
    for (int x = 224; x < 248; ++x) {
        const int y = 95 + (x - 120) * (47 - 95) / (300 - 120);
        for (int dy = -1; dy <= 1; ++dy) n += c->ViewBitmap()->PixelColor(x, y + dy) == uint32_t(colour);
    }
    return n;
}
}  // namespace

TEST_F(MacPictAreas, CtrlClicksAddAreasToTheSelection) {
    ShowForm();
    auto* c = LoadedCanvas(800, 600);
    ASSERT_TRUE(c->PictBitmap());
    c->SetMouseMode(3);
    c->SetBuiltInPathStr(kTwoAreas);
    ASSERT_EQ(c->Areas().Areas.size(), 2u);
    EXPECT_EQ(c->Areas().Areas[1].Rect(), (TRect{500, 20, 700, 170}));
    auto click = [&](QPoint p, Qt::KeyboardModifiers m) {
        Press(c->Widget(), p, m);
        Release(c->Widget(), p, m);
    };
    click(QPoint(60, 60), Qt::NoModifier);
    EXPECT_EQ(States(c), (std::vector<int>{2, 0}));
    // another one joins as selected, not edited
    click(QPoint(300, 40), Qt::ControlModifier);
    EXPECT_EQ(States(c), (std::vector<int>{2, 1}));
    // Ctrl on the edited one keeps both
    click(QPoint(60, 60), Qt::ControlModifier);
    EXPECT_EQ(States(c), (std::vector<int>{2, 1}));
    // a plain click picks one alone
    click(QPoint(300, 40), Qt::NoModifier);
    EXPECT_EQ(States(c), (std::vector<int>{0, 2}));
    // outside every area nothing stays selected; Ctrl then makes the first edited one
    click(QPoint(380, 280), Qt::NoModifier);
    EXPECT_EQ(States(c), (std::vector<int>{0, 0}));
    click(QPoint(60, 60), Qt::ControlModifier);
    EXPECT_EQ(States(c), (std::vector<int>{2, 0}));
    EXPECT_EQ(c->Areas().Areas.size(), 2u);
}

TEST_F(MacPictAreas, DottedLineJoinsTheAreasInTheLastTintsColour) {
    ShowForm();
    auto* c = LoadedCanvas(800, 600);
    ASSERT_TRUE(c->PictBitmap());
    c->SetMouseMode(3);
    c->SetBuiltInPathStr(kTwoAreas);
    c->RecomposeView();
    const int yellow = LinePixels(c, clYellow);
    EXPECT_GE(yellow, 8);
    EXPECT_LE(yellow, 24);  // dotted, not solid
    // the first area edited (red): the line after it is red
    Press(c->Widget(), QPoint(60, 60));
    Release(c->Widget(), QPoint(60, 60));
    EXPECT_GE(LinePixels(c, clRed), 8);
    EXPECT_EQ(LinePixels(c, clYellow), 0);
    c->SetNoConnectLine(true);
    EXPECT_EQ(LinePixels(c, clRed), 0);
}

TEST_F(MacPictAreas, PathTextNeedsAreasToReplaceThem) {
    auto* c = LoadedCanvas(800, 600);
    ASSERT_TRUE(c->PictBitmap());
    c->SetMouseMode(3);
    c->SetBuiltInPathStr(kTwoAreas);
    for (const char* text : {"", "320|258"}) {
        c->SetBuiltInPathStr(text);
        EXPECT_EQ(c->BuiltInPathStr(), text);
        EXPECT_EQ(c->Areas().Areas.size(), 2u) << text;
    }
    c->SetBuiltInPathStr("320|258|0,0,C8,96");
    ASSERT_EQ(c->Areas().Areas.size(), 1u);
    EXPECT_DOUBLE_EQ(c->AreaRatio(), 0.75);
}
