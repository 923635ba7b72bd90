#pragma once
// The tone effecter's intermediate and result views and its check list of effect lines, as an
// owner places them.
#include "pictureview/core/ToneEffecter.h"
#include "pictureview/qt/NeoPBase.h"
#include "platform/vcl/StdCtrls.h"

class TToneEffecterViews : public IEffecterViews {
public:
    // Any of the three may be nil; the check list follows the effecter's list from now on.
    TToneEffecterViews(TToneEffecter& effecter, TMyPBase* midView, TMyPBase* resView, TCheckListBox* checkList);
    ~TToneEffecterViews() override;
    void ClearViews() override;
    void ShowViews(bool mid, bool res, TBmpScan* buffer0, TBmpScan* buffer1, int selected, TBmpScan* result) override;
    void SelectMid(int selected) override;
    // The list box filled from the effecter's items.
    void FillCheckList();

private:
    TToneEffecter& FEffecter;
    TMyPBase* FMid;
    TMyPBase* FRes;
    TCheckListBox* FCheckList;
};
