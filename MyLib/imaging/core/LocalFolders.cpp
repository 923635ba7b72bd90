/*
 * Works out the program's folders and tests or creates paths on disk, reporting failure by return
 * value where the file system refuses; the folder paths end in a slash, so a file name can be
 * appended directly.
 */
#include "imaging/core/LocalFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string ImgWithSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + "/";
}

std::string ImgLocalDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    // A variable that is set but empty counts as unset.
    if (xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::string(home) + "/.local/share";
    else base = "/tmp";
    return ImgWithSlash(base) + "tovarel/";
}

std::string ImgProgramFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the current folder stands in.
    if (ec) return "./";
    return ImgWithSlash(exe.parent_path().string());
}

bool ImgForceFolder(const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // create_directories returns false for a folder that already exists, so the result is tested
    // on disk instead.
    return fs::is_directory(folder, ec);
}

bool ImgFolderExists(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_directory(folder, ec);
}

bool ImgFileExists(const std::string& file) {
    std::error_code ec;
    return !file.empty() && fs::is_regular_file(file, ec);
}
