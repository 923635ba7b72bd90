#pragma once
// The levels editor without its window: the input and output sliders with their
// black, middle and white handles, the curve through the handle pairs, the four
// channel texts, the mouse on the sliders, and the tables a picture is applied
// through.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "imaging/core/Colors.h"
#include "pictureview/core/ChannelKnots.h"
#include "pictureview/core/EffectList.h"
#include "pictureview/core/HistGram.h"
#include "pictureview/core/ToneTables.h"

// Input and output of black, middle and white, two hexadecimal digits each.
inline constexpr char kNeutralLevelText[] = "00007F7FFFFF";

struct TLevelSlider {
    TRect Rect;
    int Black = 0, Middle = 127, White = 255;
    double Ratio = 0.5;  // the middle's place between the ends
    uint8_t Keep = 1;
};

class TLevelKnots : public ILevelsEditor, public TChannelKnots {
public:
    enum THandle { lhBlack, lhMiddle, lhWhite };
    enum TSliderNo { lsInput, lsOutput };

    TLevelKnots();

    std::function<void(void*)> OnLevelChange;
    TOnChangeColor OnChangeColor;
    // The handles, the curve or the histogram changed: the window redraws.
    std::function<void()> OnRedraw;

    TToneColor LevelId() const { return FLevelId; }
    void SetLevelId(TToneColor id);
    bool KeepInputPeak() const { return FSliders[lsInput].Keep != 0; }
    void SetKeepInputPeak(bool on) { FSliders[lsInput].Keep = on; }
    bool KeepOutputPeak() const { return FSliders[lsOutput].Keep != 0; }
    void SetKeepOutputPeak(bool on) { FSliders[lsOutput].Keep = on; }

    std::string KnotText(TToneColor color) const override;
    void SetKnotText(TToneColor color, const std::string& text) override;
    void SetKnotAll(const std::string& text) override;
    void ApplyLevels(const TBmpScan& src, TBmpScan& dst) override;
    // Counts the picture anew for the histogram.
    void ShowPicture(const TBmpScan& scan) override;

    TColor SpoitLow() const { return FSpoit[lhBlack]; }
    TColor SpoitMid() const { return FSpoit[lhMiddle]; }
    TColor SpoitHigh() const { return FSpoit[lhWhite]; }
    void SetSpoitLow(TColor c) { SetSpoit(lhBlack, c); }
    void SetSpoitMid(TColor c) { SetSpoit(lhMiddle, c); }
    void SetSpoitHigh(TColor c) { SetSpoit(lhWhite, c); }

    const TLevelSlider& Slider(TSliderNo s) const { return FSliders[s]; }
    const TToneCurve& Curve() const { return FCurve; }
    const TToneTables& Tables() const { return FTables; }
    const THistGram* Histogram() const { return FHist.get(); }

    // Handles read from a channel text; a text that is short, holds a
    // non-hexadecimal digit, or whose input handles do not rise strictly reads as
    // the neutral text.
    static void ReadHandles(const std::string& text, TLevelSlider& input, TLevelSlider& output);
    static std::string HandlesToText(const TLevelSlider& input, const TLevelSlider& output);
    // The knots through the handle pairs, from (0, 0) to (255, 255).
    static std::vector<TPoint> CurveKnots(const TLevelSlider& input, const TLevelSlider& output);
    // Moves a handle to a, pushing the others to keep 10 apart.
    static void MoveHandle(TLevelSlider& slider, THandle handle, int a);
    void Moving(TSliderNo s, THandle handle, int a);

    static constexpr TRect kInputRect{3, 3, 268, 9};
    static constexpr TRect kOutputRect{3, 177, 268, 183};
    static constexpr int kWidth = 271, kHeight = 186;
    // Control coordinates, left button only.
    void MouseDown(int x, int y);
    // True while the point is over a handle (the hand cursor).
    bool MouseMove(int x, int y, bool leftDown);
    void MouseUp();

private:
    void ReadText(const std::string& text);
    void Rebuild();
    void SetSpoit(THandle handle, TColor color);
    bool HandleAt(int x, int y, int& slider, int& handle) const;

    std::array<TLevelSlider, 2> FSliders;
    TToneCurve FCurve;
    TToneTables FTables;
    TInterpolate FInterp;
    std::unique_ptr<THistGram> FHist;
    TToneColor FLevelId = CTONE_RGB;
    std::array<TColor, 3> FSpoit{0x000000, 0x7F7F7F, 0xFFFFFF};
    int FSelSlider = -1, FSelHandle = -1;
};
