// The batch that rebuilds the program's themes, driven step by step as the
// window's timers would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "GalleryFixtures.h"
#include "gallery/ThemeRegen.h"

namespace {

// Steps a TThemeRegen by hand in place of the window's timers and compares the order of its
// callbacks with an expected log. Start and StartOne return the timer to wait for; Run answers
// CopyTimer with SaveMadeTheme and FlashTimer with UpdateNextTheme until None comes back. The
// callbacks write to one Log, cutting the TestFolder prefix so that movie paths read as bare file
// names. The last two tests check ListFolderThemes on folders they fill themselves.
struct TRegenRun {
    TGalleryTemp Tmp{"themeregen"};
    TThemeRegen R;
    std::vector<std::string> Log;
    TRegenRun() {
        R.Themes = {"Black_Blur.swf", "White_ThumbPhoto.swf", "Gray_SlideShow.swf"};
        R.TestFolder = Tmp.Path + "desk/test/";
        R.OnSelectTheme = [this](int i) { Log.push_back("select " + std::to_string(i)); };
        R.OnWritePref = [this](const std::string& m) {
            Log.push_back("pref " + m.substr(R.TestFolder.size()));
            return true;
        };
        R.OnBuild = [this](const std::string& m) { Log.push_back("build " + m.substr(R.TestFolder.size())); };
        R.OnSaveAsTheme = [this] { Log.push_back("save"); };
    }
    // Runs the timers until the batch asks for none.
    void Run(TRegenNext next) {
        // The limit of 100 steps ends the loop for a batch that never returns None, which would
        // otherwise hang the test.
        for (int guard = 0; next != TRegenNext::None && guard < 100; ++guard)
            next = next == TRegenNext::CopyTimer ? R.SaveMadeTheme() : R.UpdateNextTheme();
    }
};

}  // namespace

TEST(ThemeRegen, BuildsAndSavesEveryThemeInOrder) {
    TRegenRun t;
    EXPECT_EQ(t.R.FlashTimerInterval(), TThemeRegen::FlashInterval);
    t.Run(t.R.Start());
    EXPECT_EQ(
        t.Log,
        (std::vector<std::string>{"select 0", "build Black_Blur.swf", "save", "select 1", "build White_ThumbPhoto.swf",
                                  "save", "select 2", "build Gray_SlideShow.swf", "save"}));
    EXPECT_TRUE(t.R.Stopped());
    // The test itself does not create desk/test/ and the handlers only log, so the folder must
    // come from the batch.
    EXPECT_TRUE(std::filesystem::is_directory(t.R.TestFolder));
}

TEST(ThemeRegen, PrefOnlyBuildsNoMovie) {
    TRegenRun t;
    t.R.PrefOnly = true;
    EXPECT_EQ(t.R.FlashTimerInterval(), TThemeRegen::PrefOnlyInterval);
    TRegenNext first = t.R.Start();
    EXPECT_EQ(first, TRegenNext::FlashTimer);
    t.Run(first);
    EXPECT_EQ(t.Log,
              (std::vector<std::string>{"select 0", "pref Black_Blur.swf", "select 1", "pref White_ThumbPhoto.swf",
                                        "select 2", "pref Gray_SlideShow.swf"}));
}

TEST(ThemeRegen, StopDuringABuildEndsAfterThatTheme) {
    TRegenRun t;
    // Next() is still 1 while the second theme is being built, so Stop arrives in the middle of
    // that build. The build stays in the log, but neither its save nor the third theme follows.
    t.R.OnBuild = [&t](const std::string& m) {
        t.Log.push_back("build " + m.substr(t.R.TestFolder.size()));
        if (t.R.Next() == 1) t.R.Stop();
    };
    t.Run(t.R.Start());
    EXPECT_EQ(t.Log,
              (std::vector<std::string>{"select 0", "build Black_Blur.swf", "save", "select 1",
                                        "build White_ThumbPhoto.swf"}));
}

TEST(ThemeRegen, OneSelectedTheme) {
    TRegenRun t;
    t.Run(t.R.StartOne(2));
    EXPECT_EQ(t.Log, (std::vector<std::string>{"select 2", "build Gray_SlideShow.swf", "save"}));
    t.Log.clear();
    // With three themes the valid indexes are 0 to 2; -1 and 3 lie just outside and must not reach
    // any callback.
    EXPECT_EQ(t.R.StartOne(-1), TRegenNext::None);
    EXPECT_EQ(t.R.StartOne(3), TRegenNext::None);
    EXPECT_TRUE(t.Log.empty());
}

TEST(ThemeRegen, FolderThemesAreMoviesWithTheirSettings) {
    TGalleryTemp tmp("themeregenlist");
    // Only a and b have both files. c lacks its settings, d its movie, e is a picture, and f.swf
    // becomes a folder below. b is written before a, yet the list is expected in sorted order.
    for (const char* f : {"b.swf", "b.pref", "a.swf", "a.pref", "c.swf", "d.pref", "e.jpg"})
        std::ofstream(tmp.Path + f) << "x";
    std::filesystem::create_directories(tmp.Path + "f.swf");
    std::ofstream(tmp.Path + "f.pref") << "x";
    EXPECT_EQ(ListFolderThemes(tmp.Path), (std::vector<std::string>{"a.swf", "b.swf"}));
    EXPECT_TRUE(ListFolderThemes(tmp.Path + "missing/").empty());
}

// The folder the theme build step fills (each source's movie and settings, the
// previews without settings) lists exactly the step's themes.
TEST(ThemeRegen, ListsTheThemesTheBuildStepMakes) {
    const std::string sources = std::string(TOVAREL_SOURCE_DIR) + "/resources/themes/";
    std::vector<std::string> expected;
    TGalleryTemp out("themeregenstep");
    for (const auto& e : std::filesystem::directory_iterator(sources)) {
        if (e.path().extension() != ".pref") continue;
        const std::string name = e.path().stem().string();
        expected.push_back(name + ".swf");
        std::ofstream(out.Path + name + ".swf") << "x";
        std::filesystem::copy_file(e.path(), out.Path + name + ".pref");
    }
    for (const char* preview : {"effect0.swf", "thumbstyle0.swf", "blank.html"})
        std::ofstream(out.Path + preview) << "x";
    std::sort(expected.begin(), expected.end());
    // If the sources held no settings files, two empty lists would compare equal and the test
    // would pass without checking anything.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ListFolderThemes(out.Path), expected);
}
