#include "picturelist/core/MyPictList.h"

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "base/core/Paths.h"
#include "base/core/Drives.h"
#include "base/core/PathGuard.h"
#include "base/core/TextUtils.h"
#include "base/core/UserFolders.h"
#include "picturelist/core/AlbumCover.h"
#include "picturelist/core/DriveIcons.h"
#include "imaging/core/PictureSave.h"
#include "pictinfo/core/ExifReader.h"
#include "picturelist/core/PictSort.h"
#include "pictinfo/core/PlistDates.h"

namespace fs = std::filesystem;

namespace {
const char* kReserved[] = {"_clip", "_frame", "_mask", "_master", "_skin", "_temp"};
const char* kBadChars = "\\/:;*?\"<>|.";
const std::string kMissing(1, kSepField);

std::string CleanName(const std::string& s) {
    std::string t = TrimCharBothEnds(s, ' ');
    return TranslateChars(t, kBadChars, std::string(std::strlen(kBadChars), '_'));
}

std::string Stem(const std::string& path) {
    std::string n = ExtractFileName(path);
    size_t d = n.find_last_of('.');
    return d == std::string::npos ? n : n.substr(0, d);
}

bool Exists(const std::string& p) {
    struct stat st{};
    return stat(p.c_str(), &st) == 0;
}

bool IsPicture(const TPictInfo& p) { return p.Exif.Kind != pkFolder && p.Exif.Kind != pkListEntry; }

bool IsDir(const std::string& p) {
    struct stat st{};
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

namespace {
// Dates of records that were not read yet: EXIF for JPEG files, the file times for the rest.
void CompleteDates(TPicLS& d, bool copyThumbs) {
    ExifInfo c;
    AllocExifInfo(c);
    for (auto& p : d.Table.Picts) {
        std::string path = GetPictFullPath(d.Table, *p);
        if (p->Exif.Kind == pkJpegUnread) ReadPictExifWith(c, path, *p, true, copyThumbs);
        else if (p->FileSize == 0) PlFileDates(path, p->ShotDate, p->FileDate);
    }
}

void SetDriveOf(TMasterKey& h, const std::string& folder) {
    h.FixedDrive = IsOnFixedDrive(folder);
    TDriveData dd;
    if (GetDriveData(folder, dd)) h.Drive1 = dd;
}
}  // namespace

// ---- album folders ----
void TMyPictList::SetAlbumFolders(const std::string& baseName, const std::string& baseFolder,
                                  const std::string& listRoot, const std::string& albumName) {
    FBaseName = baseName;
    FBaseFolder = baseFolder;
    std::string name = baseName.empty() ? "tovarel" : baseName;
    std::string base = baseFolder;
    if (base.empty() || !ForceFolder(base)) base = GetShellFolderPath("Local AppData");
    FDataRoot = WithSlash(base) + name + "/";
    std::string cleaned = CleanName(albumName);
    FAlbumName = cleaned.empty() ? "Album" : cleaned;
    std::string albumRoot = !listRoot.empty() && ForceFolder(listRoot) ? WithSlash(listRoot) : FDataRoot;
    FAlbumFolder = cleaned.empty() ? albumRoot : albumRoot + cleaned + "/";
    ForceFolder(FAlbumFolder);
    std::string own = cleaned.empty() ? FDataRoot : FDataRoot + cleaned + "/";
    FTempFolder = own + "_temp/";
    ForceFolder(FTempFolder);
    if (ForceFolder(own + "_cache/")) FCacheRoot = own + "_cache/";
    if (!MasterList) {
        std::string ln, sub;
        MakeListName(FAlbumFolder, ln, true, sub);
        Doc.Table.ListName = ln;
        Doc.Header.CacheName = sub;
    }
}

bool TMyPictList::MakeListName(const std::string& folder, std::string& listName, bool master, std::string& cacheSub) {
    if (folder.empty() || FAlbumFolder.empty()) return false;
    if (master) {
        listName = "_master";
        cacheSub = "_master/";
        return true;
    }
    std::string drive = "_";
    std::string n = CutAtLastDot(GetLastPathName(folder));
    if (!n.empty() && n.find_first_not_of("0123456789") == std::string::npos) n = "ALB_" + n;
    for (const char* r : kReserved)
        if (LowerAscii(n) == r) n += "_";
    n = CleanName(n);
    if (n.empty() || n == "_") n = drive;
    listName = MakeUniqueName(FAlbumFolder, n, ".jpe");
    if (BrowseMode) {
        cacheSub.clear();
        return true;
    }
    std::string stale;
    if (CacheFolderOf(listName, stale) && IsDir(stale)) RemoveTreeInside(stale, FCacheRoot);
    cacheSub = listName + "/";
    return true;
}

void TMyPictList::UseListName(const std::string& name) {
    Doc.Table.ListName = name;
    Doc.Header.CacheName = name + "/";
    ForceFolder(FCacheRoot);
}

void TMyPictList::ForceListCacheFolder() {
    std::string f;
    if (!Doc.Header.CacheName.empty() && CacheFolderOf(Doc.Header.CacheName, f)) ForceFolder(f);
}

std::string TMyPictList::MakeFreeListName(const std::string& folder) const {
    std::string n = WithoutSlash(folder).empty() ? "@@workset" : GetLastPathName(folder);
    return MakeUniqueName(FAlbumFolder, n, ".jpe");
}

std::string TMyPictList::NewListNameFromFirstDir() const { return MakeFreeListName(GetDir(0)); }

void TMyPictList::ShareAlbumFrom(const TMyPictList& other) {
    MasterList = other.MasterList ? other.MasterList : const_cast<TMyPictList*>(&other);
    FAlbumFolder = other.FAlbumFolder;
    FCacheRoot = other.FCacheRoot;
    FTempFolder = other.FTempFolder;
}

std::string TMyPictList::GetListFilePath() const {
    return Doc.Table.ListName.empty() ? std::string() : FAlbumFolder + Doc.Table.ListName + ".jpe";
}

std::string TMyPictList::GetListCacheFolder() const {
    std::string f;
    return CacheFolderOf(Doc.Header.CacheName, f) ? WithSlash(f) : std::string();
}

std::string TMyPictList::GetDir(int i) const {
    return i >= 0 && size_t(i) < Doc.Table.Dirs.size() ? Doc.Table.Dirs[i].Path : std::string();
}

bool TMyPictList::CacheFolderOf(const std::string& cacheName, std::string& folder) const {
    if (FCacheRoot.empty()) return false;
    std::string n = cacheName;
    if (!n.empty() && (n.back() == '/' || n.back() == '\\')) n.pop_back();
    if (n.empty() || n == "." || n == ".." || n.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return false;
    std::error_code ec;
    fs::path root = fs::weakly_canonical(fs::path(WithoutSlash(FCacheRoot)), ec);
    if (ec) return false;
    fs::path child = fs::weakly_canonical(root / n, ec);
    if (ec || child.parent_path() != root) return false;
    folder = child.string();
    return true;
}

void TMyPictList::DeleteCacheOf(const std::string& cacheName) {
    std::string f;
    if (!CacheFolderOf(cacheName, f)) return;
    RemoveTreeInside(f, FCacheRoot);
}

void TMyPictList::TakeFolderHeader() {
    TMasterKey& h = Doc.Header;
    std::string folder = h.BaseFolder.empty() ? Doc.Table.BaseFolder : h.BaseFolder;
    if (!folder.empty()) SetDriveOf(h, folder);
    h.CacheThumbs = 0;
    h.Title.clear();
    h.Description.clear();
    h.Comment.clear();
}

// ---- saving and loading ----
void TMyPictList::WatchHeader() {
    int32_t cover = Doc.Table.Picts.empty() ? -1 : Doc.Header.CoverId ? Doc.Header.CoverId : Doc.Table.Picts[0]->Id;
    int32_t count = int32_t(Doc.Table.Picts.size());
    bool had = FLastCount >= 0;
    if (had && (cover != FLastCoverId || count != FLastCount) && OnChangeHeader) OnChangeHeader(*this);
    FLastCoverId = cover;
    FLastCount = count;
}

TCoverMaker TMyPictList::Cover() {
    if (CoverMaker) return CoverMaker;
    return [this](TPicLS& d) {
        bool changed = false;
        auto jpeg = MakeAlbumCover(d, HeadMode, &changed, FontName);
        if (changed) Changed = true;
        return jpeg;
    };
}

bool TMyPictList::SaveList() {
    std::string name = HeadMode ? kHeadListName : Doc.Table.ListName;
    if (OnSaveCurAlbum) OnSaveCurAlbum(*this, name);
    return WriteCurrentList(name);
}

void TMyPictList::FillPickedKeyData(const TPicLS& doc, const std::string& path, TPickedKeyData& key) const {
    const TMasterKey& h = doc.Header;
    key.SourcePath = h.SourcePath;
    key.ListPath = path;
    key.BaseFolder = h.BaseFolder;
    key.Title = h.Title;
    key.Description = h.Description;
    key.Drive1 = h.Drive1;
    key.Drive2 = h.Drive2;
    key.AlbumKind = h.AlbumKind;
    key.DriveCode = h.AlbumKind == 128 ? uint8_t((h.Drive2.DriveType & 0x7F) | 0x80) : uint8_t(h.Drive1.DriveType & 0x7F);
    key.DriveIcon = h.Value9;
    key.Value10 = h.Value10;
    key.HeaderText = h.HeaderText;
    key.CacheName = h.CacheName;
    key.PictCount = int32_t(doc.Table.Picts.size());
}

bool TMyPictList::WriteCurrentList(const std::string& nameIn) {
    std::string name = nameIn;
    FLastError.clear();
    Doc.Table.ListName = name;
    if (name == kHeadListName && !HeadMode) {
        std::string ln, sub;
        if (MakeListName(WithSlash(Doc.Header.BaseFolder), ln, false, sub)) {
            name = ln;
            UseListName(ln);
            Doc.Header.CacheName = sub;
            Doc.Header.Title = ln;
            ForceListCacheFolder();
            Changed = true;
        }
    }
    bool skip = SkipSave;
    SkipSave = false;
    if (skip) return false;
    std::string path = FAlbumFolder + name + ".jpe";
    Doc.FilePath = path;
    if (OnBeforeSaving) OnBeforeSaving(*this, path);
    bool ok = false;
    // An empty list under the name of a file that could not be read is no list that became empty:
    // the file is kept as it is for the user to mend.
    if (Doc.Table.Picts.empty() && FUnreadable.count(path)) {
        FLastError = "The list file could not be read and is kept as it is: " + path;
        WatchHeader();
        return false;
    }
    // A list written under such a name moves the damaged file aside first.
    const bool movedAside = FUnreadable.erase(path) && std::rename(path.c_str(), (path + ".damaged").c_str()) == 0;
    if (name == "_master") {
        Doc.Header.CacheThumbs = 0;
        if (Doc.Table.Picts.empty()) {
            // a master list that has become empty goes; the lists themselves are cleaned only after a load
            RemoveListFile(path);
            Doc.Header.IdCounter = 0;
            ok = true;
        } else {
            ok = WriteListFile(Doc, path, Cover(), &FLastError);
        }
        if (CleanUpOnSave && FMasterLoaded) CleanCache();
    } else {
        bool isNew = !movedAside && !Exists(path);
        if (isNew || Doc.Header.AlbumKind != 128) {
            TPickedKeyData key;
            int code = 0;
            if (Doc.Table.Picts.empty()) {
                // only a list that has become empty is removed
                RemoveListFile(path);
                code = mcRemoved;
                ok = true;
            } else if (WriteListFile(Doc, path, Cover(), &FLastError)) {
                FillPickedKeyData(Doc, path, key);
                code = isNew ? mcNew : mcUpdated;
                ok = true;
            }
            if (code) {
                if (OnMasterUpdated) OnMasterUpdated(*this, code, path, key);
                else if (MasterList) MasterList->UpdateMasterEntry(code, path, key);
            }
        } else {
            ok = true;
        }
    }
    if (ok) Changed = false;
    if (ok && !Doc.Table.Picts.empty()) MakeRequestedFolderImage(Doc);
    WatchHeader();
    return ok;
}

bool TMyPictList::LoadListFile(const std::string& path) {
    TPicLS doc;
    std::string err;
    bool read = ReadListFile(doc, path, &err);
    if (Stem(path) == "_master") FMasterLoaded = read;
    if (!read) {
        FLastError = err;
        if (Exists(path)) FUnreadable.insert(path);
        return false;
    }
    FUnreadable.erase(path);
    Doc = std::move(doc);
    if (IsMaster()) RefreshMasterDriveIcons();
    std::string f;
    Doc.Table.CacheFolder = CacheFolderOf(Doc.Header.CacheName, f) ? WithSlash(f) : std::string();
    Changed = false;
    FLastCount = -1;
    ForceListCacheFolder();
    WatchHeader();
    return !Doc.Table.Picts.empty();
}

const std::vector<TDeviceIcon>& TMyPictList::KeptIcons() const {
    static const std::vector<TDeviceIcon> kNone;
    return DeviceIcons ? *DeviceIcons : kNone;
}

int TMyPictList::DriveIconOf(const std::string& folder) const {
    if (Drives) return RemovableDriveIcon(folder, *Drives, KeptIcons());
    return RemovableDriveIcon(folder, TDriveTable(), KeptIcons());
}

void TMyPictList::RefreshMasterDriveIcons() {
    bool any = std::any_of(Doc.Table.Picts.begin(), Doc.Table.Picts.end(),
                           [](const UPictInfo& e) { return (e->EditWidth & 0x7F) == DRIVE_REMOVABLE; });
    if (!any) return;
    if (Drives) RefreshDriveIcons(Doc, *Drives, KeptIcons());
    else RefreshDriveIcons(Doc, TDriveTable(), KeptIcons());
}

bool TMyPictList::OpenListByName(const std::string& name) { return LoadListFile(FAlbumFolder + name + ".jpe"); }

bool TMyPictList::OpenMasterList() {
    std::string p = FAlbumFolder + "_master.jpe";
    if (Exists(p) && LoadListFile(p)) return true;
    Doc = TPicLS();
    Doc.Table.ListName = "_master";
    Doc.Header.CacheName = "_master/";
    return true;
}

int TMyPictList::RemoveListFile(const std::string& path) {
    if (!IsDir(FAlbumFolder)) return 0;
    // only a file of this album: a damaged entry naming "../x", or a link out of it, is refused
    if (!LiesInsideFolder(path, FAlbumFolder)) return 0;
    std::string ln, base, cache;
    if (ReadListNames(path, ln, base, cache)) DeleteCacheOf(cache);
    std::string ini = WithSlash(path.substr(0, path.find_last_of('/') + 1)) + Stem(path) + ".ini";
    RemoveFileInside(ini, FAlbumFolder);
    RemoveFileInside(path, FAlbumFolder);
    return 1;
}

void TMyPictList::UpdateMasterEntry(int code, const std::string& path, TPickedKeyData& key) {
    TPicLS& m = Doc;
    std::string file = ExtractFileName(path);
    key.ResultId = -1;
    if (code == mcUpdated || code == mcNew) {
        if ((key.DriveCode & 0x7F) == DRIVE_REMOVABLE) {
            int n = DriveIconOf(key.BaseFolder);
            if (n >= 0) key.DriveIcon = uint16_t(n);
        }
        std::string base = WithoutSlash(key.BaseFolder);
        int32_t largest = 0;
        int found = -1;
        for (size_t i = 0; i < m.Table.Picts.size(); ++i) {
            largest = std::max(largest, m.Table.Picts[i]->Id);
            if (found < 0 && m.Table.Picts[i]->FileName == file) found = int(i);
        }
        if (found >= 0) {
            TPictInfo& e = *m.Table.Picts[found];
            e.EditText = base;
            e.EditWidth = key.DriveCode;
            e.EditHeight = key.DriveIcon;
            e.Exif.ExifText.clear();
            // The picture shows the count: a new count makes it anew.
            if (e.EntryCount != key.PictCount) {
                e.EntryCount = key.PictCount;
                e.Thumb.clear();
                e.ThumbSize = 0;
            }
            key.ResultId = e.Id;
            key.Index = found;
        } else {
            auto e = NewPictInfo();
            e->FileName = file;
            e->ShotDate = PlNowDos();
            e->DirIndex = 0;
            e->Id = largest + 1;
            m.Table.IdBase = largest + 2;
            e->EditText = base;
            e->EditWidth = key.DriveCode;
            e->EditHeight = key.DriveIcon;
            e->Exif.Model = key.Title.empty() ? Stem(file) : key.Title;
            e->Comment = key.Description;
            e->Exif.Kind = pkListEntry;
            e->EntryCount = key.PictCount;
            key.ResultId = e->Id;
            key.Index = 0;
            m.Table.Picts.insert(m.Table.Picts.begin(), std::move(e));
            if (m.Table.Dirs.empty()) m.Table.Dirs.push_back(TDirMap{FAlbumFolder, 1});
            else ++m.Table.Dirs[0].Count;
            if (m.Groups.empty()) {
                TSortPict g;
                g.Caption = SortWords().ListNames[0];
                g.GroupKind = 0;
                g.Count = int32_t(m.Table.Picts.size());
                m.Groups.push_back(g);
            } else {
                ++m.Groups[0].Count;
            }
        }
    } else if (code == mcRemoved) {
        for (size_t i = 0; i < m.Table.Picts.size(); ++i)
            if (m.Table.Picts[i]->FileName == file) {
                m.Table.Picts.erase(m.Table.Picts.begin() + i);
                if (!m.Table.Dirs.empty() && --m.Table.Dirs[0].Count <= 0) m.Table.Dirs.erase(m.Table.Dirs.begin());
                if (!m.Groups.empty() && m.Groups[0].Count > 0) --m.Groups[0].Count;
                break;
            }
        key.ResultId = -1;
    }
    RecountGroups(m.Groups);
    if (IsMaster()) SaveMasterList();
}

bool TMyPictList::SaveMasterList() { return WriteCurrentList("_master"); }

bool TMyPictList::SavePicLSAndRegister(TPicLS& doc, const std::string& path, bool registerIt) {
    if (!WriteListFile(doc, path, Cover(), &FLastError)) return false;
    MakeRequestedFolderImage(doc);
    if (registerIt) {
        TMyPictList* master = MasterList ? MasterList : (IsMaster() ? this : nullptr);
        if (master) {
            TPickedKeyData key;
            FillPickedKeyData(doc, path, key);
            master->UpdateMasterEntry(mcNew, path, key);
        }
    }
    return true;
}

void TMyPictList::RefreshListEntries() {
    auto& P = Doc.Table.Picts;
    for (int i = int(P.size()) - 1; i >= 0; --i) {
        TMasterKey h;
        int n = 0, m = 0;
        std::string folder = Doc.Table.Dirs.empty() ? FAlbumFolder : Doc.Table.Dirs[0].Path;
        if (ReadListHeader(WithSlash(folder) + P[i]->FileName, h, n, m)) {
            P[i]->EditText = h.BaseFolder;
            P[i]->Exif.Model = h.Title;
            P[i]->Comment = h.Description;
            P[i]->EditWidth = uint16_t((h.Drive1.DriveType & 0x7F) | (h.AlbumKind == 128 ? 0x80 : 0));
            P[i]->EntryCount = n;
        } else {
            P.erase(P.begin() + i);
            if (!Doc.Table.Dirs.empty()) --Doc.Table.Dirs[0].Count;
        }
    }
}

void TMyPictList::SortMasterByDate() {
    Doc.Header.SortKey = 2;
    SortPicLS(Doc);
    Doc.Header.SortKey = 0;
    if (!Doc.Groups.empty()) Doc.Groups[0].Caption = SortWords().ListNames[0];
}

void TMyPictList::CleanCache() {
    // only a master list read from its file in this run can tell which lists are orphans
    if (!FMasterLoaded) return;
    std::set<std::string> entries;
    for (const auto& p : Doc.Table.Picts) entries.insert(p->FileName);
    std::error_code ec;
    std::vector<std::string> orphans;
    for (fs::directory_iterator it(FAlbumFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        if (!it->is_regular_file(ec) || LowerAscii(ExtractFileExt(n)) != ".jpe" || n == "_master.jpe") continue;
        if (!entries.count(n)) orphans.push_back(it->path().string());
    }
    for (const auto& o : orphans) RemoveListFile(o);
    std::vector<std::string> caches;
    for (fs::directory_iterator it(FCacheRoot, ec), end; !FCacheRoot.empty() && !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        if (!it->is_directory(ec) || n == "_master") continue;
        if (!entries.count(n + ".jpe")) caches.push_back(n);
    }
    for (const auto& c : caches) DeleteCacheOf(c);
}

bool TMyPictList::SaveListAs(const std::string& nameIn) {
    std::string name = SafeFileName(nameIn);
    if (name.empty()) return false;
    Doc.Table.ListName = name;
    Doc.Header.Title = name;
    Doc.Header.CacheName = name + "/";
    ForceListCacheFolder();
    return WriteCurrentList(name);
}

PPictInfo TMyPictList::FindMasterEntryByFolder(const std::string& folder, std::string* path) const {
    const TMyPictList* m = MasterList ? MasterList : this;
    std::string f = WithoutSlash(folder);
    for (const auto& p : m->Doc.Table.Picts)
        if (p->EditText == f && p->FileName != kHeadListName + ".jpe") {
            if (path) *path = m->FAlbumFolder + p->FileName;
            return p.get();
        }
    return nullptr;
}

int TMyPictList::SelectListEntry(const std::string& listName) {
    std::string file = listName + ".jpe";
    auto& P = Doc.Table.Picts;
    for (size_t i = 0; i < P.size(); ++i)
        if (P[i]->FileName == file) {
            Doc.Header.ViewPos = int32_t(i);
            return int(i);
        }
    return -1;
}

bool TMyPictList::SetEntryThumbnail(TPictInfo& record, const TDibBitmap& bitmap) {
    // thumbnails are JPEG blocks of quality 77, a BMP block for pictures one pixel high
    TMemBlock block = record.Exif.PixelHeight == 1 ? BitmapToBmpBlock(&bitmap)
                                          : BitmapToJpegBlock(const_cast<TDibBitmap*>(&bitmap), 77);
    if (block.empty()) return false;
    record.Thumb = std::move(block);
    record.ThumbSize = uint32_t(record.Thumb.size());
    record.BitmapSlot = -1;
    Changed = true;
    return true;
}

// ---- pasting and merging ----
bool TMyPictList::ReloadList() {
    Changed = false;
    std::string p = GetListFilePath();
    Doc = TPicLS();
    return LoadListFile(p);
}

bool TMyPictList::InsertDocument(std::unique_ptr<TPicLS> source, int position) {
    if (IsMaster()) {
        FLastError = "Contradict:InsertAlbumMSL is called for master.jpe";
        return false;
    }
    Doc.Header.SortKey = 0;
    Doc.Table.CacheFolder = GetListCacheFolder();
    if (source) {
        std::string f;
        if (CacheFolderOf(source->Header.CacheName, f)) source->Table.CacheFolder = WithSlash(f);
        else source->Table.CacheFolder.clear();
    }
    int r = MergePicLS(Doc, std::move(source), position, true);
    if (r == 0) ReloadList();
    Changed = true;
    return r == 1;
}

bool TMyPictList::InsertPaths(const std::vector<std::string>& paths, int position) {
    auto d = BuildFromPaths(paths, KnownPictExtensions(), SearchDepth);
    if (d->Table.Picts.empty()) return false;
    return InsertDocument(std::move(d), position);
}

bool TMyPictList::InsertTable(TPIOTBL& table, int groupPosition, int sortKey) {
    if (table.Picts.empty()) return false;
    try {
        auto d = BuildFromTable(table, sortKey);
        TPictList& src = d->Table.Picts;
        for (size_t i = 0; i < src.size(); ++i) {
            std::string folder = src[i]->DirIndex < d->Table.Dirs.size() ? d->Table.Dirs[src[i]->DirIndex].Path
                                                                          : std::string();
            InsertPict(Doc.Table.Picts, Doc.Table.Dirs, Doc.Folded, int(i), folder, std::move(src[i]));
        }
        int at = std::clamp(groupPosition, 0, int(Doc.Groups.size()));
        Doc.Groups.insert(Doc.Groups.begin() + at, d->Groups.begin(), d->Groups.end());
        RecountGroups(Doc.Groups);
        Changed = true;
        return true;
    } catch (const std::exception& e) {
        FLastError = e.what();
        return false;
    }
}

int TMyPictList::MergeListFiles(const std::string& target, const std::string& source, int position) {
    auto t = ReadPicLSFile(target);
    auto s = ReadPicLSFile(source);
    if (!t || !s) return 0;
    std::string f;
    t->Table.CacheFolder = CacheFolderOf(t->Header.CacheName, f) ? WithSlash(f) : std::string();
    s->Table.CacheFolder = CacheFolderOf(s->Header.CacheName, f) ? WithSlash(f) : std::string();
    if (MergePicLS(*t, std::move(s), position, true) != 1) return 0;
    int pasted = t->PasteCount;
    std::string tmp = FTempFolder + "@@merge.jpe";
    std::error_code ec;
    bool ok = WriteListFile(*t, tmp, Cover(), &FLastError);
    TPicLS back;
    ok = ok && ReadListFile(back, tmp, &FLastError) && WriteListFile(back, target, Cover(), &FLastError);
    fs::remove(tmp, ec);
    return ok ? pasted : 0;
}

void TMyPictList::MoveTableIntoDocument(TPIOTBL& table) {
    auto d = BuildFromTable(table, 1);
    Doc = std::move(*d);
}

bool TMyPictList::MakeListFromTable(TPIOTBL& table, const std::string& name) {
    MoveTableIntoDocument(table);
    Doc.Header.BaseFolder = WithoutSlash(Doc.Table.BaseFolder);
    SetDriveOf(Doc.Header, Doc.Table.BaseFolder);
    UseListName(name);
    DeleteCacheOf(name);
    ForceListCacheFolder();
    return SaveList();
}

// ---- lists of folders ----
int32_t& TMyPictList::MasterCounter() { return (MasterList ? MasterList->Doc : Doc).Header.IdCounter; }

bool TMyPictList::OpenFolderAsList(const std::string& folder) {
    if (!IsDir(folder)) return false;
    Doc = TPicLS();
    TMasterKey& h = Doc.Header;
    h.BaseFolder = WithoutSlash(folder);
    Doc.Table.BaseFolder = h.BaseFolder;
    SetDriveOf(h, folder);
    h.SortKey = 5;
    h.SortMarked = 0;
    h.SortGrouped = 1;
    h.SortAscend = 1;
    std::string ln, sub;
    if (!MakeListName(WithSlash(folder), ln, false, sub)) return false;
    Doc.Table.ListName = ln;
    h.CacheName = sub;
    ForceFolder(FCacheRoot);
    int32_t& counter = MasterCounter();
    counter += AddFolderEntries(Doc.Table, folder, KnownPictExtensions(), counter + 1);
    SortPicLS(Doc);
    CompleteDates(Doc, UseExifThumb);
    ForceListCacheFolder();
    Changed = true;
    return SaveList();
}

int TMyPictList::SelectMissing() {
    int n = 0;
    for (auto& p : Doc.Table.Picts) {
        p->Selected = p->EditText == kMissing ? 1 : 0;
        n += p->Selected;
    }
    return n;
}

PPictInfo TMyPictList::RefreshTreeFolder(const std::string& folder, const std::string& listPath) {
    if (!LoadListFile(listPath) && Doc.Table.Picts.empty()) return nullptr;
    int32_t counter = MasterCounter();
    PPictInfo first = MergeFolder(Doc, folder, counter);
    MasterCounter() = counter;
    SelectMissing();
    Changed = true;
    return first;
}

bool TMyPictList::TreeListOf(const std::string& folder, std::string& path) const {
    // Earlier visits may have left several lists of the folder: the newest entry (the master list
    // keeps new entries in front) whose file is still there.
    const TMyPictList* m = MasterList ? MasterList : this;
    const std::string f = WithoutSlash(folder);
    for (const auto& p : m->Doc.Table.Picts)
        if (p->EditText == f && p->FileName != kHeadListName + ".jpe" && Exists(m->FAlbumFolder + p->FileName)) {
            path = m->FAlbumFolder + p->FileName;
            return true;
        }
    return false;
}

bool TMyPictList::OpenTreeFolder(const std::string& folder, PPictInfo* firstNew) {
    if (firstNew) *firstNew = nullptr;
    if (!IsDir(folder)) return false;
    std::string path;
    if (TreeListOf(folder, path)) {
        // a list set that cannot be read leaves nothing behind: the folder gets a new list instead
        Doc = TPicLS();
        PPictInfo first = RefreshTreeFolder(folder, path);
        if (!Doc.Table.Picts.empty()) {
            if (firstNew) *firstNew = first;
            Changed = true;
            return true;
        }
    }
    return OpenFolderAsList(folder);
}

PPictInfo TMyPictList::AddTreeFolder(const std::string& folder) {
    if (!IsDir(folder)) return nullptr;
    int32_t counter = MasterCounter();
    std::string path;
    PPictInfo first = TreeListOf(folder, path) && path != GetListFilePath()
                          ? MergeFolderWithList(Doc, folder, path, counter)
                          : MergeFolder(Doc, folder, counter);
    MasterCounter() = counter;
    if (first) Changed = true;
    return first;
}

int TMyPictList::RescanFolders() {
    std::vector<std::string> folders;
    for (const auto& d : Doc.Table.Dirs) folders.push_back(d.Path);
    size_t before = Doc.Table.Picts.size();
    for (const auto& f : folders) AddTreeFolder(f);
    return int(Doc.Table.Picts.size() - before);
}

int TMyPictList::OpenFolders(const std::vector<std::string>& folders, const std::string& file) {
    if (folders.empty() || !OpenTreeFolder(folders[0])) return -1;
    PPictInfo found = file.empty() ? nullptr : FindPictByName(Doc, ExtractFileName(file));
    for (size_t i = 1; i < folders.size(); ++i) AddTreeFolder(folders[i]);
    int index = found ? IndexOfPict(Doc.Table.Picts, found) : -1;
    return index >= 0 ? index : NextPictIndex(0, Doc.Table.Picts);
}

bool TMyPictList::MakeListFromFolders(const std::vector<std::string>& folders, const std::string& name) {
    TPIOTBL table;
    ScanFolderList(folders, table, KnownPictExtensions(), 1);
    if (!table.Dirs.empty()) table.BaseFolder = table.Dirs[0].Path;
    return MakeListFromTable(table, name);
}

bool TMyPictList::SaveFolderAsListFile(const std::string& path, const std::string& folder, int depth) {
    auto d = BuildFromFolder(folder, KnownPictExtensions(), depth);
    std::string name = Stem(path);
    d->Table.ListName = name;
    d->Table.CacheFolder = FTempFolder + "__" + name + "/";
    d->Header.CacheName = MakeUniqueName(FCacheRoot, "__" + name, "");
    return WriteListFile(*d, path, Cover(), &FLastError);
}

int TMyPictList::SplitListByFolder(bool move) {
    for (int i = int(Doc.Table.Picts.size()) - 1; i >= 0; --i)
        if (Doc.Table.Picts[i]->Exif.Kind == pkListEntry) UnfoldEntry(Doc, i);
    TSortSettings keep = SortSettingsOf(Doc.Header);
    Doc.Header.SortKey = 5;
    SortPicLS(Doc);
    int saved = 0;
    std::vector<std::string> folders;
    for (const auto& d : Doc.Table.Dirs) folders.push_back(d.Path);
    for (int i = int(folders.size()) - 1; i >= 0; --i) {
        auto part = ExtractFolder(Doc, folders[i], move);
        if (part->Table.Picts.empty()) continue;
        std::string path;
        std::string name;
        if (FindMasterEntryByFolder(folders[i], &path) && Exists(path)) {
            name = Stem(path);
            part->Header.CacheName.clear();
        } else {
            std::string sub;
            if (!MakeListName(folders[i], name, false, sub)) continue;
            part->Header.CacheName = sub;
            path = FAlbumFolder + name + ".jpe";
        }
        part->Table.ListName = name;
        part->Header.Title = name;
        if (SavePicLSAndRegister(*part, path, true)) ++saved;
    }
    ApplySortSettings(Doc.Header, keep);
    SortPicLS(Doc);
    return saved;
}

bool TMyPictList::SaveFolderAsList(const std::string& folder) {
    auto part = ExtractFolder(Doc, folder, false);
    if (part->Table.Picts.empty()) return false;
    std::string path, name, sub;
    if (FindMasterEntryByFolder(folder, &path) && Exists(path)) {
        name = Stem(path);
    } else {
        if (!MakeListName(folder, name, false, sub)) return false;
        part->Header.CacheName = sub;
        path = FAlbumFolder + name + ".jpe";
    }
    part->Table.ListName = name;
    part->Header.Title = name;
    return SavePicLSAndRegister(*part, path, true);
}

bool TMyPictList::OpenOrMakeList(TPIOTBL& table, const std::string& name) {
    std::string path = FAlbumFolder + name + ".jpe";
    if (!Exists(path)) return MakeListFromTable(table, name);
    LoadListFile(path);
    for (int i = int(Doc.Table.Picts.size()) - 1; i >= 0; --i)
        if (Doc.Table.Picts[i]->Exif.Kind == pkListEntry) Doc.Table.Picts.erase(Doc.Table.Picts.begin() + i);
    RecountDirs(Doc);
    auto src = BuildFromTable(table, 0);
    int r = MergePicLS(Doc, std::move(src), -1, false);
    if (r == 1) {
        Doc.Header.SortKey = 0;
        Changed = true;
        return SaveList();
    }
    return r == 2;
}

bool TMyPictList::DiscardAlbum(bool selectAll) {
    TMyPictList* m = MasterList ? MasterList : this;
    std::vector<std::string> files;
    for (const auto& p : m->Doc.Table.Picts)
        if (selectAll || p->FileName != kHeadListName + ".jpe") files.push_back(FAlbumFolder + p->FileName);
    for (const auto& f : files) {
        RemoveListFile(f);
        TPickedKeyData key;
        m->UpdateMasterEntry(mcRemoved, f, key);
    }
    std::string own = WithoutSlash(FCacheRoot);
    own = own.substr(0, own.find_last_of('/') + 1);
    for (const char* sub : {"_cache", "_temp"}) {
        std::string f = own + sub;
        // only a folder of the program's own data root is removed
        if (!FDataRoot.empty() && IsDir(f)) RemoveTreeInside(f, FDataRoot);
    }
    SetAlbumFolders(FBaseName, FBaseFolder, "", "_@@shell");
    return true;
}

// ---- folders into lists ----
int TMyPictList::RemoveMissingFiles() {
    auto& P = Doc.Table.Picts;
    size_t before = P.size();
    P.erase(std::remove_if(P.begin(), P.end(),
                           [&](const UPictInfo& p) {
                               return IsPicture(*p) && !Exists(GetPictFullPath(Doc.Table, *p));
                           }),
            P.end());
    int removed = int(before - P.size());
    if (removed) {
        RecountDirs(Doc);
        SortPicLS(Doc);
    }
    return removed;
}

std::string TMyPictList::ScanToTempList(const std::string& folder) {
    std::string tmp = FTempFolder + MakeUniqueName(FTempFolder, "@@tmpmrg", ".jpe") + ".jpe";
    if (!SaveFolderAsListFile(tmp, folder, BrowseMode ? 1 : SearchDepth)) return {};
    return tmp;
}

int TMyPictList::UpdateListFromFolder(const std::string& listPath, const std::string& folder) {
    if (Changed) SaveList();
    const std::string tmp = ScanToTempList(folder);
    if (tmp.empty()) return 0;
    int added = MergeListFiles(listPath, tmp, -1);
    std::string ln, base, cache;
    if (ReadListNames(tmp, ln, base, cache)) DeleteCacheOf(cache);
    std::error_code ec;
    fs::remove(tmp, ec);
    if (added > 0 && LoadListFile(listPath)) RemoveMissingFiles();
    return added;
}

int TMyPictList::AddPathsToList(const std::vector<std::string>& paths, int position) {
    if (IsMaster()) return 0;
    auto d = BuildFromPaths(paths, KnownPictExtensions(), SearchDepth);
    if (d->Table.Picts.empty()) return 0;
    if (!InsertDocument(std::move(d), position)) return 0;
    return Doc.PasteCount;
}

int TMyPictList::AddFiles(const std::vector<std::string>& paths) {
    if (paths.empty()) return 0;
    bool onlyEntries = std::all_of(Doc.Table.Picts.begin(), Doc.Table.Picts.end(),
                                   [](const UPictInfo& p) { return p->Exif.Kind == pkListEntry; });
    if (onlyEntries) {
        std::string first = paths[0];
        std::string folder = IsDir(first) ? first : first.substr(0, first.find_last_of('/') + 1);
        Doc = TPicLS();
        UseListName(MakeFreeListName(folder));
        Doc.Header.BaseFolder = WithoutSlash(folder);
    }
    int n = AddPathsToList(paths, -1);
    if (n > 0) SaveList();
    return n;
}

void TMyPictList::DeleteAllButHead() {
    TMyPictList* m = MasterList ? MasterList : this;
    std::vector<std::string> files;
    for (const auto& p : m->Doc.Table.Picts)
        if (p->FileName != kHeadListName + ".jpe") files.push_back(FAlbumFolder + p->FileName);
    for (const auto& f : files) {
        RemoveListFile(f);
        TPickedKeyData key;
        m->UpdateMasterEntry(mcRemoved, f, key);
    }
    std::error_code ec;
    if (!FCacheRoot.empty())
        for (auto& e : fs::directory_iterator(FCacheRoot, ec)) RemoveTreeInside(e.path().string(), FCacheRoot);
}

// ---- records ----
PPictInfo TMyPictList::GetPict(int index) const { return PictAt(Doc.Table.Picts, index); }

int TMyPictList::IndexOfRecord(const TPictInfo* p) const { return p ? IndexOfPict(Doc.Table.Picts, p) : -1; }

void TMyPictList::SortAndGroup(TListProgress* progress) {
    const int key = Doc.Header.SortKey;
    if (key == 1 || key == 10 || key == 12) ReadAllExifOf(Doc.Table.Picts, Doc.Table.Dirs, progress, true, false);
    if (key == 13) FillMissingKinds(Doc.Table.Picts);
    SortPicLS(Doc);
}

void TMyPictList::ReportEditedRecords() {
    if (!OnChangePInfoList) return;
    for (const TPictList* list : {&Doc.Table.Picts, &Doc.Folded})
        for (const UPictInfo& p : *list)
            if (p && p->Edited) OnChangePInfoList(*this, p.get(), nullptr);
}
