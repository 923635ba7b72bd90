#pragma once
// TNeoTov: the main window with its three step pages, the menus, the status bar and the start-up
// and shut-down sequences.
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
class TDragForm;
class TSizeComboBox;
class TPListThumbs;
class TFlashFrame;
class TNeoASPack;
class TTovPublish;
class TWebView;
class TNeoPBase;
class TMacCheck;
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
    void GiveMusicList();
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
    void BtFontClick(TObject* Sender);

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
    // The forms made at start, in the order they were made.
    std::vector<std::string> CreatedForms;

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
    void SetUpBuilder();
    void SetUpProjects();
    void ShowProjectOutput();
    void ReportPublishFailure();
    bool OpenFolderInFileManager(const std::string& folder);
    TMenuItem* AddItem(TMenuItem* parent, const std::string& name, const std::string& caption,
                       const std::string& shortCut, TNotifyEvent onClick);
    TMenuItem* AddNotYet(TMenuItem* parent, const std::string& name, const std::string& caption,
                         const std::string& shortCut = {});
    void SetMenuEnabled(const std::string& name, bool on);
    void ShellOpenFile(const std::string& target);
    void MyShell1SelectFolder(TMyShell* Sender, const std::string& folder, TFolderNode* node);
    void MyShell1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    template <class T>
    T* Make(TWinControl* parent, const std::string& name, int l, int t, int w, int h);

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
    std::unique_ptr<TPListThumbs> FFolderThumbs, FProjectThumbs;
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

    TTovYN* FTovYN = nullptr;
    TTovShowPict* FTovShowPict = nullptr;
    TDragForm* FDragForm = nullptr;
    TTovReadWindow* FTovPreRead = nullptr;
    TTovReadWindow* FTovMiniRd = nullptr;
    TTovMaster* FTovMaster = nullptr;
    TTovAlbum* FTovAlbum = nullptr;
    std::vector<TForm*> FLaterForms;
};

// The main window of the running program, or nullptr.
TNeoTov* MainWindow();
