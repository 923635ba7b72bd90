#include "app/NeoTov.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/PListThumbs.h"
#include "app/SizeComboBox.h"
#include "app/ThumbListStandIn.h"
#include "app/TovListWindows.h"
#include "app/TovUpdate.h"
#include "gallery/ClassPack.h"
#include "gallery/FlashFrame.h"
#include "app/TovSetFont.h"
#include "app/PickColor.h"
#include "app/ProjectCommands.h"
#include "app/TovPublish.h"
#include "app/core/Projects.h"
#include "platform/services/Cursors.h"
#include "app/TovSmallForms.h"
#include "app/TovYN.h"
#include "app/core/DataFolderGuard.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/Paths.h"
#include "base/qt/FolderTree.h"
#include "base/qt/forms/FormTranslation.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/NeoBlue.h"
#include "pictinfo/core/PictInfo.h"
#include "picturelist/qt/MyPList.h"
#include "platform/os/DragFiles.h"
#include "platform/os/Shell.h"
#include "platform/services/Cursors.h"

namespace {
TNeoTov* gMainWindow = nullptr;

// The folders and picture files among paths, last first, so that the last of them is opened.
std::vector<std::string> QualifyingPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> list;
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        std::error_code ec;
        if (std::filesystem::is_directory(*it, ec) ||
            (std::filesystem::is_regular_file(*it, ec) && IsListedPictureFile(*it)))
            list.push_back(*it);
    }
    return list;
}

}  // namespace

TNeoTov* MainWindow() { return gMainWindow; }

// The English texts of the window's standard controls and menus.
const std::vector<std::string>& TovLanguageList();

TNeoTov::TNeoTov(TTovSettings& settings, TNeoBlue& skins, std::vector<std::string> commandLine)
    : TForm(nullptr), FSettings(settings), FSkins(skins), FCommandLine(std::move(commandLine)) {
    gMainWindow = this;
    SetName("NeoTov");
    SetCaption("Tovarel");
    Constraints().SetMinWidth(640);
    Constraints().SetMinHeight(540);
    Font().SetName("ＭＳ Ｐゴシック");
    OnCloseQuery = [this](TObject* s, bool& can) { FormCloseQuery(s, can); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    FormCreate();
}

TNeoTov::~TNeoTov() {
    // FormDestroy: the project cache is emptied only inside the data folder.
    if (FSettings.Tov.FClearCache && FPhotoLS) EmptyFolderInside(FPhotoLS->CacheRoot(), FSettings.Folders.DataFolder);
    ShutDown();
    // The list windows may go before the lists that save into their master lists.
    for (TPListThumbs* lists : {FFolderThumbs.get(), FProjectThumbs.get()})
        if (lists) lists->SaveBeforeMaster();
    // The project commands go before the list that reports its saves to them.
    if (FProjectThumbs) FProjectThumbs->List().Data().OnMasterUpdated = nullptr;
    if (gMainWindow == this) gMainWindow = nullptr;
}

void TNeoTov::FormCreate() {
    FCreationDone = false;
    SetUpFolders();
    SetUpDialogs();
    RegisterProgramCursors();
    StartUp();
    SetUpLists();
    SetUpBuilder();
    SetUpProjects();
    ShowProjectOutput();
    OpenCommandLine();
    LayoutPages();
    SetAcceptFiles(true);
    SetMessageHandler(WM_DROPFILES, [this](TMessage& msg) {
        TPoint at;
        std::vector<std::string> dropped = GetDroppedFiles(msg, at);
        // The folders met before the first picture file, that file's folder first.
        std::vector<std::string> folders;
        for (const std::string& p : dropped) {
            std::error_code ec;
            if (std::filesystem::is_directory(p, ec)) {
                if (std::find(folders.begin(), folders.end(), p) == folders.end()) folders.push_back(p);
            } else if (IsListedPictureFile(p)) {
                folders.insert(folders.begin(), GetParentFolder(p));
                break;
            }
        }
        if (!folders.empty()) OpenPathList({folders.front()});
    });
    SetListThreadHandlers();
    SetPage(pgPhoto);
    FinishCreation();
    FCreationDone = true;
    ShowStepStatus();
}

void TNeoTov::SetListThreadHandlers() {
    // The lists' workers report here with the list's window handle; each report goes back to that
    // list first, then the folder list's endings move the window on.
    auto fromFolderList = [this](const TMessage& msg) {
        return msg.WParam == static_cast<WPARAM>(FMacThumb->Control()->Handle());
    };
    for (const unsigned message : {WM_USER + 9, WM_USER + 10})
        SetMessageHandler(message, [](TMessage& msg) { TMyPList::RouteThreadMessage(msg); });
    SetMessageHandler(WM_USER + 8, [this, fromFolderList](TMessage& msg) {
        TMyPList::RouteThreadMessage(msg);
        if (fromFolderList(msg) && FTovPreRead) FTovPreRead->Hide();
    });
    SetMessageHandler(WM_USER + 19, [this, fromFolderList](TMessage& msg) {
        TMyPList::RouteThreadMessage(msg);
        if (fromFolderList(msg)) AfterListThreads();
    });
    SetMessageHandler(WM_USER + 20, [this, fromFolderList](TMessage& msg) {
        TMyPList::RouteThreadMessage(msg);
        if (!fromFolderList(msg)) return;
        // A pre-read that follows the scan ends with its own message; without one the threads ended.
        if (FMacThumb->ThreadsRunning(false)) return;
        TMyPList& list = FFolderThumbs->List();
        if (FSettings.Tov.PathsOpened && !FPendingPaths) {
            FTovPreRead->MacProgress1->SetRange(0, FMacThumb->PictureCount());
            if (list.Workers().StartPreRead()) {
                Application->ProcessMessages();
                return;
            }
        }
        AfterListThreads();
        Application->ProcessMessages();
    });
}

void TNeoTov::SetUpFolders() {
    BuildMenus();
    Stat1 = new TStatusBar(this);
    Stat1->SetName("Stat1");
    Stat1->SetParent(this);
    Stat1->SetAlign(alBottom);
    Stat1->SetHeight(22);
    Stat1->Panels().push_back({"", 240});
    Stat1->Panels().push_back({"", 2000});
    BuildTopBar();
    Pager1 = new TPanel(this);
    Pager1->SetName("Pager1");
    Pager1->SetParent(this);
    Pager1->SetAlign(alClient);
    Pager1->SetBevelOuter(bvNone);
    const char* pages[] = {"PnlPhoto", "PnlTheme", "PnlPublish"};
    for (const char* name : pages) {
        auto* page = new TPanel(this);
        page->SetName(name);
        page->SetParent(Pager1);
        page->SetAlign(alClient);
        page->SetBevelOuter(bvNone);
        page->SetColor(RGB(232, 236, 242));
        FPages.push_back(page);
    }
    BuildPhotoPage();
    BuildThemePage();
    BuildPublishPage();

    UpdateProjectButtons(false);
    for (TMacButton* b : {BtAdd, BtAddAll}) b->SetEnabled(false);
    for (const char* n : {"MnAdd", "MnAddAsNew", "MnAddAllAsNew", "MnDeleteTemplate"}) SetMenuEnabled(n, false);
    EdOutFolder->SetText(FSettings.Folders.DefaultOutputFolder);
    FCurrentPage = 0;
    FStepButtons[1]->SetEnabled(false);
    FStepButtons[2]->SetEnabled(false);

    TimerStartProc = new TTimer(this);
    TimerStartProc->SetName("TimerStartProc");
    TimerStartProc->SetEnabled(false);
    TimerStartProc->SetInterval(1000);
    TimerStartProc->OnTimer = [this](TObject* s) { TimerStartProcTimer(s); };
    TimerCloseProc = new TTimer(this);
    TimerCloseProc->SetName("TimerCloseProc");
    TimerCloseProc->SetEnabled(false);
    TimerCloseProc->SetInterval(1000);
    TimerCloseProc->OnTimer = [this](TObject* s) { TimerCloseProcTimer(s); };
}

void TNeoTov::StartUp() {
    std::srand(GetTickCount());
    FSettings.Folders.Create();
    BuildPictTypeLookup(false, true);
    FSkins.ApplyToForm(this);
    FSettings.ReadSettings(false);
    SetBoundsRect(FSettings.Form.Bounds);
    ApplyFormLanguage(this);
    InitMessageWordTables();
    MyShell1->LoadHistory(FSettings.Folders.HistShellFile);
}

void TNeoTov::SetUpLists() {
    FTovPreRead = new TTovReadWindow(this, "TovPreRead", false);
    ApplyFormLanguage(FTovPreRead);
    ApplySkinTo(FTovPreRead);
    FMacThumb->SetThumbRatio(FSettings.Form.ThumbSize);
    FTovMaster = new TTovMaster(this);
    FFolderThumbs->ShareAlbumOf(FTovMaster->Thumbs());
    FPhotoLS->SetThumbRatio(FSettings.Form.PhotoLSSize);
    FTovAlbum = new TTovAlbum(this);
    FProjectThumbs->ShareAlbumOf(FTovAlbum->Thumbs());
    WirePhotoLists();
    FillThemeList(false);
}

void TNeoTov::OpenCommandLine() {
    std::vector<std::string> list = QualifyingPaths(FCommandLine);
    if (!list.empty()) OpenPathList(std::move(list));
}

void TNeoTov::LayoutPages() {
    MyShell1->SetWidth(std::max(200, Width() / 2));
    PnlPhoto0Resize(nullptr);
}

void TNeoTov::FinishCreation() {
    PrepareDialogs();
    LbNoPhoto->SetCaption(GetMessageText(45));
    ShowProjectSettings();
    FStepButtons[1]->SetEnabled(true);
    FStepButtons[2]->SetEnabled(true);
    PhotoLSShowNewList();
    UpdateAddButtons();
    SelectCurrentTheme();
    ShowBlankPage();
}

void TNeoTov::CreateForms() {
    // The forms of the program's entry after the main window, in their order.
    CreatedForms = {"NeoTov"};
    CreateCamView();
    FDragForm = new TDragForm(this);
    CreatedForms.push_back("DragForm");
    // The save-as dialog came with the project commands.
    CreatedForms.push_back("TovSaveAs");
    FTovSetFont = new TTovSetFont(this, FSettings);
    ApplyFormLanguage(FTovSetFont);
    ApplySkinTo(FTovSetFont);
    FTovSetFont->PickColour = [this](TColor& color) { return PickColourFromPicture(color); };
    CreatedForms.push_back("TovSetFont");
    // The theme maker is made on first use (MnMakeTemplateClick): its browser view is costly.
    CreatedForms.push_back("TovTheme");
    FTovYN = new TTovYN(this, FSettings.Form);
    ApplyFormLanguage(FTovYN);
    CreatedForms.push_back("TovYN");
    FTovShowPict = new TTovShowPict(this, *FMacThumb);
    ApplyFormLanguage(FTovShowPict);
    CreatedForms.push_back("TovShowPict");
}

void TNeoTov::ShutDown() {
    MyShell1->SaveHistory(FSettings.Folders.HistShellFile);
    FSettings.Form.Bounds = BoundsRect();
    FSettings.Form.ThumbSize = FMacThumb->ThumbRatio();
    FSettings.Form.PhotoLSSize = FPhotoLS->ThumbRatio();
    FSettings.WriteSettings();
}

void TNeoTov::ApplySkinTo(TForm* form) { FSkins.ApplyToForm(form); }

void TNeoTov::ApplyFormLanguage(TForm* form) {
    const int language = FSettings.Tov.Language;
    if (language == 0) {
        SetFormLanguage(form, 0);
        return;
    }
    SetFormLanguage(form, static_cast<uint8_t>(language));
    SetFormFontName(form, "Courier New", 0);
    ApplyLanguageList(&TovLanguageList(), form);
    SetFormControlFonts(form, "Courier New", 0);
    if (form == this) {
        const std::string face = FSettings.UserLanguageJapanese ? "ＭＳ Ｐゴシック" : "Courier New";
        Font().SetName(face);
        MyShell1->Font().SetName(face);
        MyShell1->Invalidate();
    }
    // The menu bar's height follows the new face.
    form->AlignControls();
}

void TNeoTov::Activate() {
    TForm::Activate();
    SetControlsActive(this, true);
}

void TNeoTov::Deactivate() {
    TForm::Deactivate();
    // Deactivation can come while a child window is being made anew (the browser view makes its
    // own when it first shows a page); painting then would find no surface, so it waits a turn.
    if (FCreationDone)
        QTimer::singleShot(0, this, [this] {
            if (!isActiveWindow()) SetControlsActive(this, false);
        });
}

void TNeoTov::FormPaint(TObject*) {
    if (FPainted) return;
    FPainted = true;
    TimerStartProc->SetEnabled(true);
}

void TNeoTov::TimerStartProcTimer(TObject*) {
    TimerStartProc->SetEnabled(false);
    BuildSortPopup();
    // Without an update server there is nothing to ask about.
    if (FSettings.Tov.FCheckUpdate && !ReadUpdateServer(FSettings.Folders.SettingsFile).empty())
        FUpdateCheck->CheckUpdateAtStart();
}

void TNeoTov::FormCloseQuery(TObject*, bool& CanClose) {
    // A read-ahead in progress is asked to stop; the window closes once it has.
    const bool reading = FTovMiniRd && FTovMiniRd->Busy;
    if (reading) FTovMiniRd->StopRequested = true;
    if (FMacThumb->ThreadsRunning(true) || TimerStartProc->Enabled() || FPumping || reading) {
        CanClose = false;
        TimerCloseProc->SetEnabled(true);
        return;
    }
    TIniProject& project = FSettings.Project;
    const bool valid = ValidatePhotoSize(*PhotoSize, project) && ValidateThumbSize(*ThumbSize, project) &&
                       ValidateColRow(*ColRow, project);
    TimerCloseProc->SetEnabled(false);
    CanClose = valid;
    if (!valid) SetPage(pgTheme);
}

void TNeoTov::TimerCloseProcTimer(TObject*) {
    if (!TimerStartProc->Enabled() && !FMacThumb->ThreadsRunning(false) && !FPumping &&
        !(FTovMiniRd && FTovMiniRd->Busy)) {
        TimerCloseProc->SetEnabled(false);
        Close();
    }
}

void TNeoTov::FormClose(TObject*, TCloseAction&) {
    FSettings.Tov.FLastPhotoCt = FPhotoLS->Count();
    TimerCloseProc->SetEnabled(false);
    FSettings.Tov.PathsOpened = true;
}

void TNeoTov::OpenPathList(std::vector<std::string> paths) {
    if (paths.empty()) return;
    FSettings.Tov.PathsOpened = true;
    // While the threads run, or while another pass pumps events, the list waits.
    if (FPumping || FMacThumb->ThreadsRunning(true)) {
        FPendingPaths = std::move(paths);
        return;
    }
    // This list replaces what waited; a request that comes while events are pumped waits anew.
    FPendingPaths.reset();
    FPumping = true;
    Application->ProcessMessages();
    FPumping = false;
    std::error_code ec;
    const std::string& first = paths.front();
    const std::string folder = std::filesystem::is_directory(first, ec) ? first : GetParentFolder(first);
    ShowFolder(folder);
}

void TNeoTov::AfterListThreads() {
    MtSortPop->SetEnabled(true);
    MtCalendarOn->SetEnabled(true);
    if (FPendingPaths) {
        std::vector<std::string> paths = std::move(*FPendingPaths);
        FPendingPaths.reset();
        OpenPathList(std::move(paths));
    } else if (FTovPreRead) {
        FTovPreRead->Hide();
    }
}

void TNeoTov::SecondStart(const std::vector<std::string>& paths) { OpenPathList(QualifyingPaths(paths)); }

void TNeoTov::ShowFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(FFolderLock);
    // Going to the folder selects nodes in the tree; those selections are this call's own.
    FShowingFolder = true;
    MyShell1->GotoFolder(folder);
    FShowingFolder = false;
    FMacThumb->OpenFolder(folder);
    FCurrentFolder = IncludeTrailingPathDelimiter(folder);
    SetStatusText(1, -1, FCurrentFolder);
}

void TNeoTov::NotYet(const std::string& command) {
    SetStatusText(1, -1, command + (UILanguage() == 0 ? ": まだありません (not yet)" : ": not yet"));
}

void TNeoTov::ShellOpenFile(const std::string& target) {
    ShellRequests.push_back(target);
    if (ShellOpenHook)
        ShellOpenHook(target);
    else
        ShellOpen(target);
}
