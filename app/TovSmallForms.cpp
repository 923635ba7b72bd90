/*
 * Provides the window that follows a dragged thumbnail and the progress window for reading picture
 * information. The drag window runs through DragStart, DragMove and DragEnd, and its opacity
 * doubles as the record of whether a drop would count. The progress window is driven in one of two
 * ways: an outside loop calls ReadStep picture by picture, or PrepareReadAhead leaves a request
 * that showing the window turns into one whole run. Both ways pump messages on the same thread, so
 * clicks arrive in the middle of the work.
 */
#include "app/TovSmallForms.h"

#include <QTimer>

#include "app/ThumbListHost.h"
#include "app/ToolIcons.h"
#include "base/core/Messages.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MyPanel.h"
#include "picturelist/qt/MyPList.h"
#include "pictureview/qt/MacFrame.h"

TDragForm::TDragForm(TComponent* owner) : TForm(owner) {
    SetName("DragForm");
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetAlphaBlend(true);
    SetAlphaBlendValue(120);
    ImgPlus = new TImage(this);
    ImgPlus->SetName("ImgPlus");
    ImgPlus->SetParent(this);
    ImgPlus->SetBounds(0, 0, 16, 16);
    ImgPlus->Picture().Assign(*MakeToolIcon("+", RGB(0, 150, 60), 16));
    ImgPlus->SetVisible(false);
}

void TDragForm::DragStart(const TDibBitmap* thumbnail) {
    ImgPlus->SetVisible(false);
    FBitmap.reset();
    // Without a usable thumbnail FBitmap stays empty: the window keeps its former size and Paint
    // draws nothing.
    if (!thumbnail || thumbnail->Width() <= 0) return;
    FBitmap = std::make_unique<TBitmap>();
    FBitmap->Assign(*thumbnail);
    FBitmap->SetPixelFormat(pf24bit);
    SetBounds(Left(), Top(), FBitmap->Width(), FBitmap->Height());
}

void TDragForm::DragMove(TPoint p, bool fromFolderList, const TRect& target) {
    // Centres the window on the pointer: a 100 x 80 window with the pointer at (500, 300) goes to
    // (450, 260).
    SetBounds(p.X - Width() / 2, p.Y - Height() / 2, Width(), Height());
    // Read after the move, so the overlap test uses the new position.
    const TRect r = BoundsRect();
    // Touching edges count as overlapping.
    const bool over = fromFolderList && r.Left <= target.Right && target.Left <= r.Right && r.Top <= target.Bottom &&
        target.Top <= r.Bottom;
    // DragEnd reads this value back, so the 200 here and its threshold must change together.
    SetAlphaBlendValue(over ? 200 : 120);
    ImgPlus->SetVisible(over);
    Show();
}

bool TDragForm::DragEnd() {
    Hide();
    FBitmap.reset();
    return AlphaBlendValue() >= 200;
}

void TDragForm::Paint() {
    if (FBitmap) Canvas().Draw(0, 0, FBitmap.get());
}

TTovReadWindow::TTovReadWindow(TComponent* owner, const std::string& name, bool toolWindow,
                               const TDibBitmap* idlePicture)
    : TForm(owner), FIdlePicture(idlePicture) {
    SetName(name);
    SetBorderStyle(toolWindow ? bsToolWindow : bsNone);
    SetFormStyle(fsStayOnTop);
    // The pre-read window comes and goes while the user works in the main window.
    if (!toolWindow) setAttribute(Qt::WA_ShowWithoutActivating, true);
    SetBounds(0, 0, 300, 100);
    MyPanel1 = new TMyPanel(this);
    MyPanel1->SetName("MyPanel1");
    MyPanel1->SetParent(this);
    MyPanel1->SetAlign(alClient);
    MyPanel1->SetCaption_JP("画像情報の読込み");
    MyPanel1->SetCaption_US("Read Image Information");
    MyPanel1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        MyPanel1MouseDown(s, b, sh, x, y);
    };
    MacFrame1 = new TMacFrame(this);
    MacFrame1->SetName("MacFrame1");
    MacFrame1->SetParent(MyPanel1);
    MacFrame1->SetBounds(8, 8, 84, 84);
    MacFrame1->SetMaxSize(64, 64);
    MacProgress1 = new TMacProgress(this);
    MacProgress1->SetName("MacProgress1");
    MacProgress1->SetParent(MyPanel1);
    MacProgress1->SetBounds(100, 36, 188, 12);
    ChShowImg = new TMacCheck(this);
    ChShowImg->SetName("ChShowImg");
    ChShowImg->SetParent(MyPanel1);
    ChShowImg->SetBounds(100, 64, 100, 18);
    ChShowImg->SetCaption("画像を表示");
    ChShowImg->SetCaption_US("Show image");
    ChShowImg->SetChecked(true);
    // The stop button, the close check and the start on show belong to the tool window alone;
    // BtStop stays null in the other kind.
    if (toolWindow) {
        BtStop = new TMacButton(this);
        BtStop->SetName("BtStop");
        BtStop->SetParent(MyPanel1);
        BtStop->SetBounds(210, 60, 78, 22);
        BtStop->SetCaption("中止");
        BtStop->SetCaption_US("Stop");
        BtStop->OnClick = [this](TObject*) {
            // Just raises a flag. RunReadAhead hands it to the producer through progress.Stopped.
            StopRequested = true;
            Application->ProcessMessages();
        };
        OnCloseQuery = [this](TObject*, bool& canClose) {
            // A running read-ahead stops first; the window closes when it has ended.
            if (!Busy) return;
            StopRequested = true;
            canClose = false;
        };
        OnShow = [this](TObject*) {
            // The zero timer lets the show event finish before the long run starts. With this as
            // its context, the call is dropped if the window is destroyed first.
            if (RunRequested()) QTimer::singleShot(0, this, [this] { RunReadAhead(); });
        };
    }
    ShowIdle();
}

void TTovReadWindow::MyPanel1MouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
    if (Button == mbLeft) StartMoving();
}

void TTovReadWindow::ShowIdle() { MacFrame1->ShowBitmap(FIdlePicture); }

void TTovReadWindow::Prepare(int pictureCount, TControl* mainWindow) {
    const std::string& base = UILanguage() == 0 ? MyPanel1->Caption_JP() : MyPanel1->Caption_US();
    SetCaption(base + "(" + std::to_string(pictureCount) + ")");
    StopRequested = false;
    TPoint at{0, 0};
    // The middle of the main window picks the monitor; without a main window the point stays at
    // (0, 0).
    if (mainWindow) at = mainWindow->ClientToScreen({mainWindow->Width() / 2, mainWindow->Height() / 2});
    const TRect area = MonitorWorkAreaAt(at);
    // In a work area ending at (1920, 1040), the 300 x 100 window goes to (1620, 940).
    SetBounds(area.Right - Width(), area.Bottom - Height(), Width(), Height());
}

void TTovReadWindow::ReadStep(TMyPList& list, int index, bool& stop) {
    MacProgress1->SetPosition(index);
    if (index <= 1) FReadCount = 0;
    TThumbProducer& thumbs = list.Thumbs();
    auto show = [&](const TPictInfo& p) {
        // The preview hands over a const record, but making its thumbnail and releasing the slot
        // take a mutable one. The slot is given back as soon as the frame has been handed the
        // bitmap.
        auto& record = const_cast<TPictInfo&>(p);
        if (const TDibBitmap* b = thumbs.EnsureThumbBitmap(record, index)) MacFrame1->ShowBitmap(b);
        thumbs.ReleaseSlot(record);
    };
    TThumbProducer::TPreviewShow preview;
    // The check box is read anew at each step, so a change takes effect with the next picture.
    // RunReadAhead reads it once, at its start.
    if (ChShowImg->Checked()) preview = show;
    if (thumbs.PreReadPict(index, false, preview)) ++FReadCount;
    stop = false;
    Application->ProcessMessages();
}

void TTovReadWindow::PrepareReadAhead(TMyPList& list, int a, int b, int c, TControl* mainWindow) {
    // The list is borrowed and must live until RunReadAhead has ended.
    FList = &list;
    Prepare(static_cast<int>(list.Doc().Table.Picts.size()), mainWindow);
    FCountA = a;
    FCountB = b;
    // The count of missing pixel sizes is reduced to a mode: c = 0 gives 0, c = 5 gives 2.
    FMode = c <= 0 ? 0 : 2;
    FRunRequest = 1;
}

void TTovReadWindow::RunReadAhead() {
    if (!FRunRequest || !FList) return;
    // The request is used up before any messages are pumped, so showing the window again during
    // the run cannot start a second one.
    FRunRequest = 0;
    StopRequested = false;
    // Set before the first pump, so that a close click arriving there becomes a stop request.
    Busy = true;
    Application->ProcessMessages();
    TListProgress progress;
    progress.SetPosition = [this](int i) { MacProgress1->SetPosition(i); };
    progress.Stopped = [this] { return StopRequested; };
    progress.Pump = [] { Application->ProcessMessages(); };
    MacProgress1->SetRange(0, static_cast<int>(FList->Doc().Table.Picts.size()));
    TThumbProducer::TPreviewShow preview;
    if (ChShowImg->Checked())
        preview = [this](const TPictInfo& p) {
            const auto& picts = FList->Doc().Table.Picts;
            // The callback gives a record without its index, so the index is found by comparing
            // addresses. A record outside the table would end up with the table's size as its
            // index.
            int index = 0;
            while (index < static_cast<int>(picts.size()) && picts[size_t(index)].get() != &p) ++index;
            auto& record = const_cast<TPictInfo&>(p);
            if (const TDibBitmap* b = FList->Thumbs().EnsureThumbBitmap(record, index)) MacFrame1->ShowBitmap(b);
            FList->Thumbs().ReleaseSlot(record);
        };
    FList->Thumbs().CompletePictInfo(FCountA > 0, FCountB > 0, &progress, FMode, preview);
    // Must be cleared before Close, because OnCloseQuery refuses to close while Busy is set.
    Busy = false;
    ShowIdle();
    Close();
    // Called after a stopped run as well as after a full one.
    if (OnReadAheadDone) OnReadAheadDone();
}
