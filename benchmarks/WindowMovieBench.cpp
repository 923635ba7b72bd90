// The movie of a folder of pictures made from the main window (page 3, the publishing window)
// against gallerytool making it from the same pictures with the window's options, in one run.
// usage: window_movie_bench PICTURES WORK GALLERYTOOL   (needs an X display: run under xvfb-run)
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/NeoTov.h"
#include "app/TovProgram.h"
#include "app/TovPublish.h"
#include "base/core/MessageBoxes.h"
#include "gallery/FlashFrame.h"
#include "platform/vcl/Forms.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: window_movie_bench PICTURES WORK GALLERYTOOL\n");
        return 2;
    }
    const std::string pictures = fs::absolute(argv[1]).string(), work = fs::absolute(argv[2]).string() + "/",
                      tool = argv[3];
    // A home of its own, so that nothing of the user's settings or albums takes part.
    for (const char* sub : {"config", "data", "run", "Documents", "window", "tool"}) fs::create_directories(work + sub);
    fs::permissions(work + "run", fs::perms::owner_all);
    setenv("HOME", work.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (work + "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (work + "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (work + "run").c_str(), 1);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    TApplication::PrepareQt();
    QApplication app(argc, argv);
    TRecordingMessageBoxes boxes;
    TMessageBoxesScope scope(&boxes);

    TTovProgram program({pictures});
    if (!program.Start()) return 1;
    TNeoTov& w = *program.MainWindow();
    QTest::qWaitForWindowExposed(&w);
    QTest::qWaitFor([&] { return !w.FolderList().ThreadsRunning(false) && w.FolderList().Count() > 0; }, 120000);
    QTest::qWait(200);
    w.BtAddAllClick(nullptr);
    w.SetPage(pgPublish);
    w.findChild<QLineEdit*>("EdOutFolder")->setText(QString::fromStdString(work + "window/"));
    w.findChild<QLineEdit*>("EdSWFFile")->setText("Flash.swf");
    const int count = w.ProjectList().PictureCount();

    QElapsedTimer clock;
    clock.start();
    w.BtFlashClick(nullptr);
    const double windowSeconds = clock.elapsed() / 1000.0;
    const bool windowOk = w.PublishForm() && !w.PublishForm()->Failed && fs::is_regular_file(work + "window/Flash.swf");
    for (const auto& b : boxes.Shown) std::fprintf(stderr, "message: %s\n", b.Text.c_str());

    // The same options for the tool: the window's settings as a .pref.
    const std::string pref = work + "window.pref";
    w.Settings().WritePrefFile(pref, pmTheme);
    QProcess process;
    clock.restart();
    process.start(QString::fromStdString(tool), {"build", "--pictures", QString::fromStdString(pictures), "--out",
                                                 QString::fromStdString(work + "tool/"), "--pref",
                                                 QString::fromStdString(pref)});
    process.waitForFinished(-1);
    const double toolSeconds = clock.elapsed() / 1000.0;
    const bool toolOk = process.exitCode() == 0 && fs::is_regular_file(work + "tool/Flash.swf");

    std::printf("pictures: %d\n", count);
    std::printf("window:      %.2fs%s\n", windowSeconds, windowOk ? "" : "  (FAILED)");
    std::printf("gallerytool: %.2fs%s\n", toolSeconds, toolOk ? "" : "  (FAILED)");
    std::printf("window / gallerytool: %.2f\n", windowSeconds / toolSeconds);
    w.Close();
    QApplication::processEvents();
    return windowOk && toolOk ? 0 : 1;
}
