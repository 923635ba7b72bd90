// A theme card dragged in the theme list with the mouse of the X server: the see-through copy of
// the card follows the pointer and goes at the release, nothing is dropped anywhere, and the card
// lands before the one it was let go on.
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/TovForms.h"
#include "app/TovSmallForms.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/e2e/XInput.h"

using namespace apptest;

namespace {

std::vector<std::string> ListedPaths(TMyPList& list) {
    std::vector<std::string> paths;
    for (const auto& p : list.Doc().Table.Picts) paths.push_back(list.GetPictPath(p.get()));
    return paths;
}

struct TDragCase {
    int Language;
    const char* Shot;
};

TEST(ThemeListDrag, ADraggedCardShowsItsCopyUnderThePointerAndLandsBeforeTheCardItIsLetGoOn) {
    NEED_DISPLAY();
    const TDragCase cases[] = {{0, "e2e-theme-drag-ja.png"}, {1, "e2e-theme-drag-en.png"}};
    for (const TDragCase& c : cases) {
        SCOPED_TRACE(c.Shot);
        SetStoredLanguage(c.Language);
        TRunning run({});
        ASSERT_TRUE(run.started);
        TNeoTov& w = run.window();
        run.Click("LBtTheme");
        ASSERT_EQ(w.CurrentPage(), pgTheme);
        ASSERT_TRUE(WaitForListIdle(w.Themes().ThemeList()));
        TMyPList& list = w.Themes().ThemeThumbs().List();
        list.ScrollToIndex(0, 1);
        list.Repaint();
        Pause(200);
        const std::vector<std::string> before = ListedPaths(list);
        ASSERT_GE(before.size(), 4u);
        // The second card onto the first, both in the list's first row.
        const QPoint first = EntryCentre(list, 0), second = EntryCentre(list, 1);
        for (const QPoint& p : {first, second}) ASSERT_TRUE(list.Widget()->rect().contains(p)) << p.x() << "," << p.y();
        const QPoint from = list.Widget()->mapToGlobal(second);
        const QPoint to = list.Widget()->mapToGlobal(first);
        const std::string theme = w.Settings().Tov.ThemeFile;
        const int pictures = w.Photos().ProjectList().Count();
        TDragForm* drag = w.Forms().DragWindow();
        ASSERT_NE(drag, nullptr);

        TXInput mouse;
        ASSERT_TRUE(mouse.Connected());
        mouse.MoveTo(from.x(), from.y());
        mouse.Press();
        // Within the drag distance nothing shows.
        mouse.MoveTo(from.x() + 2, from.y() + 1);
        EXPECT_FALSE(drag->isVisible());
        for (int i = 1; i <= 12; ++i) {
            const QPoint p = from + (to - from) * i / 12;
            mouse.MoveTo(p.x(), p.y());
        }
        Pause(150);
        // The card's copy, see-through without the plus, centred on the pointer, above the window.
        EXPECT_TRUE(drag->Visible());
        EXPECT_TRUE(drag->isVisible());
        EXPECT_TRUE(drag->isWindow());
        EXPECT_EQ(drag->AlphaBlendValue(), 120);
        EXPECT_FALSE(drag->ImgPlus->Visible());
        EXPECT_GT(drag->Width(), 20);
        EXPECT_GT(drag->Height(), 20);
        EXPECT_EQ(drag->Left(), to.x() - drag->Width() / 2);
        EXPECT_EQ(drag->Top(), to.y() - drag->Height() / 2);
        // It shows the card's picture, not one colour.
        const QImage copy = drag->grab().toImage();
        std::set<QRgb> colours;
        for (int y = 0; y < copy.height(); y += 4)
            for (int x = 0; x < copy.width(); x += 4) colours.insert(copy.pixel(x, y) & 0xFFFFFF);
        EXPECT_GT(colours.size(), 20u);
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        EXPECT_TRUE(screen.save(QString::fromStdString(ScreenshotFolder() + "/" + c.Shot)));
        mouse.Release();
        Pause(200);

        EXPECT_FALSE(drag->Visible());
        EXPECT_FALSE(drag->isVisible());
        // The dragged theme sits before the one it was let go on; the others keep their order.
        std::vector<std::string> expected = before;
        std::swap(expected[0], expected[1]);
        EXPECT_EQ(ListedPaths(list), expected);
        // A drag opens no theme and drops nothing into the project.
        EXPECT_EQ(w.Settings().Tov.ThemeFile, theme);
        EXPECT_EQ(w.Photos().ProjectList().Count(), pictures);
        EXPECT_TRUE(run.boxes.Shown.empty());
    }
}

}  // namespace
