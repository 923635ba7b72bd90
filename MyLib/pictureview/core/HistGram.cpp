/*
 * Counts how often each level of a 24-bit picture occurs and turns the counts into bar charts,
 * kept as a bitmap inside the histogram. UpdateHistGram drives the work: it counts once through
 * CountHistogram, then draws each panel of the chosen layout with DrawHistChannel, scaled by the
 * peaks found while counting. The counts outlive a redraw, so a changed picture needs the
 * histogram freed first. DrawHistOverlay later blends the finished bitmap onto another picture and
 * counts nothing itself.
 */
#include "pictureview/core/HistGram.h"

#include <algorithm>
#include <cstring>

#include "base/core/Numbers.h"
#include "imaging/core/Resample.h"

namespace {

// Levels 0 to 4 and 251 to 255 do not set the scale, so a large area of pure black or white cannot
// flatten the other bars. Their own bars are still drawn, cut at full height. That leaves 246
// levels for the mean.
constexpr int kFirstPeakLevel = 5, kLastPeakLevel = 250;
constexpr int kPeakLevels = kLastPeakLevel - kFirstPeakLevel + 1;
constexpr int kStripHeight = 10;
constexpr int kOverlayLevel = 80;
constexpr int kOverlayInset = 8;

// The red component sits in the low byte, so 0x0000FF is red and 0xFF0000 blue.
constexpr TColor kRedBar = 0x0000FF, kGreenBar = 0x008000, kBlueBar = 0xFF0000;
constexpr TColor kGreyBar = 0x808080;

struct TPeakMean {
    uint32_t Peak = 0;
    uint64_t Mean = 0;
};

TPeakMean PeakOf(const THistCounts& c) {
    TPeakMean r;
    uint64_t sum = 0;
    for (int i = kFirstPeakLevel; i <= kLastPeakLevel; ++i) {
        r.Peak = std::max(r.Peak, c[static_cast<size_t>(i)]);
        sum += c[static_cast<size_t>(i)];
    }
    r.Mean = sum / kPeakLevels;
    return r;
}

// Fills the whole bitmap through its rows, whatever work area the scan has.
void FillScan(TBmpScan& s, TColor color) {
    uint8_t px[3];
    ColorToPixel24(color, px);
    for (uint8_t* row : s.Rows)
        for (int x = 0; x < s.Bitmap->Width(); ++x) std::memcpy(row + 3 * x, px, 3);
}

// Points outside the bitmap are dropped. DrawHistChannel relies on this: its strip lines start at
// y = H, one row below the chart, and a chart under 10 rows high gives negative rows.
void SetPixel(TBmpScan& s, int x, int y, const uint8_t px[3]) {
    if (x < 0 || y < 0 || x >= s.Bitmap->Width() || y >= static_cast<int>(s.Rows.size())) return;
    std::memcpy(s.Pixel24(x, y), px, 3);
}

int PanelCount(THistGramType kind) { return kind == CHT_RGB ? 3 : kind == CHT_ALL ? 4 : 1; }

}  // namespace

std::unique_ptr<THistGram> NewHistGram() { return std::make_unique<THistGram>(); }

void FreeHistGram(std::unique_ptr<THistGram>& hist) { hist.reset(); }

void CountHistogram(const TBmpScan& scan, THistGram& h) {
    h.Red.fill(0);
    h.Green.fill(0);
    h.Blue.fill(0);
    h.Sum.fill(0);
    // Without a bitmap the counts stay zero, and the peaks below come out as 0.
    if (scan.Bitmap) {
        const int x0 = std::max(scan.X, 0), x1 = std::min(scan.X + scan.Width - 1, scan.Bitmap->Width() - 1);
        const int y0 = std::max(scan.Y, 0),
                  y1 = std::min(scan.Y + scan.Height - 1, static_cast<int>(scan.Rows.size()) - 1);
        for (int y = y0; y <= y1; ++y) {
            const uint8_t* p = scan.Pixel24(x0, y);
            for (int x = x0; x <= x1; ++x, p += 3) {
                // Pixels are stored blue, green, red.
                ++h.Blue[p[0]];
                ++h.Green[p[1]];
                ++h.Red[p[2]];
            }
        }
    }
    TPeakMean r = PeakOf(h.Red), g = PeakOf(h.Green), b = PeakOf(h.Blue);
    h.RedPeak = r.Peak;
    h.GreenPeak = g.Peak;
    h.BluePeak = b.Peak;
    h.ColorPeak = std::max({r.Peak, g.Peak, b.Peak});
    for (size_t i = 0; i < 256; ++i) h.Sum[i] = h.Red[i] + h.Green[i] + h.Blue[i];
    // The peak of the summed counts, not the sum of the three peaks, which may lie at different
    // levels.
    TPeakMean s = PeakOf(h.Sum);
    h.SumPeak = s.Peak;
    // A peak more than 8 times the mean is lowered to 5 times the mean, so one spike does not
    // dwarf the rest: with a mean of 100, a peak of 1000 becomes 500, while one of 800 stays. Bars
    // above the lowered peak are cut when drawn. The separate red, green and blue peaks keep their
    // true values.
    if (h.ClipPeaks) {
        uint64_t colorMean = (r.Mean + g.Mean + b.Mean) / 3;
        if (h.ColorPeak > 8 * colorMean) h.ColorPeak = static_cast<uint32_t>(5 * colorMean);
        if (h.SumPeak > 8 * s.Mean) h.SumPeak = static_cast<uint32_t>(5 * s.Mean);
    }
}

void DrawHistChannel(const THistCounts& counts, TColor barColor, TBmpScan& target, const TRect& rect, uint32_t peak,
                     TColor background) {
    const int H = rect.Height();
    if (!target.Bitmap || H <= 0 || rect.Width() <= 0) return;
    // The chart is drawn 256 wide, so that level i is column i, and is stretched to the
    // rectangle's width only at the end.
    TBmpScan chart;
    CreateScan(chart, 256, H, 24);
    if (!chart.Bitmap) return;
    FillScan(chart, background);
    const int d = H - kStripHeight;
    uint8_t bar[3];
    ColorToPixel24(barColor, bar);
    for (int i = 0; i < 256; ++i) {
        const double scaled = peak ? static_cast<double>(counts[static_cast<size_t>(i)]) * d / peak
                                   : static_cast<double>(counts[static_cast<size_t>(i)]);
        // With H = 120, d is 110; a count of 500 against a peak of 1000 gives e = 55 and fills
        // rows 110 down to 56. The limit matters for counts above the peak, such as those of
        // levels 0 and 255, and for raw counts when the peak is 0.
        const int64_t e = std::min<int64_t>(Round(scaled), d);
        // The line from (i, d) up to (i, d - e), its end point left out.
        for (int64_t y = d; y > d - e; --y) SetPixel(chart, i, static_cast<int>(y), bar);
    }
    // A grey bar gets a strip running up to white, so the strip shows the full range of levels.
    const TColor stripColor = barColor == kGreyBar ? clWhite : barColor;
    const int r = GetRValue(stripColor), g = GetGValue(stripColor), b = GetBValue(stripColor);
    for (int i = 0; i < 256; ++i) {
        const uint8_t px[3] = {static_cast<uint8_t>(Round(b * i / 255.0)), static_cast<uint8_t>(Round(g * i / 255.0)),
                               static_cast<uint8_t>(Round(r * i / 255.0))};
        // The line from (i, H) up to (i, d), its end point left out.
        for (int y = H; y > d; --y) SetPixel(chart, i, y, px);
    }
    // Declared outside the branch because source points into it until Draw has finished.
    std::unique_ptr<TDibBitmap> scaledChart;
    const TDibBitmap* source = chart.Bitmap;
    if (rect.Width() != 256) {
        scaledChart = ResizeBitmapBilinear(chart.Bitmap, rect.Width(), H);
        if (!scaledChart) return;
        source = scaledChart.get();
    }
    source->Draw(*target.Bitmap, rect.Left, rect.Top);
}

// Redraws from the existing counts when hist is already set; scan is read only when it is null. On
// every false return hist has been freed, so the caller must not keep pointers into it.
bool UpdateHistGram(std::unique_ptr<THistGram>& hist, const TBmpScan& scan, bool on, TColor barColor, TColor background,
                    bool vertical, int height, int width, THistGramType kind) {
    const int panels = PanelCount(kind);
    if (!on) {
        FreeHistGram(hist);
        return false;
    }
    try {
        if (!hist) {
            hist = NewHistGram();
            CountHistogram(scan, *hist);
        }
        THistGram& h = *hist;
        h.BarColor = barColor;
        h.Background = background;
        h.Kind = kind;
        // All panels share one bitmap: four panels of 180 x 120 make 720 x 120 side by side, or
        // 180 x 480 when vertical.
        const int bw = vertical ? width : width * panels, bh = vertical ? height * panels : height;
        if (bw <= 0 || bh <= 0) {
            FreeHistGram(hist);
            return false;
        }
        // The bitmap is reused while its size stays the same; FillScan then wipes the previous
        // drawing.
        if (!h.Bitmap.Bitmap || h.Bitmap.Bitmap->Width() != bw || h.Bitmap.Bitmap->Height() != bh) {
            CreateScan(h.Bitmap, bw, bh, 24);
            if (!h.Bitmap.Bitmap) {
                FreeHistGram(hist);
                return false;
            }
        }
        FillScan(h.Bitmap, background);
        int panel = 0;
        // Each call moves on to the next panel, so the order of the calls below is the order on
        // screen, and their number must match PanelCount or panels would fall outside the bitmap.
        auto draw = [&](TBmpScan& target, const THistCounts& counts, TColor color, uint32_t peak) {
            TRect r = vertical ? RectFromSize(0, panel * height, width, height)
                               : RectFromSize(panel * width, 0, width, height);
            DrawHistChannel(counts, color, target, r, peak, h.Background);
            ++panel;
        };
        switch (kind) {
        case CHT_WHITE:
            draw(h.Bitmap, h.Sum, h.BarColor, h.SumPeak);
            break;
        case CHT_ALL:
            draw(h.Bitmap, h.Sum, h.BarColor, h.SumPeak);
            [[fallthrough]];
        case CHT_RGB:
            draw(h.Bitmap, h.Red, kRedBar, h.ColorPeak);
            draw(h.Bitmap, h.Green, kGreenBar, h.ColorPeak);
            draw(h.Bitmap, h.Blue, kBlueBar, h.ColorPeak);
            break;
        case CHT_RED:
            draw(h.Bitmap, h.Red, kRedBar, h.ColorPeak);
            break;
        case CHT_GREEN:
            draw(h.Bitmap, h.Green, kGreenBar, h.ColorPeak);
            break;
        case CHT_BLUE:
            draw(h.Bitmap, h.Blue, kBlueBar, h.ColorPeak);
            break;
        case CHT_ALLMERGE: {
            std::array<TBmpScan, 4> charts;  // sum, red, green, blue
            const std::array<const THistCounts*, 4> counts = {&h.Sum, &h.Red, &h.Green, &h.Blue};
            const std::array<TColor, 4> colors = {h.BarColor, kRedBar, kGreenBar, kBlueBar};
            const std::array<uint32_t, 4> peaks = {h.SumPeak, h.ColorPeak, h.ColorPeak, h.ColorPeak};
            for (size_t k = 0; k < 4; ++k) {
                CreateScan(charts[k], bw, bh, 24);
                if (!charts[k].Bitmap) throw std::bad_alloc();
                // Every chart has its own bitmap, so each one is drawn at panel 0.
                panel = 0;
                draw(charts[k], *counts[k], colors[k], peaks[k]);
            }
            // Byte 2 red, 1 green, 0 blue: each channel from its own colour chart.
            const std::array<size_t, 3> chartOfByte = {3, 2, 1};
            for (int y = 0; y < bh; ++y)
                for (int x = 0; x < bw; ++x) {
                    const uint8_t* s = charts[0].Pixel24(x, y);
                    uint8_t* o = h.Bitmap.Pixel24(x, y);
                    for (size_t c = 0; c < 3; ++c) {
                        uint8_t own = charts[chartOfByte[c]].Pixel24(x, y)[c];
                        // The red byte of the sum chart decides: where it is 0, as on a black
                        // background, the channel shows alone; elsewhere the two are averaged. A
                        // white sum bar over a green one gives (255 + 128) >> 1 = 191 in the green
                        // byte.
                        o[c] = s[2] ? static_cast<uint8_t>((s[c] + own) >> 1) : own;
                    }
                }
            break;
        }
        // Any other kind leaves just the background and still counts as success.
        default:
            break;
        }
        h.LayoutRect = TRect{0, 0, bw, bh};
        return true;
    } catch (...) {
        FreeHistGram(hist);
        return false;
    }
}

bool UpdateHistGramWhite(std::unique_ptr<THistGram>& hist, const TBmpScan& scan, bool on, bool vertical, int height,
                         int width, THistGramType kind) {
    return UpdateHistGram(hist, scan, on, clWhite, clBlack, vertical, height, width, kind);
}

void DrawHistOverlay(const THistGram& hist, TBmpScan& target, const TRect& rect, THistAtWhere where, TPoint margin,
                     IRectShadowPainter* shadow) {
    const TBmpScan& chart = hist.Bitmap;
    if (!chart.Bitmap || !target.Bitmap) return;
    const int W = chart.Bitmap->Width(), H = chart.Bitmap->Height();
    TPoint at;
    switch (where) {
    case CHT_BOTLEFT:
        at = {rect.Left + margin.X, rect.Bottom - margin.Y - H};
        break;
    case CHT_TOPRIGHT:
        at = {rect.Right - margin.X - W - 6, rect.Top + margin.Y - 3};
        break;
    case CHT_BOTRIGHT:
        at = {rect.Right - margin.X - W - 6, rect.Bottom - margin.Y - H - 3};
        break;
    case CHT_TOPLEFT:
    default:
        at = {rect.Left + margin.X, rect.Top + margin.Y};
        break;
    }
    const TRect place = RectFromSize(at.X, at.Y, W, H);
    // The margins alone do not guarantee the 8-pixel distance. At the top right the chart is
    // raised by 3, so a vertical margin of 10 puts it 7 below the edge and nothing is drawn.
    if (!RectInsideRect(place, DeflatedRect(rect, kOverlayInset, kOverlayInset))) return;
    // The chart may reach beyond the target; only the shared part is blended, and the chart is
    // read from the matching offset.
    const int x0 = std::max(place.Left, 0), y0 = std::max(place.Top, 0);
    const int x1 = std::min(place.Right, target.Bitmap->Width()),
              y1 = std::min(place.Bottom, static_cast<int>(target.Rows.size()));
    for (int y = y0; y < y1; ++y) {
        const uint8_t* a = chart.Pixel24(x0 - place.Left, y - place.Top);
        uint8_t* t = target.Pixel24(x0, y);
        // The chart weighs 176 and the target 80 of 256: white chart over black picture gives 255
        // x 176 >> 8 = 175.
        for (int k = 0; k < 3 * (x1 - x0); ++k)
            t[k] = static_cast<uint8_t>((a[k] * (256 - kOverlayLevel) + t[k] * kOverlayLevel) >> 8);
    }
    // The painter gets the full rectangle, not the clipped one.
    if (shadow) shadow->DrawRectShadow(target, place);
}

void HistSizeByIndex(int index, int& width, int& height) {
    switch (index) {
    case 0:
        width = 120;
        height = 80;
        break;
    case 2:
        width = 256;
        height = 120;
        break;
    default:
        width = 180;
        height = 120;
        break;
    }
}
