// The folder pane's tree: building it, its selection, pop-up menu and history, deleting a folder.
#include "app/FolderPane.h"

#include <algorithm>
#include <filesystem>

#include "app/DialogControls.h"
#include "app/PListThumbs.h"
#include "app/PageHost.h"
#include "app/PaneTools.h"
#include "app/core/TovSettings.h"
#include "base/core/FileOps.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/Paths.h"
#include "base/core/ProtectedFolders.h"
#include "picturelist/qt/FolderTree.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/NeoBlue.h"
#include "controls/qt/NeoGradPanel.h"
#include "controls/qt/ChildSkinning.h"
#include "picturelist/qt/MyPList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

namespace {

// The skinned progress bar shows the tree's network enumeration.
class TMacNetProgress : public INetProgress {
public:
    // Keeps the bar without owning it; the form does. The tree must let go of this object before
    // the pane destroys it.
    explicit TMacNetProgress(TMacProgress* bar) : FBar(bar) {}
    void SetRange(int minimum, int maximum) override { FBar->SetRange(minimum, maximum); }
    // Shows the bar on each step, so an enumeration that only reports steps still becomes visible.
    // Hiding it again takes a call to SetVisible(false).
    void StepBusy(int delta) override {
        FBar->SetVisible(true);
        FBar->StepBusy(delta);
    }
    void SetVisible(bool visible) override { FBar->SetVisible(visible); }

private:
    TMacProgress* FBar;
};

}  // namespace

// The tree comes first because the progress bar is its child and the splitter is placed from its
// edge. The pane keeps the skin hooks and the progress object alive, as the tree is given plain
// pointers to them.
void TFolderPane::BuildFolderTree() {
    MyShell1 = PlaceControl<TMyShell>(&FWindow, &FPage, "MyShell1");
    MyShell1->SetAlign(alLeft);
    MyShell1->SetWidth(380);
    MyShell1->OnSelectFolder = [this](TMyShell* s, const std::string& f, TFolderNode* n) {
        MyShell1SelectFolder(s, f, n);
    };
    MyShell1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        MyShell1MouseDown(s, b, sh, x, y);
    };
    MyShell1->OnMultiSelect = [this](TMyShell* s, const std::string& f, TFolderNode* n) {
        MyShell1MultiSelect(s, f, n);
    };
    MyShell1->OnMultiDeSelect = [this](TMyShell* s, const std::string& f, TFolderNode* n) {
        MyShell1MultiDeSelect(s, f, n);
    };
    // The tree skins its children and shows a network enumeration on a skinned bar along its foot.
    FTreeSkinning = std::make_unique<TChildSkinning>();
    // The hooks are in place before the skins are attached, so they are there for the first skin
    // too.
    MyShell1->SetChildSkinHooks(FTreeSkinning.get());
    MyShell1->AttachSkins(&FHost.Skins().Record());
    ShellProg = PlaceControl<TMacProgress>(&FWindow, MyShell1, "ShellProg", Bounds(16, 0, 200, 14));
    ShellProg->SetAlign(alBottom);
    // Stays hidden until the first busy step of an enumeration shows it.
    ShellProg->SetVisible(false);
    FTreeProgress = std::make_unique<TMacNetProgress>(ShellProg);
    MyShell1->SetNetProgress(FTreeProgress.get());
    // The tree and the lists share the page's width by a splitter.
    SplitTree = PlaceControl<TNeoSplitter>(&FWindow, &FPage, "SplitTree");
    SplitTree->SetAlign(alLeft);
    // Controls aligned to the same side line up by their Left, so the splitter is moved to the
    // tree's right edge first. With the tree at 0 and 380 wide that is 380; left at 0 it could
    // dock on the wrong side of the tree.
    SplitTree->SetLeft(MyShell1->Left() + MyShell1->Width());
    SplitTree->SetMinSize(160);
}

// ShowFolder selects the folder in the tree and so can bring control back here; the ShowingFolder
// test stops that second call from showing the folder again.
void TFolderPane::MyShell1SelectFolder(TMyShell*, const std::string& folder, TFolderNode* node) {
    // Going to a folder from elsewhere selects it here too: only its history entry is this handler's.
    if (!FFolders.ShowingFolder()) {
        // a sub-folder of the folder shown gives its entry the folder's picture once it is listed
        const TNodeEntry* entry = MyShell1->Entry(node);
        // The Id belongs to the list still on view, so the picture is asked for before ShowFolder
        // replaces that list. A node without an entry, or with Id 0, has nothing to ask for.
        if (entry && entry->Id > 0) FFolderThumbs->List().Data().RequestFolderImage(folder, entry->Id);
        FFolders.ShowFolder(folder);
    }
    // NavigateToFolder holds this lock, so moves made by the tool bar leave the history as it is.
    if (!MyShell1->HistoryLock) MyShell1->AddHistory(folder);
}

// The pop-up menu's folder commands act on the picked node, so a right click picks before the menu
// opens and another button clears the pick. A right click beside the nodes gives an empty path and
// no menu.
void TFolderPane::MyShell1MouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbRight) {
        MyShell1->ClearPickedNode();
        return;
    }
    MyShell1->PickNodeAt(X, Y);
    if (!MyShell1->PickedPath().empty()) {
        // Popup takes screen coordinates; the menu opens 5 pixels below the pointer.
        const TPoint p = MyShell1->ClientToScreen({X, Y + 5});
        PopShell->Popup(p.X, p.Y);
    }
}

void TFolderPane::MnDelFolderClick(TObject*) { DeleteFolder(MyShell1->PickedPath()); }

// The checks run before anything changes: the folder must exist, must not be protected, and the
// user must agree. The trailing delimiter is cut off first, as the messages, the move and the
// parent folder all use the trimmed path.
void TFolderPane::DeleteFolder(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_directory(path, ec)) return;
    const std::string folder = ExcludeTrailingPathDelimiter(path);
    if (IsProtectedFolder(folder)) {
        ShowMessageText(&FWindow, -1, folder + (UILanguage() == 0 ? "の削除はできません" : " cannot be deleted."));
        return;
    }
    if (!ConfirmMessage(&FWindow, 39, folder)) return;
    if (!RecycleFile(folder, &FWindow)) {
        // Nothing moved: the views stay as they are.
        ShowMessageText(&FWindow, -1,
                        UILanguage() == 0 ? folder + " をごみ箱に移動できませんでした。"
                                          : "Could not move " + folder + " to the trash.");
        return;
    }
    // The tree is rebuilt before the parent is shown, so the parent is selected in a tree without
    // the deleted folder. After deleting "/photos/old" the list shows "/photos", whichever folder
    // it showed before.
    MyShell1->MakeTree(false);
    FFolders.ShowFolder(GetParentFolder(folder));
}

void TFolderPane::BuildShellPopup() {
    PopShell = new TPopupMenu(&FWindow);
    PopShell->SetName("PopShell");
    TMenuItem* shell = &PopShell->Items();
    FHost.AddItem(shell, "MnShellPath", "このフォルダをファイルマネージャで表示", "",
                  [this](TObject* s) { MnShellPathClick(s); });
    FHost.AddItem(shell, "MnRefreshTree", "フォルダ一覧を最新の状態にする", "",
                  [this](TObject* s) { MnRefreshTreeClick(s); });
    MnShowLine = FHost.AddItem(shell, "MnShowLine", "罫線を表示", "", [this](TObject* s) { MnShowLineClick(s); });
    // The entry turns the lines on and off.
    MnShowLine->SetAutoCheck(true);
    FHost.AddItem(shell, "MnExpandAll", "フォルダ配下をすべて展開", "", [this](TObject* s) { MnExpandAllClick(s); });
    // Shares its handler with MnExpandAll; the Tag of 1 is what makes it close the nodes instead
    // of opening them.
    FHost
        .AddItem(shell, "MnCollapseAll", "フォルダ配下をすべて閉じる", "", [this](TObject* s) { MnExpandAllClick(s); })
        ->Tag = 1;
    FHost.AddItem(shell, "N10", "-", "", nullptr);
    FHost.AddItem(shell, "MnDelFolder", "このフォルダを削除", "", [this](TObject* s) { MnDelFolderClick(s); });
}

void TFolderPane::MnShellPathClick(TObject*) {
    if (IsFolderPath(MyShell1->PickedPath())) FHost.ShellOpenFile(MyShell1->PickedPath());
}

// A rebuilt tree has new nodes, so the folders of the list are selected in it again afterwards.
void TFolderPane::MnRefreshTreeClick(TObject* Sender) {
    MyShell1->MakeTree(SenderTag(Sender) == 1);
    SelectListFoldersInTree();
    MyShell1->Invalidate();
}

void TFolderPane::MnShowLineClick(TObject* Sender) {
    // The automatic check has already flipped the entry when the click arrives, so its state is
    // passed on as it is; toggling here would undo it.
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) MyShell1->SetShowLines(item->Checked());
}

void TFolderPane::MnExpandAllClick(TObject* Sender) {
    if (!MyShell1->PickedNode()) return;
    // A Tag of 0 gives true and expands the branch; the closing entry's 1 gives false.
    MyShell1->ExpandAll(MyShell1->PickedNode(), SenderTag(Sender) == 0);
    MyShell1->Invalidate();
}

// Adds a folder to the list when it joins the tree's selection. Events caused by ShowFolder's own
// selecting are ignored, as are those arriving while the list's threads run. OnListSorted is
// called only if the folder was added, and is tested first because it may be unset.
void TFolderPane::MyShell1MultiSelect(TMyShell*, const std::string& folder, TFolderNode*) {
    if (FFolders.ShowingFolder() || FMacThumb->ThreadsRunning(false)) return;
    if (FFolderThumbs->AddFolder(folder) && FFolderThumbs->OnListSorted) FFolderThumbs->OnListSorted();
}

// The counterpart of MyShell1MultiSelect, under the same two guards: a folder leaving the
// selection is dropped from the list, and OnListSorted follows only if DropFolder reports success.
void TFolderPane::MyShell1MultiDeSelect(TMyShell*, const std::string& folder, TFolderNode*) {
    if (FFolders.ShowingFolder() || FMacThumb->ThreadsRunning(false)) return;
    if (FFolderThumbs->DropFolder(folder) && FFolderThumbs->OnListSorted) FFolderThumbs->OnListSorted();
}
