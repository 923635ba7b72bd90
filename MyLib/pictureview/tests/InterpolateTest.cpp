/*
 * Checks curve interpolation through given knots for the linear, square and cubic spline methods.
 * An interpolator is configured, prepared with its knots and then evaluated, between the knots as
 * well as beyond them. The order matters: changing the method discards the preparation, and
 * evaluating without one gives 0.
 */
#include <gtest/gtest.h>

#include "pictureview/core/Interpolate.h"

namespace {

// Sets the method and interval before Prepare, because a later SetMethod would undo the
// preparation.
TInterpolate Prepared(TMethod method, std::vector<double> x, std::vector<double> y,
                      TInterval interval = TInterval::Irregular) {
    TInterpolate f;
    f.SetMethod(method);
    f.SetInterval(interval);
    f.Prepare(static_cast<int>(x.size()), x.data(), y.data());
    return f;
}

}  // namespace

TEST(Interpolate, SplineThroughTheDiagonalIsTheDiagonal) {
    TInterpolate f = Prepared(TMethod::CSpline, {0, 127, 255}, {0, 127, 255});
    ASSERT_TRUE(f.IsPrepared());
    // Knots on a straight line leave the spline no curvature, so each level must map to itself.
    for (int x = 0; x <= 255; ++x) EXPECT_NEAR(f.Evaluate(x), x, 1e-9) << x;
}

TEST(Interpolate, NaturalSplineValuesAndExtrapolation) {
    // Knots (0,0), (1,1), (2,0): sigma2 = -0.5; first row b 1.5, c 0, d -0.5.
    TInterpolate f = Prepared(TMethod::CSpline, {0, 1, 2}, {0, 1, 0});
    struct Case {
        double X, Y;
    };
    // At 0.5 the first row gives 1.5 x 0.5 - 0.5 x 0.125 = 0.6875. Outside the knots the end
    // cubics simply continue: at -1 the result is -1.5 + 0.5 = -1.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{0.5, 0.6875}, Case{1.5, 0.6875}, Case{-1, -1}, Case{3, -1}})
        EXPECT_NEAR(f.Evaluate(c.X), c.Y, 1e-6) << c.X;
}

TEST(Interpolate, SquareGoesThroughItsKnots) {
    const std::vector<double> x = {0, 40, 100, 170, 255}, y = {10, 80, 50, 200, 20};
    TInterpolate f = Prepared(TMethod::Square, x, y);
    for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(f.Evaluate(x[i]), y[i], 1e-9) << x[i];
    // The first segment uses the parabola through the first three knots, also below x1.
    TInterpolate three = Prepared(TMethod::Square, {0, 40, 100}, {10, 80, 50});
    // The knots at 170 and 255 must have no influence here, so a curve made from the first three
    // alone has to agree.
    for (double v : {-20.0, 20.0}) EXPECT_NEAR(f.Evaluate(v), three.Evaluate(v), 1e-9) << v;
}

TEST(Interpolate, LinearWithExtrapolation) {
    TInterpolate f = Prepared(TMethod::Linear, {0, 10, 20}, {0, 20, 25});
    struct Case {
        double X, Y;
    };
    // The slopes are 2 and then 0.5. Beyond the ends the nearest segment goes on: -5 gives -10,
    // and 30 gives 25 + 10 x 0.5 = 30.
    for (Case c : {Case{5, 10}, Case{10, 20}, Case{15, 22.5}, Case{-5, -10}, Case{30, 30}})
        EXPECT_NEAR(f.Evaluate(c.X), c.Y, 1e-5) << c.X;
}

TEST(Interpolate, DescendingKnots) {
    TInterpolate f = Prepared(TMethod::Linear, {255, 127, 0}, {0, 127, 255});
    // 200 lies 55 below the first knot, on a segment that rises by 127 over 128 steps.
    EXPECT_NEAR(f.Evaluate(200), 55.0 * 127 / 128, 1e-4);
    EXPECT_NEAR(f.Evaluate(50), 127 + 77.0 * 128 / 127, 1e-4);
    EXPECT_NEAR(f.Evaluate(300), -45.0 * 127 / 128, 1e-4);  // beyond the first knot
}

TEST(Interpolate, RegularIntervalsFindTheSameCurve) {
    const std::vector<double> x = {0, 10, 20, 30, 40}, y = {3, 9, 4, 7, 1};
    for (TMethod m : {TMethod::Linear, TMethod::Square, TMethod::CSpline}) {
        TInterpolate irregular = Prepared(m, x, y), regular = Prepared(m, x, y, TInterval::Regular);
        // Steps of 1.5 from 0.25 never hit a knot, so each value tests the choice of segment.
        for (double v = 0.25; v < 40; v += 1.5)
            EXPECT_NEAR(regular.Evaluate(v), irregular.Evaluate(v), 1e-4) << static_cast<int>(m) << " at " << v;
    }
}

TEST(Interpolate, ANewMethodNeedsANewPreparation) {
    TInterpolate f = Prepared(TMethod::Linear, {0, 10}, {0, 10});
    EXPECT_TRUE(f.IsPrepared());
    f.SetMethod(TMethod::CSpline);
    EXPECT_FALSE(f.IsPrepared());
    // The linear curve would have given 5; an unprepared one returns 0.
    EXPECT_EQ(f.Evaluate(5), 0);
    // Too few knots for a spline leave it unprepared.
    std::vector<double> x = {0, 10}, y = {0, 10};
    // Two knots were enough for the linear method above, but not for the spline.
    f.Prepare(2, x.data(), y.data());
    EXPECT_FALSE(f.IsPrepared());
}
