#pragma once
// TFolderPane: the pictures page's folder side: the folder tree with its pop-up menu and history,
// the folder list with its tool bar, and the hint of an empty folder. Its controls belong to the
// host's form; the page wires the tools that reach the project side or the sort menu.
#include <memory>
#include <string>
#include <vector>

#include "picturelist/qt/FolderNode.h"
#include "platform/vcl/Controls.h"

class INetProgress;
class IChildSkinHooks;
class TPageHost;
class TShownFolder;
class IThumbList;
class TBitmap;
class TDibBitmap;
class TForm;
class TMacButton;
class TMacIcon;
class TMacIconCheck;
class TMacProgress;
class TMenuItem;
class TMyShell;
class TNeoSplitter;
class TPanel;
class TPListThumbs;
class TPopupMenu;
class TTovForms;
class TTovSettings;

class TFolderPane {
public:
    // The tree goes on page, the list on the page's list panel; folders shows the list's folder.
    TFolderPane(TPageHost& host, TShownFolder& folders, TTovForms& forms, TPanel& page);
    ~TFolderPane();
    void BuildFolderTree();
    void BuildShellPopup();
    void BuildFolderList(TPanel& lists);

    // The tree's events and its pop-up menu's entries.
    void MyShell1SelectFolder(TMyShell* Sender, const std::string& folder, TFolderNode* node);
    void MyShell1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void MyShell1MultiSelect(TMyShell* Sender, const std::string& folder, TFolderNode* node);
    void MyShell1MultiDeSelect(TMyShell* Sender, const std::string& folder, TFolderNode* node);
    void MnShellPathClick(TObject* Sender);
    void MnRefreshTreeClick(TObject* Sender);
    void MnShowLineClick(TObject* Sender);
    void MnExpandAllClick(TObject* Sender);
    void MnDelFolderClick(TObject* Sender);
    // Moves the folder to the trash after question 39; a protected folder is refused, and a move
    // that fails is reported naming the folder.
    void DeleteFolder(const std::string& folder);
    void SelectListFoldersInTree();

    // The list's tools and events.
    void NavigateToFolder(const std::string& folder);
    void MtUpperClick(TObject* Sender);
    void MtPicPrevClick(TObject* Sender);
    void MtPicNextClick(TObject* Sender);
    void MtRefreshThumbClick(TObject* Sender);
    void MtSingleColumnClick(TObject* Sender);
    void MnSelAllClick(TObject* Sender);
    void MnShowPictClick(TObject* Sender);
    void UpdateAddButtons();
    void EnableListTools(bool on);
    void MacThumbStartLSThread();
    void MacThumbShowNewList();
    void MacThumbFolderSelect(const std::string& folder, int id);
    void MacThumbPreRead(int id, bool& endFlag);
    void MacThumbProgressSet(bool flag);
    void MacThumbThreadDone();
    void OpenListSet(const std::string& path);

    std::unique_ptr<TPListThumbs> FFolderThumbs;
    IThumbList* FMacThumb = nullptr;
    // What the list's last scan could not list, told beside its folder once it is shown.
    std::string FRefusedText;
    TMyShell* MyShell1 = nullptr;
    TPopupMenu* PopShell = nullptr;
    TMenuItem* MnShowLine = nullptr;
    // The tree's bar while it enumerates the network.
    TMacProgress* ShellProg = nullptr;
    TNeoSplitter* SplitTree = nullptr;
    TPanel *PnlPhoto1 = nullptr, *SubMacThumb = nullptr;
    TMacButton *BtAdd = nullptr, *BtAddAll = nullptr;
    TMacIconCheck* MtSingleColumn = nullptr;
    TMacIcon *MtSortPop = nullptr, *MtCalendarOn = nullptr, *MtUpper = nullptr, *MtOpen = nullptr, *MtPicPrev = nullptr,
             *MtPicNext = nullptr, *MtRefreshThumb = nullptr, *MtNoThumb = nullptr;

private:
    const TDibBitmap* Icon(const char* symbol, TColor face, int size);

    TPageHost& FHost;
    TShownFolder& FFolders;
    TTovForms& FForms;
    TForm& FWindow;
    TPanel& FPage;
    TTovSettings& FSettings;
    std::unique_ptr<IChildSkinHooks> FTreeSkinning;
    std::unique_ptr<INetProgress> FTreeProgress;
    std::vector<std::unique_ptr<TBitmap>> FIcons;
};
