#pragma once
// TColorInfo: a framed read-out of a colour taken from a picture: a swatch, the
// point it was taken from and its three channels, in decimal or (after a click)
// hexadecimal.
#include <string>

#include "controls/qt/MyPanel.h"

class TColorInfo : public TMyPanel {
public:
    explicit TColorInfo(TComponent* owner);
    bool HexOn() const { return FHexOn; }
    void SetHexOn(bool v);
    const std::string& ColorStr() const { return FColorStr; }
    // A point with X < 0 shows no colour.
    void SetColorPoint(TPoint point, TColor color);
    // The position and channel texts as painted.
    std::string PositionText() const;
    std::string ChannelText() const;

    TNotifyEvent OnColorSelected, OnColorDeSelected;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    bool FHexOn = false;
    std::string FColorStr;
    TPoint FPoint{-1, -1};
    TColor FColor = 0xFFFFFF;
};
