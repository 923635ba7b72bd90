/*
 * Runs forms, the application object and the screen on top of Qt: a form is a QDialog whose Qt
 * events are turned into handler calls such as OnShow, OnClose and OnActivate. A modal run is held
 * together by FModal and FModalResult, which ShowModal sets up and which done, SetModalResult and
 * closeEvent use to end it with a result. Forms also share the last active window and two
 * counters; event() updates them, and calls deferred to the event loop compare them before giving
 * a window its keys or active look back. TApplication creates and frees the screen and pumps Qt
 * events together with the queue of calls for the main thread.
 */
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <utility>

#include "base/core/FitRects.h"

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {

std::unique_ptr<TScreen> TheScreen;

// The window that was active last, modal windows aside: it takes its active look back when the
// modal window that blocked it goes.
QPointer<QWidget> LastActiveWindow;
// Counts the windows shown: a window shown after a modal one closed is the one the user goes on in.
unsigned ShownWindows = 0;
// Counts the plain windows shown or activated, modal ones aside: one that came while a modal window
// was up, or before it handed the keys back, keeps them.
unsigned PlainWindowTurns = 0;

// Moves a window after the pointer until the button is released, where the system offers no move.
class TMoveFollower : public QObject {
public:
    // The start point has to be in screen coordinates, because the filter subtracts it from the
    // pointer's global position. Installing the filter on the application lets it see the mouse
    // wherever the pointer goes, also outside the window.
    TMoveFollower(QWidget* window, TPoint start) : FWindow(window), FStart(start.X, start.Y), FOrigin(window->pos()) {
        qApp->installEventFilter(this);
    }

protected:
    // Each move is worked out from the starting position, not from the last step, so no error adds
    // up. A window at (100, 100) grabbed at (150, 110) stands at (120, 120) once the pointer is at
    // (170, 130). Moves are swallowed during the drag, while the release is passed on so that the
    // pressed control still sees its button go up.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseMove) {
            const QPoint now = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
            // The window may be destroyed during the drag; the QPointer is null then and the
            // follower just waits for the release.
            if (FWindow) FWindow->move(FOrigin + (now - FStart));
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            qApp->removeEventFilter(this);
            // The object is still running its own filter here, so the deletion is left to the
            // event loop.
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> FWindow;
    QPoint FStart, FOrigin;
};

QPoint WindowCentre(const QWidget* w) { return w->frameGeometry().center(); }

}  // namespace

// Takes the screen that contains the point, or else the one with the smallest squared distance to
// it; on a tie the first in Qt's list stays. For a screen covering x 0 to 1919, a point at x =
// 2000 on a row within the screen has dx = 81 and dy = 0, so its distance is 6561.
TRect MonitorWorkAreaAt(TPoint p) {
    const QPoint at(p.X, p.Y);
    QScreen* best = QGuiApplication::screenAt(at);
    if (!best) {
        long long bestDistance = LLONG_MAX;
        for (QScreen* s : QGuiApplication::screens()) {
            const QRect g = s->geometry();
            const long long dx = at.x() < g.left() ? g.left() - at.x() : at.x() > g.right() ? at.x() - g.right() : 0;
            const long long dy = at.y() < g.top() ? g.top() - at.y() : at.y() > g.bottom() ? at.y() - g.bottom() : 0;
            if (dx * dx + dy * dy < bestDistance) {
                bestDistance = dx * dx + dy * dy;
                best = s;
            }
        }
    }
    // Without any screen the answer is an empty rectangle, which callers have to expect.
    if (!best) return TRect{};
    const QRect a = best->availableGeometry();
    return Bounds(a.left(), a.top(), a.width(), a.height());
}

TRect CenterFormOnMonitor(TPoint p, const TControl& form) {
    return CenterSizeInArea(MonitorWorkAreaAt(p), form.Width(), form.Height());
}

namespace {
// Never destroyed: a worker still running while the program ends may post to it after the
// application and the statics have gone. The first call comes from the GUI thread (TApplication).
TMainThreadQueue& ProcessMainQueue() {
    static TMainThreadQueue* queue = new TMainThreadQueue;
    return *queue;
}
}  // namespace

TMainThreadQueue& MainThreadQueue() { return ProcessMainQueue(); }

// ---- TForm

TForm::TForm(TComponent* owner) : TVclHost<QDialog, TWinControl>(owner) {
    const Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
        Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    // The owner's window makes this one transient for it; the owner still frees the form.
    if (auto* ownerControl = dynamic_cast<TControl*>(owner)) setParent(ownerControl->Widget()->window(), flags);
    else setWindowFlags(flags);
    // Paint fills the whole client area, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    TControl::SetVisible(false);
}

// Parts added by derived classes are already gone when OnDestroy is called here, so the handler
// can rely on the TForm part only. The application's main form pointer is cleared so that it does
// not outlive the form.
TForm::~TForm() {
    if (OnDestroy && !Destroying()) OnDestroy(this);
    if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
}

// The background goes first, so whatever OnPaint draws lies on top of it.
void TForm::Paint() {
    TCanvas& c = Canvas();
    c.Brush().SetColor(Color());
    c.FillRect(ClientRect());
    if (OnPaint) OnPaint(this);
}

void TForm::TextChanged() { setWindowTitle(QString::fromStdString(Caption())); }

// Only a change of position counts as placing the form. A call that keeps Left and Top and changes
// the size leaves FPlaced as it is, so an owned form can still be centred when it is first shown.
void TForm::SetBounds(int left, int top, int width, int height) {
    if (left != Left() || top != Top()) FPlaced = true;
    TVclHost<QDialog, TWinControl>::SetBounds(left, top, width, height);
}

// Picks the first rule that applies: centre on the main form, centre on the owner, centre on the
// owner's monitor, centre on the primary work area. A centring Position takes effect at every
// call, whereas an owned form with another Position is centred only once. A form that meets none
// of the rules stays where it is.
void TForm::PlaceOnShow() {
    const bool centred = FPosition == poScreenCenter || FPosition == poDesktopCenter || FPosition == poMainFormCenter ||
        FPosition == poOwnerFormCenter;
    // Reads the old flag and sets it in one step, so this is true at most once, and not at all
    // when SetBounds has moved the form before.
    const bool firstShow = !std::exchange(FPlaced, true);
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    TRect r;
    // The main form cannot be centred on itself; with this Position it goes on to the rules below,
    // as does a form shown while no main form is set.
    if (FPosition == poMainFormCenter && Application && Application->MainForm() && Application->MainForm() != this)
        r = CenterSizeInArea(Application->MainForm()->BoundsRect(), Width(), Height());
    else if (FPosition == poOwnerFormCenter && owner)
        r = CenterSizeInArea(Bounds(owner->x(), owner->y(), owner->width(), owner->height()), Width(), Height());
    else if (owner && (centred || firstShow))
        r = CenterFormOnMonitor({WindowCentre(owner).x(), WindowCentre(owner).y()}, *this);
    else if (centred && Screen) r = CenterSizeInArea(Screen->WorkAreaRect(), Width(), Height());
    else return;
    TVclHost<QDialog, TWinControl>::SetBounds(r.Left, r.Top, Width(), Height());
}

// Ends loading first and places the form second, while it is still hidden, so that it does not
// appear at one spot and jump to another. The handlers follow each call, also one that repeats the
// current state.
void TForm::SetVisible(bool v) {
    // A form built in code and shown before it ended its loading ends it now.
    if (v && Loading()) EndLoading();
    if (v && !isVisible()) PlaceOnShow();
    TControl::SetVisible(v);
    if (v) {
        if (OnShow) OnShow(this);
    } else if (OnHide) {
        OnHide(this);
    }
}

// Blocks in exec() until the form is closed or given a result, then answers FModalResult and not
// the value of exec(). FModal has to be set before exec() shows the window, because event() leaves
// modal windows out of the plain window count.
int TForm::ShowModal() {
    if (Loading()) EndLoading();
    FModalResult = mrNone;
    FModal = true;
    // The window the user was in gets the keys back when this one closes: without a window manager
    // nobody else gives them.
    QPointer<QWidget> previous = QApplication::activeWindow();
    // With no active window, or with this form as the active one, the window remembered by event()
    // stands in.
    if (!previous || previous == this) previous = LastActiveWindow;
    // Taken before the form appears, so that a plain window shown or activated during the run
    // makes the numbers differ later.
    const unsigned turns = PlainWindowTurns;
    PlaceOnShow();
    // Only the flag is set here; exec() shows the window itself.
    SetVisibleFlag(true);
    if (OnShow) OnShow(this);
    exec();
    FModal = false;
    // Goes past TForm::SetVisible, so OnHide is not raised at this point.
    TControl::SetVisible(false);
    if (previous && previous != this)
        QTimer::singleShot(0, previous, [previous, turns] {
            if (PlainWindowTurns != turns || !previous->isVisible() || QApplication::activeModalWidget() ||
                QApplication::activeWindow() == previous)
                return;
            previous->activateWindow();
        });
    return FModalResult;
}

// Translates Qt's result only where none was set before. Rejected is 0, the same number as mrNone,
// so it becomes mrCancel; Accepted is 1 and passes through as mrOk. A result set earlier, such as
// mrYes, stays.
void TForm::done(int r) {
    if (FModalResult == mrNone) FModalResult = r == QDialog::Rejected ? mrCancel : r;
    QDialog::done(r);
}

// Outside a modal run the value is only stored, and the next ShowModal resets it. Setting mrNone
// during a run leaves the form open.
void TForm::SetModalResult(TModalResult r) {
    FModalResult = r;
    if (r != mrNone && FModal) QDialog::done(r);
}

void TForm::Close() { QDialog::close(); }

// Without a handler the form may close; a handler has to set the flag to false to prevent it.
bool TForm::CloseQuery() {
    bool can = true;
    if (OnCloseQuery) OnCloseQuery(this, can);
    return can;
}

// Asks twice before closing: CloseQuery may refuse, then OnClose may choose caNone, and both leave
// the form and its modal run untouched. The other actions hide the form, and caFree deletes it as
// well.
void TForm::closeEvent(QCloseEvent* e) {
    if (!CloseQuery()) {
        e->ignore();
        return;
    }
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) {
        e->ignore();
        return;
    }
    // Closing by the window's button sets no result, so a modal caller gets mrCancel and can tell
    // it from mrNone. A result set by OnClose is kept.
    if (FModal && FModalResult == mrNone) FModalResult = mrCancel;
    e->accept();
    TControl::SetVisible(false);
    // Hiding the window through the control does not replace this step: it hands the result to the
    // dialog and ends the loop that ShowModal waits in.
    if (FModal) QDialog::done(FModalResult);
    // Qt is still delivering the close event to this object, so the deletion has to wait for the
    // event loop.
    if (action == caFree) deleteLater();
}

void TForm::keyPressEvent(QKeyEvent* e) {
    // The dialog keys went to the controls already; QDialog would reject on Escape by itself.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Looks at the event first and then passes it on to the base class in every case. Once destruction
// has begun, the handlers and the shared counters are left alone.
bool TForm::event(QEvent* e) {
    if (!Destroying()) {
        if (e->type() == QEvent::WindowActivate) {
            // Modal windows are not remembered, since the one kept here is the window to return to
            // after them.
            if (isWindow() && !FModal && windowModality() == Qt::NonModal) {
                LastActiveWindow = this;
                ++PlainWindowTurns;
            }
            Activate();
        } else if (e->type() == QEvent::WindowDeactivate) {
            Deactivate();
        } else if (e->type() == QEvent::Show && isWindow()) {
            // Counts modal windows too, unlike the counter below, because a second dialog opened
            // right after the first also takes over from the window underneath.
            ++ShownWindows;
            if (!FModal && windowModality() == Qt::NonModal) ++PlainWindowTurns;
        } else if (e->type() == QEvent::WindowUnblocked && isWindow()) {
            // A modal window that closed gives the window active before it its active look back, as
            // the class library does; without a window manager no activation comes, and the window
            // would keep its inactive look until the mouse came by. The focus is left as it is.
            QTimer::singleShot(0, this, [this, shown = ShownWindows] {
                const QWidget* active = QApplication::activeWindow();
                if (LastActiveWindow == this && shown == ShownWindows && isVisible() &&
                    (!active || !active->isVisible()) && !QApplication::activeModalWidget())
                    Activate();
            });
        }
    }
    return TVclHost<QDialog, TWinControl>::event(e);
}

void TForm::Activate() {
    if (OnActivate) OnActivate(this);
}

void TForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

bool TForm::Active() const { return isActiveWindow(); }

void TForm::SetAlphaBlend(bool v) {
    FAlphaBlend = v;
    setWindowOpacity(v ? FAlphaBlendValue / 255.0 : 1.0);
}

// Values outside the range are pulled to its ends, 300 to 255 and -5 to 0. While blending is off
// the value is only stored, for SetAlphaBlend to use later.
void TForm::SetAlphaBlendValue(int v) {
    FAlphaBlendValue = std::clamp(v, 0, 255);
    if (FAlphaBlend) setWindowOpacity(FAlphaBlendValue / 255.0);
}

// A form without a native window has no handle, and some platforms refuse the system move; both
// cases use the follower, which deletes itself when the button is released.
void TForm::StartMoving() {
    if (QWindow* w = windowHandle(); w && w->startSystemMove()) return;
    new TMoveFollower(this, LastMouseDownPos());
}

// Without a handler, or for key 0, the key counts as not handled and stays available to the
// control.
bool TForm::IsShortCut(std::uint16_t key, TShiftState shift) {
    if (!OnShortCut || key == 0) return false;
    bool handled = false;
    OnShortCut(this, key, shift, handled);
    return handled;
}

// Only drags that carry URLs are accepted, which is the form in which Qt delivers files.
void TForm::dragEnterEvent(QDragEnterEvent* e) {
    if (acceptDrops() && e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TForm::dropEvent(QDropEvent* e) {
    if (!acceptDrops()) return;
    const QPoint at = e->position().toPoint();
    // Lives on the stack and points into the event's data, so a WM_DROPFILES handler must copy
    // what it wants to keep after it returns.
    TDropFiles drop{e->mimeData(), {at.x(), at.y()}};
    e->acceptProposedAction();
    Perform(WM_DROPFILES, reinterpret_cast<WPARAM>(&drop), 0);
}

void TForm::SetFormStyle(TFormStyle s) {
    FFormStyle = s;
    // Has to be read before the flag changes, because Qt hides a window whose flags are set;
    // show() brings it back. Of the styles only fsStayOnTop has an effect on the window, the
    // others are just stored.
    const bool vis = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, s == fsStayOnTop);
    if (vis) show();
}

void TForm::SetBorderStyle(TFormBorderStyle s) {
    FBorderStyle = s;
    const bool vis = isVisible();
    setWindowFlag(Qt::FramelessWindowHint, s == bsNone);
    // The window type changes as a whole: clearing the tool bits alone would clear the window bit
    // too and turn an owned form into a child widget of its owner.
    const bool tool = s == bsToolWindow || s == bsSizeToolWin;
    // Only the type bits are replaced, so the hints, among them the frameless one set above,
    // remain. bsSizeToolWin gives a Tool window, bsDialog an ordinary one.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | (tool ? Qt::Tool : Qt::Window));
    if (vis) show();
}

// Qt keeps these states as separate bits, and a maximized window that is minimized can have both;
// testing minimized first reports what the user sees.
TWindowState TForm::WindowState() const {
    if (isMinimized()) return wsMinimized;
    if (isMaximized()) return wsMaximized;
    return wsNormal;
}

void TForm::SetWindowState(TWindowState s) {
    if (s == wsMinimized) setWindowState(Qt::WindowMinimized);
    else if (s == wsMaximized) setWindowState(Qt::WindowMaximized);
    else setWindowState(Qt::WindowNoState);
}

// Walks up from the focused Qt widget, since a control may hold the focus in an inner widget of
// its own. The walk can reach the form itself, which is then the answer; null means that no widget
// in the form has had the focus.
TWinControl* TForm::ActiveControl() const {
    for (QWidget* w = focusWidget(); w; w = w->parentWidget())
        if (auto* c = dynamic_cast<TWinControl*>(w)) return c;
    return nullptr;
}

void TForm::SetActiveControl(TWinControl* c) {
    if (c) c->SetFocus();
}

// The form keeps a plain pointer and uses it in AdjustClientRect, so pass null before destroying
// the bar.
void TForm::SetMenuBar(QWidget* bar) {
    FMenuBar = bar;
    if (bar) {
        bar->setGeometry(0, 0, Width(), bar->sizeHint().height());
        bar->show();
    }
    AlignControls();
}

// Also fits the bar to the form's current width, so it follows a resize when the client area is
// worked out again. A bar 24 pixels high moves the top from 0 to 24.
void TForm::AdjustClientRect(TRect& r) const {
    if (FMenuBar) {
        FMenuBar->setGeometry(0, 0, Width(), FMenuBar->sizeHint().height());
        r.Top += FMenuBar->height();
    }
}

// Goes depth first: a control is asked before its children, and its children before its next
// sibling. A hidden or disabled control is skipped with everything inside it, and the first one to
// use the key ends the search.
bool TForm::BroadcastTo(TWinControl* parent, std::uint16_t key, TShiftState shift) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* w = dynamic_cast<TWinControl*>(parent->Controls(i));
        if (!w || !w->Visible() || !w->Enabled()) continue;
        if (w->DialogKey(key, shift)) return true;
        if (BroadcastTo(w, key, shift)) return true;
    }
    return false;
}

bool TForm::DialogKeyBroadcast(std::uint16_t key, TShiftState shift) {
    if (DialogKey(key, shift)) return true;
    return BroadcastTo(this, key, shift);
}

// ---- TApplication

TApplication::TApplication()
    : TComponent(nullptr), FTimeSource(std::make_unique<TQtTimeSource>()), FQueue(ProcessMainQueue()) {
    Application = this;
    TheScreen = std::make_unique<TScreen>();
    Screen = TheScreen.get();
}

void TApplication::PrepareQt() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

// The order matters: components go first, then the calls still waiting in the queue are run while
// Application and Screen can still be used, and only then are the globals cleared and the screen
// freed.
TApplication::~TApplication() {
    BeginDestroy();
    DestroyComponents();
    FQueue.RunPending();
    if (Application == this) Application = nullptr;
    Screen = nullptr;
    TheScreen.reset();
}

void TApplication::SetTitle(const std::string& t) {
    FTitle = t;
    QGuiApplication::setApplicationDisplayName(QString::fromStdString(t));
}

// Handles Qt's events first and the queued calls after them. The guard keeps a handler that pumps
// again from recursing, unless ReleasePumpGuard has lifted it for a call from a worker.
void TApplication::ProcessMessages() {
    if (FInProcess) return;
    FInProcess = true;
    try {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        FQueue.RunPending();
    } catch (...) {
        // An exception must not leave the guard set, or later calls would return without doing
        // anything.
        FInProcess = false;
        throw;
    }
    FInProcess = false;
}

void TApplication::Run() {
    if (FMainForm) FMainForm->Show();
    // Showing the main form may already have called Terminate. A quit() sent before the loop runs
    // has no effect on it, so the flag is tested here to avoid a loop that nobody ends.
    if (!FTerminated) QApplication::exec();
}

void TApplication::Terminate() {
    FTerminated = true;
    QCoreApplication::quit();
}

std::string TApplication::ExeName() const { return QCoreApplication::applicationFilePath().toStdString(); }

void TApplication::SetHint(const std::string& h) {
    // OnHint is raised for a changed text only, so setting the same hint repeatedly costs nothing.
    if (h == FHint) return;
    FHint = h;
    if (OnHint) OnHint(this);
}

void TApplication::SetTimeSource(std::unique_ptr<TTimeSource> source) {
    // Null is ignored and the old clock stays, because TimeSource dereferences the pointer without
    // a test.
    if (source) FTimeSource = std::move(source);
}

// ---- TScreen

TScreen::TScreen() = default;

std::vector<std::string> TScreen::Fonts() const {
    std::vector<std::string> out;
    for (const QString& f : QFontDatabase::families()) out.push_back(f.toStdString());
    return out;
}

// Tests each family against the table and adds a copy of the entry for every match. A family
// covering Latin and Greek gives two entries, with CharSet 0 and 161; one that matches no row
// gives a single entry with DEFAULT_CHARSET, so no family is lost.
std::vector<TFontFamilyEntry> TScreen::FontFamilies() const {
    static const std::pair<QFontDatabase::WritingSystem, int> charsets[] = {
        {QFontDatabase::Latin, ANSI_CHARSET},
        {QFontDatabase::Symbol, SYMBOL_CHARSET},
        {QFontDatabase::Japanese, SHIFTJIS_CHARSET},
        {QFontDatabase::Korean, HANGEUL_CHARSET},
        {QFontDatabase::SimplifiedChinese, GB2312_CHARSET},
        {QFontDatabase::TraditionalChinese, CHINESEBIG5_CHARSET},
        {QFontDatabase::Greek, GREEK_CHARSET},
        {QFontDatabase::Vietnamese, VIETNAMESE_CHARSET},
        {QFontDatabase::Hebrew, HEBREW_CHARSET},
        {QFontDatabase::Arabic, ARABIC_CHARSET},
        {QFontDatabase::Cyrillic, RUSSIAN_CHARSET},
        {QFontDatabase::Thai, THAI_CHARSET},
    };
    std::vector<TFontFamilyEntry> out;
    for (const QString& family : QFontDatabase::families()) {
        TFontFamilyEntry e;
        e.Name = family.toStdString();
        e.FontType = QFontDatabase::isSmoothlyScalable(family) ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
        e.PitchAndFamily = QFontDatabase::isFixedPitch(family) ? FIXED_PITCH : VARIABLE_PITCH;
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        bool any = false;
        for (const auto& [system, charset] : charsets) {
            if (!systems.contains(system)) continue;
            e.CharSet = charset;
            out.push_back(e);
            any = true;
        }
        if (!any) {
            e.CharSet = DEFAULT_CHARSET;
            out.push_back(e);
        }
    }
    return out;
}

TRect TScreen::WorkAreaRect() const {
    QScreen* s = QGuiApplication::primaryScreen();
    // The same size that Width and Height answer when there is no screen.
    if (!s) return Rect(0, 0, 1024, 768);
    const QRect r = s->availableGeometry();
    return Bounds(r.x(), r.y(), r.width(), r.height());
}

int TScreen::Width() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}

int TScreen::Height() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}

// Registered shapes are looked up first, so SetCursorShape can also replace a standard cursor. A
// number that is neither registered nor listed gives the arrow.
QCursor TScreen::CursorShape(TCursor c) const {
    auto it = FCursors.find(c);
    if (it != FCursors.end()) return it->second;
    switch (c) {
    case crNone:
        return QCursor(Qt::BlankCursor);
    case crCross:
        return QCursor(Qt::CrossCursor);
    case crIBeam:
        return QCursor(Qt::IBeamCursor);
    case crSizeNESW:
        return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS:
    case crVSplit:
        return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE:
        return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE:
    case crHSplit:
        return QCursor(Qt::SizeHorCursor);
    case crUpArrow:
        return QCursor(Qt::UpArrowCursor);
    case crHourGlass:
    case crSQLWait:
        return QCursor(Qt::WaitCursor);
    case crDrag:
    case crMultiDrag:
        return QCursor(Qt::DragCopyCursor);
    case crNoDrop:
    case crNo:
        return QCursor(Qt::ForbiddenCursor);
    case crAppStart:
        return QCursor(Qt::BusyCursor);
    case crHelp:
        return QCursor(Qt::WhatsThisCursor);
    case crHandPoint:
        return QCursor(Qt::PointingHandCursor);
    case crSizeAll:
        return QCursor(Qt::SizeAllCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

// Qt stacks override cursors, so the previous one is popped before a new one is pushed and at most
// one of ours is on the stack. Going from crHourGlass to crCross pops one and pushes one;
// crDefault then only pops.
void TScreen::SetCursor(TCursor c) {
    if (FCursor != crDefault) QGuiApplication::restoreOverrideCursor();
    FCursor = c;
    if (c != crDefault) QGuiApplication::setOverrideCursor(CursorShape(c));
}

// Null also when the active window is not a TForm, such as a plain Qt dialog.
TForm* TScreen::ActiveForm() const {
    QWidget* w = QApplication::activeWindow();
    return w ? dynamic_cast<TForm*>(w) : nullptr;
}

TPoint TScreen::CursorPos() const {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void TScreen::SetCursorPos(TPoint p) { QCursor::setPos(p.X, p.Y); }
