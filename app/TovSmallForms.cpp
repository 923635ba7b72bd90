#include "app/TovSmallForms.h"

#include <filesystem>

#include "app/ThumbListHost.h"
#include "base/core/Messages.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MyPanel.h"

TTovShowPict::TTovShowPict(TComponent* owner, IThumbList& folderList) : TForm(owner), FFolderList(folderList) {
    SetName("TovShowPict");
    SetBounds(0, 0, 640, 480);
    NeoPBase1 = new TPanel(this);
    NeoPBase1->SetName("NeoPBase1");
    NeoPBase1->SetParent(this);
    NeoPBase1->SetAlign(alClient);
    NeoPBase1->SetColor(clBlack);
    FNameLabel = new TLabel(this);
    FNameLabel->SetParent(NeoPBase1);
    FNameLabel->SetBounds(8, 8, 600, 20);
    FNameLabel->Font().SetColor(clWhite);
    OnShortCut = [this](TObject* s, std::uint16_t k, TShiftState sh, bool& h) { FormShortCut(s, k, sh, h); };
}

void TTovShowPict::ShowFile(const std::string& file) {
    FFileName = file;
    SetCaption(file);
    FNameLabel->SetCaption(std::filesystem::path(file).filename().string());
    Show();
}

void TTovShowPict::Step(int delta) {
    if (FFolderList.StepCurrent(delta)) ShowFile(FFolderList.CurrentPath());
}

void TTovShowPict::FormShortCut(TObject*, std::uint16_t Key, TShiftState, bool& Handled) {
    if (Key == VK_LEFT || Key == VK_DOWN) {
        Step(-1);
        Handled = true;
    } else if (Key == VK_UP || Key == VK_RIGHT) {
        Step(1);
        Handled = true;
    }
}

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
    ImgPlus->SetVisible(false);
}

void TDragForm::DragStart(const TDibBitmap* thumbnail) {
    ImgPlus->SetVisible(false);
    FBitmap.reset();
    if (!thumbnail || thumbnail->Width() <= 0) return;
    FBitmap = std::make_unique<TBitmap>();
    FBitmap->Assign(*thumbnail);
    FBitmap->SetPixelFormat(pf24bit);
    SetBounds(Left(), Top(), FBitmap->Width(), FBitmap->Height());
}

void TDragForm::DragMove(TPoint p, bool fromFolderList, const TRect& target) {
    SetBounds(p.X - Width() / 2, p.Y - Height() / 2, Width(), Height());
    const TRect r = BoundsRect();
    // Touching edges count as overlapping.
    const bool over = fromFolderList && r.Left <= target.Right && target.Left <= r.Right && r.Top <= target.Bottom &&
                      target.Top <= r.Bottom;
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

TTovReadWindow::TTovReadWindow(TComponent* owner, const std::string& name, bool toolWindow) : TForm(owner) {
    SetName(name);
    SetBorderStyle(toolWindow ? bsToolWindow : bsNone);
    SetFormStyle(fsStayOnTop);
    SetBounds(0, 0, 240, 96);
    MyPanel1 = new TMyPanel(this);
    MyPanel1->SetName("MyPanel1");
    MyPanel1->SetParent(this);
    MyPanel1->SetAlign(alClient);
    MyPanel1->SetCaption_JP("画像情報の読込み");
    MyPanel1->SetCaption_US("Read Image Information");
    MacProgress1 = new TMacProgress(this);
    MacProgress1->SetName("MacProgress1");
    MacProgress1->SetParent(MyPanel1);
    MacProgress1->SetBounds(12, 36, 216, 12);
    ChShowImg = new TMacCheck(this);
    ChShowImg->SetName("ChShowImg");
    ChShowImg->SetParent(MyPanel1);
    ChShowImg->SetBounds(12, 60, 120, 18);
    ChShowImg->SetCaption("画像を表示");
    ChShowImg->SetCaption_US("Show image");
    ChShowImg->SetChecked(true);
    if (toolWindow) {
        BtStop = new TMacButton(this);
        BtStop->SetName("BtStop");
        BtStop->SetParent(MyPanel1);
        BtStop->SetBounds(150, 58, 78, 22);
        BtStop->SetCaption("中止");
        BtStop->SetCaption_US("Stop");
        BtStop->OnClick = [this](TObject*) { StopRequested = true; };
    }
}

void TTovReadWindow::Prepare(int pictureCount, TControl* mainWindow) {
    const std::string& base = UILanguage() == 0 ? MyPanel1->Caption_JP() : MyPanel1->Caption_US();
    SetCaption(base + "(" + std::to_string(pictureCount) + ")");
    StopRequested = false;
    TPoint at{0, 0};
    if (mainWindow) at = mainWindow->ClientToScreen({mainWindow->Width() / 2, mainWindow->Height() / 2});
    const TRect area = MonitorWorkAreaAt(at);
    SetBounds(area.Right - Width(), area.Bottom - Height(), Width(), Height());
}
