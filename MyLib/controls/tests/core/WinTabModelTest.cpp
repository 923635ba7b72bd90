/*
 * Drives the tab bar model with made-up text sizes, so that every width can be computed by hand. A
 * caption is cut into tabs, Layout spreads them over the available width and assigns rectangles
 * and states, HitTest turns a point into a selection or a scroll, and Render draws the strip.
 * HitTest relies on the rectangles of the last Layout, so the tests lay out again after scrolling
 * before they look at positions.
 */
#include "controls/core/WinTabModel.h"

#include <gtest/gtest.h>

#include "ScanFixtures.h"

namespace {

// Every character 10 pixels wide, lines 12 high.
TSize Measure(const std::string& text) { return TSize{static_cast<int32_t>(10 * text.size()), 12}; }

// The static skin outlives the tabs that are handed its address, including those returned by value
// from the helper below.
TBmpScan& PlainSkin() {
    static TBmpScan skin = MakeScan(40, 18, Grey(128));
    return skin;
}

// Four tabs of 50 pixels on an 18-pixel skin.
TWinTab FourTabsOf50() {
    TWinTab tab;
    tab.SetCaption("a+b+c+d", [](const std::string&) { return TSize{38, 12}; });  // 38 + 3 + 3 + 6 = 50
    tab.SetSkin(&PlainSkin());
    return tab;
}

std::vector<std::pair<int, int>> Spans(const TWinTab& t) {
    std::vector<std::pair<int, int>> out;
    for (const auto& e : t.Tabs())
        if (e.State != TWinTabEntry::Hidden) out.push_back({e.Rect.Left, e.Rect.Right});
    return out;
}

}  // namespace

TEST(WinTab, CaptionIsCutAtPlus) {
    struct Case {
        const char* caption;
        std::vector<std::string> tabs;
        std::vector<int> widths;
    } cases[] = {
        {"Pictures+Theme+Movie", {"Pictures", "Theme", "Movie"}, {92, 62, 62}},
        {"", {"Tab0"}, {52}},
        {"a++b", {"a", "", "b"}, {28, 28, 28}},
        {"x", {"x"}, {28}},
    };
    for (const auto& c : cases) {
        TWinTab tab;
        tab.SetCaption(c.caption, Measure);
        ASSERT_EQ(tab.TabCount(), static_cast<int>(c.tabs.size())) << c.caption;
        int total = 0;
        for (size_t i = 0; i < c.tabs.size(); ++i) {
            EXPECT_EQ(tab.Tabs()[i].Caption, c.tabs[i]);
            EXPECT_EQ(tab.Tabs()[i].Width, c.widths[i]) << c.caption << " " << i;
            total += c.widths[i];
        }
        EXPECT_EQ(tab.TotalWidth(), total);
        EXPECT_EQ(tab.TextHeight(), 12);
    }
}

TEST(WinTab, ScrollArrowsAppearAndMoveTheFirstVisibleTab) {
    TWinTab tab = FourTabsOf50();
    tab.Layout(120);
    using S = std::vector<std::pair<int, int>>;
    // The right arrow takes 16 of the 120 pixels. The other 104 hold two tabs of 50, stretched to
    // 52 each. The arrow sits in the entry of the first tab that did not fit.
    EXPECT_EQ(Spans(tab), (S{{0, 52}, {52, 104}, {104, 120}}));
    EXPECT_EQ(tab.Tabs()[2].State, TWinTabEntry::RightArrow);

    EXPECT_EQ(tab.HitTest(TPoint{110, 5}), 0);  // the arrow keeps the selection
    tab.Layout(120);
    // With both arrows 88 pixels remain, too few for two tabs of 50, so one tab fills them.
    EXPECT_EQ(Spans(tab), (S{{0, 16}, {16, 104}, {104, 120}}));
    EXPECT_EQ(tab.Tabs()[0].State, TWinTabEntry::LeftArrow);

    tab.HitTest(TPoint{110, 5});
    tab.Layout(120);
    tab.HitTest(TPoint{110, 5});
    tab.Layout(120);
    // The last tab is now first, so nothing follows it, and the space of the right arrow goes to
    // the tab.
    EXPECT_EQ(Spans(tab), (S{{0, 16}, {16, 120}}));
    EXPECT_EQ(tab.FirstVisible(), 3);

    EXPECT_EQ(tab.HitTest(TPoint{50, 5}), 3);  // a tab selects itself
    EXPECT_EQ(tab.HitTest(TPoint{5, 5}), 3);   // "<" scrolls back
    EXPECT_EQ(tab.FirstVisible(), 2);
}

TEST(WinTab, EverythingFitsWithoutArrows) {
    TWinTab tab = FourTabsOf50();
    tab.Layout(200);
    using S = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Spans(tab), (S{{0, 50}, {50, 100}, {100, 150}, {150, 200}}));
}

TEST(WinTab, NoRoomKeepsTheFirstTabVisibleAndClipped) {
    TWinTab tab = FourTabsOf50();
    for (int available : {40, 20, 16, 0}) {
        tab.Layout(available);
        ASSERT_EQ(tab.LastVisible(), tab.FirstVisible()) << available;
        const auto& first = tab.Tabs()[tab.FirstVisible()];
        EXPECT_EQ(first.State, TWinTabEntry::Tab);
        // The edge is not held at zero: with nothing available it is -16.
        EXPECT_EQ(first.Rect.Right, available - 16) << available;  // clipped, the right arrow after it
    }
}

TEST(WinTab, RenderUsesCellOneWhenActiveAndThreeWhenInactive) {
    // Skin: four 10-pixel cells filled with their number.
    TBmpScan skin = MakeScan(40, 8, Grey(0));
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 8; ++y) Set(skin, x, y, Grey(static_cast<uint8_t>(100 + x / 10)));
    TWinTab tab = FourTabsOf50();
    tab.SetSkin(&skin);
    // The cell width is a quarter of the skin width. The columns of cell n hold grey 100 + n, so a
    // pixel of the strip tells which cell it was drawn from.
    EXPECT_EQ(tab.CellWidth(), 10);
    ASSERT_TRUE(tab.Strip().Bitmap);
    EXPECT_EQ(tab.Strip().Bitmap->Width(), 200);
    std::vector<TColor> colours;
    auto text = [&](TDibBitmap&, const TRect&, const std::string&, TColor c, bool) { colours.push_back(c); };
    tab.SetFontColor(true, clWhite);
    tab.Render(200, 1, true, text);
    EXPECT_EQ(At(tab.Strip(), 25, 4), Grey(100));  // tab 0, cell 0
    EXPECT_EQ(At(tab.Strip(), 75, 4), Grey(101));  // tab 1 selected, active
    // The colours are collected in drawing order, one per tab, so index 1 belongs to the selected
    // tab. It is checked before the second Render appends more.
    EXPECT_EQ(colours[1], clBlack);                // a white font colour is drawn black
    tab.Render(200, 1, false, text);
    EXPECT_EQ(At(tab.Strip(), 75, 4), Grey(103));
}
