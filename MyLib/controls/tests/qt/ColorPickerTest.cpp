/*
 * Drives a colour picker form with real clicks and keystrokes and checks that its number boxes,
 * saturation and brightness field, hue bar and custom cells stay in step. The fixture builds a
 * fresh form for each test; Setup hands over the colour, mode and cells before the form is shown,
 * and the input goes to its widgets. The last test runs the dialog wrapper instead, with its
 * result passed in and out as a state text.
 */
#include <QTimer>
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "controls/qt/ColorPicker.h"
#include "controls/qt/FormControls.h"

namespace {

class Picker : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        picker = std::make_unique<TColorPickerForm>(nullptr);
    }
    // The picker goes before the base fixture tears down the application, because a widget must
    // not outlive it.
    void TearDown() override {
        picker.reset();
        ControlsTest::TearDown();
    }
    void Open(TColor colour, TColorSwitch mode, TColStrKind kind = csDecimal) {
        picker->Setup(kind, DefaultCustomColors(), colour, mode);
        picker->Show();
        // A failed ASSERT here returns only from Open; the calling test carries on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
    }
    static void Type(TEdit* e, const QString& text) {
        e->SetFocus();
        // Selecting the old text lets the first key replace it. The keys arrive one by one, so the
        // box also reads each prefix of the text.
        e->selectAll();
        QTest::keyClicks(e->Widget(), text);
    }
    std::unique_ptr<TColorPickerForm> picker;
};

TEST_F(Picker, FieldBarAndBoxesFollowEachOther) {
    Open(RGBToColor(255, 0, 0), csHue);
    EXPECT_EQ(picker->SelectedCell(), 0);  // red is custom colour 0
    EXPECT_EQ(picker->RedEd->EditText(), "255");
    EXPECT_EQ(picker->UBEd->EditText(), "100");
    // The field is the saturation and brightness of the hue, white at the top
    // left.
    EXPECT_EQ(picker->Field().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(picker->Field().pixel(255, 0), qRgb(255, 0, 0));
    QTest::mouseClick(picker->ColorListPaintBox->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(128, 127));
    // Saturation follows x, 128, and brightness runs down from the top, 255 - 127 = 128. The box
    // shows 128 * 100 / 255, which is 50.
    EXPECT_EQ(picker->CurrentHsb(), (THsb{0, 128, 128}));
    EXPECT_EQ(picker->USEd->EditText(), "50");
    EXPECT_EQ(picker->Cells()[0],
              picker->CurrentColor());  // the selected cell follows the colour
    // The bar sets the hue: a press near the middle is cyan's neighbourhood.
    QTest::mouseClick(picker->GradPaintBox->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 127));
    // Hue counts 768 steps to the circle, so 384 is half of it and the box shows 384 * 360 / 768 =
    // 180 degrees.
    EXPECT_EQ(picker->CurrentHsb().H, 384);
    EXPECT_EQ(picker->UHEd->EditText(), "180");
}

TEST_F(Picker, TypedNumbersAreClampedToTheirBox) {
    Open(0, csRed);
    Type(picker->RedEd, "300");
    // Red 300 stays red 255 and never spills into green.
    EXPECT_EQ(picker->CurrentColor(), RGBToColor(255, 0, 0));
    EXPECT_EQ(picker->GreenEd->EditText(), "0");
    Type(picker->UBEd, "250");
    // The box stops at 100 percent, which is 255 inside.
    EXPECT_EQ(picker->CurrentHsb().B, 255);
    Type(picker->UHEd, "720");
    // 720 is held at the top of the hue range, 767, and does not wrap round to 0.
    EXPECT_EQ(picker->CurrentHsb().H, 767);
}

TEST_F(Picker, HexBoxesReadTheirKind) {
    Open(0, csBlue, csSharpHex);
    EXPECT_EQ(picker->RedEd->EditText(), "#00");
    Type(picker->RedEd, "#1a");
    // Hex 1a is 1 * 16 + 10 = 26.
    EXPECT_EQ(GetRValue(picker->CurrentColor()), 26);
    picker.reset(new TColorPickerForm(nullptr));
    Open(0, csBlue, csDecimal);
    Type(picker->RedEd, "1a");
    EXPECT_EQ(picker->CurrentColor(),
              1);  // "1" read as it was typed; "1a" does not read
}

TEST_F(Picker, CellsSelectAndTakeTheColour) {
    TCustomColors cells = DefaultCustomColors();
    cells[20] = 0x00FFFF;
    picker->Setup(csDecimal, cells, 0x00FFFF, csHue);
    // Setup selects the cell that holds the starting colour.
    EXPECT_EQ(picker->SelectedCell(), 20);
    picker->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
    // A left press on cell 8 (at 16, 16) edits its colour; a right press copies
    // the colour into a cell.
    QTest::mouseClick(picker->ColCelPaintBox->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(16, 16));
    EXPECT_EQ(picker->SelectedCell(), 8);
    EXPECT_EQ(picker->CurrentColor(), 0x008000);
    QTest::mouseClick(picker->ColCelPaintBox->Widget(), Qt::RightButton, Qt::NoModifier, QPoint(40, 50));
    // The cell numbers fit rows of seven: 23 is 3 * 7 + 2, as 8 is 1 * 7 + 1.
    EXPECT_EQ(picker->Cells()[23], 0x008000);
    EXPECT_EQ(picker->SelectedCell(), 8);
    // Choosing a primary clears the colouring group.
    picker->ColorRadioGroup->SetItemIndex(1);
    EXPECT_EQ(picker->Mode(), csGreen);
    EXPECT_EQ(picker->FadeRadioGroup->ItemIndex(), -1);
}

TEST_F(Picker, DialogRunsWithAStateTextAndStoresItsLanguage) {
    TColorPickerDialog dialog(form.get());
    SetFormLanguage(form.get(), 1);
    EXPECT_EQ(dialog.Language(), 1);
    // The literal is split because a hex escape takes in as many hex digits as follow, so
    // "\x17ff0000" would be one escape.
    std::string state = std::string("9\x17") + "ff0000";
    dialog.OnShowForm = [](TColorPickerForm* f) {
        EXPECT_EQ(f->Mode(), csHue);
        // The text holds red first, while TColor keeps red in the low byte, so ff0000 reads as
        // 0x0000FF.
        EXPECT_EQ(f->CurrentColor(), 0x0000FF);
        EXPECT_EQ(f->CancelBtn->Caption(), "Cancel");
        f->ColorRadioGroup->SetItemIndex(2);
        // The click is queued, so it comes once the event loop runs and not inside this handler.
        QTimer::singleShot(0, f, [f] { f->OKBtn->click(); });
    };
    ASSERT_TRUE(dialog.ExecuteWithState(state, 0));
    // OK writes the result back into the same string: item 2 is stored as 3.
    EXPECT_EQ(state, std::string("3\x17") + "ff0000");
    dialog.OnShowForm = [](TColorPickerForm* f) { QTimer::singleShot(0, f, [f] { f->CancelBtn->click(); }); };
    EXPECT_FALSE(dialog.Execute());
}

}  // namespace
