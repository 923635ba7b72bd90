/*
 * Drives the save-as, colour picking and font dialogs in-process and checks what they show, return
 * and store. Modal dialogs block their caller, so those tests queue the user's actions first, as a
 * timer shot or a WhenShown callback, and read the results once the modal call returns. Hooks and
 * scoped message boxes stand in for the project lookup, the open dialog, the colour picker and the
 * warnings. The colour tests also rely on files: one dialog writes its history at its end and the
 * next one reads it, so the order in which dialogs are destroyed matters. The last fixture repeats
 * a pick on the TNeoPickView picture view.
 */
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/NeoPickView.h"
#include "app/PickColor.h"
#include "app/TovSaveAs.h"
#include "app/TovSetFont.h"
#include "app/tests/dialogs/DialogFixture.h"
#include "base/core/MessageBoxes.h"
#include "controls/qt/ColorInfo.h"
#include "controls/qt/MacShape.h"
#include "controls/qt/MyColorBox.h"

namespace {

class SaveAsTest : public DialogFixture {};

// Each row types a name, presses OK and compares the resulting name, the flag and the number of
// boxes. In the first row ".2009" goes as an extension and ";" becomes "_", which leaves
// "Trip_May". In the last one the part up to the slash goes as a folder and ":" becomes "_", which
// leaves "b_c". A blank name is refused without a box, a taken one with a box.
TEST_F(SaveAsTest, NameRulesAndExistingProjects) {
    TRecordingMessageBoxes boxes;
    TMessageBoxesScope scope(&boxes);
    const struct {
        const char* typed;
        const char* shown;
        bool ok;
        size_t messages;
    } cases[] = {
        {"Trip;May.2009", "Trip_May", true, 0},
        {"   ", "", false, 0},
        {"Home", "Home", false, 1},        // already a project: message 72, the dialog stays
        {" Home.jpe ", "Home", false, 1},  // the base name is taken before the check
        {"a/b:c", "b_c", true, 0},
    };
    for (const auto& c : cases) {
        TTovSaveAs dialog(nullptr);
        // The hook replaces the real project lookup, so only "Home" counts as taken, whatever is
        // on the disk.
        dialog.ProjectExists = [](const std::string& name) { return name == "Home"; };
        dialog.Reset(0);
        dialog.Edit1->SetText(c.typed);
        // The recorder outlives the rows. Without this, the box of one row would be counted again
        // in the next.
        boxes.Shown.clear();
        dialog.BtOKClick();
        EXPECT_EQ(dialog.ProjectName(), c.shown) << c.typed;
        EXPECT_EQ(dialog.OK(), c.ok) << c.typed;
        EXPECT_EQ(boxes.Shown.size(), c.messages) << c.typed;
    }
}

TEST_F(SaveAsTest, TheNameGivenIsSelectedSoThatTypingReplacesIt) {
    TTovSaveAs dialog(nullptr);
    dialog.Reset(1);
    dialog.Edit1->SetText("Old trip");
    QString selected, afterTyping;
    // Queued before ShowModal, which does not return until the dialog closes. The locals captured
    // by reference are still alive when the shot fires, since ShowModal is called from this same
    // scope.
    QTimer::singleShot(0, [&] {
        // Lets the events still pending from the opening of the dialog run first, so the selection
        // is read in its settled state.
        QApplication::processEvents();
        selected = dialog.Edit1->selectedText();
        QTest::keyClicks(dialog.Edit1, "New");
        afterTyping = dialog.Edit1->text();
        // Ends the modal loop. Without it ShowModal would not return and the test would hang.
        dialog.BtOKClick();
    });
    dialog.ShowModal();
    EXPECT_EQ(selected, "Old trip");
    EXPECT_EQ(afterTyping, "New");
    EXPECT_EQ(dialog.ProjectName(), "New");
    EXPECT_TRUE(dialog.OK());
}

// OK sets the flag, and both Reset and Cancel must take it back. Otherwise a dialog used a second
// time would report the answer of its earlier use.
TEST_F(SaveAsTest, CancelAndResetClearTheFlag) {
    TTovSaveAs dialog(nullptr);
    dialog.Edit1->SetText("Walk");
    dialog.BtOKClick();
    ASSERT_TRUE(dialog.OK());
    dialog.Reset(1);
    EXPECT_FALSE(dialog.OK());
    dialog.BtOKClick();
    dialog.BtCancelClick();
    EXPECT_FALSE(dialog.OK());
    // Reset gives the texts of its language.
    EXPECT_EQ(dialog.Caption(), "Save the project under another name");
    dialog.Reset(0);
    EXPECT_EQ(dialog.Caption(), "プロジェクトに別の名前を付けて保存");
}

class PickColorTest : public DialogFixture {
protected:
    // Clicks the picture view at a fraction of the picture's width, in the middle
    // row.
    static void ClickPicture(TPickColor& d, double fx) {
        TControl* view = d.NeoPBase0->Control();
        const int y = view->Height() / 2;
        // The picture may be narrower than the view, so the row is scanned for the first and last
        // x that lie on it. Both stay -1 if no point does.
        int first = -1, last = -1;
        for (int x = 0; x < view->Width(); ++x)
            if (d.NeoPBase0->IsPointOnPicture(x, y)) {
                if (first < 0) first = x;
                last = x;
            }
        // A failed ASSERT returns from this helper only. The calling test goes on and fails at its
        // own checks.
        ASSERT_GE(first, 0) << "no picture shown";
        // The fraction counts from the picture's left edge, not the view's: with first 10, last
        // 110 and fx 0.8 the click lands at x = 90.
        QTest::mouseClick(Widget(view), Qt::LeftButton, {}, QPoint(first + int((last - first) * fx), y));
    }
};

// Follows a pick from the click in the picture to the caller's variable and then into the stored
// history. The stored picture path must be enough to open the picture, so the open dialog is not
// expected to run.
TEST_F(PickColorTest, PickedColourIsChosenAndKeptInTheHistory) {
    TTovSettings settings = MakeSettings();
    const std::string picture = WritePicture("pict.bmp");
    settings.Tov.PickImage = picture;
    auto pick = std::make_unique<TColourFromPicture>(nullptr, settings);
    int opened = 0;
    // The comma expression counts the call and answers false, so an unexpected open dialog shows
    // up as opened = 1 instead of blocking the test.
    pick->OnCreated = [&](TPickColor& d) { d.RunOpenDialog = [&](TOpenDialog&) { return ++opened, false; }; };
    TColor colour = clBlack;
    // Registered before PickColourFromPicture, which runs the dialog modally. The final click on
    // BtSelect is what lets that call return.
    WhenShown([&] {
        TPickColor& d = pick->Dialog();
        EXPECT_FALSE(d.BtSelect->Enabled());
        ClickPicture(d, 0.8);
        EXPECT_EQ(d.GetPickedColor(), kRight);
        EXPECT_TRUE(d.BtSelect->Enabled());
        EXPECT_TRUE(d.BtAdd->Enabled());
        QTest::mouseClick(Widget(d.BtSelect), Qt::LeftButton);
    });
    ASSERT_TRUE(pick->PickColourFromPicture(colour));
    EXPECT_EQ(colour, kRight);
    EXPECT_EQ(opened, 0);  // the picture of the last run was found
    EXPECT_EQ(pick->Dialog().MyColorBox1->Colors(), std::vector<TColor>{kRight});
    EXPECT_EQ(settings.Tov.PickImage, picture);
    // The dialog writes its history at its end, so it must be destroyed before the next one is
    // made. Otherwise the next one would read the file too early.
    pick.reset();
    // the history is read back by the next dialog
    TPickColor again(nullptr, settings);
    EXPECT_EQ(again.MyColorBox1->Colors(), std::vector<TColor>{kRight});
}

// A colour is picked before the cancel, so there is something to discard. The caller's 0x123456
// must come back untouched.
TEST_F(PickColorTest, CancelKeepsTheCallersColour) {
    TTovSettings settings = MakeSettings();
    settings.Tov.PickImage = WritePicture("pict.bmp");
    TColourFromPicture pick(nullptr, settings);
    TColor colour = 0x123456;
    WhenShown([&] {
        ClickPicture(pick.Dialog(), 0.2);
        QTest::mouseClick(Widget(pick.Dialog().Button2), Qt::LeftButton);
    });
    EXPECT_FALSE(pick.PickColourFromPicture(colour));
    EXPECT_FALSE(pick.Dialog().Selected);
    EXPECT_EQ(colour, TColor(0x123456));
}

// The menu item works while BtSelect is still disabled. With nothing picked the result is white,
// and white must not enter the history, which takes in a colour that was really picked.
TEST_F(PickColorTest, MenuSelectWithoutPickTakesWhiteAndAddsNothing) {
    TTovSettings settings = MakeSettings();
    TPickColor d(nullptr, settings);
    ASSERT_FALSE(d.BtSelect->Enabled());
    d.MnSelect->Click();
    EXPECT_TRUE(d.Selected);
    EXPECT_EQ(d.GetPickedColor(), TColor(0xFFFFFF));
    EXPECT_TRUE(d.MyColorBox1->Colors().empty());
}

TEST_F(PickColorTest, MissingPictureFallsBackToTheOpenDialog) {
    TTovSettings settings = MakeSettings();
    const std::string gone = WritePicture("gone.bmp");
    const std::string other = WritePicture("other.bmp");
    // Written and then removed, so the stored path is well formed but points to nothing.
    std::filesystem::remove(gone);
    settings.Tov.PickImage = gone;
    TPickColor d(nullptr, settings);
    // Captured by reference, so the same hook first acts as a cancelled dialog and later as an
    // accepted one.
    bool answer = false;
    int asked = 0;
    d.RunOpenDialog = [&](TOpenDialog& dlg) {
        ++asked;
        dlg.FileName = other;
        return answer;
    };
    // Set beforehand so that the check below proves the cancelled call clears the flag, not that
    // it was never set.
    d.Selected = true;
    EXPECT_FALSE(d.EnsurePicture());  // cancelled
    EXPECT_FALSE(d.Selected);
    answer = true;
    EXPECT_TRUE(d.EnsurePicture());
    EXPECT_EQ(d.NeoPBase0->FileName(), other);
    EXPECT_TRUE(d.EnsurePicture());  // the view's picture is kept
    // Three calls to EnsurePicture but two questions: the third finds the picture the second one
    // loaded.
    EXPECT_EQ(asked, 2);
}

TEST_F(PickColorTest, HistoryButtonsAndSwatches) {
    TTovSettings settings = MakeSettings();
    TRecordingMessageBoxes boxes;
    TMessageBoxesScope scope(&boxes);
    TPickColor d(nullptr, settings);
    // Loaded straight into the view, so neither the stored path nor the open dialog plays a part.
    ASSERT_TRUE(d.NeoPBase0->LoadFile(WritePicture("pict.bmp")));
    d.Show();
    ClickPicture(d, 0.1);
    d.BtAddClick(d.BtAdd);
    ClickPicture(d, 0.9);
    d.BtAddClick(d.BtAdd);
    // The newest colour stands first: the left one was added first and has moved to second place.
    EXPECT_EQ(d.MyColorBox1->Colors(), (std::vector<TColor>{kRight, kLeft}));
    // Deletes the colour added last, which stands at the front, and leaves the older one.
    d.BtDelClick(d.BtDel);
    EXPECT_EQ(d.MyColorBox1->Colors(), std::vector<TColor>{kLeft});
    // a swatch click puts its colour in the read-out
    TColor swatch = kLeft;
    d.MyColorBox1->OnPickMyColor(d.MyColorBox1, swatch);
    EXPECT_EQ(d.GetPickedColor(), kLeft);
    // A swatch has no place in the picture, so the read-out falls back to position 0 0.
    EXPECT_EQ(d.ColorInfo1->PositionText(), "(0 0) ");
    // clearing the history asks first
    boxes.Answers = {false, true};
    // The first answer is no and the history stays; the second is yes and empties it. Each click
    // must ask once, which gives two boxes.
    d.MnClearHist->Click();
    EXPECT_EQ(d.MyColorBox1->Colors().size(), 1u);
    d.MnClearHist->Click();
    EXPECT_TRUE(d.MyColorBox1->Colors().empty());
    EXPECT_EQ(boxes.Shown.size(), 2u);
    d.Close();
}

// Boxes that note whether the colour dialog was the modal window they came over.
class TBoxesOverDialog : public IMessageBoxes {
public:
    bool Confirm(const std::string&) override { return false; }
    void Show(const std::string& text) override {
        Shown.push_back(text);
        // Dialog is tested first because activeModalWidget is null when nothing is modal. An unset
        // Dialog would then compare equal and be noted as a match.
        Over.push_back(Dialog && QApplication::activeModalWidget() == Dialog);
    }
    QWidget* Dialog = nullptr;
    std::vector<std::string> Shown;
    std::vector<bool> Over;
};

// A colour history that cannot be read whole is refused when the dialog is made: kept aside (beside
// any kept before), named in a box over the dialog once it shows, in the interface language, and
// the history the dialog writes at its end does not replace it. The dialog starts without colours.
TEST_F(PickColorTest, ADamagedHistoryIsNamedOverTheDialogAndKept) {
    const std::string file = folders.DataFolder + "ColorSet.ini";
    // Put together from pieces because a string built from one literal would end at the NUL, and
    // the damage would be missing from the file.
    const std::string nul = std::string("ff0000\r\n") + '\0' + "\r\n";
    // An empty reason marks the row whose history is fine: it must load its one colour and raise
    // no box. In the others the reason must appear in the box, in the row's language.
    struct Case {
        const char* what;
        std::string text;  // "/" for a folder in the file's place
        int language;
        bool keptBefore;  // a history kept aside by an earlier run
        const char* reason;
    } cases[] = {
        {"whole", "ff0000\r\n", 1, false, ""},
        {"a NUL byte", nul, 1, false, "(control bytes: not a text file)"},
        {"a NUL byte, in Japanese", nul, 0, false, "(制御文字を含み、テキストファイルではありません)"},
        {"control bytes with a history kept before", "ff0000\r\n\x01\x02\r\n", 1, true,
         "(control bytes: not a text file)"},
        {"a folder, in Japanese", "/", 0, false, "(通常のファイルではありません)"},
    };
    // The interface language is global, so it is kept here and put back for the tests that follow.
    const int savedLanguage = UILanguage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows use the same paths. What an earlier row left, be it a file, a folder or a kept
        // copy, would change which name the next one is kept under.
        for (const std::string& name : {file, file + ".damaged", file + ".damaged.1"})
            std::filesystem::remove_all(name);
        if (c.keptBefore) WriteText(file + ".damaged", "kept before");
        if (c.text == "/") std::filesystem::create_directories(file);
        else WriteText(file, c.text);
        TTovSettings settings = MakeSettings();
        settings.Tov.Language = c.language;
        SetUILanguage(c.language);
        settings.Tov.PickImage = WritePicture("pict.bmp");
        TBoxesOverDialog boxes;
        TMessageBoxesScope scope(&boxes);
        {
            // The inner block ends the dialog's life before the files are checked, because the new
            // history is written at that point.
            TColourFromPicture pick(nullptr, settings);
            // Must be set before the dialog is shown, or the box would be noted as standing over
            // nothing.
            boxes.Dialog = &pick.Dialog();
            EXPECT_EQ(pick.Dialog().MyColorBox1->Colors().size(), c.reason[0] ? 0u : 1u);
            EXPECT_TRUE(boxes.Shown.empty()) << "told once the dialog shows, not when it is made";
            // Closed once the box has come, or after the first turns of its loop, in which it would.
            QTimer closer;
            int turns = 0;
            QObject::connect(&closer, &QTimer::timeout, [&] {
                // Turns count only while the dialog is visible and no box has come. With a sound
                // history the fifth turn closes it, about 50 ms after it shows; with a damaged one
                // the box ends the wait sooner.
                if (pick.Dialog().isVisible() && (!boxes.Shown.empty() || ++turns == 5)) pick.Dialog().Close();
            });
            closer.start(10);
            TColor colour = clBlack;
            EXPECT_FALSE(pick.PickColourFromPicture(colour));
            // Gives the dialog a colour to write at its end. Without one, the checks could not
            // tell a kept history from one that was never written over.
            pick.Dialog().MyColorBox1->AddColor(kLeft);
        }
        // Put back before the checks below, since a failed ASSERT leaves the test at once.
        SetUILanguage(savedLanguage);
        if (!c.reason[0]) {
            EXPECT_TRUE(boxes.Shown.empty());
            continue;
        }
        ASSERT_EQ(boxes.Shown.size(), 1u);
        EXPECT_TRUE(boxes.Over[0]) << "the box stands over the dialog";
        const std::string& told = boxes.Shown[0];
        EXPECT_NE(told.find(file), std::string::npos) << told;
        EXPECT_NE(told.find(c.reason), std::string::npos) << told;
        EXPECT_NE(told.find(c.language == 0 ? "色の履歴" : "color history"), std::string::npos) << told;
        if (c.text == "/") {
            // Nothing to move: the folder stays, and the end writes no history in its place.
            EXPECT_EQ(told.find(".damaged"), std::string::npos) << told;
            EXPECT_TRUE(std::filesystem::is_directory(file));
            continue;
        }
        // A kept history is not replaced by a newer one: if ".damaged" is taken, the next goes to
        // ".damaged.1".
        const std::string kept = c.keptBefore ? file + ".damaged.1" : file + ".damaged";
        EXPECT_NE(told.find(kept), std::string::npos) << told;
        EXPECT_EQ(ReadText(kept), c.text) << "the history written at the end did not replace it";
        if (c.keptBefore) {
            EXPECT_EQ(ReadText(file + ".damaged"), "kept before");
        }
        EXPECT_EQ(ReadText(file), "e04020\r\n") << "the new history";
    }
}

class SetFontTest : public DialogFixture {};

// The font text holds size, style, colour and face, parted by bars. Its colour reads red, green,
// blue, while a TColor has red in the low byte, so FF0000 in the text becomes 0x0000FF.
TEST_F(SetFontTest, OpensWithTheFontsValues) {
    TTovSettings settings = MakeSettings();
    TTovSetFont d(nullptr, settings);
    d.SetFromFontText("30|3|000000|DejaVu Sans", clBlack);
    EXPECT_FALSE(d.Confirmed);
    EXPECT_EQ(d.FontStyle->ItemIndex(), 3);  // bold and italic
    EXPECT_EQ(d.Size->Text(), "30");
    EXPECT_EQ(d.SampleFont().Size, 30);
    EXPECT_EQ(d.SampleFont().Style, (TFontStyles{fsBold, fsItalic}));
    // black on a black stage shows on white
    EXPECT_EQ(d.LBSample->Color(), clWhite);
    EXPECT_EQ(d.LBSample->Font().Color(), clBlack);
    // Red on a green stage is readable, so here the sample keeps the stage colour as its
    // background.
    d.SetFromFontText("12|0|FF0000|DejaVu Sans", 0x00FF00);
    EXPECT_EQ(d.LBSample->Color(), TColor(0x00FF00));  // the stage colour
    EXPECT_EQ(d.DLColorText->Brush().Color(), TColor(0x0000FF));
}

// Pressing OK without an edit must not alter a stored font. The text has to come back character
// for character, even when the face is not installed and the sample is drawn with another.
TEST_F(SetFontTest, OkWithNoChangeHandsBackTheFontItWasGiven) {
    TTovSettings settings = MakeSettings();
    TTovSetFont d(nullptr, settings);
    // Faces the settings and themes store, installed or not, in every style.
    for (const char* text : {"20|0|000000|ＭＳ Ｐゴシック", "20|0|FFFFFF|ＭＳ ゴシック", "24|1|FF0000|Century Gothic",
                             "18|3|0080FF|Times New Roman", "12|2|102030|DejaVu Sans"}) {
        d.SetFromFontText(text, clBlack);
        // Reads the controls back into the sample font, the step in which a value could change
        // unnoticed.
        d.UpdateSample();
        QTest::mouseClick(Widget(d.BtOK), Qt::LeftButton);
        EXPECT_TRUE(d.Confirmed);
        EXPECT_EQ(d.SampleFontText(), text);
    }
}

TEST_F(SetFontTest, SampleFollowsTheControls) {
    TTovSettings settings = MakeSettings();
    TTovSetFont d(nullptr, settings);
    d.SetFromFontText("24|0|FFFFFF|DejaVu Sans", clBlack);
    d.Size->SetText("abc");
    d.UpdateSample();
    // A size that is no number is replaced by 20, in the edit field as well as in the sample font.
    EXPECT_EQ(d.Size->Text(), "20");
    EXPECT_EQ(d.SampleFont().Size, 20);
    d.Size->SetText("36");
    // Typing a valid size reaches the sample font without a call to UpdateSample.
    EXPECT_EQ(d.SampleFont().Size, 36);
    d.FontStyle->SetItemIndex(1);
    d.UpdateSample();
    EXPECT_EQ(d.SampleFont().Style, TFontStyles{fsBold});
    EXPECT_EQ(d.LBSample->Font().Size(), 36);
    EXPECT_TRUE(d.LBSample->Font().Style().Contains(fsBold));
}

TEST_F(SetFontTest, PickedColourAndConfirm) {
    TTovSettings settings = MakeSettings();
    TTovSetFont d(nullptr, settings);
    d.SetFromFontText("20|0|FFFFFF|DejaVu Sans", clBlack);
    bool answer = false;
    // The hook writes the colour even when it answers no, so the dialog must go by the answer and
    // not by the changed variable.
    d.PickColour = [&](TColor& c) {
        c = 0x3366CC;
        return answer;
    };
    d.PickTextClick();
    EXPECT_EQ(d.SampleFont().Color, clWhite);  // nothing chosen
    answer = true;
    d.PickTextClick();
    EXPECT_EQ(d.SampleFont().Color, TColor(0x3366CC));
    EXPECT_EQ(d.DLColorText->Brush().Color(), TColor(0x3366CC));
    QTest::mouseClick(Widget(d.BtOK), Qt::LeftButton);
    EXPECT_TRUE(d.Confirmed);
    // The first twelve characters are size, style and colour. The TColor 0x3366CC is written as
    // CC6633, its bytes turned round. The face is left out of the comparison.
    EXPECT_EQ(d.SampleFontText().substr(0, 12), "20|0|CC6633|");
    // Cancel must also clear a Confirmed that an earlier OK has set.
    QTest::mouseClick(Widget(d.BtCancel), Qt::LeftButton);
    EXPECT_FALSE(d.Confirmed);
}

TEST_F(SetFontTest, StandardFontButton) {
    TTovSettings settings = MakeSettings();
    settings.Tov.StdFontAttr = "18|2|00FF00|DejaVu Serif";
    // The same green as the standard font's colour, so the button has to choose another background
    // for the sample. Green reads the same in both byte orders.
    settings.Project.ColorStage = 0x00FF00;
    TTovSetFont d(nullptr, settings);
    d.SetFromFontText("40|1|FFFFFF|DejaVu Sans", clBlack);
    d.BtStdFontClick();
    EXPECT_EQ(d.SampleFont().Size, 18);
    EXPECT_EQ(d.FontStyle->ItemIndex(), 2);
    EXPECT_EQ(d.SampleFont().Color, TColor(0x00FF00));
    EXPECT_NE(d.LBSample->Color(),
              TColor(0x00FF00));  // green on green would not show
}

}  // namespace

namespace {
class NeoPickViewTest : public DialogFixture {};

TEST_F(NeoPickViewTest, ClickPicksTheColourUnderThePointer) {
    TTovSettings settings = MakeSettings();
    // The view is handed in through the constructor, so this pick runs through TNeoPickView's own
    // hit test and colour reading.
    TPickColor d(nullptr, settings, std::make_unique<TNeoPickView>(nullptr));
    ASSERT_TRUE(d.NeoPBase0->LoadFile(WritePicture("pict.bmp")));
    d.Show();
    // Gives the window time to be laid out before its size is used for the click point.
    QTest::qWait(50);
    TControl* view = d.NeoPBase0->Control();
    // Three eighths of the way across: in a view 400 wide, x is 200 - 50 = 150. That is left of
    // the middle, yet near enough to it to stay on a centred picture, which the next check
    // confirms.
    const QPoint left(view->Width() / 2 - view->Width() / 8, view->Height() / 2);
    ASSERT_TRUE(d.NeoPBase0->IsPointOnPicture(left.x(), left.y()));
    QTest::mouseClick(Widget(view), Qt::LeftButton, {}, left);
    EXPECT_EQ(d.GetPickedColor(), kLeft);
    EXPECT_TRUE(d.BtSelect->Enabled());
}
}  // namespace
