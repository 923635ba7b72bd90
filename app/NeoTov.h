#pragma once
// TNeoTov: the main window with the menus, the top and status bars, start-up and shut-down, the
// timers, the list workers' messages and the program's forms. The step pages TPhotoPage, TThemePage
// and TPublishPage build and handle their controls; the window owns them.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/NeoTovHooks.h"
#include "app/core/TovSettings.h"
#include "imaging/core/BmpScan.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

class TBlackPanel;
class TCamView;
class TColorPickerDialog;
class TColourFromPicture;
class TDragForm;
class TFlashFrame;
class TTovRawDecoders;
struct TBmpScan;
class TDibBitmap;
struct TPictInfo;
class TMacButton;
class TMacIcon;
class QTreeWidgetItem;
class TMyActivePage;
class TMyDebug;
class TNeoBlue;
class INetProgress;
class TProgressBar;
class TPhotoPage;
class TProjectCommands;
class TPublishPage;
class TThemePage;
class TTovAlbum;
class TTovFlashTest;
class TTovMaster;
class TTovMidi;
class TTovPref;
class TTovProjects;
class TTovReadWindow;
class TTovSetFont;
class TTovShowPict;
class TTovYN;
class TUpdateCheck;

enum : int { pgPhoto = 0, pgTheme = 1, pgPublish = 2 };  // the pages of Pager1

// The English texts of the window's standard controls and menus.
const std::vector<std::string>& TovLanguageList();

class TNeoTov : public TForm {
public:
    // The settings and the skin set belong to the program and outlive the window. commandLine: the
    // program's arguments after its name.
    TNeoTov(TTovSettings& settings, TNeoBlue& skins, std::vector<std::string> commandLine);
    ~TNeoTov() override;

    // The window's two lists of English texts, never shown: the language list of the program's
    // forms and the message table's lines (one line a message, "|" for a line break).
    const std::vector<std::string>& LangLS = TovLanguageList();
    const std::vector<std::string> LangMsg;

    TTovSettings& Settings() { return FSettings; }
    TNeoBlue& Skins() { return FSkins; }
    TPhotoPage& Photos() { return *FPhotos; }
    TThemePage& Themes() { return *FThemes; }
    TPublishPage& Publish() { return *FPublish; }
    TNeoTovHooks Hooks;

    // The window's carried pictures: the program's mark, the picture of the lists' album covers
    // and the size sliders' end icons.
    std::unique_ptr<TBitmap> TovIcon, AlbumFlash, IconSmaller, IconLarger;
    // The copy of the program's mark that the about box and the reading windows show; nullptr
    // after the shut-down.
    const TDibBitmap* IconScan() const { return FIconScan.Bitmap; }

    // Pages, the top bar and the status bar.
    int CurrentPage() const { return FCurrentPage; }
    void SetPage(int index);
    void FocusStepButton(int index);
    void ShowStepStatus();
    void SetStatusText(int panel, int messageNo, const std::string& text);
    std::string StatusText(int panel) const;
    void LBtPhotoClick(TObject* Sender);
    void LBtPhotoEnter(TObject* Sender);
    void TopPnlResize(TObject* Sender);
    // The thumbnail lists of the pages show whether the window is active.
    void SetListsActiveLook(bool active);

    // Forms.
    void ApplyFormLanguage(TForm* form);
    void ApplySkinTo(TForm* form);
    void RunModal(TForm& form);
    // The forms the program's entry makes after this window, in their order.
    void CreateForms();
    TCamView* CamView() const { return FCamView; }
    TDragForm* DragWindow() { return FDragForm; }
    TTovShowPict* Viewer() { return FTovShowPict; }
    // The RAW decoders: MacRaw1 for full pictures, ThumbRaw for the lists.
    TTovRawDecoders& RawDecoders() { return *FRaw; }
    TTovYN* QuestionForm() { return FTovYN; }
    TTovSetFont* SetFontForm() const { return FTovSetFont; }
    TTovReadWindow* PreReadWindow() { return FTovPreRead; }
    TTovMaster* MasterWindow() { return FTovMaster; }
    TTovAlbum* AlbumWindow() { return FTovAlbum; }
    bool PickColourFromPicture(TColor& color);
    TColourFromPicture& ColourFromPicture() { return *FColourFromPicture; }
    // The window's colour picker for the movie colours: its custom colours and mode last the run.
    TColorPickerDialog& ColorPicker() { return *ColorPicker1; }

    // The folder list's folder.
    void OpenPathList(std::vector<std::string> paths);
    void ShowFolder(const std::string& folder);
    const std::string& CurrentFolder() const { return FCurrentFolder; }
    // The last run's folder list (its head list) shown again, its folders chosen in the tree.
    bool OpenHeadList(const std::string& path);
    // Set while ShowFolder switches the folder; a request meanwhile waits for it.
    bool FolderLocked() const { return FFolderLocked; }
    // Set while ShowFolder selects the folder in the tree.
    bool ShowingFolder() const { return FShowingFolder; }
    bool HasPendingPaths() const { return !FPendingPaths.empty(); }
    // The folder list's threads ended: WM_USER+19, or +20 when no pre-read follows.
    void AfterListThreads();
    // A later start handed its command line to this one.
    void SecondStart(const std::vector<std::string>& paths);
    // Files and folders dropped on the window: the folders met before the first picture file (that
    // file's folder first) open in the folder list with that file current, and the tree selects them.
    void DropFiles(const std::vector<std::string>& dropped);
    // Set while a handler pumps events in the middle of its work: closing and new paths wait.
    void SetPumping(bool on) { FPumping = on; }

    // Menus.
    TMenuItem* AddItem(TMenuItem* parent, const std::string& name, const std::string& caption,
                       const std::string& shortCut, TNotifyEvent onClick);
    void SetMenuEnabled(const std::string& name, bool on);
    void ShellOpenFile(const std::string& target);
    void MnShowExtraClick(TObject* Sender);
    void MnClearCacheClick(TObject* Sender);
    void MnComSetByPrjClick(TObject* Sender);
    void MnComSetByThemeClick(TObject* Sender);
    void MnAddAsNewClick(TObject* Sender);
    void MnAddAllAsNewClick(TObject* Sender);
    // The settings read at start in the controls that show them.
    void ApplySettings();
    // The settings read anew (the preferences' defaults) in every control of the window that shows
    // one, so that what the window shows is what is written at exit.
    void ShowSettingsAgain();

    // Dialogs.
    void OpenPreferences(bool onFirstTab);
    // "共通設定": the preferences on the tab last shown.
    void MnSettingClick(TObject* Sender);
    void MnTestEnvironmentClick(TObject* Sender);
    void MnCheckNewVersionClick(TObject* Sender);
    void MnAboutClick(TObject* Sender);
    void MnDebugClick(TObject* Sender);
    void ShowAboutBox();

    // Builder and picture-view events.
    void FlashFrame1FlashLoadImage(TFlashFrame* Sender, const std::string& fileName, TPictInfo& pinfo, int id,
                                   std::unique_ptr<TDibBitmap>& bmp);
    // For a picture view's pre-load and loaded events: the pre-read waits while it loads.
    void NeoPBase0PictPreLoad(TObject* Sender);
    void NeoPBase0PictLoaded(TObject* Sender, const std::string& fileName, TPictInfo*& pinfo, TBmpScan* pscan);
    // Developer entries.
    void PhotoLSVertClick(TObject* Sender);
    void MnNoSortClick(TObject* Sender);
    void MnBlurTestClick(TObject* Sender);
    void MnMaskTransitClick(TObject* Sender);
    void MnInitShellDBClick(TObject* Sender);
    // A test movie of the builder, played in the movie browser.
    void PlayTestMovie(TFlashFrame* Sender, const std::string& fileName);
    TTovPref* Preferences() { return FTovPref; }
    TUpdateCheck* UpdateCheck() { return FUpdateCheck.get(); }
    TMyDebug* DebugWindow() { return FMyDebug; }
    TProjectCommands& ProjectCommands() { return *FProjectCommands; }

    // Window events and timers.
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormPaint(TObject* Sender);
    void TimerStartProcTimer(TObject* Sender);
    void TimerCloseProcTimer(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The page panels' layout rules.
    void PnlTheme0Resize(TObject* Sender);
    void MidThumbSetBounds();
    TTimer* StartTimer() { return TimerStartProc; }
    TTimer* CloseTimer() { return TimerCloseProc; }

protected:
    void Activate() override;
    void Deactivate() override;

private:
    void FormCreate();
    void SetUpFolders();
    void StartUp();
    void SetUpLists();
    void OpenCommandLine();
    void LayoutPages();
    void FinishCreation();
    void ShutDown();
    // Stores the window's settings and writes the settings files, once; tell: a failure is told in
    // a message box as well as on the terminal.
    void SaveSettings(bool tell);
    void SetListThreadHandlers();
    void BuildMenus();
    void BuildTopBar();
    void BuildPages();
    void SetUpDialogs();
    void PrepareDialogs();
    void SetUpBuilder();
    void SetUpRaw();
    void SetUpRawBuilder();
    void SetUpProjects();
    void SetBuilderDefaults();
    void LoadCursors();
    void WriteCarriedSounds();
    void LoadWindowPictures();
    // A project opened by any road: its settings on every page, its first picture's folder shown.
    void ShowOpenedProject();

    // Declared first, the pages are destroyed last: their controls' handlers reach them.
    std::unique_ptr<TPhotoPage> FPhotos;
    std::unique_ptr<TPublishPage> FPublish;
    std::unique_ptr<TThemePage> FThemes;
    TTovSettings& FSettings;
    TNeoBlue& FSkins;
    std::vector<std::string> FCommandLine;
    bool FCreationDone = false, FPainted = false, FShowingFolder = false, FPumping = false;
    // Set while the start reopens the last project: the folders that came back stay shown.
    bool FKeepShownFolder = false;
    bool FSettingsSaved = false;
    // Messages of the start (a file that could not be read), shown once the window is up.
    std::vector<std::string> FStartMessages;
    bool FStartMessagesShown = false;
    int FCurrentPage = 0;
    std::string FCurrentFolder;
    TBmpScan FIconScan;
    // The folder lock: the tree walk pumps events, so a second request is queued, never locked again.
    bool FFolderLocked = false;
    std::optional<std::string> FQueuedFolder;
    // The picture to make current once the dropped folders are listed.
    std::string FDroppedFile;
    // Path lists that wait for the threads or a pumping pass, opened one after another in order.
    std::deque<std::vector<std::string>> FPendingPaths;
    void OpenWaitingPaths();
    // The tree node of the shown folder: its sub-folders take the ids of their folder entries.
    void GiveTreeNodeFolderIds(QTreeWidgetItem* node);
    // The folder list's pre-read after a listing, when paths were opened and none wait; false
    // when it does not start.
    bool StartFolderPreRead();

    TMainMenu* MainMenu1 = nullptr;
    TMenuItem *MnAdvanced = nullptr, *MnTester = nullptr;
    TBlackPanel* TopPnl = nullptr;
    TMacButton* FStepButtons[3] = {};
    TMacIcon* FGapIcons[2] = {};
    std::vector<std::unique_ptr<TBitmap>> FIcons;
    TPanel* PnlBase = nullptr;
    TMyActivePage* Pager1 = nullptr;
    std::vector<TPanel*> FPages;
    TStatusBar* Stat1 = nullptr;
    TTimer *TimerStartProc = nullptr, *TimerCloseProc = nullptr;

    std::unique_ptr<TTovRawDecoders> FRaw;
    std::unique_ptr<TTovProjects> FProjects;
    std::unique_ptr<TProjectCommands> FProjectCommands;
    std::unique_ptr<TColourFromPicture> FColourFromPicture;
    std::unique_ptr<TUpdateCheck> FUpdateCheck;
    TTovPref* FTovPref = nullptr;
    TTovMidi* FTovMidi = nullptr;
    TTovFlashTest* FTovFlashTest = nullptr;
    TMyDebug* FMyDebug = nullptr;
    TTovSetFont* FTovSetFont = nullptr;
    TColorPickerDialog* ColorPicker1 = nullptr;
    TTovYN* FTovYN = nullptr;
    TCamView* FCamView = nullptr;
    TTovShowPict* FTovShowPict = nullptr;
    TDragForm* FDragForm = nullptr;
    TTovReadWindow* FTovPreRead = nullptr;
    TTovMaster* FTovMaster = nullptr;
    TTovAlbum* FTovAlbum = nullptr;
};

// The main window of the running program, or nullptr.
TNeoTov* MainWindow();

// The note shown when the preferences changed the language: the window's own texts follow at the
// next start. In the new language.
std::string LanguageAtNextStartText(uint8_t language);

// The developer menu's question before the master list is started afresh: what it removes.
std::string InitShellDBQuestion();

// Whether a target goes to the web browser: a web address or an HTML page.
bool OpensInBrowser(const std::string& target);
