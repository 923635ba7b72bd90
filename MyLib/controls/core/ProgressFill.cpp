/*
 * Turns a progress bar's width, text and position into a plan of columns and pattern shift, then
 * tiles the pattern over the columns that plan marks as filled.
 */
#include "controls/core/ProgressFill.h"

#include <algorithm>

#include "base/core/Numbers.h"

TProgressFill PlanProgressFill(int width, int textLength, int position, int pmin, int pmax, bool stepMode,
                               int busyPhase) {
    TProgressFill f;
    if (textLength > 0) {
        // Text is shown only if more than 64 pixels remain beside it: width 200 with 10 characters
        // gives 70 < 136, so the bar starts at 70 and is 130 wide.
        const int right = textLength * 7;
        if (right < width - 64) {
            f.TextShown = true;
            f.TextRight = right;
            f.BarStart = right;
        }
    }
    f.BarWidth = width - f.BarStart;
    const int b = f.BarWidth;
    if (stepMode) {
        f.Shift = busyPhase;
        f.LastColumn = b - 1;
        return f;
    }
    int fill = 0;
    if (pmin < pmax) {
        const int p = std::clamp(position, pmin, pmax);
        // On that 130-pixel bar, position 50 in 0..100 fills 65. An empty range never reaches this
        // division and stays at 0.
        fill = static_cast<int>(Round(double(b) * (p - pmin) / (pmax - pmin)));
    }
    f.LastColumn = std::min(fill, b - 1);
    f.Shift = fill < b ? fill : b - 1;
    return f;
}

void PaintProgressPattern(TBmpScan& work, const TBmpScan& pattern, const TProgressFill& fill) {
    if (fill.LastColumn <= 0 || !work.Bitmap || !pattern.Bitmap || pattern.Rows.empty()) return;
    const int pw = pattern.Bitmap->Width();
    const int rows = std::min(work.Bitmap->Height(), pattern.Bitmap->Height());
    const int last = std::min(fill.BarStart + fill.LastColumn, work.Bitmap->Width() - 1);
    if (pw <= 0) return;
    for (int row = 0; row < rows; ++row)
        for (int x = std::max(0, fill.BarStart); x <= last; ++x) {
            const long long sx = (static_cast<long long>(fill.Shift) + x) % pw;
            const uint8_t* s = pattern.Pixel24(static_cast<int>(sx < 0 ? sx + pw : sx), row);
            uint8_t* d = work.Pixel24(x, row);
            d[0] = s[0], d[1] = s[1], d[2] = s[2];
        }
}

int StepBusyPhase(int phase, int delta) {
    // Subtracting in 64 bits keeps a large delta from overflowing before the sign is tested.
    const long long p = static_cast<long long>(phase) - delta;
    return p < 0 ? BusyPhaseStart : static_cast<int>(p);
}
