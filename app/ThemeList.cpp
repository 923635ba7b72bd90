// The main window's theme page: the theme list with its previews in the theme browser, and the
// user themes made from the project or moved to the trash.
#include "app/ThemePage.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <filesystem>

#include "app/NeoTovHooks.h"
#include "app/PListThumbs.h"
#include "app/PageHost.h"
#include "app/TovTheme.h"
#include "app/core/TovSettings.h"
#include "base/core/FileOps.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/Paths.h"
#include "base/core/Resources.h"
#include "base/core/TextUtils.h"
#include "base/qt/SelectFolder.h"
#include "gallery/ClassPack.h"
#include "gallery/FlashFrame.h"
#include "gallery/GalleryPage.h"
#include "picturelist/qt/MyPList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/web/WebView.h"

namespace fs = std::filesystem;

namespace {

// A theme is a set of files with one base name, so its parts are found by swapping the extension:
// "themes/blue.jpg" with ".swf" gives "themes/blue.swf". An empty path gives the bare extension.
std::string WithExtension(const std::string& path, const char* ext) {
    return fs::path(path).replace_extension(ext).string();
}

// The error_code form makes a missing or unreadable path answer false instead of throwing.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace

// Opens the stored list when it still fits the theme folder and rebuilds it otherwise. A rebuild
// happens when forced, when the stored list cannot be opened or names no folder, or when its first
// folder differs from an existing theme folder.
void TThemePage::FillThemeList(bool force) {
    TMyPictList& data = FThemeThumbs->List().Data();
    FThemeThumbs->SetThumbRatio(FSettings.Form.ThemeSize);
    // A reference on purpose: when the set folder is gone but the list's own folder still exists,
    // the assignment below puts that folder into the settings.
    std::string& themes = FSettings.Folders.ThemeFolder;
    std::error_code ec;
    bool rebuild = force;
    if (!force) {
        if (!data.OpenListByName("Theme") || data.Doc.Table.Dirs.empty()) {
            rebuild = true;
        } else {
            // The comparison is plain text, so the theme folder in the settings has to end with
            // the delimiter too, or the two never match.
            const std::string stored = IncludeTrailingPathDelimiter(data.GetDir(0));
            if (stored != themes) {
                if (fs::is_directory(themes, ec)) rebuild = true;
                else if (fs::is_directory(stored, ec)) themes = stored;
            }
        }
    }
    // The order matters: folder 0 is compared with the theme folder above, and HasUserThemeFolder
    // takes a second folder for the user's.
    if (rebuild) data.MakeListFromFolders({themes, FSettings.Form.UserThemeDir}, "Theme");
    FThemeThumbs->List().ResetView();
    FThemeThumbs->List().ShowDocument();
    // A list opened from disk keeps its saved order; only a new one needs sorting.
    if (rebuild) SortThemeList();
}

void TThemePage::SortThemeList() {
    // Grouped by folder, by name within: the second key sorts the groups.
    auto& header = FThemeThumbs->List().Doc().Header;
    header.SortAscend = 1;
    header.SortGrouped = 0;
    header.SortKey = 6;
    FThemeThumbs->List().ResortKeepCurrent();
    header.SortGrouped = 1;
    header.SortKey = 5;
    FThemeThumbs->List().ResortKeepCurrent();
    TMyPictList& data = FThemeThumbs->List().Data();
    // The sorted order is saved with the list, because FillThemeList does not sort a list it
    // merely opens.
    data.Changed = true;
    data.SaveList();
}

// Takes any file of a theme and works with its .jpg, since the list holds the snapshots.
void TThemePage::AddThemeToList(const std::string& name) {
    const std::string picture = WithExtension(name, ".jpg");
    TMyPList& list = FThemeThumbs->List();
    // Looked up before the call that adds the file; afterwards the entry would be found in both
    // cases.
    const bool known = list.FindPictByFileName(picture) != nullptr;
    list.AddOrRefreshFile(picture, known);
    SortThemeList();
    // Selected only after sorting, which keeps the entry that was current before and would leave
    // the new one out of focus.
    list.SelectAndShowPath(picture);
}

// An empty theme name is replaced by the default in the settings themselves, so later readers see
// the same name.
void TThemePage::SelectCurrentTheme() {
    TIniTov& t = FSettings.Tov;
    if (t.ThemeFile.empty()) t.ThemeFile = kDefaultThemeFile;
    const std::string path = FSettings.Folders.ThemeFolder + t.ThemeFile;
    FThemeThumbs->List().SelectAndShowPath(path);
    PreviewThemeMovie(path);
}

// Prefers the movie beside the given file and falls back to the file itself, such as a snapshot
// without a movie. When neither exists, the browser keeps what it shows.
void TThemePage::PreviewThemeMovie(const std::string& path) {
    const std::string movie = WithExtension(path, ".swf");
    if (IsFile(movie)) NavigateThemeBrowser(movie);
    else if (IsFile(path)) NavigateThemeBrowser(path);
}

// Finds the project's theme by file name alone. With the same name in two folders, the first entry
// whose file exists wins.
void TThemePage::PreviewProjectTheme() {
    const std::string& file = FSettings.Project.PrjThemeFile;
    if (file.empty()) return;
    TMyPList& list = FThemeThumbs->List();
    for (const auto& p : list.Doc().Table.Picts) {
        if (p->FileName != file) continue;
        const std::string path = list.GetPictPath(p.get());
        // An entry whose file has gone is passed over, so a theme of the same name in the other
        // folder can still serve.
        if (!IsFile(path)) continue;
        list.SelectAndShowPath(path);
        // Skips loading a movie that is already in the browser. After an effect sample, say
        // "effect3.swf", the names differ and the theme's movie comes back.
        if (GetLastPathName(FThemeAddress) != GetLastPathName(WithExtension(path, ".swf"))) PreviewThemeMovie(path);
        return;
    }
}

// Each preview passes through here. The address is noted first, so that EnsureThemeBrowser can
// start the same preview again.
void TThemePage::NavigateThemeBrowser(const std::string& path) {
    FThemeAddress = path;
    // A test hook takes the path in place of the view, which is then not touched.
    if (FHost.TestHooks().ThemeBrowser) {
        FHost.TestHooks().ThemeBrowser(path);
        return;
    }
    // Out of sight too, silent: the preview is on screen as soon as the page is shown.
    if (FHost.CurrentPage() != pgTheme) WWWTheme->SetMuted(true);
    // The theme's snapshot stands in until its movie has drawn, when no earlier preview is shown.
    const std::string poster = WithExtension(path, ".jpg");
    WWWTheme->MoviePoster = IsFile(poster) ? poster : std::string();
    // Set before each navigation, because both folders can change while the program runs, for
    // instance in MnUserThemeDirClick.
    WWWTheme->SetServedFolders({FSettings.Folders.ThemeFolder, FSettings.Form.UserThemeDir});
    WWWTheme->Navigate(path);
}

void TThemePage::BuildThemeBrowser() {
    // Made with the window, before it is shown: one view serves every preview, and its emulator
    // is loaded once, at the start.
    WWWTheme = new TWebView(PnlWWWTheme);
    // The view takes the focus by a click only, so tabbing through the page's controls passes it
    // by.
    WWWTheme->setFocusPolicy(Qt::ClickFocus);
    WWWTheme->setObjectName("WWWTheme");
    // A view coming into sight draws again only with its next frame: until the movie has drawn,
    // the theme's snapshot covers it.
    FPreviewCover = new QLabel(PnlWWWTheme->Widget());
    FPreviewCover->setObjectName("PreviewCover");
    FPreviewCover->setAlignment(Qt::AlignCenter);
    FPreviewCover->setStyleSheet("background:#ffffff");
    FPreviewCover->hide();
    // The cover is the timer's context object: if it is deleted within the delay, Qt drops the
    // pending call instead of running it on a dead widget.
    WWWTheme->OnMovieStarted = [this](const std::string&) {
        // The frame reaches the screen a moment after the page drew it.
        QTimer::singleShot(120, FPreviewCover, [this] { FPreviewCover->hide(); });
    };
    // The upper 30 pixels belong to the row with the arrows. A panel 300 high leaves 270 for the
    // view, and one of 20 leaves 0 rather than -10.
    const auto place = [this](TObject*) {
        WWWTheme->setGeometry(0, 30, PnlWWWTheme->Width(), std::max(0, PnlWWWTheme->Height() - 30));
        FPreviewCover->setGeometry(WWWTheme->geometry());
    };
    PnlWWWTheme->OnResize = place;
    // Gives the first geometry at once, without waiting for a resize.
    place(nullptr);
}

// Call it once the theme page is current: on another page NavigateThemeBrowser would mute the view
// again. It does nothing before a first preview.
void TThemePage::EnsureThemeBrowser() {
    if (FHost.TestHooks().ThemeBrowser || FThemeAddress.empty()) return;
    // The preview starts again in sight, under the theme's snapshot.
    const QPixmap poster(QString::fromStdString(WithExtension(FThemeAddress, ".jpg")));
    // Without a readable snapshot, or while the cover has no size to scale to, the view starts
    // uncovered.
    if (!poster.isNull() && FPreviewCover->width() > 0 && FPreviewCover->height() > 0) {
        // Only shrinks, keeping the proportions: 800x600 in a 400x400 cover becomes 400x300, while
        // a smaller snapshot stays as it is, centred.
        FPreviewCover->setPixmap(
            poster.width() > FPreviewCover->width() || poster.height() > FPreviewCover->height()
                ? poster.scaled(FPreviewCover->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                : poster);
        FPreviewCover->show();
        FPreviewCover->raise();
    }
    WWWTheme->SetMuted(false);
    NavigateThemeBrowser(FThemeAddress);
}

void TThemePage::MuteThemeBrowser() {
    if (WWWTheme) WWWTheme->SetMuted(true);
}

// Opens a theme clicked in the list: its preview, then its preference file read into the project,
// then the controls filled from the result.
void TThemePage::ThemeLSPictSelect(const std::string& folder, const std::string& file) {
    const std::string path = IncludeTrailingPathDelimiter(folder) + file;
    PreviewThemeMovie(path);
    // Unless the theme brings its common settings, the title the user typed stays.
    const std::string typed = EdTitle->Text();
    if (!FSettings.ReadPrefFile(path, pmTheme).Title) FSettings.Project.FlashTitle = typed;
    // Has to follow the title's repair above, because it fills the title edit from the project.
    ShowProjectSettings();
    std::string base, ext;
    SplitFileName(file, base, ext);
    // Without a description the name minus extension is shown: "blue.jpg" gives "blue".
    FHost.SetStatusText(1, -1, FSettings.Project.Description.empty() ? base : FSettings.Project.Description);
    // Both names are kept without a folder and set after the preference file was read, so reading
    // it cannot leave another name here. SelectCurrentTheme uses the first, PreviewProjectTheme
    // the second.
    FSettings.Tov.ThemeFile = file;
    FSettings.Project.PrjThemeFile = file;
}

// The arrows share this handler: a negative Tag goes back, anything else goes forward.
void TThemePage::MtNextClick(TObject* Sender) {
    auto* c = dynamic_cast<TComponent*>(Sender);
    FThemeThumbs->List().SelectNextPict(c && c->Tag < 0 ? -1 : 1);
}

// FillThemeList lists the program's folder first and the user's second, so more than one folder
// means the user's is there.
bool TThemePage::HasUserThemeFolder() const { return FThemeThumbs->List().Doc().Table.Dirs.size() > 1; }

void TThemePage::EnableDeleteTemplate(bool pageShown) {
    MnDeleteTemplate->SetEnabled(pageShown && HasUserThemeFolder());
}

// Runs once, on first use; the folders and the language taken here stay with the builder
// afterwards.
void TThemePage::PrepareThemeBuilder() {
    if (FThemeBuilder) return;
    FThemeBuilder = std::make_unique<TFlashFrame>();
    TFlashFrame& f = *FThemeBuilder;
    f.ActionScript = LoadResourceLines("FRAMEWORK_AS");
    f.RscFolder = FSettings.Folders.ProgramFolder + "rsc/";
    f.SetURLFile(f.RscFolder + (FSettings.Tov.Language == 0 ? "swfurlj.html" : "swfurle.html"));
    f.SetSecurityFile(UserTrustFile());
    FThemeClassPack = std::make_unique<TNeoASPack>();
    // The builder gets a plain pointer, and the page owns the pack, which must live as long as the
    // builder uses it.
    f.ASPack = FThemeClassPack.get();
    f.ExtractClassPath(FSettings.Folders.DataFolder, false);
}

// Needs at least one picture in the project. The source is filled anew on each call, so the reused
// dialog starts from the present project, folders and theme list.
void TThemePage::MnMakeTemplateClick(TObject*) {
    if (FProject.PictureCount() == 0) {
        ShowMessageText(&FWindow, 38, "");
        return;
    }
    PrepareThemeBuilder();
    if (!FTovTheme) {
        // Made on first use: its browser view is costly to start.
        FTovTheme = new TTovTheme(&FWindow);
        FHost.PrepareForm(*FTovTheme);
    }
    // Holds pointers to live objects and callbacks into this page, so the page and the project
    // must outlive the dialog's use of them.
    TThemeSource source;
    source.Settings = &FSettings;
    source.MainBuilder = FThemeBuilder.get();
    source.ProjectList = &FProject.List().Doc().Table;
    source.ListName = FProject.ListName();
    source.ListFile = FProject.List().Data().GetListFilePath();
    if (!FProject.List().Doc().Table.Picts.empty())
        source.FirstPicture = FProject.List().GetPictPath(FProject.List().Doc().Table.Picts.front().get());
    source.ProgramThemeDir = FSettings.Folders.ThemeFolder;
    source.UserThemeDir = IncludeTrailingPathDelimiter(FSettings.Form.UserThemeDir);
    source.HelpDir = FSettings.Folders.HelpFolder;
    TMyPList& list = FThemeThumbs->List();
    for (const auto& p : list.Doc().Table.Picts) source.ThemeList.push_back(list.GetPictPath(p.get()));
    source.SetFlashParams = [this](TFlashFrame& f) { SetFlashParams(f); };
    source.AddThemeToList = [this](const std::string& snapshot) { AddThemeToList(snapshot); };
    source.ShowThemePage = [this] { FHost.SetPage(pgTheme); };
    source.Ask = [this](const std::string& text) { return ConfirmMessage(&FWindow, -1, text); };
    source.Say = [this](const std::string& text) { ShowMessageText(&FWindow, -1, text); };
    source.OpenHelp = [this](const std::string& path) { FHost.ShellOpenFile(path); };
    ForceFolder(source.UserThemeDir);
    FTovTheme->PrepareTheme(source);
    FHost.RunModal(*FTovTheme);
}

// Files that do not exist count as done. The first one that cannot be moved ends the loop: if the
// .pref stays, the .swf is already in the trash while .html and .jpg remain.
bool TThemePage::ThemeLSDeleteFile(const std::string& path) {
    // The picture goes last: a theme whose other files stay keeps its entry and its picture.
    for (const char* ext : {".swf", ".pref", ".html", ".jpg"}) {
        const std::string file = WithExtension(path, ext);
        if (IsFile(file) && !RecycleFile(file, &FWindow)) return false;
    }
    return true;
}

// Moves the selected user themes to the trash after one question naming them all. Program themes
// in the selection are dropped from it first.
void TThemePage::MnDeleteTemplateClick(TObject*) {
    // The browser holds "blue.swf" while the list knows "blue.jpg", so the address is turned into
    // the list's form.
    const std::string previewed = GetLastPathName(WithExtension(FThemeAddress, ".jpg"));
    TMyPList& list = FThemeThumbs->List();
    const std::string user = IncludeTrailingPathDelimiter(FSettings.Form.UserThemeDir);
    // Plain pointers into the list's table. They hold only until DeleteSelectedAndSelect removes
    // the entries, so the files are dealt with before that call.
    std::vector<TPictInfo*> doomed;
    bool previewedAmong = false;
    std::string names;
    for (const auto& p : list.Doc().Table.Picts) {
        if (!p->Selected) continue;
        const std::string path = list.GetPictPath(p.get());
        if (IncludeTrailingPathDelimiter(list.Data().GetDir(p->DirIndex)) == user) {
            doomed.push_back(p.get());
            previewedAmong = previewedAmong || p->FileName == previewed;
            std::string base, ext;
            SplitFileName(p->FileName, base, ext);
            names += (names.empty() ? "" : ", ") + base;
        } else {
            // Deselected so that the removal at the end, which goes by selection, cannot take a
            // program theme.
            p->Selected = 0;
        }
    }
    list.RedrawCells();
    if (doomed.empty()) {
        ShowMessageText(&FWindow, 68, "");
        return;
    }
    if (!ConfirmMessage(&FWindow, 67, names)) return;
    // The browser leaves the theme's movie before its files are moved.
    if (previewedAmong) NavigateThemeBrowser(FSettings.Folders.ThemeFolder + "blank.html");
    std::string failed;
    for (TPictInfo* p : doomed) {
        const std::string path = list.GetPictPath(p);
        if (ThemeLSDeleteFile(path)) continue;
        // It stays in the list.
        p->Selected = 0;
        failed += (failed.empty() ? "" : "\n") + path;
    }
    // Nothing is selected any more when each of the moves failed; the list then stays as it is.
    if (list.SelectedCount() > 0) {
        list.DeleteSelectedAndSelect(true);
        list.Data().SaveList();
    }
    if (!failed.empty())
        ShowMessageText(&FWindow, -1,
                        UILanguage() == 0 ? "次のひな型をごみ箱に移動できませんでした:\n" + failed
                                          : "Could not move these themes to the trash:\n" + failed);
}

// An empty choice, as after cancelling the dialog, changes nothing.
void TThemePage::MnUserThemeDirClick(TObject*) {
    const std::string start = FSettings.Form.UserThemeDir;
    std::string chosen;
    if (FHost.TestHooks().ChooseUserThemeFolder) {
        chosen = FHost.TestHooks().ChooseUserThemeFolder(start);
    } else {
        TSelectFolder SelUserTheme;
        SelUserTheme.InitialFolder = start;
        if (SelUserTheme.Execute()) chosen = SelUserTheme.Folder;
    }
    if (chosen.empty()) return;
    FSettings.Form.UserThemeDir = IncludeTrailingPathDelimiter(chosen);
    // Forced, because FillThemeList by itself compares only the program's folder and would not
    // notice a new user folder.
    FillThemeList(true);
}
