/*
 * Keeps a windowed control's list of children and lays them out in its client area. Resize first
 * shifts or stretches the unaligned children by the change in client size, as their anchors say;
 * AlignControls then docks the aligned ones against the edges and gives what is left to alClient.
 * ChildBoundsChanged starts the same layout pass, and FAligning keeps one pass from starting
 * inside another. The list holds windowless children ahead of windowed ones.
 */
#include "platform/vcl/Controls.h"

#include <algorithm>

#include "platform/vcl/MessageQueue.h"

// ---- TWinControl

TWinControl::TWinControl(TComponent* owner, QWidget* self) : TControl(owner, self) { FHandle = RegisterWindow(this); }

TWinControl::~TWinControl() {
    UnregisterWindow(FHandle);
    // Children are detached here, not deleted, so one that lives on does not keep a pointer to a
    // dead parent.
    for (TControl* c : FControls) c->FParent = nullptr;
    FControls.clear();
}

void TWinControl::InsertControl(TControl* c) {
    // A child already listed keeps its place.
    if (std::find(FControls.begin(), FControls.end(), c) != FControls.end()) return;
    if (dynamic_cast<TWinControl*>(c)) {
        FControls.push_back(c);
        return;
    }
    // A windowless child goes in before the first windowed one: g2 added to [g1, w1] gives [g1,
    // g2, w1]. With no windowed child the search returns end() and the child is appended.
    auto firstWindowed = std::find_if(FControls.begin(), FControls.end(),
                                      [](TControl* x) { return dynamic_cast<TWinControl*>(x) != nullptr; });
    FControls.insert(firstWindowed, c);
}

void TWinControl::RemoveControl(TControl* c) {
    FControls.erase(std::remove(FControls.begin(), FControls.end(), c), FControls.end());
}

void TWinControl::SetFocus() { Widget()->setFocus(Qt::OtherFocusReason); }

bool TWinControl::Focused() const { return Widget()->hasFocus(); }

bool TWinControl::CanFocus() const {
    // One hidden or disabled ancestor is enough to refuse the focus.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

void TWinControl::SetTabStop(bool v) {
    FTabStop = v;
    // Without a tab stop the control still takes the focus by a click.
    Widget()->setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
}

void TWinControl::Resize() {
    const TRect cr = ClientRect();
    // A negative stored size means there is no earlier size to compare with, so nothing moves on
    // that call.
    const int dw = FLastClient.cx < 0 ? 0 : cr.Width() - FLastClient.cx;
    const int dh = FLastClient.cy < 0 ? 0 : cr.Height() - FLastClient.cy;
    FLastClient = {cr.Width(), cr.Height()};
    if (dw || dh) {
        for (TControl* c : FControls) {
            if (c->Align() != alNone) continue;
            const TAnchors a = c->Anchors();
            int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
            if (a.Contains(akRight)) {
                // With dw = 50, a child anchored left and right grows by 50, while one anchored
                // right alone moves by 50.
                if (a.Contains(akLeft)) w += dw;
                else l += dw;
            } else if (!a.Contains(akLeft)) {
                // Anchored to neither side, the child moves by half the change, rounded towards
                // zero: 5 gives 2.
                l += dw / 2;
            }
            if (a.Contains(akBottom)) {
                if (a.Contains(akTop)) h += dh;
                else t += dh;
            } else if (!a.Contains(akTop)) {
                t += dh / 2;
            }
            if (l != c->Left() || t != c->Top() || w != c->Width() || h != c->Height()) c->SetBounds(l, t, w, h);
        }
    }
    AlignControls();
    TControl::Resize();
}

void TWinControl::ChildBoundsChanged(TControl*) {
    if (!FAligning) AlignControls();
}

void TWinControl::AlignControls() {
    if (FAligning || Destroying()) return;
    FAligning = true;
    TRect r = ClientRect();
    AdjustClientRect(r);
    // The order decides the corners: top and bottom take the full width before left and right
    // share the remaining height.
    const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
    for (TAlign a : order) {
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->Align() == a && c->Visible()) list.push_back(c);
        // The sort is stable, so children at equal positions dock in list order.
        std::stable_sort(list.begin(), list.end(), [a](TControl* x, TControl* y) {
            switch (a) {
            case alTop:
                return x->Top() < y->Top();
            case alBottom:
                return x->Top() + x->Height() > y->Top() + y->Height();
            case alLeft:
                return x->Left() < y->Left();
            case alRight:
                return x->Left() + x->Width() > y->Left() + y->Width();
            default:
                return false;
            }
        });
        for (TControl* c : list) {
            switch (a) {
            case alTop:
                c->SetBounds(r.Left, r.Top, r.Width(), c->Height());
                // Read after SetBounds, so the rest shrinks by the height the child now has.
                r.Top += c->Height();
                break;
            case alBottom:
                c->SetBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
                r.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(r.Left, r.Top, c->Width(), r.Height());
                r.Left += c->Width();
                break;
            case alRight:
                c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), r.Height());
                r.Right -= c->Width();
                break;
            default:
                // The rest is not reduced here, so several alClient children get the same
                // rectangle.
                c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
            }
        }
    }
    FAligning = false;
}

// ---- own-painted bases

TCustomControl::TCustomControl(TComponent* owner) : TVclHost<QWidget, TWinControl>(owner) {
    setFocusPolicy(Qt::ClickFocus);
}

TGraphicControl::TGraphicControl(TComponent* owner) : TVclHost<QWidget, TControl>(owner) {
    setFocusPolicy(Qt::NoFocus);
}
