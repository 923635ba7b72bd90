/*
 * Clears menus and closes forms.
 */
#include "base/qt/forms/FormHelpers.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

namespace {

void FreeUnnamed(TMenuItem* parent) {
    // Counting down keeps the lower indexes valid while items are deleted.
    for (int i = parent->Count() - 1; i >= 0; --i) {
        TMenuItem* item = parent->Items(i);
        // Sub-items go first, so an unnamed item that loses all of them is itself freed.
        FreeUnnamed(item);
        if (item->Name().empty() && item->Count() == 0) delete item;
    }
}

}  // namespace

void FreeUnnamedMenuItems(TPopupMenu* menu) {
    if (!menu) return;
    TMenuItem& root = menu->Items();
    FreeUnnamed(&root);
    while (root.Count() > 0) delete root.Items(root.Count() - 1);
}

void CloseAndReleaseForm(TForm* form) {
    if (!form) return;
    form->Close();
    form->deleteLater();
}
