/*
 * Turns effect lines into records and back, and runs a record from one scan into another.
 * ParseEftText reduces a line with unusable values to code 0. ApplyEftRec checks again through
 * CanWork, because the editor pointers are no part of the text and must be attached by the caller
 * before a curve or levels record is applied. The elapsed time is read from a line and measured
 * anew on applying, but EftRecToText does not write it.
 */
#include "pictureview/core/EffectList.h"

#include <array>
#include <chrono>

#include "base/core/Format.h"
#include "base/core/IntParse.h"
#include "base/core/TextUtils.h"
#include "pictureview/core/EdgeEffects.h"
#include "imaging/core/PointEffects.h"

namespace {

struct TEftNames {
    const char* Japanese;
    const char* English;
};

// Indexed by effect code, so the order must follow TEftCode. A code added without a name here
// would leave null pointers for EftName to turn into strings.
constexpr std::array<TEftNames, kLastEftCode + 1> kEftNames = {{
    {"元に戻す", "Initialize"},
    {"コントラスト", "Contrast"},
    {"明るさ", "Brightness"},
    {"彩度", "Saturation"},
    {"アンシャープマスク", "Unsharp mask"},
    {"ポスター化", "Posterize"},
    {"ソラライズ", "Solarize"},
    {"ぼかし", "Gaussian Blur"},
    {"反転", "Invert"},
    {"グレースケール化", "Grayscaled"},
    {"エンボス", "Emboss"},
    {"輪郭抽出", "Trace"},
    {"トーンカーブ", "ToneCurve"},
    {"レベル補正", "Adjust Level"},
}};

// Codes whose one value must not be 0.
bool TakesOneValue(uint16_t code) {
    switch (code) {
    case eftContrast:
    case eftBrightness:
    case eftSaturation:
    case eftPosterize:
    case eftSolarize:
    case eftGaussianBlur:
        return true;
    default:
        return false;
    }
}

bool CanWork(const TEftRec& rec) {
    if (TakesOneValue(rec.Code)) return rec.Value1 != 0;
    switch (rec.Code) {
    case eftUnsharp:
        return rec.Value1 != 0 && rec.Value2 != 0;
    case eftToneCurve:
    case eftToneCurveCurrent:
        return rec.ToneCurve != nullptr;
    case eftLevels:
    case eftLevelsCurrent:
        return rec.Levels != nullptr;
    default:
        return true;
    }
}

}  // namespace

std::string EftName(uint16_t code, int language) {
    // The internal codes 112 and 113 lie above the limit and also get an empty name.
    if (code > kLastEftCode) return {};
    return language == 0 ? kEftNames[code].Japanese : kEftNames[code].English;
}

void ParseEftText(TEftRec& rec, const std::string& text) {
    rec.Code = eftInitialize;
    rec.Value1 = rec.Value2 = 0;
    rec.Text.clear();
    rec.Elapsed = 0;
    const std::vector<std::string> pieces = SplitToList(text, ",");
    std::string time, code;
    int32_t value = 0;
    // For "12:2,5a" the first piece splits into time 12 and code 2, and the value 5a is 90, a
    // brightness of 10 once the bias is taken off.
    if (SplitAtLastDelimiter(pieces[0], ":", time, code)) {
        rec.Elapsed = StrToIntPrefix(time);
        value = HexToInt(code);
    } else {
        value = HexToInt(pieces[0]);
    }
    // The range is checked before narrowing to 16 bits, otherwise 10002 hex would pass as code 2.
    // The internal codes cannot be reached from a text either.
    rec.Code = value < 0 || value > kLastEftCode ? uint16_t(eftInitialize) : static_cast<uint16_t>(value);
    auto piece = [&pieces](size_t i) -> const std::string* { return i < pieces.size() ? &pieces[i] : nullptr; };
    auto hex = [&piece](size_t i) { return piece(i) ? HexToInt(*piece(i)) : 0; };
    switch (rec.Code) {
    case eftBrightness:
        // Without the test an absent value would become -80 and pass the check for 0 below.
        if (piece(1)) rec.Value1 = HexToInt(*piece(1)) - kBrightnessBias;
        break;
    case eftUnsharp:
        rec.Value1 = hex(1);
        rec.Value2 = hex(2);
        break;
    case eftToneCurve:
    case eftLevels:
        if (piece(1)) rec.Text = *piece(1);
        break;
    default:
        if (TakesOneValue(rec.Code)) rec.Value1 = hex(1);
        break;
    }
    // The editors may not be attached yet, so a curve or levels line is judged by its text and not
    // through CanWork.
    bool missing = (TakesOneValue(rec.Code) && rec.Value1 == 0) ||
        (rec.Code == eftUnsharp && (rec.Value1 == 0 || rec.Value2 == 0)) ||
        ((rec.Code == eftToneCurve || rec.Code == eftLevels) && rec.Text.empty());
    if (missing) rec.Code = eftInitialize;
}

std::string EftRecToText(const TEftRec& rec) {
    switch (rec.Code) {
    case eftInitialize:
        return {};
    case eftBrightness:
        // The bias keeps amounts down to -80 free of a sign: -30 is written as 50, which gives
        // "2,32".
        return DFormat("%x,%x", rec.Code, rec.Value1 + kBrightnessBias);
    case eftUnsharp:
        return DFormat("%x,%x,%x", rec.Code, rec.Value1, rec.Value2);
    case eftInvert:
    case eftGrayscale:
    case eftEmboss:
    case eftTrace:
        return DFormat("%x", rec.Code);
    case eftToneCurve:
    case eftLevels:
        return rec.Text.empty() ? std::string() : DFormat("%x,%s", rec.Code, rec.Text);
    default:
        // Contrast, saturation, posterize, solarize and blur end here with their single value;
        // internal codes give an empty text.
        return rec.Code > kLastEftCode ? std::string() : DFormat("%x,%x", rec.Code, rec.Value1);
    }
}

void ApplyEftRec(TEftRec& rec, const TBmpScan& src, TBmpScan& dst) {
    const auto start = std::chrono::steady_clock::now();
    if (!CanWork(rec)) {
        CopyScanBitmap(src, dst);
        // Code 0 keeps the switch below away from a null editor pointer.
        rec.Code = eftInitialize;
    }
    switch (rec.Code) {
    case eftInitialize:
        CopyScanBitmap(src, dst);
        break;
    case eftContrast:
        ContrastScanTo(src, dst, rec.Value1);
        break;
    case eftBrightness:
        BrightnessScanTo(src, dst, rec.Value1);
        break;
    case eftSaturation:
        SaturationScanTo(src, dst, rec.Value1);
        break;
    case eftUnsharp:
        UnsharpScanTo(src, dst, rec.UnsharpBuf, rec.Value1, static_cast<long double>(rec.Value2) / 5, rec.Progress);
        break;
    case eftPosterize:
        PosterizeScanTo(src, dst, rec.Value1);
        break;
    case eftSolarize:
        SolarizeScanTo(src, dst, rec.Value1);
        break;
    case eftGaussianBlur:
        // The radius is held in half steps, so 3 means 1.5.
        GaussianBlurScanTo(src, dst, rec.Progress, rec.Value1 / 2.0);
        break;
    case eftInvert:
        InvertScan(dst);
        break;
    case eftGrayscale:
        GrayScaleScanTo(src, dst);
        break;
    case eftEmboss:
        EmbossScanTo(src, dst);
        break;
    case eftTrace:
        TraceScanLines(src, dst);
        break;
    case eftToneCurve:
        // The editor keeps these knots afterwards; the internal codes skip this step and use the
        // knots it already has.
        rec.ToneCurve->SetKnotAll(rec.Text);
        rec.ToneCurve->ApplyToneCurve(src, dst);
        break;
    case eftLevels:
        rec.Levels->SetKnotAll(rec.Text);
        rec.Levels->ApplyLevels(src, dst);
        break;
    case eftToneCurveCurrent:
        rec.ToneCurve->ApplyToneCurve(src, dst);
        break;
    case eftLevelsCurrent:
        rec.Levels->ApplyLevels(src, dst);
        rec.Levels->ShowPicture(src);
        break;
    default:
        break;
    }
    rec.Elapsed = static_cast<int32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    // Must follow the switch, which needs the internal code to choose its branch: 112 becomes 12
    // here.
    if (rec.Code >= kInternalEftOffset) rec.Code = static_cast<uint16_t>(rec.Code - kInternalEftOffset);
    // An unsharp record that was reduced to code 0 above loses its buffer here too.
    if (rec.Code != eftUnsharp) {
        FreeScan(rec.UnsharpBuf.Scan);
        rec.UnsharpBuf.Radius = 0;
    }
}
