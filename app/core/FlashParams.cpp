/*
 * Carries the settings records and the window's values into the gallery builder. SetBuilderFolders
 * has to run before SetFlashParams, which builds its file names from RscFolder. Numbers are
 * limited on their way into the builder while the records keep their own values; the exceptions
 * are FadeSpeed and FlashTitle, which are written back to the project.
 */
#include "app/core/FlashParams.h"

#include "base/core/Resources.h"
#include "gallery/FlashFrame.h"
#include "gallery/FlashOptions.h"

#include <algorithm>

namespace {
template <class S>
void SetMember(S& set, int bit, bool on) {
    on ? Include(set, bit) : Exclude(set, bit);
}
}  // namespace

TMovieFormValues ProjectFormValues(const TIniTov& tov, const TIniProject& project) {
    TMovieFormValues form;
    form.Japanese = tov.Language == 0;
    // The slider runs against the stored number: the default FadeSpeed 10 gives position 30. A
    // FadeSpeed above 40 gives a negative position, which SetFlashParams limits.
    form.FadePosition = 40 - project.FadeSpeed;
    form.Title = project.FlashTitle;
    TextToFont(project.TitleFontAttr, form.TitleFont);
    form.TitleOn = project.FlashTitleOn;
    return form;
}

void SetBuilderFolders(const std::string& programFolder, const TTovFormSettings& form, TFlashFrame& frame) {
    frame.RscFolder = programFolder + "rsc/";
    frame.PlayerSourceFolder = programFolder + "emulator/";
    frame.TickSndFile = form.FTickSndFile;
    frame.SaveTmpScript = form.SaveTmpScript;
}

void SetFlashParams(const TIniTov& tov, TIniProject& project, const TMovieFormValues& form, TFlashFrame& frame) {
    // Limits the slider to 0..30, so FadeSpeed ends up between 40 and 10. Example: a stored 50
    // shows as -10, becomes position 0 and is saved as 40.
    const int fadePosition = form.FadePosition < 0 ? 0 : form.FadePosition > 30 ? 30 : form.FadePosition;
    project.FadeSpeed = static_cast<uint16_t>(40 - fadePosition);
    frame.FadeSpeed = project.FadeSpeed;

    TFlashHeader& h = frame.FlashHeader;
    frame.EigoOn = !form.Japanese;
    frame.SetActionFile(frame.RscFolder + "framework.as");
    // A program folder without the script files still makes movies from the carried copies.
    if (frame.ActionScript.empty()) frame.ActionScript = LoadResourceLines("FRAMEWORK_AS");
    frame.SetURLFile(frame.RscFolder + (form.Japanese ? "swfurlj.html" : "swfurle.html"));
    if (frame.UrlLS.empty()) frame.UrlLS = LoadResourceLines(form.Japanese ? "SWFURL_J" : "SWFURL_E");
    frame.CreditON = tov.CreditOn;
    frame.Credit = tov.Credit;
    frame.CreditURL = tov.CreditURL;
    frame.SetSWFPS(FrameRateRange.Clamp(tov.FrameRate));
    frame.ThumbOnTop = tov.ThumbOnTop;
    frame.FileNameOnCmt = tov.FileNameOnCmt;
    frame.ResizeHeader.Quality = static_cast<uint8_t>(QualityRange.Clamp(tov.ImageQuality));
    const TFontSpec& font = form.TitleFont;
    frame.FontHeader = TFrameFont{font.Name, font.Size, font.Style.Contains(fsBold), font.Style.Contains(fsItalic),
                                  static_cast<uint32_t>(font.Color)};
    frame.MaskMainArea = form.MaskArea;
    h.SetCacheFolder(form.CacheFolder);
    h.ImgNum = form.ImgNum;
    // The limited title goes into the project first and the header copies it from there, so both
    // hold the same text.
    project.FlashTitle = ClampTitle(form.Title);
    h.SWFTitle = project.FlashTitle;
    h.SWFTitleOn = form.TitleOn;
    frame.SetSWFStyleById(project.SWFStyleById);
    h.ROWNUM = ColRowRange.Clamp(project.ROWNUM);
    h.COLNUM = ColRowRange.Clamp(project.COLNUM);
    h.PhotoWd = PhotoSizeRange.Clamp(project.PhotoWd);
    h.PhotoHt = PhotoSizeRange.Clamp(project.PhotoHt);
    h.ThumbWd = ThumbSizeRange.Clamp(project.ThumbWd);
    h.ThumbHt = ThumbSizeRange.Clamp(project.ThumbHt);
    h.ThumbStyle = project.ThumbStyle;
    // Effect 7, the default of a new project, is passed on as 99; other numbers go through
    // unchanged.
    h.EffectNo = project.SlideEffect == 7 ? 99 : project.SlideEffect;
    // The builder's switch has the opposite sense: ShowAll on means NoScaled off.
    h.NoScaled = !project.ShowAll;
    frame.ResizeHeader.OverFitPhoto = project.OverFitPhoto;
    h.ColorStage = static_cast<uint32_t>(project.ColorStage);
    // The title font's colour also serves as the header's text colour.
    h.ColorText = static_cast<uint32_t>(font.Color);
    h.ColorShadow = static_cast<uint32_t>(project.ColorShadow);
    h.ColorNumMenu = static_cast<uint32_t>(project.ColorNumMenu);
    h.MusicOn = project.MusicON;
    h.SlidePlayOn = project.AutoPlay;
    // The stored value is a list index: item 2 means 3 seconds and gives 3000 milliseconds.
    h.SlideIntervalTime = std::max(1, project.SlideIntervalTime + 1) * 1000;
    h.ImageSavedInSWF = tov.ImageSavedInSWF;
    h.SoundSavedInSWF = tov.SoundSavedInSWF;
    h.ThumbSeqBtn = tov.ThumbSeqBtn;
    h.VInfoOn = tov.VInfoOn;
    h.FramedThumb = tov.FrameThumb;
    h.ThumbBrightOn = tov.ThumbBrightOn;
    h.ThumbScaleOn = tov.ThumbZoomOn;
    h.ThumbSliderOn = tov.ThumbSliderOn;
    SetMember(h.ImgCTRLSet, SIM_VCTRL, tov.ImgCtrlOn);
    SetMember(h.ImgCTRLSet, SIM_BIGCTRL, tov.BigCtrlOn);
    h.VCTRLPosType = tov.UseVCTRLBot ? TVCTRLPOSTYPE::CVCTR_BOTIMG : TVCTRLPOSTYPE::CVCTRL_UNDERIMG;
    // A whole bit mask is assigned here, so nothing of an earlier value remains; CSN_IMGNUM is set
    // in both cases.
    h.UseNumHeader = tov.UseNumMenu ? (1 << CSN_THUMBNUM) | (1 << CSN_IMGNUM)
                                    : (1 << CSN_THUMBHEAD) | (1 << CSN_IMGNUM) | (1 << CSN_SLIMBOT);
    // Reads h.MusicOn, so it must stay below the line that copies it from the project.
    SetMember(h.VCTRLSet, SVBT_MUSIC, h.MusicOn);
    SetMember(h.VCTRLSet, SVBT_OPEN, tov.LinkToOriginal);
    SetMember(h.VCTRLSet, SVBT_INFO, tov.UseInfoBtn);
}

std::vector<std::string> GiveMusicList(const TMusicList& music, bool useMusic) {
    // With the switch off, the ticks in the list are not looked at.
    return useMusic ? CheckedMusicFiles(music) : std::vector<std::string>{};
}
