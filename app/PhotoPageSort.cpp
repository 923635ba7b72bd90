// The pictures page's sorting: the sort menu of both lists, the read-ahead of what a sort key needs,
// the folder list's pre-read and its calendar.
#include <algorithm>
#include <iterator>

#include "app/FolderPane.h"
#include "app/PListThumbs.h"
#include "app/PageHost.h"
#include "app/PhotoPage.h"
#include "app/ProjectPane.h"
#include "app/TovForms.h"
#include "app/TovSmallForms.h"
#include "app/core/TovSettings.h"
#include "base/core/Messages.h"
#include "base/core/TextUtils.h"
#include "controls/qt/MacBasis.h"
#include "picturelist/qt/MyPList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

// Reads missing picture data first when the key depends on it, then sorts. A list that is not a
// TPListThumbs skips the reading and is sorted directly.
void TPhotoPage::ApplySort(IThumbList& list, int key, bool ascend) {
    auto* thumbs = dynamic_cast<TPListThumbs*>(&list);
    // Keys that order by dates, EXIF texts, fingerprints or pixel sizes need them read first.
    static constexpr int kNeedsInfo[] = {1, 3, 4, 8, 10, 11, 12, 15};
    if (thumbs && std::find(std::begin(kNeedsInfo), std::end(kNeedsInfo), key) != std::end(kNeedsInfo)) {
        int a = 0, b = 0, c = 0;
        thumbs->List().Thumbs().CountMissingInfo(a, b, c);
        // Drops the counts this key does not use. With a=0, b=5, c=2, key 8 keeps c and reads
        // ahead with 0, 0, 2, while key 1 is left with three zeros and sorts at once.
        if (key != 15) b = 0;
        if (key != 8 && key != 15) c = 0;
        if (a > 0 || b > 0 || c > 0) {
            thumbs->List().Data().Changed = true;
            // A read-ahead that is refused or left unfinished ends the call here, so the list
            // keeps its old order and the calendar stays as it was.
            if (!ReadAheadForSort(list, a, b, c, true)) return;
        }
    }
    const bool grouped = key != 0 && key != 22;
    // The calendar stands only on the folder list sorted by key 1 ascending, so another order
    // switches it off first. SetCalendar(false) does not call back into ApplySort.
    if (&list == FFolder->FMacThumb && FCalendarOn && (key != 1 || !ascend || !grouped)) SetCalendar(false);
    list.SetSort(key, ascend, grouped);
}

// With wait set, the result tells whether the reading finished. Without it, true means just that
// the window was opened. A read window already on screen refuses a second run.
bool TPhotoPage::ReadAheadForSort(IThumbList& list, int a, int b, int c, bool wait) {
    if (FTovMiniRd && FTovMiniRd->Visible()) return false;
    auto* thumbs = dynamic_cast<TPListThumbs*>(&list);
    if (!thumbs) return false;
    // The window is made once and used again; its done event restarts the pre-read that
    // SuspendPreReadAndHide stops below.
    if (!FTovMiniRd) {
        FTovMiniRd = new TTovReadWindow(&FWindow, "TovMiniRd", true, FHost.IconScan());
        FHost.PrepareForm(*FTovMiniRd);
        FTovMiniRd->OnReadAheadDone = [this] { ResumePreRead(); };
    }
    FTovMiniRd->PrepareReadAhead(thumbs->List(), a, b, c, &FWindow);
    SuspendPreReadAndHide();
    if (!wait) {
        FTovMiniRd->Show();
        return true;
    }
    FTovMiniRd->ShowModal();
    // After the modal loop the window must still exist and no longer be Busy for the reading to
    // count as complete.
    return FTovMiniRd && !FTovMiniRd->Busy;
}

void TPhotoPage::SuspendPreReadAndHide() {
    // When the workers report nothing suspended, the pre-read window is left alone.
    if (!FFolder->FFolderThumbs->List().Workers().SuspendPreRead()) return;
    if (TTovReadWindow* preRead = FForms.PreReadWindow()) preRead->Hide();
    Application->ProcessMessages();
}

void TPhotoPage::ResumePreRead() {
    if (!FFolder->FFolderThumbs->List().Workers().ResumePreRead()) return;
    if (TTovReadWindow* preRead = FForms.PreReadWindow()) preRead->Show();
    Application->ProcessMessages();
}

// Nothing is counted here: fixed non-zero amounts stand in for the three counts, and the window is
// shown without waiting.
void TPhotoPage::MnReadClick(TObject*) { ReadAheadForSort(*FFolder->FMacThumb, 10, 10, 10, false); }

// FCalendarOn is set before the sort. ApplySort with key 1 ascending passes its own calendar test,
// so the two methods do not call each other in a loop.
void TPhotoPage::SetCalendar(bool on) {
    FCalendarOn = on;
    TMyPList& list = FFolder->FFolderThumbs->List();
    list.SetEnableCalendar(on);
    if (on && (list.SortKey() != 1 || !list.SortAscend() || !list.SortGrouped()))
        ApplySort(*FFolder->FMacThumb, 1, true);
    list.ShowCalendar(list.GetCurrentPict(), on);
}

void TPhotoPage::BuildSortPopup() {
    // Built on first use; later calls find items and return.
    if (PopSort->Items().Count() > 0) return;
    TMenuItem* root = &PopSort->Items();
    FHost.AddItem(root, "MnPopMarkFirst", UILanguage() == 0 ? "マークを先頭に集める" : "Marked first", "", nullptr);
    MnAscend = FHost.AddItem(root, "MnAscend", UILanguage() == 0 ? "昇順" : "Ascending", "",
                             [this](TObject* s) { MnAscendClick(s); });
    MnAscend->SetAutoCheck(true);
    MnAscend->SetChecked(true);
    FHost.AddItem(root, "N11", "-", "", nullptr);
    std::vector<std::string> pieces;
    SplitIntoList(pieces, FProject->LBSortMenu->Caption(), "+");
    TMenuItem* last = nullptr;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i == 8 || i == 13 || i == 14 || i == 15) continue;
        last = FHost.AddItem(root, i == 0 ? "MnPopSortItem" : "", pieces[i], "",
                             [this](TObject* s) { MnPopSortItemClick(s); });
        // The sort key is the piece's position plus one, counted with the skipped pieces: piece 7
        // gives key 8, and piece 9 gives key 10 although piece 8 has no item.
        last->Tag = static_cast<std::intptr_t>(i + 1);
        if (i > 0) {
            last->SetRadioItem(true);
            last->SetAutoCheck(true);
        }
    }
    // The last item becomes key 0, which ApplySort sorts without grouping. A menu holding just the
    // first piece keeps its key 1.
    if (last && last->Tag != 1) last->Tag = 0;
}

void TPhotoPage::MtSortPopClick(TObject* Sender) {
    BuildSortPopup();
    FSortTarget = Sender == static_cast<TObject*>(FProject->MtSortPhoto) ? FProject->FPhotoLS : FFolder->FMacThumb;
    // Items 0 to 2 are the mark item, the ascending switch and the separator; sort keys start at
    // index 3.
    for (int i = 3; i < PopSort->Items().Count(); ++i) {
        TMenuItem* item = PopSort->Items().Items(i);
        item->SetChecked(item->Tag == FSortTarget->SortKey());
    }
    TControl* icon = dynamic_cast<TControl*>(Sender);
    // A sender that is not a control has no place on screen, so the menu opens at the folder
    // pane's icon.
    if (!icon) icon = FFolder->MtSortPop;
    const TPoint centre = icon->ClientToScreen({icon->Width() / 2, icon->Height() / 2});
    PopSort->Popup(centre.X, centre.Y);
}

void TPhotoPage::MnPopSortItemClick(TObject* Sender) {
    if (!FSortTarget) return;
    int key = static_cast<int>(static_cast<TMenuItem*>(Sender)->Tag);
    // Item 6 stands for key 22, the other key that ApplySort leaves ungrouped.
    if (key == 6) key = 22;
    ApplySort(*FSortTarget, key, MnAscend->Checked());
}
