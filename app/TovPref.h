#pragma once
// TTovPref: the preferences dialog. It edits the program-wide settings: the common movie options,
// the program's behaviour and the music list of slide shows. The controls take the settings when
// the dialog opens and give them back on OK; "初期設定" resets the settings at once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/TovSettings.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TAngoEdit;
class TRegistryStore;
class TCheckListBox;
class TColorPickerDialog;
class TComboBox;
class TEdit;
class TGradSpin;
class TMacButton;
class TMacCheck;
class TMacIcon;
class TMWinTab;
class TMyPanel;
class TNeoBlue;
class TOpenDialog;
class TShadowLabel;
class TTovMidi;

// The quality combo's item for a JPEG quality, and the quality an item stands for.
int QualityItemFor(int quality);
int QualityForItem(int item);

// What the main window learns from a preferences run.
struct TPrefOutcome {
    bool Ok = false;              // OK was pressed and the controls were stored
    bool QualityChanged = false;  // ImageQuality differs from before the run
};

class TTovPref : public TForm {
public:
    TTovPref(TComponent* owner, TTovSettings& settings, TNeoBlue* skins = nullptr);

    void Prepare();
    void ShowOnFirstTab() { ShowOnTab(0); }
    void ShowOnMusicTab() { ShowOnTab(2); }
    // Prepares the controls (on the tab last shown when tab is -1) without running the dialog.
    void ShowOnTab(int tab);
    // Shows the dialog modally on the first tab or the tab last shown.
    TPrefOutcome OpenPreferences(bool onFirstTab);

    bool OkPressed() const { return FOk; }
    int TabIndex() const;
    void SelectTab(int tab);

    void LoadControls();
    void StoreControls();

    // Where the window's rectangle is remembered; the program's store when null.
    TRegistryStore* GeometryStore = nullptr;
    // Where the builder's trust file is; "定義ファイル表示" is enabled when it exists.
    std::string TrustFile;
    // The main window's part of a reset: its controls take the defaults.
    std::function<void()> OnSettingsReset;
    // The picture lists take the caption type.
    std::function<void(uint8_t captionType)> OnThumbCaption;
    // The music preview: play a file, or stop (empty path).
    std::function<void(const std::string& path)> OnPlayMusic;
    std::function<void()> OnCheckUpdate;
    // Opens a help page, telling the user when no browser can show it; the desktop's opener when unset.
    std::function<void(const std::string& page)> OpenHelpPage;
    // The address of the page shown in the browser view.
    std::function<std::string()> GetBrowserURL;
    // The music files "曲を追加" adds; by default the open dialog asks.
    std::function<std::vector<std::string>()> ChooseMusicFiles;

    void BtOKClick(TObject* Sender);
    void BtSetDefaultClick(TObject* Sender);
    void BtResetFPSClick(TObject* Sender);
    void SpinQualityChange(TObject* Sender);
    void CbQualityChange(TObject* Sender);
    void ChProtectOnClick(TObject* Sender);
    void EdPasswdChange(TObject* Sender);
    void BtAddMusicClick(TObject* Sender);
    void AddMusicFiles(const std::vector<std::string>& files);
    void BtDelMusicClick(TObject* Sender);
    void BtInitMusicClick(TObject* Sender);
    void MtPlayClick(TObject* Sender);
    void MtGetURLClick(TObject* Sender);
    void BtSecFileClick(TObject* Sender);
    void LbHelpClick(TObject* Sender);
    void LBgColorMouseUp(TObject* Sender);
    void BtUpdateClick(TObject* Sender);
    void OnMusicStart(TObject* Sender);
    void OnMusicStop(TObject* Sender);
    // The music preview plays for this dialog, its start and stop shown on the play button.
    void UseMusicPreview(TTovMidi& midi);
    void MWinTab1TabSelect(TObject* Sender, int tab);
    // The icons beside six check boxes toggle them.
    void MtImgCtrlOnClick(TObject* Sender);
    void MtBigCtrlOnClick(TObject* Sender);
    void MtInfoClick(TObject* Sender);
    void MtNumMenuClick(TObject* Sender);
    void MtOpenClick(TObject* Sender);
    void MtUseSliderClick(TObject* Sender);
    // A music entry: its file name without the folder, 2 pixels in.
    void MusicLS1DrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);

private:
    TMyPanel* Page(const char* name, int top, int height);
    TMacCheck* Check(TWinControl* parent, const char* name, int left, int top, int width, const char* jp,
                     const char* us);
    TShadowLabel* Label(TWinControl* parent, int left, int top, int width, const char* jp, const char* us);
    TMacButton* Button(TWinControl* parent, const char* name, int left, int top, int width, const char* jp,
                       const char* us);
    void BuildFlashPanel();
    void BuildProgramPanel();
    void BuildMusicPanel();
    void BuildBasePanel();
    // The icon beside a check box that toggles it.
    TMacIcon* Twin(TMacCheck* check, const char* name, const char* symbol, void (TTovPref::*click)(TObject*));
    static void Toggle(TMacCheck* check);
    void FormShortCut(std::uint16_t key, bool& handled);
    void FormClose();
    TRegistryStore& Geometry() const;

    TTovSettings& FSettings;
    TNeoBlue* FSkins;
    bool FOk = false;
    bool FSyncingQuality = false;
    TColor FBgColor = clWhite;
    std::vector<std::unique_ptr<TBitmap>> FIcons;

public:
    TColorPickerDialog* ColorPicker1 = nullptr;
    TMWinTab* MWinTab1 = nullptr;
    TMyPanel *PnlFlash = nullptr, *PnlPGM = nullptr, *PnlMusic = nullptr, *PnlBasic0 = nullptr;
    TGradSpin *SpinRate = nullptr, *SpinQuality = nullptr;
    TComboBox *CbQuality = nullptr, *CmbLang = nullptr;
    TMacButton *BtResetFPS = nullptr, *BtSecFile = nullptr, *BtUpdate = nullptr, *BtAddMusic = nullptr,
               *BtDelMusic = nullptr, *BtInitMusic = nullptr, *MtPlay = nullptr, *MtGetURL = nullptr, *BtOK = nullptr,
               *BtSetDefault = nullptr;
    TMacCheck *ChImageSavedInSWF = nullptr, *ChSoundSavedInSWF = nullptr, *ChThumbBrightOn = nullptr,
              *ChThumbZoomOn = nullptr, *ChUseNumMenu = nullptr, *ChUseVCTRLBot = nullptr, *ChFramedThumb = nullptr,
              *ChUseInfoBtn = nullptr, *ChImgCtrlOn = nullptr, *ChBigCtrlOn = nullptr, *ChLinkToOriginal = nullptr,
              *ChVInfoOn = nullptr, *ChUseSlider = nullptr, *ChFileNameOnCmt = nullptr;
    TMacCheck *ChAutoSavePrj = nullptr, *ChNoSecurityPopup = nullptr, *ChCtName = nullptr, *ChCtDate = nullptr,
              *ChCtSize = nullptr, *ChEnableSubFolderImage = nullptr, *ChCheckUpdate = nullptr, *ChCreditON = nullptr,
              *ChProtectOn = nullptr;
    TMacIcon *MtNumMenu = nullptr, *MtInfo = nullptr, *MtImgCtrlOn = nullptr, *MtBigCtrlOn = nullptr, *MtOpen = nullptr,
             *MtUseSlider = nullptr;
    TMacCheck *ChThinLine = nullptr, *ChThumbSeqBtn = nullptr, *ChThumbOnTop = nullptr;
    TShadowLabel *LBgColor = nullptr, *LBPasswd = nullptr, *LbHelp = nullptr;
    TEdit *EdCredit = nullptr, *EdCreditURL = nullptr;
    TAngoEdit* EdPasswd = nullptr;
    TCheckListBox* MusicLS1 = nullptr;
    TOpenDialog* OpenMusic1 = nullptr;  // "曲を追加": mp3 files, several at once
};
