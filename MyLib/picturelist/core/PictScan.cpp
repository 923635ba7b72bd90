// Folders scanned into tables, documents built from folders, paths and tables, and the records' EXIF passes.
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

// ---- scanning ----
bool ExtMatches(const std::vector<std::string>& exts, const std::string& name) {
    // The wildcard counts only as the first entry. Otherwise the file's extension is lowered but
    // the list is not, so entries of exts must already be lower case.
    if (!exts.empty() && exts[0] == "*") return true;
    std::string e = LowerAscii(ExtractFileExt(name));
    return std::find(exts.begin(), exts.end(), e) != exts.end();
}

namespace {

// A link to a folder has both Dir and Link set, because the directory test follows links while the
// link test does not.
struct TEntry {
    std::string Name;
    bool Dir = false;
    bool Link = false;
};

// Returns the entries in byte order of their names, so a scan doesn't depend on the order the file
// system delivers. An error ends the listing and whatever was read up to then is returned.
std::vector<TEntry> ListFolder(const std::string& folder) {
    std::vector<TEntry> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        TEntry e;
        e.Name = it->path().filename().string();
        if (e.Name.empty() || e.Name == "." || e.Name == "..") continue;
        // A separate error code keeps a failed test of one entry from ending the loop over the
        // folder.
        std::error_code ec2;
        e.Link = it->is_symlink(ec2);
        e.Dir = it->is_directory(ec2);
        out.push_back(e);
    }
    std::sort(out.begin(), out.end(), [](const TEntry& a, const TEntry& b) { return a.Name < b.Name; });
    return out;
}

// Accepts regular files only, with links followed to their target; a broken link fails here. The
// creation date is read along with the write date and dropped.
bool FileStat(const std::string& path, int64_t& size, uint32_t& written) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = st.st_size;
    uint32_t c = 0;
    PlFileDates(path, c, written);
    return true;
}

// A missing progress object or an unset callback counts as not stopped.
bool Stopped(TListProgress* p) { return p && p->Stopped && p->Stopped(); }

void Step(TListProgress* p, int n) {
    if (!p) return;
    if (p->SetPosition) p->SetPosition(n);
    if (p->Pump) p->Pump();
}

// Adds one folder and its subfolders to the table and returns the number of records added. Depth
// is used up on entry: with 1 the folder's own files are taken and no subfolder, with 0 nothing
// is.
int ScanRec(TPIOTBL& t, const std::string& folder, const std::vector<std::string>& exts, int depth,
            std::set<std::pair<dev_t, ino_t>>& seen, const TFolderId& root) {
    if (--depth < 0) return 0;
    std::string f = WithSlash(folder);
    struct stat st {};
    // Device and inode identify the real folder whatever path led to it, so links that form a loop
    // end here and no folder is scanned twice in one run.
    if (stat(f.c_str(), &st) != 0 || !seen.insert({st.st_dev, st.st_ino}).second) return 0;
    // A path holding a line break or the field separator is noted and left out together with
    // everything below it.
    if (f.find_first_of(std::string("\r\n") + kSepField) != std::string::npos) {
        NoteUnlistableName(WithoutSlash(f));
        return 0;
    }
    Step(t.Progress, int(t.Picts.size()));
    int added = 0;
    auto entries = ListFolder(f);
    // Real subfolders go first, so their records stand before this folder's own files in the
    // table.
    for (const auto& e : entries) {
        if (Stopped(t.Progress)) return added;
        if (e.Dir && !e.Link) added += ScanRec(t, f + e.Name, exts, depth, seen, root);
    }
    int count = 0, own = 0;
    for (const auto& e : entries) {
        if (++count % 11 == 0) {
            Step(t.Progress, int(t.Picts.size()));
            // Leaving by break rather than return lets the folder entry below still be added for
            // the files already taken.
            if (Stopped(t.Progress)) break;
        }
        // Real subfolders were handled by the first loop, so only links are followed here, and
        // they use up depth like any other subfolder.
        if (e.Dir) {
            // never up and out of the chosen folder
            if (e.Link && t.FollowLinks && FolderLiesBelow(f + e.Name, root))
                added += ScanRec(t, f + e.Name, exts, depth, seen, root);
            continue;
        }
        if (!ExtMatches(exts, e.Name)) continue;
        if (!IsStorableFileName(e.Name)) {
            NoteUnlistableName(f + e.Name);
            continue;
        }
        int64_t size = 0;
        uint32_t written = 0;
        if (!FileStat(f + e.Name, size, written)) continue;
        auto p = NewPictInfo();
        p->DirIndex = uint16_t(t.Dirs.size());
        p->FileName = e.Name;
        // Sizes beyond 31 bits are capped: a file of 3,000,000,000 bytes is stored as 2147483647.
        p->FileSize = int32_t(std::min<int64_t>(size, 0x7FFFFFFF));
        p->FileDate = written;
        p->Exif.Kind = GetPictKindByName(e.Name);
        // The id is drawn from the number of records held before this one is added, so it must be
        // set ahead of the push.
        p->Id = NextScanId(t.IdBase, int32_t(t.Picts.size()));
        t.Picts.push_back(std::move(p));
        ++own;
    }
    // A folder that gave no record of its own gets no entry, even if its subfolders did.
    if (own > 0) t.Dirs.push_back(TDirMap{f, own});
    return added + own;
}
}  // namespace

// The set of seen folders lives for one call, so two calls on the same folder add its files twice.
// The identity of the start folder is needed for the link check; without it nothing is scanned.
int ScanFolder(TPIOTBL& t, const std::string& folder, const std::vector<std::string>& exts, int depth) {
    std::set<std::pair<dev_t, ino_t>> seen;
    TFolderId root;
    if (!GetFolderId(folder, root)) return 0;
    return ScanRec(t, folder, exts, depth, seen, root);
}

// Paths that are not folders are skipped. An exception ends the whole list, and the result then
// counts the folders finished before it.
int ScanFolderList(const std::vector<std::string>& folders, TPIOTBL& t, const std::vector<std::string>& exts,
                   int depth) {
    t.IdBase = 1;
    int n = 0;
    try {
        for (const auto& f : folders) {
            std::error_code ec;
            if (fs::is_directory(f, ec)) n += ScanFolder(t, f, exts, depth);
        }
    } catch (const std::exception&) {}
    return n;
}

// Files the record under its folder, adding the folder if it is new, and hands ownership to picts.
// The returned pointer stays usable as long as the list keeps the record.
PPictInfo InsertPict(TPictList& picts, std::vector<TDirMap>& dirs, const TPictList& folded, int position,
                     const std::string& folder, UPictInfo p) {
    std::string f = WithSlash(folder);
    int d = FindDirIndex(dirs, f);
    if (d < 0) {
        dirs.push_back(TDirMap{f, 1});
        d = int(dirs.size()) - 1;
    } else {
        ++dirs[d].Count;
    }
    p->DirIndex = uint16_t(d);
    // Folded records are included in the maximum so that the new id can't match one of theirs.
    p->Id = MaxPictId(picts, folded) + 1;
    // A negative position or one past the end means append.
    if (position < 0 || size_t(position) > picts.size()) position = int(picts.size());
    PPictInfo raw = p.get();
    picts.insert(picts.begin() + position, std::move(p));
    return raw;
}

// Adds folders by scanning and single files by direct insertion. Paths that are neither are
// ignored. The caller's idBase is moved on after a path so that the next scan starts from the
// highest id so far.
int AddPaths(TPIOTBL& t, TPictList& folded, const std::vector<std::string>& paths, const std::vector<std::string>& exts,
             int depth, int32_t& idBase) {
    int n = 0;
    for (const auto& raw : paths) {
        std::error_code ec;
        fs::path r = fs::weakly_canonical(raw, ec);
        // If the path can't be resolved, it is used as given.
        std::string path = ec ? raw : r.string();
        if (fs::is_directory(path, ec)) {
            t.BaseFolder = WithoutSlash(path);
            t.IdBase = idBase;
            n += ScanFolder(t, path, exts, depth);
        } else if (fs::is_regular_file(path, ec)) {
            std::string name = ExtractFileName(path);
            if (!IsStorableFileName(name)) {
                NoteUnlistableName(path);
                continue;
            }
            auto p = NewPictInfo();
            p->FileName = name;
            p->Exif.Kind = GetPictKindByName(name);
            // Files go in at the front, so several of them end up in reverse order until the list
            // is sorted. The folder is the path less its name: "/a/b.jpg" has 8 characters, the
            // name 5, which leaves "/a/".
            InsertPict(t.Picts, t.Dirs, folded, 0, path.substr(0, path.size() - name.size()), std::move(p));
            ++n;
        }
        idBase = MaxPictId(t.Picts, folded);
    }
    return n;
}

// SortPicLS takes its settings from the header, so these fields must be set before the call.
static void SortFolderGrouped(TPicLS& d) {
    d.Header.SortKey = 5;
    d.Header.SortGrouped = 1;
    d.Header.SortAscend = 1;
    SortPicLS(d);
}

// The result is a document even when nothing was found; its lists are then empty.
std::unique_ptr<TPicLS> BuildFromFolder(const std::string& folder, const std::vector<std::string>& exts, int depth,
                                        TListProgress* progress) {
    auto d = std::make_unique<TPicLS>();
    d->Table.Progress = progress;
    d->Table.IdBase = 0;
    ScanFolder(d->Table, folder, exts, depth);
    d->Table.BaseFolder = WithoutSlash(folder);
    d->Header.BaseFolder = d->Table.BaseFolder;
    SortFolderGrouped(*d);
    return d;
}

std::unique_ptr<TPicLS> BuildFromPaths(const std::vector<std::string>& paths, const std::vector<std::string>& exts,
                                       int depth, TListProgress* progress) {
    auto d = std::make_unique<TPicLS>();
    d->Table.Progress = progress;
    int32_t idBase = 0;
    AddPaths(d->Table, d->Folded, paths, exts, depth, idBase);
    if (!d->Table.Dirs.empty() && !d->Table.Picts.empty()) SortFolderGrouped(*d);
    // This is the first folder that yielded a record, which can be a subfolder of a given path.
    if (!d->Table.Dirs.empty()) d->Header.BaseFolder = WithoutSlash(d->Table.Dirs[0].Path);
    d->Table.BaseFolder = d->Header.BaseFolder;
    return d;
}

std::unique_ptr<TPicLS> BuildFromTable(TPIOTBL& t, int sortKey) {
    auto d = std::make_unique<TPicLS>();
    d->Table.ListName = t.ListName;
    d->Table.Text1 = t.Text1;
    d->Table.Text2 = t.Text2;
    d->Table.BaseFolder = t.BaseFolder;
    d->Table.CacheFolder = t.CacheFolder;
    d->Table.IdBase = t.IdBase;
    // Folders and records must move together, because DirIndex in a record is a position in Dirs.
    // The source table is left with both lists empty.
    d->Table.Dirs = std::move(t.Dirs);
    d->Table.Picts = std::move(t.Picts);
    t.Dirs.clear();
    t.Picts.clear();
    d->Header.SortKey = uint16_t(sortKey);
    d->Header.SortGrouped = 1;
    d->Header.SortAscend = 1;
    SortPicLS(*d);
    return d;
}

// Looks at no more than 32 entries and collects up to four items: matching file names first, then
// a lone field separator for each subfolder while there is room. One match and two subfolders give
// three items.
std::string FolderSampleText(const std::string& folder, const std::vector<std::string>& exts) {
    std::vector<std::string> items;
    int subs = 0, seen = 0;
    for (const auto& s : ListFolder(WithSlash(folder))) {
        if (++seen > 32) break;
        if (s.Dir) ++subs;
        else if (items.size() < 4 && ExtMatches(exts, s.Name)) items.push_back(s.Name);
    }
    for (int k = 0; k < subs && items.size() < 4; ++k) items.push_back(std::string(1, kSepField));
    std::string sample;
    for (size_t k = 0; k < items.size(); ++k) sample += (k ? std::string(1, kSepList) : "") + items[k];
    return sample;
}

// Lists a single level: subfolders become records of their own ahead of the files, with ids
// running on from firstId without gaps.
int AddFolderEntries(TPIOTBL& t, const std::string& folder, const std::vector<std::string>& exts, int32_t firstId) {
    std::string f = WithSlash(folder);
    if (f.find_first_of(std::string("\r\n") + kSepField) != std::string::npos) {
        NoteUnlistableName(WithoutSlash(f));
        return 0;
    }
    auto entries = ListFolder(f);
    int32_t id = firstId;
    int added = 0;
    // Dirs doesn't change until the end, so this is the index the folder's entry gets when it is
    // pushed below.
    uint16_t dirIndex = uint16_t(t.Dirs.size());
    t.Picts.reserve(t.Picts.size() + 1000);
    for (const auto& e : entries) {
        if (!e.Dir) continue;
        if (!IsStorableFileName(e.Name)) {
            NoteUnlistableName(f + e.Name);
            continue;
        }
        auto p = NewPictInfo();
        p->FileName = e.Name;
        p->DirIndex = dirIndex;
        p->Exif.Kind = pkFolder;
        p->FileSize = 0;
        uint32_t c = 0, w = 0;
        PlFileDates(f + e.Name, c, w);
        p->FileDate = w;
        p->ShotDate = c;
        p->ToneText = FolderSampleText(f + e.Name + "/", exts);
        p->Id = id++;
        t.Picts.push_back(std::move(p));
        ++added;
    }
    for (const auto& e : entries) {
        if (e.Dir || e.Name == "_master.jpe" || !ExtMatches(exts, e.Name)) continue;
        if (!IsStorableFileName(e.Name)) {
            NoteUnlistableName(f + e.Name);
            continue;
        }
        int64_t size = 0;
        uint32_t w = 0;
        // Empty files are left out here, whereas the recursive scan keeps them.
        if (!FileStat(f + e.Name, size, w) || size <= 0) continue;
        auto p = NewPictInfo();
        p->FileName = e.Name;
        p->DirIndex = dirIndex;
        p->FileSize = int32_t(std::min<int64_t>(size, 0x7FFFFFFF));
        p->FileDate = w;
        p->Exif.Kind = GetPictKindByName(e.Name);
        p->Id = id++;
        t.Picts.push_back(std::move(p));
        ++added;
    }
    if (added > 0) t.Dirs.push_back(TDirMap{f, added});
    return added;
}

// Returns true once a read was attempted, whatever its outcome. With onlyUnread, records of kinds
// other than 0 and 1 are passed over.
bool ReadAllExifOf(TPictList& picts, const std::vector<TDirMap>& dirs, TListProgress* progress, bool onlyUnread,
                   bool onlySelected) {
    ExifInfo c;
    AllocExifInfo(c);
    bool any = false;
    auto start = std::chrono::steady_clock::now();
    int n = 0;
    for (auto& p : picts) {
        if (p->Exif.Kind == pkListEntry) continue;
        if (onlySelected && !p->Selected) continue;
        if (onlyUnread && p->Exif.Kind != 0 && p->Exif.Kind != 1) continue;
        if (p->DirIndex >= dirs.size()) continue;
        ReadPictExifWith(c, dirs[p->DirIndex].Path + p->FileName, *p, true, false);
        any = true;
        // In the first 1.5 seconds the pass neither reports progress nor asks whether to stop.
        bool shown = std::chrono::steady_clock::now() - start > std::chrono::milliseconds(1500);
        if (shown && ++n % 10 == 0) Step(progress, n);
        if (shown && Stopped(progress)) break;
    }
    return any;
}

// A kind already set is kept; only 0 is replaced by the kind the name suggests.
void FillMissingKinds(TPictList& l) {
    for (auto& p : l)
        if (p->Exif.Kind == 0) p->Exif.Kind = GetPictKindByName(p->FileName);
}
