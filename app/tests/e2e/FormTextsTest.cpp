// Every form of the program in both languages, at its default size: each text whole, inside its
// control, drawn over no other, and in the window's language; a screenshot of each form.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "app/PhotoPage.h"
#include "app/PublishPage.h"
#include "app/TovPublish.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/e2e/FormTexts.h"
#include "base/core/Messages.h"
#include "platform/vcl/Timers.h"

using namespace apptest;
using namespace formtexts;

namespace {

// Texts that stay Japanese in the English window: the developer menu's entries.
const TAllowed kAllowed{{"MnTester", "Viewer1", "PhotoLSVert", "MnNoSort", "MnBlurTest", "MnMaskTransit",
                         "MnInitShellDB", "MnDebug", "MnTemplateMode", "BtSaveSWFAsTheme", "MnOpenPrjPref",
                         "MnSavePrjPref", "MnTest", "MnTest1", "MC1", "MnMenuNo", "MnShowOrg", "MnSetStdPrjPref",
                         "MnRestorePrjtd"}};

// Cuts still to mend on the pictures page's two tool bars: the project name beside its icons, and
// the buttons that grow to their skin after they were placed. Listed so that any other cut fails.
bool NotYetMended(const TProblem& p) {
    const std::string controls[] = {"LBCurPrj", "BtDel", "BtAddAll", "BtAdd / BtAddAll", "BtEdit / BtDel"};
    return p.Form == "NeoTov" && std::find(std::begin(controls), std::end(controls), p.Control) != std::end(controls);
}

TEST(FormTexts, EveryFormInBothLanguagesShowsItsTextsWholeInsideTheirControlsAndInTheirLanguage) {
    NEED_DISPLAY();
    const std::string folder = PictureFolder("walk", 3);
    for (const int language : {1, 0}) {
        SetStoredLanguage(language);
        TRunning run({folder});
        ASSERT_TRUE(run.started);
        TNeoTov& w = run.window();
        ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
        w.Photos().AddPathsToProject({folder + "/pic000.jpg", folder + "/pic001.jpg"});
        const bool english = language != 0;
        const std::string tag = english ? "en" : "jp";
        std::vector<TProblem> problems;
        std::set<TForm*> walked;
        auto walk = [&](TForm& form, const std::string& shot) {
            const bool showHere = !form.isVisible();
            if (showHere) form.Show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&form)) << form.Name();
            Pause(150);
            for (const TProblem& p : WalkForm(form, english, kAllowed)) {
                if (!NotYetMended(p)) {
                    problems.push_back(p);
                    continue;
                }
                std::printf("[ known ] %s\n", Describe({p}).c_str());
            }
            EXPECT_TRUE(ShotOf(form).save(
                QString::fromStdString(ScreenshotFolder() + "/form-" + tag + "-" + shot + ".png")));
            if (showHere) form.Hide();
            walked.insert(&form);
        };
        // The main window at its default size, page by page.
        for (int page = 0; page < 3; ++page) {
            w.SetPage(page);
            walk(w, "NeoTov-page" + std::to_string(page));
        }
        // The forms shown modally, walked where they are shown.
        w.Hooks.ShowModalForm = [&](TForm& form) { walk(form, form.Name()); };
        w.OpenPreferences(true);
        w.MnTestEnvironmentClick(nullptr);
        w.MnAboutClick(nullptr);
        // The publishing window as the movie button makes it.
        auto* publish = new TTovPublish(&w);
        w.ApplyFormLanguage(publish);
        w.ApplySkinTo(publish);
        publish->Start(1, &w);
        publish->InitTimer->SetEnabled(false);
        walk(*publish, "TovPublish");
        // Every other form the program has made.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* form = dynamic_cast<TForm*>(top);
            if (!form || walked.count(form)) continue;
            walk(*form, form->Name().empty() ? "unnamed" : form->Name());
        }
        EXPECT_GE(walked.size(), 12u);
        EXPECT_TRUE(problems.empty()) << tag << ": " << problems.size() << " problems\n" << Describe(problems);
    }
    SetStoredLanguage(1);
}

}  // namespace
