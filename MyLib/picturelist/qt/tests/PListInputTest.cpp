// Selection with the mouse, the keys, drags out of a list and drops into another, and a list
// filled by its scan while the user already works with it.
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "controls/qt/MyScrollBar.h"
#include "picturelist/qt/tests/PListFixture.h"

namespace {

// A host form that routes the thread messages of its lists back to them, as the main window does.
class TRoutingForm : public TForm {
public:
    using TForm::TForm;
    // Holds the numbers of the messages that RouteThreadMessage took, in order of arrival. The
    // routing test reads its front, its back and what lies between.
    std::vector<std::uint32_t> Routed;

protected:
    // A message that a list takes ends here and does not reach TForm::WndProc. The rest go on to
    // the base class, so the form's own handling stays intact.
    void WndProc(TMessage& msg) override {
        if (TMyPList::RouteThreadMessage(msg)) {
            Routed.push_back(msg.Msg);
            return;
        }
        TForm::WndProc(msg);
    }
};

// Follows one selection through a chain of clicks, so each expectation depends on the clicks
// before it. Ctrl toggles a single picture and makes it current, while Shift replaces the
// selection with a range.
TEST_F(PListTest, ClicksSelectAloneWithCtrlAndShiftRanges) {
    Fill(*list, {Folder("trip", 20)}, "trip");
    int picked = -1;
    list->OnPictSelect = [&](TObject*, int id, const std::string&, const std::string&, PPictInfo&) { picked = id; };
    Click(*list, PictCentre(*list, 2));
    EXPECT_EQ(Selected(*list), std::vector<int>{2});
    EXPECT_EQ(list->CurrentIndex(), 2);
    Click(*list, PictCentre(*list, 5), Qt::ControlModifier);
    EXPECT_EQ(Selected(*list), (std::vector<int>{2, 5}));
    EXPECT_EQ(list->CurrentIndex(), 5);
    // The second Ctrl click on picture 5 takes it out again: {2, 5} becomes {2}.
    Click(*list, PictCentre(*list, 5), Qt::ControlModifier);
    EXPECT_EQ(Selected(*list), std::vector<int>{2});
    // shift: the range runs from the current picture, which stays; twice from the same start
    Click(*list, PictCentre(*list, 1));
    Click(*list, PictCentre(*list, 4), Qt::ShiftModifier);
    EXPECT_EQ(Selected(*list), (std::vector<int>{1, 2, 3, 4}));
    // The second range replaces the first instead of adding to it. Both start at picture 1, so
    // going back from 4 to 3 drops picture 4.
    Click(*list, PictCentre(*list, 3), Qt::ShiftModifier);
    EXPECT_EQ(Selected(*list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list->CurrentIndex(), 1);
    // shift and ctrl add a range and move the current picture
    Click(*list, PictCentre(*list, 7), Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(Selected(*list), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(list->CurrentIndex(), 7);
    // a double click chooses the picture
    QTest::mouseDClick(list->Widget(), Qt::LeftButton, Qt::NoModifier, PictCentre(*list, 6));
    EXPECT_EQ(picked, 6);
}

// A plain click near the top right corner of a picture acts like a Ctrl click. With
// DisableMultiSelect set, a Ctrl click selects its picture alone.
TEST_F(PListTest, TheMultiSelectCornerTogglesUnlessMultiSelectIsOff) {
    Fill(*list, {Folder("trip", 6)}, "trip");
    Click(*list, PictCentre(*list, 0));
    const TGridCell* cell = nullptr;
    for (const TGridCell& c : list->Grid().Cells)
        if (c.Index == 1) cell = &c;
    ASSERT_NE(cell, nullptr);
    const TRect& g = list->Grid().GridRect;
    // Cell rectangles are relative to GridRect, so its origin is added to get client coordinates.
    // The point lies 5 pixels inside the right and top edges of the picture.
    const QPoint corner(g.Left + cell->Pict.Right - 5, g.Top + cell->Pict.Top + 5);
    Click(*list, corner);
    EXPECT_EQ(Selected(*list), (std::vector<int>{0, 1}));
    list->DisableMultiSelect = true;
    // The old selection {0, 1} is replaced by {3}, although Ctrl would otherwise add picture 3 to
    // it.
    Click(*list, PictCentre(*list, 3), Qt::ControlModifier);
    EXPECT_EQ(Selected(*list), std::vector<int>{3});
}

TEST_F(PListTest, RubberBandSelectsWhatItTouches) {
    Fill(*list, {Folder("trip", 10)}, "trip");
    const TThumbGrid& g = list->Grid();
    // The indices below hold for four columns: lines of 0 to 3 and 4 to 7, then 8, 9 and two empty
    // cells.
    ASSERT_EQ(g.Columns, 4);
    // from the empty cell at the end of the third line up to the middle of the second line's
    // second picture: the band touches columns 1 to 3 of lines 1 and 2
    const TGridCell* empty = nullptr;
    for (const TGridCell& c : g.Cells)
        if (c.Index < 0 && c.Line == g.RowOfIndex(9) && (!empty || c.Cell.Left > empty->Cell.Left)) empty = &c;
    ASSERT_NE(empty, nullptr);
    const QPoint from(g.GridRect.Left + empty->Cell.Left + 20, g.GridRect.Top + empty->Cell.Top + 20);
    const QPoint to = PictCentre(*list, 5);
    int ended = 0;
    list->OnEndSelect = [&](TObject*) { ++ended; };
    // A press on an empty cell starts the band at once, without a first move.
    QTest::mousePress(list->Widget(), Qt::LeftButton, Qt::NoModifier, from);
    EXPECT_EQ(list->DragState(), dsBand);
    // A move event names no changed button, but its button state must include the left one to
    // count as a drag.
    QMouseEvent move(QEvent::MouseMove, to, list->Widget()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list->Widget(), &move);
    QTest::mouseRelease(list->Widget(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(Selected(*list), (std::vector<int>{5, 6, 7, 9}));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(list->DragState(), dsIdle);
}

// Folder a gives pictures 0 to 2 and folder b gives 3 to 7, named p003.jpg to p007.jpg. The clicks
// all go to the header of the second group.
TEST_F(PListTest, GroupHeaderClicksSelectClearAndFold) {
    Fill(*list, {Folder("a", 3), Folder("b", 5, 3)}, "ab");
    list->SetSortGrouped(true);
    list->SetSortKey(5);
    ASSERT_EQ(list->Doc().Groups.size(), 2u);
    const TThumbGrid& g = list->Grid();
    // Looks the header up anew on each call, because folding and unfolding change the layout. A
    // missing header is reported as a test failure, and the null point is returned just so the
    // lambda has a result.
    auto headerPoint = [&](int group) {
        for (const TGridHeader& h : g.Headers)
            if (h.Group == group) return QPoint(g.GridRect.Left + h.Band.Left + 200, g.GridRect.Top + h.Band.Top + 10);
        ADD_FAILURE() << "no header of group " << group;
        return QPoint();
    };
    Click(*list, headerPoint(1));
    EXPECT_EQ(Selected(*list), (std::vector<int>{3, 4, 5, 6, 7}));
    Click(*list, headerPoint(1));  // its first picture is selected: the selection is cleared
    EXPECT_TRUE(Selected(*list).empty());
    // a double click folds the group into one entry, and another unfolds it
    QTest::mouseDClick(list->Widget(), Qt::LeftButton, Qt::NoModifier, headerPoint(1));
    // The three pictures of the first group stay, and one entry stands for the five of the second:
    // 3 + 1 = 4 records.
    ASSERT_EQ(list->Doc().Table.Picts.size(), 4u);
    // Four records in the table plus the five folded pictures make 9, so the entry itself is
    // counted too.
    EXPECT_EQ(list->TotalCount(), 9);  // the folded pictures still count
    EXPECT_EQ(list->Doc().Table.Picts[3]->Exif.Kind, pkListEntry);
    QTest::mouseDClick(list->Widget(), Qt::LeftButton, Qt::NoModifier, headerPoint(1));
    EXPECT_EQ(list->Doc().Table.Picts.size(), 8u);
    // The entry is gone after unfolding, and index 3 holds the first picture of the group again.
    EXPECT_EQ(list->Doc().Table.Picts[3]->FileName, "p003.jpg");
}

// SelectAndShowPath selects and scrolls without firing OnPictSelect, whereas SelectPath fires it.
TEST_F(PListTest, APathIsSelectedAndShownWithoutItsEvent) {
    const std::string folder = Folder("trip", 60);
    Fill(*list, {folder}, "trip");
    int events = 0;
    list->OnPictSelect = [&](TObject*, int, const std::string&, const std::string&, PPictInfo&) { ++events; };
    EXPECT_TRUE(list->SelectAndShowPath(folder + "/p050.jpg"));
    EXPECT_EQ(list->CurrentIndex(), 50);
    EXPECT_EQ(events, 0);
    EXPECT_LE(list->Grid().FirstVisibleIndex, 50);
    EXPECT_GE(list->Grid().LastVisibleIndex, 50);
    EXPECT_FALSE(list->SelectAndShowPath(folder + "/none.jpg"));
    EXPECT_TRUE(list->SelectPath(folder + "/p002.jpg"));
    // Exactly one event in total also shows that the failed lookup of none.jpg fired nothing.
    EXPECT_EQ(events, 1);
}

// Each step starts where the previous one ended, so the order of the table matters. With c columns
// the path is 0, 1, 1 + c, c, 0, and the keys at either end of the list leave the current picture
// in place.
TEST_F(PListTest, ArrowsHomeEndAndPagesMoveAndScroll) {
    Fill(*list, {Folder("trip", 60)}, "trip");
    const TThumbGrid& g = list->Grid();
    const int c = g.Columns;
    Click(*list, PictCentre(*list, 0));
    struct Step {
        Qt::Key Key;
        int Current;
    };
    // A page is the number of visible lines times the columns, so PageDown from picture 0 lands on
    // the first picture of the next page.
    const int page = g.VisibleLines * c;
    for (const Step& s : {Step{Qt::Key_Right, 1}, Step{Qt::Key_Down, 1 + c}, Step{Qt::Key_Left, c}, Step{Qt::Key_Up, 0},
                          Step{Qt::Key_Left, 0}, Step{Qt::Key_PageDown, page}, Step{Qt::Key_PageUp, 0},
                          Step{Qt::Key_End, 59}, Step{Qt::Key_Right, 59}, Step{Qt::Key_Home, 0}}) {
        Key(*list, s.Key);
        EXPECT_EQ(list->CurrentIndex(), s.Current) << s.Key;
        // Without Shift, the selection follows the current picture and holds nothing else.
        EXPECT_EQ(Selected(*list), std::vector<int>{s.Current}) << s.Key;
        EXPECT_GE(s.Current, g.FirstVisibleIndex) << s.Key;
        EXPECT_LE(s.Current, g.LastVisibleIndex) << s.Key;
    }
    EXPECT_EQ(g.TopLine, 0);
    int chosen = -1;
    list->OnPictSelect = [&](TObject*, int id, const std::string&, const std::string&, PPictInfo&) { chosen = id; };
    Key(*list, Qt::Key_Right);
    Key(*list, Qt::Key_Return);
    EXPECT_EQ(chosen, 1);
    Key(*list, Qt::Key_End);
    EXPECT_EQ(g.TopLine, g.LargestTopLine);
    // shift extends from the first picture of the range
    Key(*list, Qt::Key_Home);
    Key(*list, Qt::Key_Right, Qt::ShiftModifier);
    Key(*list, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Selected(*list), (std::vector<int>{0, 1, 2}));
    // The range grows to picture 2 while the current picture remains its start, as with a Shift
    // click.
    EXPECT_EQ(list->CurrentIndex(), 0);
}

// Takes a drag through its states: pressed, inside the list, then out of it, where the files are
// handed over.
TEST_F(PListTest, DraggingOutCarriesTheSelectedFilesAsUrls) {
    const std::string folder = Folder("trip", 8);
    Fill(*list, {folder}, "trip");
    Click(*list, PictCentre(*list, 1));
    Click(*list, PictCentre(*list, 3), Qt::ControlModifier);
    std::vector<std::string> dragged;
    std::unique_ptr<QMimeData> data;
    // The hook gets the drag source once the pointer leaves the list. File names and MIME data are
    // kept in locals so that they can be checked after the mouse events.
    list->OutsideDrag = [&](TDropSourceEx& source) {
        dragged = source.DSFileName;
        data = source.BuildDragData();
    };
    int started = 0;
    list->OnMyDragStart = [&](TObject*) { ++started; };
    const QPoint p = PictCentre(*list, 3);
    // Picture 3 is already selected, so the press must keep the whole selection. Otherwise
    // p001.jpg would be lost from the drag.
    QTest::mousePress(list->Widget(), Qt::LeftButton, Qt::NoModifier, p);
    auto move = [&](QPoint to) {
        QMouseEvent e(QEvent::MouseMove, to, list->Widget()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(list->Widget(), &e);
    };
    move(p + QPoint(2, 2));  // within 3 pixels: still a click
    EXPECT_EQ(list->DragState(), dsPressed);
    move(p + QPoint(8, 0));
    move(p + QPoint(12, 0));
    EXPECT_EQ(list->DragState(), dsInside);
    move(QPoint(-20, p.y()));  // out of the list
    EXPECT_EQ(started, 1);
    // The files come as full paths in list order.
    ASSERT_EQ(dragged, (std::vector<std::string>{folder + "/p001.jpg", folder + "/p003.jpg"}));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->urls().size(), 2);
    EXPECT_EQ(data->urls()[0], QUrl::fromLocalFile(QString::fromStdString(folder + "/p001.jpg")));
    QTest::mouseRelease(list->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(-20, p.y()));
    EXPECT_EQ(list->DragState(), dsIdle);
    EXPECT_EQ(list->TotalCount(), 8);
}

TEST_F(PListTest, DroppedFilesOfAnotherListAreAdded) {
    // Narrows the fixture's list to the left half of the form, so that the second one fits beside
    // it.
    list->SetBounds(0, 0, 400, 600);
    TMyPList* other = NewList(TRect{400, 0, 800, 600});
    Fill(*list, {Folder("a", 6)}, "a");
    // Numbering from 10 gives p010.jpg and p011.jpg, so a p004.jpg found in this list later can
    // only have come from the other one.
    Fill(*other, {Folder("b", 2, 10)}, "b");
    Click(*list, PictCentre(*list, 0));
    Click(*list, PictCentre(*list, 4), Qt::ControlModifier);
    int merged = -1;
    other->OnMergeLS = [&](TObject*, int n) { merged = n; };
    // The source's file names are set by hand, which tests the receiving side without a mouse
    // drag.
    list->DragSource().DSFileName = {list->GetPictPath(list->Doc().Table.Picts[0].get()),
                                     list->GetPictPath(list->Doc().Table.Picts[4].get())};
    // The drag events refer to this data without owning it, so it must outlive both of them.
    std::unique_ptr<QMimeData> data = list->DragSource().BuildDragData();
    ASSERT_TRUE(data);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(other->Widget(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(other->Widget(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(merged, 2);
    EXPECT_EQ(other->TotalCount(), 4);
    const auto names = Names(*other);
    EXPECT_NE(std::find(names.begin(), names.end(), "p004.jpg"), names.end());
    EXPECT_EQ(list->TotalCount(), 6);  // a copy: the source list keeps its pictures
}

TEST_F(PListTest, DraggingInsideMovesTheSelectionToTheDropPoint) {
    Fill(*list, {Folder("trip", 8)}, "trip");
    Click(*list, PictCentre(*list, 5));
    // Mode 2 toggles: starting from {5}, the three calls give {5, 6}, {6} and {5, 6}. The last one
    // is there to make 5 the current picture again.
    list->ApplySelection(6, 2);
    list->ApplySelection(5, 2);
    list->ApplySelection(5, 2);  // 5 current, 5 and 6 selected
    int badges = 0;
    list->OnNeoDragStart = [&](TObject*, const TDibBitmap& badge, TPoint) {
        ++badges;
        const TGridCell* c = nullptr;
        for (const TGridCell& cell : list->Grid().Cells)
            if (cell.Index == 5) c = &cell;
        ASSERT_NE(c, nullptr);
        // two stacked frames behind the picture
        EXPECT_EQ(badge.Width(), c->Pict.Right - c->Pict.Left + 3);
        EXPECT_EQ(badge.PixelColor(1, 1), 0x00FF00u);
    };
    bool ended = false;
    // Leaving handled false lets the list carry out the move itself.
    list->OnNeoDragEnd = [&](TObject*, TPoint, const std::vector<std::string>& files, bool& handled) {
        ended = true;
        EXPECT_EQ(files.size(), 2u);
        handled = false;
    };
    const QPoint from = PictCentre(*list, 5), to = PictCentre(*list, 1);
    QTest::mousePress(list->Widget(), Qt::LeftButton, Qt::NoModifier, from);
    // The first two points take the drag past the click distance while still near its start, and
    // the third brings it to the target.
    for (QPoint p : {from + QPoint(6, 0), from + QPoint(12, 0), to}) {
        QMouseEvent e(QEvent::MouseMove, p, list->Widget()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(list->Widget(), &e);
    }
    QTest::mouseRelease(list->Widget(), Qt::LeftButton, Qt::NoModifier, to);
    const auto names = Names(*list);
    EXPECT_EQ(badges, 1);
    EXPECT_TRUE(ended);
    // Dropped on picture 1, the two go in before it in their old order: p000, p005, p006, p001.
    EXPECT_EQ(names[1], "p005.jpg");
    EXPECT_EQ(names[2], "p006.jpg");
    EXPECT_EQ(names[3], "p001.jpg");
    // The current picture follows its record from index 5 to index 1.
    EXPECT_EQ(list->GetCurrentPict()->FileName, "p005.jpg");
    // onto its own place: nothing moves
    EXPECT_FALSE(list->MoveSelected(1, false));
}

TEST_F(PListTest, AScanFillsTheListWhileItRuns) {
    const std::string folder = Folder("big", 200);
    int first = 0, more = 0, done = 0;
    list->OnFirstPictFound = [&](TObject*) { ++first; };
    list->OnNextPictFound = [&](TObject*) { ++more; };
    list->OnThreadDone = [&](TObject*) { ++done; };
    list->OpenFolder(folder);
    EXPECT_NE(list->WorkerState(), wsNone);
    // WaitFor runs the event loop, which the scan's events need in order to arrive.
    ASSERT_TRUE(plfixture::WaitFor([&] { return first == 1; }, 20000));
    // the first screenful is shown while the rest is found
    EXPECT_GT(list->TotalCount(), 0);
    // Waits for the event and for the worker state, so the checks below see a finished list.
    ASSERT_TRUE(plfixture::WaitFor([&] { return done == 1 && list->WorkerState() == wsNone; }, 30000));
    EXPECT_EQ(list->TotalCount(), 200);
    EXPECT_EQ(list->Doc().Table.Picts.front()->Id, 1);
    EXPECT_EQ(list->ScrollBar()->Max(), list->Grid().LastLine + 1);
    Click(*list, PictCentre(*list, 1));
    EXPECT_EQ(Selected(*list), std::vector<int>{1});
}

// Pictures 0 and 1 are the whole of the first group, and 3 is one of the second group's four.
TEST_F(PListTest, DeletingTheSelectionRemovesRecordsAndEmptyGroups) {
    Fill(*list, {Folder("a", 2), Folder("b", 4, 2)}, "ab");
    list->SetSortGrouped(true);
    list->SetSortKey(5);
    ASSERT_EQ(list->Doc().Groups.size(), 2u);
    std::vector<std::string> deleted;
    list->OnDeleteFile = [&](TObject*, const std::string& path, PPictInfo&) { deleted.push_back(path); };
    list->SelectPict(0);
    list->ApplySelection(1, 2);
    list->ApplySelection(3, 2);
    // Zero means the deletion was done; a refusal returns the state of the running worker instead,
    // as the next test shows.
    EXPECT_EQ(list->DeleteSelected(), 0);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"p002.jpg", "p004.jpg", "p005.jpg"}));
    EXPECT_EQ(deleted.size(), 3u);
    ASSERT_EQ(list->Doc().Groups.size(), 1u);
    // With the first group gone, the remaining one starts at index 0 and has three of its four
    // pictures left.
    EXPECT_EQ(list->Doc().Groups[0].First, 0);
    EXPECT_EQ(list->Doc().Groups[0].Count, 3);
    // the entry now at the old current index is chosen
    EXPECT_EQ(list->CurrentIndex(), 2);
    EXPECT_EQ(Selected(*list), std::vector<int>{2});
}

TEST_F(PListTest, DeletingIsRefusedWhileAScanRuns) {
    list->OpenFolder(Folder("big", 200));
    ASSERT_EQ(list->WorkerState(), wsScan);
    ASSERT_TRUE(plfixture::WaitFor([&] { return list->TotalCount() > 0; }, 20000));
    // The scan may finish between the wait and this point. There would then be nothing to refuse,
    // so the test is skipped, not failed.
    if (list->WorkerState() != wsScan) GTEST_SKIP() << "the scan ended first";
    list->SelectAll(true);
    const int before = list->TotalCount();
    EXPECT_EQ(list->DeleteSelected(), wsScan);
    // The running scan may add pictures meanwhile, so the count may grow but must not shrink.
    EXPECT_GE(list->TotalCount(), before);
    // Lets the scan end before TearDown destroys the form.
    ASSERT_TRUE(plfixture::WaitFor([&] { return list->WorkerState() == wsNone; }, 30000));
}

TEST_F(PListTest, TheHostFormRoutesTheScanMessagesToItsList) {
    TRoutingForm host(nullptr);
    host.SetBounds(0, 0, 500, 400);
    auto* l = new TMyPList(&host);
    l->SetParent(&host);
    l->SetBounds(0, 0, 500, 400);
    l->Data().MasterList = &master;
    l->Data().SetAlbumFolders("tovarel", dir.Path, "", "Trip");
    l->InitView();
    // Set before OpenFolder, so that even the first message of the scan goes through the host's
    // WndProc.
    l->SetMessageTarget(host.Handle());
    int done = 0;
    l->OnThreadDone = [&](TObject*) { ++done; };
    l->OpenFolder(Folder("routed", 30));
    ASSERT_TRUE(plfixture::WaitFor([&] { return done == 1 && l->WorkerState() == wsNone; }, 20000));
    EXPECT_EQ(l->TotalCount(), 30);
    ASSERT_FALSE(host.Routed.empty());
    EXPECT_EQ(host.Routed.front(), std::uint32_t(wmFirstPictsFound));
    // Searched for anywhere in the record, because the message for the thread's end follows it.
    EXPECT_NE(std::find(host.Routed.begin(), host.Routed.end(), std::uint32_t(wmScanDone)), host.Routed.end());
    // the thread's end comes last
    ASSERT_TRUE(plfixture::WaitFor([&] { return host.Routed.back() == std::uint32_t(wmScanGone); }, 30000));
}

TEST_F(PListTest, DestroyingAListDuringItsScanDoesNotHang) {
    const std::string folder = Folder("big", 200);
    list->OpenFolder(folder);
    ASSERT_NE(list->WorkerState(), wsNone);
    // Gives the scan a moment to get going, so that the list is destroyed in the middle of its
    // work.
    QTest::qWait(5);
    delete list;
    // Clears the fixture's pointer, which would otherwise refer to the deleted list.
    list = nullptr;
    // what the workers still hand over is dropped
    QTest::qWait(200);
    // Getting here without a hang or a crash is the whole result.
    SUCCEED();
}

}  // namespace
