// The viewer's keys and the drag window's verdict.
#include <QTest>
#include <gtest/gtest.h>

#include "app/TovSmallForms.h"
#include "app/tests/AppTestSupport.h"

using namespace apptest;

namespace {

TEST(SmallForms, ViewerArrowKeysStepThroughTheFolderListAndOtherKeysPass) {
    const std::string folder = PictureFolder("view", 3);
    TTovProgram program({folder});
    ASSERT_TRUE(program.Start());
    IThumbList& list = program.MainWindow()->Photos().FolderList();
    ASSERT_TRUE(WaitForListIdle(list));
    ASSERT_EQ(list.Count(), 3);
    dynamic_cast<TPListThumbs&>(list).List().SetCurrent(0, false);
    TForm owner(nullptr);
    // Declared after its owner and after the program that holds the list, so the viewer is
    // destroyed before both.
    TTovShowPict viewer(&owner, list);
    viewer.ShowFile(list.CurrentPath());
    EXPECT_EQ(viewer.Caption(), folder + "/pic000.jpg");
    // Right and Up go forward, Left and Down go back. The index runs 0, 1, 2, 2, 1, 0 and stays 0
    // for the A key, which the viewer leaves alone.
    const struct {
        Qt::Key key;
        const char* shown;
    } steps[] = {{Qt::Key_Right, "pic001.jpg"}, {Qt::Key_Up, "pic002.jpg"},   {Qt::Key_Up, "pic002.jpg"},
                 {Qt::Key_Left, "pic001.jpg"},  {Qt::Key_Down, "pic000.jpg"}, {Qt::Key_A, "pic000.jpg"}};
    for (const auto& s : steps) {
        bool handled = false;
        // The handler is called directly, so the test needs no keyboard focus. handled starts as
        // false on each pass and shows whether the viewer took the key.
        viewer.OnShortCut(&viewer, QtKeyToVirtualKey(s.key), {}, handled);
        EXPECT_EQ(handled, s.key != Qt::Key_A) << s.shown;
        EXPECT_EQ(viewer.FileName(), folder + "/" + s.shown);
    }
}

TEST(SmallForms, DragWindowAcceptsOnlyFolderListDragsOverTheProjectListEdgesIncluded) {
    TApplication app;
    TDragForm drag(nullptr);
    TBitmap thumb(40, 30);
    const TRect project = Rect(100, 100, 300, 200);
    // The thumbnail is 40 by 30 and the window is centred on the pointer. At x 80 it spans 60 to
    // 100 and touches the list's left edge at 100; at x 79 it ends at 99 and misses. At y 215 its
    // top is 200, the list's bottom.
    const struct {
        TPoint at;
        bool fromFolderList;
        bool accepted;
    } cases[] = {
        {{200, 150}, true, true},    // inside
        {{80, 150}, true, true},     // right edge at the list's left edge: touching counts
        {{79, 150}, true, false},    // one pixel off
        {{200, 215}, true, true},    // top edge on the list's bottom
        {{200, 150}, false, false},  // the project list's own drag never adds
    };
    for (const auto& c : cases) {
        // One window serves all the cases, so a verdict from the drag before must not carry over.
        drag.DragStart(&thumb);
        ASSERT_EQ(drag.Width(), 40);
        drag.DragMove(c.at, c.fromFolderList, project);
        EXPECT_EQ(drag.Left(), c.at.X - 20);
        EXPECT_EQ(drag.ImgPlus->Visible(), c.accepted);
        EXPECT_EQ(drag.DragEnd(), c.accepted) << c.at.X << "," << c.at.Y;
        EXPECT_FALSE(drag.Visible());
    }
}

}  // namespace
