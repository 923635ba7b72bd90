// The developer window that rebuilds the program's themes, on the real main window: each theme
// selected, its movie made as from page 3 into the desktop's test folder, and stored there as a
// theme (settings file and snapshot).
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/MyDebug.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/e2e/StageCheck.h"
#include "controls/qt/MacCustom.h"
#include "gallery/FlashFrame.h"
#include "gallery/ThemeRegen.h"
#include "imaging/core/PictureLoader.h"
#include "platform/vcl/Menus.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// The first bytes of a file.
std::string Head(const std::string& file, size_t n) {
    std::ifstream in(file, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    s.resize(static_cast<size_t>(in.gcount()));
    return s;
}

TEST(ThemeRegeneration, EachThemeUpdatedWritesItsMovieSettingsAndSnapshotIntoTheTestFolder) {
    NEED_DISPLAY();
    const std::string pictures = PictureFolder("regeneration", 3);
    TRunning run({pictures});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
    run.Click("BtAddAll");
    ASSERT_EQ(w.Photos().ProjectList().PictureCount(), 3);
    const std::string name = run.Text("EdSWFFile"), folder = run.Text("EdOutFolder");
    const std::string themes = w.Settings().Folders.ThemeFolder;
    const std::string test = w.Settings().Folders.DesktopFolder + "test/";
    const std::vector<std::string> listed = ListFolderThemes(themes);
    ASSERT_GE(listed.size(), 5u);
    // A stale movie of the second theme is replaced without a question.
    const std::string second = fs::path(listed[4]).stem().string();
    fs::create_directories(test);
    std::ofstream(test + second + ".swf") << "stale";

    dynamic_cast<TMenuItem*>(w.FindComponent("MnDebug"))->Click();
    TMyDebug* tool = w.Forms().DebugWindow();
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tool));
    EXPECT_EQ(tool->LogLS1->Items().ToVector(), listed);
    EXPECT_EQ(w.CurrentPage(), pgPublish);
    EXPECT_TRUE(dynamic_cast<TMenuItem*>(w.FindComponent("MnTemplateMode"))->Checked());
    auto* force = dynamic_cast<TMacCheck*>(w.FindComponent("ChForceResize"));
    ASSERT_NE(force, nullptr);
    EXPECT_FALSE(force->Checked());

    for (int line : {1, 4}) {
        const std::string theme = fs::path(listed[size_t(line)]).stem().string();
        tool->LogLS1->SetItemIndex(line);
        tool->MnUpdateOne->Click();
        // The build ran inside the click; the theme is stored by the copy timer.
        ASSERT_TRUE(WaitUntil([&] { return tool->Regen.Stopped(); }, 20000)) << theme;
        EXPECT_EQ(w.Settings().Tov.ThemeFile, theme + ".jpg");
        const std::string movie = test + theme + ".swf";
        EXPECT_EQ(Head(movie, 4), std::string("CWS\x08", 4)) << theme;
        EXPECT_EQ(w.Publish().FlashFrame1().SWFFileName, movie);
        // The theme's own settings, written back beside the test movie.
        const std::string pref = test + theme + ".pref";
        ASSERT_TRUE(fs::is_regular_file(pref)) << theme;
        for (const char* key : {"SWFStyleById", "ColorStage", "Description"})
            EXPECT_EQ(IniValue(pref, key), IniValue(themes + theme + ".pref", key)) << theme << " " << key;
        EXPECT_EQ(Head(test + theme + ".jpg", 3), "\xFF\xD8\xFF") << theme;
        // Taken once the movie plays: the gallery, not an empty stage.
        const std::unique_ptr<TDibBitmap> snapshot = LoadPictureFileBitmap(test + theme + ".jpg");
        ASSERT_NE(snapshot, nullptr) << theme;
        EXPECT_TRUE(ShowsSomething(*snapshot)) << theme << " looks blank";
        // The snapshot shows in the tool, no larger than a theme's picture.
        const TRect shown = tool->MyPBase1->SourceRect();
        EXPECT_GT(shown.Right - shown.Left, 100) << theme;
        EXPECT_LE(shown.Right - shown.Left, w.Settings().Tov.ThemeImgWd) << theme;
        EXPECT_LE(shown.Bottom - shown.Top, w.Settings().Tov.ThemeImgHt) << theme;
        fs::copy_file(test + theme + ".jpg", ScreenshotFolder() + "/theme-regeneration-" + theme + ".jpg",
                      fs::copy_options::overwrite_existing);
    }
    EXPECT_TRUE(run.boxes.Shown.empty()) << run.boxes.Shown.front().Text;
    // Only the two themes were made; page 3's own name and folder are left as they were.
    size_t movies = 0;
    for (const auto& e : fs::directory_iterator(test)) movies += e.path().extension() == ".swf";
    EXPECT_EQ(movies, 2u);
    EXPECT_EQ(run.Text("EdSWFFile"), name);
    EXPECT_EQ(run.Text("EdOutFolder"), folder);
    EXPECT_TRUE(ShotOf(*tool).save(QString::fromStdString(ScreenshotFolder() + "/theme-regeneration.png")));
    tool->Close();
}

}  // namespace
