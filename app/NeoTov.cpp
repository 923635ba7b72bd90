#include "app/NeoTov.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/CamView.h"
#include "app/PListThumbs.h"
#include "app/PhotoPage.h"
#include "app/PublishPage.h"
#include "app/ThemePage.h"
#include "app/TovListWindows.h"
#include "app/TovUpdate.h"
#include "gallery/ClassPack.h"
#include "gallery/FlashFrame.h"
#include "app/TovSetFont.h"
#include "app/PickColor.h"
#include "app/ProjectCommands.h"
#include "app/TovPublish.h"
#include "app/core/Projects.h"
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
#include "pictinfo/core/ExifTexts.h"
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
    if (FSettings.Tov.FClearCache) EmptyFolderInside(FPhotos->ProjectList().CacheRoot(), FSettings.Folders.DataFolder);
    ShutDown();
    // The list windows may go before the lists that save into their master lists.
    for (TPListThumbs* lists : {&FPhotos->FolderThumbs(), &FPhotos->ProjectThumbs()}) lists->SaveBeforeMaster();
    // The project commands go before the list that reports its saves to them.
    FPhotos->ProjectThumbs().List().Data().OnMasterUpdated = nullptr;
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
    FPublish->ShowProjectOutput();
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
        return msg.WParam == static_cast<WPARAM>(FPhotos->FolderList().Control()->Handle());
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
        IThumbList& folders = FPhotos->FolderList();
        if (folders.ThreadsRunning(false)) return;
        TMyPList& list = FPhotos->FolderThumbs().List();
        if (FSettings.Tov.PathsOpened && FPendingPaths.empty()) {
            FTovPreRead->MacProgress1->SetRange(0, folders.PictureCount());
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
    BuildPages();
    SetMenuEnabled("MnDeleteTemplate", false);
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
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->virtualGeometry();
        FSettings.ScreenArea = TRect{desk.x(), desk.y(), desk.x() + desk.width(), desk.y() + desk.height()};
    }
    FSettings.ReadSettings(false);
    if (!FSettings.ReadError().empty()) ShowMessageText(this, -1, FSettings.ReadError());
    SetBoundsRect(FSettings.Form.Bounds);
    ApplyFormLanguage(this);
    InitMessageWordTables();
    // The pictures' EXIF texts take the same words.
    TExifWords words = ExifWords();
    words.Programs = MessageWordTables().ExposureProgramNames;
    words.Metering = MessageWordTables().MeteringModeNames;
    words.Seconds = MessageWordTables().SecondsUnit;
    SetExifWords(words);
    FPhotos->FolderTree()->LoadHistory(FSettings.Folders.HistShellFile);
}

void TNeoTov::SetUpBuilder() {
    FPublish->SetUpBuilder();
    FColourFromPicture = std::make_unique<TColourFromPicture>(this, FSettings);
    FColourFromPicture->OnCreated = [this](TPickColor& dialog) {
        ApplyFormLanguage(&dialog);
        ApplySkinTo(&dialog);
        dialog.SetPickCursor(4);
    };
}

void TNeoTov::SetUpLists() {
    FTovPreRead = new TTovReadWindow(this, "TovPreRead", false);
    ApplyFormLanguage(FTovPreRead);
    ApplySkinTo(FTovPreRead);
    FPhotos->FolderList().SetThumbRatio(FSettings.Form.ThumbSize);
    FTovMaster = new TTovMaster(this);
    FPhotos->FolderThumbs().ShareAlbumOf(FTovMaster->Thumbs());
    FPhotos->ProjectList().SetThumbRatio(FSettings.Form.PhotoLSSize);
    FTovAlbum = new TTovAlbum(this);
    FPhotos->ProjectThumbs().ShareAlbumOf(FTovAlbum->Thumbs());
    FPhotos->WireLists();
    FThemes->FillThemeList(false);
}

void TNeoTov::OpenCommandLine() {
    std::vector<std::string> list = QualifyingPaths(FCommandLine);
    if (!list.empty()) OpenPathList(std::move(list));
}

void TNeoTov::LayoutPages() { FPhotos->Layout(); }

void TNeoTov::FinishCreation() {
    PrepareDialogs();
    FThemes->ShowProjectSettings();
    FStepButtons[1]->SetEnabled(true);
    FStepButtons[2]->SetEnabled(true);
    FPhotos->FinishCreation();
    FThemes->SelectCurrentTheme();
    FThemes->ShowBlankPage();
}

void TNeoTov::CreateForms() {
    // The forms of the program's entry after the main window, in their order. The save-as dialog
    // came with the project commands; the theme maker is made on first use (MnMakeTemplateClick):
    // its browser view is costly.
    FCamView = new TCamView(this, FSettings);
    ApplySkinTo(FCamView);
    ApplyFormLanguage(FCamView);
    FDragForm = new TDragForm(this);
    FTovSetFont = new TTovSetFont(this, FSettings);
    ApplyFormLanguage(FTovSetFont);
    ApplySkinTo(FTovSetFont);
    FTovSetFont->PickColour = [this](TColor& color) { return PickColourFromPicture(color); };
    FTovYN = new TTovYN(this, FSettings.Form);
    ApplyFormLanguage(FTovYN);
    FTovShowPict = new TTovShowPict(this, FPhotos->FolderList());
    ApplyFormLanguage(FTovShowPict);
}

void TNeoTov::ShutDown() {
    FPhotos->FolderTree()->SaveHistory(FSettings.Folders.HistShellFile);
    FSettings.Form.Bounds = BoundsRect();
    FSettings.Form.ThumbSize = FPhotos->FolderList().ThumbRatio();
    FSettings.Form.PhotoLSSize = FPhotos->ProjectList().ThumbRatio();
    FSettings.WriteSettings();
}

void TNeoTov::ApplySkinTo(TForm* form) { FSkins.ApplyToForm(form); }

void TNeoTov::ApplyFormLanguage(TForm* form) {
    // The program's language, set once at start: a form made after the preferences chose another
    // one speaks as the forms made before it.
    const int language = UILanguage();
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
        FPhotos->FolderTree()->Font().SetName(face);
        FPhotos->FolderTree()->Invalidate();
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
    FPhotos->BuildSortPopup();
    // Without an update server there is nothing to ask about.
    if (FSettings.Tov.FCheckUpdate && !ReadUpdateServer(FSettings.Folders.SettingsFile).empty())
        FUpdateCheck->CheckUpdateAtStart();
}

void TNeoTov::FormCloseQuery(TObject*, bool& CanClose) {
    // A read-ahead in progress is asked to stop; the window closes once it has.
    TTovReadWindow* readAhead = FPhotos->ReadAheadWindow();
    const bool reading = readAhead && readAhead->Busy;
    if (reading) readAhead->StopRequested = true;
    if (FPhotos->FolderList().ThreadsRunning(true) || TimerStartProc->Enabled() || FPumping || reading) {
        CanClose = false;
        TimerCloseProc->SetEnabled(true);
        return;
    }
    const bool valid = FThemes->ValidateSizes();
    TimerCloseProc->SetEnabled(false);
    CanClose = valid;
    if (!valid) SetPage(pgTheme);
}

void TNeoTov::TimerCloseProcTimer(TObject*) {
    TTovReadWindow* readAhead = FPhotos->ReadAheadWindow();
    if (!TimerStartProc->Enabled() && !FPhotos->FolderList().ThreadsRunning(false) && !FPumping &&
        !(readAhead && readAhead->Busy)) {
        TimerCloseProc->SetEnabled(false);
        Close();
    }
}

void TNeoTov::FormClose(TObject*, TCloseAction&) {
    FSettings.Tov.FLastPhotoCt = FPhotos->ProjectList().Count();
    TimerCloseProc->SetEnabled(false);
    FSettings.Tov.PathsOpened = true;
}

void TNeoTov::OpenPathList(std::vector<std::string> paths) {
    if (paths.empty()) return;
    FSettings.Tov.PathsOpened = true;
    // Every list waits its turn, in the order the lists came.
    FPendingPaths.push_back(std::move(paths));
    OpenWaitingPaths();
}

void TNeoTov::OpenWaitingPaths() {
    // While the threads run or another pass pumps events, the lists wait.
    if (FPendingPaths.empty() || FPumping || FPhotos->FolderList().ThreadsRunning(true)) return;
    // A folder being shown pumps events while it holds the folder lock: try again when it is done.
    if (!FFolderLock.try_lock()) {
        QTimer::singleShot(50, this, [this] { OpenWaitingPaths(); });
        return;
    }
    FFolderLock.unlock();
    std::vector<std::string> next = std::move(FPendingPaths.front());
    FPendingPaths.pop_front();
    // A request that comes meanwhile waits behind the others.
    FPumping = true;
    Application->ProcessMessages();
    std::error_code ec;
    const std::string& first = next.front();
    const std::string folder = std::filesystem::is_directory(first, ec) ? first : GetParentFolder(first);
    ShowFolder(folder);
    FPumping = false;
    // A folder opened without threads sends no end report: the next list goes from the event loop.
    if (!FPendingPaths.empty() && !FPhotos->FolderList().ThreadsRunning(false))
        QTimer::singleShot(0, this, [this] { OpenWaitingPaths(); });
}

void TNeoTov::AfterListThreads() {
    FPhotos->EnableListTools(true);
    if (!FPendingPaths.empty())
        OpenWaitingPaths();
    else if (FTovPreRead)
        FTovPreRead->Hide();
}

void TNeoTov::SecondStart(const std::vector<std::string>& paths) { OpenPathList(QualifyingPaths(paths)); }

void TNeoTov::ShowFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(FFolderLock);
    // Going to the folder selects nodes in the tree; those selections are this call's own.
    FShowingFolder = true;
    FPhotos->FolderTree()->GotoFolder(folder);
    FShowingFolder = false;
    FPhotos->FolderList().OpenFolder(folder);
    FCurrentFolder = IncludeTrailingPathDelimiter(folder);
    SetStatusText(1, -1, FCurrentFolder);
    if (Hooks.FolderShown) Hooks.FolderShown(folder);
}

void TNeoTov::NotYet(const std::string& command) {
    SetStatusText(1, -1, command + (UILanguage() == 0 ? ": まだありません (not yet)" : ": not yet"));
}

void TNeoTov::ShellOpenFile(const std::string& target) {
    Hooks.ShellRequests.push_back(target);
    if (Hooks.ShellOpen)
        Hooks.ShellOpen(target);
    else
        ShellOpen(target);
}

void TNeoTov::RunModal(TForm& form) {
    if (Hooks.ShowModalForm)
        Hooks.ShowModalForm(form);
    else
        form.ShowModal();
}

bool TNeoTov::PickColourFromPicture(TColor& color) { return FColourFromPicture->PickColourFromPicture(color); }
