#pragma once
// The colour dialog's picture in the program's picture view: picks on click, the bar, enlarging.
#include "app/PickPictureView.h"

class TNeoPBase;

class TNeoPickView : public IPickPictureView {
public:
    explicit TNeoPickView(TComponent* owner);
    TControl* Control() override;
    const std::string& FileName() const override;
    bool LoadFile(const std::string& fileName) override;
    bool IsPointOnPicture(int x, int y) const override;
    TNeoPBase* View() const { return FView; }

private:
    TNeoPBase* FView;  // owned by the form
};
