/*
 * Fits a TNeoPBase to the picture interface of a dialog by passing each call on to FView.
 */
#include "app/NeoPickView.h"

#include "pictureview/qt/NeoPBase.h"

TNeoPickView::TNeoPickView(TComponent* owner) : FView(new TNeoPBase(owner)) {
    FView->PickPointOnClick = true;
    FView->SetBarType(1);
    FView->EnableMouseEnlarge = true;
    // OnPickPoint is read at each pick, so it may be set or changed after construction.
    FView->OnPickPoint = [this](TObject* sender, TPoint point, TColor color) {
        if (OnPickPoint) OnPickPoint(sender, point, color);
    };
}

TControl* TNeoPickView::Control() { return FView; }
const std::string& TNeoPickView::FileName() const { return FView->FileName(); }
bool TNeoPickView::LoadFile(const std::string& fileName) { return FView->LoadFile(fileName); }
bool TNeoPickView::IsPointOnPicture(int x, int y) const { return FView->IsPointOnPicture(TPoint{x, y}); }
