/*
 * Applies the edits stored with a picture record, a crop and a tone text, to a scan in place.
 * PrepareEditedScan is the entry that does both: it crops first, then parses the text into a
 * TPictAdjust and runs its steps in the order the text gives, followed by the on/off effects in a
 * fixed order. Because the crop comes first, the tone steps, and the blur scale taken from the
 * scan width, see the cropped picture.
 */
#include "pictureview/core/AdjustText.h"

#include <algorithm>

#include "base/core/Geometry.h"
#include "base/core/IntParse.h"
#include "imaging/core/BitmapConvert.h"
#include "pictureview/core/BlurEffects.h"
#include "pictureview/core/EdgeEffects.h"
#include "imaging/core/PointEffects.h"

namespace {

// Position counts from 1, and the two hex digits give 0 to 255. The text must reach that position,
// which ParseAdjustText ensures by replacing short texts.
int16_t HexPair(const std::string& text, size_t position) {
    return static_cast<int16_t>(HexToInt(std::string_view(text).substr(position - 1, 2)));
}

int ClampByte(int v) { return std::clamp(v, 0, 255); }

// The values are the digits used in the order part of the text, so renumbering them would change
// how stored texts are read.
enum TAdjustStep { asColour = 1, asContrast, asBrightness, asSaturation, asBlur, asPosterize, asSolarize };

void ApplyAdjustSteps(TBmpScan& scan, TBmpScan& temp, const TPictAdjust& a) {
    // A digit outside 1 to 7 is skipped, and a repeated digit runs its step again on the result so
    // far.
    for (int32_t step : a.Order) {
        switch (step) {
        case asColour: {
            // Zero keeps the channel, 50 doubles it (50 / 50 + 1 = 2) and -50 removes it, as the
            // off flag does.
            double r = a.RedOff ? 0 : a.Red / 50.0 + 1;
            double g = a.GreenOff ? 0 : a.Green / 50.0 + 1;
            double b = a.BlueOff ? 0 : a.Blue / 50.0 + 1;
            if (r != 1 || g != 1 || b != 1) CopyScanAreaColorScaled(scan, scan, r, g, b);
            break;
        }
        case asContrast:
            if (a.Contrast) ContrastScanTo(scan, scan, a.Contrast);
            break;
        case asBrightness:
            if (a.Brightness) BrightnessScanTo(scan, scan, a.Brightness);
            break;
        case asSaturation:
            // The text stores the distance from 255: 55 is passed on as 200, and 0 skips the step.
            if (a.Saturation) SaturationScanTo(scan, scan, ClampByte(255 - a.Saturation));
            break;
        case asBlur:
            // The strength is tied to the reference width: a scan 400 wide with a reference of
            // 1600 gets a scale of 0.25. RefWidth must not be zero; PrepareEditedScan turns away
            // such values.
            if (a.Blur)
                BlurScanScaled(scan, scan, a.Blur,
                               static_cast<long double>(scan.Width) / static_cast<long double>(a.RefWidth));
            break;
        case asPosterize:
            if (a.Posterize) {
                // Factors of 1 make a plain copy, so the step reads from temp while it writes
                // scan.
                CopyScanAreaColorScaled(scan, temp, 1, 1, 1);
                PosterizeScanTo(temp, scan, a.Posterize);
            }
            break;
        case asSolarize:
            if (a.Solarize) {
                CopyScanAreaColorScaled(scan, temp, 1, 1, 1);
                SolarizeScanTo(temp, scan, ClampByte(255 - a.Solarize));
            }
            break;
        default:
            break;
        }
    }
}

void ApplyAdjustFlags(TBmpScan& scan, const TPictAdjust& a) {
    if (a.Invert) InvertScan(scan);
    if (a.Grey) GrayScaleScan(scan);
    if (a.Emboss) EmbossScan(scan);
    if (a.Trace) TraceScan(scan, 1);
}

}  // namespace

void ParseAdjustText(const std::string& given, TPictAdjust& a) {
    // A text that is too short is read as the neutral one, so the fixed positions below exist.
    const std::string text = given.size() < kAdjustTextLength ? std::string(kNeutralAdjustText) : given;
    // Signed values are stored with 128 added: B2 is 178 and gives 50, while 80 gives 0.
    a.Red = static_cast<int16_t>(HexPair(text, 1) - 128);
    a.Green = static_cast<int16_t>(HexPair(text, 3) - 128);
    a.Blue = static_cast<int16_t>(HexPair(text, 5) - 128);
    a.Saturation = HexPair(text, 7);
    a.Solarize = HexPair(text, 9);
    a.Contrast = HexPair(text, 11);
    a.Brightness = static_cast<int16_t>(HexPair(text, 13) - 128);
    a.Posterize = HexPair(text, 15);
    a.Blur = HexPair(text, 17);
    // One bit per switch, from bit 0 up: 18 hex sets bits 3 and 4, which means Invert and Grey.
    int flags = HexPair(text, 19);
    a.RedOff = flags & 1;
    a.GreenOff = (flags >> 1) & 1;
    a.BlueOff = (flags >> 2) & 1;
    a.Invert = (flags >> 3) & 1;
    a.Grey = (flags >> 4) & 1;
    a.Emboss = (flags >> 5) & 1;
    a.Trace = (flags >> 6) & 1;
    for (size_t i = 0; i < a.Order.size(); ++i) a.Order[i] = StrToIntPrefix(std::string_view(text).substr(20 + i, 1));
}

bool ApplyAdjustText(TBmpScan& scan, const std::string& text, int16_t refWidth) {
    // True means no failure, not that pixels changed: a short or neutral text leaves the scan as
    // it is.
    if (text.size() < kAdjustTextLength || text == kNeutralAdjustText) return true;
    TPictAdjust a;
    ParseAdjustText(text, a);
    a.RefWidth = refWidth;
    TBmpScan temp;
    CreateScan(temp, scan.Width, scan.Height, 24);
    // Checked before the first step, so this failure leaves the scan untouched.
    if (!temp.Bitmap) return false;
    ApplyAdjustSteps(scan, temp, a);
    FreeScan(temp);
    ApplyAdjustFlags(scan, a);
    return true;
}

void CropScanByInfo(TBmpScan& scan, const TPictInfo* info) {
    if (!info || !scan.Bitmap || !(info->EditFlags & 8)) return;
    const TRect32& c = info->CropRect;
    if (!(c.Left < c.Right && c.Top < c.Bottom)) return;
    // A crop without the size it refers to cannot be placed.
    if (info->EditWidth == 0 || info->EditHeight == 0) return;
    // The crop is in pixels of the edited size and is scaled to this scan: 100 to 300 of a width
    // of 800 becomes 50 to 150 on a scan 400 wide.
    TRect mapped =
        MapRect(TRect{c.Left, c.Top, c.Right, c.Bottom}, TRect{0, 0, info->EditWidth, info->EditHeight}, scan.Bounds);
    // An album's crop may lie partly or wholly outside the picture: keep the part inside.
    TRect r{std::max(mapped.Left, scan.Bounds.Left), std::max(mapped.Top, scan.Bounds.Top),
            std::min(mapped.Right, scan.Bounds.Right), std::min(mapped.Bottom, scan.Bounds.Bottom)};
    if (r.Left >= r.Right || r.Top >= r.Bottom) return;
    // A crop that covers the whole scan needs no copy.
    if (r.Width() >= scan.Width && r.Height() >= scan.Height) return;
    std::unique_ptr<TDibBitmap> cut = CopyBitmapRectToNew(scan.Bitmap, r);
    if (!cut) return;
    // The scan takes over the cut bitmap, so its width, height and bounds must be read anew after
    // this call.
    AttachScanOwned(scan, std::move(cut));
}

bool PrepareEditedScan(TBmpScan& scan, const TPictInfo* info, int16_t refWidth) {
    if (!scan.Bitmap || refWidth <= 0) return false;
    try {
        RefreshScan(scan);
        CropScanByInfo(scan, info);
        if (scan.Bitmap && info && !info->ToneText.empty()) return ApplyAdjustText(scan, info->ToneText, refWidth);
        return true;
    } catch (...) {
        // An exception may come after the crop or between steps, so on false the caller cannot
        // count on the scan being unchanged.
        return false;
    }
}
