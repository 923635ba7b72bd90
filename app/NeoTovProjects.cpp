// The main window's projects: the commands of the file and edit menus on the project list, the
// movie name and output folder that follow a project, and opening a project, by any road, as one
// routine that shows its pictures and settings on every page.
#include "app/NeoTovParts.h"
#include "app/PListThumbs.h"
#include "app/PhotoPage.h"
#include "app/PublishPage.h"
#include "app/ProjectCommands.h"
#include "app/ThemePage.h"
#include "app/TovListWindows.h"
#include "app/TovSaveAs.h"
#include "app/core/Projects.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Paths.h"
#include "gallery/FlashFrame.h"
#include "picturelist/core/PictDocument.h"
#include "picturelist/qt/MyPList.h"

void TNeoTov::SetUpProjects() {
    TMyPList& list = FPhotos->ProjectThumbs().List();
    FProjects = std::make_unique<TTovProjects>(FSettings, list.Data());
    // The list control opens an album: its work stops and it lays itself out anew.
    FProjects->OpenListFile = [&list](const std::string& path) { return list.Workers().OpenListFile(path, false); };
    FProjects->BeforePicturesCleared = [&list] { list.Thumbs().ReleaseAllSlots(); };
    FProjectCommands = std::make_unique<TProjectCommands>(this, FSettings, *FProjects);
    ApplyFormLanguage(FProjectCommands->SaveAs());
    FProjectCommands->SaveUserPrefDlg->FileName = FSettings.Form.SavedUserPrefFile;
    FProjectCommands->OpenUserPrefDlg->FileName = FSettings.Form.OpenUserPrefFile;
    auto refreshAlbumWindow = [this] {
        if (FForms.FTovAlbum) FForms.FTovAlbum->Thumbs().List().ShowDocument();
    };
    FProjectCommands->ShowOutput = [this] {
        FPublish->ShowProjectOutput();
        FPhotos->ProjectThumbs().List().ShowDocument();
        FPhotos->PhotoLSShowNewList();
    };
    FProjectCommands->SetPage = [this](int page) { SetPage(page); };
    FProjectCommands->ShowProjectList = [this, refreshAlbumWindow] {
        refreshAlbumWindow();
        if (FForms.FTovAlbum) FForms.FTovAlbum->Show();
    };
    FProjectCommands->SetStatus = [this](const std::string& text) { SetStatusText(0, -1, text); };
    FProjectCommands->ReportSaved = [this](const std::string& text) {
        SetStatusText(1, -1, text);
        // The project list window names the project being edited: a save-as gave it a new name.
        const std::string name = FProjects->ListName();
        if (FForms.FTovAlbum && !IsUnnamedProject(name)) FForms.FTovAlbum->SetStatus(MessageTextWith(70, name));
    };
    FProjectCommands->ProjectOpened = [this] { ShowOpenedProject(); };
    // The start's reopening of the last project is told once the window is up.
    FProjectCommands->ReportOpenFailed = [this](const std::string& text) {
        if (FP->FStartMessagesShown) ShowMessageText(this, -1, text);
        else FP->FStartMessages.push_back(text);
    };
    // An imported .pref shows on the theme page at once.
    FProjectCommands->PreviewProjectTheme = [this] {
        FThemes->ShowProjectSettings();
        FThemes->PreviewProjectTheme();
    };
    // A project chosen or double-clicked in the project list window.
    FForms.FTovAlbum->OnOpenProject = [this](const std::string& path) { return FProjectCommands->OpenProject(path); };
    TMyPList& albums = FForms.FTovAlbum->Thumbs().List();
    albums.OnDblClick = [this, &albums](TObject*) {
        PPictInfo entry = albums.GetCurrentPict();
        if (entry && !entry->FileName.empty())
            FProjectCommands->OpenProject(FProjects->AlbumFolder() + entry->FileName);
    };
    // Each save of the project list tells the project list window; a new album names the movie.
    auto status = FProjects->OnMasterUpdated;
    FProjects->OnMasterUpdated = [this, status, refreshAlbumWindow](TAlbumEvent event, const std::string& path) {
        if (status) status(event, path);
        refreshAlbumWindow();
        if (event == aeWritten) FPublish->ShowProjectOutput();
    };
}

void TNeoTov::ShowOpenedProject() {
    TMyPList& project = FPhotos->ProjectThumbs().List();
    // The theme page shows the project's settings (a later close stores what it shows).
    FThemes->ShowProjectSettings();
    FThemes->PreviewProjectTheme();
    FPublish->FlashFrame1().FlashHeader.SetCacheFolder(project.Data().GetListCacheFolder());
    if (FP->FKeepShownFolder) return;
    const TPIOTBL& table = project.Doc().Table;
    for (const auto& p : table.Picts) {
        if (p->Exif.Kind >= 253) continue;
        const std::string folder = GetParentFolder(GetPictFullPath(table, *p));
        if (IncludeTrailingPathDelimiter(folder) != FP->FCurrentFolder) ShowFolder(folder);
        break;
    }
}

void TNeoTov::TParts::MnAddAsNewClick(TObject* Sender) {
    W.FProjectCommands->MnNewProjClick();
    W.FPhotos->BtAddClick(Sender);
}

void TNeoTov::TParts::MnAddAllAsNewClick(TObject* Sender) {
    W.FProjectCommands->MnNewProjClick();
    W.FPhotos->BtAddAllClick(Sender);
}
