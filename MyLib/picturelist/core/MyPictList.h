#pragma once
// The data object of a thumbnail list: its album folders, the current list set and the master list.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/core/ProtectedFolders.h"
#include "picturelist/core/AlbumCover.h"
#include "picturelist/core/AlbumFile.h"
#include "picturelist/core/PictDocument.h"

// The key of a saved list, handed to the master list.
struct TPickedKeyData {
    std::string SourcePath;
    std::string ListPath;
    std::string BaseFolder;
    std::string Title;
    std::string Description;
    TDriveData Drive1, Drive2;
    uint8_t AlbumKind = 0;
    uint8_t DriveCode = 0;
    uint16_t DriveIcon = 0;
    uint16_t Value10 = 0;
    std::string HeaderText;
    int32_t ResultId = -1;
    std::string CacheName;
    int32_t Index = -1;
    // The list's number of entries, as its file states it: drawn on the master entry's picture.
    int32_t PictCount = 0;
};

enum TMasterCode { mcUpdated = 1, mcNew = 2, mcRemoved = 3 };

// The head list: the list set saved in head mode, the one entry a master list keeps at exit.
inline const std::string kHeadListName = "TVRL_@@Head";

class TMyPictList {
public:
    TPicLS Doc;
    // the list object of the album's master list; nullptr when this list is its own master
    TMyPictList* MasterList = nullptr;
    bool BrowseMode = false;
    bool HeadMode = false;
    bool SkipSave = false;
    bool Changed = false;
    bool CleanUpOnSave = false;
    // A folder listed at once takes its pictures' EXIF thumbnails with their dates.
    bool UseExifThumb = true;

    std::function<void(TMyPictList&, std::string&)> OnSaveCurAlbum;
    std::function<void(TMyPictList&, const std::string&)> OnBeforeSaving;
    std::function<void(TMyPictList&, int, const std::string&, TPickedKeyData&)> OnMasterUpdated;
    std::function<void(TMyPictList&)> OnChangeHeader;
    // When the list is closed, once for each record whose change could not be written to its file
    // (Edited still set), with next nullptr.
    std::function<void(TMyPictList& sender, PPictInfo prev, PPictInfo next)> OnChangePInfoList;
    TCoverMaker CoverMaker;                // unset: the cover is made from the cover picture and the album template
    std::string FontName = kListFontName;  // the face the cover's picture count is drawn in
    // Drives and the icon numbers kept per drive for master entries on removable drives; unset:
    // the system's drives and no kept numbers.
    const TDriveTable* Drives = nullptr;
    const std::vector<TDeviceIcon>* DeviceIcons = nullptr;

    // Records.
    PPictInfo GetPict(int index) const;  // nullptr out of range
    int IndexOfRecord(const TPictInfo* p) const;
    // Sorts and groups the document by its settings, first reading what the key needs: the EXIF
    // data of unread pictures for the date and camera keys, the kinds for the kind key.
    void SortAndGroup(TListProgress* progress = nullptr);
    // OnChangePInfoList for every record still marked edited; the list is about to be closed.
    void ReportEditedRecords();
    // Records other than album entries; records with pictures (no folder or list entry).
    int PictCountNoAlbums() const;
    bool HasPictures() const;
    // The shown and the folded records.
    int TotalCount() const;
    std::vector<std::string> GetDirList() const;
    // The text of a group's header band, its count included; empty for no such group.
    std::string GroupHeaderText(int group) const;
    // The full path of the record of that file name (case ignored); empty without one.
    std::string FullPathOfFileName(const std::string& fileName) const;
    // The mark bit of the record at the index toggled, or set on every selected record; changed.
    void ToggleMark(int index);
    void SetMarkOfSelected(bool mark);
    // Selects exactly the records (no album entries) whose file or folder is gone; their number.
    int SelectGoneFiles();
    // Removes the selected records with their groups and folder counts; onRemove sees each record
    // before it goes. The number removed.
    int RemoveSelected(const std::function<void(TPictInfo&)>& onRemove);
    // Removes the album entries (only the selected ones when asked), as RemoveSelected does.
    int RemoveListEntries(bool onlySelected, const std::function<void(TPictInfo&)>& onRemove);
    // Moves the selected records before the drop index (or to the end); current follows its record.
    bool MoveSelected(int dropIndex, bool pastEnd, int& current);
    // The composite picture of the folder is wanted for the folder entry of that number: it is made
    // when a list of exactly that folder is next saved (MakeRequestedFolderImage).
    void RequestFolderImage(const std::string& folder, int32_t number) { FFolderImage.Request(folder, number); }
    bool MakeRequestedFolderImage(const TPicLS& doc) { return FFolderImage.MakeRequested(doc, FCacheRoot); }

    // Album folders.
    void SetAlbumFolders(const std::string& baseName, const std::string& baseFolder, const std::string& listRoot,
                         const std::string& albumName);
    void SelectAlbum(const std::string& albumName) { SetAlbumFolders("", "", "", albumName); }
    bool MakeListName(const std::string& folder, std::string& listName, bool master, std::string& cacheSub);
    void UseListName(const std::string& name);
    void ForceListCacheFolder();
    std::string MakeFreeListName(const std::string& folder) const;
    // A free list name from the list's first directory.
    std::string NewListNameFromFirstDir() const;
    // Takes the other list's master list and its album, cache and temporary folders.
    void ShareAlbumFrom(const TMyPictList& other);
    // nullptr makes the list its own master.
    void SetMasterEntry(TMyPictList* master) { MasterList = master; }

    const std::string& AlbumName() const { return FAlbumName; }
    const std::string& GetAlbumFolder() const { return FAlbumFolder; }
    const std::string& GetCacheRoot() const { return FCacheRoot; }
    const std::string& GetTempFolder() const { return FTempFolder; }
    const std::string& GetDataRoot() const { return FDataRoot; }
    const std::string& GetListName() const { return Doc.Table.ListName; }
    std::string GetListFilePath() const;
    std::string GetListCacheFolder() const;
    std::string GetDir(int i) const;
    bool IsMaster() const { return Doc.Table.ListName == "_master"; }
    // True only when "_master.jpe" was read in this run; nothing is cleaned otherwise.
    bool MasterLoaded() const { return FMasterLoaded; }
    const std::string& LastError() const { return FLastError; }

    // List sets.
    bool SaveList();
    bool WriteCurrentList(const std::string& name);
    bool LoadListFile(const std::string& path);
    bool OpenListByName(const std::string& name);
    bool OpenMasterList();
    // Deletes a list file with its cache folder and ".ini" side file, only when it lies inside the
    // album folder (links resolved); 0 when refused.
    int RemoveListFile(const std::string& path);
    void UpdateMasterEntry(int code, const std::string& path, TPickedKeyData& key);
    bool SaveMasterList();
    bool SavePicLSAndRegister(TPicLS& doc, const std::string& path, bool registerIt);
    void RefreshListEntries();
    void SortMasterByDate();
    void CleanCache();
    bool SaveListAs(const std::string& name);
    PPictInfo FindMasterEntryByFolder(const std::string& folder, std::string* path = nullptr) const;
    // The entry of the list of that name becomes the saved position; its index or -1.
    int SelectListEntry(const std::string& listName);
    // A new thumbnail for a record of the list; the list is marked changed.
    bool SetEntryThumbnail(TPictInfo& record, const TDibBitmap& bitmap);
    void FillPickedKeyData(const TPicLS& doc, const std::string& path, TPickedKeyData& key) const;

    // Pasting and merging.
    bool InsertDocument(std::unique_ptr<TPicLS> source, int position);
    int MergeListFiles(const std::string& target, const std::string& source, int position);
    bool ReloadList();
    // Pastes the pictures of the paths at the position; false when none were found or on failure.
    bool InsertPaths(const std::vector<std::string>& paths, int position);
    // The table's pictures, sorted by the key, go to the front of the list with new ids and their
    // groups in at the group position; false for an empty table.
    bool InsertTable(TPIOTBL& table, int groupPosition, int sortKey);
    // A new list of the table's pictures, sorted by shooting date, saved under the name.
    bool MakeListFromTable(TPIOTBL& table, const std::string& name);
    // The table's texts, directories and pictures become the document, sorted by shooting date.
    void MoveTableIntoDocument(TPIOTBL& table);
    // Lists of folders of the folder tree.
    int32_t& MasterCounter();
    // The folder's list set (the newest its master entries name) with the folder's contents merged
    // in: new pictures added, gone ones marked and selected; a new list of the folder without one.
    // firstNew: the first record added by the merge.
    bool OpenTreeFolder(const std::string& folder, PPictInfo* firstNew = nullptr);
    // The list-set file of the newest master entry of the folder whose file exists.
    bool TreeListOf(const std::string& folder, std::string& path) const;
    // Merges a folder into the list (through the folder's own list when the album has one); the
    // first new record.
    PPictInfo AddTreeFolder(const std::string& folder);
    // AddTreeFolder for every directory of the list; the number of new records.
    int RescanFolders();
    // Opens the first folder, adds the others; the index of the record named file, else of the
    // first picture (-1 when there is none).
    int OpenFolders(const std::vector<std::string>& folders, const std::string& file);
    // A new list of the pictures of the folders (one level), saved under the name.
    bool MakeListFromFolders(const std::vector<std::string>& folders, const std::string& name);
    bool OpenFolderAsList(const std::string& folder);
    PPictInfo RefreshTreeFolder(const std::string& folder, const std::string& listPath);
    int SelectMissing();
    int SplitListByFolder(bool move);
    bool SaveFolderAsList(const std::string& folder);
    bool SaveFolderAsListFile(const std::string& path, const std::string& folder, int depth);
    // Opens the list of that name and merges the table into it, or makes it from the table.
    bool OpenOrMakeList(TPIOTBL& table, const std::string& name);
    bool OpenOrCreateList(const std::string& name) {
        TPIOTBL empty;
        return OpenOrMakeList(empty, name);
    }
    // Scans the folder into a temporary list and merges it into the list file; the pictures added.
    int UpdateListFromFolder(const std::string& listPath, const std::string& folder);
    // The folder scanned at once into a new list file in the temporary folder; its path, or empty.
    std::string ScanToTempList(const std::string& folder);
    int RemoveMissingFiles();
    int AddPathsToList(const std::vector<std::string>& paths, int position);
    int AddFiles(const std::vector<std::string>& paths);
    void DeleteAllButHead();
    int SearchDepth = 15;
    // Deletes every list of the album (or all but the head list) and its cache and temporary folders.
    bool DiscardAlbum(bool selectAll);

    // The cache folder of a cache name read from a file: one plain name strictly inside the cache root.
    bool CacheFolderOf(const std::string& cacheName, std::string& folder) const;

    // The head-picture and count test of OnChangeHeader; ResetHeaderWatch forgets the last values.
    void WatchHeader();
    void ResetHeaderWatch() { FLastCoverId = -2, FLastCount = -1; }
    // The header of a freshly scanned folder: its drive data, thumbnails kept in the file, no texts.
    void TakeFolderHeader();
    // Deletes the cache folder of a cache name (only one plain name inside the cache root).
    void DeleteCacheOf(const std::string& cacheName);

private:
    std::string FAlbumName, FAlbumFolder, FTempFolder, FCacheRoot, FDataRoot, FBaseName, FBaseFolder;
    bool FMasterLoaded = false;
    TFolderImageRequest FFolderImage;
    int32_t FLastCoverId = -2, FLastCount = -1;
    std::string FLastError;
    // List files that could not be read whole: an empty list saved under such a name keeps the file.
    std::set<std::string> FUnreadable;
    TCoverMaker Cover();
    const std::vector<TDeviceIcon>& KeptIcons() const;
    int DriveIconOf(const std::string& folder) const;
    void RefreshMasterDriveIcons();
};
