/*
 * Walks the direct children of a container and hands them to the shared background, skin or
 * refresh routines, leaving the container itself alone.
 */
#include "controls/qt/ChildSkinning.h"

#include "controls/qt/FormControls.h"
#include "controls/qt/MacBasis.h"

namespace {

// Count and child are read afresh at each step, so f must not add or remove children, or some
// would be skipped. A null parent has none.
template <class F>
void ForChildControls(TWinControl* parent, F f) {
    if (!parent) return;
    for (int i = 0; i < parent->ControlCount(); ++i) f(parent->Controls(i));
}

}  // namespace

void TChildSkinning::ShareBackgroundWithChildren(TWinControl* parent, TBackgroundSlot cell, TPoint offset) {
    ForChildControls(parent, [&](TControl* c) { BackgroundRules().Run(c, cell, offset); });
}

void TChildSkinning::ShareBackgroundWithIcons(TWinControl* parent, TBackgroundSlot cell, TPoint offset) {
    if (!parent) return;
    // Icon offsets add up: parent at (10, 20), offset (5, 5) and icon at (3, 4) give (18, 29).
    const TPoint origin{parent->Left() + offset.X, parent->Top() + offset.Y};
    ForChildControls(parent, [&](TControl* c) {
        if (auto* icon = dynamic_cast<TMacIcon*>(c))
            icon->SetBackground(cell, TPoint{origin.X + icon->Left(), origin.Y + icon->Top()});
    });
}

void TChildSkinning::ApplySkinToChildren(TWinControl* container, const TMainRsc* skins) {
    if (!skins) return;
    ForChildControls(container, [&](TControl* c) { SkinRules().Run(c, const_cast<TMainRsc&>(*skins)); });
}

void TChildSkinning::RefreshSkinnedControls(TWinControl* parent) {
    ForChildControls(parent, [](TControl* c) { RefreshSkinnedControl(c); });
}
