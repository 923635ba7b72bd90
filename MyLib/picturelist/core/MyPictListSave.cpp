// The list object's saving and loading, and the master list's entries.
#include "picturelist/core/MyPictList.h"

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "base/core/DamagedFiles.h"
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
#include "picturelist/core/MyPictListFiles.h"

namespace fs = std::filesystem;
using namespace ListFiles;

// ---- saving and loading ----
void TMyPictList::WatchHeader() {
    // An empty list has cover -1; otherwise it is CoverId, or the first record's id when CoverId
    // is 0.
    int32_t cover = Doc.Table.Picts.empty() ? -1 : Doc.Header.CoverId ? Doc.Header.CoverId : Doc.Table.Picts[0]->Id;
    int32_t count = int32_t(Doc.Table.Picts.size());
    // A negative count means that nothing has been noted yet, so the first call only stores the
    // values and reports no change.
    bool had = FLastCount >= 0;
    if (had && (cover != FLastCoverId || count != FLastCount) && OnChangeHeader) OnChangeHeader(*this);
    FLastCoverId = cover;
    FLastCount = count;
}

// The returned function captures this and must not outlive the object. Making a cover may alter
// the list, which marks it as changed; a successful WriteCurrentList clears that mark afterwards.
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
    // In head mode the stored list name is ignored and the fixed one used, which WriteCurrentList
    // then leaves alone.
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
    // Bit 0x80 tells albums of kind 128, whose type comes from Drive2: a type of 5 gives 0x85
    // there and 0x05 from Drive1 otherwise.
    key.DriveCode =
        h.AlbumKind == 128 ? uint8_t((h.Drive2.DriveType & 0x7F) | 0x80) : uint8_t(h.Drive1.DriveType & 0x7F);
    key.DriveIcon = h.Value9;
    key.Value10 = h.Value10;
    key.HeaderText = h.HeaderText;
    key.CacheName = h.CacheName;
    key.PictCount = int32_t(doc.Table.Picts.size());
}

// SaveList, SaveListAs and SaveMasterList all end here. The name decides the branch: the master
// list is only written or removed, while another list also reports its new state to the master.
// Changed is cleared only on success; a skipped, refused or failed save returns false.
bool TMyPictList::WriteCurrentList(const std::string& nameIn) {
    std::string name = nameIn;
    FLastError.clear();
    Doc.Table.ListName = name;
    // A list that carries the head list's name outside head mode is renamed after its base folder,
    // so that it does not overwrite the head list. Name, title and cache name change together.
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
    // The flag holds for one save only: it is cleared before it is tested, so the next save goes
    // through.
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
    const bool movedAside = FUnreadable.erase(path) && MoveAsideDamaged(path).has_value();
    if (name == "_master") {
        Doc.Header.CacheThumbs = 0;
        if (Doc.Table.Picts.empty()) {
            // a master list that has become empty goes; the lists themselves are cleaned only after a load
            RemoveListFile(path);
            // OpenFolderAsList numbers from the counter plus one, so records added after this
            // start at 1 again.
            Doc.Header.IdCounter = 0;
            ok = true;
        } else {
            ok = WriteListFile(Doc, path, Cover(), &FLastError);
        }
        if (CleanUpOnSave && FMasterLoaded) CleanCache();
    } else {
        // A file moved aside no longer exists under this path, but the list was known before, so
        // the save is reported as an update and not as new.
        bool isNew = !movedAside && !Exists(path);
        // An existing list of kind 128 is not rewritten; the other branch counts that as a
        // success.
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
            // The code is still 0 when writing failed, so the master list does not hear of a list
            // that never reached the disk.
            if (code) {
                // A handler takes the place of the direct update, so with one set the master's
                // entry is up to the handler.
                if (OnMasterUpdated) OnMasterUpdated(*this, code, path, key);
                else if (MasterList) MasterList->UpdateMasterEntry(code, path, key);
            }
        } else {
            ok = true;
        }
    }
    if (ok) Changed = false;
    // Left out when the save removed an emptied list, as there are no pictures to make the image
    // from.
    if (ok && !Doc.Table.Picts.empty()) MakeRequestedFolderImage(Doc);
    WatchHeader();
    return ok;
}

// Reads into a local document, so a failed read leaves Doc as it was. False also comes back for a
// list that was read well but holds no records; callers that must tell the two apart cannot go by
// the result alone.
bool TMyPictList::LoadListFile(const std::string& path) {
    TPicLS doc;
    std::string err;
    bool read = ReadListFile(doc, path, &err);
    // Set before the failure exit, so an unreadable master list also withdraws the permission that
    // CleanCache asks for.
    if (Stem(path) == "_master") FMasterLoaded = read;
    if (!read) {
        FLastError = err;
        // Only a file that exists is noted as unreadable. WriteCurrentList uses the note to keep
        // such a file from being removed by an empty list or overwritten in place.
        if (Exists(path)) FUnreadable.insert(path);
        return false;
    }
    FUnreadable.erase(path);
    Doc = std::move(doc);
    if (IsMaster()) RefreshMasterDriveIcons();
    std::string f;
    // The cache folder depends on where the album lies now, so it is worked out at each load from
    // the cache name; a name that leads nowhere gives an empty path.
    Doc.Table.CacheFolder = CacheFolderOf(Doc.Header.CacheName, f) ? WithSlash(f) : std::string();
    Changed = false;
    // Makes WatchHeader below take the loaded values as its starting point and not report them as
    // a change to the previous list.
    FLastCount = -1;
    ForceListCacheFolder();
    WatchHeader();
    return !Doc.Table.Picts.empty();
}

const std::vector<TDeviceIcon>& TMyPictList::KeptIcons() const {
    // Static because a reference is returned; a local vector would be gone before the caller could
    // read it.
    static const std::vector<TDeviceIcon> kNone;
    return DeviceIcons ? *DeviceIcons : kNone;
}

int TMyPictList::DriveIconOf(const std::string& folder) const {
    if (Drives) return RemovableDriveIcon(folder, *Drives, KeptIcons());
    return RemovableDriveIcon(folder, TDriveTable(), KeptIcons());
}

void TMyPictList::RefreshMasterDriveIcons() {
    // The mask drops the 0x80 flag that FillPickedKeyData may add to the drive type. Without a
    // removable drive among the entries the refresh is not needed.
    bool any = std::any_of(Doc.Table.Picts.begin(), Doc.Table.Picts.end(),
                           [](const UPictInfo& e) { return (e->EditWidth & 0x7F) == DRIVE_REMOVABLE; });
    if (!any) return;
    if (Drives) RefreshDriveIcons(Doc, *Drives, KeptIcons());
    else RefreshDriveIcons(Doc, TDriveTable(), KeptIcons());
}

bool TMyPictList::OpenListByName(const std::string& name) { return LoadListFile(FAlbumFolder + name + ".jpe"); }

// Returns true in either case: when the master list is missing, unreadable or empty, an empty one
// is set up in memory, and nothing is written here.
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
    // The cache name can only be read from the list file itself, so this must happen before the
    // file is removed.
    if (ReadListNames(path, ln, base, cache)) DeleteCacheOf(cache);
    // The settings file lies beside the list under the same stem: "/a/x.jpe" leads to "/a/x.ini".
    std::string ini = WithSlash(path.substr(0, path.find_last_of('/') + 1)) + Stem(path) + ".ini";
    RemoveFileInside(ini, FAlbumFolder);
    RemoveFileInside(path, FAlbumFolder);
    // Means that the path was accepted as lying in the album; the outcome of the single removals
    // is not passed on.
    return 1;
}

// Works on this object's Doc as the master list, so callers invoke it on the master object.
// Entries are matched by file name alone. ResultId returns the entry's id, or -1 after a removal
// or when an unknown code changed nothing.
void TMyPictList::UpdateMasterEntry(int code, const std::string& path, TPickedKeyData& key) {
    TPicLS& m = Doc;
    std::string file = ExtractFileName(path);
    key.ResultId = -1;
    if (code == mcUpdated || code == mcNew) {
        if ((key.DriveCode & 0x7F) == DRIVE_REMOVABLE) {
            int n = DriveIconOf(key.BaseFolder);
            // A negative number means that no icon was found, and the one already in the key
            // stays.
            if (n >= 0) key.DriveIcon = uint16_t(n);
        }
        std::string base = WithoutSlash(key.BaseFolder);
        int32_t largest = 0;
        int found = -1;
        // The loop runs on after a match, because a new entry needs the largest id of the whole
        // table, while found keeps the first match.
        for (size_t i = 0; i < m.Table.Picts.size(); ++i) {
            largest = std::max(largest, m.Table.Picts[i]->Id);
            if (found < 0 && m.Table.Picts[i]->FileName == file) found = int(i);
        }
        if (found >= 0) {
            // An existing entry keeps its id, place, title and comment; only folder, drive data
            // and count are renewed.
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
            // With a largest id of 7 the entry gets 8 and IdBase becomes 9; in an empty table they
            // are 1 and 2.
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
            // New entries go in front, and TreeListOf relies on this order to find the newest list
            // of a folder first.
            m.Table.Picts.insert(m.Table.Picts.begin(), std::move(e));
            if (m.Table.Dirs.empty()) m.Table.Dirs.push_back(TDirMap{FAlbumFolder, 1});
            else ++m.Table.Dirs[0].Count;
            if (m.Groups.empty()) {
                TSortPict g;
                g.Caption = SortWords().ListNames[0];
                g.GroupKind = 0;
                // The new record is already in the table at this point, so it is included; the
                // other branch has to add it by hand.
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
                // The decrement happens inside the test, so the folder row goes together with its
                // last record.
                if (!m.Table.Dirs.empty() && --m.Table.Dirs[0].Count <= 0) m.Table.Dirs.erase(m.Table.Dirs.begin());
                if (!m.Groups.empty() && m.Groups[0].Count > 0) --m.Groups[0].Count;
                // Only the first entry of that name is removed, and leaving the loop at once
                // avoids stepping on with an index the erase has shifted.
                break;
            }
        key.ResultId = -1;
    }
    RecountGroups(m.Groups);
    // Saving goes through the master branch of WriteCurrentList, which does not call this method
    // again, so there is no endless round.
    if (IsMaster()) SaveMasterList();
}

bool TMyPictList::SaveMasterList() { return WriteCurrentList("_master"); }

bool TMyPictList::SavePicLSAndRegister(TPicLS& doc, const std::string& path, bool registerIt) {
    if (!WriteListFile(doc, path, Cover(), &FLastError)) return false;
    MakeRequestedFolderImage(doc);
    if (registerIt) {
        // Without a master list, and when this object is not one itself, the file is written but
        // registered nowhere, and the result is still true.
        TMyPictList* master = MasterList ? MasterList : (IsMaster() ? this : nullptr);
        if (master) {
            TPickedKeyData key;
            FillPickedKeyData(doc, path, key);
            // Passing mcNew for a list that is already registered makes no duplicate, since
            // UpdateMasterEntry looks for the file name first.
            master->UpdateMasterEntry(mcNew, path, key);
        }
    }
    return true;
}

void TMyPictList::RefreshListEntries() {
    auto& P = Doc.Table.Picts;
    // Backwards, because an entry whose list header cannot be read is erased on the way.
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
    // The key serves this one sort and is set to 0 again, so the stored header does not claim a
    // sorting by date.
    Doc.Header.SortKey = 0;
    if (!Doc.Groups.empty()) Doc.Groups[0].Caption = SortWords().ListNames[0];
}

void TMyPictList::CleanCache() {
    // only a master list read from its file in this run can tell which lists are orphans
    if (!FMasterLoaded) return;
    std::set<std::string> entries;
    for (const auto& p : Doc.Table.Picts) entries.insert(p->FileName);
    std::error_code ec;
    // The names are collected first and removed after the loop, since it is unspecified whether an
    // iterator sees changes made to its folder meanwhile.
    std::vector<std::string> orphans;
    for (fs::directory_iterator it(FAlbumFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        // The extension is compared in lower case, so "A.JPE" is examined too, while the lookup
        // among the entries below is exact.
        if (!it->is_regular_file(ec) || LowerAscii(ExtractFileExt(n)) != ".jpe" || n == "_master.jpe") continue;
        if (!entries.count(n)) orphans.push_back(it->path().string());
    }
    for (const auto& o : orphans) RemoveListFile(o);
    std::vector<std::string> caches;
    for (fs::directory_iterator it(FCacheRoot, ec), end; !FCacheRoot.empty() && !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        if (!it->is_directory(ec) || n == "_master") continue;
        // A cache folder belongs to the list of the same name: "trip" stays as long as "trip.jpe"
        // has an entry.
        if (!entries.count(n + ".jpe")) caches.push_back(n);
    }
    for (const auto& c : caches) DeleteCacheOf(c);
}

bool TMyPictList::SaveListAs(const std::string& nameIn) {
    // The name may come out empty after cleaning, and then nothing in Doc has been touched yet.
    std::string name = SafeFileName(nameIn);
    if (name.empty()) return false;
    Doc.Table.ListName = name;
    Doc.Header.Title = name;
    // The list gets a cache name of its own, so it no longer shares the cache of the list it was
    // opened from. That list's file stays on disk.
    Doc.Header.CacheName = name + "/";
    ForceListCacheFolder();
    return WriteCurrentList(name);
}

// Unlike TreeListOf this does not test whether the list file exists, so SplitListByFolder and
// SaveFolderAsList check that themselves. The record returned belongs to the master's Doc and is
// valid only until it is erased or that Doc is replaced.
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

// Moves only the view position to the entry and leaves the Selected marks alone; an unknown name
// gives -1 and changes nothing.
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
    // A failed conversion leaves the old thumbnail in place.
    if (block.empty()) return false;
    record.Thumb = std::move(block);
    // The size is taken from the record, because block has been moved from by now.
    record.ThumbSize = uint32_t(record.Thumb.size());
    record.BitmapSlot = -1;
    Changed = true;
    return true;
}
