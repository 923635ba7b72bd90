// Every control of the three pages is reachable at the window's default size and on a large
// screen, in both languages: shown, inside the window, and overlapping none of the others; so is
// every control of each page of the preferences, whose texts also keep clear of their neighbours.
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/TovPref.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MyPanel.h"
#include "controls/qt/ShadowLabel.h"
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

// The first and last columns with ink in the rectangle of the picture, or (-1, -1).
std::pair<int, int> InkColumns(const QImage& shot, const QRect& r) {
    int first = -1, last = -1;
    for (int x = std::max(0, r.left()); x <= std::min(shot.width() - 1, r.right()); ++x)
        if (ColumnHasInk(shot, x, std::max(0, r.top()), std::min(shot.height() - 1, r.bottom()))) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}

// The controls of a page of the preferences: inside the page, clear of one another, and the text
// of each label and check box at least a few pixels clear of the controls beside it on its row.
void CheckPreferencesPage(TWinControl& panel, const QImage& shot, QWidget* dialog) {
    std::vector<std::pair<QWidget*, QRect>> shown;
    std::vector<QWidget*> labels;
    for (int i = 0; i < panel.ControlCount(); ++i) {
        QWidget* c = panel.Controls(i)->Widget();
        if (!c->isVisible()) continue;
        shown.push_back({c, QRect(c->mapTo(dialog, QPoint(0, 0)), c->size())});
        if (dynamic_cast<TShadowLabel*>(panel.Controls(i)) || dynamic_cast<TMacCheck*>(panel.Controls(i)))
            labels.push_back(c);
    }
    QWidget* page = panel.Widget();
    const QRect inside(page->mapTo(dialog, QPoint(0, 0)), page->size());
    auto name = [](QWidget* c) {
        return (c->objectName().isEmpty() ? QString(c->metaObject()->className()) : c->objectName()).toStdString() +
            " at " + std::to_string(c->x()) + "," + std::to_string(c->y());
    };
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(inside.contains(shown[i].second)) << name(shown[i].first) << " reaches out of its page";
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i].second.intersects(shown[j].second))
                << name(shown[i].first) << " overlaps " << name(shown[j].first);
    }
    for (const auto& [label, r] : shown) {
        if (std::find(labels.begin(), labels.end(), label) == labels.end()) continue;
        const auto [first, last] = InkColumns(shot, r);
        if (first < 0) continue;
        for (const auto& [other, o] : shown) {
            if (other == label || o.bottom() < r.top() || o.top() > r.bottom()) continue;
            if (o.right() < r.left()) {
                // The text starts clear of the control left of it: at least a few pixels of no ink
                // between the control's last ink and the text's first.
                const auto [ofirst, olast] = InkColumns(shot, QRect(o.left(), r.top(), o.width(), r.height()));
                EXPECT_GE(first - std::max(olast, o.right()), 6)
                    << name(label) << "'s text starts under " << name(other);
            } else if (o.left() > r.right()) {
                EXPECT_GE(o.left() - last, 6) << name(label) << "'s text ends under " << name(other);
            }
        }
    }
}

TEST(ControlLayout, EveryControlOfEveryPreferencesPageIsInsideItsPageAndClearOfTheOthers) {
    NEED_DISPLAY();
    for (const int language : {1, 0}) {
        SCOPED_TRACE(language == 0 ? "jp" : "en");
        SetStoredLanguage(language);
        TRunning run({});
        ASSERT_TRUE(run.started);
        TNeoTov& w = run.window();
        bool checked = false;
        QTimer checker;
        QObject::connect(&checker, &QTimer::timeout, [&] {
            auto* pref = dynamic_cast<TTovPref*>(QApplication::activeModalWidget());
            if (!pref || !pref->isVisible() || checked) return;
            checked = true;
            TWinControl* pages[] = {pref->PnlFlash, pref->PnlPGM, pref->PnlMusic};
            for (int tab = 0; tab < 3; ++tab) {
                SCOPED_TRACE(tab);
                pref->SelectTab(tab);
                Pause(200);
                const QImage shot = ShotOf(*pref);
                shot.save(QString::fromStdString(ScreenshotFolder() + "/layout-prefs-" +
                                                 (language == 0 ? "jp-" : "en-") + std::to_string(tab) + ".png"));
                CheckPreferencesPage(*pages[tab], shot, pref);
            }
            pref->close();
        });
        checker.start(50);
        w.OpenPreferences(true);
        checker.stop();
        EXPECT_TRUE(checked) << "the preferences never came up";
    }
    SetStoredLanguage(1);
}

}  // namespace
