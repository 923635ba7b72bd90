/*
 * Decides whether a path lies below a given folder and deletes only after that test has passed.
 * One test compares resolved paths name by name; the other climbs the real parents and compares
 * device and inode. A path that cannot be resolved counts as outside, so an error refuses the
 * deletion.
 */
#include "base/core/PathGuard.h"
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

fs::path Resolved(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
    if (ec) return {};
    // "a/b/" and "a/b" name the same folder.
    if (!p.has_filename()) p = p.parent_path();
    return p;
}

}  // namespace

bool LiesInsideFolder(const std::string& path, const std::string& root) {
    if (path.empty() || root.empty()) return false;
    const fs::path p = Resolved(path), r = Resolved(root);
    if (p.empty() || r.empty() || p == r) return false;
    // Whole names are compared, not characters, so /a/bc is not inside /a/b.
    auto pi = p.begin();
    for (auto ri = r.begin(); ri != r.end(); ++ri, ++pi)
        if (pi == p.end() || *pi != *ri) return false;
    return pi != p.end();
}

bool RemoveFileInside(const std::string& path, const std::string& root) {
    if (!LiesInsideFolder(path, root)) return false;
    std::error_code ec;
    // The link itself is judged, not its target. Without this test fs::remove would also delete an
    // empty folder.
    if (fs::symlink_status(path, ec).type() == fs::file_type::directory) return false;
    return fs::remove(path, ec) && !ec;
}

bool RemoveTreeInside(const std::string& path, const std::string& root) {
    if (!LiesInsideFolder(path, root)) return false;
    std::error_code ec;
    // A missing path is no error here, so it gives true, unlike in RemoveFileInside.
    fs::remove_all(path, ec);
    return !ec;
}

bool GetFolderId(const std::string& path, TFolderId& id) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

bool FolderLiesBelow(const std::string& path, const TFolderId& root) {
    char buffer[PATH_MAX];
    if (path.empty() || !realpath(path.c_str(), buffer)) return false;
    fs::path p(buffer);
    TFolderId own;
    if (!GetFolderId(p.string(), own) || own == root) return false;
    // The root is its own parent, which ends the climb.
    while (p.has_parent_path() && p.parent_path() != p) {
        p = p.parent_path();
        TFolderId id;
        if (GetFolderId(p.string(), id) && id == root) return true;
    }
    return false;
}
