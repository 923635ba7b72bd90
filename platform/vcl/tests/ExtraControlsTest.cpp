// Panels, splitter, pages, menus, bars, tree and list views, dialog filters.
#include <QTest>

#include "VclFixture.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"

namespace {

using Extra = VclTest;

// The bevel colours compared below are system colours and have to be resolved to RGB before they
// can equal a pixel.
uint32_t C(TColor c) { return static_cast<uint32_t>(ColorToRGB(c)); }

TEST_F(Extra, PanelBevelsAndClientArea) {
    TPanel panel(nullptr);
    panel.SetBounds(0, 0, 40, 30);
    panel.SetColor(clYellow);
    panel.SetBevelInner(bvLowered);
    panel.SetBorderWidth(2);
    auto* child = new TPanel(&panel);
    child->SetParent(&panel);
    child->SetAlign(alClient);
    // Each side loses 1 pixel of outer bevel, 2 of border and 1 of inner bevel, so 40 by 30 leaves
    // 4..36 by 4..26. The outer bevel is not set here and comes from the panel's defaults.
    EXPECT_EQ(child->BoundsRect(), Rect(4, 4, 36, 26));
    // Hidden so that (20, 4), which is inside the client area, shows the panel's own yellow.
    child->SetVisible(false);
    TBitmap b(40, 30, 24);
    panel.PaintTo(b.Canvas(), 0, 0);
    b.Dormant();
    EXPECT_EQ(b.PixelColor(0, 0), C(clBtnHighlight));  // raised outer bevel
    EXPECT_EQ(b.PixelColor(39, 29), C(clBtnShadow));
    EXPECT_EQ(b.PixelColor(1, 1), C(clYellow));     // border
    EXPECT_EQ(b.PixelColor(3, 3), C(clBtnShadow));  // lowered inner bevel
    // The inner bevel's last pixel lies just past the client area, whose right and bottom edges,
    // 36 and 26, are exclusive.
    EXPECT_EQ(b.PixelColor(36, 26), C(clBtnHighlight));
    EXPECT_EQ(b.PixelColor(20, 4), C(clYellow));
}

TEST_F(Extra, SplitterDragResizesTheControlBeforeIt) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto* left = new TPanel(&form);
    left->SetParent(&form);
    left->SetBounds(0, 0, 50, 100);
    left->SetAlign(alLeft);
    auto* split = new TSplitter(&form);
    split->SetParent(&form);
    split->SetBounds(50, 0, 4, 100);
    auto* client = new TPanel(&form);
    client->SetParent(&form);
    client->SetAlign(alClient);
    int moved = 0;
    split->OnMoved = [&](TObject*) { ++moved; };
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The drag below is worked out from this start, so the test stops if aligning moved the
    // splitter.
    ASSERT_EQ(split->Left(), 50);
    QTest::mousePress(split, Qt::LeftButton, Qt::NoModifier, QPoint(1, 10));
    // Built by hand to look like a drag: no button changes with this event, but the left one is
    // reported as held.
    QMouseEvent move(QEvent::MouseMove, QPointF(21, 10), split->mapToGlobal(QPointF(21, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(split, &move);
    QTest::mouseRelease(split, Qt::LeftButton, Qt::NoModifier, QPoint(21, 10));
    // The pointer went from x = 1 to 21 within the splitter, so the left panel grows from 50 to
    // 70. The 4-pixel splitter then ends at 74, where the client panel starts.
    EXPECT_EQ(left->Width(), 70);
    EXPECT_EQ(split->Left(), 70);
    EXPECT_EQ(client->BoundsRect(), Rect(74, 0, 200, 100));
    // One event for the whole drag, not one for each mouse move.
    EXPECT_EQ(moved, 1);
}

TEST_F(Extra, PagesTabsAndTheirControls) {
    TForm form(nullptr);
    auto* pc = new TPageControl(&form);
    pc->SetParent(&form);
    pc->SetBounds(0, 0, 200, 150);
    auto* a = new TTabSheet(&form);
    a->SetCaption("One");
    a->SetPageControl(pc);
    auto* b = new TTabSheet(&form);
    b->SetCaption("Two");
    // A sheet joins either through SetPageControl or simply by getting the page control as its
    // parent, and both ways must count it as a page.
    b->SetParent(pc);
    auto* bt = new TButton(&form);
    bt->SetParent(b);
    int changes = 0;
    pc->OnChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(pc->PageCount(), 2);
    EXPECT_EQ(b->PageIndex(), 1);
    EXPECT_EQ(pc->tabText(1), QString("Two"));
    pc->SetActivePageIndex(1);
    EXPECT_EQ(pc->ActivePage(), b);
    EXPECT_EQ(changes, 0);   // set by the program: no event
    pc->setCurrentIndex(0);  // as a click on the tab does
    EXPECT_EQ(changes, 1);
    // The form is found by going up from the button through its sheet and the page control.
    EXPECT_EQ(GetParentForm(bt), &form);
    a->SetTabVisible(false);
    // A hidden tab leaves the Qt widget's count but stays a page, so the two numbers differ from
    // here on.
    EXPECT_EQ(pc->count(), 1);
    EXPECT_EQ(pc->PageCount(), 2);
    // A deleted sheet must leave the page list even while its tab is hidden.
    delete a;
    EXPECT_EQ(pc->PageCount(), 1);
}

TEST_F(Extra, MenuItemsClickAndRadioGroups) {
    TForm form(nullptr);
    TMainMenu* menu = new TMainMenu(&form);
    auto* file = new TMenuItem(&form);
    file->SetCaption("&File");
    menu->Items().Add(file);
    auto* a = new TMenuItem(&form);
    auto* b = new TMenuItem(&form);
    for (TMenuItem* m : {a, b}) {
        m->SetRadioItem(true);
        // Items of one parent with the same group index exclude each other, so checking b clears
        // a.
        m->SetGroupIndex(1);
        file->Add(m);
    }
    int clicks = 0;
    a->OnClick = b->OnClick = [&](TObject*) { ++clicks; };
    menu->AttachTo(&form);
    auto* top = new TPanel(&form);
    top->SetParent(&form);
    top->SetAlign(alTop);
    form.SetBounds(0, 0, 200, 100);
    EXPECT_GT(top->Top(), 0);  // below the menu bar
    // Triggering the Qt action stands for the user's choice: it sets the radio mark and runs
    // OnClick.
    a->Action()->trigger();
    EXPECT_TRUE(a->Checked());
    b->Action()->trigger();
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(b->MenuIndex(), 1);
    // A deleted item takes itself out of its parent, leaving b alone under file.
    delete a;
    EXPECT_EQ(file->Count(), 1);
}

TEST_F(Extra, BarsAndViews) {
    TTrackBar track(nullptr);
    track.SetMax(20);
    int changes = 0;
    track.OnChange = [&](TObject*) { ++changes; };
    track.SetPosition(5);
    // Setting the same position again is no change and raises no second event. Unlike the page
    // control, the track bar does report a change made by the program.
    track.SetPosition(5);
    EXPECT_EQ(changes, 1);
    TProgressBar bar(nullptr);
    bar.SetPosition(150);
    // The position is cut to the maximum, which is 100 when none has been set.
    EXPECT_EQ(bar.Position(), 100);

    TTreeView tree(nullptr);
    TTreeNode* root = tree.AddChild(nullptr, "root");
    TTreeNode* kid = tree.AddChild(root, "kid");
    tree.AddChild(root, "kid2");
    TTreeNode* seen = nullptr;
    tree.OnChange = [&](TObject*, TTreeNode* n) { seen = n; };
    tree.SetSelected(kid);
    EXPECT_EQ(seen, kid);
    EXPECT_EQ(tree.Selected(), kid);
    EXPECT_EQ(kid->Parent(), root);
    EXPECT_EQ(root->Count(), 2);
    // Deletes the node while it is selected. kid must not be used after this, and kid2 moves up to
    // index 0.
    kid->Delete();
    EXPECT_EQ(root->Count(), 1);
    EXPECT_EQ(root->Item(0)->Text(), "kid2");

    TListView list(nullptr);
    list.SetColumns({{"Name", 80}, {"Size", 40}});
    int data = 0;
    // The list stores the address of data as a plain pointer and hands the same one back. Sub-item
    // 0 is the first text after the caption.
    list.AddItem("a.jpg", {"12"}, &data);
    EXPECT_EQ(list.ItemCount(), 1);
    EXPECT_EQ(list.SubItem(0, 0), "12");
    EXPECT_EQ(list.ItemData(0), &data);
}

TEST_F(Extra, StatusBarPanelsPaintTheirTexts) {
    TStatusBar bar(nullptr);
    bar.SetBounds(0, 0, 120, 19);
    // Two panels of 60 fill the width of 120, so x < 60 belongs to the first panel and the rest to
    // the second.
    bar.Panels() = {{"", 60}, {"", 60}};
    TBitmap empty(120, 19, 24);
    bar.PaintTo(empty.Canvas(), 0, 0);
    bar.SetPanelText(1, "Ready");
    TBitmap text(120, 19, 24);
    bar.PaintTo(text.Canvas(), 0, 0);
    empty.Dormant();
    text.Dormant();
    // Counts the pixels that differ between the two pictures in each half. The text must change
    // the second half and leave the first alone.
    int left = 0, right = 0;
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 120; ++x) (x < 60 ? left : right) += empty.PixelColor(x, y) != text.PixelColor(x, y);
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 0);
}

// The filter alternates names and masks between bars. Semicolons between masks become spaces, a
// last name without a mask is dropped, and an empty filter gives no entries.
TEST(DialogFilters, ClassLibraryFilterBecomesNameFilters) {
    struct Case {
        std::string in;
        std::vector<std::string> out;
    } cases[] = {{"", {}},
                 {"Pictures|*.jpg;*.png|All|*.*", {"Pictures (*.jpg *.png)", "All (*.*)"}},
                 {"Odd|*.a|Dangling", {"Odd (*.a)"}}};
    for (const Case& c : cases) EXPECT_EQ(FilterToNameFilters(c.in), c.out) << c.in;
}

}  // namespace
