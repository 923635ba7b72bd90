// The main window's dialogs: preferences, the update check, the Flash Player check, the about
// box and the developer's theme regeneration window.
#include <filesystem>

#include "app/CamView.h"
#include "app/MyDebug.h"
#include "app/NeoTovParts.h"
#include "app/PListThumbs.h"
#include "app/PhotoPage.h"
#include "app/PublishPage.h"
#include "app/ThemePage.h"
#include "app/TovAbout.h"
#include "app/TovSmallForms.h"
#include "app/TovFlashTest.h"
#include "app/TovMidi.h"
#include "app/TovPref.h"
#include "app/TovUpdate.h"
#include "app/TovYN.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Paths.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/NeoBlue.h"
#include "gallery/FlashFrame.h"
#include "gallery/GalleryPage.h"
#include "gallery/ThemeRegen.h"
#include "picturelist/qt/MyPList.h"
#include "platform/services/Clipboard.h"
#include "platform/os/Shell.h"

// Makes the preferences window and the update check and wires them to the main window through
// callbacks. The callbacks capture this and reach FPhotos, FHost and FForms only when they run, so
// those members must exist by the time a callback fires, not when this method runs. PrepareDialogs
// uses the preferences window made here, so it has to come later.
void TNeoTov::SetUpDialogs() {
    FForms.FTovPref = new TTovPref(this, FSettings, &FSkins);
    FForms.FTovPref->TrustFile = UserTrustFile();
    FForms.FTovPref->OnSettingsReset = [this] { ShowSettingsAgain(); };
    FForms.FTovPref->OnThumbCaption = [this](uint8_t caption) {
        for (TPListThumbs* lists : {&FPhotos->FolderThumbs(), &FPhotos->ProjectThumbs()})
            lists->List().SetCaptionType(caption);
    };
    // FUpdateCheck is assigned only further down; this works because the callback looks it up
    // through FForms when it is called.
    FForms.FTovPref->OnCheckUpdate = [this] { FForms.FUpdateCheck->MnCheckNewVersionClick(nullptr); };
    FForms.FTovPref->OpenHelpPage = [this](const std::string& page) { FHost->ShellOpenFile(page); };
    FForms.FUpdateCheck = std::make_unique<TUpdateCheck>(this, FSettings.Tov,
                                                         ProgramUpdateContext(FSettings.Folders.SettingsFile), &FSkins);
    // Gives false when there is no FTovYN window or when Ask declines. ShowQuestion below uses
    // FTovYN without testing it, so it may run only after this has returned true.
    FForms.FUpdateCheck->QuestionShown = [this] { return FForms.FTovYN && FForms.FTovYN->Ask(this, 104, ""); };
    FForms.FUpdateCheck->ShowQuestion = [this] {
        FHost->RunModal(*FForms.FTovYN);
        return FForms.FTovYN->Answer();
    };
    FForms.FUpdateCheck->ShowDialog = [this](TTovUpdate& dialog) { FHost->RunModal(dialog); };
}

// Language 0 gives the Japanese sentence and every other value the English one. OpenPreferences
// passes the language just chosen, so a change from 0 to 1 is announced in English although the
// window still shows Japanese.
std::string LanguageAtNextStartText(uint8_t language) {
    if (language == 0) return "メインウィンドウの表示は、次回の起動時から日本語になります。";
    return "The main window shows its own texts in English from the next start.";
}

// Runs when the preferences reset the settings. The settings are applied first, then each page
// shows its stored values again; all three pages must have been made.
void TNeoTov::ShowSettingsAgain() {
    ApplySettings();
    FPhotos->ShowSizeSettings();
    FThemes->ShowThemeSize();
    FThemes->ShowProjectSettings();
    FPublish->ShowStoredSettings();
}

void TNeoTov::PrepareDialogs() {
    ApplyFormLanguage(FForms.FTovPref);
    FForms.FTovPref->Prepare();
    FForms.FTovMidi = new TTovMidi(this);
    FForms.FTovPref->UseMusicPreview(*FForms.FTovMidi);
    // CreateCamView makes the picture editor separately, so its presence is tested at each call;
    // without it the address comes from the clipboard.
    FForms.FTovPref->GetBrowserURL = [this] {
        return FForms.FCamView ? FForms.FCamView->GetURL() : ClipboardHttpAddress();
    };
}

// Runs the preferences modally, then acts on what changed by comparing the settings with copies
// taken beforehand. onFirstTab asks for tab 0; otherwise ShowOnTab gets -1, as from the MnSetting
// entry.
void TNeoTov::OpenPreferences(bool onFirstTab) {
    FForms.FTovPref->ShowOnTab(onFirstTab ? 0 : -1);
    // Both values must be read before RunModal, because the comparisons below need the state from
    // before the dialog.
    const int quality = FSettings.Tov.ImageQuality;
    const bool wasJapanese = FSettings.Tov.Language == 0;
    FHost->RunModal(*FForms.FTovPref);
    // Only a move between Japanese and not Japanese counts: 0 to 1 shows the message, 1 to 2 does
    // not.
    if ((FSettings.Tov.Language == 0) != wasJapanese)
        ShowMessageText(this, -1, LanguageAtNextStartText(FSettings.Tov.Language));
    FPhotos->FolderThumbs().List().EnableSubFolderImage = FSettings.Tov.FEnableSubFolderImage;
    // A new quality needs the pictures resized again.
    FPublish->SetForceResize(FSettings.Form.ForceResize || FSettings.Tov.ImageQuality != quality);
}

// The window is made on the first click and kept in FForms, so skin and language are given once;
// later clicks only show the test page again and run the same window.
void TNeoTov::TParts::MnTestEnvironmentClick(TObject*) {
    if (!W.FForms.FTovFlashTest) {
        W.FForms.FTovFlashTest = new TTovFlashTest(&W, W.FSettings.Tov, W.FSettings.Folders.ProgramFolder, &W.FSkins);
        W.ApplyFormLanguage(W.FForms.FTovFlashTest);
    }
    W.FForms.FTovFlashTest->ShowTestPage();
    W.FHost->RunModal(*W.FForms.FTovFlashTest);
}

void TNeoTov::ShowAboutBox() {
    // Made for each showing and released when it closes.
    auto about = std::make_unique<TTovAbout>(this, IconScan(), &FSkins);
    // Message 49 is also the target of the MnMail entry in the help menu, so a change to that text
    // moves both.
    about->OnSupport = [this](TObject*) { FHost->ShellOpenFile(GetMessageText(49)); };
    about->ShowAbout(this);
    FHost->RunModal(*about);
}

// Fills a host structure with callbacks through which the tool drives the main window's pages.
// This happens on the first click only; the window and its callbacks then stay, so they read the
// folders, lists and pages from W at each call and keep no copies.
void TNeoTov::TParts::MnDebugClick(TObject*) {
    if (!W.FForms.FMyDebug) {
        W.FForms.FMyDebug = new TMyDebug(&W);
        TMyDebugHost host;
        host.DesktopDir = W.FSettings.Folders.DesktopFolder;
        host.SystemThemes = [this] { return ListFolderThemes(W.FSettings.Folders.ThemeFolder); };
        // The tool's builds run in template mode: no name check, no overwrite question.
        auto templateMode = [this] { W.FPublish->SetTemplateMode(true); };
        // templateMode is a local of this handler, so it is captured by value: the callbacks run
        // long after the handler has returned.
        host.PrepareThemeMode = [this, templateMode] {
            W.SetPage(pgPublish);
            W.FPublish->SetForceResize(false);
            templateMode();
        };
        // The index counts in the list SystemThemes returns. The folder is read again here, so the
        // number fits only while the folder's themes are unchanged; an index out of range is
        // ignored.
        host.SelectTheme = [this, templateMode](int index) {
            const std::vector<std::string> themes = ListFolderThemes(W.FSettings.Folders.ThemeFolder);
            if (index < 0 || index >= static_cast<int>(themes.size())) return;
            // The theme list holds pictures, not movies: "Blue.swf" is looked up as "Blue.jpg".
            // The name is appended directly to ThemeFolder, which must therefore end with a
            // delimiter.
            const std::string picture =
                std::filesystem::path(themes[static_cast<size_t>(index)]).replace_extension(".jpg").string();
            W.FThemes->ThemeThumbs().List().SelectAndShowPath(W.FSettings.Folders.ThemeFolder + picture);
            // The handler is called directly so that the theme is really chosen, besides being
            // marked in the list. Template mode is set again afterwards, whatever the choice did
            // to it.
            W.FThemes->ThemeLSPictSelect(W.FSettings.Folders.ThemeFolder, picture);
            templateMode();
        };
        host.WritePref = [this](const std::string& movie) { return W.FSettings.WritePrefFile(movie, pmTheme); };
        host.Build = [this](const std::string& movie) {
            // The movie is made as from page 3, into the tool's folder under the theme's name.
            TFlashFrame& builder = W.FPublish->FlashFrame1();
            // The image folder and the file name must both be set before BtFlashClick starts the
            // build. For "/d/test/Blue.swf" the image folder is "/d/test/".
            builder.FlashHeader.SetImageFolder(IncludeTrailingPathDelimiter(GetParentFolder(movie)));
            builder.SWFFileName = movie;
            W.FPublish->BtFlashClick(nullptr);
        };
        host.SaveAsTheme = [this] { W.FPublish->BtSaveSWFAsThemeClick(nullptr); };
        host.MovieShown = [this] { return W.FPublish->MovieStarted(); };
        host.ShowInExplorer = [this](const std::string& line) {
            // A line names a theme's movie: the one the tool made, else the theme's own.
            const std::string made = W.FSettings.Folders.DesktopFolder + "test/" + line;
            // For the line "a/Blue.swf" the file "test/a/Blue.swf" under the desktop folder is
            // tried first; if it does not exist, the path is "Blue.swf" directly in the theme
            // folder.
            const std::string path =
                std::filesystem::exists(made) ? made : W.FSettings.Folders.ThemeFolder + GetLastPathName(line);
            // The request is recorded before the hook is looked at, so tests see it whichever
            // branch opens the file.
            W.Hooks.ShellRequests.push_back(path);
            if (W.Hooks.ShowInFileManager) W.Hooks.ShowInFileManager(path);
            else ShowInExplorer(path);
        };
        host.ListInfo = [this](bool project) {
            TPListThumbs& lists = project ? W.FPhotos->ProjectThumbs() : W.FPhotos->FolderThumbs();
            TMyPictList& data = lists.List().Data();
            // The strings are told apart by position alone, so their order is part of the
            // agreement with the window that shows them.
            return std::vector<std::string>{data.GetListName(), data.AlbumName(), data.GetListFilePath(),
                                            data.GetListCacheFolder()};
        };
        host.CacheInfo = [this] {
            return std::vector<std::string>{W.FPhotos->ProjectList().CacheRoot(),
                                            W.FPhotos->FolderThumbs().List().Data().GetAlbumFolder()};
        };
        W.FForms.FMyDebug->SetHost(host);
        W.ApplySkinTo(W.FForms.FMyDebug);
    }
    // Runs at every click, the first included, so the host must already be set. Show does not
    // block as RunModal does, which leaves the main window's pages free to work for the tool.
    W.FForms.FMyDebug->MnMakeListClick(nullptr);
    W.FForms.FMyDebug->Show();
}

void TNeoTov::TParts::MnSettingClick(TObject*) { W.OpenPreferences(false); }
