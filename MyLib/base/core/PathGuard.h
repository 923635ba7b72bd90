#pragma once
// The one check of every road on which the program deletes: a path goes only when it lies inside
// the folder it belongs to, both judged where they really are (links and ".." resolved), so a
// damaged list, a link or an empty setting never reaches files elsewhere on the disk.
#include <string>
#include <sys/types.h>

// True when path lies strictly below root; root is not below itself.
bool LiesInsideFolder(const std::string& path, const std::string& root);
// Removes the file or link at path when it lies inside root; false when refused or not removed.
bool RemoveFileInside(const std::string& path, const std::string& root);
// Removes the folder at path with everything in it when it lies inside root.
bool RemoveTreeInside(const std::string& path, const std::string& root);

// A folder as the file system knows it: device and inode.
struct TFolderId {
    dev_t Dev = 0;
    ino_t Ino = 0;
    bool operator==(const TFolderId&) const = default;
};
// The id of the folder that path names (links followed); false when it is no folder.
bool GetFolderId(const std::string& path, TFolderId& id);
// True when the folder that path leads to (links followed) lies strictly below the folder root:
// one of its parents on the real disk is root. A link back up to root or out of it gives false.
bool FolderLiesBelow(const std::string& path, const TFolderId& root);
