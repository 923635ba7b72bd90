#pragma once
// Placing the named controls of a dialog built in code.
#include <string>

#include "platform/vcl/StdCtrls.h"

template <class T>
T* PlaceControl(TComponent* owner, TWinControl* parent, const std::string& name, int l, int t, int w, int h) {
    auto* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    return c;
}

inline TButton* PlaceButton(TComponent* owner, TWinControl* parent, const std::string& name,
                            const std::string& caption, int l, int t, int w) {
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
