/*
 * Finds the user's and the program's folders on Linux from environment variables, the password
 * database, user-dirs.dirs and /proc/self/exe. A folder name goes to ReadShellFolderValue, which
 * picks an environment variable, an XDG user directory or the data home, and GetShellFolderPath
 * adds the closing "/" that callers rely on when they append names. Nothing is cached, so each
 * call works out its answer again. Apart from ForceDocumentFolder, the functions build paths and
 * create nothing on disk.
 */
#include "base/core/UserFolders.h"
#include "base/core/AtomicFile.h"
#include "base/core/Paths.h"
#include "base/core/TextUtils.h"
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace {
// An unset variable and an empty one both come back as "", so callers need a single test.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
std::string WithDelimiter(std::string s) { return IncludeTrailingPathDelimiter(std::move(s)); }
}  // namespace

std::string HomeFolder() {
    std::string h = Env("HOME");
    if (!h.empty()) return h;
    // Without HOME the folder comes from the password entry of the real user id; "/" stands in
    // when there is no entry.
    if (passwd* pw = getpwuid(getuid())) return pw->pw_dir ? pw->pw_dir : "/";
    return "/";
}

std::string XdgConfigHome() {
    std::string v = Env("XDG_CONFIG_HOME");
    // A relative value is ignored, as the XDG rules ask, and the default below the home folder is
    // used.
    return !v.empty() && v[0] == '/' ? v : HomeFolder() + "/.config";
}

std::string XdgDataHome() {
    std::string v = Env("XDG_DATA_HOME");
    return !v.empty() && v[0] == '/' ? v : HomeFolder() + "/.local/share";
}

std::map<std::string, std::string> ParseUserDirs(std::string_view text, const std::string& home) {
    std::map<std::string, std::string> out;
    for (const std::string& raw : TextToLines(text)) {
        std::string line = TrimLeadingChar(raw, ' ');
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        // "XDG_" and "_DIR" take 8 characters, so 9 is the shortest key that leaves a name between
        // them.
        if (!StartsWithText("XDG_", key) || key.size() < 9 || key.compare(key.size() - 4, 4, "_DIR") != 0) continue;
        std::string value = line.substr(eq + 1);
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        std::string path;
        for (size_t i = 0; i < value.size(); ++i) {
            // A backslash makes the next character literal; a lone one at the end is kept as it
            // is.
            if (value[i] == '\\' && i + 1 < value.size()) path += value[++i];
            else path += value[i];
        }
        // "$HOME" is 5 characters long: with home /home/u, $HOME/Music becomes /home/u/Music.
        if (StartsWithText("$HOME", path)) path = home + path.substr(5);
        else if (path.empty() || path[0] != '/') continue;  // only absolute or $HOME-relative paths count
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        // XDG_MUSIC_DIR has 13 characters, so 5 are taken from position 4: MUSIC. A later line
        // with the same key wins.
        out[key.substr(4, key.size() - 8)] = path;
    }
    return out;
}

std::string UserDirFolder(const std::string& key, const std::string& fallback) {
    std::string home = HomeFolder();
    std::string text;
    if (ReadWholeFile(XdgConfigHome() + "/user-dirs.dirs", text)) {
        auto dirs = ParseUserDirs(text, home);
        auto it = dirs.find(key);
        if (it != dirs.end()) return it->second;
    }
    return home + "/" + fallback;
}

std::string ReadShellFolderValue(const std::string& name) {
    if (name == "Temp") {
        std::string t = Env("TMPDIR");
        return t.empty() ? "/tmp" : t;
    }
    if (name == "Current") {
        std::error_code ec;
        // A failed lookup gives an empty path instead of an exception.
        return std::filesystem::current_path(ec).string();
    }
    if (name == "Desktop") return UserDirFolder("DESKTOP", "Desktop");
    if (name == "Personal") return UserDirFolder("DOCUMENTS", "Documents");
    if (name == "My Pictures") return UserDirFolder("PICTURES", "Pictures");
    if (name == "My Music") return UserDirFolder("MUSIC", "Music");
    if (name == "My Video") return UserDirFolder("VIDEOS", "Videos");
    if (name == "Local AppData") return XdgDataHome();
    return "";
}

std::string GetShellFolderPath(const std::string& name) { return WithDelimiter(ReadShellFolderValue(name)); }
std::string GetDesktopFolder() { return GetShellFolderPath("Desktop"); }
std::string GetPersonalFolder() { return GetShellFolderPath("Personal"); }
std::string GetPersonalParentFolder() { return FolderWithDelimiter(ReadShellFolderValue("Personal")); }
std::string GetWindowsFolder() { return ""; }
std::string GetSystemFolder() { return ""; }

std::string ProgramFilePath() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An unreadable link gives "", which the two installation folder functions below pass on as an
    // empty folder.
    return ec ? std::string() : p.string();
}

std::string GetProgramFilesFolder() {
    std::string exe = ProgramFilePath();
    if (exe.empty()) return "";
    std::string bin = GetParentFolder(exe);     // <prefix>/bin/
    std::string prefix = GetParentFolder(bin);  // <prefix>/
    return GetPathKind(prefix) == 2 ? prefix : "";
}

std::string GetProgramDataFolder() {
    std::string prefix = GetProgramFilesFolder();
    return prefix.empty() ? "" : prefix + "share/tovarel/";
}

std::string GetLocalAppDataFolder(const std::string& path) {
    return GetShellFolderPath("Local AppData") + FileBaseName(path) + "/";
}

std::string DocumentFolderFor(const std::string& path) {
    std::string folder, base, ext;
    SplitFilePath(path, folder, base, ext);
    return GetPersonalFolder() + base + "/";
}

std::string ForceDocumentFolder(const std::string& path) {
    std::string f = DocumentFolderFor(path);
    ForceFolder(f);
    return f;
}
