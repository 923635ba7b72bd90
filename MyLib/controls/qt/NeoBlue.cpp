/*
 * Loads the skin pieces from resources at construction, or later from a folder's files, and offers
 * the skin record to each direct child of a form.
 */
#include "controls/qt/NeoBlue.h"

#include "controls/qt/FormControls.h"

TNeoBlue::TNeoBlue(TComponent* owner) : TComponent(owner) { FSlots.BuildFromResources(); }

TNeoBlue::~TNeoBlue() { FSlots.Free(); }

void TNeoBlue::SetResourceFolder(const std::string& folder) {
    // "a" becomes "a/", while an empty folder stays empty, which keeps SetColorNo from reloading.
    FResourceFolder = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

void TNeoBlue::SetColorNo(int value) {
    FColorNo = value;
    if (!FResourceFolder.empty()) FSlots.ReloadFromFiles(FResourceFolder, value);
}

TDispatchChain<TMainRsc&>& FormOnlySkinRules() {
    // 12: the page container and its pages.
    static TDispatchChain<TMainRsc&> chain;
    return chain;
}

void TNeoBlue::ApplyToForm(TWinControl* form) {
    if (!form) return;
    for (int i = 0; i < form->ControlCount(); ++i) {
        TControl* c = form->Controls(i);
        // The second chain is tried only when the first returns false for this child.
        if (!SkinRules().Run(c, Record())) FormOnlySkinRules().Run(c, Record());
    }
}
