#pragma once
// TPublishPage: page 2 of the main window, "3. フラッシュ作成": the output folder and movie name,
// making the movie with the builder inside the publishing window, and the browser view that plays
// what was made. Its controls belong to the window.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/PageFaces.h"
#include "platform/vcl/Controls.h"

class TBitmap;
class TDibBitmap;
class TSelectFolder;
class TEdit;
class TFlashFrame;
class TMacButton;
class TMacCheck;
class TMacIcon;
class TMenuItem;
class TNeoASPack;
class TNeoPBase;
class TPageHost;
class TForm;
class TPanel;
class TTovForms;
class TTovPublish;
class TTovSettings;
class TWebView;

class TPublishPage {
public:
    // The controls go on page, owned by the host's form; photos: the pictures page, whose project
    // list the movie is made from and whose pre-read waits while it is made; themes: the theme
    // page, whose settings the builder takes and which makes the project a user theme.
    TPublishPage(TPageHost& host, TTovForms& forms, TPanel& page, IProjectPictures& photos, IMovieSettings& themes);
    ~TPublishPage();
    void Build();
    // The builder with its resource folder, sounds, class pack and progress reports.
    void SetUpBuilder();
    // The settings read anew (the preferences' defaults) in the page's checks and the builder.
    void ShowStoredSettings();

    void BtFlashClick(TObject* Sender);
    bool CheckOutputName();
    // The builder given the project's list, as a resize pass needs it.
    void PrepareResizePass();
    bool ResizeProjectPictures();
    bool BuildMovie();
    void ShowMovieBrowser(bool on);
    // The builder's events: the resize pass's progress and preview, the movie's saving progress.
    void FlashFrame1ResizeImage(TFlashFrame* Sender, int ct, int total, const TDibBitmap* photo,
                                const TDibBitmap* thumb, bool& AStop);
    void FlashFrame1FlashSaveImage(TFlashFrame* Sender, int ct, int total);
    // The parameter panel keeps its width rule and stays centred in its holder.
    void PubSubquickResize(TObject* Sender);
    void MtOutFolderClick(TObject* Sender);
    void MnOpenOutDirClick(TObject* Sender);
    void BtCheckWWWClick(TObject* Sender);
    void EdSWFFileDblClick(TObject* Sender);
    // The project's movie name and output folder in the edits.
    void ShowProjectOutput();
    // The force-resize setting and its check box.
    void SetForceResize(bool on);
    void FocusMakeButton();
    // The developer menu's template mode: a movie made is a theme's template (no name check, no
    // overwrite question).
    bool TemplateMode() const;
    void SetTemplateMode(bool on);
    // The movie browser shows the blank page of the theme folder: a movie playing there stops.
    void ShowBlankPage();
    // The made movie stored as a theme: its settings file and a snapshot of the movie browser beside it.
    void BtSaveSWFAsThemeClick(TObject* Sender);

    TFlashFrame& FlashFrame1() { return *FFlashFrame1; }
    // The output folder's chooser.
    std::unique_ptr<TSelectFolder> SelOutDir;
    TTovPublish* PublishForm() const { return FTovPublish; }
    // The movie's browser view.
    TWebView* MovieBrowser() const { return WWWFlash; }
    TWebView& EnsureMovieBrowser();
    TNeoPBase* MoviePreview() const { return NeoPBase1; }
    // The browser view has drawn the movie of the last build.
    bool MovieStarted() const { return FMovieStarted; }

private:
    // The page's rows of the window's menus.
    void AddCommands();
    // A test movie of the builder, played in the movie browser.
    void PlayTestMovie(const std::string& fileName);
    void ReportPublishFailure();
    bool OpenFolderInFileManager(const std::string& folder);

    TPageHost& FHost;
    TTovForms& FForms;
    // The window the page's controls belong to.
    TForm& FWindow;
    TPanel& FPage;
    TTovSettings& FSettings;
    IProjectPictures& FPhotos;
    IMovieSettings& FThemes;
    std::vector<std::unique_ptr<TBitmap>> FIcons;
    std::unique_ptr<TFlashFrame> FFlashFrame1;
    std::unique_ptr<TNeoASPack> FASPack;
    TMenuItem* MnTemplateMode = nullptr;
    TTovPublish* FTovPublish = nullptr;
    // After a build: the preview covers the view until the movie has started.
    bool FPreviewUntilStarted = false, FMovieStarted = false;
    void EndMoviePreview();
    // When the resize pass last drew a picture into the preview (none yet: the epoch).
    std::chrono::steady_clock::time_point FPreviewDrawn;

    TEdit *EdOutFolder = nullptr, *EdSWFFile = nullptr;
    TMacCheck *ChForceResize = nullptr, *ChOpenPrjDir = nullptr;
    TMacButton *BtFlash = nullptr, *BtOpenOutFolder = nullptr, *BtCheckWWW = nullptr, *BtMakeTemplate = nullptr;
    TMacIcon* MtOutFolder = nullptr;
    TPanel *PubSubquick = nullptr, *MakeSWFPnl = nullptr;
    TPanel* PnlWWWFlash = nullptr;
    TWebView* WWWFlash = nullptr;
    TNeoPBase* NeoPBase1 = nullptr;
};
