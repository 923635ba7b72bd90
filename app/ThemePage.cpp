// The main window's theme page: building it, and the project's movie settings in its controls.
#include "app/ThemePage.h"

#include <QLabel>
#include <algorithm>
#include <functional>

#include "app/DialogControls.h"
#include "app/PListThumbs.h"
#include "app/PageHost.h"
#include "app/SizeComboBox.h"
#include "app/ToolIcons.h"
#include "app/TovForms.h"
#include "app/TovPref.h"
#include "app/TovSetFont.h"
#include "app/TovSmallForms.h"
#include "app/TovTheme.h"
#include "app/core/FlashParams.h"
#include "app/core/TovSettings.h"
#include "base/core/Format.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/TextUtils.h"
#include "controls/qt/ColorPicker.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MacPrime.h"
#include "controls/qt/MacShape.h"
#include "controls/qt/MyPanel.h"
#include "controls/qt/ShadowLabel.h"
#include "gallery/ClassPack.h"
#include "gallery/FlashFrame.h"
#include "imaging/core/Colors.h"
#include "picturelist/qt/MyPList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/web/WebView.h"

namespace {

constexpr TColor kPanelFace = RGB(232, 236, 242);
// The sub-panel area under the theme tab.
constexpr int kSubPanelWidth = 382;

// A panel of the page's face filling its parent.
TPanel* SubPanel(TComponent* owner, TWinControl* parent, const std::string& name) {
    // Docked to fill by default; Build docks the arrow row to the top afterwards and whitens the
    // preview panel.
    auto* p = PlaceControl<TPanel>(owner, parent, name);
    p->SetAlign(alClient);
    p->SetBevelOuter(bvNone);
    p->SetColor(kPanelFace);
    return p;
}

// The first row is Japanese, the second English. The item's index is what the project stores, so
// both rows need the same order, and a new item in the middle would change the meaning of saved
// projects. Indexes 5 and 6 are also tested in DLSWFStyleByIdChange.
const std::vector<std::string> kStyleItems[2] = {
    {"サムネイル上", "サムネイル下", "サムネイル左", "サムネイル右", "サムネイルと画像の切替", "画像だけ",
     "サムネイルだけ"},
    {"Thumbnails on top", "Thumbnails below", "Thumbnails left", "Thumbnails right", "Thumbnails or picture",
     "Pictures only", "Thumbnails only"}};
// The index is stored in the project and picks the sample movie: "Zoom" is 4 and plays
// effect4.swf. SlideEffectClick tests for 1 and 7.
const std::vector<std::string> kEffectItems[2] = {
    {"効果なし", "フェード", "回転", "シフト", "ズーム", "写真フレーム", "ぼかし", "ランダム"},
    {"None", "Fade", "Rotate", "Shift", "Zoom", "Frame", "Blur", "Random"}};
// The index is stored and names the sample movie in the same way, as thumbstyle0.swf to
// thumbstyle5.swf.
const std::vector<std::string> kThumbStyleItems[2] = {
    {"0 中央から弾ける", "1-左右から整列", "2-上下から整列", "3 縦スクロール", "4-横スクロール", "5-自動で決定する"},
    {"0 Burst out", "1-From the sides", "2-From top/bottom", "3 Scroll down", "4-Scroll across", "5-Automatic"}};

// The item's index is stored, not the seconds: "3 s" is index 2. The blank item at index 10 is
// what ShowProjectSettings selects for any stored value above 9.
std::vector<std::string> IntervalItems(bool english) {
    std::vector<std::string> items;
    for (int i = 1; i <= 10; ++i) items.push_back(std::to_string(i) + (english ? " s" : "秒"));
    items.emplace_back();
    return items;
}

// The leading size comes again further down. A search by text stops at the first one, so the
// second copy serves only for picking from the list.
const std::vector<std::string> kPhotoSizes = {
    "640x480",   "160x120", "160x160", "200x200", "240x180", "320x240", "320x320", "400x300", "400x400",
    "500x200",   "500x400", "500x500", "600x400", "640x480", "640x640", "800x600", "800x800", "1024x768",
    "1024x1024", "640x120", "640x160", "400x100", "320x80",  "120x640", "160x640", "100x400", "80x320"};
const std::vector<std::string> kThumbSizes = {"160x120", "60x40",   "80x60",   "90x60",  "90x90",  "100x80",
                                              "100x90",  "100x100", "110x80",  "120x80", "120x90", "120x120",
                                              "160x120", "160x160", "240x160", "240x240"};

// The texts put rows first, "3x4" being three rows of four, which matches the ROWNUM, COLNUM order
// in ShowProjectSettings. The three leading layouts are repeated in the runs below, except "4x1".
std::vector<std::string> ColRowItems() {
    std::vector<std::string> items = {"3x4", "4x1", "1x4"};
    for (int c = 2; c <= 8; ++c) items.push_back("1x" + std::to_string(c));
    for (int c = 1; c <= 8; ++c) items.push_back("2x" + std::to_string(c));
    for (int c = 1; c <= 7; ++c) items.push_back("3x" + std::to_string(c));
    return items;
}

}  // namespace

// Only stores references, so the host, the forms and the project list must outlive the page. The
// controls do not exist until Build.
TThemePage::TThemePage(TPageHost& host, TTovForms& forms, TPanel& page, TPListThumbs& project)
    : FHost(host), FForms(forms), FWindow(host.Form()), FPage(page), FSettings(host.Settings()), FProject(project) {}

TThemePage::~TThemePage() {
    // The preview goes with the page (the window's controls outlive it): the engine reports to the
    // view until the view is gone, and its reports reach this page.
    if (PnlWWWTheme) PnlWWWTheme->OnResize = nullptr;
    // The resize handler, which uses both widgets, is already detached. The view goes before the
    // cover, because its movie-started handler starts a timer on the cover.
    delete WWWTheme;
    // Deleting a child widget takes it off its Qt parent, so the panel will not delete it a second
    // time.
    delete FPreviewCover;
}

void TThemePage::AddCommands() {
    FHost.AddCommand("MnFile", "N3", "MnMakeTemplate", "ユーザひな形を登録", "",
                     [this](TObject* s) { MnMakeTemplateClick(s); });
    // This item is kept, since EnableDeleteTemplate switches it as the page and the list change.
    MnDeleteTemplate = FHost.AddCommand("MnFile", "N3", "MnDeleteTemplate", "ユーザひな形を削除", "",
                                        [this](TObject* s) { MnDeleteTemplateClick(s); });
    // Until the page is shown.
    MnDeleteTemplate->SetEnabled(false);
    FHost.AddCommand("MnAdvanced", "MnComSetByPrj", "MnUserThemeDir", "ユーザひな型の保存場所を指定する", "",
                     [this](TObject* s) { MnUserThemeDirClick(s); });
}

// Builds from the outside in, and the order counts: the sub-panels must exist before BuildControls
// fills them, and the preview panel before BuildThemeBrowser puts the view on it. The controls
// belong to the window; the page keeps pointers to them.
void TThemePage::Build() {
    AddCommands();
    TPanel* page = &FPage;
    PnlTheme1 = PlaceControl<TPanel>(&FWindow, page, "PnlTheme1");
    // The list takes the upper 300 pixels and PnlThemeTop the rest, which is then split into the
    // settings at the left and the preview beside them.
    PnlTheme1->SetAlign(alTop);
    PnlTheme1->SetHeight(300);
    PnlTheme1->SetBevelOuter(bvNone);
    FThemeThumbs = std::make_unique<TPListThumbs>(&FWindow, "ThemeLS", FSettings.Folders.DataFolder, "_@@themeLS",
                                                  FHost.Skins(), UILanguage());
    FThemeThumbs->Place(PnlTheme1, &FWindow);
    TMyPList& list = FThemeThumbs->List();
    // Drags show their badge and are never dropped.
    list.DisableDrag = false;
    list.OnNeoDragStart = [this](TObject* s, const TDibBitmap& bmp, TPoint p) { ThemeLSNeoDragStart(s, bmp, p); };
    list.OnNeoDragMove = [this](TObject* s, TPoint p) { ThemeLSNeoDragMove(s, p); };
    list.OnNeoDragEnd = [this](TObject* s, TPoint p, const std::vector<std::string>& files, bool& handled) {
        ThemeLSNeoDragEnd(s, p, files, handled);
    };
    // A click opens the theme.
    list.PicknSelect = true;
    list.EnableSubFolderImage = false;
    list.OnPictSelect = [this](TObject*, int, const std::string& file, const std::string& dir, PPictInfo&) {
        ThemeLSPictSelect(dir, file);
    };
    // A plain pointer to the object that FThemeThumbs owns.
    FThemeLS = FThemeThumbs.get();

    PnlThemeTop = SubPanel(&FWindow, page, "PnlThemeTop");
    ThemeTopSub = PlaceControl<TQuickPanel>(&FWindow, PnlThemeTop, "ThemeTopSub");
    ThemeTopSub->SetAlign(alLeft);
    ThemeTopSub->SetWidth(kSubPanelWidth);
    ThemeTopSub->SetColor(kPanelFace);
    ThemeTopSub->SetOwnShadowOn(true);
    ThemeTab = PlaceControl<TMWinTab>(&FWindow, ThemeTopSub, "ThemeTab");
    ThemeTab->SetAlign(alTop);
    ThemeTab->SetHeight(24);
    // Four captions joined by "+", in the same order as the panels below, because the tab's index
    // picks the panel.
    ThemeTab->SetCaption_JP("基本+画面構成+切替効果+音楽");
    ThemeTab->SetCaption_US("Basic+Layout+Effect+Music");
    ThemeTab->OnTabSelect = [this](TObject* s, int tab) { ThemeTabTabSelect(s, tab); };
    const char* panels[] = {"PnlThemeBasic", "PnlThemeAdvanced", "PnlThemeEffect", "PnlThemeMusic"};
    // All four panels fill the same area, so exactly one may be visible; the first is, until a tab
    // is chosen.
    for (int i = 0; i < 4; ++i) {
        auto* p = PlaceControl<TMyPanel>(&FWindow, ThemeTopSub, panels[i]);
        p->SetAlign(alClient);
        p->SetColor(kPanelFace);
        // The holder's base is read at the panel's place in it.
        p->UseParentCoord = true;
        p->SetVisible(i == 0);
        FThemePanels[i] = p;
    }
    BuildControls();
    BuildThemeSizeSlider();

    PnlWWWTheme = SubPanel(&FWindow, PnlThemeTop, "PnlWWWTheme");
    PnlWWWTheme->SetColor(clWhite);
    TPanel* nav = SubPanel(&FWindow, PnlWWWTheme, "PnlThemeNav");
    nav->SetAlign(alTop);
    nav->SetHeight(30);
    // The tag is the direction MtNextClick reads, and the field is the member that receives the
    // icon.
    const struct {
        TMacIcon** field;
        const char* name;
        const char* symbol;
        int tag;
        int x;
    } arrows[] = {{&MtPrev, "MtPrev", "\u25C0", -1, 6}, {&MtNext, "MtNext", "\u25B6", 1, 34}};
    for (const auto& a : arrows) {
        // FIcons owns the picture, and the icon is handed a plain pointer to it.
        FIcons.push_back(MakeToolIcon(a.symbol, RGB(64, 96, 160)));
        auto* icon = PlaceMacIcon(&FWindow, nav, a.name, Bounds(a.x, 3, 24, 24), FIcons.back().get());
        icon->Tag = a.tag;
        icon->OnClick = [this](TObject* s) { MtNextClick(s); };
        *a.field = icon;
    }
    BuildThemeBrowser();
}

// Fills the four sub-panels with Japanese list items; ShowProjectSettings exchanges them once the
// language is known.
void TThemePage::BuildControls() {
    // A check box of the page stores its mark in the project at once.
    auto storing = [](TMacCheck* c, TNotifyEvent onClick) {
        c->SetColor(kPanelFace);
        c->OnClick = std::move(onClick);
        return c;
    };
    // Basic: colours and title.
    TMyPanel* basic = FThemePanels[0];
    // The order must match the array in DLColorStageMouseUp, which the pick icons index by their
    // Tag.
    const struct {
        TMacShape** field;
        const char* name;
        const char* pick;
        const char* jp;
        const char* us;
    } swatches[] = {{&DLColorStage, "DLColorStage", "PickBg", "背景色", "Background"},
                    {&DlColorShadow, "DlColorShadow", "PickShadow", "影", "Shadow"},
                    {&DLColorText, "DLColorText", "PickText", "タイトル", "Title"},
                    {&DLColorNumMenu, "DLColorNumMenu", "PickNumMenu", "番号メニューの色", "Number menu"}};
    FIcons.push_back(MakeToolIcon("\u271A", RGB(64, 96, 160), 20));
    const TBitmap* pickPicture = FIcons.back().get();
    // A plain pointer that stays good when FIcons grows, since the vector moves its owning
    // pointers and not the bitmaps.
    FPickPicture = pickPicture;
    for (int i = 0; i < 4; ++i) {
        // Two columns 176 apart and two rows 30 apart: swatch 3 lands at x 186, y 40.
        const int x = 10 + (i % 2) * 176, y = 10 + (i / 2) * 30;
        auto* shape = PlaceControl<TMacShape>(&FWindow, basic, swatches[i].name, x, y, 36, 22);
        shape->SetShape(stRoundRect);
        // Swatch and pick icon share one handler, which tells them apart by the sender's type.
        shape->OnMouseUp = [this](TObject* s, TMouseButton, TShiftState, int, int) { DLColorStageMouseUp(s); };
        *swatches[i].field = shape;
        auto* pick = PlaceMacIcon(&FWindow, basic, swatches[i].pick, Bounds(x + 40, y + 1, 20, 20), pickPicture);
        pick->Tag = i;
        pick->OnClick = [this](TObject* s) { DLColorStageMouseUp(s); };
        PlaceMacLabel(&FWindow, basic, std::string("Lb") + swatches[i].name, Bounds(x + 64, y + 3, 110, 18),
                      swatches[i].jp, swatches[i].us);
    }
    ChTitleOn = storing(
        PlaceMacCheck(&FWindow, basic, "ChTitleOn", Bounds(10, 74, 160, 20), "タイトルを表示", "Show the title"),
        [this](TObject* s) { ChTitleOnClick(s); });
    EdTitle = PlaceControl<TEdit>(&FWindow, basic, "EdTitle", 10, 98, 340, 26);
    EdTitle->OnChange = [this](TObject* s) { EdTitleChange(s); };
    PlaceMacButton(&FWindow, basic, "BtFont", Bounds(10, 132, 100, 22), "フォント", "Font",
                   [this](TObject* s) { BtFontClick(s); });
    PlaceMacButton(&FWindow, basic, "BtStdFont", Bounds(116, 132, 170, 22), "標準タイトルにする",
                   "Make it the standard", [this](TObject* s) { BtStdFontClick(s); });
    PlaceMacButton(&FWindow, basic, "BtStdPrjSetting", Bounds(10, 166, 100, 22), "標準値設定", "Defaults",
                   [this](TObject* s) { BtStdPrjSettingClick(s); });
    PlaceMacButton(&FWindow, basic, "BtFlashPref", Bounds(116, 166, 170, 22), "共通設定...", "Common settings...",
                   [this](TObject* s) { BtFlashPrefClick(s); });

    // Advanced: layout style, sizes and switches.
    TMyPanel* adv = FThemePanels[1];
    PlaceMacLabel(&FWindow, adv, "LbSWFStyleById", Bounds(10, 13, 120, 18), "ムービータイプ", "Movie type");
    DLSWFStyleById = PlaceControl<TComboBox>(&FWindow, adv, "DLSWFStyleById", 136, 10, 210, 22);
    // No free typing here, so the index says everything. The size boxes below do take typed text
    // and therefore need validating.
    DLSWFStyleById->SetStyle(csDropDownList);
    DLSWFStyleById->Items().Assign(kStyleItems[0]);
    DLSWFStyleById->OnChange = [this](TObject* s) { DLSWFStyleByIdChange(s); };
    const struct {
        TSizeComboBox** field;
        const char* name;
        const char* jp;
        const char* us;
        std::vector<std::string> items;
        TNotifyEvent onExit;
    } boxes[] = {{&PhotoSize, "PhotoSize", "画像サイズ(幅x高)", "Photo size (w x h)", kPhotoSizes,
                  [this](TObject* s) { PhotoSizeExit(s); }},
                 {&ThumbSize, "ThumbSize", "サムネイルサイズ(幅x高)", "Thumbnail size (w x h)", kThumbSizes,
                  [this](TObject* s) { ThumbSizeExit(s); }},
                 {&ColRow, "ColRow", "サムネイル配置(行x列)", "Thumbnails (rows x cols)", ColRowItems(),
                  [this](TObject* s) { ColRowExit(s); }}};
    int y = 40;
    for (const auto& b : boxes) {
        PlaceMacLabel(&FWindow, adv, std::string("Lb") + b.name, Bounds(10, y + 3, 180, 18), b.jp, b.us);
        auto* box = PlaceControl<TSizeComboBox>(&FWindow, adv, b.name, 194, y, 130, 22);
        box->Items().Assign(b.items);
        box->SetDropDownCount(16);
        // Checked on leaving the box and not at each key, as a half-typed size such as "640x"
        // would fail.
        box->OnExit = b.onExit;
        *b.field = box;
        // The rows come at 40, 68 and 96, which leaves the check boxes their place from 126 down.
        y += 28;
    }
    ChShowAll = storing(PlaceMacCheck(&FWindow, adv, "ChShowAll", Bounds(10, 126, 340, 20),
                                      "フラッシュムービーを100%で表示", "Show the movie at 100%"),
                        [this](TObject* s) { ChShowAllClick(s); });
    ChOverFitPhoto = storing(PlaceMacCheck(&FWindow, adv, "ChOverFitPhoto", Bounds(10, 150, 250, 20),
                                           "指定サイズに写真を自動切抜", "Crop the photos to the size"),
                             [this](TObject* s) { ChOverFitPhotoClick(s); });
    auto* help = PlaceMacLabel(&FWindow, adv, "LbHelp", Bounds(266, 153, 80, 18), "(解説)", "(Help)");
    help->OnClick = [this](TObject* s) { LbHelpClick(s); };
    help->Font().SetColor(clBlue);
    // Has no click handler, so its mark is not put into the project; MovieFormValues reads the box
    // itself.
    ChMaskArea = storing(PlaceMacCheck(&FWindow, adv, "ChMaskArea", Bounds(10, 174, 340, 20), "画像の外側をマスクする",
                                       "Mask outside the picture"),
                         nullptr);

    // Effect: transition, thumbnail style, interval, auto play and fade speed.
    TMyPanel* fx = FThemePanels[2];
    // Two columns wide enough for "写真フレーム".
    SlideEffect = PlaceControl<TRadioGroup>(&FWindow, fx, "SlideEffect", 6, 2, 194, 112);
    SlideEffect->SetCaption("画像切替の効果");
    SlideEffect->SetColumns(2);
    SlideEffect->SetItems(kEffectItems[0]);
    SlideEffect->OnClick = [this](TObject* s) { SlideEffectClick(s); };
    RdThumbStyle = PlaceControl<TRadioGroup>(&FWindow, fx, "RdThumbStyle", 204, 2, 172, 112);
    RdThumbStyle->SetCaption("サムネイルの表示方法");
    RdThumbStyle->SetItems(kThumbStyleItems[0]);
    RdThumbStyle->OnClick = [this](TObject* s) { RdThumbStyleClick(s); };
    PlaceMacLabel(&FWindow, fx, "LbSlideInterval", Bounds(10, 123, 140, 18), "スライドショーの間隔",
                  "Slide show interval");
    DLSlideInterval = PlaceControl<TComboBox>(&FWindow, fx, "DLSlideInterval", 154, 120, 80, 22);
    DLSlideInterval->SetStyle(csDropDownList);
    DLSlideInterval->Items().Assign(IntervalItems(false));
    DLSlideInterval->OnChange = [this](TObject* s) { DLSlideIntervalChange(s); };
    DLAutoPlay = storing(PlaceMacCheck(&FWindow, fx, "DLAutoPlay", Bounds(10, 148, 340, 20),
                                       "スライドショーを自動で開始", "Start the slide show at once"),
                         [this](TObject* s) { DLAutoPlayClick(s); });
    LBFadeSpeed0 = PlaceMacLabel(&FWindow, fx, "LBFadeSpeed0", Bounds(10, 178, 90, 18), "フェード速度", "Fade speed");
    LBFadeSpeed1 = PlaceMacLabel(&FWindow, fx, "LBFadeSpeed1", Bounds(104, 178, 36, 18), "高速", "Fast");
    LInvFadeSpeed = PlaceControl<TTrackBar>(&FWindow, fx, "LInvFadeSpeed", 140, 174, 150, 26);
    // The range is the reverse of the stored speed: positions 0 to 30 stand for speeds 40 to 10.
    LInvFadeSpeed->SetMin(0);
    LInvFadeSpeed->SetMax(30);
    LInvFadeSpeed->OnChange = [this](TObject* s) { LInvFadeSpeedChange(s); };
    LBFadeSpeed2 = PlaceMacLabel(&FWindow, fx, "LBFadeSpeed2", Bounds(296, 178, 50, 18), "低速", "Slow");

    // Music.
    TMyPanel* music = FThemePanels[3];
    ChUseMusic = storing(PlaceMacCheck(&FWindow, music, "ChUseMusic", Bounds(10, 12, 340, 20),
                                       "スライドショー中に音楽を再生", "Play music during the slide show"),
                         [this](TObject* s) { ChUseMusicClick(s); });
    PlaceMacButton(&FWindow, music, "BtMusicPref", Bounds(10, 42, 160, 22), "音楽リストを編集", "Edit the music list",
                   [this](TObject* s) { BtMusicPrefClick(s); });
}

const TDibBitmap* TThemePage::PickPicture() const { return FPickPicture; }

// Copies the project into the controls. Handlers called on the way write to the project too, and
// FNoPreview keeps them from starting sample movies meanwhile. Call it after any change made to
// the project behind the controls.
void TThemePage::ShowProjectSettings() {
    const TIniProject& p = FSettings.Project;
    FNoPreview = true;
    const bool english = FSettings.Tov.Language != 0;
    // Items in the program's language (the settings are read after the page was built).
    if (SlideEffect->Caption() != (english ? "Transition" : "画像切替の効果")) {
        // The group's caption serves as the mark of the language now shown, so the lists are
        // replaced only when it changes. The bool picks the row: false is 0, Japanese, and true is
        // 1, English.
        DLSWFStyleById->Items().Assign(kStyleItems[english]);
        SlideEffect->SetCaption(english ? "Transition" : "画像切替の効果");
        SlideEffect->SetItems(kEffectItems[english]);
        RdThumbStyle->SetCaption(english ? "Thumbnail display" : "サムネイルの表示方法");
        RdThumbStyle->SetItems(kThumbStyleItems[english]);
        DLSlideInterval->Items().Assign(IntervalItems(english));
        ThemeTab->SetLanguage(static_cast<uint8_t>(FSettings.Tov.Language));
    }
    // A stored style above 6 is shown as the last one, since the list ends there.
    DLSWFStyleById->SetItemIndex(std::min<int>(p.SWFStyleById, 6));
    // Called directly, so that the size boxes are enabled to suit the style whether or not setting
    // the index raises the event.
    DLSWFStyleByIdChange(DLSWFStyleById);
    SelectSizeText(*PhotoSize, p.PhotoWd, p.PhotoHt);
    SelectSizeText(*ThumbSize, p.ThumbWd, p.ThumbHt);
    SelectSizeText(*ColRow, p.ROWNUM, p.COLNUM);
    SlideEffect->SetItemIndex(p.SlideEffect);
    // Called for the same reason: the fade controls have to follow the effect. The preview it
    // would start is held back by FNoPreview.
    SlideEffectClick(SlideEffect);
    RdThumbStyle->SetItemIndex(p.ThumbStyle);
    DLSlideInterval->SetItemIndex(std::min<int>(p.SlideIntervalTime, 10));
    // Undoes the reversal of LInvFadeSpeedChange and keeps within the track: a speed of 25 gives
    // position 15, 50 gives -10 and so 0, and 5 gives 35 and so 30.
    LInvFadeSpeed->SetPosition(std::clamp(40 - static_cast<int>(p.FadeSpeed), 0, 30));
    ChTitleOn->SetChecked(p.FlashTitleOn);
    ChShowAll->SetChecked(p.ShowAll);
    ChOverFitPhoto->SetChecked(p.OverFitPhoto);
    DLAutoPlay->SetChecked(p.AutoPlay);
    ChUseMusic->SetChecked(p.MusicON);
    DLColorStage->Brush().SetColor(p.ColorStage);
    DlColorShadow->Brush().SetColor(p.ColorShadow);
    DLColorNumMenu->Brush().SetColor(p.ColorNumMenu);
    TFontSpec font;
    TextToFont(p.TitleFontAttr, font);
    EdTitle->Font().SetName(font.Name);
    EdTitle->Font().SetColor(font.Color);
    EdTitle->Font().SetStyle(font.Style);
    // The edit keeps its own size; the record keeps the font's.
    const std::string title = p.FlashTitle;
    // The edit's change handler overwrites FlashTitle with what the edit holds. The copy is
    // therefore taken before and written back after, so the project keeps its title exactly.
    EdTitle->SetText(title);
    FSettings.Project.FlashTitle = title;
    ShowTitleColour();
    // From here on a click on an effect plays its sample again; an early return added above would
    // leave the samples off.
    FNoPreview = false;
}

// Hands the project's settings to any builder; the theme dialog gets it as a callback for its own.
// The leading "::" inside calls the free functions, as the plain name would be this method again.
void TThemePage::SetFlashParams(TFlashFrame& frame) {
    // Pictures whose information has not been read yet are read now.
    FProject.List().Thumbs().ReadAllExif();
    const TMovieFormValues form = MovieFormValues();
    ::SetFlashParams(FSettings.Tov, FSettings.Project, form, frame);
    // Kept in a member because the builder receives its address and may read it after this method
    // has returned. The next call replaces the contents.
    FMusicFiles = ::GiveMusicList(FSettings.Music, FSettings.Project.MusicON);
    frame.SetMusicList(&FMusicFiles);
}

TMovieFormValues TThemePage::MovieFormValues() {
    // The page's controls write the project settings at once, so the settings are the values.
    const TIniProject& p = FSettings.Project;
    TMovieFormValues form = ProjectFormValues(FSettings.Tov, p);
    // The box is tested first, as it does not exist before BuildControls; the mask then counts as
    // off.
    form.MaskArea = ChMaskArea && ChMaskArea->Checked();
    // The cache folder belongs to the project's list, so it is asked for anew each time instead of
    // being remembered.
    form.CacheFolder = FProject.List().Data().GetListCacheFolder();
    // An unnamed project has no cache folder of its own.
    if (form.CacheFolder.empty()) form.CacheFolder = FSettings.Folders.TempFolder + "_prjcache/";
    form.ImgNum = FProject.PictureCount();
    return form;
}

// Shows the chosen panel and a preview to match. The effect tab plays a sample, and the other tabs
// bring the project's theme back.
void TThemePage::ThemeTabTabSelect(TObject*, int tab) {
    // Called from the program: the tab control follows and calls again.
    if (ThemeTab->ItemIndex() != tab) {
        ThemeTab->SetItemIndex(tab);
        return;
    }
    // Exactly one panel ends up visible, as the four share one area.
    for (int i = 0; i < 4; ++i) FThemePanels[i]->SetVisible(i == tab);
    if (tab == 2) {
        // Style 6 shows thumbnails only, so a picture transition would say nothing there and the
        // thumbnail sample is played instead.
        if (DLSWFStyleById->ItemIndex() == 6) RdThumbStyleClick(RdThumbStyle);
        else SlideEffectClick(SlideEffect);
    } else {
        PreviewProjectTheme();
    }
    // The area is laid out again for the panel that has just come into view.
    ThemeTopSubResize(ThemeTopSub);
}

// Style 6 has no large pictures and so no photo size; style 5 has no thumbnails and so no rows and
// columns. The thumbnail size stays open in every style.
void TThemePage::DLSWFStyleByIdChange(TObject*) {
    const int style = DLSWFStyleById->ItemIndex();
    PhotoSize->SetEnabled(style != 6);
    ThumbSize->SetEnabled(true);
    ColRow->SetEnabled(style != 5);
    // Without a selection the index is -1, which would turn into 65535 in the 16-bit field.
    if (style >= 0) FSettings.Project.SWFStyleById = static_cast<uint16_t>(style);
}

// Stores the effect, plays its sample unless the page is being filled, and enables the speed
// controls. No selection leaves everything as it was.
void TThemePage::SlideEffectClick(TObject*) {
    const int effect = SlideEffect->ItemIndex();
    if (effect < 0) return;
    FSettings.Project.SlideEffect = static_cast<uint16_t>(effect);
    if (!FNoPreview) PreviewThemeMovie(FSettings.Folders.ThemeFolder + DFormat("effect%d.swf", effect));
    // These are "Fade" and "Random" in kEffectItems; the indexes must be kept in step with that
    // list.
    const bool fades = effect == 1 || effect == 7;
    for (TControl* c : std::initializer_list<TControl*>{LBFadeSpeed0, LBFadeSpeed1, LBFadeSpeed2, LInvFadeSpeed})
        c->SetEnabled(fades);
}

// Index 3 plays thumbstyle3.swf from the theme folder. If the sample is missing, PreviewThemeMovie
// leaves the browser alone.
void TThemePage::RdThumbStyleClick(TObject*) {
    const int style = RdThumbStyle->ItemIndex();
    if (style < 0) return;
    FSettings.Project.ThumbStyle = static_cast<uint16_t>(style);
    if (!FNoPreview) PreviewThemeMovie(FSettings.Folders.ThemeFolder + DFormat("thumbstyle%d.swf", style));
}

// Position 0, at the "Fast" end, stores 40 and position 30 stores 10, so the value cannot reach 0
// within the track's range.
void TThemePage::LInvFadeSpeedChange(TObject*) {
    FSettings.Project.FadeSpeed = static_cast<uint16_t>(40 - LInvFadeSpeed->Position());
}

// Serves the four swatches and their pick icons. Either way the new colour ends up in a swatch's
// brush first and is stored from there; cancelling returns before anything is stored.
void TThemePage::DLColorStageMouseUp(TObject* Sender) {
    TMacShape* swatches[] = {DLColorStage, DlColorShadow, DLColorText, DLColorNumMenu};
    TMacShape* shape = dynamic_cast<TMacShape*>(Sender);
    if (!shape) {
        // A pick icon: the colour comes from a picture.
        auto* icon = dynamic_cast<TComponent*>(Sender);
        // The Tag indexes the array above, so a sender without a valid one is turned away here.
        if (!icon || icon->Tag < 0 || icon->Tag > 3) return;
        // Starts from the swatch's present colour and receives the chosen one in the same
        // variable.
        TColor colour = swatches[icon->Tag]->Brush().Color();
        if (!FForms.PickColourFromPicture(colour)) return;
        shape = swatches[icon->Tag];
        shape->Brush().SetColor(colour);
        shape->Invalidate();
    } else {
        TColorPickerDialog& picker = FForms.ColorPicker();
        picker.SetLanguage(static_cast<uint8_t>(FSettings.Tov.Language));
        if (!picker.ExecuteForShape(shape)) return;
    }
    // The title's colour has no field of its own but is part of the font text. The text is taken
    // apart, given the new colour and put together again, which keeps name and style.
    if (shape == DLColorText) {
        TFontSpec font;
        TextToFont(FSettings.Project.TitleFontAttr, font);
        font.Color = shape->Brush().Color();
        FSettings.Project.TitleFontAttr = FontToText(font);
        EdTitle->Font().SetColor(font.Color);
    }
    // Must come before ShowTitleColour, which reads the stage colour from the project and not from
    // the swatch.
    StoreColours();
    ShowTitleColour();
}

// The title colour is left out, as it is stored inside TitleFontAttr.
void TThemePage::StoreColours() {
    TIniProject& p = FSettings.Project;
    p.ColorStage = DLColorStage->Brush().Color();
    p.ColorShadow = DlColorShadow->Brush().Color();
    p.ColorNumMenu = DLColorNumMenu->Brush().Color();
}

// Shows the title's colour from the font text in its swatch, and needs to run after a change of
// the stage colour as well.
void TThemePage::ShowTitleColour() {
    TFontSpec font;
    TextToFont(FSettings.Project.TitleFontAttr, font);
    DLColorText->Brush().SetColor(font.Color);
    DLColorText->Invalidate();
    // The edit's background comes from both colours, so that a title in nearly the stage colour
    // can still be read while typing.
    EdTitle->SetColor(EnsureDistinctColor(font.Color, FSettings.Project.ColorStage));
}

// The dialog starts from the project's font on the stage colour; unless it is confirmed, the
// project keeps its font.
void TThemePage::BtFontClick(TObject*) {
    if (!FForms.SetFontForm()) return;
    TIniProject& p = FSettings.Project;
    FForms.SetFontForm()->SetFromFontText(p.TitleFontAttr, p.ColorStage);
    FHost.RunModal(*FForms.SetFontForm());
    if (!FForms.SetFontForm()->Confirmed) return;
    p.TitleFontAttr = FForms.SetFontForm()->SampleFontText();
    // Refills the page, because the title edit and its colour swatch are both drawn from the font
    // text just changed.
    ShowProjectSettings();
}

void TThemePage::BtStdFontClick(TObject*) {
    TIniTov& t = FSettings.Tov;
    // The question shows the standard title and font that are about to be replaced, not the new
    // ones.
    if (!ConfirmMessage(&FWindow, 88, t.StdTitle + " : Font=" + FontTextToCaption(t.StdFontAttr))) return;
    t.StdFontAttr = FSettings.Project.TitleFontAttr;
    t.StdTitle = EdTitle->Text();
    // The project's title is set to the text just taken as the standard, so the two agree.
    FSettings.Project.FlashTitle = t.StdTitle;
}

void TThemePage::BtStdPrjSettingClick(TObject*) {
    if (!ConfirmMessage(&FWindow, 89, "")) return;
    FSettings.ReadPrefFile("", pmProject);
    // The project was changed behind the controls, which have to be filled again to match.
    ShowProjectSettings();
}

void TThemePage::LbHelpClick(TObject*) { FHost.ShellOpenFile(FSettings.Folders.HelpFolder + "jump/goautocrop.html"); }

void TThemePage::BtFlashPrefClick(TObject*) { FHost.OpenPreferences(true); }

void TThemePage::BtMusicPrefClick(TObject*) {
    TTovPref& preferences = *FForms.Preferences();
    preferences.ShowOnMusicTab();
    FHost.RunModal(preferences);
}

// Leaving a box checks only that box, and one that still has the focus has not been checked yet,
// so all three are asked here. The first failure ends the chain, and the boxes after it are not
// looked at.
bool TThemePage::ValidateSizes() {
    TIniProject& project = FSettings.Project;
    return ValidatePhotoSize(*PhotoSize, project) && ValidateThumbSize(*ThumbSize, project) &&
        ValidateColRow(*ColRow, project);
}

void TThemePage::DLSlideIntervalChange(TObject*) {
    // The index is stored, so "1 s" is 0; -1, no selection, is not stored.
    if (DLSlideInterval->ItemIndex() >= 0)
        FSettings.Project.SlideIntervalTime = static_cast<uint16_t>(DLSlideInterval->ItemIndex());
}

void TThemePage::DLAutoPlayClick(TObject*) { FSettings.Project.AutoPlay = DLAutoPlay->Checked(); }
void TThemePage::ChUseMusicClick(TObject*) { FSettings.Project.MusicON = ChUseMusic->Checked(); }
void TThemePage::ChShowAllClick(TObject*) { FSettings.Project.ShowAll = ChShowAll->Checked(); }
void TThemePage::ChOverFitPhotoClick(TObject*) { FSettings.Project.OverFitPhoto = ChOverFitPhoto->Checked(); }
void TThemePage::ChTitleOnClick(TObject*) { FSettings.Project.FlashTitleOn = ChTitleOn->Checked(); }
void TThemePage::EdTitleChange(TObject*) { FSettings.Project.FlashTitle = EdTitle->Text(); }

// On leaving a box the validator's answer is not used; ValidateSizes asks again and passes it on.
void TThemePage::PhotoSizeExit(TObject*) { ValidatePhotoSize(*PhotoSize, FSettings.Project); }
void TThemePage::ThumbSizeExit(TObject*) { ValidateThumbSize(*ThumbSize, FSettings.Project); }
void TThemePage::ColRowExit(TObject*) { ValidateColRow(*ColRow, FSettings.Project); }

// The theme list's drags show their badge and are never dropped.
void TThemePage::ThemeLSNeoDragStart(TObject*, const TDibBitmap& bmp, TPoint) {
    // There may be no drag window, in which case the drag simply goes without a badge.
    if (TDragForm* drag = FForms.DragWindow()) drag->DragStart(&bmp);
}

void TThemePage::ThemeLSNeoDragMove(TObject*, TPoint APos) {
    if (TDragForm* drag = FForms.DragWindow()) drag->DragMove(APos, false, TRect{});
}

// Ends the badge only: the files are ignored and the handled flag stays as it came.
void TThemePage::ThemeLSNeoDragEnd(TObject*, TPoint, const std::vector<std::string>&, bool&) {
    if (TDragForm* drag = FForms.DragWindow()) drag->DragEnd();
}
