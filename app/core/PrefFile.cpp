// The .pref files of projects and themes, and the common options they share with the settings file.
#include "app/core/TovSettings.h"

#include "app/core/ReadableTitle.h"

#include "base/core/AtomicFile.h"
#include "base/core/MacIni.h"
#include "base/core/Paths.h"
#include "gallery/FlashOptions.h"

namespace {
// Section names. ReadComPref and WriteComPref work on a .pref and on the settings file alike
// because the common options sit in the same section in both.
const char* const kFlash = "Flash";
const char* const kComPref = "ComPref";
const char* const kTheme = "Theme";

using K = TKeyText;
using R = TKeyRead;
using W = TKeyWrite;

// In the order of WritePrefFile.
const TSettingKey kPrefKeys[] = {
    {kFlash, "SWFFile", &TIniProject::SWFFile, K::NonEmpty, {}, R::NamedProject, W::Project},
    {kFlash, "SWFDir", &TIniProject::SWFDir, K::NonEmpty, {}, R::NamedProject, W::Project},
    {kFlash, "PrjThemeFile", &TIniProject::PrjThemeFile, K::Plain, {}, R::Always, W::Project},
    {kFlash, "FlashTitle", &TIniProject::FlashTitle, K::Title},
    {kTheme, "Description", &TIniProject::Description, K::Plain, {}, R::ThemeElseDefault, W::Theme},
    {kFlash, "FlashTitleOn", &TIniProject::FlashTitleOn},
    {kFlash, "TitleFontAttr", &TIniProject::TitleFontAttr, K::Plain, {}, R::ProjectElseDefault},
    {kFlash, "ColorStage", &TIniProject::ColorStage, K::Colour},
    {kFlash, "ColorShadow", &TIniProject::ColorShadow, K::Colour},
    {kFlash, "ColorNumMenu", &TIniProject::ColorNumMenu, K::Colour},
    {kFlash, "SWFStyleById", &TIniProject::SWFStyleById, K::Plain, {0, 6}},  // the seven movie types
    {kFlash, "ROWNUM", &TIniProject::ROWNUM, K::Plain, Clamped(ColRowRange)},
    {kFlash, "COLNUM", &TIniProject::COLNUM, K::Plain, Clamped(ColRowRange)},
    {kFlash, "PhotoWd", &TIniProject::PhotoWd, K::Plain, Clamped(PhotoSizeRange)},
    {kFlash, "PhotoHt", &TIniProject::PhotoHt, K::Plain, Clamped(PhotoSizeRange)},
    {kFlash, "ThumbWd", &TIniProject::ThumbWd, K::Plain, Clamped(ThumbSizeRange)},
    {kFlash, "ThumbHt", &TIniProject::ThumbHt, K::Plain, Clamped(ThumbSizeRange)},
    {kFlash, "FadeSpeed", &TIniProject::FadeSpeed, K::Plain, Clamped(FadeSpeedRange)},
    {kFlash, "OverFitPhoto", &TIniProject::OverFitPhoto},
    {kFlash, "ThumbStyle", &TIniProject::ThumbStyle, K::Plain, Clamped(ThumbStyleRange), R::Effects},
    {kFlash, "SlideEffect", &TIniProject::SlideEffect, K::Plain, Clamped(SlideEffectRange), R::Effects},
    {kFlash, "SlideIntervalTime", &TIniProject::SlideIntervalTime, K::Plain, Clamped(SlideIntervalRange), R::Effects},
    {kFlash, "AutoPlay", &TIniProject::AutoPlay, K::Plain, {}, R::Effects},
    {kFlash, "MusicON", &TIniProject::MusicON, K::Plain, {}, R::Effects},
    {kFlash, "ShowAll", &TIniProject::ShowAll, K::Plain, {}, R::Effects},
};

// The left column of the options, then the right one.
const TSettingKey kComPrefKeys[] = {
    {kComPref, "FrameThumb", &TIniTov::FrameThumb},
    {kComPref, "ThumbBrightOn", &TIniTov::ThumbBrightOn},
    {kComPref, "ThumbZoomOn", &TIniTov::ThumbZoomOn},
    {kComPref, "UseNumMenu", &TIniTov::UseNumMenu},
    {kComPref, "ThinLine", &TIniTov::ThinLine},
    {kComPref, "ThumbOnTop", &TIniTov::ThumbOnTop},
    {kComPref, "LinkToOriginal", &TIniTov::LinkToOriginal},
    {kComPref, "UseVCTRLBot", &TIniTov::UseVCTRLBot},
    {kComPref, "ImageSavedInSWF", &TIniTov::ImageSavedInSWF},
    {kComPref, "SoundSavedInSWF", &TIniTov::SoundSavedInSWF},
    {kComPref, "UseInfoBtn", &TIniTov::UseInfoBtn},
    {kComPref, "VInfoOn", &TIniTov::VInfoOn},
    {kComPref, "ThumbSeqBtn", &TIniTov::ThumbSeqBtn},
    {kComPref, "ThumbSliderOn", &TIniTov::ThumbSliderOn},
    {kComPref, "FileNameOnCmt", &TIniTov::FileNameOnCmt},
    {kComPref, "ImgCtrlOn", &TIniTov::ImgCtrlOn},
    {kComPref, "BigCtrlOn", &TIniTov::BigCtrlOn},
    {kComPref, "FrameRate", &TIniTov::FrameRate, K::Plain, Clamped(FrameRateRange)},
    {kComPref, "Music", &TIniTov::Music},
    {kComPref, "Credit", &TIniTov::Credit},
    {kComPref, "CreditURL", &TIniTov::CreditURL},
    {kComPref, "CreditOn", &TIniTov::CreditOn},
    {kComPref, "ProtectOn", &TIniTov::ProtectOn},
    {kComPref, "ProtectPasswd", TSpecialKey::ProtectPasswd},
};
}  // namespace

std::span<const TSettingKey> PrefFileKeys() { return kPrefKeys; }
std::span<const TSettingKey> ComPrefKeys() { return kComPrefKeys; }

// The extension is replaced, not added, so an album path and its .pref name lead to the same file:
// /a/Trip.jpe and /a/Trip.pref both give /a/Trip.pref.
std::string PrefFileName(const std::string& name) {
    std::string folder, base, ext;
    SplitFilePath(name, folder, base, ext);
    return folder + base + ".pref";
}

// The mode decides about the password: ReadSpecial takes it only for pmProject, so reading a theme
// leaves the one in use.
void TTovSettings::ReadComPref(const TMacIni& ini, TPrefMode mode) {
    TKeyWalk walk;
    walk.Mode = mode;
    ReadKeys(ini, ComPrefKeys(), walk);
}

void TTovSettings::WriteComPref(TMacIni& ini, TPrefMode mode) {
    // The check marks live in Music, and Tov.Music is only their text form. It is renewed before
    // the walk, or the file would get whatever marks the text last held.
    Tov.Music = MusicChecksToText(Music);
    TKeyWalk walk;
    walk.Mode = mode;
    WriteKeys(ini, ComPrefKeys(), walk);
}

// Reads the keys of a project or theme into the live records, settles the title font and then, if
// the switch for that mode allows it, reads the common options. The returned flags follow from the
// mode and FComSetByTheme alone; they do not tell whether the file existed or which keys it held.
TPrefApplied TTovSettings::ReadPrefFile(const std::string& name, TPrefMode mode) {
    const bool project = mode == pmProject;
    // An empty name is handed on as it is, because PrefFileName would make a real file name,
    // ".pref", of it.
    TMacIni ini(name.empty() ? std::string() : PrefFileName(name));
    TPrefApplied applied;
    applied.Output = project;
    applied.Title = applied.Effects = project || Tov.FComSetByTheme;
    TKeyWalk walk;
    walk.Mode = mode;
    // A nameless read keeps SWFFile and SWFDir as they are, since their rows are read only for a
    // named project.
    walk.Named = !name.empty();
    walk.Effects = applied.Effects;
    ReadKeys(ini, PrefFileKeys(), walk);
    // Where the record took the standard title font (a theme, the defaults, a project without
    // one of its own), the title must still read on the stage.
    const std::string ownFont = ini.ReadString(kFlash, "TitleFontAttr", "");
    // This has to follow ReadKeys, because the contrast is measured against the stage colour just
    // read. A project gets here only without a font of its own, so it has no second colour to
    // offer; a theme passes its font, whose colour may be borrowed when the standard one does not
    // stand out.
    if (!project || ownFont.empty())
        Project.TitleFontAttr = ReadableTitleFont(Tov.StdFontAttr, project ? "" : ownFont, Project.ColorStage);
    // Projects and themes have a switch each. With the switch off, the common options keep their
    // current values even if the file holds others.
    if (project ? Tov.FComSetByPrj : Tov.FComSetByTheme) ReadComPref(ini, mode);
    return applied;
}

// Writes the live records as a complete new .pref. On failure the result is false and FLastError
// holds the file name and the reason.
bool TTovSettings::WritePrefFile(const std::string& name, TPrefMode mode) {
    // Built afresh from the records, so nothing an older file held (a password) survives.
    TMacIni ini{std::string()};
    // The mode alone steers a write: a project gets SWFFile, SWFDir and PrjThemeFile, a theme gets
    // Description instead. Named and Effects matter only to reading.
    TKeyWalk walk;
    walk.Mode = mode;
    WriteKeys(ini, PrefFileKeys(), walk);
    // The common options are written whatever FComSetByPrj and FComSetByTheme say; those switches
    // take effect when the file is read.
    WriteComPref(ini, mode);

    std::string text;
    // This ini has no file behind it, so its lines are joined here and go out in one atomic write.
    for (const std::string& line : ini.BuildLines()) text += line + "\r\n";
    const std::string file = PrefFileName(name);
    // Cleared first, as SaveFileAtomic puts its reason here and the file name is then set in front
    // of it.
    FLastError.clear();
    if (!SaveFileAtomic(file, text, &FLastError)) {
        FLastError = file + ": " + FLastError;
        return false;
    }
    return true;
}
