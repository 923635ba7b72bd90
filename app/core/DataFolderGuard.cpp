/*
 * Puts the LiesInsideFolder test in front of the recursive deletions; true tells that the test
 * passed and the deletion was called.
 */
#include "app/core/DataFolderGuard.h"

#include "base/core/FileOps.h"

bool EmptyFolderInside(const std::string& folder, const std::string& root) {
    if (!LiesInsideFolder(folder, root)) return false;
    EmptyFolder(folder);
    return true;
}

bool DeleteFolderTreeInside(const std::string& folder, int depth, const std::string& root) {
    if (!LiesInsideFolder(folder, root)) return false;
    DeleteFolderTree(folder, depth);
    return true;
}
