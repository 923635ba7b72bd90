#include "pictureview/qt/MacEffect.h"

#include "base/core/Geometry.h"
#include "base/core/Orientation.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/Orientation.h"

TMacEffect::TMacEffect(TComponent* owner) : TMacGraphic(owner) {}

TMacEffect::~TMacEffect() { FreeScan(FOrgScan); }

void TMacEffect::ShowStage() {
    FPictBitmap.reset();
    if (!FOrgScan.Bitmap) return;
    TRect all = Rect(0, 0, FOrgScan.Bitmap->Width(), FOrgScan.Bitmap->Height());
    if (CropEnabled && RectIsNonEmpty(SelRect) && SelRefWidth > 0 && SelRefHeight > 0) {
        TRect r = MapRect(SelRect, Rect(0, 0, SelRefWidth, SelRefHeight), all);
        TRect c;
        if (IntersectRects(r, all, c) && RectIsNonEmpty(c) && !(c == all)) {
            FPictBitmap = CopyBitmapRectToNew(FOrgScan.Bitmap, c);
            Cropped = FPictBitmap != nullptr;
        }
    }
    if (!FPictBitmap) FPictBitmap = CopyBitmapRectToNew(FOrgScan.Bitmap, all);
    if (FPictBitmap) FPictRect = Rect(0, 0, FPictBitmap->Width(), FPictBitmap->Height());
}

void TMacEffect::QuarterTurn(int code) {
    if (code == 1 || !FOrgScan.Bitmap) return;
    auto turned = OrientBitmap(FOrgScan.Bitmap, code);
    if (!turned) return;
    AttachScanOwned(FOrgScan, std::move(turned));
    if (FInfo) {
        FInfo->Rotation = static_cast<uint8_t>(ComposeOrientation(FInfo->Rotation, code));
        FInfo->RotAngle = 0;
        FInfo->Edited = 1;
    }
    ShowStage();
    TDibBitmap* b = FPictBitmap.get();
    if (OnModified) OnModified(this, FInfo, b);
}
