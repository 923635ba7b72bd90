// The folder pane: its list and the list's tool bar, going from folder to folder, the list's events.
#include "app/FolderPane.h"

#include <filesystem>

#include "app/PListThumbs.h"
#include "app/PageHost.h"
#include "app/PaneTools.h"
#include "app/ToolIcons.h"
#include "app/TovForms.h"
#include "app/TovSmallForms.h"
#include "app/core/TovSettings.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/Paths.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "picturelist/core/CompositeImages.h"
#include "picturelist/qt/FolderTree.h"
#include "picturelist/qt/MyPList.h"
#include "platform/vcl/Forms.h"

// Binds references only. The controls stay null until BuildFolderTree and BuildFolderList have
// run, and the handlers below use them unchecked, so build first. The host, folders, forms and
// page must outlive the pane.
TFolderPane::TFolderPane(TPageHost& host, TShownFolder& folders, TTovForms& forms, TPanel& page)
    : FHost(host), FFolders(folders), FForms(forms), FWindow(host.Form()), FPage(page), FSettings(host.Settings()) {}

TFolderPane::~TFolderPane() {
    // The tree outlives the pane: it lets go of the pane's bar and services.
    if (MyShell1) {
        // The tree holds plain pointers to FTreeProgress and FTreeSkinning, which are destroyed
        // right after this body, so both are taken back first.
        MyShell1->SetNetProgress(nullptr);
        MyShell1->SetChildSkinHooks(nullptr);
    }
}

// The picture lives in FIcons as long as the pane does. The vector holds pointers, so its growth
// does not move the bitmaps and addresses handed out earlier stay valid.
const TDibBitmap* TFolderPane::Icon(const char* symbol, TColor face, int size) {
    FIcons.push_back(MakeToolIcon(symbol, face, size));
    return FIcons.back().get();
}

// Builds from the outside in: the bar, its tools, the list, then the hint, whose parent is the
// list and which therefore needs FFolderThumbs to exist already.
void TFolderPane::BuildFolderList(TPanel& lists) {
    PnlPhoto1 = PaneBar(&FWindow, &lists, "PnlPhoto1", alTop, 300);
    TPanel* tools = PaneBar(&FWindow, PnlPhoto1, "PnlThumbTools", alTop, 34);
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
    // Seven icons in steps of 28 run from 6 to 174 and leave x at 6 + 7 * 28 = 202, from which the
    // buttons after them are placed.
    int x = 6;
    for (const auto& ic : icons) {
        FIcons.push_back(MakeToolIcon(ic.symbol, RGB(64, 96, 160)));
        auto* icon = PlaceMacIcon(&FWindow, tools, ic.name, Bounds(x, 5, 24, 24), FIcons.back().get());
        icon->Hint_JP = ic.hintJp;
        icon->Hint_US = ic.hintUs;
        // Fills the pane's member through its address in the table; the handlers set after the
        // loop rely on it.
        if (ic.field) *ic.field = icon;
        x += 28;
    }
    // The sort and calendar tools are given no click handler here.
    MtOpen->OnClick = [this](TObject* s) { MnShowPictClick(s); };
    MtUpper->OnClick = [this](TObject* s) { MtUpperClick(s); };
    MtPicPrev->OnClick = [this](TObject* s) { MtPicPrevClick(s); };
    MtPicNext->OnClick = [this](TObject* s) { MtPicNextClick(s); };
    MtRefreshThumb->OnClick = [this](TObject* s) { MtRefreshThumbClick(s); };
    // The page's buttons take the size of their skin.
    BtAdd = PlaceCaptioned<TMacButton>(&FWindow, tools, "BtAdd", Bounds(x + 4, 6, 60, 22), "追加", "Add");
    // Placed from the real width of BtAdd, since the skin may change the 60 asked for. At 60 it
    // starts at 206 + 60 + 4 = 270.
    BtAddAll = PlaceCaptioned<TMacButton>(&FWindow, tools, "BtAddAll",
                                          Bounds(BtAdd->Left() + BtAdd->Width() + 4, 6, 72, 22), "全て追加", "Add all");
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
    FFolderThumbs->OnListChanged = [this] { UpdateAddButtons(); };
    // A second, unowned view of the same object through the list interface; FFolderThumbs keeps
    // the ownership.
    FMacThumb = FFolderThumbs.get();
    SubMacThumb = PlaceControl<TPanel>(&FWindow, &folderList, "SubMacThumb", 20, 40, 260, 28);
    SubMacThumb->SetBevelOuter(bvNone);
    SubMacThumb->SetColor(clWhite);
    SubMacThumb->SetHeight(64);
    // The hint goes before the first entries are drawn; it comes back when a list is ready empty.
    folderList.OnEmptinessChanged = [this](TObject*) {
        // Only hides. UpdateAddButtons is what shows the hint again, so a list that is empty just
        // for a moment does not bring it up.
        if (FMacThumb->Count() > 0) SubMacThumb->SetVisible(false);
    };
    // The hint's picture goes up a folder.
    MtNoThumb =
        PlaceMacIcon(&FWindow, SubMacThumb, "MtNoThumb", Bounds(4, 4, 24, 24), Icon("\u2191", RGB(120, 140, 170), 24));
    MtNoThumb->OnClick = [this](TObject* s) { MtUpperClick(s); };
}

// The two counts answer different questions: a list with three sub-folders and no picture has
// Count 3 and PictureCount 0, so the hint stays hidden while the add buttons and menu entries are
// disabled.
void TFolderPane::UpdateAddButtons() {
    const bool any = FMacThumb->PictureCount() > 0;
    SubMacThumb->SetVisible(FMacThumb->Count() == 0);
    BtAdd->SetEnabled(any);
    BtAddAll->SetEnabled(any);
    for (const char* n : {"MnAdd", "MnAddAsNew", "MnAddAllAsNew"}) FHost.SetMenuEnabled(n, any);
}

// The pane itself does not turn these tools on again; EnableListTools(true) is left to its caller.
void TFolderPane::MacThumbStartLSThread() { EnableListTools(false); }

// The entry may have vanished or become unreachable since it was listed. With the error code,
// is_directory then answers false instead of throwing, and the user gets a message while the list
// stays as it is.
void TFolderPane::MacThumbFolderSelect(const std::string& folder, int) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        ShowMessageText(&FWindow, -1,
                        ExcludeTrailingPathDelimiter(folder) +
                            (UILanguage() == 0 ? " にアクセスできません。" : " cannot be accessed."));
        return;
    }
    // ShowFolder selects the new folder in the tree, so the old selection, which may hold several
    // folders, is dropped first.
    MyShell1->ClearSelection();
    FFolders.ShowFolder(ExcludeTrailingPathDelimiter(folder));
}

void TFolderPane::OpenListSet(const std::string& path) {
    TMyPList& list = FFolderThumbs->List();
    // The layout is worked out again only when the file was opened; a failed open leaves the view
    // alone.
    if (list.Workers().OpenListFile(path, false)) list.ResizeNow();
}

// Makes the tree's selection match the folders the list is made of. The paths are gathered in full
// before the tree is touched, because its selection events can add folders to the list or drop
// them.
void TFolderPane::SelectListFoldersInTree() {
    TMyPictList& data = FFolderThumbs->List().Data();
    std::vector<std::string> folders;
    for (size_t i = 0; i < data.Doc.Table.Dirs.size(); ++i) folders.push_back(data.GetDir(static_cast<int>(i)));
    MyShell1->SelectFolders(folders);
}

void TFolderPane::EnableListTools(bool on) {
    MtSortPop->SetEnabled(on);
    MtCalendarOn->SetEnabled(on);
}

// Goes to a folder without recording it. ShowFolder selects the folder in the tree, whose handler
// would add a history entry; the lock holds that back, so stepping through the history does not
// alter it. A path that is not a folder is ignored before the lock is set.
void TFolderPane::NavigateToFolder(const std::string& folder) {
    if (!IsFolderPath(folder)) return;
    MyShell1->HistoryLock = true;
    FFolders.ShowFolder(ExcludeTrailingPathDelimiter(folder));
    MyShell1->HistoryLock = false;
}

void TFolderPane::MtUpperClick(TObject*) {
    std::string current = FFolders.CurrentFolder();
    // With no folder shown in the list, the tree's own current folder is the starting point.
    if (current.empty()) current = MyShell1->CurFolder;
    if (current.empty()) return;
    const std::string parent = GetParentFolder(ExcludeTrailingPathDelimiter(current));
    // At the top there is nowhere to go: the parent is empty or the folder itself. Both sides are
    // compared without their trailing delimiter, so "/photos/" and "/photos" count as the same
    // folder.
    if (parent.empty() || ExcludeTrailingPathDelimiter(parent) == ExcludeTrailingPathDelimiter(current)) return;
    NavigateToFolder(parent);
}

void TFolderPane::MtPicPrevClick(TObject*) { NavigateToFolder(MyShell1->HistoryNewer()); }

void TFolderPane::MtPicNextClick(TObject*) { NavigateToFolder(MyShell1->HistoryOlder()); }

void TFolderPane::MtRefreshThumbClick(TObject*) {
    // A refresh is refused while the list's threads run, since the steps below change the entries
    // and thumbnails they may be using.
    if (FMacThumb->ThreadsRunning(false)) return;
    TMyPList& list = FFolderThumbs->List();
    // The order matters: the folders are scanned again first, then folder pictures are made for
    // the entries found, the old thumbnail slots are released, and the sort comes last, on the new
    // entries.
    list.Data().RescanFolders();
    if (list.EnableSubFolderImage) MakeFolderThumbs(list.Data(), list.Thumbs().PreViewLoader);
    list.Thumbs().ReleaseAllSlots();
    list.ResortKeepCurrent();
}

void TFolderPane::MtSingleColumnClick(TObject*) {
    FMacThumb->SetSingleColumn(!FMacThumb->SingleColumn());
    // Read back from the list rather than assumed, so the button shows the state the list really
    // took.
    MtSingleColumn->SetChecked(FMacThumb->SingleColumn());
}

void TFolderPane::MnSelAllClick(TObject*) { FMacThumb->SelectAll(); }

// Does nothing when there is no viewer or no current entry.
void TFolderPane::MnShowPictClick(TObject*) {
    TTovShowPict* viewer = FForms.Viewer();
    if (viewer && !FMacThumb->CurrentPath().empty()) viewer->ShowFile(FMacThumb->CurrentPath());
}

void TFolderPane::MacThumbShowNewList() {
    TMyPList& list = FFolderThumbs->List();
    // A sort key of 0 leaves the new list in the order it came in.
    if (list.SortKey() != 0) list.ResortKeepCurrent();
    UpdateAddButtons();
    TMyPictList& data = list.Data();
    // Names the first folder only, even when the list is made of several; a list without folders
    // starts from an empty text.
    std::string status = data.Doc.Table.Dirs.empty() ? std::string() : data.GetDir(0);
    if (!FRefusedText.empty()) status += (status.empty() ? "" : "  ") + FRefusedText;
    // Cleared once used, so the refusal is told for one list and not repeated for the next.
    FRefusedText.clear();
    FHost.SetStatusText(1, -1, status);
}

void TFolderPane::MacThumbProgressSet(bool) {}

void TFolderPane::MacThumbThreadDone() {}

void TFolderPane::MacThumbPreRead(int id, bool& endFlag) {
    TMyPList& list = FFolderThumbs->List();
    TTovReadWindow& preRead = *FForms.PreReadWindow();
    // The hidden window marks the first step of a run: it is prepared with the entry count and
    // shown, and later steps go straight to ReadStep. If it is hidden midway, the next step
    // prepares it anew.
    if (!preRead.Visible()) {
        preRead.Prepare(FMacThumb->Count(), &FWindow);
        preRead.Show();
    }
    // endFlag is passed on by reference, so ReadStep can set it for the caller.
    preRead.ReadStep(list, id, endFlag);
}
