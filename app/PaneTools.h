#pragma once
// Small helpers of the pictures page and its panes: their bars, a sender's tag, a folder test.
#include <filesystem>
#include <string>

#include "app/DialogControls.h"
#include "platform/vcl/ExtCtrls.h"

inline TPanel* PaneBar(TComponent* owner, TWinControl* parent, const std::string& name, TAlign align, int size) {
    auto* p = PlaceControl<TPanel>(owner, parent, name);
    p->SetAlign(align);
    if (align == alTop || align == alBottom) p->SetHeight(size);
    else p->SetWidth(size);
    p->SetBevelOuter(bvNone);
    p->SetColor(RGB(222, 228, 238));
    return p;
}

// The tag of the component that sent an event, 0 for another sender.
inline int SenderTag(TObject* Sender) {
    auto* c = dynamic_cast<TComponent*>(Sender);
    return c ? static_cast<int>(c->Tag) : 0;
}

inline bool IsFolderPath(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}
