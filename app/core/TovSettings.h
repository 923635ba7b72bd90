#pragma once
// The settings of a run: the two records, the values the main window's controls take from the
// settings file, the music list, and the readers and writers of the settings file and of the
// .pref files of projects and themes.
#include <string>

#include "app/core/IniTov.h"
#include "app/core/MusicList.h"
#include "app/core/TovFolders.h"
#include "base/core/Geometry.h"
#include "base/core/Messages.h"
#include "base/core/Version.h"

class TMacIni;

// Settings-file values that live in the main window's controls rather than in a record. The window
// takes them after ReadSettings and gives them back before WriteSettings.
struct TTovFormSettings {
    TRect Bounds{50, 20, 770, 660};  // also the bounds that replace a stored empty rectangle
    // Set by the window when its bounds equal its monitor's work area: the stored Geometry is kept.
    bool CoversWorkArea = false;
    bool ShowDeveloperMenu = false;
    bool SaveTmpScript = false;  // the builder's switch
    std::string UserThemeDir;
    int32_t SearchDepth = 15;
    uint8_t FolderListCaption = 7;  // the folder list's caption type
    int32_t ThumbSize = 25;
    int32_t PhotoLSSize = 60;
    int32_t ThemeSize = 60;
    bool OpenPrjDir = false;
    bool ShowExtra = false;
    std::string SavedUserPrefFile;
    std::string OpenUserPrefFile;
    bool ForceResize = true;
    std::string FTickSndFile = "ShanShan.mp3";
    bool ThumbSingleCol = false;
    bool PhotoSingleCol = false;
    int32_t MsgNo0 = 0;
    int32_t MsgNo1 = 0;

    bool operator==(const TTovFormSettings&) const = default;
};

// A .pref file is read and written in project mode or theme mode.
enum TPrefMode : int { pmTheme = 0, pmProject = 1 };

// What the theme page takes from the project record after ReadPrefFile.
struct TPrefApplied {
    bool Output = false;   // the output folder and movie name edits
    bool Title = false;    // the title edit
    bool Effects = false;  // effect, thumbnail style, interval, auto-play, music and 100% switches

    bool operator==(const TPrefApplied&) const = default;
};

class TTovSettings {
public:
    // Messages: the program's table, whose language the settings set.
    TTovSettings(TTovFolders folders, TMessageTable& messages);

    TTovFolders Folders;
    TIniTov Tov;
    TIniProject Project;
    TTovFormSettings Form;
    TMusicList Music;
    TVersion ProgramVersion;
    // Whether the user's interface language is Japanese (the default of Language).
    bool UserLanguageJapanese = false;

    // Reads the settings file; reset reads every value as its default and keeps the window's bounds.
    void ReadSettings(bool reset);
    // Writes "MusicLS.ini" and the settings file, each atomically; false with LastError() on failure.
    bool WriteSettings();

    void ReadComPref(const TMacIni& ini, TPrefMode mode);
    void WriteComPref(TMacIni& ini, TPrefMode mode);

    // The .pref of a name (its extension replaced). An empty name in project mode reads no file, so
    // every key takes its default.
    TPrefApplied ReadPrefFile(const std::string& name, TPrefMode mode);
    bool WritePrefFile(const std::string& name, TPrefMode mode);

    const std::string& LastError() const { return lastError_; }

private:
    void ReadSystem(const TMacIni& ini, bool reset);
    TMessageTable& messages_;
    std::string lastError_;
};

// True when the main window's bounds equal the work area of the monitor it is on; such bounds are
// not stored.
inline bool WindowCoversWorkArea(const TRect& bounds, const TRect& workArea) { return bounds == workArea; }

// name with its extension (if any) replaced by ".pref".
std::string PrefFileName(const std::string& name);
