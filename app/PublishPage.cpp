// Page 3 of the main window: making the movie with the builder inside the publishing window, the
// output folder and movie name, and the browser view that plays what was made.
#include "app/PublishPage.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <filesystem>

#include "app/DialogControls.h"
#include "app/MyDebug.h"
#include "app/NeoTovHooks.h"
#include "app/PListThumbs.h"
#include "app/PageHost.h"
#include "app/ToolIcons.h"
#include "app/TovForms.h"
#include "app/TovPublish.h"
#include "app/TovTheme.h"
#include "app/core/FlashParams.h"
#include "app/core/MovieFileName.h"
#include "app/core/PublishMessages.h"
#include "app/core/TovSettings.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/Paths.h"
#include "base/core/Resources.h"
#include "base/qt/SelectFolder.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/ShadowLabel.h"
#include "gallery/ClassPack.h"
#include "gallery/FlashFrame.h"
#include "gallery/GalleryPage.h"
#include "imaging/core/DibBitmap.h"
#include "imaging/core/PictureSave.h"
#include "picturelist/qt/MyPList.h"
#include "pictureview/qt/NeoPBase.h"
#include "platform/os/Shell.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/web/BrowserLaunch.h"
#include "platform/web/LocalServer.h"
#include "platform/web/WebView.h"

namespace fs = std::filesystem;

TPublishPage::TPublishPage(TPageHost& host, TTovForms& forms, TPanel& page, IProjectPictures& photos,
                           IMovieSettings& themes)
    : FHost(host),
      FForms(forms),
      FWindow(host.Form()),
      FPage(page),
      FSettings(host.Settings()),
      FPhotos(photos),
      FThemes(themes) {
    SelOutDir = std::make_unique<TSelectFolder>();
    SelOutDir->Options = TSelectFolderOptions{sfoUseNewStyle, sfoUseInitialFolder};
}

TPublishPage::~TPublishPage() {
    // The movie view goes with the page (the window's controls outlive it): the engine reports to
    // the view until the view is gone, and its reports reach this page.
    if (PnlWWWFlash) PnlWWWFlash->OnResize = nullptr;
    delete WWWFlash;
}

void TPublishPage::AddCommands() {
    FHost.AddCommand("MnFile", "N4", "MnOpenOutDir", "プロジェクトのフォルダを開く", "Ctrl+L",
                     [this](TObject* s) { MnOpenOutDirClick(s); });
    FHost.AddCommand("MnTester", "PhotoLSVert", "Viewer1", "ブランク頁を表示", "",
                     [this](TObject*) { ShowBlankPage(); });
    // The builder's two test movies, played in the movie browser.
    FHost.AddCommand("MnTester", "MnInitShellDB", "MnBlurTest", "BlurFilterScript", "", [this](TObject*) {
        FFlashFrame1->OnOpenMovie = [this](TFlashFrame*, const std::string& file) { PlayTestMovie(file); };
        FFlashFrame1->MakeTestMovie("blur.swf", "res/blur.as");
    });
    FHost.AddCommand("MnTester", "MnInitShellDB", "MnMaskTransit", "マスクで推移", "", [this](TObject*) {
        FFlashFrame1->OnOpenMovie = [this](TFlashFrame*, const std::string& file) { PlayTestMovie(file); };
        FFlashFrame1->MakeMaskTestMovie("mask.swf", "res/mask.as");
    });
    FHost.AddCommand("MnTester", "MnOpenPrjPref", "BtSaveSWFAsTheme", "テーマとしてSWFを保存", "",
                     [this](TObject* s) { BtSaveSWFAsThemeClick(s); });
    // No handler: its check mark is read when a movie is made.
    MnTemplateMode =
        FHost.AddCommand("MnTester", "BtSaveSWFAsTheme", "MnTemplateMode", "ひな形作成モード切替", "", nullptr);
}

bool TPublishPage::TemplateMode() const { return MnTemplateMode->Checked(); }

void TPublishPage::SetTemplateMode(bool on) { MnTemplateMode->SetChecked(on); }

void TPublishPage::PlayTestMovie(const std::string& fileName) {
    // The movie plays where a made movie plays: page 3's browser.
    const std::string movie = fs::absolute(fileName).lexically_normal().string();
    FHost.SetPage(pgPublish);
    TWebView& view = EnsureMovieBrowser();
    view.AddServedFolder(IncludeTrailingPathDelimiter(GetParentFolder(movie)));
    view.Navigate(movie);
}

void TPublishPage::Build() {
    AddCommands();
    TPanel* page = &FPage;
    auto* holder = PlaceControl<TPanel>(&FWindow, page, "PubSubquick", Bounds(0, 0, 0, 112));
    holder->SetAlign(alTop);
    holder->SetBevelOuter(bvNone);
    holder->SetColor(RGB(222, 228, 238));
    auto* params = PlaceControl<TPanel>(&FWindow, holder, "MakeSWFPnl", Bounds(0, 4, 710, 104));
    params->SetBevelOuter(bvNone);
    params->SetColor(RGB(222, 228, 238));
    PubSubquick = holder;
    MakeSWFPnl = params;
    holder->OnResize = [this](TObject* s) { PubSubquickResize(s); };

    PlaceMacLabel(&FWindow, params, "LbOutFolder", Bounds(8, 10, 100, 18), "出力先", "Output folder");
    EdOutFolder = PlaceControl<TEdit>(&FWindow, params, "EdOutFolder", Bounds(110, 7, 300, 22));
    EdOutFolder->OnDblClick = [this](TObject* s) { MnOpenOutDirClick(s); };
    FIcons.push_back(MakeToolIcon("\u2026", RGB(64, 96, 160)));
    MtOutFolder = PlaceMacIcon(&FWindow, params, "MtOutFolder", Bounds(414, 6, 24, 24), FIcons.back().get());
    MtOutFolder->Hint_JP = "フラッシュムービーの格納フォルダ";
    MtOutFolder->Hint_US = "Folder of the movie";
    MtOutFolder->OnClick = [this](TObject* s) { MtOutFolderClick(s); };
    BtOpenOutFolder = PlaceMacButton(&FWindow, params, "BtOpenOutFolder", Bounds(442, 7, 100, 22), "開く", "Open",
                                     [this](TObject* s) { MnOpenOutDirClick(s); });

    PlaceMacLabel(&FWindow, params, "LbSWFFile", Bounds(8, 42, 100, 18), "ファイル名", "Movie name");
    EdSWFFile = PlaceControl<TEdit>(&FWindow, params, "EdSWFFile", Bounds(110, 39, 200, 22));
    EdSWFFile->OnDblClick = [this](TObject* s) { EdSWFFileDblClick(s); };
    BtFlash = PlaceMacButton(&FWindow, params, "BtFlash", Bounds(330, 36, 212, 28), "フラッシュムービーを作る",
                             "Create movie", [this](TObject* s) { BtFlashClick(s); });
    BtFlash->SetTabStop(true);
    // The project made a user theme, as the file menu's entry does.
    BtMakeTemplate = PlaceMacButton(&FWindow, params, "BtMakeTemplate", Bounds(554, 36, 150, 28), "ひな型として登録",
                                    "Save as a theme", [this](TObject* s) { FThemes.MnMakeTemplateClick(s); });

    ChForceResize = PlaceMacCheck(&FWindow, params, "ChForceResize", Bounds(8, 74, 176, 20), "新規に画像をリサイズする",
                                  "Resize images again");
    ChOpenPrjDir = PlaceMacCheck(&FWindow, params, "ChOpenPrjDir", Bounds(186, 74, 210, 20),
                                 "作成後, 出力フォルダを開く", "Open the folder when done");
    ChForceResize->SetChecked(FSettings.Form.ForceResize);
    ChOpenPrjDir->SetChecked(FSettings.Form.OpenPrjDir);
    ChForceResize->OnClick = [this](TObject*) { FSettings.Form.ForceResize = ChForceResize->Checked(); };
    ChOpenPrjDir->OnClick = [this](TObject*) { FSettings.Form.OpenPrjDir = ChOpenPrjDir->Checked(); };
    BtCheckWWW = PlaceMacButton(&FWindow, params, "BtCheckWWW", Bounds(402, 72, 140, 24), "ブラウザで確認",
                                "Check in browser", [this](TObject* s) { BtCheckWWWClick(s); });

    auto* area = PlaceControl<TPanel>(&FWindow, page, "PnlWWWFlash", Bounds(0, 0, 0, 0));
    area->SetAlign(alClient);
    area->SetBevelOuter(bvNone);
    area->SetColor(clWhite);
    PnlWWWFlash = area;
    // Made with the window: a web view added to a window already shown breaks its painting.
    EnsureMovieBrowser();
    NeoPBase1 = PlaceControl<TNeoPBase>(&FWindow, area, "NeoPBase1", Bounds(0, 0, 0, 0));
    NeoPBase1->SetAlign(alClient);
    NeoPBase1->SetVisible(false);
    area->OnResize = [this, area](TObject*) {
        if (WWWFlash) WWWFlash->setGeometry(0, 0, area->Width(), area->Height());
    };
    EdOutFolder->SetText(FSettings.Folders.DefaultOutputFolder);
}

TWebView& TPublishPage::EnsureMovieBrowser() {
    if (!WWWFlash) {
        WWWFlash = new TWebView(PnlWWWFlash->Widget());
        WWWFlash->setObjectName("WWWFlash");
        WWWFlash->setGeometry(0, 0, PnlWWWFlash->Width(), PnlWWWFlash->Height());
        WWWFlash->OnMovieStarted = [this](const std::string&) {
            FMovieStarted = true;
            EndMoviePreview();
        };
    }
    return *WWWFlash;
}

void TPublishPage::SetUpBuilder() {
    FFlashFrame1 = std::make_unique<TFlashFrame>();
    FASPack = std::make_unique<TNeoASPack>();
    TFlashFrame& f = *FFlashFrame1;
    SetBuilderFolders(FSettings.Folders.ProgramFolder, FSettings.Form, f);
    f.ASPack = FASPack.get();
    f.SetSecurityFile(UserTrustFile());
    f.OnProcessMessages = [] { QApplication::processEvents(); };
    f.OnResizeImage = [this](TFlashFrame* sender, int ct, int total, const TDibBitmap* photo, const TDibBitmap* thumb,
                             bool& stop) { FlashFrame1ResizeImage(sender, ct, total, photo, thumb, stop); };
    f.OnFlashSaveImage = [this](TFlashFrame* sender, int ct, int total) {
        FlashFrame1FlashSaveImage(sender, ct, total);
    };
    WWWFlash->AddServedFolder(FSettings.Folders.ProgramFolder);
    ChForceResize->SetChecked(FSettings.Form.ForceResize);
    ChOpenPrjDir->SetChecked(FSettings.Form.OpenPrjDir);
}

void TPublishPage::ShowStoredSettings() {
    SetForceResize(FSettings.Form.ForceResize);
    ChOpenPrjDir->SetChecked(FSettings.Form.OpenPrjDir);
    FFlashFrame1->TickSndFile = FSettings.Form.FTickSndFile;
    FFlashFrame1->SaveTmpScript = FSettings.Form.SaveTmpScript;
}

void TPublishPage::FlashFrame1ResizeImage(TFlashFrame*, int ct, int total, const TDibBitmap* photo,
                                          const TDibBitmap* thumb, bool&) {
    if (FTovPublish) FTovPublish->ShowResizeProgress(ct, total);
    if (!photo) return;
    ShowMovieBrowser(false);
    // Pictures that come faster than the eye follows are not all drawn; the last one always is.
    const auto now = std::chrono::steady_clock::now();
    if (ct < total && now - FPreviewDrawn < std::chrono::milliseconds(100)) return;
    FPreviewDrawn = now;
    // Both files are written: the thumbnail drawn over the photo changes only the preview.
    std::unique_ptr<TDibBitmap> preview = photo->Clone();
    if (thumb) thumb->Draw(*preview, 0, 0);
    NeoPBase1->AssignBitmap(preview.get());
}

void TPublishPage::FlashFrame1FlashSaveImage(TFlashFrame*, int ct, int total) {
    if (FTovPublish) FTovPublish->ShowSaveProgress(ct, total);
}

void TPublishPage::PubSubquickResize(TObject*) {
    // 710 wide (room for "Save as a theme") in a holder of at most 730, else the holder less 20,
    // at most 920; centred.
    const int holder = PubSubquick->Width();
    const int w = holder <= 730 ? 710 : std::min(holder - 20, 920);
    MakeSWFPnl->SetBounds((holder - w) / 2, 4, w, MakeSWFPnl->Height());
}

void TPublishPage::ShowMovieBrowser(bool on) {
    FPreviewUntilStarted = false;
    NeoPBase1->SetVisible(!on);
    if (on) {
        EnsureMovieBrowser().setVisible(true);
    } else if (WWWFlash && WWWFlash->isVisible()) {
        // The movie it played stops: hidden, it would still run beside the builder.
        WWWFlash->setVisible(false);
        WWWFlash->ShowBlank();
    }
}

bool TPublishPage::CheckOutputName() {
    std::string name = MovieFileName(EdSWFFile->Text());
    EdSWFFile->SetText(name);
    if (name == ".swf") {
        ShowMessageText(&FWindow, 61, "");
        return false;
    }
    TFlashFrame& f = *FFlashFrame1;
    const std::string folder = IncludeTrailingPathDelimiter(EdOutFolder->Text());
    f.FlashHeader.SetImageFolder(folder);
    f.SWFFileName = f.FlashHeader.ImageFolder() + name;
    std::error_code ec;
    if (folder == "/" || !fs::is_directory(f.FlashHeader.ImageFolder(), ec)) {
        ShowMessageText(&FWindow, 60, "");
        return false;
    }
    FSettings.Project.SWFFile = name;
    FSettings.Project.SWFDir = f.FlashHeader.ImageFolder();
    return true;
}

void TPublishPage::PrepareResizePass() { FFlashFrame1->SetPictureList(&FPhotos.ProjectThumbs().List().Doc().Table); }

bool TPublishPage::ResizeProjectPictures() {
    // The movie's script classes on disk (made once), while a pass begun at the click goes on.
    FFlashFrame1->ExtractClassPath(FSettings.Folders.DataFolder, false);
    PrepareResizePass();
    return FFlashFrame1->ResizePictures(ChForceResize->Checked(), 0);
}

bool TPublishPage::BuildMovie() {
    TFlashFrame& f = *FFlashFrame1;
    f.IsTemplate = TemplateMode();
    // The emulator expects the movie while it is written, unless it did from the click on (its
    // page was not loaded then); the file goes out when the movie is shown.
    EnsureMovieBrowser().ExpectMovie(f.SWFFileName);
    // The builder's own result and error code decide, never a file that happens to be there.
    return f.MakeFlash() && f.ErrorCode == 0;
}

void TPublishPage::ReportPublishFailure() {
    const std::string text = PublishErrorMessage(FFlashFrame1->ErrorCode, FFlashFrame1->ErrorText);
    if (!text.empty()) ShowMessageText(&FWindow, -1, text);
}

void TPublishPage::BtFlashClick(TObject*) {
    if (FPhotos.ProjectThumbs().PictureCount() == 0) {
        ShowMessageText(&FWindow, 38, "");
        FHost.FocusStepButton(pgPhoto);
        return;
    }
    if (!TemplateMode()) {
        if (!CheckOutputName()) return;
        std::error_code ec;
        if (fs::exists(FFlashFrame1->SWFFileName, ec) && !ConfirmMessage(&FWindow, 41, "")) return;
    }
    FThemes.SetFlashParams(*FFlashFrame1);
    // The folder list's pre-read decodes on this thread: it waits while the movie is made.
    FPhotos.SuspendPreReadAndHide();
    // The pictures are being made from here on, while the emulator loads and the dialog opens and
    // waits to begin; its pass takes them over.
    PrepareResizePass();
    FFlashFrame1->StartResizePictures(ChForceResize->Checked(), 0);
    // The emulator loads while the pictures are made and begins on the movie, which starts as soon
    // as it is written.
    EnsureMovieBrowser().PreparePlayer();
    WWWFlash->ExpectMovie(FFlashFrame1->SWFFileName);
    if (!FTovPublish) {
        FTovPublish = new TTovPublish(&FWindow);
        FHost.PrepareForm(*FTovPublish);
        FTovPublish->RunResizePass = [this] { return ResizeProjectPictures(); };
        FTovPublish->RunBuildPass = [this] { return BuildMovie(); };
        FTovPublish->RequestStop = [this] { FFlashFrame1->StopRequest = true; };
        FTovPublish->ReportFailure = [this] { ReportPublishFailure(); };
        FTovPublish->ProcessMessages = [] { QApplication::processEvents(); };
    }
    FTovPublish->PicturesEmbedded = FFlashFrame1->FlashHeader.ImageSavedInSWF;
    FPreviewDrawn = {};
    FTovPublish->Start(1, &FWindow);
    FHost.SetPumping(true);
    FTovPublish->ShowModal();
    FHost.SetPumping(false);
    FFlashFrame1->DiscardStartedResize();
    FPhotos.ResumePreRead();
    if (FTovPublish->Failed) {
        WWWFlash->ForgetExpectedMovie();
        return;
    }
    const std::string notes = PublishNotesMessage(FFlashFrame1->BuildNotes);
    if (!notes.empty()) ShowMessageText(&FWindow, -1, notes);
    if (FSettings.Tov.FNoSecurityPopup) FFlashFrame1->AddToTrustFile(FFlashFrame1->SWFFileName);
    ShowMovieBrowser(true);
    // The last resized picture stays in sight, over the view, until the movie's first frame is drawn.
    NeoPBase1->SetVisible(true);
    NeoPBase1->BringToFront();
    FPreviewUntilStarted = true;
    FMovieStarted = false;
    // An emulator that never reports gives the view its place after a while all the same.
    QTimer::singleShot(15000, NeoPBase1->Widget(), [this] { EndMoviePreview(); });
    WWWFlash->AddServedFolder(FFlashFrame1->FlashHeader.ImageFolder());
    WWWFlash->Navigate(FFlashFrame1->SWFFileName);
    if (ChOpenPrjDir->Checked()) MnOpenOutDirClick(nullptr);
}

void TPublishPage::EndMoviePreview() {
    if (!FPreviewUntilStarted) return;
    FPreviewUntilStarted = false;
    NeoPBase1->SetVisible(false);
}

void TPublishPage::MtOutFolderClick(TObject*) {
    std::error_code ec;
    const std::string current = EdOutFolder->Text();
    std::string folder = !current.empty() && fs::is_directory(current, ec) ? current : FSettings.Folders.DocumentFolder;
    bool chosen = false;
    if (FHost.TestHooks().RunFolderDialog) {
        chosen = FHost.TestHooks().RunFolderDialog(folder);
    } else {
        SelOutDir->InitialFolder = folder;
        chosen = SelOutDir->Execute();
        folder = SelOutDir->Folder;
    }
    if (chosen) EdOutFolder->SetText(IncludeTrailingPathDelimiter(folder));
}

bool TPublishPage::OpenFolderInFileManager(const std::string& folder) {
    FHost.TestHooks().ShellRequests.push_back(folder);
    // The folder goes to the file manager as one argument; nothing reads it as a command line.
    return FHost.TestHooks().OpenFolder ? FHost.TestHooks().OpenFolder(folder) : OpenInExplorer(folder);
}

void TPublishPage::MnOpenOutDirClick(TObject*) { OpenFolderInFileManager(EdOutFolder->Text()); }

void TPublishPage::BtCheckWWWClick(TObject*) {
    const std::string folder = IncludeTrailingPathDelimiter(EdOutFolder->Text());
    const std::string page = ChangeExt(folder + EdSWFFile->Text(), ".html");
    std::error_code ec;
    if (!fs::is_regular_file(page, ec)) {
        ShowMessageText(&FWindow, 46, page);
        return;
    }
    // Through the program's loopback server, serving the output folder only: a page opened from
    // disk may read none of the files beside it.
    const std::string address =
        TLocalServer::Instance().FolderFileAddress(folder, page).toString(QUrl::FullyEncoded).toStdString();
    FHost.TestHooks().ShellRequests.push_back(address);
    // A browser that cannot come (run as root, none installed) would fail unseen: say why.
    const TBrowserOpen opened = OpenInBrowser(address);
    if (opened != TBrowserOpen::Opened) ShowMessageText(&FWindow, -1, BrowserOpenProblem(opened, address));
}

void TPublishPage::EdSWFFileDblClick(TObject*) {
    const std::string movie = IncludeTrailingPathDelimiter(EdOutFolder->Text()) + EdSWFFile->Text();
    std::error_code ec;
    ShowMovieBrowser(true);
    // The emulator is loaded when the page is first shown, and stays for every movie after.
    WWWFlash->PreparePlayer();
    if (fs::is_regular_file(movie, ec)) {
        WWWFlash->AddServedFolder(GetParentFolder(movie));
        WWWFlash->Navigate(movie);
    } else {
        WWWFlash->ShowBlank();
    }
}

void TPublishPage::ShowProjectOutput() {
    const TIniProject& p = FSettings.Project;
    EdSWFFile->SetText(p.SWFFile);
    EdOutFolder->SetText(p.SWFDir.empty() ? FSettings.Folders.DefaultOutputFolder : p.SWFDir);
}

void TPublishPage::SetForceResize(bool on) {
    FSettings.Form.ForceResize = on;
    ChForceResize->SetChecked(on);
}

void TPublishPage::ShowBlankPage() {
    if (!WWWFlash) return;
    const std::string blank = FSettings.Folders.ThemeFolder + "blank.html";
    // A view that has shown nothing yet, or shows the blank page, plays nothing.
    const std::string shown = WWWFlash->LocationURL();
    if (shown.empty() || shown == blank) return;
    WWWFlash->AddServedFolder(FSettings.Folders.ThemeFolder);
    WWWFlash->Navigate(blank);
}

void TPublishPage::BtSaveSWFAsThemeClick(TObject*) {
    const std::string movie = FFlashFrame1->SWFFileName;
    std::error_code ec;
    if (movie.empty() || !fs::is_regular_file(movie, ec)) return;
    FSettings.WritePrefFile(movie, pmTheme);
    const std::unique_ptr<TDibBitmap> fitted =
        WWWFlash ? SnapshotPanel(*WWWFlash, FSettings.Tov.ThemeImgWd, FSettings.Tov.ThemeImgHt) : nullptr;
    if (!fitted) return;
    if (TMyDebug* debug = FForms.DebugWindow()) debug->MyPBase1->AssignBitmap(fitted.get());
    TrySaveBitmapJpeg(fs::path(movie).replace_extension(".jpg").string(), fitted.get(), FSettings.Tov.ThemeQuality);
}

void TPublishPage::FocusMakeButton() {
    if (FWindow.Visible()) BtFlash->SetFocus();
}
