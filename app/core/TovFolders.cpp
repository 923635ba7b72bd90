/*
 * Derives the folder layout from five root folders by joining text, and ForProgram supplies the
 * roots of the running user. Folders are made on disk only by Create.
 */
#include "app/core/TovFolders.h"

#include "base/core/Paths.h"
#include "base/core/UserFolders.h"

namespace {
const char* const kProgramName = "tovarel";
}

TTovFolders TTovFolders::Below(const std::string& programFolder, const std::string& configHome,
                               const std::string& dataHome, const std::string& documents, const std::string& desktop) {
    TTovFolders f;
    // Later paths are joined to earlier ones, so a folder must be set, with its closing "/",
    // before the paths below it. A configHome of "/cfg" or "/cfg/" gives
    // "/cfg/tovarel/tovarel.ini" either way.
    f.ProgramFolder = IncludeTrailingPathDelimiter(programFolder);
    f.HelpFolder = f.ProgramFolder + "helpflash/";
    f.ThemeFolder = f.ProgramFolder + "Theme/";
    f.MusicFolder = f.ThemeFolder + "music/";
    f.ConfigFolder = IncludeTrailingPathDelimiter(configHome) + kProgramName + "/";
    f.SettingsFile = f.ConfigFolder + kProgramName + ".ini";
    f.DataFolder = IncludeTrailingPathDelimiter(dataHome) + kProgramName + "/";
    f.TempFolder = f.DataFolder + "_temp/";
    f.MusicListFile = f.DataFolder + "MusicLS.ini";
    f.HistShellFile = f.DataFolder + "HistShell.ini";
    f.HistURLFile = f.DataFolder + "HistURL.ini";
    f.DocumentFolder = IncludeTrailingPathDelimiter(documents) + kProgramName + "/";
    f.DefaultOutputFolder = f.DocumentFolder + "SWF/";
    f.UserThemeFolder = f.DocumentFolder + "_@@usertheme/";
    f.DesktopFolder = IncludeTrailingPathDelimiter(desktop);
    return f;
}

TTovFolders TTovFolders::ForProgram() {
    return Below(GetProgramDataFolder(), XdgConfigHome(), XdgDataHome(), GetPersonalFolder(), GetDesktopFolder());
}

bool TTovFolders::Create() const {
    bool ok = true;
    // ForceFolder stands left of && so that one failure does not keep the remaining folders from
    // being tried.
    for (const std::string* folder : {&ConfigFolder, &DataFolder, &TempFolder, &DocumentFolder})
        ok = ForceFolder(*folder) && ok;
    return ok;
}
