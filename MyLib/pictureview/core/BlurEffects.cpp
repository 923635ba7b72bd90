#include "pictureview/core/BlurEffects.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "base/core/Numbers.h"
#include "imaging/core/BitmapConvert.h"
#include "pictureview/core/EffectRows.h"
#include "pictureview/core/PointEffects.h"

namespace {

// Exact a div d for the sums of a filter: a multiply by the reciprocal, then corrected.
class TDivider {
public:
    explicit TDivider(uint64_t d) : FD(d), FInv(1.0 / static_cast<double>(d)) {}
    uint64_t Quot(uint64_t a) const {
        uint64_t q = static_cast<uint64_t>(static_cast<double>(a) * FInv);
        while (q * FD > a) --q;
        while ((q + 1) * FD <= a) ++q;
        return q;
    }
    // Round(a / d), ties to even.
    uint64_t RoundQuot(uint64_t a) const {
        uint64_t q = Quot(a), r2 = 2 * (a - q * FD);
        return q + (r2 > FD || (r2 == FD && (q & 1)));
    }

private:
    uint64_t FD;
    double FInv;
};

}  // namespace

void SplitBlurPass(TBmpScan& scan, int distance) {
    if (distance <= 0 || !scan.Bitmap) return;
    const int d = distance;
    const int x0 = std::max(0, scan.X), y0 = std::max(0, scan.Y);
    const int x1 = std::min(scan.X + scan.Width, scan.Bitmap->Width());
    const int y1 = std::min(scan.Y + scan.Height, static_cast<int>(scan.Rows.size()));
    for (int y = y0; y < y1; ++y) {
        uint8_t* up = scan.Rows[static_cast<size_t>(y - d >= 0 ? y - d : y)];
        uint8_t* low = scan.Rows[static_cast<size_t>(y + d < y1 ? y + d : y)];
        uint8_t* row = scan.Rows[static_cast<size_t>(y)];
        for (int x = x0; x < x1; ++x) {
            int a = 3 * (x - d >= 0 ? x - d : x), b = 3 * (x + d < x1 ? x + d : x);
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = static_cast<uint8_t>((up[a + c] + low[a + c] + up[b + c] + low[b + c]) >> 2);
        }
    }
}

void SplitBlurScanBy(TBmpScan& scan, int count, int distance) {
    for (int i = 0; i <= count; ++i) SplitBlurPass(scan, distance);
}

void SplitBlurScan(TBmpScan& scan, int count) { SplitBlurScanBy(scan, count, 3); }

void BlurScanScaled(const TBmpScan& src, TBmpScan& dst, int count, long double ratio) {
    if (!src.Bitmap || !dst.Bitmap) return;
    TRect target = RectFromSize(dst.X, dst.Y, src.Width, src.Height);
    const TDibBitmap& whole = *src.Bitmap;
    if (whole.Width() == src.Width && whole.Height() == src.Height) {
        if (src.Bitmap != dst.Bitmap || dst.X != 0 || dst.Y != 0) whole.Draw(*dst.Bitmap, dst.X, dst.Y);
    } else {
        whole.StretchDraw(*dst.Bitmap, target);
    }
    if (count == 0) return;
    // Past the larger side every sample falls back to the pixel itself, as at that side.
    const long double larger = std::max({1, dst.Bitmap->Width(), dst.Bitmap->Height()});
    const long double scaled = 3 * ratio;
    int distance = std::isnan(scaled) ? 1 : static_cast<int>(Round(std::clamp(scaled, -1.0L, larger)));
    if (distance < 0) distance = 1;
    SplitBlurScanBy(dst, count, distance);
}

void GaussianBlurScanTo(const TBmpScan& src, TBmpScan& dst, TEffectProgress* progress, double sigma) {
    if (sigma == 0) {
        CopyScanBitmap(src, dst);
        return;
    }
    if (!src.Bitmap || !dst.Bitmap) return;
    const int W = src.Width, H = src.Height;
    if (W <= 0 || H <= 0) return;
    // No offset reaches past the larger side, so a larger radius gives the same picture.
    const int larger = std::max(W, H);
    double reach = 3 * sigma;
    int R = std::isnan(reach) ? -1 : reach >= larger ? larger : static_cast<int>(Round(std::max(reach, -1.0)));
    std::vector<uint32_t> weight(static_cast<size_t>(std::max(R + 1, 0)));
    for (int i = 0; i <= R; ++i) weight[static_cast<size_t>(i)] = static_cast<uint32_t>(Round(64 * std::exp(-i * double(i) / (2 * sigma * sigma))));
    auto w = [&weight](int i) { return weight[static_cast<size_t>(std::abs(i))]; };

    TBmpScan temp;
    CreateScan(temp, W, H, 24);
    if (!temp.Bitmap) return;
    ShowProgress(progress, H);
    const int dw = std::min(W, dst.Bitmap->Width()), dh = std::min(H, static_cast<int>(dst.Rows.size()));

    // Horizontal: the weights of the taps inside the row, per column.
    std::vector<uint64_t> columnTotal(static_cast<size_t>(W), 0);
    for (int x = 0; x < W; ++x)
        for (int i = -std::min(x, R); i <= std::min(R, W - 1 - x); ++i) columnTotal[static_cast<size_t>(x)] += w(i);
    std::vector<TDivider> columnDiv;
    columnDiv.reserve(static_cast<size_t>(W));
    for (uint64_t t : columnTotal) columnDiv.emplace_back(std::max<uint64_t>(t, 1));
    const int64_t tapWork = 3 * int64_t(W) * (2 * int64_t(std::max(R, 0)) + 1);
    RunEffectRows(H, tapWork, progress, [&](int b, int e) {
        std::vector<uint32_t> acc(3 * static_cast<size_t>(W));
        for (int y = b; y < e; ++y) {
            const uint8_t* s = src.Rows[static_cast<size_t>(y)];
            std::fill(acc.begin(), acc.end(), 0);
            for (int i = -R; i <= R; ++i) {
                int from = std::max(0, -i), to = std::min(W, W - i);
                uint32_t wi = w(i);
                const uint8_t* p = s + 3 * (from + i);
                uint32_t* a = acc.data() + 3 * from;
                for (int k = 0; k < 3 * (to - from); ++k) a[k] += wi * p[k];
            }
            uint8_t* t = temp.Rows[static_cast<size_t>(y)];
            for (int x = 0; x < W; ++x) {
                if (!columnTotal[static_cast<size_t>(x)]) {
                    t[3 * x] = t[3 * x + 1] = t[3 * x + 2] = 0;
                    continue;
                }
                const TDivider& div = columnDiv[static_cast<size_t>(x)];
                for (int c = 0; c < 3; ++c) t[3 * x + c] = static_cast<uint8_t>(div.Quot(acc[3 * x + c]));
            }
        }
    });

    // Vertical: all columns of a row share one total.
    RunEffectRows(H, tapWork, progress, [&](int b, int e) {
        std::vector<uint32_t> acc(3 * static_cast<size_t>(W));
        for (int y = b; y < e; ++y) {
            std::fill(acc.begin(), acc.end(), 0);
            uint64_t total = 0;
            for (int i = -std::min(y, R); i <= std::min(R, H - 1 - y); ++i) {
                uint32_t wi = w(i);
                total += wi;
                const uint8_t* p = temp.Rows[static_cast<size_t>(y + i)];
                for (int k = 0; k < 3 * W; ++k) acc[static_cast<size_t>(k)] += wi * p[k];
            }
            if (y >= dh) continue;
            uint8_t* d = dst.Rows[static_cast<size_t>(y)];
            if (!total) {
                std::fill(d, d + 3 * dw, 0);
                continue;
            }
            TDivider div(total);
            for (int k = 0; k < 3 * dw; ++k) d[k] = static_cast<uint8_t>(div.Quot(acc[static_cast<size_t>(k)]));
        }
    });
    HideProgress(progress);
}

namespace {

// The mean of each pixel's window of (2 radius + 1)^2 pixels cut at the edges, from running sums
// of the window's columns and of the row across them.
void BoxMeans(const TBmpScan& src, TBmpScan& out, int radius, TEffectProgress* progress) {
    const int W = src.Width, H = src.Height;
    const int R = std::min(radius, std::max(W, H));
    RunEffectRows(H, 12 * int64_t(W), progress, [&](int b, int e) {
        std::vector<uint32_t> column(3 * static_cast<size_t>(W), 0);
        auto addRow = [&](int y, int sign) {
            const uint8_t* p = src.Rows[static_cast<size_t>(y)];
            if (sign > 0)
                for (int k = 0; k < 3 * W; ++k) column[static_cast<size_t>(k)] += p[k];
            else
                for (int k = 0; k < 3 * W; ++k) column[static_cast<size_t>(k)] -= p[k];
        };
        int top = std::max(0, b - R), bottom = std::min(H - 1, b + R);
        for (int y = top; y <= bottom; ++y) addRow(y, 1);
        for (int y = b; y < e; ++y) {
            const int rows = bottom - top + 1;
            uint64_t sum[3] = {0, 0, 0};
            int left = 0, right = std::min(W - 1, R);
            for (int x = left; x <= right; ++x)
                for (int c = 0; c < 3; ++c) sum[c] += column[static_cast<size_t>(3 * x + c)];
            uint8_t* o = out.Rows[static_cast<size_t>(y)];
            uint64_t lastCount = 0;
            TDivider div(1);
            for (int x = 0; x < W; ++x) {
                uint64_t count = uint64_t(rows) * uint64_t(right - left + 1);
                if (count != lastCount) div = TDivider(lastCount = count);
                for (int c = 0; c < 3; ++c) o[3 * x + c] = static_cast<uint8_t>(div.RoundQuot(sum[c]));
                if (x - R >= 0) {
                    for (int c = 0; c < 3; ++c) sum[c] -= column[static_cast<size_t>(3 * (x - R) + c)];
                    left = x - R + 1;
                }
                if (x + R + 1 < W) {
                    for (int c = 0; c < 3; ++c) sum[c] += column[static_cast<size_t>(3 * (x + R + 1) + c)];
                    right = x + R + 1;
                }
            }
            if (y + 1 < e) {
                if (y - R >= 0) {
                    addRow(y - R, -1);
                    top = y - R + 1;
                }
                if (y + R + 1 < H) {
                    addRow(y + R + 1, 1);
                    bottom = y + R + 1;
                }
            }
        }
    });
}

// Round(c + (c - blurred) x amount), clamped, for every c and difference.
std::vector<uint8_t> SharpenTable(long double amount) {
    std::vector<uint8_t> t(256 * 511);
    for (int c = 0; c < 256; ++c)
        for (int diff = -255; diff <= 255; ++diff) {
            long double v = static_cast<long double>(c) + static_cast<long double>(diff) * amount;
            v = std::clamp<long double>(v, -1.0L, 256.0L);
            t[static_cast<size_t>(c * 511 + diff + 255)] = static_cast<uint8_t>(std::clamp<int64_t>(Round(v), 0, 255));
        }
    return t;
}

}  // namespace

int UnsharpScanTo(const TBmpScan& src, TBmpScan& dst, TUnSharpBuf& buffer, int radius, long double amount,
                  TEffectProgress* progress) {
    auto start = std::chrono::steady_clock::now();
    auto elapsed = [start] {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    };
    // A negative radius has an empty window; it is taken as no sharpening.
    if (radius <= 0 || amount == 0) {
        CopyScanBitmap(src, dst);
        return elapsed();
    }
    if (!src.Bitmap || !dst.Bitmap || src.Width <= 0 || src.Height <= 0) return elapsed();
    const int W = src.Width, H = src.Height;
    const TBmpScan& blur = buffer.Scan;
    bool stale = !blur.Bitmap || buffer.Radius != radius || blur.Width != W || blur.Height != H;
    if (stale) {
        FreeScan(buffer.Scan);
        buffer.Radius = radius;
        try {
            CreateScan(buffer.Scan, W, H, 24);
            if (buffer.Scan.Bitmap) {
                ShowProgress(progress, H);
                BoxMeans(src, buffer.Scan, radius, progress);
            }
        } catch (...) {
            FreeScan(buffer.Scan);
        }
    }
    if (buffer.Scan.Bitmap) {
        const std::vector<uint8_t> table = SharpenTable(amount);
        const int dw = std::min(W, dst.Bitmap->Width()), dh = std::min(H, static_cast<int>(dst.Rows.size()));
        ParallelRows(dh, 3 * int64_t(dw), [&](int b, int e) {
            for (int y = b; y < e; ++y) {
                const uint8_t* s = src.Rows[static_cast<size_t>(y)];
                const uint8_t* m = buffer.Scan.Rows[static_cast<size_t>(y)];
                uint8_t* d = dst.Rows[static_cast<size_t>(y)];
                for (int k = 0; k < 3 * dw; ++k) d[k] = table[static_cast<size_t>(s[k] * 511 + s[k] - m[k] + 255)];
            }
        });
    }
    HideProgress(progress);
    return elapsed();
}
