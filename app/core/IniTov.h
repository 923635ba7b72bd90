#pragma once
// The program-wide settings record and the project settings record. The member initialisers are
// the defaults of the settings file and of a .pref file; the few defaults known only at run time
// (the user's language, the credit texts, folders) are filled in by TTovSettings.
#include <cstdint>
#include <string>

#include "imaging/core/Colors.h"

inline constexpr const char* kStdFontAttr = "20|0|FFFFFF|ＭＳ Ｐゴシック";
inline constexpr const char* kStdTitle = "Photo Gallery";
inline constexpr const char* kDefaultThemeFile = "White_ThumbPhoto.jpg";
inline constexpr const char* kDefaultSWFFile = "flash.swf";

class TIniTov {
public:
    uint16_t Version = 1;
    uint8_t Language = 1;  // 0 Japanese, any other value English
    bool Debug = false;
    bool FirstSession = true;
    bool FAutoSavePrj = true;
    bool FCheckUpdate = true;
    bool FClearCache = false;
    bool FEnableSubFolderImage = true;
    uint8_t ThumbCaption = 7;  // bit 0 file name, bit 1 date, bit 2 picture size
    bool PathsOpened = false;  // not stored
    bool FNoSecurityPopup = true;
    bool FComSetByPrj = false;
    bool FComSetByTheme = false;
    std::string StdFontAttr = kStdFontAttr;
    std::string StdTitle = kStdTitle;
    int32_t PreReadLimit = 0;  // not stored; no limit
    int32_t FLastPhotoCt = 0;
    std::string FRatioStr = "0";
    TColor BgColor = clWhite;

    // The common movie options (section "ComPref").
    bool ThumbBrightOn = true;
    bool ThumbZoomOn = true;
    bool UseNumMenu = true;
    bool ThinLine = false;
    bool UseVCTRLBot = false;
    bool FrameThumb = true;
    bool ThumbOnTop = false;
    bool LinkToOriginal = false;
    bool SoundSavedInSWF = true;
    bool ImageSavedInSWF = true;
    bool UseInfoBtn = true;
    bool VInfoOn = true;
    bool ThumbSeqBtn = false;
    bool ThumbSliderOn = true;
    bool FileNameOnCmt = true;
    bool ImgCtrlOn = true;
    bool BigCtrlOn = true;

    int32_t ImageQuality = 60;
    int32_t ThemeQuality = 60;
    int32_t ThemeImgWd = 600;
    int32_t ThemeImgHt = 450;
    std::string ThemeFile;  // empty means kDefaultThemeFile
    bool ResizeMkTheme = true;
    uint8_t PBaseBarType = 7;
    std::string PickImage;
    std::string Music;  // indices of the checked music, joined by the list separator
    int32_t FrameRate = 30;
    bool CreditOn = true;
    std::string Credit;
    std::string CreditURL;
    bool ProtectOn = false;
    bool FlashPlugInOK = false;
    // Never the password itself: its crypt text (see ProtectPassword.h), or empty.
    std::string ProtectPasswd;

    bool operator==(const TIniTov&) const = default;
};

class TIniProject {
public:
    std::string SWFFile = kDefaultSWFFile;
    std::string SWFDir;
    uint16_t SWFStyleById = 4;
    uint16_t COLNUM = 4;
    uint16_t ROWNUM = 3;
    uint16_t PhotoWd = 640, PhotoHt = 480;
    uint16_t ThumbWd = 160, ThumbHt = 120;
    uint16_t FadeSpeed = 10;
    std::string PrjThemeFile = kDefaultThemeFile;
    std::string FlashTitle = kStdTitle;
    std::string TitleFontAttr = kStdFontAttr;
    std::string Description;
    bool FlashTitleOn = true;
    TColor ColorStage = clWhite;
    TColor ColorShadow = clBlack;
    TColor ColorNumMenu = clBlack;
    uint16_t SlideEffect = 7;
    uint16_t ThumbStyle = 5;
    uint16_t SlideIntervalTime = 2;  // item i means i+1 seconds
    bool AutoPlay = false;
    bool MusicON = true;
    bool ShowAll = true;
    bool OverFitPhoto = false;

    bool operator==(const TIniProject&) const = default;
};
