/*
 * Places skinned controls through the header's templates, which create, name, parent and size a
 * control and set both captions where it has them; the functions here add what is particular to a
 * kind, such as a click handler or a see-through background. Callers can use them with the control
 * classes only declared ahead.
 */
#include "app/DialogControls.h"

#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/ShadowLabel.h"

TMacButton* PlaceMacButton(TComponent* owner, TWinControl* parent, const std::string& name, TRect bounds,
                           const std::string& jp, const std::string& us, TNotifyEvent onClick) {
    TMacButton* button = PlaceCaptioned<TMacAButton>(owner, parent, name, bounds, jp, us);
    button->OnClick = std::move(onClick);
    return button;
}

// Adds nothing to the template; it spares the caller the full definition of TMacCheck.
TMacCheck* PlaceMacCheck(TComponent* owner, TWinControl* parent, const std::string& name, TRect bounds,
                         const std::string& jp, const std::string& us) {
    return PlaceCaptioned<TMacCheck>(owner, parent, name, bounds, jp, us);
}

TBLLabel* PlaceMacLabel(TComponent* owner, TWinControl* parent, const std::string& name, TRect bounds,
                        const std::string& jp, const std::string& us) {
    auto* label = PlaceCaptioned<TBLLabel>(owner, parent, name, bounds, jp, us);
    label->SetTransparent(true);
    return label;
}

TMacIcon* PlaceMacIcon(TComponent* owner, TWinControl* parent, const std::string& name, TRect bounds,
                       const TDibBitmap* picture) {
    auto* icon = PlaceControl<TMacIcon>(owner, parent, name, bounds);
    icon->SetPictIcon(picture);
    icon->AutoMakeMask = true;
    return icon;
}
