// The developer menu's own steps: the project list's layout and order, the two test movies of the
// builder played in the movie browser, and the folder list read afresh.
#include <filesystem>

#include "app/NeoTov.h"
#include "app/PListThumbs.h"
#include "app/PhotoPage.h"
#include "app/PublishPage.h"
#include "app/TovListWindows.h"
#include "base/core/Paths.h"
#include "gallery/FlashFrame.h"
#include "picturelist/qt/MyPList.h"
#include "platform/web/WebView.h"

void TNeoTov::PhotoLSVertClick(TObject*) {
    TMyPList& list = FPhotos->ProjectThumbs().List();
    list.SetVertical(!list.Vertical());
}

void TNeoTov::MnNoSortClick(TObject*) {
    IThumbList& list = FPhotos->ProjectList();
    FPhotos->ApplySort(list, 0, list.SortAscend());
}

void TNeoTov::PlayTestMovie(TFlashFrame*, const std::string& fileName) {
    // The movie plays where a made movie plays: page 3's browser.
    const std::string movie = std::filesystem::absolute(fileName).lexically_normal().string();
    SetPage(pgPublish);
    TWebView& view = FPublish->EnsureMovieBrowser();
    view.AddServedFolder(IncludeTrailingPathDelimiter(GetParentFolder(movie)));
    view.Navigate(movie);
}

void TNeoTov::MnBlurTestClick(TObject*) {
    TFlashFrame& f = FPublish->FlashFrame1();
    f.OnOpenMovie = [this](TFlashFrame* s, const std::string& file) { PlayTestMovie(s, file); };
    f.MakeTestMovie("blur.swf", "res/blur.as");
}

void TNeoTov::MnMaskTransitClick(TObject*) {
    TFlashFrame& f = FPublish->FlashFrame1();
    f.OnOpenMovie = [this](TFlashFrame* s, const std::string& file) { PlayTestMovie(s, file); };
    f.MakeMaskTestMovie("mask.swf", "res/mask.as");
}

void TNeoTov::MnInitShellDBClick(TObject*) {
    // The folder list read again from its folder; the master list form opens its list again.
    if (!FCurrentFolder.empty()) FPhotos->FolderList().OpenFolder(FCurrentFolder);
    if (FTovMaster) FTovMaster->Thumbs().List().Workers().OpenMasterList(true);
}
