#pragma once
// The 27-character adjustment text of a picture's tone settings, the crop by a picture record,
// and the two applied together to a loaded picture.
#include <array>
#include <cstdint>
#include <string>

#include "imaging/core/BmpScan.h"
#include "pictinfo/core/PictInfo.h"

struct TPictAdjust {
    int16_t Red = 0, Green = 0, Blue = 0;  // -128..127
    int16_t Contrast = 0;
    int16_t Brightness = 0;  // -128..127
    int16_t Saturation = 0;
    int16_t Posterize = 0;
    int16_t Solarize = 0;
    int16_t Blur = 0;
    int16_t RefWidth = 0;  // width of the picture the settings were made on
    uint8_t Invert = 0, Grey = 0, Emboss = 0, Trace = 0;
    uint8_t RedOff = 0, GreenOff = 0, BlueOff = 0;
    std::array<int32_t, 7> Order{};  // step numbers in the order they run
};

// All offsets 0, no flags, steps 1 to 7.
inline constexpr const char* kNeutralAdjustText = "808080000000800000001234567";
inline constexpr size_t kAdjustTextLength = 27;

// A text shorter than 27 characters reads as the neutral text; bad hex digits read as far as they go.
void ParseAdjustText(const std::string& text, TPictAdjust& adjust);
// True when applied or nothing to do; false (the picture unchanged) when no work copy can be made.
// Texts of 26 characters or fewer change nothing.
bool ApplyAdjustText(TBmpScan& scan, const std::string& text, int16_t refWidth);

// Cuts the picture to the record's crop when the crop is on: CropRect in EditWidth x EditHeight
// coordinates, mapped onto the picture and clipped to it. A crop that keeps the whole picture
// leaves the bitmap as it is; otherwise the scan owns the cut bitmap.
void CropScanByInfo(TBmpScan& scan, const TPictInfo* info);
// Re-attach, crop, adjust by the record's ToneText; false without a bitmap, for refWidth <= 0 or on an error.
bool PrepareEditedScan(TBmpScan& scan, const TPictInfo* info, int16_t refWidth);
