#include "imaging/core/SplitBlur.h"

#include <algorithm>

void SplitBlurPass(TBmpScan& scan, int distance) {
    if (distance <= 0 || !scan.Bitmap) return;
    const int d = distance;
    const int x0 = std::max(0, scan.X), y0 = std::max(0, scan.Y);
    const int x1 = std::min(scan.X + scan.Width, scan.Bitmap->Width());
    const int y1 = std::min(scan.Y + scan.Height, static_cast<int>(scan.Rows.size()));
    // Columns whose four samples all lie d away: from..to - 1.
    const int from = std::max(x0, d), to = std::min(x1, x1 - d);
    for (int y = y0; y < y1; ++y) {
        uint8_t* up = scan.Rows[static_cast<size_t>(y - d >= 0 ? y - d : y)];
        uint8_t* low = scan.Rows[static_cast<size_t>(y + d < y1 ? y + d : y)];
        uint8_t* row = scan.Rows[static_cast<size_t>(y)];
        auto pixel = [&](int x) {
            int a = 3 * (x - d >= 0 ? x - d : x), b = 3 * (x + d < x1 ? x + d : x);
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = static_cast<uint8_t>((up[a + c] + low[a + c] + up[b + c] + low[b + c]) >> 2);
        };
        if (up == row || low == row || from >= to) {
            // The row reads itself: pixel by pixel, each after the ones to its left.
            for (int x = x0; x < x1; ++x) pixel(x);
            continue;
        }
        for (int x = x0; x < from; ++x) pixel(x);
        // Only other rows are read here, so the columns do not depend on one another.
        const uint8_t* __restrict u = up;
        const uint8_t* __restrict l = low;
        uint8_t* __restrict o = row;
        const int off = 3 * d;
        for (int k = 3 * from; k < 3 * to; ++k)
            o[k] = static_cast<uint8_t>((u[k - off] + l[k - off] + u[k + off] + l[k + off]) >> 2);
        for (int x = std::max(to, x0); x < x1; ++x) pixel(x);
    }
}

void SplitBlurScanBy(TBmpScan& scan, int count, int distance) {
    for (int i = 0; i <= count; ++i) SplitBlurPass(scan, distance);
}

void SplitBlurScan(TBmpScan& scan, int count) { SplitBlurScanBy(scan, count, 3); }
