/*
 * Changes the colours of 24-bit scans pixel by pixel, without looking at neighbours. Effects that
 * treat each byte on its own build 256-entry tables and run them through ApplyByteTables; grey,
 * saturation and solarize need the whole pixel and use ForEachRow directly. The in-place forms
 * pass one scan as both source and destination, which works because a pixel's inputs are read
 * before its bytes are overwritten. SwapBlackWhite stands apart and walks a rectangle of the
 * bitmap itself.
 */
#include "imaging/core/PointEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/core/Numbers.h"
#include "imaging/core/ParallelRows.h"

namespace {

uint8_t Clamp255(int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255)); }

// The pixels both work areas can hold.
struct TCommon {
    int W = 0, H = 0;
};

TCommon CommonArea(const TBmpScan& src, const TBmpScan& dst) {
    if (!src.Bitmap || !dst.Bitmap) return {};
    return {std::max(0, std::min(src.Width, dst.Width)), std::max(0, std::min(src.Height, dst.Height))};
}

// fn(source pixel, destination pixel, count) for each row of the common area, rows in parallel.
template <typename Fn>
void ForEachRow(const TBmpScan& src, TBmpScan& dst, Fn&& fn) {
    TCommon a = CommonArea(src, dst);
    if (a.W <= 0 || a.H <= 0) return;
    // Rows may run at the same time and in no fixed order, so fn must not carry state from one row
    // to the next.
    ParallelRows(a.H, 3 * int64_t(a.W), [&](int b, int e) {
        for (int j = b; j < e; ++j) fn(src.Pixel24(src.X, src.Y + j), dst.Pixel24(dst.X, dst.Y + j), a.W);
    });
}

// One 256-entry table per byte position (blue, green, red).
using TByteTables = std::array<std::array<uint8_t, 256>, 3>;

void ApplyByteTables(const TBmpScan& src, TBmpScan& dst, const TByteTables& t) {
    ForEachRow(src, dst, [&t](const uint8_t* s, uint8_t* d, int w) {
        for (int i = 0; i < 3 * w; i += 3) {
            d[i] = t[0][s[i]];
            d[i + 1] = t[1][s[i + 1]];
            d[i + 2] = t[2][s[i + 2]];
        }
    });
}

template <typename Fn>
TByteTables SameTables(Fn&& f) {
    TByteTables t;
    for (int c = 0; c < 256; ++c) t[0][c] = t[1][c] = t[2][c] = f(c);
    return t;
}

}  // namespace

void CopyScanBitmap(const TBmpScan& src, TBmpScan& dst) {
    // With one bitmap on both sides there is nothing to copy, so an in-place effect with a neutral
    // amount leaves the picture as it is.
    if (!src.Bitmap || !dst.Bitmap || src.Bitmap == dst.Bitmap) return;
    src.Bitmap->Draw(*dst.Bitmap, 0, 0);
}

void InvertScanTo(const TBmpScan& src, TBmpScan& dst) {
    ForEachRow(src, dst, [](const uint8_t* s, uint8_t* d, int w) {
        for (int i = 0; i < 3 * w; ++i) d[i] = static_cast<uint8_t>(255 - s[i]);
    });
}

void InvertScan(TBmpScan& scan) { InvertScanTo(scan, scan); }

void GrayScaleScanTo(const TBmpScan& src, TBmpScan& dst) {
    // The products as the formula forms them, summed in its order.
    static const auto weights = [] {
        // Built once, on the first call and before rows go parallel. The weights add up to 1, so
        // the sum stays within 0..255 and needs no clamp.
        std::array<std::array<double, 256>, 3> w{};
        for (int c = 0; c < 256; ++c) {
            w[0][c] = 0.3 * c;
            w[1][c] = 0.59 * c;
            w[2][c] = 0.11 * c;
        }
        return w;
    }();
    ForEachRow(src, dst, [](const uint8_t* s, uint8_t* d, int w) {
        for (int i = 0; i < 3 * w; i += 3) {
            uint8_t g = static_cast<uint8_t>(Round(weights[0][s[i]] + weights[1][s[i + 1]] + weights[2][s[i + 2]]));
            d[i] = d[i + 1] = d[i + 2] = g;
        }
    });
}

void GrayScaleScan(TBmpScan& scan) { GrayScaleScanTo(scan, scan); }

void ContrastScanTo(const TBmpScan& src, TBmpScan& dst, int amount) {
    if (amount == 0) {
        CopyScanBitmap(src, dst);
        return;
    }
    // Values move away from 127, or towards it when amount is negative. With amount 100, 200 gains
    // 73 * 100 / 255 = 28 and becomes 228, while 50 loses 30 and becomes 20.
    ApplyByteTables(src, dst, SameTables([amount](int c) {
                        int64_t d = int64_t(std::abs(127 - c)) * amount / 255;
                        return Clamp255(c > 127 ? c + d : c - d);
                    }));
}

void ContrastScan(TBmpScan& scan, int amount) { ContrastScanTo(scan, scan, amount); }

void BrightnessScanTo(const TBmpScan& src, TBmpScan& dst, int amount) {
    if (amount == 0) {
        CopyScanBitmap(src, dst);
        return;
    }
    // Amount 20 gives gamma 2 and -50 gives 0.5. From -100 down the result would be zero or
    // negative, so it is held at 0.01.
    double gamma = amount >= 0 ? amount / 20.0 + 1 : amount / 100.0 + 1;
    if (gamma <= 0) gamma = 0.01;
    GammaScanTo(src, dst, 7, gamma);
}

void LightenScanTo(const TBmpScan& src, TBmpScan& dst, int amount) {
    // Adds a share of the distance to white: amount 128 turns 100 into 100 + 128 * 155 / 255 =
    // 177.
    ApplyByteTables(src, dst, SameTables([amount](int c) { return Clamp255(c + int64_t(amount) * (255 - c) / 255); }));
}

void LightenScan(TBmpScan& scan, int amount) { LightenScanTo(scan, scan, amount); }

void DarkenScanTo(const TBmpScan& src, TBmpScan& dst, int amount) {
    // Removes a share of the value itself: amount 128 turns 200 into 200 - 100 = 100, and 255
    // turns every value black.
    ApplyByteTables(src, dst, SameTables([amount](int c) { return Clamp255(c - int64_t(amount) * c / 255); }));
}

void DarkenScan(TBmpScan& scan, int amount) { DarkenScanTo(scan, scan, amount); }

void SaturationScanTo(const TBmpScan& src, TBmpScan& dst, int factor) {
    if (factor == 0) {
        CopyScanBitmap(src, dst);
        return;
    }
    // factor x (c - m) div 255 for c - m in -255..255.
    std::array<int64_t, 511> step;
    // The index is shifted by 255 because differences from the mean can be negative. Factor 255
    // keeps a difference as it is and 510 doubles it: bytes 60, 90, 150 have mean 100 and become
    // 20, 80, 200.
    for (int k = -255; k <= 255; ++k) step[static_cast<size_t>(k + 255)] = int64_t(factor) * k / 255;
    ForEachRow(src, dst, [&step](const uint8_t* s, uint8_t* d, int w) {
        for (int i = 0; i < 3 * w; i += 3) {
            int m = (s[i] + s[i + 1] + s[i + 2]) / 3;
            for (int c = 0; c < 3; ++c) d[i + c] = Clamp255(m + step[static_cast<size_t>(s[i + c] - m + 255)]);
        }
    });
}

void SaturationScan(TBmpScan& scan, int factor) { SaturationScanTo(scan, scan, factor); }

void SolarizeScanTo(const TBmpScan& src, TBmpScan& dst, int threshold) {
    if (threshold <= 0) {
        CopyScanBitmap(src, dst);
        return;
    }
    ForEachRow(src, dst, [threshold](const uint8_t* s, uint8_t* d, int w) {
        for (int i = 0; i < 3 * w; i += 3) {
            // The mean decides for the whole pixel, so its three bytes are inverted together or
            // not at all. At threshold 128, 200, 150, 100 has mean 150 and becomes 55, 105, 155.
            bool invert = (s[i] + s[i + 1] + s[i + 2]) / 3 > threshold;
            for (int c = 0; c < 3; ++c) d[i + c] = invert ? static_cast<uint8_t>(255 - s[i + c]) : s[i + c];
        }
    });
}

void PosterizeScanTo(const TBmpScan& src, TBmpScan& dst, int step) {
    if (step <= 0) {
        CopyScanBitmap(src, dst);
        return;
    }
    ApplyByteTables(
        src, dst, SameTables([step](int c) {
            // Rounds to the nearest multiple of step. The cap matters at the top: with step 100,
            // 255 rounds to 300 and is stored as 255.
            return static_cast<uint8_t>(std::min<int64_t>(255, step * Round(static_cast<double>(c) / step)));
        }));
}

void ApplyChannelTables(const TBmpScan& src, TBmpScan& dst, const TChannelTables& tables) {
    TByteTables t;
    // Channel tables lie in red, green, blue order, 256 entries each, while the pixel bytes start
    // with blue, so the outer two trade places.
    for (int c = 0; c < 256; ++c) {
        t[2][c] = tables[static_cast<size_t>(c)];
        t[1][c] = tables[static_cast<size_t>(256 + c)];
        t[0][c] = tables[static_cast<size_t>(512 + c)];
    }
    ApplyByteTables(src, dst, t);
}

namespace {

void IdentityTables(TChannelTables& tables) {
    for (size_t i = 0; i < tables.size(); ++i) tables[i] = static_cast<uint8_t>(i & 0xFF);
}

// Bit 0 of mask selects red, bit 1 green and bit 2 blue, so 5 changes red and blue and leaves
// green's entries alone.
void CopyIntoChannels(TChannelTables& tables, const std::array<uint8_t, 256>& table, int mask) {
    for (int ch = 0; ch < 3; ++ch)
        if (mask & (1 << ch)) std::memcpy(tables.data() + 256 * ch, table.data(), 256);
}

}  // namespace

void SetChannelTables(TChannelTables& tables, const std::array<uint8_t, 256>& table, int mask) {
    IdentityTables(tables);
    CopyIntoChannels(tables, table, mask);
}

void GammaChannelTables(TChannelTables& tables, int mask, double gamma) {
    // Zero would divide by zero in the exponent below.
    if (gamma == 0) gamma = 0.001;
    std::array<uint8_t, 256> table;
    for (int i = 0; i < 256; ++i) {
        // Gamma above 1 brightens: with gamma 2, entry 64 is the root of 0.25, 0.5, and becomes
        // 128. A negative gamma gives powers above 1, which are held at 1; that yields 256, one
        // more than a byte holds, hence the cap on the entry.
        double v = std::min(1.0, std::pow(i / 256.0, 1 / gamma));
        double entry = std::floor(v * 256);
        table[static_cast<size_t>(i)] = entry > 255 ? 255 : static_cast<uint8_t>(entry);
    }
    IdentityTables(tables);
    CopyIntoChannels(tables, table, mask);
}

void GammaScanTo(const TBmpScan& src, TBmpScan& dst, int mask, double gamma) {
    TChannelTables tables;
    GammaChannelTables(tables, mask, gamma);
    ApplyChannelTables(src, dst, tables);
}

void SwapBlackWhite(TBmpScan& scan, const TRect& rect, int& highCount, int& blackCount) {
    highCount = blackCount = 0;
    if (!scan.Bitmap) return;
    // The rectangle is in bitmap coordinates, not relative to the work area. One that lies outside
    // leaves the loops empty and both counts zero.
    int top = std::max(0, rect.Top), bottom = std::min(static_cast<int>(scan.Rows.size()), rect.Bottom);
    int left = std::max(0, rect.Left), right = std::min(scan.Bitmap->Width(), rect.Right);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            uint8_t* p = scan.Pixel24(x, y);
            // The OR is 0 only when all three bytes are 0, and the AND is 255 only when all are
            // 255. The else keeps a pixel just turned white from being turned back.
            if ((p[0] | p[1] | p[2]) == 0) {
                p[0] = p[1] = p[2] = 255;
                ++blackCount;
            } else if ((p[0] & p[1] & p[2]) == 255) {
                p[0] = p[1] = p[2] = 0;
                ++highCount;
            }
        }
}
