// The main window's side of the picture editor.
#include "app/CamView.h"
#include "app/NeoTov.h"
#include "app/PListThumbs.h"
#include "picturelist/qt/MyPList.h"

void TNeoTov::CreateCamView() {
    FCamView = new TCamView(this, FSettings);
    ApplySkinTo(FCamView);
    ApplyFormLanguage(FCamView);
}

void TNeoTov::BtEditClick(TObject*) {
    TMyPList& list = FProjectThumbs->List();
    const int current = list.CurrentIndex();
    // Pictures just added leave the list without a current entry: the first picture opens.
    if (current >= 0 && current < static_cast<int>(list.Doc().Table.Picts.size()))
        list.SelectPict(current);
    else
        list.SelectFirstPictFrom(0);
}

void TNeoTov::PhotoLSPictSelect(TObject*, int, const std::string& FileName, const std::string& DirName,
                                TPictInfo*& APInfo) {
    if (!FCamView) return;
    FCamView->Open(&FProjectThumbs->List(), DirName + FileName, APInfo);
    if (!FCamView->Visible()) FCamView->ShowModal();
}
