/*
 * Applies skins and shared backgrounds to the controls directly under a plain widget;
 * grandchildren are not visited. The two background methods first record the bitmap in a slot per
 * parent, then give the children a reference to that slot.
 */
#include "controls/qt/SkinServices.h"

#include "controls/qt/FormControls.h"
#include "controls/qt/MacBasis.h"

namespace {

template <class F>
void ForChildControls(QWidget* parent, F f) {
    if (!parent) return;
    for (QObject* o : parent->children())
        if (auto* w = qobject_cast<QWidget*>(o))
            if (auto* c = dynamic_cast<TControl*>(w)) f(c);
}

}  // namespace

const TDibBitmap* const* TSkinServices::Slot(QWidget* parent, const TDibBitmap* cell) {
    // std::map keeps element addresses across insertions, so references handed out earlier stay
    // valid, and a new cell for the same parent shows through them.
    const TDibBitmap*& slot = FSlots[parent];
    slot = cell;
    return &slot;
}

void TSkinServices::ShareBackgroundWithChildren(QWidget* parent, const TDibBitmap* cell, TPoint offset) {
    TBitmapRef ref = Slot(parent, cell);
    ForChildControls(parent, [&](TControl* c) { BackgroundRules().Run(c, ref, offset); });
}

void TSkinServices::ShareBackgroundWithIcons(QWidget* parent, const TDibBitmap* cell, TPoint offset) {
    TBitmapRef ref = Slot(parent, cell);
    // With the parent at (10, 5), an offset of (3, 2) and an icon at (4, 4), the icon gets (17,
    // 11).
    const TPoint origin{parent->x() + offset.X, parent->y() + offset.Y};
    ForChildControls(parent, [&](TControl* c) {
        if (auto* icon = dynamic_cast<TMacIcon*>(c))
            icon->SetBackground(ref, TPoint{origin.X + icon->Left(), origin.Y + icon->Top()});
    });
}

void TSkinServices::ApplySkinToChildren(QWidget* container, const TMainRsc* skins) {
    if (!skins) return;
    ForChildControls(container, [&](TControl* c) { SkinRules().Run(c, const_cast<TMainRsc&>(*skins)); });
}

void TSkinServices::RefreshSkinnedControls(QWidget* parent) {
    ForChildControls(parent, [](TControl* c) { RefreshSkinnedControl(c); });
}
