#pragma once
// The editable picture: the picture as loaded (upright, full size), the picture
// as shown, and the view bitmap that is painted 1:1; quarter turns and the
// selection state the canvas edits.
#include <functional>
#include <memory>

#include "pictinfo/core/PictInfo.h"
#include "pictureview/core/EffectTypes.h"
#include "pictureview/core/PictureFor.h"
#include "pictureview/core/ToneEffecter.h"
#include "pictureview/qt/MacGraphic.h"

enum TCtrlMaxSize { Esm_None, Esm_Screen, Esm_Value };
// The canvas's mouse modes; the property takes other values too, which have no meaning of their own.
enum TCanvasMouseMode : int { mmPlain = 0, mmZoom = 2, mmAreas = 3, mmCrop = 4, mmLines = 6 };

using TMeOnCopyBaseBmp = std::function<void(TObject* Sender, bool Flag)>;
using TMeOnZoomerExpired = std::function<void(TObject* Sender, int ASlideNo)>;
using TMpOnModified = std::function<void(TObject* Sender, TPictInfo*& APInfo, TDibBitmap*& ABmp)>;

class TMacEffect : public TMacGraphic {
public:
    explicit TMacEffect(TComponent* owner);
    ~TMacEffect() override;

    TMpOnModified OnModified;
    // Raised with true after the canvas drew the picture into its view again.
    TMeOnCopyBaseBmp OnCopyBaseBmp;
    // Stored only.
    bool SelectMode = false;
    TRawPictLoader RawLoader;
    // The tone tool: with it a record's tone text runs as an effect list; the program sets none.
    TToneEffecter* MacTone = nullptr;

    // Selection in SelRefWidth x SelRefHeight coordinates; ratios are height /
    // width.
    TRect SelRect;
    int SelRefWidth = 0, SelRefHeight = 0;
    double SelRatio = 0;
    bool HasSelection = false;
    bool CropEnabled = false;
    bool Cropped = false;

    TCanvasMouseMode MouseMode() const { return FMouseMode; }
    virtual void SetMouseMode(int v) { FMouseMode = static_cast<TCanvasMouseMode>(v); }
    TDibBitmap* ViewBitmap() const { return FSharedView ? FSharedView : FViewBitmap.get(); }

    // Size of the view bitmap: the control's, the screen's or CtrlMaxWidth x
    // CtrlMaxHeight; only the shown part follows the control.
    TCtrlMaxSize CtrlMaxSize = Esm_None;
    int CtrlMaxWidth = 1280, CtrlMaxHeight = 1024;
    // An outside bitmap as the view, of which the control shows rect; the
    // owner keeps it. Nil only stores the tag.
    virtual void ShareViewBitmap(TDibBitmap* bitmap, const TRect& rect, int tag);
    // The shown part of a shared view, clipped to it; an empty part changes
    // nothing.
    void SetViewWindow(const TRect& rect);
    bool SharedView() const { return FSharedView != nullptr; }
    const TRect& ViewWindow() const { return FViewWindow; }
    int ShareTag() const { return FShareTag; }
    // The part of the view shown in the control.
    const TBmpScan& ScreenScan() const { return Scans.ScreenScan; }
    const TBmpScan& OrgScan() const { return FOrgScan; }

    // Code 1 changes nothing; other codes turn the loaded picture and compose
    // with the record's turn.
    virtual void QuarterTurn(int code);
    // Turns the loaded picture by any angle in degrees; the record keeps the
    // angle x 10000.
    virtual void RotateBy(double angle);
    // Back to the picture as loaded, uncut and unturned by angle; false without
    // a record.
    virtual bool ResetPicture();
    // The picture as loaded again from the undo copy, with the record's angle.
    virtual void RebuildPicture();

    // Writing the effect applies it even when unchanged; the amount applies it
    // only when it changed.
    TPictureEffect PictureEffect() const { return FPictureEffect; }
    void SetPictureEffect(TPictureEffect v);
    int PictureEffectAmount() const { return FPictureEffectAmount; }
    void SetPictureEffectAmount(int v);
    const TBmpScan& UndoScan() const { return FUndoScan; }

    // The shooting date ("yy/mm/dd hh:mm") and the file size of the shown
    // picture.
    std::string DateText, SizeText;
    TColor ShadowColor = clWhite;
    bool ImposeDate() const { return FImposeDate; }
    virtual void SetImposeDate(bool v) { FImposeDate = v; }
    bool InnerShadowOn() const { return FInnerShadowOn; }
    virtual void SetInnerShadowOn(bool v) { FInnerShadowOn = v; }
    TColor InnerShadowColor() const { return FInnerShadowColor; }
    virtual void SetInnerShadowColor(TColor v) { FInnerShadowColor = v; }
    // A second picture to blend with, sized to the shown area; false when no
    // bitmap could be made.
    bool AssignBlendGraphic(const TDibBitmap* graphic);
    // The second picture from a file; without keep its loaded copy is freed
    // again.
    bool LoadBlendPicture(const std::string& fileName, TLoadPictSize mode, bool keep);
    // The effect source and the second picture mixed into the view; level 0 is
    // the source alone.
    virtual void BlendStep(int level);
    const std::string& BlendFileName() const { return FBlendFileName; }
    const TBmpScan& BlendScan() const { return Scans.BlendScan; }

    // The picture's graphic as the shown picture, decorated.
    virtual void AssignPicture(const TPicture* picture);
    // The date stamp and the inner shadow drawn into the scan's picture.
    virtual void ImposeDecorations(TBmpScan& scan);
    const TBmpScan& RotScan() const { return FRotScan; }
    // The effect (17 or 18) the effect source was last made for; 0 after a resize.
    uint8_t LastEffect() const { return FLastEffect; }
    const TDibBitmap* EffectBitmap() const { return FEffectBitmap.get(); }
    const TDibBitmap* BlendBitmap() const { return FBlendBitmap.get(); }
    const TDibBitmap* BlendSource() const { return FBlendSource.get(); }

protected:
    TPictInfo* FInfo = nullptr;  // the shown record
    TBmpScan FOrgScan;           // as loaded, owned
    TBmpScan FUndoScan;          // pristine copy of FOrgScan before a tone, owned
    TBmpScan FRotScan;           // FOrgScan turned by the free angle, owned
    TPictureEffect FPictureEffect = Eft_None;
    int FPictureEffectAmount = 5;
    uint8_t FLastEffect = 0;
    bool FImposeDate = false, FInnerShadowOn = false;
    TColor FInnerShadowColor = clBlack;
    std::unique_ptr<TDibBitmap> FViewBitmap;
    TScanBase Scans;
    TCanvasMouseMode FMouseMode = mmPlain;
    // The shown picture rebuilt from FOrgScan (cut to the selection when the crop
    // is on).
    virtual void ShowStage(bool fromRotated = false, bool noCrop = false);
    // The selection's part of the loaded (or turned) picture when the crop is on; nil otherwise.
    std::unique_ptr<TDibBitmap> CropInto(bool fromRotated);
    // The record's tone applied to FOrgScan, the undo copy made first.
    virtual void ApplyTone();
    // Draws the shown picture into the view.
    virtual void RenderView();
    // The effect source: the shown picture drawn into a bitmap of EffectSize.
    void PrepareEffectBitmap();
    virtual TPoint EffectSize() const;
    // The shown picture drawn over the scan.
    virtual void DrawPictInto(TBmpScan& scan);
    // The view redrawn after the picture changed.
    virtual void Redisplay();
    void ApplyEffect();
    // FOrgScan turned by degrees, the decorations drawn in before the turn.
    std::unique_ptr<TDibBitmap> RotatedOrg(double degrees);
    void DecoratePicture();
    std::unique_ptr<TDibBitmap> FEffectBitmap;
    std::unique_ptr<TDibBitmap> FBlendBitmap, FBlendSource;
    TDibBitmap* FSharedView = nullptr;
    TRect FViewWindow;
    int FShareTag = 0;
    // Sizes the own view by CtrlMaxSize; the shown part follows the control.
    virtual void PrepareViewBitmap();
    void ResizeHandling() override;
    void PaintAt(TCanvas& canvas, int dx, int dy) override;
    std::string FBlendFileName;
};
