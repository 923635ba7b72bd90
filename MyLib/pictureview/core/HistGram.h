#pragma once
// The histogram of a 24-bit picture: the counts of its levels and their bar charts.
#include <array>
#include <cstdint>
#include <memory>

#include "imaging/core/BmpScan.h"
#include "imaging/core/Colors.h"
#include "pictureview/core/EffectTypes.h"

using THistCounts = std::array<uint32_t, 256>;

struct THistGram {
    int32_t Kind = CHT_NONE;  // the layout last drawn
    THistCounts Red{}, Green{}, Blue{};
    THistCounts Sum{};  // red + green + blue per level
    // Highest counts of levels 5..250.
    uint32_t RedPeak = 0, GreenPeak = 0, BluePeak = 0;
    uint32_t ColorPeak = 0;  // the largest of the three
    uint32_t SumPeak = 0;
    TBmpScan Bitmap;  // the drawn chart
    TRect LayoutRect;
    uint8_t Spare = 0;
    uint8_t ClipPeaks = 0;  // 0 in every histogram the program makes
    TColor Background = clBlack;
    TColor BarColor = clWhite;
};

// Draws the shared rectangle drop shadow around a rectangle of a picture (the skinned controls
// fill it in).
class IRectShadowPainter {
public:
    virtual ~IRectShadowPainter() = default;
    virtual void DrawRectShadow(TBmpScan& target, const TRect& rect) = 0;
};

std::unique_ptr<THistGram> NewHistGram();
void FreeHistGram(std::unique_ptr<THistGram>& hist);

// Counts the work area (clipped to the bitmap) and finds the peaks.
void CountHistogram(const TBmpScan& scan, THistGram& hist);

// One chart of 256 x rect height scaled into rect: a bar per level, Round(count x (H - 10) /
// peak) high (the count itself for a peak of 0) and at most H - 10, over a 10-pixel strip that
// runs from black to the bar colour.
void DrawHistChannel(const THistCounts& counts, TColor barColor, TBmpScan& target, const TRect& rect, uint32_t peak,
                     TColor background);

// Counts the picture when there is no histogram yet and draws the layout into its bitmap, panels
// of width x height side by side (one below the other when vertical). Off frees the histogram
// and gives false; so does an error.
bool UpdateHistGram(std::unique_ptr<THistGram>& hist, const TBmpScan& scan, bool on, TColor barColor, TColor background,
                    bool vertical, int height, int width, THistGramType kind);
bool UpdateHistGramWhite(std::unique_ptr<THistGram>& hist, const TBmpScan& scan, bool on, bool vertical, int height,
                         int width, THistGramType kind);

// Lays the drawn chart over a corner of rect (the picture on the target), blended at level 80
// with a drop shadow; nothing when it would come within 8 pixels of rect's edges.
void DrawHistOverlay(const THistGram& hist, TBmpScan& target, const TRect& rect, THistAtWhere where, TPoint margin,
                     IRectShadowPainter* shadow);

// 0: 120 x 80, 1: 180 x 120, 2: 256 x 120; any other index as 1.
void HistSizeByIndex(int index, int& width, int& height);
