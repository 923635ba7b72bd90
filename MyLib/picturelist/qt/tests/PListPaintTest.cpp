// Painting of the thumbnail list on a shown form: rows reach the screen as their thumbnails come
// in from the workers, lines as columns with a top margin, the caption font, the entries of a
// master-opened list and the badge panel of inside drags.
#include <QDir>
#include <QMouseEvent>
#include <QPaintEvent>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "controls/qt/MyScrollBar.h"
#include "picturelist/core/PictSort.h"
#include "picturelist/core/Placeholders.h"
#include "picturelist/core/ThumbCellPainter.h"
#include "picturelist/qt/tests/PListFixture.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

// Records the rectangles of the paint events a widget gets.
class TPaintRecorder : public QObject {
public:
    explicit TPaintRecorder(QWidget* w) : FWidget(w) { w->installEventFilter(this); }
    ~TPaintRecorder() override { FWidget->removeEventFilter(this); }
    std::vector<QRect> Rects;
    std::function<void(const QRect&)> OnPaint;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == FWidget && e->type() == QEvent::Paint) {
            const QRect r = static_cast<QPaintEvent*>(e)->rect();
            Rects.push_back(r);
            if (OnPaint) OnPaint(r);
        }
        return false;
    }

private:
    QWidget* FWidget;
};

TRect InClient(const TThumbGrid& g, const TRect& r) {
    return TRect{g.GridRect.Left + r.Left, g.GridRect.Top + r.Top, g.GridRect.Left + r.Right,
                 g.GridRect.Top + r.Bottom};
}

TEST_F(PListTest, RowsReachTheScreenAsTheWorkersFinishTheirThumbnails) {
    Fill(*list, {Folder("trip", 40)}, "trip");
    const TThumbGrid& g = list->Grid();
    ASSERT_GE(g.Rows, 3);
    // the thumbnails are made again, this time on a shown form
    list->Thumbs().DropAllThumbs();
    list->Thumbs().ReleaseAllSlots();
    for (auto& p : list->Doc().Table.Picts) p->LoadFailed = 0;
    std::set<std::string> lastLine;
    TRect firstLine{};
    for (const TGridCell& c : g.Cells) {
        if (c.Index < 0) continue;
        const std::string name = list->Doc().Table.Picts[size_t(c.Index)]->FileName;
        if (c.Line == g.TopLine) firstLine = InClient(g, c.Cell);
        if (c.Line == g.LastVisibleLine) lastLine.insert(name);
    }
    ASSERT_FALSE(lastLine.empty());
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::processEvents();

    const std::thread::id gui = std::this_thread::get_id();
    std::atomic<bool> firstLineShown{false}, shownBeforeLastLine{true};
    std::atomic<int> onGui{0}, calls{0};
    TPaintRecorder rec(list->Widget());
    rec.OnPaint = [&](const QRect& r) {
        if (r.top() <= firstLine.Top && r.bottom() >= firstLine.Top) firstLineShown = true;
    };
    list->Thumbs().PreViewLoader = [&](void*, const std::string& path, std::unique_ptr<TDibBitmap>&, int&, int&) {
        ++calls;
        if (std::this_thread::get_id() == gui) ++onGui;
        const std::string name = std::filesystem::path(path).filename().string();
        if (!lastLine.count(name)) return;
        // the pictures of the last line wait until the first line is on the screen
        for (int i = 0; i < 300 && !firstLineShown; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!firstLineShown) shownBeforeLastLine = false;
    };
    list->RedrawCells(true);
    EXPECT_GT(calls.load(), 0);
    EXPECT_EQ(onGui.load(), 0) << "thumbnails are made off the GUI thread";
    EXPECT_TRUE(shownBeforeLastLine.load()) << "the first line waited for the whole screen";
    // the lines come top to bottom, each after its cells
    ASSERT_GE(rec.Rects.size(), size_t(g.VisibleLines));
    for (size_t i = 1; i < rec.Rects.size(); ++i) EXPECT_GE(rec.Rects[i].bottom(), rec.Rects[i - 1].top()) << i;
    for (const TGridCell& c : g.Cells) {
        if (c.Index >= 0) {
            EXPECT_TRUE(list->Doc().Table.Picts[size_t(c.Index)]->HasThumb()) << c.Index;
        }
    }

    // with every bitmap at hand the grid goes to the screen in one copy, after the painting
    rec.Rects.clear();
    list->Thumbs().PreViewLoader = nullptr;
    list->RedrawCells(true);
    EXPECT_TRUE(rec.Rects.empty());
    QApplication::processEvents();
    EXPECT_FALSE(rec.Rects.empty());
}

TEST_F(PListTest, HorizontalListsTurnLinesIntoColumnsBelowTheirTopMargin) {
    Fill(*list, {Folder("trip", 40)}, "trip");
    list->SetVertical(false);
    const TThumbGrid& g = list->Grid();
    EXPECT_FALSE(list->Vertical());
    EXPECT_TRUE(g.Horizontal);
    EXPECT_EQ(g.HeaderHeight, 0);
    ASSERT_NE(list->ScrollBar(), nullptr);
    EXPECT_TRUE(list->ScrollBar()->Horizontal());
    // the bar lies below the grid, across it
    EXPECT_EQ(list->ScrollBar()->Top(), g.GridRect.Bottom);
    EXPECT_EQ(list->ScrollBar()->Width(), g.GridRect.Width());
    // a line is a column: its cells share their left edge and run downwards
    const int per = g.Rows;
    ASSERT_GE(per, 2);
    EXPECT_EQ(g.LastLine, (40 + per - 1) / per - 1);
    EXPECT_EQ(g.Cells[0].Cell.Left, g.Cells[1].Cell.Left);
    EXPECT_LT(g.Cells[0].Cell.Top, g.Cells[1].Cell.Top);
    EXPECT_EQ(g.Cells[0].Cell.Top, 0);

    // the bar scrolls column by column
    ASSERT_GT(g.LargestTopLine, 1);
    EXPECT_EQ(list->ScrollBar()->Max(), g.LastLine + 1);
    list->ScrollBar()->SetPosition(2);
    EXPECT_EQ(list->TopLine(), 2);
    EXPECT_EQ(g.Cells[0].Index, 2 * per);
    EXPECT_EQ(g.Cells[0].Cell.Left, 0);
    list->ScrollBar()->SetPosition(0);

    list->SetTopMargin(40);
    EXPECT_EQ(list->TopMargin(), 40);
    EXPECT_EQ(g.Cells[0].Cell.Top, 40);
    for (const TGridCell& c : g.Cells) EXPECT_GE(c.Cell.Top, 40);
    // the margin is only for columns
    list->SetVertical(true);
    EXPECT_FALSE(list->ScrollBar()->Horizontal());
    EXPECT_EQ(g.HeaderHeight, 20);
    EXPECT_EQ(g.TopOffset, 0);
    // a single column stays vertical
    list->SetSingleColumn(true);
    list->SetVertical(false);
    EXPECT_TRUE(list->Vertical());
    EXPECT_EQ(g.Columns, 1);
}

TEST_F(PListTest, ColumnsOfANewGroupAreSetOffByAnEtchedLine) {
    Fill(*list, {Folder("a", 5), Folder("b", 6, 5)}, "ab");
    list->SetSortGrouped(true);
    list->SetSortKey(5);  // by folder: two groups
    ASSERT_EQ(list->Doc().Groups.size(), 2u);
    list->SetVertical(false);
    const TThumbGrid& g = list->Grid();
    const int second = list->Doc().Groups[1].TopRow;
    ASSERT_GT(second, 0);
    const TDibBitmap& bmp = *list->PaintBitmap();
    int x = -1;
    for (const TGridCell& c : g.Cells)
        if (c.Line == second) x = g.GridRect.Left + c.Cell.Left + 1;
    ASSERT_GT(x, g.GridRect.Left + 8);
    const int mid = (g.GridRect.Top + g.GridRect.Bottom) / 2;
    // white along the line and the dark shadow one pixel to its left, 10 pixels short of the ends
    EXPECT_EQ(bmp.PixelColor(x, mid), 0xFFFFFFu);
    EXPECT_NE(bmp.PixelColor(x - 1, mid), 0xFFFFFFu);
    EXPECT_EQ(bmp.PixelColor(x - 1, g.GridRect.Top + 5), 0xFFFFFFu);
    // none before the first visible column, none in the middle of a group
    for (const TGridCell& c : g.Cells) {
        if (c.Line != second) {
            EXPECT_EQ(bmp.PixelColor(g.GridRect.Left + c.Cell.Left, g.GridRect.Top + 5), 0xFFFFFFu);
        }
    }
}

TEST_F(PListTest, TheCaptionLineFontSetsTheCaptionHeight) {
    Fill(*list, {Folder("trip", 4)}, "trip");
    list->SetColumnType(3);
    const int before = list->Grid().CellHeight;
    const int lineBefore = list->CaptionFont()->LineHeight();
    list->SetCaptionLineFont("DejaVu Sans", 16, true);
    ASSERT_NE(list->CaptionFont(), nullptr);
    EXPECT_GT(list->CaptionFont()->LineHeight(), lineBefore);
    // three lines of the taller font
    EXPECT_EQ(list->Grid().CellHeight - before, 3 * (list->CaptionFont()->LineHeight() - lineBefore));
    // the bold face draws more ink than the regular one of the same size
    TTextPainter regular("DejaVu Sans", 21, false);  // 16 points
    auto ink = [](const TTextPainter& f) {
        TDibBitmap b(200, 40, 24);
        f.DrawAt(b, 2, 2, "Wm", 0, TRect{0, 0, 200, 40});
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x) n += b.PixelColor(x, y) != 0xFFFFFF;
        return n;
    };
    EXPECT_GT(ink(*list->CaptionFont()), ink(regular));
}

class MasterListTest : public PListTest {
protected:
    void SetUp() override {
        PListTest::SetUp();
        Fill(*list, {Folder("alpha", 3)}, "alpha");
        Fill(*list, {Folder("beta", 3, 3)}, "beta");
        album = list->Data().GetAlbumFolder();
        ASSERT_TRUE(std::filesystem::exists(album + "_master.jpe"));
        cacheAlpha = list->Data().GetCacheRoot() + "alpha";
        ml = NewList(TRect{0, 0, 800, 600});
        ASSERT_TRUE(ml->Workers().OpenListFile(album + "_master.jpe", true));
        ASSERT_TRUE(ml->MasterOpened());
        ASSERT_EQ(ml->TotalCount(), 2);
    }
    int IndexOf(const std::string& file) {
        for (int i = 0; i < ml->TotalCount(); ++i)
            if (ml->Doc().Table.Picts[size_t(i)]->FileName == file) return i;
        return -1;
    }
    std::string album, cacheAlpha;
    TMyPList* ml = nullptr;
};

TEST_F(MasterListTest, EntriesShowTheirDriveBadgeAndTitle) {
    ml->SetColumnType(3);
    const TThumbGrid& g = ml->Grid();
    const TDibBitmap& bmp = *ml->PaintBitmap();
    for (const TGridCell& c : g.Cells) {
        if (c.Index < 0) continue;
        const TPictInfo& e = *ml->Doc().Table.Picts[size_t(c.Index)];
        const TDibBitmap* badge = EntryKindBadge(e);
        ASSERT_NE(badge, nullptr) << e.FileName;
        const TDibBitmap* shown = ml->Thumbs().Ring.BitmapOf(e);
        ASSERT_NE(shown, nullptr);
        const TRect pict = InClient(g, c.Pict);
        ASSERT_EQ(pict.Width(), shown->Width()) << "drawn at its size";
        // the badge's middle, 13 pixels from the left and 4 above the bottom; blue left out
        const int x = pict.Left + 13, y = pict.Top + shown->Height() - 4 - badge->Height();
        EXPECT_EQ(bmp.PixelColor(x + 8, y + 8), badge->PixelColor(8, 8));
        EXPECT_EQ(badge->PixelColor(0, 0), 0xFF0000u);
        EXPECT_NE(bmp.PixelColor(x, y), 0xFF0000u);
    }
    // captions name the lists, not their files, and give no dates or sizes
    TCaptionParams params;
    params.Type = ctName | ctDate | ctSize;
    params.MasterOpened = true;
    params.EntryTitle = "alpha";
    const TPictInfo& e = *ml->Doc().Table.Picts[size_t(IndexOf("alpha.jpe"))];
    EXPECT_EQ(MakeCaptionText(e, 0, params), "1 alpha");
    params.BackupEntry = true;
    EXPECT_EQ(MakeCaptionText(e, 0, params), "1 Backup of alpha");
}

TEST_F(MasterListTest, DeletingAnEntryDeletesItsListSetCacheAndSideFile) {
    WriteBytes(album + "alpha.ini", {'x'});
    ASSERT_TRUE(std::filesystem::exists(cacheAlpha));
    const int i = IndexOf("alpha.jpe");
    ASSERT_GE(i, 0);
    ml->SelectPict(i);
    EXPECT_EQ(ml->DeleteSelected(), 0);
    EXPECT_EQ(ml->TotalCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(album + "alpha.jpe"));
    EXPECT_FALSE(std::filesystem::exists(album + "alpha.ini"));
    EXPECT_FALSE(std::filesystem::exists(cacheAlpha));
    EXPECT_TRUE(std::filesystem::exists(album + "beta.jpe"));
    EXPECT_TRUE(std::filesystem::exists(album + "_master.jpe"));
}

TEST_F(MasterListTest, AnEntryNamingAFileOutsideTheAlbumDeletesNothingElse) {
    const std::string outside = std::filesystem::weakly_canonical(std::filesystem::path(album) / ".." / "outside.jpe");
    WriteBytes(outside, {'x'});
    const int i = IndexOf("beta.jpe");
    ml->Doc().Table.Picts[size_t(i)]->FileName = "../outside.jpe";
    ml->SelectPict(i);
    EXPECT_EQ(ml->DeleteSelected(), 0);
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::exists(album + "alpha.jpe"));
}

// Removing the album entries of the master list deletes each entry's list-set file, side file and
// cache, but only inside the album: an entry naming a file outside it, directly or through a link,
// removes nothing there.
TEST_F(MasterListTest, RemovingAlbumEntriesDeletesTheirListSetsOnlyInsideTheAlbum) {
    namespace fs = std::filesystem;
    const fs::path outsideDir = fs::weakly_canonical(fs::path(album) / ".." / "elsewhere");
    fs::create_directories(outsideDir);
    const std::string outside = (outsideDir / "outside.jpe").string(), linked = (outsideDir / "linked.jpe").string();
    WriteBytes(outside, {'x'});
    WriteBytes(linked, {'y'});
    fs::create_symlink(linked, album + "link.jpe");
    WriteBytes(album + "alpha.ini", {'x'});
    ASSERT_TRUE(fs::exists(cacheAlpha));
    // two crafted entries beside the real ones
    auto entry = [&](const std::string& file) {
        auto e = NewPictInfo();
        e->FileName = file;
        e->Exif.Kind = pkListEntry;
        e->Id = 100 + ml->TotalCount();
        ml->Doc().Table.Picts.push_back(std::move(e));
        ++ml->Doc().Groups.back().Count;
    };
    entry("../elsewhere/outside.jpe");
    entry("link.jpe");
    RecountGroups(ml->Doc().Groups);
    ml->ApplySelection(IndexOf("alpha.jpe"), 1);
    ml->ApplySelection(IndexOf("../elsewhere/outside.jpe"), 2);
    ml->ApplySelection(IndexOf("link.jpe"), 2);
    EXPECT_EQ(ml->RemoveAlbumEntries(true), 3);
    EXPECT_EQ(ml->TotalCount(), 1);
    EXPECT_FALSE(fs::exists(album + "alpha.jpe"));
    EXPECT_FALSE(fs::exists(album + "alpha.ini"));
    EXPECT_FALSE(fs::exists(cacheAlpha));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(linked));
    EXPECT_TRUE(fs::exists(album + "beta.jpe"));
    EXPECT_TRUE(fs::exists(album + "_master.jpe"));
}

// In an ordinary list an album entry goes from the list alone.
TEST_F(MasterListTest, RemovingAlbumEntriesOfAnOrdinaryListKeepsTheFiles) {
    Fill(*list, {Folder("gamma", 2, 6)}, "gamma");
    ASSERT_FALSE(list->MasterOpened());
    list->Doc().Table.Picts[0]->FileName = "beta.jpe";
    list->Doc().Table.Picts[0]->Exif.Kind = pkListEntry;
    EXPECT_EQ(list->RemoveAlbumEntries(false), 1);
    EXPECT_TRUE(std::filesystem::exists(album + "beta.jpe"));
}

TEST_F(PListTest, TheDragBadgePanelFollowsAnInsideDragAndGoesAtTheDrop) {
    Fill(*list, {Folder("trip", 8)}, "trip");
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    auto* panel = new TImage(form.get());
    panel->SetParent(form.get());
    InitDragPanel(list->DragPanel(), panel, list, list);
    Click(*list, PictCentre(*list, 2));
    for (int i : {3, 4, 5, 6}) list->ApplySelection(i, 2);  // five pictures, 2 current
    list->ApplySelection(2, 2);
    list->ApplySelection(2, 2);
    ASSERT_EQ(list->SelectedCount(), 5);
    int started = 0, ended = 0;
    TPoint endPanel, endMouse;
    list->OnStartPictDrag = [&](TObject*) { ++started; };
    list->OnEndPictDrag = [&](TObject*, TDragPanel& d, TPoint pnl, TPoint mouse) {
        ++ended;
        EXPECT_EQ(&d, &list->DragPanel());
        endPanel = pnl;
        endMouse = mouse;
    };
    TRect pict;
    for (const TGridCell& c : list->Grid().Cells)
        if (c.Index == 2) pict = InClient(list->Grid(), c.Pict);
    const QPoint from = PictCentre(*list, 2), to = PictCentre(*list, 0);
    auto move = [&](QPoint p) {
        QMouseEvent e(QEvent::MouseMove, p, list->Widget()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(list->Widget(), &e);
    };
    QTest::mousePress(list->Widget(), Qt::LeftButton, Qt::NoModifier, from);
    move(from + QPoint(6, 0));
    move(from + QPoint(12, 0));
    EXPECT_EQ(started, 1);
    ASSERT_TRUE(panel->Visible());
    // the picture with two frames behind it, over its own place moved by 2
    EXPECT_EQ(panel->Width(), pict.Width() + 6);
    EXPECT_EQ(panel->Height(), pict.Height() + 6);
    // shown at the press point over the picture's place moved by 2, then moved with the mouse
    EXPECT_EQ(panel->Left(), pict.Left + 2 + 12);
    EXPECT_EQ(panel->Top(), pict.Top + 2);
    EXPECT_EQ(panel->Picture().PixelColor(2, 2), 0x00FF00u);                          // the green frame
    EXPECT_EQ(panel->Picture().PixelColor(pict.Width() + 5, pict.Height() + 5), 0u);  // the last frame's corner
    move(to);
    QDir().mkpath(TOVAREL_BINARY_DIR "/screenshots");
    EXPECT_TRUE(form->Widget()->grab().save(TOVAREL_BINARY_DIR "/screenshots/thumb_list_drag_badge.png"));
    EXPECT_EQ(panel->Left(), pict.Left + 2 + to.x() - from.x());
    EXPECT_EQ(panel->Top(), pict.Top + 2 + to.y() - from.y());
    EXPECT_TRUE(DragPanelInsideTarget(list->DragPanel(), to.x(), to.y()));
    EXPECT_FALSE(DragPanelInsideTarget(list->DragPanel(), -5, to.y()));
    QTest::mouseRelease(list->Widget(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(endPanel.X, panel->Left());
    EXPECT_EQ(endMouse.X, list->Left() + to.x());
    EXPECT_FALSE(panel->Visible());
    EXPECT_EQ(list->DragPanel().Shown, nullptr);
    EXPECT_EQ(list->DragPanel().Bitmap, nullptr);
}

// The host hears that entries came before any of them reaches the screen, and hears it again when
// the list paints empty; a scan that adds more says nothing more.
TEST_F(PListTest, EntriesComingAndGoingAreToldBeforeTheCellsArePainted) {
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::processEvents();
    auto cellsShowingEntries = [&] {
        int shown = 0;
        for (const TGridCell& c : list->Grid().Cells) shown += c.Index >= 0 && c.Index < list->TotalCount();
        return shown;
    };
    // The paints of the widget with entries laid out in its cells.
    int paintsOfEntries = 0;
    TPaintRecorder rec(list->Widget());
    rec.OnPaint = [&](const QRect&) { paintsOfEntries += cellsShowingEntries() > 0; };
    struct TTold {
        bool Entries;
        int PaintsOfEntriesBefore;
    };
    std::vector<TTold> told;
    list->OnEmptinessChanged = [&](TObject*) { told.push_back({list->TotalCount() > 0, paintsOfEntries}); };
    int done = 0;
    list->OnThreadDone = [&](TObject*) { ++done; };
    auto open = [&](const std::string& folder) {
        const int before = done;
        list->OpenFolder(folder);
        return plfixture::WaitFor([&] { return done > before && list->WorkerState() == wsNone; }, 30000);
    };

    ASSERT_TRUE(open(Folder("scan", 60)));
    QApplication::processEvents();
    EXPECT_GT(paintsOfEntries, 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].Entries);
    EXPECT_EQ(told[0].PaintsOfEntriesBefore, 0) << "entries were on the screen before the host heard of them";

    ASSERT_TRUE(open(Folder("none", 0)));
    QApplication::processEvents();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_FALSE(told[1].Entries);
}

}  // namespace
