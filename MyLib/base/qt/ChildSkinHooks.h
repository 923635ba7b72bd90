#pragma once
// What a control that is not skinned itself (the folder tree) asks of the skinned controls for
// its children; the skinned-controls library supplies it, tests record it.
#include "base/core/Geometry.h"
#include "platform/vcl/Controls.h"

class TMainRsc;

class IChildSkinHooks {
public:
    virtual ~IChildSkinHooks() = default;
    // Hands parent's background slot to its skinned children, each with its own offset in it.
    virtual void ShareBackgroundWithChildren(TWinControl* parent, TBackgroundSlot cell, TPoint offset) = 0;
    // The same for the icon and icon check box children only.
    virtual void ShareBackgroundWithIcons(TWinControl* parent, TBackgroundSlot cell, TPoint offset) = 0;
    virtual void ApplySkinToChildren(TWinControl* container, const TMainRsc* skins) = 0;
    virtual void RefreshSkinnedControls(TWinControl* parent) = 0;
};
