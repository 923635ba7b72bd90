#pragma once
// TCamView: the picture editor. It edits one picture of the project at a time on the picture
// canvas: the crop area with an optional fixed ratio, quarter turns, the comment shown in the movie
// and the web address the picture links to. The edits go into the picture's record in the project
// list and are saved with the project.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/CamEdits.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

struct TPictInfo;
class TMacButton;
class TMacIcon;
class TMacIconCheck;
class TMacPict;
class TMyPList;
class TTovSettings;

class TCamView : public TForm {
public:
    TCamView(TComponent* owner, TTovSettings& settings);
    ~TCamView() override;

    // Shows the picture of the list entry (path with folder, record of the list).
    void Open(TMyPList* list, const std::string& path, TPictInfo* record);
    // The address of the page a running browser shows; "" when none answers.
    std::string GetURL();

    bool SetRatio(const std::string& text);
    void StoreEdits();
    void ShowEdits();
    void UpdateCropButtons();
    void ShowCropStatus();
    void RefreshThumb();
    void SetBarType(int mode);
    int BarType() const { return FBarType; }
    const TCropRatio& Ratio() const { return FRatio; }
    TMyPList* List() const { return FList; }
    const std::string& PictPath() const { return FPath; }
    std::string StatusText() const;
    // The message that names a link history ("HistURL.ini") that could not be read whole and was
    // refused, for the main window to show once it is up; "" when it was read.
    const std::string& HistoryMessage() const { return FHistoryMessage; }

    // Handlers.
    void BtGetURLClick(TObject* Sender);
    void MacPict1Modified(TObject* Sender, TPictInfo*& APInfo);
    void MtNextClick(TObject* Sender);
    void MnCloseClick(TObject* Sender) { Close(); }
    void MtCropClick(TObject* Sender);
    void BtCropOnClick(TObject* Sender);
    void BtCropOffClick(TObject* Sender);
    void MnNoSelClick(TObject* Sender);
    void MtRotLClick(TObject* Sender);
    void BarInfoClick(TObject* Sender);
    void Mn1to1Click(TObject* Sender);
    void BtCheckLinkClick(TObject* Sender);
    void N5Click(TObject* Sender);
    void BtRepALLURLClick(TObject* Sender);
    void BtRepAllCommentClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void MnClearAllCmtClick(TObject* Sender);
    void MnShowInExplorerClick(TObject* Sender);
    void RatioComboExit(TObject* Sender);
    void RatioComboCloseUp(TObject* Sender);
    void MacPict1SelectArea(TObject* Sender, TRect& ABmpRect, TRect& AScrnRect);
    void MnHelpClick(TObject* Sender);
    void MnCopyExifClick(TObject* Sender);

    // Where links, files and help pages go; tests put recorders here. The link opener gets one
    // http or https address as a single argument.
    std::function<bool(const std::string& url)> OpenLink;
    std::function<bool(const std::string& path)> ShowFileInManager;
    std::function<bool(const std::string& file)> OpenHelpPage;
    // Asks a running browser for its window information (service, topic, item); unset on this
    // system, where no browser answers.
    std::function<std::string(const std::string& service, const std::string& topic, const std::string& item)>
        BrowserRequest;

    TMainMenu* MainMenu1;
    TMenuItem *MnFile, *MnShowInExplorer, *MnClose, *MnEdit, *MnRotL, *MnRotR, *MnCopyExif, *MnClearAllCmt, *N5,
        *MnSelect, *MnNoSel, *MnView, *Mn1to1, *MnPrev, *MnNext, *MnHelpMenu, *MnHelp;
    TPanel *PnlTool, *PnlEdit, *PnlPict, *BarInfo;
    TMacPict* MacPict1;
    TMacIconCheck* MtCrop;
    TMacIcon *MtLink, *MtRotL, *MtRotR, *MtPrev, *MtNext;
    TMacButton *BtCropOn, *BtCropOff, *BtGetURL, *BtCheckLink, *BtRepALLURL, *BtRepAllComment, *Button1;
    TComboBox *RatioCombo, *ComboURL;
    TMemo* CmtBox;
    TLabel *LbRatio, *LbURL, *LbComment;
    TStatusBar* Stat1;

private:
    void BuildMenu();
    void BuildTools();
    void BuildEditPanel();
    void FormClose();
    // The ratio into the canvas; an unfixed selection takes its shape.
    void ApplyRatio();
    void SetLinkOrCommentForAll(const std::string& text, bool isLink);
    void SetStatus(const std::string& text);
    TPictInfo* Record() const;

    TTovSettings& FSettings;
    TMyPList* FList = nullptr;
    std::string FPath;
    TCropRatio FRatio;
    int FBarType = 7;
    std::vector<std::unique_ptr<TBitmap>> FIcons;
    std::string FHistoryMessage;
    // A refused history that could not be moved aside is kept as it is: the end writes no other.
    bool FKeepHistoryFile = false;
};

// Why no address was taken: the clipboard holds no web address.
std::string NoBrowserAddressText();
