#pragma once
// Option blocks of the gallery builder: layout styles, control sets, and the two persistent headers.
#include <cstdint>
#include <string>

enum class TSWFStyle : int {
    CSTHUMB_TOP = 0,
    CSTHUMB_BOTTOM = 1,
    CSTHUMB_LEFT = 2,
    CSTHUMB_RIGHT = 3,
    CSTHUMB_BACK = 4,
    CSTHUMB_NONE = 5,
    CSTHUMB_ONLY = 6,
};

// Bit numbers of the controller-bar set (16 bits).
enum TVCtrlBit : int {
    SVBT_MUSIC = 0,
    SVBT_PREV = 1,
    SVBT_NEXT = 2,
    SVBT_PLAY = 3,
    SVBT_RETURN = 4,
    SVBT_POPID = 5,
    SVBT_INFO = 6,
    SVBT_OPEN = 7,
    SVBT_LINK = 8,
};
// Bit numbers of the photo-control set.
enum TImgCtrlBit : int { SIM_VCTRL = 0, SIM_BIGCTRL = 1 };
// Bit numbers of the number-menu set.
enum TNumHeaderBit : int { CSN_THUMBHEAD = 0, CSN_THUMBNUM = 1, CSN_IMGNUM = 2, CSN_SLIMBOT = 3 };

enum class TVCTRLPOSTYPE : int { CVCTRL_UNDERIMG = 0, CVCTR_BOTIMG = 1 };

using TSetVCTRL = uint16_t;
using TSetImgCTRL = uint8_t;
using TSWFNumHeader = uint8_t;

template <class S>
constexpr bool InSet(S set, int bit) {
    return (set >> bit) & 1;
}
template <class S>
constexpr void Include(S& set, int bit) {
    set = static_cast<S>(set | (1u << bit));
}
template <class S>
constexpr void Exclude(S& set, int bit) {
    set = static_cast<S>(set & ~(1u << bit));
}

// Colours are 0x00BBGGRR like the settings' colour values (red in the lowest byte).
constexpr uint32_t RGBColor(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (uint32_t(b) << 16); }

class TResizeHeader {
public:
    bool OverFitPhoto = false;
    bool OverFitThumb = true;
    uint8_t Quality = 90;
    bool ThumbEnabled = true;
    void Assign(const TResizeHeader& source) { *this = source; }
};

class TFlashHeader {
public:
    bool NoScaled = false;
    std::string BaseURL;
    std::string MusicLib = "music/";
    int MusicNum = 0;
    int ImgNum = 0;
    int ThumbStyle = 4;
    int EffectNo = 99;
    int SlideIntervalTime = 3000;
    bool SlidePlayOn = false;
    bool ImageSavedInSWF = false;
    bool SoundSavedInSWF = false;
    bool MusicOn = false;
    bool SoundOn = false;
    uint32_t ColorStage = 0;
    uint32_t ColorThumb = 0;
    uint32_t ColorSliderBase = RGBColor(40, 40, 40);
    uint32_t ColorSliderBar = 0xFFFFFF;
    uint32_t ColorSliderKnob = RGBColor(0, 50, 50);
    uint32_t ColorFrame = RGBColor(248, 249, 251);
    uint32_t ColorText = 0xFFFFFF;
    uint32_t ColorNumText = 0xFFFFFF;
    uint32_t ColorNumMenu = 0;
    uint32_t ColorShadow = 0;
    uint8_t AlphaNumMenu = 255;
    bool UseStageColorInThumb = false;
    int PhotoWd = 640, PhotoHt = 480;
    int ThumbWd = 120, ThumbHt = 85;
    bool CellAutoAdjust = true;
    int CellWd = 130, CellHt = 90;
    int COLNUM = 3, ROWNUM = 4;
    bool FramedThumb = true;
    TSetImgCTRL ImgCTRLSet = (1 << SIM_VCTRL) | (1 << SIM_BIGCTRL);
    TSetVCTRL VCTRLSet = 511;
    TVCTRLPOSTYPE VCTRLPosType = TVCTRLPOSTYPE::CVCTR_BOTIMG;
    TSWFNumHeader UseNumHeader = (1 << CSN_THUMBNUM) | (1 << CSN_IMGNUM);
    bool ThumbBrightOn = false;
    bool ThumbScaleOn = true;
    std::string SWFTitle = "Photo Gallery";
    bool SWFTitleOn = true;
    bool UseCodePage = true;
    bool ThumbSeqBtn = false;
    bool VInfoOn = true;
    bool ThumbSliderOn = true;
    // Not published: each build overwrites them.
    int MenuWd = 20;
    int MenuMaskedWd = 80;

    const std::string& ImageFolder() const { return FImageFolder; }
    const std::string& CacheFolder() const { return FCacheFolder; }
    // Stored with a trailing "/" and created with its parents; an empty value is kept as it is.
    void SetImageFolder(const std::string& folder);
    void SetCacheFolder(const std::string& folder);

    // Copies everything but the cell size and its switch, the number-menu colours and the menu widths.
    void Assign(const TFlashHeader& source);

private:
    std::string FImageFolder;
    std::string FCacheFolder;
};

// A font as the options keep it.
struct TFrameFont {
    std::string Name;
    int Size = 12;
    bool Bold = false;
    bool Italic = false;
    uint32_t Color = 0;
};

// Ranges the settings dialogs and the theme page allow. Numbers read from a .pref or the settings are
// clamped to them before anything is computed from them, so a shared file cannot overflow the layout.
struct TOptionRange {
    int Min, Max;
    constexpr int Clamp(int v) const { return v < Min ? Min : v > Max ? Max : v; }
};
inline constexpr TOptionRange ColRowRange{1, 50};        // ROWNUM, COLNUM
inline constexpr TOptionRange PhotoSizeRange{64, 3000};  // PhotoWd, PhotoHt
inline constexpr TOptionRange ThumbSizeRange{20, 320};   // ThumbWd, ThumbHt
inline constexpr TOptionRange FrameRateRange{10, 60};    // FrameRate
inline constexpr TOptionRange QualityRange{10, 100};     // ImageQuality, ThemeQuality
inline constexpr TOptionRange FadeSpeedRange{10, 40};    // FadeSpeed
inline constexpr TOptionRange SlideIntervalRange{0, 9};  // SlideIntervalTime, the item of 1 to 10 seconds
inline constexpr TOptionRange SlideEffectRange{0, 7};    // SlideEffect
inline constexpr TOptionRange ThumbStyleRange{0, 5};     // ThumbStyle
// Longest movie title kept, in characters.
inline constexpr size_t MaxTitleLength = 256;

// The title cut to MaxTitleLength characters (never inside a UTF-8 sequence).
std::string ClampTitle(const std::string& title);
