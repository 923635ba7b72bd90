// The list object's album folders and its records.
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
// Kept in lower case, because MakeListName compares them with the lowered name; a folder "_Temp"
// gives the list name "_Temp_".
const char* kReserved[] = {"_clip", "_frame", "_mask", "_master", "_skin", "_temp"};
const char* kBadChars = "\\/:;*?\"<>|.";

std::string CleanName(const std::string& s) {
    std::string t = TrimCharBothEnds(s, ' ');
    // The replacement string must be as long as kBadChars so that each character has its partner:
    // "a:b.c" becomes "a_b_c".
    return TranslateChars(t, kBadChars, std::string(std::strlen(kBadChars), '_'));
}
}  // namespace

// ---- album folders ----
void TMyPictList::SetAlbumFolders(const std::string& baseName, const std::string& baseFolder,
                                  const std::string& listRoot, const std::string& albumName) {
    FBaseName = baseName;
    FBaseFolder = baseFolder;
    std::string name = baseName.empty() ? "tovarel" : baseName;
    std::string base = baseFolder;
    // A base folder that is not given or cannot be made falls back to the user's local data
    // folder.
    if (base.empty() || !ForceFolder(base)) base = GetShellFolderPath("Local AppData");
    FDataRoot = WithSlash(base) + name + "/";
    std::string cleaned = CleanName(albumName);
    FAlbumName = cleaned.empty() ? "Album" : cleaned;
    std::string albumRoot = !listRoot.empty() && ForceFolder(listRoot) ? WithSlash(listRoot) : FDataRoot;
    // Without an album name the lists lie directly in the root, although FAlbumName then reads
    // "Album".
    FAlbumFolder = cleaned.empty() ? albumRoot : albumRoot + cleaned + "/";
    ForceFolder(FAlbumFolder);
    // The temporary and cache folders stay under the data root even when listRoot puts the list
    // files elsewhere.
    std::string own = cleaned.empty() ? FDataRoot : FDataRoot + cleaned + "/";
    FTempFolder = own + "_temp/";
    ForceFolder(FTempFolder);
    if (ForceFolder(own + "_cache/")) FCacheRoot = own + "_cache/";
    // Only a list that is its own master takes the "_master" names; one with a MasterList keeps
    // its list name and cache name.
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
    // A name of digits alone gets a prefix, so a folder "2019" gives "ALB_2019".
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
    // The name is free among the ".jpe" files, yet a cache folder of that name may remain from an
    // earlier list; it is emptied out of the way so that the new list does not pick up its
    // contents.
    if (CacheFolderOf(listName, stale) && IsDir(stale)) RemoveTreeInside(stale, FCacheRoot);
    cacheSub = listName + "/";
    return true;
}

void TMyPictList::UseListName(const std::string& name) {
    Doc.Table.ListName = name;
    Doc.Header.CacheName = name + "/";
    // Makes the cache root only; the list's own folder below it is made by ForceListCacheFolder.
    ForceFolder(FCacheRoot);
}

void TMyPictList::ForceListCacheFolder() {
    std::string f;
    if (!Doc.Header.CacheName.empty() && CacheFolderOf(Doc.Header.CacheName, f)) ForceFolder(f);
}

std::string TMyPictList::MakeFreeListName(const std::string& folder) const {
    // A list without directories arrives here with an empty folder, since GetDir(0) is then empty,
    // and is named after "@@workset". Unlike MakeListName, this neither cleans the name nor checks
    // it against kReserved.
    std::string n = WithoutSlash(folder).empty() ? "@@workset" : GetLastPathName(folder);
    return MakeUniqueName(FAlbumFolder, n, ".jpe");
}

std::string TMyPictList::NewListNameFromFirstDir() const { return MakeFreeListName(GetDir(0)); }

void TMyPictList::ShareAlbumFrom(const TMyPictList& other) {
    // Points at the top master directly, so sharing from a list that itself shares builds no
    // chain. The pointer is not owned: the master has to outlive its use here.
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

// The gate between cache names and the disk: folder is written only when the answer is true, and
// DeleteCacheOf removes nothing without it.
bool TMyPictList::CacheFolderOf(const std::string& cacheName, std::string& folder) const {
    if (FCacheRoot.empty()) return false;
    std::string n = cacheName;
    // Cache names are stored with a slash at the end; one is dropped, so "Trip/" passes as "Trip"
    // while "Trip//" is refused below.
    if (!n.empty() && (n.back() == '/' || n.back() == '\\')) n.pop_back();
    // The explicit length 3 keeps the NUL in the search set; without it the string would end
    // before it.
    if (n.empty() || n == "." || n == ".." || n.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return false;
    std::error_code ec;
    // Both paths are resolved before they are compared, so a link inside the root that leads
    // elsewhere has another parent and is refused. The weak form also accepts a folder that does
    // not exist yet, which ForceListCacheFolder needs.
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

// ---- records ----
PPictInfo TMyPictList::GetPict(int index) const { return PictAt(Doc.Table.Picts, index); }

int TMyPictList::IndexOfRecord(const TPictInfo* p) const { return p ? IndexOfPict(Doc.Table.Picts, p) : -1; }

void TMyPictList::SortAndGroup(TListProgress* progress) {
    const int key = Doc.Header.SortKey;
    // Has to come before SortPicLS, which orders the records by the data read here; for keys other
    // than these and 13 nothing is read first.
    if (key == 1 || key == 10 || key == 12) ReadAllExifOf(Doc.Table.Picts, Doc.Table.Dirs, progress, true, false);
    if (key == 13) FillMissingKinds(Doc.Table.Picts);
    SortPicLS(Doc);
}

void TMyPictList::ReportEditedRecords() {
    if (!OnChangePInfoList) return;
    // Folded records are reported too, though they are not shown. Edited is not cleared here, and
    // the handler must not add or remove records, because the loop runs over the live lists.
    for (const TPictList* list : {&Doc.Table.Picts, &Doc.Folded})
        for (const UPictInfo& p : *list)
            if (p && p->Edited) OnChangePInfoList(*this, p.get(), nullptr);
}
