/*
 * Builds a table of per-segment coefficients from a set of knots and evaluates the curve from it.
 * Prepare fills the table of the current method and sets the prepared flag last; Evaluate then
 * finds the segment of x and works out its polynomial from the distance to a knot. Changing the
 * method drops the tables, so Prepare has to follow SetMethod. The interval kind is consulted only
 * during evaluation and can change without preparing again.
 */
#include "pictureview/core/Interpolate.h"

#include <algorithm>

#include "base/core/Numbers.h"

void TInterpolate::FreeTables() {
    FLinear = {};
    FSquare = {};
    FSpline = {};
    FWork = {};
    FPrepared = false;
}

void TInterpolate::SetMethod(TMethod method) {
    FreeTables();
    FMethod = method;
}

// The x values must already be strictly monotonic, since every slope divides by the step between
// neighbours. Too few knots or a null array leave the curve unprepared, even if it was prepared
// before.
void TInterpolate::Prepare(int n, const double* x, const double* y) {
    FError.clear();
    FPrepared = false;
    const int least = FMethod == TMethod::Linear ? 2 : 3;
    if (n < least || !x || !y) return;
    FCount = n;
    FX1 = x[0];
    // Maps x to a knot index less one half, so that rounding picks the segment's start. Knots 0,
    // 10, 20, 30 give scale 0.1 and offset -0.5; x = 17 becomes 1.2, index 1, the segment from 10
    // to 20. This holds only for evenly spaced knots.
    FScale = (n - 1) / (x[n - 1] - x[0]);
    FOffset = -FScale * x[0] - 0.5;
    FDescending = x[0] >= x[n - 1];
    // 1-based h(k) and s(k) as the formulas write them.
    auto h = [x](int k) { return x[k] - x[k - 1]; };
    auto s = [x, y, h](int k) { return (y[k] - y[k - 1]) / h(k); };
    switch (FMethod) {
    case TMethod::Linear:
        FLinear.resize(static_cast<size_t>(n));
        for (int k = 1; k <= n; ++k)
            FLinear[static_cast<size_t>(k - 1)] = {static_cast<float>(x[k - 1]), static_cast<float>(y[k - 1]),
                                                   k < n ? static_cast<float>(s(k)) : 0.0f};
        break;
    case TMethod::Square:
        FSquare.assign(static_cast<size_t>(n), TSquareRow{0, 0, 0, 0});
        for (int k = 1; k <= n; ++k) FSquare[static_cast<size_t>(k - 1)] = {x[k - 1], y[k - 1], 0, 0};
        // Row k holds the parabola through knots k - 1, k and k + 1, written around knot k. For
        // (0,0), (1,1), (2,4) the slopes are 1 and 3, so C2 = 1 and C1 = 2. The first and last
        // rows keep zero coefficients and serve only for their X in the search.
        for (int k = 2; k <= n - 1; ++k) {
            TSquareRow& r = FSquare[static_cast<size_t>(k - 1)];
            r.C2 = (s(k) - s(k - 1)) / (x[k] - x[k - 2]);
            r.C1 = s(k) - h(k) * r.C2;
        }
        break;
    case TMethod::CSpline: {
        // sigma(k), one sixth of the second derivative, 1-based; the ends are the stored values.
        std::vector<double> sigma(static_cast<size_t>(n + 1), 0.0), g(static_cast<size_t>(n + 1), 0.0);
        FWork.assign(static_cast<size_t>(n + 1), 0.0);
        std::vector<double>& rhs = FWork;
        sigma[1] = FStartValue;
        sigma[static_cast<size_t>(n)] = FEndValue;
        // Forward elimination of the tridiagonal system that makes the first derivative continuous
        // at the inner knots. g keeps the reciprocal pivots and rhs the reduced right sides; the
        // known end values move to the right side.
        for (int k = 2; k <= n - 1; ++k) {
            const double hk1 = h(k - 1), hk = h(k);
            double diag = 2 * (hk1 + hk);
            double r = s(k) - s(k - 1);
            if (k == 2) {
                r -= hk1 * sigma[1];
            } else {
                diag -= hk1 * hk1 * g[static_cast<size_t>(k - 1)];
                r -= hk1 * rhs[static_cast<size_t>(k - 1)] * g[static_cast<size_t>(k - 1)];
            }
            if (k == n - 1) r -= hk * sigma[static_cast<size_t>(n)];
            g[static_cast<size_t>(k)] = 1 / diag;
            rhs[static_cast<size_t>(k)] = r;
        }
        for (int k = n - 1; k >= 2; --k) {
            // At k = n - 1 the end value was already taken off the right side, so it must not
            // count again.
            double next = k == n - 1 ? 0.0 : h(k) * sigma[static_cast<size_t>(k + 1)];
            sigma[static_cast<size_t>(k)] = (rhs[static_cast<size_t>(k)] - next) * g[static_cast<size_t>(k)];
        }
        FSpline.assign(static_cast<size_t>(n), TSplineRow{0, 0, 0, 0, 0});
        for (int k = 1; k <= n; ++k) {
            TSplineRow& row = FSpline[static_cast<size_t>(k - 1)];
            row.X = x[k - 1];
            row.Y = y[k - 1];
            // The last row starts no segment; only its X and Y are used.
            if (k == n) break;
            const double sk = sigma[static_cast<size_t>(k)], sk1 = sigma[static_cast<size_t>(k + 1)];
            // For (0,0), (1,1), (2,0) the middle sigma is -0.5, so the first segment has B = 1.5,
            // C = 0, D = -0.5 and reaches 1.5 - 0.5 = 1 at its end.
            row.B = s(k) - h(k) * (2 * sk + sk1);
            row.C = static_cast<float>(3 * sk);
            row.D = static_cast<float>((sk1 - sk) / h(k));
        }
        FStartValue = FEndValue = 0;
        break;
    }
    }
    FPrepared = true;
}

int TInterpolate::RegularIndex(double x) const {
    double v = x * FScale + FOffset;
    // Clamped before rounding, so that an x far outside the knots still fits an int.
    v = std::clamp(v, -1.0, static_cast<double>(FCount));
    return static_cast<int>(Round(v));
}

int TInterpolate::Segment(double x) const {
    const int n = FCount;
    auto knot = [this](int k) {
        switch (FMethod) {
        case TMethod::Linear:
            return static_cast<double>(FLinear[static_cast<size_t>(k - 1)].X);
        case TMethod::Square:
            return FSquare[static_cast<size_t>(k - 1)].X;
        default:
            return FSpline[static_cast<size_t>(k - 1)].X;
        }
    };
    int k;
    if (FInterval == TInterval::Regular) {
        k = RegularIndex(x) + 1;
    } else {
        // Bisection toward the largest knot below x (at or above it for descending knots).
        int lo = n, hi = (n + 1) / 2, b = 1, m = hi;
        for (int guard = 0; guard < 64; ++guard) {
            bool below = FDescending ? x >= knot(hi) : !(x > knot(hi));
            if (below) {
                lo = hi;
                hi = b;
            }
            m = (hi + lo) / 2;
            if (hi == m) break;
            b = hi;
            hi = m;
        }
        k = m;
    }
    return std::clamp(k, 1, n - 1);
}

double TInterpolate::Evaluate(double x) const {
    if (!FPrepared) return 0;
    switch (FMethod) {
    case TMethod::Linear: {
        const TLinearRow& r = FLinear[static_cast<size_t>(Segment(x) - 1)];
        return static_cast<double>(r.Y) + (x - static_cast<double>(r.X)) * static_cast<double>(r.Slope);
    }
    case TMethod::Square: {
        // Uses the parabola centred on the segment's right-hand knot, hence one more than the
        // segment number. The last segment has no such row and shares the one before it: with 5
        // knots, segment 4 gives 5, clamped to 4.
        int m = FInterval == TInterval::Regular ? RegularIndex(x) + 2 : Segment(x) + 1;
        m = std::clamp(m, 2, FCount - 1);
        const TSquareRow& r = FSquare[static_cast<size_t>(m - 1)];
        const double t = x - r.X;
        return r.Y + r.C1 * t + r.C2 * t * t;
    }
    case TMethod::CSpline: {
        const TSplineRow& r = FSpline[static_cast<size_t>(Segment(x) - 1)];
        const double t = x - r.X;
        return r.Y + t * (r.B + t * (static_cast<double>(r.C) + t * static_cast<double>(r.D)));
    }
    }
    return 0;
}
