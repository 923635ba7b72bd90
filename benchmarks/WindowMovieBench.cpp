// The movie of a folder of pictures made from the main window (page 3, the publishing window)
// against gallerytool making it from the same pictures with the window's options, in one run.
// usage: window_movie_bench PICTURES WORK GALLERYTOOL [ROUNDS]   (needs an X display: run under xvfb-run)
// Each run starts after the same idle time: memory freed a moment before is faster to touch again
// than memory the system has had back for a while (in a virtual machine several times so), and
// without the pause each run would inherit the pages the run before it just gave up. Beside the wall
// time each side's processor time (user + system; the window's with its web view's processes).
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/NeoTov.h"
#include "app/PhotoPage.h"
#include "app/PublishPage.h"
#include "app/TovProgram.h"
#include "app/TovPublish.h"
#include "app/core/FlashParams.h"
#include "app/core/TovSettings.h"
#include "benchmarks/ProcessorTime.h"
#include "base/core/MessageBoxes.h"
#include "controls/qt/MacCustom.h"
#include "gallery/FlashFrame.h"
#include "platform/vcl/Forms.h"
#include "platform/web/WebView.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: window_movie_bench PICTURES WORK GALLERYTOOL [ROUNDS]\n");
        return 2;
    }
    const std::string pictures = fs::absolute(argv[1]).string(), work = fs::absolute(argv[2]).string() + "/",
                      tool = argv[3];
    const int rounds = argc == 5 ? std::max(1, std::atoi(argv[4])) : 3;
    const int idleMs = std::getenv("BENCH_IDLE_MS") ? std::atoi(std::getenv("BENCH_IDLE_MS")) : 6000;
    // A home of its own, so that nothing of the user's settings or albums takes part.
    for (const char* sub : {"config", "data", "run", "Documents", "window"}) fs::create_directories(work + sub);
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
    if (!QTest::qWaitForWindowExposed(&w)) return 1;
    // The folder's scan and then its pre-read of every picture: both end before the first round.
    auto idle = [&] { return !w.Photos().FolderList().ThreadsRunning(false) && w.Photos().FolderList().Count() > 0; };
    QElapsedTimer waited;
    waited.start();
    for (int settled = 0; settled < 5 && waited.elapsed() < 180000; settled = idle() ? settled + 1 : 0)
        QTest::qWait(100);
    w.Photos().BtAddAllClick(nullptr);
    w.SetPage(pgPublish);
    w.findChild<QLineEdit*>("EdOutFolder")->setText(QString::fromStdString(work + "window/"));
    w.findChild<QLineEdit*>("EdSWFFile")->setText("Flash.swf");
    const int count = w.Photos().ProjectList().PictureCount();

    // Rounds alternate the window and the tool; later rounds resize again (the pictures are cached).
    std::vector<double> windowTimes, toolTimes, windowCpu, toolCpu;
    bool ok = true;
    const std::string pref = work + "window.pref";
    for (int round = 1; round <= rounds; ++round) {
        const std::string name = "Flash" + std::to_string(round) + ".swf";
        w.findChild<QLineEdit*>("EdSWFFile")->setText(QString::fromStdString(name));
        if (round > 1) dynamic_cast<TMacCheck*>(w.FindComponent("ChForceResize"))->SetChecked(true);
        QTest::qWait(idleMs);
        QElapsedTimer clock;
        double cpu = benchcpu::TreeSeconds();
        clock.start();
        w.Publish().BtFlashClick(nullptr);
        const double windowSeconds = clock.elapsed() / 1000.0;
        windowCpu.push_back(benchcpu::TreeSeconds() - cpu);
        const bool windowOk = w.Publish().PublishForm() && !w.Publish().PublishForm()->Failed &&
            fs::is_regular_file(work + "window/" + name);
        for (const auto& b : boxes.Shown) std::fprintf(stderr, "message: %s\n", b.Text.c_str());
        boxes.Shown.clear();
        // The made movie would play beside the tool's run: the browser view goes blank first.
        w.Publish().EnsureMovieBrowser().setHtml("<html><body></body></html>");
        QTest::qWait(idleMs);

        // The same options for the tool: the window's settings as a .pref.
        w.Settings().WritePrefFile(pref, pmTheme);
        const std::string toolOut = work + "tool" + std::to_string(round) + "/";
        QProcess process;
        cpu = benchcpu::WaitedChildrenSeconds();
        clock.restart();
        QStringList args{"build",
                         "--pictures",
                         QString::fromStdString(pictures),
                         "--out",
                         QString::fromStdString(toolOut),
                         "--pref",
                         QString::fromStdString(pref)};
        // The music the window's movie carried (the .pref names none).
        for (const std::string& music : GiveMusicList(w.Settings().Music, w.Settings().Project.MusicON))
            args << "--music" << QString::fromStdString(music);
        process.start(QString::fromStdString(tool), args);
        process.waitForFinished(-1);
        const double toolSeconds = clock.elapsed() / 1000.0;
        toolCpu.push_back(benchcpu::WaitedChildrenSeconds() - cpu);
        const bool toolOk = process.exitCode() == 0 && fs::is_regular_file(toolOut + "Flash.swf");
        std::printf("round %d: window %.2fs (cpu %.2fs)%s, gallerytool %.2fs (cpu %.2fs)%s, ratio %.2f (cpu %.2f)\n",
                    round, windowSeconds, windowCpu.back(), windowOk ? "" : " (FAILED)", toolSeconds, toolCpu.back(),
                    toolOk ? "" : " (FAILED)", windowSeconds / toolSeconds, windowCpu.back() / toolCpu.back());
        std::fflush(stdout);
        // The same options and pictures make the same movie on either road.
        auto bytes = [](const std::string& file) {
            std::ifstream in(file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        if (windowOk && toolOk)
            std::printf(
                "round %d: the two movies %s\n", round,
                bytes(work + "window/" + name) == bytes(toolOut + "Flash.swf") ? "are the same bytes" : "DIFFER");
        ok = ok && windowOk && toolOk;
        windowTimes.push_back(windowSeconds);
        toolTimes.push_back(toolSeconds);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    std::printf("pictures: %d, each run after %.1f s idle\n", count, idleMs / 1000.0);
    std::printf("window:      %.2fs (median of %d)\n", median(windowTimes), rounds);
    std::printf("gallerytool: %.2fs (median of %d)\n", median(toolTimes), rounds);
    std::printf("window / gallerytool: %.2f\n", median(windowTimes) / median(toolTimes));
    std::printf("processor time: window %.2fs, gallerytool %.2fs, window / gallerytool: %.2f\n", median(windowCpu),
                median(toolCpu), median(windowCpu) / median(toolCpu));
    w.Close();
    QApplication::processEvents();
    return ok ? 0 : 1;
}
