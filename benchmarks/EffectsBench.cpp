// The picture effects on a 4000 x 3000 picture: each filter on the row bands, the same routine
// held to one thread, and a plain per-pixel loop of the same formula.
//
//   effects_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/core/Numbers.h"
#include "imaging/core/BmpScan.h"
#include "imaging/core/ParallelRows.h"
#include "pictureview/core/BlurEffects.h"
#include "pictureview/core/FreeRotation.h"
#include "imaging/core/PointEffects.h"
#include "pictureview/tests/PlainFilters.h"

namespace {

// Twelve million pixels of three bytes, about 36 MB a picture, far more than a processor core's
// own caches hold.
constexpr int kW = 4000, kH = 3000;
constexpr double kSigma = 2.0;
constexpr int kRadius = 4;
constexpr long double kAmount = 1.2L;
constexpr long double kAngle = 12.5L;

// Gradients with a little noise from a fixed seed, so each run filters the same picture. The noise
// uses the generator's high bits, which vary better than its low ones: r >> 29 adds 0 to 7. Sums
// over 255 wrap in the cast, so 1170 becomes 146.
TBmpScan Picture() {
    TBmpScan s;
    CreateScan(s, kW, kH, 24);
    uint32_t r = 12345;
    for (int y = 0; y < kH; ++y) {
        uint8_t* p = s.Rows[static_cast<size_t>(y)];
        for (int x = 0; x < kW; ++x, p += 3) {
            r = r * 1664525u + 1013904223u;
            p[0] = static_cast<uint8_t>((x / 7 + y / 5) + (r >> 29));
            p[1] = static_cast<uint8_t>(((x * y) >> 9) + (r >> 28));
            p[2] = static_cast<uint8_t>((x ^ y) + (r >> 30));
        }
    }
    return s;
}

// Built on first use and shared by all the benchmarks, so it must stay unchanged; the filters
// write to a scan of their own.
const TBmpScan& Source() {
    static const TBmpScan s = Picture();
    return s;
}

TBmpScan Target() {
    TBmpScan d;
    CreateScan(d, kW, kH, 24);
    return d;
}

// Passed to the benchmarks as integer arguments and cast back in Run.
enum TMode { Threaded, OneThread, PlainLoop };

// Plain loops: the formulas pixel by pixel, one thread (the blurs are the tests' oracles).
void PlainRotation(const TBmpScan& s, TBmpScan& d) {
    // Each target pixel is traced back to its place in the source, so the target gets no holes.
    const double t = static_cast<double>(-kAngle) * 3.14159265358979323846 / 180, sn = std::sin(t), cs = std::cos(t);
    const int cx = kW / 2, cy = kH / 2;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Offsets are doubled so that pixel centres, which lie at halves, become whole odd
            // numbers. At angle 0, sx = cx + (2(x - cx) + 1 - 1) / 2 = x, so the picture stays in
            // place.
            double B = 2.0 * (y - cy) + 1, C = 2.0 * (x - cx) + 1;
            double sx = cx + (C * cs - B * sn - 1) / 2, sy = cy + (C * sn + B * cs - 1) / 2;
            int64_t E = Round(sx), F = Round(sy);
            // A pixel whose source lies outside the picture is skipped and keeps what the target
            // held.
            if (E < 0 || E >= kW || F < 0 || F >= kH) continue;
            // At the last column or row the neighbour is the pixel itself, which keeps the reads
            // inside the scan.
            int E1 = static_cast<int>(std::min<int64_t>(E + 1, kW - 1)),
                F1 = static_cast<int>(std::min<int64_t>(F + 1, kH - 1));
            double fx = sx - E, fy = sy - F;
            for (int c = 0; c < 3; ++c) {
                double p00 = s.Pixel24(int(E), int(F))[c], p10 = s.Pixel24(E1, int(F))[c];
                double p01 = s.Pixel24(int(E), F1)[c], p11 = s.Pixel24(E1, F1)[c];
                double top = p00 + fx * (p10 - p00), bottom = p01 + fx * (p11 - p01);
                // Where E or F lies above the exact position, the fraction is negative and the
                // blend can leave the byte range: fx = -0.5 between 0 and 255 gives -127.5,
                // clamped to 0.
                d.Pixel24(x, y)[c] =
                    static_cast<uint8_t>(std::clamp<int64_t>(Round(top + fy * (bottom - top)), 0, 255));
            }
        }
}

template <typename Fn>
void PlainPoints(const TBmpScan& s, TBmpScan& d, Fn&& f) {
    for (int y = 0; y < kH; ++y) {
        const uint8_t* p = s.Rows[static_cast<size_t>(y)];
        uint8_t* q = d.Rows[static_cast<size_t>(y)];
        for (int x = 0; x < kW; ++x, p += 3, q += 3) f(p, q);
    }
}

void PlainContrast(const TBmpScan& s, TBmpScan& d) {
    PlainPoints(s, d, [](const uint8_t* p, uint8_t* q) {
        for (int c = 0; c < 3; ++c) {
            // Moves each value away from 127 by 90/255 of its distance, rounded down: 200 becomes
            // 225, 50 becomes 23, and 127 stays.
            int v = p[c], e = std::abs(127 - v) * 90 / 255;
            q[c] = static_cast<uint8_t>(std::clamp(v > 127 ? v + e : v - e, 0, 255));
        }
    });
}

void PlainGrey(const TBmpScan& s, TBmpScan& d) {
    PlainPoints(s, d, [](const uint8_t* p, uint8_t* q) {
        // The weights add up to 1, so the result stays within a byte without a clamp.
        q[0] = q[1] = q[2] = static_cast<uint8_t>(Round(0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]));
    });
}

void PlainSaturation(const TBmpScan& s, TBmpScan& d) {
    PlainPoints(s, d, [](const uint8_t* p, uint8_t* q) {
        // Draws each channel towards the mean, keeping 70/255 of its distance: 200, 100, 60 have
        // the mean 120 and become 141, 115, 104.
        int m = (p[0] + p[1] + p[2]) / 3;
        for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>(std::clamp(m + 70 * (p[c] - m) / 255, 0, 255));
    });
}

void PlainBrightness(const TBmpScan& s, TBmpScan& d) {
    PlainPoints(s, d, [](const uint8_t* p, uint8_t* q) {
        for (int c = 0; c < 3; ++c) {
            // A power curve that lifts the middle tones: 64 gives 0.25 to the power 1/1.65, about
            // 0.43, and so 110. Zero stays zero.
            double v = std::min(1.0, std::pow(p[c] / 256.0, 1 / 1.65));
            q[c] = static_cast<uint8_t>(std::min(255.0, std::floor(v * 256)));
        }
    });
}

template <typename Ours, typename Plain>
void Run(benchmark::State& state, Ours&& ours, Plain&& plain) {
    // Source and target are made before the loop, so their cost is not timed.
    const TBmpScan& s = Source();
    TBmpScan d = Target();
    const auto mode = static_cast<TMode>(state.range(0));
    for (auto _ : state) {
        if (mode == PlainLoop) {
            plain(s, d);
        } else if (mode == OneThread) {
            // Has to be a named object: it holds the rows to one thread for as long as it lives,
            // here until the filter returns.
            TSerialRows one;
            ours(s, d);
        } else {
            ours(s, d);
        }
        benchmark::DoNotOptimize(d.Rows[0][0]);
    }
    state.SetLabel(mode == Threaded ? "row bands" : mode == OneThread ? "one thread" : "plain loop");
    // Each iteration counts as 12 megapixels, which the rate flag divides by the measured time.
    state.counters["Mpx/s"] =
        benchmark::Counter(double(kW) * kH * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

// The plain blur returns a new scan, so its time includes making that result.
void Gaussian(benchmark::State& st) {
    Run(
        st, [](const TBmpScan& s, TBmpScan& d) { GaussianBlurScanTo(s, d, nullptr, kSigma); },
        [](const TBmpScan& s, TBmpScan& d) { d = PlainGaussian(s, kSigma); });
}
void Unsharp(benchmark::State& st) {
    Run(
        st,
        [](const TBmpScan& s, TBmpScan& d) {
            TUnSharpBuf buffer;  // blurred again every time
            UnsharpScanTo(s, d, buffer, kRadius, kAmount, nullptr);
        },
        [](const TBmpScan& s, TBmpScan& d) { d = PlainUnsharp(s, kRadius, kAmount); });
}
void Rotation(benchmark::State& st) {
    Run(
        st, [](const TBmpScan& s, TBmpScan& d) { RotateScanBilinear(s, d, kW / 2, kH / 2, kAngle); }, PlainRotation);
}
// The plain loops carry their strengths as literals. A change to the 90 here, or to those of
// saturation and brightness, needs the same change there, or the modes no longer do the same work.
void Contrast(benchmark::State& st) {
    Run(
        st, [](const TBmpScan& s, TBmpScan& d) { ContrastScanTo(s, d, 90); }, PlainContrast);
}
void Grey(benchmark::State& st) { Run(st, GrayScaleScanTo, PlainGrey); }
void Saturation(benchmark::State& st) {
    Run(
        st, [](const TBmpScan& s, TBmpScan& d) { SaturationScanTo(s, d, 70); }, PlainSaturation);
}
void Brightness(benchmark::State& st) {
    Run(
        st, [](const TBmpScan& s, TBmpScan& d) { BrightnessScanTo(s, d, 13); }, PlainBrightness);
}

// In place and in scan order: one pass, serial by nature.
void SplitBlur(benchmark::State& st) {
    Run(
        st,
        [](const TBmpScan& s, TBmpScan& d) {
            // The pass works in place, so each iteration starts from a fresh copy; otherwise it
            // would blur its own last result. Both variants pay for the copy, which therefore adds
            // to both times.
            CopyScanBitmap(s, d);
            SplitBlurPass(d, 3);
        },
        [](const TBmpScan& s, TBmpScan& d) {
            CopyScanBitmap(s, d);
            PlainSplitBlurPass(d, 3);
        });
}

// Wall time is measured because the main thread's processor time would leave out the work done by
// other threads.
#define EFFECT_BENCH(fn) \
    BENCHMARK(fn)->Arg(Threaded)->Arg(OneThread)->Arg(PlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime()
EFFECT_BENCH(Gaussian);
// A fixed count in place of the library's own choice, which bounds the run.
EFFECT_BENCH(Unsharp)->Iterations(2);
EFFECT_BENCH(Rotation);
EFFECT_BENCH(Contrast);
EFFECT_BENCH(Grey);
EFFECT_BENCH(Saturation);
EFFECT_BENCH(Brightness);
// Has no Threaded case, as the pass can't be split into bands.
BENCHMARK(SplitBlur)->Arg(OneThread)->Arg(PlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
