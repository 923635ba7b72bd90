// The picture editor offscreen, on the records of a project list: link and comment, crop with a
// ratio, turns, the info bar, the link check, replacing for all pictures, the history and the
// main window's ways into it.
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/CamView.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/CamViewPictures.h"
#include "base/core/Format.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "imaging/core/Orientation.h"
#include "pictinfo/core/ExifReader.h"
#include "picturelist/core/ThumbBitmap.h"
#include "pictureview/qt/MacPict.h"
#include "platform/services/Clipboard.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// Sent straight to the widget and handled before the call returns. Qt names the button twice in a
// press: as the cause of the event and among the buttons held.
void Press(QWidget* w, QPoint p) {
    QMouseEvent e(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}
// No button causes a move, but the left one is still held; without it the widget would see mere
// hovering instead of a drag.
void Move(QWidget* w, QPoint p) {
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}
// In a release the button is the cause and is no longer among those held.
void Release(QWidget* w, QPoint p) {
    QMouseEvent e(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}
// The halfway point makes the band grow in steps as under a real hand: a drag from (0, 0) to (400,
// 300) moves to (200, 150) first.
void Drag(QWidget* w, QPoint from, QPoint to) {
    Press(w, from);
    Move(w, (from + to) / 2);
    Move(w, to);
    Release(w, to);
}

// Starts the whole program for each test, with three pictures in its project and the editor shown.
// The pictures are 800 x 600 in coloured quarters; the tests rely on green at the top right,
// yellow at the bottom right and blue at the bottom left to tell which part they see.
class CamViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        FProgram = std::make_unique<TTovProgram>(std::vector<std::string>{});
        ASSERT_TRUE(FProgram->Start());
        // Message boxes are recorded from here on, and a box shown during the start is not among
        // them. The optional lets the scope begin here and end in TearDown.
        FScope.emplace(&FBoxes);
        FFolder = QuarterPictures("quarters", 3);
        W().Photos().AddPathsToProject({FFolder + "/q0.jpg", FFolder + "/q1.jpg", FFolder + "/q2.jpg"});
        ASSERT_EQ(W().Photos().ProjectList().Count(), 3);
        ASSERT_NE(W().Forms().CamView(), nullptr);
        // Links end in this list instead of a browser; true tells the editor that the link was
        // opened.
        E().OpenLink = [this](const std::string& url) {
            FOpened.push_back(url);
            return true;
        };
        E().Show();
        // The ratio kept by an earlier test's settings would shape every band.
        E().SetRatio("0");
        QApplication::processEvents();
    }
    void TearDown() override {
        if (FProgram && E().isVisible()) E().Hide();
        // The recorder's scope ends first, then the program with its windows goes, before the next
        // test starts another one in this process.
        FScope.reset();
        FProgram.reset();
    }
    TNeoTov& W() { return *FProgram->MainWindow(); }
    TCamView& E() { return *W().Forms().CamView(); }
    // A cast to a reference throws when the type does not fit, so a project list of another class
    // ends the test here and not at some later null pointer.
    TMyPList& Project() { return dynamic_cast<TPListThumbs&>(W().Photos().ProjectList()).List(); }
    // The project's table owns the record and the pointer is only borrowed. A bad index throws,
    // and so does a negative one, since it turns into a huge size_t.
    TPictInfo* Rec(int i) { return Project().Doc().Table.Picts.at(size_t(i)).get(); }
    std::string PathOf(int i) { return Project().GetPictPath(Rec(i)); }
    // Opening a picture also stores the link and comment of the one shown before; several tests
    // call this for that effect alone.
    void OpenIndex(int i) { E().Open(&Project(), PathOf(i), Rec(i)); }
    TMacPict& Canvas() { return *E().MacPict1; }
    // Clicks the middle of the widget with the mouse, so the control's own event handling is
    // tested too. Pending events are handled before the caller checks the result.
    void Click(TControl* c) {
        QTest::mouseClick(c->Widget(), Qt::LeftButton, {}, c->Widget()->rect().center());
        QApplication::processEvents();
    }
    // A band over the picture from (fx, fy) to (tx, ty), given as fractions of its place.
    void Band(double fx, double fy, double tx, double ty) {
        // Asked for on each call, because the picture's place in the canvas changes with a crop or
        // a turn.
        const TRect d = Canvas().PictDest();
        // With Left 100 and a width of 400, the fraction 0.5 gives x = 300. The cut to whole
        // screen pixels can grow to a few picture pixels, which is why the tests compare with
        // tolerances.
        auto at = [&](double x, double y) { return QPoint(d.Left + int(x * d.Width()), d.Top + int(y * d.Height())); };
        Drag(Canvas().Widget(), at(fx, fy), at(tx, ty));
        QApplication::processEvents();
    }

    std::unique_ptr<TTovProgram> FProgram;
    TRecordingMessageBoxes FBoxes;
    std::optional<TMessageBoxesScope> FScope;
    std::string FFolder;
    std::vector<std::string> FOpened;
};

// A record keeps link and comment in one string: the link, \x17, then the lines joined by \x05.
// The test checks the splitting on several shapes, then the joining when another picture opens and
// when the window closes.
TEST_F(CamViewTest, OpenShowsTheRecordsLinkAndCommentAndStoringJoinsThemAgain) {
    // Without \x17 the whole string is the link, as in the second row; the third gives a link and
    // the lines l1, l2 and l3.
    const struct {
        std::string comment, link;
        std::vector<std::string> lines;
    } cases[] = {
        {"", "", {}},
        {"http://only.example/", "http://only.example/", {}},
        {"http://a.example/\x17l1\x05l2\x05l3", "http://a.example/", {"l1", "l2", "l3"}},
    };
    for (const auto& c : cases) {
        Rec(0)->Comment = c.comment;
        OpenIndex(0);
        EXPECT_EQ(E().ComboURL->Text(), c.link) << c.comment;
        EXPECT_EQ(E().CmtBox->Lines(), c.lines) << c.comment;
        // Leaves record 0, so whatever the editor stores for it is written before the next round
        // sets a new comment.
        OpenIndex(1);
    }
    // Typed in the editor, stored when the next picture opens.
    OpenIndex(0);
    // Both marks are cleared after opening, so the checks below prove that storing set them.
    Rec(0)->Edited = 0;
    Project().Data().Changed = false;
    E().ComboURL->SetText("https://trip.example/day1");
    E().CmtBox->SetLines({"First day", "At the lake", "Evening"});
    OpenIndex(2);
    // The literals are split because a hex escape takes in each hex digit that follows: in
    // "\x17First" the F would become part of the escape.
    EXPECT_EQ(Rec(0)->Comment,
              "https://trip.example/day1\x17"
              "First day\x05"
              "At the lake\x05"
              "Evening");
    EXPECT_EQ(Rec(0)->Edited, 1);
    EXPECT_TRUE(Project().Data().Changed);
    EXPECT_EQ(E().PictPath(), PathOf(2));
    // Closing the window stores as well.
    E().ComboURL->SetText("http://two.example/");
    E().CmtBox->SetLines({});
    E().Close();
    // The separator is written even when there are no comment lines; read back, this shows the
    // same as the bare link.
    EXPECT_EQ(Rec(2)->Comment, "http://two.example/\x17");
}

// A record outlives its file: link and comment must stay editable when there is no picture to
// show.
TEST_F(CamViewTest, APictureThatCannotBeReadStillTakesItsLinkAndComment) {
    fs::copy_file(FFolder + "/q0.jpg", FFolder + "/gone.jpg", fs::copy_options::overwrite_existing);
    W().Photos().AddPathsToProject({FFolder + "/gone.jpg"});
    ASSERT_EQ(W().Photos().ProjectList().Count(), 4);
    int gone = -1;
    // The record is found by its file name, so the test does not assume where the list places a
    // new picture.
    for (int i = 0; i < 4; ++i)
        if (Rec(i)->FileName == "gone.jpg") gone = i;
    ASSERT_GE(gone, 0);
    // The file may go only now, after the project has made a record of it.
    fs::remove(FFolder + "/gone.jpg");
    Rec(gone)->Comment = "http://kept.example/\x17still here";
    E().Open(&Project(), PathOf(gone), Rec(gone));
    EXPECT_EQ(Canvas().PictBitmap(), nullptr);
    EXPECT_EQ(E().ComboURL->Text(), "http://kept.example/");
    EXPECT_EQ(E().CmtBox->Lines(), (std::vector<std::string>{"still here"}));
    // Crop and turn are tried with nothing loaded. They must do no harm and leave bit 8 of
    // EditFlags, the mark of a cropped picture, unset.
    Click(E().MtCrop);
    Click(E().BtCropOn);
    Click(E().MtRotR);
    EXPECT_FALSE(Rec(gone)->EditFlags & 8);
    E().CmtBox->SetLines({"changed"});
    OpenIndex(0);
    EXPECT_EQ(Rec(gone)->Comment,
              "http://kept.example/\x17"
              "changed");
}

// Follows one crop through its whole life: icon, band, cut, thumbnail, loading, undoing, and at
// last no selection.
TEST_F(CamViewTest, CropIconBandCropAndUncrop) {
    OpenIndex(0);
    // The status line tells the state: message 58 for a picture without a crop, 59 with the
    // corners and size of a selection, 57 with those of a cut, and 56 after a cut was undone.
    EXPECT_EQ(E().StatusText(), GetMessageText(58));
    EXPECT_FALSE(E().BtCropOn->Enabled());
    EXPECT_FALSE(E().BtCropOff->Enabled());
    Click(E().MtCrop);
    EXPECT_TRUE(E().MtCrop->Checked());
    // Mode 4 is the one in which a drag draws a selection; after the cut the canvas is back in
    // mode 0.
    EXPECT_EQ(Canvas().MouseMode(), 4);

    // The right half of the picture.
    Band(0.5, 0.0, 1.0, 1.0);
    ASSERT_TRUE(Canvas().HasSelection);
    const TRect sel = Canvas().SelRect;
    // Half of 800 is 400. The tolerance covers the way from screen pixels back to picture pixels.
    EXPECT_NEAR(sel.Left, 400, 4);
    EXPECT_NEAR(sel.Right, 800, 4);
    EXPECT_EQ(E().StatusText(),
              DFormat(GetMessageText(59), sel.Left, sel.Top, sel.Right, sel.Bottom, sel.Width(), sel.Height()));
    EXPECT_TRUE(E().BtCropOn->Enabled());
    EXPECT_FALSE(E().BtCropOff->Enabled());
    // The record follows the selection while it is merely drawn. What turns it into a cut is bit 8
    // of EditFlags, set by the button below.
    EXPECT_EQ(Rec(0)->CropRect, (TRect32{sel.Left, sel.Top, sel.Right, sel.Bottom}));

    Click(E().BtCropOn);
    EXPECT_TRUE(Rec(0)->EditFlags & 8);
    EXPECT_EQ(Rec(0)->Edited, 1);
    EXPECT_TRUE(Canvas().Cropped);
    EXPECT_EQ(Canvas().MouseMode(), 0);
    EXPECT_FALSE(E().BtCropOn->Enabled());
    EXPECT_TRUE(E().BtCropOff->Enabled());
    ASSERT_NE(Canvas().PictBitmap(), nullptr);
    // The bitmap itself is cut down; it is not the full picture with a part of it painted.
    EXPECT_EQ(Canvas().PictBitmap()->Width(), sel.Width());
    // Only green and yellow are left.
    EXPECT_EQ(Lit(Canvas().PictBitmap(), 10, 10), "-g-");
    // Lit spells out the lit channels: red and green together are yellow. Row 590 of 600 lies in
    // the lower quarter.
    EXPECT_EQ(Lit(Canvas().PictBitmap(), 10, 590), "rg-");
    const TRect32& r = Rec(0)->CropRect;
    EXPECT_EQ(E().StatusText(),
              DFormat(GetMessageText(57), r.Left, r.Top, r.Right, r.Bottom, r.Right - r.Left, r.Bottom - r.Top));
    // The project's thumbnail shows the cut picture: upright, taller than wide.
    ASSERT_TRUE(Rec(0)->HasThumb());
    auto thumb = ThumbToBitmap(*Rec(0), 160, 160);
    ASSERT_NE(thumb, nullptr);
    // The right half of 800 x 600 is about 400 x 600, so a thumbnail made from the uncut picture
    // would fail by being wider than tall.
    EXPECT_LT(thumb->Width(), thumb->Height());
    EXPECT_EQ(Lit(thumb.get(), 2, 2), "-g-");

    // The crop goes into the next picture's loading as well.
    int w = 0, h = 0;
    // Loads from the path and the record, so the cut has to come from the record and not from what
    // the canvas shows at the moment.
    auto loaded = Canvas().LoadPictureFor(PathOf(0), Rec(0), "", w, h);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Width(), sel.Width());

    Click(E().BtCropOff);
    EXPECT_FALSE(Rec(0)->EditFlags & 8);
    EXPECT_EQ(E().StatusText(), GetMessageText(56));
    EXPECT_FALSE(Canvas().Cropped);
    // The full width is back: a crop changes what is shown and recorded, and the picture's pixels
    // are not lost.
    EXPECT_EQ(Canvas().PictBitmap()->Width(), 800);
    // The selection stays for another crop.
    EXPECT_TRUE(E().BtCropOn->Enabled());
    EXPECT_FALSE(E().BtCropOff->Enabled());
    EXPECT_EQ(Canvas().MouseMode(), 4);

    // Ctrl+D-entry: no selection, nothing cut.
    E().MnNoSelClick(nullptr);
    EXPECT_EQ(Rec(0)->CropRect, TRect32{});
    EXPECT_FALSE(E().BtCropOn->Enabled());
}

// Writes the crop into the record by hand, as a project from an earlier session would hold it, and
// expects the editor to show the cut at once.
TEST_F(CamViewTest, ReopenedCroppedPictureShowsItsCut) {
    // EditWidth and EditHeight are the size of the picture the crop rectangle is measured in, so
    // they go together with it.
    Rec(1)->EditWidth = 800, Rec(1)->EditHeight = 600;
    // Columns 0 to 400 and rows 300 to 600 are the lower left quarter, which is blue.
    Rec(1)->CropRect = TRect32{0, 300, 400, 600};
    Rec(1)->EditFlags = 8;
    OpenIndex(1);
    EXPECT_TRUE(Canvas().Cropped);
    EXPECT_EQ(Lit(Canvas().PictBitmap(), 5, 5), "--b");
    EXPECT_FALSE(E().BtCropOn->Enabled());
    EXPECT_TRUE(E().BtCropOff->Enabled());
    EXPECT_EQ(E().StatusText(), DFormat(GetMessageText(57), 0, 300, 400, 600, 400, 300));
    // Checking the crop icon undoes the cut so that the selection can be drawn again.
    Click(E().MtCrop);
    EXPECT_FALSE(Canvas().Cropped);
    EXPECT_FALSE(Rec(1)->EditFlags & 8);
    EXPECT_EQ(Canvas().MouseMode(), 4);
}

// SetRatio returns whether it could use the text. On a bad one it falls back to the free ratio,
// and the settings, the box and the canvas must all follow.
TEST_F(CamViewTest, RatioTextsAndTheMessageForABadOne) {
    // {1, 0} stands for the free ratio, kept in the settings as "0". A zero part, a part of 101
    // and plain letters are refused.
    const struct {
        std::string text;
        bool ok;
        TCropRatio ratio;
        int item;
        std::string stored;
    } cases[] = {
        {"3:2", true, {3, 2}, 1, "3:2"},  {"0", true, {1, 0}, 0, "0"},     {"16:9", true, {16, 9}, 5, "16:9"},
        {"", true, {1, 0}, 0, "0"},       {"1:1", true, {1, 1}, 9, "1:1"}, {"3:0", false, {1, 0}, 0, "0"},
        {"1:101", false, {1, 0}, 0, "0"}, {"ab", false, {1, 0}, 0, "0"},
    };
    // The box's first item, in the window's language, frees the ratio (the empty text of the
    // table stands for it).
    const std::string first = E().RatioCombo->Items().Strings(0);
    EXPECT_EQ(first, UILanguage() == 0 ? "特定しない" : "Free");
    for (const auto& c : cases) {
        EXPECT_EQ(E().SetRatio(c.text.empty() ? first : c.text), c.ok) << c.text;
        EXPECT_EQ(E().Ratio(), c.ratio) << c.text;
        EXPECT_EQ(E().RatioCombo->ItemIndex(), c.item) << c.text;
        // The box's word for a free ratio differs between the languages, while "0" is what gets
        // stored, so the settings read the same in both.
        EXPECT_EQ(W().Settings().Tov.FRatioStr, c.stored) << c.text;
        // The canvas keeps the ratio as a plain number for the bands it draws, and it has to
        // change along with the text.
        EXPECT_DOUBLE_EQ(Canvas().BandRatio, c.ratio.Value()) << c.text;
    }
    // A ratio of no item keeps its text.
    EXPECT_TRUE(E().SetRatio("5:4"));
    EXPECT_EQ(W().Settings().Tov.FRatioStr, "5:4");

    // Leaving the box with a bad text: message 47, free ratio.
    FBoxes.Shown.clear();
    E().RatioCombo->SetText("3:0");
    // Calling the exit handler takes the place of moving the keyboard focus out of the box.
    E().RatioComboExit(E().RatioCombo);
    ASSERT_EQ(FBoxes.Shown.size(), 1u);
    EXPECT_EQ(FBoxes.Shown[0].Text, GetMessageText(47));
    EXPECT_TRUE(E().Ratio().Free());
    EXPECT_EQ(E().RatioCombo->ItemIndex(), 0);
    E().RatioCombo->SetText("4:3");
    E().RatioComboExit(E().RatioCombo);
    // Still the one box from the bad text: a good ratio brings no message.
    EXPECT_EQ(FBoxes.Shown.size(), 1u);
    EXPECT_EQ(E().Ratio(), (TCropRatio{4, 3}));
}

// Changing the ratio reshapes an existing selection at once, and the record must hold the reshaped
// rectangle, since that is what gets cut.
TEST_F(CamViewTest, AFixedRatioReshapesTheSelectionAndTheRecordKeepsWhatIsCut) {
    OpenIndex(0);
    Click(E().MtCrop);
    // Covers about 640 x 300 picture pixels, far from square, so the ratio 1:1 has something to
    // change.
    Band(0.1, 0.1, 0.9, 0.6);
    ASSERT_TRUE(Canvas().HasSelection);
    const TRect drawn = Canvas().SelRect;
    // A free ratio leaves the selection as drawn.
    E().SetRatio("0");
    EXPECT_EQ(Canvas().SelRect, drawn);
    E().SetRatio("1:1");
    const TRect square = Canvas().SelRect;
    EXPECT_NEAR(square.Width(), square.Height(), 1);
    EXPECT_EQ(Rec(0)->CropRect, (TRect32{square.Left, square.Top, square.Right, square.Bottom}));
    Click(E().BtCropOn);
    ASSERT_TRUE(Canvas().Cropped);
    int w = 0, h = 0;
    auto loaded = Canvas().LoadPictureFor(PathOf(0), Rec(0), "", w, h);
    ASSERT_NE(loaded, nullptr);
    // Cutting for the movie must agree with the editor: the loaded picture is square too and as
    // wide as the one on the canvas.
    EXPECT_NEAR(loaded->Width(), loaded->Height(), 2);
    EXPECT_EQ(loaded->Width(), Canvas().PictBitmap()->Width());

    // A band drawn with the ratio fixed keeps it.
    Click(E().BtCropOff);
    E().SetRatio("3:2");
    Band(0.0, 0.0, 0.5, 1.0);
    ASSERT_TRUE(Canvas().HasSelection);
    // For 3:2 the height is two thirds of the width. The drag itself covered 400 x 600, a quotient
    // of 1.5, so the fixed ratio has to override the hand.
    EXPECT_NEAR(double(Canvas().SelRect.Height()) / Canvas().SelRect.Width(), 2.0 / 3.0, 0.02);
}

// A crop rectangle is measured in the picture as it stood before the turn and would mark another
// part afterwards, so turning drops it from the record, the canvas and the status line.
TEST_F(CamViewTest, TurningDropsTheCropAndTurnsTheRecordAndItsThumbnail) {
    OpenIndex(0);
    Click(E().MtCrop);
    Band(0.0, 0.0, 0.5, 0.5);
    Click(E().BtCropOn);
    ASSERT_TRUE(Rec(0)->EditFlags & 8);
    const TRect32 cut = Rec(0)->CropRect;
    ASSERT_EQ(E().StatusText(),
              DFormat(GetMessageText(57), cut.Left, cut.Top, cut.Right, cut.Bottom, cut.Right - cut.Left,
                      cut.Bottom - cut.Top));
    Click(E().MtRotR);
    // From upright (1), a right turn is recorded as 8 and a left turn as 6; the checks further
    // down count on these numbers.
    EXPECT_EQ(Rec(0)->Rotation, 8);
    EXPECT_EQ(Rec(0)->CropRect, TRect32{});
    EXPECT_FALSE(Rec(0)->EditFlags & 8);
    EXPECT_FALSE(Canvas().Cropped);
    // The status line no longer says the picture is cropped.
    EXPECT_EQ(E().StatusText(), GetMessageText(58));
    EXPECT_FALSE(E().MtCrop->Checked());
    EXPECT_EQ(Canvas().MouseMode(), 0);
    ASSERT_NE(Canvas().PictBitmap(), nullptr);
    EXPECT_EQ(Canvas().PictBitmap()->Width(), 600);
    EXPECT_EQ(Canvas().PictBitmap()->Height(), 800);
    // Turned right: blue comes to the top-left.
    EXPECT_EQ(Lit(Canvas().PictBitmap(), 10, 10), "--b");
    // The stored thumbnail is in the file's own orientation; the list turns it when it paints.
    auto thumb = ThumbToBitmap(*Rec(0), 160, 160);
    ASSERT_NE(thumb, nullptr);
    auto shown = OrientBitmap(thumb.get(), OrientCodeOfInfo(Rec(0)));
    ASSERT_NE(shown, nullptr);
    EXPECT_LT(shown->Width(), shown->Height());
    EXPECT_EQ(Lit(shown.get(), 3, 3), "--b");

    // Left twice from there: turned left once in all.
    Click(E().MtRotL);
    Click(E().MtRotL);
    EXPECT_EQ(Rec(0)->Rotation, 6);
    // Turning left brings the top right corner, green, to the top left.
    EXPECT_EQ(Lit(Canvas().PictBitmap(), 10, 10), "-g-");
    // The menu entries carry the same Tags.
    dynamic_cast<TMenuItem*>(E().FindComponent("MnRotR"))->Click();
    // One right turn from the left-turned state gives 1, upright again.
    EXPECT_EQ(Rec(0)->Rotation, 1);
}

// The loader must turn the picture first and cut afterwards; cutting the file as it lies on disk
// with this rectangle would take another part.
TEST_F(CamViewTest, ACropAfterATurnIsCutFromTheTurnedPictureForTheMovie) {
    OpenIndex(2);
    Click(E().MtRotR);
    Click(E().MtCrop);
    // The top-left quarter of the turned picture (600 x 800): blue.
    Band(0.0, 0.0, 0.5, 0.5);
    Click(E().BtCropOn);
    // The size kept with the crop is that of the turned picture, 600 x 800, and not the file's 800
    // x 600.
    EXPECT_EQ(Rec(2)->EditWidth, 600);
    EXPECT_EQ(Rec(2)->EditHeight, 800);
    int w = 0, h = 0;
    auto loaded = Canvas().LoadPictureFor(PathOf(2), Rec(2), "", w, h);
    ASSERT_NE(loaded, nullptr);
    // Half of 600 and half of 800, with room for the rounding of the band.
    EXPECT_NEAR(loaded->Width(), 300, 4);
    EXPECT_NEAR(loaded->Height(), 400, 4);
    EXPECT_EQ(Lit(loaded.get(), 10, 10), "--b");
    // Blue at two opposite corners shows that the cut stays within one quarter. Ten pixels of
    // distance keep clear of the blurred borders between the colours.
    EXPECT_EQ(Lit(loaded.get(), loaded->Width() - 10, loaded->Height() - 10), "--b");
    // Opened again, the editor shows the same cut.
    OpenIndex(0);
    OpenIndex(2);
    EXPECT_TRUE(Canvas().Cropped);
    EXPECT_EQ(Canvas().PictBitmap()->Width(), loaded->Width());
}

TEST_F(CamViewTest, InfoBarCyclesItsModes) {
    OpenIndex(0);
    // The bar starts in mode 7; it is set to 3 below so that the clicks run through the switch
    // from 7 back to 0.
    EXPECT_EQ(E().BarType(), 7);
    E().SetBarType(3);
    std::vector<int> seen;
    std::vector<std::string> captions;
    for (int i = 0; i < 4; ++i) {
        Click(E().BarInfo);
        seen.push_back(E().BarType());
        captions.push_back(E().BarInfo->Caption());
    }
    // A click in mode 3 leads to 5: there is no stop at 4.
    EXPECT_EQ(seen, (std::vector<int>{5, 6, 7, 0}));
    // Mode 0 is the file name alone.
    EXPECT_NE(captions[3].find("q0.jpg"), std::string::npos);
    EXPECT_NE(captions[3], captions[2]);
}

// Goes through the link check with addresses that may open and texts that may not. Refused are
// other schemes, a missing scheme, a space inside and a user name before the host; the scheme may
// be in capitals.
TEST_F(CamViewTest, OnlyWebAddressesGoToTheBrowserAsOneArgument) {
    OpenIndex(0);
    const struct {
        std::string url;
        bool opened;
    } cases[] = {
        {"http://www.example.jp/album/", true},
        {"https://example.org/a?b=1&c=2", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"--help", false},
        {"http://a.example/ --new-window", false},
        {"www.example.jp", false},
        {"http://user@example.jp/", false},
        {"http://a.example/;$(reboot)", true},
    };
    for (const auto& c : cases) {
        // Both recorders are emptied in each round, because the checks below count their entries.
        FOpened.clear();
        FBoxes.Shown.clear();
        E().ComboURL->SetText(c.url);
        Click(E().BtCheckLink);
        if (c.opened) {
            ASSERT_EQ(FOpened.size(), 1u) << c.url;
            // The text arrives exactly as typed, capitals and shell characters included, in a
            // single call.
            EXPECT_EQ(FOpened[0], c.url);
            EXPECT_TRUE(FBoxes.Shown.empty()) << c.url;
        } else {
            EXPECT_TRUE(FOpened.empty()) << c.url;
            ASSERT_EQ(FBoxes.Shown.size(), 1u) << c.url;
            // A refusal is a notice and not a question, and it has to name http as what is
            // expected.
            EXPECT_FALSE(FBoxes.Shown[0].Confirmation);
            EXPECT_NE(FBoxes.Shown[0].Text.find("http"), std::string::npos);
        }
    }
    // The link icon checks the same way.
    FOpened.clear();
    E().ComboURL->SetText("https://example.org/");
    Click(E().MtLink);
    EXPECT_EQ(FOpened, (std::vector<std::string>{"https://example.org/"}));
}

// The three records hold the three shapes: link with comment, link alone, and nothing. Each
// replacement changes one half and must keep the other.
TEST_F(CamViewTest, LinkAndCommentForAllPicturesAfterTheQuestion) {
    Rec(0)->Comment =
        "http://old0/\x17"
        "c0";
    Rec(1)->Comment = "c1-as-link";
    Rec(2)->Comment = "";
    OpenIndex(0);
    E().ComboURL->SetText("https://all.example/");
    // No: nothing changes.
    FBoxes.Answers = {false};
    Click(E().BtRepALLURL);
    EXPECT_EQ(Rec(1)->Comment, "c1-as-link");
    ASSERT_EQ(FBoxes.Shown.size(), 1u);
    EXPECT_TRUE(FBoxes.Shown[0].Confirmation);
    // The question quotes the new link, so the user sees what will be written into the records.
    EXPECT_EQ(FBoxes.Shown[0].Text, MessageTextWith(43, "https://all.example/"));
    FBoxes.Answers = {true};
    Click(E().BtRepALLURL);
    EXPECT_EQ(Rec(0)->Comment,
              "https://all.example/\x17"
              "c0");
    // This text had no separator and so counted as a link: it is replaced whole and does not
    // become a comment.
    EXPECT_EQ(Rec(1)->Comment, "https://all.example/\x17");
    EXPECT_EQ(Rec(2)->Comment, "https://all.example/\x17");
    // The replacement must not leave a selection behind in the project list.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Rec(i)->Selected) << i;

    E().CmtBox->SetLines({"Same", "for all"});
    FBoxes.Answers = {true};
    Click(E().BtRepAllComment);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Rec(i)->Comment,
                  "https://all.example/\x17Same\x05"
                  "for all")
            << i;

    // Clearing every comment keeps the links; the hint about the movie's comment display follows.
    FBoxes.Shown.clear();
    FBoxes.Answers = {true};
    // Two boxes follow. The prepared answer is for the question; the second is the hint, message
    // 94.
    E().MnClearAllCmtClick(nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Rec(i)->Comment, "https://all.example/\x17") << i;
    EXPECT_TRUE(E().CmtBox->Lines().empty());
    ASSERT_EQ(FBoxes.Shown.size(), 2u);
    EXPECT_EQ(FBoxes.Shown[1].Text, GetMessageText(94));

    // Clearing the memo asks first.
    E().CmtBox->SetLines({"keep"});
    // The memo must survive a No; the second click with a Yes empties it.
    FBoxes.Answers = {false};
    Click(E().Button1);
    EXPECT_EQ(E().CmtBox->Lines(), (std::vector<std::string>{"keep"}));
    FBoxes.Answers = {true};
    Click(E().Button1);
    EXPECT_TRUE(E().CmtBox->Lines().empty());
}

TEST_F(CamViewTest, TheBrowsersAddressComesFromTheClipboardOrTheStatusLineSaysWhyNot) {
    // Puts a clipboard in memory in place of the real one for the length of this test, so the
    // desktop's own is neither read nor changed.
    TServiceOverride<IClipboard, TMemoryClipboard> clipboard{ClipboardService(), std::make_unique<TMemoryClipboard>()};
    OpenIndex(0);
    E().ComboURL->SetText("typed");
    // The rows build on each other: a refused text leaves the box as the row before left it, hence
    // the old address in the last row. Blanks around an address are trimmed, but two addresses in
    // one text are refused.
    const struct {
        const char* clipboard;
        const char* shown;  // the box's text afterwards
        bool taken;
    } cases[] = {{"", "typed", false},
                 {"some words", "typed", false},
                 {"mailto:someone@example.org", "typed", false},
                 {" https://photos.example/day1 \n", "https://photos.example/day1", true},
                 {"http://old.example/", "http://old.example/", true},
                 {"two https://a.example/ https://b.example/", "http://old.example/", false}};
    for (const auto& c : cases) {
        clipboard->SetText(c.clipboard);
        // Emptied first, so that a message from the row before is not taken for this one's.
        E().Stat1->SetPanelText(0, "");
        Click(E().BtGetURL);
        EXPECT_EQ(E().ComboURL->Text(), c.shown) << c.clipboard;
        EXPECT_EQ(E().StatusText(), c.taken ? "" : NoBrowserAddressText()) << c.clipboard;
        if (c.taken) {
            // An address that was taken also becomes the newest entry of the history.
            EXPECT_EQ(E().ComboURL->Items().Strings(0), c.shown);
        }
    }
}

TEST_F(CamViewTest, BrowserAddressAndTheLinkHistory) {
    TServiceOverride<IClipboard, TMemoryClipboard> clipboard{ClipboardService(), std::make_unique<TMemoryClipboard>()};
    OpenIndex(0);
    // No browser answers here and the clipboard holds no address: the box is unchanged.
    E().ComboURL->SetText("typed");
    EXPECT_EQ(E().GetURL(), "");
    Click(E().BtGetURL);
    EXPECT_EQ(E().ComboURL->Text(), "typed");

    std::vector<std::string> asked;
    // The answer has quoted fields with the address first; only that field, without its quotes,
    // may reach the box.
    std::string reply = "\"http://shown.example/page/\",\"Title\"";
    // Takes the place of the question to the browsers. An empty string means no answer, so
    // Iexplore is asked in vain and firefox comes next. The reply is captured by reference, so
    // each new text below is what the next click gets.
    E().BrowserRequest = [&](const std::string& service, const std::string& topic, const std::string& item) {
        asked.push_back(service + "|" + topic + "|" + item);
        return service == "firefox" ? reply : std::string();
    };
    Click(E().BtGetURL);
    EXPECT_EQ(
        asked,
        (std::vector<std::string>{"Iexplore|WWW_GetWindowInfo|0xFFFFFFFF", "firefox|WWW_GetWindowInfo|0xFFFFFFFF"}));
    EXPECT_EQ(E().ComboURL->Text(), "http://shown.example/page/");
    EXPECT_EQ(E().ComboURL->Items().Strings(0), "http://shown.example/page/");
    // At most 16 entries, the newest first, no repeats.
    for (int i = 0; i < 20; ++i) {
        reply = "\"http://h" + std::to_string(i) + ".example/\",\"t\"";
        Click(E().BtGetURL);
    }
    // After h0 to h19 the 16 places hold h19 down to h4, so h5 is still there. It has to move to
    // the top instead of appearing twice, and h19 becomes second.
    reply = "\"http://h5.example/\",\"t\"";
    Click(E().BtGetURL);
    EXPECT_EQ(E().ComboURL->Items().Count(), 16);
    EXPECT_EQ(E().ComboURL->Items().Strings(0), "http://h5.example/");
    EXPECT_EQ(E().ComboURL->Items().Strings(1), "http://h19.example/");
    EXPECT_EQ(E().ComboURL->Items().IndexOf("http://h5.example/"), 0);
    int fives = 0;
    for (const std::string& s : E().ComboURL->Items().ToVector()) fives += s == "http://h5.example/";
    EXPECT_EQ(fives, 1);

    // The history outlives the window.
    {
        // The history is written when the editor is destroyed at the end of this block, which is
        // why the file is read after it.
        TCamView second(nullptr, W().Settings());
        second.ComboURL->Items().Assign({"http://kept.example/"});
    }
    EXPECT_EQ(ReadUrlHistory(W().Settings().Folders.HistURLFile), (std::vector<std::string>{"http://kept.example/"}));
    // A new editor reads the file while it is built and selects the newest entry.
    TCamView third(nullptr, W().Settings());
    EXPECT_EQ(third.ComboURL->Items().ToVector(), (std::vector<std::string>{"http://kept.example/"}));
    EXPECT_EQ(third.ComboURL->ItemIndex(), 0);

    // Clearing the history asks first.
    FBoxes.Answers = {true};
    E().N5Click(nullptr);
    EXPECT_EQ(E().ComboURL->Items().Count(), 0);
}

TEST_F(CamViewTest, EditOpensTheCurrentPictureModallyAndNextStepsThroughTheProject) {
    // SetUp left the editor open without a modal loop; it has to be hidden before it can be opened
    // modally.
    E().Hide();
    Project().SetCurrent(1, true);
    bool seen = false;
    std::string path;
    // BtEditClick returns only when the editor closes, so these steps are queued beforehand and
    // run inside its event loop.
    QTimer::singleShot(0, [&] {
        seen = E().isVisible() && E().Modal();
        path = E().PictPath();
        // Next picture, through the list and the main window, in the open editor.
        Click(E().MtNext);
        EXPECT_EQ(E().PictPath(), PathOf(2));
        E().ComboURL->SetText("http://third.example/");
        // Without this the modal loop would go on and the test would hang.
        E().Close();
    });
    W().Photos().BtEditClick(W().FindComponent("BtEdit"));
    EXPECT_TRUE(seen);
    EXPECT_EQ(path, PathOf(1));
    EXPECT_FALSE(E().isVisible());
    // Closing stores into the picture shown last, which is not the one the editor was opened with.
    EXPECT_EQ(Rec(2)->Comment, "http://third.example/\x17");
    EXPECT_EQ(SplitPictComment(Rec(1)->Comment).Link, "");
}

TEST_F(CamViewTest, MenuShortCutsTagsAndWhereFilesGo) {
    // The Tag gives the direction: -1 and 1 step back and forward, 1 and 0 turn left and right.
    // The tool buttons checked below carry the same numbers as the menu entries.
    const struct {
        const char* name;
        const char* keys;
        int tag;
    } items[] = {{"MnClose", "Ctrl+Q", 0}, {"MnRotL", "Ctrl+L", 1}, {"MnRotR", "Ctrl+R", 0}, {"MnNoSel", "Ctrl+D", 0},
                 {"MnPrev", "Ctrl+B", -1}, {"MnNext", "Ctrl+F", 1}, {"MnHelp", "F1", 0}};
    for (const auto& i : items) {
        auto* item = dynamic_cast<TMenuItem*>(E().FindComponent(i.name));
        ASSERT_NE(item, nullptr) << i.name;
        EXPECT_EQ(item->Action()->shortcut(), QKeySequence(i.keys)) << i.name;
        EXPECT_EQ(item->Tag, i.tag) << i.name;
    }
    EXPECT_FALSE(E().Mn1to1->Visible());
    EXPECT_EQ(E().MtRotL->Tag, 1);
    EXPECT_EQ(E().MtRotR->Tag, 0);
    EXPECT_EQ(E().MtPrev->Tag, -1);
    EXPECT_EQ(E().MtNext->Tag, 1);
    EXPECT_EQ(E().ComboURL->DropDownCount(), 16);

    std::vector<std::string> shown, help;
    // Both openers are replaced by recorders, so no file manager or browser starts and the paths
    // can be compared.
    E().ShowFileInManager = [&](const std::string& p) {
        shown.push_back(p);
        return true;
    };
    E().OpenHelpPage = [&](const std::string& p) {
        help.push_back(p);
        return true;
    };
    OpenIndex(1);
    E().MnShowInExplorer->Click();
    E().MnHelp->Click();
    EXPECT_EQ(shown, (std::vector<std::string>{PathOf(1)}));
    // The folder is joined without a separator, so HelpFolder has to end with a slash.
    EXPECT_EQ(help, (std::vector<std::string>{W().Settings().Folders.HelpFolder + "jump/gocrop.html"}));

    // The picture information goes into the memo, one line an item.
    E().MnCopyExif->Click();
    EXPECT_FALSE(E().CmtBox->Lines().empty());
}

TEST_F(CamViewTest, EditWithoutACurrentEntryOpensTheFirstPicture) {
    E().Hide();
    // The test means something only while no entry is current; an index below 0 says so.
    ASSERT_LT(Project().CurrentIndex(), 0);
    std::string path;
    // Queued before the click for the same reason as in the test above: the click comes back only
    // after the editor has closed.
    QTimer::singleShot(0, [&] {
        path = E().PictPath();
        E().Close();
    });
    Click(dynamic_cast<TControl*>(W().FindComponent("BtEdit")));
    EXPECT_EQ(path, PathOf(0));
}

// Reading a camera picture brings in data from the file, thumbnail included. None of it may
// replace what the user made, however often the picture is opened and stored.
TEST_F(CamViewTest, ACameraPictureKeepsItsLinkCommentAndThumbnailThroughOpenEditAndStore) {
    // The program's own sample photograph: EXIF with a thumbnail, no comment of its own.
    const fs::path lake = fs::path(FFolder) / "1_lake.jpg";
    fs::copy_file(fs::path(TOVAREL_SOURCE_DIR) / "resources/photo/1_lake.jpg", lake,
                  fs::copy_options::overwrite_existing);
    W().Photos().AddPathsToProject({lake.string()});
    ASSERT_EQ(W().Photos().ProjectList().Count(), 4);
    TPictInfo* p = Rec(3);
    ASSERT_EQ(PathOf(3), lake.string());
    if (p->Exif.Kind <= pkJpegUnread) ReadPictExif(lake.string(), *p, false);  // as the list's pre-read does
    // Without EXIF in the record the test would not touch the case it is about.
    ASSERT_EQ(p->Exif.Kind, pkJpegExif);
    // Typed in an earlier session.
    p->Comment =
        "https://lake.example/\x17"
        "Morning\x05"
        "Mist";

    OpenIndex(3);
    EXPECT_EQ(E().ComboURL->Text(), "https://lake.example/");
    EXPECT_EQ(E().CmtBox->Lines(), (std::vector<std::string>{"Morning", "Mist"}));
    E().CmtBox->SetLines({"Morning", "Mist", "Swans"});
    Click(E().MtRotR);
    // A copy, so that later changes to the record can be told from the state after the turn.
    const std::vector<uint8_t> turnedThumb = p->Thumb;
    ASSERT_FALSE(turnedThumb.empty());
    OpenIndex(0);
    EXPECT_EQ(p->Comment,
              "https://lake.example/\x17"
              "Morning\x05"
              "Mist\x05"
              "Swans");

    // Opened again: what the user made stays, in the editor and in the record.
    OpenIndex(3);
    EXPECT_EQ(E().ComboURL->Text(), "https://lake.example/");
    EXPECT_EQ(E().CmtBox->Lines(), (std::vector<std::string>{"Morning", "Mist", "Swans"}));
    // Opening the picture again must not put the camera's thumbnail back over the turned one.
    EXPECT_EQ(p->Thumb, turnedThumb);
    EXPECT_EQ(p->Rotation, 8);
    QApplication::processEvents();
    EXPECT_TRUE(E().Widget()->grab().toImage().save(
        QString::fromStdString(ScreenshotFolder() + "/camview-camera-picture.png")));
    // Stores once more without any edit in between; the record has to come out the same.
    OpenIndex(0);
    EXPECT_EQ(p->Comment,
              "https://lake.example/\x17"
              "Morning\x05"
              "Mist\x05"
              "Swans");
    EXPECT_EQ(p->Thumb, turnedThumb);
}

TEST_F(CamViewTest, EnglishCaptionsAndAScreenshot) {
    OpenIndex(0);
    EXPECT_EQ(E().Caption(),
              UILanguage() == 0 ? "画像編集(切抜,回転,コメント入力,リンク設定)"
                                : "Edit the picture (crop, rotation, comment, link)");
    // These two texts exist in the English window only, so they are skipped when the tests run in
    // Japanese.
    if (UILanguage() != 0) {
        EXPECT_EQ(E().RatioCombo->Items().Strings(0), "Free");
        EXPECT_EQ(dynamic_cast<TMenuItem*>(E().FindComponent("MnNoSel"))->Caption(), "Remove the selection");
    }
    E().ComboURL->SetText("https://trip.example/day1");
    E().CmtBox->SetLines({"First day", "At the lake"});
    Click(E().MtCrop);
    // Draws a selection so that the screenshot shows the editor at work, with link, comment and
    // band.
    Band(0.2, 0.2, 0.7, 0.8);
    QApplication::processEvents();
    const QImage shot = E().Widget()->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(ScreenshotFolder() + "/camview-offscreen.png")));
}

}  // namespace
