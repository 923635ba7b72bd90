#pragma once
// Placing the named controls of the windows built in code: each on its parent at its bounds, the
// captioned ones with their Japanese and English captions. The owner (the form) owns them all.
#include <string>

#include "platform/vcl/StdCtrls.h"

class TBLLabel;
class TDibBitmap;
class TMacButton;
class TMacCheck;
class TMacIcon;

// An empty name leaves the control unnamed.
template <class T>
T* PlaceControl(TComponent* owner, TWinControl* parent, const std::string& name) {
    auto* c = new T(owner);
    if (!name.empty()) c->SetName(name);
    c->SetParent(parent);
    return c;
}

template <class T>
T* PlaceControl(TComponent* owner, TWinControl* parent, const std::string& name, TRect bounds) {
    auto* c = PlaceControl<T>(owner, parent, name);
    c->SetBoundsRect(bounds);
    return c;
}

template <class T>
T* PlaceControl(TComponent* owner, TWinControl* parent, const std::string& name, int l, int t, int w, int h) {
    return PlaceControl<T>(owner, parent, name, Bounds(l, t, w, h));
}

template <class T>
T* PlaceCaptioned(TComponent* owner, TWinControl* parent, const std::string& name, TRect bounds, const std::string& jp,
                  const std::string& us) {
    auto* c = PlaceControl<T>(owner, parent, name, bounds);
    c->SetCaption(jp);
    c->SetCaption_US(us);
    return c;
}

// The skinned push button; it keeps the size it is given, its face stretched to it. onClick may be empty.
TMacButton* PlaceMacButton(TComponent* owner, TWinControl* parent, const std::string& name, TRect bounds,
                           const std::string& jp, const std::string& us, TNotifyEvent onClick = {});
TMacCheck* PlaceMacCheck(TComponent* owner, TWinControl* parent, const std::string& name, TRect bounds,
                         const std::string& jp, const std::string& us);
// A see-through label.
TBLLabel* PlaceMacLabel(TComponent* owner, TWinControl* parent, const std::string& name, TRect bounds,
                        const std::string& jp, const std::string& us);
// An icon showing picture, its mask made from it.
TMacIcon* PlaceMacIcon(TComponent* owner, TWinControl* parent, const std::string& name, TRect bounds,
                       const TDibBitmap* picture);

// The plain button and label of the standard dialogs.
inline TButton* PlaceButton(TComponent* owner, TWinControl* parent, const std::string& name, const std::string& caption,
                            int l, int t, int w) {
    auto* b = PlaceControl<TButton>(owner, parent, name, l, t, w, 23);
    b->SetCaption(caption);
    return b;
}

inline TLabel* PlaceLabel(TComponent* owner, TWinControl* parent, const std::string& name, const std::string& caption,
                          int l, int t, int w = 80) {
    auto* label = PlaceControl<TLabel>(owner, parent, name, l, t, w, 16);
    label->SetCaption(caption);
    return label;
}
