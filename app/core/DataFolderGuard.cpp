#include "app/core/DataFolderGuard.h"

#include <filesystem>

#include "base/core/FileOps.h"

namespace {

std::filesystem::path Resolved(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
    if (ec) return {};
    // "a/b/" and "a/b" name the same folder.
    if (!p.has_filename()) p = p.parent_path();
    return p;
}

}  // namespace

bool LiesInsideFolder(const std::string& path, const std::string& root) {
    if (path.empty() || root.empty()) return false;
    const std::filesystem::path p = Resolved(path), r = Resolved(root);
    if (p.empty() || r.empty() || p == r) return false;
    auto pi = p.begin();
    for (auto ri = r.begin(); ri != r.end(); ++ri, ++pi)
        if (pi == p.end() || *pi != *ri) return false;
    return pi != p.end();
}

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
