#pragma once
#include <string>
#include <vector>

// Paths and names. The delimiter is "/"; the file name of a path is the text after its last "/".

// path with one trailing "/" (an empty path stays empty), and without (the root stays "/").
std::string IncludeTrailingPathDelimiter(std::string path);
std::string ExcludeTrailingPathDelimiter(std::string path);

// True when the folder (a trailing "/" ignored) exists or was created with its parents.
bool ForceFolder(const std::string& path);
// folder + "/" + name + "/" (one delimiter between); folder with its "/" when name is empty.
std::string MakeSubFolderPath(const std::string& folder, const std::string& name);
// The parent of path (a trailing "/" ignored) with a trailing "/"; the root stays "/".
std::string GetParentFolder(const std::string& path);
// Lower-case names of the parent, grandparent and great-grandparent folders of path, and the
// great-grandparent's path with a trailing "/"; missing levels are empty.
void SplitParentFolders(const std::string& path, std::string& parent, std::string& grandParent,
                        std::string& greatGrandParent, std::string& greatGrandParentPath);
// "/" followed by one name per level.
std::vector<std::string> SplitPathToFolders(const std::string& path);

// The last component without a trailing "/"; "_" for the root.
std::string GetLastPathName(const std::string& path);
void SplitFileName(const std::string& path, std::string& base, std::string& ext);
void SplitFilePath(const std::string& path, std::string& folder, std::string& base, std::string& ext);
// 0 nothing, 1 an existing file, 2 an existing folder; 0 for an empty path.
int GetPathKind(const std::string& path);
int GetPathAttrKind(const std::string& path);
// For a file its folder (no trailing "/"), for a folder the path, else empty.
std::string PathFolder(const std::string& path);
int DriveLetterIndex(const std::string& path);
// ".JPG" of "a/b.JPG" lower-cased with its dot; empty without one.
std::string LowerExtensionWithDot(const std::string& path);

// Shortcuts are symbolic links: a link resolves to its target; anything else stays as it is.
std::string ResolveShortcut(const std::string& path);
std::string ResolveShortcutFile(const std::string& path);
// The link's target when it differs from path and is an existing folder, else empty.
std::string GetFolderShortcutTarget(const std::string& path);
// Resolves path in place; folder gets the file's folder with "/" or the folder itself. The kind.
int ResolvePath(std::string& path, std::string& folder);

// The arguments (the program name excluded) that name an existing file or folder.
std::vector<std::string> GetCommandLinePaths(int argc, const char* const* argv);
std::vector<std::string> GetCommandLinePaths(const std::vector<std::string>& args);
// Extensions are lower case with their dot. Walks the list from its end, writing the resolved
// paths back: a file once for every matching extension, a folder when withFolders is set.
std::vector<std::string> FilterFilesAndFolders(std::vector<std::string>& list,
                                               const std::vector<std::string>& extensions, bool withFolders);
// The distinct folders before the first listed file, that file's folder moved first; the file.
std::string CollectDropFolders(std::vector<std::string>& list, const std::vector<std::string>& extensions,
                               std::vector<std::string>& folders);

// The smallest n (0 for the plain name) for which folder + base [+ "_" + n] + ext names nothing;
// 0 when the folder does not exist. ext includes its dot.
int FindFreeNameNumber(const std::string& folder, const std::string& base, const std::string& ext);
std::string FindFreeNameSuffix(const std::string& folder, const std::string& base, const std::string& ext);
std::string MakeUniqueFilePath(const std::string& folder, const std::string& name, const std::string& ext);
// base, or base + "_" + n, naming no file with that extension in the folder.
std::string MakeUniqueName(const std::string& folder, const std::string& base, const std::string& ext = "");
