// The pictures page: the folder tree, the folder list and the project list working together.
#include <algorithm>
#include <filesystem>

#include "app/NeoTov.h"
#include "app/PListThumbs.h"
#include "app/TovListWindows.h"
#include "app/TovSmallForms.h"
#include "base/core/FileOps.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/Paths.h"
#include "base/core/ProtectedFolders.h"
#include "base/qt/FolderTree.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "pictinfo/core/PictInfo.h"
#include "picturelist/qt/MyPList.h"
#include "platform/vcl/Forms.h"

// Carries pictures from the folder tree through the folder list into the project list, and keeps
// the buttons, menus, hints and captions around them in step. A folder picked in the tree or the
// folder list goes to ShowFolder; pictures join the project by button or drag, and both roads end
// in AddPathsToProject. WirePhotoLists gives the lists their callbacks, so it has to run before
// their sorts, worker reports and drags can arrive here. ApplySort may first read missing picture
// information in a modal window, during which the folder list's pre-read is suspended.
bool IsListedPictureFile(const std::string& path) { return GetPictKindByName(path) < 253; }

void TNeoTov::MyShell1SelectFolder(TMyShell*, const std::string& folder, TFolderNode*) {
    // A selection that arrives while a folder is being shown is dropped whole: it is neither shown
    // nor added to the history.
    if (FShowingFolder) return;
    ShowFolder(folder);
    MyShell1->AddHistory(folder);
}

void TNeoTov::MyShell1MouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbRight) {
        // Any other button forgets the picked node, so PickedPath, which MnDelFolderClick deletes,
        // cannot keep naming an earlier right-click's folder.
        MyShell1->ClearPickedNode();
        return;
    }
    MyShell1->PickNodeAt(X, Y);
    // A right-click beside the nodes picks nothing and opens no menu.
    if (!MyShell1->PickedPath().empty()) {
        const TPoint p = MyShell1->ClientToScreen({X, Y + 5});
        PopShell->Popup(p.X, p.Y);
    }
}

void TNeoTov::UpdateAddButtons() {
    const bool any = FMacThumb->PictureCount() > 0;
    // The hint follows Count and the commands follow PictureCount: with 3 entries but no picture
    // among them, the hint is hidden while adding stays disabled.
    SubMacThumb->SetVisible(FMacThumb->Count() == 0);
    BtAdd->SetEnabled(any);
    BtAddAll->SetEnabled(any);
    for (const char* n : {"MnAdd", "MnAddAsNew", "MnAddAllAsNew"}) SetMenuEnabled(n, any);
}

void TNeoTov::PhotoLSShowNewList() {
    const bool empty = FPhotoLS->Count() == 0;
    // The hint covers the empty list's width.
    TWinControl* list = FPhotoLS->Control();
    // The hint keeps 12 pixels free on each side but is never narrower than 100: a list 300 wide
    // gives 276 and a label of 260, a list 110 wide gives 100 and 84.
    SubPhotoLS->SetBounds(12, 12, std::max(100, list->Width() - 24), 56);
    LbNoPhoto->SetWidth(SubPhotoLS->Width() - 16);
    SubPhotoLS->SetVisible(empty);
    UpdateProjectButtons(FPhotoLS->PictureCount() > 0);
    const std::string name = FPhotoLS->ListName();
    const std::string text =
        name.empty() || name == "@@workset" ? GetMessageText(71) : MessageTextWith(70, name);
    SetStatusText(0, -1, text);
    LBCurPrj->SetCaption(text);
}

void TNeoTov::UpdateProjectButtons(bool on) {
    for (TControl* c : std::initializer_list<TControl*>{BtEdit, BtDel, MtRotL, MtRotR}) c->SetEnabled(on);
    for (const char* n :
         {"MnSavePrj", "MnSavePrjAs", "MnMakeTemplate", "MnCut", "MnSelPrjAll", "MnClearNonExists"})
        SetMenuEnabled(n, on);
}

void TNeoTov::BtAddClick(TObject*) {
    // Hidden ahead of the adding; PhotoLSShowNewList brings the hint back if the project is still
    // empty afterwards.
    SubPhotoLS->SetVisible(false);
    AddPathsToProject(FMacThumb->SelectedPaths(true));
}

void TNeoTov::BtAddAllClick(TObject* Sender) {
    // Works by widening the selection, so what the user had selected in the folder list is
    // replaced.
    FMacThumb->SelectAll();
    BtAddClick(Sender);
}

void TNeoTov::AddPathsToProject(const std::vector<std::string>& paths) {
    // Results 1 and 2 only choose a message for the second status panel; whatever the result, the
    // steps below still run.
    const int result = FPhotoLS->AddPaths(paths);
    if (result == 1) SetStatusText(1, 54, "");
    if (result == 2) SetStatusText(1, 55, "");
    FProjectThumbs->List().Thumbs().ReadAllExif();
    // A sorted project takes its present order again so that the new entries fall into place. This
    // goes straight to SetSort and so skips ApplySort's read-ahead; key 0 goes through ApplySort
    // but needs no information either.
    if (FPhotoLS->SortKey() != 0)
        FPhotoLS->SetSort(FPhotoLS->SortKey(), FPhotoLS->SortAscend(), FPhotoLS->SortGrouped());
    else
        ApplySort(*FPhotoLS, 0, true);
    PhotoLSShowNewList();
}

void TNeoTov::BtDelClick(TObject*) {
    FPhotoLS->DeleteSelected(true);
    // Deleting the last picture must bring back the hint and disable the project commands.
    PhotoLSShowNewList();
}

void TNeoTov::MtRotLClick(TObject* Sender) {
    // The turn comes from the sender's Tag, so each control wired here must carry its own value; a
    // sender that is no component does nothing.
    if (auto* c = dynamic_cast<TComponent*>(Sender)) FPhotoLS->RotateSelected(static_cast<int>(c->Tag));
}

void TNeoTov::ApplySort(IThumbList& list, int key, bool ascend) {
    auto* thumbs = dynamic_cast<TPListThumbs*>(&list);
    // Keys that order by dates, EXIF texts, fingerprints or pixel sizes need them read first.
    static constexpr int kNeedsInfo[] = {1, 3, 4, 8, 10, 11, 12, 15};
    // A list that is not a TPListThumbs makes the cast null and is sorted without any read-ahead.
    if (thumbs && std::find(std::begin(kNeedsInfo), std::end(kNeedsInfo), key) != std::end(kNeedsInfo)) {
        int a = 0, b = 0, c = 0;
        thumbs->List().Thumbs().CountMissingInfo(a, b, c);
        // Only what this key needs may start a read. With counts 0, 5 and 7, key 1 drops both b
        // and c and sorts at once, key 8 keeps c = 7 and reads first, and key 15 keeps both.
        if (key != 15) b = 0;
        if (key != 8 && key != 15) c = 0;
        if (a > 0 || b > 0 || c > 0) {
            thumbs->List().Data().Changed = true;
            // A refused or unfinished read leaves the list in its former order.
            if (!ReadAheadForSort(list, a, b, c, true)) return;
        }
    }
    const bool grouped = key != 0 && key != 22;
    // The calendar needs key 1, ascending and grouped, so any other order of the folder list ends
    // it. SetCalendar(false) does not sort, so the two methods cannot call each other endlessly.
    if (&list == FMacThumb && FCalendarOn && (key != 1 || !ascend || !grouped)) SetCalendar(false);
    list.SetSort(key, ascend, grouped);
}

// Returns false if the window is already up or the list is of another kind. With wait set, true
// means the read has ended; without it, true means only that the window was shown.
bool TNeoTov::ReadAheadForSort(IThumbList& list, int a, int b, int c, bool wait) {
    if (FTovMiniRd && FTovMiniRd->Visible()) return false;
    auto* thumbs = dynamic_cast<TPListThumbs*>(&list);
    if (!thumbs) return false;
    if (!FTovMiniRd) {
        FTovMiniRd = new TTovReadWindow(this, "TovMiniRd", true);
        ApplyFormLanguage(FTovMiniRd);
        ApplySkinTo(FTovMiniRd);
        // The window is made once and reused, so this one callback resumes the pre-read after each
        // later read-ahead as well.
        FTovMiniRd->OnReadAheadDone = [this] { ResumePreRead(); };
    }
    FTovMiniRd->PrepareReadAhead(thumbs->List(), a, b, c, this);
    SuspendPreReadAndHide();
    if (!wait) {
        FTovMiniRd->Show();
        return true;
    }
    FTovMiniRd->ShowModal();
    // The modal loop runs other handlers, so the pointer is tested again; a window still Busy
    // counts as not done.
    return FTovMiniRd && !FTovMiniRd->Busy;
}

void TNeoTov::SuspendPreReadAndHide() {
    // False from the workers means there was nothing to suspend, and the window is left alone.
    // ProcessMessages below can run other handlers, so callers must bear re-entry.
    if (!FFolderThumbs->List().Workers().SuspendPreRead()) return;
    if (FTovPreRead) FTovPreRead->Hide();
    Application->ProcessMessages();
}

void TNeoTov::ResumePreRead() {
    if (!FFolderThumbs->List().Workers().ResumePreRead()) return;
    if (FTovPreRead) FTovPreRead->Show();
    Application->ProcessMessages();
}

// Runs modeless and sorts nothing afterwards; the amounts are fixed instead of counted.
void TNeoTov::MnReadClick(TObject*) { ReadAheadForSort(*FMacThumb, 10, 10, 10, false); }

void TNeoTov::MacThumbPreRead(int id, bool& endFlag) {
    TMyPList& list = FFolderThumbs->List();
    // The first entry of a pre-read finds the window hidden and prepares it with the entry count;
    // later entries only step. ResumePreRead shows the window itself, so a resumed pre-read is not
    // prepared again.
    if (!FTovPreRead->Visible()) {
        FTovPreRead->Prepare(FMacThumb->Count(), this);
        FTovPreRead->Show();
    }
    FTovPreRead->ReadStep(list, id, endFlag);
}

void TNeoTov::WirePhotoLists() {
    // The jump menus come first because the sort callbacks below fill them.
    PopThumbJump = new TPopupMenu(this);
    PopThumbJump->SetName("PopThumbJump");
    PopPhotoJump = new TPopupMenu(this);
    PopPhotoJump->SetName("PopPhotoJump");

    TMyPList& folders = FFolderThumbs->List();
    FFolderThumbs->OnListSorted = [this] { MacThumbSorted(); };
    folders.Workers().OnStartLSThread = [this](void*) { MacThumbStartLSThread(); };
    folders.Workers().OnPreRead = [this](void*, int id, bool& endFlag) { MacThumbPreRead(id, endFlag); };
    folders.OnFolderSelect = [this](TObject*, int id, const std::string& file, const std::string& dir, PPictInfo&) {
        MacThumbFolderSelect(IncludeTrailingPathDelimiter(dir) + file, id);
    };
    // The window pointer is read at each call, not captured, so the callback follows whether the
    // list window exists at that moment.
    folders.Data().OnMasterUpdated = [this](TMyPictList& l, int code, const std::string& path, TPickedKeyData& key) {
        ListMasterUpdated(FTovMaster, l, code, path, key);
    };

    TMyPList& project = FProjectThumbs->List();
    FProjectThumbs->OnListSorted = [this] { PhotoLSSorted(); };
    project.Data().OnMasterUpdated = [this](TMyPictList& l, int code, const std::string& path, TPickedKeyData& key) {
        ListMasterUpdated(FTovAlbum, l, code, path, key);
    };
    // The project's resized pictures of a removed entry go with it; its original file stays.
    project.OnDeleteFile = [this](TObject*, const std::string&, PPictInfo& record) {
        if (!record) return;
        const std::string cache = FProjectThumbs->List().Data().GetListCacheFolder();
        // With an empty cache folder the paths below would be relative, and files under the
        // working directory would be removed.
        if (cache.empty()) return;
        for (const char* sub : {"photo/", "thumb/"}) {
            std::error_code ec;
            // An entry with Id 12 loses photo/12.jpg and thumb/12.jpg. The error code keeps an
            // absent file from throwing.
            std::filesystem::remove(cache + sub + std::to_string(record->Id) + ".jpg", ec);
        }
    };

    for (TMyPList* list : {&folders, &project}) {
        list->OnNeoDragStart = [this](TObject* s, const TDibBitmap& bmp, TPoint p) { MacThumbNeoDragStart(s, bmp, p); };
        list->OnNeoDragMove = [this](TObject* s, TPoint p) { MacThumbNeoDragMove(s, p); };
        list->OnNeoDragEnd = [this](TObject* s, TPoint p, const std::vector<std::string>& files, bool& handled) {
            MacThumbNeoDragEnd(s, p, files, handled);
        };
    }
}

void TNeoTov::ListMasterUpdated(TListSetWindow* window, TMyPictList& list, int code, const std::string& path,
                                TPickedKeyData& key) {
    // An existing list window takes the update; otherwise it goes directly to the master list, and
    // with neither it is dropped.
    if (window)
        window->MasterUpdated(nullptr, code, path, key);
    else if (list.MasterList)
        list.MasterList->UpdateMasterEntry(code, path, key);
}

void TNeoTov::MacThumbSorted() {
    UpdateAddButtons();
    FFolderThumbs->List().FillGroupPopupMenu(*PopThumbJump, 0);
}

void TNeoTov::PhotoLSSorted() {
    FProjectThumbs->List().FillGroupPopupMenu(*PopPhotoJump, 0);
    PhotoLSShowNewList();
}

void TNeoTov::MacThumbStartLSThread() {
    // Both controls can reorder the list, the calendar through ApplySort, so they are disabled as
    // soon as its workers start.
    MtSortPop->SetEnabled(false);
    MtCalendarOn->SetEnabled(false);
}

void TNeoTov::MacThumbFolderSelect(const std::string& folder, int) {
    std::error_code ec;
    // The entry's folder may have gone since it was listed; an access error also counts as no
    // directory, and the shown list stays.
    if (!std::filesystem::is_directory(folder, ec)) {
        ShowMessageText(this, -1, ExcludeTrailingPathDelimiter(folder) +
                                      (UILanguage() == 0 ? " にアクセスできません。" : " cannot be accessed."));
        return;
    }
    MyShell1->ClearSelection();
    ShowFolder(ExcludeTrailingPathDelimiter(folder));
}

void TNeoTov::MacThumbNeoDragStart(TObject*, const TDibBitmap& bmp, TPoint) {
    if (FDragForm) FDragForm->DragStart(&bmp);
}

void TNeoTov::MacThumbNeoDragMove(TObject* Sender, TPoint APos) {
    if (!FDragForm) return;
    TWinControl* project = FPhotoLS->Control();
    const TPoint origin = project->ClientToScreen({0, 0});
    // The project list's rectangle in screen coordinates, the place where a drop is taken.
    const TRect target = Bounds(origin.X, origin.Y, project->Width(), project->Height());
    FDragForm->DragMove(APos, Sender == static_cast<TObject*>(FMacThumb->Control()), target);
}

void TNeoTov::MacThumbNeoDragEnd(TObject* Sender, TPoint, const std::vector<std::string>& LSFiles, bool& Handled) {
    if (!FDragForm || !FDragForm->DragEnd()) return;
    // Only the folder list's drags reach here accepted.
    if (Sender != static_cast<TObject*>(FMacThumb->Control())) return;
    // The drop counts as handled even when the filter below leaves no picture to add.
    Handled = true;
    std::vector<std::string> pictures;
    for (const std::string& f : LSFiles)
        if (IsListedPictureFile(f)) pictures.push_back(f);
    SubPhotoLS->SetVisible(false);
    AddPathsToProject(pictures);
}

void TNeoTov::OpenListSet(const std::string& path) {
    TMyPList& list = FFolderThumbs->List();
    if (list.Workers().OpenListFile(path, false)) list.ResizeNow();
}

bool TNeoTov::OpenProjectList(const std::string& albumPath) {
    // The present project is saved before the new album replaces it in the same list, and so even
    // if the opening then fails.
    FProjectThumbs->SaveBeforeMaster();
    TMyPList& list = FProjectThumbs->List();
    if (!list.Workers().OpenListFile(albumPath, false)) return false;
    PhotoLSShowNewList();
    return true;
}

void TNeoTov::SelectListFoldersInTree() {
    TMyPictList& data = FFolderThumbs->List().Data();
    std::vector<std::string> folders;
    for (size_t i = 0; i < data.Doc.Table.Dirs.size(); ++i) folders.push_back(data.GetDir(static_cast<int>(i)));
    MyShell1->SelectFolders(folders);
}

void TNeoTov::SetCalendar(bool on) {
    // Set before the sort below, because ApplySort tests it; key 1 ascending then passes that test
    // and leaves the calendar on.
    FCalendarOn = on;
    TMyPList& list = FFolderThumbs->List();
    list.SetEnableCalendar(on);
    if (on && (list.SortKey() != 1 || !list.SortAscend() || !list.SortGrouped())) ApplySort(*FMacThumb, 1, true);
    list.ShowCalendar(list.GetCurrentPict(), on);
}

void TNeoTov::MnDelFolderClick(TObject*) { DeleteFolder(MyShell1->PickedPath()); }

void TNeoTov::DeleteFolder(const std::string& path) {
    std::error_code ec;
    // No picked node gives an empty path, which ends here without a message.
    if (path.empty() || !std::filesystem::is_directory(path, ec)) return;
    const std::string folder = ExcludeTrailingPathDelimiter(path);
    // Protected folders are refused before the question, so confirming cannot override the
    // refusal.
    if (IsProtectedFolder(folder)) {
        ShowMessageText(this, -1, folder + (UILanguage() == 0 ? "の削除はできません" : " cannot be deleted."));
        return;
    }
    if (!ConfirmMessage(this, 39, folder)) return;
    if (!RecycleFile(folder, this)) {
        // Nothing moved: the views stay as they are.
        ShowMessageText(this, -1,
                        UILanguage() == 0 ? folder + " をごみ箱に移動できませんでした。"
                                          : "Could not move " + folder + " to the trash.");
        return;
    }
    // The tree is rebuilt without the folder before its parent is shown: deleting /a/b ends with
    // /a in the list.
    MyShell1->MakeTree(false);
    ShowFolder(GetParentFolder(folder));
}
