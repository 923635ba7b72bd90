#pragma once
// TMacLevel: the levels editor, an input and an output slider with the
// picture's histogram between them. The handles, texts and tables are its
// TLevelKnots.
#include "pictureview/core/LevelKnots.h"
#include "platform/vcl/Controls.h"

class TMacHist;

class TMacLevel : public TGraphicControl {
public:
    explicit TMacLevel(TComponent* owner);
    TLevelKnots& Levels() { return FLevels; }
    const TLevelKnots& Levels() const { return FLevels; }
    // Stored only.
    TMacHist* LevelHistGram = nullptr;

    // Where the histogram chart lies.
    static constexpr int kChartX = 8, kChartY = 10;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void PaintSlider(TCanvas& c, const TLevelSlider& s, bool pointsDown);

    TLevelKnots FLevels;
    bool FDragging = false;
};
