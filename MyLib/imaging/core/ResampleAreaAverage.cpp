// The area-average reduction. Each destination pixel's three sums sit in the lanes of one vector
// where the processor has wide ones, so every sum adds its terms in the order of the plain loop
// (source row by source row, column by column) and comes out the same double; no multiply is fused
// with its add.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include <immintrin.h>

#include "base/core/Numbers.h"
#include "imaging/core/ParallelRows.h"
#include "imaging/core/ResampleKernels.h"

namespace {

inline uint8_t ToByte(double v) {
    int64_t r = Round(v);
    return static_cast<uint8_t>(r < 0 ? 0 : (r > 255 ? 255 : r));
}

// The source pixels each destination column (or row) covers, consecutive from First, with their overlaps.
struct TSpans {
    std::vector<int> Start, Count, First;
    std::vector<double> Weight;
};

// Spans of destination indices [first, last) for a source rectangle starting at origin.
TSpans AreaSpans(int srcLen, int first, int last, double e, int origin) {
    TSpans s;
    const size_t n = static_cast<size_t>(last - first);
    s.Start.resize(n);
    s.Count.resize(n);
    s.First.resize(n);
    const double o = origin;
    for (int j = first; j < last; ++j) {
        double r = o + e * j, m = o + e * (j + 1) - 0.000001;
        int lo = static_cast<int>(std::floor(r)), hi = static_cast<int>(std::floor(m));
        lo = std::max(lo, 0);
        hi = std::min(hi, srcLen - 1);
        const size_t k = static_cast<size_t>(j - first);
        s.Start[k] = static_cast<int>(s.Weight.size());
        s.First[k] = lo;
        for (int l = lo; l <= hi; ++l) s.Weight.push_back(std::min(l + 1.0, m) - std::max(static_cast<double>(l), r));
        s.Count[k] = static_cast<int>(s.Weight.size()) - s.Start[k];
    }
    return s;
}

// Every column weight times the row's weight, as the plain loop formed each term's weight.
[[gnu::target_clones("avx2", "default")]] void ScaleWeights(const double* w, size_t count, double wy, double* out) {
    for (size_t i = 0; i < count; ++i) out[i] = w[i] * wy;
}

// One source row's terms added into the sums of the destination row's n pixels: weight holds the
// terms' weights, last is the last column the window reads. acc holds four values a pixel.
using TAddSourceRow = void (*)(const uint8_t* row, const double* weight, const TSpans& cols, int last, int n,
                               double* acc);

void AddSourceRowPlain(const uint8_t* row, const double* weight, const TSpans& cols, int, int n, double* acc) {
    for (int j = 0; j < n; ++j, acc += 4) {
        const double* w = weight + cols.Start[static_cast<size_t>(j)];
        const uint8_t* p = row + 3 * cols.First[static_cast<size_t>(j)];
        double s0 = acc[0], s1 = acc[1], s2 = acc[2];
        for (int l = 0, cc = cols.Count[static_cast<size_t>(j)]; l < cc; ++l, p += 3) {
            s0 += w[l] * p[0];
            s1 += w[l] * p[1];
            s2 += w[l] * p[2];
        }
        acc[0] = s0;
        acc[1] = s1;
        acc[2] = s2;
    }
}

// The pixel at p as four doubles, the fourth from the byte after it (the next pixel's).
[[gnu::target("avx2")]] inline __m256d PixelAndNext(const uint8_t* p) {
    int32_t four;
    std::memcpy(&four, p, sizeof four);
    return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(four)));
}

// Terms [l, end) of one pixel's span added to its sums; the very last pixel the window reads is
// read without the byte after it.
[[gnu::target("avx2")]] inline __m256d AddTerms(__m256d s, const uint8_t* p, const double* w, int l, int end,
                                                bool lastIsEdge) {
    const int whole = lastIsEdge ? end - 1 : end;
    for (; l < whole; ++l) s = _mm256_add_pd(s, _mm256_mul_pd(_mm256_set1_pd(w[l]), PixelAndNext(p + 3 * l)));
    if (l < end) {
        p += 3 * l;
        s = _mm256_add_pd(s, _mm256_mul_pd(_mm256_set1_pd(w[l]), _mm256_set_pd(0, p[2], p[1], p[0])));
    }
    return s;
}

// The pixel's three sums in one vector of four. Four pixels go together, term by term, so that
// their four chains of additions overlap; each chain keeps its own order.
[[gnu::target("avx2")]] void AddSourceRowAvx2(const uint8_t* row, const double* weight, const TSpans& cols, int last,
                                              int n, double* acc) {
    const int* start = cols.Start.data();
    const int* count = cols.Count.data();
    const int* first = cols.First.data();
    int j = 0;
    for (; j + 4 <= n; j += 4, acc += 16) {
        const uint8_t* p[4];
        const double* w[4];
        int cc[4];
        bool edge[4];
        int together = count[j];
        for (int q = 0; q < 4; ++q) {
            cc[q] = count[j + q];
            p[q] = row + 3 * first[j + q];
            w[q] = weight + start[j + q];
            edge[q] = cc[q] > 0 && first[j + q] + cc[q] - 1 >= last;
            together = std::min(together, edge[q] ? cc[q] - 1 : cc[q]);
        }
        __m256d s0 = _mm256_loadu_pd(acc), s1 = _mm256_loadu_pd(acc + 4), s2 = _mm256_loadu_pd(acc + 8),
                s3 = _mm256_loadu_pd(acc + 12);
        for (int l = 0; l < together; ++l) {
            s0 = _mm256_add_pd(s0, _mm256_mul_pd(_mm256_set1_pd(w[0][l]), PixelAndNext(p[0] + 3 * l)));
            s1 = _mm256_add_pd(s1, _mm256_mul_pd(_mm256_set1_pd(w[1][l]), PixelAndNext(p[1] + 3 * l)));
            s2 = _mm256_add_pd(s2, _mm256_mul_pd(_mm256_set1_pd(w[2][l]), PixelAndNext(p[2] + 3 * l)));
            s3 = _mm256_add_pd(s3, _mm256_mul_pd(_mm256_set1_pd(w[3][l]), PixelAndNext(p[3] + 3 * l)));
        }
        const int from = std::max(together, 0);
        _mm256_storeu_pd(acc, AddTerms(s0, p[0], w[0], from, cc[0], edge[0]));
        _mm256_storeu_pd(acc + 4, AddTerms(s1, p[1], w[1], from, cc[1], edge[1]));
        _mm256_storeu_pd(acc + 8, AddTerms(s2, p[2], w[2], from, cc[2], edge[2]));
        _mm256_storeu_pd(acc + 12, AddTerms(s3, p[3], w[3], from, cc[3], edge[3]));
    }
    for (; j < n; ++j, acc += 4) {
        const int cc = count[j];
        const bool edge = cc > 0 && first[j] + cc - 1 >= last;
        _mm256_storeu_pd(acc, AddTerms(_mm256_loadu_pd(acc), row + 3 * first[j], weight + start[j], 0, cc, edge));
    }
}

// The destination row's bytes: each sum over the area, rounded half to even and held to 0..255.
using TStoreRow = void (*)(const double* acc, int n, double D, uint8_t* d);

void StoreRowPlain(const double* acc, int n, double D, uint8_t* d) {
    for (int j = 0; j < n; ++j)
        for (int c = 0; c < 3; ++c) d[3 * j + c] = ToByte(acc[4 * j + c] / D);
}

[[gnu::target("avx2")]] void StoreRowAvx2(const double* acc, int n, double D, uint8_t* d) {
    const __m256d divisor = _mm256_set1_pd(D), lo = _mm256_setzero_pd(), hi = _mm256_set1_pd(255);
    for (int j = 0; j < n; ++j, acc += 4, d += 3) {
        __m256d v = _mm256_round_pd(_mm256_div_pd(_mm256_loadu_pd(acc), divisor),
                                    _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
        v = _mm256_min_pd(_mm256_max_pd(v, lo), hi);
        const uint32_t bytes = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi8(
            _mm256_cvtpd_epi32(v), _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1))));
        d[0] = static_cast<uint8_t>(bytes);
        d[1] = static_cast<uint8_t>(bytes >> 8);
        d[2] = static_cast<uint8_t>(bytes >> 16);
    }
}

struct TAreaKernels {
    TAddSourceRow AddSourceRow;
    TStoreRow StoreRow;
};

std::atomic<bool> gPlainKernels{false};

TAreaKernels KernelsForThisProcessor() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return {AddSourceRowAvx2, StoreRowAvx2};
    return {AddSourceRowPlain, StoreRowPlain};
}

}  // namespace

void AreaAverageUsePlainKernels(bool on) { gPlainKernels = on; }

void AreaAverageInto(const TView24& v, const TScaleJob& job) {
    const int w = job.SW, h = job.SH, W = job.DW, H = job.DH, n = job.C1 - job.C0;
    double ey = static_cast<double>(h) / H, ex = static_cast<double>(w) / W;
    const double D = static_cast<float>(static_cast<double>(static_cast<int64_t>(w) * h) / W / H);
    TSpans cols = AreaSpans(v.W, job.C0, job.C1, ex, job.OX), rows = AreaSpans(v.H, job.R0, job.R1, ey, job.OY);
    // The last source column the window reads.
    int last = -1;
    for (int j = 0; j < n; ++j)
        if (cols.Count[static_cast<size_t>(j)] > 0)
            last = std::max(last, cols.First[static_cast<size_t>(j)] + cols.Count[static_cast<size_t>(j)] - 1);
    int64_t perRow = static_cast<int64_t>(cols.Weight.size()) * (rows.Weight.size() / std::max(1, job.R1 - job.R0) + 1);
    static const TAreaKernels wide = KernelsForThisProcessor();
    const TAreaKernels kernels = gPlainKernels ? TAreaKernels{AddSourceRowPlain, StoreRowPlain} : wide;
    ParallelRows(job.R1 - job.R0, perRow, [&](int b, int e) {
        std::vector<double> acc(static_cast<size_t>(n) * 4), scaled(cols.Weight.size());
        for (int i = b; i < e; ++i) {
            std::fill(acc.begin(), acc.end(), 0.0);
            const size_t ri = static_cast<size_t>(i);
            for (int k = 0; k < rows.Count[ri]; ++k) {
                // A source row the destination row covers whole weighs 1, and w x 1 is w.
                const double wy = rows.Weight[static_cast<size_t>(rows.Start[ri] + k)];
                const double* weight = cols.Weight.data();
                if (wy != 1.0) {
                    ScaleWeights(cols.Weight.data(), cols.Weight.size(), wy, scaled.data());
                    weight = scaled.data();
                }
                kernels.AddSourceRow(v.Rows[static_cast<size_t>(rows.First[ri] + k)], weight, cols, last, n,
                                     acc.data());
            }
            kernels.StoreRow(acc.data(), n, D, job.Row(job.R0 + i));
        }
    });
}
