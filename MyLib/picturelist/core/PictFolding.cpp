// Groups folded into one entry and entries unfolded again.
#include "picturelist/core/PictDocument.h"

#include <algorithm>
#include <iterator>

#include "pictinfo/core/PlistDates.h"
#include "picturelist/core/PictSort.h"

// ---- folding ----
bool FoldGroup(TPicLS& doc, int gi) {
    // Every check comes before the first change, so a refused fold leaves the document as it was.
    if (gi < 0 || size_t(gi) >= doc.Groups.size()) return false;
    TSortPict& g = doc.Groups[gi];
    // A positive KeyValue1 means the group is already folded.
    if (g.KeyValue1 > 0 || g.Count <= 0) return false;
    auto& P = doc.Table.Picts;
    if (g.First < 0 || size_t(g.First + g.Count) > P.size()) return false;
    for (int i = g.First; i <= g.Last; ++i)
        if (P[i]->Exif.Kind == pkListEntry) return false;
    // With ids 11, 12, 13 at positions 4 to 6, KeyValue1 becomes 11 and KeyValue2 becomes 3; both
    // must be read before the records are moved out.
    g.KeyValue1 = P[g.First]->Id;
    g.KeyValue2 = g.Count;
    for (int i = g.First; i <= g.Last; ++i) {
        P[i]->BitmapSlot = -1;
        // The records go to the end of Folded as one unbroken run in list order; UnfoldEntry
        // relies on that, as it stores only the first id and the count.
        doc.Folded.push_back(std::move(P[i]));
    }
    // The moved-from slots hold null pointers, so they must go before other code walks the list.
    P.erase(P.begin() + g.First, P.begin() + g.Last + 1);
    auto e = NewPictInfo();
    e->Exif.Kind = pkListEntry;
    e->FileName = "Folded";
    e->ShotDate = e->FileDate = PlNowDos();
    e->FileSize = 2480;
    // Sharing the id of the first folded record is what lets UnfoldEntry find the run again.
    e->Id = g.KeyValue1;
    e->EntryCount = g.KeyValue2;
    e->EditText = g.Caption;
    P.insert(P.begin() + g.First, std::move(e));
    g.Count = 1;
    // Only Count was changed here; the positions of this and the later groups are left to
    // RecountGroups.
    RecountGroups(doc.Groups);
    return true;
}

bool UnfoldEntry(TPicLS& doc, int index) {
    auto& P = doc.Table.Picts;
    if (index < 0 || size_t(index) >= P.size() || P[index]->Exif.Kind != pkListEntry) return false;
    int gi = -1;
    for (size_t i = 0; i < doc.Groups.size(); ++i)
        if (index >= doc.Groups[i].First && index <= doc.Groups[i].Last) gi = int(i);
    int fi = -1;
    FindPictById(doc.Folded, P[index]->Id, &fi);
    if (gi < 0 || fi < 0) return false;
    // Limits the run to what Folded really holds: an EntryCount of 5 with 3 records left from fi
    // gives 3.
    int n = std::min<int>(P[index]->EntryCount, int(doc.Folded.size()) - fi);
    // The pictures take over the selection of their entry, read here because the entry is erased
    // below.
    uint8_t sel = P[index]->Selected;
    TPictList pics;
    for (int k = 0; k < n; ++k) {
        pics.push_back(std::move(doc.Folded[fi + k]));
        pics.back()->Selected = sel;
    }
    doc.Folded.erase(doc.Folded.begin() + fi, doc.Folded.begin() + fi + n);
    P.erase(P.begin() + index);
    TSortPict& g = doc.Groups[gi];
    // The entry is alone in its group, so the pictures return to its place and the cleared keys
    // let the group be folded again.
    if (g.Count == 1) {
        P.insert(P.begin() + index, std::make_move_iterator(pics.begin()), std::make_move_iterator(pics.end()));
        g.KeyValue1 = g.KeyValue2 = 0;
        g.Count = n;
    } else {
        // the pictures follow the rest of the group as a group of their own
        int at = g.Last;  // the entry is gone, so the group now ends one earlier
        // For a group at 2 to 5 with its entry at 3, the other records now fill 2 to 4 and the
        // insertion at 5 lands right behind them.
        P.insert(P.begin() + at, std::make_move_iterator(pics.begin()), std::make_move_iterator(pics.end()));
        g.Count -= 1;
        TSortPict ng;
        ng.Count = n;
        ng.Caption = g.Caption;
        ng.GroupKind = g.GroupKind;
        // The insert may reallocate Groups and leave g dangling, so g is not used after it.
        doc.Groups.insert(doc.Groups.begin() + gi + 1, ng);
    }
    RecountGroups(doc.Groups);
    return true;
}
