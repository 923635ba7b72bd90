// The document's lookups and selection counts, list files read, and the cached files of records.
#include "picturelist/core/PictDocument.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <sys/stat.h>

#include "base/core/PathGuard.h"
#include "picturelist/core/AlbumFile.h"
#include "pictinfo/core/ExifReader.h"
#include "picturelist/core/PictSort.h"
#include "pictinfo/core/PlistDates.h"

namespace fs = std::filesystem;

namespace {
std::mutex gUnlistableMx;
// A set keeps a path noted by several scans only once and lets TakeUnlistableNames hand the names
// out sorted.
std::set<std::string> gUnlistable;
}  // namespace

void NoteUnlistableName(const std::string& path) {
    std::lock_guard lock(gUnlistableMx);
    // At most 1000 paths are held between two takes; further ones are dropped, so a huge folder
    // cannot grow the set without limit.
    if (gUnlistable.size() < 1000) gUnlistable.insert(path);
}

std::vector<std::string> TakeUnlistableNames() {
    // Copying and clearing under one lock means a name noted meanwhile lands either in this result
    // or in the next one.
    std::lock_guard lock(gUnlistableMx);
    std::vector<std::string> paths(gUnlistable.begin(), gUnlistable.end());
    gUnlistable.clear();
    return paths;
}

std::string WithSlash(std::string f) {
    // An empty string becomes "/", the root, so callers with an optional folder must test for
    // empty first.
    if (f.empty() || f.back() != '/') f += '/';
    return f;
}

// "/a/b//" gives "/a/b"; the size test keeps a lone "/" from becoming empty.
std::string WithoutSlash(std::string f) {
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    return f;
}

// ---- lookups ----
PPictInfo FindPictById(const TPictList& l, int32_t id, int* index) {
    // The first match wins. An id may occur both in Table.Picts and in Folded, because a fold
    // entry carries the id of its first folded record, so the caller must pass the list it means.
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i]->Id == id) {
            if (index) *index = int(i);
            return l[i].get();
        }
    if (index) *index = -1;
    return nullptr;
}

// A position outside the list, such as the -1 of a failed search, gives null. The list keeps
// ownership of the record.
PPictInfo PictAt(const TPictList& l, int i) { return i >= 0 && size_t(i) < l.size() ? l[i].get() : nullptr; }

int32_t PictIdAt(const TPictList& l, int i) {
    PPictInfo p = PictAt(l, i);
    return p ? p->Id : 0;
}

PPictInfo FindPictByPath(const TPictList& l, const std::vector<TDirMap>& dirs, const std::string& path, int* index) {
    for (size_t i = 0; i < l.size(); ++i) {
        const auto& p = *l[i];
        // Path ends in "/", so joining it to the name gives the full path. The comparison is
        // exact, including case, and a record whose DirIndex lies outside the table is passed
        // over.
        if (p.DirIndex < dirs.size() && dirs[p.DirIndex].Path + p.FileName == path) {
            if (index) *index = int(i);
            return l[i].get();
        }
    }
    if (index) *index = -1;
    return nullptr;
}

PPictInfo FindPictByName(const TPicLS& doc, const std::string& name) {
    // Ignores ASCII case and takes the first match in list order, whatever its folder; folded
    // records are not searched.
    std::string n = LowerAscii(name);
    for (const auto& p : doc.Table.Picts)
        if (LowerAscii(p->FileName) == n) return p.get();
    return nullptr;
}

std::string GetPictFullPath(const TPIOTBL& t, const TPictInfo& p) {
    return p.DirIndex < t.Dirs.size() ? t.Dirs[p.DirIndex].Path + p.FileName : std::string();
}

int FindDirIndex(const std::vector<TDirMap>& dirs, const std::string& path) {
    for (size_t i = 0; i < dirs.size(); ++i)
        if (dirs[i].Path == path) return int(i);
    return -1;
}

int FindDirPath(const std::vector<TDirMap>& dirs, const std::string& folder) {
    return FindDirIndex(dirs, WithSlash(folder));
}

int IndexOfPict(const TPictList& l, const TPictInfo* p) {
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].get() == p) return int(i);
    return -1;
}

// Both lists count, since folded records keep their ids and a new id must not repeat one. Two
// empty lists give 0, so the first new id is 1.
int32_t MaxPictId(const TPictList& picts, const TPictList& folded) {
    int32_t m = 0;
    for (const auto* l : {&picts, &folded})
        for (const auto& p : *l) m = std::max(m, p->Id);
    return m;
}

static bool IsPicture(const TPictInfo& p) { return p.Exif.Kind != pkFolder && p.Exif.Kind != pkListEntry; }

// The given index is tested first, so a caller that wants to move on passes index + 1; one past
// the end restarts at 0. With 5 records and index 3 the order is 3, 4, 0, 1, 2.
int NextPictIndex(int index, const TPictList& l) {
    int n = int(l.size());
    if (n == 0) return -1;
    if (index < 0 || index >= n) index = 0;
    for (int k = 0; k < n; ++k) {
        int i = (index + k) % n;
        if (IsPicture(*l[i])) return i;
    }
    return -1;
}

int PrevPictIndex(int index, const TPictList& l) {
    int n = int(l.size());
    if (n == 0) return -1;
    if (index < 0 || index >= n) index = n - 1;
    for (int k = 0; k < n; ++k) {
        // The remainder of a negative number is negative in C++, hence the added n: with n = 5,
        // index = 1 and k = 2, -1 becomes 4, the last record.
        int i = ((index - k) % n + n) % n;
        if (IsPicture(*l[i])) return i;
    }
    return -1;
}

void ClearSelection(TPictList& l) {
    for (auto& p : l) p->Selected = 0;
}

int CountSelected(const TPictList& l) {
    int n = 0;
    for (const auto& p : l) n += p->Selected ? 1 : 0;
    return n;
}

int MarkSelected(TPicLS& doc, bool on) {
    int n = 0;
    for (auto& p : doc.Table.Picts)
        if (p->Selected) {
            // The mark is the top bit of Rating and the lower seven bits stay as they are: 0x03
            // becomes 0x83 and back.
            p->Rating = on ? (p->Rating | 0x80) : (p->Rating & 0x7F);
            ++n;
        }
    return n;
}

std::unique_ptr<TPicLS> ReadPicLSFile(const std::string& path) {
    auto d = std::make_unique<TPicLS>();
    // A list that reads well but has no positive id counts as unusable too, so callers need only
    // the null test.
    if (!ReadListFile(*d, path) || MaxPictId(d->Table.Picts, d->Folded) <= 0) return nullptr;
    d->Table.CacheFolder = d->Header.CacheName;
    d->Table.BaseFolder = d->Header.BaseFolder;
    return d;
}

// ---- cached files ----
void DeleteCachedFiles(const std::string& cacheFolder, int32_t n) {
    // Without this test WithSlash would turn the empty name into "/" and the deletions would aim
    // at the root.
    if (cacheFolder.empty()) return;
    std::string c = WithSlash(cacheFolder), s = std::to_string(n);
    std::error_code ec;
    for (const std::string& name : {s + ".jpe", "eft_" + s + ".ini", "eft_" + s + ".jpg", "raw_" + s + "t.jpg",
                                    "raw_" + s + ".jpg", "V" + s + ".jpe"})
        RemoveFileInside(c + name, c);
    fs::path idx = c + "Index" + s;
    if (LiesInsideFolder(idx.string(), c) && fs::is_directory(idx, ec)) {
        for (auto& e : fs::directory_iterator(idx, ec)) RemoveFileInside(e.path().string(), idx.string());
        // This removes only an empty folder; if something inside could not be deleted, the folder
        // stays and the error is ignored.
        fs::remove(idx, ec);
    }
}

void CopyCachedFiles(const std::string& from, const std::string& to, int32_t oldN, int32_t newN, bool movie) {
    std::string a = WithSlash(from), b = WithSlash(to), o = std::to_string(oldN), n = std::to_string(newN);
    std::error_code ec;
    auto copy = [&](const std::string& x, const std::string& y) {
        if (fs::exists(a + x, ec)) fs::copy_file(a + x, b + y, fs::copy_options::overwrite_existing, ec);
        // A copy would otherwise carry the time of copying, so the source's modification time is
        // passed on.
        if (!ec) fs::last_write_time(b + y, fs::last_write_time(a + x, ec), ec);
    };
    copy(o + ".jpe", n + ".jpe");
    if (movie) {
        copy("V" + o + ".jpe", "V" + n + ".jpe");
        if (fs::is_directory(a + "Index" + o, ec))
            fs::copy(a + "Index" + o, b + "Index" + n,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    }
}

void RecountDirs(TPicLS& doc) {
    for (auto& d : doc.Table.Dirs) d.Count = 0;
    // Folded records are counted themselves and their list entry is skipped: three folded pictures
    // add 3, not 4.
    for (const auto* l : {&doc.Table.Picts, &doc.Folded})
        for (const auto& p : *l)
            if (p->Exif.Kind != pkListEntry && p->DirIndex < doc.Table.Dirs.size()) ++doc.Table.Dirs[p->DirIndex].Count;
}
