#pragma once
// Whether a snapshot of a movie's stage shows something: not one flat colour.
#include <algorithm>
#include <cstdint>
#include <map>

#include "imaging/core/DibBitmap.h"

namespace apptest {

// What a stage shows: sampled on a grid, its commonest colour is taken as the background.
struct TScreenCount {
    size_t Colours = 0;
    double Off = 0;  // share of the samples that differ from the background
};

inline TScreenCount CountScreen(const TDibBitmap& b) {
    std::map<uint32_t, size_t> seen;
    size_t samples = 0;
    for (int y = 0; y < b.Height(); y += 2)
        for (int x = 0; x < b.Width(); x += 2) {
            ++seen[b.PixelColor(x, y)];
            ++samples;
        }
    TScreenCount c;
    if (samples == 0) return c;
    size_t background = 0;
    for (const auto& [colour, n] : seen) background = std::max(background, n);
    c.Colours = seen.size();
    c.Off = double(samples - background) / double(samples);
    return c;
}

// Not one flat colour: enough colours, and enough of the stage away from its background.
inline bool ShowsSomething(const TDibBitmap& b) {
    const TScreenCount c = CountScreen(b);
    return c.Colours >= 24 && c.Off >= 0.03;
}

}  // namespace apptest
