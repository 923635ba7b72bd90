#include "pictureview/core/BlurEffects.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "base/core/Numbers.h"
#include "imaging/core/BitmapConvert.h"
#include "pictureview/core/EffectRows.h"
#include "imaging/core/PointEffects.h"

namespace {

// Exact a div d for the sums of a filter, where a is at most 255 x d: a multiply by a 48-bit
// reciprocal while d is below 2^20 (then a x d < 2^48 keeps it exact), else a division.
// a[k] += w x p[k] for a weight of at most 64, whose products fit 16 bits; the pointers never overlap.
inline void AddWeighted(uint32_t* __restrict a, const uint8_t* __restrict p, uint32_t w, int n) {
    const uint16_t w16 = static_cast<uint16_t>(w);
    for (int k = 0; k < n; ++k) a[k] += static_cast<uint16_t>(w16 * p[k]);
}

class TDivider {
public:
    explicit TDivider(uint64_t d) : FD(d), FM(d < kFastLimit ? ((uint64_t(1) << kShift) + d - 1) / d : 0) {}
    uint64_t Quot(uint64_t a) const { return FM ? (a * FM) >> kShift : a / FD; }
    // Round(a / d), ties to even.
    uint64_t RoundQuot(uint64_t a) const {
        uint64_t q = Quot(a), r2 = 2 * (a - q * FD);
        return q + (r2 > FD || (r2 == FD && (q & 1)));
    }

private:
    static constexpr int kShift = 48;
    static constexpr uint64_t kFastLimit = uint64_t(1) << 20;
    uint64_t FD, FM;
};

}  // namespace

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
    for (int i = 0; i <= R; ++i)
        weight[static_cast<size_t>(i)] =
            static_cast<uint32_t>(Round(64 * std::exp(-i * double(i) / (2 * sigma * sigma))));
    auto w = [&weight](int i) { return weight[static_cast<size_t>(std::abs(i))]; };

    const int dw = std::min(W, dst.Bitmap->Width()), dh = std::min(H, static_cast<int>(dst.Rows.size()));
    if (R < 0) {
        // No tap at all: every total is 0 and so is every channel.
        for (int y = 0; y < dh; ++y)
            std::fill(dst.Rows[static_cast<size_t>(y)], dst.Rows[static_cast<size_t>(y)] + 3 * dw, 0);
        return;
    }
    TBmpScan temp;
    CreateScan(temp, W, H, 24);
    if (!temp.Bitmap) return;
    ShowProgress(progress, H);

    // The weights of the offsets -before..after: from the running sums of the weights.
    std::vector<uint64_t> upTo(weight.size());
    for (size_t i = 0; i < weight.size(); ++i) upTo[i] = (i ? upTo[i - 1] : 0) + weight[i];
    auto total = [&upTo, R](int before, int after) {
        return upTo[static_cast<size_t>(std::min(before, R))] + upTo[static_cast<size_t>(std::min(after, R))] - upTo[0];
    };

    // Horizontal: the taps inside the row, each column with its own total.
    std::vector<TDivider> columnDiv;
    columnDiv.reserve(static_cast<size_t>(W));
    for (int x = 0; x < W; ++x) columnDiv.emplace_back(total(x, W - 1 - x));
    const int64_t tapWork = 3 * int64_t(W) * (2 * int64_t(std::max(R, 0)) + 1);
    RunEffectRows(H, tapWork, progress, [&](int b, int e) {
        std::vector<uint32_t> acc(3 * static_cast<size_t>(W));
        for (int y = b; y < e; ++y) {
            const uint8_t* s = src.Rows[static_cast<size_t>(y)];
            std::fill(acc.begin(), acc.end(), 0);
            const int reachX = std::min(R, W - 1);
            for (int i = -reachX; i <= reachX; ++i) {
                int from = std::max(0, -i), to = std::min(W, W - i);
                AddWeighted(acc.data() + 3 * from, s + 3 * (from + i), w(i), 3 * (to - from));
            }
            uint8_t* t = temp.Rows[static_cast<size_t>(y)];
            for (int x = 0; x < W; ++x) {
                const TDivider& div = columnDiv[static_cast<size_t>(x)];
                for (int c = 0; c < 3; ++c)
                    t[3 * x + c] = static_cast<uint8_t>(div.Quot(acc[static_cast<size_t>(3 * x + c)]));
            }
        }
    });

    // Vertical: all columns of a row share one total; the row goes in pieces that stay in cache.
    constexpr int kPiece = 4096;
    RunEffectRows(H, tapWork, progress, [&](int b, int e) {
        std::vector<uint32_t> acc(kPiece);
        for (int y = b; y < e; ++y) {
            if (y >= dh) continue;
            const int first = -std::min(y, R), last = std::min(R, H - 1 - y);
            const TDivider div(total(y, H - 1 - y));
            uint8_t* d = dst.Rows[static_cast<size_t>(y)];
            for (int k0 = 0; k0 < 3 * dw; k0 += kPiece) {
                const int n = std::min(kPiece, 3 * dw - k0);
                std::fill_n(acc.begin(), n, 0);
                for (int i = first; i <= last; ++i)
                    AddWeighted(acc.data(), temp.Rows[static_cast<size_t>(y + i)] + k0, w(i), n);
                for (int k = 0; k < n; ++k) d[k0 + k] = static_cast<uint8_t>(div.Quot(acc[static_cast<size_t>(k)]));
            }
        }
    });
    HideProgress(progress);
}

namespace {

// The mean of each pixel's window of (2 radius + 1)^2 pixels cut at the edges, from running sums
// of the window's columns and prefix sums of a row across them.
void BoxMeans(const TBmpScan& src, TBmpScan& out, int radius, TEffectProgress* progress) {
    const int W = src.Width, H = src.Height;
    const int R = std::min(radius, std::max(W, H));
    const size_t n = 3 * static_cast<size_t>(W);
    RunEffectRows(H, 12 * int64_t(W), progress, [&](int b, int e) {
        std::vector<uint32_t> column(n, 0);
        std::vector<uint64_t> prefix(n + 3, 0);
        auto addRow = [&](int y, bool add) {
            const uint8_t* __restrict p = src.Rows[static_cast<size_t>(y)];
            uint32_t* __restrict c = column.data();
            if (add)
                for (size_t k = 0; k < n; ++k) c[k] += p[k];
            else
                for (size_t k = 0; k < n; ++k) c[k] -= p[k];
        };
        int top = std::max(0, b - R), bottom = std::min(H - 1, b + R);
        for (int y = top; y <= bottom; ++y) addRow(y, true);
        for (int y = b; y < e; ++y) {
            const uint64_t rows = static_cast<uint64_t>(bottom - top + 1);
            for (size_t k = 0; k < n; ++k) prefix[k + 3] = prefix[k] + column[k];
            uint8_t* o = out.Rows[static_cast<size_t>(y)];
            // Columns whose window reaches past an edge, each with its own count.
            auto edge = [&](int x) {
                const int left = std::max(0, x - R), right = std::min(W - 1, x + R);
                const TDivider div(rows * static_cast<uint64_t>(right - left + 1));
                for (int c = 0; c < 3; ++c)
                    o[3 * x + c] = static_cast<uint8_t>(div.RoundQuot(prefix[static_cast<size_t>(3 * (right + 1) + c)] -
                                                                      prefix[static_cast<size_t>(3 * left + c)]));
            };
            const int inner0 = std::min(R, W), inner1 = W - 1 - R;  // full windows: inner0..inner1
            for (int x = 0; x < inner0; ++x) edge(x);
            if (inner1 >= inner0) {
                const TDivider div(rows * static_cast<uint64_t>(2 * R + 1));
                const size_t ahead = 3 * static_cast<size_t>(R + 1), behind = 3 * static_cast<size_t>(R);
                const uint64_t* __restrict pre = prefix.data();
                uint8_t* __restrict dst = o;
                for (size_t k = 3 * static_cast<size_t>(inner0); k < 3 * static_cast<size_t>(inner1 + 1); ++k)
                    dst[k] = static_cast<uint8_t>(div.RoundQuot(pre[k + ahead] - pre[k - behind]));
            }
            for (int x = std::max(inner0, inner1 + 1); x < W; ++x) edge(x);
            if (y + 1 < e) {
                if (y - R >= 0) {
                    addRow(y - R, false);
                    top = y - R + 1;
                }
                if (y + R + 1 < H) {
                    addRow(y + R + 1, true);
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
