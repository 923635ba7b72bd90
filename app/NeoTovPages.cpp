// The main window's pages: their controls, switching, the status texts and the layout rules.
#include <algorithm>

#include "app/DialogControls.h"
#include "app/NeoTov.h"
#include "app/PListThumbs.h"
#include "app/SizeComboBox.h"
#include "app/ToolIcons.h"
#include "app/TovSmallForms.h"
#include "base/core/Messages.h"
#include "base/core/Paths.h"
#include "base/qt/FolderTree.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/ShadowLabel.h"
#include "picturelist/qt/MyPList.h"

namespace {

TPanel* Bar(TNeoTov* owner, TWinControl* parent, const std::string& name, TAlign align, int size) {
    auto* p = new TPanel(owner);
    p->SetName(name);
    p->SetParent(parent);
    p->SetAlign(align);
    if (align == alTop || align == alBottom)
        p->SetHeight(size);
    else
        p->SetWidth(size);
    p->SetBevelOuter(bvNone);
    p->SetColor(RGB(222, 228, 238));
    return p;
}

}  // namespace

void TNeoTov::BuildTopBar() {
    TopPnl = new TBlackPanel(this);
    TopPnl->SetName("TopPnl");
    TopPnl->SetParent(this);
    TopPnl->SetAlign(alTop);
    TopPnl->SetHeight(32);
    TopPnl->Use32HeightRSC = true;
    const struct {
        const char* name;
        const char* jp;
        const char* us;
    } steps[] = {{"LBtPhoto", "1. 画像選択", "1. Select photos"},
                 {"LBtTheme", "2. ひな形選択 ", "2. Select theme"},
                 {"LBtPublish", "3. フラッシュ作成", "3. Create movie"}};
    for (int i = 0; i < 3; ++i) {
        auto* b =
            PlaceCaptioned<TMacAButton>(this, TopPnl, steps[i].name, Bounds(0, 5, 160, 22), steps[i].jp, steps[i].us);
        b->Tag = i;
        b->SetCheckMode(true);
        b->SetAlignBitmap(false);
        b->SetWidth(160);
        b->SetParentFont(false);
        b->Font().SetSize(9);
        b->SetTabStop(true);
        b->OnClick = [this](TObject* s) { LBtPhotoClick(s); };
        b->OnEnter = [this, b](TObject*) { LBtPhotoEnter(b); };
        FStepButtons[i] = b;
    }
    for (int i = 0; i < 2; ++i) {
        FIcons.push_back(MakeToolIcon("\u25B6", RGB(70, 90, 140), 17));
        FGapIcons[i] =
            PlaceMacIcon(this, TopPnl, "MtSkima" + std::to_string(i), Bounds(0, 7, 17, 17), FIcons.back().get());
    }
    TopPnl->OnResize = [this](TObject* s) { TopPnlResize(s); };
}

void TNeoTov::BuildPhotoPage() {
    TPanel* page = FPages[pgPhoto];
    MyShell1 = new TMyShell(this);
    MyShell1->SetName("MyShell1");
    MyShell1->SetParent(page);
    MyShell1->SetAlign(alLeft);
    MyShell1->SetWidth(380);
    MyShell1->OnSelectFolder = [this](TMyShell* s, const std::string& f, TFolderNode* n) {
        MyShell1SelectFolder(s, f, n);
    };
    MyShell1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        MyShell1MouseDown(s, b, sh, x, y);
    };

    PnlPhoto0 = Bar(this, page, "PnlPhoto0", alClient, 0);
    PnlPhoto0->OnResize = [this](TObject* s) { PnlPhoto0Resize(s); };
    PnlPhoto1 = Bar(this, PnlPhoto0, "PnlPhoto1", alTop, 300);
    TPanel* tools = Bar(this, PnlPhoto1, "PnlThumbTools", alTop, 34);
    const struct {
        TMacIcon** field;
        const char* name;
        const char* symbol;
        const char* hintJp;
        const char* hintUs;
    } icons[] = {{&MtUpper, "MtUpper", "\u2191", "上のフォルダ", "Parent folder"},
                 {nullptr, "MtPicPrev", "\u25C0", "前のフォルダ", "Previous folder"},
                 {nullptr, "MtPicNext", "\u25B6", "次のフォルダ", "Next folder"},
                 {nullptr, "MtRefreshThumb", "\u21BB", "最新の状態にする", "Refresh"},
                 {&MtSortPop, "MtSortPop", "\u2195", "並べ替え", "Sort"},
                 {&MtCalendarOn, "MtCalendarOn", "\u25A6", "カレンダー", "Calendar"},
                 {&MtOpen, "MtOpen", "\u25CE", "画像を表示", "Show the picture"}};
    int x = 6;
    for (const auto& ic : icons) {
        FIcons.push_back(MakeToolIcon(ic.symbol, RGB(64, 96, 160)));
        auto* icon = PlaceMacIcon(this, tools, ic.name, Bounds(x, 5, 24, 24), FIcons.back().get());
        icon->Hint_JP = ic.hintJp;
        icon->Hint_US = ic.hintUs;
        if (ic.field) *ic.field = icon;
        x += 28;
    }
    MtSortPop->OnClick = [this](TObject* s) { MtSortPopClick(s); };
    MtCalendarOn->OnClick = [this](TObject*) { SetCalendar(!FCalendarOn); };
    MtOpen->OnClick = [this](TObject*) {
        if (FTovShowPict && !FMacThumb->CurrentPath().empty()) FTovShowPict->ShowFile(FMacThumb->CurrentPath());
    };
    MtUpper->OnClick = [this](TObject*) {
        if (!FCurrentFolder.empty()) ShowFolder(GetParentFolder(ExcludeTrailingPathDelimiter(FCurrentFolder)));
    };
    // The page's buttons take the size of their skin.
    BtAdd = PlaceCaptioned<TMacButton>(this, tools, "BtAdd", Bounds(x + 4, 6, 60, 22), "追加", "Add");
    BtAdd->OnClick = [this](TObject* s) { BtAddClick(s); };
    BtAddAll = PlaceCaptioned<TMacButton>(this, tools, "BtAddAll", Bounds(x + 68, 6, 72, 22), "全て追加", "Add all");
    BtAddAll->OnClick = [this](TObject* s) { BtAddAllClick(s); };

    FFolderThumbs = std::make_unique<TPListThumbs>(this, "MacThumb", FSettings.Folders.DataFolder, "_@@shell", FSkins,
                                                   UILanguage());
    TMyPList& folderList = FFolderThumbs->List();
    FFolderThumbs->Place(PnlPhoto1, this);
    folderList.OnDblClick = [this](TObject* s) { BtAddClick(s); };
    FFolderThumbs->OnListChanged = [this] { UpdateAddButtons(); };
    FMacThumb = FFolderThumbs.get();
    SubMacThumb = PlaceControl<TPanel>(this, &folderList, "SubMacThumb", 20, 40, 260, 28);
    SubMacThumb->SetCaption("表示できる画像がありません。");
    SubMacThumb->SetBevelOuter(bvNone);
    SubMacThumb->SetColor(clWhite);

    PnlPrj = Bar(this, PnlPhoto0, "PnlPrj", alClient, 0);
    TPanel* prjTools = Bar(this, PnlPrj, "PnlPrjTools", alTop, 34);
    LBCurPrj = PlaceControl<TLabel>(this, prjTools, "LBCurPrj", 8, 10, 118, 16);
    LBCurPrj->SetAutoSize(false);
    LBCurPrj->SetTransparent(true);
    x = 130;
    const struct {
        TMacIcon** field;
        const char* name;
        const char* symbol;
        int tag;
    } prjIcons[] = {
        {&MtSortPhoto, "MtSortPhoto", "\u2195", 0}, {&MtRotL, "MtRotL", "\u21B6", 6}, {&MtRotR, "MtRotR", "\u21B7", 8}};
    for (const auto& ic : prjIcons) {
        FIcons.push_back(MakeToolIcon(ic.symbol, RGB(64, 96, 160)));
        auto* icon = PlaceMacIcon(this, prjTools, ic.name, Bounds(x, 5, 24, 24), FIcons.back().get());
        icon->Tag = ic.tag;
        *ic.field = icon;
        x += 28;
    }
    MtSortPhoto->OnClick = [this](TObject* s) { MtSortPopClick(s); };
    MtRotL->OnClick = [this](TObject* s) { MtRotLClick(s); };
    MtRotR->OnClick = [this](TObject* s) { MtRotLClick(s); };
    BtEdit = PlaceCaptioned<TMacButton>(this, prjTools, "BtEdit", Bounds(x + 4, 6, 60, 22), "編集", "Edit");
    BtEdit->OnClick = [this](TObject* s) { BtEditClick(s); };
    BtDel = PlaceCaptioned<TMacButton>(this, prjTools, "BtDel", Bounds(x + 68, 6, 60, 22), "削除", "Delete");
    BtDel->OnClick = [this](TObject* s) { BtDelClick(s); };

    FProjectThumbs = std::make_unique<TPListThumbs>(this, "PhotoLS", FSettings.Folders.DataFolder, "_@@photoLS", FSkins,
                                                    UILanguage());
    TMyPList& projectList = FProjectThumbs->List();
    FProjectThumbs->Place(PnlPrj, this);
    FProjectThumbs->OnListChanged = [this] { PhotoLSShowNewList(); };
    projectList.OnPictSelect = [this](TObject* s, int id, const std::string& f, const std::string& d, PPictInfo& p) {
        PhotoLSPictSelect(s, id, f, d, p);
    };
    projectList.OnResize = [this](TObject*) {
        if (SubPhotoLS) PhotoLSShowNewList();
    };
    FPhotoLS = FProjectThumbs.get();
    SubPhotoLS = PlaceControl<TPanel>(this, &projectList, "SubPhotoLS", 20, 20, 420, 40);
    SubPhotoLS->SetBevelOuter(bvNone);
    SubPhotoLS->SetColor(clWhite);
    LbNoPhoto = PlaceControl<TLabel>(this, SubPhotoLS, "LbNoPhoto", 8, 4, 404, 48);
    LbNoPhoto->SetAutoSize(false);
    LbNoPhoto->SetWordWrap(true);
    LbNoPhoto->SetTransparent(true);
    LBSortMenu = PlaceControl<TLabel>(this, prjTools, "LBSortMenu", 0, 0, 0, 0);
    LBSortMenu->SetVisible(false);
    LBSortMenu->SetCaption(
        "作成(撮影)日+更新日時+作成月+作成年+フォルダ+名前+サイズ+画像サイズ+"
        "重要度+カメラ名+メーカ名+ファイル種別(EXIFを区別)+"
        "ファイル種別(EXIFを区別しない)+アクセス回数+重複画像+キーワード+-+"
        "ソートしない");
}

void TNeoTov::SetPage(int index) {
    FCurrentPage = index;
    for (size_t i = 0; i < FPages.size(); ++i) FPages[i]->SetVisible(static_cast<int>(i) == index);
    for (int i = 0; i < 3; ++i) FStepButtons[i]->SetChecked(i == index);
    if (index == pgPhoto) {
        if (Visible()) FStepButtons[0]->SetFocus();
    } else if (index == pgPublish) {
        if (Visible()) BtFlash->SetFocus();
    }
    if (index == pgTheme) EnsureThemeBrowser();
    // Deleting needs a user theme folder listed beside the program's.
    SetMenuEnabled("MnDeleteTemplate", index == pgTheme && FThemeThumbs->List().Doc().Table.Dirs.size() > 1);
    ShowStepStatus();
}

void TNeoTov::ShowStepStatus() {
    const int messages[] = {32, 33, 34};
    SetStatusText(1, FCreationDone ? messages[std::clamp(FCurrentPage, 0, 2)] : 42, "");
}

void TNeoTov::SetStatusText(int panel, int messageNo, const std::string& text) {
    Stat1->SetPanelText(panel, messageNo >= 0 ? GetMessageText(messageNo) : text);
}

std::string TNeoTov::StatusText(int panel) const { return Stat1->Panels().at(static_cast<size_t>(panel)).Text; }

void TNeoTov::LBtPhotoClick(TObject* Sender) {
    if (auto* c = dynamic_cast<TComponent*>(Sender)) SetPage(static_cast<int>(c->Tag));
}

void TNeoTov::LBtPhotoEnter(TObject* Sender) {
    int messageNo = -1;
    for (int i = 0; i < 3; ++i)
        if (Sender == FStepButtons[i]) messageNo = 98 + i;
    SetStatusText(1, messageNo, "");
}

void TNeoTov::TopPnlResize(TObject*) {
    const int w = FStepButtons[0]->Width(), g = FGapIcons[0]->Width();
    int x = (TopPnl->Width() - 3 * w - 2 * g - 24) / 2;
    for (int i = 0; i < 3; ++i) {
        FStepButtons[i]->SetLeft(x);
        if (i < 2) {
            FGapIcons[i]->SetLeft(x + w + 6);
            x += w + g + 12;
        }
    }
}

void TNeoTov::PnlPhoto0Resize(TObject*) {
    // The project list keeps at least 160 pixels below the folder panel.
    if (PnlPhoto0->Height() - PnlPhoto1->Height() < 160) PnlPhoto1->SetHeight(std::max(0, PnlPhoto0->Height() - 160));
}
