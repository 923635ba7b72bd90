// The theme list's size slider on the theme page.
#include <algorithm>

#include "app/DialogControls.h"
#include "app/NeoTov.h"
#include "app/PListThumbs.h"
#include "app/ThemePage.h"
#include "controls/qt/MacSlider.h"
#include "platform/vcl/ExtCtrls.h"

void TThemePage::BuildThemeSizeSlider() {
    PnlThemeSize = PlaceControl<TPanel>(&FWindow, ThemeTopSub, "PnlThemeSize");
    PnlThemeSize->SetAlign(alBottom);
    PnlThemeSize->SetHeight(28);
    PnlThemeSize->SetBevelOuter(bvNone);
    PnlThemeSize->SetColor(RGB(222, 228, 238));
    LThemeSize = PlaceControl<TMacSlider>(&FWindow, PnlThemeSize, "LThemeSize", Bounds(0, 3, 168, 22));
    LThemeSize->SetMin(0);
    LThemeSize->SetMax(100);
    LThemeSize->SetShowValueAlign(svNone);
    LThemeSize->SetHint_JP("ひな形の表示サイズ");
    LThemeSize->SetHint_US("Size of the themes' pictures");
    LThemeSize->OnChange = [this](TObject* s) { LThemeSizeChange(s); };
    ThemeTopSub->OnResize = [this](TObject* s) { ThemeTopSubResize(s); };
    ThemeTopSubResize(ThemeTopSub);
}

void TThemePage::ThemeTopSubResize(TObject*) {
    // The slider keeps to the strip's right end.
    LThemeSize->SetLeft(std::max(4, PnlThemeSize->Width() - LThemeSize->Width() - 8));
}

void TThemePage::LThemeSizeChange(TObject*) {
    FSettings.Form.ThemeSize = LThemeSize->Position();
    FThemeThumbs->SetThumbRatio(LThemeSize->Position());
}

void TThemePage::ShowThemeSize() {
    LThemeSize->SetPosition(FSettings.Form.ThemeSize);
    FThemeThumbs->SetThumbRatio(FSettings.Form.ThemeSize);
}
