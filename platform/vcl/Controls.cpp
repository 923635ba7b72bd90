#include "platform/vcl/Controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>

#include "platform/vcl/Forms.h"

namespace {

std::string ShortHint(const std::string& hint) {
    const size_t bar = hint.find('|');
    std::string s = bar == std::string::npos ? hint : hint.substr(0, bar);
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            out += '\n';
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

// A control's canvas: outside Paint it draws on the control's own copy of its look.
class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TControl& owner) : FOwner(owner) {}
    QPainter* Painter() override {
        if (!Attached()) FOwner.PrepareDirectDrawing(*this);
        return TCanvas::Painter();
    }

private:
    TControl& FOwner;
};

TForm* GetParentForm(TControl* c) {
    while (c) {
        if (auto* f = dynamic_cast<TForm*>(c)) {
            if (!c->Parent()) return f;
        }
        c = c->Parent();
    }
    return nullptr;
}

// ---- TControl

TControl::TControl(TComponent* owner, QWidget* self) : TComponent(owner), FWidget(self) {
    FFont.OnChange = [this](TGraphicsObject*) {
        if (!FInheritingFont) FParentFont = false;
        FWidget->setFont(FFont.ToQFont());
        ApplyPalette();
        FontChanged();
        if (auto* w = dynamic_cast<TWinControl*>(this))
            for (TControl* c : w->FControls) c->InheritFont();
    };
    FWidget->setFont(FFont.ToQFont());
    FConstraints.OnChange = [this](TSizeConstraints*) {
        int w = Width(), h = Height();
        ConstrainSize(w, h);
        if (w != Width() || h != Height()) SetBounds(Left(), Top(), w, h);
    };
}

TControl::~TControl() {
    BeginDestroy();
    if (FParent) FParent->RemoveControl(this);
}

void TControl::InheritFont() {
    if (!FParentFont || !FParent || Destroying() || FFont.SameAs(FParent->Font())) return;
    FInheritingFont = true;
    FFont.Assign(FParent->Font());
    FInheritingFont = false;
}

void TControl::SetParentFont(bool v) {
    FParentFont = v;
    InheritFont();
}

void TControl::SetName(const std::string& name) {
    TComponent::SetName(name);
    FWidget->setObjectName(QString::fromStdString(name));
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    if (FParent) FParent->RemoveControl(this);
    FParent = parent;
    const QRect g = FWidget->geometry();
    if (parent && FPopupWindow) {
        // The parent's window owns the pop-up, which stays a window of its own.
        parent->InsertControl(this);
        FWidget->setParent(parent->Widget()->window(), FWidget->windowFlags());
        FWidget->setGeometry(g);
    } else if (parent) {
        parent->InsertControl(this);
        FWidget->setParent(parent->ClientWidget());
        FWidget->setGeometry(g);
        FWidget->setVisible(FVisible);
        if (FAlign != alNone) parent->AlignControls();
    } else {
        FWidget->setParent(nullptr);
    }
    if (parent && !FPopupWindow && !dynamic_cast<TWinControl*>(this)) {
        // Below the parent's windowed children.
        for (TControl* c : parent->FControls)
            if (dynamic_cast<TWinControl*>(c)) {
                FWidget->stackUnder(c->Widget());
                break;
            }
    }
    InheritFont();
    UpdateHintText();
}

void TControl::LinkParent(TWinControl* parent) {
    if (FParent) FParent->RemoveControl(this);
    FParent = parent;
    if (parent) parent->InsertControl(this);
}

int TControl::Left() const { return FWidget->x(); }
int TControl::Top() const { return FWidget->y(); }
int TControl::Width() const { return FWidget->width(); }
int TControl::Height() const { return FWidget->height(); }

void TControl::ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight) {
    if (OnConstrainedResize) OnConstrainedResize(this, minWidth, minHeight, maxWidth, maxHeight);
}

void TControl::ConstrainSize(int& width, int& height) {
    int minW = FConstraints.MinWidth(), minH = FConstraints.MinHeight();
    int maxW = FConstraints.MaxWidth(), maxH = FConstraints.MaxHeight();
    ConstrainedResize(minW, minH, maxW, maxH);
    if (maxW > 0) width = std::min(width, maxW);
    if (maxH > 0) height = std::min(height, maxH);
    width = std::max(width, minW);
    height = std::max(height, minH);
    FWidget->setMinimumSize(std::max(0, minW), std::max(0, minH));
    FWidget->setMaximumSize(maxW > 0 ? maxW : QWIDGETSIZE_MAX, maxH > 0 ? maxH : QWIDGETSIZE_MAX);
}

void TControl::SetPopupWindow(bool v) {
    if (v == FPopupWindow) return;
    FPopupWindow = v;
    const QRect g = FWidget->geometry();
    QWidget* owner = FParent ? FParent->Widget()->window() : nullptr;
    if (v) {
        FWidget->setAttribute(Qt::WA_ShowWithoutActivating);
        FWidget->setParent(
            owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    } else {
        FWidget->setAttribute(Qt::WA_ShowWithoutActivating, false);
        FWidget->setParent(FParent ? FParent->ClientWidget() : nullptr, Qt::Widget);
    }
    FWidget->setGeometry(g);
    ApplyVisible();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    ConstrainSize(width, height);
    if (FWidget->isWindow()) {
        FWidget->move(left, top);
        FWidget->resize(width, height);
    } else {
        FWidget->setGeometry(left, top, width, height);
    }
    const TSize now{FWidget->width(), FWidget->height()};
    if (!(now == FLastSize)) {
        FLastSize = now;
        Resize();
    }
    if (FParent && FAlign != alNone) FParent->ChildBoundsChanged(this);
}

void TControl::SetAlign(TAlign a) {
    if (a == FAlign) return;
    FAlign = a;
    if (FParent) FParent->AlignControls();
}

void TControl::SetAnchors(TAnchors a) { FAnchors = a; }

void TControl::ApplyVisible() {
    if (FParent || FWidget->isWindow()) FWidget->setVisible(FVisible);
}

void TControl::SetVisible(bool v) {
    if (v == FVisible && (FWidget->isVisible() == v || !FWidget->isWindow())) return;
    FVisible = v;
    ApplyVisible();
    VisibleChanged();
    if (FParent && FAlign != alNone) FParent->AlignControls();
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FVisible) return false;
    return FWidget->isVisible();
}

void TControl::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    FWidget->setEnabled(v);
    EnabledChanged();
    Invalidate();
}

void TControl::SetText(const std::string& v) {
    ReadWidgetText(FText);
    if (v == FText) return;
    FText = v;
    TextChanged();
    Invalidate();
}

void TControl::UpdateHintText() {
    bool show = FShowHint;
    if (FParentShowHint && FParent) show = FParent->ShowHint() || FParent->ParentShowHint();
    if (FParentShowHint && !FParent) show = FShowHint;
    FWidget->setToolTip(show ? QString::fromStdString(ShortHint(FHint)) : QString());
}

void TControl::SetHint(const std::string& v) {
    FHint = v;
    UpdateHintText();
}

void TControl::SetShowHint(bool v) {
    FShowHint = v;
    FParentShowHint = false;
    UpdateHintText();
    if (auto* w = dynamic_cast<TWinControl*>(this))
        for (int i = 0; i < w->ControlCount(); ++i) w->Controls(i)->UpdateHintText();
}

void TControl::SetParentShowHint(bool v) {
    FParentShowHint = v;
    UpdateHintText();
}

void TControl::SetColor(TColor c) {
    if (c == FColor && FColorGiven) return;
    FColor = c;
    FParentColor = false;
    FColorGiven = true;
    ApplyPalette();
    ColorChanged();
}

void TControl::ApplyPalette() {
    // Own-painted controls draw Color and Font.Color themselves.
    if (OwnPaint() || Destroying()) return;
    const bool textColour = ColorToRGB(FFont.Color()) != ColorToRGB(clWindowText);
    if (!FColorGiven && !textColour && !FTextColorShown) return;
    QPalette p = FWidget->palette();
    if (FColorGiven) {
        // The field of an edit or list and the face of a button as well; a container gives its
        // children only its window colour, so that their fields keep their own.
        const QColor back = ColorToQColor(FColor);
        const bool field = qobject_cast<QLineEdit*>(FWidget) || qobject_cast<QComboBox*>(FWidget) ||
            qobject_cast<QAbstractItemView*>(FWidget) || qobject_cast<QPlainTextEdit*>(FWidget) ||
            qobject_cast<QTextEdit*>(FWidget) || qobject_cast<QAbstractSpinBox*>(FWidget);
        const bool face = qobject_cast<QAbstractButton*>(FWidget) || qobject_cast<QComboBox*>(FWidget);
        p.setColor(QPalette::Window, back);
        if (field) p.setColor(QPalette::Base, back);
        if (face) p.setColor(QPalette::Button, back);
        FWidget->setAutoFillBackground(true);
    }
    // Disabled text keeps the style's grey.
    const QPalette standard = QApplication::palette(FWidget);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(group, role, textColour ? ColorToQColor(FFont.Color()) : standard.color(group, role));
    FTextColorShown = textColour;
    FWidget->setPalette(p);
}

void TControl::SetCursor(TCursor c) {
    FCursor = c;
    FWidget->setCursor(Screen ? Screen->CursorShape(c) : QCursor());
}

void TControl::Invalidate() {
    if (Destroying()) return;
    FDirectValid = false;
    FWidget->update();
}

void TControl::Invalidate(const TRect& r) {
    if (Destroying()) return;
    FDirectValid = false;
    FWidget->update(r.Left, r.Top, r.Width(), r.Height());
}

void TControl::Repaint() {
    if (Destroying()) return;
    FDirectValid = false;
    // Qt refuses a repaint from inside a paint; the update comes right after it instead.
    if (FPainting) FWidget->update();
    else FWidget->repaint();
}

void TControl::Repaint(const TRect& r) {
    if (Destroying()) return;
    FDirectValid = false;
    if (FPainting) FWidget->update(r.Left, r.Top, r.Width(), r.Height());
    else FWidget->repaint(r.Left, r.Top, r.Width(), r.Height());
}

void TControl::PrepareDirectDrawing(TCanvas& canvas) {
    if (Destroying() || !OwnPaint()) return;
    const QSize size = FWidget->size();
    if (size.isEmpty()) return;
    if (!FDirectValid || FDirect.size() != size) {
        // Start from the control's look; Paint draws it on a canvas of its own meanwhile.
        FDirect = QImage(size, QImage::Format_RGB32);
        FDirect.fill(ColorToQColor(FColor));
        std::unique_ptr<TCanvas> kept = std::move(FCanvas);
        {
            QPainter p(&FDirect);
            PaintNow(p, FDirect.rect());
        }
        FCanvas = std::move(kept);
        FDirectValid = true;
        canvas.SetImage(&FDirect);
    }
    FWidget->update();
}

void TControl::Update() { QCoreApplication::sendPostedEvents(FWidget->window(), QEvent::UpdateRequest); }

void TControl::BringToFront() { FWidget->raise(); }
void TControl::SendToBack() { FWidget->lower(); }

TPoint TControl::ClientToScreen(TPoint p) const {
    const QPoint q = FWidget->mapToGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

TPoint TControl::ScreenToClient(TPoint p) const {
    const QPoint q = FWidget->mapFromGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

TPoint TControl::ControlPointToFormPoint(TPoint p) const {
    const QPoint q = FWidget->mapTo(FWidget->window(), QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

TCanvas& TControl::ControlCanvas() {
    if (!FCanvas) FCanvas = std::make_unique<TControlCanvas>(*this);
    return *FCanvas;
}

void TControl::PaintNow(QPainter& painter, const QRect& area) {
    TCanvas& c = ControlCanvas();
    if (FDirectValid && FDirect.size() == FWidget->size()) {
        c.Release();
        painter.drawImage(0, 0, FDirect);
        return;
    }
    c.AttachPainter(&painter, FWidget->rect());
    c.ResetClip();
    if (area != FWidget->rect()) c.SetClipRect(Bounds(area.x(), area.y(), area.width(), area.height()));
    c.Font().Assign(FFont);
    c.Brush().SetColor(FColor);
    c.Brush().SetStyle(bsSolid);
    FPainting = true;
    Paint();
    FPainting = false;
    c.AttachPainter(nullptr, QRect());
}

void TControl::PaintTo(TCanvas& canvas, int x, int y) {
    QPainter* p = canvas.Painter();
    if (!p) return;
    const TPoint o = canvas.Origin();
    FWidget->render(p, QPoint(x + o.X, y + o.Y), QRegion(), QWidget::DrawChildren);
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

LRESULT TControl::Perform(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    TMessage m{msg, wParam, lParam, 0};
    WndProc(m);
    return m.Result;
}

void TControl::SetMessageHandler(std::uint32_t msg, TMessageHandler handler) {
    if (handler) FHandlers[msg] = std::move(handler);
    else FHandlers.erase(msg);
}

void TControl::WndProc(TMessage& msg) {
    auto it = FHandlers.find(msg.Msg);
    if (it != FHandlers.end()) it->second(msg);
    else DefaultHandler(msg);
}
