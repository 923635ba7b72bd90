// The area-average reduction of a camera-size picture on one core: the photo fit (640x480) and
// the cropped thumbnail (120x90) of a 4000x3000 picture, as the resize pass makes them per worker.
//
//   area_average_bench [--benchmark_repetitions=3]
#include <benchmark/benchmark.h>

#include <memory>

#include "imaging/core/ParallelRows.h"
#include "imaging/core/Resample.h"

namespace {

std::unique_ptr<TDibBitmap> Picture(int w, int h) {
    auto b = std::make_unique<TDibBitmap>(w, h, 24, TDibBitmap::NoFill);
    uint32_t s = 12345;
    for (int y = 0; y < h; ++y) {
        uint8_t* p = b->ScanLine(y);
        for (int x = 0; x < 3 * w; ++x) {
            s = s * 1664525u + 1013904223u;
            p[x] = static_cast<uint8_t>((x / 3 + y) / 16 + (s >> 28));
        }
    }
    return b;
}

void Shrink(benchmark::State& state, int W, int H, bool crop) {
    static const std::unique_ptr<TDibBitmap> source = Picture(4000, 3000);
    TSerialRows serial;
    for (auto _ : state) benchmark::DoNotOptimize(SizeBitmapCropOrFit(source.get(), W, H, crop));
    state.SetItemsProcessed(state.iterations() * 4000 * 3000);
}

}  // namespace

BENCHMARK_CAPTURE(Shrink, photo_640x480_fit, 640, 480, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Shrink, thumb_120x90_crop, 120, 90, true)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
