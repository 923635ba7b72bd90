// The main window's projects: the commands of the file and edit menus on the project list, the
// movie name and output folder that follow a project, and opening a project from the project
// list window.
#include "app/NeoTov.h"
#include "app/PListThumbs.h"
#include "app/PhotoPage.h"
#include "app/PublishPage.h"
#include "app/ProjectCommands.h"
#include "app/TovListWindows.h"
#include "app/TovSaveAs.h"
#include "app/core/Projects.h"
#include "base/core/Paths.h"
#include "gallery/FlashFrame.h"
#include "picturelist/core/PictDocument.h"
#include "picturelist/qt/MyPList.h"

void TNeoTov::SetUpProjects() {
    TMyPList& list = FPhotos->ProjectThumbs().List();
    FProjects = std::make_unique<TTovProjects>(FSettings, list.Data());
    FProjectCommands = std::make_unique<TProjectCommands>(this, FSettings, *FProjects);
    ApplyFormLanguage(FProjectCommands->SaveAs());
    auto refreshAlbumWindow = [this] {
        if (FTovAlbum) FTovAlbum->Thumbs().List().ShowDocument();
    };
    FProjectCommands->ShowOutput = [this] {
        FPublish->ShowProjectOutput();
        FPhotos->ProjectThumbs().List().ShowDocument();
        FPhotos->PhotoLSShowNewList();
    };
    FProjectCommands->SetPage = [this](int page) { SetPage(page); };
    FProjectCommands->ShowProjectList = [this, refreshAlbumWindow] {
        refreshAlbumWindow();
        if (FTovAlbum) FTovAlbum->Show();
    };
    FProjectCommands->SetStatus = [this](const std::string& text) { SetStatusText(0, -1, text); };
    FProjectCommands->ProjectOpened = [this] {
        TMyPList& project = FPhotos->ProjectThumbs().List();
        FPublish->FlashFrame1().FlashHeader.SetCacheFolder(project.Data().GetListCacheFolder());
        const TPIOTBL& table = project.Doc().Table;
        for (const auto& p : table.Picts) {
            if (p->Exif.Kind >= 253) continue;
            const std::string folder = GetParentFolder(GetPictFullPath(table, *p));
            if (IncludeTrailingPathDelimiter(folder) != FCurrentFolder) ShowFolder(folder);
            break;
        }
    };
    // A project opened in the project list window.
    TMyPList& albums = FTovAlbum->Thumbs().List();
    albums.OnDblClick = [this, &albums](TObject*) {
        PPictInfo entry = albums.GetCurrentPict();
        if (entry && !entry->FileName.empty()) FProjectCommands->OpenProject(FProjects->AlbumFolder() + entry->FileName);
    };
    // Each save of the project list tells the project list window.
    auto status = FProjects->OnMasterUpdated;
    FProjects->OnMasterUpdated = [status, refreshAlbumWindow](TAlbumEvent event, const std::string& path) {
        if (status) status(event, path);
        refreshAlbumWindow();
    };
}
