#pragma once
// The skinned push button of the small dialogs, made in one call; its face stretches to its size.
#include <functional>

#include "platform/vcl/Controls.h"

class TMacButton;

// A button named name on parent at (left, top, width, height) with its two captions; onClick may be empty.
TMacButton* NewDialogButton(TComponent* owner, TWinControl* parent, const char* name, int left, int top, int width,
                            int height, const char* captionJP, const char* captionUS,
                            std::function<void(TObject* Sender)> onClick);
