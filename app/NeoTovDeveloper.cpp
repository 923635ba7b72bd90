// The developer menu's own steps: the project list's layout and order, the two test movies of the
// builder played in the movie browser, and the folder list read afresh.
#include <filesystem>

#include "app/NeoTov.h"
#include "app/PListThumbs.h"
#include "app/PhotoPage.h"
#include "app/PublishPage.h"
#include "app/TovListWindows.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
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

std::string InitShellDBQuestion() {
    if (UILanguage() == 0)
        return "フォルダ一覧の記録（マスタ一覧のすべての項目と、その作業ファイル）を削除して、"
               "マスタ一覧を初期化します。\r画像ファイルは削除されません。よろしいですか？";
    return "This removes the records of the folder lists (every entry of the master list and its work "
           "files) and starts the master list afresh.\rNo picture file is removed. Continue?";
}

void TNeoTov::MnInitShellDBClick(TObject*) {
    // The master list form starts its list afresh; the folder list is then read again from its folder.
    if (!ConfirmMessage(this, -1, InitShellDBQuestion())) return;
    if (FForms.FTovMaster) FForms.FTovMaster->ClearAlbum();
    if (!FCurrentFolder.empty()) FPhotos->FolderList().OpenFolder(FCurrentFolder);
}
