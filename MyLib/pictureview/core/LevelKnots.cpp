/*
 * Holds the state of a levels editor: two sliders of three handles each, whose pairs become the
 * knots of a tone curve. Only the channel being edited lives in the sliders; the others rest as
 * texts, and SetLevelId swaps them. Dragging moves handles and redraws, while the curve is rebuilt
 * and listeners are told on release. ApplyLevels puts the current curve into the tables before it
 * runs a picture through them.
 */
#include "pictureview/core/LevelKnots.h"

#include <algorithm>

#include "base/core/IntParse.h"
#include "base/core/Numbers.h"

namespace {

int& HandleValue(TLevelSlider& s, int handle) {
    return handle == TLevelKnots::lhBlack ? s.Black : handle == TLevelKnots::lhMiddle ? s.Middle : s.White;
}

int HandleValue(const TLevelSlider& s, int handle) {
    return handle == TLevelKnots::lhBlack ? s.Black : handle == TLevelKnots::lhMiddle ? s.Middle : s.White;
}

// The middle's place between the ends, 127 / 255 = 0.498 for the neutral text; ends that meet or
// cross give 0.5 instead of a division by zero.
void UpdateRatio(TLevelSlider& s) {
    s.Ratio = s.Black >= s.White ? 0.5 : static_cast<double>(s.Middle - s.Black) / (s.White - s.Black);
}

bool ParseHandles(const std::string& text, TLevelSlider& input, TLevelSlider& output) {
    if (text.size() < 12 || !IsHexText(text)) return false;
    auto hex = [&text](int pos) { return HexToInt(text.substr(pos, 2)); };
    // Works on copies, so a rejected text leaves both sliders untouched and an accepted one keeps
    // their Rect and Keep.
    TLevelSlider in = input, out = output;
    in.Black = hex(0), out.Black = hex(2);
    in.Middle = hex(4), out.Middle = hex(6);
    in.White = hex(8), out.White = hex(10);
    // The input handles are the curve's x: equal or falling ones would divide by
    // zero.
    if (!(in.Black < in.Middle && in.Middle < in.White)) return false;
    UpdateRatio(in);
    UpdateRatio(out);
    input = in;
    output = out;
    return true;
}

}  // namespace

TLevelKnots::TLevelKnots() {
    FSliders[lsInput].Rect = kInputRect;
    FSliders[lsOutput].Rect = kOutputRect;
    // The method must be set before ReadText, which already builds the first curve.
    FInterp.SetMethod(TMethod::CSpline);
    FInterp.SetInterval(TInterval::Irregular);
    for (auto& t : FTexts) t = kNeutralLevelText;
    ReadText(kNeutralLevelText);
}

void TLevelKnots::ReadHandles(const std::string& text, TLevelSlider& input, TLevelSlider& output) {
    if (!ParseHandles(text, input, output)) ParseHandles(kNeutralLevelText, input, output);
}

std::string TLevelKnots::HandlesToText(const TLevelSlider& input, const TLevelSlider& output) {
    std::string text;
    for (int h = lhBlack; h <= lhWhite; ++h)
        text += IntToHexDigits(HandleValue(input, h), 2) + IntToHexDigits(HandleValue(output, h), 2);
    return text;
}

std::vector<TPoint> TLevelKnots::CurveKnots(const TLevelSlider& input, const TLevelSlider& output) {
    std::vector<TPoint> knots{{0, 0}};
    const TPoint pairs[3] = {{input.Black, output.Black}, {input.Middle, output.Middle}, {input.White, output.White}};
    for (const TPoint& p : pairs) {
        // Keeps x strictly rising, as the spline needs: a black input of 0 replaces the starting
        // (0, 0) instead of adding a second knot at 0. Inputs 0, 127, 255 give three knots; 20,
        // 127, 235 give five.
        if (p.X > knots.back().X) knots.push_back(p);
        else knots.back() = p;
    }
    if (knots.back().X < 255) knots.push_back({255, 255});
    return knots;
}

void TLevelKnots::MoveHandle(TLevelSlider& s, THandle handle, int a) {
    a = std::clamp(a, 0, 255);
    switch (handle) {
    case lhBlack:
        // Black stops at 235 so that middle and white still fit at 245 and 255; the limits of the
        // other two handles work the same way.
        a = std::min(a, 235);
        if (s.Middle - 10 < a) s.Middle = a + 10;
        if (s.White - 10 < s.Middle) s.White = s.Middle + 10;
        s.Black = a;
        break;
    case lhMiddle:
        a = std::clamp(a, 10, 245);
        if (s.Black + 10 >= a) s.Black = a - 10;
        if (a >= s.White - 10) s.White = a + 10;
        s.Middle = a;
        break;
    case lhWhite:
        a = std::max(a, 20);
        if (a < s.Middle + 10) s.Middle = a - 10;
        if (s.Middle - 10 < s.Black) s.Black = s.Middle - 10;
        s.White = a;
        break;
    }
    // Moving an end never changes Ratio, so repeated moves keep the same proportion. From 0, 127,
    // 255, black moved to 100 puts the middle at 100 + Round(155 x 0.498) = 177. The pushes above
    // leave the ends at least 20 apart, so the clamp range is never reversed.
    if (handle == lhMiddle) {
        UpdateRatio(s);
    } else if (s.Keep) {
        s.Middle =
            std::clamp(s.Black + static_cast<int>(Round((s.White - s.Black) * s.Ratio)), s.Black + 10, s.White - 10);
    }
}

// Leaves the curve as it was; MouseUp rebuilds it once the drag ends.
void TLevelKnots::Moving(TSliderNo s, THandle handle, int a) {
    MoveHandle(FSliders[s], handle, a);
    if (OnRedraw) OnRedraw();
}

void TLevelKnots::ReadText(const std::string& text) {
    ReadHandles(text, FSliders[lsInput], FSliders[lsOutput]);
    Rebuild();
}

void TLevelKnots::Rebuild() {
    TToneCurve curve;
    // If no curve can be made, the previous one stays in use.
    if (SplineCurve(FInterp, CurveKnots(FSliders[lsInput], FSliders[lsOutput]), TCurveClamp::Levels, curve))
        FCurve = curve;
    if (OnRedraw) OnRedraw();
}

void TLevelKnots::SetLevelId(TToneColor id) {
    if (id == FLevelId) return;
    // The live handles must be saved under the old channel before the id changes, or its edits
    // would be lost.
    FTexts[FLevelId] = HandlesToText(FSliders[lsInput], FSliders[lsOutput]);
    FLevelId = id;
    ReadText(FTexts[id]);
}

std::string TLevelKnots::KnotText(TToneColor color) const {
    // The edited channel's stored text can be out of date, so its live handles are written out
    // instead. A neutral channel reads as empty.
    const std::string text = color == FLevelId ? HandlesToText(FSliders[lsInput], FSliders[lsOutput]) : FTexts[color];
    return text == kNeutralLevelText ? std::string() : text;
}

void TLevelKnots::SetKnotText(TToneColor color, const std::string& text) {
    FTexts[color] = text;
    const TToneColor edited = FLevelId;
    SetLevelId(color);
    // Needed when color is already the edited channel, for which SetLevelId returns without
    // reading. A text that cannot be read gives neutral handles, and these replace it in FTexts
    // when the channel is left.
    ReadText(text);
    FTables.Store(color, FCurve);
    SetLevelId(edited);
}

void TLevelKnots::SetKnotAll(const std::string& text) {
    FKnotAllText = text;
    const std::array<std::string, 4> parts = SplitKnotAll(text);
    const TToneColor edited = FLevelId;
    FTables.Reset();
    for (auto& t : FTexts) t = kNeutralLevelText;
    // Resets the live handles too; otherwise the first switch of channel below would save the old
    // ones over the neutral text.
    ReadText(kNeutralLevelText);
    for (int c = CTONE_BLUE; c >= CTONE_RGB; --c)
        if (!parts[c].empty()) SetKnotText(static_cast<TToneColor>(c), parts[c]);
    SetLevelId(edited);
    const int first = FirstKnotPart(parts);
    if (first >= 0 && OnChangeColor) OnChangeColor(this, first);
    if (OnLevelChange) OnLevelChange(this);
}

void TLevelKnots::ApplyLevels(const TBmpScan& src, TBmpScan& dst) {
    FTables.Store(FLevelId, FCurve);
    FTables.Apply(src, dst);
}

void TLevelKnots::ShowPicture(const TBmpScan& scan) {
    static constexpr THistGramType kKinds[4] = {CHT_WHITE, CHT_RED, CHT_GREEN, CHT_BLUE};
    // UpdateHistGram counts only when there is no histogram, so the old one has to go first.
    // kKinds is indexed by the channel id and must follow its order.
    FreeHistGram(FHist);
    UpdateHistGram(FHist, scan, true, 0x808080, 0xFFFFFF, false, 120, 255, kKinds[FLevelId]);
    if (OnRedraw) OnRedraw();
}

void TLevelKnots::SetSpoit(THandle handle, TColor color) {
    FSpoit[handle] = color;
    const int v = ToneChannelValue(color, FLevelId);
    // Skipped when the handle is already there, since MoveHandle could still push neighbours that
    // a text placed closer than 10 apart. The handle's limits apply: a black pick of 250 ends at
    // 235.
    if (HandleValue(FSliders[lsInput], handle) != v) MoveHandle(FSliders[lsInput], handle, v);
    Rebuild();
    if (OnLevelChange) OnLevelChange(this);
}

bool TLevelKnots::HandleAt(int x, int y, int& slider, int& handle) const {
    for (int s = lsInput; s <= lsOutput; ++s) {
        const TRect& r = FSliders[s].Rect;
        if (x < r.Left || x >= r.Right || y < r.Top || y >= r.Bottom) continue;
        for (int h = lhBlack; h <= lhWhite; ++h) {
            const int v = HandleValue(FSliders[s], h);
            // A handle covers x from its value to 10 beyond, both included. Where two touch, the
            // lower one wins: with black at 100 and middle at 110, x = 110 picks black.
            if (v <= x && x <= v + 10) {
                slider = s;
                handle = h;
                return true;
            }
        }
    }
    return false;
}

void TLevelKnots::MouseDown(int x, int y) {
    if (!HandleAt(x, y, FSelSlider, FSelHandle)) FSelSlider = FSelHandle = -1;
}

bool TLevelKnots::MouseMove(int x, int y, bool leftDown) {
    // A drag goes on when the pointer leaves the slider; MoveHandle limits the value. The handle's
    // left edge jumps to x.
    if (leftDown && FSelSlider >= 0) {
        Moving(static_cast<TSliderNo>(FSelSlider), static_cast<THandle>(FSelHandle), x);
        return true;
    }
    int s, h;
    return HandleAt(x, y, s, h);
}

void TLevelKnots::MouseUp() {
    // A release without a selected handle changes nothing and tells no listener.
    if (FSelSlider >= 0) {
        Rebuild();
        if (OnLevelChange) OnLevelChange(this);
    }
    FSelSlider = FSelHandle = -1;
}
