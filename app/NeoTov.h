#pragma once
// TNeoTov: the main window (menus, top and status bars, start and exit, timers, the list workers'
// messages), the host of its pages TPhotoPage, TThemePage and TPublishPage and of the program's forms.
#include <memory>
#include <string>
#include <vector>

#include "app/NeoTovHooks.h"
#include "app/PageHost.h"
#include "app/TovForms.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

class QTreeWidgetItem;
class TNeoBlue;
class TPhotoPage;
class TProjectCommands;
class TPublishPage;
class TThemePage;
class TTimer;
class TTovProjects;
class TTovSettings;

class TNeoTov : public TForm {
public:
    // settings, skins: the program's, they outlive the window; commandLine: the arguments after its name.
    TNeoTov(TTovSettings& settings, TNeoBlue& skins, std::vector<std::string> commandLine);
    ~TNeoTov() override;

    TTovSettings& Settings() { return FSettings; }
    TTovForms& Forms() { return FForms; }
    // What the pages and their windows are given in place of the window.
    TPageHost& PageHost() { return *FHost; }
    TPhotoPage& Photos() { return *FPhotos; }
    TThemePage& Themes() { return *FThemes; }
    TPublishPage& Publish() { return *FPublish; }
    TProjectCommands& ProjectCommands() { return *FProjectCommands; }
    TNeoTovHooks Hooks;
    // The program's mark, the lists' album cover picture and the size sliders' end icons.
    std::unique_ptr<TBitmap> TovIcon, AlbumFlash, IconSmaller, IconLarger;
    const TDibBitmap* IconScan() const;

    int CurrentPage() const;
    void SetPage(int index);
    void SetStatusText(int panel, int messageNo, const std::string& text);
    std::string StatusText(int panel) const;

    // The program's language (set once at start) given to a form.
    void ApplyFormLanguage(TForm* form);
    // The forms the program's entry makes after this window, in their order.
    void CreateForms();

    // The folder list's folder and the paths opened in it, one list after another.
    void OpenPathList(std::vector<std::string> paths);
    void ShowFolder(const std::string& folder);
    const std::string& CurrentFolder() const;
    // The last run's folder list (its head list) shown again, its folders chosen in the tree.
    bool OpenHeadList(const std::string& path);
    // Set while ShowFolder switches the folder; a request meanwhile waits for it.
    bool FolderLocked() const;
    bool ShowingFolder() const;
    bool HasPendingPaths() const;
    // A later start handed its command line to this one.
    void SecondStart(const std::vector<std::string>& paths);
    // Dropped: the folders before the first picture file (its folder first) listed, that file current.
    void DropFiles(const std::vector<std::string>& dropped);

    void OpenPreferences(bool onFirstTab);
    void ShowAboutBox();
    TTimer* StartTimer();
    TTimer* CloseTimer();

protected:
    void Activate() override;
    void Deactivate() override;

private:
    // The window's controls, state and event handlers (app/NeoTovParts.h).
    struct TParts;
    // The steps of the start in their order, then the exit.
    void FormCreate();
    // The host and the shown folder of the pages, made from the window's own calls.
    void MakePageHost();
    void SetUpFolders();
    // Stores the window's settings and writes the settings files, once; tell: a failure is told in
    // a message box as well as on the terminal.
    void SaveSettings(bool tell);
    void BuildMenus();
    void BuildTopBar();
    void BuildPages();
    void SetUpDialogs();
    void StartUp();
    void SetUpLists();
    void SetUpRaw();
    void SetUpMovieBuilder();
    void SetUpRawBuilder();
    void SetUpProjects();
    void SetListThreadHandlers();
    void OpenCommandLine();
    void FinishCreation();
    void PrepareDialogs();
    void ShutDown();
    // The settings read at start, and read anew (the preferences' defaults), in the controls.
    void ApplySettings();
    void ShowSettingsAgain();
    // A project opened by any road: its settings on every page, its first picture's folder shown.
    void ShowOpenedProject();
    void ShowStepStatus();
    void FocusStepButton(int index);
    void SetListsActiveLook(bool active);
    void OpenWaitingPaths();
    // The folder list's pre-read after a listing, when paths were opened and none wait.
    bool StartFolderPreRead();
    // The folder list's threads ended: WM_USER+19, or +20 when no pre-read follows.
    void AfterListThreads();
    // The tree node of the shown folder: its sub-folders take the ids of their folder entries.
    void GiveTreeNodeFolderIds(QTreeWidgetItem* node);
    void ApplySkinTo(TForm* form);

    // Declared first, the pages and what they are given are destroyed last: their controls'
    // handlers reach them.
    std::unique_ptr<TPageHost> FHost;
    std::unique_ptr<TShownFolder> FShownFolder;
    std::unique_ptr<TPhotoPage> FPhotos;
    std::unique_ptr<TThemePage> FThemes;
    std::unique_ptr<TPublishPage> FPublish;
    TTovSettings& FSettings;
    TNeoBlue& FSkins;
    std::unique_ptr<TParts> FP;
    std::unique_ptr<TTovProjects> FProjects;
    std::unique_ptr<TProjectCommands> FProjectCommands;
    TTovForms FForms;
};

// The main window of the running program, or nullptr.
TNeoTov* MainWindow();
