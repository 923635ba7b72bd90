#pragma once
// TInterpolate: a curve through knots (x1, y1) .. (xn, yn), linear, piecewise quadratic or a
// natural cubic spline, evaluated at any x (outside the knots the end segments extrapolate).
#include <functional>
#include <string>
#include <vector>

enum class TMethod { Linear, Square, CSpline };
enum class TInterval { Irregular, Regular };

class TInterpolate {
public:
    TMethod Method() const { return FMethod; }
    // Frees the tables: the curve must be prepared again.
    void SetMethod(TMethod method);
    TInterval Interval() const { return FInterval; }
    void SetInterval(TInterval interval) { FInterval = interval; }
    // Never raised.
    std::function<void(void* sender)> OnFPError;

    // n knots in strictly monotonic x order; Square and CSpline need at least 3 (with fewer the
    // curve stays unprepared).
    void Prepare(int n, const double* x, const double* y);
    bool IsPrepared() const { return FPrepared; }
    // 0 when not prepared.
    double Evaluate(double x) const;
    const std::string& ErrorText() const { return FError; }

private:
    struct TLinearRow {
        float X, Y, Slope;
    };
    struct TSquareRow {
        double X, Y, C2, C1;
    };
    struct TSplineRow {
        double X, Y, B;
        float C, D;
    };

    // 1-based segment k of x, 1 <= k <= n - 1.
    int Segment(double x) const;
    int RegularIndex(double x) const;
    void FreeTables();

    TMethod FMethod = TMethod::Linear;
    TInterval FInterval = TInterval::Irregular;
    std::vector<TLinearRow> FLinear;
    std::vector<TSquareRow> FSquare;
    std::vector<TSplineRow> FSpline;
    std::vector<double> FWork;
    int FCount = 0;
    double FX1 = 0;
    double FScale = 0, FOffset = 0;
    bool FDescending = false;
    double FStartValue = 0, FEndValue = 0;  // the spline's end values, always 0
    bool FPrepared = false;
    std::string FError;
};
