#pragma once
// The main window's own controls, state and event handlers, shared by the window's source files only.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/NeoTov.h"
#include "app/NeoTovTexts.h"
#include "imaging/core/BmpScan.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"

class TBlackPanel;
class TFlashFrame;
class TMacButton;
class TMacIcon;
class TMyActivePage;
struct TPictInfo;

// The English texts of the window's standard controls and menus.
const std::vector<std::string>& TovLanguageList();

struct TNeoTov::TParts {
    TParts(TNeoTov& window, std::vector<std::string> commandLine);
    TNeoTov& W;

    // The window's event handlers and its smaller start steps.
    void MnShowExtraClick(TObject* Sender);
    void MnTestEnvironmentClick(TObject* Sender);
    void MnDebugClick(TObject* Sender);
    void MnInitShellDBClick(TObject* Sender);
    void MnSettingClick(TObject* Sender);
    void MnAddAsNewClick(TObject* Sender);
    void MnAddAllAsNewClick(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormPaint(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void TimerStartProcTimer(TObject* Sender);
    void TimerCloseProcTimer(TObject* Sender);
    void TopPnlResize(TObject* Sender);
    void LBtPhotoClick(TObject* Sender);
    void LBtPhotoEnter(TObject* Sender);
    // The builder takes a picture through the editor's canvas, which applies the record's edits.
    void FlashFrame1FlashLoadImage(TFlashFrame* Sender, const std::string& fileName, TPictInfo& pinfo, int id,
                                   std::unique_ptr<TDibBitmap>& bmp);
    // A picture view's pre-load and loaded events: the folder list's pre-read waits meanwhile.
    void NeoPBase0PictPreLoad(TObject* Sender);
    void NeoPBase0PictLoaded(TObject* Sender, const std::string& fileName, TPictInfo*& pinfo, TBmpScan* pscan);
    void LoadCursors();
    void LayoutPages();
    void SetBuilderDefaults();

    // The window's two lists of English texts, never shown: the language list of the program's
    // forms and the message table's lines (one line a message, "|" for a line break).
    const std::vector<std::string>& LangLS = TovLanguageList();
    const std::vector<std::string> LangMsg;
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
    // The copy of the program's mark that the about box and the reading windows show.
    TBmpScan FIconScan;
    // The folder lock: the tree walk pumps events, so a second request is queued, never locked again.
    bool FFolderLocked = false;
    std::optional<std::string> FQueuedFolder;
    // The picture to make current once the dropped folders are listed.
    std::string FDroppedFile;
    // Path lists that wait for the threads or a pumping pass, opened one after another in order.
    std::deque<std::vector<std::string>> FPendingPaths;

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
};
