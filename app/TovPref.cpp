/*
 * Builds and runs a modal dialog with three tabbed pages that edit FSettings: movie options,
 * program options and a music list, above a panel with help, defaults and OK. The constructor
 * creates the controls once; each opening fills them through LoadControls, and only OK writes them
 * back through StoreControls. Leaving another way drops the edits, but the defaults button changes
 * FSettings at once. Music preview, update checks and the caption change go out through callbacks,
 * which may be unset.
 */
#include "app/TovPref.h"

#include <algorithm>
#include <filesystem>

#include "app/DialogControls.h"
#include "app/ToolIcons.h"
#include "app/TovMidi.h"
#include "platform/services/Clipboard.h"
#include "app/CamView.h"
#include "app/core/ProtectPassword.h"
#include "base/core/FitRects.h"
#include "base/core/Format.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/RegistryStore.h"
#include "controls/qt/AngoEdit.h"
#include "controls/qt/ColorPicker.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/GradSpin.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MacPrime.h"
#include "controls/qt/MyPanel.h"
#include "controls/qt/NeoBlue.h"
#include "controls/qt/ShadowLabel.h"
#include "platform/os/Shell.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"

namespace {

constexpr int kFormWidth = 660;
constexpr TColor kFace = RGB(236, 238, 242);
// The three tab pages share this top and height, so they lie on one another and only one may be
// visible at a time.
constexpr int kPanelTop = 30;
constexpr int kPanelHeight = 372;
constexpr int kRow = 24;
constexpr int kRateReset = 30;

}  // namespace

// Gives the list position for a quality: 0 high, 1 standard, 2 low. The limits 30 and 90 belong to
// the outer items, so 30 gives 2, 31 and 89 give 1, and 90 gives 0.
int QualityItemFor(int quality) {
    if (quality <= 30) return 2;
    if (quality < 90) return 1;
    return 0;
}

// Picks one quality to stand for a list item. Each result maps back to its own item in
// QualityItemFor: 90 to 0, 60 to 1, 30 to 2. An index of -1, with nothing chosen, falls through to
// 60.
int QualityForItem(int item) {
    if (item == 0) return 90;
    if (item == 2) return 30;
    return 60;
}

TMyPanel* TTovPref::Page(const char* name, int top, int height) {
    auto* page = PlaceControl<TMyPanel>(this, this, name, 8, top, kFormWidth - 16, height);
    page->SetColor(kFace);
    return page;
}

TMacCheck* TTovPref::Check(TWinControl* parent, const char* name, int left, int top, int width, const char* jp,
                           const char* us) {
    TMacCheck* check = PlaceMacCheck(this, parent, name, Bounds(left, top, width, 20), jp, us);
    check->SetColor(kFace);
    return check;
}

// Labels are made without a name; the callers that keep a pointer to one set its name themselves.
TShadowLabel* TTovPref::Label(TWinControl* parent, int left, int top, int width, const char* jp, const char* us) {
    return PlaceCaptioned<TShadowLabel>(this, parent, "", Bounds(left, top, width, 18), jp, us);
}

TMacButton* TTovPref::Button(TWinControl* parent, const char* name, int left, int top, int width, const char* jp,
                             const char* us) {
    return PlaceMacButton(this, parent, name, Bounds(left, top, width, 22), jp, us, {});
}

// The form keeps a reference to settings and the bare skins pointer, so both must outlive it.
// skins may be null.
TTovPref::TTovPref(TComponent* owner, TTovSettings& settings, TNeoBlue* skins)
    : TForm(owner), FSettings(settings), FSkins(skins) {
    SetName("TovPref");
    SetCaption("共通設定");
    SetBorderStyle(bsDialog);
    SetColor(kFace);
    // Its custom colours and mode last as long as the dialog.
    ColorPicker1 = new TColorPickerDialog(this);
    ColorPicker1->SetName("ColorPicker1");
    MWinTab1 = PlaceControl<TMWinTab>(this, this, "MWinTab1", 8, 6, kFormWidth - 16, 24);
    MWinTab1->SetCaption_JP("フラッシュ共通設定+プログラムの動作+音楽リスト");
    MWinTab1->SetCaption_US("Flash Setting+Program Setting+Music");
    MWinTab1->OnTabSelect = [this](TObject* s, int tab) { MWinTab1TabSelect(s, tab); };
    // The panels must be built before the lines below, which show, hide and set up controls that
    // these calls create.
    BuildFlashPanel();
    BuildProgramPanel();
    BuildMusicPanel();
    BuildBasePanel();
    // The base panel is as wide as the pages and 54 pixels taller.
    SetBounds(0, 0, kFormWidth, kPanelTop + kPanelHeight + 54);
    PnlFlash->Show();
    PnlPGM->Hide();
    PnlMusic->Hide();
    MusicLS1->SetMultiSelect(true);
    OnShortCut = [this](TObject*, std::uint16_t key, TShiftState, bool& handled) { FormShortCut(key, handled); };
    OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
    // Comes last, when all the controls that the skin has to reach exist.
    if (FSkins) FSkins->ApplyToForm(this);
}

void TTovPref::BuildFlashPanel() {
    PnlFlash = Page("PnlFlash", kPanelTop, kPanelHeight);
    auto* p = PnlFlash;
    Label(p, 16, 16, 110, "フレームレート", "Frame rate");
    SpinRate = PlaceControl<TGradSpin>(this, p, "SpinRate", 130, 14, 70, 20);
    SpinRate->SetMin(10);
    SpinRate->SetMax(60);
    SpinRate->SetValue(30);
    // BtResetFPSClick reads this value back, so the reset rate is set here only.
    SpinRate->SetValueForReset(kRateReset);
    Label(p, 208, 16, 90, "フレーム/秒", "frames/s");
    BtResetFPS = Button(p, "BtResetFPS", 300, 13, 70, "Reset", "Reset");
    BtResetFPS->OnClick = [this](TObject* s) { BtResetFPSClick(s); };

    Label(p, 16, 46, 110, "画質:", "Quality:");
    SpinQuality = PlaceControl<TGradSpin>(this, p, "SpinQuality", 130, 44, 70, 20);
    SpinQuality->SetMin(10);
    SpinQuality->SetMax(100);
    CbQuality = PlaceControl<TComboBox>(this, p, "CbQuality", 208, 43, 120, 22);
    CbQuality->SetStyle(csDropDownList);
    CbQuality->Items().Assign({"高画質", "標準画質", "低画質"});
    SpinQuality->OnChange = [this](TObject* s) { SpinQualityChange(s); };
    CbQuality->OnChange = [this](TObject* s) { CbQualityChange(s); };
    // Set after both handlers are attached and the list is filled, so that a change raised here
    // can move the list to item 1, the standard quality.
    SpinQuality->SetValue(60);

    // Two columns of seven rows, 24 pixels apart, from 84 down to 228. A left box ends at 16 + 300
    // = 316, 14 pixels before the right column.
    const int left = 16, right = 330, width = 300, top = 84;
    ChImageSavedInSWF = Check(p, "ChImageSavedInSWF", left, top, width, "画像データをムービー内に保存",
                              "Save the pictures in the movie");
    ChSoundSavedInSWF = Check(p, "ChSoundSavedInSWF", left, top + kRow, width, "音楽データをムービー内に保存",
                              "Save the music in the movie");
    ChThumbBrightOn = Check(p, "ChThumbBrightOn", left, top + 2 * kRow, width, "サムネイル選択時に明るくする",
                            "Brighten the chosen thumbnail");
    ChThumbZoomOn = Check(p, "ChThumbZoomOn", left, top + 3 * kRow, width, "サムネイル選択時にズームする",
                          "Zoom the chosen thumbnail");
    ChFramedThumb =
        Check(p, "ChFramedThumb", left, top + 4 * kRow, width, "サムネイルにフレームをつける", "Frame the thumbnails");
    ChUseVCTRLBot = Check(p, "ChUseVCTRLBot", left, top + 5 * kRow, width, "コントローラが画像の上に被るのを許可",
                          "Let the controller cover the picture");
    ChUseSlider =
        Check(p, "ChUseSlider", left, top + 6 * kRow, width, "スクロールスライダーを表示", "Show the scroll slider");
    ChUseNumMenu = Check(p, "ChUseNumMenu", right, top, width,
                         "サムネイル下に番号メニューを表示:", "Number menu below the thumbnails:");
    ChUseInfoBtn =
        Check(p, "ChUseInfoBtn", right, top + kRow, width, "画像情報(コメント)を表示", "Show picture info (comment)");
    ChImgCtrlOn = Check(p, "ChImgCtrlOn", right, top + 2 * kRow, width,
                        "画像コントローラを表示 :", "Show the picture controller:");
    ChBigCtrlOn = Check(p, "ChBigCtrlOn", right, top + 3 * kRow, width,
                        "大きな前後ボタンを表示 :", "Show big previous and next buttons:");
    ChLinkToOriginal = Check(p, "ChLinkToOriginal", right, top + 4 * kRow, width, "オリジナル画像へのリンクを表示",
                             "Show a link to the original picture");
    ChVInfoOn = Check(p, "ChVInfoOn", right, top + 5 * kRow, width, "画像情報を自動で表示",
                      "Show the picture information at once");
    ChFileNameOnCmt = Check(p, "ChFileNameOnCmt", right, top + 6 * kRow, width, "画像情報にファイル名を表示",
                            "Show the file name in the information");

    // Each icon is a second way to click its check box. Twin also narrows the box, so it must run
    // after the box has its full width.
    MtNumMenu = Twin(ChUseNumMenu, "MtNumMenu", "#", &TTovPref::MtNumMenuClick);
    MtInfo = Twin(ChUseInfoBtn, "MtInfo", "i", &TTovPref::MtInfoClick);
    MtImgCtrlOn = Twin(ChImgCtrlOn, "MtImgCtrlOn", "\u25B6", &TTovPref::MtImgCtrlOnClick);
    MtBigCtrlOn = Twin(ChBigCtrlOn, "MtBigCtrlOn", "\u21C6", &TTovPref::MtBigCtrlOnClick);
    MtOpen = Twin(ChLinkToOriginal, "MtOpen", "\u2197", &TTovPref::MtOpenClick);
    MtUseSlider = Twin(ChUseSlider, "MtUseSlider", "\u2194", &TTovPref::MtUseSliderClick);

    // Loaded and stored, never shown.
    ChThinLine = Check(p, "ChThinLine", left, 300, width, "下線部を細く", "Thin underline");
    ChThumbSeqBtn = Check(p, "ChThumbSeqBtn", left, 300, width, "サムネイル表示効果ボタンを表示",
                          "Show the thumbnail effect button");
    ChThumbOnTop = Check(p, "ChThumbOnTop", left, 300, width, "サムネイルを画像レイヤー上に配置",
                         "Thumbnails above the picture layer");
    LBgColor = Label(p, left, 300, width, "プログラムの背景色", "Background colour");
    LBgColor->SetName("LBgColor");
    LBgColor->OnMouseUp = [this](TObject* sender, TMouseButton, TShiftState, int, int) { LBgColorMouseUp(sender); };
    // These four share one position, so any of them would need a place of its own before it could
    // be shown.
    for (TControl* hidden : std::initializer_list<TControl*>{ChThinLine, ChThumbSeqBtn, ChThumbOnTop, LBgColor})
        hidden->Hide();
}

// Places an icon at the right end of a check box and connects it to one of the Mt...Click methods
// through a member pointer. For a box at 330 with width 300, the icon goes to 330 + 300 - 24 = 606
// and the box shrinks to 272, ending at 602.
TMacIcon* TTovPref::Twin(TMacCheck* check, const char* name, const char* symbol, void (TTovPref::*click)(TObject*)) {
    // FIcons owns the picture and the control gets only a bare pointer, so the entry must stay as
    // long as the icon is in use.
    FIcons.push_back(MakeToolIcon(symbol, RGB(64, 96, 160), 20));
    auto* icon =
        PlaceControl<TMacIcon>(this, check->Parent(), name, check->Left() + check->Width() - 24, check->Top(), 20, 20);
    icon->SetPictIcon(FIcons.back().get());
    icon->AutoMakeMask = true;
    icon->OnClick = [this, click](TObject* sender) { (this->*click)(sender); };
    // The box ends short of its icon: the two never overlap.
    check->SetWidth(icon->Left() - check->Left() - 4);
    return icon;
}

// Changes the check box only; the setting follows when OK runs StoreControls.
void TTovPref::Toggle(TMacCheck* check) { check->SetChecked(!check->Checked()); }
void TTovPref::MtImgCtrlOnClick(TObject*) { Toggle(ChImgCtrlOn); }
void TTovPref::MtBigCtrlOnClick(TObject*) { Toggle(ChBigCtrlOn); }
void TTovPref::MtInfoClick(TObject*) { Toggle(ChUseInfoBtn); }
void TTovPref::MtNumMenuClick(TObject*) { Toggle(ChUseNumMenu); }
void TTovPref::MtOpenClick(TObject*) { Toggle(ChLinkToOriginal); }
void TTovPref::MtUseSliderClick(TObject*) { Toggle(ChUseSlider); }

void TTovPref::BuildProgramPanel() {
    PnlPGM = Page("PnlPGM", kPanelTop, kPanelHeight);
    auto* p = PnlPGM;
    const int left = 16, width = 600, buttonLeft = 470;
    Label(p, left, 16, 80, "言語", "Language");
    CmbLang = PlaceControl<TComboBox>(this, p, "CmbLang", 100, 13, 140, 22);
    CmbLang->SetStyle(csDropDownList);
    // The order matters: LoadControls and StoreControls take item 0 as language 0 and the other
    // item as 1. Prepare fills in the English names in the same order.
    CmbLang->Items().Assign({"日本語", "英語"});
    ChAutoSavePrj = Check(p, "ChAutoSavePrj", left, 46, width, "起動時に直前に使用したプロジェクトを自動表示",
                          "Show the last project at start");
    ChNoSecurityPopup = Check(p, "ChNoSecurityPopup", left, 46 + kRow, 440,
                              "フラッシュのセキュリティポップアップを抑制する", "Suppress the Flash security pop-up");
    BtSecFile = Button(p, "BtSecFile", buttonLeft, 45 + kRow, 130, "定義ファイル表示", "Show trust file");
    BtSecFile->OnClick = [this](TObject* s) { BtSecFileClick(s); };
    Label(p, left, 50 + 2 * kRow, width, "画像選択画面でサムネイルに表示する画像情報",
          "Picture information under the thumbnails of the picture page");
    ChCtName = Check(p, "ChCtName", left + 16, 50 + 3 * kRow, 140, "ファイル名", "File name");
    ChCtDate = Check(p, "ChCtDate", left + 166, 50 + 3 * kRow, 140, "日付", "Date");
    ChCtSize = Check(p, "ChCtSize", left + 316, 50 + 3 * kRow, 140, "画像サイズ", "Picture size");
    ChEnableSubFolderImage = Check(p, "ChEnableSubFolderImage", left, 56 + 4 * kRow, width,
                                   "フォルダツリー選択時サブフォルダ内の画像を自動で検索",
                                   "Find the pictures of sub-folders when a folder is chosen");
    ChCheckUpdate = Check(p, "ChCheckUpdate", left, 56 + 5 * kRow, 440, "プログラムの更新を自動的に確認する",
                          "Check for updates automatically");
    BtUpdate = Button(p, "BtUpdate", buttonLeft, 55 + 5 * kRow, 130, "今すぐ確認する", "Check now");
    BtUpdate->OnClick = [this](TObject* s) { BtUpdateClick(s); };
    const int credit = 62 + 6 * kRow;
    ChCreditON =
        Check(p, "ChCreditON", left, credit, width, "フラッシュに次の著作権を表示", "Show this copyright in the movie");
    // The labels end a few pixels short of their edits.
    Label(p, left + 16, credit + kRow + 4, 76, "著作権", "Copyright");
    EdCredit = PlaceControl<TEdit>(this, p, "EdCredit", 112, credit + kRow, 488, 22);
    Label(p, left + 16, credit + 2 * kRow + 8, 76, "URL", "URL");
    EdCreditURL = PlaceControl<TEdit>(this, p, "EdCreditURL", 112, credit + 2 * kRow + 4, 428, 22);
    MtGetURL = Button(p, "MtGetURL", 548, credit + 2 * kRow + 4, 52, "取得", "Get");
    MtGetURL->SetHint_JP("ブラウザのURLを取得");
    MtGetURL->SetHint_US("Take the browser's address");
    MtGetURL->OnClick = [this](TObject* s) { MtGetURLClick(s); };

    const int protect = credit + 3 * kRow + 16;
    ChProtectOn = Check(p, "ChProtectOn", left, protect, 160, "インポート保護", "Import protection");
    // The password controls depend on this box, so a click brings them into line at once.
    ChProtectOn->OnClick = [this](TObject* s) { ChProtectOnClick(s); };
    LBPasswd = Label(p, 190, protect + 4, 80, "パスワード", "Password");
    LBPasswd->SetName("LBPasswd");
    EdPasswd = PlaceControl<TAngoEdit>(this, p, "EdPasswd", 280, protect, 160, 22);
    EdPasswd->OnChange = [this](TObject* s) { EdPasswdChange(s); };
}

void TTovPref::BuildMusicPanel() {
    PnlMusic = Page("PnlMusic", kPanelTop, kPanelHeight);
    auto* p = PnlMusic;
    Label(p, 16, 14, 500, "スライドショーで再生したい楽曲(mp3)を指定してください。",
          "Choose the music (mp3) to play in slide shows.");
    MusicLS1 = PlaceControl<TCheckListBox>(this, p, "MusicLS1", 16, 38, kFormWidth - 48, 280);
    // Owner drawn, because the items hold full paths while MusicLS1DrawItem shows only the file
    // names. The other methods rely on the items staying full paths.
    MusicLS1->SetStyle(lbOwnerDrawFixed);
    MusicLS1->OnDrawItem = [this](TWinControl* control, int index, TRect rect, TOwnerDrawState state) {
        MusicLS1DrawItem(control, index, rect, state);
    };
    const int row = 330;
    OpenMusic1 = new TOpenDialog(this);
    OpenMusic1->SetName("OpenMusic1");
    OpenMusic1->Filter = "mp3|*.mp3";
    OpenMusic1->DefaultExt = "mp3";
    OpenMusic1->Options = {ofHideReadOnly, ofAllowMultiSelect};
    BtAddMusic = Button(p, "BtAddMusic", 16, row, 100, "曲を追加", "Add music");
    BtAddMusic->OnClick = [this](TObject* s) { BtAddMusicClick(s); };
    BtDelMusic = Button(p, "BtDelMusic", 124, row, 100, "曲を削除", "Delete music");
    BtDelMusic->OnClick = [this](TObject* s) { BtDelMusicClick(s); };
    MtPlay = Button(p, "MtPlay", 232, row, 60, "再生", "Play");
    // The pressed look stands for music playing; OnMusicStart and OnMusicStop set it from the
    // player's events.
    MtPlay->SetCheckMode(true);
    MtPlay->OnClick = [this](TObject* s) { MtPlayClick(s); };
    // Left is 660 - 32 - 200 = 428, so the button ends at 628, in line with the right edge of the
    // list at 16 + 612.
    BtInitMusic =
        Button(p, "BtInitMusic", kFormWidth - 16 - 16 - 200, row, 200, "曲リストを初期化する", "Reset the music list");
    BtInitMusic->OnClick = [this](TObject* s) { BtInitMusicClick(s); };
}

// This panel lies below the pages and is not touched by tab changes, so its buttons serve all
// three tabs.
void TTovPref::BuildBasePanel() {
    PnlBasic0 = Page("PnlBasic0", kPanelTop + kPanelHeight + 8, 40);
    LbHelp = Label(PnlBasic0, 16, 12, 60, "Help", "Help");
    LbHelp->SetName("LbHelp");
    LbHelp->OnClick = [this](TObject* s) { LbHelpClick(s); };
    BtSetDefault = Button(PnlBasic0, "BtSetDefault", kFormWidth - 16 - 248, 9, 120, "初期設定", "Defaults");
    BtSetDefault->OnClick = [this](TObject* s) { BtSetDefaultClick(s); };
    BtOK = Button(PnlBasic0, "BtOK", kFormWidth - 16 - 108, 9, 96, "OK", "OK");
    BtOK->OnClick = [this](TObject* s) { BtOKClick(s); };
}

// Fits the built form to the settings: language, debug-only controls and the remembered position.
// The lists are built in Japanese, so only another language needs them filled again.
void TTovPref::Prepare() {
    const uint8_t language = FSettings.Tov.Language;
    MWinTab1->Font().SetStyle(TFontStyles{fsBold});
    SetFormLanguage(this, language);
    if (language != 0) {
        CbQuality->Items().Assign({"High", "Standard", "Low"});
        CmbLang->Items().Assign({"Japanese", "English"});
    }
    // The import protection row shows only in debug mode. ChProtectOnClick later narrows this for
    // the edit, which also needs the box checked.
    for (TControl* c : std::initializer_list<TControl*>{ChProtectOn, LBPasswd, EdPasswd})
        c->SetVisible(FSettings.Tov.Debug);
    ChLinkToOriginal->SetHint(GetMessageText(35));
    const uint8_t caption = FSettings.Form.FolderListCaption;
    // The caption is a set of bits: 1 for name, 2 for date, 4 for size. A value of 5 checks name
    // and size. LoadControls sets the same boxes again from ThumbCaption, and StoreControls writes
    // one value to both settings.
    ChCtName->SetChecked(caption & 1);
    ChCtDate->SetChecked(caption & 2);
    ChCtSize->SetChecked(caption & 4);
    ChAutoSavePrj->SetChecked(FSettings.Tov.FAutoSavePrj);
    // The size is the layout's; the remembered rectangle places the window.
    TRect remembered;
    if (Geometry().ReadFormGeometry(Name(), remembered)) SetBounds(remembered.Left, remembered.Top, Width(), Height());
}

// A GeometryStore that has been set takes precedence over the program's registry. Reading and
// writing both come through here, so the position is looked up where it was saved.
TRegistryStore& TTovPref::Geometry() const { return GeometryStore ? *GeometryStore : ProgramRegistry(); }

// The empty path asks the preview to stop, so no music goes on after the dialog has closed. The
// position is saved whether or not OK was pressed.
void TTovPref::FormClose() {
    if (OnPlayMusic) OnPlayMusic("");
    Geometry().WriteFormGeometry(Name(), TRect{Left(), Top(), Left() + Width(), Top() + Height()});
}

int TTovPref::TabIndex() const { return MWinTab1->ItemIndex(); }

void TTovPref::SelectTab(int tab) {
    MWinTab1->SetItemIndex(tab);
    // Called directly, so the pages switch even if setting the index raises no event. A second
    // call does no harm, as it only sets visibility again.
    MWinTab1TabSelect(MWinTab1, tab);
}

// Tabs 0, 1 and 2 show one page each; any other index hides all three.
void TTovPref::MWinTab1TabSelect(TObject*, int tab) {
    PnlFlash->SetVisible(tab == 0);
    PnlPGM->SetVisible(tab == 1);
    PnlMusic->SetVisible(tab == 2);
}

// Prepares one opening of the dialog. A negative tab keeps the tab that was chosen last, since the
// form and its tab control live on between openings.
void TTovPref::ShowOnTab(int tab) {
    // Cleared first, or an OK from an earlier opening would count for this one.
    FOk = false;
    // The tabs are measured again with the font the form has now.
    MWinTab1->SetLanguage(MWinTab1->Language());
    LoadControls();
    // Checked at each opening, because the file may appear or vanish in between.
    BtSecFile->SetEnabled(!TrustFile.empty() && std::filesystem::exists(TrustFile));
    SelectTab(tab < 0 ? TabIndex() : tab);
    SetActiveControl(BtOK);
    // Until a place is remembered, over the main window where it is now, with or without a window
    // manager.
    TRect remembered;
    // Centres only when no position was saved and a main form other than this one exists;
    // otherwise the form stays where it is.
    if (!Geometry().ReadFormGeometry(Name(), remembered) && Application && Application->MainForm() &&
        Application->MainForm() != this) {
        const TRect r = CenterSizeInArea(Application->MainForm()->BoundsRect(), Width(), Height());
        SetBounds(r.Left, r.Top, Width(), Height());
    }
}

// Returns whether OK was pressed and whether the image quality differs from before. With 60 before
// and 80 stored by OK, both are true. The defaults button writes to FSettings directly, so the
// second can be true without the first.
TPrefOutcome TTovPref::OpenPreferences(bool onFirstTab) {
    const int quality = FSettings.Tov.ImageQuality;
    ShowOnTab(onFirstTab ? 0 : -1);
    // Blocks until the form closes. OK has run StoreControls by then, so the comparison below sees
    // the new quality.
    ShowModal();
    return {FOk, FSettings.Tov.ImageQuality != quality};
}

// Copies FSettings into the controls, at each opening and after a reset to defaults. What was
// typed but not stored is overwritten. A setting added here needs its counterpart in
// StoreControls.
void TTovPref::LoadControls() {
    const TIniTov& t = FSettings.Tov;
    SpinRate->SetValue(t.FrameRate);
    // The quality list has no line of its own here; it follows the spin edit through
    // SpinQualityChange.
    SpinQuality->SetValue(t.ImageQuality);
    ChImageSavedInSWF->SetChecked(t.ImageSavedInSWF);
    ChSoundSavedInSWF->SetChecked(t.SoundSavedInSWF);
    ChThumbBrightOn->SetChecked(t.ThumbBrightOn);
    ChThumbZoomOn->SetChecked(t.ThumbZoomOn);
    ChUseNumMenu->SetChecked(t.UseNumMenu);
    ChThinLine->SetChecked(t.ThinLine);
    ChUseVCTRLBot->SetChecked(t.UseVCTRLBot);
    ChFramedThumb->SetChecked(t.FrameThumb);
    ChUseInfoBtn->SetChecked(t.UseInfoBtn);
    ChImgCtrlOn->SetChecked(t.ImgCtrlOn);
    ChBigCtrlOn->SetChecked(t.BigCtrlOn);
    ChLinkToOriginal->SetChecked(t.LinkToOriginal);
    ChVInfoOn->SetChecked(t.VInfoOn);
    ChUseSlider->SetChecked(t.ThumbSliderOn);
    ChFileNameOnCmt->SetChecked(t.FileNameOnCmt);
    ChThumbSeqBtn->SetChecked(t.ThumbSeqBtn);
    ChThumbOnTop->SetChecked(t.ThumbOnTop);
    // FBgColor holds the chosen colour until OK, and the label only displays it. StoreControls
    // reads the field, not the label.
    FBgColor = t.BgColor;
    LBgColor->SetColor(FBgColor);

    CmbLang->SetItemIndex(t.Language == 0 ? 0 : 1);
    ChAutoSavePrj->SetChecked(t.FAutoSavePrj);
    ChNoSecurityPopup->SetChecked(t.FNoSecurityPopup);
    ChCtName->SetChecked(t.ThumbCaption & 1);
    ChCtDate->SetChecked(t.ThumbCaption & 2);
    ChCtSize->SetChecked(t.ThumbCaption & 4);
    ChEnableSubFolderImage->SetChecked(t.FEnableSubFolderImage);
    ChCheckUpdate->SetChecked(t.FCheckUpdate);
    ChCreditON->SetChecked(t.CreditOn);
    EdCredit->SetText(t.Credit);
    EdCreditURL->SetText(t.CreditURL);

    ChProtectOn->SetChecked(t.ProtectOn);
    // Called by hand, so the password controls match the box even if setting it raises no click.
    ChProtectOnClick(ChProtectOn);
    // The stored password is only its crypt text: the edit starts empty and an empty edit keeps it.
    EdPasswd->SetText("");

    // Emptied first, or each opening would add the same songs again. Add returns the row, which
    // the check mark needs.
    MusicLS1->Items().Clear();
    for (const TMusicItem& item : FSettings.Music) {
        const int i = MusicLS1->Items().Add(item.Path);
        MusicLS1->SetChecked(i, item.Checked);
    }
}

// Copies the controls into FSettings, the reverse of LoadControls, then passes the caption bits
// on. BtOKClick is its caller, so nothing here runs when the dialog is left another way.
void TTovPref::StoreControls() {
    TIniTov& t = FSettings.Tov;
    // Takes over a number that is still being typed; without this, Value could give the one before
    // it.
    SpinRate->CommitText();
    SpinQuality->CommitText();
    t.FrameRate = SpinRate->Value();
    t.ImageQuality = SpinQuality->Value();
    t.ImageSavedInSWF = ChImageSavedInSWF->Checked();
    t.SoundSavedInSWF = ChSoundSavedInSWF->Checked();
    t.ThumbBrightOn = ChThumbBrightOn->Checked();
    t.ThumbZoomOn = ChThumbZoomOn->Checked();
    t.UseNumMenu = ChUseNumMenu->Checked();
    // Derived from the number menu and not read from ChThinLine: the two settings are opposites
    // after each store.
    t.ThinLine = !t.UseNumMenu;
    t.UseVCTRLBot = ChUseVCTRLBot->Checked();
    t.FrameThumb = ChFramedThumb->Checked();
    t.UseInfoBtn = ChUseInfoBtn->Checked();
    t.ImgCtrlOn = ChImgCtrlOn->Checked();
    t.BigCtrlOn = ChBigCtrlOn->Checked();
    t.LinkToOriginal = ChLinkToOriginal->Checked();
    t.VInfoOn = ChVInfoOn->Checked();
    t.ThumbSliderOn = ChUseSlider->Checked();
    t.FileNameOnCmt = ChFileNameOnCmt->Checked();
    t.ThumbSeqBtn = ChThumbSeqBtn->Checked();
    t.ThumbOnTop = ChThumbOnTop->Checked();
    t.BgColor = FBgColor;

    // Any index but 0 is stored as 1, including -1 for no choice.
    t.Language = CmbLang->ItemIndex() == 0 ? 0 : 1;
    t.FAutoSavePrj = ChAutoSavePrj->Checked();
    t.FNoSecurityPopup = ChNoSecurityPopup->Checked();
    // Packs the three boxes into the bits that LoadControls unpacks: name and size checked give 1
    // | 4 = 5.
    t.ThumbCaption = static_cast<uint8_t>((ChCtName->Checked() ? 1 : 0) | (ChCtDate->Checked() ? 2 : 0) |
                                          (ChCtSize->Checked() ? 4 : 0));
    t.FEnableSubFolderImage = ChEnableSubFolderImage->Checked();
    t.FCheckUpdate = ChCheckUpdate->Checked();
    t.CreditOn = ChCreditON->Checked();
    t.Credit = EdCredit->EditText();
    t.CreditURL = EdCreditURL->EditText();

    t.ProtectOn = ChProtectOn->Checked();
    // Only the result of ProtectPasswordHash is stored, so the typed password cannot be shown
    // again later.
    if (!EdPasswd->EditText().empty()) t.ProtectPasswd = ProtectPasswordHash(EdPasswd->EditText());

    // Rebuilt from the list, so added, deleted and unchecked songs all carry over in the order
    // shown. The text form below is made from this vector and must come after the loop.
    FSettings.Music.clear();
    for (int i = 0; i < MusicLS1->Items().Count(); ++i)
        FSettings.Music.push_back({MusicLS1->Items().Strings(i), MusicLS1->Checked(i)});
    t.Music = MusicChecksToText(FSettings.Music);

    FSettings.Form.FolderListCaption = t.ThumbCaption;
    // Lets a listener take up the new captions as soon as they are stored.
    if (OnThumbCaption) OnThumbCaption(t.ThumbCaption);
}

void TTovPref::BtOKClick(TObject*) {
    // OpenPreferences reports this flag and not the modal result, so it is what marks the dialog
    // as confirmed.
    FOk = true;
    // Must come before Close, so the settings are complete when OpenPreferences goes on.
    StoreControls();
    SetModalResult(mrOk);
    Close();
}

// Works on FSettings at once, without waiting for OK, so closing with Escape afterwards does not
// bring the old settings back.
void TTovPref::BtSetDefaultClick(TObject*) {
    FSettings.ReadSettings(true);
    // Runs before LoadControls, so anything the listener changes in the settings shows in the
    // controls too.
    if (OnSettingsReset) OnSettingsReset();
    LoadControls();
}

void TTovPref::BtResetFPSClick(TObject*) { SpinRate->SetValue(SpinRate->ValueForReset()); }

void TTovPref::SpinQualityChange(TObject*) {
    // Without this guard the two handlers would answer each other: typing 75 selects item 1, which
    // would then set the spin edit to 60 and lose the 75.
    if (FSyncingQuality) return;
    FSyncingQuality = true;
    CbQuality->SetItemIndex(QualityItemFor(SpinQuality->Value()));
    FSyncingQuality = false;
}

void TTovPref::CbQualityChange(TObject*) {
    if (FSyncingQuality) return;
    FSyncingQuality = true;
    // Choosing an item replaces the exact number by the one that stands for it, so low gives 30.
    // The flag keeps SpinQualityChange out while that happens.
    SpinQuality->SetValue(QualityForItem(CbQuality->ItemIndex()));
    FSyncingQuality = false;
}

// The label is only greyed, while the edit disappears unless debug mode is on and the box is
// checked.
void TTovPref::ChProtectOnClick(TObject*) {
    LBPasswd->SetEnabled(ChProtectOn->Checked());
    EdPasswd->SetVisible(FSettings.Tov.Debug && ChProtectOn->Checked());
}

void TTovPref::EdPasswdChange(TObject*) {
    // Reports only text that gives no AngoText and has a StopChar to name. An empty edit is no
    // error, as it means the stored password stays.
    if (EdPasswd->EditText().empty() || !EdPasswd->AngoText().empty() || EdPasswd->StopChar().empty()) return;
    if (IMessageBoxes* boxes = CurrentMessageBoxes()) boxes->Show(DFormat("Error %s", EdPasswd->StopChar()));
}

// Draws the last part of the path, so Music/a.mp3 appears as a.mp3. The background is filled
// first, so the old text does not show through.
void TTovPref::MusicLS1DrawItem(TWinControl*, int index, TRect rect, TOwnerDrawState) {
    TCanvas& canvas = MusicLS1->Canvas();
    canvas.FillRect(rect);
    const std::string path = MusicLS1->Items().Strings(index);
    canvas.TextOut(rect.Left + 2, rect.Top, std::filesystem::path(path).filename().string());
}

void TTovPref::BtAddMusicClick(TObject*) {
    std::vector<std::string> files;
    // A chooser that has been set replaces the dialog. If it returns no files, nothing is added,
    // the same as cancelling the dialog.
    if (ChooseMusicFiles) {
        files = ChooseMusicFiles();
    } else {
        if (!OpenMusic1->Execute()) return;
        files = OpenMusic1->Files;
    }
    AddMusicFiles(files);
}

// Adds each file once and checks it. A file already listed keeps its row and is only checked:
// adding b and c to a list of a and b gives a, b, c, with b and c checked.
void TTovPref::AddMusicFiles(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        int i = MusicLS1->Items().IndexOf(file);
        if (i < 0) i = MusicLS1->Items().Add(file);
        MusicLS1->SetChecked(i, true);
    }
}

void TTovPref::BtDelMusicClick(TObject*) {
    // Runs from the end because a deletion moves the later rows up. Going forward with rows 1 and
    // 2 selected, deleting 1 would move the other into its place and the loop would pass it by. It
    // goes by selection, not by check marks, and removes list rows, not the files.
    for (int i = MusicLS1->Items().Count() - 1; i >= 0; --i)
        if (MusicLS1->Selected(i)) MusicLS1->Items().Delete(i);
}

// Replaces the whole list with what FindMusicFiles finds for the music folder, all checked.
// FSettings.Music stays as it was until OK, so leaving without OK keeps the old list.
void TTovPref::BtInitMusicClick(TObject*) {
    MusicLS1->Items().Clear();
    for (const TMusicItem& item : FindMusicFiles(FSettings.Folders.MusicFolder)) {
        const int i = MusicLS1->Items().Add(item.Path);
        MusicLS1->SetChecked(i, true);
    }
}

// Sends the path of the current row to the preview; with no current row it sends an empty path,
// which means stop. Pressing again on the same song also stops it, as UseMusicPreview passes the
// path to TTovMidi::Toggle.
void TTovPref::MtPlayClick(TObject*) {
    if (!OnPlayMusic) return;
    const int i = MusicLS1->ItemIndex();
    if (i < 0) {
        OnPlayMusic("");
        return;
    }
    MusicLS1->SetSelected(i, true);
    OnPlayMusic(MusicLS1->Items().Strings(i));
}

void TTovPref::OnMusicStart(TObject*) { MtPlay->SetChecked(true); }

// Also reached when a song plays to its end, so the button comes up without a click.
void TTovPref::OnMusicStop(TObject*) { MtPlay->SetChecked(false); }

// Connects the play button to midi in both directions: paths go out through OnPlayMusic, and
// starts and stops come back to the button. The lambda holds a reference to midi, and midi's
// handlers hold this form, so neither may be used through them after the other is gone.
void TTovPref::UseMusicPreview(TTovMidi& midi) {
    OnPlayMusic = [this, &midi](const std::string& path) {
        // Set at each request and not once, so the form that asked last is the one that hears of
        // starts and stops.
        midi.OnStarted = [this](TObject* s) { OnMusicStart(s); };
        midi.OnStopped = [this](TObject* s) { OnMusicStop(s); };
        // A second press on the playing file stops it.
        if (path.empty()) {
            midi.Stop();
        } else {
            midi.Toggle(path);
        }
    };
}

void TTovPref::MtGetURLClick(TObject*) {
    // A GetBrowserURL that has been set comes first; otherwise the address is taken from the
    // clipboard. If neither gives one, a message appears and the edit keeps its text.
    const std::string address = GetBrowserURL ? GetBrowserURL() : ClipboardHttpAddress();
    if (address.empty()) {
        ShowMessageText(this, -1, NoBrowserAddressText());
        return;
    }
    EdCreditURL->SetText(address);
}

void TTovPref::BtSecFileClick(TObject*) {
    if (!TrustFile.empty()) ShowInExplorer(TrustFile);
}

void TTovPref::LbHelpClick(TObject*) {
    // Each tab has its own help page: tab 2 leads to jump/gopref2.html. The folder is joined as it
    // stands, so HelpFolder must end with its separator.
    const std::string page = FSettings.Folders.HelpFolder + DFormat("jump/gopref%d.html", TabIndex());
    if (OpenHelpPage) OpenHelpPage(page);
    else ShellOpen(page);
}

void TTovPref::LBgColorMouseUp(TObject*) {
    ColorPicker1->SetLanguage(FSettings.Tov.Language);
    ColorPicker1->SetColor(FBgColor);
    // On cancel both the field and the label keep the old colour. On success only they change; the
    // setting waits for OK.
    if (!ColorPicker1->Execute()) return;
    FBgColor = ColorPicker1->Color();
    LBgColor->SetColor(FBgColor);
}

void TTovPref::BtUpdateClick(TObject*) {
    if (OnCheckUpdate) OnCheckUpdate();
}

// Escape closes without StoreControls, so FOk stays false. Close still leads to FormClose, which
// stops the music and saves the position.
void TTovPref::FormShortCut(std::uint16_t key, bool& handled) {
    if (key != VK_ESCAPE) return;
    handled = true;
    Close();
}
