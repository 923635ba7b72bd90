#pragma once
// What the levels and tone-curve editors share: the tables a curve is stored
// into, the four-channel knot text, and the curve through the knots of an
// editor.
#include <array>
#include <string>
#include <vector>

#include "base/core/Geometry.h"
#include "imaging/core/Colors.h"
#include "pictureview/core/EffectTypes.h"
#include "pictureview/core/Interpolate.h"
#include "imaging/core/PointEffects.h"

using TToneCurve = std::array<uint8_t, 256>;

// The composite tables take the RGB curve, the channel tables the red, green
// and blue curves; a picture goes through the composite table first.
struct TToneTables {
    std::array<TToneCurve, 3> Composite;  // red, green, blue
    std::array<TToneCurve, 3> Channel;

    TToneTables() { Reset(); }
    void Reset();
    void Store(TToneColor color, const TToneCurve& curve);
    // red = Channel red[Composite red[i]], and so on.
    TChannelTables Combined() const;
    void Apply(const TBmpScan& src, TBmpScan& dst) const { ApplyChannelTables(src, dst, Combined()); }
};

TToneCurve IdentityCurve();

// The four channel texts of a KnotAll text (RGB, red, green, blue), split at
// "+"; missing parts are empty.
std::array<std::string, 4> SplitKnotAll(const std::string& text);
// The parts joined by "+"; "+++" gives an empty text.
std::string JoinKnotAll(const std::array<std::string, 4>& parts);
// The first non-empty part (0 RGB .. 3 blue), -1 when all are empty.
int FirstKnotPart(const std::array<std::string, 4>& parts);

// A colour's value in a channel: for RGB the rounded mean of the three.
int ToneChannelValue(TColor color, TToneColor channel);

// True when every character is a hexadecimal digit.
bool IsHexText(const std::string& text);
// True when the knots rise strictly in x.
bool KnotsIncreasing(const std::vector<TPoint>& knots);

// How a spline value becomes a curve entry.
enum class TCurveClamp {
    Levels,  // 0 at or below 0, 1 below 1, rounded below 255, else 255
    Tone     // as Levels, but 254 strictly between 254 and 255
};
// Evaluates the spline through the knots (at least 3, strictly increasing in x)
// at 256 places spread over the knots' x range; false, and the curve untouched,
// when it cannot be prepared.
bool SplineCurve(TInterpolate& interp, const std::vector<TPoint>& knots, TCurveClamp clamp, TToneCurve& curve);
uint8_t ClampCurveValue(double v, TCurveClamp clamp);
