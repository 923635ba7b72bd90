// The main window's RAW decoding: one set of decoders, given to the lists, the picture editor, the
// viewer and the builder.
#include <QCoreApplication>
#include <QTimer>

#include "app/CamView.h"
#include "app/NeoTovParts.h"
#include "app/PListThumbs.h"
#include "app/PhotoPage.h"
#include "app/PublishPage.h"
#include "app/TovRawDecoders.h"
#include "gallery/FlashFrame.h"
#include "picturelist/qt/MyPList.h"
#include "pictureview/qt/MacPict.h"

void TNeoTov::SetUpRaw() {
    FForms.FRaw = std::make_unique<TTovRawDecoders>(FSettings.Folders.DataFolder);
    FForms.FRaw->CacheFolderOf = [this] { return FPhotos->FolderList().CacheRoot(); };
    // Met on a list's worker as well: the status line is written on the window's thread.
    FForms.FRaw->OnRawUnavailable = [this](const std::string& fileName) {
        const std::string text = RawUnavailableText(fileName);
        QTimer::singleShot(0, this, [this, text] { SetStatusText(1, -1, text); });
    };
    // The project list takes the folder list's loader.
    for (TPListThumbs* lists : {&FPhotos->FolderThumbs(), &FPhotos->ProjectThumbs()}) {
        lists->List().Thumbs().RawLoader = FForms.FRaw->ThumbLoader();
        lists->List().Workers().RawLoader = FForms.FRaw->ThumbLoader();
    }
}

void TNeoTov::SetUpRawBuilder() {
    TFlashFrame& f = FPublish->FlashFrame1();
    f.RawLoader = FForms.FRaw->PictureLoader();
    f.OnFlashLoadImage = [this](TFlashFrame* s, const std::string& fileName, TPictInfo& pinfo, int id,
                                std::unique_ptr<TDibBitmap>& bmp) {
        FP->FlashFrame1FlashLoadImage(s, fileName, pinfo, id, bmp);
    };
}

void TNeoTov::TParts::FlashFrame1FlashLoadImage(TFlashFrame*, const std::string& fileName, TPictInfo& pinfo, int,
                                                std::unique_ptr<TDibBitmap>& bmp) {
    // The editor's canvas applies the record's edits; without the editor the builder loads itself.
    if (!W.FForms.FCamView) return;
    int w = 0, h = 0;
    bmp = W.FForms.FCamView->MacPict1->LoadPictureFor(fileName, &pinfo, pinfo.EditText2, w, h);
}

// A picture view's pre-load and loaded events; no view is wired to them.
void TNeoTov::TParts::NeoPBase0PictPreLoad(TObject*) { W.FPhotos->SuspendPreReadAndHide(); }

void TNeoTov::TParts::NeoPBase0PictLoaded(TObject*, const std::string&, TPictInfo*&, TBmpScan*) {
    W.FPhotos->ResumePreRead();
}
