// The theme page's previews as a user meets them: page 2 opened with its step button, themes
// clicked one after another; the preview area is watched between each click and the movie's
// first frame. The window itself is never made again when the browser first shows.
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/tests/AppTestSupport.h"
#include "platform/web/WebView.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// What the preview area of a shot shows: its share of pure white and its number of colours.
struct TPreviewLook {
    bool AllWhite = true;
    int Colours = 0;
};

TPreviewLook LookAt(const QImage& shot, QWidget& view, QWidget& window) {
    const QRect r(view.mapTo(&window, QPoint(0, 0)), view.size());
    TPreviewLook look;
    std::set<QRgb> colours;
    for (int y = r.top() + 2; y < r.bottom() - 2; y += 4)
        for (int x = r.left() + 2; x < r.right() - 2; x += 4) {
            if (!shot.rect().contains(x, y)) continue;
            const QRgb c = shot.pixel(x, y) & 0xFFFFFF;
            if (c != 0xFFFFFF) look.AllWhite = false;
            colours.insert(c);
        }
    look.Colours = static_cast<int>(colours.size());
    return look;
}

// The system themes of the built data folder, in the theme list's order.
std::vector<std::string> SystemThemes(TMyPList& list, const std::string& themeFolder) {
    std::vector<std::string> themes;
    for (const auto& p : list.Doc().Table.Picts) {
        const std::string path = list.GetPictPath(p.get());
        if (path.rfind(themeFolder, 0) == 0 && fs::is_regular_file(fs::path(path).replace_extension(".swf")))
            themes.push_back(path);
    }
    return themes;
}

// Watches the preview until the movie has drawn its first frame and then shows it; every shot
// taken on the way is checked.
struct TPreviewWatch {
    TNeoTov& Window;
    TWebView& View;
    std::vector<std::string> Started;
    int Shots = 0, WhiteShots = 0;
    // Where the white shots came: "first visit" or "click N", with their number.
    std::string Phase, WhereWhite;

    TPreviewWatch(TNeoTov& window, TWebView& view) : Window(window), View(view) {
        View.OnMovieStarted = [this, page = View.OnMovieStarted](const std::string& movie) {
            if (page) page(movie);
            Started.push_back(movie);
        };
    }
    bool HasStarted(const std::string& movie) const {
        return std::find(Started.begin(), Started.end(), movie) != Started.end();
    }
    TPreviewLook Sample() {
        const TPreviewLook look = LookAt(ShotOf(Window), View, Window);
        ++Shots;
        if (look.AllWhite) {
            ++WhiteShots;
            WhereWhite += Phase + (HasStarted(CurrentMovie) ? " (started)" : "") + "; ";
        }
        return look;
    }
    std::string CurrentMovie;
    // True once the movie has started and the area shows it.
    bool WaitForMovie(const std::string& movie) {
        CurrentMovie = movie;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            const TPreviewLook look = Sample();
            if (HasStarted(movie) && look.Colours > 8) return true;
            Pause(40);
        }
        return false;
    }
};

TEST(ThemePreview, TenThemeClicksNeverShowAWhitePreviewAndEveryMovieIsSeen) {
    NEED_DISPLAY();
    SetStoredLanguage(0);
    TRunning run({});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    QWindow* handle = w.windowHandle();
    const WId id = w.winId();
    TWebView* view = w.Themes().ThemeBrowser();
    ASSERT_NE(view, nullptr);
    TPreviewWatch watch(w, *view);

    // The first visit of page 2 after the start, by its step button.
    watch.Phase = "first visit";
    run.Click("LBtTheme");
    ASSERT_EQ(w.CurrentPage(), pgTheme);
    const std::string& folder = w.Settings().Folders.ThemeFolder;
    const std::string first = folder + w.Settings().Tov.ThemeFile;
    EXPECT_TRUE(watch.WaitForMovie(fs::path(first).replace_extension(".swf").string())) << first;
    ShotOf(w).save(QString::fromStdString(ScreenshotFolder() + "/e2e-theme-preview-first-ja.png"));

    TMyPList& list = w.Themes().ThemeThumbs().List();
    const std::vector<std::string> themes = SystemThemes(list, folder);
    ASSERT_GE(themes.size(), 5u);
    size_t next = 0;
    for (int click = 0; click < 10; ++click) {
        // Never the theme shown already: the click must change the movie.
        std::string theme, movie;
        do {
            theme = themes[next++ % themes.size()];
            movie = fs::path(theme).replace_extension(".swf").string();
        } while (movie == view->LocationURL());
        SCOPED_TRACE(theme);
        watch.Phase = "click " + std::to_string(click + 1);
        watch.Started.clear();
        ASSERT_TRUE(ClickEntryOf(list, theme));
        EXPECT_TRUE(watch.WaitForMovie(movie));
        EXPECT_EQ(view->LocationURL(), movie);
    }
    ShotOf(w).save(QString::fromStdString(ScreenshotFolder() + "/e2e-theme-preview-last-ja.png"));
    EXPECT_EQ(watch.WhiteShots, 0) << "of " << watch.Shots << " shots: " << watch.WhereWhite;
    EXPECT_GT(watch.Shots, 10);
    // One page for every preview, its emulator loaded once.
    EXPECT_EQ(view->PlayerLoads(), 1);
    // The window was not made again when the browser first showed.
    EXPECT_EQ(w.windowHandle(), handle);
    EXPECT_EQ(w.winId(), id);
}

}  // namespace
