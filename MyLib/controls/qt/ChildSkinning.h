#pragma once
// The skinned controls' routines for controls that hold skinned children but are not skinned
// themselves (the folder tree): the same routines over a control's children.
#include "base/qt/ChildSkinHooks.h"

class TChildSkinning : public IChildSkinHooks {
public:
    void ShareBackgroundWithChildren(TWinControl* parent, TBackgroundSlot cell, TPoint offset) override;
    void ShareBackgroundWithIcons(TWinControl* parent, TBackgroundSlot cell, TPoint offset) override;
    void ApplySkinToChildren(TWinControl* container, const TMainRsc* skins) override;
    void RefreshSkinnedControls(TWinControl* parent) override;
};
