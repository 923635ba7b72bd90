#pragma once
#include <map>
#include <string>
#include <string_view>

// The per-user and program folders, from the XDG base and user directories. Folders returned
// "with a trailing delimiter" end in "/".

std::string HomeFolder();
std::string XdgConfigHome();  // $XDG_CONFIG_HOME, else ~/.config (no trailing "/")
std::string XdgDataHome();    // $XDG_DATA_HOME, else ~/.local/share (no trailing "/")

// XDG_xxx_DIR="..." lines of user-dirs.dirs, "$HOME" expanded; keys without XDG_ and _DIR ("DESKTOP").
std::map<std::string, std::string> ParseUserDirs(std::string_view text, const std::string& home);
// A user directory by key, or home + "/" + fallback when user-dirs.dirs does not name it.
std::string UserDirFolder(const std::string& key, const std::string& fallback);

// "Temp", "Current", "Desktop", "Personal", "Local AppData", "My Pictures", "My Music",
// "My Video"; empty for any other name.
std::string ReadShellFolderValue(const std::string& name);
// The same with a trailing "/" when not empty.
std::string GetShellFolderPath(const std::string& name);
std::string GetDesktopFolder();
std::string GetPersonalFolder();
std::string GetPersonalParentFolder();
// No such folders here: empty.
std::string GetWindowsFolder();
std::string GetSystemFolder();

// The running program's file, and the installation around it: <prefix>/bin/<program> gives the
// prefix as the program-files folder and <prefix>/share/tovarel/ as the program's data folder.
std::string ProgramFilePath();
std::string GetProgramFilesFolder();
std::string GetProgramDataFolder();

// "Local AppData" + the base name of path + "/" (not created).
std::string GetLocalAppDataFolder(const std::string& path);
// The documents folder + the base name of path + "/" (not created), and the same created.
std::string DocumentFolderFor(const std::string& path);
std::string ForceDocumentFolder(const std::string& path);
