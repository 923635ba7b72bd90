// A new user's first start in the language of the user's locale: menus, step buttons, hints, the
// folder tree and the window's face all in one language; the preferences' defaults taken by the
// whole window at once and written as the window shows them.
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/TovPref.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/e2e/FormTexts.h"
#include "picturelist/qt/FolderTree.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MacSlider.h"

using namespace apptest;
using namespace formtexts;
namespace fs = std::filesystem;

namespace {

// A home no run of the program has seen, and the user's locale, for the rest of this process.
void UseFreshHome(const std::string& name, const char* lang) {
    // Each caller passes a name of its own, so a test does not meet the settings another one left.
    // Removing the tree first drops what an earlier run kept under the same name.
    const fs::path home = Home() / name;
    fs::remove_all(home);
    for (const char* sub : {"config", "data", "run", "Documents"}) fs::create_directories(home / sub);
    // The XDG rules want the runtime folder open to its owner alone, and Qt checks its mode.
    // Without a further option the call replaces the whole mode, giving 0700.
    fs::permissions(home / "run", fs::perms::owner_all);
    // The environment belongs to the whole process and is not put back here. It has to be set
    // before the program starts or its folders are asked for, as the tests below do.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    // LC_ALL outranks LC_MESSAGES, and both outrank LANG. A value inherited from the shell that
    // runs the tests would otherwise win over the LANG set below.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", lang, 1);
}

// A name that is missing or is not a control records a failure and gives an empty string, so the
// calling test goes on to its other checks instead of using a null pointer.
std::string CaptionOf(TNeoTov& w, const char* name) {
    auto* c = dynamic_cast<TControl*>(w.FindComponent(name));
    EXPECT_NE(c, nullptr) << name;
    return c ? TShownCaption::Of(*c) : std::string();
}

std::string HintOf(TNeoTov& w, const char* name) {
    auto* c = dynamic_cast<TControl*>(w.FindComponent(name));
    EXPECT_NE(c, nullptr) << name;
    return c ? c->Hint() : std::string();
}

// The caption comes back with its access key mark, as in "File(&F)"; callers compare it whole or
// cut the mark off.
std::string MenuCaption(TNeoTov& w, const char* name) {
    auto* item = dynamic_cast<TMenuItem*>(w.FindComponent(name));
    EXPECT_NE(item, nullptr) << name;
    return item ? item->Caption() : std::string();
}

// Makes one complete program start for each locale within one process: fresh home, start,
// comparison, close. Most expected texts are written out in the table, so a control left in the
// other language fails.
TEST(UserLanguage, AFirstStartSpeaksTheLocalesLanguageThroughout) {
    NEED_DISPLAY();
    // The flag gives both the expected language number, 0 for Japanese and 1 for English, and the
    // expected answer of HasJapanese. The last field ends the names of the home and of the
    // screenshots, which keeps the two rounds apart.
    const struct {
        const char* lang;
        bool japanese;
        const char *file, *help, *step1, *step3, *oneColumn, *noPictures, *desktop, *face, *shot;
    } rows[] = {
        {"ja_JP.UTF-8", true, "ファイル(&F)", "ヘルプ(&H)", "1. 画像選択", "3. フラッシュ作成", "一列表示",
         "表示できる画像がありません。", "デスクトップ", "ＭＳ Ｐゴシック", "jp"},
        {"en_US.UTF-8", false, "File(&F)", "Help(&H)", "1. Select photos", "3. Create movie", "One column",
         "No pictures to show.", "Desktop", "Courier New", "en"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.lang);
        UseFreshHome(std::string("fresh-") + r.shot, r.lang);
        TRunning run({});
        ASSERT_TRUE(run.started);
        TNeoTov& w = run.window();
        // The language in use and the one kept in the settings are separate values; on a first
        // start both must follow the locale.
        EXPECT_EQ(UILanguage(), r.japanese ? 0 : 1);
        EXPECT_EQ(w.Settings().Tov.Language, r.japanese ? 0 : 1);
        // Menus, step buttons, hints, the folder list's hint and the tree's root.
        EXPECT_EQ(MenuCaption(w, "MnFile"), r.file);
        EXPECT_EQ(MenuCaption(w, "MnHelpMenu"), r.help);
        EXPECT_EQ(CaptionOf(w, "LBtPhoto"), r.step1);
        EXPECT_EQ(CaptionOf(w, "LBtPublish"), r.step3);
        EXPECT_EQ(HintOf(w, "MtSingleColumn"), r.oneColumn);
        EXPECT_EQ(CaptionOf(w, "SubMacThumb"), r.noPictures);
        QTreeWidget& tree = w.Photos().FolderTree()->Tree();
        // An empty tree has no item 0, and the next check would use a null pointer; hence ASSERT.
        ASSERT_GT(tree.topLevelItemCount(), 0);
        EXPECT_EQ(tree.topLevelItem(0)->text(0).toStdString(), r.desktop);
        EXPECT_EQ(w.Font().Name(), r.face);
        // The project list's hint and the step's status text come from the message table.
        EXPECT_EQ(HasJapanese(QString::fromStdString(CaptionOf(w, "LbNoPhoto"))), r.japanese);
        // Read straight from the table with no control in between, which tells a table in the
        // wrong language from a label that was not refilled.
        EXPECT_EQ(HasJapanese(QString::fromStdString(GetMessageText(32))), r.japanese);
        // That hint names the menu entry that opens the project list as the menu shows it.
        std::string fileMenu = MenuCaption(w, "MnFile");
        // In "File(&F)" the mark starts at index 4, so "File" is left. A caption without a mark
        // stays whole, since find then gives npos.
        fileMenu = fileMenu.substr(0, fileMenu.find("(&"));
        const std::string entry = "\"" + fileMenu + "->" + MenuCaption(w, "MnOpenPrj") + "\"";
        EXPECT_NE(CaptionOf(w, "LbNoPhoto").find(entry), std::string::npos) << CaptionOf(w, "LbNoPhoto");
        // All its lines are shown: no ink on the label's bottom rows, where a cut line would leave it.
        {
            // The label's geometry is relative to its parent and is used below on the picture of
            // the panel, so the label has to stay a direct child of this panel.
            QWidget* panel = run.Find("SubPhotoLS");
            QWidget* label = run.Find("LbNoPhoto");
            ASSERT_TRUE(panel && label && panel->isVisible());
            EXPECT_TRUE(panel->rect().contains(label->geometry()));
            const QImage drawn = panel->grab().toImage();
            // A pixel counts as ink when its gray value is below 128, so the check relies on dark
            // text on a light panel.
            int ink = 0;
            // QRect::bottom() is the last row inside the label, so two rows are read: for a label
            // at top 10 with height 40 these are rows 48 and 49.
            for (int y = label->geometry().bottom() - 1; y <= label->geometry().bottom(); ++y)
                for (int x = label->geometry().left(); x <= label->geometry().right(); ++x)
                    if (qGray(drawn.pixel(x, y)) < 128) ++ink;
            EXPECT_EQ(ink, 0) << "the project list's hint is cut at its bottom";
            drawn.save(QString::fromStdString(ScreenshotFolder() + "/e2e-no-photo-hint-" + r.shot + ".png"));
        }
        // No menu entry of the English window is Japanese, the developer's menu aside.
        if (!r.japanese) {
            // Component names the walk is told to let pass. A further developer entry that keeps a
            // Japanese caption has to be added here, or the loop below fails.
            const TAllowed allowed{
                {"MnTester", "Viewer1", "PhotoLSVert", "MnNoSort", "MnBlurTest", "MnMaskTransit", "MnInitShellDB",
                 "MnDebug", "MnTemplateMode", "BtSaveSWFAsTheme", "MnOpenPrjPref", "MnSavePrjPref", "MnTest", "MnTest1",
                 "MC1", "MnMenuNo", "MnShowOrg", "MnSetStdPrjPref", "MnRestorePrjtd"},
                {},
                {}};
            // Problems of other kinds may be reported too; the loop picks out those whose text
            // holds the word "Japanese", so it depends on the wording of the report.
            const std::vector<TProblem> problems = WalkForm(w, true, allowed);
            for (const TProblem& p : problems) EXPECT_EQ(p.What.find("Japanese"), std::string::npos) << Describe({p});
        }
        run.Shot().save(QString::fromStdString(ScreenshotFolder() + "/e2e-first-start-" + r.shot + ".png"));
        // The close and the events it queues are dealt with while this round's program still
        // exists; the next round starts another one in the same process.
        w.Close();
        QApplication::processEvents();
    }
}

TEST(UserLanguage, ALanguageChangedInThePreferencesSaysWhenTheWindowFollows) {
    NEED_DISPLAY();
    UseFreshHome("fresh-change", "en_US.UTF-8");
    TRunning run({});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    // The hook takes the place of the modal loop: it fills in the form and confirms it at once, so
    // nobody has to answer. It stays set and serves both calls of OpenPreferences below.
    w.Hooks.ShowModalForm = [](TForm& form) {
        auto* pref = dynamic_cast<TTovPref*>(&form);
        // This leaves the lambda only; the test itself goes on after OpenPreferences.
        ASSERT_NE(pref, nullptr);
        pref->CmbLang->SetItemIndex(0);
        pref->BtOKClick(nullptr);
    };
    w.OpenPreferences(false);
    EXPECT_EQ(w.Settings().Tov.Language, 0);
    ASSERT_EQ(run.boxes.Shown.size(), 1u);
    // The notice is written in the language just chosen, here Japanese, although the window is
    // still English.
    EXPECT_EQ(run.boxes.Shown[0].Text, LanguageAtNextStartText(0));
    EXPECT_TRUE(HasJapanese(QString::fromStdString(run.boxes.Shown[0].Text)));
    // The same language again says nothing.
    w.OpenPreferences(false);
    // The recorder is not emptied between the two calls, so a count that stays at 1 means the
    // second call added no box.
    EXPECT_EQ(run.boxes.Shown.size(), 1u);
    EXPECT_FALSE(HasJapanese(QString::fromStdString(LanguageAtNextStartText(1))));
}

// Moves settings away from their defaults in the window, takes the defaults in the preferences,
// and checks the result twice: on the open window, then in the file once the program has ended.
TEST(UserLanguage, DefaultsInThePreferencesReachTheWholeWindowAndAreWrittenAsShown) {
    NEED_DISPLAY();
    UseFreshHome("fresh-defaults", "en_US.UTF-8");
    // Asked for after the home is set, and kept outside the block, because the file is read when
    // the program is gone.
    const std::string settingsFile = TTovFolders::ForProgram().SettingsFile;
    {
        TRunning run({});
        ASSERT_TRUE(run.started);
        TNeoTov& w = run.window();
        auto* extra = dynamic_cast<TMenuItem*>(w.FindComponent("MnShowExtra"));
        auto* clearCache = dynamic_cast<TMenuItem*>(w.FindComponent("MnClearCache"));
        auto* comSetByPrj = dynamic_cast<TMenuItem*>(w.FindComponent("MnComSetByPrj"));
        auto* slider = dynamic_cast<TMacSlider*>(w.FindComponent("LMacThumbSize"));
        auto* projectSlider = dynamic_cast<TMacSlider*>(w.FindComponent("LPhotoLSSize"));
        auto* openFolder = dynamic_cast<TMacCheck*>(w.FindComponent("ChOpenPrjDir"));
        ASSERT_TRUE(extra && clearCache && comSetByPrj && slider && projectSlider && openFolder);
        // The user changes what the window shows.
        extra->Click();
        // These are ASSERTs because a change that did not take would let the later check for the
        // default pass without proving anything.
        ASSERT_TRUE(extra->Checked());
        ASSERT_TRUE(w.FindComponent("MnAdvanced") &&
                    dynamic_cast<TMenuItem*>(w.FindComponent("MnAdvanced"))->Visible());
        clearCache->Click();
        ASSERT_TRUE(clearCache->Checked());
        comSetByPrj->Click();
        ASSERT_TRUE(comSetByPrj->Checked());
        // 80 and 10 differ from the defaults 25 and 60 expected below, so a slider that ignores
        // the defaults is noticed.
        slider->SetPosition(80);
        projectSlider->SetPosition(10);
        // The check box gets a real click on its widget, so its page is brought up first.
        w.SetPage(pgPublish);
        run.Click(openFolder->Widget());
        ASSERT_TRUE(openFolder->Checked());
        ASSERT_TRUE(w.Settings().Form.OpenPrjDir);
        w.Photos().FolderList().SetSingleColumn(true);
        // "Defaults", then OK.
        w.Hooks.ShowModalForm = [](TForm& form) {
            auto* pref = dynamic_cast<TTovPref*>(&form);
            ASSERT_NE(pref, nullptr);
            // The order matters: the first handler puts the defaults into the form, and OK hands
            // the form's values over.
            pref->BtSetDefaultClick(nullptr);
            pref->BtOKClick(nullptr);
        };
        w.OpenPreferences(false);
        // The window shows the defaults at once.
        EXPECT_FALSE(extra->Checked());
        EXPECT_FALSE(dynamic_cast<TMenuItem*>(w.FindComponent("MnAdvanced"))->Visible());
        EXPECT_FALSE(clearCache->Checked());
        EXPECT_FALSE(comSetByPrj->Checked());
        EXPECT_EQ(slider->Position(), 25);
        EXPECT_EQ(projectSlider->Position(), 60);
        // The list's ratio is checked beside the slider's position, since moving the slider
        // without telling the list would leave the two apart.
        EXPECT_EQ(w.Photos().FolderList().ThumbRatio(), 25);
        EXPECT_FALSE(openFolder->Checked());
        EXPECT_FALSE(w.Photos().FolderList().SingleColumn());
        run.Shot().save(QString::fromStdString(ScreenshotFolder() + "/e2e-defaults-applied.png"));
        w.Close();
        QApplication::processEvents();
    }
    // What the window showed is what was written.
    const struct {
        const char* key;
        const char* value;
    } written[] = {{"ShowExtra", "0"},    {"FClearCache", "0"}, {"FComSetByPrj", "0"},   {"ThumbSize", "25"},
                   {"PhotoLSSize", "60"}, {"OpenPrjDir", "0"},  {"ThumbSingleCol", "0"}, {"Language", "1"}};
    // Values are compared as text. Language 1 shows that taking the defaults keeps the user's
    // English and does not fall back to number 0.
    for (const auto& k : written) EXPECT_EQ(IniValue(settingsFile, k.key), k.value) << k.key;
}

}  // namespace
