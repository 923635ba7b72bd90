/*
 * Records the measured size of "0" per font size, then searches that table for the font size that
 * fits a given width, height or both.
 */
#include "base/core/DigitSizes.h"
#include <algorithm>

void MeasureDigitSizes(TDigitSizeTable& table, const std::function<TSize(int fontSize)>& measureZero) {
    for (int size = 1; size <= 120; ++size) {
        TSize s = measureZero(size);
        table.Values[size - 1] = static_cast<uint16_t>(std::clamp<int32_t>(s.cx, 0, 65535));
        table.Values[120 + size - 1] = static_cast<uint16_t>(std::clamp<int32_t>(s.cy, 0, 65535));
    }
}

namespace {
// base picks the half of the table: 0 for widths, 120 for heights. With values 5, 6, 6 at sizes 1
// to 3, x = 6 already matches at size 1.
int FirstSize(const TDigitSizeTable& t, int base, int x) {
    for (int i = 1; i <= 119; ++i)
        if (t.Values[base + i - 1] <= x && x <= t.Values[base + i]) return i;
    return 120;
}
}  // namespace

int FontSizeForHeight(const TDigitSizeTable& table, int h) { return FirstSize(table, 120, h); }
int FontSizeForWidth(const TDigitSizeTable& table, int w) { return FirstSize(table, 0, w); }
int FontSizeForBox(const TDigitSizeTable& table, int w, int h) {
    // The smaller size wins, so the tighter dimension decides.
    return std::min(FontSizeForWidth(table, w), FontSizeForHeight(table, h));
}
