#pragma once
#include <functional>
#include <string>
#include <vector>

// Recursive file operations. Depth 1 is the folder itself, depth 0 does nothing. Deleting never
// follows a symbolic link: a link is removed as an entry, whatever it points to. Searching and
// listing enter a link to a folder only when it leads to a folder inside the searched one.

// Files of sub-folders first (in enumeration order), then the folder's own; extensions are lower
// case with their dot, or a first element "*" for every file. The number of paths added.
int FindFilesByExt(std::vector<std::string>& list, const std::string& folder,
                   const std::vector<std::string>& extensions, int depth);
// The same with a wildcard mask such as "*.jpg".
int FindFilesByMask(std::vector<std::string>& list, const std::string& folder, const std::string& mask, int depth);
// Every sub-folder down to depth levels, each before its own sub-folders.
int ListSubFolders(std::vector<std::string>& list, const std::string& folder, int depth);

// Moves a file or folder to the user's trash. False when it cannot (nothing is deleted then).
bool RecycleFile(const std::string& path, const void* owner);
// With an owner the trash, else deleted at once (a file or link; never a folder).
bool DeleteOrRecycle(const std::string& path, const void* owner);
using TFileFilter = std::function<bool(const std::string& path)>;
// Accepts the paths whose lower-cased extension with its dot equals extension (given so).
TFileFilter ExtensionFilter(const std::string& extension);
void DeleteTree(const std::string& folder, int depth, const TFileFilter& filter, const void* owner);
void DeleteFolderTree(const std::string& folder, int depth);
bool DeleteFileOrFolder(const std::string& path);
void DeleteFilesByExt(const std::string& folder, int depth, const std::string& extension);
// Everything inside the folder goes; the folder stays.
void EmptyFolder(const std::string& folder);

// Copies over the target through a temporary file and gives it the source's times; false (the old
// target kept) when the copy fails.
bool CopyFileKeepTimes(const std::string& source, const std::string& target);
// Every entry of the folder that the filter accepts (all without one), not recursive, copied with
// CopyFileKeepTimes; the number tried (sub-folders included, which are not copied), or -1 when
// the target cannot be made or a file cannot be copied (that folder's or file's name in *failed,
// when given).
int CopyFolderEntries(const std::string& sourceFolder, const std::string& targetFolder, const TFileFilter& filter,
                      std::string* failed = nullptr);
// CopyFolderEntries without a filter.
int CopyFolderFiles(const std::string& sourceFolder, const std::string& targetFolder);
