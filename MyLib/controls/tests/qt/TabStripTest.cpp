/*
 * Checks a tab strip from outside: the caption is split at '+', the strip takes its width from the
 * tabs, and clicks, index changes and proportions then alter the model. MakeTabs builds a skinned
 * strip on the fixture's form and records its selection events in selected, so a test can tell a
 * changed index from a reported one. Tests that send clicks or compare skin cells call ShowForm
 * first; pixels are read from the model's strip bitmap, not from the screen.
 */
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/MacPrime.h"
#include "platform/vcl/Bitmap.h"

namespace {

class TabStrip : public ControlsTest {
protected:
    TMWinTab* MakeTabs(const char* caption) {
        auto* tab = Add<TMWinTab>(10, 10, 100, 18);
        tab->SetCaption_JP(caption);
        tab->OnTabSelect = [this](TObject*, int id) { selected.push_back(id); };
        // The skin goes on after the caption, so the sizes read by the tests are those of the
        // skinned strip.
        ApplySkinToChildren(form.get(), skins->Record());
        return tab;
    }
    std::vector<int> selected;
};

TEST_F(TabStrip, TakesTheSkinHeightAndTheTabsWidth) {
    TMWinTab* tab = MakeTabs("AAAA+BBBB+CCCC");
    EXPECT_EQ(tab->Height(), 18);
    EXPECT_EQ(tab->TabCount(), 3);
    EXPECT_EQ(tab->Width(), tab->Model().TotalWidth());
    EXPECT_EQ(tab->Model().CellWidth(), 30);
}

TEST_F(TabStrip, ClicksSelectTabsAndArrowsScroll) {
    TMWinTab* tab = MakeTabs("AAAA+BBBB+CCCC+DDDD");
    ShowForm();
    const int total = tab->Width();
    const int w0 = tab->Model().Tabs()[0].Width;
    tab->SetWidth(total - w0);  // the last tab no longer fits
    ASSERT_EQ(tab->AtWhere(), LTAB_TOP);
    const auto& tabs = tab->Model().Tabs();
    // The right arrow is an entry of the tab list told apart by its State, so it is searched for
    // after the resize.
    int arrow = -1;
    for (int i = 0; i < tab->TabCount(); ++i)
        if (tabs[i].State == TWinTabEntry::RightArrow) arrow = i;
    ASSERT_GE(arrow, 0);
    const TRect r = tabs[arrow].Rect;
    QTest::mouseClick(tab->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint((r.Left + r.Right) / 2, 9));
    EXPECT_EQ(tab->Model().FirstVisible(), 1);
    EXPECT_EQ(tab->ItemIndex(), 0);
    EXPECT_TRUE(selected.empty());
    // Read again after the scroll: rectangles taken before it belong to the unscrolled layout.
    const TRect second = tab->Model().Tabs()[2].Rect;
    QTest::mouseClick(tab->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint((second.Left + second.Right) / 2, 9));
    EXPECT_EQ(tab->ItemIndex(), 2);
    EXPECT_EQ(selected, std::vector<int>{2});
}

TEST_F(TabStrip, ItemIndexOutOfRangeIsNoneWithoutAnEvent) {
    TMWinTab* tab = MakeTabs("A+B+C");
    tab->SetItemIndex(5);
    EXPECT_EQ(tab->ItemIndex(), -1);
    EXPECT_TRUE(selected.empty());
    tab->SetItemIndex(1);
    // Setting the index it already has reports nothing, so selected holds a single 1.
    tab->SetItemIndex(1);
    EXPECT_EQ(selected, std::vector<int>{1});
}

TEST_F(TabStrip, ANarrowTallStripTurnsToTheSide) {
    TMWinTab* tab = MakeTabs("A+B");
    tab->SetBounds(0, 0, 20, 100);
    EXPECT_EQ(tab->AtWhere(), LTAB_LEFT);
    tab->SetBounds(0, 0, 100, 20);
    EXPECT_EQ(tab->AtWhere(), LTAB_TOP);
}

TEST_F(TabStrip, SelectedTabUsesTheActiveOrInactiveCell) {
    TMWinTab* tab = MakeTabs("AAAA+BBBB");
    ShowForm();
    const TBmpScan& skin = *skins->Record().TabStripScan;
    const TRect r = tab->Model().Tabs()[0].Rect;
    const int x = r.Left + 4, y = 9;  // inside the middle of the selected tab, clear of its text
    auto strip = [&] { return tab->Model().Strip().Bitmap->PixelColor(x, y); };
    // The skin holds four cells side by side. The selected tab comes from cell 1 when active and
    // cell 3 when inactive, read 4 pixels in, like x.
    const int cell = skin.Bitmap->Width() / 4;
    EXPECT_EQ(strip(), skin.Bitmap->PixelColor(cell + 4, y));
    tab->SetActiveLook(false);
    EXPECT_EQ(strip(), skin.Bitmap->PixelColor(3 * cell + 4, y));
}

TEST_F(TabStrip, TheMarginBandComesFromTheSharedBackground) {
    TBitmap background(400, 300, 24);
    background.Canvas().Brush().SetColor(RGB(10, 200, 30));
    background.Canvas().FillRect(TRect{0, 0, 400, 300});
    background.Dormant();
    // The strip gets the address of this pointer, so the pointer and its bitmap must both be alive
    // when Rebuild reads them.
    TDibBitmap* slot = &background;
    TMWinTab* tab = MakeTabs("AAAA+BBBB");
    tab->SetSharedBackground(&slot, TPoint{0, 0});
    tab->Rebuild();
    // The caps leave the band's corner see-through.
    EXPECT_EQ(tab->Model().Strip().Bitmap->PixelColor(0, 0), static_cast<uint32_t>(RGB(10, 200, 30)));
    // A background smaller than the strip's place is read only where it exists.
    TBitmap small(5, 5, 24);
    TDibBitmap* smallSlot = &small;
    tab->SetSharedBackground(&smallSlot, TPoint{0, 0});
    tab->Rebuild();
}

}  // namespace
