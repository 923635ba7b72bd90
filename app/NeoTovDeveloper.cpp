// The developer menu's own step: the folder list read afresh.
#include "app/NeoTovParts.h"
#include "app/PhotoPage.h"
#include "app/TovListWindows.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"

std::string InitShellDBQuestion() {
    if (UILanguage() == 0)
        return "フォルダ一覧の記録（マスタ一覧のすべての項目と、その作業ファイル）を削除して、"
               "マスタ一覧を初期化します。\r画像ファイルは削除されません。よろしいですか？";
    return "This removes the records of the folder lists (every entry of the master list and its work "
           "files) and starts the master list afresh.\rNo picture file is removed. Continue?";
}

void TNeoTov::TParts::MnInitShellDBClick(TObject*) {
    // The master list form starts its list afresh; the folder list is then read again from its folder.
    if (!ConfirmMessage(&W, -1, InitShellDBQuestion())) return;
    if (W.FForms.FTovMaster) W.FForms.FTovMaster->ClearAlbum();
    if (!FCurrentFolder.empty()) W.FPhotos->FolderList().OpenFolder(FCurrentFolder);
}
