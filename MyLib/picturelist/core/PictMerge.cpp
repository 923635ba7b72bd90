// Documents merged and pasted into each other, and folders merged in or taken out.
#include "picturelist/core/PictDocument.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <sys/stat.h>

#include "base/core/PathGuard.h"
#include "picturelist/core/AlbumFile.h"
#include "pictinfo/core/ExifReader.h"
#include "picturelist/core/PictSort.h"
#include "pictinfo/core/PlistDates.h"

namespace fs = std::filesystem;

// ---- merge and paste ----
int MergePicLS(TPicLS& target, std::unique_ptr<TPicLS> source, int position, bool deleteSourceCache) {
    // Returns 1 when merged, 2 when nothing is left to add and 0 on failure. The source is
    // destroyed on return in each case, so pointers to its records survive only for those moved
    // into target.
    if (!source) return 0;
    TPicLS& src = *source;
    // 1. duplicates by full path
    std::set<std::string> targetPaths;
    // Folded pictures count as present as well; list entries are skipped because they stand for
    // other records and not for a file.
    for (const auto* l : {&target.Table.Picts, &target.Folded})
        for (const auto& p : *l)
            if (p->Exif.Kind != pkListEntry) targetPaths.insert(GetPictFullPath(target.Table, *p));
    std::vector<bool> dup(src.Table.Picts.size(), false);
    size_t dups = 0;
    for (size_t i = 0; i < src.Table.Picts.size(); ++i) {
        const auto& p = *src.Table.Picts[i];
        if (p.Exif.Kind == pkListEntry) continue;
        auto it = targetPaths.find(GetPictFullPath(src.Table, p));
        if (it != targetPaths.end()) {
            dup[i] = true;
            // Each target path cancels one source record only: if the source lists the same path
            // twice, the first is the duplicate and the second is kept.
            targetPaths.erase(it);
            ++dups;
        }
    }
    // An empty source ends here too, as 0 equals 0. Nothing in target has been changed yet.
    if (dups == src.Table.Picts.size()) return 2;
    try {
        // 2. position and the group split
        int count = int(target.Table.Picts.size());
        // A negative position or one past the end means append.
        int pos = position >= 0 && position < count ? position : count;
        std::vector<TSortPict> before, after;
        for (const auto& g : target.Groups) {
            if (g.Last < pos) before.push_back(g);
            else if (g.First >= pos) after.push_back(g);
            else {
                // The insertion point falls inside this group, so it is cut in two. A group at 3
                // to 7 with pos 5 gives Count 2 before and Count 3 after.
                TSortPict a = g, b = g;
                a.Count = pos - g.First;
                a.Caption = g.Caption + " 1/2";
                b.Count = g.Count - a.Count;
                b.Caption = g.Caption + " 2/2";
                b.KeyValue1 = b.KeyValue2 = 0;
                before.push_back(a);
                after.push_back(b);
            }
        }
        // 3. duplicates leave the source with their cached files
        TPictList keep;
        for (size_t i = 0; i < src.Table.Picts.size(); ++i) {
            // The cached files are named by record id, so they are deleted while the record still
            // has its source id. This happens whatever deleteSourceCache says.
            if (dup[i]) DeleteCachedFiles(src.Table.CacheFolder, src.Table.Picts[i]->Id);
            else keep.push_back(std::move(src.Table.Picts[i]));
        }
        src.Table.Picts = std::move(keep);
        // The source groups are appended to target below, so they have to fit the list without its
        // duplicates.
        SortPicLS(src);
        // 4.-6. one record at a time, so a failure leaves each record with exactly one owner
        bool caches = !src.Table.CacheFolder.empty() && !target.Table.CacheFolder.empty();
        std::error_code ec;
        if (caches) fs::create_directories(target.Table.CacheFolder, ec);
        // Files are copied only when both folders really exist; otherwise the records are merged
        // without their cached files.
        caches =
            caches && fs::is_directory(src.Table.CacheFolder, ec) && fs::is_directory(target.Table.CacheFolder, ec);
        // Ids restart above the highest one in target, folded records included, because source ids
        // may clash: with a maximum of 40 the next record gets 41.
        int32_t nextId = MaxPictId(target.Table.Picts, target.Folded);
        // Turns a source record into one of target: its directory is looked up by path, since the
        // same index can mean another folder there, and it gets a fresh id under which its cached
        // files are copied. The old id is returned.
        auto translate = [&](TPictInfo& p) {
            if (p.DirIndex >= src.Table.Dirs.size()) throw std::runtime_error("record outside the directory table");
            const std::string& dir = src.Table.Dirs[p.DirIndex].Path;
            int d = FindDirIndex(target.Table.Dirs, dir);
            if (d < 0) {
                // The count starts at 0 because RecountDirs fills in the counts at the end.
                target.Table.Dirs.push_back(TDirMap{dir, 0});
                d = int(target.Table.Dirs.size()) - 1;
            }
            p.DirIndex = uint16_t(d);
            int32_t old = p.Id;
            p.Id = ++nextId;
            if (caches)
                CopyCachedFiles(src.Table.CacheFolder, target.Table.CacheFolder, old, p.Id, IsMovieKind(p.Exif.Kind));
            return old;
        };
        // each record is moved out of its slot before anything can fail, so it has one owner at every step
        std::map<int32_t, int32_t> foldedIds;
        for (auto& slot : src.Folded) {
            UPictInfo p = std::move(slot);
            foldedIds[translate(*p)] = p->Id;
            target.Folded.push_back(std::move(p));
        }
        TPictList batch;
        batch.reserve(src.Table.Picts.size());
        for (auto& slot : src.Table.Picts) {
            UPictInfo p = std::move(slot);
            batch.push_back(std::move(p));
            TPictInfo& r = *batch.back();
            if (r.Exif.Kind == pkListEntry) {
                auto it = foldedIds.find(r.Id);
                r.Id = it != foldedIds.end() ? it->second : ++nextId;
            } else {
                translate(r);
            }
            r.Selected = 1;
        }
        // Must come before the insertion, so that just the pasted records, marked in the loop
        // above, end up selected in the list.
        ClearSelection(target.Table.Picts);
        int inserted = int(batch.size());
        target.Table.Picts.insert(target.Table.Picts.begin() + pos, std::make_move_iterator(batch.begin()),
                                  std::make_move_iterator(batch.end()));
        target.Table.IdBase = nextId;
        target.PasteStart = pos;
        target.PasteCount = inserted;
        // 7. directory counts and groups
        RecountDirs(target);
        // The groups are joined in the order of the records: those before pos, the pasted ones,
        // those after. Their old positions no longer hold, which is why RecountGroups follows.
        std::vector<TSortPict> groups = before;
        for (auto& g : src.Groups) groups.push_back(g);
        for (auto& g : after) groups.push_back(g);
        target.Groups = std::move(groups);
        RecountGroups(target.Groups);
        // 8.
        if (deleteSourceCache && !src.Table.CacheFolder.empty()) fs::remove_all(src.Table.CacheFolder, ec);
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

PPictInfo MergeFolderWithList(TPicLS& doc, const std::string& folder, const std::string& listPath, int32_t& idCounter) {
    auto own = ReadPicLSFile(listPath);
    if (!own) return MergeFolder(doc, folder, idCounter);
    // Brings the list up to date with the folder first: new files are added and vanished ones
    // marked missing before it is merged into doc.
    MergeFolder(*own, folder, idCounter);
    int before = int(doc.Table.Picts.size());
    // Code 2, where doc already has all the pictures, gives null just like a failure.
    if (MergePicLS(doc, std::move(own), before, false) != 1) return nullptr;
    // The records were appended, so the first new one sits at the old size.
    return PictAt(doc.Table.Picts, before);
}

// Moves recs to the end of the list as one new group. The directory must already be in the table,
// as its path becomes the caption. For an empty recs no group is made and first stays as it was.
static void AppendAsGroup(TPicLS& doc, TPictList& recs, uint16_t dirIndex, int32_t& idCounter, PPictInfo& first) {
    if (recs.empty()) return;
    TSortPict g;
    g.Count = int32_t(recs.size());
    g.First = int32_t(doc.Table.Picts.size());
    g.Caption = doc.Table.Dirs[dirIndex].Path;
    g.GroupKind = 5;
    for (auto& r : recs) {
        r->DirIndex = dirIndex;
        // A negative idCounter keeps the ids the records came with; otherwise a counter of 40 and
        // three records give 41 to 43 and leave the counter at 43.
        if (idCounter >= 0) r->Id = ++idCounter;
        if (!first) first = r.get();
        doc.Table.Picts.push_back(std::move(r));
    }
    doc.Groups.push_back(g);
    RecountGroups(doc.Groups);
}

// Merges the scan of exactly one folder. If doc lists a.jpg and b.jpg and the scan finds b.jpg and
// c.jpg, then a.jpg is marked missing, b.jpg stays and c.jpg is appended. Returns the first
// appended record, or null when there is none.
PPictInfo MergeScannedFolder(TPicLS& doc, TPIOTBL& scanned, int32_t& idCounter) {
    if (scanned.Dirs.size() != 1) return nullptr;
    const std::string folder = scanned.Dirs[0].Path;
    PPictInfo first = nullptr;
    int d = FindDirIndex(doc.Table.Dirs, folder);
    if (d < 0) {
        // The directory is unknown to doc, so each scanned record is new and the count is simply
        // their number.
        doc.Table.Dirs.push_back(TDirMap{folder, int32_t(scanned.Picts.size())});
        AppendAsGroup(doc, scanned.Picts, uint16_t(doc.Table.Dirs.size() - 1), idCounter, first);
        scanned.Picts.clear();
        return first;
    }
    std::map<std::string, TPictInfo*> existing;
    for (auto& p : doc.Table.Picts)
        if (p->DirIndex == d) existing[p->FileName] = p.get();
    for (auto& p : doc.Folded)
        if (p->DirIndex == d) existing[p->FileName] = p.get();
    std::set<std::string> found;
    TPictList fresh;
    for (auto& r : scanned.Picts) {
        auto it = existing.find(r->FileName);
        if (it != existing.end()) {
            found.insert(r->FileName);
            // the file is back: it is no longer missing
            if (it->second->EditText == std::string(1, kSepField)) it->second->EditText.clear();
            // A mark set by the scan itself is carried over to the listed record, after the old
            // one was cleared.
            if (r->EditText == std::string(1, kSepField)) it->second->EditText = r->EditText;
        } else {
            fresh.push_back(std::move(r));
        }
    }
    scanned.Picts.clear();
    // Records whose file was not found stay in the list; an EditText of just the field separator
    // marks them missing.
    for (auto& [name, p] : existing)
        if (!found.count(name) && p->Exif.Kind != pkListEntry) p->EditText = std::string(1, kSepField);
    int32_t& count = doc.Table.Dirs[d].Count;
    // Only new records are added, as missing ones still count. The sum is made in 64 bits and
    // clamped so it cannot overflow.
    count = int32_t(std::clamp<int64_t>(int64_t(count) + int64_t(fresh.size()), 0, INT32_MAX));
    AppendAsGroup(doc, fresh, uint16_t(d), idCounter, first);
    return first;
}

PPictInfo MergeFolder(TPicLS& doc, const std::string& folder, int32_t& idCounter) {
    TPIOTBL t;
    // The scan goes into a table of its own, so doc changes only through MergeScannedFolder.
    AddFolderEntries(t, folder, KnownPictExtensions(), idCounter + 1);
    // a listed folder that has been emptied still marks its records missing
    if (t.Dirs.empty() && FindDirPath(doc.Table.Dirs, folder) >= 0) t.Dirs.push_back(TDirMap{WithSlash(folder), 0});
    return MergeScannedFolder(doc, t, idCounter);
}

// Gives a new document with the folder's records, moved or cloned. A folder that doc does not list
// still gives a document, with the settings but no records.
std::unique_ptr<TPicLS> ExtractFolder(TPicLS& doc, const std::string& folder, bool move) {
    auto target = std::make_unique<TPicLS>();
    std::string f = WithSlash(folder);
    int d = FindDirIndex(doc.Table.Dirs, f);
    if (d >= 0) {
        if (move) {
            TPictList keep;
            for (auto& p : doc.Table.Picts) {
                if (p->DirIndex == d) {
                    // The new document has a single directory, so its records point to index 0.
                    p->DirIndex = 0;
                    target->Table.Picts.push_back(std::move(p));
                } else {
                    // Directory d is erased below and the later ones slide down: with d = 2, index
                    // 3 becomes 2 and index 1 stays.
                    if (p->DirIndex > d) --p->DirIndex;
                    keep.push_back(std::move(p));
                }
            }
            doc.Table.Picts = std::move(keep);
            for (auto& p : doc.Folded)
                if (p->DirIndex > d) --p->DirIndex;
            target->Table.Dirs.push_back(doc.Table.Dirs[d]);
            doc.Table.Dirs.erase(doc.Table.Dirs.begin() + d);
            SortPicLS(doc);
        } else {
            // copies, so that each document owns its records
            for (const auto& p : doc.Table.Picts)
                if (p->DirIndex == d) {
                    auto c = ClonePictInfo(*p);
                    c->DirIndex = 0;
                    target->Table.Picts.push_back(std::move(c));
                }
            target->Table.Dirs.push_back(doc.Table.Dirs[d]);
        }
    }
    TMasterKey& h = target->Header;
    h.BaseFolder = WithoutSlash(folder);
    target->Table.BaseFolder = h.BaseFolder;
    h.ListText = doc.Header.ListText;
    h.HeaderText = doc.Header.HeaderText;
    h.Version = doc.Header.Version;
    h.AlbumKind = doc.Header.AlbumKind;
    // The settings must be in the header before SortPicLS, which then orders the new document the
    // way doc is set.
    ApplySortSettings(h, SortSettingsOf(doc.Header));
    SortPicLS(*target);
    return target;
}

std::unique_ptr<TPicLS> CutFolder(TPicLS& doc, const std::string& folder) {
    // The sort key is changed only for the cut, so the user's settings are kept here and put back
    // at the end.
    TSortSettings keep = SortSettingsOf(doc.Header);
    doc.Header.SortKey = 5;
    SortPicLS(doc);
    // Runs while the key is still 5, so the returned document takes over that key, not the one
    // restored to doc.
    auto t = ExtractFolder(doc, folder, true);
    ApplySortSettings(doc.Header, keep);
    return t;
}
