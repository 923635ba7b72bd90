#pragma once
// TNeoBlue: the skin set. It builds every skin piece from the carried pictures and hands the
// skin record to the controls of a form. It must outlive every form it skinned.
#include <string>

#include "controls/core/SkinSlots.h"
#include "controls/qt/DispatchChain.h"
#include "imaging/core/ScanRecords.h"
#include "platform/vcl/Forms.h"

class TNeoBlue : public TComponent {
public:
    explicit TNeoBlue(TComponent* owner);
    ~TNeoBlue() override;

    const std::string& ResourceFolder() const { return FResourceFolder; }
    // Stored with a trailing "/"; the files are read when the colour row is set.
    void SetResourceFolder(const std::string& folder);
    bool ArrowBind() const { return FSlots.ArrowBind(); }
    void SetArrowBind(bool value) { FSlots.SetArrowBind(value); }
    int ColorNo() const { return FColorNo; }
    // Stores the colour row; with a resource folder that exists the skin is reloaded from its files.
    void SetColorNo(int value);

    TMainRsc& Record() { return FSlots.Record(); }
    TSkinSlots& Slots() { return FSlots; }
    void ApplyToForm(TWinControl* form);

private:
    TSkinSlots FSlots;
    std::string FResourceFolder;
    int FColorNo = 0;
};

// Rules that only the skin set's hand-out has (after the rules of ApplySkinToChildren).
TDispatchChain<TMainRsc&>& FormOnlySkinRules();
