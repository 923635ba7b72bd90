#include "app/TovGForm.h"

#include "app/NeoTov.h"
#include "base/core/RegistryStore.h"

TTovGForm::~TTovGForm() {
    if (!Name().empty()) WriteFormGeometry(Name(), BoundsRect());
}

void TTovGForm::FormCreate() {
    if (TNeoTov* main = MainWindow(); main && static_cast<TForm*>(main) != this) main->ApplyFormLanguage(this);
    TRect remembered;
    if (ReadFormGeometry(Name(), remembered) && remembered.Width() > 0 && remembered.Height() > 0)
        SetBoundsRect(remembered);
}
