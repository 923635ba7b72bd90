/*
 * Checks that lines drawn by inverting pixels vanish when drawn a second time, first by calling
 * the drawing routine directly and then through a TLineHandles that redraws during a drag. Both
 * tests compare the image with a deep copy taken before any drawing.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "pictureview/core/LineHandles.h"
#include "pictureview/qt/LineHandlesPaint.h"
#include "platform/vcl/Canvas.h"

namespace {

// A gradient, so that misplaced pixels show up. Inverting changes any 8-bit value, since 255 - v
// never equals v.
QImage Picture() {
    QImage image(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 2, y * 2, (x + y) % 256));
    return image;
}

TEST(LineHandlesPaint, DrawingTwiceLeavesTheCanvasUnchanged) {
    QImage image = Picture();
    const QImage before = image.copy();
    {
        TCanvas canvas(&image);
        DrawLineInverted(canvas, {10, 10, 100, 70}, 1, 5);
        canvas.Release();
        EXPECT_NE(image, before);
        // The middle handle's outline is inverted.
        const QRgb was = before.pixel(55 - 5, 40), now = image.pixel(55 - 5, 40);
        // (55, 40) is halfway between (10, 10) and (100, 70). Red at x = 50 is 100, so 155 is
        // expected.
        EXPECT_EQ(qRed(now), 255 - qRed(was));
        DrawLineInverted(canvas, {10, 10, 100, 70}, 1, 5);
        canvas.Release();
    }
    EXPECT_EQ(image, before);
}

TEST(LineHandlesPaint, DraggingAnEndLeavesOnlyTheNewLine) {
    QImage image = Picture();
    const QImage before = image.copy();
    TCanvas canvas(&image);
    TLineHandles lines;
    lines.InitLines(1, 5, 1);
    lines.SetLineMapping(120, 90, {0, 0, 120, 90});
    AttachLineCanvas(lines, canvas);
    lines.LineMouseDown(10, 10);
    lines.LineMouseMove(60, 10);
    lines.LineMouseMove(100, 80);
    lines.LineMouseUp();
    lines.PaintLines();  // erases the line that is shown
    canvas.Release();
    EXPECT_EQ(image, before);
}

}  // namespace
