#pragma once
// Recursive deletions of the program's own files (caches, album folders) go only where the
// program keeps its data: a wrong or empty path never reaches the user's files.
#include <string>

#include "base/core/PathGuard.h"

// EmptyFolder and DeleteFolderTree of base, done only when folder lies inside root; false (and
// nothing deleted) otherwise.
bool EmptyFolderInside(const std::string& folder, const std::string& root);
bool DeleteFolderTreeInside(const std::string& folder, int depth, const std::string& root);
