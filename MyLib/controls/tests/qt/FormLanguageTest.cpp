/*
 * Checks the passes that walk a form and change its controls by class: the language, the font name
 * and the active look. SetUp fills one form with controls that carry Japanese and English texts,
 * and each test runs a pass and reads back what the controls show. The last test builds a dispatch
 * chain of its own to show how a class handler is chosen. The texts must be in place before the
 * language is set, since the tests read the result straight after the pass.
 */
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MacPrime.h"
#include "controls/qt/MyPanel.h"
#include "controls/qt/ShadowLabel.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

class FormLanguage : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        panel = Add<TMyPanel>(0, 0, 200, 100);
        // The "@" in the texts marks where a line break may come, so the tests can tell the
        // controls that convert it from those that do not.
        panel->SetCaption_JP("日本@語");
        panel->SetCaption_US("Two@Lines");
        button = Add<TMacButton>(10, 110, 90, 21);
        button->SetCaption("開く");
        button->SetCaption_US("Open@Now");
        button->SetHint_JP("開く@ヒント");
        button->SetHint_US("Open@hint");
        label = Add<TShadowLabel>(10, 140, 100, 20);
        label->SetCaption("名前");
        label->SetCaption_US("Name@Here");
        label->SetHint_US("Label hint");
        blButton = Add<TBLButton>(10, 170, 80, 24);
        blButton->SetCaption("保存");
        blButton->SetCaption_US("Save@As");
        blButton->SetHint_US("Save@tip");
        blLabel = Add<TBLLabel>(100, 170, 80, 20);
        // This label gets no English text on purpose, to test the fallback to the design caption.
        blLabel->SetCaption("ラベル");
        blCheck = Add<TBLCheck>(200, 170, 80, 20);
        blCheck->SetCaption("確認");
        blCheck->SetCaption_US("Check");
        prime = Add<TMacPrime>(200, 10, 100, 21);
        prime->SetCaption_JP("基本");
        prime->SetCaption_US("Base");
        tab = Add<TMWinTab>(200, 40, 120, 18);
        // "+" parts the tabs. Three Japanese tabs against two English ones make the tab count show
        // which caption built the strip.
        tab->SetCaption_JP("一+二+三");
        tab->SetCaption_US("One+Two");
        icon = Add<TMacIcon>(300, 110, 32, 32);
        icon->Caption_JP = "絵";
        icon->Caption_US = "Picture";
        icon->Hint_US = "Icon@hint";
        icon->Description_US = "Shows@it";
        locked = Add<TMacButton>(300, 200, 90, 21);
        locked->SetCaption("固定");
        locked->SetCaption_US("Fixed");
        // 255 locks the control to its design texts; the form's pass must leave this value alone.
        locked->SetLanguage(255);
        black = Add<TBlackPanel>(0, 220, 200, 18);
        black->SetCaption("黒");
        black->Caption_US = "Black";
        // A label owned by the black panel: reached through the panel.
        ownedLabel = new TShadowLabel(black);
        ownedLabel->SetParent(black);
        ownedLabel->SetCaption("内側");
        ownedLabel->SetCaption_US("Inside");
    }
    TMyPanel* panel;
    TMacButton* button;
    TShadowLabel* label;
    TBLButton* blButton;
    TBLLabel* blLabel;
    TBLCheck* blCheck;
    TMacPrime* prime;
    TMWinTab* tab;
    TMacIcon* icon;
    TMacButton* locked;
    TBlackPanel* black;
    TShadowLabel* ownedLabel;
};

TEST_F(FormLanguage, EnglishSwitchesEveryControlByItsOwnRule) {
    SetFormLanguage(form.get(), 1);
    // Caption pairs, skinned buttons and hints turn "@" into a line break.
    EXPECT_EQ(panel->Caption(), "Two\rLines");
    // ShownCaption is the text picked for the current language, while Caption keeps the design
    // text. The icon and the prime control below have their Caption itself replaced.
    EXPECT_EQ(button->ShownCaption(), "Open\rNow");
    EXPECT_EQ(button->Hint(), "Open\rhint");
    EXPECT_EQ(button->Caption(), "開く");  // chosen at paint time
    EXPECT_EQ(prime->Caption(), "Base");
    EXPECT_EQ(icon->Caption(), "Picture");
    EXPECT_EQ(icon->Hint(), "Icon\rhint");
    EXPECT_EQ(icon->Description, "Shows\rit");
    // Shadow labels and the standard controls keep their "@".
    EXPECT_EQ(label->ShownCaption(), "Name@Here");
    EXPECT_EQ(label->Hint(), "Label hint");
    EXPECT_EQ(blButton->Caption(), "Save@As");
    // On this button the hint is converted although the caption is not, so the two texts follow
    // different rules.
    EXPECT_EQ(blButton->Hint(), "Save\rtip");
    EXPECT_EQ(blLabel->Caption(), "ラベル");  // no English text: the design caption
    EXPECT_EQ(blCheck->Caption(), "Check");
    // The tab strip is rebuilt from the English caption.
    EXPECT_EQ(tab->Caption(), "One+Two");
    EXPECT_EQ(tab->TabCount(), 2);
    // Language 255 keeps the design texts.
    EXPECT_EQ(locked->ShownCaption(), "固定");
    // The black panel takes the quick panel's branch: its language, then what it owns.
    EXPECT_EQ(black->Caption(), "Black");
    EXPECT_EQ(ownedLabel->ShownCaption(), "Inside");
}

// Runs the pass twice on the same form, first with 0 and then with 2, so the second run also shows
// that the design texts survived the first.
TEST_F(FormLanguage, JapaneseAndOtherValues) {
    SetFormLanguage(form.get(), 0);
    EXPECT_EQ(panel->Caption(), "日本\r語");
    EXPECT_EQ(button->ShownCaption(), "開く");
    EXPECT_EQ(button->Hint(), "開く\rヒント");
    // The strip is built from "一+二+三", which gives three tabs.
    EXPECT_EQ(tab->TabCount(), 3);
    EXPECT_EQ(label->ShownCaption(), "名前");
    EXPECT_EQ(blButton->Caption(), "保存");
    SetFormLanguage(form.get(), 2);  // any value but 0 is English
    EXPECT_EQ(prime->Caption(), "Base");
    EXPECT_EQ(button->ShownCaption(), "Open\rNow");
    EXPECT_EQ(locked->ShownCaption(), "固定");
    // The lock is still there after both passes, so a later pass would skip this button too.
    EXPECT_EQ(locked->Language(), 255);
}

TEST_F(FormLanguage, FaceNameKeepsSizesAndSkipsTheStandardControls) {
    button->Font().SetSize(11);
    // A font name and size unlike those passed below, so a change by the pass would show.
    blButton->Font().SetName("Liberation Serif");
    blButton->Font().SetSize(13);
    // Size 0 changes the face only: the button keeps its 11. The 12 passed further down replaces
    // the size as well.
    SetFormFontName(form.get(), "DejaVu Sans", 0);
    EXPECT_EQ(button->Font().Name(), "DejaVu Sans");
    EXPECT_EQ(button->Font().Size(), 11);
    EXPECT_EQ(label->Font().Name(), "DejaVu Sans");
    EXPECT_EQ(panel->Font().Name(), "DejaVu Sans");
    EXPECT_EQ(blButton->Font().Name(), "Liberation Serif");
    EXPECT_EQ(blButton->Font().Size(), 13);
    SetFormFontName(form.get(), "DejaVu Sans", 12);
    EXPECT_EQ(button->Font().Size(), 12);
    // No expectation follows: the call with no form only has to return.
    SetFormFontName(nullptr, "x", 1);
}

// ActiveLook starts out true, so a control that is still true after the pass with false was not
// reached.
TEST_F(FormLanguage, ActiveLookSkipsHiddenControlsAndPlainPanels) {
    auto* hidden = Add<TMacButton>(0, 0, 90, 21);
    hidden->SetVisible(false);
    auto* plain = Add<TPanel>(0, 250, 100, 40);
    // Add makes the form the owner of both inner buttons, and only their parents differ. The
    // different results show that the pass goes by parent and not by owner.
    auto* inPlain = Add<TMacButton>(0, 0, 90, 21, plain);
    auto* inPanel = Add<TMacButton>(0, 0, 90, 21, panel);
    SetControlsActive(form.get(), false);
    EXPECT_FALSE(button->ActiveLook());
    EXPECT_FALSE(inPanel->ActiveLook());  // my panels are entered
    EXPECT_TRUE(hidden->ActiveLook());
    EXPECT_TRUE(inPlain->ActiveLook());
    EXPECT_FALSE(label->Enabled());
    EXPECT_FALSE(prime->ActiveLook());
    EXPECT_FALSE(icon->Active());
    // The pass works both ways: the same controls come back to their active look.
    SetControlsActive(form.get(), true);
    EXPECT_TRUE(button->ActiveLook());
    EXPECT_TRUE(label->Enabled());
}

// A class built elsewhere that descends from a class already in the chain.
class TLaterControl : public TMacPrime {
public:
    using TMacPrime::TMacPrime;
    // Starts at -1, which no uint8_t value can equal, so a handler that ran is told from one that
    // did not.
    int Switched = -1;
};

TEST_F(FormLanguage, ClassesBuiltLaterJoinTheChainAtTheirRank) {
    auto* later = Add<TLaterControl>(0, 0, 50, 20);
    later->SetCaption_US("Base rule");
    TDispatchChain<uint8_t> chain;
    // Both handlers fit a TLaterControl, since it is a TMacPrime. The base class is added first
    // but with the higher rank, so the order of adding would give the wrong handler.
    chain.AddClass<TMacPrime>(9, [](TMacPrime* p, uint8_t v) { p->SetLanguage(v); });
    chain.AddClass<TLaterControl>(7, [](TLaterControl* c, uint8_t v) { c->Switched = v; });
    EXPECT_TRUE(chain.Run(later, 1));
    EXPECT_EQ(later->Switched, 1);  // rank 7 stands before rank 9: the first match decides
    // Had the base handler run too, the caption would be "Base rule".
    EXPECT_EQ(later->Caption(), "");
    EXPECT_TRUE(chain.Run(prime, 1));
    EXPECT_EQ(prime->Caption(), "Base");
    // Run returns false when no class in the chain fits the control.
    EXPECT_FALSE(chain.Run(blButton, 1));
}

}  // namespace
