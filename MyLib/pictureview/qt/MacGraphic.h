#pragma once
// The windowed picture control at the root of the canvas: one picture, its
// 24-bit display copy, alignment, loading at a chosen size, Enter and Escape as
// an event, and a 60 ms timer. Every mouse, key, timer and paint step is a
// virtual operation for the canvas to replace.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "imaging/core/BmpScan.h"
#include "imaging/core/DibBitmap.h"
#include "imaging/core/Picture.h"
#include "pictureview/qt/MacKeyControl.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Timers.h"
#include "platform/vcl/Types.h"

enum TAlignPictureItem { mgpScale, mgpCenter, mgpScaleNoLarge };
using TAlignPicture = TSet<TAlignPictureItem>;
enum TLoadPictSize { Lpt_ImageSize = 0, Lpt_ScreenSize = 1, Lpt_ControlSize = 2 };

// The three scans the canvas draws with; they never own their bitmaps.
class TScanBase {
public:
    virtual ~TScanBase();
    TBmpScan EffectScan, ScreenScan, BlendScan;
    double AreaRatio = 0;
    bool AreaFitted = false;
    TRect AreaRect;
    bool EffectReady = false;
    bool PlayForward = false;
    TRect FrameDest, FrameSource, ScreenDest;
    std::uint8_t DrawDirect = 0;
    std::unique_ptr<TDibBitmap> DirectBitmap;

    void AttachScreen(TDibBitmap* b) { AttachScanGraphic(ScreenScan, b); }
    void AttachEffect(TDibBitmap* b) { AttachScanGraphic(EffectScan, b); }
    void AttachBlend(TDibBitmap* b) { AttachScanGraphic(BlendScan, b); }
    // A copy of ScreenScan's work area; nil without a bitmap or an empty area.
    std::unique_ptr<TDibBitmap> CopyScreenArea() const;
};

class TMacGraphic : public TMacKeyControl {
public:
    explicit TMacGraphic(TComponent* owner);
    ~TMacGraphic() override;

    std::string Hint_US, Hint_JP, Hint_CHN, Hint_SPN, Hint_KRN, Hint_Default, Hint_FRA;
    int FromBotX = 0, FromBotY = 0;

    TAlignPicture PictureAlign() const { return FPictureAlign; }
    void SetPictureAlign(TAlignPicture v);
    TLoadPictSize LoadPictSize() const { return FLoadPictSize; }
    void SetLoadPictSize(TLoadPictSize v) { FLoadPictSize = v; }
    std::uint8_t Language() const { return FLanguage; }
    void SetLanguage(std::uint8_t v);

    TDibBitmap* PictBitmap() const { return FPictBitmap.get(); }
    const TRect& PictRect() const { return FPictRect; }
    const std::string& PictFileName() const { return FPictFileName; }
    TTimer* Timer() const { return FTimer.get(); }
    // The published source of the shown picture, owned; empty at first.
    TPicture& Picture() { return FPicture; }
    // A copy of the value's graphic becomes the picture, and the display copy is made from it.
    virtual void SetPicture(const TPicture* value);
    // The class library's paint-to of the control, then the picture at the same offset.
    virtual void PaintToCanvas(TCanvas& canvas, int x, int y);

    // Takes a copy of the graphic as the shown picture.
    virtual void AssignGraphic(const TDibBitmap* graphic);
    virtual bool LoadFromFile(const std::string& fileName);
    // Nil for an empty name or a missing file; OrigWidth x OrigHeight receive the
    // file's full size.
    std::unique_ptr<TDibBitmap> LoadFittedFile(const std::string& fileName, TLoadPictSize mode, int& origWidth,
                                               int& origHeight);
    bool FitScanInto(TBmpScan& source, TBmpScan& target, bool smooth);
    virtual void StartTimer();
    virtual void StopTimer();
    virtual void PaintAt(TCanvas& canvas, int dx, int dy);

protected:
    virtual void TimerTick();
    virtual void EnsurePictBitmap();
    // The display copy made anew from Picture; nothing when it has no graphic.
    virtual void RebuildFromPicture();
    virtual void PaintSelf();
    virtual void ResizeHandling();

    void Paint() override;
    void Resize() override;

    std::unique_ptr<TDibBitmap> FPictBitmap;
    TRect FPictRect;
    std::string FPictFileName;

private:
    TPicture FPicture;
    TAlignPicture FPictureAlign;
    TLoadPictSize FLoadPictSize = Lpt_ScreenSize;
    std::uint8_t FLanguage = 0;
    std::unique_ptr<TTimer> FTimer;
};
