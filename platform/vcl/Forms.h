#pragma once
// Forms, the application object and the screen.
#include <QCursor>
#include <QDialog>
#include <QPointer>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/MessageQueue.h"
#include "platform/vcl/Timers.h"

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
                       mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

// The work area of the monitor nearest to a screen point.
TRect MonitorWorkAreaAt(TPoint p);
// The form's rectangle centred on the work area of the monitor at p; a form larger than the area
// starts at its top-left and keeps its size.
TRect CenterFormOnMonitor(TPoint p, const TControl& form);

// A form owned by a control is transient for that control's window and is first shown centred on
// the monitor of that window (unless its position was set before). Showing a form that is still
// loading (BeginLoading) ends its loading first.
class TForm : public TVclHost<QDialog, TWinControl> {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    bool OwnPaint() const override { return true; }
    TCanvas& Canvas() { return ControlCanvas(); }
    void SetVisible(bool v) override;
    void SetBounds(int left, int top, int width, int height) override;
    int ShowModal();
    void Close();
    bool Modal() const { return FModal; }
    TModalResult ModalResult() const { return FModalResult; }
    // A non-zero result ends a modal run.
    void SetModalResult(TModalResult r);
    bool Active() const;
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition p) { FPosition = p; }
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle s);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle s);
    TWindowState WindowState() const;
    void SetWindowState(TWindowState s);
    TWinControl* ActiveControl() const;
    void SetActiveControl(TWinControl* c);
    bool KeyPreview = false;
    // Window opacity: AlphaBlendValue 0 (clear) to 255 (opaque) while AlphaBlend is on.
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool v);
    int AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(int v);
    // Files dropped on the form arrive as WM_DROPFILES (see TDropFiles) when this is on.
    bool AcceptFiles() const { return acceptDrops(); }
    void SetAcceptFiles(bool v) { setAcceptDrops(v); }
    // Called from a mouse-down handler: the window follows the pointer until the button is released
    // (the system's window move where the platform offers one).
    void StartMoving();

    // The control that holds the focus within the form, kept while the window is inactive.
    HWND FocusedHandle() const { return FFocused; }
    void SetFocusedHandle(HWND h) { FFocused = h; }

    // The menu bar at the top; aligned controls start below it.
    void SetMenuBar(QWidget* bar);
    void AdjustClientRect(TRect& r) const override;

    // Offers a dialog key to the controls in order until one uses it.
    bool DialogKeyBroadcast(std::uint16_t key, TShiftState shift);

    TNotifyEvent OnActivate, OnDeactivate, OnShow, OnHide, OnPaint, OnCreate, OnDestroy;
    std::function<void(TObject* Sender, TCloseAction& Action)> OnClose;
    std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;
    // Sees a key before the focused control does; Handled keeps the key from it.
    std::function<void(TObject* Sender, std::uint16_t Key, TShiftState Shift, bool& Handled)> OnShortCut;

    // Offers a key pressed in one of the form's controls to OnShortCut; true when it was handled.
    bool IsShortCut(std::uint16_t key, TShiftState shift);

protected:
    void Paint() override;
    void TextChanged() override;
    virtual void Activate();
    virtual void Deactivate();
    virtual bool CloseQuery();
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    bool BroadcastTo(TWinControl* parent, std::uint16_t key, TShiftState shift);
    void PlaceOnShow();
    TModalResult FModalResult = mrNone;
    bool FModal = false;
    TPosition FPosition = poDesigned;
    TFormStyle FFormStyle = fsNormal;
    TFormBorderStyle FBorderStyle = bsSizeable;
    QWidget* FMenuBar = nullptr;
    HWND FFocused = 0;
    bool FPlaced = false;
    bool FAlphaBlend = false;
    int FAlphaBlendValue = 255;
};

class TApplication : public TComponent {
public:
    // Needs a QApplication; becomes the global Application and makes the Screen.
    TApplication();
    // Call before the QApplication is made: one device pixel per logical pixel, as the skins need.
    static void PrepareQt();
    ~TApplication() override;

    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& t);
    // Runs pending events once; a nested call returns at once.
    void ProcessMessages();
    bool InProcessMessages() const { return FInProcess; }
    // A call that a worker hands over may pump again although the GUI thread was pumping when it
    // came: the worker waits for that call, not for the pump. Answers the guard to restore.
    bool ReleasePumpGuard() { return std::exchange(FInProcess, false); }
    void RestorePumpGuard(bool wasPumping) { FInProcess = wasPumping; }
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    TForm* MainForm() const { return FMainForm; }
    void SetMainForm(TForm* f) { FMainForm = f; }
    std::string ExeName() const;
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& h);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool v) { FShowHint = v; }
    int HintPause() const { return FHintPause; }
    void SetHintPause(int ms) { FHintPause = ms; }
    TNotifyEvent OnHint;

    TTimeSource& TimeSource() { return *FTimeSource; }
    // Timers started afterwards use the new clock.
    void SetTimeSource(std::unique_ptr<TTimeSource> source);
    TMainThreadQueue& MainQueue() { return FQueue; }

private:
    std::string FTitle;
    std::string FHint;
    bool FShowHint = true;
    int FHintPause = 500;
    bool FInProcess = false;
    bool FTerminated = false;
    TForm* FMainForm = nullptr;
    std::unique_ptr<TTimeSource> FTimeSource;
    // The process's queue: workers that outlive the application may still post to it.
    TMainThreadQueue& FQueue;
};

// Font kinds and character sets as the system's family enumeration reports them.
enum : int { RASTER_FONTTYPE = 1, DEVICE_FONTTYPE = 2, TRUETYPE_FONTTYPE = 4 };
enum : int { DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2 };
enum : int {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SYMBOL_CHARSET = 2,
    SHIFTJIS_CHARSET = 128,
    HANGEUL_CHARSET = 129,
    GB2312_CHARSET = 134,
    CHINESEBIG5_CHARSET = 136,
    GREEK_CHARSET = 161,
    VIETNAMESE_CHARSET = 163,
    HEBREW_CHARSET = 177,
    ARABIC_CHARSET = 178,
    RUSSIAN_CHARSET = 204,
    THAI_CHARSET = 222
};

// One installed family in one character set. Scalable faces count as TrueType, bitmap-only faces
// as raster fonts; there are no device, vector, printer-only or vertical ("@") families here.
struct TFontFamilyEntry {
    std::string Name;
    int FontType = TRUETYPE_FONTTYPE;
    int PitchAndFamily = VARIABLE_PITCH;
    int CharSet = ANSI_CHARSET;
};

class TScreen {
public:
    TScreen();
    std::vector<std::string> Fonts() const;
    // Every family once per character set it covers, in the order of Fonts.
    std::vector<TFontFamilyEntry> FontFamilies() const;
    TRect WorkAreaRect() const;
    int Width() const;
    int Height() const;
    int PixelsPerInch() const { return 96; }
    // The registry of cursors by number; the standard ones are built in.
    QCursor CursorShape(TCursor c) const;
    void SetCursorShape(TCursor c, const QCursor& shape) { FCursors[c] = shape; }
    TCursor Cursor() const { return FCursor; }
    // A cursor other than crDefault overrides every control's cursor.
    void SetCursor(TCursor c);
    TForm* ActiveForm() const;
    TPoint CursorPos() const;
    void SetCursorPos(TPoint p);

private:
    std::map<TCursor, QCursor> FCursors;
    TCursor FCursor = crDefault;
};

extern TApplication* Application;
extern TScreen* Screen;
