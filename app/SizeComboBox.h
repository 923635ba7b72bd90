#pragma once
// The theme page's "width x height" boxes as the size validators see them.
#include "app/core/SizeBoxes.h"
#include "platform/vcl/StdCtrls.h"

class TSizeComboBox : public TComboBox, public ISizeBox {
public:
    explicit TSizeComboBox(TComponent* owner) : TComboBox(owner) {}
    std::string Text() const override { return TComboBox::Text(); }
    void SetText(const std::string& text) override { TComboBox::SetText(text); }
    void SetFocus() override { TComboBox::SetFocus(); }
    int IndexOfItem(const std::string& text) const override;
    void SetItemIndex(int index) override { TComboBox::SetItemIndex(index); }
};
