#pragma once
// Folder helpers the plug-in and RAW components need: the per-user data folder, the program's
// folder and folder creation. Private to imaging until the base folder routines are merged.
#include <string>

// "$XDG_DATA_HOME/tovarel/" (or "~/.local/share/tovarel/"), with a trailing "/".
std::string ImgLocalDataFolder();
// Folder of the running program, with a trailing "/".
std::string ImgProgramFolder();
// Creates the folder and its parents; true when it exists afterwards.
bool ImgForceFolder(const std::string& folder);
std::string ImgWithSlash(const std::string& folder);
bool ImgFolderExists(const std::string& folder);
bool ImgFileExists(const std::string& file);
