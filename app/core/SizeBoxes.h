#pragma once
// The theme page's three "width x height" boxes: the photo size, the thumbnail size and the
// thumbnail layout (rows x columns). The form gives each box through this small interface.
#include <string>

#include "app/core/IniTov.h"

class ISizeBox {
public:
    virtual ~ISizeBox() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetFocus() = 0;
    // The first item whose text is exactly text, or -1.
    virtual int IndexOfItem(const std::string& text) const = 0;
    virtual void SetItemIndex(int index) = 0;
};

// Each stores the box's two numbers into the project when both lie in the box's range; otherwise
// it shows message 30, puts the stored values back into the box, focuses it and answers false.
bool ValidatePhotoSize(ISizeBox& box, TIniProject& project);
bool ValidateThumbSize(ISizeBox& box, TIniProject& project);
bool ValidateColRow(ISizeBox& box, TIniProject& project);

// Sets the text "axb" and selects the first item with exactly that text (none: no change).
void SelectSizeText(ISizeBox& box, int a, int b);
