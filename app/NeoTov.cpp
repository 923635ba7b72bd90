#include "app/NeoTov.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/CamView.h"
#include "app/ControlRules.h"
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
#include "app/TovRawDecoders.h"
#include "app/TovSmallForms.h"
#include "app/TovYN.h"
#include "app/WindowPicture.h"
#include "app/core/DataFolderGuard.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/AtomicFile.h"
#include "base/core/Paths.h"
#include "base/core/Resources.h"
#include "base/qt/FolderTree.h"
#include "base/qt/QtDialogTexts.h"
#include "base/qt/forms/FormTranslation.h"
#include "controls/qt/ColorPicker.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MacSlider.h"
#include "controls/qt/NeoBlue.h"
#include "imaging/qt/CanvasPaint.h"
#include "pictinfo/core/ExifTexts.h"
#include "pictinfo/core/PictInfo.h"
#include "picturelist/core/PictDocument.h"
#include "picturelist/core/PictSort.h"
#include "picturelist/core/Placeholders.h"
#include "picturelist/qt/MyPList.h"
#include "pictureview/qt/MacPict.h"
#include "platform/os/DragFiles.h"
#include "platform/os/Shell.h"
#include "platform/services/Cursors.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DibImage.h"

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

TNeoTov::TNeoTov(TTovSettings& settings, TNeoBlue& skins, std::vector<std::string> commandLine)
    : TForm(nullptr),
      LangMsg(DefaultEnglishMessageLines()),
      FSettings(settings),
      FSkins(skins),
      FCommandLine(std::move(commandLine)) {
    gMainWindow = this;
    Messages().SetEnglishLines(LangMsg);
    JoinProgramControlRules();
    SetName("NeoTov");
    SetCaption("Tovarel");
    Constraints().SetMinWidth(640);
    Constraints().SetMinHeight(540);
    Font().SetName("ＭＳ Ｐゴシック");
    OnCloseQuery = [this](TObject* s, bool& can) { FormCloseQuery(s, can); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    LoadWindowPictures();
    ColorPicker1 = new TColorPickerDialog(this);
    ColorPicker1->SetName("ColorPicker1");
    FormCreate();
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
    if (gMainWindow == this) gMainWindow = nullptr;
}

void TNeoTov::FormCreate() {
    FCreationDone = false;
    // The controls made before the settings are read take their texts in the program's language.
    FSettings.ReadLanguage();
    SetUpFolders();
    SetUpDialogs();
    LoadCursors();
    StartUp();
    SetUpLists();
    SetUpBuilder();
    SetUpProjects();
    FPublish->ShowProjectOutput();
    SetListThreadHandlers();
    OpenCommandLine();
    LayoutPages();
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
        if (FPhotos->FolderList().ThreadsRunning(false)) return;
        if (StartFolderPreRead()) {
            Application->ProcessMessages();
            return;
        }
        AfterListThreads();
        Application->ProcessMessages();
    });
}

bool TNeoTov::StartFolderPreRead() {
    if (!FSettings.Tov.PathsOpened || !FPendingPaths.empty()) return false;
    FTovPreRead->MacProgress1->SetRange(0, FPhotos->FolderList().PictureCount());
    return FPhotos->FolderThumbs().List().Workers().StartPreRead();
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
    SetThumbFrameColors(RGB(255, 51, 0), RGB(255, 204, 51));
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    FPages[pgTheme]->OnResize = [this](TObject* s) { PnlTheme0Resize(s); };
    FPages[pgPhoto]->OnResize = [this](TObject*) { MidThumbSetBounds(); };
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
    WriteCarriedSounds();
    BuildPictTypeLookup(false, true);
    FSkins.ApplyToForm(this);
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
    if (TovIcon) AttachScanOwned(FIconScan, TovIcon->Clone());
    // A damaged history is kept aside and told once the window is up; the tree starts without one.
    std::string historyError;
    const std::string& history = FSettings.Folders.HistShellFile;
    if (!FPhotos->FolderTree()->LoadHistory(history, &historyError) && !historyError.empty()) {
        std::error_code ec;
        const bool kept = std::filesystem::is_regular_file(history, ec) &&
            std::rename(history.c_str(), (history + ".damaged").c_str()) == 0;
        const bool japanese = UILanguage() == 0;
        FStartMessages.push_back((japanese
                                      ? "フォルダの履歴 " + history + " を読み込めません (" + historyError + ")。"
                                      : "The folder history " + history + " cannot be read (" + historyError + ").") +
                                 (!kept ? std::string()
                                      : japanese ? "\r元のファイルは " + history + ".damaged として残してあります。"
                                                 : "\rThe file is kept as " + history + ".damaged."));
    }
}

void TNeoTov::SetUpBuilder() {
    FPublish->SetUpBuilder();
    SetUpRawBuilder();
    SetBuilderDefaults();
    FColourFromPicture = std::make_unique<TColourFromPicture>(this, FSettings);
    FColourFromPicture->OnCreated = [this](TPickColor& dialog) {
        ApplyFormLanguage(&dialog);
        ApplySkinTo(&dialog);
        dialog.SetPickCursor(4);
        dialog.OnHelp = [this](TObject*) { ShellOpenFile(FSettings.Folders.HelpFolder + "jump/gopickcolor.html"); };
    };
}

void TNeoTov::SetUpLists() {
    SetUpRaw();
    if (AlbumFlash) SetAlbumImage(Placeholders(), *AlbumFlash);
    for (const char* name : {"LMacThumbSize", "LPhotoLSSize", "LThemeSize"})
        if (auto* slider = dynamic_cast<TMacSlider*>(FindComponent(name)))
            slider->SetEndIcons(IconSmaller.get(), IconLarger.get());
    FTovPreRead = new TTovReadWindow(this, "TovPreRead", false, IconScan());
    ApplyFormLanguage(FTovPreRead);
    ApplySkinTo(FTovPreRead);
    FTovMaster = new TTovMaster(this);
    FPhotos->FolderThumbs().ShareAlbumOf(FTovMaster->Thumbs());
    FPhotos->ShowSizeSettings();
    FThemes->ShowThemeSize();
    FTovAlbum = new TTovAlbum(this);
    FPhotos->ProjectThumbs().ShareAlbumOf(FTovAlbum->Thumbs());
    FPhotos->WireLists();
    FThemes->FillThemeList(false);
}

void TNeoTov::OpenCommandLine() {
    std::vector<std::string> list = QualifyingPaths(FCommandLine);
    if (!list.empty())
        OpenPathList(std::move(list));
    else if (FTovMaster)
        FTovMaster->SelectCurrentEntry();
    // The project of the last run comes back; its folder is shown when the last run's folders did
    // not come back.
    if (FSettings.Tov.FAutoSavePrj && FTovAlbum && FSettings.Tov.FLastPhotoCt > 0) {
        FKeepShownFolder = !FCurrentFolder.empty();
        FTovAlbum->SelectCurrentEntry();
        FKeepShownFolder = false;
    }
}

bool TNeoTov::OpenHeadList(const std::string& path) {
    const std::vector<std::string> folders = FPhotos->FolderThumbs().OpenHeadList(path);
    if (folders.empty()) return false;
    FShowingFolder = true;
    FPhotos->FolderTree()->SelectFolders(folders);
    FShowingFolder = false;
    FCurrentFolder = folders.front();
    SetStatusText(1, -1, FCurrentFolder);
    if (Hooks.FolderShown) Hooks.FolderShown(FCurrentFolder);
    return true;
}

void TNeoTov::LayoutPages() { FPhotos->Layout(); }

void TNeoTov::FinishCreation() {
    PrepareDialogs();
    FThemes->ShowProjectSettings();
    FStepButtons[1]->SetEnabled(true);
    FStepButtons[2]->SetEnabled(true);
    FPhotos->FinishCreation();
    // A first run with nothing to show opens the sample pictures.
    const bool masterEmpty = !FTovMaster || FTovMaster->Thumbs().List().Doc().Table.Picts.empty();
    if (masterEmpty && FSettings.Tov.FirstSession && FCurrentFolder.empty() && FPendingPaths.empty())
        ShowFolder(FSettings.Folders.ThemeFolder + "photo/");
    FThemes->SelectCurrentTheme();
    FThemes->ShowBlankPage();
}

void TNeoTov::CreateForms() {
    // The forms of the program's entry after the main window, in their order. The save-as dialog
    // came with the project commands; the theme maker is made on first use (MnMakeTemplateClick):
    // its browser view is costly.
    FCamView = new TCamView(this, FSettings);
    FCamView->OpenHelpPage = [this](const std::string& page) {
        ShellOpenFile(page);
        return true;
    };
    FCamView->MacPict1->RawLoader = FRaw->PictureLoader();
    ApplySkinTo(FCamView);
    ApplyFormLanguage(FCamView);
    FDragForm = new TDragForm(this);
    FTovSetFont = new TTovSetFont(this, FSettings);
    ApplyFormLanguage(FTovSetFont);
    ApplySkinTo(FTovSetFont);
    FTovSetFont->PickColour = [this](TColor& color) { return PickColourFromPicture(color); };
    FTovSetFont->SetPickPicture(FThemes->PickPicture());
    FTovYN = new TTovYN(this, FSettings.Form);
    ApplySkinTo(FTovYN);
    ApplyFormLanguage(FTovYN);
    FTovShowPict = new TTovShowPict(this, FPhotos->FolderList(), FRaw->MacRaw1.get(), &FRaw->PictureDecoderLock());
    ApplyFormLanguage(FTovShowPict);
}

void TNeoTov::ShutDown() {
    if (!FSettingsSaved) SaveSettings(false);
    FreeScan(FIconScan);
}

void TNeoTov::SaveSettings(bool tell) {
    FSettingsSaved = true;
    FPhotos->FolderTree()->SaveHistory(FSettings.Folders.HistShellFile);
    TTovFormSettings& form = FSettings.Form;
    form.Bounds = BoundsRect();
    // A window that fills its monitor's work area keeps the bounds stored before.
    form.CoversWorkArea =
        WindowCoversWorkArea(form.Bounds, MonitorWorkAreaAt({Left() + Width() / 2, Top() + Height() / 2}));
    form.ThumbSize = FPhotos->FolderList().ThumbRatio();
    form.PhotoLSSize = FPhotos->ProjectList().ThumbRatio();
    form.SearchDepth = FPhotos->FolderThumbs().List().Data().SearchDepth;
    form.ThumbSingleCol = FPhotos->FolderList().SingleColumn();
    form.PhotoSingleCol = FPhotos->ProjectList().SingleColumn();
    form.SavedUserPrefFile = FProjectCommands->SaveUserPrefDlg->FileName;
    form.OpenUserPrefFile = FProjectCommands->OpenUserPrefDlg->FileName;
    if (FSettings.WriteSettings()) return;
    std::fprintf(stderr, "tovarel: the settings could not be saved: %s\n", FSettings.LastError().c_str());
    if (!tell) return;
    // The files before are kept; the window closes once the user has read this.
    ShowMessageText(this, -1,
                    UILanguage() == 0
                        ? "設定を保存できませんでした。前回の設定が残ります。\r" + FSettings.LastError()
                        : "The settings could not be saved; those saved before are kept.\r" + FSettings.LastError());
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
    if (!LangLS.empty()) ApplyLanguageList(&LangLS, form);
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
    SetListsActiveLook(true);
}

void TNeoTov::Deactivate() {
    TForm::Deactivate();
    // Deactivation can come while a child window is being made anew (the browser view makes its
    // own when it first shows a page); painting then would find no surface, so it waits a turn.
    if (FCreationDone)
        QTimer::singleShot(0, this, [this] {
            if (isActiveWindow()) return;
            SetControlsActive(this, false);
            SetListsActiveLook(false);
        });
}

void TNeoTov::FormPaint(TObject*) {
    if (FPainted) return;
    FPainted = true;
    TimerStartProc->SetEnabled(true);
}

void TNeoTov::TimerStartProcTimer(TObject*) {
    TimerStartProc->SetEnabled(false);
    // Told from the shown window, never from its making: a box there has no window to belong to.
    FStartMessagesShown = true;
    if (!FSettings.ReadError().empty()) ShowMessageText(this, -1, FSettings.ReadError());
    std::vector<std::string> messages;
    messages.swap(FStartMessages);
    for (const std::string& text : messages) ShowMessageText(this, -1, text);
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
    // The shown project is kept: its album and, beside it, its settings.
    FProjectCommands->MnSavePrjClick();
    FSettings.Tov.FLastPhotoCt = FPhotos->ProjectList().Count();
    TimerCloseProc->SetEnabled(false);
    FSettings.Tov.PathsOpened = true;
    FPhotos->FolderList().ThreadsRunning(true);
    // Saved while the window is there to tell a failure.
    SaveSettings(true);
    // The program ends with its main window, whatever other window is still shown.
    if (Application && Application->MainForm() == this) Application->Terminate();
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
    if (FFolderLocked) {
        QTimer::singleShot(50, this, [this] { OpenWaitingPaths(); });
        return;
    }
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
    // Opened paths are listed at once: their pre-read follows as it follows a scan.
    if (!FPhotos->FolderList().ThreadsRunning(false)) StartFolderPreRead();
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
    if (FPendingPaths.empty() && !FDroppedFile.empty()) {
        FPhotos->FolderThumbs().List().SelectAndShowPath(FDroppedFile);
        FDroppedFile.clear();
    }
}

void TNeoTov::SecondStart(const std::vector<std::string>& paths) { OpenPathList(QualifyingPaths(paths)); }

void TNeoTov::ShowFolder(const std::string& folder) {
    // The tree walk pumps events: a folder asked for meanwhile is shown after this one (the last
    // such request wins), never by a second walk inside the first.
    if (FFolderLocked) {
        FQueuedFolder = folder;
        return;
    }
    struct TUnlock {
        TNeoTov& W;
        ~TUnlock() {
            W.FFolderLocked = false;
            W.FShowingFolder = false;
        }
    } unlock{*this};
    FFolderLocked = true;
    std::string next = folder;
    for (;;) {
        // Going to the folder selects nodes in the tree; those selections are this call's own.
        FShowingFolder = true;
        TFolderNode* node = FPhotos->FolderTree()->GotoFolder(next);
        FShowingFolder = false;
        IThumbList& list = FPhotos->FolderList();
        // While the list's workers end, the folder waits behind them (AfterListThreads opens it).
        if (list.OpenFolder(next)) {
            GiveTreeNodeFolderIds(node);
        } else if (list.ThreadsRunning(true)) {
            FPendingPaths.push_back({next});
        }
        FCurrentFolder = IncludeTrailingPathDelimiter(next);
        // What the folder's reading could not list is named beside it.
        const std::string refused = RefusedNamesText(TakeUnlistableNames());
        SetStatusText(1, -1, refused.empty() ? FCurrentFolder : FCurrentFolder + "  " + refused);
        // A folder listed while the window is made: the page's status text comes after it, and
        // the folder's name after that.
        if (!FCreationDone)
            QTimer::singleShot(0, this, [this] {
                if (!FCurrentFolder.empty()) SetStatusText(1, -1, FCurrentFolder);
            });
        if (Hooks.FolderShown) Hooks.FolderShown(next);
        if (!FQueuedFolder) break;
        next = std::move(*FQueuedFolder);
        FQueuedFolder.reset();
    }
}

void TNeoTov::GiveTreeNodeFolderIds(TFolderNode* node) {
    // Choosing such a sub-folder in the tree then asks for the entry's folder picture.
    if (!node) return;
    std::vector<std::pair<std::string, int32_t>> entries;
    for (const UPictInfo& p : FPhotos->FolderThumbs().List().Doc().Table.Picts)
        if (p->Exif.Kind == pkFolder) entries.emplace_back(p->FileName, p->Id);
    if (!entries.empty()) FPhotos->FolderTree()->AssignSubFolderIds(node, entries);
}

void TNeoTov::DropFiles(const std::vector<std::string>& dropped) {
    // The folders met before the first picture file, that file's folder first.
    std::vector<std::string> folders;
    std::string file;
    auto add = [&folders](const std::string& folder, bool first) {
        const std::string f = ExcludeTrailingPathDelimiter(folder);
        if (std::find(folders.begin(), folders.end(), f) != folders.end()) return;
        folders.insert(first ? folders.begin() : folders.end(), f);
    };
    for (const std::string& p : dropped) {
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec)) {
            add(p, false);
        } else if (std::filesystem::is_regular_file(p, ec) && IsListedPictureFile(p)) {
            file = p;
            add(GetParentFolder(p), true);
            break;
        }
    }
    if (folders.empty()) return;
    FDroppedFile = file;
    if (folders.size() == 1) {
        OpenPathList({folders.front()});
        return;
    }
    // Several folders are listed together and chosen together in the tree.
    FSettings.Tov.PathsOpened = true;
    FPhotos->FolderThumbs().List().Workers().StartPathScan(folders);
    FShowingFolder = true;
    FPhotos->FolderTree()->SelectFolders(folders);
    FShowingFolder = false;
    FCurrentFolder = IncludeTrailingPathDelimiter(folders.front());
    SetStatusText(1, -1, FCurrentFolder);
}

void TNeoTov::ApplySettings() {
    const TTovFormSettings& form = FSettings.Form;
    TMyPList& folders = FPhotos->FolderThumbs().List();
    folders.EnableSubFolderImage = FSettings.Tov.FEnableSubFolderImage;
    folders.SetSearchDepth(form.SearchDepth);
    folders.Data().SearchDepth = form.SearchDepth;
    for (TPListThumbs* lists : {&FPhotos->FolderThumbs(), &FPhotos->ProjectThumbs()})
        lists->List().SetCaptionType(FSettings.Tov.ThumbCaption);
    if (FPhotos->FolderList().SingleColumn() != form.ThumbSingleCol) FPhotos->FolderList().SetSingleColumn(form.ThumbSingleCol);
    if (FPhotos->ProjectList().SingleColumn() != form.PhotoSingleCol)
        FPhotos->ProjectList().SetSingleColumn(form.PhotoSingleCol);
    // The menus were built before the settings were read.
    if (auto* extra = dynamic_cast<TMenuItem*>(FindComponent("MnShowExtra"))) {
        extra->SetChecked(form.ShowExtra);
        MnShowExtraClick(extra);
    }
    MnTester->SetVisible(FSettings.Tov.Debug);
}

void TNeoTov::SetBuilderDefaults() {
    // Both are replaced from the project before every build.
    TFlashHeader& header = FPublish->FlashFrame1().FlashHeader;
    header.ColorStage = RGBColor(45, 42, 79);
    header.ColorText = 0xF0FBFF;
}

void TNeoTov::LoadCursors() { RegisterProgramCursors(); }

void TNeoTov::WriteCarriedSounds() {
    // The controls' sounds, written where the movie pages find them; a missing one is skipped.
    for (const char* name : {"TICK_WAV", "CLICK_WAV"}) {
        TResourceData data;
        if (!FindResource(name, data)) continue;
        const std::string file = FSettings.Folders.TempFolder + name + ".wav";
        SaveFileAtomic(file, data.Data, data.Size);
    }
}

void TNeoTov::LoadWindowPictures() {
    TovIcon = LoadWindowPicture("TovIcon");
    AlbumFlash = LoadWindowPicture("AlbumFlash");
    IconSmaller = LoadWindowPicture("IconSmaller");
    IconLarger = LoadWindowPicture("IconLarger");
    if (TovIcon) setWindowIcon(QIcon(QPixmap::fromImage(TDibImage(*TovIcon).Image().copy())));
}

void TNeoTov::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}

void TNeoTov::PnlTheme0Resize(TObject*) {
    // The theme list leaves at least 140 pixels of the page below it; the sizes met while the
    // window is made are not its own.
    if (!FCreationDone) return;
    TPanel* page = FPages[pgTheme];
    auto* list = dynamic_cast<TControl*>(FindComponent("PnlTheme1"));
    if (list && page->Height() - list->Height() < 140) list->SetHeight(std::max(0, page->Height() - 140));
}

void TNeoTov::MidThumbSetBounds() { FPhotos->MidThumbSetBounds(this); }

void TNeoTov::RunModal(TForm& form) {
    if (Hooks.ShowModalForm)
        Hooks.ShowModalForm(form);
    else
        form.ShowModal();
}

bool TNeoTov::PickColourFromPicture(TColor& color) { return FColourFromPicture->PickColourFromPicture(color); }
