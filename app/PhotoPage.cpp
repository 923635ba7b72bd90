// The pictures page: building it, the folder tree, the folder list and the project list working
// together, the drags from one list to the other and the picture editor.
#include "app/PhotoPage.h"

#include <algorithm>
#include <filesystem>

#include "app/CamView.h"
#include "app/DialogControls.h"
#include "app/PListThumbs.h"
#include "app/PageHost.h"
#include "app/ToolIcons.h"
#include "app/TovForms.h"
#include "app/TovListWindows.h"
#include "app/TovSmallForms.h"
#include "app/core/TovSettings.h"
#include "base/core/FileOps.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/PathGuard.h"
#include "base/core/Paths.h"
#include "base/core/ProtectedFolders.h"
#include "base/core/TextUtils.h"
#include "picturelist/qt/FolderTree.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MacSlider.h"
#include "controls/qt/NeoBlue.h"
#include "controls/qt/NeoGradPanel.h"
#include "controls/qt/ChildSkinning.h"
#include "pictinfo/core/PictInfo.h"
#include "picturelist/qt/MyPList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

namespace {

// A panel of the page's colour along one side of its parent.
TPanel* Bar(TComponent* owner, TWinControl* parent, const std::string& name, TAlign align, int size) {
    auto* p = PlaceControl<TPanel>(owner, parent, name);
    p->SetAlign(align);
    if (align == alTop || align == alBottom) p->SetHeight(size);
    else p->SetWidth(size);
    p->SetBevelOuter(bvNone);
    p->SetColor(RGB(222, 228, 238));
    return p;
}

}  // namespace

bool IsListedPictureFile(const std::string& path) { return GetPictKindByName(path) < 253; }

TPhotoPage::TPhotoPage(IPageHost& host, IShownFolder& folders, TTovForms& forms, TPanel& page)
    : FHost(host), FFolders(folders), FForms(forms), FWindow(host.Form()), FPage(page), FSettings(host.Settings()) {}

TPhotoPage::~TPhotoPage() {
    // The tree outlives the page: it lets go of the page's bar and services.
    if (MyShell1) {
        MyShell1->SetNetProgress(nullptr);
        MyShell1->SetChildSkinHooks(nullptr);
    }
}

void TPhotoPage::Build() {
    AddCommands();
    BuildFolderTree();
    BuildFolderList();
    BuildProjectList();
    BuildSizeSliders();
    BuildShellPopup();
    PopThumbJump = new TPopupMenu(&FWindow);
    PopThumbJump->SetName("PopThumbJump");
    PopPhotoJump = new TPopupMenu(&FWindow);
    PopPhotoJump->SetName("PopPhotoJump");
    BuildListMenus();
    PopSort = new TPopupMenu(&FWindow);
    PopSort->SetName("PopSort");
    // Nothing to add or to work on until the lists have pictures.
    UpdateProjectButtons(false);
    for (TMacButton* b : {BtAdd, BtAddAll}) b->SetEnabled(false);
    for (const char* n : {"MnAdd", "MnAddAsNew", "MnAddAllAsNew"}) FHost.SetMenuEnabled(n, false);
}

void TPhotoPage::BuildFolderList() {
    PnlPhoto0 = Bar(&FWindow, &FPage, "PnlPhoto0", alClient, 0);
    PnlPhoto0->OnResize = [this](TObject* s) { PnlPhoto0Resize(s); };
    PnlPhoto1 = Bar(&FWindow, PnlPhoto0, "PnlPhoto1", alTop, 300);
    SplitLists = PlaceControl<TNeoSplitter>(&FWindow, PnlPhoto0, "SplitLists");
    SplitLists->SetAlign(alTop);
    SplitLists->SetHeight(7);
    SplitLists->SetTop(PnlPhoto1->Top() + PnlPhoto1->Height());
    SplitLists->SetMinSize(100);
    TPanel* tools = Bar(&FWindow, PnlPhoto1, "PnlThumbTools", alTop, 34);
    const struct {
        TMacIcon** field;
        const char* name;
        const char* symbol;
        const char* hintJp;
        const char* hintUs;
    } icons[] = {{&MtUpper, "MtUpper", "\u2191", "上のフォルダ", "Parent folder"},
                 {&MtPicPrev, "MtPicPrev", "\u25C0", "前のフォルダ", "Previous folder"},
                 {&MtPicNext, "MtPicNext", "\u25B6", "次のフォルダ", "Next folder"},
                 {&MtRefreshThumb, "MtRefreshThumb", "\u21BB", "最新の状態にする", "Refresh"},
                 {&MtSortPop, "MtSortPop", "\u2195", "並べ替え", "Sort"},
                 {&MtCalendarOn, "MtCalendarOn", "\u25A6", "カレンダー", "Calendar"},
                 {&MtOpen, "MtOpen", "\u25CE", "画像を表示", "Show the picture"}};
    int x = 6;
    for (const auto& ic : icons) {
        FIcons.push_back(MakeToolIcon(ic.symbol, RGB(64, 96, 160)));
        auto* icon = PlaceMacIcon(&FWindow, tools, ic.name, Bounds(x, 5, 24, 24), FIcons.back().get());
        icon->Hint_JP = ic.hintJp;
        icon->Hint_US = ic.hintUs;
        if (ic.field) *ic.field = icon;
        x += 28;
    }
    MtSortPop->OnClick = [this](TObject* s) { MtSortPopClick(s); };
    MtCalendarOn->OnClick = [this](TObject* s) { MtCalendarOnClick(s); };
    MtOpen->OnClick = [this](TObject* s) { MnShowPictClick(s); };
    MtUpper->OnClick = [this](TObject* s) { MtUpperClick(s); };
    MtPicPrev->OnClick = [this](TObject* s) { MtPicPrevClick(s); };
    MtPicNext->OnClick = [this](TObject* s) { MtPicNextClick(s); };
    MtRefreshThumb->OnClick = [this](TObject* s) { MtRefreshThumbClick(s); };
    // The page's buttons take the size of their skin.
    BtAdd = PlaceCaptioned<TMacButton>(&FWindow, tools, "BtAdd", Bounds(x + 4, 6, 60, 22), "追加", "Add");
    BtAdd->OnClick = [this](TObject* s) { BtAddClick(s); };
    BtAddAll = PlaceCaptioned<TMacButton>(&FWindow, tools, "BtAddAll",
                                          Bounds(BtAdd->Left() + BtAdd->Width() + 4, 6, 72, 22), "全て追加", "Add all");
    BtAddAll->OnClick = [this](TObject* s) { BtAddAllClick(s); };
    MtSingleColumn = PlaceControl<TMacIconCheck>(&FWindow, tools, "MtSingleColumn", Bounds(x + 148, 5, 24, 24));
    MtSingleColumn->SetPictIcon(Icon("\u2261", RGB(64, 96, 160), 24));
    MtSingleColumn->AutoMakeMask = true;
    MtSingleColumn->IndexGroup = 11;
    MtSingleColumn->Hint_JP = "一列表示";
    MtSingleColumn->Hint_US = "One column";
    MtSingleColumn->OnClick = [this](TObject* s) { MtSingleColumnClick(s); };

    FFolderThumbs = std::make_unique<TPListThumbs>(&FWindow, "MacThumb", FSettings.Folders.DataFolder, "_@@shell",
                                                   FHost.Skins(), UILanguage());
    TMyPList& folderList = FFolderThumbs->List();
    FFolderThumbs->Place(PnlPhoto1, &FWindow);
    folderList.OnDblClick = [this](TObject* s) { MacThumbDblClick(s); };
    FFolderThumbs->OnListChanged = [this] { UpdateAddButtons(); };
    FMacThumb = FFolderThumbs.get();
    SubMacThumb = PlaceControl<TPanel>(&FWindow, &folderList, "SubMacThumb", 20, 40, 260, 28);
    SubMacThumb->SetBevelOuter(bvNone);
    SubMacThumb->SetColor(clWhite);
    SubMacThumb->SetHeight(64);
    // The hint goes before the first entries are drawn; it comes back when a list is ready empty.
    folderList.OnEmptinessChanged = [this](TObject*) {
        if (FMacThumb->Count() > 0) SubMacThumb->SetVisible(false);
    };
    // The hint's picture goes up a folder.
    MtNoThumb =
        PlaceMacIcon(&FWindow, SubMacThumb, "MtNoThumb", Bounds(4, 4, 24, 24), Icon("\u2191", RGB(120, 140, 170), 24));
    MtNoThumb->OnClick = [this](TObject* s) { MtUpperClick(s); };
}

void TPhotoPage::BuildProjectList() {
    PnlPrj = Bar(&FWindow, PnlPhoto0, "PnlPrj", alClient, 0);
    TPanel* prjTools = PnlPrjTools = Bar(&FWindow, PnlPrj, "PnlPrjTools", alTop, 34);
    // The project's name follows its tools (LayOutToolBars), so that a long name pushes none away.
    LBCurPrj = PlaceControl<TLabel>(&FWindow, prjTools, "LBCurPrj", 8, 10, 118, 16);
    LBCurPrj->SetAutoSize(false);
    LBCurPrj->SetTransparent(true);
    int x = 8;
    const struct {
        TMacIcon** field;
        const char* name;
        const char* symbol;
        int tag;
    } prjIcons[] = {
        {&MtSortPhoto, "MtSortPhoto", "\u2195", 0}, {&MtRotL, "MtRotL", "\u21B6", 6}, {&MtRotR, "MtRotR", "\u21B7", 8}};
    for (const auto& ic : prjIcons) {
        FIcons.push_back(MakeToolIcon(ic.symbol, RGB(64, 96, 160)));
        auto* icon = PlaceMacIcon(&FWindow, prjTools, ic.name, Bounds(x, 5, 24, 24), FIcons.back().get());
        icon->Tag = ic.tag;
        *ic.field = icon;
        x += 28;
    }
    MtSortPhoto->OnClick = [this](TObject* s) { MtSortPopClick(s); };
    MtRotL->OnClick = [this](TObject* s) { MtRotLClick(s); };
    MtRotR->OnClick = [this](TObject* s) { MtRotLClick(s); };
    BtEdit = PlaceCaptioned<TMacButton>(&FWindow, prjTools, "BtEdit", Bounds(x + 4, 6, 60, 22), "編集", "Edit");
    BtEdit->OnClick = [this](TObject* s) { BtEditClick(s); };
    BtDel = PlaceCaptioned<TMacButton>(&FWindow, prjTools, "BtDel",
                                       Bounds(BtEdit->Left() + BtEdit->Width() + 4, 6, 60, 22), "削除", "Delete");
    BtDel->OnClick = [this](TObject* s) { BtDelClick(s); };

    FProjectThumbs = std::make_unique<TPListThumbs>(&FWindow, "PhotoLS", FSettings.Folders.DataFolder, "_@@photoLS",
                                                    FHost.Skins(), UILanguage());
    TMyPList& projectList = FProjectThumbs->List();
    FProjectThumbs->Place(PnlPrj, &FWindow);
    FProjectThumbs->OnListChanged = [this] { PhotoLSShowNewList(); };
    projectList.OnPictSelect = [this](TObject* s, int id, const std::string& f, const std::string& d, PPictInfo& p) {
        PhotoLSPictSelect(s, id, f, d, p);
    };
    projectList.OnResize = [this](TObject* s) { PhotoLSResize(s); };
    FPhotoLS = FProjectThumbs.get();
    // Pictures moved inside the project list carry a badge with their count.
    auto* badge = PlaceControl<TImage>(&FWindow, PnlPrj, "ImgPrjDrag", Bounds(0, 0, 10, 10));
    badge->SetVisible(false);
    InitDragPanel(projectList.DragPanel(), badge, &projectList, &projectList);
    SubPhotoLS = PlaceControl<TPanel>(&FWindow, &projectList, "SubPhotoLS", 20, 20, 420, 40);
    SubPhotoLS->SetBevelOuter(bvNone);
    SubPhotoLS->SetColor(clWhite);
    LbNoPhoto = PlaceControl<TLabel>(&FWindow, SubPhotoLS, "LbNoPhoto", 8, 4, 404, 48);
    LbNoPhoto->SetAutoSize(false);
    LbNoPhoto->SetWordWrap(true);
    LbNoPhoto->SetTransparent(true);
    MtNoPhoto =
        PlaceMacIcon(&FWindow, SubPhotoLS, "MtNoPhoto", Bounds(8, 4, 24, 24), Icon("\u2193", RGB(120, 140, 170), 24));
    LBSortMenu = PlaceControl<TLabel>(&FWindow, prjTools, "LBSortMenu", 0, 0, 0, 0);
    LBSortMenu->SetVisible(false);
    LBSortMenu->SetCaption(
        "作成(撮影)日+更新日時+作成月+作成年+フォルダ+名前+サイズ+画像サイズ+"
        "重要度+カメラ名+メーカ名+ファイル種別(EXIFを区別)+"
        "ファイル種別(EXIFを区別しない)+アクセス回数+重複画像+キーワード+-+"
        "ソートしない");
}

void TPhotoPage::UpdateAddButtons() {
    const bool any = FMacThumb->PictureCount() > 0;
    SubMacThumb->SetVisible(FMacThumb->Count() == 0);
    BtAdd->SetEnabled(any);
    BtAddAll->SetEnabled(any);
    for (const char* n : {"MnAdd", "MnAddAsNew", "MnAddAllAsNew"}) FHost.SetMenuEnabled(n, any);
}

void TPhotoPage::PhotoLSShowNewList() {
    const bool empty = FPhotoLS->Count() == 0;
    // The hint covers the empty list's width.
    TWinControl* list = FPhotoLS->Control();
    SubPhotoLS->SetBounds(12, 12, std::max(100, list->Width() - 24), SubPhotoLS->Height());
    SubPhotoLS->SetVisible(empty);
    if (empty) MtNoPhoto->SetVisible(list->Height() > 100);
    LbNoPhoto->SetLeft(MtNoPhoto->Visible() ? 38 : 8);
    LbNoPhoto->SetWidth(SubPhotoLS->Width() - LbNoPhoto->Left() - 8);
    // The hint grows to hold its wrapped lines.
    TCanvas measure;
    measure.Font().Assign(LbNoPhoto->Font());
    TRect lines = Rect(0, 0, LbNoPhoto->Width(), 0);
    measure.DrawText(LbNoPhoto->Caption(), lines, DT_EXPANDTABS | DT_WORDBREAK | DT_CALCRECT);
    LbNoPhoto->SetHeight(std::max(48, lines.Height() + 2));
    SubPhotoLS->SetHeight(LbNoPhoto->Top() + LbNoPhoto->Height() + 4);
    UpdateProjectButtons(FPhotoLS->PictureCount() > 0);
    const std::string name = FPhotoLS->ListName();
    const std::string text = name.empty() || name == "@@workset" ? GetMessageText(71) : MessageTextWith(70, name);
    FHost.SetStatusText(0, -1, text);
    LBCurPrj->SetCaption(text);
    LayOutToolBars();
}

void TPhotoPage::UpdateProjectButtons(bool on) {
    for (TControl* c : std::initializer_list<TControl*>{BtEdit, BtDel, MtRotL, MtRotR}) c->SetEnabled(on);
    for (const char* n : {"MnSavePrj", "MnSavePrjAs", "MnMakeTemplate", "MnCut", "MnSelPrjAll", "MnClearNonExists"})
        FHost.SetMenuEnabled(n, on);
}

void TPhotoPage::BtAddClick(TObject*) {
    SubPhotoLS->SetVisible(false);
    AddPathsToProject(FMacThumb->SelectedPaths(true));
}

void TPhotoPage::BtAddAllClick(TObject* Sender) {
    FMacThumb->SelectAll();
    BtAddClick(Sender);
}

void TPhotoPage::AddPathsToProject(const std::vector<std::string>& paths) {
    const int result = FPhotoLS->AddPaths(paths);
    if (result == 1) FHost.SetStatusText(1, 54, "");
    if (result == 2) FHost.SetStatusText(1, 55, "");
    FProjectThumbs->List().Thumbs().ReadAllExif();
    ResortProject();
    PhotoLSShowNewList();
}

void TPhotoPage::ResortProject() {
    if (FPhotoLS->SortKey() != 0)
        FPhotoLS->SetSort(FPhotoLS->SortKey(), FPhotoLS->SortAscend(), FPhotoLS->SortGrouped());
    else ApplySort(*FPhotoLS, 0, !MnAscend || MnAscend->Checked());
}

void TPhotoPage::BtDelClick(TObject*) {
    FPhotoLS->DeleteSelected(true);
    PhotoLSShowNewList();
}

void TPhotoPage::MtRotLClick(TObject* Sender) {
    if (auto* c = dynamic_cast<TComponent*>(Sender)) FPhotoLS->RotateSelected(static_cast<int>(c->Tag));
}

void TPhotoPage::WireLists() {
    TMyPList& folders = FFolderThumbs->List();
    FFolderThumbs->OnListSorted = [this] { MacThumbSorted(); };
    TListWorkers& folderWorkers = folders.Workers();
    folderWorkers.OnStartLSThread = [this](void*) { MacThumbStartLSThread(); };
    folderWorkers.OnPreRead = [this](void*, int id, bool& endFlag) { MacThumbPreRead(id, endFlag); };
    folderWorkers.OnShowNewList = [this](void*) { MacThumbShowNewList(); };
    folderWorkers.OnProgressSet = [this](void*, bool flag) { MacThumbProgressSet(flag); };
    folderWorkers.OnNamesRefused = [this](void*, const std::vector<std::string>& paths) {
        FRefusedText = RefusedNamesText(paths);
    };
    const auto threadDone = folders.OnThreadDone;
    folders.OnThreadDone = [this, threadDone](TObject* s) {
        if (threadDone) threadDone(s);
        MacThumbThreadDone();
    };
    folders.OnPreSortForCal = [this](TObject*, bool& sorted) { MacThumbPreSortForCal(sorted); };
    folders.OnFolderSelect = [this](TObject*, int id, const std::string& file, const std::string& dir, PPictInfo&) {
        MacThumbFolderSelect(IncludeTrailingPathDelimiter(dir) + file, id);
    };
    folders.Data().OnMasterUpdated = [this](TMyPictList& l, int code, const std::string& path, TPickedKeyData& key) {
        MacThumbMasterUpdated(l, code, path, key);
    };

    TMyPList& project = FProjectThumbs->List();
    FProjectThumbs->OnListSorted = [this] { PhotoLSSorted(); };
    project.Data().OnMasterUpdated = [this](TMyPictList& l, int code, const std::string& path, TPickedKeyData& key) {
        PhotoLSMasterUpdated(l, code, path, key);
    };
    project.Data().OnChangeHeader = [this](TMyPictList& l) { PhotoLSChangeHeader(l); };
    project.OnDeleteFile = [this](TObject* s, const std::string& path, PPictInfo& record) {
        PhotoLSDeleteFile(s, path, record);
    };

    for (TMyPList* list : {&folders, &project}) {
        list->OnNeoDragStart = [this](TObject* s, const TDibBitmap& bmp, TPoint p) { MacThumbNeoDragStart(s, bmp, p); };
        list->OnNeoDragMove = [this](TObject* s, TPoint p) { MacThumbNeoDragMove(s, p); };
        list->OnNeoDragEnd = [this](TObject* s, TPoint p, const std::vector<std::string>& files, bool& handled) {
            MacThumbNeoDragEnd(s, p, files, handled);
        };
    }
}

void TPhotoPage::ListMasterUpdated(TListSetWindow* window, TMyPictList& list, int code, const std::string& path,
                                   TPickedKeyData& key) {
    if (window) window->MasterUpdated(nullptr, code, path, key);
    else if (list.MasterList) list.MasterList->UpdateMasterEntry(code, path, key);
}

void TPhotoPage::MacThumbSorted() {
    UpdateAddButtons();
    FFolderThumbs->List().FillGroupPopupMenu(*PopThumbJump, 0);
    TMenuItem& jump = PopThumbJump->Items();
    for (int i = 0; i < jump.Count(); ++i) jump.Items(i)->OnClick = [this](TObject* s) { MnSortJumpClick(s); };
}

void TPhotoPage::PhotoLSSorted() {
    FProjectThumbs->List().FillGroupPopupMenu(*PopPhotoJump, 0);
    TMenuItem& jump = PopPhotoJump->Items();
    for (int i = 0; i < jump.Count(); ++i) jump.Items(i)->OnClick = [this](TObject* s) { MnPhotoJumpClick(s); };
    PhotoLSShowNewList();
}

void TPhotoPage::MacThumbStartLSThread() { EnableListTools(false); }

void TPhotoPage::MacThumbFolderSelect(const std::string& folder, int) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        ShowMessageText(&FWindow, -1,
                        ExcludeTrailingPathDelimiter(folder) +
                            (UILanguage() == 0 ? " にアクセスできません。" : " cannot be accessed."));
        return;
    }
    MyShell1->ClearSelection();
    FFolders.ShowFolder(ExcludeTrailingPathDelimiter(folder));
}

void TPhotoPage::MacThumbNeoDragStart(TObject*, const TDibBitmap& bmp, TPoint) {
    if (TDragForm* drag = FForms.DragWindow()) drag->DragStart(&bmp);
}

void TPhotoPage::MacThumbNeoDragMove(TObject* Sender, TPoint APos) {
    TDragForm* drag = FForms.DragWindow();
    if (!drag) return;
    TWinControl* project = FPhotoLS->Control();
    const TPoint origin = project->ClientToScreen({0, 0});
    const TRect target = Bounds(origin.X, origin.Y, project->Width(), project->Height());
    drag->DragMove(APos, Sender == static_cast<TObject*>(FMacThumb->Control()), target);
}

void TPhotoPage::MacThumbNeoDragEnd(TObject* Sender, TPoint, const std::vector<std::string>& LSFiles, bool& Handled) {
    TDragForm* drag = FForms.DragWindow();
    if (!drag || !drag->DragEnd()) return;
    // Only the folder list's drags reach here accepted.
    if (Sender != static_cast<TObject*>(FMacThumb->Control())) return;
    Handled = true;
    std::vector<std::string> pictures;
    for (const std::string& f : LSFiles)
        if (IsListedPictureFile(f)) pictures.push_back(f);
    SubPhotoLS->SetVisible(false);
    AddPathsToProject(pictures);
}

void TPhotoPage::OpenListSet(const std::string& path) {
    TMyPList& list = FFolderThumbs->List();
    if (list.Workers().OpenListFile(path, false)) list.ResizeNow();
}

bool TPhotoPage::OpenProjectList(const std::string& albumPath) {
    FProjectThumbs->SaveBeforeMaster();
    TMyPList& list = FProjectThumbs->List();
    if (!list.Workers().OpenListFile(albumPath, false)) return false;
    PhotoLSShowNewList();
    return true;
}

void TPhotoPage::SelectListFoldersInTree() {
    TMyPictList& data = FFolderThumbs->List().Data();
    std::vector<std::string> folders;
    for (size_t i = 0; i < data.Doc.Table.Dirs.size(); ++i) folders.push_back(data.GetDir(static_cast<int>(i)));
    MyShell1->SelectFolders(folders);
}

void TPhotoPage::Layout() {
    // The tree takes two fifths, and leaves the lists' tool bars the 450 pixels their tools and a
    // short project name need.
    MyShell1->SetWidth(std::max(200, std::min(FWindow.Width() * 2 / 5, FWindow.Width() - 450)));
    PnlPhoto0Resize(nullptr);
    LayOutToolBars();
}

void TPhotoPage::LayOutToolBars() {
    if (!LMacThumbSize) return;  // the bars are still being built
    // The buttons have taken their skins' sizes by now: each tool follows the one before it.
    int x = MtOpen->Left() + MtOpen->Width() + 8;
    for (TControl* c : std::initializer_list<TControl*>{BtAdd, BtAddAll, MtSingleColumn}) {
        c->SetLeft(x);
        x = c->Left() + c->Width() + 4;
    }
    x = MtRotR->Left() + MtRotR->Width() + 8;
    for (TControl* c : std::initializer_list<TControl*>{BtEdit, BtDel}) {
        c->SetLeft(x);
        x = c->Left() + c->Width() + 4;
    }
    // The folder list's size slider shows while it lies right of the rotate icon; the name takes the
    // room its text needs, up to the slider (or the bar's end), and is cut there.
    // It keeps clear of the buttons: narrower where the bar is short.
    const int sliderRight = PnlPrjTools->Width() - 8;
    const int sliderLeft = std::max(x + 4, sliderRight - 168);
    LMacThumbSize->SetBounds(sliderLeft, LMacThumbSize->Top(), std::max(0, sliderRight - sliderLeft),
                             LMacThumbSize->Height());
    const bool sliderShown = MtRotR->Left() + MtRotR->Width() < LMacThumbSize->Left();
    LMacThumbSize->SetVisible(sliderShown);
    const int end = sliderShown ? LMacThumbSize->Left() - 4 : PnlPrjTools->Width() - 8;
    TCanvas measure;
    measure.Font().Assign(LBCurPrj->Font());
    const int needed = measure.TextWidth(LBCurPrj->Caption()) + 2;
    const int room = std::max(0, std::min(needed, end - x - 4));
    LBCurPrj->SetBounds(x + 4, LBCurPrj->Top(), room, LBCurPrj->Height());
    // A name without room for it shows in the status bar alone.
    LBCurPrj->SetVisible(room >= needed);
}

void TPhotoPage::FinishCreation() {
    SubMacThumb->SetCaption(UILanguage() == 0 ? "表示できる画像がありません。" : "No pictures to show.");
    LbNoPhoto->SetCaption(GetMessageText(45));
    PhotoLSShowNewList();
    UpdateAddButtons();
}

void TPhotoPage::EnableListTools(bool on) {
    MtSortPop->SetEnabled(on);
    MtCalendarOn->SetEnabled(on);
}

void TPhotoPage::PnlPhoto0Resize(TObject*) {
    // The project list keeps at least 160 pixels below the folder panel.
    if (PnlPhoto0->Height() - PnlPhoto1->Height() < 160) PnlPhoto1->SetHeight(std::max(0, PnlPhoto0->Height() - 160));
}

void TPhotoPage::BtEditClick(TObject*) {
    TMyPList& list = FProjectThumbs->List();
    const int current = list.CurrentIndex();
    // Pictures just added leave the list without a current entry: the first picture opens.
    if (current >= 0 && current < static_cast<int>(list.Doc().Table.Picts.size())) list.SelectPict(current);
    else list.SelectFirstPictFrom(0);
}

void TPhotoPage::PhotoLSPictSelect(TObject*, int, const std::string& FileName, const std::string& DirName,
                                   TPictInfo*& APInfo) {
    TCamView* editor = FForms.CamView();
    if (!editor) return;
    editor->Open(&FProjectThumbs->List(), DirName + FileName, APInfo);
    if (!editor->Visible()) editor->ShowModal();
}

void TPhotoPage::MnClearNonExistsClick(TObject*) {
    if (!ConfirmMessage(&FWindow, 74, "")) return;
    FProjectThumbs->List().RemoveMissingFiles();
    PhotoLSShowNewList();
}
