// Standard controls as the program's windows use them: texts read from the widgets, owner-drawn
// items, clicks by keyboard, short cuts, menus, pop-up menus, fonts, child order and loading.
#include <QContextMenuEvent>
#include <QTest>

#include "VclFixture.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using StdControls = VclTest;

// Runs the same steps for a combo with an edit field and one with a list alone, since Text has to
// agree with the widget in both.
TEST_F(StdControls, ComboTextIsTheWidgetsBothWays) {
    for (TComboBoxStyle style : {csDropDown, csDropDownList}) {
        TComboBox combo(nullptr);
        combo.SetStyle(style);
        combo.Items().Assign({"alpha", "beta", "gamma"});
        combo.SetText("beta");
        EXPECT_EQ(combo.currentText(), "beta") << style;
        EXPECT_EQ(combo.Text(), "beta");
        if (style == csDropDownList) {
            // With a list alone, setting the text means choosing the item that has it: "beta" is
            // index 1.
            EXPECT_EQ(combo.ItemIndex(), 1);
        }
        // The user picks or types; Text follows.
        combo.setCurrentIndex(2);
        // The change was made on the Qt widget directly, so Text must be read from there and not
        // from a copy kept by SetText.
        EXPECT_EQ(combo.Text(), "gamma") << style;
        if (style == csDropDown) {
            // Qt leaves the current item at index 2 here, so the SetText that follows cannot count
            // on an index change to refresh the edit field.
            combo.setEditText("typed");
            EXPECT_EQ(combo.Text(), "typed");
            combo.SetText("gamma");  // the same text as the item, not as the edit field held before
            EXPECT_EQ(combo.currentText(), "gamma");
        }
    }
}

TEST_F(StdControls, MemoTextIsTheWidgetsBothWays) {
    TMemo memo(nullptr);
    // Both the pair \r\n and a lone \r end a line. Text gives the lines back joined by \n.
    memo.SetText("one\r\ntwo\rthree");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"one", "two", "three"}));
    memo.appendPlainText("four");
    EXPECT_EQ(memo.Text(), "one\ntwo\nthree\nfour");
    memo.SetText("");
    // An empty memo has no lines at all, not one empty line.
    EXPECT_TRUE(memo.Lines().empty());
}

// One call of OnDrawItem: its arguments, and the brush colour found on the canvas when the handler
// was entered.
struct DrawnItem {
    int Index;
    TRect Rect;
    TOwnerDrawState State;
    TColor Brush;
};

// Picked by index % 3, so a pixel's colour tells which item was drawn there.
const TColor kItemColours[] = {clRed, clLime, clBlue};

// Builds a handler that logs each call and then fills the item with its own colour. It holds
// references, so the list and the canvas must live as long as the handler can be called.
TDrawItemEvent Recorder(std::vector<DrawnItem>& drawn, TCanvas& canvas) {
    return [&drawn, &canvas](TWinControl*, int index, TRect r, TOwnerDrawState state) {
        // The brush has to be read before the next line changes it, as it shows the colour the
        // control prepared for the item.
        drawn.push_back({index, r, state, canvas.Brush().Color()});
        // A negative index, meaning no item, gets black, because index % 3 would then reach
        // outside the array.
        canvas.Brush().SetColor(index >= 0 ? kItemColours[index % 3] : clBlack);
        canvas.FillRect(r);
    };
}

TEST_F(StdControls, OwnerDrawnListPaintsItsItems) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 150);
    auto* list = AddControl<TListBox>(form, Bounds(0, 0, 120, 100));
    list->SetStyle(lbOwnerDrawFixed);
    list->SetItemHeight(20);
    list->Items().Assign({"a", "b", "c"});
    list->SetItemIndex(1);
    std::vector<DrawnItem> drawn;
    list->OnDrawItem = Recorder(drawn, list->Canvas());
    ASSERT_TRUE(ShowAndExpose(form));
    // Qt's item views paint their rows on the viewport, so the picture and its coordinates are
    // taken from there.
    QWidget* port = list->viewport();
    const QImage shot = port->grab().toImage();
    // Samples the middle of each 20-pixel row, at y = 10, 30 and 50.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(QColorToColor(shot.pixelColor(30, i * 20 + 10)), kItemColours[i]) << i;
    // A minimum and not an exact count: showing the form and taking the picture may each paint the
    // items.
    ASSERT_GE(drawn.size(), 3u);
    for (const DrawnItem& d : drawn) {
        EXPECT_EQ(d.Rect.Height(), 20);
        // Rows follow each other from the top without a gap, as the list is not scrolled: item 2
        // starts at 40.
        EXPECT_EQ(d.Rect.Top, d.Index * 20);
        EXPECT_EQ(d.State.Contains(odSelected), d.Index == 1);
        // The control sets the brush before each call, to the highlight colour for the selected
        // item and to its own colour for the others.
        EXPECT_EQ(d.Brush, d.Index == 1 ? clHighlight : list->Color());
    }
}

TEST_F(StdControls, OwnerDrawnCheckListKeepsItsCheckBoxes) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 150);
    auto* list = AddControl<TCheckListBox>(form, Bounds(0, 0, 120, 100));
    list->SetStyle(lbOwnerDrawFixed);
    list->Items().Assign({"a", "b"});
    list->SetChecked(1, true);
    std::vector<DrawnItem> drawn;
    list->OnDrawItem = Recorder(drawn, list->Canvas());
    ASSERT_TRUE(ShowAndExpose(form));
    // Taken for the painting it forces. The test looks at the recorded calls and not at the
    // picture.
    list->viewport()->grab();
    ASSERT_GE(drawn.size(), 2u);
    for (const DrawnItem& d : drawn) {
        EXPECT_GT(d.Rect.Left, 10) << "the item starts right of its check box";
        // The handler learns of the check mark through the state, which must be set for item 1 and
        // for no other.
        EXPECT_EQ(d.State.Contains(odChecked), d.Index == 1);
    }
}

// One handler draws both the closed box and the rows of the drop-down list, and odComboBoxEdit in
// the state tells them apart.
TEST_F(StdControls, OwnerDrawnComboDrawsItsBoxAndItsList) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 150);
    auto* combo = AddControl<TComboBox>(form, Bounds(0, 0, 150, 24));
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetItemHeight(19);
    combo->Items().Assign({"a", "b", "c"});
    combo->SetItemIndex(2);
    std::vector<DrawnItem> drawn;
    combo->OnDrawItem = Recorder(drawn, combo->Canvas());
    ASSERT_TRUE(ShowAndExpose(form));
    combo->grab();
    ASSERT_FALSE(drawn.empty());
    // The last call before the list opens is for the box, which shows the selected item 2.
    EXPECT_EQ(drawn.back().Index, 2);
    EXPECT_TRUE(drawn.back().State.Contains(odComboBoxEdit));
    // Item 2 has the third colour, blue. The point is 3 pixels inside the rectangle the handler
    // was given.
    EXPECT_EQ(ShownAt(combo, drawn.back().Rect.Left + 3, 12), clBlue);
    drawn.clear();
    combo->showPopup();
    // Gives the event loop time to open the list before its rows are painted into a picture.
    QTest::qWait(30);
    combo->view()->viewport()->grab();
    int listed = 0;
    for (const DrawnItem& d : drawn) {
        // The box may be painted again while the list is open. Those calls are not rows, so the
        // row height does not apply to them.
        if (d.State.Contains(odComboBoxEdit)) continue;
        ++listed;
        EXPECT_EQ(d.Rect.Height(), 19) << d.Index << " " << d.Rect.Top;
    }
    EXPECT_GE(listed, 3);
    combo->hidePopup();
}

TEST_F(StdControls, ListBoxClicksOnKeyboardSelectionButNotOnItemIndex) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 150);
    auto* list = AddControl<TListBox>(form, Bounds(0, 0, 120, 100));
    list->Items().Assign({"a", "b", "c"});
    int clicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    ASSERT_TRUE(ShowAndExpose(form));
    // A selection made by the program raises no OnClick. It also gives the Down key a known start,
    // from 0 to 1.
    list->SetItemIndex(0);
    EXPECT_EQ(clicks, 0);
    list->SetFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    // visualItemRect gives viewport coordinates, so the click must go to the viewport and not to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(clicks, 2);  // one click for a mouse selection
}

// The form's OnShortCut gets each key first, and a key it marks as handled must not reach the
// edit. editKeys therefore holds just the keys the form let through.
TEST_F(StdControls, FormShortCutSeesKeysBeforeTheFocusedControl) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto* edit = AddControl<TEdit>(form, Bounds(0, 0, 100, 24));
    std::vector<std::uint16_t> editKeys;
    edit->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) { editKeys.push_back(key); };
    int step = 0;
    form.OnShortCut = [&](TObject*, std::uint16_t key, TShiftState, bool& handled) {
        if (key == VK_ESCAPE) {
            form.Close();
            handled = true;
        } else if (key == VK_LEFT || key == VK_DOWN || key == VK_UP || key == VK_RIGHT) {
            // The comparison is evaluated before the ?:, so Left and Down take one off and Up and
            // Right add one. Up, Right, Left gives 1 + 1 - 1 = 1.
            step += key == VK_LEFT || key == VK_DOWN ? -1 : 1;
            handled = true;
        }
    };
    ASSERT_TRUE(ShowAndExpose(form));
    edit->SetFocus();
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Right);
    QTest::keyClick(edit, Qt::Key_Left);
    EXPECT_EQ(step, 1);
    QTest::keyClick(edit, Qt::Key_A);
    // A is not handled by the form, so the edit gets both its key event and its character.
    EXPECT_EQ(edit->Text(), "a");
    EXPECT_EQ(editKeys, (std::vector<std::uint16_t>{'A'}));
    // A key the edit leaves goes up to the form, and is still offered once.
    int offered = 0;
    // VK_F1 + 4 is F5, and the comparison adds 1 for each time that key is offered.
    form.OnShortCut = [&](TObject*, std::uint16_t key, TShiftState, bool&) { offered += key == VK_F1 + 4; };
    QTest::keyClick(edit, Qt::Key_F5);
    // The edit passes F5 on to its parent, the form, which must not run OnShortCut a second time
    // for the same key press.
    EXPECT_EQ(offered, 1);
    form.OnShortCut = [&](TObject*, std::uint16_t key, TShiftState, bool& handled) {
        if (key == VK_ESCAPE) {
            form.Close();
            handled = true;
        }
    };
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // Escape is missing here because the form handled it, as it did the arrow keys.
    EXPECT_EQ(editKeys.size(), 2u);  // A and F5
}

TEST_F(StdControls, AKeySentToAWindowStartsAtItsFormWhileTheFocusIsInAnotherWindow) {
    TForm other(nullptr);
    other.SetBounds(0, 0, 200, 100);
    auto* edit = AddControl<TEdit>(other, Bounds(0, 0, 100, 24));
    TForm viewer(nullptr);
    viewer.SetBounds(220, 0, 200, 100);
    int steps = 0;
    viewer.OnShortCut = [&](TObject*, std::uint16_t key, TShiftState, bool& handled) {
        if (key == VK_RIGHT) {
            ++steps;
            handled = true;
        }
    };
    ASSERT_TRUE(ShowAndExpose(other));
    ASSERT_TRUE(ShowAndExpose(viewer));
    other.activateWindow();
    edit->SetFocus();
    // Lets the activation and the focus change take effect, which the assertion below depends on.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    // QTest delivers the key to the widget it is given, whatever has the focus. The key must then
    // go to the viewer's OnShortCut and not to the form that holds the focused edit.
    QTest::keyClick(&viewer, Qt::Key_Right);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(edit->Text(), "");
}

TEST_F(StdControls, MenuItemsCheckThemselvesAndJoinAnAttachedMenu) {
    TForm form(nullptr);
    auto* menu = new TMainMenu(&form);
    auto* view = new TMenuItem(&form);
    view->SetCaption("View");
    menu->Items().Add(view);
    // The menu is attached with View alone, so the items added from here on have to reach a bar
    // that already exists.
    menu->AttachTo(&form);
    auto* grid = new TMenuItem(&form);
    grid->SetCaption("Grid");
    grid->SetAutoCheck(true);
    view->Add(grid);  // added after the menu is on the form
    auto* plain = new TMenuItem(&form);
    plain->SetCaption("Plain");
    plain->SetChecked(true);
    view->Add(plain);
    auto* help = new TMenuItem(&form);
    help->SetCaption("Help");
    menu->Items().Add(help);
    ASSERT_EQ(menu->Bar()->actions().size(), 2);
    EXPECT_EQ(menu->Bar()->actions()[1]->text(), "Help");
    // View had no children when it was attached, so its drop-down menu must appear once Grid is
    // added.
    ASSERT_TRUE(view->Action()->menu());
    EXPECT_EQ(view->Action()->menu()->actions().size(), 2);
    std::vector<bool> seen;
    // Records the mark as seen inside the handler. AutoCheck flips it before OnClick runs, so two
    // triggers give true and then false.
    grid->OnClick = [&](TObject*) { seen.push_back(grid->Checked()); };
    grid->Action()->trigger();
    grid->Action()->trigger();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(grid->Action()->isChecked());
    plain->Action()->trigger();  // no AutoCheck: the mark stays
    EXPECT_TRUE(plain->Checked());
    // A checkable Qt action flips its own state when triggered, so the action is compared as well
    // as the item to show that they still agree.
    EXPECT_TRUE(plain->Action()->isChecked());
}

TEST_F(StdControls, PopupMenuOfAControl) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto* panel = AddControl<TPanel>(form, Bounds(0, 0, 100, 50));
    auto* popup = new TPopupMenu(&form);
    auto* item = new TMenuItem(&form);
    item->SetCaption("Open");
    popup->Items().Add(item);
    panel->SetPopupMenu(popup);
    int popups = 0;
    popup->OnPopup = [&](TObject*) { ++popups; };
    ASSERT_TRUE(ShowAndExpose(form));
    // The handler below reads this by reference, so the same handler first claims the event and
    // later lets it pass.
    bool handle = true;
    panel->OnContextPopup = [&](TObject*, TPoint at, bool& handled) {
        // The position arrives in the panel's own coordinates, not those of the screen.
        EXPECT_EQ(at.X, 10);
        handled = handle;
    };
    QContextMenuEvent first(QContextMenuEvent::Mouse, QPoint(10, 10), panel->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(panel, &first);
    // A handled event must not open the menu.
    EXPECT_EQ(popups, 0);
    handle = false;
    QContextMenuEvent second(QContextMenuEvent::Mouse, QPoint(10, 10), panel->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(panel, &second);
    EXPECT_EQ(popups, 1);
    // PopupComponent names the control the menu was opened for, so an OnClick handler can find it.
    EXPECT_EQ(popup->PopupComponent(), panel);
    // The menu becomes visible through the event loop, so the test waits before asking.
    QTest::qWait(20);
    EXPECT_TRUE(popup->Items().SubMenu()->isVisible());
    popup->Items().SubMenu()->hide();
}

TEST_F(StdControls, ParentFontIsFollowedUntilTheControlSetsItsOwn) {
    TForm form(nullptr);
    form.Font().SetName("DejaVu Serif");
    form.Font().SetSize(11);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    auto* label = new TLabel(&form);
    label->SetParent(panel);
    auto* own = new TLabel(&form);
    // Must come before SetParent, or the label would take over the form's font on joining the
    // panel.
    own->SetParentFont(false);
    own->SetParent(panel);
    EXPECT_EQ(label->Font().Name(), "DejaVu Serif");
    EXPECT_EQ(label->Font().Size(), 11);
    EXPECT_NE(own->Font().Name(), "DejaVu Serif");
    form.Font().SetSize(14);  // reaches the grandchild through the panel
    EXPECT_EQ(label->Font().Size(), 14);
    // Checks the font of the Qt widget too, since that could lag behind the Font object.
    EXPECT_EQ(label->font().pixelSize(), form.font().pixelSize());
    // Changing any part of its own font, even just the colour, ends the following. The form's
    // later size 9 therefore leaves the label at 14.
    label->Font().SetColor(clRed);
    EXPECT_FALSE(label->ParentFont());
    form.Font().SetSize(9);
    EXPECT_EQ(label->Font().Size(), 14);
    // Following again takes over the parent's present font at once, without waiting for its next
    // change.
    label->SetParentFont(true);
    EXPECT_EQ(label->Font().Size(), 9);
}

// Label and shape have no window of their own, while edit and panel do. They are created in turns,
// so neither list below can pass by keeping the order of creation.
TEST_F(StdControls, ChildrenWithoutWindowComeFirstAndLieBelow) {
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    auto* shape = new TShape(&form);
    shape->SetParent(&form);
    std::vector<TControl*> order;
    for (int i = 0; i < form.ControlCount(); ++i) order.push_back(form.Controls(i));
    EXPECT_EQ(order, (std::vector<TControl*>{label, shape, edit, panel}));
    // Qt draws later siblings over earlier ones, so a smaller index in children() means lying
    // further below.
    const QObjectList& stack = form.children();  // bottom first
    EXPECT_LT(stack.indexOf(shape), stack.indexOf(edit));
    EXPECT_LT(stack.indexOf(label), stack.indexOf(edit));
}

// Keeps a value set while loading for Loaded, as the font list keeps its selection.
class TKeepsUntilLoaded : public TComponent {
public:
    // Every component of a test writes to the same log, which shows the order of their Loaded
    // calls. The log must outlive the components.
    TKeepsUntilLoaded(TComponent* owner, std::vector<std::string>& log) : TComponent(owner), FLog(log) {}
    // While loading, the value is put aside and Value stays as it was. Afterwards it is set
    // directly.
    void SetValue(const std::string& v) {
        if (Loading()) FKept = v;
        else Value = v;
    }
    std::string Value;

protected:
    // Copies the kept value over Value without a check, so a second call would undo any value set
    // after loading. With nothing kept, Value becomes empty.
    void Loaded() override {
        TComponent::Loaded();
        FLog.push_back(Name());
        Value = FKept;
    }

private:
    std::vector<std::string>& FLog;
    std::string FKept;
};

TEST_F(StdControls, LoadedRunsOnceAfterTheFormIsBuilt) {
    std::vector<std::string> log;
    TForm form(nullptr);
    // Begins before the components are created, so that they are all born into the loading state.
    // Inner is included, although its owner is First and not the form.
    form.BeginLoading();
    auto* first = new TKeepsUntilLoaded(&form, log);
    first->SetName("First");
    auto* inner = new TKeepsUntilLoaded(first, log);
    inner->SetName("Inner");
    auto* second = new TKeepsUntilLoaded(&form, log);
    second->SetName("Second");
    first->SetValue("kept");
    EXPECT_TRUE(inner->Loading());
    EXPECT_EQ(first->Value, "");
    form.EndLoading();
    // A component's own components are told before it, so Inner comes before First. Those with the
    // same owner follow in order of creation.
    EXPECT_EQ(log, (std::vector<std::string>{"Inner", "First", "Second"}));
    EXPECT_EQ(first->Value, "kept");
    EXPECT_FALSE(form.Loading());
    form.EndLoading();
    // Ending a loading that is already over must not call Loaded again, so the log keeps its 3
    // entries.
    EXPECT_EQ(log.size(), 3u);
    second->SetValue("now");
    EXPECT_EQ(second->Value, "now");
    // A form shown while still loading ends its loading first.
    TForm shown(nullptr);
    shown.BeginLoading();
    auto* late = new TKeepsUntilLoaded(&shown, log);
    late->SetName("Late");
    // Nothing calls EndLoading for this form: Show has to do it and so run Loaded for Late.
    shown.Show();
    EXPECT_FALSE(late->Loading());
    EXPECT_EQ(log.back(), "Late");
}

// Needs the DejaVu fonts and IPAGothic on the machine. A family is listed once for each character
// set it supports, so a search takes both name and set.
TEST_F(StdControls, FontFamiliesReportKindsPitchAndCharacterSets) {
    const std::vector<TFontFamilyEntry> families = Screen->FontFamilies();
    // Returns a pointer into families, valid as long as that list is unchanged, or null when the
    // pair is not listed.
    auto find = [&](const std::string& name, int charset) -> const TFontFamilyEntry* {
        for (const auto& f : families)
            if (f.Name == name && f.CharSet == charset) return &f;
        return nullptr;
    };
    const TFontFamilyEntry* mono = find("DejaVu Sans Mono", ANSI_CHARSET);
    // An assertion and not an expectation, because the pointer is used right after.
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->FontType, TRUETYPE_FONTTYPE);
    EXPECT_EQ(mono->PitchAndFamily, FIXED_PITCH);
    const TFontFamilyEntry* sans = find("DejaVu Sans", ANSI_CHARSET);
    ASSERT_TRUE(sans);
    EXPECT_EQ(sans->PitchAndFamily, VARIABLE_PITCH);
    EXPECT_FALSE(find("DejaVu Sans", SHIFTJIS_CHARSET));
    EXPECT_TRUE(find("IPAGothic", SHIFTJIS_CHARSET));
    EXPECT_TRUE(find("IPAGothic", ANSI_CHARSET));  // one entry per character set
}

TEST_F(StdControls, GlyphMetricsOfTheCanvasFont) {
    TCanvas canvas;
    canvas.Font().SetName("DejaVu Sans");
    // A negative height sets the size of the letters without the internal leading, as in Windows.
    // The whole line is therefore higher than 40, and the difference is the InternalLeading
    // checked below.
    canvas.Font().SetHeight(-40);
    const TTextMetric m = canvas.TextMetrics();
    EXPECT_EQ(m.Height, m.Ascent + m.Descent);
    EXPECT_EQ(m.InternalLeading, m.Height - 40);
    EXPECT_GT(m.InternalLeading, 0);
    EXPECT_EQ(m.Overhang, 0);
    EXPECT_GT(canvas.CharWidth('W'), canvas.CharWidth('i'));
    EXPECT_EQ(canvas.CharWidth('W'), canvas.TextWidth("W"));
    // A Japanese character passed as one code point, which must be measured whole and come out
    // wider than a narrow Latin letter.
    EXPECT_GT(canvas.CharWidth(U'\u3042'), canvas.CharWidth('i'));
    canvas.Font().SetName("DejaVu Sans Mono");
    // In a fixed-pitch font all letters are equally wide, which also shows that the change of name
    // reached the measuring.
    EXPECT_EQ(canvas.CharWidth('W'), canvas.CharWidth('i'));
    canvas.Font().SetHeight(-4096);  // the size the line fitting measures at
    // 2466 / 4096 is about 0.602 of the font size for one digit. The tolerance of 30 allows 2436
    // to 2496.
    EXPECT_NEAR(canvas.CharWidth('0'), 2466, 30);
}

}  // namespace
