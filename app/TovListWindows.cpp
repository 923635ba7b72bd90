/*
 * Runs two tool windows over albums whose entries stand for list-set files, and opens a chosen
 * entry in another list, reached through FSide. A choice enters at the window's own select
 * handler, goes through PictSelect and ends in the virtual OpenEntry, where each window decides
 * who opens the file. FRemembered keeps the Id of the last choice rather than its position, so it
 * still fits after entries have moved. Deleting and updating entries both read or change it, and a
 * value of -1 makes the next deletion choose an entry anew.
 */
#include "app/TovListWindows.h"

#include <filesystem>
#include <utility>

#include "app/PListThumbs.h"
#include "app/PageHost.h"
#include "app/core/DataFolderGuard.h"
#include "app/core/TovSettings.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/Paths.h"
#include "base/core/RegistryStore.h"
#include "imaging/core/PictureLoader.h"
#include "picturelist/core/AlbumFile.h"
#include "picturelist/core/ThumbBitmap.h"
#include "picturelist/qt/MyPList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

std::unique_ptr<TDibBitmap> ListCoverThumbnail(const TPicLS& doc, int width, int height) {
    const TPictList& picts = doc.Table.Picts;
    if (picts.empty()) return nullptr;
    const TPictInfo* cover = picts.front().get();
    // A CoverId of 0 means that no cover is set; an Id that matches no picture also leaves the
    // first one in place.
    for (const auto& p : picts)
        if (doc.Header.CoverId != 0 && p->Id == doc.Header.CoverId) cover = p.get();
    if (std::unique_ptr<TDibBitmap> thumb = ThumbToBitmap(*cover, width, height)) return thumb;
    // No block kept: the picture itself, fitted.
    const size_t dir = static_cast<size_t>(cover->DirIndex);
    // The cast turns a negative DirIndex into a very large number, so this one test rejects
    // indexes below zero as well as those past the end.
    if (dir >= doc.Table.Dirs.size()) return nullptr;
    int w = width, h = height;
    return LoadPictureFitted(IncludeTrailingPathDelimiter(doc.Table.Dirs[dir].Path) + cover->FileName, w, h);
}

// The document is local to the call, so calls running at the same time share no list.
std::unique_ptr<TDibBitmap> ListFileCoverThumbnail(const std::string& listFile, int width, int height) {
    TPicLS doc;
    if (!ReadListFile(doc, listFile)) return nullptr;
    return ListCoverThumbnail(doc, width, height);
}

TListSetWindow::TListSetWindow(TPageHost& host, TListSetSide side, const std::string& name, const std::string& listName,
                               const std::string& album, int smallTag, int startTag)
    : TForm(&host.Form()), FHost(host), FSide(std::move(side)) {
    // The name comes first because it is the key for the geometry read at the end of this
    // constructor and written by the destructor.
    SetName(name);
    SetBorderStyle(bsSizeToolWin);
    Constraints().SetMinWidth(200);
    Constraints().SetMinHeight(200);
    SetBounds(60, 60, 420, 480);
    Font().SetName("ＭＳ Ｐゴシック");
    Font().SetHeight(-12);

    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    // The window owns each item; the returned pointer lets the caller hang further items under it
    // or add a shortcut.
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
    } sizes[] = {
        {"MnLarge", "大", 100, "Ctrl+1"}, {"MnMiddle", "中", 50, "Ctrl+2"}, {"MnSmall", "小", smallTag, "Ctrl+3"}};
    // The Tag is the thumbnail ratio that MnLargeClick hands to the list. The item whose Tag
    // equals startTag starts checked: 50 checks MnMiddle.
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

    FList = std::make_unique<TPListThumbs>(this, listName, host.Settings().Folders.DataFolder, album, host.Skins(),
                                           UILanguage());
    TMyPList& list = FList->List();
    list.SetThumbSize(160, 160);
    // An entry's picture shows the cover of its list set, read from the set's file (on any thread).
    list.Thumbs().EntryCover = [](TPictInfo&, const std::string& listFile) {
        // Works from the file name alone and captures nothing of the window, which is what lets it
        // run on a worker thread.
        return ListFileCoverThumbnail(listFile, 160, 160);
    };
    list.SetMargins(4, 10, 3, 14);
    list.SetColumnType(1);
    list.SetMaxBitmapNum(20);
    list.PicknSelect = true;
    list.EnableWheelSelect = false;
    list.SetHint("Multi Select");
    // Both derived constructors replace this handler with their own, which also go through
    // PictSelect.
    list.OnPictSelect = [this](TObject*, int id, const std::string& file, const std::string& dir, PPictInfo&) {
        PictSelect(id, file, dir);
    };
    // Deleted entries take their list-set file, its cache folder and its side file with them.
    list.OnDeleteFile = [this](TObject*, const std::string& path, PPictInfo&) {
        // The folder test leaves a list file outside this album on disk; only its entry goes.
        TMyPictList& data = FList->List().Data();
        if (LiesInsideFolder(path, data.GetAlbumFolder())) data.RemoveListFile(path);
    };
    FList->Place(this, &host.Form());
    FList->SetThumbRatio(startTag);
    // The master list is opened after EntryCover is set, so its entries can get their covers from
    // the start.
    list.Workers().OpenMasterList(true);

    host.PrepareForm(*this);
    // Read after the default bounds and PrepareForm, so a remembered rectangle has the last word.
    TRect saved;
    if (ReadFormGeometry(Name(), saved) && saved.Width() > 0 && saved.Height() > 0) SetBoundsRect(saved);
}

// This body runs after the derived destructor but before the members are destroyed, so FList is
// still there to be reset.
TListSetWindow::~TListSetWindow() {
    WriteFormGeometry(Name(), BoundsRect());
    FList->List().ResetView();
}

void TListSetWindow::ForgetShownList() { ShownList().SetListName(""); }

IThumbList& TListSetWindow::List() { return *FList; }

std::string TListSetWindow::Status() const { return StatusBar1->Panels().at(0).Text; }

// The ratio comes from the clicked item's Tag; a sender that is not a menu item changes nothing.
void TListSetWindow::MnLargeClick(TObject* Sender) {
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) List().SetThumbRatio(static_cast<int>(item->Tag));
}

bool TListSetWindow::PictSelect(int id, const std::string& FileName, const std::string& DirName) {
    // Pumping below may deliver another choice; it waits for this one.
    if (FSelecting) return false;
    FSelecting = true;
    const auto& picts = FList->List().Doc().Table.Picts;
    // The choice is remembered before the opening, so it stands even when the opening fails. An id
    // outside the list, such as 3 with two entries, gives -1.
    FRemembered = id >= 0 && id < static_cast<int>(picts.size()) ? picts[size_t(id)]->Id : -1;
    // Handles waiting events before the opening. A choice that arrives in this call gets false
    // from the guard above.
    Application->ProcessMessages();
    const bool opened = OpenEntry(IncludeTrailingPathDelimiter(DirName) + FileName);
    FSelecting = false;
    return opened;
}

// The old choice is dropped first, so an empty list ends with -1; otherwise the select handler
// sets it again. Index 7 in a list of three falls back to 0.
void TListSetWindow::SelectEntry(int index) {
    FRemembered = -1;
    TMyPList& list = FList->List();
    const int n = static_cast<int>(list.Doc().Table.Picts.size());
    if (n == 0) return;
    if (index < 0 || index >= n) index = 0;
    list.SelectPict(index);
}

void TListSetWindow::SelectCurrentEntry() {
    TMyPList& list = FList->List();
    // Before any choice of this run, the entry the album keeps as its current one.
    SelectEntry(list.CurrentIndex() >= 0 ? list.CurrentIndex() : list.Doc().Header.ViewPos);
}

void TListSetWindow::MasterUpdated(TObject*, int AResEvent, const std::string& AAlbumPath, TPickedKeyData& picker) {
    TMyPList& list = FList->List();
    // The slots first: the update may free the entries they point at.
    list.Thumbs().ReleaseAllSlots();
    list.Data().UpdateMasterEntry(AResEvent, AAlbumPath, picker);
    list.ShowDocument();
    // Only a new album moves the remembered choice and the scroll position. The index is read
    // after the update, when the entry is already in the table.
    if (AResEvent == mcNew && picker.Index >= 0) {
        const auto& picts = list.Doc().Table.Picts;
        if (picker.Index < static_cast<int>(picts.size())) FRemembered = picts[size_t(picker.Index)]->Id;
        list.ScrollToIndex(picker.Index, 0);
    }
}

void TListSetWindow::MnCutClick(TObject*) {
    TMyPList& list = FList->List();
    // Looked up before the deletion, because afterwards the chosen entries and their Ids are gone.
    bool rememberedChosen = false;
    for (const auto& p : list.Doc().Table.Picts)
        if (p->Selected && p->Id == FRemembered && FRemembered >= 0) rememberedChosen = true;
    if (rememberedChosen) {
        // The main window's list shows the list set that goes: it is emptied first.
        if (auto* shown = dynamic_cast<TPListThumbs*>(&ShownList())) shown->List().ClearListAndSave();
        FRemembered = -1;
        ForgetShownList();
    }
    if (list.HasEntries()) {
        // The flag is raised for this one call only, so that later deletions in the list do not
        // run with it.
        list.FileDeletion = true;
        list.DeleteSelectedAndSelect(true);
        list.FileDeletion = false;
        if (list.Data().IsMaster()) list.Data().SaveMasterList();
    }
    SetStatus("");
    // An entry is chosen again when the main window's list is empty or the remembered entry went;
    // otherwise the shown list set stays as it is.
    if (ShownList().PictureCount() == 0) SelectCurrentEntry();
    else if (FRemembered < 0) SelectCurrentEntry();
}

// Starts at ratio 50 and gives "小" the Tag 0. The two handlers are set after the base constructor,
// and the select handler replaces the one set there.
TTovMaster::TTovMaster(TPageHost& host, TListSetSide side)
    : TListSetWindow(host, std::move(side), "TovMaster", "MasterThumb", "_@@shell", 0, 50) {
    FList->List().Workers().OnShowNewList = [this](void*) { MasterThumbShowNewList(); };
    FList->List().OnPictSelect = [this](TObject* s, int id, const std::string& file, const std::string& dir,
                                        PPictInfo&) { MasterThumbPictSelect(s, id, file, dir); };
}

void TTovMaster::MasterThumbPictSelect(TObject*, int id, const std::string& FileName, const std::string& DirName) {
    PictSelect(id, FileName, DirName);
}

// Runs before the base destructor, which then still saves the geometry and resets the view.
TTovMaster::~TTovMaster() {
    // Every list set but the head list goes at exit.
    TMyPList& list = FList->List();
    list.Data().DiscardAlbum(false);
}

bool TTovMaster::OpenEntry(const std::string& path) {
    // The file name without its extension decides: the head list goes to its own opener, and the
    // && gives false while that opener is unset.
    if (std::filesystem::path(path).stem().string() == kHeadListName) return OpenHeadListFile && OpenHeadListFile(path);
    return FSide.OpenEntryFile(path);
}

// Does nothing unless the shown list is a TPListThumbs in browse mode and the head entry exists; a
// negative index means it was not found. SelectEntry returns no result, so HeadEntryShown is
// called whether or not the entry opened.
void TTovMaster::MasterThumbShowNewList() {
    TPListThumbs* folders = dynamic_cast<TPListThumbs*>(&ShownList());
    if (!folders || !folders->List().Data().BrowseMode) return;
    const int head = FList->List().Data().SelectListEntry(kHeadListName);
    if (head < 0) return;
    SelectEntry(head);
    if (FSide.HeadEntryShown) FSide.HeadEntryShown();
}

// The entries go first, while their album folder still exists, then the folder itself, and the
// album is set up again last.
void TTovMaster::ClearAlbum() {
    TMyPList& list = FList->List();
    list.SelectAll(true);
    list.FileDeletion = true;
    list.DeleteSelectedAndSelect(true);
    list.FileDeletion = false;
    // Only a folder of the program's own data is removed with its contents.
    const std::string album = list.Data().GetAlbumFolder();
    // With the error code, a missing folder simply counts as no directory and the removal is
    // skipped without an exception.
    std::error_code ec;
    if (std::filesystem::is_directory(album, ec))
        DeleteFolderTreeInside(album, 15, FHost.Settings().Folders.DataFolder);
    // Back to the album "_@@shell", its folders made anew.
    list.Data().DiscardAlbum(true);
    list.ShowDocument();
}

// Starts at ratio 100 and gives "小" the Tag 1, then puts its own select handler in place of the
// base one.
TTovAlbum::TTovAlbum(TPageHost& host, TListSetSide side)
    : TListSetWindow(host, std::move(side), "TovAlbum", "MamaThumb", "_@@photoLS", 1, 100) {
    SetCaption(UILanguage() == 0 ? "プロジェクト一覧" : "Projects");
    FList->List().ChangeThumbRatio(100, true);
    FList->List().OnPictSelect = [this](TObject* s, int id, const std::string& file, const std::string& dir,
                                        PPictInfo&) { MamaThumbPictSelect(s, id, file, dir); };
}

void TTovAlbum::MamaThumbPictSelect(TObject*, int id, const std::string& FileName, const std::string& DirName) {
    // Only a project that really opened becomes the current entry, so a failed one is not kept for
    // the next start.
    if (PictSelect(id, FileName, DirName)) KeepCurrentEntry(id);
}

// An index outside the list is ignored, such as -1 when there is no entry. An unchanged one
// returns early too, which saves writing the master list again.
void TTovAlbum::KeepCurrentEntry(int index) {
    TMyPictList& data = FList->List().Data();
    if (index < 0 || index >= static_cast<int>(data.Doc.Table.Picts.size()) || data.Doc.Header.ViewPos == index) return;
    data.Doc.Header.ViewPos = index;
    data.SaveMasterList();
}

void TTovAlbum::MnCutClick(TObject* Sender) {
    // A refusal returns before any entry, file or remembered choice has been touched.
    if (!ConfirmMessage(this, 73, "")) return;
    TListSetWindow::MnCutClick(Sender);
}

void TTovAlbum::MasterUpdated(TObject* Sender, int AResEvent, const std::string& AAlbumPath, TPickedKeyData& picker) {
    // The base step has to run first: it updates the table and picker.Index, which
    // KeepCurrentEntry then relies on.
    TListSetWindow::MasterUpdated(Sender, AResEvent, AAlbumPath, picker);
    TMyPList& list = FList->List();
    // A new album goes in first and is the shown project.
    if (AResEvent == mcNew) KeepCurrentEntry(picker.Index);
    if (!list.HasEntries()) {
        SetStatus("");
    } else if (std::filesystem::path(AAlbumPath).stem().string() == "@@workset") {
        // The album "@@workset" is not shown as a chosen project: the selection is cleared and
        // message 71 takes the place of a project name.
        list.ClearSelection();
        SetStatus(GetMessageText(71));
    }
}

bool TTovAlbum::OpenEntry(const std::string& path) {
    // A handler set by the owner takes over the opening completely; its result is used, and FSide
    // is not tried after a failure.
    const bool opened = OnOpenProject ? OnOpenProject(path) : FSide.OpenEntryFile(path);
    // The status shows the file name without folder and extension, so "/p/Trip.x" puts "Trip" into
    // message 70. After a failure the old text stays.
    if (opened) SetStatus(MessageTextWith(70, std::filesystem::path(path).stem().string()));
    return opened;
}
