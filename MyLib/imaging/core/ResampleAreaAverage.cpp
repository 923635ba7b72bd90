// The area-average reduction.
#include <algorithm>
#include <cmath>

#include "base/core/Numbers.h"
#include "imaging/core/ParallelRows.h"
#include "imaging/core/ResampleKernels.h"

namespace {

inline uint8_t ToByte(double v) {
    int64_t r = Round(v);
    return static_cast<uint8_t>(r < 0 ? 0 : (r > 255 ? 255 : r));
}

// One destination column (or row) of the area average: the source pixels it covers and their overlaps.
struct TSpans {
    std::vector<int> Start, Count, Index;
    std::vector<double> Weight;
};

// Spans of destination indices [first, last) for a source rectangle starting at origin.
TSpans AreaSpans(int srcLen, int first, int last, double e, int origin) {
    TSpans s;
    s.Start.resize(static_cast<size_t>(last - first));
    s.Count.resize(static_cast<size_t>(last - first));
    const double o = origin;
    for (int j = first; j < last; ++j) {
        double r = o + e * j, m = o + e * (j + 1) - 0.000001;
        int lo = static_cast<int>(std::floor(r)), hi = static_cast<int>(std::floor(m));
        lo = std::max(lo, 0);
        hi = std::min(hi, srcLen - 1);
        const size_t k = static_cast<size_t>(j - first);
        s.Start[k] = static_cast<int>(s.Index.size());
        for (int l = lo; l <= hi; ++l) {
            s.Index.push_back(l);
            s.Weight.push_back(std::min(l + 1.0, m) - std::max(static_cast<double>(l), r));
        }
        s.Count[k] = static_cast<int>(s.Index.size()) - s.Start[k];
    }
    return s;
}

}  // namespace

void AreaAverageInto(const TView24& v, const TScaleJob& job) {
    const int w = job.SW, h = job.SH, W = job.DW, H = job.DH, n = job.C1 - job.C0;
    double ey = static_cast<double>(h) / H, ex = static_cast<double>(w) / W;
    const double D = static_cast<float>(static_cast<double>(static_cast<int64_t>(w) * h) / W / H);
    TSpans cols = AreaSpans(v.W, job.C0, job.C1, ex, job.OX), rows = AreaSpans(v.H, job.R0, job.R1, ey, job.OY);
    int64_t perRow = static_cast<int64_t>(cols.Index.size()) * (rows.Index.size() / std::max(1, job.R1 - job.R0) + 1);
    ParallelRows(job.R1 - job.R0, perRow, [&](int b, int e) {
        // All sums of a destination row grow together, one source row at a time; each sum still
        // adds its terms row by row and column by column, so the result is that of the plain loops.
        std::vector<double> acc(static_cast<size_t>(n) * 3);
        for (int i = b; i < e; ++i) {
            std::fill(acc.begin(), acc.end(), 0.0);
            int rs = rows.Start[static_cast<size_t>(i)], rc = rows.Count[static_cast<size_t>(i)];
            for (int k = rs; k < rs + rc; ++k) {
                const uint8_t* row = v.Rows[static_cast<size_t>(rows.Index[static_cast<size_t>(k)])];
                double wy = rows.Weight[static_cast<size_t>(k)];
                double* a = acc.data();
                for (int j = 0; j < n; ++j, a += 3) {
                    int cs = cols.Start[static_cast<size_t>(j)], cc = cols.Count[static_cast<size_t>(j)];
                    if (cc == 0) continue;
                    const double* wx = cols.Weight.data() + cs;
                    const uint8_t* p = row + 3 * cols.Index[static_cast<size_t>(cs)];
                    double s0 = a[0], s1 = a[1], s2 = a[2];
                    for (int l = 0; l < cc; ++l, p += 3) {
                        double wgt = wx[l] * wy;
                        s0 += wgt * p[0];
                        s1 += wgt * p[1];
                        s2 += wgt * p[2];
                    }
                    a[0] = s0;
                    a[1] = s1;
                    a[2] = s2;
                }
            }
            uint8_t* d = job.Row(job.R0 + i);
            for (size_t c = 0; c < acc.size(); ++c) d[c] = ToByte(acc[c] / D);
        }
    });
}

