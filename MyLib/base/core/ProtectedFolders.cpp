/*
 * Tells whether a folder must be left alone, and remembers an icon number for each mount point.
 * The constructors bring the folder lists to a form with a trailing "/", and IsProtected brings
 * the asked folder to the same form, so that plain text comparison is enough. Trees cover
 * everything below them, while the exact entries and the desktop cover just themselves.
 */
#include "base/core/ProtectedFolders.h"
#include "base/core/Drives.h"
#include "base/core/Paths.h"
#include "base/core/UserFolders.h"
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Both texts need their trailing "/": it keeps /usr/ from matching /usrlocal/. A tree also matches
// itself, and an empty one would match every folder.
bool Below(const std::string& folder, const std::string& tree) { return folder.compare(0, tree.size(), tree) == 0; }
}  // namespace

TProtectedFolders::TProtectedFolders()
    : TProtectedFolders(GetDesktopFolder(), {"/usr/", "/etc/", "/var/", "/opt/"},
                        {HomeFolder(), GetPersonalFolder(), UserDirFolder("PICTURES", "Pictures")}) {
    std::string exe = ProgramFilePath();
    if (!exe.empty()) FTrees.push_back(GetParentFolder(exe));
    std::string data = GetProgramDataFolder();
    if (!data.empty()) FTrees.push_back(data);
}

TProtectedFolders::TProtectedFolders(std::string desktop, std::vector<std::string> trees,
                                     std::vector<std::string> exact)
    : FDesktop(IncludeTrailingPathDelimiter(std::move(desktop))), FTrees(std::move(trees)), FExact(std::move(exact)) {
    for (std::string& t : FTrees) t = IncludeTrailingPathDelimiter(t);
    for (std::string& e : FExact) {
        std::error_code ec;
        std::string canonical = std::filesystem::weakly_canonical(e, ec).string();
        // IsProtected compares resolved paths, so an entry reached through a link has to be
        // resolved as well. If that fails, the entry stays as given.
        if (!ec && !canonical.empty()) e = canonical;
        e = IncludeTrailingPathDelimiter(e);
    }
    std::erase(FExact, std::string("/"));
}

bool TProtectedFolders::IsProtected(const std::string& path) const {
    struct stat st {};
    // A missing path or a file gives false, which says nothing about whether it may be changed.
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    std::error_code ec;
    std::string folder = std::filesystem::weakly_canonical(path, ec).string();
    if (ec) folder = path;
    folder = IncludeTrailingPathDelimiter(folder);
    std::string name = GetLastPathName(folder);
    if (name.size() > 1 && name[0] == '.') return true;  // hidden
    if (access(folder.c_str(), W_OK) != 0) return true;
    if (folder == "/" || folder == FDesktop) return true;
    for (const std::string& e : FExact)
        if (folder == e) return true;
    for (const std::string& t : FTrees)
        if (Below(folder, t)) return true;
    return false;
}

bool IsProtectedFolder(const std::string& path) {
    // Built on the first call and kept, so later changes to the user's folder settings are not
    // seen.
    static const TProtectedFolders folders;
    return folders.IsProtected(path);
}

// A negative index asks for the stored icon, and -1 means there is none; any other index stores
// it, replacing the entry of the same mount point. The list holds one byte per icon, so 0 to 255
// is the range kept whole.
int KeepDriveIcon(int index, const std::string& path, std::vector<TDeviceIcon>& list) {
    if (path.empty()) return -1;
    TDriveTable drives;
    const TMountEntry* m = drives.MountOf(path);
    std::string root = m ? IncludeTrailingPathDelimiter(m->MountPoint) : "/";
    for (TDeviceIcon& d : list)
        if (d.Root == root) {
            if (index < 0) return d.IconIndex;
            d.IconIndex = static_cast<uint8_t>(index & 0xFF);
            return index;
        }
    if (index < 0) return -1;
    list.push_back({"", root, static_cast<uint8_t>(index & 0xFF)});
    return index;
}
