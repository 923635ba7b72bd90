// The developer menu's entries and page 3's template button, as the theme developer meets them in
// the real window: test movies made and played, the project list turned and unsorted, the folder
// list read again, a made movie shown in the file manager, a theme registered from page 3.
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/MyDebug.h"
#include "app/PListThumbs.h"
#include "app/PublishPage.h"
#include "app/TovListWindows.h"
#include "app/TovTheme.h"
#include "app/tests/AppTestSupport.h"
#include "controls/qt/AngoEdit.h"
#include "platform/web/WebView.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// dynamic_cast gives null for a name that is not found as well as for a component of another
// class, so one check covers both, and the message carries the name that was asked for.
TMenuItem* Entry(TNeoTov& w, const char* name) {
    auto* item = dynamic_cast<TMenuItem*>(w.FindComponent(name));
    EXPECT_NE(item, nullptr) << name;
    return item;
}

// The process's current folder for one scope.
struct TCurrentFolder {
    // Old is initialised before the body runs, so it holds the folder that was current before the
    // change. current_path throws when the target does not exist, so the folder must be made
    // first.
    explicit TCurrentFolder(const fs::path& to) : Old(fs::current_path()) { fs::current_path(to); }
    ~TCurrentFolder() { fs::current_path(Old); }
    fs::path Old;
};

TEST(DeveloperMenu, EachTestMovieIsMadeFromItsScriptAndPlaysInTheMovieBrowser) {
    NEED_DISPLAY();
    const fs::path work = Home() / "e2e-test-movies";
    // A movie left in the folder would pass the is_regular_file check below without the menu entry
    // having made anything.
    fs::remove_all(work);
    fs::create_directories(work / "res");
    std::ofstream(work / "res" / "blur.as") << "var blurred = 1;\nstop();\n";
    std::ofstream(work / "res" / "mask.as") << "mystat = \"mask\";\nstop();\n";
    // Declared before the running program, so it is destroyed after it: the window closes while
    // this folder is still the current one.
    TCurrentFolder here(work);
    TRunning run({});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    const struct {
        const char* Entry;
        const char* Movie;
    } cases[] = {{"MnBlurTest", "blur.swf"}, {"MnMaskTransit", "mask.swf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Entry);
        // Each round starts away from the publish page. Without this the second movie would begin
        // on the page the first one opened, and the pgPublish check would prove nothing.
        w.SetPage(pgPhoto);
        const std::string movie = (work / c.Movie).string();
        Entry(w, c.Entry)->Click();
        ASSERT_TRUE(fs::is_regular_file(movie));
        // A compressed SWF 8.
        std::ifstream in(movie, std::ios::binary);
        // Zero-filled, so a file shorter than four bytes fails the comparisons instead of reading
        // indeterminate ones. The first three bytes are the signature and the fourth is the
        // version as a number, not a digit, hence the comparison with 8.
        char head[4] = {};
        in.read(head, 4);
        EXPECT_EQ(std::string(head, 3), "CWS");
        EXPECT_EQ(head[3], 8);
        EXPECT_EQ(w.CurrentPage(), pgPublish);
        TWebView* view = w.Publish().MovieBrowser();
        ASSERT_NE(view, nullptr);
        // The browser may take up its address after the click returns, so it is polled for up to
        // 15 seconds. The expected address is the plain path, with no scheme before it.
        EXPECT_TRUE(WaitUntil([&] { return view->LocationURL() == movie; }, 15000)) << view->LocationURL();
        EXPECT_TRUE(run.boxes.Shown.empty());
    }
    Pause(1500);
    run.Shot().save(QString::fromStdString(ScreenshotFolder() + "/e2e-developer-mask-movie.png"));
    // No entry says it is missing.
    EXPECT_EQ(w.StatusText(1).find("not yet"), std::string::npos) << w.StatusText(1);
}

TEST(DeveloperMenu, TheProjectListTurnsAndUnsortsAndTheFolderListIsReadAgain) {
    NEED_DISPLAY();
    const std::string pictures = PictureFolder("e2e-developer-lists", 3);
    TRunning run({pictures});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
    ASSERT_EQ(w.Photos().FolderList().Count(), 3);
    w.Photos().AddPathsToProject({pictures + "/pic000.jpg", pictures + "/pic001.jpg"});

    TMyPList& project = w.Photos().ProjectThumbs().List();
    // The starting direction is remembered, not assumed: the first click must differ from it and
    // the second must come back to it.
    const bool vertical = project.Vertical();
    Entry(w, "PhotoLSVert")->Click();
    EXPECT_NE(project.Vertical(), vertical);
    Entry(w, "PhotoLSVert")->Click();
    EXPECT_EQ(project.Vertical(), vertical);

    // The sort is set and confirmed first, so the key 0 read after the click is a change made by
    // the entry and not the state the list began in.
    w.Photos().ProjectList().SetSort(6, false, true);
    ASSERT_EQ(w.Photos().ProjectList().SortKey(), 6);
    Entry(w, "MnNoSort")->Click();
    EXPECT_EQ(w.Photos().ProjectList().SortKey(), 0);
    EXPECT_FALSE(w.Photos().ProjectList().SortGrouped());

    // The master list starts afresh after a question that says what goes; then the folder list is
    // read again, and a picture put into the folder behind the list's back shows.
    fs::copy_file(pictures + "/pic000.jpg", pictures + "/later.jpg", fs::copy_options::overwrite_existing);
    const std::string masterAlbum = w.Forms().MasterWindow()->Thumbs().List().Data().GetAlbumFolder();
    ASSERT_TRUE(fs::is_directory(masterAlbum));
    // A marker for the clearing: it must survive the answer No and be gone after Yes. The name is
    // appended directly, so the album folder's path has to end in a separator.
    const std::string stray = masterAlbum + "stray.jpe";
    std::ofstream(stray) << "x";
    // Earlier messages are dropped so that the count of one below belongs to this click. The
    // answer is set beforehand because the question is already answered when Click returns.
    run.boxes.Shown.clear();
    run.boxes.Answers = {false};
    Entry(w, "MnInitShellDB")->Click();
    ASSERT_EQ(run.boxes.Shown.size(), 1u);
    EXPECT_TRUE(run.boxes.Shown[0].Confirmation);
    EXPECT_EQ(run.boxes.Shown[0].Text, InitShellDBQuestion());
    EXPECT_TRUE(fs::exists(stray)) << "No keeps the master list";
    EXPECT_EQ(w.Photos().FolderList().Count(), 3);
    run.boxes.Answers = {true};
    Entry(w, "MnInitShellDB")->Click();
    EXPECT_FALSE(fs::exists(stray));
    // The stray file is checked at once, but the list is polled, as it may fill later: three
    // pictures plus later.jpg make 4.
    EXPECT_TRUE(WaitUntil([&] { return w.Photos().FolderList().Count() == 4; }, 20000))
        << w.Photos().FolderList().Count();
    fs::remove(pictures + "/later.jpg");
}

TEST(DeveloperMenu, TheRegenerationToolShowsTheSelectedMovieInTheFileManager) {
    NEED_DISPLAY();
    TRunning run({});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    std::vector<std::string> shown;
    w.Hooks.ShowInFileManager = [&](const std::string& path) {
        shown.push_back(path);
        return true;
    };
    // Taken before both clicks on the tool's entry, so the +1 at the end also shows that the click
    // with nothing selected made no request.
    const size_t shellBefore = w.Hooks.ShellRequests.size();
    Entry(w, "MnDebug")->Click();
    TMyDebug* tool = w.Forms().DebugWindow();
    ASSERT_NE(tool, nullptr);
    ASSERT_GT(tool->LogLS1->Items().Count(), 0);
    // Nothing selected: nothing shown.
    tool->LogLS1->SetItemIndex(-1);
    tool->MnShowExplorer->Click();
    EXPECT_TRUE(shown.empty());
    tool->LogLS1->SetItemIndex(0);
    // The log line is a file name relative to the theme folder; the path expected below is the two
    // joined as they stand.
    const std::string line = tool->LogLS1->Items().Strings(0);
    tool->MnShowExplorer->Click();
    ASSERT_EQ(shown.size(), 1u);
    // The theme's own movie, the tool made none yet; shown, not opened.
    EXPECT_EQ(shown[0], w.Settings().Folders.ThemeFolder + line);
    EXPECT_TRUE(fs::is_regular_file(shown[0])) << shown[0];
    EXPECT_EQ(w.Hooks.ShellRequests.size(), shellBefore + 1);
    tool->Close();
}

TEST(PublishPage, AThemeRegisteredFromPageThreeAppearsInTheThemeList) {
    NEED_DISPLAY();
    const fs::path mine = Home() / "e2e-usertheme-page3";
    fs::remove_all(mine);
    TRunning run({});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    // The list is filled again right after the folder is changed, so that it is built with the new
    // setting before the theme is made.
    w.Settings().Form.UserThemeDir = mine.string() + "/";
    w.Themes().FillThemeList(true);
    const std::string pictures = PictureFolder("e2e-page3-pictures", 3);
    w.Photos().AddPathsToProject({pictures + "/pic000.jpg", pictures + "/pic001.jpg", pictures + "/pic002.jpg"});
    run.Keys(Qt::Key_3, Qt::ControlModifier);
    ASSERT_EQ(w.CurrentPage(), pgPublish);

    bool pressed = false;
    // The click on the template button further down does not return while the theme maker is open,
    // so a timer has to work that window from inside. It polls every 200 ms, does nothing until
    // the maker exists and is visible, and acts only once because of the pressed flag.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        TTovTheme* maker = w.Themes().ThemeMaker();
        if (pressed || !maker || !maker->isVisible()) return;
        pressed = true;
        maker->EdCombo->SetText("FromPageThree");
        QTest::mouseClick(maker->BtUser->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
    });
    driver.start(200);
    // Keeps the test from hanging: a maker still open after two minutes is closed, the click
    // returns, and the checks after it report what was not done.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (w.Themes().ThemeMaker() && w.Themes().ThemeMaker()->isVisible()) w.Themes().ThemeMaker()->Close();
    });
    guard.start(120000);
    QWidget* button = run.Find("BtMakeTemplate");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    run.Shot().save(QString::fromStdString(ScreenshotFolder() + "/e2e-page3-template-button-en.png"));
    run.Click(button);
    driver.stop();
    ASSERT_TRUE(pressed);
    const std::string theme = (mine / "FromPageThree.jpg").string();
    EXPECT_TRUE(fs::is_regular_file(theme));
    // Index 0 is a valid place in the list, so the check is for at least 0; a file on disk alone
    // would not show that the list took the theme in.
    EXPECT_GE(IndexOfPath(w.Themes().ThemeThumbs().List(), theme), 0);
    EXPECT_EQ(w.CurrentPage(), pgTheme);
}

}  // namespace
