// The .pref files of projects and themes, and the common options they share with the settings file.
#include "app/core/ProtectPassword.h"
#include "app/core/TovSettings.h"

#include "base/core/AtomicFile.h"
#include "base/core/MacIni.h"
#include "base/core/Paths.h"
#include "base/core/TextUtils.h"
#include "gallery/FlashOptions.h"

namespace {
const std::string kFlash = "Flash";
const std::string kComPref = "ComPref";
const std::string kTheme = "Theme";

TColor ReadColor(const TMacIni& ini, const std::string& key, TColor def) {
    return HexToColor(ini.ReadString(kFlash, key, ColorToHex(def)));
}

uint16_t ReadClamped(const TMacIni& ini, const std::string& key, int def, const TOptionRange& range) {
    return static_cast<uint16_t>(range.Clamp(ini.ReadInteger(kFlash, key, def)));
}
}  // namespace

std::string PrefFileName(const std::string& name) {
    std::string folder, base, ext;
    SplitFilePath(name, folder, base, ext);
    return folder + base + ".pref";
}

void TTovSettings::ReadComPref(const TMacIni& ini, TPrefMode mode) {
    const TIniTov d;
    const std::string& C = kComPref;
    Tov.FrameThumb = ini.ReadBool(C, "FrameThumb", d.FrameThumb);
    Tov.ThumbBrightOn = ini.ReadBool(C, "ThumbBrightOn", d.ThumbBrightOn);
    Tov.ThumbZoomOn = ini.ReadBool(C, "ThumbZoomOn", d.ThumbZoomOn);
    Tov.UseNumMenu = ini.ReadBool(C, "UseNumMenu", d.UseNumMenu);
    Tov.ThinLine = ini.ReadBool(C, "ThinLine", d.ThinLine);
    Tov.ThumbOnTop = ini.ReadBool(C, "ThumbOnTop", d.ThumbOnTop);
    Tov.LinkToOriginal = ini.ReadBool(C, "LinkToOriginal", d.LinkToOriginal);
    Tov.UseVCTRLBot = ini.ReadBool(C, "UseVCTRLBot", d.UseVCTRLBot);
    Tov.ImageSavedInSWF = ini.ReadBool(C, "ImageSavedInSWF", d.ImageSavedInSWF);
    Tov.SoundSavedInSWF = ini.ReadBool(C, "SoundSavedInSWF", d.SoundSavedInSWF);
    Tov.UseInfoBtn = ini.ReadBool(C, "UseInfoBtn", d.UseInfoBtn);
    Tov.VInfoOn = ini.ReadBool(C, "VInfoOn", d.VInfoOn);
    Tov.ThumbSeqBtn = ini.ReadBool(C, "ThumbSeqBtn", d.ThumbSeqBtn);
    Tov.ThumbSliderOn = ini.ReadBool(C, "ThumbSliderOn", d.ThumbSliderOn);
    Tov.FileNameOnCmt = ini.ReadBool(C, "FileNameOnCmt", d.FileNameOnCmt);
    Tov.ImgCtrlOn = ini.ReadBool(C, "ImgCtrlOn", d.ImgCtrlOn);
    Tov.BigCtrlOn = ini.ReadBool(C, "BigCtrlOn", d.BigCtrlOn);
    Tov.FrameRate = FrameRateRange.Clamp(ini.ReadInteger(C, "FrameRate", d.FrameRate));
    Tov.Music = ini.ReadString(C, "Music", d.Music);
    Tov.Credit = ini.ReadString(C, "Credit", messages_.GetMessageText(0));
    Tov.CreditURL = ini.ReadString(C, "CreditURL", messages_.GetMessageText(2));
    Tov.CreditOn = ini.ReadBool(C, "CreditOn", d.CreditOn);
    Tov.ProtectOn = ini.ReadBool(C, "ProtectOn", d.ProtectOn);
    // Themes are shared with other people and never carry a password; the user's own stays.
    if (mode == pmProject) Tov.ProtectPasswd = StoredProtectPassword(ini.ReadString(C, "ProtectPasswd", ""));
}

void TTovSettings::WriteComPref(TMacIni& ini, TPrefMode mode) {
    const std::string& C = kComPref;
    Tov.Music = MusicChecksToText(Music);
    ini.WriteBool(C, "FrameThumb", Tov.FrameThumb);
    ini.WriteBool(C, "ThumbBrightOn", Tov.ThumbBrightOn);
    ini.WriteBool(C, "ThumbZoomOn", Tov.ThumbZoomOn);
    ini.WriteBool(C, "UseNumMenu", Tov.UseNumMenu);
    ini.WriteBool(C, "ThinLine", Tov.ThinLine);
    ini.WriteBool(C, "ThumbOnTop", Tov.ThumbOnTop);
    ini.WriteBool(C, "LinkToOriginal", Tov.LinkToOriginal);
    ini.WriteBool(C, "UseVCTRLBot", Tov.UseVCTRLBot);
    ini.WriteBool(C, "ImageSavedInSWF", Tov.ImageSavedInSWF);
    ini.WriteBool(C, "SoundSavedInSWF", Tov.SoundSavedInSWF);
    ini.WriteBool(C, "UseInfoBtn", Tov.UseInfoBtn);
    ini.WriteBool(C, "VInfoOn", Tov.VInfoOn);
    ini.WriteBool(C, "ThumbSeqBtn", Tov.ThumbSeqBtn);
    ini.WriteBool(C, "ThumbSliderOn", Tov.ThumbSliderOn);
    ini.WriteBool(C, "FileNameOnCmt", Tov.FileNameOnCmt);
    ini.WriteBool(C, "ImgCtrlOn", Tov.ImgCtrlOn);
    ini.WriteBool(C, "BigCtrlOn", Tov.BigCtrlOn);
    ini.WriteInteger(C, "FrameRate", Tov.FrameRate);
    ini.WriteString(C, "Music", Tov.Music);
    ini.WriteString(C, "Credit", Tov.Credit);
    ini.WriteString(C, "CreditURL", Tov.CreditURL);
    ini.WriteBool(C, "CreditOn", Tov.CreditOn);
    ini.WriteBool(C, "ProtectOn", Tov.ProtectOn);
    if (mode == pmProject) ini.WriteString(C, "ProtectPasswd", StoredProtectPassword(Tov.ProtectPasswd));
}

TPrefApplied TTovSettings::ReadPrefFile(const std::string& name, TPrefMode mode) {
    const TIniProject d;
    TIniProject& p = Project;
    const bool project = mode == pmProject;
    TMacIni ini(name.empty() ? std::string() : PrefFileName(name));

    if (project) {
        if (!name.empty()) {
            p.SWFFile = ini.ReadString(kFlash, "SWFFile", "");
            if (p.SWFFile.empty()) p.SWFFile = kDefaultSWFFile;
            p.SWFDir = ini.ReadString(kFlash, "SWFDir", "");
            if (p.SWFDir.empty()) p.SWFDir = Folders.DefaultOutputFolder;
        }
        p.FlashTitle = ClampTitle(ini.ReadString(kFlash, "FlashTitle", Tov.StdTitle));
        p.TitleFontAttr = ini.ReadString(kFlash, "TitleFontAttr", Tov.StdFontAttr);
        p.Description.clear();
    } else {
        p.TitleFontAttr = Tov.StdFontAttr;
        p.FlashTitle = ClampTitle(ini.ReadString(kFlash, "FlashTitle", Tov.StdTitle));
        p.Description = ini.ReadString(kTheme, "Description", "");
    }

    p.FlashTitleOn = ini.ReadBool(kFlash, "FlashTitleOn", d.FlashTitleOn);
    p.ColorStage = ReadColor(ini, "ColorStage", d.ColorStage);
    p.ColorShadow = ReadColor(ini, "ColorShadow", d.ColorShadow);
    p.ColorNumMenu = ReadColor(ini, "ColorNumMenu", d.ColorNumMenu);
    p.SWFStyleById = static_cast<uint16_t>(ini.ReadInteger(kFlash, "SWFStyleById", d.SWFStyleById));
    p.ROWNUM = ReadClamped(ini, "ROWNUM", d.ROWNUM, ColRowRange);
    p.COLNUM = ReadClamped(ini, "COLNUM", d.COLNUM, ColRowRange);
    p.PhotoWd = ReadClamped(ini, "PhotoWd", d.PhotoWd, PhotoSizeRange);
    p.PhotoHt = ReadClamped(ini, "PhotoHt", d.PhotoHt, PhotoSizeRange);
    p.ThumbWd = ReadClamped(ini, "ThumbWd", d.ThumbWd, ThumbSizeRange);
    p.ThumbHt = ReadClamped(ini, "ThumbHt", d.ThumbHt, ThumbSizeRange);
    p.FadeSpeed = ReadClamped(ini, "FadeSpeed", d.FadeSpeed, FadeSpeedRange);

    TPrefApplied applied;
    applied.Output = project;
    applied.Title = applied.Effects = project || Tov.FComSetByTheme;
    if (applied.Effects) {
        p.ThumbStyle = ReadClamped(ini, "ThumbStyle", d.ThumbStyle, ThumbStyleRange);
        p.SlideEffect = ReadClamped(ini, "SlideEffect", d.SlideEffect, SlideEffectRange);
        p.SlideIntervalTime = ReadClamped(ini, "SlideIntervalTime", d.SlideIntervalTime, SlideIntervalRange);
        p.AutoPlay = ini.ReadBool(kFlash, "AutoPlay", d.AutoPlay);
        p.MusicON = ini.ReadBool(kFlash, "MusicON", d.MusicON);
        p.ShowAll = ini.ReadBool(kFlash, "ShowAll", d.ShowAll);
    }
    p.OverFitPhoto = ini.ReadBool(kFlash, "OverFitPhoto", d.OverFitPhoto);
    p.PrjThemeFile = ini.ReadString(kFlash, "PrjThemeFile", d.PrjThemeFile);

    if (project ? Tov.FComSetByPrj : Tov.FComSetByTheme) ReadComPref(ini, mode);
    return applied;
}

bool TTovSettings::WritePrefFile(const std::string& name, TPrefMode mode) {
    const TIniProject& p = Project;
    const bool project = mode == pmProject;
    // Built afresh from the records, so nothing an older file held (a password) survives.
    TMacIni ini{std::string()};
    if (project) {
        ini.WriteString(kFlash, "SWFFile", p.SWFFile);
        ini.WriteString(kFlash, "SWFDir", p.SWFDir);
        ini.WriteString(kFlash, "PrjThemeFile", p.PrjThemeFile);
        ini.WriteString(kFlash, "FlashTitle", p.FlashTitle);
    } else {
        ini.WriteString(kFlash, "FlashTitle", p.FlashTitle);
        ini.WriteString(kTheme, "Description", p.Description);
    }
    ini.WriteBool(kFlash, "FlashTitleOn", p.FlashTitleOn);
    ini.WriteString(kFlash, "TitleFontAttr", p.TitleFontAttr);
    ini.WriteString(kFlash, "ColorStage", ColorToHex(p.ColorStage));
    ini.WriteString(kFlash, "ColorShadow", ColorToHex(p.ColorShadow));
    ini.WriteString(kFlash, "ColorNumMenu", ColorToHex(p.ColorNumMenu));
    ini.WriteInteger(kFlash, "SWFStyleById", p.SWFStyleById);
    ini.WriteInteger(kFlash, "ROWNUM", p.ROWNUM);
    ini.WriteInteger(kFlash, "COLNUM", p.COLNUM);
    ini.WriteInteger(kFlash, "PhotoWd", p.PhotoWd);
    ini.WriteInteger(kFlash, "PhotoHt", p.PhotoHt);
    ini.WriteInteger(kFlash, "ThumbWd", p.ThumbWd);
    ini.WriteInteger(kFlash, "ThumbHt", p.ThumbHt);
    ini.WriteInteger(kFlash, "FadeSpeed", p.FadeSpeed);
    ini.WriteBool(kFlash, "OverFitPhoto", p.OverFitPhoto);
    ini.WriteInteger(kFlash, "ThumbStyle", p.ThumbStyle);
    ini.WriteInteger(kFlash, "SlideEffect", p.SlideEffect);
    ini.WriteInteger(kFlash, "SlideIntervalTime", p.SlideIntervalTime);
    ini.WriteBool(kFlash, "AutoPlay", p.AutoPlay);
    ini.WriteBool(kFlash, "MusicON", p.MusicON);
    ini.WriteBool(kFlash, "ShowAll", p.ShowAll);
    WriteComPref(ini, mode);

    std::string text;
    for (const std::string& line : ini.BuildLines()) text += line + "\r\n";
    const std::string file = PrefFileName(name);
    lastError_.clear();
    if (!SaveFileAtomic(file, text, &lastError_)) {
        lastError_ = file + ": " + lastError_;
        return false;
    }
    return true;
}
