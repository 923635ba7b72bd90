// The theme maker window makes a user theme from a small project, its snapshot
// taken from the movie playing in the browser view; the regeneration window
// rewrites the themes' settings.
#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "app/MyDebug.h"
#include "app/TovTheme.h"
#include "app/core/FlashParams.h"
#include "app/core/TovSettings.h"
#include "base/core/Messages.h"
#include "gallery/tests/GalleryFixtures.h"
#include "platform/vcl/tests/xvfb/RealX.h"
#include "imaging/core/DibBitmap.h"
#include "imaging/core/PictureLoader.h"
#include "pictureview/qt/NeoPBase.h"
#include "platform/web/WebView.h"

namespace fs = std::filesystem;

namespace {

// The windows' class library, for every test of the program.
class TVclEnvironment : public ::testing::Environment {
public:
    // GoogleTest calls this once, after main has started and before the first test. The
    // application is made here and not in a constructor, because the environment object itself is
    // built during static initialisation, before main.
    void SetUp() override { FVcl = std::make_unique<TApplication>(); }
    void TearDown() override { FVcl.reset(); }

private:
    std::unique_ptr<TApplication> FVcl;
};
// GoogleTest takes ownership of the environment and deletes it, so the plain new needs no matching
// delete. Initialising this constant is what registers it in time for the test run.
const auto* const VclEnvironment = ::testing::AddGlobalTestEnvironment(new TVclEnvironment);

// The screenshots of these windows, in a folder of their own.
std::string ShotFolder() {
    // Ends in a slash because callers append the bare file name.
    const std::string dir = realx::ScreenshotFolder() + "/theme-windows/";
    fs::create_directories(dir);
    return dir;
}

// What the screen shows of the window (the menu bar included).
void SaveShot(QWidget& w, const std::string& name) {
    EXPECT_TRUE(realx::ShotOf(w).save(QString::fromStdString(ShotFolder() + name)));
}

// A small project on disk with three pictures and empty theme folders. Source() hands out plain
// pointers into this object, so each test declares the fixture before its form, and the form is
// destroyed first.
struct TProjectFixture {
    TGalleryTemp Tmp{"themewindows"};
    TTovFolders Folders;
    TMessageTable Table;
    std::unique_ptr<TTovSettings> Settings;
    std::unique_ptr<TPIOTBL> List;
    TFlashFrame MainBuilder;
    std::string ProgThemes, UserThemes;
    TProjectFixture() {
        Folders = TTovFolders::Below(Tmp.Path + "prog", Tmp.Path + "config", Tmp.Path + "data", Tmp.Path + "docs",
                                     Tmp.Path + "desk");
        // The folders are created on disk before the settings are built from them.
        Folders.Create();
        Settings = std::make_unique<TTovSettings>(Folders, Table);
        const std::string pics = Tmp.Path + "pics/";
        fs::create_directories(pics);
        const std::vector<std::string> names{"a.jpg", "b.jpg", "c.jpg"};
        for (size_t i = 0; i < names.size(); ++i) WriteTestJpeg(pics + names[i], 480, 360, static_cast<int>(i));
        List = MakePictureList(pics, names);
        ProgThemes = Tmp.Path + "Theme/";
        UserThemes = Tmp.Path + "UserTheme/";
        fs::create_directories(ProgThemes);
        fs::create_directories(UserThemes);
        std::ofstream(ProgThemes + "blank.html") << "<html><body style=\"background:#fff\"></body></html>";
        MainBuilder.ActionScript = {"stop();"};
    }
    // The maker's view of the project "Holiday".
    TThemeSource Source() {
        // Settings and List stay owned by the fixture; the source just points at them. The
        // callbacks are left empty for each test to set as it needs.
        TThemeSource src;
        src.Settings = Settings.get();
        src.MainBuilder = &MainBuilder;
        src.ProjectList = List.get();
        src.ListName = "Holiday";
        src.ProgramThemeDir = ProgThemes;
        src.UserThemeDir = UserThemes;
        return src;
    }
};

// The colour at the middle of what a control shows, and of a picture.
TColor MiddleShown(QWidget* w) {
    // The middle is taken from the grabbed image's own size, not the widget's, so it still holds
    // when the screen scales pixels. QRgb and TColor order their channels differently, hence the
    // rebuilding from single channels.
    const QImage img = w->grab().toImage();
    const QRgb c = img.pixel(img.width() / 2, img.height() / 2);
    return RGBToColor(qRed(c), qGreen(c), qBlue(c));
}
TColor MiddleOf(const TDibBitmap& b) { return static_cast<TColor>(b.PixelColor(b.Width() / 2, b.Height() / 2)); }
// Compares channel by channel, since scaling and JPEG coding shift colours a little. With by = 40,
// red 100 matches 140 but not 141, and one channel too far off fails the whole colour.
bool Near(TColor a, TColor b, int by) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= by && std::abs(GetGValue(a) - GetGValue(b)) <= by &&
        std::abs(GetBValue(a) - GetBValue(b)) <= by;
}

}  // namespace

// Follows one theme from prepared form to listed files: the click runs the photo pass, the timer
// then takes the snapshot, and AddThemeToList reports the end.
TEST(ThemeWindows, MakerMakesAUserThemeWithItsSnapshot) {
    TProjectFixture p;
    std::vector<std::string> added, said;
    TThemeSource src = p.Source();
    // One program theme and two user themes, so that the name list checked below shows which are
    // offered and in what order.
    src.ThemeList = {p.ProgThemes + "White_ThumbPhoto.jpg", p.UserThemes + "Old.jpg", p.UserThemes + "Older.jpg"};
    // Stands in for the main window, which fills the movie's parameters from the project. ImgNum
    // must agree with the three pictures of the fixture.
    src.SetFlashParams = [&p](TFlashFrame& f) {
        TMovieFormValues form;
        form.CacheFolder = p.Tmp.Path + "cache/";
        form.ImgNum = 3;
        SetFlashParams(p.Settings->Tov, p.Settings->Project, form, f);
    };
    src.Say = [&](const std::string& t) { said.push_back(t); };
    src.Ask = [](const std::string&) { return true; };

    TTovTheme form(nullptr);
    // The project not saved yet: its first picture stands for the cover.
    src.ListFile = p.Tmp.Path + "no-such-list.jpe";
    // ListFile names a file that doesn't exist, which leaves this picture as the one the form
    // shows at first.
    src.FirstPicture = p.Tmp.Path + "pics/a.jpg";
    bool snapshotShown = false;
    TColor snapshotMiddle = 0;
    // Set after the form exists, since it captures the form, and before PrepareTheme is given the
    // source. What the form shows is recorded inside the call, at the moment of listing, because
    // it may be gone once the wait below returns.
    src.AddThemeToList = [&](const std::string& jpg) {
        added.push_back(jpg);
        snapshotShown = form.NeoPBase1->isVisible() && !form.WWWSample->isVisible();
        snapshotMiddle = MiddleShown(form.NeoPBase1->Widget());
        SaveShot(form, "maker-snapshot-taken.png");
    };
    form.PrepareTheme(src);
    form.Show();
    // Grabs and screenshots need a window that is really on the screen, so nothing is sampled
    // before this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.NeoPBase1->isVisible());
    EXPECT_EQ(form.NeoPBase1->FileName(), src.FirstPicture);
    {
        std::unique_ptr<TDibBitmap> cover = LoadPictureFileBitmap(src.FirstPicture);
        ASSERT_NE(cover, nullptr);
        EXPECT_TRUE(Near(MiddleShown(form.NeoPBase1->Widget()), MiddleOf(*cover), 40));
    }
    // Each photo of the pass is shown as it is made.
    std::vector<bool> photoShown;
    // The form's own handler is kept and called first by the wrapper; without that call the photo
    // would not be put on view and the colour check would have nothing to compare.
    const auto formResize = form.Maker.FlashCompo1.OnResizeImage;
    form.Maker.FlashCompo1.OnResizeImage = [&](TFlashFrame* f, int ct, int total, const TDibBitmap* photo,
                                               const TDibBitmap* thumb, bool& stop) {
        formResize(f, ct, total, photo, thumb, stop);
        // A failed ASSERT in a lambda leaves just the lambda. The entry is then missing from
        // photoShown, so the comparison after the pass fails as well.
        ASSERT_NE(photo, nullptr);
        photoShown.push_back(form.NeoPBase1->isVisible() &&
                             Near(MiddleShown(form.NeoPBase1->Widget()), MiddleOf(*photo), 24));
        if (ct == 2) SaveShot(form, "maker-during-pass.png");
    };
    // The project's name comes first, then the user themes in reverse order of the list; the
    // program's White_ThumbPhoto is not offered.
    EXPECT_EQ(form.EdCombo->Items().ToVector(), (std::vector<std::string>{"Holiday", "Older", "Old"}));
    EXPECT_EQ(form.EdTheme->Text(), "Holiday");
    EXPECT_FALSE(form.BtSystem->isVisible());
    form.EdDescription->SetText("Summer by the sea");
    // Leaves a gap between the end of the pass and the snapshot, in which the second click falls.
    form.SnapTimer->SetInterval(700);
    SaveShot(form, "maker-prepared.png");

    // The pass runs inside this click, so by the time it returns the photos are done and the
    // snapshot is pending.
    QTest::mouseClick(form.BtUser, Qt::LeftButton);
    // A second click while the snapshot is pending starts nothing.
    QTest::mouseClick(form.BtUser, Qt::LeftButton);
    // Waiting keeps the event loop turning, which the snapshot timer needs in order to fire.
    ASSERT_TRUE(realx::WaitUntil([&] { return !added.empty(); }, 30000)) << form.Maker.FlashCompo1.ErrorText;
    // Exactly one entry also proves that the second click did not make a second theme.
    EXPECT_EQ(added, std::vector<std::string>{p.UserThemes + "Holiday.jpg"});
    EXPECT_EQ(photoShown, (std::vector<bool>{true, true, true}));
    // The snapshot taken is what the view shows.
    EXPECT_TRUE(snapshotShown);
    {
        // The saved picture is compared with the colour that was on view when the theme was
        // listed, which ties the file to what the user saw.
        std::unique_ptr<TDibBitmap> saved = LoadPictureFileBitmap(p.UserThemes + "Holiday.jpg");
        ASSERT_NE(saved, nullptr);
        EXPECT_TRUE(Near(snapshotMiddle, MiddleOf(*saved), 40))
            << std::hex << snapshotMiddle << " " << MiddleOf(*saved);
    }
    for (const char* ext : {".swf", ".pref", ".jpg", ".html"})
        EXPECT_TRUE(fs::is_regular_file(p.UserThemes + "Holiday" + ext)) << ext;
    int w = 0, h = 0;
    ASSERT_TRUE(PictureSize(p.UserThemes + "Holiday.jpg", w, h));
    // The settings give upper bounds, so a smaller picture passes too.
    EXPECT_LE(w, p.Settings->Tov.ThemeImgWd);
    EXPECT_LE(h, p.Settings->Tov.ThemeImgHt);
    // Copied out of the temporary folder to be looked at. Without overwrite_existing the copy
    // would throw when an earlier run had left its file there.
    fs::copy_file(p.UserThemes + "Holiday.jpg", ShotFolder() + "maker-snapshot.jpg",
                  fs::copy_options::overwrite_existing);
    EXPECT_FALSE(fs::exists(p.UserThemes + "Holiday_1.swf"));
    EXPECT_FALSE(said.empty());
}

// Cancels the same form twice: first in the middle of the photo pass, then after it, while the
// snapshot is still awaited.
TEST(ThemeWindows, CancelKeepsTheFormWhileThePassRunsThenLeavesNoThemeAndNoFailure) {
    TProjectFixture p;
    TThemeSource src = p.Source();
    std::vector<std::string> said;
    src.Say = [&](const std::string& t) { said.push_back(t); };
    TTovTheme form(nullptr);
    form.PrepareTheme(src);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    bool closedWhileBusy = false;
    int resized = 0;
    // Replaces the form's handler outright. Cancel is clicked from within the pass, with
    // BtUserClick still on the stack, so the form must not hide until that call has unwound.
    form.Maker.FlashCompo1.OnResizeImage = [&](TFlashFrame*, int, int, const TDibBitmap*, const TDibBitmap*, bool&) {
        if (++resized == 1) {
            QTest::mouseClick(form.BtCancel, Qt::LeftButton);
            closedWhileBusy = !form.isVisible();
        }
    };
    // Returns when the pass has ended, so the checks below need no waiting.
    form.BtUserClick(form.BtUser);
    EXPECT_FALSE(closedWhileBusy);
    // Cancel stops the pass at the picture it is on.
    EXPECT_EQ(resized, 1);
    EXPECT_TRUE(said.empty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.SnapTimer->Enabled());
    for (const char* ext : {".swf", ".pref", ".jpg", ".html"})
        EXPECT_FALSE(fs::exists(p.UserThemes + "Holiday" + ext)) << ext;

    // Cancelled while the snapshot is awaited: the movie made goes too.
    form.Maker.FlashCompo1.OnResizeImage = nullptr;
    // The form is prepared and shown again after its cancel, which also checks that nothing of the
    // first run hinders a second.
    form.PrepareTheme(src);
    form.Show();
    form.BtUserClick(form.BtUser);
    // The movie is already on disk when the click returns. Asserting it here gives the later check
    // meaning: the files are gone because Cancel removed them, not because they were never made.
    ASSERT_TRUE(fs::exists(p.UserThemes + "Holiday.swf")) << form.Maker.FlashCompo1.ErrorText;
    ASSERT_TRUE(form.SnapTimer->Enabled());
    QTest::mouseClick(form.BtCancel, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.SnapTimer->Enabled());
    EXPECT_TRUE(said.empty());
    for (const char* ext : {".swf", ".pref", ".jpg", ".html"})
        EXPECT_FALSE(fs::exists(p.UserThemes + "Holiday" + ext)) << ext;
}

// The theme is made whole without its picture, and listed.
TEST(ThemeWindows, ASnapshotThatCannotBeSavedKeepsTheThemeAndListsIt) {
    TProjectFixture p;
    TThemeSource src = p.Source();
    std::vector<std::string> said, added;
    src.Say = [&](const std::string& t) { said.push_back(t); };
    src.AddThemeToList = [&](const std::string& jpg) { added.push_back(jpg); };
    TTovTheme form(nullptr);
    form.PrepareTheme(src);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.SnapTimer->SetInterval(50);
    // An empty pointer plays the part of a snapshot that failed. It is set after PrepareTheme so
    // that it replaces whatever handler is there by then.
    form.Maker.OnSnapshot = [] { return std::unique_ptr<TDibBitmap>(); };
    form.BtUserClick(form.BtUser);
    ASSERT_TRUE(realx::WaitUntil([&] { return !said.empty(); }, 20000)) << form.Maker.FlashCompo1.ErrorText;
    // Comparing the whole list shows that the success message was the one thing said, with no word
    // of the missing picture.
    EXPECT_EQ(said, std::vector<std::string>{GetMessageText(msgThemeAdded)});
    EXPECT_EQ(added.size(), 1u);
    EXPECT_FALSE(form.isVisible());
    for (const char* ext : {".swf", ".pref"}) EXPECT_TRUE(fs::exists(p.UserThemes + "Holiday" + ext)) << ext;
}

TEST(ThemeWindows, RegenerationRewritesEveryThemesSettings) {
    TProjectFixture p;
    // The files hold a single letter, so the test depends on their names and not on a playable
    // movie. Each stream is a temporary that closes at once, so the files are complete before they
    // are listed.
    for (const char* n : {"Black_Blur", "White_ThumbPhoto"})
        for (const char* ext : {".swf", ".pref"}) std::ofstream(p.ProgThemes + n + ext) << "x";
    TMyDebug form(nullptr);
    TMyDebugHost host;
    host.DesktopDir = p.Tmp.Path + "desk/";
    host.SystemThemes = [&] { return ListFolderThemes(p.ProgThemes); };
    std::vector<int> selected;
    host.SelectTheme = [&](int i) { selected.push_back(i); };
    host.WritePref = [&](const std::string& movie) { return p.Settings->WritePrefFile(movie, pmTheme); };
    // The host is filled in completely before it is handed over.
    form.SetHost(host);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.MnMakeList->Click();
    EXPECT_EQ(form.LogLS1->Items().ToVector(), (std::vector<std::string>{"Black_Blur.swf", "White_ThumbPhoto.swf"}));
    // With this row checked the run writes the settings files and no movies, as the missing .swf
    // files below confirm.
    form.MnPrefOnly->Click();
    EXPECT_TRUE(form.MnPrefOnly->Checked());
    form.MnAutoTheme->Click();
    // The regeneration goes on after the click returns, so the test waits for it to stop. On a
    // timeout the message shows how far it came.
    ASSERT_TRUE(realx::WaitUntil([&] { return form.Regen.Stopped(); }, 30000))
        << form.Regen.Next() << " " << selected.size();
    // Each theme is selected once, by its index in the list.
    EXPECT_EQ(selected, (std::vector<int>{0, 1}));
    for (const char* n : {"Black_Blur", "White_ThumbPhoto"}) {
        EXPECT_TRUE(fs::is_regular_file(host.DesktopDir + "test/" + n + ".pref")) << n;
        EXPECT_FALSE(fs::exists(host.DesktopDir + "test/" + n + ".swf")) << n;
    }
    EXPECT_GT(form.Menu->Bar()->height(), 0);
    EXPECT_EQ(form.Menu->Bar()->actions().size(), 2);
    SaveShot(form, "regeneration.png");
}

TEST(ThemeWindows, AnExistingNameIsReplacedOnlyAfterYes) {
    TProjectFixture p;
    TThemeSource src = p.Source();
    // Holiday.jpg is in the list but not on disk, so here the question arises from the list alone.
    src.ThemeList = {p.UserThemes + "Holiday.jpg"};
    std::vector<std::string> asked;
    src.Ask = [&](const std::string& t) {
        asked.push_back(t);
        // The answer is no, which must leave the user's folder without a movie.
        return false;
    };
    TTovTheme form(nullptr);
    form.PrepareTheme(src);
    form.EdCombo->setEditText("Holiday");
    form.BtUserClick(form.BtUser);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(fs::exists(p.UserThemes + "Holiday.swf"));
    EXPECT_FALSE(form.Maker.Working());
    // A name that is only a folder or an extension makes nothing and asks
    // nothing.
    form.EdCombo->setEditText("");
    form.BtUserClick(form.BtUser);
    // The count is still the one from the named attempt, so the empty name raised no question.
    EXPECT_EQ(asked.size(), 1u);
}
