/*
 * Walks, deletes, recycles and copies folder trees with std::filesystem and POSIX calls. Searches
 * and listings carry a TWalk through their recursion; it holds the identity of the start folder
 * and of the folders being walked, so a link can neither lead out of the tree nor into a loop.
 * Tree deletion descends first and then handles what is left in each folder, and a non-null owner
 * switches it from unlinking to the trash. Copying goes file by file through a temporary file,
 * with the times set afterwards. Folder contents are read completely before they are acted on, so
 * removing entries does not disturb the enumeration.
 */
#include "base/core/FileOps.h"
#include "base/core/AtomicFile.h"
#include "base/core/DateTime.h"
#include "base/core/Format.h"
#include "base/core/FileTimes.h"
#include "base/core/PathGuard.h"
#include "base/core/Paths.h"
#include "base/core/TextUtils.h"
#include "base/core/UserFolders.h"
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Join(const std::string& folder, const std::string& name) {
    return IncludeTrailingPathDelimiter(folder) + name;
}

// The entries of a folder in enumeration order ("." and ".." never appear).
std::vector<fs::directory_entry> Entries(const std::string& folder) {
    std::vector<fs::directory_entry> out;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    // A missing or unreadable folder gives an empty list, and an error on the way ends it with the
    // entries read so far; callers cannot tell either from a folder that holds no more.
    for (; !ec && it != end; it.increment(ec)) out.push_back(*it);
    return out;
}

// Looks at the entry itself, so a link to a folder answers false. The deleting functions depend on
// this to stay out of link targets.
bool IsRealFolder(const fs::directory_entry& e) {
    std::error_code ec;
    return e.symlink_status(ec).type() == fs::file_type::directory;
}

// lstat follows a final link when the path ends in "/", which is why DeleteTree,
// DeleteFileOrFolder and EmptyFolder strip the delimiter before asking.
bool IsRealFolder(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folders of a walk: the chosen one and those on the current path.
struct TWalk {
    TFolderId Root;
    std::vector<TFolderId> Path;
    explicit TWalk(const std::string& folder) { GetFolderId(folder, Root); }
    // A sub-folder to enter: a real folder, or a link to a folder inside the chosen one that is
    // not on the current path (never up and out of the tree).
    bool Enters(const fs::directory_entry& e) const {
        // is_directory follows links, so both kinds of folder pass the first test and a real one
        // is accepted at once. A link must also lead below Root and to a folder not being walked:
        // in root/a/b a link to root/a is refused, while the same link in root/c is entered.
        std::error_code ec;
        if (!e.is_directory(ec)) return false;
        if (!e.is_symlink(ec)) return true;
        TFolderId id;
        std::string p = e.path().string();
        return FolderLiesBelow(p, Root) && GetFolderId(p, id) && std::find(Path.begin(), Path.end(), id) == Path.end();
    }
};

// Keeps a folder on the walk's path while it is walked.
struct TOnPath {
    TWalk& Walk;
    TOnPath(TWalk& walk, const std::string& folder) : Walk(walk) {
        TFolderId id;
        GetFolderId(folder, id);
        // Pushed even when the identity could not be read, so that the pop in the destructor stays
        // balanced.
        Walk.Path.push_back(id);
    }
    ~TOnPath() { Walk.Path.pop_back(); }
};

// Depth 2 covers the folder and its direct sub-folders. accept gets the bare name, without the
// folder. The folder must be on the path before Enters is asked, or a link back to it would be
// entered.
template <class Accept>
int FindFiles(std::vector<std::string>& list, const std::string& folder, int depth, const Accept& accept, TWalk& walk) {
    if (depth < 1) return 0;
    TOnPath on(walk, folder);
    int count = 0;
    std::vector<fs::directory_entry> entries = Entries(folder);
    std::error_code ec;
    for (const auto& e : entries)
        if (walk.Enters(e))
            count += FindFiles(list, Join(folder, e.path().filename().string()), depth - 1, accept, walk);
    for (const auto& e : entries) {
        std::string name = e.path().filename().string();
        // is_regular_file follows links, so a link to a file is listed under the link's own path.
        if (e.is_regular_file(ec) && accept(name)) {
            list.push_back(Join(folder, name));
            ++count;
        }
    }
    return count;
}

// Percent-encoding of a path for a trash info file.
std::string UrlEncodePath(const std::string& path) {
    std::string out;
    // isalnum needs a non-negative value, hence unsigned char for bytes above 127. A space becomes
    // %20; slashes stay, as they separate the folders.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
        else out += DFormat("%%%.2x", static_cast<int>(c));
    }
    return out;
}

}  // namespace

int FindFilesByExt(std::vector<std::string>& list, const std::string& folder,
                   const std::vector<std::string>& extensions, int depth) {
    // "*" counts only as the first element. Otherwise the comparison is exact against a
    // lower-cased extension, so ".JPG" in the list matches nothing, and an empty list finds no
    // file.
    bool all = !extensions.empty() && extensions[0] == "*";
    TWalk walk(folder);
    return FindFiles(
        list, folder, depth,
        [&](const std::string& name) {
            if (all) return true;
            std::string ext = LowerExtensionWithDot(name);
            for (const std::string& e : extensions)
                if (e == ext) return true;
            return false;
        },
        walk);
}

int FindFilesByMask(std::vector<std::string>& list, const std::string& folder, const std::string& mask, int depth) {
    // As an fnmatch pattern "*.*" demands a dot and would miss a name such as README. Case is
    // ignored in matching: "*.jpg" accepts A.JPG.
    std::string m = mask == "*.*" ? "*" : mask;
    TWalk walk(folder);
    return FindFiles(
        list, folder, depth,
        [&](const std::string& name) { return fnmatch(m.c_str(), name.c_str(), FNM_CASEFOLD) == 0; }, walk);
}

namespace {

int ListSubFolders(std::vector<std::string>& list, const std::string& folder, int depth, TWalk& walk) {
    if (depth < 1) return 0;
    TOnPath on(walk, folder);
    int count = 0;
    for (const auto& e : Entries(folder)) {
        if (!walk.Enters(e)) continue;
        std::string sub = Join(folder, e.path().filename().string());
        list.push_back(sub);
        ++count;
        count += ListSubFolders(list, sub, depth - 1, walk);
    }
    return count;
}

}  // namespace

int ListSubFolders(std::vector<std::string>& list, const std::string& folder, int depth) {
    // The recursion stays on the overload that takes the walk; a new TWalk at each level would
    // move Root and forget the folders above.
    TWalk walk(folder);
    return ListSubFolders(list, folder, depth, walk);
}

bool RecycleFile(const std::string& path, const void*) {
    std::string p = ExcludeTrailingPathDelimiter(path);
    struct stat st {};
    if (p.empty() || lstat(p.c_str(), &st) != 0) return false;
    std::error_code ec;
    // The info file records an absolute path. "." and ".." are resolved by text alone, so a link
    // given as path is moved itself, not its target.
    std::string abs = fs::absolute(p, ec).lexically_normal().string();
    std::string trash = XdgDataHome() + "/Trash/";
    if (!ForceFolder(trash + "files") || !ForceFolder(trash + "info")) return false;
    std::string base = GetLastPathName(abs);
    // Names tried for a.txt are a.txt, a.txt.1, a.txt.2 and so on, up to 10000 in all.
    for (int n = 0; n < 10000; ++n) {
        std::string name = n == 0 ? base : base + "." + std::to_string(n);
        std::string info = trash + "info/" + name + ".trashinfo";
        // O_EXCL makes creating the info file the reservation of the name: two processes recycling
        // equal names cannot both get it. The info file therefore comes before the move, and each
        // later failure has to remove it again.
        int fd = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        TDateTimeParts t = DecodeDateTime(Now());
        std::string text = "[Trash Info]\nPath=" + UrlEncodePath(abs) +
            DFormat("\nDeletionDate=%.4d-%.2d-%.2dT%.2d:%.2d:%.2d\n", t.Year, t.Month, t.Day, t.Hour, t.Minute,
                    t.Second);
        bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(fd);
        std::string target = trash + "files/" + name;
        if (!written) {
            unlink(info.c_str());
            return false;
        }
        // rename would silently replace an existing file here, so an entry without an info file
        // must be looked for first.
        if (lstat(target.c_str(), &st) == 0) {  // the name is taken in the trash: try the next
            unlink(info.c_str());
            continue;
        }
        if (rename(abs.c_str(), target.c_str()) == 0) return true;
        unlink(info.c_str());
        return false;  // e.g. on another file system: neither moved nor deleted
    }
    return false;
}

bool DeleteOrRecycle(const std::string& path, const void* owner) {
    // A failed move to the trash is not followed by unlinking; the entry stays and the caller gets
    // false.
    if (owner) return RecycleFile(path, owner);
    if (IsRealFolder(path)) return false;
    return unlink(path.c_str()) == 0;
}

void DeleteTree(const std::string& folder, int depth, const TFileFilter& filter, const void* owner) {
    if (depth < 1 || folder.empty() || !IsRealFolder(ExcludeTrailingPathDelimiter(folder))) return;
    std::vector<fs::directory_entry> entries = Entries(folder);
    for (const auto& e : entries)
        if (IsRealFolder(e)) DeleteTree(Join(folder, e.path().filename().string()), depth - 1, filter, owner);
    // Read again, because the recursion may have removed sub-folders listed the first time.
    for (const auto& e : Entries(folder)) {
        std::string path = Join(folder, e.path().filename().string());
        if (filter && !filter(path)) continue;
        // Without an owner, sub-folders are left to the rmdir of their own call. With one, a
        // sub-folder still present, for example one below the depth limit, goes to the trash
        // whole.
        if (IsRealFolder(e) && !owner) continue;
        DeleteOrRecycle(path, owner);
    }
    // rmdir takes only an empty folder, so anything left behind also keeps its parent folders.
    // With a filter the folder stays even when it has become empty.
    if (!filter) rmdir(ExcludeTrailingPathDelimiter(folder).c_str());
}

void DeleteFolderTree(const std::string& folder, int depth) { DeleteTree(folder, depth, nullptr, nullptr); }

bool DeleteFileOrFolder(const std::string& path) {
    std::string p = ExcludeTrailingPathDelimiter(path);
    if (IsRealFolder(p)) {
        DeleteFolderTree(p, 20);
        // DeleteFolderTree reports nothing, so the disk is asked. The result is false when folders
        // nest deeper than 20 levels, p being the first, or when something could not be removed.
        return !IsRealFolder(p);
    }
    return unlink(p.c_str()) == 0;
}

TFileFilter ExtensionFilter(const std::string& extension) {
    // Captured by value, so the filter may outlive the argument.
    return [extension](const std::string& path) { return LowerExtensionWithDot(path) == extension; };
}

void DeleteFilesByExt(const std::string& folder, int depth, const std::string& extension) {
    DeleteTree(folder, depth, ExtensionFilter(extension), nullptr);
}

void EmptyFolder(const std::string& folder) {
    if (!IsRealFolder(ExcludeTrailingPathDelimiter(folder))) return;
    for (const auto& e : Entries(folder)) {
        std::string path = Join(folder, e.path().filename().string());
        // The depth counts from the sub-folder, so folders nested deeper than 15 levels remain
        // with their parents. A link to a folder takes the other branch and is unlinked.
        if (IsRealFolder(e)) DeleteTree(path, 15, nullptr, nullptr);
        else unlink(path.c_str());
    }
}

bool CopyFileKeepTimes(const std::string& source, const std::string& target) {
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) return false;
    TFileTimes t;
    bool haveTimes = ReadFileTimes(source, t);  // before the copy reads the source and moves its access time
    // Through a temporary file: a copy cut short (a full disk, a kill) never stands as the target.
    if (!CopyFileAtomic(source, target)) return false;
    // Must follow the copy, since writing the target sets its times anew. A failure to set them
    // does not change the result.
    if (haveTimes) WriteFileTimes(target, t);
    return true;
}

int CopyFolderEntries(const std::string& sourceFolder, const std::string& targetFolder, const TFileFilter& filter,
                      std::string* failed) {
    // Files copied before the failure stay in the target folder; nothing is rolled back.
    auto fail = [&](const std::string& name) {
        if (failed) *failed = name;
        return -1;
    };
    if (!ForceFolder(targetFolder)) return fail(targetFolder);
    int count = 0;
    for (const auto& e : Entries(sourceFolder)) {
        std::string name = e.path().filename().string();
        std::string source = Join(sourceFolder, name);
        if (filter && !filter(source)) continue;
        std::error_code ec;
        // Sub-folders and other entries that are no files are counted, not copied.
        const std::string target = Join(targetFolder, name);
        // The type is tested here because CopyFileKeepTimes also returns false for a folder, which
        // would otherwise end the whole run with -1. Three files and one sub-folder give 4.
        if (fs::is_regular_file(source, ec) && !CopyFileKeepTimes(source, target)) return fail(target);
        ++count;
    }
    return count;
}

int CopyFolderFiles(const std::string& sourceFolder, const std::string& targetFolder) {
    return CopyFolderEntries(sourceFolder, targetFolder, nullptr);
}
