// Every system theme along the whole road a new user takes: the program started with a folder of
// pictures, the pictures selected and added, the theme clicked in the theme list, the movie made
// from page 3 and played in the browser view; its first screen photographed and checked to show
// something.
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/TovPublish.h"
#include "app/core/ReadableTitle.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/e2e/StageCheck.h"
#include "app/tests/e2e/XInput.h"
#include "gallery/FlashFrame.h"
#include "gallery/ThemeRegen.h"
#include "imaging/core/Colors.h"
#include "imaging/core/DibBitmap.h"
#include "imaging/core/PictureSave.h"
#include "platform/web/WebView.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// The program's own themes, as the regeneration tool lists them: base names.
std::vector<std::string> SystemThemeNames() {
    std::vector<std::string> names;
    for (const std::string& movie : ListFolderThemes(TTovFolders::ForProgram().ThemeFolder))
        names.push_back(fs::path(movie).stem().string());
    return names;
}

TEST(SystemThemes, TheBlankCheckTellsAFlatStageFromAGallery) {
    // A white, a black and a black stage with a caption only: blank.
    TDibBitmap white(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) white.SetPixelColor(x, y, 0xFFFFFF);
    EXPECT_FALSE(ShowsSomething(white));
    TDibBitmap black(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) black.SetPixelColor(x, y, 0);
    EXPECT_FALSE(ShowsSomething(black));
    for (int y = 10; y < 16; ++y)
        for (int x = 10; x < 60; ++x) black.SetPixelColor(x, y, uint32_t(x * 5 + y * 0x10100));
    EXPECT_FALSE(ShowsSomething(black));
    // Pictures on the stage: a third of it in many colours.
    for (int y = 40; y < 200; ++y)
        for (int x = 100; x < 260; ++x) black.SetPixelColor(x, y, uint32_t((x * 3) | (y << 10)));
    EXPECT_TRUE(ShowsSomething(black));
}

struct TThemeRoad : ::testing::TestWithParam<std::string> {};

TEST_P(TThemeRoad, TheMovieOfTheThemePlaysAndItsFirstScreenShowsTheGallery) {
    NEED_DISPLAY();
    const std::string theme = GetParam();
    const std::string pictures = PictureFolder("theme-road", 3);
    const std::string out = (Home() / "theme-road-out").string() + "/";
    fs::create_directories(out);
    TRunning run({pictures});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();

    // The folder's pictures selected and added to the project.
    ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
    ASSERT_EQ(w.Photos().FolderList().Count(), 3);
    run.Keys(Qt::Key_A, Qt::ControlModifier);
    run.Click("BtAdd");
    ASSERT_EQ(w.Photos().ProjectList().PictureCount(), 3);

    // The theme picked in the theme list: its settings come with it.
    run.Keys(Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(w.CurrentPage(), pgTheme);
    const std::string folder = w.Settings().Folders.ThemeFolder;
    TMyPList& themes = w.Themes().ThemeThumbs().List();
    ASSERT_TRUE(ClickEntryOf(themes, folder + theme + ".jpg"))
        << theme << " index " << IndexOfPath(themes, folder + theme + ".jpg") << " top line " << themes.TopLine()
        << " height " << themes.Height();
    EXPECT_EQ(w.Settings().Tov.ThemeFile, theme + ".jpg");
    const std::string pref = folder + theme + ".pref";
    EXPECT_EQ(std::to_string(w.Settings().Project.SWFStyleById), IniValue(pref, "SWFStyleById"));
    EXPECT_EQ(ColorToHex(w.Settings().Project.ColorStage), IniValue(pref, "ColorStage"));

    // Page 3: the movie made and played.
    run.Keys(Qt::Key_3, Qt::ControlModifier);
    ASSERT_EQ(w.CurrentPage(), pgPublish);
    run.SetText("EdOutFolder", out);
    run.SetText("EdSWFFile", theme);
    TWebView& view = w.Publish().EnsureMovieBrowser();
    view.MovieParameters = "testhook=1";
    std::vector<std::string> traces;
    view.OnMovieTrace = [&](const std::string& t) { traces.push_back(t); };
    run.Click("BtFlash");
    EXPECT_TRUE(run.boxes.Shown.empty()) << run.boxes.Shown.front().Text;
    ASSERT_NE(w.Publish().PublishForm(), nullptr);
    EXPECT_FALSE(w.Publish().PublishForm()->Failed) << w.Publish().FlashFrame1().ErrorText;
    const std::string movie = out + theme + ".swf";
    ASSERT_TRUE(fs::is_regular_file(movie));
    // Nothing modal is left over the window.
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr) << QGuiApplication::modalWindow()->objectName().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return view.LocationURL() == movie; }, 30000)) << view.LocationURL();

    // The first screen has settled: the start report, then the first picture's effect ended
    // where the style shows a picture, the thumbnails in place where it shows them.
    auto has = [&](const std::string& prefix) {
        return std::any_of(traces.begin(), traces.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
    };
    ASSERT_TRUE(WaitUntil([&] { return has("start style "); }, 60000)) << traces.size();
    const auto start = std::find_if(traces.begin(), traces.end(),
                                    [](const std::string& t) { return t.rfind("start style ", 0) == 0; });
    EXPECT_NE(start->find("pictures 3"), std::string::npos) << *start;
    const int style = std::atoi(start->c_str() + std::string("start style ").size());
    EXPECT_EQ(style, w.Settings().Project.SWFStyleById);
    const bool picture = style <= 3 || style == 5, thumbs = style != 5;
    EXPECT_TRUE(
        WaitUntil([&] { return (!picture || has("end 0 effect")) && (!thumbs || has("thumbs settled")); }, 30000))
        << theme << ": " << traces.size() << " reports, the last " << (traces.empty() ? "" : traces.back());
    Pause(500);
    const std::unique_ptr<TDibBitmap> shot = view.Snapshot();
    ASSERT_NE(shot, nullptr);
    const std::string file = ScreenshotFolder() + "/theme-" + theme + ".png";
    EXPECT_TRUE(SaveBitmapPng(shot.get(), file, 0, false)) << file;
    const TScreenCount count = CountScreen(*shot);
    EXPECT_TRUE(ShowsSomething(*shot)) << theme << " looks blank: " << count.Colours << " colours, " << count.Off * 100
                                       << "% off the background";

    // The title reads on the stage: its colour stands out, and its box on the screen holds glyphs
    // that do.
    const TIniProject& project = w.Settings().Project;
    TFontSpec titleFont;
    TextToFont(project.TitleFontAttr, titleFont);
    EXPECT_GE(ContrastRatio(titleFont.Color, project.ColorStage), kReadableContrast)
        << theme << ": title " << ColorToHex(titleFont.Color) << " on " << ColorToHex(project.ColorStage);
    const TFlashFrame& built = w.Publish().FlashFrame1();
    const TGalleryLayout& layout = built.Layout;
    if (project.FlashTitleOn && layout.TitleWd > 0 && layout.Width > 0 && layout.Height > 0) {
        // The stage as the emulator shows it: centred, at 100% or fitted into the view.
        const bool noScale = built.FlashHeader.NoScaled && !built.IsTemplate;
        const double scale =
            noScale ? 1.0 : std::min(double(shot->Width()) / layout.Width, double(shot->Height()) / layout.Height);
        const double ox = (shot->Width() - layout.Width * scale) / 2, oy = (shot->Height() - layout.Height * scale) / 2;
        const int left = int(ox + layout.TitleX * scale), top = int(oy + (layout.TitleY - 3) * scale);
        const int right = int(ox + (layout.TitleX + layout.TitleWd) * scale);
        const int bottom = int(oy + (layout.TitleY - 3 + layout.TitleHt) * scale);
        int readable = 0;
        for (int y = std::max(0, top); y < std::min(shot->Height(), bottom); ++y)
            for (int x = std::max(0, left); x < std::min(shot->Width(), right); ++x)
                if (ContrastRatio(TColor(shot->PixelColor(x, y)), project.ColorStage) >= kReadableContrast) ++readable;
        EXPECT_GE(readable, 20) << theme << ": the title box (" << left << "," << top << ")-(" << right << "," << bottom
                                << ") shows no readable title";
    }
    // And the window closes when asked to.
    TXInput().Close(w.winId());
    EXPECT_TRUE(WaitUntil([&] { return !w.isVisible(); }, 120000))
        << "start timer " << w.StartTimer()->Enabled() << ", list threads "
        << w.Photos().FolderList().ThreadsRunning(true);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TThemeRoad);
INSTANTIATE_TEST_SUITE_P(SystemThemes, TThemeRoad, ::testing::ValuesIn(SystemThemeNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
