/*
 * Makes the strip and the slider separately: the strip docks itself to the foot of its parent at a
 * fixed height, while the slider takes the caller's bounds inside the bar it is given. Position
 * and change handler are left to the caller.
 */
#include "app/SizeSliders.h"

#include "app/DialogControls.h"
#include "controls/qt/MacSlider.h"
#include "platform/vcl/ExtCtrls.h"

TPanel* PlaceSizeStrip(TComponent* owner, TWinControl* parent, const std::string& name) {
    auto* strip = PlaceControl<TPanel>(owner, parent, name);
    strip->SetAlign(alBottom);
    strip->SetHeight(28);
    strip->SetBevelOuter(bvNone);
    strip->SetColor(RGB(222, 228, 238));
    return strip;
}

TMacSlider* PlaceSizeSlider(TComponent* owner, TWinControl* bar, const std::string& name, TRect bounds,
                            const char* hintJp, const char* hintUs) {
    auto* slider = PlaceControl<TMacSlider>(owner, bar, name, bounds);
    slider->SetMin(0);
    slider->SetMax(100);
    slider->SetShowValueAlign(svNone);
    slider->SetHint_JP(hintJp);
    slider->SetHint_US(hintUs);
    return slider;
}
