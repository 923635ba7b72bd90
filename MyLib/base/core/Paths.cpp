/*
 * Takes paths apart, resolves symbolic links, sorts lists of paths into files and folders, and
 * finds names that are still free. Most of it is plain text work on "/"; GetPathKind is the common
 * question to the disk, and ResolvePath joins it with link resolution for the two list functions.
 * Folder texts come with or without a trailing "/" depending on the function, so bring them to one
 * form before comparing them.
 */
#include "base/core/Paths.h"
#include "base/core/TextUtils.h"
#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

std::string IncludeTrailingPathDelimiter(std::string s) {
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

std::string ExcludeTrailingPathDelimiter(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

namespace {
std::string WithDelimiter(std::string s) { return IncludeTrailingPathDelimiter(std::move(s)); }
std::string WithoutDelimiter(std::string s) { return ExcludeTrailingPathDelimiter(std::move(s)); }
}  // namespace

bool ForceFolder(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::path p = WithoutDelimiter(path);
    if (fs::is_directory(p, ec)) return true;
    fs::create_directories(p, ec);
    // The disk is asked again instead of trusting the result of create_directories, which is also
    // false when the folder already exists, for instance because another process has just made it.
    // A file at that path gives false.
    return fs::is_directory(p, ec);
}

std::string MakeSubFolderPath(const std::string& folder, const std::string& name) {
    std::string f = WithDelimiter(folder);
    return name.empty() ? f : f + name + "/";
}

std::string GetParentFolder(const std::string& path) {
    std::string p = WithoutDelimiter(path);
    if (p == "/") return "/";
    return FolderWithDelimiter(p);
}

void SplitParentFolders(const std::string& path, std::string& parent, std::string& grandParent,
                        std::string& greatGrandParent, std::string& greatGrandParentPath) {
    std::string* names[3] = {&parent, &grandParent, &greatGrandParent};
    std::string folder = path;
    for (std::string* name : names) {
        // The root has to turn into an empty text here, since GetParentFolder("/") is "/" again
        // and would repeat at each further level. For /a/b/c/d.jpg the names are c, b and a, and
        // the path left over is /a/.
        folder = folder.empty() || folder == "/" ? std::string() : GetParentFolder(folder);
        *name = folder.empty() || folder == "/" ? std::string() : LowerCaseAscii(GetLastPathName(folder));
    }
    greatGrandParentPath = folder;
}

std::vector<std::string> SplitPathToFolders(const std::string& path) {
    std::vector<std::string> out;
    std::string p = WithoutDelimiter(path);
    if (p.empty()) return out;
    bool absolute = p[0] == '/';
    // Empty pieces come from the leading "/" and from doubled ones; /a//b/ ends as "/", "a", "b".
    for (std::string& piece : SplitToList(p, "/"))
        if (!piece.empty()) out.push_back(std::move(piece));
    if (absolute) out.insert(out.begin(), "/");
    return out;
}

std::string GetLastPathName(const std::string& path) {
    std::string p = WithoutDelimiter(path);
    // An empty path gives "_" too, so the result is never empty.
    if (p.empty() || p == "/") return "_";
    size_t s = p.rfind('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}

void SplitFileName(const std::string& path, std::string& base, std::string& ext) {
    std::string name = GetLastPathName(path);
    // The last dot decides: a.tar.gz gives a.tar and gz, and .profile gives an empty base and the
    // extension profile. The dot itself is in neither part, unlike in LowerExtensionWithDot.
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        base = name;
        ext.clear();
    } else {
        base = name.substr(0, dot);
        ext = name.substr(dot + 1);
    }
}

void SplitFilePath(const std::string& path, std::string& folder, std::string& base, std::string& ext) {
    folder = FolderWithDelimiter(path);
    SplitFileName(path, base, ext);
}

int GetPathKind(const std::string& path) {
    if (path.empty()) return 0;
    struct stat st {};
    // stat follows links, so a link counts as what it points to and a broken link as nothing.
    // Whatever exists and is no folder gives 1, devices and sockets included.
    if (stat(path.c_str(), &st) != 0) return 0;
    if (S_ISDIR(st.st_mode)) return 2;
    return 1;
}

int GetPathAttrKind(const std::string& path) { return GetPathKind(path); }

std::string PathFolder(const std::string& path) {
    switch (GetPathKind(path)) {
    case 1:
        return WithoutDelimiter(FolderWithDelimiter(path));
    case 2:
        return path;
    default:
        return "";
    }
}

// Looks at the first character alone: A or a gives 0, C or c 2, Z or z 25, and a path starting
// with "/" gives -1.
int DriveLetterIndex(const std::string& path) {
    if (path.empty()) return -1;
    char c = path[0];
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a';
    return -1;
}

std::string LowerExtensionWithDot(const std::string& path) {
    std::string name = GetLastPathName(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : LowerCaseAscii(name.substr(dot));
}

std::string ResolveShortcutFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    fs::path target = fs::read_symlink(path, ec);
    if (ec || target.empty()) return path;
    // A relative target counts from the folder that holds the link, not from the current folder of
    // the process.
    if (target.is_relative()) target = fs::path(path).parent_path() / target;
    // This also follows further links in the target. If it fails, as with links that form a
    // circle, the target of the first link is returned, tidied as text only.
    fs::path resolved = fs::weakly_canonical(target, ec);
    return ec ? target.lexically_normal().string() : resolved.string();
}

std::string ResolveShortcut(const std::string& path) { return ResolveShortcutFile(path); }

std::string GetFolderShortcutTarget(const std::string& path) {
    std::string t = ResolveShortcutFile(path);
    return t != path && GetPathKind(t) == 2 ? t : "";
}

int ResolvePath(std::string& path, std::string& folder) {
    folder.clear();
    if (path.empty()) return 0;
    // The caller's path is overwritten even when the result is 0; a broken link then leaves the
    // path of its missing target there, with folder empty.
    path = ResolveShortcut(path);
    int kind = GetPathKind(path);
    if (kind == 1) {
        folder = FolderWithDelimiter(path);
        path = folder + GetLastPathName(path);
    } else if (kind == 2) {
        folder = path;
    }
    return kind;
}

std::vector<std::string> GetCommandLinePaths(const std::vector<std::string>& args) {
    std::vector<std::string> out;
    for (const std::string& a : args)
        if (GetPathKind(a) != 0) out.push_back(a);
    return out;
}

std::vector<std::string> GetCommandLinePaths(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return GetCommandLinePaths(args);
}

std::vector<std::string> FilterFilesAndFolders(std::vector<std::string>& list,
                                               const std::vector<std::string>& extensions, bool withFolders) {
    std::vector<std::string> out;
    // The test reads i before lowering it, so the unsigned index runs from size - 1 to 0 and an
    // empty list is skipped. The result is in reverse order of the list.
    for (size_t i = list.size(); i-- > 0;) {
        std::string folder;
        int kind = ResolvePath(list[i], folder);
        if (kind == 1) {
            std::string ext = LowerExtensionWithDot(list[i]);
            for (const std::string& e : extensions)
                if (e == ext) out.push_back(list[i]);
        } else if (kind == 2 && withFolders) {
            out.push_back(folder);
        }
    }
    return out;
}

// Reads the list up to the first file with a wanted extension; entries after it are neither
// resolved nor collected. For /p, /q, /q/x.jpg the folders become /q, /p and the result is
// /q/x.jpg. Without such a file the folders keep their listed order and the result is empty.
std::string CollectDropFolders(std::vector<std::string>& list, const std::vector<std::string>& extensions,
                               std::vector<std::string>& folders) {
    folders.clear();
    std::string firstFile;
    for (std::string& entry : list) {
        std::string folder;
        int kind = ResolvePath(entry, folder);
        if (kind == 2) {
            if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
        } else if (kind == 1 &&
                   std::find(extensions.begin(), extensions.end(), LowerExtensionWithDot(entry)) != extensions.end()) {
            firstFile = entry;
            break;
        }
    }
    if (!firstFile.empty()) {
        std::string folder = WithoutDelimiter(FolderWithDelimiter(firstFile));
        auto it = std::find(folders.rbegin(), folders.rend(), folder);
        // erase needs a forward iterator, and the base of a reverse iterator points one element
        // further on; stepping once more before taking it lands on the found element.
        if (it != folders.rend()) folders.erase(std::next(it).base());
        folders.insert(folders.begin(), folder);
    }
    return firstFile;
}

int FindFreeNameNumber(const std::string& folder, const std::string& base, const std::string& ext) {
    std::string f = WithDelimiter(folder);
    if (GetPathKind(f) != 2) return 0;
    for (int n = 0;; ++n) {
        std::string candidate = f + base + (n == 0 ? "" : "_" + std::to_string(n)) + ext;
        struct stat st {};
        // lstat does not follow links, so a broken link still occupies its name. With a.jpg and
        // a_1.jpg present the answer is 2.
        if (lstat(candidate.c_str(), &st) != 0) return n;
    }
}

std::string FindFreeNameSuffix(const std::string& folder, const std::string& base, const std::string& ext) {
    int n = FindFreeNameNumber(folder, base, ext);
    return n == 0 ? base + ext : base + "_" + std::to_string(n) + ext;
}

std::string MakeUniqueFilePath(const std::string& folder, const std::string& name, const std::string& ext) {
    // The old extension of name is cut first, so ext replaces it instead of being added behind it.
    return WithDelimiter(folder) + FindFreeNameSuffix(folder, CutAtLastDot(name), ext);
}

// ext takes part in the search but not in the result, so the caller has to append it.
std::string MakeUniqueName(const std::string& folder, const std::string& base, const std::string& ext) {
    int n = FindFreeNameNumber(folder, base, ext);
    return n == 0 ? base : base + "_" + std::to_string(n);
}
