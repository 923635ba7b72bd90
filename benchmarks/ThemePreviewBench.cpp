// The theme page's previews: from the click on page 2's step button to the first frame of the
// theme's movie (the first visit after a start), and from a click on a theme to its movie's first
// frame; then the theme maker on a project of many pictures: from Cancel to the pass's end.
// usage: theme_preview_bench WORK [CLICKS [PICTURES]]   (needs an X display: run under xvfb-run)
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/NeoTov.h"
#include "app/PhotoPage.h"
#include "app/PListThumbs.h"
#include "app/ThemePage.h"
#include "app/TovProgram.h"
#include "app/TovTheme.h"
#include "app/core/TovSettings.h"
#include "base/core/MessageBoxes.h"
#include "picturelist/qt/MyPList.h"
#include "platform/vcl/Forms.h"
#include "platform/web/WebView.h"

namespace fs = std::filesystem;

namespace {

// Tests the condition first, so one already true costs no wait. qWait runs the event loop, which
// lets callbacks change what done looks at. The last test also catches a change that came in just
// as the time ran out.
bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QTest::qWait(2);
    return done();
}

// Pictures already in the folder are kept, so a second run with the same WORK does not encode them
// again. Paths are appended in either case.
void WritePictures(const std::string& folder, int count, std::vector<std::string>& paths) {
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        char name[32];
        // The name brings its own slash, as the folder is passed without one at its end.
        std::snprintf(name, sizeof name, "/pic%03d.jpg", i);
        const std::string path = folder + name;
        if (!fs::exists(path)) {
            QImage image(1600, 1200, QImage::Format_RGB32);
            // Hue steps of 37 around a circle of 360 share no factor, so 360 pictures pass before
            // a hue returns; i = 10 gives 370 % 360 = 10.
            image.fill(QColor::fromHsv((i * 37) % 360, 160, 220));
            image.save(QString::fromStdString(path), "JPG");
        }
        paths.push_back(path);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: theme_preview_bench WORK [CLICKS [PICTURES]]\n");
        return 2;
    }
    // Absolute because the XDG variables below must hold absolute paths, and with a closing slash
    // because names are appended directly.
    const std::string work = fs::absolute(argv[1]).string() + "/";
    const int clicks = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
    // At least 10, so that the pass gets to picture 3, where Cancel is pressed, with pictures
    // still to come.
    const int pictures = argc > 3 ? std::max(10, std::atoi(argv[3])) : 100;
    for (const char* sub : {"config", "data", "run", "Documents", "tmp"}) fs::create_directories(work + sub);
    // A runtime folder has to be accessible to its owner alone.
    fs::permissions(work + "run", fs::perms::owner_all);
    // The environment is set before Qt and the program start, so that both find their folders
    // under WORK and not in the user's home.
    setenv("HOME", work.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (work + "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (work + "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (work + "run").c_str(), 1);
    setenv("TMPDIR", (work + "tmp").c_str(), 1);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    TApplication::PrepareQt();
    QApplication app(argc, argv);
    TRecordingMessageBoxes boxes;
    // Declared before the program, so the scope is still in place while the program is destroyed.
    TMessageBoxesScope scope(&boxes);

    TTovProgram program({});
    if (!program.Start()) return 1;
    TNeoTov& w = *program.MainWindow();
    if (!QTest::qWaitForWindowExposed(&w)) return 1;
    // The result is not looked at: after 30 seconds the run goes on even if the start timer is
    // still enabled.
    WaitFor([&] { return !w.StartTimer()->Enabled(); }, 30000);
    TWebView* view = w.Themes().ThemeBrowser();
    // Keeps all movies started, not just the latest, so one that starts right after the awaited
    // one cannot hide it.
    std::vector<std::string> started;
    view->OnMovieStarted = [&](const std::string& movie) { started.push_back(movie); };

    // The first visit; the emulator loads at the start, so a user coming later finds it loaded.
    QTest::qWait(3000);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(dynamic_cast<TControl*>(w.FindComponent("LBtTheme"))->Widget(), Qt::LeftButton, {},
                      QPoint(10, 10));
    const std::string firstMovie =
        fs::path(w.Settings().Folders.ThemeFolder + w.Settings().Tov.ThemeFile).replace_extension(".swf").string();
    // A time-out is not reported apart: it shows as a time of about 60000 ms.
    WaitFor([&] { return std::find(started.begin(), started.end(), firstMovie) != started.end(); }, 60000);
    std::printf("first visit of page 2 to first frame: %lld ms\n", static_cast<long long>(clock.elapsed()));

    TMyPList& list = w.Themes().ThemeThumbs().List();
    std::vector<std::string> themes;
    for (const auto& p : list.Doc().Table.Picts) {
        const std::string path = list.GetPictPath(p.get());
        // Themes without a movie beside them are left out, since waiting for their first frame
        // would run to the time-out.
        if (fs::exists(fs::path(path).replace_extension(".swf"))) themes.push_back(path);
    }
    std::vector<long long> times;
    size_t next = 0;
    for (int i = 0; i < clicks && !themes.empty(); ++i) {
        std::string movie;
        std::string theme;
        // Passes over the movie already showing. With themes A, B, C and A on view, the clicks go
        // to B, C, then A. With a single theme the size test ends the loop, which would otherwise
        // never finish.
        do {
            theme = themes[next++ % themes.size()];
            movie = fs::path(theme).replace_extension(".swf").string();
        } while (movie == view->LocationURL() && themes.size() > 1);
        // Cleared before each click, or an earlier start of the same movie would end the wait at
        // once.
        started.clear();
        QTest::qWait(500);
        clock.restart();
        // Calls the page's select handler directly with the record's folder and file name, in
        // place of a mouse click. The search for the record is inside the measured time.
        for (const auto& p : list.Doc().Table.Picts)
            if (list.GetPictPath(p.get()) == theme)
                w.Themes().ThemeLSPictSelect(list.Data().GetDir(p->DirIndex), p->FileName);
        WaitFor([&] { return std::find(started.begin(), started.end(), movie) != started.end(); }, 60000);
        times.push_back(clock.elapsed());
        std::printf("click %d (%s) to first frame: %lld ms\n", i + 1, fs::path(theme).filename().c_str(), times.back());
    }
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        // With 8 clicks the median is index 4, the upper of the two middle times.
        std::printf("later clicks: median %lld ms, longest %lld ms\n", times[times.size() / 2], times.back());
    }

    // The theme maker's Cancel during the resize pass.
    std::vector<std::string> paths;
    WritePictures(work + "pictures", pictures, paths);
    w.Photos().AddPathsToProject(paths);
    w.Settings().Form.UserThemeDir = work + "themes/";
    int resized = 0;
    // Stays -1 in the output if the timer never gets to work the maker's window.
    long long toStop = -1;
    QTimer driver;
    // Polls until the maker's window is visible, while MnMakeTemplateClick below is still running.
    // The timer is stopped first, so events handled during the pass cannot start this a second
    // time.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        TTovTheme* maker = w.Themes().ThemeMaker();
        if (!maker || !maker->isVisible()) return;
        driver.stop();
        auto resize = maker->Maker.FlashCompo1.OnResizeImage;
        // Wraps the handler already set and calls it first, so the maker's own handling goes on.
        // maker and resize are captured by copy because they are locals of the timer's callback.
        maker->Maker.FlashCompo1.OnResizeImage = [&, maker, resize](TFlashFrame* f, int ct, int total,
                                                                    const TDibBitmap* photo, const TDibBitmap* thumb,
                                                                    bool& stop) {
            if (resize) resize(f, ct, total, photo, thumb, stop);
            // Also updated by reports after Cancel, so the printed number includes pictures
            // finished while the pass was stopping.
            resized = ct;
            if (ct == 3) {
                // Restarted before Cancel, so the time includes the Cancel handler itself.
                clock.restart();
                maker->BtCancelClick(nullptr);
            }
        };
        maker->EdCombo->SetText("Bench");
        maker->BtUserClick(maker->BtUser);
        // Read when BtUserClick returns, which closes the time begun at picture 3.
        toStop = clock.elapsed();
    });
    driver.start(100);
    w.Themes().MnMakeTemplateClick(nullptr);
    std::printf("theme maker, %d pictures: Cancel at picture 3 to the pass's end: %lld ms (%d resized)\n", pictures,
                toStop, resized);
    return 0;
}
