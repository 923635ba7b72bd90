// The theme list's size on the theme page: its slider and the list's height within the page.
#include <algorithm>

#include "app/DialogControls.h"
#include "app/PListThumbs.h"
#include "app/PageHost.h"
#include "app/SizeSliders.h"
#include "app/ThemePage.h"
#include "app/TovForms.h"
#include "app/core/TovSettings.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacSlider.h"
#include "controls/qt/MyPanel.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

void TThemePage::BuildThemeSizeSlider() {
    PnlThemeSize = PlaceSizeStrip(&FWindow, ThemeTopSub, "PnlThemeSize");
    LThemeSize = PlaceSizeSlider(&FWindow, PnlThemeSize, "LThemeSize", Bounds(0, 3, 168, 22), "ひな形の表示サイズ",
                                 "Size of the themes' pictures");
    LThemeSize->SetEndIcons(FHost.SliderEndIcon(false), FHost.SliderEndIcon(true));
    LThemeSize->OnChange = [this](TObject* s) { LThemeSizeChange(s); };
    ThemeTopSub->OnResize = [this](TObject* s) { ThemeTopSubResize(s); };
    ThemeTopSubResize(ThemeTopSub);
}

void TThemePage::ThemeTopSubResize(TObject*) {
    // The slider keeps to the strip's right end.
    LThemeSize->SetLeft(std::max(4, PnlThemeSize->Width() - LThemeSize->Width() - 8));
    // The shown panel takes the holder's shaded base under it as its background.
    for (TMyPanel* panel : FThemePanels)
        if (panel && panel->Visible()) LinkPanelToQuickPanel(ThemeTopSub, panel);
}

void TThemePage::LThemeSizeChange(TObject*) {
    FSettings.Form.ThemeSize = LThemeSize->Position();
    FThemeThumbs->SetThumbRatio(LThemeSize->Position());
}

void TThemePage::ShowThemeSize() {
    LThemeSize->SetPosition(FSettings.Form.ThemeSize);
    FThemeThumbs->SetThumbRatio(FSettings.Form.ThemeSize);
}

void TThemePage::PnlTheme0Resize(TObject*) {
    // The theme list leaves at least 140 pixels of the page below it.
    if (FPage.Height() - PnlTheme1->Height() < 140) PnlTheme1->SetHeight(std::max(0, FPage.Height() - 140));
}
