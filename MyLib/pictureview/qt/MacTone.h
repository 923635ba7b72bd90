#pragma once
// TMacTone: the tone-curve editor, a 259 x 260 plot of the curve with its
// knots, edited with the mouse. The knots, texts and tables are its TToneKnots.
#include "pictureview/core/ToneKnots.h"
#include "platform/vcl/Controls.h"

class TMacTone : public TGraphicControl {
public:
    explicit TMacTone(TComponent* owner);
    TToneKnots& Tone() { return FTone; }
    const TToneKnots& Tone() const { return FTone; }

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    TToneKnots FTone;
    bool FDragging = false;
};
