#pragma once
// Composes a picture into a frame picture with transparency and shows the result fitted in a
// framed area; with EnableAdjust the frame's window is moved and sized with the mouse. A picture
// view uses one as its composer without drawing it.
#include <memory>
#include <string>

#include "imaging/core/AlphaFrame.h"
#include "imaging/core/BmpScan.h"
#include "platform/vcl/Controls.h"

class TNeoAlpha : public TCustomControl {
public:
    explicit TNeoAlpha(TComponent* owner);
    ~TNeoAlpha() override;

    TNotifyEvent OnLoadFrame;
    bool EnableFrame = false;
    int AlphaJPGQuality = 90;

    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& v);
    const std::string& FrameName() const { return FFrameName; }
    void SetFrameName(const std::string& v) { LoadFrame(v); }
    bool EnableAdjust() const { return FEnableAdjust; }
    void SetEnableAdjust(bool v);
    bool UseInBackGround() const { return FUseInBackGround; }
    void SetUseInBackGround(bool v);

    bool LoadFrame(const std::string& fileName);
    // The scan is referred to, not owned.
    void SetPicture(TBmpScan* scan);
    bool HasFrame() const { return FFrame.Color.Bitmap != nullptr; }
    // The picture composed into the frame; the caller owns it. Nil without a frame.
    std::unique_ptr<TDibBitmap> ComposeOver(TBmpScan* scan);

    const TRect& DisplayRect() const { return FDisplayRect; }
    const TRect& WindowOnScreen() const { return FWindowOnScreen; }
    const TRect& StoredWindow() const { return FFrame.Window; }
    int Compositions() const { return FCompositions; }
    void SetBounds(int left, int top, int width, int height) override;

protected:
    void Paint() override;
    void ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void Compose();
    void Layout();
    void Renew();

    std::string FFileName, FFrameName;
    bool FEnableAdjust = false, FUseInBackGround = false;
    TBmpScan FOwnPicture;
    TBmpScan* FPicture = nullptr;
    TAlphaScan FFrame;
    TBmpScan FComposed, FScreen;
    TBmpScan* FShown = nullptr;
    TRect FDisplayRect, FWindowOnScreen;
    TPoint FLastPoint;
    int FHit = 0;
    bool FMoved = false;
    int FCompositions = 0;
};
