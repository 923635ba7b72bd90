/*
 * Keeps the tone-curve knots of one edited channel and turns them into a 256-entry curve, while
 * the other channels wait as text in FTexts. A channel text is parsed into FKnots, Rebuild derives
 * FCurve from them, and the curve goes into FTables when a text is set or a picture is processed.
 * Mouse editing works on FKnots directly, in curve coordinates. Whoever changes FKnots must call
 * Rebuild afterwards, since MoveKnot, InsertKnot and CheckKnot leave FCurve as it was.
 */
#include "pictureview/core/ToneKnots.h"

#include <algorithm>
#include <cstdlib>

#include "base/core/IntParse.h"
#include "base/core/Numbers.h"

namespace {

bool ParseKnots(const std::string& text, int maxKnots, std::vector<TPoint>& knots) {
    knots.clear();
    if (text.size() < 10 || !IsHexText(text)) return false;
    const int n = HexToInt(text.substr(0, 2));
    if (text.size() < static_cast<size_t>(4 * n + 2)) return false;
    for (int k = 0; k < n && static_cast<int>(knots.size()) < maxKnots; ++k)
        knots.push_back({HexToInt(text.substr(2 + 4 * k, 2)), HexToInt(text.substr(4 + 4 * k, 2))});
    // Missing ends are added after the limit was applied, so the result can hold up to two knots
    // more than maxKnots. "0240804FC0" gives (64,128) and (79,192), then gains (0,0) and
    // (255,255).
    if (knots.empty() || knots.front().X != 0) knots.insert(knots.begin(), TPoint{0, 0});
    if (knots.back().X != 255) knots.push_back({255, 255});
    // Equal x would divide by zero in the spline.
    return KnotsIncreasing(knots);
}

}  // namespace

TToneKnots::TToneKnots() {
    FInterp.SetMethod(TMethod::CSpline);
    FInterp.SetInterval(TInterval::Irregular);
    ReadText(kNeutralToneText);
}

std::vector<TPoint> TToneKnots::ReadKnots(const std::string& text, int maxKnots) {
    std::vector<TPoint> knots;
    if (!ParseKnots(text, maxKnots, knots)) ParseKnots(kNeutralToneText, maxKnots, knots);
    return knots;
}

std::string TToneKnots::KnotsToText(const std::vector<TPoint>& knots) {
    std::string text = IntToHexDigits(knots.size(), 2);
    for (const TPoint& k : knots) text += IntToHexDigits(k.X, 2) + IntToHexDigits(k.Y, 2);
    return text;
}

TToneCurve TToneKnots::BuildCurve(TInterpolate& interp, const std::vector<TPoint>& knots) {
    TToneCurve curve{};
    if (knots.size() > 2 && SplineCurve(interp, knots, TCurveClamp::Tone, curve)) return curve;
    const double first = knots.empty() ? 0 : knots.front().Y;
    const double last = knots.empty() ? 255 : knots.back().Y;
    // Two knots from ReadKnots sit at x 0 and 255, so their heights alone define the ramp: from 0
    // to 255 the step is 1, from 255 to 0 it is -1.
    double v = first;
    for (int i = 0; i < 256; ++i, v += (last - first) / 255) curve[i] = ClampCurveValue(v, TCurveClamp::Tone);
    return curve;
}

void TToneKnots::ReadText(const std::string& text) {
    FKnots = ReadKnots(text, FMaxKnotNum);
    Rebuild();
}

void TToneKnots::Rebuild() {
    FCurve = BuildCurve(FInterp, FKnots);
    if (OnRedraw) OnRedraw();
}

void TToneKnots::SetColorTone(TToneColor color) {
    // The live knots must be saved under the old channel before FColorTone changes; afterwards
    // they would overwrite the text of the new one.
    FTexts[FColorTone] = KnotsToText(FKnots);
    FColorTone = color;
    ReadText(FTexts[color]);
}

std::string TToneKnots::KnotText(TToneColor color) const {
    const std::string text = color == FColorTone ? KnotsToText(FKnots) : FTexts[color];
    return text == kNeutralToneText ? std::string() : text;
}

void TToneKnots::SetKnotText(TToneColor color, const std::string& text) {
    FTexts[color] = text;
    if (color == FColorTone) {
        ReadText(text);
        FTables.Store(color, FCurve);
        return;
    }
    // Another channel's text borrows FKnots and FCurve to build its curve, so the edited channel
    // is parked as text first and read back last. OnRedraw fires on both reads, the first time
    // with the other channel current.
    const TToneColor edited = FColorTone;
    FTexts[edited] = KnotsToText(FKnots);
    FColorTone = color;
    ReadText(text);
    FTables.Store(color, FCurve);
    FColorTone = edited;
    ReadText(FTexts[edited]);
}

void TToneKnots::SetKnotAll(const std::string& text) {
    FKnotAllText = text;
    const std::array<std::string, 4> parts = SplitKnotAll(text);
    const TToneColor edited = FColorTone;
    for (int c = CTONE_RGB; c <= CTONE_BLUE; ++c) SetKnotText(static_cast<TToneColor>(c), parts[c]);
    SetColorTone(edited);
    const int first = FirstKnotPart(parts);
    if (first >= 0 && OnChangeColor) OnChangeColor(this, first);
    if (OnToneChange) OnToneChange(this);
}

void TToneKnots::ApplyToneCurve(const TBmpScan& src, TBmpScan& dst) {
    // Mouse edits reach FCurve but not FTables, so the current curve is stored before the tables
    // are used.
    FTables.Store(FColorTone, FCurve);
    FTables.Apply(src, dst);
}

void TToneKnots::SetSpoitOn(bool on) {
    if (on == FSpoitOn) return;
    FSpoitOn = on;
    if (OnRedraw) OnRedraw();
}

void TToneKnots::SetSpoitColor(TColor color) {
    if (color == FSpoitColor) return;
    FSpoitColor = color;
    if (OnRedraw) OnRedraw();
}

int TToneKnots::SpoitValue() const { return ToneChannelValue(FSpoitColor, FColorTone); }

void TToneKnots::MoveKnot(int k, int x, int y) {
    const int last = static_cast<int>(FKnots.size()) - 1;
    if (k < 0 || k > last) return;
    // End knots keep x at 0 and 255 so that the curve spans the whole range: knot 0 moved to
    // (12,300) lands on (0,255). Inner knots take x and y unchecked, and CheckKnot must follow.
    if (k == 0 || k == last) FKnots[k] = {k == 0 ? 0 : 255, std::clamp(y, 0, 255)};
    else FKnots[k] = {x, y};
}

int TToneKnots::InsertKnot(int x, int y) {
    if (static_cast<int>(FKnots.size()) >= FMaxKnotNum) return -1;
    for (size_t k = 0; k + 1 < FKnots.size(); ++k)
        if (FKnots[k].X < x && x < FKnots[k + 1].X) {
            FKnots.insert(FKnots.begin() + static_cast<std::ptrdiff_t>(k + 1), TPoint{x, y});
            return static_cast<int>(k + 1);
        }
    return -1;
}

bool TToneKnots::CheckKnot(int k) {
    const int last = static_cast<int>(FKnots.size()) - 1;
    if (k <= 0 || k >= last) return true;
    const TPoint p = FKnots[k];
    // An inner knot dragged to or past a neighbour's x, or outside 1..253 on either axis, is
    // deleted, which keeps the strict x order the spline needs.
    if (p.X >= 1 && p.X < 254 && p.Y >= 1 && p.Y < 254 && FKnots[k - 1].X < p.X && p.X < FKnots[k + 1].X) return true;
    FKnots.erase(FKnots.begin() + k);
    return false;
}

int TToneKnots::KnotAt(const TPoint& p) const {
    for (size_t k = 0; k < FKnots.size(); ++k)
        if (std::abs(FKnots[k].X - p.X) <= 4 && std::abs(FKnots[k].Y - p.Y) <= 4) return static_cast<int>(k);
    return -1;
}

bool TToneKnots::NearCurve(const TPoint& p) const {
    // Clamping the loop keeps the index inside FCurve, yet points up to 3 left or right of the
    // plot can still match; MouseMove therefore clamps x before it reads FCurve.
    for (int i = std::max(0, p.X - 3); i <= std::min(255, p.X + 3); ++i)
        if (std::abs(FCurve[i] - p.Y) <= 3) return true;
    return false;
}

void TToneKnots::MouseDown(int x, int y) {
    const TPoint p = ToCurve(x, y);
    FLastPoint = p;
    FSelected = KnotAt(p);
    FMouseMode = FSelected >= 0 ? 2 : 0;
    if (FSelected < 0 && NearCurve(p)) {
        FSelected = InsertKnot(p.X, p.Y);
        if (FSelected >= 0) {
            FMouseMode = 2;
            FChanged = true;
            Rebuild();
        }
    }
    if (FSelected >= 0) {
        if (OnKnotChange) OnKnotChange(this, FSelected, FKnots[FSelected].X, FKnots[FSelected].Y);
        if (OnRedraw) OnRedraw();
    }
}

TToneKnots::TCursorKind TToneKnots::MouseMove(int x, int y, bool leftDown) {
    const TPoint p = ToCurve(x, y);
    if (leftDown) {
        if (FMouseMode == 2 && FSelected >= 0 && !(p == FLastPoint)) {
            MoveKnot(FSelected, p.X, p.Y);
            FChanged = true;
            // CheckKnot may delete the knot, so its index is kept for OnKnotDelete while FSelected
            // drops to -1, which ends the drag for the rest of the press. Both callbacks run
            // before Rebuild, when FCurve is still the old curve.
            const int moved = FSelected;
            if (!CheckKnot(moved)) {
                FSelected = -1;
                if (OnKnotDelete) OnKnotDelete(this, moved);
            } else if (OnKnotChange) {
                OnKnotChange(this, moved, FKnots[moved].X, FKnots[moved].Y);
            }
            Rebuild();
        }
        FLastPoint = p;
        return FSelected >= 0 ? crKnotHand : crDefaultCursor;
    }
    if (KnotAt(p) >= 0) return crKnotHand;
    if (NearCurve(p)) {
        const int cx = std::clamp(p.X, 0, 255);
        if (OnKnotChange) OnKnotChange(this, -1, cx, FCurve[cx]);
        return crCurveCross;
    }
    return crDefaultCursor;
}

void TToneKnots::MouseUp() {
    FMouseMode = 0;
    FSelected = -1;
    if (OnRedraw) OnRedraw();
    // However many moves a press had, the change is reported once, at the release.
    if (FChanged && OnToneChange) OnToneChange(this);
    FChanged = false;
}
