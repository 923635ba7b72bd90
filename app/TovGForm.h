#pragma once
// TTovGForm: a dialog of the program that comes back where the user left it: its creation applies
// the language and the rectangle remembered under "Geo" + its name; its destruction remembers it.
#include <string>

#include "platform/vcl/Forms.h"

class TTovGForm : public TForm {
public:
    explicit TTovGForm(TComponent* owner) : TForm(owner) {}
    ~TTovGForm() override;

protected:
    // The end of a derived form's construction, once it has its name and controls.
    void FormCreate();
};
