#pragma once
// TTovGForm: a dialog of the program that comes back where the user left it: its creation applies
// the language and the rectangle remembered under "Geo" + its name; its destruction remembers it.
#include <functional>
#include <string>

#include "platform/vcl/Forms.h"

// How the dialogs made from now on take the program's language (the main window's texts); empty
// when there is no main window.
void SetDialogLanguage(std::function<void(TForm* form)> apply);

class TTovGForm : public TForm {
public:
    explicit TTovGForm(TComponent* owner) : TForm(owner) {}
    ~TTovGForm() override;

protected:
    // The end of a derived form's construction, once it has its name and controls.
    void FormCreate();
};
