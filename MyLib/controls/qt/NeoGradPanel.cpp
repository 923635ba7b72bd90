/*
 * Paints gradient panels and manages the small containers built around them. The panel setters
 * store a value and ask for a repaint, and Paint then picks the fill by direction, adds the frame
 * and calls the owner's handler last. The pop-up panel carries two separate shadow windows that
 * must follow its position and visibility. The page switcher works on controls handed to it by
 * slot number, and the splitter draws a centred grip over its base look.
 */
#include "controls/qt/NeoGradPanel.h"

#include <QWidget>
#include <memory>

#include "controls/core/ShadowPainters.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/qt/CanvasPaint.h"
#include "platform/vcl/Bitmap.h"

void GradientFillRect(TCanvas& canvas, TColor color1, TColor color2, TGradientDirection direction, const TRect& r) {
    const bool vertical = direction == gdVertical;
    const int steps = vertical ? r.Height() : r.Width();
    // An empty rectangle ends here, which also keeps the division by steps below away from zero.
    if (steps <= 0 || r.Width() <= 0 || r.Height() <= 0) return;
    const int r1 = GetRValue(color1), g1 = GetGValue(color1), b1 = GetBValue(color1);
    const int r2 = GetRValue(color2), g2 = GetGValue(color2), b2 = GetBValue(color2);
    // One strip a pixel thick is filled per step. The last strip stops one step short of color2: a
    // channel going from 0 to 255 in 4 steps gives 0, 63, 127, 191.
    for (int i = 0; i < steps; ++i) {
        // 16-bit channels interpolated as the system's gradient fill does, then
        // back to bytes.
        auto mix = [&](int a, int b) { return ((a << 8) + ((b - a) << 8) * i / steps) >> 8; };
        canvas.Brush().SetColor(RGBToColor(mix(r1, r2), mix(g1, g2), mix(b1, b2)));
        canvas.FillRect(vertical ? TRect{r.Left, r.Top + i, r.Right, r.Top + i + 1}
                                 : TRect{r.Left + i, r.Top, r.Left + i + 1, r.Bottom});
    }
}

TNeoGradPanel::TNeoGradPanel(TComponent* owner) : TPanel(owner) { SetDoubleBuffered(true); }

void TNeoGradPanel::SetGradientDirection(TGradientDirection d) {
    FDirection = d;
    Invalidate();
}

void TNeoGradPanel::SetGradientStartColor(TColor c) {
    FStart = c;
    Invalidate();
}

void TNeoGradPanel::SetGradientEndColor(TColor c) {
    FEnd = c;
    Invalidate();
}

void TNeoGradPanel::SetInitColor(TColor c) {
    FInitColor = c;
    struct Pair {
        TColor key, start, end;
    };
    // Colours carry red in the low byte, so the key 0x0000FF is red and sets the gradient from
    // 0x0099FF to 0x66CCFF. A colour without an entry is remembered but leaves the gradient alone.
    static constexpr Pair pairs[] = {{0x0000FF, 0x0099FF, 0x66CCFF},
                                     {0x008000, 0x33DD33, 0x99EE99},
                                     {0xF0CAA6, 0xFFCC33, 0xFF6666},
                                     {0xFF0000, 0xE6AA8C, 0xDC8764},
                                     {0xFFFFFF, 0xFFFFFF, 0xC0C0C0}};
    for (const Pair& p : pairs)
        if (p.key == c) FStart = p.start, FEnd = p.end;
    Invalidate();
}

void TNeoGradPanel::SetInitColorType(TGradColorType t) {
    FInitColorType = t;
    // Indexed by the enum, so the order must match TGradColorType. The plNone entry has no pair in
    // SetInitColor and thus keeps the current gradient.
    static constexpr TColor colours[] = {0x1FFFFFFF, 0xFF0000, 0x008000, 0xFFFFFF, 0xF0CAA6, 0x0000FF};
    SetInitColor(colours[t]);
}

void TNeoGradPanel::SetInvertColor(bool v) {
    FInvert = v;
    if (!v) return;
    // The swap works on the current colours at each call with true, while false changes only the
    // flag.
    std::swap(FStart, FEnd);
    Invalidate();
}

void TNeoGradPanel::SetBounds(int left, int top, int width, int height) {
    TPanel::SetBounds(left, top, width, height);
    // Raised after the base has taken the new bounds, so a handler reads the new values.
    if (OnSetBounds) OnSetBounds(this);
}

void TNeoGradPanel::Paint() {
    TCanvas& c = Canvas();
    const TRect r = ClientRect();
    switch (FDirection) {
    case gdShadow: {
        // The shadow painter is optional; without one the panel is filled flat with the start
        // colour.
        const TInnerShadowPaint* shadow = TShadowToolkit::InnerShadow();
        if (!shadow) {
            c.Brush().SetColor(FStart);
            c.FillRect(r);
            break;
        }
        // The shadow is painted off screen through a scan record attached to this bitmap, then
        // copied in one draw. The size is kept at 1 by 1 or more even for an empty panel.
        TBitmap work(std::max(1, r.Width()), std::max(1, r.Height()), 24);
        TBmpScan scan;
        AttachScanGraphic(scan, &work);
        shadow->PaintWithColor(scan, FStart, r, clBlack);
        c.Draw(0, 0, &work);
        break;
    }
    case gdNoGradient:
        c.Brush().SetColor(Color());
        c.Rectangle(r);
        break;
    case gdNoDraw:
    case gdNoEraseBg:
        break;
    default:
        GradientFillRect(c, FStart, FEnd, FDirection, r);
    }
    // The frame and the handler follow every mode, also those that fill nothing, so with gdNoDraw
    // the handler can supply the whole picture.
    if (FCtl3D) DrawEtchedFrame(c, r);
    if (OwnerDraw) OwnerDraw(this, c, r);
}

// The colours are members of the base class, so they are assigned in the body rather than in the
// initializer list.
TNeoPanel::TNeoPanel(TComponent* owner) : TNeoGradPanel(owner) { FStart = 0xFFFFFF, FEnd = 0xC0C0C0; }

namespace {
// A strip of shade beside a pop-up panel, darkest at the panel's edge.
class TPopShadowWindow : public TCustomControl {
public:
    // Created without an owner because the pop-up panel holds the strip in a unique_ptr and
    // deletes it.
    explicit TPopShadowWindow(bool bottom) : TCustomControl(nullptr), FBottom(bottom) {
        SetPopupWindow(true);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        SetVisible(false);
    }

protected:
    void Paint() override {
        GradientFillRect(Canvas(), 0x707070, 0xC8C8C8, FBottom ? gdVertical : gdHorizontal, {0, 0, Width(), Height()});
    }

private:
    bool FBottom;
};
}  // namespace

TNeoPopGradPanel::TNeoPopGradPanel(TComponent* owner) : TNeoGradPanel(owner) {
    // The ToolTip flag makes the panel a top-level window, so its position is in screen
    // coordinates.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    FShadows[0] = std::make_unique<TPopShadowWindow>(false);
    FShadows[1] = std::make_unique<TPopShadowWindow>(true);
    SetVisible(false);
}

TNeoPopGradPanel::~TNeoPopGradPanel() = default;

void TNeoPopGradPanel::PlaceOnScreen(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
    // The qualified call goes past TNeoGradPanel::SetBounds and the OnSetBounds event raised
    // there. The strips come last since they are placed from the stored bounds.
    TControl::SetBounds(left, top, width, height);
    PlaceShadows();
}

void TNeoPopGradPanel::PlaceShadows() {
    if (!FShadows[0]) return;
    // A panel at 100, 50 sized 80 by 20 gets a right strip at 180, 54 sized 4 by 20 and a bottom
    // strip at 104, 70 sized 76 by 4. They meet at the corner without overlapping.
    const int d = ShadowDepth;
    FShadows[0]->SetBounds(Left() + Width(), Top() + d, d, Height());
    FShadows[1]->SetBounds(Left() + d, Top() + Height(), Width() - d, d);
}

void TNeoPopGradPanel::SetVisible(bool v) {
    TNeoGradPanel::SetVisible(v);
    if (!FShadows[0]) return;
    // Placed before being shown, so the strips do not appear at an old position.
    PlaceShadows();
    for (auto& shadow : FShadows) shadow->SetVisible(v);
}

void TMyActivePage::SetPanel(int i, TWinControl* page) {
    // Only the pointer is stored, and null empties the slot. Visibility is not touched until the
    // next SetActivePageIndex.
    if (i >= 0 && i < 10) FPanels[static_cast<size_t>(i)] = page;
}

void TMyActivePage::SetActivePageIndex(int index) {
    if (index < 0 || index > 9) return;
    const int old = FIndex;
    // The index is taken even when its slot is empty; the pages then stay as they are.
    FIndex = index;
    TWinControl* page = FPanels[static_cast<size_t>(index)];
    if (!page) return;
    // The new page takes over the place of the page it replaces, before it becomes visible.
    if (TWinControl* before = Panel(old); before && before != page) page->SetBoundsRect(before->BoundsRect());
    page->SetVisible(true);
    page->BringToFront();
    if (OnChangePage) OnChangePage(this, index);
    for (int i = 0; i < 10; ++i)
        if (FPanels[static_cast<size_t>(i)]) FPanels[static_cast<size_t>(i)]->SetVisible(i == index);
}

void TMyActivePage::SetApply1stPageGeometry(bool) {
    if (!FPanels[0]) return;
    for (int i = 1; i < 10; ++i)
        if (FPanels[static_cast<size_t>(i)]) FPanels[static_cast<size_t>(i)]->SetBoundsRect(FPanels[0]->BoundsRect());
}

void TMyActivePage::SetApply1stPageAlign(bool v) {
    // A one-time copy from slot 0: later changes to that page do not reach the others.
    if (!v || !FPanels[0]) return;
    for (int i = 1; i < 10; ++i)
        if (FPanels[static_cast<size_t>(i)]) FPanels[static_cast<size_t>(i)]->SetAlign(FPanels[0]->Align());
}

void TMyActivePage::SetApply1stPageAnchors(bool v) {
    if (!v || !FPanels[0]) return;
    for (int i = 1; i < 10; ++i)
        if (FPanels[static_cast<size_t>(i)]) FPanels[static_cast<size_t>(i)]->SetAnchors(FPanels[0]->Anchors());
}

namespace {
// The grips, decoded on first need and shared by every splitter.
const TDibBitmap* Grip(bool horizontal) {
    // Both pictures are loaded on the first call, whichever is asked for. A null result is kept
    // too, and Paint then draws no grip.
    static std::unique_ptr<TDibBitmap> h = LoadResourceBitmap("PNG_SPLITH", ".png");
    static std::unique_ptr<TDibBitmap> v = LoadResourceBitmap("PNG_SPLITV", ".png");
    return horizontal ? h.get() : v.get();
}
}  // namespace

TNeoSplitter::TNeoSplitter(TComponent* owner) : TSplitter(owner) {
    SetWidth(7);
    SetColor(0xFFDDDD);
}

void TNeoSplitter::Paint() {
    TSplitter::Paint();
    const bool wide = Width() > Height();
    const TDibBitmap* grip = Grip(wide);
    if (!grip) return;
    // Centred along the longer side: a grip 40 wide in a splitter 200 wide starts at 80.
    if (wide) Canvas().Draw((Width() - grip->Width()) / 2, 0, grip);
    else Canvas().Draw(0, (Height() - grip->Height()) / 2, grip);
}
