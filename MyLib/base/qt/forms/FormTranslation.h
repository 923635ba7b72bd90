#pragma once
// English texts for the standard controls of a form, from the language list.
#include <string>
#include <vector>

class TForm;

// Controls that carry their own texts in both languages derive from this and are left alone.
class IBilingualControl {
public:
    virtual ~IBilingualControl() = default;
};

// The form's section of the list, applied to its controls. The form's component name is its
// section name (">" + name).
void ApplyLanguageList(const std::vector<std::string>* lines, TForm* form);
// The form's font gets the face; labels, buttons, check boxes, group boxes, radio groups and
// combo boxes get the face, the default character set and, when size > 0, the size.
void SetFormControlFonts(TForm* form, const std::string& face, int size);
