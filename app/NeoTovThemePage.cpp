// The main window's theme page: the theme list with its previews, the movie settings of the
// project, the size boxes and the user themes.
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <filesystem>

#include "app/MyDebug.h"
#include "app/DialogControls.h"
#include "app/NeoTov.h"
#include "app/PListThumbs.h"
#include "app/PickColor.h"
#include "app/SizeComboBox.h"
#include "app/ToolIcons.h"
#include "app/TovSetFont.h"
#include "app/TovTheme.h"
#include "app/core/FlashParams.h"
#include "base/core/Format.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/FileOps.h"
#include "base/core/Paths.h"
#include "base/core/Resources.h"
#include "base/core/TextUtils.h"
#include "base/qt/SelectFolder.h"
#include "controls/qt/ColorPicker.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MacPrime.h"
#include "controls/qt/MacShape.h"
#include "controls/qt/ShadowLabel.h"
#include "gallery/GalleryPage.h"
#include "gallery/ClassPack.h"
#include "gallery/FlashFrame.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/Colors.h"
#include "imaging/core/DibBitmap.h"
#include "imaging/core/PictureSave.h"
#include "imaging/core/Resample.h"
#include "picturelist/qt/MyPList.h"
#include "platform/web/WebView.h"

namespace fs = std::filesystem;

namespace {

constexpr TColor kPanelFace = RGB(232, 236, 242);
// The sub-panel area under the theme tab.
constexpr int kSubPanelWidth = 362;

// Replaces just the last extension of the path, or appends one when there is none: "a.b.jpg" with
// ".swf" gives "a.b.swf". A theme is a set of files that differ in the extension alone, so this
// finds the movie, settings and picture that belong together.
std::string WithExtension(const std::string& path, const char* ext) {
    return fs::path(path).replace_extension(ext).string();
}

// The error_code form of the query does not throw, so a missing drive or a denied folder simply
// counts as no file. A folder of that name is not a file either.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// The panel fills what its parent has left. Several of them can share one parent as long as one is
// visible at a time, which is how the four tab panels work.
TPanel* SubPanel(TComponent* owner, TWinControl* parent, const std::string& name) {
    auto* p = new TPanel(owner);
    p->SetName(name);
    p->SetParent(parent);
    p->SetAlign(alClient);
    p->SetBevelOuter(bvNone);
    p->SetColor(kPanelFace);
    return p;
}

// The outer index is the language, 0 for Japanese and 1 for English. The position within a list is
// the number stored in SWFStyleById, and DLSWFStyleByIdChange tests positions 5 and 6, so both
// lists must keep this order.
const std::vector<std::string> kStyleItems[2] = {
    {"サムネイル上", "サムネイル下", "サムネイル左", "サムネイル右", "サムネイルと画像の切替", "画像だけ",
     "サムネイルだけ"},
    {"Thumbnails on top", "Thumbnails below", "Thumbnails left", "Thumbnails right", "Thumbnails or picture",
     "Pictures only", "Thumbnails only"}};
// The position is stored as SlideEffect and also picks the sample movie, so position 3 plays
// effect3.swf. SlideEffectClick ties the fade speed to positions 1 and 7.
const std::vector<std::string> kEffectItems[2] = {
    {"効果なし", "フェード", "回転", "シフト", "ズーム", "写真フレーム", "ぼかし", "ランダム"},
    {"None", "Fade", "Rotate", "Shift", "Zoom", "Frame", "Blur", "Random"}};
// The position is stored as ThumbStyle and names the sample movie: position 2 plays
// thumbstyle2.swf.
const std::vector<std::string> kThumbStyleItems[2] = {
    {"0 中央から弾ける", "1-左右から整列", "2-上下から整列", "3 縦スクロール", "4-横スクロール", "5-自動で決定する"},
    {"0 Burst out", "1-From the sides", "2-From top/bottom", "3 Scroll down", "4-Scroll across", "5-Automatic"}};

// Gives eleven items: index 0 reads 1 second, index 9 reads 10 seconds and index 10 is blank. The
// project stores the index and not the seconds, so a stored 4 is shown as 5 seconds.
std::vector<std::string> IntervalItems(bool english) {
    std::vector<std::string> items;
    for (int i = 1; i <= 10; ++i) items.push_back(std::to_string(i) + (english ? " s" : "秒"));
    items.emplace_back();
    return items;
}

// The leading 640x480 occurs again further down, so the entries are not unique and a text can be
// found at two positions.
const std::vector<std::string> kPhotoSizes = {
    "640x480", "160x120", "160x160", "200x200",  "240x180",   "320x240", "320x320", "400x300", "400x400",
    "500x200", "500x400", "500x500", "600x400",  "640x480",   "640x640", "800x600", "800x800", "1024x768",
    "1024x1024", "640x120", "640x160", "400x100", "320x80", "120x640", "160x640", "100x400", "80x320"};
const std::vector<std::string> kThumbSizes = {"160x120", "60x40",   "80x60",   "90x60",   "90x90",   "100x80",
                                              "100x90",  "100x100", "110x80",  "120x80",  "120x90",  "120x120",
                                              "160x120", "160x160", "240x160", "240x240"};

// The texts are rows x columns. Three layouts lead the list, then come the runs 1x2 to 1x8, 2x1 to
// 2x8 and 3x1 to 3x7, 25 items in total; 3x4 and 1x4 therefore appear twice.
std::vector<std::string> ColRowItems() {
    std::vector<std::string> items = {"3x4", "4x1", "1x4"};
    for (int c = 2; c <= 8; ++c) items.push_back("1x" + std::to_string(c));
    for (int c = 1; c <= 8; ++c) items.push_back("2x" + std::to_string(c));
    for (int c = 1; c <= 7; ++c) items.push_back("3x" + std::to_string(c));
    return items;
}

}  // namespace

// Builds the page from the outside in: the theme list on top, and below it the tabbed settings at
// the left and the browser panel in the rest. The browser panel gets its arrows here but no web
// view; EnsureThemeBrowser adds that when a page is waiting to be shown.
void TNeoTov::BuildThemePage() {
    TPanel* page = FPages[pgTheme];
    PnlTheme1 = new TPanel(this);
    PnlTheme1->SetName("PnlTheme1");
    PnlTheme1->SetParent(page);
    PnlTheme1->SetAlign(alTop);
    PnlTheme1->SetHeight(300);
    PnlTheme1->SetBevelOuter(bvNone);
    FThemeThumbs = std::make_unique<TPListThumbs>(this, "ThemeLS", FSettings.Folders.DataFolder, "_@@themeLS", FSkins,
                                                  UILanguage());
    FThemeThumbs->Place(PnlTheme1, this);
    TMyPList& list = FThemeThumbs->List();
    list.DisableDrag = true;
    // A click opens the theme.
    list.PicknSelect = true;
    list.EnableSubFolderImage = false;
    // The list reports the file first and the folder second, while ThemeLSPictSelect takes them
    // the other way round. Both are strings, so the compiler would not notice a mix-up.
    list.OnPictSelect = [this](TObject*, int, const std::string& file, const std::string& dir, PPictInfo&) {
        ThemeLSPictSelect(dir, file);
    };
    // A plain pointer to the object that FThemeThumbs owns; it must not be deleted and is good
    // only as long as FThemeThumbs keeps that object.
    FThemeLS = FThemeThumbs.get();

    PnlThemeTop = SubPanel(this, page, "PnlThemeTop");
    ThemeTopSub = new TPanel(this);
    ThemeTopSub->SetName("ThemeTopSub");
    ThemeTopSub->SetParent(PnlThemeTop);
    ThemeTopSub->SetAlign(alLeft);
    ThemeTopSub->SetWidth(kSubPanelWidth);
    ThemeTopSub->SetBevelOuter(bvNone);
    ThemeTopSub->SetColor(kPanelFace);
    ThemeTab = new TMWinTab(this);
    ThemeTab->SetName("ThemeTab");
    ThemeTab->SetParent(ThemeTopSub);
    ThemeTab->SetAlign(alTop);
    ThemeTab->SetHeight(24);
    ThemeTab->SetCaption_JP("基本+画面構成+切替効果+音楽");
    ThemeTab->SetCaption_US("Basic+Layout+Effect+Music");
    ThemeTab->OnTabSelect = [this](TObject* s, int tab) { ThemeTabTabSelect(s, tab); };
    const char* panels[] = {"PnlThemeBasic", "PnlThemeAdvanced", "PnlThemeEffect", "PnlThemeMusic"};
    // The index here is the tab number that ThemeTabTabSelect compares with, so the names must
    // stand in the order of the tab captions. The first panel starts visible to match the first
    // tab.
    for (int i = 0; i < 4; ++i) {
        FThemePanels[i] = SubPanel(this, ThemeTopSub, panels[i]);
        FThemePanels[i]->SetVisible(i == 0);
    }
    // Must follow the loop above, because the controls are placed on the panels it has just stored
    // in FThemePanels.
    BuildThemeControls(ThemeTopSub);

    PnlWWWTheme = SubPanel(this, PnlThemeTop, "PnlWWWTheme");
    PnlWWWTheme->SetColor(clWhite);
    TPanel* nav = SubPanel(this, PnlWWWTheme, "PnlThemeNav");
    nav->SetAlign(alTop);
    // EnsureThemeBrowser places the web view 30 pixels down to leave room for this bar; the two
    // numbers have to change together.
    nav->SetHeight(30);
    // The tag carries the direction: MtNextClick goes back for a negative tag and forward
    // otherwise, so one handler serves both arrows.
    const struct {
        TMacIcon** field;
        const char* name;
        const char* symbol;
        int tag;
        int x;
    } arrows[] = {{&MtPrev, "MtPrev", "\u25C0", -1, 6}, {&MtNext, "MtNext", "\u25B6", 1, 34}};
    for (const auto& a : arrows) {
        // FIcons owns the picture and the icon receives a plain pointer to it. The pointer stays
        // good when the vector grows, since only the smart pointers move and not the pictures.
        FIcons.push_back(MakeToolIcon(a.symbol, RGB(64, 96, 160)));
        auto* icon = PlaceMacIcon(this, nav, a.name, Bounds(a.x, 3, 24, 24), FIcons.back().get());
        icon->Tag = a.tag;
        icon->OnClick = [this](TObject* s) { MtNextClick(s); };
        *a.field = icon;
    }
}

// Fills the four tab panels, which must exist already. Most handlers write straight into
// FSettings.Project, so there is no apply step, and MovieFormValues can take the settings as the
// page's state. Lists are filled in Japanese here and exchanged by ShowProjectSettings once the
// language is known.
void TNeoTov::BuildThemeControls(TWinControl*) {
    // A check box of the page stores its mark in the project at once.
    auto storing = [](TMacCheck* c, std::function<void(bool)> store) {
        c->SetColor(kPanelFace);
        // The handler keeps its own copy of the store function, because the one passed in ends
        // with this call.
        c->OnClick = [c, store = std::move(store)](TObject*) { store(c->Checked()); };
        return c;
    };
    TIniProject& p = FSettings.Project;

    // Basic: colours and title.
    TPanel* basic = FThemePanels[0];
    // The row number becomes the tag of the pick icon, and DLColorStageMouseUp uses it to index
    // its own list of swatches. Both lists must name the swatches in the same order.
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
    // One picture serves the four pick icons, so it is made once, before the loop.
    const TBitmap* pickPicture = FIcons.back().get();
    for (int i = 0; i < 4; ++i) {
        // Two swatches to a row: i = 2 lands at x 10, y 40 and i = 3 at x 186, y 40.
        const int x = 10 + (i % 2) * 176, y = 10 + (i / 2) * 30;
        auto* shape = PlaceControl<TMacShape>(this, basic, swatches[i].name, x, y, 36, 22);
        shape->SetShape(stRoundRect);
        // The swatch and its pick icon share a handler, which tells them apart by the type of the
        // sender.
        shape->OnMouseUp = [this](TObject* s, TMouseButton, TShiftState, int, int) { DLColorStageMouseUp(s); };
        *swatches[i].field = shape;
        auto* pick = PlaceMacIcon(this, basic, swatches[i].pick, Bounds(x + 40, y + 1, 20, 20), pickPicture);
        pick->Tag = i;
        pick->OnClick = [this](TObject* s) { DLColorStageMouseUp(s); };
        PlaceMacLabel(this, basic, std::string("Lb") + swatches[i].name, Bounds(x + 64, y + 3, 110, 18), swatches[i].jp,
                      swatches[i].us);
    }
    ChTitleOn =
        storing(PlaceMacCheck(this, basic, "ChTitleOn", Bounds(10, 74, 160, 20), "タイトルを表示", "Show the title"),
                [this](bool on) { FSettings.Project.FlashTitleOn = on; });
    EdTitle = PlaceControl<TEdit>(this, basic, "EdTitle", 10, 98, 340, 26);
    // Writes the title at each change of the edit, which has to be kept in mind where the program
    // itself sets the text, as in ShowProjectSettings.
    EdTitle->OnChange = [this](TObject*) { FSettings.Project.FlashTitle = EdTitle->Text(); };
    PlaceMacButton(this, basic, "BtFont", Bounds(10, 132, 100, 22), "フォント", "Font",
                   [this](TObject* s) { BtFontClick(s); });
    PlaceMacButton(this, basic, "BtStdFont", Bounds(116, 132, 170, 22), "標準タイトルにする", "Make it the standard",
                   [this](TObject* s) { BtStdFontClick(s); });
    PlaceMacButton(this, basic, "BtStdPrjSetting", Bounds(10, 166, 100, 22), "標準値設定", "Defaults",
                   [this](TObject* s) { BtStdPrjSettingClick(s); });
    PlaceMacButton(this, basic, "BtFlashPref", Bounds(116, 166, 170, 22), "共通設定...", "Common settings...",
                   [this](TObject* s) { BtFlashPrefClick(s); });

    // Advanced: layout style, sizes and switches.
    TPanel* adv = FThemePanels[1];
    PlaceMacLabel(this, adv, "LbSWFStyleById", Bounds(10, 13, 120, 18), "ムービータイプ", "Movie type");
    DLSWFStyleById = PlaceControl<TComboBox>(this, adv, "DLSWFStyleById", 136, 10, 210, 22);
    DLSWFStyleById->SetStyle(csDropDownList);
    DLSWFStyleById->Items().Assign(kStyleItems[0]);
    DLSWFStyleById->OnChange = [this](TObject* s) { DLSWFStyleByIdChange(s); };
    // The three size boxes differ in their items and in the check that reads them, so the loop
    // below can build them alike. The check runs on leaving the box, which lets a half typed size
    // such as "64" stand while the user is still typing.
    const struct {
        TSizeComboBox** field;
        const char* name;
        const char* jp;
        const char* us;
        std::vector<std::string> items;
        std::function<bool(TSizeComboBox&)> validate;
    } boxes[] = {{&PhotoSize, "PhotoSize", "画像サイズ(幅x高)", "Photo size (w x h)", kPhotoSizes,
                  [this](TSizeComboBox& b) { return ValidatePhotoSize(b, FSettings.Project); }},
                 {&ThumbSize, "ThumbSize", "サムネイルサイズ(幅x高)", "Thumbnail size (w x h)", kThumbSizes,
                  [this](TSizeComboBox& b) { return ValidateThumbSize(b, FSettings.Project); }},
                 {&ColRow, "ColRow", "サムネイル配置(行x列)", "Thumbnail layout (rows x columns)", ColRowItems(),
                  [this](TSizeComboBox& b) { return ValidateColRow(b, FSettings.Project); }}};
    // The boxes come to y 40, 68 and 96, so the last one ends at 118, just above the check box at
    // 126. A fourth box would need the check boxes moved down.
    int y = 40;
    for (const auto& b : boxes) {
        PlaceMacLabel(this, adv, std::string("Lb") + b.name, Bounds(10, y + 3, 134, 18), b.jp, b.us);
        auto* box = PlaceControl<TSizeComboBox>(this, adv, b.name, 146, y, 130, 22);
        box->Items().Assign(b.items);
        box->SetDropDownCount(16);
        // The table is local to this method, so the handler takes copies of the box pointer and
        // the check instead of a reference to the row.
        box->OnExit = [box, validate = b.validate](TObject*) { validate(*box); };
        *b.field = box;
        y += 28;
    }
    ChShowAll = storing(PlaceMacCheck(this, adv, "ChShowAll", Bounds(10, 126, 340, 20),
                                      "フラッシュムービーを100%で表示", "Show the movie at 100%"),
                        [this](bool on) { FSettings.Project.ShowAll = on; });
    ChOverFitPhoto = storing(PlaceMacCheck(this, adv, "ChOverFitPhoto", Bounds(10, 150, 250, 20),
                                           "指定サイズに写真を自動切抜", "Crop the photos to the size"),
                             [this](bool on) { FSettings.Project.OverFitPhoto = on; });
    auto* help = PlaceMacLabel(this, adv, "LbHelp", Bounds(266, 153, 80, 18), "(解説)", "(Help)");
    help->OnClick = [this](TObject* s) { LbHelpClick(s); };
    help->Font().SetColor(clBlue);
    // The empty store is intended to leave the project alone: this mark is read from the check box
    // itself in MovieFormValues.
    ChMaskArea = storing(PlaceMacCheck(this, adv, "ChMaskArea", Bounds(10, 174, 340, 20), "画像の外側をマスクする",
                                       "Mask outside the picture"),
                         [](bool) {});

    // Effect: transition, thumbnail style, interval, auto play and fade speed.
    TPanel* fx = FThemePanels[2];
    SlideEffect = PlaceControl<TRadioGroup>(this, fx, "SlideEffect", 6, 2, 174, 112);
    SlideEffect->SetCaption("画像切替の効果");
    SlideEffect->SetColumns(2);
    SlideEffect->SetItems(kEffectItems[0]);
    SlideEffect->OnClick = [this](TObject* s) { SlideEffectClick(s); };
    RdThumbStyle = PlaceControl<TRadioGroup>(this, fx, "RdThumbStyle", 184, 2, 172, 112);
    RdThumbStyle->SetCaption("サムネイルの表示方法");
    RdThumbStyle->SetItems(kThumbStyleItems[0]);
    RdThumbStyle->OnClick = [this](TObject* s) { RdThumbStyleClick(s); };
    PlaceMacLabel(this, fx, "LbSlideInterval", Bounds(10, 123, 140, 18), "スライドショーの間隔", "Slide show interval");
    DLSlideInterval = PlaceControl<TComboBox>(this, fx, "DLSlideInterval", 154, 120, 80, 22);
    DLSlideInterval->SetStyle(csDropDownList);
    DLSlideInterval->Items().Assign(IntervalItems(false));
    // An index of -1 means that nothing is chosen. Cast to 16 bits it would become 65535, so it is
    // not stored.
    DLSlideInterval->OnChange = [this](TObject*) {
        if (DLSlideInterval->ItemIndex() >= 0)
            FSettings.Project.SlideIntervalTime = static_cast<uint16_t>(DLSlideInterval->ItemIndex());
    };
    DLAutoPlay = storing(PlaceMacCheck(this, fx, "DLAutoPlay", Bounds(10, 148, 340, 20), "スライドショーを自動で開始",
                                       "Start the slide show at once"),
                         [this](bool on) { FSettings.Project.AutoPlay = on; });
    LBFadeSpeed0 = PlaceMacLabel(this, fx, "LBFadeSpeed0", Bounds(10, 178, 90, 18), "フェード速度", "Fade speed");
    LBFadeSpeed1 = PlaceMacLabel(this, fx, "LBFadeSpeed1", Bounds(104, 178, 36, 18), "高速", "Fast");
    LInvFadeSpeed = PlaceControl<TTrackBar>(this, fx, "LInvFadeSpeed", 140, 174, 150, 26);
    LInvFadeSpeed->SetMin(0);
    // Position 0 at the fast end stands for a FadeSpeed of 40 and position 30 at the slow end for
    // 10. ShowProjectSettings clamps to the same range.
    LInvFadeSpeed->SetMax(30);
    LInvFadeSpeed->OnChange = [this](TObject* s) { LInvFadeSpeedChange(s); };
    LBFadeSpeed2 = PlaceMacLabel(this, fx, "LBFadeSpeed2", Bounds(296, 178, 50, 18), "低速", "Slow");

    // Music.
    TPanel* music = FThemePanels[3];
    ChUseMusic = storing(PlaceMacCheck(this, music, "ChUseMusic", Bounds(10, 12, 340, 20),
                                       "スライドショー中に音楽を再生", "Play music during the slide show"),
                         [this](bool on) { FSettings.Project.MusicON = on; });
    PlaceMacButton(this, music, "BtMusicPref", Bounds(10, 42, 160, 22), "音楽リストを編集", "Edit the music list",
                   [this](TObject* s) { BtMusicPrefClick(s); });
    (void)p;
}

// Brings the controls in line with the project record, the reverse of what their handlers do. Code
// that changes the record directly, such as reading a preference file, has to call this afterwards
// or the page keeps showing the old values.
void TNeoTov::ShowProjectSettings() {
    const TIniProject& p = FSettings.Project;
    // Keeps the effect and thumbnail handlers from starting their sample movies while the program
    // sets the controls. It is cleared on the last line, so an early return in between would leave
    // those previews switched off.
    FNoPreview = true;
    // The caption of SlideEffect serves as the mark of the language the items are in. When it
    // already matches, the lists are left alone; a new text that depends on the language belongs
    // inside this block.
    const bool english = FSettings.Tov.Language != 0;
    // Items in the program's language (the settings are read after the page was built).
    if (SlideEffect->Caption() != (english ? "Transition" : "画像切替の効果")) {
        DLSWFStyleById->Items().Assign(kStyleItems[english]);
        SlideEffect->SetCaption(english ? "Transition" : "画像切替の効果");
        SlideEffect->SetItems(kEffectItems[english]);
        RdThumbStyle->SetCaption(english ? "Thumbnail display" : "サムネイルの表示方法");
        RdThumbStyle->SetItems(kThumbStyleItems[english]);
        DLSlideInterval->Items().Assign(IntervalItems(english));
        ThemeTab->SetLanguage(static_cast<uint8_t>(FSettings.Tov.Language));
    }
    DLSWFStyleById->SetItemIndex(std::min<int>(p.SWFStyleById, 6));
    // Called directly so that the size boxes are enabled for the style just shown. It also stores
    // the shown index, so a style number above 6 becomes 6 in the record.
    DLSWFStyleByIdChange(DLSWFStyleById);
    SelectSizeText(*PhotoSize, p.PhotoWd, p.PhotoHt);
    SelectSizeText(*ThumbSize, p.ThumbWd, p.ThumbHt);
    // Rows come before columns, as in the texts of the list.
    SelectSizeText(*ColRow, p.ROWNUM, p.COLNUM);
    SlideEffect->SetItemIndex(p.SlideEffect);
    // With FNoPreview set this plays nothing; it is called for the fade speed controls, which are
    // enabled or disabled by the effect.
    SlideEffectClick(SlideEffect);
    RdThumbStyle->SetItemIndex(p.ThumbStyle);
    // A stored index above 10 falls on the blank last item.
    DLSlideInterval->SetItemIndex(std::min<int>(p.SlideIntervalTime, 10));
    // The inverse of LInvFadeSpeedChange: a FadeSpeed of 25 gives position 15. Speeds outside 10
    // to 40 stop at the ends, so 50 gives 0 and 5 gives 30.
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
    // The text comes from a copy because the edit's OnChange writes FlashTitle, the same string
    // that p refers to. Storing the copy afterwards makes the record hold the title exactly as it
    // was, whatever the edit made of it.
    EdTitle->SetText(title);
    FSettings.Project.FlashTitle = title;
    // The title swatch is missing from the brushes set above, because its colour is part of the
    // font text; this call fills it.
    ShowTitleColour();
    FNoPreview = false;
}

// Collects the values for making a movie. They come from the project record, apart from the mask
// mark, the cache folder and the picture count, which are asked from the check box and the lists.
TMovieFormValues TNeoTov::MovieFormValues() {
    // The page's controls write the project settings at once, so the settings are the values.
    const TIniProject& p = FSettings.Project;
    TMovieFormValues form;
    form.Japanese = FSettings.Tov.Language == 0;
    // Uses the scale of the slider, so a FadeSpeed of 25 is handed on as 15.
    form.FadePosition = 40 - p.FadeSpeed;
    form.Title = p.FlashTitle;
    TextToFont(p.TitleFontAttr, form.TitleFont);
    form.TitleOn = p.FlashTitleOn;
    // The test of the pointer lets this run without the theme page's check box; the mask then
    // counts as off.
    form.MaskArea = ChMaskArea && ChMaskArea->Checked();
    form.CacheFolder = FProjectThumbs->List().Data().GetListCacheFolder();
    // An unnamed project has no cache folder of its own.
    if (form.CacheFolder.empty()) form.CacheFolder = FSettings.Folders.TempFolder + "_prjcache/";
    form.ImgNum = FPhotoLS->PictureCount();
    return form;
}

// The theme list.

void TNeoTov::FillThemeList(bool force) {
    TMyPictList& data = FThemeThumbs->List().Data();
    FThemeThumbs->SetThumbRatio(FSettings.Form.ThemeSize);
    // A reference, so that the assignment further down changes the setting itself and the rest of
    // the program uses the folder found there.
    std::string& themes = FSettings.Folders.ThemeFolder;
    std::error_code ec;
    bool rebuild = force;
    // The saved list is used if it opens, has folders and was made from the present theme folder.
    // Anything else leads to a new one, except where the present theme folder does not exist.
    if (!force) {
        if (!data.OpenListByName("Theme") || data.Doc.Table.Dirs.empty()) {
            rebuild = true;
        } else {
            // Folder 0 is compared because the theme folder is the first one given to
            // MakeListFromFolders. The comparison is by text, so the stored name gets a trailing
            // delimiter, as ThemeFolder is expected to have.
            const std::string stored = IncludeTrailingPathDelimiter(data.GetDir(0));
            if (stored != themes) {
                // If the present theme folder exists, the list is made again from it. If only the
                // stored one exists, the setting follows the list. If neither does, the saved list
                // is shown as it stands.
                if (fs::is_directory(themes, ec))
                    rebuild = true;
                else if (fs::is_directory(stored, ec))
                    themes = stored;
            }
        }
    }
    if (rebuild) data.MakeListFromFolders({themes, FSettings.Form.UserThemeDir}, "Theme");
    FThemeThumbs->List().ResetView();
    FThemeThumbs->List().ShowDocument();
    // A saved list was already sorted when SortThemeList wrote it, so sorting is needed only after
    // a rebuild.
    if (rebuild) SortThemeList();
}

void TNeoTov::SortThemeList() {
    // Grouped by folder, by name within: the second key sorts the groups.
    auto& header = FThemeThumbs->List().Doc().Header;
    header.SortAscend = 1;
    header.SortGrouped = 0;
    header.SortKey = 6;
    // The names must be in order before the grouped pass, since the header holds one sort key at a
    // time and the second pass replaces it.
    FThemeThumbs->List().ResortKeepCurrent();
    header.SortGrouped = 1;
    header.SortKey = 5;
    FThemeThumbs->List().ResortKeepCurrent();
    TMyPictList& data = FThemeThumbs->List().Data();
    // The sorted order is saved so that FillThemeList can show the list at the next start without
    // sorting it again.
    data.Changed = true;
    data.SaveList();
}

// Accepts the name of any file of the theme, because the list holds the pictures and the extension
// is exchanged for .jpg first.
void TNeoTov::AddThemeToList(const std::string& name) {
    const std::string picture = WithExtension(name, ".jpg");
    TMyPList& list = FThemeThumbs->List();
    // A theme saved again under its old name is refreshed in place instead of getting a second
    // entry.
    const bool known = list.FindPictByFileName(picture) != nullptr;
    list.AddOrRefreshFile(picture, known);
    // Sorting goes before selecting, so that the list scrolls to the theme's final place.
    SortThemeList();
    list.SelectAndShowPath(picture);
}

void TNeoTov::SelectCurrentTheme() {
    TIniTov& t = FSettings.Tov;
    // The default is written into the settings and not just used here, so later readers of
    // ThemeFile find a name too.
    if (t.ThemeFile.empty()) t.ThemeFile = kDefaultThemeFile;
    const std::string path = FSettings.Folders.ThemeFolder + t.ThemeFile;
    FThemeThumbs->List().SelectAndShowPath(path);
    PreviewThemeMovie(path);
}

// The browser is looked up by name and type. When there is none yet, the cast gives null and
// nothing happens.
void TNeoTov::ShowBlankPage() {
    // The movie page's browser belongs to the movie page; until it shows pages the blank page
    // waits in the theme browser's folder.
    if (auto* www = dynamic_cast<TWebView*>(FindComponent("WWWFlash")))
        www->Navigate(FSettings.Folders.ThemeFolder + "blank.html");
}

// Takes the path of a theme's picture or of a movie. The movie of the same base name is preferred,
// then the file itself; if neither exists, the browser keeps what it shows. A path that is already
// a movie, such as effect3.swf, passes through unchanged.
void TNeoTov::PreviewThemeMovie(const std::string& path) {
    const std::string movie = WithExtension(path, ".swf");
    if (IsFile(movie))
        NavigateThemeBrowser(movie);
    else if (IsFile(path))
        NavigateThemeBrowser(path);
}

// Returns the preview to the project's own theme, for instance after the effect tab has played its
// samples. The project stores a bare file name, so the list is searched for it, and without a
// match the preview stays as it is.
void TNeoTov::PreviewProjectTheme() {
    const std::string& file = FSettings.Project.PrjThemeFile;
    if (file.empty()) return;
    TMyPList& list = FThemeThumbs->List();
    for (const auto& p : list.Doc().Table.Picts) {
        if (p->FileName != file) continue;
        const std::string path = list.GetPictPath(p.get());
        // The same name can stand in both theme folders, so an entry whose file is gone does not
        // end the search.
        if (!IsFile(path)) continue;
        list.SelectAndShowPath(path);
        // Comparing the names avoids starting a movie afresh that is already playing. After a
        // sample such as effect3.swf the names differ and the theme is loaded again.
        if (GetLastPathName(FThemeAddress) != GetLastPathName(WithExtension(path, ".swf"))) PreviewThemeMovie(path);
        return;
    }
}

// The one way to change what the theme browser shows. On another page the address just waits, and
// a later call replaces it, so the last one wins.
void TNeoTov::NavigateThemeBrowser(const std::string& path) {
    // Recorded before the hook is asked, since PreviewProjectTheme and MnDeleteTemplateClick
    // compare with this address in either case.
    FThemeAddress = path;
    if (ThemeBrowserHook) {
        ThemeBrowserHook(path);
        return;
    }
    // The browser view is made when the page is first shown.
    FThemeBrowserPending = true;
    if (FCurrentPage == pgTheme) EnsureThemeBrowser();
}

// Can be called at any time: without a waiting address it returns at once. The view is made on the
// first real call and used again after that.
void TNeoTov::EnsureThemeBrowser() {
    if (!FThemeBrowserPending || ThemeBrowserHook) return;
    FThemeBrowserPending = false;
    if (!WWWTheme) {
        // Making the view takes the window's activation and focus; they are given back.
        QPointer<QWidget> focus = QApplication::focusWidget();
        const bool active = isActiveWindow();
        // The handler runs after this method has returned, so it holds copies. The guarded pointer
        // turns null if the focused widget is destroyed meanwhile, and a window that was not
        // active before is not brought to the front.
        const auto giveBack = [this, focus, active] {
            if (!active) return;
            activateWindow();
            if (focus) focus->setFocus();
        };
        // The first timer fires as soon as the event loop runs again, the second catches an
        // activation that comes late. With this window as their context, neither fires after it is
        // destroyed.
        QTimer::singleShot(0, this, giveBack);
        QTimer::singleShot(200, this, giveBack);
        WWWTheme = new TWebView(PnlWWWTheme);
        WWWTheme->setFocusPolicy(Qt::ClickFocus);
        WWWTheme->setObjectName("WWWTheme");
        // The view is placed by hand below the arrow bar. For a panel 20 pixels high the height
        // would be -10, so it is held at 0.
        const auto place = [this](TObject*) {
            if (WWWTheme) WWWTheme->setGeometry(0, 30, PnlWWWTheme->Width(), std::max(0, PnlWWWTheme->Height() - 30));
        };
        PnlWWWTheme->OnResize = place;
        // Called once by hand, because the panel may already have its final size and then no
        // resize would follow.
        place(nullptr);
        WWWTheme->show();
    }
    // Set again before each navigation, since the user theme folder can change while the view
    // exists.
    WWWTheme->SetServedFolders({FSettings.Folders.ThemeFolder, FSettings.Form.UserThemeDir});
    WWWTheme->Navigate(FThemeAddress);
}

// Applies a theme chosen in the list: preview, settings, then the page's controls. The settings
// must be read before ShowProjectSettings, which shows what the record holds at that moment.
void TNeoTov::ThemeLSPictSelect(const std::string& folder, const std::string& file) {
    const std::string path = IncludeTrailingPathDelimiter(folder) + file;
    PreviewThemeMovie(path);
    FSettings.ReadPrefFile(path, pmTheme);
    ShowProjectSettings();
    std::string base, ext;
    SplitFileName(file, base, ext);
    // The description has just been read from the theme's settings; without one, a theme "sky.jpg"
    // is reported as "sky".
    SetStatusText(1, -1, FSettings.Project.Description.empty() ? base : FSettings.Project.Description);
    // The names are stored last, so they stand whatever ReadPrefFile has put into the settings.
    FSettings.Tov.ThemeFile = file;
    FSettings.Project.PrjThemeFile = file;
}

// A sender without a negative tag, or one that is no component, means forward.
void TNeoTov::MtNextClick(TObject* Sender) {
    auto* c = dynamic_cast<TComponent*>(Sender);
    FThemeThumbs->List().SelectNextPict(c && c->Tag < 0 ? -1 : 1);
}

// The controls.

void TNeoTov::ThemeTabTabSelect(TObject*, int tab) {
    // Called from the program: the tab control follows and calls again.
    if (ThemeTab->ItemIndex() != tab) {
        ThemeTab->SetItemIndex(tab);
        return;
    }
    for (int i = 0; i < 4; ++i) FThemePanels[i]->SetVisible(i == tab);
    if (tab == 2) {
        // With style 6 there are only thumbnails, so the sample shows how they appear; the other
        // styles show the change from picture to picture.
        if (DLSWFStyleById->ItemIndex() == 6)
            RdThumbStyleClick(RdThumbStyle);
        else
            SlideEffectClick(SlideEffect);
    } else {
        // The effect tab may have left a sample movie in the browser, so the other tabs bring back
        // the project's theme.
        PreviewProjectTheme();
    }
}

// Style 6 shows thumbnails only and has no use for a photo size; style 5 shows pictures only and
// has no thumbnail layout.
void TNeoTov::DLSWFStyleByIdChange(TObject*) {
    const int style = DLSWFStyleById->ItemIndex();
    PhotoSize->SetEnabled(style != 6);
    ThumbSize->SetEnabled(true);
    ColRow->SetEnabled(style != 5);
    // No selection is -1, which would be stored as 65535.
    if (style >= 0) FSettings.Project.SWFStyleById = static_cast<uint16_t>(style);
}

// Stores the effect, plays its sample and sets the state of the fade controls. ShowProjectSettings
// calls it for the last of these with FNoPreview set.
void TNeoTov::SlideEffectClick(TObject*) {
    const int effect = SlideEffect->ItemIndex();
    if (effect < 0) return;
    FSettings.Project.SlideEffect = static_cast<uint16_t>(effect);
    if (!FNoPreview) PreviewThemeMovie(FSettings.Folders.ThemeFolder + DFormat("effect%d.swf", effect));
    // Effect 1 is the fade and 7 the random choice; for the others the fade speed controls are
    // disabled.
    const bool fades = effect == 1 || effect == 7;
    for (TControl* c : std::initializer_list<TControl*>{LBFadeSpeed0, LBFadeSpeed1, LBFadeSpeed2, LInvFadeSpeed})
        c->SetEnabled(fades);
}

// The counterpart of SlideEffectClick for the thumbnails. It has no dependent controls, so it
// stores the style and plays the sample.
void TNeoTov::RdThumbStyleClick(TObject*) {
    const int style = RdThumbStyle->ItemIndex();
    if (style < 0) return;
    FSettings.Project.ThumbStyle = static_cast<uint16_t>(style);
    if (!FNoPreview) PreviewThemeMovie(FSettings.Folders.ThemeFolder + DFormat("thumbstyle%d.swf", style));
}

// The slider runs against the stored value: position 0 stores 40 and position 30 stores 10.
void TNeoTov::LInvFadeSpeedChange(TObject*) {
    FSettings.Project.FadeSpeed = static_cast<uint16_t>(40 - LInvFadeSpeed->Position());
}

void TNeoTov::DLColorStageMouseUp(TObject* Sender) {
    // The order must match the table in BuildThemeControls, because the tag of a pick icon is the
    // index here.
    TMacShape* swatches[] = {DLColorStage, DlColorShadow, DLColorText, DLColorNumMenu};
    TMacShape* shape = dynamic_cast<TMacShape*>(Sender);
    if (!shape) {
        // A pick icon: the colour comes from a picture.
        auto* icon = dynamic_cast<TComponent*>(Sender);
        if (!icon || icon->Tag < 0 || icon->Tag > 3) return;
        TColor colour = swatches[icon->Tag]->Brush().Color();
        // Cancelling leaves before the swatch or the settings are touched.
        if (!PickColourFromPicture(colour)) return;
        shape = swatches[icon->Tag];
        shape->Brush().SetColor(colour);
        shape->Invalidate();
    } else {
        TColorPickerDialog picker(this);
        picker.SetLanguage(static_cast<uint8_t>(FSettings.Tov.Language));
        if (!picker.ExecuteForShape(shape)) return;
    }
    // The title has no colour field of its own. The colour is part of the font text, so that text
    // is taken apart, changed and put together again, which keeps the font's name, size and style.
    if (shape == DLColorText) {
        TFontSpec font;
        TextToFont(FSettings.Project.TitleFontAttr, font);
        font.Color = shape->Brush().Color();
        FSettings.Project.TitleFontAttr = FontToText(font);
        EdTitle->Font().SetColor(font.Color);
    }
    StoreColours();
    // Needed for the stage colour as well as for the title's, since the background of the title
    // edit depends on both.
    ShowTitleColour();
}

// Takes the brushes of the swatches as the source, so they must be up to date before the call. The
// title colour is left out because it lives in TitleFontAttr.
void TNeoTov::StoreColours() {
    TIniProject& p = FSettings.Project;
    p.ColorStage = DLColorStage->Brush().Color();
    p.ColorShadow = DlColorShadow->Brush().Color();
    p.ColorNumMenu = DLColorNumMenu->Brush().Color();
}

// Reads the record and not the swatches, so the font text and ColorStage have to be stored first.
void TNeoTov::ShowTitleColour() {
    TFontSpec font;
    TextToFont(FSettings.Project.TitleFontAttr, font);
    DLColorText->Brush().SetColor(font.Color);
    DLColorText->Invalidate();
    EdTitle->SetColor(EnsureDistinctColor(font.Color, FSettings.Project.ColorStage));
}

// The dialog works on its own sample, and the project changes only after it was confirmed. The
// stage colour is passed along with the font.
void TNeoTov::BtFontClick(TObject*) {
    if (!FTovSetFont) return;
    TIniProject& p = FSettings.Project;
    FTovSetFont->SetFromFontText(p.TitleFontAttr, p.ColorStage);
    RunModal(*FTovSetFont);
    if (!FTovSetFont->Confirmed) return;
    p.TitleFontAttr = FTovSetFont->SampleFontText();
    ShowProjectSettings();
}

void TNeoTov::BtStdFontClick(TObject*) {
    TIniTov& t = FSettings.Tov;
    // The question names the standard title and font that are about to be replaced, so it has to
    // come before the assignments.
    if (!ConfirmMessage(this, 88, t.StdTitle + " : Font=" + FontTextToCaption(t.StdFontAttr))) return;
    t.StdFontAttr = FSettings.Project.TitleFontAttr;
    t.StdTitle = EdTitle->Text();
    FSettings.Project.FlashTitle = t.StdTitle;
}

void TNeoTov::BtStdPrjSettingClick(TObject*) {
    if (!ConfirmMessage(this, 89, "")) return;
    FSettings.ReadPrefFile("", pmProject);
    // ReadPrefFile changes the record alone; the controls follow here.
    ShowProjectSettings();
}

void TNeoTov::LbHelpClick(TObject*) { ShellOpenFile(FSettings.Folders.HelpFolder + "jump/goautocrop.html"); }

// User themes.

void TNeoTov::PrepareThemeBuilder() {
    // The builder is set up once and used again for later themes. What is chosen below, such as
    // the file for the language, therefore keeps the state of the first call.
    if (FThemeBuilder) return;
    FThemeBuilder = std::make_unique<TFlashFrame>();
    TFlashFrame& f = *FThemeBuilder;
    f.ActionScript = LoadResourceLines("FRAMEWORK_AS");
    f.RscFolder = FSettings.Folders.ProgramFolder + "rsc/";
    f.SetURLFile(f.RscFolder + (FSettings.Tov.Language == 0 ? "swfurlj.html" : "swfurle.html"));
    f.SetSecurityFile(UserTrustFile());
    FThemeClassPack = std::make_unique<TNeoASPack>();
    // The builder gets a plain pointer, so FThemeClassPack has to stay alive as long as the
    // builder uses it.
    f.ASPack = FThemeClassPack.get();
    f.ExtractClassPath(FSettings.Folders.DataFolder, false);
}

// Makes a theme from the open project, which needs at least one picture. What the theme window
// needs is handed over in one TThemeSource, including callbacks for the steps that this window has
// to do itself.
void TNeoTov::MnMakeTemplateClick(TObject*) {
    if (FPhotoLS->PictureCount() == 0) {
        ShowMessageText(this, 38, "");
        return;
    }
    PrepareThemeBuilder();
    if (!FTovTheme) {
        // Made on first use: its browser view is costly to start.
        FTovTheme = new TTovTheme(this);
        ApplySkinTo(FTovTheme);
        ApplyFormLanguage(FTovTheme);
    }
    TThemeSource source;
    // The settings, the builder and the picture table are passed by address. The window works on
    // the originals, and they must not be replaced while it is open.
    source.Settings = &FSettings;
    source.MainBuilder = FThemeBuilder.get();
    source.ProjectList = &FProjectThumbs->List().Doc().Table;
    source.ListName = FPhotoLS->ListName();
    source.ProgramThemeDir = FSettings.Folders.ThemeFolder;
    source.UserThemeDir = IncludeTrailingPathDelimiter(FSettings.Form.UserThemeDir);
    source.HelpDir = FSettings.Folders.HelpFolder;
    TMyPList& list = FThemeThumbs->List();
    for (const auto& p : list.Doc().Table.Picts) source.ThemeList.push_back(list.GetPictPath(p.get()));
    source.SetFlashParams = [this](TFlashFrame& f) { SetFlashParams(f); };
    source.AddThemeToList = [this](const std::string& snapshot) { AddThemeToList(snapshot); };
    source.ShowThemePage = [this] { SetPage(pgTheme); };
    source.Ask = [this](const std::string& text) { return ConfirmMessage(this, -1, text); };
    source.Say = [this](const std::string& text) { ShowMessageText(this, -1, text); };
    source.OpenHelp = [this](const std::string& path) { ShellOpenFile(path); };
    // The folder is created before the window opens, so a first theme has a place to go.
    ForceFolder(source.UserThemeDir);
    FTovTheme->PrepareTheme(source);
    RunModal(*FTovTheme);
}

// Turns the last movie into a theme by putting its settings and a picture beside it under the same
// base name. Without a movie file there is nothing to attach them to.
void TNeoTov::BtSaveSWFAsThemeClick(TObject*) {
    const std::string movie = FFlashFrame1->SWFFileName;
    if (movie.empty() || !IsFile(movie)) return;
    // Written before the snapshot is tried, so the settings are stored even if no picture can be
    // made.
    FSettings.WritePrefFile(movie, pmTheme);
    // The movie browser's area less 2 pixels on each side, fitted into the theme picture's size.
    std::unique_ptr<TDibBitmap> shot = WWWFlash ? WWWFlash->Snapshot() : nullptr;
    // Two pixels go on each side, so a size of 4 or less would leave nothing; 5 leaves a single
    // pixel.
    if (!shot || shot->Width() <= 4 || shot->Height() <= 4) return;
    // A snapshot of 404x304 gives an inner picture of 400x300.
    const std::unique_ptr<TDibBitmap> inner =
        CopyBitmapRectToNew(shot.get(), TRect{2, 2, shot->Width() - 2, shot->Height() - 2});
    const std::unique_ptr<TDibBitmap> fitted =
        inner ? FitBitmapToBox(inner.get(), FSettings.Tov.ThemeImgWd, FSettings.Tov.ThemeImgHt, true) : nullptr;
    if (!fitted) return;
    if (FMyDebug) FMyDebug->MyPBase1->AssignBitmap(fitted.get());
    TrySaveBitmapJpeg(WithExtension(movie, ".jpg"), fitted.get(), FSettings.Tov.ThemeQuality);
}

// Moves the files of one theme to the trash and stops at the first failure. Files moved before
// that stay in the trash, and a missing file is no failure, since a theme need not have all four.
bool TNeoTov::ThemeLSDeleteFile(const std::string& path) {
    // The picture goes last: a theme whose other files stay keeps its entry and its picture.
    for (const char* ext : {".swf", ".pref", ".html", ".jpg"}) {
        const std::string file = WithExtension(path, ext);
        if (IsFile(file) && !RecycleFile(file, this)) return false;
    }
    return true;
}

// Works in three steps: sort out which selected themes may go, ask, then move the files and drop
// the entries. The selection marks carry the result, because the list finally removes whatever is
// still selected.
void TNeoTov::MnDeleteTemplateClick(TObject*) {
    // The browser address usually names a movie while the entries are pictures, so it is given the
    // picture's extension to be comparable.
    const std::string previewed = GetLastPathName(WithExtension(FThemeAddress, ".jpg"));
    TMyPList& list = FThemeThumbs->List();
    const std::string user = IncludeTrailingPathDelimiter(FSettings.Form.UserThemeDir);
    // Plain pointers to entries that the list owns. They are good until DeleteSelectedAndSelect,
    // which is why the entries are removed after the last use.
    std::vector<TPictInfo*> doomed;
    bool previewedAmong = false;
    std::string names;
    for (const auto& p : list.Doc().Table.Picts) {
        if (!p->Selected) continue;
        const std::string path = list.GetPictPath(p.get());
        // Only themes in the user folder can be deleted. Both sides end with a delimiter, so the
        // texts can be compared directly.
        if (IncludeTrailingPathDelimiter(list.Data().GetDir(p->DirIndex)) == user) {
            doomed.push_back(p.get());
            previewedAmong = previewedAmong || p->FileName == previewed;
            std::string base, ext;
            SplitFileName(p->FileName, base, ext);
            names += (names.empty() ? "" : ", ") + base;
        } else {
            // A program theme loses its mark here; otherwise it would be removed from the list
            // along with the user's themes.
            p->Selected = 0;
        }
    }
    list.RedrawCells();
    if (doomed.empty()) {
        ShowMessageText(this, 68, "");
        return;
    }
    if (!ConfirmMessage(this, 67, names)) return;
    // The browser leaves the movie before its files are moved, and before the entry disappears.
    if (previewedAmong) NavigateThemeBrowser(FSettings.Folders.ThemeFolder + "blank.html");
    std::string failed;
    for (TPictInfo* p : doomed) {
        const std::string path = list.GetPictPath(p);
        if (ThemeLSDeleteFile(path)) continue;
        // It stays in the list.
        p->Selected = 0;
        failed += (failed.empty() ? "" : "\n") + path;
    }
    // If no theme could be moved, no mark is left and the saved list needs no change.
    if (list.SelectedCount() > 0) {
        list.DeleteSelectedAndSelect(true);
        list.Data().SaveList();
    }
    if (!failed.empty())
        ShowMessageText(this, -1,
                        UILanguage() == 0 ? "次のひな型をごみ箱に移動できませんでした:\n" + failed
                                          : "Could not move these themes to the trash:\n" + failed);
}

// Cancelling gives an empty folder name and leaves the setting and the list as they are.
void TNeoTov::MnUserThemeDirClick(TObject*) {
    const std::string start = FSettings.Form.UserThemeDir;
    std::string chosen;
    if (ChooseUserThemeFolder) {
        chosen = ChooseUserThemeFolder(start);
    } else {
        TSelectFolder dialog;
        dialog.InitialFolder = start;
        if (dialog.Execute()) chosen = dialog.Folder;
    }
    if (chosen.empty()) return;
    FSettings.Form.UserThemeDir = IncludeTrailingPathDelimiter(chosen);
    // The rebuild is forced, because FillThemeList compares only the program's theme folder with
    // the saved list and would not notice a new user folder.
    FillThemeList(true);
}

// Modal windows of this page open through here, so a function set in ShowModalForm can take the
// place of the real dialog loop.
void TNeoTov::RunModal(TForm& form) {
    if (ShowModalForm)
        ShowModalForm(form);
    else
        form.ShowModal();
}
