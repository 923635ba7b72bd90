/*
 * Checks a container that shows one of several pages at a time: making and deleting pages,
 * switching between them, moving them to another container and passing skins to the controls on
 * them. The tests change the container through its setters and then read the state of its pages.
 * The pages are parented to the container but owned by the form, and they report their container
 * separately.
 */
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/MacSlider.h"
#include "controls/qt/NeoCustomPage.h"

namespace {
using Pages = ControlsTest;

// Entry i stands for page i, so one comparison checks which page is shown and that the others are
// hidden.
std::vector<bool> Visibility(const TNeoCustomPage& c) {
    std::vector<bool> v;
    for (int i = 0; i < c.PageCount(); ++i) v.push_back(c.Pages(i)->Visible());
    return v;
}
}  // namespace

TEST_F(Pages, CountAddsAndDeletesAtTheEndAndIndexesAreChecked) {
    auto* c = Add<TNeoCustomPage>(0, 0, 350, 200);
    // Set before there are pages, so the loop below shows that new pages take over the container's
    // colours.
    c->SetPageGradStartColor(0x102030);
    c->SetPageCount(3);
    ASSERT_EQ(c->PageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        TNeoPageBody* p = c->Pages(i);
        EXPECT_EQ(p->Parent(), c);
        EXPECT_EQ(p->Owner(), form.get());
        EXPECT_EQ(p->Container(), c);
        EXPECT_EQ(p->Align(), alClient);
        EXPECT_EQ(p->GradientStartColor(), 0x102030u);
        EXPECT_EQ(p->GradientEndColor(), static_cast<TColor>(clInactiveCaptionText));
    }
    TNeoPageBody* first = c->Pages(0);
    // A negative count is ignored and not taken as 0.
    c->SetPageCount(-1);
    EXPECT_EQ(c->PageCount(), 3);
    // Shrinking deletes from the end, so page 0 is the same object as before and the pointer stays
    // valid.
    c->SetPageCount(1);
    ASSERT_EQ(c->PageCount(), 1);
    EXPECT_EQ(c->Pages(0), first);
    // Caught by hand because the text of the message is compared too; the call with -1 below
    // checks the type alone.
    try {
        c->Pages(1);
        FAIL() << "no error";
    } catch (const ENeoPageError& e) {
        EXPECT_STREQ(e.what(), "TWizrd.GetPages: Index is Out of Range");
    }
    EXPECT_THROW(c->Pages(-1), ENeoPageError);
    // Page gradients follow the container only while they are enabled.
    c->SetPageGradEnabled(false);
    c->SetPageGradEndColor(0x405060);
    EXPECT_NE(first->GradientEndColor(), 0x405060u);
    // Enabling hands the pages the colour that was set in the meantime, not just later changes.
    c->SetPageGradEnabled(true);
    EXPECT_EQ(first->GradientEndColor(), 0x405060u);
}

TEST_F(Pages, ActivePageShowsOnlyItselfAndWaitsForLoading) {
    auto* c = Add<TNeoCustomPage>(0, 0, 350, 200);
    c->SetPageCount(3);
    ShowForm();
    std::vector<int> changes;
    c->OnChangeActivePage = [&](TObject*, int id) { changes.push_back(id); };
    c->SetActivePage(1);
    EXPECT_EQ(Visibility(*c), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(c->ActivePage(), 1);
    c->SetActivePage(3);  // no such page
    EXPECT_EQ(c->ActivePage(), 1);
    // The refused page 3 raised no event, so the list holds only the change to page 1.
    EXPECT_EQ(changes, std::vector<int>{1});
    c->DoNextPage();
    EXPECT_EQ(c->ActivePage(), 2);
    c->DoNextPage();  // the last page stays
    EXPECT_EQ(c->ActivePage(), 2);
    // The handler can forbid the step by clearing the flag it gets by reference.
    c->OnPrevPage = [](TObject*, bool& can) { can = false; };
    c->DoPrevPage();
    EXPECT_EQ(c->ActivePage(), 2);
    c->OnPrevPage = nullptr;
    c->DoPrevPage();
    EXPECT_EQ(c->ActivePage(), 1);
    c->BeginLoading();
    // While loading, the page number is only remembered. ActivePage still gives 1 until Loaded
    // makes the switch.
    c->SetActivePage(0);
    EXPECT_EQ(c->ActivePage(), 1);
    c->Loaded();
    EXPECT_EQ(c->ActivePage(), 0);
    EXPECT_EQ(Visibility(*c), (std::vector<bool>{true, false, false}));
}

TEST_F(Pages, SubPanelComesWithTheParentAndTakesTheGradient) {
    // Built without Add, which would set a parent and a size at once; the default size and the
    // missing sub-panel can be seen only before that.
    auto* c = new TNeoCustomPage(form.get());
    EXPECT_EQ(c->Width(), 350);
    EXPECT_EQ(c->Height(), 200);
    EXPECT_EQ(c->SubPanel(), nullptr);
    // The frame is set while there is no sub-panel yet, so the panel has to pick it up when it is
    // made.
    c->SetFrame3D(true);
    c->SetParent(form.get());
    TNeoGradPanel* sub = c->SubPanel();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->Parent(), c);
    EXPECT_TRUE(sub->Ctl3D());
    EXPECT_EQ(sub->Align(), alTop);
    EXPECT_EQ(sub->GradientStartColor(), static_cast<TColor>(RGB(140, 170, 230)));
    // The canvas takes the container's font first, so the text height is measured with the same
    // letters: the panel is three lines high.
    c->Canvas().Font().Assign(c->Font());
    EXPECT_EQ(sub->Height(), 3 * c->Canvas().TextHeight("O"));
    c->SetGradientEndColor(0x010203);
    EXPECT_EQ(sub->GradientEndColor(), 0x010203u);
    c->SetAlignSubPanel(alBottom);
    EXPECT_EQ(sub->Align(), alBottom);
    c->SetParent(nullptr);
    c->SetParent(form.get());
    EXPECT_EQ(c->SubPanel(), sub);  // made once
}

TEST_F(Pages, APageMovesOnlyIntoContainersOrBesideAPage) {
    auto* a = Add<TNeoCustomPage>(0, 0, 350, 200);
    auto* b = Add<TNeoCustomPage>(0, 0, 350, 200);
    a->SetPageCount(2);
    b->SetPageCount(2);
    TNeoPageBody* moved = a->Pages(0);
    TNeoPageBody* target = b->Pages(1);
    // Giving a page as the parent means its container, at that page's place. The moved page
    // becomes number 1 and target slides from 1 to 2.
    moved->SetParent(target);  // into b, at target's place
    EXPECT_EQ(a->PageCount(), 1);
    ASSERT_EQ(b->PageCount(), 3);
    EXPECT_EQ(b->Pages(1), moved);
    EXPECT_EQ(b->Pages(2), target);
    EXPECT_EQ(moved->Parent(), b);
    // The form is neither a container nor a page, so the call leaves the parent as it was.
    moved->SetParent(form.get());  // refused
    EXPECT_EQ(moved->Parent(), b);
    // Null takes the page out of its container but does not delete it.
    moved->SetParent(nullptr);
    EXPECT_EQ(b->PageCount(), 2);
    EXPECT_EQ(moved->Container(), nullptr);
    delete target;
    // A deleted page leaves its container's list by itself.
    EXPECT_EQ(b->PageCount(), 1);
    delete moved;
}

TEST_F(Pages, SkinReachesTheControlsOnPages) {
    auto* c = Add<TNeoCustomPage>(0, 0, 350, 200);
    c->SetPageCount(2);
    auto* slider = Add<TMacSlider>(10, 10, 120, 30, c->Pages(1));
    slider->SetName("Lpage");
    EXPECT_EQ(slider->KnobRect().Width(), 6);  // a push-button knob until skinned
    // The pass starts at the form and has to go down through the container and the page to reach
    // the slider.
    ApplySkinToChildren(form.get(), skins->Record());
    // The skinned knob is half as wide as the knob bitmap.
    EXPECT_EQ(slider->KnobRect().Width(), (*skins->Record().Knob)->Width() / 2);
}
