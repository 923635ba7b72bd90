// The theme page as its user meets it: a user theme made from a project with the theme maker,
// picked in the theme list and previewed, and deleted to the trash; the page in both languages.
#include <QComboBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/TovTheme.h"
#include "app/tests/AppTestSupport.h"
#include "base/core/MessageBoxes.h"
#include "platform/web/WebView.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// A started program with its window shown and active, its user themes in a folder of the test's
// and the message boxes recorded.
struct TThemeRun {
    // The comma expression stores the language before the program object is built, so the program
    // starts up in that language. It works because program is the first member declared and is
    // therefore initialised first.
    TThemeRun(int language, const fs::path& userThemes)
        : program((SetStoredLanguage(language), std::vector<std::string>{})) {
        started = program.Start();
        // After a failed start scope stays empty and the window is not touched, so a test must
        // assert started before it calls window() or themes().
        if (!started) return;
        scope.emplace(&boxes);
        window().Settings().Form.UserThemeDir = userThemes.string() + "/";
        // The list is filled again because the user theme folder was changed only after the start.
        window().Themes().FillThemeList(true);
        window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window()));
        WaitForStartTimer(window());
    }
    TNeoTov& window() { return *program.MainWindow(); }
    TMyPList& themes() { return window().Themes().ThemeThumbs().List(); }
    int IndexOf(const std::string& path) { return IndexOfPath(themes(), path); }
    bool ClickTheme(const std::string& path) { return ClickEntryOf(themes(), path); }
    // Grabs the window's pixels from the screen instead of rendering the widgets, after 300 ms for
    // painting to settle. The image is also returned, so a caller can measure what it saved.
    QImage Shot(const std::string& file) {
        Pause(300);
        QImage image = window().windowHandle()->screen()->grabWindow(window().winId()).toImage();
        image.save(QString::fromStdString(ScreenshotFolder() + "/" + file));
        return image;
    }
    TTovProgram program;
    bool started = false;
    TRecordingMessageBoxes boxes;
    // Declared after boxes so that it is destroyed first and never outlives the recorder it points
    // to.
    std::optional<TMessageBoxesScope> scope;
};

// The number of distinct colours in the widget's area of the shot.
int ColoursIn(const QImage& shot, QWidget& widget, QWidget& window) {
    // The shot's origin is the window's top left corner, so the widget's corner is mapped into
    // window coordinates. This takes one image pixel per widget unit.
    const QRect r(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    QSet<QRgb> colours;
    // Every third pixel is enough: a 300 by 300 widget gives 100 by 100 samples. Points outside
    // the shot are skipped, so a widget wholly outside it counts 0 colours.
    for (int y = r.top(); y < r.bottom(); y += 3)
        for (int x = r.left(); x < r.right(); x += 3)
            if (shot.rect().contains(x, y)) colours.insert(shot.pixel(x, y));
    return colours.size();
}

TEST(ThemePage, AUserThemeMadeFromTheProjectIsListedAndPreviewedWhenPicked) {
    NEED_DISPLAY();
    const fs::path mine = Home() / "e2e-usertheme-make";
    fs::remove_all(mine);
    TThemeRun run(0, mine);
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    const std::string pictures = PictureFolder("e2e-theme-pictures", 4);
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i) paths.push_back(pictures + "/pic00" + std::to_string(i) + ".jpg");
    w.Photos().AddPathsToProject(paths);
    ASSERT_EQ(w.Photos().ProjectList().PictureCount(), 4);

    // The maker: name the theme and press "user theme" once its window is up.
    bool pressed = false;
    // The menu call below is expected to return only when the maker is done, so the maker has to
    // be operated from a timer that fires meanwhile.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        TTovTheme* maker = w.Themes().ThemeMaker();
        if (pressed || !maker || !maker->isVisible()) return;
        // Set before the click, so that a tick arriving while the click is still being handled
        // does not press the button again.
        pressed = true;
        maker->EdCombo->SetText("Holiday");
        QTest::mouseClick(maker->BtUser->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
    });
    driver.start(200);
    // Closes a maker still open after two minutes, so a stuck build ends in failed checks instead
    // of a hang. If the maker is already gone, it does nothing.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (w.Themes().ThemeMaker() && w.Themes().ThemeMaker()->isVisible()) w.Themes().ThemeMaker()->Close();
    });
    guard.start(120000);
    w.Themes().MnMakeTemplateClick(nullptr);
    driver.stop();
    ASSERT_TRUE(pressed);
    for (const char* ext : {".swf", ".pref", ".jpg", ".html"})
        EXPECT_TRUE(fs::is_regular_file(mine / (std::string("Holiday") + ext))) << ext;
    const std::string theme = (mine / "Holiday.jpg").string();
    EXPECT_GE(run.IndexOf(theme), 0);
    EXPECT_EQ(w.CurrentPage(), pgTheme);

    // Picked in the list, its movie plays in the theme browser.
    ASSERT_TRUE(run.ClickTheme(theme));
    // The setting holds the bare file name, while the list is searched by full path.
    EXPECT_EQ(w.Settings().Tov.ThemeFile, "Holiday.jpg");
    auto* browser = w.findChild<TWebView*>("WWWTheme");
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return browser->LocationURL() == (mine / "Holiday.swf").string(); }, 15000))
        << browser->LocationURL();
    bool painted = false;
    QImage shot;
    // The movie may start late, so up to 40 shots are taken, at least 12 seconds in all, until one
    // has more than 8 colours in the browser's area. Each shot overwrites the last.
    for (int i = 0; i < 40 && !painted; ++i) {
        shot = run.Shot("e2e-theme-picked-ja.png");
        painted = ColoursIn(shot, *browser, w) > 8;
    }
    EXPECT_TRUE(painted) << "the preview stayed blank";
}

TEST(ThemePage, DeletingAUserThemeMovesItsFilesToTheTrash) {
    NEED_DISPLAY();
    const fs::path mine = Home() / "e2e-usertheme-delete";
    fs::remove_all(mine);
    // The theme's files must exist before the run is built, since its constructor fills the list
    // from this folder.
    fs::create_directories(mine);
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 160));
    picture.save(QString::fromStdString((mine / "Old.jpg").string()), "JPG");
    for (const char* ext : {".pref", ".swf", ".html"}) std::ofstream(mine / (std::string("Old") + ext)) << "x";
    TThemeRun run(1, mine);
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    w.SetPage(pgTheme);
    const std::string theme = (mine / "Old.jpg").string();
    ASSERT_TRUE(run.ClickTheme(theme));
    ASSERT_EQ(w.Settings().Tov.ThemeFile, "Old.jpg");
    // The answer must be queued before the click, because the question is asked and answered
    // inside it.
    run.boxes.Answers = {true};
    auto* item = dynamic_cast<TMenuItem*>(w.FindComponent("MnDeleteTemplate"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->Enabled());
    item->Click();
    ASSERT_EQ(run.boxes.Shown.size(), 1u);
    // The wording is English because the run was started with language 1.
    EXPECT_EQ(run.boxes.Shown[0].Text, "Delete theme Old ?");
    EXPECT_EQ(run.IndexOf(theme), -1);
    const fs::path trash = Home() / "data" / "Trash" / "files";
    for (const char* ext : {".jpg", ".pref", ".swf", ".html"}) {
        EXPECT_FALSE(fs::exists(mine / (std::string("Old") + ext))) << ext;
        EXPECT_TRUE(fs::exists(trash / (std::string("Old") + ext))) << ext;
    }
}

TEST(ThemePage, TheThemePageInBothLanguages) {
    NEED_DISPLAY();
    // Each pass builds and destroys its own program, as the language is stored before the start.
    for (int language : {0, 1}) {
        const fs::path none = Home() / "e2e-usertheme-none";
        TThemeRun run(language, none);
        ASSERT_TRUE(run.started);
        TNeoTov& w = run.window();
        w.SetPage(pgTheme);
        const std::string suffix = language == 0 ? "ja" : "en";
        run.Shot("e2e-theme-page-" + suffix + ".png");
        // Each panel of the tab.
        for (int tab = 1; tab < 4; ++tab) {
            w.Themes().ThemeTabTabSelect(nullptr, tab);
            run.Shot("e2e-theme-tab" + std::to_string(tab) + "-" + suffix + ".png");
        }
        EXPECT_EQ(w.CurrentPage(), pgTheme);
    }
}

}  // namespace
