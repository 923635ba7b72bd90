#pragma once
// The colour history of the colour box: most recent first, at most MaxEntries
// colours (the oldest go), kept in a text file of one lower-case colour text a
// line; and the swatch grid the box lays it out in.
#include <string>
#include <vector>

#include "base/core/Geometry.h"
#include "imaging/core/Colors.h"

class TColorHistory {
public:
    static constexpr size_t MaxEntries = 256;

    const std::vector<TColor>& Colors() const { return FColors; }
    // Puts the colour first and removes every other entry equal to it.
    void Add(TColor color);
    // Removes the last entry equal to the colour.
    void Remove(TColor color);
    void Clear() { FColors.clear(); }
    // False and nothing changed when the file cannot be read.
    bool Load(const std::string& fileName);
    bool Save(const std::string& fileName) const;

private:
    std::vector<TColor> FColors;
};

// The swatch grid: 16-pixel pitch, 17-pixel swatches, centred in the control.
struct TSwatchGrid {
    static constexpr int Pitch = 16;
    TRect Grid;
    int Columns = 1;
    TSwatchGrid(int width, int height, int rows, int columns);
    TRect SwatchRect(int index) const;
    // The swatch index under a point, or -1 outside the grid or past the end of
    // `count` entries.
    int IndexAt(int x, int y, size_t count) const;
};
