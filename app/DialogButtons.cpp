/*
 * Makes a skinned push button in one call: it is created for its owner, named, put on its parent,
 * then given its bounds, both captions and its click handler.
 */
#include "app/DialogButtons.h"

#include "controls/qt/MacCustom.h"

TMacButton* NewDialogButton(TComponent* owner, TWinControl* parent, const char* name, int left, int top, int width,
                            int height, const char* captionJP, const char* captionUS,
                            std::function<void(TObject* Sender)> onClick) {
    auto* button = new TMacAButton(owner);  // keeps the size it is given
    button->SetName(name);
    button->SetParent(parent);
    button->SetBounds(left, top, width, height);
    button->SetCaption(captionJP);
    button->SetCaption_US(captionUS);
    button->OnClick = std::move(onClick);
    return button;
}
