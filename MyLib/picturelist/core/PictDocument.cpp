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
std::set<std::string> gUnlistable;
}  // namespace

void NoteUnlistableName(const std::string& path) {
    std::lock_guard lock(gUnlistableMx);
    if (gUnlistable.size() < 1000) gUnlistable.insert(path);
}

std::vector<std::string> TakeUnlistableNames() {
    std::lock_guard lock(gUnlistableMx);
    std::vector<std::string> paths(gUnlistable.begin(), gUnlistable.end());
    gUnlistable.clear();
    return paths;
}

std::string WithSlash(std::string f) {
    if (f.empty() || f.back() != '/') f += '/';
    return f;
}

std::string WithoutSlash(std::string f) {
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    return f;
}

// ---- lookups ----
PPictInfo FindPictById(const TPictList& l, int32_t id, int* index) {
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i]->Id == id) {
            if (index) *index = int(i);
            return l[i].get();
        }
    if (index) *index = -1;
    return nullptr;
}

PPictInfo PictAt(const TPictList& l, int i) { return i >= 0 && size_t(i) < l.size() ? l[i].get() : nullptr; }

int32_t PictIdAt(const TPictList& l, int i) {
    PPictInfo p = PictAt(l, i);
    return p ? p->Id : 0;
}

PPictInfo FindPictByPath(const TPictList& l, const std::vector<TDirMap>& dirs, const std::string& path, int* index) {
    for (size_t i = 0; i < l.size(); ++i) {
        const auto& p = *l[i];
        if (p.DirIndex < dirs.size() && dirs[p.DirIndex].Path + p.FileName == path) {
            if (index) *index = int(i);
            return l[i].get();
        }
    }
    if (index) *index = -1;
    return nullptr;
}

PPictInfo FindPictByName(const TPicLS& doc, const std::string& name) {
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

int FindDirPath(const std::vector<TDirMap>& dirs, const std::string& folder) { return FindDirIndex(dirs, WithSlash(folder)); }

int IndexOfPict(const TPictList& l, const TPictInfo* p) {
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].get() == p) return int(i);
    return -1;
}

int32_t MaxPictId(const TPictList& picts, const TPictList& folded) {
    int32_t m = 0;
    for (const auto* l : {&picts, &folded})
        for (const auto& p : *l) m = std::max(m, p->Id);
    return m;
}

static bool IsPicture(const TPictInfo& p) { return p.Exif.Kind != pkFolder && p.Exif.Kind != pkListEntry; }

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
            p->Rating = on ? (p->Rating | 0x80) : (p->Rating & 0x7F);
            ++n;
        }
    return n;
}

// ---- scanning ----
bool ExtMatches(const std::vector<std::string>& exts, const std::string& name) {
    if (!exts.empty() && exts[0] == "*") return true;
    std::string e = LowerAscii(ExtractFileExt(name));
    return std::find(exts.begin(), exts.end(), e) != exts.end();
}

namespace {

struct TEntry {
    std::string Name;
    bool Dir = false;
    bool Link = false;
};

std::vector<TEntry> ListFolder(const std::string& folder) {
    std::vector<TEntry> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        TEntry e;
        e.Name = it->path().filename().string();
        if (e.Name.empty() || e.Name == "." || e.Name == "..") continue;
        std::error_code ec2;
        e.Link = it->is_symlink(ec2);
        e.Dir = it->is_directory(ec2);
        out.push_back(e);
    }
    std::sort(out.begin(), out.end(), [](const TEntry& a, const TEntry& b) { return a.Name < b.Name; });
    return out;
}

bool FileStat(const std::string& path, int64_t& size, uint32_t& written) {
    struct stat st{};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = st.st_size;
    uint32_t c = 0;
    PlFileDates(path, c, written);
    return true;
}

bool Stopped(TListProgress* p) { return p && p->Stopped && p->Stopped(); }

void Step(TListProgress* p, int n) {
    if (!p) return;
    if (p->SetPosition) p->SetPosition(n);
    if (p->Pump) p->Pump();
}

int ScanRec(TPIOTBL& t, const std::string& folder, const std::vector<std::string>& exts, int depth,
            std::set<std::pair<dev_t, ino_t>>& seen, const TFolderId& root) {
    if (--depth < 0) return 0;
    std::string f = WithSlash(folder);
    struct stat st{};
    if (stat(f.c_str(), &st) != 0 || !seen.insert({st.st_dev, st.st_ino}).second) return 0;
    if (f.find_first_of(std::string("\r\n") + kSepField) != std::string::npos) {
        NoteUnlistableName(WithoutSlash(f));
        return 0;
    }
    Step(t.Progress, int(t.Picts.size()));
    int added = 0;
    auto entries = ListFolder(f);
    for (const auto& e : entries) {
        if (Stopped(t.Progress)) return added;
        if (e.Dir && !e.Link) added += ScanRec(t, f + e.Name, exts, depth, seen, root);
    }
    int count = 0, own = 0;
    for (const auto& e : entries) {
        if (++count % 11 == 0) {
            Step(t.Progress, int(t.Picts.size()));
            if (Stopped(t.Progress)) break;
        }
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
        p->FileSize = int32_t(std::min<int64_t>(size, 0x7FFFFFFF));
        p->FileDate = written;
        p->Exif.Kind = GetPictKindByName(e.Name);
        p->Id = NextScanId(t.IdBase, int32_t(t.Picts.size()));
        t.Picts.push_back(std::move(p));
        ++own;
    }
    if (own > 0) t.Dirs.push_back(TDirMap{f, own});
    return added + own;
}
}  // namespace

int ScanFolder(TPIOTBL& t, const std::string& folder, const std::vector<std::string>& exts, int depth) {
    std::set<std::pair<dev_t, ino_t>> seen;
    TFolderId root;
    if (!GetFolderId(folder, root)) return 0;
    return ScanRec(t, folder, exts, depth, seen, root);
}

int ScanFolderList(const std::vector<std::string>& folders, TPIOTBL& t, const std::vector<std::string>& exts, int depth) {
    t.IdBase = 1;
    int n = 0;
    try {
        for (const auto& f : folders) {
            std::error_code ec;
            if (fs::is_directory(f, ec)) n += ScanFolder(t, f, exts, depth);
        }
    } catch (const std::exception&) {
    }
    return n;
}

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
    p->Id = MaxPictId(picts, folded) + 1;
    if (position < 0 || size_t(position) > picts.size()) position = int(picts.size());
    PPictInfo raw = p.get();
    picts.insert(picts.begin() + position, std::move(p));
    return raw;
}

int AddPaths(TPIOTBL& t, TPictList& folded, const std::vector<std::string>& paths, const std::vector<std::string>& exts,
             int depth, int32_t& idBase) {
    int n = 0;
    for (const auto& raw : paths) {
        std::error_code ec;
        fs::path r = fs::weakly_canonical(raw, ec);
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
            InsertPict(t.Picts, t.Dirs, folded, 0, path.substr(0, path.size() - name.size()), std::move(p));
            ++n;
        }
        idBase = MaxPictId(t.Picts, folded);
    }
    return n;
}

static void SortFolderGrouped(TPicLS& d) {
    d.Header.SortKey = 5;
    d.Header.SortGrouped = 1;
    d.Header.SortAscend = 1;
    SortPicLS(d);
}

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

int AddFolderEntries(TPIOTBL& t, const std::string& folder, const std::vector<std::string>& exts, int32_t firstId) {
    std::string f = WithSlash(folder);
    if (f.find_first_of(std::string("\r\n") + kSepField) != std::string::npos) {
        NoteUnlistableName(WithoutSlash(f));
        return 0;
    }
    auto entries = ListFolder(f);
    int32_t id = firstId;
    int added = 0;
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

static void AppendAsGroup(TPicLS& doc, TPictList& recs, uint16_t dirIndex, int32_t& idCounter, PPictInfo& first) {
    if (recs.empty()) return;
    TSortPict g;
    g.Count = int32_t(recs.size());
    g.First = int32_t(doc.Table.Picts.size());
    g.Caption = doc.Table.Dirs[dirIndex].Path;
    g.GroupKind = 5;
    for (auto& r : recs) {
        r->DirIndex = dirIndex;
        if (idCounter >= 0) r->Id = ++idCounter;
        if (!first) first = r.get();
        doc.Table.Picts.push_back(std::move(r));
    }
    doc.Groups.push_back(g);
    RecountGroups(doc.Groups);
}

PPictInfo MergeScannedFolder(TPicLS& doc, TPIOTBL& scanned, int32_t& idCounter) {
    if (scanned.Dirs.size() != 1) return nullptr;
    const std::string folder = scanned.Dirs[0].Path;
    PPictInfo first = nullptr;
    int d = FindDirIndex(doc.Table.Dirs, folder);
    if (d < 0) {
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
            if (r->EditText == std::string(1, kSepField)) it->second->EditText = r->EditText;
        } else {
            fresh.push_back(std::move(r));
        }
    }
    scanned.Picts.clear();
    for (auto& [name, p] : existing)
        if (!found.count(name) && p->Exif.Kind != pkListEntry) p->EditText = std::string(1, kSepField);
    int32_t& count = doc.Table.Dirs[d].Count;
    count = int32_t(std::clamp<int64_t>(int64_t(count) + int64_t(fresh.size()), 0, INT32_MAX));
    AppendAsGroup(doc, fresh, uint16_t(d), idCounter, first);
    return first;
}

PPictInfo MergeFolder(TPicLS& doc, const std::string& folder, int32_t& idCounter) {
    TPIOTBL t;
    AddFolderEntries(t, folder, KnownPictExtensions(), idCounter + 1);
    // a listed folder that has been emptied still marks its records missing
    if (t.Dirs.empty() && FindDirPath(doc.Table.Dirs, folder) >= 0) t.Dirs.push_back(TDirMap{WithSlash(folder), 0});
    return MergeScannedFolder(doc, t, idCounter);
}

std::unique_ptr<TPicLS> ExtractFolder(TPicLS& doc, const std::string& folder, bool move) {
    auto target = std::make_unique<TPicLS>();
    std::string f = WithSlash(folder);
    int d = FindDirIndex(doc.Table.Dirs, f);
    if (d >= 0) {
        if (move) {
            TPictList keep;
            for (auto& p : doc.Table.Picts) {
                if (p->DirIndex == d) {
                    p->DirIndex = 0;
                    target->Table.Picts.push_back(std::move(p));
                } else {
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
    ApplySortSettings(h, SortSettingsOf(doc.Header));
    SortPicLS(*target);
    return target;
}

std::unique_ptr<TPicLS> CutFolder(TPicLS& doc, const std::string& folder) {
    TSortSettings keep = SortSettingsOf(doc.Header);
    doc.Header.SortKey = 5;
    SortPicLS(doc);
    auto t = ExtractFolder(doc, folder, true);
    ApplySortSettings(doc.Header, keep);
    return t;
}

std::unique_ptr<TPicLS> ReadPicLSFile(const std::string& path) {
    auto d = std::make_unique<TPicLS>();
    if (!ReadListFile(*d, path) || MaxPictId(d->Table.Picts, d->Folded) <= 0) return nullptr;
    d->Table.CacheFolder = d->Header.CacheName;
    d->Table.BaseFolder = d->Header.BaseFolder;
    return d;
}

// ---- cached files ----
void DeleteCachedFiles(const std::string& cacheFolder, int32_t n) {
    if (cacheFolder.empty()) return;
    std::string c = WithSlash(cacheFolder), s = std::to_string(n);
    std::error_code ec;
    for (const std::string& name : {s + ".jpe", "eft_" + s + ".ini", "eft_" + s + ".jpg", "raw_" + s + "t.jpg",
                                    "raw_" + s + ".jpg", "V" + s + ".jpe"})
        RemoveFileInside(c + name, c);
    fs::path idx = c + "Index" + s;
    if (LiesInsideFolder(idx.string(), c) && fs::is_directory(idx, ec)) {
        for (auto& e : fs::directory_iterator(idx, ec)) RemoveFileInside(e.path().string(), idx.string());
        fs::remove(idx, ec);
    }
}

void CopyCachedFiles(const std::string& from, const std::string& to, int32_t oldN, int32_t newN, bool movie) {
    std::string a = WithSlash(from), b = WithSlash(to), o = std::to_string(oldN), n = std::to_string(newN);
    std::error_code ec;
    auto copy = [&](const std::string& x, const std::string& y) {
        if (fs::exists(a + x, ec)) fs::copy_file(a + x, b + y, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::last_write_time(b + y, fs::last_write_time(a + x, ec), ec);
    };
    copy(o + ".jpe", n + ".jpe");
    if (movie) {
        copy("V" + o + ".jpe", "V" + n + ".jpe");
        if (fs::is_directory(a + "Index" + o, ec))
            fs::copy(a + "Index" + o, b + "Index" + n, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    }
}

void RecountDirs(TPicLS& doc) {
    for (auto& d : doc.Table.Dirs) d.Count = 0;
    for (const auto* l : {&doc.Table.Picts, &doc.Folded})
        for (const auto& p : *l)
            if (p->Exif.Kind != pkListEntry && p->DirIndex < doc.Table.Dirs.size()) ++doc.Table.Dirs[p->DirIndex].Count;
}

// ---- merge and paste ----
int MergePicLS(TPicLS& target, std::unique_ptr<TPicLS> source, int position, bool deleteSourceCache) {
    if (!source) return 0;
    TPicLS& src = *source;
    // 1. duplicates by full path
    std::set<std::string> targetPaths;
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
            targetPaths.erase(it);
            ++dups;
        }
    }
    if (dups == src.Table.Picts.size()) return 2;
    try {
        // 2. position and the group split
        int count = int(target.Table.Picts.size());
        int pos = position >= 0 && position < count ? position : count;
        std::vector<TSortPict> before, after;
        for (const auto& g : target.Groups) {
            if (g.Last < pos) before.push_back(g);
            else if (g.First >= pos) after.push_back(g);
            else {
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
            if (dup[i]) DeleteCachedFiles(src.Table.CacheFolder, src.Table.Picts[i]->Id);
            else keep.push_back(std::move(src.Table.Picts[i]));
        }
        src.Table.Picts = std::move(keep);
        SortPicLS(src);
        // 4.-6. one record at a time, so a failure leaves each record with exactly one owner
        bool caches = !src.Table.CacheFolder.empty() && !target.Table.CacheFolder.empty();
        std::error_code ec;
        if (caches) fs::create_directories(target.Table.CacheFolder, ec);
        caches = caches && fs::is_directory(src.Table.CacheFolder, ec) && fs::is_directory(target.Table.CacheFolder, ec);
        int32_t nextId = MaxPictId(target.Table.Picts, target.Folded);
        auto translate = [&](TPictInfo& p) {
            if (p.DirIndex >= src.Table.Dirs.size()) throw std::runtime_error("record outside the directory table");
            const std::string& dir = src.Table.Dirs[p.DirIndex].Path;
            int d = FindDirIndex(target.Table.Dirs, dir);
            if (d < 0) {
                target.Table.Dirs.push_back(TDirMap{dir, 0});
                d = int(target.Table.Dirs.size()) - 1;
            }
            p.DirIndex = uint16_t(d);
            int32_t old = p.Id;
            p.Id = ++nextId;
            if (caches) CopyCachedFiles(src.Table.CacheFolder, target.Table.CacheFolder, old, p.Id, IsMovieKind(p.Exif.Kind));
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
        ClearSelection(target.Table.Picts);
        int inserted = int(batch.size());
        target.Table.Picts.insert(target.Table.Picts.begin() + pos, std::make_move_iterator(batch.begin()),
                                  std::make_move_iterator(batch.end()));
        target.Table.IdBase = nextId;
        target.PasteStart = pos;
        target.PasteCount = inserted;
        // 7. directory counts and groups
        RecountDirs(target);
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
    MergeFolder(*own, folder, idCounter);
    int before = int(doc.Table.Picts.size());
    if (MergePicLS(doc, std::move(own), before, false) != 1) return nullptr;
    return PictAt(doc.Table.Picts, before);
}

// ---- folding ----
bool FoldGroup(TPicLS& doc, int gi) {
    if (gi < 0 || size_t(gi) >= doc.Groups.size()) return false;
    TSortPict& g = doc.Groups[gi];
    if (g.KeyValue1 > 0 || g.Count <= 0) return false;
    auto& P = doc.Table.Picts;
    if (g.First < 0 || size_t(g.First + g.Count) > P.size()) return false;
    for (int i = g.First; i <= g.Last; ++i)
        if (P[i]->Exif.Kind == pkListEntry) return false;
    g.KeyValue1 = P[g.First]->Id;
    g.KeyValue2 = g.Count;
    for (int i = g.First; i <= g.Last; ++i) {
        P[i]->BitmapSlot = -1;
        doc.Folded.push_back(std::move(P[i]));
    }
    P.erase(P.begin() + g.First, P.begin() + g.Last + 1);
    auto e = NewPictInfo();
    e->Exif.Kind = pkListEntry;
    e->FileName = "Folded";
    e->ShotDate = e->FileDate = PlNowDos();
    e->FileSize = 2480;
    e->Id = g.KeyValue1;
    e->EntryCount = g.KeyValue2;
    e->EditText = g.Caption;
    P.insert(P.begin() + g.First, std::move(e));
    g.Count = 1;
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
    int n = std::min<int>(P[index]->EntryCount, int(doc.Folded.size()) - fi);
    uint8_t sel = P[index]->Selected;
    TPictList pics;
    for (int k = 0; k < n; ++k) {
        pics.push_back(std::move(doc.Folded[fi + k]));
        pics.back()->Selected = sel;
    }
    doc.Folded.erase(doc.Folded.begin() + fi, doc.Folded.begin() + fi + n);
    P.erase(P.begin() + index);
    TSortPict& g = doc.Groups[gi];
    if (g.Count == 1) {
        P.insert(P.begin() + index, std::make_move_iterator(pics.begin()), std::make_move_iterator(pics.end()));
        g.KeyValue1 = g.KeyValue2 = 0;
        g.Count = n;
    } else {
        // the pictures follow the rest of the group as a group of their own
        int at = g.Last;  // the entry is gone, so the group now ends one earlier
        P.insert(P.begin() + at, std::make_move_iterator(pics.begin()), std::make_move_iterator(pics.end()));
        g.Count -= 1;
        TSortPict ng;
        ng.Count = n;
        ng.Caption = g.Caption;
        ng.GroupKind = g.GroupKind;
        doc.Groups.insert(doc.Groups.begin() + gi + 1, ng);
    }
    RecountGroups(doc.Groups);
    return true;
}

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
        bool shown = std::chrono::steady_clock::now() - start > std::chrono::milliseconds(1500);
        if (shown && ++n % 10 == 0) Step(progress, n);
        if (shown && Stopped(progress)) break;
    }
    return any;
}

void FillMissingKinds(TPictList& l) {
    for (auto& p : l)
        if (p->Exif.Kind == 0) p->Exif.Kind = GetPictKindByName(p->FileName);
}
