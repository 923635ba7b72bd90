// The theme maker's pass on a small project: the theme's files, Cancel, a
// second pass refused, the snapshot's timing and a snapshot that cannot be saved.
#include <algorithm>
#include <filesystem>

#include "SettingsFixture.h"
#include "app/core/FlashParams.h"
#include "app/core/ProtectPassword.h"
#include "base/core/TextUtils.h"
#include "gallery/ThemeMaker.h"
#include "gallery/tests/GalleryFixtures.h"
#include "imaging/core/Colors.h"
#include "imaging/core/DibBitmap.h"

namespace fs = std::filesystem;

namespace {

// A picture of the shown movie: a gallery of many colours, or its one-colour loading screen.
std::unique_ptr<TDibBitmap> MoviePicture(bool plain) {
    auto b = std::make_unique<TDibBitmap>(640, 480, 24);
    // Red follows x, green y and blue their sum, each wrapping at 256: pixel (300, 10) gets (44,
    // 10, 54). Neighbouring pixels therefore differ, which keeps the picture from passing for a
    // loading screen.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            b->SetPixelColor(x, y, plain ? 0xFFFFFF : RGBToColor(x % 256, y % 256, (x + y) % 256));
    return b;
}

// A theme maker wired to the test's settings and folders, whose callbacks record the sample movies
// shown, the themes added and the status messages. Making a theme takes two steps: Make runs the
// pass that writes the movie, then Snap plays the part of the movie's start and the timer until
// the picture is taken. The maker counts as working until that second step ends.
class ThemeMakerFixture : public SettingsFixture {
protected:
    void SetUp() override {
        // First, because Path below needs the root folder it sets.
        SettingsFixture::SetUp();
        // Ends in a slash because file names are appended as plain text; the same goes for themes.
        pics = Path("pics") + "/";
        fs::create_directories(pics);
        // Three pictures; the cancel test compares its count of resize events with this number.
        const std::vector<std::string> names{"a.jpg", "b.jpg", "c.jpg"};
        for (size_t i = 0; i < names.size(); ++i) WriteTestJpeg(pics + names[i], 320, 240, static_cast<int>(i));
        list = MakePictureList(pics, names);
        themes = Path("themes") + "/";

        maker.ActionScript = {"stop();"};
        maker.SnapWidth = 200;
        maker.SnapHeight = 150;
        maker.OnSetDescription = [this](const std::string& d) { settings.Project.Description = d; };
        // Reads the settings when it is called and not here, so a test can still change
        // settings.Tov after SetUp, as the password test does.
        maker.OnSetFlashParams = [this](TFlashFrame& f) {
            TMovieFormValues form;
            form.CacheFolder = Path("cache") + "/";
            form.ImgNum = static_cast<int>(list->Picts.size());
            SetFlashParams(settings.Tov, settings.Project, form, f);
        };
        maker.OnWritePref = [this](const std::string& movie) { return settings.WritePrefFile(movie, pmTheme); };
        maker.OnShowSample = [this](const std::string& movie) { shown.push_back(movie); };
        // Many colours by default, so the snapshot is not held back as a loading screen unless a
        // test asks for that.
        maker.OnSnapshot = [] { return MoviePicture(false); };
        maker.OnAddTheme = [this](const std::string& jpg) { added.push_back(jpg); };
        maker.OnStatus = [this](int m) { status.push_back(m); };
    }

    std::string Movie(const std::string& name) const { return TThemeMaker::ThemeMovieFile(themes, name); }
    bool Make(const std::string& name, bool embed = true) {
        return maker.MakeTheme(Movie(name), embed, list.get(), true, "A quiet lake");
    }
    // The movie draws its first frame, then the timer ticks until the picture is taken.
    TSnapResult Snap() {
        maker.MovieStarted();
        TSnapResult r = TSnapResult::Waiting;
        // Bounded by SnapTicks, so a cancelled making, whose ticks keep answering Waiting, ends
        // the loop too.
        for (int i = 0; i < TThemeMaker::SnapTicks && r == TSnapResult::Waiting; ++i) r = maker.SnapTimerTimer();
        return r;
    }

    // Built with the fixture object, before SetUp runs, so the constructor of TTovSettings gets
    // folders while it is still default-built.
    TTovSettings settings = MakeSettings();
    std::string pics, themes;
    std::unique_ptr<TPIOTBL> list;
    TThemeMaker maker;
    std::vector<std::string> shown, added;
    std::vector<int> status;
};

TEST_F(ThemeMakerFixture, MakesTheMoviePrefSnapshotAndPageOfAUserTheme) {
    // A password is set so that its absence from the pref file further down means something.
    settings.Tov.ProtectOn = true;
    settings.Tov.ProtectPasswd = ProtectPasswordHash("secret pass");
    ASSERT_TRUE(Make("Lake")) << maker.FlashCompo1.ErrorText;
    // The sample is shown as soon as the pass ends, while the theme is listed only once its
    // snapshot is done.
    EXPECT_EQ(shown, std::vector<std::string>{Movie("Lake")});
    EXPECT_TRUE(added.empty());
    // Ticks before the movie's first frame do not count; the picture is taken on the fourth
    // tick after it, not before.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(maker.SnapTimerTimer(), TSnapResult::Waiting);
    maker.MovieStarted();
    EXPECT_TRUE(maker.MovieHasStarted());
    // Starts at 1 and so makes one call fewer than SnapTicks; the call after the loop is the one
    // that takes the picture.
    for (int i = 1; i < TThemeMaker::SnapTicks; ++i) EXPECT_EQ(maker.SnapTimerTimer(), TSnapResult::Waiting);
    EXPECT_EQ(maker.SnapTimerTimer(), TSnapResult::Added);
    EXPECT_EQ(added, std::vector<std::string>{themes + "Lake.jpg"});
    // The whole list is compared, so an extra or repeated message would fail as well.
    EXPECT_EQ(status, (std::vector<int>{msgThemeMaking, msgThemeAdded}));

    for (const char* ext : {".swf", ".pref", ".jpg", ".html"})
        EXPECT_TRUE(fs::is_regular_file(themes + "Lake" + ext)) << ext;
    int w = 0, h = 0;
    ASSERT_TRUE(PictureSize(themes + "Lake.jpg", w, h));
    // The 640 by 480 movie picture comes down to SnapWidth by SnapHeight. Both are 4:3, so this
    // says nothing about other shapes.
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 150);
    // Embedded: no picture folders beside the movie.
    EXPECT_FALSE(fs::exists(themes + "photo"));
    const std::string pref = ReadText(themes + "Lake.pref");
    EXPECT_NE(pref.find("A quiet lake"), std::string::npos) << pref;
    // The pref file goes with the theme, so the password hash from the user's settings must stay
    // out of it.
    EXPECT_EQ(pref.find("ProtectPasswd"), std::string::npos) << pref;
    EXPECT_FALSE(maker.Working());
}

TEST_F(ThemeMakerFixture, ASystemThemeKeepsItsPicturesBesideTheMovie) {
    ASSERT_TRUE(Make("Sys", false)) << maker.FlashCompo1.ErrorText;
    EXPECT_TRUE(fs::is_directory(themes + "photo"));
    EXPECT_FALSE(maker.FlashCompo1.FlashHeader.ImageSavedInSWF);
}

TEST_F(ThemeMakerFixture, CancelGivesTheThemeUpWithoutAFailureAndLeavesNoFiles) {
    // When the cancel comes: during the resize pass, while the movie's pictures are stored, or
    // while the snapshot is awaited.
    enum TWhen { DuringResize, DuringMovie, BeforeSnapshot };
    // The same maker goes through all three turns, so each later turn also shows that a cancelled
    // making does not block the next.
    for (TWhen when : {DuringResize, DuringMovie, BeforeSnapshot}) {
        SCOPED_TRACE(when);
        shown.clear();
        added.clear();
        status.clear();
        int resized = 0;
        maker.FlashCompo1.OnResizeImage = [&](TFlashFrame*, int, int, const TDibBitmap*, const TDibBitmap*, bool&) {
            ++resized;
            // Cancel only asks for a stop: the pass is still on the call stack here, so CanClose
            // has to refuse until it has unwound.
            if (when == DuringResize && resized == 1) {
                maker.Cancel();
                EXPECT_FALSE(maker.CanClose());
            }
        };
        maker.FlashCompo1.OnFlashSaveImage = [&](TFlashFrame*, int ct, int) {
            // By now the resize pass is over, which is why all three pictures are counted below
            // for this turn.
            if (when == DuringMovie && ct == 1) maker.Cancel();
        };
        const bool made = Make("Lake");
        // A cancel is not a failure: MakeTheme still returns true, and a caller has to ask
        // Cancelled to tell the two apart. False is what a refused pass returns.
        EXPECT_TRUE(made) << maker.FlashCompo1.ErrorText;
        if (when == DuringResize) {
            // The pass stops at the picture the cancel came in.
            EXPECT_EQ(resized, 1);
            EXPECT_EQ(maker.FlashCompo1.ErrorCode, feStopped);
        } else {
            EXPECT_EQ(resized, 3);
        }
        if (when == BeforeSnapshot) {
            EXPECT_EQ(shown.size(), 1u);
            // The movie has not started, so this tick just waits and the cancel comes between two
            // ticks.
            EXPECT_EQ(maker.SnapTimerTimer(), TSnapResult::Waiting);
            maker.Cancel();
            // Even a started movie and a full run of ticks must not bring a cancelled theme back.
            EXPECT_EQ(Snap(), TSnapResult::Waiting);
        } else {
            EXPECT_TRUE(shown.empty());
        }
        EXPECT_TRUE(maker.Cancelled());
        EXPECT_TRUE(added.empty());
        EXPECT_EQ(std::count(status.begin(), status.end(), int(msgThemeFailed)), 0);
        // In the last turn the pass had already finished, so there the cancel has to delete files
        // and not merely stop writing them.
        for (const char* ext : {".swf", ".pref", ".jpg", ".html"})
            EXPECT_FALSE(fs::exists(themes + "Lake" + ext)) << ext;
        EXPECT_TRUE(maker.CanClose());
        EXPECT_FALSE(maker.Working());
    }
}

TEST_F(ThemeMakerFixture, ACancelOutsideAPassStopsNoLaterPass) {
    // With no pass running there is nothing to cancel, and no flag may stay behind to stop the
    // pass below.
    maker.Cancel();
    EXPECT_FALSE(maker.Cancelled());
    ASSERT_TRUE(Make("Lake")) << maker.FlashCompo1.ErrorText;
    EXPECT_EQ(maker.FlashCompo1.ErrorCode, 0);
    EXPECT_EQ(Snap(), TSnapResult::Added);
}

TEST_F(ThemeMakerFixture, AMovieThatNeverStartsIsTakenAfterTheWait) {
    ASSERT_TRUE(Make("Lake")) << maker.FlashCompo1.ErrorText;
    int ticks = 0;
    TSnapResult r = TSnapResult::Waiting;
    // The cap of 1000 turns a snapshot that never comes into a failed check instead of an endless
    // loop.
    while (r == TSnapResult::Waiting && ticks < 1000) {
        r = maker.SnapTimerTimer();
        ++ticks;
    }
    EXPECT_EQ(r, TSnapResult::Added);
    // MovieStarted is never called here. The tick that completes the StartTicks wait also counts
    // as the first of the SnapTicks, hence the minus one: with four SnapTicks the picture comes
    // three ticks after the wait ends.
    EXPECT_EQ(ticks, TThemeMaker::StartTicks + TThemeMaker::SnapTicks - 1);
    EXPECT_FALSE(maker.MovieHasStarted());
}

TEST_F(ThemeMakerFixture, ACancelDuringThePassLeavesAnEarlierThemeOfThatNameAlone) {
    ASSERT_TRUE(Make("Lake")) << maker.FlashCompo1.ErrorText;
    ASSERT_EQ(Snap(), TSnapResult::Added);
    // The movie's bytes are kept, since a file that merely exists could also be a half-made new
    // one.
    const std::string before = ReadText(themes + "Lake.swf");
    maker.FlashCompo1.OnResizeImage = [&](TFlashFrame*, int, int, const TDibBitmap*, const TDibBitmap*, bool&) {
        maker.Cancel();
    };
    EXPECT_TRUE(Make("Lake"));
    for (const char* ext : {".swf", ".pref", ".jpg"}) EXPECT_TRUE(fs::exists(themes + "Lake" + ext)) << ext;
    EXPECT_EQ(ReadText(themes + "Lake.swf"), before);
    // A new making after a cancel is not a cancelled one.
    maker.FlashCompo1.OnResizeImage = nullptr;
    ASSERT_TRUE(Make("Lake"));
    EXPECT_FALSE(maker.Cancelled());
    EXPECT_EQ(Snap(), TSnapResult::Added);
}

TEST_F(ThemeMakerFixture, ASecondPassIsRefusedWhileOneRuns) {
    int refused = 0;
    // Called from inside the running pass, so this Make is a nested call. It must return false at
    // once and leave the outer pass undisturbed.
    maker.FlashCompo1.OnProcessMessages = [&] {
        if (!Make("Other")) ++refused;
    };
    ASSERT_TRUE(Make("Lake")) << maker.FlashCompo1.ErrorText;
    // Only more than zero, because the number of calls depends on how often the pass handles
    // messages.
    EXPECT_GT(refused, 0);
    EXPECT_FALSE(fs::exists(Movie("Other")));
    // Until its snapshot is taken the theme is still in the making.
    maker.FlashCompo1.OnProcessMessages = nullptr;
    EXPECT_FALSE(Make("Other"));
    EXPECT_EQ(Snap(), TSnapResult::Added);
    EXPECT_TRUE(Make("Other")) << maker.FlashCompo1.ErrorText;
}

TEST_F(ThemeMakerFixture, ALoadingScreenIsWaitedForUntilTheGalleryShows) {
    ASSERT_TRUE(Make("Lake")) << maker.FlashCompo1.ErrorText;
    maker.MovieStarted();
    // Plain for three more ticks after the usual four, then the gallery.
    int shots = 0;
    // Shots one to three are plain and the fourth shows the gallery.
    maker.OnSnapshot = [&] { return MoviePicture(++shots <= 3); };
    int ticks = 0;
    TSnapResult r = TSnapResult::Waiting;
    while (r == TSnapResult::Waiting && ticks < 1000) {
        r = maker.SnapTimerTimer();
        ++ticks;
    }
    EXPECT_EQ(r, TSnapResult::Added);
    // The first shot falls on tick SnapTicks. With four, ticks 4, 5 and 6 see the plain screen and
    // tick 7 the gallery.
    EXPECT_EQ(ticks, TThemeMaker::SnapTicks + 3);
    EXPECT_FALSE(TThemeMaker::LooksPlain(*MoviePicture(false)));
    // A movie that stays plain is taken as it is after the wait.
    ASSERT_TRUE(Make("Pond")) << maker.FlashCompo1.ErrorText;
    maker.MovieStarted();
    maker.OnSnapshot = [] { return MoviePicture(true); };
    ticks = 0;
    r = TSnapResult::Waiting;
    while (r == TSnapResult::Waiting && ticks < 1000) {
        r = maker.SnapTimerTimer();
        ++ticks;
    }
    EXPECT_EQ(r, TSnapResult::Added);
    // Plain pictures are put up with for StartTicks shots, and the one on tick SnapTicks is
    // already the first of them, hence the minus one.
    EXPECT_EQ(ticks, TThemeMaker::SnapTicks + TThemeMaker::StartTicks - 1);
}

TEST_F(ThemeMakerFixture, ASnapshotThatCannotBeSavedKeepsTheThemeAndListsIt) {
    struct TCase {
        const char* Name;
        bool NoPicture;
    } cases[] = {{"no picture taken", true}, {"file cannot be written", false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        added.clear();
        status.clear();
        ASSERT_TRUE(Make("Lake")) << maker.FlashCompo1.ErrorText;
        fs::remove_all(themes + "Lake.jpg");
        if (c.NoPicture) maker.OnSnapshot = [] { return std::unique_ptr<TDibBitmap>(); };
        else fs::create_directories(themes + "Lake.jpg/in-the-way");
        // A missing snapshot still ends the making: the theme is listed under its usual .jpg name,
        // the last status is msgThemeAdded and the maker is free again.
        EXPECT_EQ(Snap(), TSnapResult::NotSaved);
        EXPECT_EQ(added, std::vector<std::string>{themes + "Lake.jpg"});
        EXPECT_EQ(status.back(), msgThemeAdded);
        EXPECT_FALSE(maker.Working());
        for (const char* ext : {".swf", ".pref", ".html"})
            EXPECT_TRUE(fs::is_regular_file(themes + "Lake" + ext)) << ext;
        fs::remove_all(themes + "Lake.jpg");
    }
}

TEST_F(ThemeMakerFixture, FreeAndCleanThemeNames) {
    // No pass has run in this test, so the folder does not exist yet.
    fs::create_directories(themes);
    EXPECT_EQ(TThemeMaker::FreeThemeName(themes, "Trip"), "Trip");
    WriteText(themes + "Trip.swf", "x");
    WriteText(themes + "Trip_1.swf", "x");
    WriteText(themes + "Trip_3.swf", "x");
    // The lowest free number is taken, not the one after the highest: with Trip, Trip_1 and Trip_3
    // in use the gap at 2 is filled.
    EXPECT_EQ(TThemeMaker::FreeThemeName(themes, "Trip"), "Trip_2");

    struct TCase {
        const char* Text;
        const char* Name;
    } cases[] = {{"Lake", "Lake"}, {"/a/b/Lake.swf", "Lake"}, {"my.theme.jpg", "my_theme"}, {"", ""}};
    // The folder part and the last extension go, then the dots that are left become underscores:
    // "my.theme.jpg" gives "my.theme" and then "my_theme".
    for (const TCase& c : cases) EXPECT_EQ(TThemeMaker::CleanThemeName(c.Text), c.Name) << c.Text;
    // Compared with SafeFileName instead of a literal, so the rule for forbidden characters stays
    // in one place.
    EXPECT_EQ(TThemeMaker::CleanThemeName("a?b"), SafeFileName("a?b"));
}

}  // namespace
