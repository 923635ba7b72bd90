/*
 * Gives new dialogs their language through one function shared by the whole program, and carries
 * each dialog's rectangle over from its destruction to its next creation.
 */
#include "app/TovGForm.h"

#include "base/core/RegistryStore.h"

namespace {
std::function<void(TForm*)>& DialogLanguage() {
    static std::function<void(TForm*)> apply;
    return apply;
}
}  // namespace

void SetDialogLanguage(std::function<void(TForm* form)> apply) { DialogLanguage() = std::move(apply); }

TTovGForm::~TTovGForm() {
    // The name is the storage key, so a form without one writes nothing.
    if (!Name().empty()) WriteFormGeometry(Name(), BoundsRect());
}

void TTovGForm::FormCreate() {
    if (DialogLanguage()) DialogLanguage()(this);
    TRect remembered;
    // With no usable rectangle stored, the form keeps the bounds it was built with.
    if (ReadFormGeometry(Name(), remembered) && remembered.Width() > 0 && remembered.Height() > 0)
        SetBoundsRect(remembered);
}
