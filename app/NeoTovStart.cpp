// The main window's making and ending: the constructor and the steps of the start in their
// order, the pages' host, the timers of the start and the close, and the exit.
#include "app/NeoTovParts.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdlib>

#include "app/CamView.h"
#include "app/ControlRules.h"
#include "app/PListThumbs.h"
#include "app/PhotoPage.h"
#include "app/PublishPage.h"
#include "app/ThemePage.h"
#include "app/TovListWindows.h"
#include "app/TovUpdate.h"
#include "gallery/FlashFrame.h"
#include "app/TovSetFont.h"
#include "app/PickColor.h"
#include "app/ProjectCommands.h"
#include "app/TovPublish.h"
#include "app/core/Projects.h"
#include "app/TovRawDecoders.h"
#include "app/TovSmallForms.h"
#include "app/TovYN.h"
#include "app/WindowPicture.h"
#include "app/core/DataFolderGuard.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/AtomicFile.h"
#include "base/core/DamagedFiles.h"
#include "base/core/Resources.h"
#include "picturelist/qt/FolderTree.h"
#include "base/qt/QtDialogTexts.h"
#include "controls/qt/ColorPicker.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/NeoBlue.h"
#include "imaging/qt/CanvasPaint.h"
#include "pictinfo/core/ExifTexts.h"
#include "pictinfo/core/PictInfo.h"
#include "picturelist/core/PictSort.h"
#include "picturelist/core/Placeholders.h"
#include "picturelist/qt/MyPList.h"
#include "pictureview/qt/MacPict.h"
#include "platform/os/DragFiles.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DibImage.h"

namespace {
TNeoTov* gMainWindow = nullptr;

// The controls' sounds, written where the movie pages find them; a missing one is skipped.
void WriteCarriedSounds(const std::string& folder) {
    for (const char* name : {"TICK_WAV", "CLICK_WAV"}) {
        TResourceData data;
        if (!FindResource(name, data)) continue;
        SaveFileAtomic(folder + name + ".wav", data.Data, data.Size);
    }
}

}  // namespace

TNeoTov* MainWindow() { return gMainWindow; }

TNeoTov::TNeoTov(TTovSettings& settings, TNeoBlue& skins, std::vector<std::string> commandLine)
    : TForm(nullptr), FSettings(settings), FSkins(skins), FP(std::make_unique<TParts>(*this, std::move(commandLine))) {
    gMainWindow = this;
    SetDialogLanguage([this](TForm* form) {
        if (form != this) ApplyFormLanguage(form);
    });
    Messages().SetEnglishLines(FP->LangMsg);
    JoinProgramControlRules();
    SetName("NeoTov");
    SetCaption("Tovarel");
    Constraints().SetMinWidth(640);
    Constraints().SetMinHeight(540);
    Font().SetName("ＭＳ Ｐゴシック");
    OnCloseQuery = [this](TObject* s, bool& can) { FP->FormCloseQuery(s, can); };
    OnClose = [this](TObject* s, TCloseAction& a) { FP->FormClose(s, a); };
    OnPaint = [this](TObject* s) { FP->FormPaint(s); };
    TovIcon = LoadWindowPicture("TovIcon");
    AlbumFlash = LoadWindowPicture("AlbumFlash");
    IconSmaller = LoadWindowPicture("IconSmaller");
    IconLarger = LoadWindowPicture("IconLarger");
    if (TovIcon) setWindowIcon(QIcon(QPixmap::fromImage(TDibImage(*TovIcon).Image().copy())));
    FForms.FColorPicker = new TColorPickerDialog(this);
    FForms.FColorPicker->SetName("ColorPicker1");
    MakePageHost();
    FormCreate();
}

void TNeoTov::MakePageHost() {
    TWindowCalls calls;
    calls.ShowStatus = [this](int panel, const std::string& text) { FP->Stat1->SetPanelText(panel, text); };
    calls.ApplyLanguage = [this](TForm& form) { ApplyFormLanguage(&form); };
    calls.ShowPreferences = [this](bool onFirstTab) { OpenPreferences(onFirstTab); };
    calls.ShownPage = [this] { return FP->FCurrentPage; };
    calls.ShowPage = [this](int index) { SetPage(index); };
    calls.FocusStep = [this](int index) { FocusStepButton(index); };
    calls.MarkPumping = [this](bool on) { FP->FPumping = on; };
    calls.ProgramMark = [this] { return IconScan(); };
    FHost = std::make_unique<TPageHost>(*this, FSettings, FSkins, Hooks, IconSmaller.get(), IconLarger.get(),
                                        std::move(calls));
    FShownFolder = std::make_unique<TShownFolder>(TShownFolder::TCalls{
        [this](const std::string& folder) { ShowFolder(folder); },
        [this]() -> const std::string& { return FP->FCurrentFolder; }, [this] { return FP->FShowingFolder; }});
}

TNeoTov::~TNeoTov() {
    // The tree outlives the window's fields: it forgets their bar.
    FPhotos->FolderTree()->SetNetProgress(nullptr);
    // FormDestroy: the project cache is emptied only inside the data folder.
    if (FSettings.Tov.FClearCache) EmptyFolderInside(FPhotos->ProjectList().CacheRoot(), FSettings.Folders.DataFolder);
    ShutDown();
    // The list windows may go before the lists that save into their master lists. The folder list
    // stays as the head list, the one list set of the folder list's album that outlives the exit.
    FPhotos->FolderThumbs().SaveAsHeadList();
    FPhotos->ProjectThumbs().SaveBeforeMaster();
    // The project commands go before the list that reports its saves to them.
    FPhotos->ProjectThumbs().List().Data().OnMasterUpdated = nullptr;
    if (gMainWindow == this) {
        gMainWindow = nullptr;
        SetDialogLanguage(nullptr);
    }
}

void TNeoTov::FormCreate() {
    FP->FCreationDone = false;
    // The controls made before the settings are read take their texts in the program's language.
    FSettings.ReadLanguage();
    SetUpFolders();
    SetUpDialogs();
    FP->LoadCursors();
    StartUp();
    SetUpLists();
    SetUpMovieBuilder();
    SetUpProjects();
    FPublish->ShowProjectOutput();
    SetListThreadHandlers();
    OpenCommandLine();
    FP->LayoutPages();
    SetAcceptFiles(true);
    SetMessageHandler(WM_DROPFILES, [this](TMessage& msg) {
        TPoint at;
        std::vector<std::string> dropped = GetDroppedFiles(msg, at);
        if (QWidget* w = Widget()) {
            w->raise();
            w->activateWindow();
        }
        DropFiles(dropped);
    });
    SetPage(pgPhoto);
    FinishCreation();
    FP->FCreationDone = true;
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
        if (fromFolderList(msg) && FForms.FTovPreRead) FForms.FTovPreRead->Hide();
    });
    SetMessageHandler(WM_USER + 19, [this, fromFolderList](TMessage& msg) {
        TMyPList::RouteThreadMessage(msg);
        if (fromFolderList(msg)) AfterListThreads();
    });
    SetMessageHandler(WM_USER + 20, [this, fromFolderList](TMessage& msg) {
        TMyPList::RouteThreadMessage(msg);
        if (!fromFolderList(msg)) return;
        // A pre-read that follows the scan ends with its own message; without one the threads ended.
        if (FPhotos->FolderList().ThreadsRunning(false)) return;
        if (StartFolderPreRead()) {
            Application->ProcessMessages();
            return;
        }
        AfterListThreads();
        Application->ProcessMessages();
    });
}

void TNeoTov::SetUpFolders() {
    BuildMenus();
    FP->Stat1 = new TStatusBar(this);
    FP->Stat1->SetName("Stat1");
    FP->Stat1->SetParent(this);
    FP->Stat1->SetAlign(alBottom);
    FP->Stat1->SetHeight(22);
    FP->Stat1->Panels().push_back({"", 240});
    FP->Stat1->Panels().push_back({"", 2000});
    BuildTopBar();
    BuildPages();
    SetThumbFrameColors(RGB(255, 51, 0), RGB(255, 204, 51));
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        FP->FormMouseDown(s, b, sh, x, y);
    };
    // The sizes met while the window is made are not the theme page's own.
    FP->FPages[pgTheme]->OnResize = [this](TObject* s) {
        if (FP->FCreationDone) FThemes->PnlTheme0Resize(s);
    };
    FP->FPages[pgPhoto]->OnResize = [this](TObject*) { FPhotos->MidThumbSetBounds(this); };
    FP->FCurrentPage = 0;
    FP->FStepButtons[1]->SetEnabled(false);
    FP->FStepButtons[2]->SetEnabled(false);

    FP->TimerStartProc = new TTimer(this);
    FP->TimerStartProc->SetName("TimerStartProc");
    FP->TimerStartProc->SetEnabled(false);
    FP->TimerStartProc->SetInterval(1000);
    FP->TimerStartProc->OnTimer = [this](TObject* s) { FP->TimerStartProcTimer(s); };
    FP->TimerCloseProc = new TTimer(this);
    FP->TimerCloseProc->SetName("TimerCloseProc");
    FP->TimerCloseProc->SetEnabled(false);
    FP->TimerCloseProc->SetInterval(1000);
    FP->TimerCloseProc->OnTimer = [this](TObject* s) { FP->TimerCloseProcTimer(s); };
}

void TNeoTov::StartUp() {
    std::srand(GetTickCount());
    FSettings.Folders.Create();
    WriteCarriedSounds(FSettings.Folders.TempFolder);
    BuildPictTypeLookup(false, true);
    ApplySkinTo(this);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->virtualGeometry();
        FSettings.ScreenArea = TRect{desk.x(), desk.y(), desk.x() + desk.width(), desk.y() + desk.height()};
    }
    // A settings file that cannot be read is told once the window is up (TimerStartProcTimer).
    FSettings.ReadSettings(false);
    SetBoundsRect(FSettings.Form.Bounds);
    ApplySettings();
    ApplyFormLanguage(this);
    UseQtDialogTexts(UILanguage());
    InitMessageWordTables();
    SetSortWordsFrom(MessageWordTables());
    // The pictures' EXIF texts take the same words.
    SetExifWords(ExifWordsFromTables(MessageWordTables(), ExifWords()));
    // The about box and the reading windows show this copy of the program's mark.
    if (TovIcon) AttachScanOwned(FP->FIconScan, TovIcon->Clone());
    // A damaged history is kept aside and told once the window is up; the tree starts without one.
    std::string historyError;
    const std::string& history = FSettings.Folders.HistShellFile;
    if (!FPhotos->FolderTree()->LoadHistory(history, &historyError) && !historyError.empty())
        FP->FStartMessages.push_back(
            RefuseDamagedFile(TDamagedFileKind::FolderHistory, history, DamageOfReason(historyError)).Message);
}

void TNeoTov::SetUpMovieBuilder() {
    FPublish->SetUpBuilder();
    SetUpRawBuilder();
    FP->SetBuilderDefaults();
    FForms.FColourFromPicture = std::make_unique<TColourFromPicture>(this, FSettings);
    FForms.FColourFromPicture->OnCreated = [this](TPickColor& dialog) {
        ApplyFormLanguage(&dialog);
        ApplySkinTo(&dialog);
        dialog.SetPickCursor(4);
        dialog.OnHelp = [this](TObject*) {
            FHost->ShellOpenFile(FSettings.Folders.HelpFolder + "jump/gopickcolor.html");
        };
    };
}

void TNeoTov::SetUpLists() {
    SetUpRaw();
    if (AlbumFlash) SetAlbumImage(Placeholders(), *AlbumFlash);
    FForms.FTovPreRead = new TTovReadWindow(this, "TovPreRead", false, IconScan());
    ApplyFormLanguage(FForms.FTovPreRead);
    ApplySkinTo(FForms.FTovPreRead);
    TPhotoPage& photos = *FPhotos;
    FForms.FTovMaster = new TTovMaster(*FHost,
                                       {[&photos]() -> IThumbList& { return photos.FolderList(); },
                                        [&photos](const std::string& path) {
                                            photos.OpenListSet(path);
                                            return true;
                                        },
                                        [&photos] { photos.SelectListFoldersInTree(); }});
    FForms.FTovMaster->OpenHeadListFile = [this](const std::string& path) { return OpenHeadList(path); };
    FPhotos->FolderThumbs().ShareAlbumOf(FForms.FTovMaster->Thumbs());
    FPhotos->ShowSizeSettings();
    FThemes->ShowThemeSize();
    FForms.FTovAlbum = new TTovAlbum(*FHost,
                                     {[&photos]() -> IThumbList& { return photos.ProjectList(); },
                                      [&photos](const std::string& path) { return photos.OpenProjectList(path); },
                                      {}});
    FPhotos->ProjectThumbs().ShareAlbumOf(FForms.FTovAlbum->Thumbs());
    FPhotos->WireLists();
    FThemes->FillThemeList(false);
}

void TNeoTov::FinishCreation() {
    PrepareDialogs();
    FThemes->ShowProjectSettings();
    FP->FStepButtons[1]->SetEnabled(true);
    FP->FStepButtons[2]->SetEnabled(true);
    FPhotos->FinishCreation();
    // A first run with nothing to show opens the sample pictures.
    const bool masterEmpty = !FForms.FTovMaster || FForms.FTovMaster->Thumbs().List().Doc().Table.Picts.empty();
    if (masterEmpty && FSettings.Tov.FirstSession && FP->FCurrentFolder.empty() && FP->FPendingPaths.empty())
        ShowFolder(FSettings.Folders.ThemeFolder + "photo/");
    FThemes->SelectCurrentTheme();
    FPublish->ShowBlankPage();
}

void TNeoTov::CreateForms() {
    // The forms of the program's entry after the main window, in their order. The save-as dialog
    // came with the project commands; the theme maker is made on first use (MnMakeTemplateClick):
    // its browser view is costly.
    FForms.FCamView = new TCamView(this, FSettings);
    // Its damaged link history is told with the start's other messages, once the window is up.
    if (!FForms.FCamView->HistoryMessage().empty()) FP->FStartMessages.push_back(FForms.FCamView->HistoryMessage());
    FForms.FCamView->OpenHelpPage = [this](const std::string& page) {
        FHost->ShellOpenFile(page);
        return true;
    };
    FForms.FCamView->MacPict1->RawLoader = FForms.FRaw->PictureLoader();
    ApplySkinTo(FForms.FCamView);
    ApplyFormLanguage(FForms.FCamView);
    FForms.FDragForm = new TDragForm(this);
    FForms.FTovSetFont = new TTovSetFont(this, FSettings);
    ApplyFormLanguage(FForms.FTovSetFont);
    ApplySkinTo(FForms.FTovSetFont);
    FForms.FTovSetFont->PickColour = [this](TColor& color) { return FForms.PickColourFromPicture(color); };
    FForms.FTovSetFont->SetPickPicture(FThemes->PickPicture());
    FForms.FTovYN = new TTovYN(this, FSettings.Form);
    ApplySkinTo(FForms.FTovYN);
    ApplyFormLanguage(FForms.FTovYN);
    FForms.FTovShowPict =
        new TTovShowPict(this, FPhotos->FolderList(), FForms.FRaw->MacRaw1.get(), &FForms.FRaw->PictureDecoderLock());
    ApplyFormLanguage(FForms.FTovShowPict);
}

void TNeoTov::Activate() {
    TForm::Activate();
    SetControlsActive(this, true);
    SetListsActiveLook(true);
}

void TNeoTov::Deactivate() {
    TForm::Deactivate();
    // Deactivation can come while a child window is being made anew (the browser view makes its
    // own when it first shows a page); painting then would find no surface, so it waits a turn.
    if (FP->FCreationDone)
        QTimer::singleShot(0, this, [this] {
            if (isActiveWindow()) return;
            SetControlsActive(this, false);
            SetListsActiveLook(false);
        });
}

void TNeoTov::TParts::FormPaint(TObject*) {
    if (FPainted) return;
    FPainted = true;
    TimerStartProc->SetEnabled(true);
}

void TNeoTov::TParts::TimerStartProcTimer(TObject*) {
    TimerStartProc->SetEnabled(false);
    // Told from the shown window, never from its making: a box there has no window to belong to.
    FStartMessagesShown = true;
    if (!W.FSettings.ReadError().empty()) ShowMessageText(&W, -1, W.FSettings.ReadError());
    std::vector<std::string> messages;
    messages.swap(FStartMessages);
    for (const std::string& text : messages) ShowMessageText(&W, -1, text);
    W.FPhotos->BuildSortPopup();
    // Without an update server there is nothing to ask about.
    if (W.FSettings.Tov.FCheckUpdate && !ReadUpdateServer(W.FSettings.Folders.SettingsFile).empty())
        W.FForms.FUpdateCheck->CheckUpdateAtStart();
}

void TNeoTov::TParts::FormCloseQuery(TObject*, bool& CanClose) {
    // A read-ahead in progress is asked to stop; the window closes once it has.
    TTovReadWindow* readAhead = W.FPhotos->ReadAheadWindow();
    const bool reading = readAhead && readAhead->Busy;
    if (reading) readAhead->StopRequested = true;
    if (W.FPhotos->FolderList().ThreadsRunning(true) || TimerStartProc->Enabled() || FPumping || reading) {
        CanClose = false;
        TimerCloseProc->SetEnabled(true);
        return;
    }
    const bool valid = W.FThemes->ValidateSizes();
    TimerCloseProc->SetEnabled(false);
    CanClose = valid;
    if (!valid) W.SetPage(pgTheme);
}

void TNeoTov::TParts::TimerCloseProcTimer(TObject*) {
    TTovReadWindow* readAhead = W.FPhotos->ReadAheadWindow();
    if (!TimerStartProc->Enabled() && !W.FPhotos->FolderList().ThreadsRunning(false) && !FPumping &&
        !(readAhead && readAhead->Busy)) {
        TimerCloseProc->SetEnabled(false);
        W.Close();
    }
}

void TNeoTov::TParts::FormClose(TObject*, TCloseAction&) {
    // The shown project is kept: its album and, beside it, its settings.
    W.FProjectCommands->MnSavePrjClick();
    W.FSettings.Tov.FLastPhotoCt = W.FPhotos->ProjectList().Count();
    TimerCloseProc->SetEnabled(false);
    W.FSettings.Tov.PathsOpened = true;
    W.FPhotos->FolderList().ThreadsRunning(true);
    // Saved while the window is there to tell a failure.
    W.SaveSettings(true);
    // The program ends with its main window, whatever other window is still shown.
    if (Application && Application->MainForm() == &W) Application->Terminate();
}
