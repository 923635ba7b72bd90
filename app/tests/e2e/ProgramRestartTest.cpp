// The program started, quit and started again as its user meets it: the first start shows the
// sample pictures, the pictures added become the project, Ctrl+Q keeps it, and the next start shows
// the same project and folder. Page 1 photographed at both starts in both languages.
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/TovListWindows.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/e2e/XInput.h"
#include "base/core/MacIni.h"
#include "base/core/Messages.h"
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

TEST(Program, StartQuitAndStartAgainShowTheSameProjectAndFolder) {
    NEED_DISPLAY();
    for (int language : {0, 1}) {
        const char* tag = language == 0 ? "jp" : "en";
        SCOPED_TRACE(tag);
        ForgetEverything(language);
        std::string sample, project;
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
            EXPECT_TRUE(run.Shot().save(
                QString::fromStdString(ScreenshotFolder() + "/tovarel-start-first-" + tag + ".png")));
            run.Click("BtAddAll");
            ASSERT_EQ(w.Photos().ProjectList().Count(), pictures);
            project = w.Photos().ProjectList().ListName();
            EXPECT_EQ(w.StatusText(0), MessageTextWith(70, project));
            run.Keys(Qt::Key_Q, Qt::ControlModifier);
            EXPECT_TRUE(WaitUntil([&] { return !w.isVisible(); }, 30000));
        }
        ASSERT_FALSE(project.empty());
        TRunning again({});
        ASSERT_TRUE(again.started);
        TNeoTov& w = again.window();
        EXPECT_EQ(w.Photos().ProjectList().ListName(), project);
        EXPECT_EQ(w.Photos().ProjectList().Count(), pictures);
        EXPECT_EQ(w.CurrentFolder(), sample);
        EXPECT_EQ(again.Text("EdSWFFile"), project + ".swf");
        EXPECT_EQ(w.StatusText(0), MessageTextWith(70, project));
        ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
        EXPECT_FALSE(again.Find("SubPhotoLS")->isVisible());
        EXPECT_TRUE(again.Shot().save(
            QString::fromStdString(ScreenshotFolder() + "/tovarel-start-later-" + tag + ".png")));
        EXPECT_TRUE(again.boxes.Shown.empty());
        again.Keys(Qt::Key_Q, Qt::ControlModifier);
        EXPECT_TRUE(WaitUntil([&] { return !w.isVisible(); }, 30000));
    }
    SetStoredLanguage(1);
}

TEST(Program, LeavingTheMoviePageStopsTheMovieItShows) {
    NEED_DISPLAY();
    TRunning run({});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    const std::string out = (Home() / "movies").string() + "/";
    fs::create_directories(out);
    std::ofstream(out + "Shown.swf") << "FWS";
    run.SetText("EdOutFolder", out);
    run.SetText("EdSWFFile", "Shown.swf");
    TWebView* movie = w.Publish().MovieBrowser();
    ASSERT_NE(movie, nullptr);
    const std::string blank = w.Settings().Folders.ThemeFolder + "blank.html";
    // The step buttons, clicked: the movie page's browser keeps the keyboard while a movie plays.
    for (const char* button : {"LBtPhoto", "LBtTheme"}) {
        SCOPED_TRACE(button);
        run.Click("LBtPublish");
        EXPECT_TRUE(WaitUntil([&] { return movie->LocationURL() == out + "Shown.swf"; }, 30000)) << movie->LocationURL();
        run.Click(button);
        EXPECT_NE(w.CurrentPage(), pgPublish);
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
        WaitUntil([&] { return (window = finder.FindProgramWindow(process.processId())) != 0; }, 10000);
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
        window = finder.FindProgramWindow(process.processId());
        ASSERT_NE(window, 0u);
        x.Focus(window);
        if (closeBox)
            x.Close(window);
        else
            ASSERT_TRUE(x.Keys({TXInput::XK_Control_L, 'q'}));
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
