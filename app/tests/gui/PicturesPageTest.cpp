// The pictures page as the program builds it: the lists' skinned bars, the inactive look, the size
// sliders, the tool icons, the pop-ups and jump menus, question 74, several folders from the tree.
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/TovListWindows.h"
#include "app/TovSmallForms.h"
#include "base/core/Paths.h"
#include "app/tests/AppTestSupport.h"
#include "picturelist/qt/FolderTree.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MacSlider.h"
#include "controls/qt/MyScrollBar.h"
#include "picturelist/core/Placeholders.h"
#include "platform/vcl/Menus.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// The program started, its pictures page with folders of pictures: every list here is made, placed
// and skinned by the page itself.
class PicturesPageTest : public ::testing::Test {
protected:
    // The language goes into the settings before the program is made, so that the program starts
    // with it. The waits at the end let the lists of the master and album windows finish loading
    // before a test touches the page.
    void Start(int language = 0) {
        SetStoredLanguage(language);
        FRun = std::make_unique<TRunning>(std::vector<std::string>{});
        ASSERT_TRUE(FRun->started);
        // Both hooks answer true without doing anything, so a test that reveals or opens a file
        // starts no other program on the machine.
        W().Hooks.ShowInFileManager = [](const std::string&) { return true; };
        W().Hooks.ShellOpen = [](const std::string&) { return true; };
        ASSERT_TRUE(WaitForListIdle(W().Forms().MasterWindow()->List()));
        ASSERT_TRUE(WaitForListIdle(W().Forms().AlbumWindow()->List()));
    }
    // A test may have ended the program itself, so an empty FRun is allowed. Otherwise the start
    // timer has to be over before the window is destroyed.
    void TearDown() override {
        if (FRun) WaitForStartTimer(W());
        FRun.reset();
    }
    // This and the accessors below go through FRun, so they are valid only between Start and the
    // reset of FRun, and references taken from them end with that program.
    TNeoTov& W() { return FRun->window(); }
    TPhotoPage& Page() { return W().Photos(); }
    TPListThumbs& Folders() { return Page().FolderThumbs(); }
    TPListThumbs& Project() { return Page().ProjectThumbs(); }
    template <class T>
    T* Component(const char* name) {
        // A missing name and a component of another type both end as null here. The failure is
        // recorded with the name, but the test goes on, so a caller that wants to stop has to
        // check the pointer itself.
        auto* c = dynamic_cast<T*>(W().FindComponent(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // OpenPathList replaces what the folder list shows. The list loads in the background, so its
    // count and entries are read only after it has become idle.
    void Open(const std::string& folder) {
        SCOPED_TRACE(folder);
        W().OpenPathList({folder});
        ASSERT_TRUE(WaitForListIdle(Folders()));
        Pause(50);
    }
    // The folder list and the project list both hold more pictures than they show.
    void FillBothLists(const std::string& folder) {
        // The project list is filled through the handler of the page's own button, so the folder
        // list has to be loaded first.
        Open(folder);
        Page().BtAddAllClick(nullptr);
        ASSERT_TRUE(WaitForListIdle(Project()));
        for (TPListThumbs* l : {&Folders(), &Project()}) {
            // The layout is brought up to date before the bar is asked, as Max depends on it. A
            // Max of 0 would mean that everything fits and that there is nothing to scroll.
            l->List().ResizeNow();
            ASSERT_GT(l->List().ScrollBar()->Max(), 0) << l->List().Name() << " does not scroll";
        }
    }
    void Click(TControl* c) { FRun->Click(c->Widget()); }
    // The window as it is shown, with an open pop-up menu painted over it where it stands.
    QImage ShotWithMenu() {
        // A pop-up is a top-level widget of its own and is missing from the window's picture. It
        // is grabbed separately and drawn where its top left corner falls in window coordinates.
        QImage shot = FRun->Shot().convertToFormat(QImage::Format_RGB32);
        if (QWidget* menu = QApplication::activePopupWidget()) {
            QPainter p(&shot);
            p.drawImage(W().mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab().toImage());
        }
        return shot;
    }
    void Save(const QImage& shot, const std::string& name) {
        ASSERT_TRUE(realx::SaveShot(shot, QString::fromStdString(name + ".png"))) << name;
    }
    // Closing one pop-up can leave the one that opened it active, so the loop goes on until Qt
    // reports none.
    void CloseMenus() {
        while (QWidget* menu = QApplication::activePopupWidget()) menu->close();
        QApplication::processEvents();
    }
    // Right click at a point of the list, as a user opens its pop-up.
    void RightClick(TMyPList& list, QPoint at) {
        // sendEvent delivers the event before it returns and does not take ownership, so the event
        // can live on the stack. The list gets the point in its own coordinates and the screen
        // point beside it.
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, list.Widget()->mapToGlobal(at));
        QApplication::sendEvent(list.Widget(), &e);
        QApplication::processEvents();
    }

    // Held by pointer so that a test can end the program and start a second one in its place, as
    // the slider test does.
    std::unique_ptr<TRunning> FRun;
};

QRgb PixelOf(QWidget* w, QPoint at) { return w->grab().toImage().pixel(at); }

// The sum of the differences of the three channels, from 0 for equal colours to 765 between black
// and white. Alpha is left out.
int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// A TColor keeps red in its lowest byte and a QRgb keeps blue there, so the channels are taken
// apart and put together again before colours are compared.
QRgb SkinPixel(const TBmpScan& scan, int x, int y) {
    const TColor c = scan.Bitmap->PixelColor(x, y);
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The bars are judged by their pixels: the thumb and both arrows have to stand out from a row of
// bare track, which a bar painted in one colour would fail.
TEST_F(PicturesPageTest, BothListsBarsShowAThumbAndTheirArrowsTogetherAtTheFoot) {
    Start();
    FillBothLists(PictureFolder("bars", 40));
    for (TPListThumbs* l : {&Folders(), &Project()}) {
        TMyScrollBar& bar = *l->List().ScrollBar();
        SCOPED_TRACE(l->List().Name());
        EXPECT_NE(bar.Base().Skin(), nullptr);
        EXPECT_TRUE(bar.ArrowBind());
        // With the bar at half its range the thumb is away from both ends, which leaves bare track
        // to compare with.
        bar.SetPosition(bar.Max() / 2);
        QApplication::processEvents();
        const QImage image = bar.Widget()->grab().toImage();
        // Only the saved picture is widened, to make a narrow bar easier to look at. The checks
        // below read the unscaled image.
        Save(image.scaled(image.width() * 4, image.height()), "list_bar_" + l->List().Name());
        const int mid = image.width() / 2, length = image.height();
        // ThumbStart is counted from the end of the cap, so CapWidth is added to reach a row of
        // the image. A thumb starting at 100 and 40 long has its middle at 120 + CapWidth.
        const int thumb = bar.Base().ThumbStart() + bar.Base().ThumbLength() / 2 + TMyScrollBase::CapWidth;
        // A track row far from the thumb, the thumb's middle, and both arrows at the far end.
        const int track = thumb > length / 2 ? 4 : length - 60;
        // A bar without its skin is one grey strip.
        EXPECT_GT(Distance(image.pixel(mid, thumb), image.pixel(mid, track)), 12) << "no thumb";
        // Both arrows lie within the last 28 rows. The track row is either 4 from the top or 60
        // from the foot, so it does not fall on them.
        EXPECT_GT(Distance(image.pixel(mid, length - 10), image.pixel(mid, track)), 12) << "no second arrow";
        EXPECT_GT(Distance(image.pixel(mid, length - 28), image.pixel(mid, track)), 12) << "no first arrow";
    }
}

TEST_F(PicturesPageTest, ADeactivatedWindowShowsTheInactiveBandColour) {
    Start();
    Open(PictureFolder("bands", 4));
    Page().ApplySort(Folders(), 5, true);  // grouped by folder: one band
    TMyPList& list = Folders().List();
    list.ResizeNow();
    ASSERT_FALSE(list.Grid().Headers.empty());
    const TRect band = list.Grid().Headers[0].Band;
    // Band is relative to the grid, so the origin of GridRect is added to get a point in the
    // widget. The point lies near the left edge of the band at half its height.
    const QPoint at(list.Grid().GridRect.Left + band.Left + 7, list.Grid().GridRect.Top + (band.Top + band.Bottom) / 2);
    TRscBmp& skins = Placeholders();
    const QRgb gold = SkinPixel(skins.Gold, 3, skins.Gold.Bitmap->Height() / 2);
    const QRgb silver = SkinPixel(skins.Silver, 3, skins.Silver.Bitmap->Height() / 2);
    // The checks below ask which of the two skin colours is nearer, which says something only if
    // the two are clearly apart.
    ASSERT_GT(Distance(gold, silver), 30);
    // The pre-read window came and went: the window is made active again.
    W().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
    // The look follows the activation with a delay, so it is waited for before the pixel is read.
    // Reading at once could catch the band in its former colour.
    EXPECT_TRUE(WaitUntil([&] { return list.ActiveLook; }, 30000));
    const QRgb active = PixelOf(list.Widget(), at);
    EXPECT_LT(Distance(active, gold), Distance(active, silver));

    // Another window takes the activation: the band turns silver, the bars their inactive look.
    TForm other(nullptr);
    other.SetBounds(700, 500, 200, 120);
    ASSERT_TRUE(realx::ShowDrawn(other));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_TRUE(WaitUntil([&] { return !list.ActiveLook; }, 30000));
    const QRgb inactive = PixelOf(list.Widget(), at);
    EXPECT_LT(Distance(inactive, silver), Distance(inactive, gold));
    // The look belongs to the window, so the project list and the theme list have to follow too,
    // each together with its bar.
    for (TPListThumbs* l : {&Folders(), &Project(), &W().Themes().ThemeThumbs()}) {
        EXPECT_FALSE(l->List().ActiveLook) << l->List().Name();
        EXPECT_FALSE(l->List().ScrollBar()->ActiveLook()) << l->List().Name();
    }
    Save(FRun->Shot(), "pictures_page_inactive_jp");
    other.Close();
    W().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
    EXPECT_TRUE(WaitUntil([&] { return list.ActiveLook; }, 30000));
}

// Moving a slider has to reach three places: the list's ratio, the field in the settings and the
// width of the pictures in the grid. A second start then shows that the sizes were written out and
// read back.
TEST_F(PicturesPageTest, EachSizeSliderResizesItsListAndKeepsTheSizeInTheSettings) {
    Start();
    W().SetBounds(0, 0, 1280, 900);
    FillBothLists(PictureFolder("sizes", 30));
    // A copy, because the file is read after the program that owns the settings is gone.
    const std::string settingsFile = W().Settings().Folders.SettingsFile;
    struct {
        const char* slider;
        TPListThumbs* list;
        // A pointer to member lets one loop check a different settings field for every row of the
        // table.
        int32_t TTovFormSettings::*stored;
    } cases[] = {{"LMacThumbSize", &Folders(), &TTovFormSettings::ThumbSize},
                 {"LPhotoLSSize", &Project(), &TTovFormSettings::PhotoLSSize},
                 {"LThemeSize", &W().Themes().ThemeThumbs(), &TTovFormSettings::ThemeSize}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.slider);
        auto* slider = Component<TMacSlider>(c.slider);
        ASSERT_TRUE(slider);
        EXPECT_EQ(slider->Position(), c.list->ThumbRatio()) << "the list does not start at the slider's size";
        const TThumbGrid& grid = c.list->List().Grid();
        const int before = grid.PictWidth;
        // The target lies on the other side of the middle, so the position is sure to change: 70
        // goes to 10, and 50 goes to 90.
        const int target = slider->Position() > 50 ? 10 : 90;
        slider->SetPosition(target);
        EXPECT_EQ(c.list->ThumbRatio(), target);
        EXPECT_EQ(W().Settings().Form.*c.stored, target);
        // The ratio 0 to 100 becomes 40 to 100 per cent of the full picture width. With a ThumbWd
        // of 160, ratio 10 gives 46 per cent or 73 pixels, and ratio 90 gives 94 per cent or 150.
        // The tolerance of 3 leaves room for rounding in the layout.
        const int p = target * 60 / 100 + 40;
        EXPECT_NEAR(grid.PictWidth, p * grid.ThumbWd / 100, 3);
        EXPECT_NE(grid.PictWidth, before);
    }
    // Read now, as the sliders are destroyed with the window below.
    const int folders = Component<TMacSlider>("LMacThumbSize")->Position();
    const int project = Component<TMacSlider>("LPhotoLSSize")->Position();
    const int themes = Component<TMacSlider>("LThemeSize")->Position();
    Save(FRun->Shot(), "pictures_page_sliders_jp");
    // Closed and started again: the three sizes come back from the settings file.
    WaitForStartTimer(W());
    FRun.reset();
    // The file is compared after the program has ended, when the sizes have to be on disk.
    // IniValue gives text, hence the conversion.
    EXPECT_EQ(IniValue(settingsFile, "ThumbSize"), std::to_string(folders));
    EXPECT_EQ(IniValue(settingsFile, "PhotoLSSize"), std::to_string(project));
    EXPECT_EQ(IniValue(settingsFile, "ThemeSize"), std::to_string(themes));
    Start();
    EXPECT_EQ(Component<TMacSlider>("LMacThumbSize")->Position(), folders);
    EXPECT_EQ(Folders().ThumbRatio(), folders);
    EXPECT_EQ(Project().ThumbRatio(), project);
    EXPECT_EQ(W().Themes().ThemeThumbs().ThumbRatio(), themes);
}

TEST_F(PicturesPageTest, TheToolIconsGoUpAndThroughTheTreesHistoryAndRefresh) {
    const std::string a = PictureFolder("nav/a", 3), b = PictureFolder("nav/b", 2);
    const std::string empty = (Home() / "nav/empty").string();
    fs::create_directories(empty);
    Start();
    Open(a);
    Open(b);
    TMyShell& tree = *Page().FolderTree();
    // The history keeps the newest folder first, so b, opened last, stands at index 0 with a
    // behind it.
    ASSERT_GE(tree.History().size(), 2u);
    EXPECT_EQ(fs::path(tree.History()[0]), fs::path(b));
    // The trailing delimiter is cut off because fs::path takes "a/" and "a" for different paths.
    const auto shown = [&] { return fs::path(ExcludeTrailingPathDelimiter(W().CurrentFolder())); };
    // Older, newer, and the gap icons of the top bar go older too; none of it adds to the history.
    const size_t entries = tree.History().size();
    // MtPicNext leads to the older folder and MtPicPrev back to the newer one. MtSkima0 then goes
    // from b to a once more, which leaves a as the folder for the refresh below.
    Click(Component<TControl>("MtPicNext"));
    EXPECT_EQ(shown(), fs::path(a));
    Click(Component<TControl>("MtPicPrev"));
    EXPECT_EQ(shown(), fs::path(b));
    Click(Component<TControl>("MtSkima0"));
    EXPECT_EQ(shown(), fs::path(a));
    EXPECT_EQ(tree.History().size(), entries);
    // Moving through the history loads the list anew, so its count is read only after the wait.
    ASSERT_TRUE(WaitForListIdle(Folders()));
    EXPECT_EQ(Folders().Count(), 3);

    // A new picture in the folder: the refresh icon lists it.
    PictureFolder("nav/a", 4);
    // The folder on disk now holds four pictures while the list still shows three. The count is
    // checked straight after the click, so the refresh has to be complete when Click returns.
    Click(Component<TControl>("MtRefreshThumb"));
    EXPECT_EQ(Folders().Count(), 4);

    Click(Component<TControl>("MtUpper"));
    EXPECT_EQ(shown(), fs::path(Home() / "nav"));
    // An empty folder shows the hint; its picture goes up as well.
    Open(empty);
    auto* hint = Component<TControl>("SubMacThumb");
    auto* noThumb = Component<TControl>("MtNoThumb");
    ASSERT_TRUE(hint->Visible());
    Click(noThumb);
    EXPECT_EQ(shown(), fs::path(Home() / "nav"));
}

// The two icons are tried in turn, and each time the other list is checked as well, so an icon
// wired to the wrong list is noticed. The second click has to undo the first.
TEST_F(PicturesPageTest, TheSingleColumnIconsToggleTheirOwnList) {
    Start();
    FillBothLists(PictureFolder("columns", 24));
    struct {
        const char* icon;
        TPListThumbs* list;
        TPListThumbs* other;
    } cases[] = {{"MtSingleColumn", &Folders(), &Project()}, {"MacIconCheck1", &Project(), &Folders()}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.icon);
        auto* icon = Component<TMacIconCheck>(c.icon);
        ASSERT_TRUE(icon);
        Click(icon);
        EXPECT_TRUE(c.list->SingleColumn());
        EXPECT_TRUE(icon->Checked());
        EXPECT_FALSE(c.other->SingleColumn());
        EXPECT_EQ(c.list->List().Grid().Columns, 1);
        Click(icon);
        EXPECT_FALSE(c.list->SingleColumn());
        EXPECT_FALSE(icon->Checked());
    }
}

TEST_F(PicturesPageTest, TheListsPopUpsShowThePictureAndRevealTheFile) {
    const std::string folder = PictureFolder("popups", 6);
    Start();
    Open(folder);
    TMyPList& list = Folders().List();
    RightClick(list, EntryCentre(list, 2));
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    // The pop-up is compared with the menu that the page owns, as any other open pop-up would also
    // be non-null.
    EXPECT_EQ(menu, Page().FolderListMenu()->Items().SubMenu());
    // The right click made the entry under it the current one.
    EXPECT_EQ(list.CurrentIndex(), 2);
    CloseMenus();
    const std::string current = Folders().CurrentPath();

    // The entries are clicked as components, without opening the pop-up again. They work on the
    // list's current entry, which the right click above has set to index 2.
    Component<TMenuItem>("MnShowPict")->Click();
    ASSERT_NE(W().Forms().Viewer(), nullptr);
    EXPECT_EQ(W().Forms().Viewer()->FileName(), current);
    W().Forms().Viewer()->Hide();

    Component<TMenuItem>("MnPopShowThumbFile")->Click();
    ASSERT_FALSE(W().Hooks.ShellRequests.empty());
    // ShellRequests keeps the paths that were asked for, so the last one has to be the current
    // picture.
    EXPECT_EQ(W().Hooks.ShellRequests.back(), current);

    Page().AddPathsToProject({current});
    // The project holds one picture, made current here, because the entry of the project's menu
    // acts on the current one.
    Project().List().SetCurrent(0, false);
    fs::remove(current);
    // The file is deleted while its record stays in the project. An unchanged number of requests,
    // together with the message naming the path, shows that the missing file was noticed before
    // the file manager was asked.
    const size_t requests = W().Hooks.ShellRequests.size();
    Component<TMenuItem>("MnPopShowPhoto")->Click();
    EXPECT_EQ(W().Hooks.ShellRequests.size(), requests) << "a missing file went to the file manager";
    ASSERT_FALSE(FRun->boxes.Shown.empty());
    EXPECT_EQ(FRun->boxes.Shown.back().Text, MessageTextWith(85, current));

    // The hidden read-ahead entry starts the read-ahead window without waiting for it.
    auto* read = Component<TMenuItem>("MnRead");
    EXPECT_FALSE(read->Visible());
    read->Click();
    ASSERT_NE(Page().ReadAheadWindow(), nullptr);
}

TEST_F(PicturesPageTest, AGroupsBandOpensTheJumpMenuWhoseEntriesScrollToTheirGroup) {
    const std::string a = PictureFolder("jump/a", 30), b = PictureFolder("jump/b", 3);
    Start();
    Open(a);
    // AddFolder puts b beside a where Open would have replaced it. Grouped by folder, the list
    // then has two groups, and the jump menu has one entry for each of them.
    ASSERT_TRUE(Folders().AddFolder(b));
    Page().ApplySort(Folders(), 5, true);
    TMyPList& list = Folders().List();
    list.ResizeNow();
    TMenuItem& jump = Page().ThumbJumpMenu()->Items();
    ASSERT_EQ(jump.Count(), 2);
    ASSERT_FALSE(list.Grid().Headers.empty());
    const TRect band = list.Grid().Headers[0].Band;
    // The same right click that opens the picture menu over an entry opens the jump menu over a
    // band, so the point has to lie inside the band.
    RightClick(
        list,
        QPoint(list.Grid().GridRect.Left + band.Left + 40, list.Grid().GridRect.Top + (band.Top + band.Bottom) / 2));
    EXPECT_EQ(QApplication::activePopupWidget(), Page().ThumbJumpMenu()->Items().SubMenu());
    CloseMenus();
    // The menu was closed without a choice, so the list is still at its top and any scrolling
    // below comes from the clicked entry.
    EXPECT_EQ(list.TopLine(), 0);
    jump.Items(1)->Click();
    const int first = list.Doc().Groups.at(1).First;
    const auto shows = [](TMyPList& l, int index) {
        // Cells holds the entries laid out for the present scroll position, so finding the index
        // there means that the picture is in view.
        for (const TGridCell& c : l.Grid().Cells)
            if (c.Index == index) return true;
        return false;
    };
    EXPECT_GT(list.TopLine(), 0);
    // The group's row goes to the top unless the list ends sooner: with the group in row 12 and a
    // LargestTopLine of 10, the top line becomes 10.
    EXPECT_EQ(list.TopLine(), std::min(list.Grid().RowOfIndex(first), list.Grid().LargestTopLine));
    EXPECT_TRUE(shows(list, first));
    // The project list's jump menu scrolls the project list.
    Folders().SelectAll();
    // Adds the pictures selected in the folder list, here those of both folders, so the project
    // gets two groups of its own.
    Page().BtAddClick(nullptr);
    Page().ApplySort(Project(), 5, true);
    TMenuItem& photoJump = Page().PhotoJumpMenu()->Items();
    ASSERT_EQ(photoJump.Count(), 2);
    Project().List().ResizeNow();
    photoJump.Items(1)->Click();
    // Near the end the list scrolls as far as it can: the group's first picture is in view.
    EXPECT_GT(Project().List().TopLine(), 0);
    EXPECT_TRUE(shows(Project().List(), Project().List().Doc().Groups.at(1).First));
}

// The file is removed behind the list's back, so its record stays until the menu entry is used.
// The question is answered No first and Yes after that, and only the second answer may change the
// list.
TEST_F(PicturesPageTest, RemovingMissingPicturesAsksQuestion74First) {
    const std::string folder = PictureFolder("missing", 3);
    Start();
    Page().AddPathsToProject({folder + "/pic000.jpg", folder + "/pic001.jpg", folder + "/pic002.jpg"});
    ASSERT_EQ(Project().Count(), 3);
    fs::remove(folder + "/pic001.jpg");
    auto* remove = Component<TMenuItem>("MnClearNonExists");
    // The answer is set before the click, because the question is asked and answered while Click
    // runs.
    FRun->boxes.Answers = {false};
    remove->Click();
    ASSERT_FALSE(FRun->boxes.Shown.empty());
    EXPECT_TRUE(FRun->boxes.Shown.back().Confirmation);
    EXPECT_EQ(FRun->boxes.Shown.back().Text, GetMessageText(74));
    EXPECT_EQ(Project().Count(), 3) << "removed without a Yes";
    FRun->boxes.Answers = {true};
    remove->Click();
    EXPECT_EQ(Project().Count(), 2);
    EXPECT_EQ(Project().List().FindPictByFileName(folder + "/pic001.jpg"), nullptr);
}

// A Ctrl-click in the tree adds a folder to the list; the band's check box or a second Ctrl-click
// takes it out again, and the last folder stays.
TEST_F(PicturesPageTest, ACtrlClickInTheTreeAddsTheFolderAndItsBandOrASecondCtrlClickTakesItOut) {
    const std::string a = PictureFolder("multi/a", 3), b = PictureFolder("multi/b", 2);
    Start();
    TMyShell& tree = *Page().FolderTree();
    // Both nodes are fetched and kept before any Ctrl-click, since GotoFolder also moves the tree
    // and the list to the folder. Folder a is visited last and is the single folder shown when the
    // clicks begin.
    TFolderNode* nodeB = tree.GotoFolder(b);
    ASSERT_NE(nodeB, nullptr);
    ASSERT_TRUE(WaitForListIdle(Folders()));
    Open(a);
    ASSERT_EQ(Folders().Count(), 3);
    TFolderNode* nodeA = tree.GotoFolder(a);
    ASSERT_NE(nodeA, nullptr);
    ASSERT_TRUE(WaitForListIdle(Folders()));
    QTreeWidget& inner = tree.Tree();
    auto ctrlClick = [&](TFolderNode* node) {
        // visualItemRect gives a usable rectangle only for an item in view, so the node is
        // scrolled there first. The rectangle is in viewport coordinates, which is why the click
        // goes to the viewport and not to the tree.
        inner.scrollToItem(node);
        QTest::mouseClick(inner.viewport(), Qt::LeftButton, Qt::ControlModifier, inner.visualItemRect(node).center());
        QApplication::processEvents();
        ASSERT_TRUE(WaitForListIdle(Folders()));
    };
    ctrlClick(nodeB);
    // Three pictures of a and two of b make five. The current folder remains a, as adding a folder
    // does not move to it.
    EXPECT_EQ(Folders().Count(), 5) << "the Ctrl-click replaced the list";
    EXPECT_EQ(Folders().Folders(), (std::vector<std::string>{a + "/", b + "/"}));
    EXPECT_EQ(fs::path(ExcludeTrailingPathDelimiter(W().CurrentFolder())), fs::path(a));
    EXPECT_EQ(Page().ThumbJumpMenu()->Items().Count() > 0, Folders().SortGrouped());
    // The band's check box beside the folder takes it out of the list again.
    const int y = inner.viewport()->mapTo(tree.Widget(), inner.visualItemRect(nodeB).center()).y();
    QTest::mouseClick(tree.Widget(), Qt::LeftButton, {}, QPoint(4, y));
    QApplication::processEvents();
    EXPECT_EQ(Folders().Count(), 3);
    EXPECT_EQ(Folders().Folders(), std::vector<std::string>{a + "/"});
    // So does a second Ctrl-click on it.
    ctrlClick(nodeB);
    ASSERT_EQ(Folders().Folders(), (std::vector<std::string>{a + "/", b + "/"}));
    ctrlClick(nodeB);
    EXPECT_FALSE(nodeB->isSelected());
    EXPECT_EQ(Folders().Count(), 3);
    EXPECT_EQ(Folders().Folders(), std::vector<std::string>{a + "/"});
    // The only folder left keeps its place in the tree and in the list.
    ctrlClick(nodeA);
    // With one folder left the Ctrl-click changes nothing: the node stays selected and the list
    // keeps its three pictures.
    EXPECT_TRUE(nodeA->isSelected());
    EXPECT_EQ(tree.SelectCount(), 1);
    EXPECT_EQ(Folders().Folders(), std::vector<std::string>{a + "/"});
    EXPECT_EQ(Folders().Count(), 3);
}

// The project has sort key 0, so no order is applied, yet adding pictures still copies the state
// of the check mark into SortAscend. Each change of the mark shows only after the next addition.
TEST_F(PicturesPageTest, PicturesAddedToAnUnsortedProjectFollowTheAscendingCheckMark) {
    const std::string folder = PictureFolder("ascend", 3);
    Start();
    Page().BuildSortPopup();
    auto* ascend = Component<TMenuItem>("MnAscend");
    ASSERT_EQ(Project().SortKey(), 0);
    ascend->SetChecked(false);
    Page().AddPathsToProject({folder + "/pic000.jpg", folder + "/pic001.jpg"});
    EXPECT_EQ(Project().SortKey(), 0);
    EXPECT_FALSE(Project().SortAscend());
    ascend->SetChecked(true);
    Page().AddPathsToProject({folder + "/pic002.jpg"});
    EXPECT_TRUE(Project().SortAscend());
}

TEST_F(PicturesPageTest, TheHostsListsTakeTheirOwnSettings) {
    Start();
    struct {
        TPListThumbs* list;
        int thumbWd, thumbHt;
        // The rows below are filled by position, so the order of these flags has to match the
        // columns of the table.
        bool disableMark, disableDragScroll, hideHeader, disableMultiSelect, picknSelect, hideExtensions;
    } cases[] = {{&Folders(), 160, 120, true, true, false, false, false, false},
                 {&Project(), 160, 120, false, false, false, false, false, false},
                 {&W().Themes().ThemeThumbs(), 400, 300, false, false, true, true, true, true}};
    for (auto& c : cases) {
        TMyPList& l = c.list->List();
        SCOPED_TRACE(l.Name());
        EXPECT_EQ(l.Grid().ThumbWd, c.thumbWd);
        EXPECT_EQ(l.Grid().ThumbHt, c.thumbHt);
        EXPECT_EQ(l.DisableMark, c.disableMark);
        EXPECT_EQ(l.DisableDragScroll, c.disableDragScroll);
        EXPECT_EQ(l.HideHeader, c.hideHeader);
        EXPECT_EQ(l.DisableMultiSelect, c.disableMultiSelect);
        EXPECT_EQ(l.PicknSelect, c.picknSelect);
        EXPECT_EQ(l.HideExtensions, c.hideExtensions);
        EXPECT_EQ(l.Thumbs().Ring.Count(), 20);
        EXPECT_FALSE(l.TabStop());
    }
    // The search depth differs between the two lists of the page: 15 for the folder list and 1 for
    // the project list.
    EXPECT_EQ(Folders().List().Workers().SearchDepth, 15);
    EXPECT_EQ(Project().List().Workers().SearchDepth, 1);
}

// A picture whose name holds a line break cannot be kept in a list: the folder list leaves it out
// and the status bar names it beside the folder, in either language.
class RefusedNamesShots : public PicturesPageTest, public ::testing::WithParamInterface<int> {};

TEST_P(RefusedNamesShots, APictureNamedWithALineBreakIsNamedInTheStatusBar) {
    const std::string tag = GetParam() == 0 ? "jp" : "us";
    const std::string folder = PictureFolder("linebreak", 2);
    // The folder now holds three files, of which the list may show two. Overwriting lets the test
    // run again where the copy is left from an earlier run.
    fs::copy_file(folder + "/pic000.jpg", folder + "/two\nlines.jpg", fs::copy_options::overwrite_existing);
    Start(GetParam());
    Open(folder);
    EXPECT_EQ(Folders().Count(), 2);
    const std::string status = W().StatusText(1);
    // rfind with position 0 looks only at the start of the text, so this checks that the status
    // begins with the folder.
    EXPECT_EQ(status.rfind(folder + "/", 0), 0u) << status;
    // The line break in the name appears as the sign U+23CE, so the status text stays on one line.
    EXPECT_NE(status.find("two\u23CElines.jpg"), std::string::npos) << status;
    EXPECT_NE(status.find(GetParam() == 0 ? "改行" : "line break"), std::string::npos) << status;
    Save(FRun->Shot(), "pictures_page_line_break_name_" + tag);
}

INSTANTIATE_TEST_SUITE_P(Languages, RefusedNamesShots, ::testing::Values(0, 1));

// A network that answers only when let go.
class TSlowNetwork : public INetworkProvider {
public:
    // Blocks the calling thread, looking every 5 ms whether it may go on. A stop request ends it
    // as well, so it can be cancelled without Release. Either way it finds no resources.
    std::vector<TNetResource> Enumerate(const TNetResource*, int, std::stop_token stop) override {
        while (!Release && !stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return {};
    }
    // Atomic because the test sets it while the enumeration reads it from another thread.
    std::atomic<bool> Release{false};
};

TEST_F(PicturesPageTest, TheTreeShowsANetworkEnumerationOnItsSkinnedBar) {
    Start();
    TMyShell& tree = *Page().FolderTree();
    auto* bar = Component<TMacProgress>("ShellProg");
    ASSERT_TRUE(bar);
    EXPECT_EQ(tree.NetProgress() != nullptr, true);
    EXPECT_FALSE(bar->Visible());
    TSlowNetwork network;
    // The tree gets a pointer to a local object, so the network has to outlive its use there. That
    // is why the test waits for the enumeration to end and takes the provider away before it
    // returns.
    tree.SetNetworkProvider(&network);
    ASSERT_TRUE(tree.RefreshNetwork());
    // Shown once the enumeration has lasted half a second, busy until it ends.
    EXPECT_TRUE(WaitUntil([&] { return bar->Visible(); }, 120000));
    // Letting the network go ends the enumeration. The bar is waited for separately, as it may
    // vanish a little later than NetworkBusy turns false.
    network.Release = true;
    EXPECT_TRUE(WaitUntil([&] { return !tree.NetworkBusy(); }, 120000));
    EXPECT_TRUE(WaitUntil([&] { return !bar->Visible(); }, 30000));
    tree.SetNetworkProvider(nullptr);
}

// The page in each language: both lists scrolled, the sliders, a list's pop-up, a jump menu and
// the window inactive.
class PicturesPageShots : public PicturesPageTest, public ::testing::WithParamInterface<int> {};

// Mainly makes pictures for looking at, one set for each language. The assertions see to it that
// the state a picture is meant to show has really been reached before it is saved.
TEST_P(PicturesPageShots, ThePageWithItsListsMenusAndInactiveLook) {
    const std::string tag = GetParam() == 0 ? "jp" : "us";
    const std::string a = PictureFolder("shots/a", 90), b = PictureFolder("shots/b", 8);
    Start(GetParam());
    // Wide enough for the folder list's slider beside the project's buttons.
    W().SetBounds(0, 0, 1280, 900);
    FillBothLists(a);
    ASSERT_TRUE(Folders().AddFolder(b));
    // Sorted after b has been added, so that both folders are grouped and the bands show in the
    // pictures.
    Page().ApplySort(Folders(), 5, true);
    Page().ApplySort(Project(), 5, true);
    for (TPListThumbs* l : {&Folders(), &Project()}) {
        l->List().ResizeNow();
        l->List().ScrollBar()->SetPosition(l->List().ScrollBar()->Max() / 2);
    }
    EXPECT_TRUE(Component<TControl>("LMacThumbSize")->Visible());
    Save(FRun->Shot(), "pictures_page_scrolled_" + tag);

    TMyPList& list = Folders().List();
    // The list is scrolled to its middle, so entry 0 may be out of view. The first cell laid out
    // gives an entry that can be clicked.
    const int visible = list.Grid().Cells.empty() ? 0 : list.Grid().Cells.front().Index;
    RightClick(list, EntryCentre(list, visible));
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    Save(ShotWithMenu(), "pictures_page_popup_" + tag);
    CloseMenus();

    // Back at the top, the first header is the band of the first group. The layout is redone
    // before Headers is read, as the old one belongs to the scrolled position.
    list.ScrollBar()->SetPosition(0);
    list.ResizeNow();
    ASSERT_FALSE(list.Grid().Headers.empty());
    const TRect band = list.Grid().Headers[0].Band;
    RightClick(
        list,
        QPoint(list.Grid().GridRect.Left + band.Left + 40, list.Grid().GridRect.Top + (band.Top + band.Bottom) / 2));
    ASSERT_EQ(QApplication::activePopupWidget(), Page().ThumbJumpMenu()->Items().SubMenu());
    Save(ShotWithMenu(), "pictures_page_jump_menu_" + tag);
    CloseMenus();

    // A small second window takes the activation away. The picture is saved only after the list
    // has taken its inactive look, and the window is closed after that.
    TForm other(nullptr);
    other.SetBounds(900, 700, 120, 80);
    ASSERT_TRUE(realx::ShowDrawn(other));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_TRUE(WaitUntil([&] { return !list.ActiveLook; }, 30000));
    Save(FRun->Shot(), "pictures_page_inactive_" + tag);
    other.Close();
}

// 0 runs the page in Japanese and 1 in English. The tag in the file names keeps the two sets of
// pictures apart.
INSTANTIATE_TEST_SUITE_P(Languages, PicturesPageShots, ::testing::Values(0, 1));

}  // namespace
