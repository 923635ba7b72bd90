#pragma once
// The size sliders of the thumbnail lists: the strip along a list's foot that holds one, and the
// slider itself (0 to 100, no value shown, a small and a large square at its ends).
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Bitmap.h"

class TComponent;
class TMacSlider;
class TPanel;
class TWinControl;

struct TSizeSliderIcons {
    const TDibBitmap* Small = nullptr;
    const TDibBitmap* Large = nullptr;
};

// The two end squares, kept in keep.
TSizeSliderIcons MakeSizeSliderIcons(std::vector<std::unique_ptr<TBitmap>>& keep);
TPanel* PlaceSizeStrip(TComponent* owner, TWinControl* parent, const std::string& name);
TMacSlider* PlaceSizeSlider(TComponent* owner, TWinControl* bar, const std::string& name, TRect bounds,
                            const TSizeSliderIcons& icons, const char* hintJp, const char* hintUs);
