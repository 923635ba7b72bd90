#pragma once
// The settings of a run: the two records, the values the main window's controls take from the
// settings file, the music list, and the readers and writers of the settings file and of the
// .pref files of projects and themes.
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <variant>

#include "app/core/IniTov.h"
#include "app/core/MusicList.h"
#include "app/core/TovFolders.h"
#include "base/core/Geometry.h"
#include "base/core/Messages.h"
#include "base/core/Version.h"

class TMacIni;

// The largest desktop assumed when the window gives none.
inline constexpr int32_t kMaxScreenSide = 16384;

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

// Keys whose values the table walk leaves to code: they are read before the others, written as
// constants, or stand for more than one field.
enum class TSpecialKey : uint8_t {
    FlashPlugInOK,
    Language,
    FirstSession,
    Version,
    ThumbCaption,  // the record's caption set and the folder list's
    Geometry,      // the window's four bounds
    ProtectPasswd,
};

// The record field a key keeps its value in.
using TSettingField =
    std::variant<TSpecialKey, bool TIniTov::*, uint8_t TIniTov::*, int32_t TIniTov::*, std::string TIniTov::*,
                 bool TTovFormSettings::*, int32_t TTovFormSettings::*, std::string TTovFormSettings::*,
                 bool TIniProject::*, uint16_t TIniProject::*, int32_t TIniProject::*, std::string TIniProject::*>;

// How a stored text becomes a value beyond its field's type.
enum class TKeyText : uint8_t {
    Plain,
    Colour,    // an int32 field kept as six hexadecimal digits, red first
    Title,     // cut to the longest title
    NonEmpty,  // an empty text reads as the default
};

// A number read outside [Min, Max] is clamped into it, or with OrDefault replaced by the default.
// Every number is also clamped into its field's type.
struct TKeyRange {
    int32_t Min = std::numeric_limits<int32_t>::min();
    int32_t Max = std::numeric_limits<int32_t>::max();
    bool OrDefault = false;
};
// The range of an option (Min and Max) as a range that read numbers are clamped into.
template <class R>
constexpr TKeyRange Clamped(const R& range) {
    return {range.Min, range.Max, false};
}

// When a .pref key is read; the settings file reads every key Always.
enum class TKeyRead : uint8_t {
    Always,
    NamedProject,        // in project mode from a named file; otherwise the field is kept
    ProjectElseDefault,  // in project mode; theme mode gives the field its default
    ThemeElseDefault,    // in theme mode; project mode gives the field its default
    Effects,             // when the effects apply (project mode, or FComSetByTheme); otherwise kept
};
// The modes a .pref key is written in.
enum class TKeyWrite : uint8_t { Both, Project, Theme };

// One row of a file's table; the rows stand in the order the keys are written. A field's default is
// its value in the defaults record (TTovSettings::Defaults).
struct TSettingKey {
    const char* Section;
    const char* Key;
    TSettingField Field;
    TKeyText Text = TKeyText::Plain;
    TKeyRange Range{};
    TKeyRead Read = TKeyRead::Always;
    TKeyWrite Write = TKeyWrite::Both;
};

// The settings file's own keys (its ComPref section is ComPrefKeys), a .pref's Flash and Theme keys,
// and the common movie options of both.
std::span<const TSettingKey> SettingsFileKeys();
std::span<const TSettingKey> PrefFileKeys();
std::span<const TSettingKey> ComPrefKeys();

// The defaults of every record field, with those known only at run time filled in.
struct TSettingDefaults {
    TIniTov Tov;
    TTovFormSettings Form;
    TIniProject Project;
};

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
    // Whether the user's interface language is Japanese (the default of Language); taken from the
    // environment when the settings are made.
    bool UserLanguageJapanese = false;
    // The desktop the stored window bounds are brought onto; the window gives its own.
    TRect ScreenArea{0, 0, kMaxScreenSide, kMaxScreenSide};

    // Reads the settings file; reset reads every value as its default and keeps the window's bounds.
    void ReadSettings(bool reset);
    // The first steps of ReadSettings alone: the stored Language, else the user's, made the
    // program's language, so that the forms made before the settings are read speak it.
    void ReadLanguage();
    // Writes "MusicLS.ini" and the settings file, each atomically; false with LastError() on failure.
    bool WriteSettings();

    void ReadComPref(const TMacIni& ini, TPrefMode mode);
    void WriteComPref(TMacIni& ini, TPrefMode mode);

    // The .pref of a name (its extension replaced). An empty name in project mode reads no file, so
    // every key takes its default.
    TPrefApplied ReadPrefFile(const std::string& name, TPrefMode mode);
    bool WritePrefFile(const std::string& name, TPrefMode mode);

    const std::string& LastError() const { return FLastError; }
    // After ReadSettings: the text that names a settings file or music list which is there but could
    // not be read, or checked music the list no longer holds, for a message; "" when all was read.
    const std::string& ReadError() const { return FReadError; }

    // The defaults of the tables' fields: the records' initial values and those known at run time.
    TSettingDefaults Defaults() const;

private:
    // The conditions of one walk over a table.
    struct TKeyWalk {
        TPrefMode Mode = pmProject;
        bool Named = true;        // a file was named (the NamedProject keys)
        bool Effects = true;      // the Effects keys are read
        bool KeepBounds = false;  // the window's bounds are not read
    };
    void ReadKeys(const TMacIni& ini, std::span<const TSettingKey> keys, const TKeyWalk& walk);
    void WriteKeys(TMacIni& ini, std::span<const TSettingKey> keys, const TKeyWalk& walk);
    void ReadSpecial(const TMacIni& ini, const TSettingKey& key, TSpecialKey which, const TKeyWalk& walk);
    void WriteSpecial(TMacIni& ini, const TSettingKey& key, TSpecialKey which, const TKeyWalk& walk);

    TMessageTable& FMessages;
    std::string FLastError;
    std::string FReadError;
};

// Bounds stored for the main window, made sane: an empty rectangle gives the default bounds; any
// other is made no larger than the screen and moved onto it. The default window always fits.
TRect WindowBoundsOnScreen(const TRect& stored, const TRect& screen);

// True when the main window's bounds equal the work area of the monitor it is on; such bounds are
// not stored.
inline bool WindowCoversWorkArea(const TRect& bounds, const TRect& workArea) { return bounds == workArea; }

// name with its extension (if any) replaced by ".pref".
std::string PrefFileName(const std::string& name);
