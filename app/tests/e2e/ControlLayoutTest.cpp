// Every control of the three pages is reachable at the window's default size and on a large
// screen, in both languages: shown, inside the window, and overlapping none of the others.
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/tests/AppTestSupport.h"

using namespace apptest;

namespace {

// The controls of each page the user must reach, besides the step buttons.
const std::vector<std::vector<const char*>> kPageControls = {
    {"MyShell1", "MtOpen", "BtAdd", "BtAddAll", "MtSingleColumn", "MtSortPop", "MtCalendarOn", "MacThumb",
     "MtSortPhoto", "MtRotL", "MtRotR", "BtEdit", "BtDel", "LMacThumbSize", "PhotoLS", "LPhotoLSSize", "MacIconCheck1"},
    {"ThemeLS", "LThemeSize", "ThemeTab", "PnlWWWTheme"},
    {"LbOutFolder", "EdOutFolder", "MtOutFolder", "LbSWFFile", "EdSWFFile", "BtFlash", "ChForceResize", "ChOpenPrjDir",
     "BtCheckWWW", "BtOpenOutFolder", "BtMakeTemplate", "PnlWWWFlash"},
};
const char* const kStepButtons[] = {"LBtPhoto", "LBtTheme", "LBtPublish"};

struct TPlaced {
    const char* Name;
    QRect Rect;  // on the window
};

size_t IndexOf(const std::vector<TPlaced>& placed, const char* name) {
    for (size_t i = 0; i < placed.size(); ++i)
        if (std::string(placed[i].Name) == name) return i;
    ADD_FAILURE() << name << " not placed";
    return 0;
}

// Dark text pixels in a column of the window's picture between two rows.
bool ColumnHasInk(const QImage& shot, int x, int top, int bottom) {
    for (int y = top; y <= bottom; ++y)
        if (qGray(shot.pixel(x, y)) < 110) return true;
    return false;
}

TEST(ControlLayout, EveryControlOfEveryPageIsShownInsideTheWindowAndClearOfTheOthers) {
    NEED_DISPLAY();
    const std::string folder = PictureFolder("layout", 4);
    for (const int language : {1, 0}) {
        SetStoredLanguage(language);
        TRunning run({folder});
        ASSERT_TRUE(run.started);
        TNeoTov& w = run.window();
        ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
        w.Photos().AddPathsToProject({folder + "/pic000.jpg"});
        const TRect defaultBounds = w.BoundsRect();
        for (const QSize size : {QSize(720, 640), QSize(1600, 1200)}) {
            if (size.width() != w.Width()) w.SetBounds(0, 0, size.width(), size.height());
            Pause(300);
            ASSERT_EQ(w.Width(), size.width());
            for (int page = 0; page < 3; ++page) {
                const std::string where = (language == 0 ? "jp " : "en ") + std::to_string(size.width()) + "x" +
                    std::to_string(size.height()) + " page " + std::to_string(page);
                SCOPED_TRACE(where);
                w.SetPage(page);
                Pause(150);
                std::vector<TPlaced> placed;
                std::vector<const char*> names(std::begin(kStepButtons), std::end(kStepButtons));
                names.insert(names.end(), kPageControls[size_t(page)].begin(), kPageControls[size_t(page)].end());
                for (const char* name : names) {
                    QWidget* c = w.findChild<QWidget*>(name);
                    ASSERT_NE(c, nullptr) << name;
                    EXPECT_TRUE(c->isVisible()) << name << " hidden";
                    const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
                    EXPECT_TRUE(w.rect().contains(r)) << name << " reaches out of the window";
                    EXPECT_FALSE(r.isEmpty()) << name;
                    placed.push_back({name, r});
                }
                for (size_t i = 0; i < placed.size(); ++i)
                    for (size_t j = i + 1; j < placed.size(); ++j)
                        EXPECT_FALSE(placed[i].Rect.intersects(placed[j].Rect))
                            << placed[i].Name << " overlaps " << placed[j].Name;
                if (page == 2) {
                    // A check box's text ends clear of the control right of it on its row.
                    const QImage shot = run.Shot();
                    for (const auto& [box, next] :
                         {std::pair{"ChForceResize", "ChOpenPrjDir"}, std::pair{"ChOpenPrjDir", "BtCheckWWW"}}) {
                        const QRect b = placed[IndexOf(placed, box)].Rect, n = placed[IndexOf(placed, next)].Rect;
                        int gap = 0;
                        for (int x = n.left() - 1; x > b.left() && !ColumnHasInk(shot, x, b.top(), b.bottom()); --x)
                            ++gap;
                        EXPECT_GE(gap, 6) << box << "'s text touches " << next;
                    }
                }
                run.Shot().save(QString::fromStdString(ScreenshotFolder() + "/layout-" +
                                                       (language == 0 ? "jp-" : "en-") + std::to_string(size.width()) +
                                                       "-page" + std::to_string(page) + ".png"));
            }
        }
        w.SetBoundsRect(defaultBounds);
        w.SetPage(0);
    }
    SetStoredLanguage(1);
}

}  // namespace
