#pragma once
// TNeoTov: the main window with its three step pages, the menus, the status bar and the start-up
// and shut-down sequences.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/ThumbListHost.h"
#include "app/core/TovSettings.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

class QTreeWidgetItem;
using TFolderNode = QTreeWidgetItem;

class TBlackPanel;
class TMacButton;
class TMacIcon;
class TMyShell;
class TNeoBlue;
class TTovYN;
class TTovShowPict;
class TTovReadWindow;
class TTovMaster;
class TTovAlbum;
class TListSetWindow;
class TMyPictList;
struct TPickedKeyData;
class TDibBitmap;
class TDragForm;
class TSizeComboBox;
class TPListThumbs;
class TCamView;
struct TPictInfo;
class TMacCheck;
class TMacShape;
class TMWinTab;
class TRadioGroup;
class TTrackBar;
class TTovPref;
class TTovMidi;
class TTovTheme;
class TTovFlashTest;
class TMyDebug;
class TUpdateCheck;
class TWebView;
class TFlashFrame;
class TNeoASPack;
struct TMovieFormValues;
class TTovPublish;
class TNeoPBase;
class TTovProjects;
class TProjectCommands;
class TColourFromPicture;
class TTovSetFont;

// Pages of Pager1.
enum : int { pgPhoto = 0, pgTheme = 1, pgPublish = 2 };

class TNeoTov : public TForm {
public:
    // The settings and the skin set belong to the program and outlive the window. commandLine: the
    // program's arguments after its name.
    TNeoTov(TTovSettings& settings, TNeoBlue& skins, std::vector<std::string> commandLine);
    ~TNeoTov() override;

    TTovSettings& Settings() { return FSettings; }
    TNeoBlue& Skins() { return FSkins; }
    int CurrentPage() const { return FCurrentPage; }
    void SetPage(int index);
    void ShowStepStatus();
    void SetStatusText(int panel, int messageNo, const std::string& text);
    std::string StatusText(int panel) const;
    bool CreationDone() const { return FCreationDone; }
    void ApplyFormLanguage(TForm* form);
    void ApplySkinTo(TForm* form);

    void OpenPathList(std::vector<std::string> paths);
    void ShowFolder(const std::string& folder);
    const std::string& CurrentFolder() const { return FCurrentFolder; }
    bool HasPendingPaths() const { return FPendingPaths.has_value(); }
    // The folder list's threads ended: WM_USER+19, or +20 when no pre-read follows.
    void AfterListThreads();
    // The forms the program's entry makes after this window, in their order.
    void CreateForms();
    // A later start handed its command line to this one.
    void SecondStart(const std::vector<std::string>& paths);

    // A command of a later stage: says so in the status bar.
    void NotYet(const std::string& command);

    // Pictures page.
    void BtAddClick(TObject* Sender);
    void BtAddAllClick(TObject* Sender);
    void BtDelClick(TObject* Sender);
    void MtRotLClick(TObject* Sender);
    // The picture editor: BtEdit opens the project's current picture, which reaches
    // PhotoLSPictSelect; that shows it in the editor, modally when the editor is hidden.
    void BtEditClick(TObject* Sender);
    void PhotoLSPictSelect(TObject* Sender, int id, const std::string& FileName, const std::string& DirName,
                           TPictInfo*& APInfo);
    TCamView* CamView() const { return FCamView; }
    void AddPathsToProject(const std::vector<std::string>& paths);
    void ApplySort(IThumbList& list, int key, bool ascend);
    void UpdateAddButtons();
    void PhotoLSShowNewList();
    void UpdateProjectButtons(bool on);
    // Moves the folder to the trash after question 39; a protected folder is refused, and a move
    // that fails is reported naming the folder.
    void DeleteFolder(const std::string& folder);
    void MnDelFolderClick(TObject* Sender);
    void MnPopSortItemClick(TObject* Sender);
    void MtSortPopClick(TObject* Sender);
    // The folder list's calendar, shown at its current picture over the list sorted by date.
    void SetCalendar(bool on);
    bool CalendarOn() const { return FCalendarOn; }
    // The lists' events on the pictures page.
    void MacThumbSorted();
    void PhotoLSSorted();
    void MacThumbStartLSThread();
    void MacThumbPreRead(int id, bool& endFlag);
    void MacThumbFolderSelect(const std::string& folder, int id);
    void MacThumbNeoDragStart(TObject* Sender, const TDibBitmap& bmp, TPoint APos);
    void MacThumbNeoDragMove(TObject* Sender, TPoint APos);
    void MacThumbNeoDragEnd(TObject* Sender, TPoint APos, const std::vector<std::string>& LSFiles, bool& Handled);
    // The master list window chose a list set: the folder list opens it.
    void OpenListSet(const std::string& path);
    // The project list saves its list and opens the album's list set; false when it cannot.
    bool OpenProjectList(const std::string& albumPath);
    void SelectListFoldersInTree();
    // The read-ahead window before a sort; false when it is already up.
    bool ReadAheadForSort(IThumbList& list, int a, int b, int c, bool wait);
    void SuspendPreReadAndHide();
    void ResumePreRead();
    void MnReadClick(TObject* Sender);
    TPopupMenu* ThumbJumpMenu() { return PopThumbJump; }
    TPopupMenu* PhotoJumpMenu() { return PopPhotoJump; }
    TDragForm* DragWindow() { return FDragForm; }
    TTovReadWindow* PreReadWindow() { return FTovPreRead; }
    TTovReadWindow* ReadAheadWindow() { return FTovMiniRd; }

    // Theme page.
    void FillThemeList(bool force);
    void SortThemeList();
    // Adds (or refreshes) the theme of that file name (any extension) and makes it current.
    void AddThemeToList(const std::string& name);
    void SelectCurrentTheme();
    void ShowBlankPage();
    void PreviewThemeMovie(const std::string& path);
    void PreviewProjectTheme();
    void ThemeLSPictSelect(const std::string& folder, const std::string& file);
    void MtNextClick(TObject* Sender);
    void ThemeTabTabSelect(TObject* Sender, int tab);
    void DLSWFStyleByIdChange(TObject* Sender);
    void SlideEffectClick(TObject* Sender);
    void RdThumbStyleClick(TObject* Sender);
    void LInvFadeSpeedChange(TObject* Sender);
    void DLColorStageMouseUp(TObject* Sender);
    void BtFontClick(TObject* Sender);
    void BtStdFontClick(TObject* Sender);
    void BtStdPrjSettingClick(TObject* Sender);
    void BtFlashPrefClick(TObject* Sender) { OpenPreferences(true); }
    void BtMusicPrefClick(TObject* Sender);
    void LbHelpClick(TObject* Sender);
    // The project record shown in the page's controls, without previews.
    void ShowProjectSettings();
    // What the movie build reads off the page's controls.
    TMovieFormValues MovieFormValues();
    void MnMakeTemplateClick(TObject* Sender);
    void MnDeleteTemplateClick(TObject* Sender);
    // The made movie stored as a theme: its settings file and a snapshot of the movie browser beside it.
    void BtSaveSWFAsThemeClick(TObject* Sender);
    void MnUserThemeDirClick(TObject* Sender);
    // Moves a theme's picture, .pref, .swf and page to the trash; false when one of them stays.
    bool ThemeLSDeleteFile(const std::string& path);
    IThumbList& ThemeList() { return *FThemeLS; }
    TPListThumbs& ThemeThumbs() { return *FThemeThumbs; }
    // The address the theme browser was sent to last.
    const std::string& ThemeBrowserAddress() const { return FThemeAddress; }
    // Tests see the theme browser's addresses here instead of a browser view.
    std::function<void(const std::string& path)> ThemeBrowserHook;
    // The folder the user chose for the user themes ("" to keep); by default a folder dialog.
    std::function<std::string(const std::string& start)> ChooseUserThemeFolder;
    // Modal forms of the menus are shown through this (tests record them instead).
    std::function<void(TForm& form)> ShowModalForm;

    // Dialogs.
    void OpenPreferences(bool onFirstTab);
    void MnTestEnvironmentClick(TObject* Sender);
    void MnCheckNewVersionClick(TObject* Sender);
    void MnAboutClick(TObject* Sender);
    void MnDebugClick(TObject* Sender);
    TTovPref* Preferences() { return FTovPref; }
    TUpdateCheck* UpdateCheck() { return FUpdateCheck.get(); }
    TTovFlashTest* FlashTestForm() { return FTovFlashTest; }
    TTovTheme* ThemeMaker() { return FTovTheme; }
    TMyDebug* DebugWindow() { return FMyDebug; }
    TTovMidi* MusicPreview() { return FTovMidi; }

    // Menus.
    void MnQuitClick(TObject* Sender) { Close(); }
    void MnShowExtraClick(TObject* Sender);
    void MnClearCacheClick(TObject* Sender);
    void MnComSetByPrjClick(TObject* Sender);
    void MnComSetByThemeClick(TObject* Sender);
    void MnHelpClick(TObject* Sender);
    void MnHelpIndexClick(TObject* Sender);
    void MnOpenPrjClick(TObject* Sender);
    // The help page of the current page, and what the help entries asked the shell to open.
    std::string HelpPageFile() const;
    std::vector<std::string> ShellRequests;
    // Tests replace the shell call.
    std::function<bool(const std::string& target)> ShellOpenHook;

    void LBtPhotoClick(TObject* Sender);
    void LBtPhotoEnter(TObject* Sender);
    void TopPnlResize(TObject* Sender);
    void PnlPhoto0Resize(TObject* Sender);

    // Making the movie: page 3.
    void BtFlashClick(TObject* Sender);
    bool CheckOutputName();
    void SetFlashParams(TFlashFrame& frame);
    bool ResizeProjectPictures();
    bool BuildMovie();
    void ShowMovieBrowser(bool on);
    void MtOutFolderClick(TObject* Sender);
    void MnOpenOutDirClick(TObject* Sender);
    void BtCheckWWWClick(TObject* Sender);
    void EdSWFFileDblClick(TObject* Sender);
    TFlashFrame& FlashFrame1() { return *FFlashFrame1; }
    TTovPublish* PublishForm() const { return FTovPublish; }
    // The movie's browser view.
    TWebView* MovieBrowser() const { return WWWFlash; }
    TWebView& EnsureMovieBrowser();
    TNeoPBase* MoviePreview() const { return NeoPBase1; }
    // Tests replace the folder dialog (true with the folder chosen) and the file manager call.
    std::function<bool(std::string& folder)> RunFolderDialog;
    std::function<bool(const std::string& folder)> OpenFolderHook;

    // Projects.
    TProjectCommands& ProjectCommands() { return *FProjectCommands; }
    TTovProjects& Projects() { return *FProjects; }
    void MnClearNonExistsClick(TObject* Sender);

    // The colour taken from a picture and the title font.
    bool PickColourFromPicture(TColor& color);
    TColourFromPicture& ColourFromPicture() { return *FColourFromPicture; }
    TTovSetFont* SetFontForm() const { return FTovSetFont; }
    // The theme page's pick icons (Tag 0 stage, 1 shadow, 2 title, 3 number menu) and font button.
    void PickBgClick(TObject* Sender);

    // Window events.
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormPaint(TObject* Sender);
    void TimerStartProcTimer(TObject* Sender);
    void TimerCloseProcTimer(TObject* Sender);

    // The parts tests reach.
    IThumbList& FolderList() { return *FMacThumb; }
    IThumbList& ProjectList() { return *FPhotoLS; }
    TMyShell* FolderTree() { return MyShell1; }
    TTimer* StartTimer() { return TimerStartProc; }
    TTimer* CloseTimer() { return TimerCloseProc; }
    TMainMenu* MainMenu() { return MainMenu1; }
    TPopupMenu* SortMenu() { return PopSort; }
    TTovYN* QuestionForm() { return FTovYN; }
    TTovShowPict* Viewer() { return FTovShowPict; }
    TTovMaster* MasterWindow() { return FTovMaster; }
    TTovAlbum* AlbumWindow() { return FTovAlbum; }
    TPanel* Page(int index) const { return FPages[static_cast<size_t>(index)]; }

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
    void SetListThreadHandlers();
    void BuildMenus();
    void BuildSortPopup();
    void BuildTopBar();
    void BuildPhotoPage();
    void BuildThemePage();
    void BuildPublishPage();
    void CreateCamView();
    void BuildThemeControls(TWinControl* holder);
    void NavigateThemeBrowser(const std::string& path);
    void EnsureThemeBrowser();
    void ShowTitleColour();
    void StoreColours();
    void RunModal(TForm& form);
    void PrepareThemeBuilder();
    void SetUpDialogs();
    void PrepareDialogs();
    void SetUpBuilder();
    void SetUpProjects();
    void ShowProjectOutput();
    void ReportPublishFailure();
    bool OpenFolderInFileManager(const std::string& folder);
    TMenuItem* AddItem(TMenuItem* parent, const std::string& name, const std::string& caption,
                       const std::string& shortCut, TNotifyEvent onClick);
    void SetMenuEnabled(const std::string& name, bool on);
    void ShellOpenFile(const std::string& target);
    void MyShell1SelectFolder(TMyShell* Sender, const std::string& folder, TFolderNode* node);
    void MyShell1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void WirePhotoLists();
    void ListMasterUpdated(TListSetWindow* window, TMyPictList& list, int code, const std::string& path,
                           TPickedKeyData& key);

    TTovSettings& FSettings;
    TNeoBlue& FSkins;
    std::vector<std::string> FCommandLine;
    bool FCreationDone = false;
    bool FPainted = false;
    int FCurrentPage = 0;
    std::string FCurrentFolder;
    std::optional<std::vector<std::string>> FPendingPaths;
    std::mutex FFolderLock;
    bool FShowingFolder = false;
    // Set while a handler pumps events in the middle of its work.
    bool FPumping = false;
    bool FCalendarOn = false;
    IThumbList* FSortTarget = nullptr;

    TMainMenu* MainMenu1 = nullptr;
    TPopupMenu* PopSort = nullptr;
    TPopupMenu* PopShell = nullptr;
    TPopupMenu* PopThumbJump = nullptr;
    TPopupMenu* PopPhotoJump = nullptr;
    TMenuItem* MnAscend = nullptr;
    TMenuItem* MnAdvanced = nullptr;
    TMenuItem* MnTester = nullptr;
    TBlackPanel* TopPnl = nullptr;
    TMacButton* FStepButtons[3] = {};
    TMacIcon* FGapIcons[2] = {};
    TPanel* Pager1 = nullptr;
    std::vector<TPanel*> FPages;
    TStatusBar* Stat1 = nullptr;
    TTimer* TimerStartProc = nullptr;
    TTimer* TimerCloseProc = nullptr;
    TMyShell* MyShell1 = nullptr;
    TPanel* PnlPhoto0 = nullptr;
    TPanel* PnlPhoto1 = nullptr;
    TPanel* PnlPrj = nullptr;
    TPanel* SubMacThumb = nullptr;
    TPanel* SubPhotoLS = nullptr;
    TLabel* LbNoPhoto = nullptr;
    TLabel* LBCurPrj = nullptr;
    TLabel* LBSortMenu = nullptr;
    std::unique_ptr<TPListThumbs> FFolderThumbs, FProjectThumbs, FThemeThumbs;
    IThumbList* FMacThumb = nullptr;
    IThumbList* FPhotoLS = nullptr;
    IThumbList* FThemeLS = nullptr;
    TMacButton *BtAdd = nullptr, *BtAddAll = nullptr, *BtDel = nullptr, *BtEdit = nullptr, *BtFlash = nullptr;
    TMacIcon *MtRotL = nullptr, *MtRotR = nullptr, *MtSortPop = nullptr, *MtSortPhoto = nullptr,
             *MtCalendarOn = nullptr, *MtUpper = nullptr, *MtOpen = nullptr;
    TSizeComboBox *PhotoSize = nullptr, *ThumbSize = nullptr, *ColRow = nullptr;
    TEdit *EdOutFolder = nullptr, *EdSWFFile = nullptr;
    TMacCheck *ChForceResize = nullptr, *ChOpenPrjDir = nullptr;
    TMacButton *BtOpenOutFolder = nullptr, *BtCheckWWW = nullptr;
    TMacIcon* MtOutFolder = nullptr;
    TPanel* PnlWWWFlash = nullptr;
    TWebView* WWWFlash = nullptr;
    TNeoPBase* NeoPBase1 = nullptr;
    std::unique_ptr<TFlashFrame> FFlashFrame1;
    std::unique_ptr<TNeoASPack> FASPack;
    TTovPublish* FTovPublish = nullptr;
    std::unique_ptr<TTovProjects> FProjects;
    std::unique_ptr<TProjectCommands> FProjectCommands;
    std::unique_ptr<TColourFromPicture> FColourFromPicture;
    TTovSetFont* FTovSetFont = nullptr;
    std::vector<std::string> FMusicFiles;
    std::vector<std::unique_ptr<TBitmap>> FIcons;

    // Theme page.
    TPanel *PnlTheme1 = nullptr, *PnlThemeTop = nullptr, *PnlWWWTheme = nullptr, *ThemeTopSub = nullptr;
    TPanel* FThemePanels[4] = {};
    TWebView* WWWTheme = nullptr;
    std::string FThemeAddress;
    bool FThemeBrowserPending = false;
    // Set while the record is shown in the controls: the preview handlers only store.
    bool FNoPreview = false;
    TMWinTab* ThemeTab = nullptr;
    TComboBox *DLSWFStyleById = nullptr, *DLSlideInterval = nullptr;
    TRadioGroup *SlideEffect = nullptr, *RdThumbStyle = nullptr;
    TTrackBar* LInvFadeSpeed = nullptr;
    TLabel *LBFadeSpeed0 = nullptr, *LBFadeSpeed1 = nullptr, *LBFadeSpeed2 = nullptr;
    TMacCheck *ChTitleOn = nullptr, *ChShowAll = nullptr, *ChOverFitPhoto = nullptr, *DLAutoPlay = nullptr,
              *ChUseMusic = nullptr, *ChMaskArea = nullptr;
    TEdit* EdTitle = nullptr;
    TMacShape *DLColorStage = nullptr, *DlColorShadow = nullptr, *DLColorText = nullptr, *DLColorNumMenu = nullptr;
    TMacIcon *MtNext = nullptr, *MtPrev = nullptr;
    std::unique_ptr<TFlashFrame> FThemeBuilder;
    std::unique_ptr<TNeoASPack> FThemeClassPack;

    TTovPref* FTovPref = nullptr;
    TTovMidi* FTovMidi = nullptr;
    TTovTheme* FTovTheme = nullptr;
    TTovFlashTest* FTovFlashTest = nullptr;
    TMyDebug* FMyDebug = nullptr;
    std::unique_ptr<TUpdateCheck> FUpdateCheck;

    TTovYN* FTovYN = nullptr;
    TCamView* FCamView = nullptr;
    TTovShowPict* FTovShowPict = nullptr;
    TDragForm* FDragForm = nullptr;
    TTovReadWindow* FTovPreRead = nullptr;
    TTovReadWindow* FTovMiniRd = nullptr;
    TTovMaster* FTovMaster = nullptr;
    TTovAlbum* FTovAlbum = nullptr;
};

// The main window of the running program, or nullptr.
TNeoTov* MainWindow();

// Whether the file's extension is one of the picture types the lists show.
bool IsListedPictureFile(const std::string& path);
