// The list object's records: counts and lookups, marks, and the records removed or moved.
#include <algorithm>
#include <filesystem>

#include "base/core/TextUtils.h"
#include "picturelist/core/MyPictList.h"
#include "picturelist/core/PictMove.h"
#include "picturelist/core/PictSort.h"
#include "picturelist/core/ThumbCaption.h"

// Queries.

int TMyPictList::PictCountNoAlbums() const {
    // Folder records are included here; only list entries are left out.
    const auto& picts = Doc.Table.Picts;
    return static_cast<int>(
        std::count_if(picts.begin(), picts.end(), [](const UPictInfo& p) { return p->Exif.Kind != pkListEntry; }));
}

bool TMyPictList::HasPictures() const {
    const auto& picts = Doc.Table.Picts;
    // Kinds from 253 up do not count, so a list made only of those gives false, as an empty list
    // does.
    return std::any_of(picts.begin(), picts.end(), [](const auto& p) { return p->Exif.Kind < 253; });
}

// Folded records are kept outside Picts, so this total can be larger than the range of valid
// indices.
int TMyPictList::TotalCount() const { return static_cast<int>(Doc.Table.Picts.size() + Doc.Folded.size()); }

std::vector<std::string> TMyPictList::GetDirList() const {
    std::vector<std::string> dirs;
    for (const TDirMap& d : Doc.Table.Dirs) dirs.push_back(d.Path);
    return dirs;
}

// The first match in list order wins: of two records with the same name in different folders, the
// earlier one's path is returned. No match gives an empty string.
std::string TMyPictList::FullPathOfFileName(const std::string& fileName) const {
    for (const UPictInfo& p : Doc.Table.Picts)
        if (SameTextAscii(p->FileName, fileName)) return GetPictFullPath(Doc.Table, *p);
    return {};
}

std::string TMyPictList::GroupHeaderText(int group) const {
    const auto& groups = Doc.Groups;
    if (group < 0 || group >= int(groups.size())) return {};
    const TSortPict& g = groups[size_t(group)];
    // This can be null for a group whose First lies outside the records, hence the test before
    // first is read below.
    const TPictInfo* first = PictAt(Doc.Table.Picts, g.First);
    std::string caption = g.Caption.empty() ? GroupCaption(g, first, true) : g.Caption;
    // A list of lists names its one group in the window's language, whichever language stored it.
    if (IsMaster() && g.GroupKind == 0) caption = SortWords().ListNames[0];
    const bool folded = first && first->Exif.Kind == 254 && g.Count == 1;
    // The leading :: picks the free function; without it the member of the same name would hide it
    // and the call would not compile.
    return ::GroupHeaderText(caption, g.Count, folded, folded ? first->EntryCount : 0);
}

// Marks.

void TMyPictList::ToggleMark(int index) {
    TPictInfo* p = PictAt(Doc.Table.Picts, index);
    if (!p) return;
    // The mark is the top bit, so the low seven bits survive: 0x03 becomes 0x83, and a second call
    // restores 0x03.
    p->Rating ^= 0x80;
    Changed = true;
}

void TMyPictList::SetMarkOfSelected(bool mark) {
    bool any = false;
    for (auto& p : Doc.Table.Picts)
        if (p->Selected) {
            // Clears the mark bit, then sets it if wanted: 0x85 with mark false gives 0x05.
            // Changed is set for any selected record, even one that already had the wanted mark.
            p->Rating = static_cast<uint8_t>((p->Rating & 0x7F) | (mark ? 0x80 : 0));
            any = true;
        }
    if (any) Changed = true;
}

// Removing and moving.

int TMyPictList::SelectGoneFiles() {
    // Replaces the selection, so RemoveSelected can follow directly. List entries are deselected
    // but not tested, and the error code keeps a path that cannot be examined from throwing; it
    // counts as gone.
    int missing = 0;
    for (auto& p : Doc.Table.Picts) {
        p->Selected = 0;
        if (p->Exif.Kind == pkListEntry) continue;
        std::error_code ec;
        const std::string path = GetPictFullPath(Doc.Table, *p);
        const bool there =
            p->Exif.Kind == pkFolder ? std::filesystem::is_directory(path, ec) : std::filesystem::exists(path, ec);
        if (!there) p->Selected = 1, ++missing;
    }
    return missing;
}

int TMyPictList::RemoveSelected(const std::function<void(TPictInfo&)>& onRemove) {
    auto& picts = Doc.Table.Picts;
    auto& groups = Doc.Groups;
    auto& dirs = Doc.Table.Dirs;
    if (CountSelected(picts) == 0) return 0;
    // The survivors are counted while First and Last still match the old positions. A group over 2
    // to 5 with two selected records gets a Count of 2.
    for (TSortPict& g : groups) {
        int kept = 0;
        for (int i = g.First; i <= g.Last && i < int(picts.size()); ++i) kept += !picts[size_t(i)]->Selected;
        g.Count = kept;
    }
    TPictList kept;
    int removed = 0;
    for (auto& p : picts) {
        if (!p->Selected) {
            kept.push_back(std::move(p));
            continue;
        }
        if (p->DirIndex < dirs.size() && dirs[p->DirIndex].Count > 0) --dirs[p->DirIndex].Count;
        // The record is still alive here but is destroyed when picts is replaced below, so the
        // callback must not keep the reference.
        if (onRemove) onRemove(*p);
        ++removed;
    }
    picts = std::move(kept);
    // Emptied groups go first; RecountGroups then fits the ranges of the rest to the shortened
    // list.
    std::erase_if(groups, [](const TSortPict& g) { return g.Count <= 0; });
    RecountGroups(groups);
    Changed = true;
    return removed;
}

int TMyPictList::RemoveListEntries(bool onlySelected, const std::function<void(TPictInfo&)>& onRemove) {
    auto& picts = Doc.Table.Picts;
    auto& groups = Doc.Groups;
    int removed = 0;
    // Erasing at i shifts only later records, so going backwards keeps the old First and Last
    // right for each index still to come.
    for (int i = static_cast<int>(picts.size()) - 1; i >= 0; --i) {
        TPictInfo& p = *picts[size_t(i)];
        if (p.Exif.Kind != pkListEntry || (onlySelected && !p.Selected)) continue;
        if (onRemove) onRemove(p);
        for (TSortPict& g : groups)
            if (i >= g.First && i <= g.Last) --g.Count;
        picts.erase(picts.begin() + i);
        ++removed;
    }
    if (removed == 0) return 0;
    std::erase_if(groups, [](const TSortPict& g) { return g.Count <= 0; });
    RecountGroups(groups);
    Changed = true;
    return removed;
}

bool TMyPictList::MoveSelected(int dropIndex, bool pastEnd, int& current) {
    // The current record is remembered by address, because its index may change in the move; it is
    // looked up again afterwards.
    const TPictInfo* record = PictAt(Doc.Table.Picts, current);
    if (!MoveSelectedPicts(Doc, dropIndex, pastEnd)) return false;
    Changed = true;
    current = IndexOfPict(Doc.Table.Picts, record);
    return true;
}
