/*
 * Feeds a histogram control a three-pixel scan and follows when its histogram is built, how the
 * bitmap is laid out and when it goes away.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "../TestScans.h"
#include "pictureview/qt/MacHist.h"
#include "platform/vcl/Forms.h"

namespace {

TEST(MacHist, RedrawsFromItsSourceWhenAPropertyChanges) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 200);
    auto* hist = new TMacHist(&form);
    hist->SetParent(&form);
    EXPECT_EQ(hist->Width(), 100);
    EXPECT_EQ(hist->HistType(), CHT_WHITE);
    EXPECT_TRUE(hist->HistOn());
    EXPECT_EQ(hist->ColorWhite(), 0x808080);
    TBmpScan pict = RowScan({{0, 0, 40}, {0, 0, 40}, {0, 0, 200}});
    hist->SourceScan = &pict;
    EXPECT_EQ(hist->Histogram(),
              nullptr);  // nothing is counted before a property changes
    hist->SetHistType(CHT_RGB);
    ASSERT_NE(hist->Histogram(), nullptr);
    // The third number of each triple lands in Red: two of the three pixels hold 40, so that bin
    // counts 2.
    EXPECT_EQ(hist->Histogram()->Red[40], 2u);
    EXPECT_EQ(hist->Histogram()->Bitmap.Bounds, (TRect{0, 0, 3 * 256, 200}));
    hist->SetVertical(true);
    // Stacked instead of side by side: the three 256 x 200 panels now add up in height, to 600.
    EXPECT_EQ(hist->Histogram()->Bitmap.Bounds, (TRect{0, 0, 256, 3 * 200}));
    hist->SetHistOn(false);
    EXPECT_EQ(hist->Histogram(), nullptr);
    form.Show();
    // Without a histogram the control shows its frame.
    const QImage shot = hist->Widget()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 50), QColor(Qt::black));
}

}  // namespace
