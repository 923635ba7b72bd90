// The picture editor as its user meets it: a folder opened, a picture added to the project and
// opened in the editor, a part of it cut out, a comment and a link typed; the project's record
// keeps them, and the editor is photographed.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include "app/CamView.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/CamViewPictures.h"
#include "base/core/MessageBoxes.h"
#include "controls/qt/MacBasis.h"
#include "pictureview/qt/MacPict.h"

using namespace apptest;

namespace {

// A negative x stands for the centre of the widget, so the default point clicks the middle. Events
// are processed before returning, so whatever the click queued has been handled when the next step
// looks.
void ClickAt(QWidget* w, QPoint p = QPoint(-1, -1)) {
    QTest::mouseClick(w, Qt::LeftButton, {}, p.x() < 0 ? w->rect().center() : p);
    QApplication::processEvents();
}

TEST(PictureEditor, CropCommentAndLinkGoIntoTheProjectsRecord) {
    NEED_DISPLAY();
    const std::string folder = QuarterPictures("editor", 2);
    TTovProgram program({folder});
    ASSERT_TRUE(program.Start());
    // Message boxes go to this recorder from here on, and its list must still be empty at the end.
    // The scope is declared after the program, so it ends before the program is destroyed.
    TRecordingMessageBoxes boxes;
    TMessageBoxesScope scope(&boxes);
    TNeoTov& w = *program.MainWindow();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
    ASSERT_EQ(w.Photos().FolderList().Count(), 2);

    // The first picture of the folder into the project.
    TMyPList& folderList = dynamic_cast<TPListThumbs&>(w.Photos().FolderList()).List();
    // The check for (-1, -1) has to come before the click: ClickAt would take that point as the
    // widget's centre and might add some other picture, or none.
    const QPoint first = EntryCentre(folderList, 0);
    ASSERT_NE(first, QPoint(-1, -1));
    ClickAt(folderList.Widget(), first);
    ClickAt(w.findChild<QWidget*>("BtAdd"));
    ASSERT_EQ(w.Photos().ProjectList().Count(), 1);
    TMyPList& project = dynamic_cast<TPListThumbs&>(w.Photos().ProjectList()).List();
    // Taken before the editor opens and read again after it closes, so the edits must land in this
    // same record and not in a replacement.
    TPictInfo* record = project.Doc().Table.Picts.at(0).get();
    const std::string path = project.GetPictPath(record);

    TCamView* editor = w.Forms().CamView();
    ASSERT_NE(editor, nullptr);
    // A failed ASSERT inside the lambda leaves only the lambda, not the test. This flag is set as
    // its last step, so the test can tell afterwards whether every step was reached.
    bool driven = false;
    std::string statusAfterBand;
    auto drive = [&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
        EXPECT_TRUE(editor->Modal());
        EXPECT_EQ(editor->PictPath(), path);
        QWidget* canvas = editor->findChild<QWidget*>("MacPict1");
        ASSERT_NE(canvas, nullptr);
        // The crop icon, then a band over the right half of the picture.
        ClickAt(editor->findChild<QWidget*>("MtCrop"));
        EXPECT_EQ(editor->MacPict1->MouseMode(), 4);
        // The band is laid in canvas pixels, two inside the picture's edges so that press and
        // release both hit it. With the picture drawn at half size, those two pixels are four of
        // the picture's own.
        const TRect d = editor->MacPict1->PictDest();
        const QPoint from(d.Left + d.Width() / 2, d.Top + 2), to(d.Right - 2, d.Bottom - 2);
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas, (from + to) / 2);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
        QApplication::processEvents();
        // Read before the crop button is clicked, because the status to be checked is the one the
        // band itself leaves.
        statusAfterBand = editor->StatusText();
        ClickAt(editor->findChild<QWidget*>("BtCropOn"));

        // The link and two lines of comment, typed.
        auto* url = editor->findChild<QComboBox*>("ComboURL");
        ASSERT_NE(url, nullptr);
        ClickAt(url);
        QTest::keyClicks(url, "https://trip.example/lake");
        auto* memo = editor->findChild<QPlainTextEdit*>("CmtBox");
        ASSERT_NE(memo, nullptr);
        ClickAt(memo);
        QTest::keyClicks(memo, "Morning at the lake");
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "Mist over the water");
        QApplication::processEvents();
        const QImage shot = ShotOf(*editor, 150);
        EXPECT_GT(shot.width(), 600);
        EXPECT_TRUE(shot.save(QString::fromStdString(ScreenshotFolder() + "/picture-editor.png")));
        driven = true;
    };
    // Set before the double click because the editor comes up modal: the steps run from the event
    // loop while it is open, and drive first waits for the window to be exposed.
    QTimer::singleShot(0, [&] {
        drive();
        // Closed with its menu's short cut; a failed step closes it as well.
        QTest::keyClick(editor, Qt::Key_Q, Qt::ControlModifier);
        QApplication::processEvents();
        if (editor->isVisible()) editor->Close();
    });
    // The project's picture opened with a double click.
    const QPoint entry = EntryCentre(project, 0);
    ASSERT_NE(entry, QPoint(-1, -1));
    QTest::mouseDClick(project.Widget(), Qt::LeftButton, {}, entry);
    QApplication::processEvents();
    ASSERT_TRUE(driven);
    EXPECT_TRUE(WaitUntil([&] { return !editor->isVisible(); }, 30000));

    // Searching backwards from position 0 can match only at the very start, so the status must
    // begin with the first four bytes of message 59.
    EXPECT_EQ(statusAfterBand.rfind(GetMessageText(59).substr(0, 4), 0), 0u) << statusAfterBand;
    EXPECT_TRUE(record->EditFlags & 8);
    EXPECT_EQ(record->Edited, 1);
    EXPECT_EQ(record->EditWidth, 800);
    EXPECT_EQ(record->EditHeight, 600);
    // The right half of an 800 by 600 picture runs from 800 / 2 = 400 to 800 at full height. The
    // margins take up the band's inset and the scaling from canvas to picture pixels.
    EXPECT_NEAR(record->CropRect.Left, 400, 6);
    EXPECT_NEAR(record->CropRect.Right, 800, 6);
    EXPECT_NEAR(record->CropRect.Bottom - record->CropRect.Top, 600, 8);
    // The link comes first, then \x17, then the comment with \x05 between its lines. A hex escape
    // swallows every hex digit after it, so text starting with a digit or a to f would need a
    // split literal here.
    EXPECT_EQ(record->Comment, "https://trip.example/lake\x17Morning at the lake\x05Mist over the water");
    EXPECT_TRUE(project.Data().Changed);
    // What the builder loads for the movie is the cut: green and yellow only.
    int width = 0, height = 0;
    auto loaded = editor->MacPict1->LoadPictureFor(path, record, "", width, height);
    ASSERT_NE(loaded, nullptr);
    // The cut is 800 - 400 = 400 wide. Its upper half is green and its lower half yellow, which is
    // red and green lit together.
    EXPECT_NEAR(loaded->Width(), 400, 8);
    EXPECT_EQ(Lit(loaded.get(), 5, 5), "-g-");
    EXPECT_EQ(Lit(loaded.get(), 5, loaded->Height() - 5), "rg-");
    EXPECT_TRUE(boxes.Shown.empty());
    EXPECT_TRUE(ShotOf(w, 150).save(QString::fromStdString(ScreenshotFolder() + "/picture-editor-project.png")));
    WaitForStartTimer(w);
}

}  // namespace

namespace {

TEST(PictureEditor, JapaneseWindow) {
    NEED_DISPLAY();
    const std::string folder = QuarterPictures("editor", 2);
    SetStoredLanguage(0);
    {
        TTovProgram program({});
        ASSERT_TRUE(program.Start());
        TNeoTov& w = *program.MainWindow();
        w.Photos().AddPathsToProject({folder + "/q1.jpg"});
        TMyPList& project = dynamic_cast<TPListThumbs&>(w.Photos().ProjectList()).List();
        TPictInfo* record = project.Doc().Table.Picts.at(0).get();
        // The same format the other test expects to be written, here read back: the part after
        // \x17 must show up as two lines in the comment box.
        record->Comment = "http://www.example.jp/\x17湖の朝\x05霧";
        record->Rotation = 6;
        TCamView* editor = w.Forms().CamView();
        // Opened directly instead of by a double click, so the checks simply follow in line and no
        // timer has to drive them.
        editor->Open(&project, project.GetPictPath(record), record);
        editor->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
        EXPECT_EQ(editor->Caption(), "画像編集(切抜,回転,コメント入力,リンク設定)");
        EXPECT_EQ(editor->RatioCombo->Items().Strings(0), "特定しない");
        EXPECT_EQ(editor->StatusText(), GetMessageText(58));
        EXPECT_EQ(editor->CmtBox->Lines(), (std::vector<std::string>{"湖の朝", "霧"}));
        // Turned left as the record says: green at the top-left.
        ASSERT_NE(editor->MacPict1->PictBitmap(), nullptr);
        // Unturned, green is the top-right quarter; a quarter turn to the left carries it to the
        // top-left.
        EXPECT_EQ(Lit(editor->MacPict1->PictBitmap(), 10, 10), "-g-");
        EXPECT_TRUE(ShotOf(*editor, 150).save(QString::fromStdString(ScreenshotFolder() + "/picture-editor-jp.png")));
        editor->Close();
        WaitForStartTimer(w);
    }
    // The stored language outlasts the program, so it is set back to English for tests that choose
    // none themselves.
    SetStoredLanguage(1);
}

}  // namespace
