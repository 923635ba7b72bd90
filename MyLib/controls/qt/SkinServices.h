#pragma once
// The skinned controls' services for widgets that are not controls themselves (the folder tree):
// the same routines over a widget's child controls.
#include <map>

#include "base/qt/SkinServices.h"

class TSkinServices : public ISkinServices {
public:
    void ShareBackgroundWithChildren(QWidget* parent, const TDibBitmap* cell, TPoint offset) override;
    void ShareBackgroundWithIcons(QWidget* parent, const TDibBitmap* cell, TPoint offset) override;
    void ApplySkinToChildren(QWidget* container, const TMainRsc* skins) override;
    void RefreshSkinnedControls(QWidget* parent) override;

private:
    // The children keep a reference to a bitmap variable: one per parent, kept here.
    const TDibBitmap* const* Slot(QWidget* parent, const TDibBitmap* cell);
    std::map<QWidget*, const TDibBitmap*> FSlots;
};
