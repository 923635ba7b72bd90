#pragma once
// The items of the popup menu of groups, as data a menu of the UI tier is filled from.
#include <string>
#include <vector>

#include "picturelist/core/PictListTypes.h"

struct TMenuItemData {
    std::string Caption;
    int Tag = 0;  // the group index
    bool Checked = false;
};

// One item per group in group order ("%s [%d]" of its caption and count); a menu is cleared and
// gets these items, each clicking through to the one handler with its Tag.
std::vector<TMenuItemData> GroupMenuItems(const TPicLS& doc, int mode);
