/*
 * Turns knots into 256-entry curves and curves into the lookup tables a picture is run through,
 * and splits and joins the four-channel knot text. Store files a curve as composite or channel
 * table, and Combined folds the two stages into one table per colour for Apply. SplineCurve
 * accepts knots that rise strictly in x and passes each value through ClampCurveValue.
 */
#include "pictureview/core/ToneTables.h"

#include "base/core/Numbers.h"

TToneCurve IdentityCurve() {
    TToneCurve c;
    for (int i = 0; i < 256; ++i) c[i] = static_cast<uint8_t>(i);
    return c;
}

void TToneTables::Reset() {
    const TToneCurve id = IdentityCurve();
    Composite.fill(id);
    Channel.fill(id);
}

void TToneTables::Store(TToneColor color, const TToneCurve& curve) {
    if (color == CTONE_RGB) Composite.fill(curve);
    else Channel[color - CTONE_RED] = curve;
}

TChannelTables TToneTables::Combined() const {
    TChannelTables t;
    // The composite result indexes the channel table, and each colour fills a block of 256: for
    // green (c = 1), a composite entry 10 of 20 and a channel entry 20 of 35 put 35 at t[266].
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i) t[c * 256 + i] = Channel[c][Composite[c][i]];
    return t;
}

std::array<std::string, 4> SplitKnotAll(const std::string& text) {
    std::array<std::string, 4> parts;
    size_t start = 0;
    // After a trailing "+" start equals the length, where substr still gives an empty part; "a++b"
    // gives "a", "", "b", "". Text after a fourth "+" is dropped.
    for (int i = 0; i < 4 && start <= text.size(); ++i) {
        const size_t plus = text.find('+', start);
        parts[i] = text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return parts;
}

std::string JoinKnotAll(const std::array<std::string, 4>& parts) {
    const std::string all = parts[0] + "+" + parts[1] + "+" + parts[2] + "+" + parts[3];
    return all == "+++" ? std::string() : all;
}

int FirstKnotPart(const std::array<std::string, 4>& parts) {
    for (int i = 0; i < 4; ++i)
        if (!parts[i].empty()) return i;
    return -1;
}

int ToneChannelValue(TColor color, TToneColor channel) {
    // Red is in the low byte: 0x0A141E is r 30, g 20, b 10, with a mean of 20.
    const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    switch (channel) {
    case CTONE_RED:
        return r;
    case CTONE_GREEN:
        return g;
    case CTONE_BLUE:
        return b;
    default:
        return static_cast<int>(Round((r + g + b) / 3.0));
    }
}

bool IsHexText(const std::string& text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool KnotsIncreasing(const std::vector<TPoint>& knots) {
    for (size_t i = 1; i < knots.size(); ++i)
        if (knots[i].X <= knots[i - 1].X) return false;
    return true;
}

uint8_t ClampCurveValue(double v, TCurveClamp clamp) {
    if (v <= 0) return 0;
    if (v < 1) return 1;
    if (clamp == TCurveClamp::Tone) {
        // A value short of the top must not round up to it: 254.6 becomes 254 here but 255 for
        // Levels.
        if (v <= 254) return static_cast<uint8_t>(Round(v));
        return v < 255 ? 254 : 255;
    }
    return v < 255 ? static_cast<uint8_t>(Round(v)) : 255;
}

bool SplineCurve(TInterpolate& interp, const std::vector<TPoint>& knots, TCurveClamp clamp, TToneCurve& curve) {
    const int n = static_cast<int>(knots.size());
    if (n < 3 || !KnotsIncreasing(knots)) return false;
    std::vector<double> xs(n), ys(n);
    for (int k = 0; k < n; ++k) {
        xs[k] = knots[k].X;
        ys[k] = knots[k].Y;
    }
    interp.Prepare(n, xs.data(), ys.data());
    if (!interp.IsPrepared()) return false;
    const float span = static_cast<float>(knots[n - 1].X - knots[0].X);
    for (int i = 0; i < 256; ++i) {
        // With end knots at 0 and 255, span is 255 and entry i is evaluated at x = i.
        const float x = static_cast<float>(Round(static_cast<float>(i) * span / 255.0f));
        curve[i] = ClampCurveValue(interp.Evaluate(x), clamp);
    }
    return true;
}
