// The program started, quit and started again as its user meets it: the first start shows the
// sample pictures, the pictures added become the project, Ctrl+Q keeps it, and the next start shows
// the same project and the folder browsed last. Page 1 photographed at both starts in both languages.
#include <QApplication>
#include <QProcess>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/TovListWindows.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/e2e/XInput.h"
#include "base/core/MacIni.h"
#include "base/core/Messages.h"
#include "base/core/Paths.h"
#include "picturelist/qt/FolderTree.h"
#include "platform/os/Shell.h"
#include "platform/web/WebView.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// No settings, no projects: the program as a new user first starts it, in that language.
void ForgetEverything(int language) {
    const TTovFolders folders = TTovFolders::ForProgram();
    std::error_code ec;
    fs::remove_all(folders.DataFolder, ec);
    fs::remove(folders.SettingsFile, ec);
    folders.Create();
    TMacIni ini(folders.SettingsFile);
    ini.WriteInteger("System", "Language", language);
}

TEST(Program, StartQuitAndStartAgainShowTheSameProjectAndTheFolderBrowsedLast) {
    NEED_DISPLAY();
    for (int language : {0, 1}) {
        const char* tag = language == 0 ? "jp" : "en";
        SCOPED_TRACE(tag);
        ForgetEverything(language);
        std::string sample, project;
        const std::string browsed = PictureFolder(std::string("browsed-") + tag, 4);
        int pictures = 0;
        {
            TRunning run({});
            ASSERT_TRUE(run.started);
            TNeoTov& w = run.window();
            sample = w.Settings().Folders.ThemeFolder + "photo/";
            EXPECT_EQ(w.CurrentFolder(), sample);
            ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
            pictures = w.Photos().FolderList().PictureCount();
            ASSERT_GT(pictures, 0);
            EXPECT_TRUE(run.Find("SubPhotoLS")->isVisible());
            EXPECT_TRUE(
                run.Shot().save(QString::fromStdString(ScreenshotFolder() + "/tovarel-start-first-" + tag + ".png")));
            run.Click("BtAddAll");
            ASSERT_EQ(w.Photos().ProjectList().Count(), pictures);
            project = w.Photos().ProjectList().ListName();
            EXPECT_EQ(w.StatusText(0), MessageTextWith(70, project));
            // Another folder clicked in the tree, a picture of it clicked in the folder list.
            TMyShell& tree = *w.Photos().FolderTree();
            TFolderNode* home = tree.GotoFolder(Home().string());
            ASSERT_NE(home, nullptr);
            ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
            home->setExpanded(true);
            TFolderNode* node = nullptr;
            for (int i = 0; i < home->childCount(); ++i)
                if (ExcludeTrailingPathDelimiter(tree.NodePath(home->child(i))) == browsed) node = home->child(i);
            ASSERT_NE(node, nullptr);
            tree.Tree().scrollToItem(node);
            QTest::mouseClick(tree.Tree().viewport(), Qt::LeftButton, {}, tree.Tree().visualItemRect(node).center());
            ASSERT_TRUE(WaitUntil([&] { return w.CurrentFolder() == browsed + "/"; }, 30000)) << w.CurrentFolder();
            ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
            TMyPList& folderList = dynamic_cast<TPListThumbs&>(w.Photos().FolderList()).List();
            ASSERT_TRUE(ClickEntryOf(folderList, browsed + "/pic002.jpg"));
            ASSERT_EQ(folderList.GetCurrentPictPath(), browsed + "/pic002.jpg");
            run.Keys(Qt::Key_Q, Qt::ControlModifier);
            EXPECT_TRUE(WaitUntil([&] { return !w.isVisible(); }, 30000));
        }
        ASSERT_FALSE(project.empty());
        TRunning again({});
        ASSERT_TRUE(again.started);
        TNeoTov& w = again.window();
        EXPECT_EQ(w.Photos().ProjectList().ListName(), project);
        EXPECT_EQ(w.Photos().ProjectList().Count(), pictures);
        // The folder browsed last, its current picture, chosen in the tree.
        EXPECT_EQ(w.CurrentFolder(), browsed + "/");
        EXPECT_EQ(dynamic_cast<TPListThumbs&>(w.Photos().FolderList()).List().GetCurrentPictPath(),
                  browsed + "/pic002.jpg");
        TMyShell& tree = *w.Photos().FolderTree();
        ASSERT_NE(tree.Tree().currentItem(), nullptr);
        EXPECT_EQ(ExcludeTrailingPathDelimiter(tree.NodePath(tree.Tree().currentItem())), browsed);
        EXPECT_EQ(again.Text("EdSWFFile"), project + ".swf");
        EXPECT_EQ(w.StatusText(0), MessageTextWith(70, project));
        ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
        EXPECT_FALSE(again.Find("SubPhotoLS")->isVisible());
        EXPECT_TRUE(
            again.Shot().save(QString::fromStdString(ScreenshotFolder() + "/tovarel-start-later-" + tag + ".png")));
        EXPECT_TRUE(again.boxes.Shown.empty());
        again.Keys(Qt::Key_Q, Qt::ControlModifier);
        EXPECT_TRUE(WaitUntil([&] { return !w.isVisible(); }, 30000));
    }
    SetStoredLanguage(1);
}

TEST(Program, CtrlDigitsLeaveTheMoviePageWhileItsMoviePlaysAndStopTheMovie) {
    NEED_DISPLAY();
    TXInput x;
    ASSERT_TRUE(x.Connected());
    TRunning run({});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    // A movie that plays: the program's own Flash check movie.
    const std::string out = (Home() / "movies").string() + "/";
    fs::create_directories(out);
    const std::string movieFile = w.Settings().Folders.ProgramFolder + "flashtest/flashtest.swf";
    ASSERT_TRUE(fs::exists(movieFile)) << movieFile;
    fs::copy_file(movieFile, out + "Shown.swf", fs::copy_options::overwrite_existing);
    run.SetText("EdOutFolder", out);
    run.SetText("EdSWFFile", "Shown.swf");
    TWebView* movie = w.Publish().MovieBrowser();
    ASSERT_NE(movie, nullptr);
    const std::string blank = w.Settings().Folders.ThemeFolder + "blank.html";
    int starts = 0;
    movie->OnMovieStarted = [&, shown = movie->OnMovieStarted](const std::string& file) {
        ++starts;
        if (shown) shown(file);
    };
    // The keys as the user types them, to the window's X window (a page with a browser view may
    // give the window a new one).
    auto press = [&](uint32_t key) {
        x.Focus(w.winId());
        EXPECT_TRUE(x.Keys({TXInput::XK_Control_L, key}));
    };
    // Away by Ctrl+1 or Ctrl+2, or by a click on the step button.
    const struct {
        uint32_t key;
        const char* button;
        int page;
    } roads[] = {{'1', nullptr, pgPhoto}, {'2', nullptr, pgTheme}, {0, "LBtPhoto", pgPhoto}, {0, "LBtTheme", pgTheme}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.button ? road.button : std::string(1, static_cast<char>(road.key)));
        const int before = starts;
        press('3');
        ASSERT_TRUE(WaitUntil([&] { return w.CurrentPage() == pgPublish; }, 30000));
        EXPECT_TRUE(WaitUntil([&] { return movie->LocationURL() == out + "Shown.swf"; }, 30000))
            << movie->LocationURL();
        ASSERT_TRUE(WaitUntil([&] { return starts > before; }, 30000));
        // A click into the movie gives the browser view the keyboard; on a loaded X server a click
        // can come before the view takes clicks, and the user clicks again.
        const QPoint at = movie->mapToGlobal(movie->rect().center());
        auto focused = [&] { return movie->isAncestorOf(QApplication::focusWidget()); };
        for (int click = 0; click < 6 && !focused(); ++click) {
            x.Click(at.x(), at.y());
            WaitUntil(focused, 5000);
        }
        EXPECT_TRUE(focused());
        EXPECT_TRUE(run.Shot().save(QString::fromStdString(ScreenshotFolder() + "/tovarel-movie-playing.png")));
        if (road.button) {
            QWidget* button = run.Find(road.button);
            const QPoint centre = button->mapToGlobal(button->rect().center());
            x.Click(centre.x(), centre.y());
        } else {
            press(road.key);
        }
        EXPECT_TRUE(WaitUntil([&] { return w.CurrentPage() == road.page; }, 30000)) << w.CurrentPage();
        EXPECT_TRUE(WaitUntil([&] { return movie->LocationURL() == blank; }, 30000)) << movie->LocationURL();
    }
}

TEST(Program, QuittingWithTheProjectListWindowOpenEndsTheProcessOnEveryPage) {
    NEED_DISPLAY();
    TXInput x;
    ASSERT_TRUE(x.Connected());
    // Ctrl+Q, or the window's close box.
    const struct {
        uint32_t pageKey;
        bool closeBox;
    } roads[] = {{'1', false}, {'2', false}, {'3', false}, {'1', true}, {'2', true}, {'3', true}};
    for (const auto& [pageKey, closeBox] : roads) {
        SCOPED_TRACE(std::string(1, static_cast<char>(pageKey)) + (closeBox ? " close box" : " Ctrl+Q"));
        QProcess process;
        process.start(QString(TOVAREL_BINARY_DIR) + "/bin/tovarel", {});
        ASSERT_TRUE(process.waitForStarted(3000));
        TX11WindowFinder finder;
        unsigned long long window = 0;
        WaitUntil([&] { return (window = finder.FindProgramWindow(process.processId())) != 0; }, 120000);
        ASSERT_NE(window, 0u);
        // Past the start timer, the project list window opened, then the page.
        Pause(1300);
        x.Focus(window);
        ASSERT_TRUE(x.Keys({TXInput::XK_Control_L, 'o'}));
        Pause(400);
        x.Focus(window);
        ASSERT_TRUE(x.Keys({TXInput::XK_Control_L, pageKey}));
        Pause(400);
        // A page with a browser view gives the window a new X window.
        WaitUntil([&] { return (window = finder.FindProgramWindow(process.processId())) != 0; }, 120000);
        ASSERT_NE(window, 0u);
        x.Focus(window);
        if (closeBox) x.Close(window);
        else ASSERT_TRUE(x.Keys({TXInput::XK_Control_L, 'q'}));
        // The key's own wait runs events: the end may be seen there already, and a wait on a process
        // that has ended answers false.
        const bool ended = process.state() == QProcess::NotRunning || process.waitForFinished(30000);
        EXPECT_TRUE(ended);
        if (!ended) {
            process.kill();
            process.waitForFinished(3000);
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }
}

}  // namespace
