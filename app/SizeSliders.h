#pragma once
// The size sliders of the thumbnail lists: the strip along a list's foot that holds one, and the
// slider itself (0 to 100, no value shown; its page gives it the host's end icons).
#include <string>

#include "platform/vcl/Types.h"

class TComponent;
class TMacSlider;
class TPanel;
class TWinControl;

TPanel* PlaceSizeStrip(TComponent* owner, TWinControl* parent, const std::string& name);
TMacSlider* PlaceSizeSlider(TComponent* owner, TWinControl* bar, const std::string& name, TRect bounds,
                            const char* hintJp, const char* hintUs);
