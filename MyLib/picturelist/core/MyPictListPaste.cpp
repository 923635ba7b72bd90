// Pasting into the list object and merging lists and paths into it.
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

// ---- pasting and merging ----
bool TMyPictList::ReloadList() {
    Changed = false;
    std::string p = GetListFilePath();
    // LoadListFile keeps the old Doc when reading fails; without this reset a failed reload would
    // leave the previous records in place.
    Doc = TPicLS();
    return LoadListFile(p);
}

// Takes ownership of source, which is gone after the call even when the merge fails. Only a merge
// result of 1 counts as success; 0 brings back the list as last saved.
bool TMyPictList::InsertDocument(std::unique_ptr<TPicLS> source, int position) {
    if (IsMaster()) {
        FLastError = "Contradict:InsertAlbumMSL is called for master.jpe";
        return false;
    }
    // Records go in at a position of the caller's choice, so the order need no longer match the
    // previous sort key.
    Doc.Header.SortKey = 0;
    Doc.Table.CacheFolder = GetListCacheFolder();
    // Both lists get their cache folder before the merge. A source whose cache name leads to no
    // folder gets an empty path, not a stale one.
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

// When the paths yield no records, this returns before InsertDocument and Doc stays as it is.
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
        // Moving a record out leaves an empty pointer but not a shorter src, so the loop bound
        // holds. The folder path is fetched before the move, and a DirIndex outside the table
        // gives an empty path.
        for (size_t i = 0; i < src.size(); ++i) {
            std::string folder =
                src[i]->DirIndex < d->Table.Dirs.size() ? d->Table.Dirs[src[i]->DirIndex].Path : std::string();
            InsertPict(Doc.Table.Picts, Doc.Table.Dirs, Doc.Folded, int(i), folder, std::move(src[i]));
        }
        // With 3 groups a position of 9 becomes 3, which appends, and -1 becomes 0.
        int at = std::clamp(groupPosition, 0, int(Doc.Groups.size()));
        Doc.Groups.insert(Doc.Groups.begin() + at, d->Groups.begin(), d->Groups.end());
        // The groups behind the inserted ones now start further on, so their ranges must be worked
        // out again.
        RecountGroups(Doc.Groups);
        Changed = true;
        return true;
    } catch (const std::exception& e) {
        FLastError = e.what();
        return false;
    }
}

// Works on the two files alone and leaves Doc untouched. A return of 0 stands for a failure as
// well as for nothing pasted.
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
    // The chain writes the target only after the temporary copy was written and read back, so a
    // merge that cannot be read again never replaces the target.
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
    // Leftovers of an earlier list of this name go first; in the reverse order the folder just
    // made would be deleted again.
    DeleteCacheOf(name);
    ForceListCacheFolder();
    return SaveList();
}

int TMyPictList::AddPathsToList(const std::vector<std::string>& paths, int position) {
    if (IsMaster()) return 0;
    auto d = BuildFromPaths(paths, KnownPictExtensions(), SearchDepth);
    if (d->Table.Picts.empty()) return 0;
    if (!InsertDocument(std::move(d), position)) return 0;
    // The merge inside InsertDocument leaves the number of pasted records in Doc.
    return Doc.PasteCount;
}

int TMyPictList::AddFiles(const std::vector<std::string>& paths) {
    if (paths.empty()) return 0;
    // all_of is true for an empty list too, so both an empty list and one holding only list
    // entries make way for a new list.
    bool onlyEntries = std::all_of(Doc.Table.Picts.begin(), Doc.Table.Picts.end(),
                                   [](const UPictInfo& p) { return p->Exif.Kind == pkListEntry; });
    if (onlyEntries) {
        std::string first = paths[0];
        // A file gives its folder with the slash kept: "/p/a.jpg" becomes "/p/".
        std::string folder = IsDir(first) ? first : first.substr(0, first.find_last_of('/') + 1);
        Doc = TPicLS();
        UseListName(MakeFreeListName(folder));
        Doc.Header.BaseFolder = WithoutSlash(folder);
    }
    int n = AddPathsToList(paths, -1);
    if (n > 0) SaveList();
    return n;
}
