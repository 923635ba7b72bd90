/*
 * Shows a small dialog while a movie is made and drives the work from a timer. Start resets the
 * texts and arms InitTimer, whose handler runs the passes through the callbacks the owner sets and
 * then closes the window. Progress during a pass is shown through ShowResizeProgress and
 * ShowSaveProgress. Start sets Failed to true, and only a build pass that returns true clears it.
 */
#include "app/TovPublish.h"

#include <string>

#include "base/core/Messages.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MyPanel.h"

TTovPublish::TTovPublish(TComponent* owner) : TForm(owner) {
    SetName("TovPublish");
    SetBorderStyle(bsDialog);
    SetClientWidth(360);
    SetClientHeight(112);
    MyPanel1 = new TMyPanel(this);
    MyPanel1->SetName("MyPanel1");
    MyPanel1->SetParent(this);
    MyPanel1->SetAlign(alClient);
    MyPanel1->SetCaption_JP("フラッシュ作成中");
    MyPanel1->SetCaption_US("Creating flash movie");
    LBMsg = new TLabel(this);
    LBMsg->SetName("LBMsg");
    LBMsg->SetParent(MyPanel1);
    LBMsg->SetBounds(16, 34, 256, 18);
    LBMsg->SetAutoSize(false);
    LBMsg->SetTransparent(true);
    LBCount = new TLabel(this);
    LBCount->SetName("LBCount");
    LBCount->SetParent(MyPanel1);
    LBCount->SetBounds(272, 34, 72, 18);
    LBCount->SetAutoSize(false);
    LBCount->SetTransparent(true);
    LBCount->SetAlignment(taRightJustify);
    PicProg1 = new TMacProgress(this);
    PicProg1->SetName("PicProg1");
    PicProg1->SetParent(MyPanel1);
    PicProg1->SetBounds(16, 58, 328, 12);
    PicProg1->SetVisible(false);
    BtPubStop = new TMacButton(this);
    BtPubStop->SetName("BtPubStop");
    BtPubStop->SetParent(MyPanel1);
    BtPubStop->SetBounds(132, 80, 96, 24);
    BtPubStop->SetCaption("中断する");
    BtPubStop->SetCaption_US("Abort");
    BtPubStop->OnClick = [this](TObject* s) { BtPubStopClick(s); };
    InitTimer = new TTimer(this);
    InitTimer->SetName("InitTimer");
    InitTimer->SetEnabled(false);
    InitTimer->SetInterval(300);
    InitTimer->OnTimer = [this](TObject* s) { InitTimerTimer(s); };
    // Closed before the passes began (the stop button, the window's close box), it runs none.
    OnClose = [this](TObject*, TCloseAction&) { InitTimer->SetEnabled(false); };
}

void TTovPublish::Start(int mode, TControl* mainWindow) {
    FMode = mode;
    // Not made until the passes say so.
    Failed = true;
    LBMsg->SetCaption(GetMessageText(36));
    LBCount->SetCaption("");
    SetCaption(UILanguage() == 0 ? MyPanel1->Caption_JP() : MyPanel1->Caption_US());
    PicProg1->SetVisible(false);
    // Centred by width: a dialog 360 wide over a main window 800 wide at left 100 goes to 100 +
    // 220 = 320. Without a main window the position stays as it was.
    if (mainWindow)
        SetBounds(mainWindow->Left() + (mainWindow->Width() - Width()) / 2, mainWindow->Top() + 120, Width(), Height());
    InitTimer->SetEnabled(true);
}

void TTovPublish::ShowMessageLine(int messageNo) {
    LBMsg->SetCaption(GetMessageText(messageNo));
    LBCount->SetCaption("");
    // Painted at once, since the pass that follows runs on this same thread and would hold up a
    // normal repaint.
    LBMsg->Repaint();
    if (ProcessMessages) ProcessMessages();
}

void TTovPublish::InitTimerTimer(TObject*) {
    Failed = true;
    // One shot: left enabled, the timer could fire again when messages are processed during a pass
    // and start a second run inside the first.
    InitTimer->SetEnabled(false);
    if (FMode == 1) {
        LBMsg->SetCaption(GetMessageText(36));
        // A callback that is not set counts as a failed pass, and a resize pass that returns false
        // skips the build.
        if (RunResizePass && RunResizePass()) {
            ShowMessageLine(37);
            Failed = !(RunBuildPass && RunBuildPass());
        }
    } else {
        ShowMessageLine(37);
        Failed = !(RunBuildPass && RunBuildPass());
    }
    Hide();
    Close();
    // Reported only after the window is closed. A window closed before the timer fired never gets
    // here, so Failed stays true without a report.
    if (Failed && ReportFailure) ReportFailure();
}

void TTovPublish::BtPubStopClick(TObject*) {
    // Closing alone does not end a running pass, which still has to return to InitTimerTimer, so
    // the stop is requested first. Before the passes begin, the OnClose handler disarms the timer.
    if (RequestStop) RequestStop();
    Close();
}

std::string TTovPublish::StageText(TPublishStage stage) {
    const bool jp = UILanguage() == 0;
    switch (stage) {
    case TPublishStage::Resize:
        return GetMessageText(36);
    case TPublishStage::EmbedPictures:
        return jp ? "写真をムービーに入れています..." : "Putting the pictures into the movie...";
    case TPublishStage::CopyPictures:
        return jp ? "写真を出力先にコピーしています..." : "Copying the pictures...";
    case TPublishStage::Write:
        return jp ? "ムービーを書き出しています..." : "Writing the movie...";
    }
    return {};
}

void TTovPublish::ShowStage(TPublishStage stage, int ct, int total) {
    LBMsg->SetCaption(StageText(stage));
    // A total of 0 blanks the count; ct 3 with total 12 shows "3 / 12".
    LBCount->SetCaption(total > 0 ? std::to_string(ct) + " / " + std::to_string(total) : "");
}

void TTovPublish::ShowSaveProgress(int ct, int total) {
    ShowBar(ct, total);
    // After the last picture the movie is compiled and written, which shows no count.
    if (ct >= total) ShowStage(TPublishStage::Write, 0, 0);
    else ShowStage(PicturesEmbedded ? TPublishStage::EmbedPictures : TPublishStage::CopyPictures, ct, total);
}

void TTovPublish::ShowResizeProgress(int ct, int total) {
    ShowBar(ct, total);
    ShowStage(TPublishStage::Resize, ct, total);
}

void TTovPublish::ShowBar(int ct, int total) {
    // The first call sets the range: with 3 pictures, ct 1 shows the bar with maximum 3, ct 2
    // moves it and ct 3 hides it. A single picture shows and hides it within one call.
    if (ct <= 1) {
        PicProg1->SetVisible(true);
        PicProg1->SetPMax(total);
    }
    PicProg1->SetPosition(ct);
    if (ct >= total) PicProg1->SetVisible(false);
}
