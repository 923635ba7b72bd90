// From a movie written to disk to its first frame on screen in the browser view of the movie page:
// the first movie (the emulator loaded with it), then later movies in the player that stays loaded.
// usage: movie_start_bench MOVIE [ROUNDS]   (needs an X display: run under xvfb-run)
// Each later round plays a fresh copy of the movie, written just before, beside it.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/web/StartEnvironment.h"
#include "platform/web/WebView.h"

namespace fs = std::filesystem;

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: movie_start_bench MOVIE [ROUNDS]\n");
        return 2;
    }
    const fs::path movie = fs::absolute(argv[1]);
    const int rounds = argc == 3 ? std::max(1, std::atoi(argv[2])) : 5;
    PrepareStartEnvironment();
    TApplication::PrepareQt();
    QApplication app(argc, argv);
    TWebView view;
    view.resize(720, 480);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) return 1;
    view.AddServedFolder(movie.parent_path().string());
    std::string started;
    view.OnMovieStarted = [&](const std::string& m) { started = m; };
    auto play = [&](const std::string& path) {
        started.clear();
        QElapsedTimer clock;
        clock.start();
        if (!view.Navigate(path)) return -1.0;
        while (started != path && clock.elapsed() < 60000) QTest::qWait(5);
        return started == path ? double(clock.nsecsElapsed()) / 1e6 : -1.0;
    };

    const double first = play(movie.string());
    std::printf("first movie, the emulator loaded with it: %.0f ms\n", first);
    std::vector<double> later;
    for (int round = 1; round <= rounds; ++round) {
        view.ShowBlank();
        QTest::qWait(500);
        const fs::path copy = movie.parent_path() / ("movie_start_bench_" + std::to_string(round) + ".swf");
        fs::copy_file(movie, copy, fs::copy_options::overwrite_existing);
        const double ms = play(copy.string());
        fs::remove(copy);
        std::printf("round %d: written movie to first frame shown: %.0f ms\n", round, ms);
        if (ms < 0) return 1;
        later.push_back(ms);
    }
    std::printf("median of %d later movies: %.0f ms (goal under 1500 ms); player page loaded %d time(s)\n", rounds,
                Median(later), view.PlayerLoads());
    return first < 0 ? 1 : 0;
}
