// The calendar margin in a real window: dated fixture pictures on their days, a day and a month
// picked with the mouse, and a screenshot of the window under the build tree.
#include <QTest>
#include <gtest/gtest.h>

#include "controls/core/ShadowPainters.h"
#include "picturelist/qt/CalendarMargin.h"
#include "picturelist/qt/tests/CalendarFixture.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/tests/xvfb/RealX.h"

namespace {

QPoint Centre(const TRect& r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

TEST(CalendarWindow, PicksADayAndAMonthInARealWindow) {
    NEED_DISPLAY();
    TApplication app;
    TShadowToolkit shadows;
    TForm form(nullptr);
    form.SetCaption("Calendar");
    form.SetBounds(40, 40, 440, 660);
    auto* margin = new TCalendarMargin(&form);
    margin->SetParent(&form);
    margin->SetName("CalendarMargin");
    margin->SetBounds(10, 10, 420, 640);
    TPicLS doc;
    calfixture::FillDocument(doc);
    margin->SetDocument(&doc);
    margin->ShowMonth(2024, 5);
    std::vector<int> picked;
    margin->OnDayClicked = [&](TObject*, int group, bool) { picked.push_back(group); };
    ASSERT_TRUE(realx::ShowDrawn(form));
    QTest::qWait(200);

    QTest::mouseClick(margin->Widget(), Qt::LeftButton, Qt::NoModifier, Centre(margin->DayCells()[20].Rect));
    EXPECT_EQ(picked, std::vector<int>{5});
    const QImage shot = realx::ShotOf(form, 100);
    ASSERT_EQ(shot.width(), 440);
    EXPECT_TRUE(realx::SaveShot(shot, "calendar_window.png"));
    // The red frame of the picked day is on the screen.
    const TRect r = margin->DayCells()[20].Rect;
    EXPECT_EQ(shot.pixel(10 + r.Left + 3, 10 + (r.Top + r.Bottom) / 2) & 0xFFFFFF, 0xFF0000u);

    QTest::mouseClick(margin->Widget(), Qt::LeftButton, Qt::NoModifier,
                      Centre(margin->Selector().State().MonthCell(4)));
    EXPECT_EQ(margin->Month(), 4);
    EXPECT_NE(margin->DayCells()[29].Group, -1);
}

}  // namespace
