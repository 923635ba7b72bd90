#include "app/TovListWindows.h"

#include "app/NeoTov.h"
#include "app/PListThumbs.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/RegistryStore.h"
#include "picturelist/qt/MyPList.h"

TListSetWindow::TListSetWindow(TNeoTov* mainWindow, const std::string& name, const std::string& listName,
                               const std::string& album, int smallTag, int startTag)
    : TForm(mainWindow), FMain(mainWindow) {
    SetName(name);
    SetBorderStyle(bsSizeToolWin);
    Constraints().SetMinWidth(200);
    Constraints().SetMinHeight(200);
    SetBounds(60, 60, 420, 480);
    Font().SetName("ＭＳ Ｐゴシック");
    Font().SetHeight(-12);

    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    auto item = [this](TMenuItem* parent, const std::string& n, const std::string& caption, TNotifyEvent click) {
        auto* i = new TMenuItem(this);
        i->SetName(n);
        i->SetCaption(caption);
        i->OnClick = std::move(click);
        parent->Add(i);
        return i;
    };
    TMenuItem* file = item(&MainMenu1->Items(), "MnFile", "ファイル(&F)", nullptr);
    item(file, "MnQuit", "閉じる", [this](TObject* s) { MnQuitClick(s); });
    TMenuItem* edit = item(&MainMenu1->Items(), "N1", "編集(&E)", nullptr);
    item(edit, "MnCut", "削除", [this](TObject* s) { MnCutClick(s); })->SetShortCut("Ctrl+X");
    item(edit, "MnSelectAll", "すべてを選択", [this](TObject* s) { MnSelectAllClick(s); })->SetShortCut("Ctrl+A");
    TMenuItem* display = item(&MainMenu1->Items(), "MnDisplay", "表示サイズ", nullptr);
    const struct {
        const char* name;
        const char* caption;
        int tag;
        const char* keys;
    } sizes[] = {{"MnLarge", "大", 100, "Ctrl+1"}, {"MnMiddle", "中", 50, "Ctrl+2"}, {"MnSmall", "小", smallTag, "Ctrl+3"}};
    for (const auto& s : sizes) {
        TMenuItem* i = item(display, s.name, s.caption, [this](TObject* sender) { MnLargeClick(sender); });
        i->Tag = s.tag;
        i->SetRadioItem(true);
        i->SetAutoCheck(true);
        i->SetShortCut(s.keys);
        if (s.tag == startTag) i->SetChecked(true);
    }
    MainMenu1->AttachTo(this);

    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetName("StatusBar1");
    StatusBar1->SetParent(this);
    StatusBar1->SetAlign(alBottom);
    StatusBar1->SetHeight(20);
    StatusBar1->Panels().push_back({"", 50});

    FList = std::make_unique<TPListThumbs>(this, listName, mainWindow->Settings().Folders.DataFolder, album,
                                           mainWindow->Skins(), UILanguage());
    TMyPList& list = FList->List();
    list.SetThumbSize(160, 160);
    list.SetMargins(4, 10, 3, 14);
    list.SetColumnType(1);
    list.SetMaxBitmapNum(20);
    list.PicknSelect = true;
    list.EnableWheelSelect = false;
    FList->Place(this, mainWindow);
    FList->SetThumbRatio(startTag);
    list.Workers().OpenMasterList(true);

    mainWindow->ApplyFormLanguage(this);
    mainWindow->ApplySkinTo(this);
    TRect saved;
    if (ReadFormGeometry(Name(), saved) && saved.Width() > 0 && saved.Height() > 0) SetBoundsRect(saved);
}

TListSetWindow::~TListSetWindow() { WriteFormGeometry(Name(), BoundsRect()); }

IThumbList& TListSetWindow::List() { return *FList; }

void TListSetWindow::MnLargeClick(TObject* Sender) {
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) List().SetThumbRatio(static_cast<int>(item->Tag));
}

void TListSetWindow::MnCutClick(TObject*) { List().DeleteSelected(false); }

TTovMaster::TTovMaster(TNeoTov* mainWindow)
    : TListSetWindow(mainWindow, "TovMaster", "MasterThumb", "_@@shell", 0, 50) {}

TTovAlbum::TTovAlbum(TNeoTov* mainWindow) : TListSetWindow(mainWindow, "TovAlbum", "MamaThumb", "_@@photoLS", 1, 100) {
    SetCaption("プロジェクト一覧");
}

void TTovAlbum::MnCutClick(TObject* Sender) {
    if (!ConfirmMessage(this, 73, "")) return;
    TListSetWindow::MnCutClick(Sender);
    SetStatus("");
}
