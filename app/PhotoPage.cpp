// The pictures page: building its two panes and wiring them together, adding pictures to the
// project, the drags from one list to the other, the layout of the lists' bars.
#include "app/PhotoPage.h"

#include <algorithm>

#include "app/DialogControls.h"
#include "app/FolderPane.h"
#include "app/PListThumbs.h"
#include "app/PageHost.h"
#include "app/PaneTools.h"
#include "app/ProjectPane.h"
#include "app/TovForms.h"
#include "app/TovListWindows.h"
#include "app/TovSmallForms.h"
#include "app/core/TovSettings.h"
#include "base/core/Messages.h"
#include "base/core/Paths.h"
#include "picturelist/qt/FolderTree.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MacSlider.h"
#include "controls/qt/NeoGradPanel.h"
#include "pictinfo/core/PictInfo.h"
#include "picturelist/qt/MyPList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

// Puts the pictures page together and joins its two panes. Build makes the controls pane by pane
// and gives the tools that reach across panes their handlers; WireLists later attaches the events
// of the lists and their workers, and Layout sets the sizes. The add buttons, a double click and
// an accepted drop all end in AddPathsToProject, which adds the paths, reads EXIF data, sorts
// again and refreshes the project. LayOutToolBars may be called at any stage, as it does nothing
// until the folder list's size slider exists.
bool IsListedPictureFile(const std::string& path) { return GetPictKindByName(path) < 253; }

// Host, forms and page are kept as references, so they must outlive this page. The pane objects
// are made here, but the page's own controls wait for Build.
TPhotoPage::TPhotoPage(TPageHost& host, TShownFolder& folders, TTovForms& forms, TPanel& page)
    : FHost(host),
      FForms(forms),
      FWindow(host.Form()),
      FPage(page),
      FSettings(host.Settings()),
      FFolder(std::make_unique<TFolderPane>(host, folders, forms, page)),
      FProject(std::make_unique<TProjectPane>(host, forms)) {}

// Defined here because the header only declares the pane classes, and unique_ptr needs the
// complete types to delete them.
TPhotoPage::~TPhotoPage() = default;

// The list getters dereference what the panes hold without a test, so they may be called only once
// the panes have their lists.
IThumbList& TPhotoPage::FolderList() { return *FFolder->FMacThumb; }
IThumbList& TPhotoPage::ProjectList() { return *FProject->FPhotoLS; }
TPListThumbs& TPhotoPage::FolderThumbs() { return *FFolder->FFolderThumbs; }
TPListThumbs& TPhotoPage::ProjectThumbs() { return *FProject->FProjectThumbs; }
TMyShell* TPhotoPage::FolderTree() { return FFolder->MyShell1; }

void TPhotoPage::Build() {
    AddCommands();
    FFolder->BuildFolderTree();
    // The size 0 is a mere placeholder: with alClient the panel takes the room the page's other
    // aligned controls leave.
    PnlPhoto0 = PaneBar(&FWindow, &FPage, "PnlPhoto0", alClient, 0);
    PnlPhoto0->OnResize = [this](TObject* s) { PnlPhoto0Resize(s); };
    FFolder->BuildFolderList(*PnlPhoto0);
    SplitLists = PlaceControl<TNeoSplitter>(&FWindow, PnlPhoto0, "SplitLists");
    SplitLists->SetAlign(alTop);
    SplitLists->SetHeight(7);
    // Starts the splitter at the lower edge of the folder panel, so that it lies between the two
    // lists and not above the first one.
    SplitLists->SetTop(FFolder->PnlPhoto1->Top() + FFolder->PnlPhoto1->Height());
    SplitLists->SetMinSize(100);
    FProject->BuildProjectList(*PnlPhoto0);
    // The project's name decides how much room its label needs, so each new name lays the bars out
    // again. A name shown before the sliders are built is harmless, since LayOutToolBars then
    // returns at once.
    FProject->OnNameShown = [this] { LayOutToolBars(); };
    // Comes after both panes have built their controls, as it sets handlers on their buttons.
    // BuildSizeSliders likewise needs the project pane's panels.
    WirePanes();
    BuildSizeSliders();
    FFolder->BuildShellPopup();
    // The two jump menus start empty; MacThumbSorted and PhotoLSSorted fill them after each sort.
    PopThumbJump = new TPopupMenu(&FWindow);
    PopThumbJump->SetName("PopThumbJump");
    PopPhotoJump = new TPopupMenu(&FWindow);
    PopPhotoJump->SetName("PopPhotoJump");
    BuildListMenus();
    PopSort = new TPopupMenu(&FWindow);
    PopSort->SetName("PopSort");
    // Nothing to add or to work on until the lists have pictures.
    UpdateProjectButtons(false);
    for (TMacButton* b : {FFolder->BtAdd, FFolder->BtAddAll}) b->SetEnabled(false);
    for (const char* n : {"MnAdd", "MnAddAsNew", "MnAddAllAsNew"}) FHost.SetMenuEnabled(n, false);
}

void TPhotoPage::WirePanes() {
    // The tools of one pane that work on the other, or on the sort menu of both.
    FFolder->MtSortPop->OnClick = [this](TObject* s) { MtSortPopClick(s); };
    FFolder->MtCalendarOn->OnClick = [this](TObject* s) { MtCalendarOnClick(s); };
    FFolder->BtAdd->OnClick = [this](TObject* s) { BtAddClick(s); };
    FFolder->BtAddAll->OnClick = [this](TObject* s) { BtAddAllClick(s); };
    FFolder->FFolderThumbs->List().OnDblClick = [this](TObject* s) { MacThumbDblClick(s); };
    FProject->MtSortPhoto->OnClick = [this](TObject* s) { MtSortPopClick(s); };
}

void TPhotoPage::BtAddClick(TObject*) {
    FProject->SubPhotoLS->SetVisible(false);
    AddPathsToProject(FFolder->FMacThumb->SelectedPaths(true));
}

// Adding everything is adding a selection that covers the whole folder list, so both buttons share
// one path.
void TPhotoPage::BtAddAllClick(TObject* Sender) {
    FFolder->FMacThumb->SelectAll();
    BtAddClick(Sender);
}

void TPhotoPage::AddPathsToProject(const std::vector<std::string>& paths) {
    // Results 1 and 2 put message 54 or 55 in the status bar; another result leaves the bar as it
    // is. The steps below run whatever the result.
    const int result = FProject->FPhotoLS->AddPaths(paths);
    if (result == 1) FHost.SetStatusText(1, 54, "");
    if (result == 2) FHost.SetStatusText(1, 55, "");
    // Read before the sort below, so that an order resting on EXIF values finds those of the new
    // pictures.
    FProject->FProjectThumbs->List().Thumbs().ReadAllExif();
    ResortProject();
    PhotoLSShowNewList();
}

void TPhotoPage::ResortProject() {
    // A list with a sort key gets the same key, direction and grouping again, which moves the
    // added pictures to their places. Key 0 goes through ApplySort, with the direction taken from
    // the sort menu, or ascending while that menu has not been built.
    if (FProject->FPhotoLS->SortKey() != 0)
        FProject->FPhotoLS->SetSort(FProject->FPhotoLS->SortKey(), FProject->FPhotoLS->SortAscend(),
                                    FProject->FPhotoLS->SortGrouped());
    else ApplySort(*FProject->FPhotoLS, 0, !MnAscend || MnAscend->Checked());
}

// Call this once: the handler for finished threads wraps the one it finds, so a second call would
// wrap the wrapper and run MacThumbThreadDone twice for one event.
void TPhotoPage::WireLists() {
    TMyPList& folders = FFolder->FFolderThumbs->List();
    FFolder->FFolderThumbs->OnListSorted = [this] { MacThumbSorted(); };
    TListWorkers& folderWorkers = folders.Workers();
    folderWorkers.OnStartLSThread = [this](void*) { MacThumbStartLSThread(); };
    folderWorkers.OnPreRead = [this](void*, int id, bool& endFlag) { MacThumbPreRead(id, endFlag); };
    folderWorkers.OnShowNewList = [this](void*) { MacThumbShowNewList(); };
    folderWorkers.OnProgressSet = [this](void*, bool flag) { MacThumbProgressSet(flag); };
    // The text is only stored in the folder pane here; it is not shown at this point.
    folderWorkers.OnNamesRefused = [this](void*, const std::vector<std::string>& paths) {
        FFolder->FRefusedText = RefusedNamesText(paths);
    };
    // The handler already set is kept and runs first, so whatever was attached to the list before
    // goes on working.
    const auto threadDone = folders.OnThreadDone;
    folders.OnThreadDone = [this, threadDone](TObject* s) {
        if (threadDone) threadDone(s);
        MacThumbThreadDone();
    };
    folders.OnPreSortForCal = [this](TObject*, bool& sorted) { MacThumbPreSortForCal(sorted); };
    // Folder and name arrive apart and are joined with exactly one delimiter: "/a/b" and "c" give
    // "/a/b/c", and so do "/a/b/" and "c".
    folders.OnFolderSelect = [this](TObject*, int id, const std::string& file, const std::string& dir, PPictInfo&) {
        MacThumbFolderSelect(IncludeTrailingPathDelimiter(dir) + file, id);
    };
    folders.Data().OnMasterUpdated = [this](TMyPictList& l, int code, const std::string& path, TPickedKeyData& key) {
        MacThumbMasterUpdated(l, code, path, key);
    };

    TMyPList& project = FProject->FProjectThumbs->List();
    FProject->FProjectThumbs->OnListSorted = [this] { PhotoLSSorted(); };
    project.Data().OnMasterUpdated = [this](TMyPictList& l, int code, const std::string& path, TPickedKeyData& key) {
        PhotoLSMasterUpdated(l, code, path, key);
    };
    project.Data().OnChangeHeader = [this](TMyPictList& l) { PhotoLSChangeHeader(l); };
    project.OnDeleteFile = [this](TObject* s, const std::string& path, PPictInfo& record) {
        PhotoLSDeleteFile(s, path, record);
    };

    // Both lists share the drag handlers, which tell the lists apart by Sender.
    for (TMyPList* list : {&folders, &project}) {
        list->OnNeoDragStart = [this](TObject* s, const TDibBitmap& bmp, TPoint p) { MacThumbNeoDragStart(s, bmp, p); };
        list->OnNeoDragMove = [this](TObject* s, TPoint p) { MacThumbNeoDragMove(s, p); };
        list->OnNeoDragEnd = [this](TObject* s, TPoint p, const std::vector<std::string>& files, bool& handled) {
            MacThumbNeoDragEnd(s, p, files, handled);
        };
    }
}

// An open list window takes the change and is then the only one told. Without a window the list's
// own master list is updated directly, and with neither the change is dropped.
void TPhotoPage::ListMasterUpdated(TListSetWindow* window, TMyPictList& list, int code, const std::string& path,
                                   TPickedKeyData& key) {
    if (window) window->MasterUpdated(nullptr, code, path, key);
    else if (list.MasterList) list.MasterList->UpdateMasterEntry(code, path, key);
}

// The menu's rows are filled anew from the sorted groups, so their click handlers have to be set
// again after every sort. The menu may end up without rows; the right click then falls back to the
// list's pop-up.
void TPhotoPage::MacThumbSorted() {
    UpdateAddButtons();
    FFolder->FFolderThumbs->List().FillGroupPopupMenu(*PopThumbJump, 0);
    TMenuItem& jump = PopThumbJump->Items();
    for (int i = 0; i < jump.Count(); ++i) jump.Items(i)->OnClick = [this](TObject* s) { MnSortJumpClick(s); };
}

void TPhotoPage::PhotoLSSorted() {
    FProject->FProjectThumbs->List().FillGroupPopupMenu(*PopPhotoJump, 0);
    TMenuItem& jump = PopPhotoJump->Items();
    for (int i = 0; i < jump.Count(); ++i) jump.Items(i)->OnClick = [this](TObject* s) { MnPhotoJumpClick(s); };
    PhotoLSShowNewList();
}

void TPhotoPage::MacThumbNeoDragStart(TObject*, const TDibBitmap& bmp, TPoint) {
    if (TDragForm* drag = FForms.DragWindow()) drag->DragStart(&bmp);
}

void TPhotoPage::MacThumbNeoDragMove(TObject* Sender, TPoint APos) {
    TDragForm* drag = FForms.DragWindow();
    if (!drag) return;
    TWinControl* project = FProject->FPhotoLS->Control();
    // The project list's area is turned into screen coordinates: a list of 400 by 300 with its
    // client corner at (500, 200) gives the target (500, 200) to (900, 500). The drag window also
    // learns whether the drag came from the folder list.
    const TPoint origin = project->ClientToScreen({0, 0});
    const TRect target = Bounds(origin.X, origin.Y, project->Width(), project->Height());
    drag->DragMove(APos, Sender == static_cast<TObject*>(FFolder->FMacThumb->Control()), target);
}

void TPhotoPage::MacThumbNeoDragEnd(TObject* Sender, TPoint, const std::vector<std::string>& LSFiles, bool& Handled) {
    TDragForm* drag = FForms.DragWindow();
    // DragEnd runs before the sender is tested, so that a drag from the project list is ended too.
    // When it returns false, Handled keeps its value and nothing is added.
    if (!drag || !drag->DragEnd()) return;
    // Only the folder list's drags reach here accepted.
    if (Sender != static_cast<TObject*>(FFolder->FMacThumb->Control())) return;
    Handled = true;
    // A drag can carry files of other types; only names that pass IsListedPictureFile go on. If
    // none passes, the project is still sorted and refreshed, with nothing added.
    std::vector<std::string> pictures;
    for (const std::string& f : LSFiles)
        if (IsListedPictureFile(f)) pictures.push_back(f);
    FProject->SubPhotoLS->SetVisible(false);
    AddPathsToProject(pictures);
}

// With a window width of 1000 the tree gets 400; with 700 it gets 250, because 450 must remain.
// Below 650 the minimum of 200 wins over the 450: a width of 600 gives 200 and leaves 400.
void TPhotoPage::Layout() {
    // The tree takes two fifths, and leaves the lists' tool bars the 450 pixels their tools and a
    // short project name need.
    FFolder->MyShell1->SetWidth(std::max(200, std::min(FWindow.Width() * 2 / 5, FWindow.Width() - 450)));
    PnlPhoto0Resize(nullptr);
    LayOutToolBars();
}

// Every position is worked out afresh from MtOpen and MtRotR, which stay put, so repeated calls
// from resizes and name changes do not make the tools drift.
void TPhotoPage::LayOutToolBars() {
    if (!LMacThumbSize) return;  // the bars are still being built
    // The buttons have taken their skins' sizes by now: each tool follows the one before it.
    int x = FFolder->MtOpen->Left() + FFolder->MtOpen->Width() + 8;
    for (TControl* c : std::initializer_list<TControl*>{FFolder->BtAdd, FFolder->BtAddAll, FFolder->MtSingleColumn}) {
        c->SetLeft(x);
        x = c->Left() + c->Width() + 4;
    }
    x = FProject->MtRotR->Left() + FProject->MtRotR->Width() + 8;
    for (TControl* c : std::initializer_list<TControl*>{FProject->BtEdit, FProject->BtDel}) {
        c->SetLeft(x);
        x = c->Left() + c->Width() + 4;
    }
    // The folder list's size slider shows while it lies right of the rotate icon; the name takes the
    // room its text needs, up to the slider (or the bar's end), and is cut there.
    // It keeps clear of the buttons: narrower where the bar is short.
    const int sliderRight = FProject->PnlPrjTools->Width() - 8;
    // The slider is up to 168 wide and ends 8 before the bar's end. In a bar of 600 its right edge
    // is 592: with x at 300 it starts at 424 in full width, with x at 480 it starts at 484 and
    // shrinks to 108.
    const int sliderLeft = std::max(x + 4, sliderRight - 168);
    LMacThumbSize->SetBounds(sliderLeft, LMacThumbSize->Top(), std::max(0, sliderRight - sliderLeft),
                             LMacThumbSize->Height());
    const bool sliderShown = FProject->MtRotR->Left() + FProject->MtRotR->Width() < LMacThumbSize->Left();
    LMacThumbSize->SetVisible(sliderShown);
    const int end = sliderShown ? LMacThumbSize->Left() - 4 : FProject->PnlPrjTools->Width() - 8;
    // A separate canvas with the label's own font measures the name, so the width is known before
    // the label is resized.
    TCanvas measure;
    measure.Font().Assign(FProject->LBCurPrj->Font());
    const int needed = measure.TextWidth(FProject->LBCurPrj->Caption()) + 2;
    // With x at 300 and the slider at 424, end is 420 and at most 116 pixels are left: a name
    // needing 90 gets 90 and shows, one needing 150 gets 116 and is hidden. The outer max keeps
    // the width from going negative on a crowded bar.
    const int room = std::max(0, std::min(needed, end - x - 4));
    FProject->LBCurPrj->SetBounds(x + 4, FProject->LBCurPrj->Top(), room, FProject->LBCurPrj->Height());
    // A name without room for it shows in the status bar alone.
    FProject->LBCurPrj->SetVisible(room >= needed);
}

void TPhotoPage::FinishCreation() {
    FFolder->SubMacThumb->SetCaption(UILanguage() == 0 ? "表示できる画像がありません。" : "No pictures to show.");
    FProject->LbNoPhoto->SetCaption(GetMessageText(45));
    PhotoLSShowNewList();
    UpdateAddButtons();
}

// The folder panel is only ever shrunk here, not grown back. With 500 in all and a folder panel of
// 400 it becomes 340; with 120 in all it becomes 0. Layout calls this with no sender, so the
// argument must stay unused.
void TPhotoPage::PnlPhoto0Resize(TObject*) {
    // The project list keeps at least 160 pixels below the folder panel.
    if (PnlPhoto0->Height() - FFolder->PnlPhoto1->Height() < 160)
        FFolder->PnlPhoto1->SetHeight(std::max(0, PnlPhoto0->Height() - 160));
}
