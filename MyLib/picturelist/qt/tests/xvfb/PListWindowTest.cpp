// Thumbnail lists in a real window: 40 pictures in each caption mode, and a list filling while
// its scan runs; the screenshots go to the build tree.
#include <QDir>
#include <QScreen>
#include <QWindow>

#include "controls/qt/MyScrollBar.h"

#include "picturelist/qt/tests/PListFixture.h"

namespace {

// The 50 ms wait runs the event loop, so paints still pending reach the window before the grab.
// The picture comes from the screen rather than from a paint bitmap, so the form must already be
// shown.
QImage Shot(TForm& form) {
    QTest::qWait(50);
    return form.windowHandle()->screen()->grabWindow(form.winId()).toImage();
}

// QImage::save does not create directories, so the path is made first. The result is false when
// the image is null or can't be written.
bool Save(const QImage& shot, const std::string& name) {
    QDir().mkpath(TOVAREL_BINARY_DIR "/screenshots");
    return shot.save(QString::fromStdString(TOVAREL_BINARY_DIR "/screenshots/" + name));
}

class PListWindowTest : public PListTest {
protected:
    // Without a display the skip returns before the base SetUp runs, and the test body is not
    // entered.
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X display";
        PListTest::SetUp();
        form->SetCaption("Pictures");
    }
};

TEST_F(PListWindowTest, FortyPicturesInEachCaptionMode) {
    Fill(*list, {Folder("forty", 40)}, "forty");
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    list->SelectPict(6);
    // Mode 2 adds to the selection, so 6 and 8 are both selected in the shots.
    list->ApplySelection(8, 2);
    list->Doc().Table.Picts[1]->Rating |= 0x80;
    for (int mode = 0; mode < 5; ++mode) {
        list->SetColumnType(mode);
        const QImage shot = Shot(*form);
        // The probe below takes one image pixel per form pixel. A scaled screen would give another
        // width and end the test here.
        ASSERT_EQ(shot.width(), 820);
        EXPECT_TRUE(Save(shot, "thumb_list_captions_" + std::to_string(mode) + ".png"));
        // the first picture shows its dark corner block where its cell says it is
        const TRect& g = list->Grid().GridRect;
        // Pict is relative to GridRect, so both offsets are added. The list's own position is not,
        // so the list has to sit at the form's origin.
        const TRect p = list->Grid().Cells[0].Pict;
        EXPECT_LT(qGray(shot.pixel(g.Left + p.Left + 4, g.Top + p.Top + 4)), 80) << mode;
    }
}

TEST_F(PListWindowTest, FortyPicturesInColumnsBelowATopMargin) {
    Fill(*list, {Folder("forty", 40)}, "forty");
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    list->SetColumnType(2);
    list->SetVertical(false);
    // The margin counts only for columns, hence after SetVertical(false).
    list->SetTopMargin(30);
    const QImage shot = Shot(*form);
    EXPECT_TRUE(Save(shot, "thumb_list_columns.png"));
    // the margin stays background, the first picture starts below it
    const TRect& g = list->Grid().GridRect;
    const TRect p = list->Grid().Cells[0].Pict;
    // 10 lies inside the 30 pixel margin, and a grey of 255 means pure white.
    EXPECT_EQ(qGray(shot.pixel(g.Left + p.Left + 4, g.Top + 10)), 255);
    EXPECT_LT(qGray(shot.pixel(g.Left + p.Left + 4, g.Top + p.Top + 4)), 80);
    // the bar runs along the bottom
    EXPECT_EQ(list->ScrollBar()->Top(), g.Bottom);
}

TEST_F(PListWindowTest, AMasterListOfThreeListSets) {
    Fill(*list, {Folder("alpha", 3)}, "alpha");
    Fill(*list, {Folder("beta", 3, 3)}, "beta");
    Fill(*list, {Folder("gamma", 3, 6)}, "gamma");
    // Both lists share the form; hiding the first leaves only the master list in the shot.
    list->SetVisible(false);
    TMyPList* ml = NewList(TRect{0, 0, 800, 600});
    ml->SetColumnType(3);
    // Each Fill above left one entry in the master file, which is found here only if both lists
    // use the same album folder.
    ASSERT_TRUE(ml->Workers().OpenListFile(ml->Data().GetAlbumFolder() + "_master.jpe", true));
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ml->SelectPict(1);
    EXPECT_TRUE(Save(Shot(*form), "thumb_list_master.png"));
    EXPECT_EQ(ml->TotalCount(), 3);
}

TEST_F(PListWindowTest, AListFillingWhileItsScanRuns) {
    const std::string folder = Folder("scan", 200);
    int first = 0, done = 0;
    QImage early;
    list->OnFirstPictFound = [&](TObject*) {
        // Grabbed directly, since the wait in Shot would run the event loop inside the handler and
        // let the list fill further.
        if (first++ == 0) early = form->windowHandle()->screen()->grabWindow(form->winId()).toImage();
    };
    list->OnThreadDone = [&](TObject*) { ++done; };
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    list->OpenFolder(folder);
    ASSERT_TRUE(plfixture::WaitFor([&] { return first == 1; }, 20000));
    EXPECT_TRUE(Save(early, "thumb_list_scan_first.png"));
    // The scan may be at any point by now, even finished, so no count is checked until it is done.
    const QImage filling = Shot(*form);
    EXPECT_TRUE(Save(filling, "thumb_list_scan_filling.png"));
    ASSERT_TRUE(plfixture::WaitFor([&] { return done == 1; }, 30000));
    const QImage full = Shot(*form);
    EXPECT_TRUE(Save(full, "thumb_list_scan_done.png"));
    EXPECT_EQ(list->TotalCount(), 200);
}

}  // namespace
