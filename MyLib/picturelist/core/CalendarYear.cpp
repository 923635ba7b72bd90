/*
 * Arranges consecutive months as a grid of blocks on one page and halves a page for a two-page
 * spread. LayoutYearPage takes margins and gaps as shares of the page, divides the rest into equal
 * blocks, and gives each its own computed month grid and rectangles for number, name and days.
 */
#include "picturelist/core/CalendarYear.h"

#include "base/core/Numbers.h"

namespace {

int R(double v) { return static_cast<int>(Round(v)); }

}  // namespace

std::vector<TCalMonthBlock> LayoutYearPage(const TRect& r, int rows, int columns, int year, int month,
                                           double columnOffset) {
    std::vector<TCalMonthBlock> out;
    if (rows <= 0 || columns <= 0 || month < 1 || month > 12) return out;
    const int m = R(0.016 * r.Width()), n = R(0.008 * r.Height());
    const TRect inner = Rect(r.Left + m, r.Top + n, r.Right - m, r.Bottom - n);
    const int gx = R(0.01 * r.Width()), gy = R(0.01 * r.Height());
    // The gaps are taken off before dividing: an inner width of 968 with three columns and gaps of
    // 10 gives (968 - 20) / 3 = 316. Any remainder stays free at the right.
    const int bw = (inner.Width() - (columns - 1) * gx) / columns;
    const int bh = (inner.Height() - (rows - 1) * gy) / rows;
    if (bw <= 0 || bh <= 0) return out;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            TCalMonthBlock b;
            b.Year = year;
            b.Month = month;
            b.Days.Compute(year, month);
            const int x = inner.Left + j * (bw + gx), y = inner.Top + i * (bh + gy);
            b.Block = Rect(x, y, x + bw, y + bh);
            // Text rectangles scale with the block through these units; columnOffset counts in u
            // and shifts the number and the name together.
            const double u = bw / 27.0, v = bh / 7.5;
            const int left = x + R(u * columnOffset);
            b.Number = Rect(left, y + R(0.2 * v), left + R(4 * u), y + R(1.5 * v));
            b.Name = Rect(b.Number.Right + R(0.5 * u), y + R(0.3 * v), b.Block.Right, b.Number.Bottom);
            b.Grid = Rect(x, b.Number.Bottom, b.Block.Right, b.Block.Bottom);
            out.push_back(b);
            // Blocks fill row by row and roll over the year's end: four blocks from November run
            // to February of the next year.
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    return out;
}

void SplitSpread(const TRect& r, TRect& first, TRect& second) {
    // Right edges are exclusive, so both halves can share mid. An odd width gives the extra pixel
    // to the second half: 101 splits into 50 and 51.
    const int mid = r.Left + r.Width() / 2;
    first = Rect(r.Left, r.Top, mid, r.Bottom);
    second = Rect(mid, r.Top, r.Right, r.Bottom);
}
