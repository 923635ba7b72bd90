#pragma once
// The editable picture: the picture as loaded (upright, full size), the picture
// as shown, and the view bitmap that is painted 1:1; quarter turns and the
// selection state the canvas edits.
#include <functional>
#include <memory>

#include "pictinfo/core/PictInfo.h"
#include "pictureview/core/PictureFor.h"
#include "pictureview/qt/MacGraphic.h"

using TMpOnModified = std::function<void(TObject* Sender, TPictInfo*& APInfo, TDibBitmap*& ABmp)>;

class TMacEffect : public TMacGraphic {
public:
    explicit TMacEffect(TComponent* owner);
    ~TMacEffect() override;

    TMpOnModified OnModified;
    TRawPictLoader RawLoader;

    // Selection in SelRefWidth x SelRefHeight coordinates; ratios are height /
    // width.
    TRect SelRect;
    int SelRefWidth = 0, SelRefHeight = 0;
    double SelRatio = 0;
    bool HasSelection = false;
    bool CropEnabled = false;
    bool Cropped = false;

    int MouseMode() const { return FMouseMode; }
    virtual void SetMouseMode(int v) { FMouseMode = v; }
    TDibBitmap* ViewBitmap() const { return FViewBitmap.get(); }
    const TBmpScan& OrgScan() const { return FOrgScan; }

    // Code 1 changes nothing; other codes turn the loaded picture and compose
    // with the record's turn.
    virtual void QuarterTurn(int code);

protected:
    TPictInfo* FInfo = nullptr;  // the shown record
    TBmpScan FOrgScan;           // as loaded, owned
    std::unique_ptr<TDibBitmap> FViewBitmap;
    TScanBase Scans;
    int FMouseMode = 0;
    // The shown picture rebuilt from FOrgScan (cut to the selection when the crop
    // is on).
    virtual void ShowStage();
};
