// The settings file: its table of keys, the walk that reads and writes a table, ReadSettings and
// WriteSettings.
#include "app/core/TovSettings.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "app/core/ProtectPassword.h"
#include "app/core/ReadableTitle.h"
#include "base/core/DamagedFiles.h"
#include "base/core/Dates.h"
#include "base/core/Format.h"
#include "base/core/MacIni.h"
#include "base/core/Paths.h"
#include "base/core/TextUtils.h"
#include "base/core/UserFolders.h"
#include "gallery/FlashOptions.h"

namespace {
// Section names are part of the file format: after a change, values stored under the old name are
// no longer found and read as defaults.
const char* const kSystem = "System";
const char* const kUser = "USER";
const char* const kTheme = "Theme";
const char* const kMakeTheme = "MakeTheme";
const char* const kGeometry = "Geometry";
const char* const kStatus = "Status";
const char* const kMessage = "Message";
// The main window's component name, which names its Geometry keys.
const char* const kMainWindowName = "NeoTov";
// The primary language id of Japanese.
constexpr int kJapanesePrimaryLanguage = 17;

// Makes a range whose outliers take the default instead of the nearest end: for ThemeImgWd, with
// 100 to 800, a stored 900 gives the default and not 800.
constexpr TKeyRange InRangeOr(int32_t min, int32_t max) { return {min, max, true}; }
constexpr TKeyRange kSliderRange{0, 100};  // the size sliders' positions

using S = TSpecialKey;
using K = TKeyText;

// In the order of WriteSettings.
const TSettingKey kSettingsKeys[] = {
    {kSystem, "FlashPlugInOK", S::FlashPlugInOK},
    {kSystem, "Language", S::Language},
    {kSystem, "PBaseBarType", &TIniTov::PBaseBarType},
    {kSystem, "FirstSession", S::FirstSession},
    {kSystem, "Version", S::Version},
    {kSystem, "FRatioStr", &TIniTov::FRatioStr},
    {kUser, "UserThemeDir", &TTovFormSettings::UserThemeDir},
    {kTheme, "ThemeFile", &TIniTov::ThemeFile},
    {kSystem, "FAutoSavePrj", &TIniTov::FAutoSavePrj},
    {kSystem, "FLastPhotoCt", &TIniTov::FLastPhotoCt, K::Plain, {0}},
    {kSystem, "FCheckUpdate", &TIniTov::FCheckUpdate},
    {kSystem, "FClearCache", &TIniTov::FClearCache},
    {kSystem, "StdFontAttr", &TIniTov::StdFontAttr},
    {kSystem, "StdTitle", &TIniTov::StdTitle, K::Title},
    {kSystem, "FNoSecurityPopup", &TIniTov::FNoSecurityPopup},
    {kSystem, "BgColor", &TIniTov::BgColor, K::Colour},
    {kSystem, "PickImage", &TIniTov::PickImage},
    {kSystem, "FEnableSubFolderImage", &TIniTov::FEnableSubFolderImage},
    {kSystem, "FComSetByPrj", &TIniTov::FComSetByPrj},
    {kSystem, "FComSetByTheme", &TIniTov::FComSetByTheme},
    {kSystem, "ThumbCaption", S::ThumbCaption},
    {kSystem, "ImageQuality", &TIniTov::ImageQuality, K::Plain, Clamped(QualityRange)},
    {kMakeTheme, "ThemeQuality", &TIniTov::ThemeQuality, K::Plain, Clamped(QualityRange)},
    {kMakeTheme, "ThemeImgWd", &TIniTov::ThemeImgWd, K::Plain, InRangeOr(100, 800)},
    {kMakeTheme, "ThemeImgHt", &TIniTov::ThemeImgHt, K::Plain, InRangeOr(100, 600)},
    {kSystem, "ResizeMkTheme", &TIniTov::ResizeMkTheme},
    {kSystem, "SearchDepth", &TTovFormSettings::SearchDepth, K::Plain, {0, 0xFFFF}},
    {kSystem, "ThumbSize", &TTovFormSettings::ThumbSize, K::Plain, kSliderRange},
    {kSystem, "PhotoLSSize", &TTovFormSettings::PhotoLSSize, K::Plain, kSliderRange},
    {kSystem, "ThemeSize", &TTovFormSettings::ThemeSize, K::Plain, kSliderRange},
    {kGeometry, kMainWindowName, S::Geometry},
    {kSystem, "OpenPrjDir", &TTovFormSettings::OpenPrjDir},
    {kSystem, "ShowExtra", &TTovFormSettings::ShowExtra},
    {kUser, "SavedUserPrefFile", &TTovFormSettings::SavedUserPrefFile},
    {kUser, "OpenUserPrefFile", &TTovFormSettings::OpenUserPrefFile},
    {kSystem, "ForceResize", &TTovFormSettings::ForceResize},
    {kSystem, "FTickSndFile", &TTovFormSettings::FTickSndFile},
    {kStatus, "ThumbSingleCol", &TTovFormSettings::ThumbSingleCol},
    {kStatus, "PhotoSingleCol", &TTovFormSettings::PhotoSingleCol},
    {kMessage, "MsgNo0", &TTovFormSettings::MsgNo0},
    {kMessage, "MsgNo1", &TTovFormSettings::MsgNo1},
};

// Keeps the low eight bits. Both callers pass a value already known to fit.
uint8_t ByteOf(int32_t v) { return static_cast<uint8_t>(v); }

// The three records a field may live in.
struct TRecords {
    // References, not copies, so that what is stored through FieldOf lands in the settings object
    // itself.
    TIniTov& Tov;
    TTovFormSettings& Form;
    TIniProject& Project;
};
// The read-only counterpart, through which ReadKeys looks up the default that belongs to a field.
struct TConstRecords {
    const TIniTov& Tov;
    const TTovFormSettings& Form;
    const TIniProject& Project;
};

// The class inside the member pointer's type selects the overload and with it the record. A table
// row therefore names just the field, and a field of a fourth record would not compile without a
// new member in both structs and an overload for each.
template <class T>
T& FieldOf(TRecords r, T TIniTov::*m) {
    return r.Tov.*m;
}
template <class T>
T& FieldOf(TRecords r, T TTovFormSettings::*m) {
    return r.Form.*m;
}
template <class T>
T& FieldOf(TRecords r, T TIniProject::*m) {
    return r.Project.*m;
}
template <class T>
const T& FieldOf(TConstRecords r, T TIniTov::*m) {
    return r.Tov.*m;
}
template <class T>
const T& FieldOf(TConstRecords r, T TTovFormSettings::*m) {
    return r.Form.*m;
}
template <class T>
const T& FieldOf(TConstRecords r, T TIniProject::*m) {
    return r.Project.*m;
}

// Brings a number from the file first into the key's range and then into what the field's type can
// hold, so that the caller's cast cannot wrap. In a range of 0 to 6 without OrDefault, 9 becomes
// 6; in a range wide enough to let 300 through, a uint8_t field gets 255.
template <class T>
int32_t RangedNumber(int32_t v, const TKeyRange& range, T def) {
    if (v < range.Min || v > range.Max) v = range.OrDefault ? int32_t(def) : std::clamp(v, range.Min, range.Max);
    using L = std::numeric_limits<T>;
    // Compared as 64-bit numbers, because the largest value of an unsigned 32-bit type does not
    // fit an int32_t and would turn negative.
    return static_cast<int32_t>(std::clamp<int64_t>(v, L::min(), L::max()));
}

// ReadValue is chosen by the type of the field: bool and std::string have overloads of their own,
// and numbers, enums and colours go to the template.
void ReadValue(const TMacIni& ini, const TSettingKey& k, bool& field, bool def) {
    field = ini.ReadBool(k.Section, k.Key, def);
}

void ReadValue(const TMacIni& ini, const TSettingKey& k, std::string& field, const std::string& def) {
    switch (k.Text) {
    case TKeyText::Title:
        field = ClampTitle(ini.ReadString(k.Section, k.Key, def));
        break;
    case TKeyText::NonEmpty:
        // Read with an empty fallback so that a missing key and one without a value look alike;
        // both then take the default.
        field = ini.ReadString(k.Section, k.Key, "");
        if (field.empty()) field = def;
        break;
    default:
        field = ini.ReadString(k.Section, k.Key, def);
        break;
    }
}

template <class T>
void ReadValue(const TMacIni& ini, const TSettingKey& k, T& field, T def) {
    // The compile-time test keeps the colour conversion out of the versions for other types. A
    // TColor row not marked Colour goes on to the number form below.
    if constexpr (std::is_same_v<T, TColor>) {
        if (k.Text == TKeyText::Colour) {
            // The default goes in as hex text, so a missing key takes the same way through
            // HexToColor as a stored one.
            field = HexToColor(ini.ReadString(k.Section, k.Key, ColorToHex(def)));
            return;
        }
    }
    field = static_cast<T>(RangedNumber<T>(ini.ReadInteger(k.Section, k.Key, def), k.Range, def));
}

// For bool and std::string these plain overloads win over the template below, so numbers, enums
// and colours are what reaches it.
void WriteValue(TMacIni& ini, const TSettingKey& k, bool v) { ini.WriteBool(k.Section, k.Key, v); }
void WriteValue(TMacIni& ini, const TSettingKey& k, const std::string& v) { ini.WriteString(k.Section, k.Key, v); }
// Must mirror ReadValue: a row marked Colour is hex text in both directions. Ranges are not
// applied here; a number outside its range is brought back in when it is next read.
template <class T>
void WriteValue(TMacIni& ini, const TSettingKey& k, T v) {
    if constexpr (std::is_same_v<T, TColor>) {
        if (k.Text == TKeyText::Colour) {
            ini.WriteString(k.Section, k.Key, ColorToHex(v));
            return;
        }
    }
    ini.WriteInteger(k.Section, k.Key, v);
}

// Keep leaves the field as it is, while Default overwrites it without looking at the file.
enum class TReadAction { Read, Keep, Default };

// Decides per key what a read does. For a theme read with effects off, Description is read,
// TitleFontAttr takes its default, and SlideEffect and SWFFile keep their values.
TReadAction ActionOf(TKeyRead read, TPrefMode mode, bool named, bool effects) {
    const bool project = mode == pmProject;
    switch (read) {
    case TKeyRead::Always:
        return TReadAction::Read;
    case TKeyRead::NamedProject:
        return project && named ? TReadAction::Read : TReadAction::Keep;
    case TKeyRead::ProjectElseDefault:
        return project ? TReadAction::Read : TReadAction::Default;
    case TKeyRead::ThemeElseDefault:
        return project ? TReadAction::Default : TReadAction::Read;
    case TKeyRead::Effects:
        return effects ? TReadAction::Read : TReadAction::Keep;
    }
    return TReadAction::Keep;
}

bool WrittenIn(TKeyWrite write, TPrefMode mode) {
    // The comparison of the two tests holds when both are true or both false. A Project key in a
    // theme gives true == false and is left out; a Theme key in a theme gives false == false and
    // is written.
    return write == TKeyWrite::Both || (write == TKeyWrite::Project) == (mode == pmProject);
}
}  // namespace

std::span<const TSettingKey> SettingsFileKeys() { return kSettingsKeys; }

// Fits a stored window rectangle into the visible area: an empty or inverted one gives the default
// bounds, one too large is shrunk, and one that sticks out is moved in. If the area spans 0 to
// 1000 across, a window from 900 to 1300 keeps its width of 400 and moves to 600 to 1000.
TRect WindowBoundsOnScreen(const TRect& stored, const TRect& screen) {
    const TRect fallback = TTovFormSettings{}.Bounds;
    if (stored.Left >= stored.Right || stored.Top >= stored.Bottom) return fallback;
    // Joining in the default bounds keeps the area at least as large as the default window, even
    // if the screen's rectangle is empty.
    const TRect area = UnionRects(screen, fallback);
    // Computed in 64 bits, since the difference of two arbitrary numbers from a file can exceed an
    // int32_t.
    const int64_t w = std::min<int64_t>(int64_t(stored.Right) - stored.Left, int64_t(area.Right) - area.Left);
    const int64_t h = std::min<int64_t>(int64_t(stored.Bottom) - stored.Top, int64_t(area.Bottom) - area.Top);
    // The width was limited to that of the area, so area.Right - w is not below area.Left;
    // std::clamp requires its bounds in that order.
    const int64_t left = std::clamp<int64_t>(stored.Left, area.Left, area.Right - w);
    const int64_t top = std::clamp<int64_t>(stored.Top, area.Top, area.Bottom - h);
    return {int32_t(left), int32_t(top), int32_t(left + w), int32_t(top + h)};
}

TTovSettings::TTovSettings(TTovFolders folders, TMessageTable& messages)
    : Folders(std::move(folders)),
      UserLanguageJapanese(UserPrimaryLanguage() == kJapanesePrimaryLanguage),
      FMessages(messages) {
    // These fields depend on the folders or on another field, so their starting values are set
    // here.
    Form.UserThemeDir = Folders.UserThemeFolder;
    Form.SavedUserPrefFile = Form.OpenUserPrefFile = Folders.DesktopFolder + "user.pref";
    Project.SWFDir = Folders.DefaultOutputFolder;
    Project.TitleFontAttr = ReadableTitleFont(Tov.StdFontAttr, "", Project.ColorStage);
}

// The defaults depend on the present state: the credit texts follow the language set in the
// message table, and the project's title and font follow the standard ones in Tov. So the language
// has to be set, and the settings keys read, before a read that relies on them.
TSettingDefaults TTovSettings::Defaults() const {
    TSettingDefaults d;
    d.Tov.Credit = FMessages.GetMessageText(0);
    d.Tov.CreditURL = FMessages.GetMessageText(2);
    d.Form.UserThemeDir = Form.UserThemeDir;  // the folder in use stays
    d.Form.SavedUserPrefFile = d.Form.OpenUserPrefFile = Folders.DesktopFolder + "user.pref";
    d.Project.SWFDir = Folders.DefaultOutputFolder;
    d.Project.FlashTitle = Tov.StdTitle;
    d.Project.TitleFontAttr = Tov.StdFontAttr;
    return d;
}

void TTovSettings::ReadKeys(const TMacIni& ini, std::span<const TSettingKey> keys, const TKeyWalk& walk) {
    // Taken once before the walk, so a key read in this pass does not alter the default of a later
    // one.
    const TSettingDefaults d = Defaults();
    const TRecords live{Tov, Form, Project};
    const TConstRecords defaults{d.Tov, d.Form, d.Project};
    for (const TSettingKey& k : keys) {
        // Special keys bypass ActionOf; ReadSpecial decides about them by itself.
        if (const TSpecialKey* special = std::get_if<TSpecialKey>(&k.Field)) {
            ReadSpecial(ini, k, *special, walk);
            continue;
        }
        const TReadAction action = ActionOf(k.Read, walk.Mode, walk.Named, walk.Effects);
        if (action == TReadAction::Keep) continue;
        std::visit(
            [&](auto m) {
                // Special keys were dealt with above, but std::visit compiles this body for each
                // alternative of the variant, and FieldOf has no overload for TSpecialKey.
                if constexpr (!std::is_same_v<decltype(m), TSpecialKey>) {
                    auto& field = FieldOf(live, m);
                    const auto& def = FieldOf(defaults, m);
                    if (action == TReadAction::Default) field = def;
                    else ReadValue(ini, k, field, def);
                }
            },
            k.Field);
    }
}

void TTovSettings::WriteKeys(TMacIni& ini, std::span<const TSettingKey> keys, const TKeyWalk& walk) {
    const TRecords live{Tov, Form, Project};
    for (const TSettingKey& k : keys) {
        // Unlike the tests of the read, this one applies to special keys as well.
        if (!WrittenIn(k.Write, walk.Mode)) continue;
        std::visit(
            [&](auto m) {
                if constexpr (std::is_same_v<decltype(m), TSpecialKey>) WriteSpecial(ini, k, m, walk);
                else WriteValue(ini, k, FieldOf(live, m));
            },
            k.Field);
    }
}

// Reads the keys that need more than a conversion and a range check. Those listed first do nothing
// here, because they are handled before the walk begins.
void TTovSettings::ReadSpecial(const TMacIni& ini, const TSettingKey& k, TSpecialKey which, const TKeyWalk& walk) {
    switch (which) {
    case S::FlashPlugInOK:
    case S::Language:
    case S::FirstSession:
    case S::Version:
        break;  // read first, before the ignore switch (ReadSettings)
    // Higher bits are dropped, so a stored 13 becomes 5.
    case S::ThumbCaption:
        // Three caption bits: file name, date, picture size.
        Tov.ThumbCaption = ByteOf(ini.ReadInteger(k.Section, k.Key, TIniTov{}.ThumbCaption) & 7);
        // The two copies start out equal; WriteSpecial later stores the one in Form.
        Form.FolderListCaption = Tov.ThumbCaption;
        break;
    case S::Geometry:
        // On a reset the window keeps its present place. Otherwise an empty or inverted rectangle
        // needs no check here, since WindowBoundsOnScreen answers it with the default bounds.
        if (!walk.KeepBounds) {
            TRect r;
            ini.ReadRect(k.Section, k.Key, r);
            Form.Bounds = WindowBoundsOnScreen(r, ScreenArea);
        }
        break;
    case S::ProtectPasswd:
        // Themes are shared with other people and never carry a password; the user's own stays.
        if (walk.Mode == pmProject) Tov.ProtectPasswd = StoredProtectPassword(ini.ReadString(k.Section, k.Key, ""));
        break;
    }
}

void TTovSettings::WriteSpecial(TMacIni& ini, const TSettingKey& k, TSpecialKey which, const TKeyWalk& walk) {
    switch (which) {
    case S::FlashPlugInOK:
        ini.WriteBool(k.Section, k.Key, true);
        break;
    case S::Language:
        ini.WriteInteger(k.Section, k.Key, Tov.Language);
        break;
    case S::FirstSession:
        // ReadSettings takes a missing key for a first session, so writing false ends that from
        // the next start on.
        ini.WriteBool(k.Section, k.Key, false);
        break;
    case S::Version:
        // Must not be 0, which would make ReadSettings fall back to the defaults.
        ini.WriteInteger(k.Section, k.Key, 1);
        break;
    // The folder list's caption type is the value that stays.
    case S::ThumbCaption:
        ini.WriteInteger(k.Section, k.Key, Form.FolderListCaption);
        break;
    case S::Geometry:
        // While the window covers the work area its bounds are not written, so they do not replace
        // the ones stored earlier.
        if (!Form.CoversWorkArea) ini.WriteRect(k.Section, k.Key, Form.Bounds);
        break;
    case S::ProtectPasswd:
        // Text already in crypt form passes unchanged, so repeated saves do not hash the hash. In
        // a theme the key is left out altogether.
        if (walk.Mode == pmProject) ini.WriteString(k.Section, k.Key, StoredProtectPassword(Tov.ProtectPasswd));
        break;
    }
}

namespace {
uint8_t StoredLanguage(const TMacIni& ini, uint8_t languageDefault) {
    const int32_t language = ini.ReadInteger(kSystem, "Language", languageDefault);
    // Checked before the cast, which would turn 256 into 0, the Japanese default. A number that
    // does not fit a byte gives 1, the default for other users.
    return language >= 0 && language <= 255 ? ByteOf(language) : 1;
}
}  // namespace

// Takes nothing but the language from the file and switches the messages to it; the other settings
// stay untouched.
void TTovSettings::ReadLanguage() {
    const uint8_t languageDefault = UserLanguageJapanese ? 0 : 1;
    const TMacIni ini(Folders.SettingsFile);
    Tov.Language = StoredLanguage(ini, languageDefault);
    FMessages.SetLanguage(Tov.Language);
}

// The order matters: the language comes first because the default texts depend on it, then the
// settings keys, the common options and, without a settings file, the project defaults. The music
// list is last, as its check marks come from Tov.Music, which ReadComPref fills. Problems with the
// files do not stop the load; their messages gather in FReadError.
void TTovSettings::ReadSettings(bool reset) {
    FReadError.clear();
    const uint8_t languageDefault = UserLanguageJapanese ? 0 : 1;
    FMessages.SetLanguage(languageDefault);
    GetFileVersion(ProgramVersion, ProgramFilePath());

    bool existed;
    std::string iniError;
    {
        TMacIni ini(Folders.SettingsFile);
        existed = ini.Existed();
        // On a reset the switch is on from here, so even the language takes its default. A stored
        // Version 0 turns it on only further down, after the language and the debug keys have been
        // read.
        ini.IgnoreFile = reset;
        Tov.Language = StoredLanguage(ini, languageDefault);
        FMessages.SetLanguage(Tov.Language);

        Tov.FirstSession = ini.ReadBool(kSystem, "FirstSession", true);
        Tov.FlashPlugInOK = true;
        Tov.Debug = ini.ReadBool(kSystem, "DebugOn", false);
        // Either key turns debugging on; the second is consulted only when the first is off.
        if (!Tov.Debug) Tov.Debug = ini.ReadBool(kSystem, "Debug", false);
        Form.SaveTmpScript = Tov.Debug || ini.ReadBool(kSystem, "DEBUGAS", false);

        // A stored Version 0 asks for the defaults of everything below.
        if (ini.ReadInteger(kSystem, "Version", 1) == 0 || reset) ini.IgnoreFile = true;
        Tov.Version = 1;

        TKeyWalk walk;
        walk.KeepBounds = reset;
        ReadKeys(ini, SettingsFileKeys(), walk);
        Form.ShowDeveloperMenu = Tov.Debug;
        // Project mode, so that the user's own password is read from the settings file as well.
        ReadComPref(ini, pmProject);
        iniError = ini.ReadError();
    }
    // The damaged file goes aside, so that the settings written at the end do not replace it.
    auto tell = [this](const std::string& text) { FReadError += (FReadError.empty() ? "" : "\r\r") + text; };
    if (!iniError.empty())
        tell(RefuseDamagedFile(FMessages, TDamagedFileKind::Settings, Folders.SettingsFile, DamageOfReason(iniError))
                 .Message);
    // Without a settings file the project record takes its defaults, by now based on the StdTitle
    // and StdFontAttr in effect. The empty name leaves the movie's file name and folder alone.
    if (!existed) ReadPrefFile("", pmProject);

    std::string musicError;
    // There are three outcomes: a loaded list gets its marks, a missing file leads quietly to a
    // search of the music folder, and a damaged one leads to the same search after a message.
    if (LoadMusicList(Folders.MusicListFile, Music, &musicError)) {
        // Checked music the list no longer holds would leave the movie without a word.
        const size_t lost = MusicChecksFromText(Music, Tov.Music);
        if (lost > 0)  // message 83: the list, the songs on it and the chosen songs it lacks
            tell(DFormat(FMessages.GetMessageText(83), Folders.MusicListFile, Music.size(), lost));
    } else {
        // Kept aside whole: the list written at the end does not replace it.
        if (!musicError.empty())
            tell(RefuseDamagedFile(FMessages, TDamagedFileKind::MusicList, Folders.MusicListFile,
                                   DamageOfReason(musicError))
                     .Message);
        Music = FindMusicFiles(Folders.MusicFolder);
    }
}

// The two files are written independently: when the music list fails, the settings are still
// attempted, the result is false, and FLastError joins the reasons with a semicolon.
bool TTovSettings::WriteSettings() {
    FLastError.clear();
    bool ok = true;
    std::string error;
    if (!ForceFolder(FolderWithDelimiter(Folders.MusicListFile)) ||
        !SaveMusicList(Folders.MusicListFile, Music, &error)) {
        FLastError = Folders.MusicListFile + ": " + error;
        ok = false;
    }

    // Opened on the file already there, unlike the fresh ini of WritePrefFile, so entries that no
    // table writes, such as DebugOn, are carried over.
    TMacIni ini(Folders.SettingsFile);
    WriteKeys(ini, SettingsFileKeys(), TKeyWalk{});
    WriteComPref(ini, pmProject);

    if (!ForceFolder(FolderWithDelimiter(Folders.SettingsFile)) || !ini.Save()) {
        if (!FLastError.empty()) FLastError += "; ";
        FLastError += Folders.SettingsFile + ": " + ini.LastError();
        ok = false;
    }
    return ok;
}
