// Lists of folders: folders opened, rescanned, split and saved as lists, and the album cleared.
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
#include "picturelist/core/MyPictListFiles.h"

namespace fs = std::filesystem;
using namespace ListFiles;

namespace {
// SelectMissing looks for an EditText equal to this one character; a longer text that merely
// contains it does not match.
const std::string kMissing(1, kSepField);

// Dates of records that were not read yet: EXIF for JPEG files, the file times for the rest.
void CompleteDates(TPicLS& d, bool copyThumbs) {
    // One ExifInfo serves all the unread JPEG records of the loop, so it is set up once and not
    // per file.
    ExifInfo c;
    AllocExifInfo(c);
    for (auto& p : d.Table.Picts) {
        std::string path = GetPictFullPath(d.Table, *p);
        // For other kinds a FileSize of 0 is the sign of a record not read yet; records with a
        // size keep the dates they have.
        if (p->Exif.Kind == pkJpegUnread) ReadPictExifWith(c, path, *p, true, copyThumbs);
        else if (p->FileSize == 0) PlFileDates(path, p->ShotDate, p->FileDate);
    }
}
}  // namespace

// ---- lists of folders ----
int32_t& TMyPictList::MasterCounter() { return (MasterList ? MasterList->Doc : Doc).Header.IdCounter; }

// Doc is replaced as soon as the folder check passes, so a false from MakeListName leaves the new,
// empty list in place of the old one.
bool TMyPictList::OpenFolderAsList(const std::string& folder) {
    if (!IsDir(folder)) return false;
    Doc = TPicLS();
    TMasterKey& h = Doc.Header;
    h.BaseFolder = WithoutSlash(folder);
    Doc.Table.BaseFolder = h.BaseFolder;
    SetDriveOf(h, folder);
    // The sort settings must stand in the header before SortPicLS runs below, as it is given
    // nothing but Doc.
    h.SortKey = 5;
    h.SortMarked = 0;
    h.SortGrouped = 1;
    h.SortAscend = 1;
    std::string ln, sub;
    if (!MakeListName(WithSlash(folder), ln, false, sub)) return false;
    Doc.Table.ListName = ln;
    h.CacheName = sub;
    ForceFolder(FCacheRoot);
    // Taken as a reference after Doc was replaced, because without a master list the counter lives
    // in Doc's own header. With the counter at 40 and three entries added, the numbers passed on
    // start at 41 and the counter ends at 43.
    int32_t& counter = MasterCounter();
    counter += AddFolderEntries(Doc.Table, folder, KnownPictExtensions(), counter + 1);
    SortPicLS(Doc);
    CompleteDates(Doc, UseExifThumb);
    ForceListCacheFolder();
    // Set before saving on purpose: WriteCurrentList clears it on success, so a failed save leaves
    // the list marked as changed.
    Changed = true;
    return SaveList();
}

// Replaces the whole selection: records carrying the marker become selected, the others are
// deselected, and the number selected is returned.
int TMyPictList::SelectMissing() {
    int n = 0;
    for (auto& p : Doc.Table.Picts) {
        p->Selected = p->EditText == kMissing ? 1 : 0;
        n += p->Selected;
    }
    return n;
}

PPictInfo TMyPictList::RefreshTreeFolder(const std::string& folder, const std::string& listPath) {
    // LoadListFile leaves Doc alone when the file cannot be read, so records of an earlier list
    // would pass this test. OpenTreeFolder empties Doc before the call, and null then means that
    // the list gave no records.
    if (!LoadListFile(listPath) && Doc.Table.Picts.empty()) return nullptr;
    // Read only after the load, since without a master list the counter is part of the Doc that
    // the load replaces. It is stored back after the merge so that later records go on from there.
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
    // UpdateMasterEntry stores the base folder in EditText without its final slash, so the folder
    // sought must have the same form to compare equal.
    const std::string f = WithoutSlash(folder);
    for (const auto& p : m->Doc.Table.Picts)
        if (p->EditText == f && p->FileName != kHeadListName + ".jpe" && Exists(m->FAlbumFolder + p->FileName)) {
            path = m->FAlbumFolder + p->FileName;
            return true;
        }
    return false;
}

// Prefers the list already registered for the folder and brings it up to date from disk; a new
// list is made when none is registered or the registered one yields no records. For a new list
// firstNew stays null.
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

// Merges a further folder into the current list. Null means that the path is no folder or that the
// merge returned no record, and Changed is then left as it was.
PPictInfo TMyPictList::AddTreeFolder(const std::string& folder) {
    if (!IsDir(folder)) return nullptr;
    int32_t counter = MasterCounter();
    std::string path;
    // TreeListOf fills path before the comparison on its right reads it. When the list found is
    // the one now open, merging its file into itself is avoided and only the folder is merged.
    PPictInfo first = TreeListOf(folder, path) && path != GetListFilePath()
        ? MergeFolderWithList(Doc, folder, path, counter)
        : MergeFolder(Doc, folder, counter);
    MasterCounter() = counter;
    if (first) Changed = true;
    return first;
}

int TMyPictList::RescanFolders() {
    // The paths are copied first because the merges below work on Doc and may change its folder
    // table during the loop.
    std::vector<std::string> folders;
    for (const auto& d : Doc.Table.Dirs) folders.push_back(d.Path);
    size_t before = Doc.Table.Picts.size();
    for (const auto& f : folders) AddTreeFolder(f);
    return int(Doc.Table.Picts.size() - before);
}

// Returns -1 when there are no folders or the first cannot be opened; otherwise the index of the
// wanted file, or the one NextPictIndex gives from 0.
int TMyPictList::OpenFolders(const std::vector<std::string>& folders, const std::string& file) {
    if (folders.empty() || !OpenTreeFolder(folders[0])) return -1;
    // The name is looked up in the first folder's list only. The pointer is turned into an index
    // after the other folders are merged, since records may have moved by then.
    PPictInfo found = file.empty() ? nullptr : FindPictByName(Doc, ExtractFileName(file));
    for (size_t i = 1; i < folders.size(); ++i) AddTreeFolder(folders[i]);
    int index = found ? IndexOfPict(Doc.Table.Picts, found) : -1;
    return index >= 0 ? index : NextPictIndex(0, Doc.Table.Picts);
}

bool TMyPictList::MakeListFromFolders(const std::vector<std::string>& folders, const std::string& name) {
    TPIOTBL table;
    ScanFolderList(folders, table, KnownPictExtensions(), 1);
    // The first folder scanned becomes the base folder, which MakeListFromTable copies into the
    // header and uses to find the drive.
    if (!table.Dirs.empty()) table.BaseFolder = table.Dirs[0].Path;
    return MakeListFromTable(table, name);
}

bool TMyPictList::SaveFolderAsListFile(const std::string& path, const std::string& folder, int depth) {
    auto d = BuildFromFolder(folder, KnownPictExtensions(), depth);
    std::string name = Stem(path);
    d->Table.ListName = name;
    d->Table.CacheFolder = FTempFolder + "__" + name + "/";
    // A cache name not yet taken under FCacheRoot keeps this list apart from the others, so
    // UpdateListFromFolder can delete its cache afterwards.
    d->Header.CacheName = MakeUniqueName(FCacheRoot, "__" + name, "");
    return WriteListFile(*d, path, Cover(), &FLastError);
}

// Writes the folders of the list as lists of their own and returns how many were saved. A folder
// with a master entry whose file exists is written over that file; another gets a new name and
// cache.
int TMyPictList::SplitListByFolder(bool move) {
    // Runs from the back, so the records an entry unfolds into do not shift the indices still to
    // be visited.
    for (int i = int(Doc.Table.Picts.size()) - 1; i >= 0; --i)
        if (Doc.Table.Picts[i]->Exif.Kind == pkListEntry) UnfoldEntry(Doc, i);
    TSortSettings keep = SortSettingsOf(Doc.Header);
    Doc.Header.SortKey = 5;
    SortPicLS(Doc);
    int saved = 0;
    std::vector<std::string> folders;
    for (const auto& d : Doc.Table.Dirs) folders.push_back(d.Path);
    // New master entries are put in front, so saving from last to first keeps the folder order
    // there: A, B, C are saved as C, B, A and end up listed as A, B, C.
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
    // The sort key was changed only for the split, so the user's settings are put back and the
    // remaining records sorted by them.
    ApplySortSettings(Doc.Header, keep);
    SortPicLS(Doc);
    return saved;
}

// Does for one folder what SplitListByFolder does for the whole list, but extracts with move false
// and leaves the sorting of Doc alone.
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
    // Going backwards keeps the lower indices valid while records are erased.
    for (int i = int(Doc.Table.Picts.size()) - 1; i >= 0; --i)
        if (Doc.Table.Picts[i]->Exif.Kind == pkListEntry) Doc.Table.Picts.erase(Doc.Table.Picts.begin() + i);
    // The erasing above bypasses the folder counts, so they are counted again before the merge
    // relies on them.
    RecountDirs(Doc);
    auto src = BuildFromTable(table, 0);
    int r = MergePicLS(Doc, std::move(src), -1, false);
    // A merge result of 1 is saved; 2 also returns true, but without a save and with the sort key
    // left as loaded.
    if (r == 1) {
        Doc.Header.SortKey = 0;
        Changed = true;
        return SaveList();
    }
    return r == 2;
}

bool TMyPictList::DiscardAlbum(bool selectAll) {
    TMyPictList* m = MasterList ? MasterList : this;
    // The names are copied first, because UpdateMasterEntry erases records from the very table
    // this loop walks.
    std::vector<std::string> files;
    for (const auto& p : m->Doc.Table.Picts)
        if (selectAll || p->FileName != kHeadListName + ".jpe") files.push_back(FAlbumFolder + p->FileName);
    for (const auto& f : files) {
        RemoveListFile(f);
        TPickedKeyData key;
        m->UpdateMasterEntry(mcRemoved, f, key);
    }
    std::string own = WithoutSlash(FCacheRoot);
    // Steps up to the parent of the cache root: "/d/x" becomes "/d/", so the folders tried are
    // "/d/_cache" and "/d/_temp".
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
    // Only pictures are tested; folder records and list entries fail IsPicture and stay, whatever
    // is on disk.
    P.erase(
        std::remove_if(P.begin(), P.end(),
                       [&](const UPictInfo& p) { return IsPicture(*p) && !Exists(GetPictFullPath(Doc.Table, *p)); }),
        P.end());
    int removed = int(before - P.size());
    if (removed) {
        RecountDirs(Doc);
        SortPicLS(Doc);
    }
    return removed;
}

// Returns the path of the temporary list, or an empty string when it could not be written. The
// caller owns both the file and its cache.
std::string TMyPictList::ScanToTempList(const std::string& folder) {
    std::string tmp = FTempFolder + MakeUniqueName(FTempFolder, "@@tmpmrg", ".jpe") + ".jpe";
    if (!SaveFolderAsListFile(tmp, folder, BrowseMode ? 1 : SearchDepth)) return {};
    return tmp;
}

int TMyPictList::UpdateListFromFolder(const std::string& listPath, const std::string& folder) {
    // Pending changes are written first, since the reload at the end replaces Doc with what is in
    // the file.
    if (Changed) SaveList();
    const std::string tmp = ScanToTempList(folder);
    if (tmp.empty()) return 0;
    int added = MergeListFiles(listPath, tmp, -1);
    std::string ln, base, cache;
    // The cache name stands inside the temporary file, so the cache has to be deleted before the
    // file is.
    if (ReadListNames(tmp, ln, base, cache)) DeleteCacheOf(cache);
    std::error_code ec;
    fs::remove(tmp, ec);
    if (added > 0 && LoadListFile(listPath)) RemoveMissingFiles();
    return added;
}
// Clears the lists but, unlike DiscardAlbum, spares the head list in every case, empties only
// FCacheRoot and keeps the album folders as set.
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
    // With an error code the iterator equals the end when the folder cannot be opened, so a
    // missing cache root means no passes and no exception.
    std::error_code ec;
    if (!FCacheRoot.empty())
        for (auto& e : fs::directory_iterator(FCacheRoot, ec)) RemoveTreeInside(e.path().string(), FCacheRoot);
}
