#pragma once
// TPhotoPage: page 0 of the main window, "1. 画像選択": its folder pane (the folder tree and the
// folder list, app/FolderPane.h) and its project pane (the project list, app/ProjectPane.h), and
// what joins them: the sort menu, the size sliders, the drags from one list to the other and the
// read-ahead before a sort. Its controls belong to the window.
#include <memory>
#include <string>
#include <vector>

#include "app/PageFaces.h"
#include "app/ThumbListHost.h"
#include "picturelist/qt/FolderNode.h"
#include "platform/vcl/Controls.h"

class TBitmap;
class TDibBitmap;
class TFolderPane;
class TListSetWindow;
class TMacIconCheck;
class TMacSlider;
class TNeoSplitter;
class TMenuItem;
class TMyPictList;
class TMyPList;
class TMyShell;
class TPageHost;
class TShownFolder;
class TForm;
class TTovForms;
class TPanel;
class TProjectPane;
class TPListThumbs;
class TPopupMenu;
class TTovReadWindow;
class TTovSettings;
struct TPickedKeyData;
struct TPictInfo;

// Whether the file's extension is one of the picture types the lists show.
bool IsListedPictureFile(const std::string& path);
// The status text of paths the folder list could not list (their names hold a line break); "" for none.
std::string RefusedNamesText(const std::vector<std::string>& paths);

class TPhotoPage : public IProjectPictures {
public:
    // The controls go on page, owned by the host's form; folders shows the folder list's folder.
    TPhotoPage(TPageHost& host, TShownFolder& folders, TTovForms& forms, TPanel& page);
    ~TPhotoPage();
    void Build();
    // Once the list windows exist: the lists' events and their jump menus.
    void WireLists();
    // The folder tree takes half the window's width.
    void Layout();

    IThumbList& FolderList();
    IThumbList& ProjectList();
    TPListThumbs& FolderThumbs();
    TPListThumbs& ProjectThumbs() override;
    TMyShell* FolderTree();
    TPopupMenu* ThumbJumpMenu() { return PopThumbJump; }
    TPopupMenu* PhotoJumpMenu() { return PopPhotoJump; }
    TPopupMenu* SortMenu() { return PopSort; }
    TPopupMenu* FolderListMenu() { return PopMacThumb; }
    TPopupMenu* ProjectListMenu() { return PopPhotoLS; }
    TTovReadWindow* ReadAheadWindow() { return FTovMiniRd; }

    void BtAddClick(TObject* Sender);
    void BtAddAllClick(TObject* Sender);
    void BtDelClick(TObject* Sender);
    void MtRotLClick(TObject* Sender);
    // The picture editor: BtEdit opens the project's current picture, which reaches
    // PhotoLSPictSelect; that shows it in the editor, modally when the editor is hidden.
    void BtEditClick(TObject* Sender);
    void PhotoLSPictSelect(TObject* Sender, int id, const std::string& FileName, const std::string& DirName,
                           TPictInfo*& APInfo);
    void MnClearNonExistsClick(TObject* Sender);
    void AddPathsToProject(const std::vector<std::string>& paths);
    void ApplySort(IThumbList& list, int key, bool ascend);
    void UpdateAddButtons();
    void PhotoLSShowNewList();
    void UpdateProjectButtons(bool on);
    // The empty project's hint and the buttons that follow the lists, once the window is made.
    void FinishCreation();
    // Moves the folder to the trash after question 39; a protected folder is refused, and a move
    // that fails is reported naming the folder.
    void DeleteFolder(const std::string& folder);
    void MnDelFolderClick(TObject* Sender);
    // The sort menu of both lists, built from LBSortMenu's caption once.
    void BuildSortPopup();
    void MnPopSortItemClick(TObject* Sender);
    void MtSortPopClick(TObject* Sender);
    // The folder list's calendar, shown at its current picture over the list sorted by date.
    void SetCalendar(bool on);
    bool CalendarOn() const { return FCalendarOn; }
    // The sort and calendar icons wait while the folder list's threads run.
    void EnableListTools(bool on);
    // The lists' events.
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
    void SuspendPreReadAndHide() override;
    void ResumePreRead() override;
    void MnReadClick(TObject* Sender);
    void PnlPhoto0Resize(TObject* Sender);

    // The buttons and menu entries of the page.
    void MnSelAllClick(TObject* Sender);
    void MnSelPrjAllClick(TObject* Sender);
    void MnAscendClick(TObject* Sender);
    void MnSortJumpClick(TObject* Sender);
    void MnPhotoJumpClick(TObject* Sender);
    void MtCalendarOnClick(TObject* Sender);
    void MnShowPictClick(TObject* Sender);
    void MnPopShowThumbFileClick(TObject* Sender);
    void MnPopShowPhotoClick(TObject* Sender);
    // Shows the file selected in the file manager; message 85 when it is gone.
    bool ShowFileInExplorer(const std::string& file);
    void MtUpperClick(TObject* Sender);
    void MtPicPrevClick(TObject* Sender);
    void MtPicNextClick(TObject* Sender);
    void MtRefreshThumbClick(TObject* Sender);
    // Opens the folder without putting it into the tree's history.
    void NavigateToFolder(const std::string& folder);
    void LMacThumbSizeChange(TObject* Sender);
    void LPhotoLSSizeChange(TObject* Sender);
    // The size sliders take the stored sizes, and the lists with them.
    void ShowSizeSettings();
    void MtSingleColumnClick(TObject* Sender);
    void MacIconCheck1Click(TObject* Sender);
    void MnShellPathClick(TObject* Sender);
    void MnRefreshTreeClick(TObject* Sender);
    void MnShowLineClick(TObject* Sender);
    void MnExpandAllClick(TObject* Sender);
    // The folder list's slider shows only while it is clear of the project bar's tools and name.
    void MidThumbSetBounds(TObject* Sender);
    // The tools of the two list bars in a row each, the project's name after its tools.
    void LayOutToolBars();
    void ResortProject();

    // The lists' and the tree's events.
    void MyShell1MultiSelect(TMyShell* Sender, const std::string& folder, TFolderNode* node);
    void MyShell1MultiDeSelect(TMyShell* Sender, const std::string& folder, TFolderNode* node);
    void MacThumbShowNewList();
    void MacThumbPreSortForCal(bool& sorted);
    void MacThumbDblClick(TObject* Sender);
    void MacThumbProgressSet(bool flag);
    void MacThumbThreadDone();
    void PhotoLSResize(TObject* Sender);
    void PhotoLSDeleteFile(TObject* Sender, const std::string& path, TPictInfo*& record);
    void PhotoLSChangeHeader(TMyPictList& list);
    void MacThumbMasterUpdated(TMyPictList& list, int code, const std::string& path, TPickedKeyData& key);
    void PhotoLSMasterUpdated(TMyPictList& list, int code, const std::string& path, TPickedKeyData& key);

private:
    // The tools of one pane that work on the other or on the sort menu.
    void WirePanes();
    void ListMasterUpdated(TListSetWindow* window, TMyPictList& list, int code, const std::string& path,
                           TPickedKeyData& key);
    // The page's rows of the window's edit menu.
    void AddCommands();
    void BuildListMenus();
    void BuildSizeSliders();
    // The picture that goes with the tool icons: a size slider's end, the empty lists' hints.
    const TDibBitmap* Icon(const char* symbol, TColor face, int size);
    void JumpToGroup(TPListThumbs& list, TObject* Sender);

    TPageHost& FHost;
    TTovForms& FForms;
    // The window the page's controls and menu rows belong to.
    TForm& FWindow;
    TPanel& FPage;
    TTovSettings& FSettings;
    std::unique_ptr<TFolderPane> FFolder;
    std::unique_ptr<TProjectPane> FProject;
    bool FCalendarOn = false;
    IThumbList* FSortTarget = nullptr;
    std::vector<std::unique_ptr<TBitmap>> FIcons;
    TTovReadWindow* FTovMiniRd = nullptr;

    TPopupMenu* PopSort = nullptr;
    TPopupMenu* PopThumbJump = nullptr;
    TPopupMenu* PopPhotoJump = nullptr;
    TPopupMenu* PopMacThumb = nullptr;
    TPopupMenu* PopPhotoLS = nullptr;
    TMenuItem *MnShowPict = nullptr, *MnRead = nullptr;
    TMacSlider *LMacThumbSize = nullptr, *LPhotoLSSize = nullptr;
    TMacIconCheck* MacIconCheck1 = nullptr;
    TNeoSplitter* SplitLists = nullptr;
    TMenuItem* MnAscend = nullptr;
    TPanel *PnlPhoto0 = nullptr, *PnlPrjBottom = nullptr;
};
