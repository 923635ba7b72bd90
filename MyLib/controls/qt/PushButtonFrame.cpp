/*
 * Fills the rectangle with the button face, then draws two nested one-pixel bevels. Frame3D
 * shrinks box for the second ring, and pushed swaps each ring's light and dark edges.
 */
#include "controls/qt/PushButtonFrame.h"

#include "platform/vcl/ExtCtrls.h"

void DrawPushButtonFrame(TCanvas& canvas, const TRect& r, bool pushed) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(r);
    TRect box = r;
    if (pushed) {
        Frame3D(canvas, box, cl3DDkShadow, clBtnHighlight, 1);
        Frame3D(canvas, box, clBtnShadow, cl3DLight, 1);
    } else {
        Frame3D(canvas, box, clBtnHighlight, cl3DDkShadow, 1);
        Frame3D(canvas, box, cl3DLight, clBtnShadow, 1);
    }
}
