/*
 * Shows a picture scaled to fit the control and turns a click on it into a picture pixel and its
 * colour. PictureRect is the shared geometry: painting, hit testing and the click conversion use
 * it, so they agree after a resize. LoadFile replaces the picture and its name together once the
 * new one has proved usable.
 */
#include "app/PickPictureView.h"

#include <algorithm>

#include "imaging/core/PictureLoader.h"

TPlainPickView::TPlainPickView(TComponent* owner) : TCustomControl(owner) { SetColor(RGB(128, 128, 128)); }

bool TPlainPickView::LoadFile(const std::string& fileName) {
    std::unique_ptr<TDibBitmap> dib = LoadPictureFileBitmap(fileName);
    if (!dib || dib->Width() <= 0 || dib->Height() <= 0) return false;
    auto picture = std::make_unique<TBitmap>();
    picture->Assign(*dib);
    FPicture = std::move(picture);
    FFileName = fileName;
    Invalidate();
    return true;
}

TRect TPlainPickView::PictureRect() const {
    if (!FPicture) return TRect{};
    const int pw = FPicture->Width(), ph = FPicture->Height();
    // An 800x600 picture in a 400x400 control gets scale 0.5 and is drawn 400x300 at left 0, top
    // 50. The 1.0 stops small pictures from growing.
    const double scale = std::min({1.0, double(Width()) / pw, double(Height()) / ph});
    // At least one pixel each way, so the click conversion does not divide by zero.
    const int w = std::max(1, int(pw * scale)), h = std::max(1, int(ph * scale));
    const int left = (Width() - w) / 2, top = (Height() - h) / 2;
    return TRect{left, top, left + w, top + h};
}

bool TPlainPickView::IsPointOnPicture(int x, int y) const {
    const TRect r = PictureRect();
    return FPicture && x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

void TPlainPickView::Paint() {
    TCanvas& c = Canvas();
    c.Brush().SetColor(Color());
    c.FillRect(ClientRect());
    if (FPicture) c.StretchDraw(PictureRect(), FPicture.get());
}

void TPlainPickView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !IsPointOnPicture(x, y)) return;
    const TRect r = PictureRect();
    // Undoes the scaling: in that 800x600 example a click at 200,200 gives pixel 400,300. The min
    // keeps the result inside the bitmap.
    const int px = std::min(FPicture->Width() - 1, (x - r.Left) * FPicture->Width() / r.Width());
    const int py = std::min(FPicture->Height() - 1, (y - r.Top) * FPicture->Height() / r.Height());
    if (OnPickPoint) OnPickPoint(this, TPoint{px, py}, static_cast<TColor>(FPicture->PixelColor(px, py)));
}

void TPlainPickView::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    SetCursor(IsPointOnPicture(x, y) ? PickCursor : crDefault);
}
