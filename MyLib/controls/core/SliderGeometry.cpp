/*
 * Maps a slider's value to a pixel on its track and back, and keeps a sorted list of marked value
 * ranges. SetTrack supplies the length and margins that both conversions and the drag methods rely
 * on. DragValue and PageStepToward only propose a value, which may lie outside the range;
 * SetPosition clamps and stores it. The marked ranges are held apart from the slider's own state
 * and can be written as hex text and read back.
 */
#include "controls/core/SliderGeometry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "base/core/Format.h"
#include "base/core/Numbers.h"
#include "base/core/TextUtils.h"

void TSliderGeometry::SetMin(int value) {
    FMin = value;
    // A bound that meets or passes the other one pushes it along: Min 120 with Max 100 gives Max
    // 121.
    if (FMin >= FMax) FMax = FMin + 1;
    if (FPosition < FMin) FPosition = FMin;
}

void TSliderGeometry::SetMax(int value) {
    FMax = value;
    if (FMin >= FMax) FMin = FMax - 1;
    if (FPosition > FMax) FPosition = FMax;
}

bool TSliderGeometry::SetPosition(int value) {
    value = std::max(FMin, std::min(value, FMax));
    if (value == FPosition) return false;
    FPosition = value;
    return true;
}

void TSliderGeometry::SetTrack(int length, int startMargin, int endMargin) {
    FTrackLength = length, FStartMargin = startMargin, FEndMargin = endMargin;
}

// With the default range and track, value 50 lies at 10 + 60 * 50 / 100 = 40. The product is taken
// in 64 bits so that a long track with a wide range does not overflow.
int TSliderGeometry::ValueToPixel(int value) const {
    const int span = FMax - FMin;
    if (span <= 0) return FStartMargin;
    return FStartMargin +
        static_cast<int>(static_cast<int64_t>(FTrackLength - FStartMargin - FEndMargin) * (value - FMin) / span);
}

int TSliderGeometry::PixelToValue(int pixel) const {
    const int usable = FTrackLength - FStartMargin - FEndMargin;
    if (usable <= 0) return FMin;
    const double r = static_cast<double>(FMax - FMin) / usable;
    return FMin + static_cast<int>(Round((pixel - FStartMargin) * r));
}

bool TSliderGeometry::OneStep(bool accurateMove) const {
    const int usable = FTrackLength - FStartMargin - FEndMargin;
    return accurateMove && usable > 0 && static_cast<double>(FMax - FMin) / usable > 1;
}

// In one-step mode a move of one pixel shifts the position by one value, 0 or 2 pixels keep it,
// and larger moves jump to the value under the pointer.
int TSliderGeometry::DragValue(int pixel, int d, bool oneStep) const {
    if (!oneStep || std::abs(d) > 2) return PixelToValue(pixel);
    if (d == 1) return std::min(FPosition + 1, FMax);
    if (d == -1) return std::max(FPosition - 1, FMin);
    return FPosition;
}

int TSliderGeometry::PageStepToward(int pixel, int largeChange) const {
    const int under = PixelToValue(pixel);
    // A target nearer than one page is hit exactly: from 50 with a page of 20, a pointer over 60
    // gives 60, over 90 gives 70.
    if (under != FPosition && std::abs(under - FPosition) < largeChange) return under;
    return under > FPosition ? FPosition + largeChange : FPosition - largeChange;
}

void TSliderRanges::Add(int start, int end) {
    if (start > end) std::swap(start, end);
    std::vector<TRange> kept;
    for (const TRange& r : FRanges) {
        // Both ends belong to a range, so 1-5 and 5-8 merge while 1-5 and 6-8 stay apart.
        if (r.second < start || r.first > end) {
            kept.push_back(r);
        } else {
            start = std::min(start, r.first);
            end = std::max(end, r.second);
        }
    }
    kept.emplace_back(start, end);
    std::sort(kept.begin(), kept.end());
    FRanges = std::move(kept);
}

bool TSliderRanges::RemoveAt(int value) {
    for (auto it = FRanges.begin(); it != FRanges.end(); ++it)
        if (it->first <= value && value <= it->second) {
            FRanges.erase(it);
            return true;
        }
    return false;
}

int TSliderRanges::NeighbourStart(int position, int step) const {
    if (step > 0) {
        for (const TRange& r : FRanges)
            if (r.first > position) return r.first;
    } else {
        // From within a range this finds that range's own start, unless the position is already on
        // it.
        for (auto it = FRanges.rbegin(); it != FRanges.rend(); ++it)
            if (it->first < position) return it->first;
    }
    return position;
}

std::string TSliderRanges::SelectStr(int min, int max) const {
    std::string s = DFormat("%X,%X|", min, max);
    for (const TRange& r : FRanges) s += DFormat("%X,%X|", r.first, r.second);
    return s;
}

namespace {
// Takes at most 8 digits and goes through uint32_t, so FFFFFFFF reads as -1. The test of the first
// character rejects the blanks and signs strtoul would accept. On failure value is left alone.
bool ReadHex(const std::string& text, int& value) {
    if (text.empty() || text.size() > 8) return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 16);
    if (*end || !std::isxdigit(static_cast<unsigned char>(text[0]))) return false;
    value = static_cast<int>(static_cast<uint32_t>(v));
    return true;
}
}  // namespace

void TSliderRanges::ReadSelectStr(const std::string& text, int& min, int& max) {
    FRanges.clear();
    bool first = true;
    for (const std::string& piece : SplitToList(text, "|")) {
        if (piece.empty()) continue;
        const auto comma = piece.find(',');
        int a = 0, b = 0;
        const bool valid = comma != std::string::npos && ReadHex(piece.substr(0, comma), a) &&
            ReadHex(piece.substr(comma + 1), b) && a < b;
        if (first) {
            // The first non-empty piece is spent on min and max even when it is malformed; the
            // caller's values then stay.
            first = false;
            if (valid) min = a, max = b;
            continue;
        }
        if (valid) Add(a, b);
    }
}
