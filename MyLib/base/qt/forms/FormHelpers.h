#pragma once
// Menu and form helpers.
class TForm;
class TPopupMenu;

// From the last item to the first, depth first, frees every item without a name and without
// sub-items; then clears the menu's items.
void FreeUnnamedMenuItems(TPopupMenu* menu);
// Closes a form and frees it once its events have run; nothing for nullptr.
void CloseAndReleaseForm(TForm* form);
