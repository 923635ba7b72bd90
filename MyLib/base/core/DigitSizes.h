#pragma once
#include "base/core/Geometry.h"
#include <cstdint>
#include <functional>

// Widths of "0" at font sizes 1..120, then its heights at sizes 1..120.
struct TDigitSizeTable {
    uint16_t Values[240] = {};
    uint16_t Width(int size) const { return Values[size - 1]; }
    uint16_t Height(int size) const { return Values[120 + size - 1]; }
};

// Fills the table by measuring "0" at each size; the canvas side restores its font afterwards.
void MeasureDigitSizes(TDigitSizeTable& table, const std::function<TSize(int fontSize)>& measureZero);
// The first size i in 1..119 with value(i) <= x <= value(i + 1); 120 when there is none.
int FontSizeForHeight(const TDigitSizeTable& table, int h);
int FontSizeForWidth(const TDigitSizeTable& table, int w);
int FontSizeForBox(const TDigitSizeTable& table, int w, int h);
