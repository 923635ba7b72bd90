// The main window offscreen: closing while work runs, paths that wait, folder deletion, the
// question window and the top bar's layout.
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/PickColor.h"
#include "app/TovAbout.h"
#include "app/TovListWindows.h"
#include "app/TovPublish.h"
#include "app/TovSmallForms.h"
#include "app/TovYN.h"
#include "app/tests/AppTestSupport.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/UserFolders.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "gallery/FlashFrame.h"
#include "picturelist/core/ListWorkers.h"
#include "picturelist/core/Placeholders.h"
#include "pictureview/qt/MacFrame.h"
#include "platform/vcl/Menus.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> args = {}) {
        FProgram = std::make_unique<TTovProgram>(std::move(args));
        ASSERT_TRUE(FProgram->Start());
        FScope.emplace(&FBoxes);
    }
    void TearDown() override {
        FScope.reset();
        FProgram.reset();
    }
    TNeoTov& W() { return *FProgram->MainWindow(); }
    TPListThumbs& Folders() { return dynamic_cast<TPListThumbs&>(W().Photos().FolderList()); }
    TPListThumbs& Project() { return dynamic_cast<TPListThumbs&>(W().Photos().ProjectList()); }
    // Opens the folder and waits for its scan and pre-read.
    void OpenAndWait(const std::string& folder) {
        ASSERT_TRUE(WaitForListIdle(W().Forms().MasterWindow()->List()));
        ASSERT_TRUE(WaitForListIdle(W().Forms().AlbumWindow()->List()));
        W().OpenPathList({folder});
        ASSERT_TRUE(WaitForListIdle(W().Photos().FolderList()));
    }

    std::unique_ptr<TTovProgram> FProgram;
    TRecordingMessageBoxes FBoxes;
    std::optional<TMessageBoxesScope> FScope;
};

TEST_F(MainWindowTest, StartsInOrderOnThePicturesPageAndOpensTheLastQualifyingArgument) {
    const std::string a = PictureFolder("a", 2), b = PictureFolder("b", 3);
    // A picture file first and a folder second: the folder (the last qualifying path) opens.
    Start({a + "/pic000.jpg", b, "/no/such/path"});
    EXPECT_EQ(W().CurrentFolder(), b + "/");
    EXPECT_EQ(W().StatusText(1), GetMessageText(32));
    // The scanned list names its folder there.
    ASSERT_TRUE(WaitForListIdle(W().Photos().FolderList()));
    EXPECT_EQ(W().Photos().FolderList().Count(), 3);
    EXPECT_EQ(W().CurrentPage(), pgPhoto);
    EXPECT_EQ(W().StatusText(1), b + "/");
    // The forms of the program's entry belong to the window; the theme maker waits for its first use.
    for (const char* form : {"CamView", "DragForm", "TovSaveAs", "TovSetFont", "TovYN", "TovShowPict"})
        EXPECT_NE(dynamic_cast<TForm*>(W().FindComponent(form)), nullptr) << form;
    EXPECT_EQ(W().FindComponent("TovTheme"), nullptr);
    EXPECT_EQ(W().Caption(), "Tovarel");
}

TEST_F(MainWindowTest, ClosingWhileTheListsThreadsRunIsRefusedAndRetried) {
    Start();
    W().Show();
    WaitForStartTimer(W());
    Folders().SimulatedThreads = true;
    W().Close();
    QApplication::processEvents();
    EXPECT_TRUE(W().isVisible());
    EXPECT_TRUE(W().CloseTimer()->Enabled());
    // Still running at the first retry: the window stays.
    Pause(1100);
    EXPECT_TRUE(W().isVisible());
    Folders().SimulatedThreads = false;
    EXPECT_TRUE(WaitUntil([&] { return !W().isVisible(); }, 120000));
    EXPECT_FALSE(W().CloseTimer()->Enabled());
}

TEST_F(MainWindowTest, ClosingDuringAReadAheadStopsItAndClosesWhenItHasEnded) {
    const std::string folder = PictureFolder("stop", 2);
    Start();
    W().Show();
    OpenAndWait(folder);
    WaitForStartTimer(W());
    ASSERT_TRUE(W().Photos().ReadAheadForSort(W().Photos().FolderList(), 2, 0, 0, false));
    TTovReadWindow& reading = *W().Photos().ReadAheadWindow();
    ASSERT_TRUE(WaitUntil([&] { return !reading.Visible(); }, 30000));
    // A close request that the pass pumps in: refused, and the pass is asked to stop.
    reading.Busy = true;
    W().Close();
    QApplication::processEvents();
    EXPECT_TRUE(W().isVisible());
    EXPECT_TRUE(reading.StopRequested);
    EXPECT_TRUE(W().CloseTimer()->Enabled());
    Pause(1100);
    EXPECT_TRUE(W().isVisible()) << "closed while the pass ran";
    // The pass has ended: the retry closes the window.
    reading.Busy = false;
    EXPECT_TRUE(WaitUntil([&] { return !W().isVisible(); }, 120000));
}

TEST_F(MainWindowTest, PathsWaitForTheThreadsAndForAPassThatPumpsEvents) {
    const std::string a = PictureFolder("a", 2), b = PictureFolder("b", 3);
    Start();
    // The start shows the last run's folder list (its head list), when there is one.
    const std::string shownAtStart = W().CurrentFolder();
    // While the scan runs the list waits and is opened when the threads end.
    Folders().SimulatedThreads = true;
    W().OpenPathList({a});
    EXPECT_TRUE(W().HasPendingPaths());
    EXPECT_EQ(W().CurrentFolder(), shownAtStart);
    EXPECT_NE(W().CurrentFolder(), a + "/");
    Folders().SimulatedThreads = false;
    // Only the folder list's own report of its ended threads counts.
    const WPARAM handle = static_cast<WPARAM>(W().Photos().FolderList().Control()->Handle());
    W().Perform(WM_USER + 19, handle + 1, 0);
    EXPECT_TRUE(W().HasPendingPaths());
    W().Perform(WM_USER + 19, handle, 0);
    EXPECT_FALSE(W().HasPendingPaths());
    EXPECT_EQ(W().CurrentFolder(), a + "/");
    ASSERT_TRUE(WaitForListIdle(W().Photos().FolderList()));
    EXPECT_EQ(W().Photos().FolderList().Count(), 2);

    // A request that arrives while an opening pumps events does not run inside it; it waits.
    QMetaObject::invokeMethod(
        qApp, [&] { W().OpenPathList({b}); }, Qt::QueuedConnection);
    W().OpenPathList({a});
    EXPECT_EQ(W().CurrentFolder(), a + "/");
    EXPECT_TRUE(W().HasPendingPaths());
    // The scan's end opens what waited.
    EXPECT_TRUE(WaitUntil([&] { return W().CurrentFolder() == b + "/"; }, 20000));
    ASSERT_TRUE(WaitForListIdle(W().Photos().FolderList()));
    EXPECT_FALSE(W().HasPendingPaths());
    EXPECT_EQ(W().Photos().FolderList().Count(), 3);
}

TEST_F(MainWindowTest, DeletingAFolderRefusesProtectedOnesAndReportsAFailedMove) {
    Start();
    const std::string parent = PictureFolder("del", 0);
    const std::string doomed = PictureFolder("del/old", 1);

    // The home, documents and pictures folders themselves are refused without a question.
    for (const std::string& folder : {HomeFolder(), GetPersonalFolder(), (Home() / "Pictures").string()}) {
        FBoxes.Shown.clear();
        W().Photos().DeleteFolder(folder);
        ASSERT_EQ(FBoxes.Shown.size(), 1u) << folder;
        EXPECT_FALSE(FBoxes.Shown[0].Confirmation);
        EXPECT_NE(FBoxes.Shown[0].Text.find("cannot be deleted"), std::string::npos) << folder;
        EXPECT_TRUE(fs::exists(folder));
    }

    // No, and nothing happens.
    FBoxes.Shown.clear();
    FBoxes.Answers = {false};
    W().Photos().DeleteFolder(doomed);
    EXPECT_TRUE(fs::exists(doomed));

    // A trash that cannot take the folder: one message naming it, the folder stays shown.
    const fs::path trash = Home() / "data" / "Trash";
    fs::remove_all(trash);
    std::ofstream(trash) << "not a folder";
    W().ShowFolder(doomed);
    FBoxes.Shown.clear();
    FBoxes.Answers = {true};
    W().Photos().DeleteFolder(doomed);
    ASSERT_EQ(FBoxes.Shown.size(), 2u);
    EXPECT_TRUE(FBoxes.Shown[0].Confirmation);
    EXPECT_FALSE(FBoxes.Shown[1].Confirmation);
    EXPECT_NE(FBoxes.Shown[1].Text.find(doomed), std::string::npos);
    EXPECT_NE(FBoxes.Shown[1].Text.find("trash"), std::string::npos);
    EXPECT_TRUE(fs::exists(doomed));
    EXPECT_EQ(W().CurrentFolder(), doomed + "/");

    // With a working trash the folder goes and its parent is shown.
    fs::remove(trash);
    FBoxes.Shown.clear();
    FBoxes.Answers = {true};
    W().Photos().DeleteFolder(doomed);
    EXPECT_EQ(FBoxes.Shown.size(), 1u);
    EXPECT_FALSE(fs::exists(doomed));
    EXPECT_EQ(W().CurrentFolder(), parent + "/");
}

TEST_F(MainWindowTest, ClearingTheCacheAtExitStaysInsideTheDataFolder) {
    Start();
    const fs::path cache = W().Photos().ProjectList().CacheRoot();
    fs::create_directories(cache / "12");
    std::ofstream(cache / "12" / "1.jpe") << "x";
    W().Settings().Tov.FClearCache = true;
    FProgram.reset();
    EXPECT_TRUE(fs::exists(cache));
    EXPECT_TRUE(fs::is_empty(cache));
}

TEST_F(MainWindowTest, TheQuestionWindowKnowsTwoQuestionsAndKeepsTheirHideFlag) {
    Start();
    TTovYN& yn = *W().Forms().QuestionForm();
    EXPECT_FALSE(yn.Ask(&W(), 7, ""));
    EXPECT_EQ(yn.Slot(), -1);
    ASSERT_TRUE(yn.Ask(&W(), 104, ""));
    EXPECT_EQ(yn.Slot(), 1);
    yn.HideLater()->SetChecked(true);
    yn.BtYesClick(nullptr);
    EXPECT_TRUE(yn.Answer());
    EXPECT_EQ(W().Settings().Form.MsgNo1, 1);
    EXPECT_FALSE(yn.Ask(&W(), 104, ""));
    EXPECT_TRUE(yn.Ask(&W(), 92, ""));
    EXPECT_FALSE(yn.Answer());
    // Its picture: a white question mark on a blue disc.
    const QImage picture = yn.Picture()->Widget()->grab().toImage();
    int blue = 0, white = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            blue += c.blue() > 150 && c.red() < 100;
            white += c.red() > 240 && c.green() > 240 && c.blue() > 240;
        }
    EXPECT_GT(blue, 300);
    EXPECT_GT(white, 50);
}

TEST_F(MainWindowTest, TheAboutBoxShowsTheProgramIconAndTheColourDialogsHelpOpensItsPage) {
    Start();
    int iconPixels = -1;
    std::string caption;
    W().Hooks.ShowModalForm = [&](TForm& form) {
        auto* about = dynamic_cast<TTovAbout*>(&form);
        ASSERT_NE(about, nullptr);
        caption = about->Caption();
        const QImage icon = about->MtTovIcon->Widget()->grab().toImage();
        iconPixels = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                const QColor c = icon.pixelColor(x, y);
                iconPixels += std::abs(c.red() - 45) + std::abs(c.green() - 42) + std::abs(c.blue() - 79) < 40;
            }
    };
    W().ShowAboutBox();
    EXPECT_EQ(caption, UILanguage() == 0 ? "Tovarel について" : "About Tovarel");
    EXPECT_GT(iconPixels, 400);  // the program's mark fills most of its 48 x 48

    W().Hooks.ShellOpen = [](const std::string&) { return true; };
    TPickColor& dialog = W().Forms().ColourFromPicture().Dialog();
    W().Hooks.ShellRequests.clear();
    dialog.MnHelp->Click();
    EXPECT_EQ(W().Hooks.ShellRequests,
              (std::vector<std::string>{W().Settings().Folders.HelpFolder + "jump/gopickcolor.html"}));
    EXPECT_TRUE(fs::is_regular_file(fs::path(TOVAREL_SOURCE_DIR) / "resources/help/jump/gopickcolor.html"));
}

TEST_F(MainWindowTest, TheTopBarCentresTheStepButtons) {
    Start();
    W().SetBounds(0, 0, 1057, 600);
    QApplication::processEvents();
    auto left = [&](const char* name) { return dynamic_cast<TControl*>(W().FindComponent(name))->Left(); };
    ASSERT_EQ(dynamic_cast<TControl*>(W().FindComponent("TopPnl"))->Width(), 1057);
    EXPECT_EQ(left("LBtPhoto"), 259);
    EXPECT_EQ(left("LBtTheme"), 448);
    EXPECT_EQ(left("LBtPublish"), 637);
    EXPECT_EQ(left("MtSkima0"), 425);
    EXPECT_EQ(left("MtSkima1"), 614);
}

// How many pixels of the picture show at (x, y) of the image, colours within a few steps.
int PixelsShown(const QImage& image, int x, int y, const TDibBitmap& picture) {
    int same = 0;
    for (int py = 0; py < picture.Height(); ++py)
        for (int px = 0; px < picture.Width(); ++px) {
            const QColor c = image.pixelColor(x + px, y + py);
            const uint32_t p = picture.PixelColor(px, py);
            same += std::abs(c.red() - int(p & 0xFF)) + std::abs(c.green() - int(p >> 8 & 0xFF)) +
                    std::abs(c.blue() - int(p >> 16 & 0xFF)) <
                12;
        }
    return same;
}

TEST_F(MainWindowTest, TheWindowsPicturesShowWhereTheyBelong) {
    Start();
    W().Show();
    ASSERT_TRUE(W().TovIcon && W().AlbumFlash && W().IconSmaller && W().IconLarger);
    EXPECT_EQ(W().TovIcon->Width(), 48);
    // The program's mark: the window's icon and, through its copy, the reading window's idle picture.
    EXPECT_FALSE(W().windowIcon().isNull());
    ASSERT_NE(W().IconScan(), nullptr);
    EXPECT_EQ(W().IconScan()->PixelColor(24, 8), W().TovIcon->PixelColor(24, 8));
    const QImage idle = W().Forms().PreReadWindow()->MacFrame1->Widget()->grab().toImage();
    int stage = 0;
    for (int y = 0; y < idle.height(); ++y)
        for (int x = 0; x < idle.width(); ++x) {
            const QColor c = idle.pixelColor(x, y);
            stage += std::abs(c.red() - 45) + std::abs(c.green() - 42) + std::abs(c.blue() - 79) < 40;
        }
    EXPECT_GT(stage, 400);
    // The three size sliders end in the two icons.
    W().SetPage(pgTheme);
    QApplication::processEvents();
    for (const char* name : {"LMacThumbSize", "LPhotoLSSize", "LThemeSize"}) {
        auto* slider = dynamic_cast<TControl*>(W().FindComponent(name));
        ASSERT_NE(slider, nullptr) << name;
        const QImage shot = slider->Widget()->grab().toImage();
        const int h = shot.height();
        EXPECT_GE(PixelsShown(shot, 0, (h - 12) / 2, *W().IconSmaller), 12 * 12 * 9 / 10) << name;
        EXPECT_GE(PixelsShown(shot, shot.width() - 16, (h - 16) / 2, *W().IconLarger), 16 * 16 * 9 / 10) << name;
    }
    // The lists' album covers are cut from the album picture: the label band of each kind at the top.
    const TRscBmp& placeholders = Placeholders();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(placeholders.AlbumTemplates[size_t(i)]) << i;
        EXPECT_EQ(placeholders.AlbumTemplates[size_t(i)]->PixelColor(40, 20),
                  W().AlbumFlash->PixelColor(40, 43 * i + 18))
            << i;
        EXPECT_EQ(placeholders.AlbumTemplates[size_t(i)]->PixelColor(5, 100), W().AlbumFlash->PixelColor(5, 100)) << i;
    }
}

TEST_F(MainWindowTest, TheFolderListIsPreReadAfterItsScanAndTheWindowGoesWhenItEnds) {
    const std::string folder = PictureFolder("pre", 6);
    Start();
    W().Show();
    OpenAndWait(folder);
    TMyPList& list = Folders().List();
    ASSERT_EQ(W().Photos().FolderList().Count(), 6);
    for (const auto& p : list.Doc().Table.Picts) {
        EXPECT_NE(p->Exif.Kind, pkJpegUnread) << p->FileName;
        EXPECT_NE(p->ShotDate, 0u) << p->FileName;
    }
    TTovReadWindow* window = W().Forms().PreReadWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(window->MacProgress1->PMax(), 6);
    // The read-ahead's caption carries the count; the window sits in the work area's corner.
    window->Prepare(6, &W());
    EXPECT_EQ(window->Caption(), "Read Image Information(6)");
    const TRect area = MonitorWorkAreaAt(W().ClientToScreen({W().Width() / 2, W().Height() / 2}));
    EXPECT_EQ(window->BoundsRect().Right, area.Right);
    EXPECT_EQ(window->BoundsRect().Bottom, area.Bottom);
    window->Show();
    bool stop = true;
    window->ReadStep(Folders().List(), 3, stop);
    EXPECT_FALSE(stop);
    EXPECT_EQ(window->MacProgress1->Position(), 3);
    EXPECT_TRUE(window->grab().save(QString::fromStdString(ScreenshotFolder() + "/tovarel-preread.png")));
    window->Hide();
    // The sort and calendar icons come back when the threads have ended.
    EXPECT_TRUE(dynamic_cast<TControl*>(W().FindComponent("MtSortPop"))->Enabled());
    EXPECT_TRUE(dynamic_cast<TControl*>(W().FindComponent("MtCalendarOn"))->Enabled());
}

TEST_F(MainWindowTest, TheFolderListsPreReadWaitsWhileTheMovieIsMadeAndGoesOnAfter) {
    const std::string folder = PictureFolder("prebuild", 24);
    Start();
    W().Show();
    OpenAndWait(folder);
    WaitForStartTimer(W());
    W().Photos().BtAddAllClick(nullptr);
    ASSERT_EQ(W().Photos().ProjectList().PictureCount(), 24);
    W().SetPage(pgPublish);
    const std::string out = (Home() / "prebuild-out").string() + "/";
    fs::create_directories(out);
    W().findChild<QLineEdit*>("EdOutFolder")->setText(QString::fromStdString(out));
    W().findChild<QLineEdit*>("EdSWFFile")->setText("Pre.swf");

    // A slow pre-read of the folder list, started again, runs beside the movie's request.
    TListWorkers& workers = Folders().List().Workers();
    auto preRead = workers.OnPreRead;
    int calls = 0, duringBuild = 0;
    workers.OnPreRead = [&](void* sender, int id, bool& end) {
        ++calls;
        if (W().Publish().PublishForm() && W().Publish().PublishForm()->isVisible()) ++duringBuild;
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        preRead(sender, id, end);
    };
    ASSERT_TRUE(workers.StartPreRead());
    ASSERT_TRUE(WaitUntil([&] { return calls >= 2; }, 30000));
    W().Publish().BtFlashClick(nullptr);
    ASSERT_NE(W().Publish().PublishForm(), nullptr);
    EXPECT_FALSE(W().Publish().PublishForm()->Failed) << W().Publish().FlashFrame1().ErrorText;
    EXPECT_TRUE(fs::is_regular_file(out + "Pre.swf"));
    // A step already on its way may arrive; no further one while the window shows.
    EXPECT_LE(duringBuild, 1);
    const int afterBuild = calls;
    EXPECT_LT(afterBuild, 24) << "the pre-read ended before the movie was made";
    // Resumed: the pre-read goes on to the end of the list.
    ASSERT_TRUE(WaitForListIdle(W().Photos().FolderList()));
    EXPECT_EQ(calls, 24);
    workers.OnPreRead = preRead;
}

TEST_F(MainWindowTest, SortingByDateKeysReadsAheadFirstAndNotWhileTheReadAheadIsUp) {
    const std::string folder = PictureFolder("ahead", 5);
    Start();
    W().Show();
    OpenAndWait(folder);
    TMyPList& list = Folders().List();
    auto forget = [&] {
        for (const auto& p : list.Doc().Table.Picts) p->Exif.Kind = pkJpegUnread;
    };
    // Name and "not sorted" need nothing; nothing is read.
    forget();
    W().Photos().ApplySort(W().Photos().FolderList(), 22, true);
    EXPECT_EQ(W().Photos().ReadAheadWindow(), nullptr);
    EXPECT_EQ(W().Photos().FolderList().SortKey(), 22);

    // Year: the read-ahead runs modally, then the sort is applied.
    W().Photos().ApplySort(W().Photos().FolderList(), 4, true);
    ASSERT_NE(W().Photos().ReadAheadWindow(), nullptr);
    EXPECT_FALSE(W().Photos().ReadAheadWindow()->Visible());
    for (const auto& p : list.Doc().Table.Picts) EXPECT_NE(p->Exif.Kind, pkJpegUnread) << p->FileName;
    EXPECT_EQ(W().Photos().FolderList().SortKey(), 4);
    EXPECT_TRUE(W().Photos().FolderList().SortGrouped());

    // While the read-ahead window is up the sort is not applied.
    forget();
    ASSERT_TRUE(W().Photos().ReadAheadForSort(W().Photos().FolderList(), 10, 10, 10, false));
    EXPECT_TRUE(W().Photos().ReadAheadWindow()->Visible());
    W().Photos().ApplySort(W().Photos().FolderList(), 1, true);
    EXPECT_EQ(W().Photos().FolderList().SortKey(), 4);
    EXPECT_TRUE(WaitUntil([&] { return !W().Photos().ReadAheadWindow()->Visible(); }, 30000));
    for (const auto& p : list.Doc().Table.Picts) EXPECT_NE(p->Exif.Kind, pkJpegUnread) << p->FileName;
}

TEST_F(MainWindowTest, SortingFillsTheJumpMenuWithTheGroups) {
    const std::string folder = PictureFolder("jump", 3);
    Start();
    OpenAndWait(folder);
    W().Photos().ApplySort(W().Photos().FolderList(), 5, true);
    TMenuItem& items = W().Photos().ThumbJumpMenu()->Items();
    ASSERT_EQ(items.Count(), 1);
    const std::string caption = items.Items(0)->Caption();
    EXPECT_NE(caption.find("jump"), std::string::npos) << caption;
    EXPECT_EQ(caption.substr(caption.size() - 4), " [3]") << caption;
    EXPECT_EQ(items.Items(0)->Tag, 0);
    // Ungrouped: no groups to jump to in the project list either.
    W().Photos().AddPathsToProject({folder + "/pic000.jpg"});
    W().Photos().ApplySort(W().Photos().ProjectList(), 5, true);
    ASSERT_EQ(W().Photos().PhotoJumpMenu()->Items().Count(), 1);
    EXPECT_EQ(W().Photos().PhotoJumpMenu()->Items().Items(0)->Caption().substr(
                  W().Photos().PhotoJumpMenu()->Items().Items(0)->Caption().size() - 4),
              " [1]");
}

TEST_F(MainWindowTest, DraggingFromTheFolderListOntoTheProjectListAddsAndFromTheProjectListNever) {
    const std::string folder = PictureFolder("drag", 4);
    Start();
    W().SetBounds(0, 0, 1000, 760);
    W().Show();
    OpenAndWait(folder);
    QApplication::processEvents();
    TMyPList& from = Folders().List();
    TMyPList& project = Project().List();
    const QPoint first = EntryCentre(from, 1);
    ASSERT_NE(first, QPoint(-1, -1));
    DragInList(from, first, project.Widget(), project.Widget()->rect().center());
    ASSERT_EQ(W().Photos().ProjectList().Count(), 1);
    EXPECT_EQ(project.Doc().Table.Picts[0]->FileName, "pic001.jpg");
    EXPECT_EQ(W().StatusText(1), GetMessageText(54));
    EXPECT_FALSE(W().Forms().DragWindow()->Visible());

    // The same picture again: already there.
    DragInList(from, EntryCentre(from, 1), project.Widget(), project.Widget()->rect().center());
    EXPECT_EQ(W().Photos().ProjectList().Count(), 1);
    EXPECT_EQ(W().StatusText(1), GetMessageText(55));

    // Released over the folder list itself: nothing is added.
    DragInList(from, EntryCentre(from, 2), from.Widget(), EntryCentre(from, 0));
    EXPECT_EQ(W().Photos().ProjectList().Count(), 1);

    // The project list's own drag adds nothing to it.
    QApplication::processEvents();
    const QPoint own = EntryCentre(project, 0);
    ASSERT_NE(own, QPoint(-1, -1));
    DragInList(project, own, project.Widget(), project.Widget()->rect().center() + QPoint(0, 40));
    EXPECT_EQ(W().Photos().ProjectList().Count(), 1);
}

TEST_F(MainWindowTest, TheMasterListFollowsTheFolderListsListSetsAndOpensThem) {
    const std::string a = PictureFolder("ma", 2), b = PictureFolder("mb", 3);
    Start();
    OpenAndWait(a);
    OpenAndWait(b);
    // Leaving a saved its list set; the master list shows an entry for it.
    TTovMaster& master = *W().Forms().MasterWindow();
    TMyPList& entries = master.Thumbs().List();
    int entryOfA = -1;
    for (size_t i = 0; i < entries.Doc().Table.Picts.size(); ++i)
        if (entries.Doc().Table.Picts[i]->EditText == a) entryOfA = static_cast<int>(i);
    ASSERT_GE(entryOfA, 0);
    EXPECT_GE(master.Remembered(), 0);
    // Choosing it opens that list set in the folder list.
    master.SelectEntry(entryOfA);
    ASSERT_TRUE(WaitForListIdle(W().Photos().FolderList()));
    EXPECT_EQ(W().Photos().FolderList().Count(), 2);
    EXPECT_EQ(master.Remembered(), entries.Doc().Table.Picts[size_t(entryOfA)]->Id);

    // Deleting the shown entry empties the folder list and removes the list-set file.
    const std::string file = entries.Data().GetAlbumFolder() + entries.Doc().Table.Picts[size_t(entryOfA)]->FileName;
    ASSERT_TRUE(fs::exists(file));
    entries.ClearSelection();
    entries.Doc().Table.Picts[size_t(entryOfA)]->Selected = 1;
    master.MnCutClick(nullptr);
    EXPECT_FALSE(fs::exists(file));
    for (const auto& p : entries.Doc().Table.Picts) EXPECT_NE(p->EditText, a);
    EXPECT_TRUE(FBoxes.Shown.empty());
}

TEST_F(MainWindowTest, DeletingTheOpenProjectInTheProjectWindowEmptiesTheProjectListFirst) {
    const std::string folder = PictureFolder("prj", 3);
    Start();
    OpenAndWait(folder);
    W().Photos().BtAddAllClick(nullptr);
    ASSERT_EQ(W().Photos().ProjectList().Count(), 3);
    W().Photos().ProjectList().SetListName("Trip");
    Project().SaveBeforeMaster();
    TTovAlbum& album = *W().Forms().AlbumWindow();
    TMyPList& entries = album.Thumbs().List();
    int trip = -1;
    for (size_t i = 0; i < entries.Doc().Table.Picts.size(); ++i)
        if (entries.Doc().Table.Picts[i]->FileName == "Trip.jpe") trip = static_cast<int>(i);
    ASSERT_GE(trip, 0);
    const std::string file = entries.Data().GetAlbumFolder() + "Trip.jpe";
    ASSERT_TRUE(fs::exists(file));

    // Choosing the entry opens it as the project; the status names it.
    album.SelectEntry(trip);
    EXPECT_EQ(W().Photos().ProjectList().Count(), 3);
    EXPECT_EQ(album.Status(), MessageTextWith(70, "Trip"));

    // No keeps everything.
    entries.ClearSelection();
    entries.Doc().Table.Picts[size_t(trip)]->Selected = 1;
    FBoxes.Answers = {false};
    album.MnCutClick(nullptr);
    ASSERT_EQ(FBoxes.Shown.size(), 1u);
    EXPECT_TRUE(FBoxes.Shown[0].Confirmation);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(W().Photos().ProjectList().Count(), 3);

    FBoxes.Answers = {true};
    album.MnCutClick(nullptr);
    EXPECT_FALSE(fs::exists(file));
    for (const auto& e : entries.Doc().Table.Picts) EXPECT_NE(e->FileName, "Trip.jpe");
    // The emptied project list takes the album's current entry, the other project, again.
    ASSERT_FALSE(entries.Doc().Table.Picts.empty());
    const std::string other = fs::path(entries.Doc().Table.Picts[0]->FileName).stem().string();
    EXPECT_EQ(W().Photos().ProjectList().ListName(), other);
    EXPECT_EQ(album.Status(), MessageTextWith(70, other));
    EXPECT_EQ(W().StatusText(0), MessageTextWith(70, other));
}

// A removed project entry takes its resized pictures from the project's cache, and nothing from
// a folder of the cache that is a link elsewhere.
TEST_F(MainWindowTest, RemovingAProjectEntryRemovesItsResizedPicturesOnlyInsideTheCache) {
    const std::string folder = PictureFolder("resized", 2);
    const std::string mine = PictureFolder("mine", 0);
    Start();
    OpenAndWait(folder);
    W().Photos().BtAddAllClick(nullptr);
    ASSERT_EQ(W().Photos().ProjectList().Count(), 2);
    W().Photos().ProjectList().SetListName("Trip");
    TMyPList& project = Project().List();
    const std::string cache = project.Data().GetListCacheFolder();
    ASSERT_FALSE(cache.empty());
    const std::string removed = project.Doc().Table.Picts[0]->FileName;
    const std::string name = std::to_string(project.Doc().Table.Picts[0]->Id) + ".jpg";
    fs::create_directories(cache + "thumb");
    std::ofstream(cache + "thumb/" + name) << "thumb";
    std::ofstream(mine + "/" + name) << "mine";
    fs::create_directory_symlink(mine, cache + "photo");

    project.SelectAll(false);
    project.Doc().Table.Picts[0]->Selected = 1;
    project.DeleteSelected();
    EXPECT_EQ(W().Photos().ProjectList().Count(), 1);
    EXPECT_FALSE(fs::exists(cache + "thumb/" + name));
    EXPECT_TRUE(fs::exists(mine + "/" + name));
    for (const auto& p : project.Doc().Table.Picts) EXPECT_NE(p->FileName, removed);
    EXPECT_TRUE(fs::exists(folder + "/" + removed)) << "the original stays";
}

TEST_F(MainWindowTest, ClearingTheMasterAlbumDeletesOnlyInsideTheDataFolder) {
    const std::string a = PictureFolder("ca", 2), b = PictureFolder("cb", 1);
    Start();
    OpenAndWait(a);
    OpenAndWait(b);
    TTovMaster& master = *W().Forms().MasterWindow();
    const std::string album = master.Thumbs().List().Data().GetAlbumFolder();
    ASSERT_TRUE(fs::is_directory(album));
    ASSERT_EQ(album.rfind(W().Settings().Folders.DataFolder, 0), 0u) << album;
    ASSERT_FALSE(fs::is_empty(album));
    std::ofstream(album + "stray.txt") << "x";
    master.ClearAlbum();
    // The album comes back empty: no list sets, nothing of the old contents.
    EXPECT_FALSE(fs::exists(album + "stray.txt"));
    for (const auto& e : fs::directory_iterator(album)) EXPECT_NE(e.path().extension(), ".jpe") << e.path();
    EXPECT_TRUE(master.Thumbs().List().Doc().Table.Picts.empty());
    EXPECT_TRUE(fs::exists(a + "/pic000.jpg"));
}

}  // namespace
