// Each page of the preferences dialog in a real X window, in Japanese and in English; the
// screenshots go to the build tree (screenshots/prefs-<language>-<page>.png) to be looked at.
#include <gtest/gtest.h>

#include "../SettingsFixture.h"
#include "app/TovPref.h"
#include "controls/qt/ControlToolkit.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/NeoBlue.h"
#include "platform/vcl/tests/xvfb/RealX.h"

namespace {

class TovPrefScreenshot : public SettingsFixture {};

// Shows the dialog on a tab and saves what the screen shows of it.
void SaveTab(TTovPref& pref, int tab, const QString& file) {
    pref.ShowOnTab(tab);
    const QImage shot = realx::ShownShot(pref);
    EXPECT_EQ(shot.width(), pref.Width());
    EXPECT_TRUE(realx::SaveShot(shot, file));
}

TEST_F(TovPrefScreenshot, EveryPageInBothLanguages) {
    NEED_DISPLAY();
    TApplication app;
    TControlToolkit toolkit;
    TNeoBlue skins(nullptr);
    for (uint8_t language : {uint8_t{0}, uint8_t{1}}) {
        TTovSettings settings = MakeSettings(language == 0);
        settings.ReadSettings(false);
        settings.Tov.Language = language;
        settings.Music = {{"/music/Morning.mp3", true}, {"/music/Evening walk.mp3", false}};
        TTovPref pref(nullptr, settings, &skins);
        pref.Prepare();
        if (language != 0) SetFormFontName(&pref, "DejaVu Sans", 0);
        for (int tab = 0; tab < 3; ++tab)
            SaveTab(pref, tab, QString("prefs-%1-%2.png").arg(language == 0 ? "ja" : "en").arg(tab));
        pref.Hide();
    }
    // With Debug the program page also shows the import protection.
    TTovSettings settings = MakeSettings();
    settings.ReadSettings(false);
    settings.Tov.Debug = true;
    settings.Tov.ProtectOn = true;
    TTovPref pref(nullptr, settings, &skins);
    pref.Prepare();
    SetFormFontName(&pref, "DejaVu Sans", 0);
    SaveTab(pref, 1, "prefs-en-1-debug.png");
    pref.Hide();
}

}  // namespace
