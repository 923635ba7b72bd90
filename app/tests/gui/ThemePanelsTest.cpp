// The theme page's settings panels on their holder: the shown panel draws the holder's shaded
// base under it, after each tab change and after the holder is resized, in both languages.
#include <QImage>
#include <QRegion>
#include <gtest/gtest.h>

#include <set>

#include "app/tests/AppTestSupport.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacPrime.h"
#include "controls/qt/MyPanel.h"

using namespace apptest;

namespace {

// What a panel shows where none of its controls lie: how many of those pixels match the holder's
// base at the same place, and how many colours they have.
struct TPanelLook {
    int Compared = 0;
    int Matching = 0;
    int Colours = 0;
};

TPanelLook LookAt(const QImage& shot, QWidget& window, TQuickPanel& holder, TMyPanel& panel) {
    TPanelLook look;
    const TDibBitmap* base = holder.Base().Bitmap;
    if (!base) return look;
    QRegion free(panel.Widget()->rect());
    for (QWidget* child : panel.Widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) free -= child->geometry().adjusted(-2, -2, 2, 2);
    std::set<QRgb> colours;
    for (int y = 0; y < panel.Height(); y += 2)
        for (int x = 0; x < panel.Width(); x += 2) {
            if (!free.contains(QPoint(x, y))) continue;
            const QPoint at = panel.Widget()->mapTo(&window, QPoint(x, y));
            const int bx = panel.Left() + x, by = panel.Top() + y;
            if (!shot.rect().contains(at) || bx >= base->Width() || by >= base->Height()) continue;
            const QColor seen = shot.pixelColor(at);
            const QColor under = ColorToQColor(static_cast<TColor>(base->PixelColor(bx, by)));
            ++look.Compared;
            if (std::abs(seen.red() - under.red()) <= 6 && std::abs(seen.green() - under.green()) <= 6 &&
                std::abs(seen.blue() - under.blue()) <= 6)
                ++look.Matching;
            colours.insert(seen.rgb() & 0xFFFFFF);
        }
    look.Colours = static_cast<int>(colours.size());
    return look;
}

struct TLanguageCase {
    int Language;
    const char* Shot;
};

TEST(ThemePanels, TheShownPanelDrawsItsHoldersShadedBaseAfterEveryTabChangeAndResize) {
    const TLanguageCase cases[] = {{0, "theme-panels-ja.png"}, {1, "theme-panels-en.png"}};
    for (const TLanguageCase& c : cases) {
        SCOPED_TRACE(c.Shot);
        SetStoredLanguage(c.Language);
        TRunning run({});
        ASSERT_TRUE(run.started);
        TNeoTov& w = run.window();
        w.SetPage(pgTheme);
        auto* holder = run.Find<TQuickPanel>("ThemeTopSub");
        auto* tabs = run.Find<TMWinTab>("ThemeTab");
        ASSERT_NE(holder, nullptr);
        ASSERT_NE(tabs, nullptr);
        TMyPanel* panels[4] = {run.Find<TMyPanel>("PnlThemeBasic"), run.Find<TMyPanel>("PnlThemeAdvanced"),
                               run.Find<TMyPanel>("PnlThemeEffect"), run.Find<TMyPanel>("PnlThemeMusic")};
        for (TMyPanel* p : panels) ASSERT_NE(p, nullptr);
        ASSERT_EQ(tabs->Model().TabCount(), 4);

        // Checks the shown panel: linked to the holder's base and drawing it, not one flat colour.
        auto check = [&](int tab, const std::string& when) {
            SCOPED_TRACE(when + ", tab " + std::to_string(tab));
            TMyPanel& panel = *panels[tab];
            ASSERT_TRUE(panel.Visible());
            EXPECT_EQ(panel.ParentBackground(), &holder->Base().Bitmap);
            const QImage shot = ShotOf(w, 100);
            const TPanelLook look = LookAt(shot, w, *holder, panel);
            ASSERT_GT(look.Compared, 500);
            EXPECT_GT(look.Matching * 100, look.Compared * 97) << look.Matching << " of " << look.Compared;
            // The inner shadow of the base along the holder's sides.
            EXPECT_GT(look.Colours, 4);
        };
        // Each tab by a click on it, the first visit of its panel after the start.
        for (int tab : {1, 2, 3, 0}) {
            const TRect r = tabs->Model().Tabs()[size_t(tab)].Rect;
            QTest::mouseClick(tabs->Widget(), Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, 9));
            QApplication::processEvents();
            ASSERT_EQ(tabs->ItemIndex(), tab);
            check(tab, "clicked");
        }
        // A taller and then a shorter window: the holder's base is drawn again at its new height.
        const int height = w.Height();
        for (int delta : {160, -60}) {
            w.SetBounds(w.Left(), w.Top(), w.Width(), height + delta);
            QApplication::processEvents();
            ASSERT_EQ(holder->Base().Bitmap->Height(), holder->Height());
            for (int tab : {2, 0}) {
                tabs->SetItemIndex(tab);
                QApplication::processEvents();
                check(tab, "resized by " + std::to_string(delta));
                if (delta > 0 && tab == 2) {
                    EXPECT_TRUE(ShotOf(w, 100).save(QString::fromStdString(ScreenshotFolder() + "/" + c.Shot)));
                }
            }
        }
        WaitForStartTimer(w);
    }
}

}  // namespace
