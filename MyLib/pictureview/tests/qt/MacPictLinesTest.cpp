// The line over the canvas's picture in mouse mode 6, driven with the mouse.
#include <QWidget>

#include "CanvasFixture.h"
#include "pictureview/qt/MacPict.h"

namespace {
using MacPictLines = CanvasTest;

// An 800 x 600 picture in a 400 x 300 canvas: half size, so control (x, y) is
// picture (2x, 2y).
struct Axis {
    int calls = 0;
    bool valid = false;
};
}  // namespace

TEST_F(MacPictLines, DraggedLineLivesInPictureCoordinatesAndIsPaintedInverted) {
    ShowForm();
    auto* c = LoadedCanvas(800, 600);
    c->SetMouseMode(6);
    Axis axis;
    c->OnAxisDefined = [&](TObject*, bool valid) { ++axis.calls, axis.valid = valid; };
    Drag(c->Widget(), QPoint(50, 50), QPoint(150, 100));
    EXPECT_EQ(axis.calls, 1);
    EXPECT_TRUE(axis.valid);
    ASSERT_EQ(c->LineHandles().Lines().size(), 1u);
    EXPECT_EQ(c->LineHandles().Lines()[0], (TRect{100, 100, 300, 200}));
    // On the control the line's pixels are the view's inverted.
    const QImage shown = c->Widget()->grab().toImage();
    const uint32_t view = c->ViewBitmap()->PixelColor(100, 75);
    const QRgb px = shown.pixel(100, 75);
    EXPECT_EQ(qRed(px), 255 - int(view & 0xFF));
    EXPECT_EQ(qGreen(px), 255 - int((view >> 8) & 0xFF));
    // Away from the line the view shows as it is.
    const uint32_t off = c->ViewBitmap()->PixelColor(100, 150);
    EXPECT_EQ(qRed(shown.pixel(100, 150)), int(off & 0xFF));
}

TEST_F(MacPictLines, OneLineOnlyAndItsHandlesMoveIt) {
    ShowForm();
    auto* c = LoadedCanvas(800, 600);
    c->SetMouseMode(6);
    Drag(c->Widget(), QPoint(50, 50), QPoint(150, 100));
    // Away from the line a press makes no second line.
    Drag(c->Widget(), QPoint(300, 250), QPoint(350, 280));
    ASSERT_EQ(c->LineHandles().Lines().size(), 1u);
    EXPECT_EQ(c->LineHandles().Lines()[0], (TRect{100, 100, 300, 200}));
    // The middle handle moves the whole line; the end handle only the end.
    Drag(c->Widget(), QPoint(100, 75), QPoint(120, 85));
    EXPECT_EQ(c->LineHandles().Lines()[0], (TRect{140, 120, 340, 220}));
    Drag(c->Widget(), QPoint(170, 110), QPoint(200, 150));
    EXPECT_EQ(c->LineHandles().Lines()[0], (TRect{140, 120, 400, 300}));
}

TEST_F(MacPictLines, ClickWithoutAMoveLeavesAZeroLengthLine) {
    ShowForm();
    auto* c = LoadedCanvas(800, 600);
    c->SetMouseMode(6);
    Axis axis;
    c->OnAxisDefined = [&](TObject*, bool valid) { ++axis.calls, axis.valid = valid; };
    Press(c->Widget(), QPoint(60, 40));
    Release(c->Widget(), QPoint(60, 40));
    EXPECT_EQ(axis.calls, 1);
    EXPECT_TRUE(axis.valid);
    ASSERT_EQ(c->LineHandles().Lines().size(), 1u);
    EXPECT_EQ(c->LineHandles().Lines()[0], (TRect{120, 80, 120, 80}));
    // Another mode drops the line.
    c->SetMouseMode(0);
    EXPECT_TRUE(c->LineHandles().Lines().empty());
}
