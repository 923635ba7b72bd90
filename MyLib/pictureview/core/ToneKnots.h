#pragma once
// The tone-curve editor without its window: the knots of the edited channel,
// the curve through them, the four channel texts, the mouse editing of the
// knots on the 256 x 256 plot, and the tables a picture is applied through.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "imaging/core/Colors.h"
#include "pictureview/core/ChannelKnots.h"
#include "pictureview/core/EffectList.h"
#include "pictureview/core/ToneTables.h"

// "nn" knots, then "xxyy" per knot.
inline constexpr char kNeutralToneText[] = "0300007F7FFFFF";

class TToneKnots : public IToneCurveEditor, public TChannelKnots {
public:
    enum TCursorKind { crDefaultCursor, crKnotHand, crCurveCross };

    TToneKnots();

    // Sender, knot index (-1 for a point of the curve), x, y.
    TOnKnotChange OnKnotChange;
    TOnKnotDelete OnKnotDelete;
    std::function<void(void*)> OnToneChange;
    TOnChangeColor OnChangeColor;
    // The knots or the curve changed: the window redraws.
    std::function<void()> OnRedraw;

    TToneColor ColorTone() const { return FColorTone; }
    void SetColorTone(TToneColor color);
    std::string KnotText(TToneColor color) const override;
    void SetKnotText(TToneColor color, const std::string& text) override;
    void SetKnotAll(const std::string& text) override;
    void ApplyToneCurve(const TBmpScan& src, TBmpScan& dst) override;

    int MaxKnotNum() const { return FMaxKnotNum; }
    void SetMaxKnotNum(int n) {
        if (n > 2) FMaxKnotNum = n;
    }
    bool SpoitOn() const { return FSpoitOn; }
    void SetSpoitOn(bool on);
    TColor SpoitColor() const { return FSpoitColor; }
    void SetSpoitColor(TColor color);
    // The spoit colour's value in the edited channel.
    int SpoitValue() const;

    const std::vector<TPoint>& Knots() const { return FKnots; }
    const TToneCurve& Curve() const { return FCurve; }
    const TToneTables& Tables() const { return FTables; }
    int SelectedKnot() const { return FSelected; }

    // Knots read from a channel text; a text that is short, holds a
    // non-hexadecimal digit, or whose knots do not rise strictly in x reads as
    // the neutral text.
    static std::vector<TPoint> ReadKnots(const std::string& text, int maxKnots);
    static std::string KnotsToText(const std::vector<TPoint>& knots);
    // The curve through the knots: a spline for more than two, else a straight
    // ramp.
    static TToneCurve BuildCurve(TInterpolate& interp, const std::vector<TPoint>& knots);

    // Knot editing in curve coordinates.
    void MoveKnot(int k, int x, int y);
    // The index of the new knot, -1 when refused.
    int InsertKnot(int x, int y);
    // False when the knot had to go (and is deleted).
    bool CheckKnot(int k);

    // The plot on the control and the mouse on it, in control coordinates.
    static constexpr TRect kFrameRect{0, 0, 259, 260};
    static constexpr TRect kPlotRect{2, 2, 257, 257};
    static TPoint ToCurve(int x, int y) { return {x - kPlotRect.Left, kPlotRect.Top + 255 - y}; }
    static TPoint ToControl(int x, int y) { return {kPlotRect.Left + x, kPlotRect.Top + 255 - y}; }
    void MouseDown(int x, int y);
    // Left button held or not; the answer is the cursor to show.
    TCursorKind MouseMove(int x, int y, bool leftDown);
    void MouseUp();

private:
    void ReadText(const std::string& text);
    void Rebuild();
    int KnotAt(const TPoint& p) const;
    bool NearCurve(const TPoint& p) const;

    std::vector<TPoint> FKnots;
    TToneCurve FCurve;
    TToneTables FTables;
    TInterpolate FInterp;
    TToneColor FColorTone = CTONE_RGB;
    int FMaxKnotNum = 16;
    bool FSpoitOn = false;
    TColor FSpoitColor = 0x7F7F7F;
    int FSelected = -1;
    int FMouseMode = 0;  // 0 none, 1 on the curve, 2 dragging a knot
    TPoint FLastPoint{-1, -1};
    bool FChanged = false;
};
