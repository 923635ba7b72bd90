// From the click on "make" in the main window to the made movie's first frame in the movie page's
// browser view, for a folder of pictures: each round the times to the movie written (the progress
// window closed) and to the first frame drawn.
// usage: window_first_frame_bench PICTURES WORK [ROUNDS]   (needs an X display: run under xvfb-run)
// Later rounds make the pictures again (ChForceResize), as the first make of a new folder does.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/NeoTov.h"
#include "app/PhotoPage.h"
#include "app/PublishPage.h"
#include "app/TovProgram.h"
#include "app/TovPublish.h"
#include "base/core/MessageBoxes.h"
#include "controls/qt/MacCustom.h"
#include "platform/vcl/Forms.h"
#include "platform/web/WebView.h"

namespace fs = std::filesystem;

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: window_first_frame_bench PICTURES WORK [ROUNDS]\n");
        return 2;
    }
    const std::string pictures = fs::absolute(argv[1]).string(), work = fs::absolute(argv[2]).string() + "/";
    const int rounds = argc == 4 ? std::max(1, std::atoi(argv[3])) : 3;
    for (const char* sub : {"config", "data", "run", "tmp", "Documents", "window"}) fs::create_directories(work + sub);
    fs::permissions(work + "run", fs::perms::owner_all);
    setenv("HOME", work.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (work + "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (work + "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (work + "run").c_str(), 1);
    setenv("TMPDIR", (work + "tmp").c_str(), 1);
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
    auto idle = [&] { return !w.Photos().FolderList().ThreadsRunning(false) && w.Photos().FolderList().Count() > 0; };
    QElapsedTimer waited;
    waited.start();
    for (int settled = 0; settled < 5 && waited.elapsed() < 180000; settled = idle() ? settled + 1 : 0)
        QTest::qWait(100);
    w.Photos().BtAddAllClick(nullptr);
    w.SetPage(pgPublish);
    w.findChild<QLineEdit*>("EdOutFolder")->setText(QString::fromStdString(work + "window/"));
    const int count = w.Photos().ProjectList().PictureCount();

    // The page's own handler stays; the bench notes when it is called.
    TWebView& view = w.Publish().EnsureMovieBrowser();
    const auto pageHandler = view.OnMovieStarted;
    QElapsedTimer clock;
    double started = -1;
    view.OnMovieStarted = [&](const std::string& movie) {
        if (started < 0) started = clock.elapsed() / 1000.0;
        if (pageHandler) pageHandler(movie);
    };

    std::vector<double> written, shown;
    bool ok = true;
    for (int round = 1; round <= rounds; ++round) {
        const std::string name = "Flash" + std::to_string(round) + ".swf";
        w.findChild<QLineEdit*>("EdSWFFile")->setText(QString::fromStdString(name));
        if (round > 1) dynamic_cast<TMacCheck*>(w.FindComponent("ChForceResize"))->SetChecked(true);
        QTest::qWait(2000);
        started = -1;
        clock.start();
        QWidget* make = w.findChild<QWidget*>("BtFlash");
        QTest::mouseClick(make, Qt::LeftButton, {}, make->rect().center());
        const double made = clock.elapsed() / 1000.0;
        while (started < 0 && clock.elapsed() < 120000) QTest::qWait(10);
        const bool roundOk = w.Publish().PublishForm() && !w.Publish().PublishForm()->Failed &&
            fs::is_regular_file(work + "window/" + name) && started >= 0;
        for (const auto& b : boxes.Shown) std::fprintf(stderr, "message: %s\n", b.Text.c_str());
        boxes.Shown.clear();
        std::printf("round %d: movie written %.2fs, first frame %.2fs%s\n", round, made, started,
                    roundOk ? "" : " (FAILED)");
        std::fflush(stdout);
        ok = ok && roundOk;
        written.push_back(made);
        shown.push_back(started);
    }
    std::printf("pictures: %d, median of %d: movie written %.2fs, first frame %.2fs\n", count, rounds, Median(written),
                Median(shown));
    w.Close();
    QApplication::processEvents();
    return ok ? 0 : 1;
}
