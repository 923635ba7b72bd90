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

// The fused road: several reductions of one source in one pass down its rows. A row is turned
// into doubles once for all of them, and four destination pixels go in step, their spans padded
// with zero weights to the longest of the four: every term is at least zero, so a zero term
// leaves a sum as it was, and each sum still adds its terms in the plain loop's order.

// The destination columns in groups of four pixels, columns counted from Base (the first the
// reduction reads).
struct TColumnGroups {
    int Groups = 0, Base = 0;
    // Past Base, the columns the padded terms read (and the fourth lane one double further).
    int Reach = 0;
    // Per group: its terms and where its weights start (four a term, one for each pixel), and
    // the terms [OnesFrom, OnesTo) that weigh 1 for all four pixels.
    std::vector<int> Terms, WeightAt, OnesFrom, OnesTo;
    // Per pixel: its first column.
    std::vector<int> First;
    std::vector<double> Weight;
};

TColumnGroups GroupColumns(const TSpans& cols, int n) {
    TColumnGroups g;
    g.Groups = (n + 3) / 4;
    g.Base = -1;
    for (int j = 0; j < n; ++j) {
        const size_t k = static_cast<size_t>(j);
        if (cols.Count[k] > 0) g.Base = g.Base < 0 ? cols.First[k] : std::min(g.Base, cols.First[k]);
    }
    g.Base = std::max(g.Base, 0);
    g.First.assign(static_cast<size_t>(g.Groups) * 4, 0);
    for (int k = 0; k < g.Groups; ++k) {
        int terms = 0, first = -1;
        for (int q = 0; q < 4; ++q) {
            const size_t j = static_cast<size_t>(4 * k + q);
            if (static_cast<int>(j) >= n || cols.Count[j] == 0) continue;
            terms = std::max(terms, cols.Count[j]);
            if (first < 0) first = cols.First[j] - g.Base;
        }
        g.Terms.push_back(terms);
        g.WeightAt.push_back(static_cast<int>(g.Weight.size()));
        const size_t at = g.Weight.size();
        g.Weight.resize(at + static_cast<size_t>(terms) * 4, 0.0);
        for (int q = 0; q < 4; ++q) {
            const size_t j = static_cast<size_t>(4 * k + q);
            const bool some = static_cast<int>(j) < n && cols.Count[j] > 0;
            // A pixel without terms reads where its group's first pixel does, with zero weights.
            g.First[j] = some ? cols.First[j] - g.Base : std::max(first, 0);
            if (terms > 0) g.Reach = std::max(g.Reach, g.First[j] + terms + 1);
            for (int l = 0; some && l < cols.Count[j]; ++l)
                g.Weight[at + static_cast<size_t>(l) * 4 + static_cast<size_t>(q)] =
                    cols.Weight[static_cast<size_t>(cols.Start[j] + l)];
        }
        // The whole columns inside all four spans: a run of ones from the second term on.
        int ones = 1;
        while (ones < terms) {
            const double* w = g.Weight.data() + at + static_cast<size_t>(ones) * 4;
            if (w[0] != 1.0 || w[1] != 1.0 || w[2] != 1.0 || w[3] != 1.0) break;
            ++ones;
        }
        g.OnesFrom.push_back(std::min(1, terms));
        g.OnesTo.push_back(std::min(ones, terms));
    }
    return g;
}

// Bytes into doubles: a byte b in the low bits of 2^52's double is 2^52 + b, exactly.
[[gnu::target("avx2")]] void RowToDoublesAvx2(const uint8_t* src, int bytes, double* out) {
    const __m256i high = _mm256_set1_epi64x(0x4330000000000000);
    const __m256d two52 = _mm256_set1_pd(4503599627370496.0);
    int i = 0;
    for (; i + 8 <= bytes; i += 8) {
        int32_t lo, hi;
        std::memcpy(&lo, src + i, 4);
        std::memcpy(&hi, src + i + 4, 4);
        const __m256i a = _mm256_or_si256(_mm256_cvtepu8_epi64(_mm_cvtsi32_si128(lo)), high);
        const __m256i b = _mm256_or_si256(_mm256_cvtepu8_epi64(_mm_cvtsi32_si128(hi)), high);
        _mm256_storeu_pd(out + i, _mm256_sub_pd(_mm256_castsi256_pd(a), two52));
        _mm256_storeu_pd(out + i + 4, _mm256_sub_pd(_mm256_castsi256_pd(b), two52));
    }
    for (; i < bytes; ++i) out[i] = src[i];
}

template <bool Scaled>
[[gnu::target("avx2")]] inline __m256d TermWeight(const double* w, __m256d y) {
    const __m256d x = _mm256_broadcast_sd(w);
    return Scaled ? _mm256_mul_pd(x, y) : x;
}

// One source row, in doubles from the groups' Base on, added into the sums of all the groups'
// pixels: a row of weight wy other than 1 takes each term's weight as the column's weight times
// wy, as the plain loop forms it.
template <bool Scaled>
[[gnu::target("avx2")]] inline void AddGroupsAvx2(const double* row, const TColumnGroups& g, double wy, double* acc) {
    const __m256d y = _mm256_set1_pd(wy);
    for (int k = 0; k < g.Groups; ++k, acc += 16) {
        const size_t kk = static_cast<size_t>(k);
        const int terms = g.Terms[kk];
        if (terms == 0) continue;
        const int* first = g.First.data() + 4 * kk;
        const double* p0 = row + 3 * first[0];
        const double* p1 = row + 3 * first[1];
        const double* p2 = row + 3 * first[2];
        const double* p3 = row + 3 * first[3];
        const double* w = g.Weight.data() + g.WeightAt[kk];
        __m256d s0 = _mm256_loadu_pd(acc), s1 = _mm256_loadu_pd(acc + 4), s2 = _mm256_loadu_pd(acc + 8),
                s3 = _mm256_loadu_pd(acc + 12);
        // Terms [0, ones) are weighed, [ones, whole) weigh 1 (and 1 x p is p), the rest are weighed.
        const int ones = Scaled ? terms : g.OnesFrom[kk], whole = Scaled ? terms : g.OnesTo[kk];
        for (int l = 0;; ++l, w += 4, p0 += 3, p1 += 3, p2 += 3, p3 += 3) {
            if (l == ones) {
                for (; l < whole; ++l, w += 4, p0 += 3, p1 += 3, p2 += 3, p3 += 3) {
                    s0 = _mm256_add_pd(s0, _mm256_loadu_pd(p0));
                    s1 = _mm256_add_pd(s1, _mm256_loadu_pd(p1));
                    s2 = _mm256_add_pd(s2, _mm256_loadu_pd(p2));
                    s3 = _mm256_add_pd(s3, _mm256_loadu_pd(p3));
                }
            }
            if (l >= terms) break;
            s0 = _mm256_add_pd(s0, _mm256_mul_pd(TermWeight<Scaled>(w, y), _mm256_loadu_pd(p0)));
            s1 = _mm256_add_pd(s1, _mm256_mul_pd(TermWeight<Scaled>(w + 1, y), _mm256_loadu_pd(p1)));
            s2 = _mm256_add_pd(s2, _mm256_mul_pd(TermWeight<Scaled>(w + 2, y), _mm256_loadu_pd(p2)));
            s3 = _mm256_add_pd(s3, _mm256_mul_pd(TermWeight<Scaled>(w + 3, y), _mm256_loadu_pd(p3)));
        }
        _mm256_storeu_pd(acc, s0);
        _mm256_storeu_pd(acc + 4, s1);
        _mm256_storeu_pd(acc + 8, s2);
        _mm256_storeu_pd(acc + 12, s3);
    }
}

[[gnu::target("avx2")]] void AddRowAvx2(const double* row, const TColumnGroups& g, double wy, double* acc) {
    // A source row the destination row covers whole weighs 1, and w x 1 is w.
    if (wy == 1.0) AddGroupsAvx2<false>(row, g, wy, acc);
    else AddGroupsAvx2<true>(row, g, wy, acc);
}

// One reduction of the fused road: its rectangle, spans and groups, and the sums of the two
// destination rows a source row can fall in.
struct TRowsTarget {
    TRect Rect;
    TDibBitmap* Out = nullptr;
    double D = 0;
    TSpans Rows;
    TColumnGroups Groups;
    int Next = 0;
    std::vector<double> Sums[2];
};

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

bool AreaAverageRowsOnce(const TDibBitmap& source, const std::vector<TAreaTarget>& targets) {
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    if (!avx2 || gPlainKernels || source.BitCount() != 24) return false;
    std::vector<TRowsTarget> jobs(targets.size());
    int left = source.Width(), right = 0, top = source.Height(), bottom = 0;
    for (size_t t = 0; t < targets.size(); ++t) {
        TRowsTarget& j = jobs[t];
        j.Rect = targets[t].Rect;
        j.Out = targets[t].Out;
        const int w = j.Rect.Width(), h = j.Rect.Height(), W = j.Out->Width(), H = j.Out->Height();
        j.D = static_cast<float>(static_cast<double>(static_cast<int64_t>(w) * h) / W / H);
        j.Rows = AreaSpans(h, 0, H, static_cast<double>(h) / H, 0);
        j.Groups = GroupColumns(AreaSpans(w, 0, W, static_cast<double>(w) / W, 0), W);
        for (auto& sums : j.Sums) sums.assign(static_cast<size_t>(j.Groups.Groups) * 16, 0.0);
        left = std::min(left, j.Rect.Left);
        right = std::max(right, j.Rect.Left + j.Groups.Base + j.Groups.Reach);
        top = std::min(top, j.Rect.Top);
        bottom = std::max(bottom, j.Rect.Bottom);
    }
    // The columns every reduction reads, zeros past the source's.
    std::vector<double> row(3 * static_cast<size_t>(std::max(right - left, 0)) + 1, 0.0);
    const int real = std::max(std::min(right, source.Width()) - left, 0);
    for (int y = top; y < bottom; ++y) {
        RowToDoublesAvx2(source.ScanLine(y) + 3 * left, 3 * real, row.data());
        for (TRowsTarget& j : jobs) {
            if (y < j.Rect.Top || y >= j.Rect.Bottom) continue;
            const int yy = y - j.Rect.Top, H = j.Out->Height();
            const double* from = row.data() + 3 * (j.Rect.Left + j.Groups.Base - left);
            for (int i = j.Next; i < std::min(j.Next + 2, H); ++i) {
                const size_t ri = static_cast<size_t>(i);
                if (yy < j.Rows.First[ri] || yy >= j.Rows.First[ri] + j.Rows.Count[ri]) continue;
                AddRowAvx2(from, j.Groups, j.Rows.Weight[static_cast<size_t>(j.Rows.Start[ri] + yy - j.Rows.First[ri])],
                           j.Sums[i & 1].data());
            }
            // Destination rows whose last source row this was are done.
            while (j.Next < H &&
                   yy >= j.Rows.First[static_cast<size_t>(j.Next)] + j.Rows.Count[static_cast<size_t>(j.Next)] - 1) {
                std::vector<double>& sums = j.Sums[j.Next & 1];
                StoreRowAvx2(sums.data(), j.Out->Width(), j.D, j.Out->ScanLine(j.Next));
                std::fill(sums.begin(), sums.end(), 0.0);
                ++j.Next;
            }
        }
    }
    return true;
}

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
