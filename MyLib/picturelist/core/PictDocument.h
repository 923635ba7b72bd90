#pragma once
// The picture-list document: lookups, folder scans, building, merging, folding and EXIF passes.
#include <memory>
#include <string>
#include <vector>

#include "picturelist/core/PictListTypes.h"

// Lookups
PPictInfo FindPictById(const TPictList& l, int32_t id, int* index = nullptr);
PPictInfo PictAt(const TPictList& l, int index);
int32_t PictIdAt(const TPictList& l, int index);
PPictInfo FindPictByPath(const TPictList& l, const std::vector<TDirMap>& dirs, const std::string& path,
                         int* index = nullptr);
PPictInfo FindPictByName(const TPicLS& doc, const std::string& name);
std::string GetPictFullPath(const TPIOTBL& t, const TPictInfo& p);
int FindDirIndex(const std::vector<TDirMap>& dirs, const std::string& path);
int FindDirPath(const std::vector<TDirMap>& dirs, const std::string& folder);
int IndexOfPict(const TPictList& l, const TPictInfo* p);
int32_t MaxPictId(const TPictList& picts, const TPictList& folded);
int NextPictIndex(int index, const TPictList& l);
int PrevPictIndex(int index, const TPictList& l);
void ClearSelection(TPictList& l);
int CountSelected(const TPictList& l);
int MarkSelected(TPicLS& doc, bool on);

std::string WithSlash(std::string folder);
std::string WithoutSlash(std::string folder);

// Building
// The id of the record found at a 0-based position of a scan: ids start at 1 (0 means none).
inline int32_t NextScanId(int32_t idBase, int32_t position) { return idBase + position + 1; }
int ScanFolder(TPIOTBL& t, const std::string& folder, const std::vector<std::string>& exts, int depth);
int ScanFolderList(const std::vector<std::string>& folders, TPIOTBL& t, const std::vector<std::string>& exts,
                   int depth);
int AddPaths(TPIOTBL& t, TPictList& folded, const std::vector<std::string>& paths, const std::vector<std::string>& exts,
             int depth, int32_t& idBase);
PPictInfo InsertPict(TPictList& picts, std::vector<TDirMap>& dirs, const TPictList& folded, int position,
                     const std::string& folder, UPictInfo p);
std::unique_ptr<TPicLS> BuildFromFolder(const std::string& folder, const std::vector<std::string>& exts, int depth,
                                        TListProgress* progress = nullptr);
std::unique_ptr<TPicLS> BuildFromPaths(const std::vector<std::string>& paths, const std::vector<std::string>& exts,
                                       int depth, TListProgress* progress = nullptr);
std::unique_ptr<TPicLS> BuildFromTable(TPIOTBL& t, int sortKey);
// True when the name's lower-cased extension is listed ("*" lists every name).
bool ExtMatches(const std::vector<std::string>& exts, const std::string& name);
// The folder-picture text of a folder entry: up to 4 picture names among its first 32 entries,
// then one 0x19 per sub-folder while room is left, joined by 0x17.
std::string FolderSampleText(const std::string& folder, const std::vector<std::string>& exts);
int AddFolderEntries(TPIOTBL& t, const std::string& folder, const std::vector<std::string>& exts, int32_t firstId);
// Pictures and folders a folder's reading above left out because their names hold a line break
// (or the list's field separator), which no list file can keep: noted from any thread, taken
// (and forgotten) by the one that tells the user, in name order.
void NoteUnlistableName(const std::string& path);
std::vector<std::string> TakeUnlistableNames();
PPictInfo MergeScannedFolder(TPicLS& doc, TPIOTBL& scanned, int32_t& idCounter);
PPictInfo MergeFolder(TPicLS& doc, const std::string& folder, int32_t& idCounter);
std::unique_ptr<TPicLS> ExtractFolder(TPicLS& doc, const std::string& folder, bool move);
std::unique_ptr<TPicLS> CutFolder(TPicLS& doc, const std::string& folder);
std::unique_ptr<TPicLS> ReadPicLSFile(const std::string& path);
// 1 done, 2 nothing to add, 0 failure; the source is consumed in every case.
int MergePicLS(TPicLS& target, std::unique_ptr<TPicLS> source, int position, bool deleteSourceCache);
PPictInfo MergeFolderWithList(TPicLS& doc, const std::string& folder, const std::string& listPath, int32_t& idCounter);
bool FoldGroup(TPicLS& doc, int groupIndex);
bool UnfoldEntry(TPicLS& doc, int index);
bool ReadAllExifOf(TPictList& picts, const std::vector<TDirMap>& dirs, TListProgress* progress, bool onlyUnread,
                   bool onlySelected);
void FillMissingKinds(TPictList& l);
void RecountDirs(TPicLS& doc);

// Cached files of a record number in a cache folder.
void DeleteCachedFiles(const std::string& cacheFolder, int32_t n);
void CopyCachedFiles(const std::string& from, const std::string& to, int32_t oldN, int32_t newN, bool movie);
