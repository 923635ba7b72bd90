#pragma once
// TTovSaveAs: asks for the name a project is saved under.
#include <functional>
#include <string>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TTovSaveAs : public TForm {
public:
    explicit TTovSaveAs(TComponent* owner);

    // 0 Japanese, otherwise English; the OK flag goes back to false.
    void Reset(uint8_t language);
    uint8_t Language() const { return FLanguage; }
    bool OK() const { return FOK; }
    // The safe name typed, once OK.
    std::string ProjectName() const { return Edit1->Text(); }

    // Whether a project of that name already exists.
    std::function<bool(const std::string&)> ProjectExists;

    TLabel* Label1;
    TEdit* Edit1;
    TButton *BtOK, *BtCancel;

    void BtOKClick();
    void BtCancelClick();

private:
    bool FOK = false;
    uint8_t FLanguage = 0;
};
