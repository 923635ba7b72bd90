#pragma once
// Where the program keeps its settings, per-user data and documents. Folders end in "/".
#include <string>

struct TTovFolders {
    std::string ProgramFolder;        // the installed data beside the executable ("Theme", "rsc", "helpflash")
    std::string HelpFolder;           // ProgramFolder + "helpflash/"
    std::string ThemeFolder;          // ProgramFolder + "Theme/"
    std::string MusicFolder;          // ThemeFolder + "music/"
    std::string ConfigFolder;         // $XDG_CONFIG_HOME/tovarel/
    std::string SettingsFile;         // ConfigFolder + "tovarel.ini"
    std::string DataFolder;           // $XDG_DATA_HOME/tovarel/
    std::string TempFolder;           // DataFolder + "_temp/"
    std::string MusicListFile;        // DataFolder + "MusicLS.ini"
    std::string HistShellFile;        // DataFolder + "HistShell.ini"
    std::string HistURLFile;          // DataFolder + "HistURL.ini"
    std::string DocumentFolder;       // the documents folder + "tovarel/"
    std::string DefaultOutputFolder;  // DocumentFolder + "SWF/"
    std::string UserThemeFolder;      // DocumentFolder + "_@@usertheme/"
    std::string DesktopFolder;

    // The folders of the running program, from the XDG folders of the user.
    static TTovFolders ForProgram();
    // The same layout below explicit roots (each given with or without a trailing "/").
    static TTovFolders Below(const std::string& programFolder, const std::string& configHome,
                             const std::string& dataHome, const std::string& documents, const std::string& desktop);

    // Creates the configuration, data, temporary and document folders; false when one cannot be made.
    bool Create() const;
};
