#pragma once
// TProjectPane: the pictures page's project side: the project list with its tool bar, the empty
// project's hint and the picture editor it opens. Its controls belong to the host's form; the page
// wires the tools that reach the folder side or the sort menu.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

class TPageHost;
class IThumbList;
class TBitmap;
class TDibBitmap;
class TForm;
class TLabel;
class TMacButton;
class TMacIcon;
class TMyPictList;
class TPanel;
class TPListThumbs;
class TTovForms;
class TTovSettings;
struct TPictInfo;

class TProjectPane {
public:
    TProjectPane(TPageHost& host, TTovForms& forms);
    ~TProjectPane();
    // The list and its bar on the page's list panel.
    void BuildProjectList(TPanel& lists);

    void PhotoLSShowNewList();
    void UpdateProjectButtons(bool on);
    void BtDelClick(TObject* Sender);
    void MtRotLClick(TObject* Sender);
    // The picture editor: BtEdit opens the project's current picture, which reaches
    // PhotoLSPictSelect; that shows it in the editor, modally when the editor is hidden.
    void BtEditClick(TObject* Sender);
    void PhotoLSPictSelect(TObject* Sender, int id, const std::string& FileName, const std::string& DirName,
                           TPictInfo*& APInfo);
    void MnClearNonExistsClick(TObject* Sender);
    void MnSelPrjAllClick(TObject* Sender);
    // The project list saves its list and opens the album's list set; false when it cannot.
    bool OpenProjectList(const std::string& albumPath);
    void PhotoLSResize(TObject* Sender);
    void PhotoLSDeleteFile(TObject* Sender, const std::string& path, TPictInfo*& record);
    void PhotoLSChangeHeader(TMyPictList& list);

    // The project's name changed its width: the page lays its bars out again.
    std::function<void()> OnNameShown;

    std::unique_ptr<TPListThumbs> FProjectThumbs;
    IThumbList* FPhotoLS = nullptr;
    TPanel *PnlPrj = nullptr, *PnlPrjTools = nullptr, *SubPhotoLS = nullptr;
    TLabel *LbNoPhoto = nullptr, *LBCurPrj = nullptr, *LBSortMenu = nullptr;
    TMacButton *BtDel = nullptr, *BtEdit = nullptr;
    TMacIcon *MtRotL = nullptr, *MtRotR = nullptr, *MtSortPhoto = nullptr, *MtNoPhoto = nullptr;

private:
    const TDibBitmap* Icon(const char* symbol, TColor face, int size);

    TPageHost& FHost;
    TTovForms& FForms;
    TForm& FWindow;
    TTovSettings& FSettings;
    std::vector<std::unique_ptr<TBitmap>> FIcons;
};
