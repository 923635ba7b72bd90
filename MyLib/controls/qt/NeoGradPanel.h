#pragma once
// The small containers: the gradient panels TNeoGradPanel and TNeoPanel, the
// pop-up gradient panel of the spin edit, the page switcher TMyActivePage and
// the splitter with a grip picture.
#include <array>
#include <functional>
#include <memory>

#include "platform/vcl/ExtCtrls.h"

enum TGradientDirection { gdHorizontal, gdVertical, gdShadow, gdNoGradient, gdNoDraw, gdNoEraseBg };
enum TGradColorType { plNone, plBlue, plGreen, plWhite, plSkyBlue, plRed };
using TNeoGradOwnerDraw = std::function<void(TObject* Sender, TCanvas& ACanvas, TRect ARect)>;

// A two-colour linear gradient over the rectangle: top to bottom for
// gdVertical, left to right otherwise.
void GradientFillRect(TCanvas& canvas, TColor color1, TColor color2, TGradientDirection direction, const TRect& r);

class TNeoGradPanel : public TPanel {
public:
    explicit TNeoGradPanel(TComponent* owner);
    TGradientDirection GradientDirection() const { return FDirection; }
    void SetGradientDirection(TGradientDirection d);
    TColor GradientStartColor() const { return FStart; }
    void SetGradientStartColor(TColor c);
    TColor GradientEndColor() const { return FEnd; }
    void SetGradientEndColor(TColor c);
    TColor InitColor() const { return FInitColor; }
    void SetInitColor(TColor c);
    TGradColorType InitColorType() const { return FInitColorType; }
    void SetInitColorType(TGradColorType t);
    bool InvertColor() const { return FInvert; }
    void SetInvertColor(bool v);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool v) { FCtl3D = v, Invalidate(); }
    void SetBounds(int left, int top, int width, int height) override;

    TNotifyEvent OnSetBounds;
    TNeoGradOwnerDraw OwnerDraw;

protected:
    void Paint() override;
    TGradientDirection FDirection = gdVertical;
    TColor FStart = 0xE6AA8C, FEnd = 0xDC8764;

private:
    TColor FInitColor = 0x1FFFFFFF;
    TGradColorType FInitColorType = plNone;
    bool FInvert = false;
    bool FCtl3D = false;
};

// The gradient panel with its colours fixed, white to silver; its direction
// setter only stores.
class TNeoPanel : public TNeoGradPanel {
public:
    explicit TNeoPanel(TComponent* owner);
    void SetGradientDirection(TGradientDirection d) { FDirection = d; }
};

// A top-most window of its own that takes neither the focus nor the mouse from
// its owner.
class TNeoPopGradPanel : public TNeoGradPanel {
public:
    static constexpr int ShadowDepth = 4;
    explicit TNeoPopGradPanel(TComponent* owner);
    ~TNeoPopGradPanel() override;
    void PlaceOnScreen(int left, int top, int width, int height);
    // Showing the panel shows its two shadow windows, along its right and
    // bottom sides; hiding it hides them.
    void SetVisible(bool v) override;
    // 0 the right side's shadow, 1 the bottom's.
    TCustomControl* ShadowWindow(int side) const { return FShadows[side & 1].get(); }

private:
    void PlaceShadows();
    std::array<std::unique_ptr<TCustomControl>, 2> FShadows;
};

// Switches between up to ten pages: only the active one is visible.
using TOnMyChagePage = std::function<void(TObject* Sender, int Index)>;

class TMyActivePage : public TComponent {
public:
    explicit TMyActivePage(TComponent* owner) : TComponent(owner) {}
    int ActivePageIndex() const { return FIndex; }
    void SetActivePageIndex(int index);
    TWinControl* FActivePage() const { return FIndex >= 0 && FIndex < 10 ? FPanels[FIndex] : nullptr; }
    TWinControl* Panel(int i) const { return i >= 0 && i < 10 ? FPanels[i] : nullptr; }
    void SetPanel(int i, TWinControl* page);
    void SetApply1stPageGeometry(bool v);
    void SetApply1stPageAlign(bool v);
    void SetApply1stPageAnchors(bool v);

    TOnMyChagePage OnChangePage;

private:
    std::array<TWinControl*, 10> FPanels{};
    int FIndex = 0;
};

class TNeoSplitter : public TSplitter {
public:
    explicit TNeoSplitter(TComponent* owner);

protected:
    void Paint() override;
};
