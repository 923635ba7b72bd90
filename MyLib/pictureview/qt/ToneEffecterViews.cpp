/*
 * Connects a tone effecter to two picture views and a check list box. The constructor registers
 * the object as the effecter's Views and as its list-changed callback, and the destructor
 * withdraws both, so the effecter must outlive this object. A view or list box that is null is
 * skipped.
 */
#include "pictureview/qt/ToneEffecterViews.h"

TToneEffecterViews::TToneEffecterViews(TToneEffecter& effecter, TMyPBase* midView, TMyPBase* resView,
                                       TCheckListBox* checkList)
    : FEffecter(effecter), FMid(midView), FRes(resView), FCheckList(checkList) {
    FEffecter.Views = this;
    FEffecter.OnListChanged = [this] { FillCheckList(); };
}

TToneEffecterViews::~TToneEffecterViews() {
    // Views is reset only while it still points here, so another object registered since then
    // stays in place.
    if (FEffecter.Views == this) FEffecter.Views = nullptr;
    FEffecter.OnListChanged = nullptr;
}

void TToneEffecterViews::ClearViews() {
    for (TMyPBase* v : {FMid, FRes}) {
        if (!v) continue;
        v->StopEffect();
        v->SetBitmap(nullptr);
    }
}

void TToneEffecterViews::ShowViews(bool mid, bool res, TBmpScan* buffer0, TBmpScan* buffer1, int selected,
                                   TBmpScan* result) {
    if (FMid) {
        FMid->SetVisible(mid);
        FMid->SetBufferScans(buffer0, buffer1);
        FMid->SelectBuffer(selected);
    }
    if (FRes) {
        FRes->SetVisible(res);
        if (result && result->Bitmap) FRes->ShowScan(*result);
    }
}

void TToneEffecterViews::SelectMid(int selected) {
    if (FMid) FMid->SelectBuffer(selected);
}

void TToneEffecterViews::FillCheckList() {
    if (!FCheckList) return;
    // Rebuilt from scratch, which keeps list box rows and effecter items at the same index.
    FCheckList->Items().Clear();
    const auto& items = FEffecter.Items();
    for (size_t i = 0; i < items.size(); ++i) {
        FCheckList->Items().Add(items[i].Text);
        FCheckList->SetChecked(static_cast<int>(i), items[i].Checked);
    }
}
