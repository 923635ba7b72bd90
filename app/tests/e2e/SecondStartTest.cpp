// Later starts of the program, as a file manager's "open with" makes them, while the running
// program is busy: each hands over its folder, the running window opens every one and lives on.
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/tests/AppTestSupport.h"

using namespace apptest;

namespace {

TEST(SecondStart, TwentyStartsWithFoldersWhileTheFirstIsBusyAreEachOpenedAndNothingCrashes) {
    NEED_DISPLAY();
    // A large first folder keeps the folder list's threads busy while the later starts come.
    const std::string busy = PictureFolder("busy", 400);
    std::vector<std::string> folders;
    for (int i = 0; i < 20; ++i) folders.push_back(PictureFolder("later" + std::to_string(i), 1 + i % 3));
    TRunning run({busy}, false);
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    std::vector<std::string> shown;
    w.Hooks.FolderShown = [&](const std::string& folder) { shown.push_back(folder); };

    // The program itself, twenty times, all at once; the first instance runs in this process, so
    // the waits pump its event loop.
    std::vector<std::unique_ptr<QProcess>> starts;
    for (const std::string& folder : folders) {
        starts.push_back(std::make_unique<QProcess>());
        starts.back()->start(QString(TOVAREL_BINARY_DIR) + "/bin/tovarel", {QString::fromStdString(folder)});
    }
    EXPECT_TRUE(w.Photos().FolderList().ThreadsRunning(false) || w.HasPendingPaths())
        << "the first program was not busy when the starts came";
    auto allEnded = [&] {
        return std::all_of(starts.begin(), starts.end(),
                           [](const auto& p) { return p->state() == QProcess::NotRunning; });
    };
    ASSERT_TRUE(WaitUntil(allEnded, 60000));
    for (const auto& p : starts) {
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }

    // Every folder is opened in turn, once each.
    auto allOpened = [&] {
        return !w.HasPendingPaths() && std::all_of(folders.begin(), folders.end(), [&](const std::string& f) {
            return std::count(shown.begin(), shown.end(), f) > 0;
        });
    };
    EXPECT_TRUE(WaitUntil(allOpened, 120000));
    ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
    for (const std::string& f : folders) EXPECT_EQ(std::count(shown.begin(), shown.end(), f), 1) << f;
    EXPECT_TRUE(w.isVisible());
    // The last folder opened is the one in the list.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(w.CurrentFolder(), shown.back() + "/");
    const auto last = std::find(folders.begin(), folders.end(), shown.back());
    ASSERT_NE(last, folders.end()) << shown.back();
    EXPECT_EQ(w.Photos().FolderList().Count(), 1 + int(last - folders.begin()) % 3);
    EXPECT_TRUE(run.Shot().save(QString::fromStdString(ScreenshotFolder() + "/tovarel-after-twenty-starts.png")));
}

}  // namespace
