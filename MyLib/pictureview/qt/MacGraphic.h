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
#include "platform/vcl/Controls.h"
#include "platform/vcl/Timers.h"
#include "platform/vcl/Types.h"

enum TAlignPictureItem { mgpScale, mgpCenter, mgpScaleNoLarge };
using TAlignPicture = TSet<TAlignPictureItem>;
enum TLoadPictSize { Lpt_ImageSize = 0, Lpt_ScreenSize = 1, Lpt_ControlSize = 2 };

using TMPKeyPressed = std::function<void(TObject* Sender, std::uint16_t KeyCode)>;

// Enter on a focused control or Escape with cancelling on: raises the event; true when used.
bool RaiseKeyPressed(TWinControl* control, std::uint16_t key, bool cancelEnabled, const TMPKeyPressed& event);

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

class TMacGraphic : public TCustomControl {
public:
    explicit TMacGraphic(TComponent* owner);
    ~TMacGraphic() override;

    bool KeyEnabled = false;
    bool CancelEnabled = false;
    std::string Hint_US, Hint_JP, Hint_CHN, Hint_SPN, Hint_KRN, Hint_Default, Hint_FRA;
    TMPKeyPressed OnKeyPressed;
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
    virtual bool DoDialogKey(std::uint16_t key);
    virtual void DoMouseMove(TShiftState shift, int x, int y) {}
    virtual void DoMouseDown(TMouseButton button, TShiftState shift, int x, int y) {}
    virtual void DoMouseUp(TMouseButton button, TShiftState shift, int x, int y) {}
    virtual void DoMouseEnter() {}
    virtual void DoMouseLeave() {}
    // The caption's accelerator typed with Alt clicks a visible control on a showing parent.
    virtual bool DoAccelerator(char32_t key);
    virtual void EnsurePictBitmap();
    // The display copy made anew from Picture; nothing when it has no graphic.
    virtual void RebuildFromPicture();
    virtual void PaintSelf();
    virtual void ResizeHandling();
    void TextChanged() override;

    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Resize() override;
    bool DialogKey(std::uint16_t key, TShiftState shift) override;

    std::unique_ptr<TDibBitmap> FPictBitmap;
    TRect FPictRect;
    std::string FPictFileName;

private:
    void UpdateAcceleratorShortcut();
    TPicture FPicture;
    class QShortcut* FAccelShortcut = nullptr;
    TAlignPicture FPictureAlign;
    TLoadPictSize FLoadPictSize = Lpt_ScreenSize;
    std::uint8_t FLanguage = 0;
    std::unique_ptr<TTimer> FTimer;
};
