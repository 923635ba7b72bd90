#pragma once
// TThemePage: page 1 of the main window, "2. ひな形選択": the theme list with its previews in the
// theme browser, the project's movie settings under the theme tab, the size boxes and the user
// themes. Its controls belong to the window.
#include <memory>
#include <string>
#include <vector>

#include "app/PageFaces.h"
#include "app/ThumbListHost.h"
#include "app/core/FlashParams.h"
#include "platform/vcl/Controls.h"

class QLabel;
class TBitmap;
class TComboBox;
class TDibBitmap;
class TEdit;
class TFlashFrame;
class TLabel;
class TMacCheck;
class TMacIcon;
class TMacShape;
class TMacSlider;
class TMenuItem;
class TMWinTab;
class TMyPanel;
class TQuickPanel;
class TNeoASPack;
class TPageHost;
class TForm;
class TTovForms;
class TPanel;
class TPListThumbs;
class TRadioGroup;
class TSizeComboBox;
class TTovSettings;
class TTovTheme;
class TTrackBar;
class TWebView;

class TThemePage : public IMovieSettings {
public:
    // The controls go on page, owned by the host's form. project: the pictures page's project list,
    // which the movie values and the user themes are made from.
    TThemePage(TPageHost& host, TTovForms& forms, TPanel& page, TPListThumbs& project);
    ~TThemePage();
    void Build();

    IThumbList& ThemeList() { return *FThemeLS; }
    TPListThumbs& ThemeThumbs() { return *FThemeThumbs; }
    // The address the theme browser was sent to last.
    const std::string& ThemeBrowserAddress() const { return FThemeAddress; }
    TTovTheme* ThemeMaker() { return FTovTheme; }
    // The picture of the page's pick icons (the background's first).
    const TDibBitmap* PickPicture() const;

    // The theme list and its previews.
    void FillThemeList(bool force);
    void SortThemeList();
    // Adds (or refreshes) the theme of that file name (any extension) and makes it current.
    void AddThemeToList(const std::string& name);
    void SelectCurrentTheme();
    void PreviewThemeMovie(const std::string& path);
    void PreviewProjectTheme();
    void ThemeLSPictSelect(const std::string& folder, const std::string& file);
    void MtNextClick(TObject* Sender);
    // The page is shown: the theme browser plays its preview aloud.
    void EnsureThemeBrowser();
    // The page is left: the preview goes on without sound.
    void MuteThemeBrowser();
    TWebView* ThemeBrowser() const { return WWWTheme; }
    // Whether the theme list holds a user theme folder beside the program's.
    bool HasUserThemeFolder() const;
    // Deleting needs the page shown and a user theme folder listed beside the program's.
    void EnableDeleteTemplate(bool pageShown);

    // The theme list's size slider, in a strip along the foot of the settings panel.
    void LThemeSizeChange(TObject* Sender);
    void ThemeTopSubResize(TObject* Sender);
    // The slider takes the stored size, and the theme list with it.
    void ShowThemeSize();
    // The page was resized: the theme list leaves room below it.
    void PnlTheme0Resize(TObject* Sender);

    // The project's settings in the page's controls.
    void ThemeTabTabSelect(TObject* Sender, int tab);
    void DLSWFStyleByIdChange(TObject* Sender);
    void SlideEffectClick(TObject* Sender);
    void RdThumbStyleClick(TObject* Sender);
    void LInvFadeSpeedChange(TObject* Sender);
    void DLSlideIntervalChange(TObject* Sender);
    void DLAutoPlayClick(TObject* Sender);
    void ChUseMusicClick(TObject* Sender);
    void ChShowAllClick(TObject* Sender);
    void ChOverFitPhotoClick(TObject* Sender);
    void ChTitleOnClick(TObject* Sender);
    void EdTitleChange(TObject* Sender);
    // The size boxes checked as they lose the focus.
    void PhotoSizeExit(TObject* Sender);
    void ThumbSizeExit(TObject* Sender);
    void ColRowExit(TObject* Sender);
    void DLColorStageMouseUp(TObject* Sender);
    // The pick icons (Tag 0 stage, 1 shadow, 2 title, 3 number menu).
    void PickBgClick(TObject* Sender) { DLColorStageMouseUp(Sender); }
    void BtFontClick(TObject* Sender);
    void BtStdFontClick(TObject* Sender);
    void BtStdPrjSettingClick(TObject* Sender);
    void BtFlashPrefClick(TObject* Sender);
    void BtMusicPrefClick(TObject* Sender);
    void LbHelpClick(TObject* Sender);
    // The project record shown in the page's controls, without previews.
    void ShowProjectSettings();
    // Whether the three size boxes hold valid sizes; the first that does not says so.
    bool ValidateSizes();
    // What the movie build reads off the page's controls.
    TMovieFormValues MovieFormValues();
    // The builder's options from the records and the page's controls, the music list with them
    // (the movie page's builder and the theme maker's).
    void SetFlashParams(TFlashFrame& frame) override;

    // User themes.
    void MnMakeTemplateClick(TObject* Sender) override;
    void MnDeleteTemplateClick(TObject* Sender);
    void MnUserThemeDirClick(TObject* Sender);
    // Moves a theme's picture, .pref, .swf and page to the trash; false when one of them stays.
    bool ThemeLSDeleteFile(const std::string& path);

private:
    void ThemeLSNeoDragStart(TObject* Sender, const TDibBitmap& bmp, TPoint APos);
    void ThemeLSNeoDragMove(TObject* Sender, TPoint APos);
    void ThemeLSNeoDragEnd(TObject* Sender, TPoint APos, const std::vector<std::string>& LSFiles, bool& Handled);
    // The page's rows of the window's menus.
    void AddCommands();
    void BuildControls();
    void BuildThemeSizeSlider();
    void NavigateThemeBrowser(const std::string& path);
    void BuildThemeBrowser();
    void ShowTitleColour();
    void StoreColours();
    void PrepareThemeBuilder();

    TPageHost& FHost;
    TTovForms& FForms;
    // The window the page's controls and menu rows belong to.
    TForm& FWindow;
    TPanel& FPage;
    TTovSettings& FSettings;
    TPListThumbs& FProject;
    // The builder keeps a pointer to this list.
    std::vector<std::string> FMusicFiles;
    TMenuItem* MnDeleteTemplate = nullptr;
    std::vector<std::unique_ptr<TBitmap>> FIcons;
    const TBitmap* FPickPicture = nullptr;
    std::unique_ptr<TPListThumbs> FThemeThumbs;
    IThumbList* FThemeLS = nullptr;
    std::string FThemeAddress;
    // Set while the record is shown in the controls: the preview handlers only store.
    bool FNoPreview = false;
    std::unique_ptr<TFlashFrame> FThemeBuilder;
    std::unique_ptr<TNeoASPack> FThemeClassPack;
    TTovTheme* FTovTheme = nullptr;

    TPanel *PnlTheme1 = nullptr, *PnlThemeTop = nullptr, *PnlWWWTheme = nullptr;
    // The holder of the settings panels: the shown panel takes its shaded base as background.
    TQuickPanel* ThemeTopSub = nullptr;
    TMyPanel* FThemePanels[4] = {};
    TWebView* WWWTheme = nullptr;
    QLabel* FPreviewCover = nullptr;
    TMWinTab* ThemeTab = nullptr;
    TComboBox *DLSWFStyleById = nullptr, *DLSlideInterval = nullptr;
    TSizeComboBox *PhotoSize = nullptr, *ThumbSize = nullptr, *ColRow = nullptr;
    TRadioGroup *SlideEffect = nullptr, *RdThumbStyle = nullptr;
    TTrackBar* LInvFadeSpeed = nullptr;
    TLabel *LBFadeSpeed0 = nullptr, *LBFadeSpeed1 = nullptr, *LBFadeSpeed2 = nullptr;
    TMacCheck *ChTitleOn = nullptr, *ChShowAll = nullptr, *ChOverFitPhoto = nullptr, *DLAutoPlay = nullptr,
              *ChUseMusic = nullptr, *ChMaskArea = nullptr;
    TEdit* EdTitle = nullptr;
    TMacShape *DLColorStage = nullptr, *DlColorShadow = nullptr, *DLColorText = nullptr, *DLColorNumMenu = nullptr;
    TMacIcon *MtNext = nullptr, *MtPrev = nullptr;
    TPanel* PnlThemeSize = nullptr;
    TMacSlider* LThemeSize = nullptr;
};
