#pragma once
// The progress bar's geometry and its pattern fill, on the bar's work bitmap.
#include "imaging/core/BmpScan.h"

struct TProgressFill {
    int TextRight = 0;  // right edge of the shown text box (0 without text)
    bool TextShown = false;
    int BarStart = 0;
    int BarWidth = 0;    // B
    int LastColumn = 0;  // E: columns BarStart .. BarStart + E are filled when E > 0
    int Shift = 0;       // S: pattern phase
};

// textLength is the length of the text to show (0 for none); each character takes 7 pixels.
TProgressFill PlanProgressFill(int width, int textLength, int position, int pmin, int pmax, bool stepMode,
                               int busyPhase);
// The work pixel (x, row) takes the pattern pixel ((S + x) mod pattern width, row) over the filled columns.
void PaintProgressPattern(TBmpScan& work, const TBmpScan& pattern, const TProgressFill& fill);

// The busy phase moved back by delta; a negative phase wraps to $0FFFFFFF.
int StepBusyPhase(int phase, int delta);
constexpr int BusyPhaseStart = 0x0FFFFFFF;
