#pragma once
// One line of an effect list: its record, its text and its application. The lines of a list
// are joined by the character 0x17; a line is "[elapsed ms:]code,values" with hex numbers.
#include <cstdint>
#include <string>

#include "imaging/core/BmpScan.h"
#include "pictureview/core/BlurEffects.h"
#include "pictureview/core/EffectTypes.h"

enum TEftCode : uint16_t {
    eftInitialize = 0,
    eftContrast = 1,
    eftBrightness = 2,
    eftSaturation = 3,
    eftUnsharp = 4,
    eftPosterize = 5,
    eftSolarize = 6,
    eftGaussianBlur = 7,
    eftInvert = 8,
    eftGrayscale = 9,
    eftEmboss = 10,
    eftTrace = 11,
    eftToneCurve = 12,
    eftLevels = 13,
    // Internal: the editor's current knots, without a text.
    eftToneCurveCurrent = 112,
    eftLevelsCurrent = 113
};
inline constexpr uint16_t kLastEftCode = eftLevels;
inline constexpr uint16_t kInternalEftOffset = 100;
// Brightness lines hold the amount plus this.
inline constexpr int kBrightnessBias = 80;

// The tone-curve and levels editors as an effect list reaches them.
class IToneCurveEditor {
public:
    virtual ~IToneCurveEditor() = default;
    virtual void SetKnotAll(const std::string& text) = 0;
    virtual void ApplyToneCurve(const TBmpScan& src, TBmpScan& dst) = 0;
};

class ILevelsEditor {
public:
    virtual ~ILevelsEditor() = default;
    virtual void SetKnotAll(const std::string& text) = 0;
    virtual void ApplyLevels(const TBmpScan& src, TBmpScan& dst) = 0;
    virtual void ShowPicture(const TBmpScan& scan) = 0;
};

struct TEftRec {
    uint16_t Code = eftInitialize;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    std::string Text;
    TUnSharpBuf UnsharpBuf;
    int32_t Elapsed = 0;  // milliseconds
    IToneCurveEditor* ToneCurve = nullptr;
    ILevelsEditor* Levels = nullptr;
    TEffectProgress* Progress = nullptr;
};

// The last value of each effect met while listing a list.
struct TEftStat {
    std::string ToneText, LevelText;
    int16_t Contrast = 0, Saturation = 0, Posterize = 0, Solarize = 0, Gaussian = 0;
    int32_t Brightness = 0;
    int16_t UnsharpStrength = 0, UnsharpRadius = 1;
    uint8_t Invert = 0, Grey = 0, Emboss = 0, Trace = 0;

    void Reset() { *this = TEftStat(); }
};

// The effect's name in the effecter's table: Japanese for language 0, else English.
std::string EftName(uint16_t code, int language);

// Clears the record's code, values, text and time (the editors, the progress bar and the buffer
// stay) and reads one line; a line that cannot work reads as code 0.
void ParseEftText(TEftRec& rec, const std::string& text);
// Empty for code 0, unknown codes and a tone or level line without its text.
std::string EftRecToText(const TEftRec& rec);
// Applies the record from src into dst and stores the time it took. A record that cannot work,
// or whose editor is not attached, is a plain copy and becomes code 0; an internal code becomes
// its public one; the unsharp buffer is kept only by an unsharp record.
void ApplyEftRec(TEftRec& rec, const TBmpScan& src, TBmpScan& dst);
