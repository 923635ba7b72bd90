#pragma once
// Dashed outlines: a shape's record list redrawn as dashes and gaps.
#include <cstdint>
#include <vector>

#include "swf/ShapeRecords.h"

// A dash pattern: dash and gap lengths in pixels, taken in turn, starting with a dash.
class TFlashLineStyle {
public:
    uint8_t Count() const { return uint8_t(FItems.size()); }
    uint8_t operator[](size_t i) const { return FItems.at(i); }
    void Add(uint8_t length) {
        if (FItems.size() < 255) FItems.push_back(length);
    }
    void Clear() { FItems.clear(); }

private:
    std::vector<uint8_t> FItems;
};

struct TDashStyles {
    uint16_t Dash = 0;  // 1-based line style of the dashes
    uint16_t Gap = 0;   // 1-based line style of drawn gaps; 0 leaves the gaps transparent
};

// Writes the outline of source into out as dashes and gaps of the pattern (pixels of 20 twips);
// with fillFirst the figure comes first with its line styles cleared, so the fill stays whole.
// A pattern without any length draws the outline solid.
void MakeDashedOutline(const TSWFShapeRecordList& source, const TFlashLineStyle& pattern, const TDashStyles& styles,
                       bool fillFirst, TSWFShapeRecordList& out);

// True when the figure's last point is the point its last path started from.
bool PathIsClosed(const TSWFShapeRecordList& records);
