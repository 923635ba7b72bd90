// The settings file: ReadSettings and WriteSettings.
#include "app/core/TovSettings.h"

#include "base/core/MacIni.h"
#include "base/core/Paths.h"
#include "base/core/TextUtils.h"
#include "base/core/UserFolders.h"
#include "gallery/FlashOptions.h"

namespace {
const std::string kSystem = "System";
const std::string kUser = "USER";
const std::string kTheme = "Theme";
const std::string kMakeTheme = "MakeTheme";
const std::string kGeometry = "Geometry";
const std::string kStatus = "Status";
const std::string kMessage = "Message";
// The main window's component name, which names its Geometry keys.
const std::string kMainWindowName = "NeoTov";

uint8_t ByteOf(int32_t v) { return static_cast<uint8_t>(v); }
}  // namespace

TTovSettings::TTovSettings(TTovFolders folders, TMessageTable& messages)
    : Folders(std::move(folders)), messages_(messages) {
    Form.UserThemeDir = Folders.UserThemeFolder;
    Form.SavedUserPrefFile = Form.OpenUserPrefFile = Folders.DesktopFolder + "user.pref";
    Project.SWFDir = Folders.DefaultOutputFolder;
}

void TTovSettings::ReadSettings(bool reset) {
    const uint8_t languageDefault = UserLanguageJapanese ? 0 : 1;
    messages_.SetLanguage(languageDefault);
    GetFileVersion(ProgramVersion, ProgramFilePath());

    bool existed;
    {
        TMacIni ini(Folders.SettingsFile);
        existed = ini.Existed();
        ini.IgnoreFile = reset;
        const int32_t language = ini.ReadInteger(kSystem, "Language", languageDefault);
        Tov.Language = language >= 0 && language <= 255 ? ByteOf(language) : 1;
        messages_.SetLanguage(Tov.Language);

        Tov.FirstSession = ini.ReadBool(kSystem, "FirstSession", true);
        Tov.FlashPlugInOK = true;
        Tov.Debug = ini.ReadBool(kSystem, "DebugOn", false);
        if (!Tov.Debug) Tov.Debug = ini.ReadBool(kSystem, "Debug", false);
        Form.SaveTmpScript = Tov.Debug || ini.ReadBool(kSystem, "DEBUGAS", false);

        // A stored Version 0 asks for the defaults of everything below.
        if (ini.ReadInteger(kSystem, "Version", 1) == 0 || reset) ini.IgnoreFile = true;
        Tov.Version = 1;

        ReadSystem(ini, reset);
        ReadComPref(ini, pmProject);
    }
    if (!existed) ReadPrefFile("", pmProject);

    if (LoadMusicList(Folders.MusicListFile, Music))
        MusicChecksFromText(Music, Tov.Music);
    else
        Music = FindMusicFiles(Folders.MusicFolder);
}

void TTovSettings::ReadSystem(const TMacIni& ini, bool reset) {
    const TIniTov d;
    const TTovFormSettings f;
    Form.UserThemeDir = ini.ReadString(kUser, "UserThemeDir", Form.UserThemeDir);
    Tov.FLastPhotoCt = ini.ReadInteger(kSystem, "FLastPhotoCt", d.FLastPhotoCt);
    Tov.FRatioStr = ini.ReadString(kSystem, "FRatioStr", d.FRatioStr);
    Tov.ThemeFile = ini.ReadString(kTheme, "ThemeFile", d.ThemeFile);
    Tov.FCheckUpdate = ini.ReadBool(kSystem, "FCheckUpdate", d.FCheckUpdate);
    Tov.FClearCache = ini.ReadBool(kSystem, "FClearCache", d.FClearCache);
    Tov.FAutoSavePrj = ini.ReadBool(kSystem, "FAutoSavePrj", d.FAutoSavePrj);
    Tov.BgColor = HexToColor(ini.ReadString(kSystem, "BgColor", ColorToHex(d.BgColor)));
    Tov.PickImage = ini.ReadString(kSystem, "PickImage", d.PickImage);
    Tov.StdFontAttr = ini.ReadString(kSystem, "StdFontAttr", d.StdFontAttr);
    Tov.StdTitle = ClampTitle(ini.ReadString(kSystem, "StdTitle", d.StdTitle));
    Tov.FComSetByTheme = ini.ReadBool(kSystem, "FComSetByTheme", d.FComSetByTheme);
    Tov.FComSetByPrj = ini.ReadBool(kSystem, "FComSetByPrj", d.FComSetByPrj);
    Tov.ThumbCaption = ByteOf(ini.ReadInteger(kSystem, "ThumbCaption", d.ThumbCaption));
    Tov.FEnableSubFolderImage = ini.ReadBool(kSystem, "FEnableSubFolderImage", d.FEnableSubFolderImage);
    Tov.FNoSecurityPopup = ini.ReadBool(kSystem, "FNoSecurityPopup", d.FNoSecurityPopup);
    Tov.ResizeMkTheme = ini.ReadBool(kSystem, "ResizeMkTheme", d.ResizeMkTheme);
    Tov.ImageQuality = QualityRange.Clamp(ini.ReadInteger(kSystem, "ImageQuality", d.ImageQuality));
    Tov.ThemeQuality = QualityRange.Clamp(ini.ReadInteger(kMakeTheme, "ThemeQuality", d.ThemeQuality));
    Tov.ThemeImgWd = ValueInRangeOr(ini.ReadInteger(kMakeTheme, "ThemeImgWd", d.ThemeImgWd), 100, 800, 600);
    Tov.ThemeImgHt = ValueInRangeOr(ini.ReadInteger(kMakeTheme, "ThemeImgHt", d.ThemeImgHt), 100, 600, 450);

    if (!reset) {
        TRect r;
        ini.ReadRect(kGeometry, kMainWindowName, r);
        Form.Bounds = r.Left >= r.Right ? f.Bounds : r;
    }
    Form.ShowDeveloperMenu = Tov.Debug;

    Form.SearchDepth = ini.ReadInteger(kSystem, "SearchDepth", f.SearchDepth);
    Form.ThumbSize = ini.ReadInteger(kSystem, "ThumbSize", f.ThumbSize);
    Form.PhotoLSSize = ini.ReadInteger(kSystem, "PhotoLSSize", f.PhotoLSSize);
    Form.ThemeSize = ini.ReadInteger(kSystem, "ThemeSize", f.ThemeSize);
    Form.OpenPrjDir = ini.ReadBool(kSystem, "OpenPrjDir", f.OpenPrjDir);
    Form.ShowExtra = ini.ReadBool(kSystem, "ShowExtra", f.ShowExtra);
    const std::string userPref = Folders.DesktopFolder + "user.pref";
    Form.SavedUserPrefFile = ini.ReadString(kUser, "SavedUserPrefFile", userPref);
    Form.OpenUserPrefFile = ini.ReadString(kUser, "OpenUserPrefFile", userPref);
    Form.FolderListCaption = Tov.ThumbCaption;
    Tov.PBaseBarType = ByteOf(ini.ReadInteger(kSystem, "PBaseBarType", d.PBaseBarType));
    Form.ForceResize = ini.ReadBool(kSystem, "ForceResize", f.ForceResize);
    Form.FTickSndFile = ini.ReadString(kSystem, "FTickSndFile", f.FTickSndFile);
    Form.ThumbSingleCol = ini.ReadBool(kStatus, "ThumbSingleCol", f.ThumbSingleCol);
    Form.PhotoSingleCol = ini.ReadBool(kStatus, "PhotoSingleCol", f.PhotoSingleCol);
    Form.MsgNo0 = ini.ReadInteger(kMessage, "MsgNo0", f.MsgNo0);
    Form.MsgNo1 = ini.ReadInteger(kMessage, "MsgNo1", f.MsgNo1);
}

bool TTovSettings::WriteSettings() {
    lastError_.clear();
    bool ok = true;
    std::string error;
    if (!ForceFolder(FolderWithDelimiter(Folders.MusicListFile)) ||
        !SaveMusicList(Folders.MusicListFile, Music, &error)) {
        lastError_ = Folders.MusicListFile + ": " + error;
        ok = false;
    }

    TMacIni ini(Folders.SettingsFile);
    ini.WriteBool(kSystem, "FlashPlugInOK", true);
    ini.WriteInteger(kSystem, "Language", Tov.Language);
    ini.WriteInteger(kSystem, "PBaseBarType", Tov.PBaseBarType);
    ini.WriteBool(kSystem, "FirstSession", false);
    ini.WriteInteger(kSystem, "Version", 1);
    ini.WriteString(kSystem, "FRatioStr", Tov.FRatioStr);
    ini.WriteString(kUser, "UserThemeDir", Form.UserThemeDir);
    ini.WriteString(kTheme, "ThemeFile", Tov.ThemeFile);
    ini.WriteBool(kSystem, "FAutoSavePrj", Tov.FAutoSavePrj);
    ini.WriteInteger(kSystem, "FLastPhotoCt", Tov.FLastPhotoCt);
    ini.WriteBool(kSystem, "FCheckUpdate", Tov.FCheckUpdate);
    ini.WriteBool(kSystem, "FClearCache", Tov.FClearCache);
    ini.WriteString(kSystem, "StdFontAttr", Tov.StdFontAttr);
    ini.WriteString(kSystem, "StdTitle", Tov.StdTitle);
    ini.WriteBool(kSystem, "FNoSecurityPopup", Tov.FNoSecurityPopup);
    ini.WriteString(kSystem, "BgColor", ColorToHex(Tov.BgColor));
    ini.WriteString(kSystem, "PickImage", Tov.PickImage);
    ini.WriteBool(kSystem, "FEnableSubFolderImage", Tov.FEnableSubFolderImage);
    ini.WriteBool(kSystem, "FComSetByPrj", Tov.FComSetByPrj);
    ini.WriteBool(kSystem, "FComSetByTheme", Tov.FComSetByTheme);
    ini.WriteInteger(kSystem, "ThumbCaption", Tov.ThumbCaption);
    ini.WriteInteger(kSystem, "ImageQuality", Tov.ImageQuality);
    ini.WriteInteger(kMakeTheme, "ThemeQuality", Tov.ThemeQuality);
    ini.WriteInteger(kMakeTheme, "ThemeImgWd", Tov.ThemeImgWd);
    ini.WriteInteger(kMakeTheme, "ThemeImgHt", Tov.ThemeImgHt);
    ini.WriteBool(kSystem, "ResizeMkTheme", Tov.ResizeMkTheme);
    ini.WriteInteger(kSystem, "SearchDepth", Form.SearchDepth);
    // The folder list's caption type is the value that stays.
    ini.WriteInteger(kSystem, "ThumbCaption", Form.FolderListCaption);
    ini.WriteInteger(kSystem, "ThumbSize", Form.ThumbSize);
    ini.WriteInteger(kSystem, "PhotoLSSize", Form.PhotoLSSize);
    ini.WriteInteger(kSystem, "ThemeSize", Form.ThemeSize);
    if (!Form.CoversWorkArea) ini.WriteRect(kGeometry, kMainWindowName, Form.Bounds);
    ini.WriteBool(kSystem, "OpenPrjDir", Form.OpenPrjDir);
    ini.WriteBool(kSystem, "ShowExtra", Form.ShowExtra);
    ini.WriteString(kUser, "SavedUserPrefFile", Form.SavedUserPrefFile);
    ini.WriteString(kUser, "OpenUserPrefFile", Form.OpenUserPrefFile);
    ini.WriteBool(kSystem, "ForceResize", Form.ForceResize);
    ini.WriteString(kSystem, "FTickSndFile", Form.FTickSndFile);
    ini.WriteBool(kStatus, "ThumbSingleCol", Form.ThumbSingleCol);
    ini.WriteBool(kStatus, "PhotoSingleCol", Form.PhotoSingleCol);
    ini.WriteInteger(kMessage, "MsgNo0", Form.MsgNo0);
    ini.WriteInteger(kMessage, "MsgNo1", Form.MsgNo1);
    WriteComPref(ini, pmProject);

    if (!ForceFolder(FolderWithDelimiter(Folders.SettingsFile)) || !ini.Save()) {
        if (!lastError_.empty()) lastError_ += "; ";
        lastError_ += Folders.SettingsFile + ": " + ini.LastError();
        ok = false;
    }
    return ok;
}
