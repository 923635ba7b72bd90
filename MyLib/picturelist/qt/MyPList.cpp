/*
 * Runs a thumbnail list control: it owns the records, the thumbnail producer and the workers, and
 * turns changes of size, font, sorting or content into a grid layout and a repaint. Worker results
 * arrive as window messages or through hooks bound once at construction. Most appearance setters
 * end in SetCellGeometry, which sizes the cells and then refreshes the bitmaps, the grid and the
 * scroll bar. InitView has to run before they lay anything out; until then they mainly store their
 * values. The current, anchor and hit positions are indexes into the record table, so code that
 * reorders or removes records must renew them.
 */
#include "picturelist/qt/MyPList.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/core/PathGuard.h"
#include "controls/qt/MyScrollBar.h"
#include "picturelist/core/CompositeImages.h"
#include "picturelist/core/GroupMenu.h"
#include "picturelist/core/PictSort.h"
#include "picturelist/qt/CalendarMargin.h"
#include "imaging/core/ScanRecords.h"
#include "picturelist/qt/ListMessageSink.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MessageQueue.h"

#include <QWidget>

namespace {
// The calendar's strip at the left: the width the list keeps beside it (margin), and the least
// (calendar) and largest (calendar and selector) strip.
constexpr int kCalendarListWidth = 220, kCalendarMin = 270, kCalendarMax = 580;
}  // namespace

TMyPList::TMyPList(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 100, 100);
    SetHint("Multi Select");
    // The thumbnail producer and the workers are constructed from *FData, so the data has to exist
    // first.
    FData = std::make_unique<TMyPictList>();
    FThumbs = std::make_unique<TThumbProducer>(*FData);
    FThumbs->Ring.Reset(300);
    // The sink is shared with the workers and starts with this list as both target and sender;
    // SetMessageTarget can redirect the target later.
    FSink = std::make_shared<TListMessageSink>(Handle(), Handle());
    FWorkers = std::make_unique<TListWorkers>(*FData, FSink);
    FWorkers->Thumbs = FThumbs.get();
    BindWorkers();
    FGrid.ThumbWd = 240, FGrid.ThumbHt = 240;
    FGrid.SetCellSize(FPictWidth, FPictHeight, FMarginX0, FMarginX1, FMarginY0, FMarginY1);
    FGrid.HeaderHeight = 16;
    FDragTimer = std::make_unique<TTimer>(nullptr);
    FDragTimer->SetEnabled(false);
    FDragTimer->SetInterval(100);
    FDragTimer->OnTimer = [this](TObject*) { DragTimerTick(); };
    SetDoubleBuffered(true);
}

TMyPList::~TMyPList() {
    // The workers may be waiting on this thread: they are let go, never joined.
    FSink->Detach();
    // The timer's handler captures this list, so it is dropped early in the teardown.
    FDragTimer.reset();
    FWorkers.reset();
    FData->ReportEditedRecords();
    // Written just when something changed and the list has a name to be saved under.
    if (FData->Changed && !FData->GetListName().empty()) FData->SaveList();
}

// Connects the workers to the view. The forwarding handlers look at the list's own event when they
// are called, so an owner may assign or clear it at any time after construction.
void TMyPList::BindWorkers() {
    FWorkers->Sender = this;
    FWorkers->ResetViewHook = [this] { ResetView(); };
    FWorkers->RelayoutHook = [this] { ShowDocument(); };
    FWorkers->RecomputeRowsHook = [this] { Relayout(true); };
    FWorkers->ShowCalendarHook = [this] { ShowCalendar(GetCurrentPict(), true); };
    FWorkers->OnFirstPictFound = [this](void*) {
        if (OnFirstPictFound) OnFirstPictFound(this);
    };
    FWorkers->OnNextPictFound = [this](void*) {
        if (OnNextPictFound) OnNextPictFound(this);
    };
    FWorkers->OnThreadDone = [this](void*) {
        // When folder thumbnails were made, the ring's slots are released before the repaint so
        // that cells do not go on with the bitmaps they held.
        if (EnableSubFolderImage && MakeFolderThumbs(*FData, FThumbs->PreViewLoader) > 0) FThumbs->ReleaseAllSlots();
        Relayout(true);
        if (OnThreadDone) OnThreadDone(this);
    };
    FWorkers->PaintAtOnceHook = [this](bool v) { DrawAtOnce = v; };
    FWorkers->OnSelectForce = [this](void*, const std::string& name) {
        if (OnSelectForce) OnSelectForce(this, name);
    };
    FWorkers->OnSorted = [this](void*) {
        if (OnSorted) OnSorted(this);
    };
}

void TMyPList::SetParent(TWinControl* parent) {
    TCustomControl::SetParent(parent);
    // The scroll bar and the drop target are set up once, at the first real parent; a null parent
    // or a later change of parent stops here.
    if (!parent || FScrollBar) return;
    FScrollBar = new TMyVScrollBar(this);
    FScrollBar->SetParent(this);
    FScrollBar->SetScrollLock(true);
    FScrollBar->NotAlphaFocus = !FAlphaFocus;
    FScrollBar->SetEnableWheel(EnableWheelSelect);
    FScrollBar->OnChange = [this](TObject*) { ScrollBarChanged(); };
    FScrollBar->OnScrlKeyDown = [this](TObject*, std::uint16_t& key, TShiftState shift) { KeyDown(key, shift); };
    FScrollBar->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
        // Letting go of the scroll bar moves the anchor to the first visible cell, so a later
        // resize, which lays out from the anchor's row, stays where the user scrolled to.
        FAnchor = FGrid.FirstVisibleIndex;
        if (OnScrlMouseUp) OnScrlMouseUp(this);
    };
    FDragSource.OnDropped = [this](TDropSourceEx*) {
        if (OnMyDragEnd) OnMyDragEnd(this);
    };
    InstallDropTarget();
    UpdateScrollBar();
}

void TMyPList::SetAlphaFocus(bool v) {
    FAlphaFocus = v;
    if (FScrollBar) FScrollBar->NotAlphaFocus = !v;
}

// A null target brings the messages back to the list itself.
void TMyPList::SetMessageTarget(HWND target) { FSink->SetTarget(target ? target : Handle()); }

// For a form that receives the messages in place of the list: wParam holds the list's window,
// which is looked up and handed the message. False means that the message is outside the range or
// its window is not such a list, and the form should go on with it.
bool TMyPList::RouteThreadMessage(TMessage& msg) {
    if (msg.Msg < WM_USER + 8 || msg.Msg > WM_USER + 20) return false;
    auto* list = dynamic_cast<TMyPList*>(FindControl(msg.WParam));
    if (!list) return false;
    list->WndProc(msg);
    return true;
}

void TMyPList::WndProc(TMessage& msg) {
    // Another list's message can carry the same number, so one whose wParam is not this window
    // goes to the base class.
    if (msg.WParam == Handle()) {
        switch (msg.Msg) {
        case wmScanDone:
        case wmFirstPictsFound:
        case wmMorePictsFound:
            FWorkers->HandleMessage(static_cast<int>(msg.Msg));
            return;
        case wmPreReadGone:
        case wmScanGone:
            return;
        }
    }
    TCustomControl::WndProc(msg);
}

// Life cycle and view.

void TMyPList::InitView() {
    // The fonts come first because SetCellGeometry needs the measured caption height, and the
    // ready flag is set before it because otherwise it would store the sizes without laying out.
    SetCaptionFonts(FCaptionFace, FCaptionColor, FCaptionColor);
    FViewReady = true;
    SetCellGeometry(-1, FPictWidth, true, FMarginY0, FMarginX1, FMarginX0, FPictHeight);
}

void TMyPList::Resize() {
    TCustomControl::Resize();
    if (!FViewReady) return;
    UpdateLayout();
    Invalidate();
}

// Fits the bitmaps, the grid and the calendar strip to the client area, then recounts the rows. It
// does not paint the cells; its callers do that.
void TMyPList::ApplyClientRect() {
    const TRect client = ClientRect();
    const int w = client.Width(), h = client.Height();
    // The bitmaps grow but do not shrink, with 10 pixels to spare: a client 800 wide gets 810,
    // which still serves 790, while 801 needs 811 and makes new ones.
    if (!FPaintBmp || FPaintBmp->Width() < w + 10 || FPaintBmp->Height() < h + 10) {
        try {
            FPaintBmp = std::make_unique<TBitmap>(std::max(w + 10, 16), std::max(h + 10, 16), 24);
            FBackBmp = std::make_unique<TDibBitmap>(FPaintBmp->Width(), FPaintBmp->Height(), 24);
        } catch (const std::bad_alloc&) {
            // Too large to hold: the list paints its plain background until a size that fits.
            FPaintBmp.reset();
            FBackBmp.reset();
            qWarning("%s: no bitmap of %d x %d pixels", Name().c_str(), w + 10, h + 10);
        }
    }
    // Set before SetGridRect, so that the grid divides the area by the bar's present state.
    FGrid.ScrollBarVisible = FScrollBar && FScrollBar->Visible();
    FGrid.SetGridRect(client);
    PaintBackground();
    if (FCalendar) {
        FCalendar->SetBounds(FGrid.GridRect.Left, FGrid.GridRect.Top, FGrid.LeftOffset, FGrid.GridRect.Height());
        FCalendar->SetVisible(FGrid.LeftOffset > 0);
    }
    FWorkers->CellsPerScreen = std::max(1, FGrid.Columns * FGrid.Rows);
    FWorkers->ThumbWidth = FGrid.ThumbWd;
    if (!HasEntries()) return;
    FGrid.ComputeRows(FData->Doc.Groups);
    int line = FGrid.RowOfIndex(std::clamp(FAnchor, 0, LastIndex()));
    // If the anchor is also the current picture and still in view, the grid keeps its top line and
    // does not jump to the anchor's row.
    const bool keep = FAnchor == FCurrent && FCurrent >= FGrid.FirstVisibleIndex && FCurrent <= FGrid.LastVisibleIndex;
    if (!ProtectRedraw && !keep) FGrid.LayoutFrom(line);
}

void TMyPList::UpdateScrollBar() {
    if (!FScrollBar) return;
    const TRect& r = FGrid.ScrollBarRect;
    if (r.Width() > 0 && r.Height() > 0) FScrollBar->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    const bool scrolls = HasEntries() && FGrid.LargestTopLine > 0;
    // Setting these values can raise OnChange, which leads to ScrollBarChanged; the flag marks the
    // time in which the list itself moves the bar.
    FInScrollChange = true;
    FScrollBar->SetMin(0);
    FScrollBar->SetMax(scrolls ? FGrid.LastLine + 1 : 0);
    FScrollBar->SetPageStep(HasEntries() ? std::max(1, FGrid.VisibleLines) : 10);
    FScrollBar->SetPosition(std::min(FGrid.TopLine, FScrollBar->Max()));
    FInScrollChange = false;
}

void TMyPList::UpdateLayout() {
    // The order matters: the first call computes the grid and the bar's rectangle, the second
    // places the bar by it, and painting then uses both.
    ApplyClientRect();
    UpdateScrollBar();
    if (!ProtectRedraw) PaintFrom(FGrid.TopLine);
}

// Recounts the rows for changed records but, unlike UpdateLayout, leaves the bitmaps and the grid
// rectangle alone. A drag under way is dropped, since its cells may now hold other pictures.
void TMyPList::Relayout(bool repaint) {
    FDragState = dsIdle;
    if (HasEntries() && !FData->Doc.Groups.empty()) FGrid.ComputeRows(FData->Doc.Groups);
    if (repaint) PaintFrom(FGrid.TopLine);
    UpdateScrollBar();
}

void TMyPList::RedrawCells(bool repaint) {
    if (repaint) PaintFrom(FGrid.TopLine);
}

void TMyPList::ShowDocument() {
    if (EnableSubFolderImage && MakeFolderThumbs(*FData, FThumbs->PreViewLoader) > 0) FThumbs->ReleaseAllSlots();
    // The new document may be shorter, so the current index is cut to its last record, while the
    // view goes back to the top.
    FCurrent = std::min(FCurrent, LastIndex());
    FAnchor = 0;
    FGrid.TopLine = 0;
    UpdateLayout();
}

void TMyPList::ResetView() {
    // The document may already be gone: the ring is dropped without touching its records.
    const int ringSize = FThumbs->Ring.Count();
    FThumbs->Ring = TBitmapRing();
    FThumbs->Ring.Reset(ringSize);
    ShowCalendar(nullptr, false);
    FCurrent = -1, FHit = -1, FAnchor = 0, FShiftAnchor = -1;
    FGrid.TopLine = 0;
}

void TMyPList::SetThumbRatio(int value) {
    if (value > 100 || value == FThumbRatio) return;
    FThumbRatio = value;
    // Maps a ratio of 0 to 100 onto 40 to 100 percent of the thumbnail size: 50 gives 70, so a 240
    // pixel thumbnail is shown at 168. The first visible cell is passed as anchor to keep the
    // place.
    const int p = value * 60 / 100 + 40;
    SetCellGeometry(FGrid.FirstVisibleIndex, p * FGrid.ThumbWd / 100, false, FMarginY0, FMarginX1, FMarginX0,
                    p * FGrid.ThumbHt / 100);
}

// Unlike SetThumbRatio, this goes on when the value is unchanged; SetVertical and SetSingleColumn
// rely on that to have the cells laid out again at the present ratio.
void TMyPList::ChangeThumbRatio(int value, bool protect) {
    if (value > 100) return;
    FThumbRatio = value;
    const int p = value * 60 / 100 + 40;
    SetCellGeometry(-1, p * FGrid.ThumbWd / 100, protect, FMarginY0, FMarginX1, FMarginX0, p * FGrid.ThumbHt / 100);
}

void TMyPList::SetCaptionType(TCaptionType t) {
    FCaptionType = t;
    // The picture size stays; the call is made because the number of caption lines changes the
    // cell's height.
    SetCellGeometry(-1, FPictWidth, false, FMarginY0, FMarginX1, FMarginX0, FPictHeight);
}

void TMyPList::SetColumnType(int v) {
    // Types 0 to 3 choose the caption lines, and 4 is the single column, which keeps the caption
    // type as it was. Larger values wrap, so 7 acts as 2.
    v %= 5;
    FColumnType = v;
    static constexpr TCaptionType kTypes[4] = {0, ctName, ctName | ctDate, ctName | ctDate | ctSize};
    if (v < 4) FCaptionType = kTypes[v];
    FGrid.SingleColumn = v == 4;
    if (FGrid.SingleColumn && FGrid.Horizontal) SetVertical(true);
    if (FViewReady) SetCaptionType(FCaptionType);
}

void TMyPList::SetThumbSize(int wd, int ht) {
    FGrid.ThumbWd = wd, FGrid.ThumbHt = ht;
    FThumbs->ThumbWd = wd, FThumbs->ThumbHt = ht;
    // FPictWidth first holds the percentage, so the height must be computed before the width
    // overwrites it. At ratio 50 and 240 by 180, the percentage is 70, the height 126 and the
    // width 168.
    FPictWidth = FThumbRatio * 60 / 100 + 40;
    FPictHeight = FPictWidth * ht / 100;
    FPictWidth = FPictWidth * wd / 100;
    if (FViewReady) SetCaptionType(FCaptionType);
}

void TMyPList::SetMargins(int x0, int x1, int y0, int y1) {
    FMarginX0 = x0, FMarginX1 = x1, FMarginY0 = y0, FMarginY1 = y1;
    if (FViewReady) SetCaptionType(FCaptionType);
}

void TMyPList::SetMaxBitmapNum(int v) {
    // The slots are released before the ring is resized, so that no record is left with a slot of
    // the old ring. The size is at least 1.
    FThumbs->ReleaseAllSlots();
    FThumbs->Ring.Reset(std::max(1, v));
}

void TMyPList::SetScrollBarVisible(bool v) {
    FScrollBarVisible = v;
    if (!FScrollBar || FScrollBar->Visible() == v) return;
    FScrollBar->SetVisible(v);
    if (FViewReady) UpdateLayout();
}

void TMyPList::SetVertical(bool v) {
    // A single column runs vertically, so a request for horizontal is overruled while it is on.
    if (FGrid.SingleColumn) v = true;
    FGrid.Horizontal = !v;
    FGrid.TopOffset = v ? 0 : FTopMargin;
    if (FScrollBar)
        FScrollBar->SetHorizontal(!v, FSkin ? (v ? FSkin->VScrollBar : FSkin->HScrollBar) : TSkinRef(nullptr));
    // no header bands between columns
    if (FViewReady) {
        // The vertical layout derives the picture size from the ratio again, while the horizontal
        // one keeps the size in use.
        if (v) ChangeThumbRatio(FThumbRatio, true);
        else SetCellGeometry(-1, FPictWidth, true, FMarginY0, FMarginX1, FMarginX0, FPictHeight);
    }
    Resize();
}

void TMyPList::SetTopMargin(int v) {
    if (v == FTopMargin) return;
    FTopMargin = v;
    FGrid.TopOffset = FGrid.Horizontal ? v : 0;
    if (FViewReady) UpdateLayout();
}

void TMyPList::SetSingleColumn(bool v) {
    FGrid.SingleColumn = v;
    if (v && FGrid.Horizontal) SetVertical(true);
    if (FViewReady) ChangeThumbRatio(FThumbRatio, false);
}

void TMyPList::SetCaptionLineFont(const std::string& name, int size, bool bold) {
    FCaptionFace = name;
    // Converts points to pixels: 9 points at 96 pixels per inch give 12. The floor of 1 keeps the
    // font from having no height.
    FCaptionHeight = std::max(1, int(std::lround(size * double(PixelsPerInch) / 72)));
    FCaptionBold = bold;
    FCaptionFont = std::make_unique<TTextPainter>(name, FCaptionHeight, bold);
    FCaptionTextHeight = FCaptionFont->LineHeight();
    if (FViewReady) SetCaptionType(FCaptionType);
}

void TMyPList::SetCaptionFonts(const std::string& name, TColor color, TColor) {
    FCaptionFace = name;
    FCaptionColor = color;
    FCaptionFont = std::make_unique<TTextPainter>(name, FCaptionHeight, FCaptionBold);
    FHeaderFont = std::make_unique<TTextPainter>(name, FCaptionHeight);
    FCaptionTextHeight = FCaptionFont->LineHeight();
    // the width of a typical information line, for the single-column layout
    FGrid.LineWidth = FCaptionFont->TextWidth("2024/05/20 12:00:00  4000x3000  12345KB  ISO 100") + 2;
}

// The one place that sets the cell size. An anchor of 0 or more is the index whose row is scrolled
// to afterwards; -1 means none. With protect, ApplyClientRect does not move the grid to the anchor
// row, but the repaint at the end still depends on ProtectRedraw as the caller left it.
void TMyPList::SetCellGeometry(int anchor, int pictWidth, bool protect, int top, int right, int left, int pictHeight) {
    FPictWidth = pictWidth, FPictHeight = pictHeight;
    int lines = 0;
    if (FThumbRatio != 0 && !FGrid.SingleColumn) {
        bool n, d, s;
        SplitCaptionType(FCaptionType, n, d, s);
        lines = int(n) + int(d) + int(s);
    }
    // Narrow pictures have room for one caption line at most.
    if (pictWidth <= 80) lines = std::min(lines, 1);
    const int textHeight = lines * FCaptionTextHeight;
    // Two lines of 14 pixels give 2 * 2 + 2 + 28 = 34. A single line of 14 is raised to 17 and
    // gives 21, and without text 3 pixels remain.
    const int bottom = textHeight == 0 ? 3 : 2 * lines + 2 + std::max(textHeight, 17);
    FGrid.HeaderHeight = FPaintBmp || FViewReady ? 20 : 4 + FCaptionHeight;
    if (FGrid.Horizontal) FGrid.HeaderHeight = 0;
    FGrid.SetCellSize(pictWidth, pictHeight, left, right, top, bottom);
    const bool held = ProtectRedraw;
    // An anchor also holds the layout back, since the scroll below sets the position. The earlier
    // value is restored after, so a hold by the caller survives.
    ProtectRedraw = held || protect || anchor >= 0;
    if (FViewReady) {
        ApplyClientRect();
        UpdateScrollBar();
    }
    ProtectRedraw = held;
    if (!FViewReady) return;
    if (anchor >= 0 && HasEntries()) {
        ScrollBarTo(FGrid.RowOfIndex(std::min(anchor, LastIndex())));
    } else if (!ProtectRedraw) {
        PaintFrom(FGrid.TopLine);
    }
}

// Sorting and the group menu.

void TMyPList::ResortKeepCurrent() {
    // The record is remembered, not its index, because sorting moves it; its new index is looked
    // up afterwards and scrolled into view.
    PPictInfo current = GetCurrentPict();
    FThumbs->ReleaseAllSlots();
    SortAndGroup();
    FDragState = dsIdle;
    if (HasEntries()) FGrid.ComputeRows(FData->Doc.Groups);
    if (current) {
        FCurrent = IndexOfPict(FData->Doc.Table.Picts, current);
        FAnchor = FCurrent;
        ScrollBarTo(FGrid.RowOfIndex(FCurrent));
    } else {
        PaintFrom(FGrid.TopLine);
    }
    UpdateScrollBar();
    if (OnSorted) OnSorted(this);
}

void TMyPList::SetSortKey(int key) {
    FData->Doc.Header.SortKey = static_cast<uint16_t>(key);
    ResortKeepCurrent();
}

void TMyPList::SetSortGrouped(bool v) {
    FData->Doc.Header.SortGrouped = v;
    ResortKeepCurrent();
}

void TMyPList::SetSortAscend(bool v) {
    FData->Doc.Header.SortAscend = v;
    ResortKeepCurrent();
}

void TMyPList::FillGroupPopupMenu(TPopupMenu& menu, int mode) {
    TMenuItem& root = menu.Items();
    // The items are created without an owner, so each one is taken out of the menu and then
    // deleted here, from the end.
    while (root.Count() > 0) {
        TMenuItem* item = root.Items(root.Count() - 1);
        root.Remove(item);
        delete item;
    }
    for (const TMenuItemData& d : GroupMenuItems(FData->Doc, mode)) {
        auto* item = new TMenuItem(nullptr);
        item->SetCaption(d.Caption);
        item->SetChecked(d.Checked);
        item->Tag = d.Tag;
        // The handler finds its group through the item's Tag and calls this list, which must
        // therefore outlive the items.
        item->OnClick = [this](TObject* sender) { GotoGroup(int(static_cast<TMenuItem*>(sender)->Tag)); };
        root.Add(item);
    }
}

// Queries.

int TMyPList::SelectedCount() const { return CountSelected(FData->Doc.Table.Picts); }

int TMyPList::IndexOfSelected(const TPictInfo* p) const {
    const int i = IndexOfPict(FData->Doc.Table.Picts, p);
    // The record is read once it has been found in the table, so a pointer that is not in it gives
    // -1 without being followed here.
    return i >= 0 && p->Selected ? i : -1;
}

PPictInfo TMyPList::GetCurrentPict() const { return PictAt(FData->Doc.Table.Picts, FCurrent); }

std::string TMyPList::GetPictPath(const TPictInfo* p) const {
    return p ? GetPictFullPath(FData->Doc.Table, *p) : std::string();
}

PPictInfo TMyPList::FindPictByFileName(const std::string& path) const {
    return FindPictByPath(FData->Doc.Table.Picts, FData->Doc.Table.Dirs, path);
}

int TMyPList::AddFiles(const std::vector<std::string>& paths) {
    // Refused while a worker is active, and then without OnMergeLS; otherwise the event is raised
    // even if nothing was added.
    if (WorkerState() != wsNone) return 0;
    TListBusy busy(*FWorkers);
    FThumbs->ReleaseAllSlots();
    const int added = FData->AddFiles(paths);
    if (added > 0) {
        MakeFolderThumbs(*FData, nullptr);
        Relayout(true);
    }
    if (OnMergeLS) OnMergeLS(this, added);
    return added;
}

// Returns the worker's state if one is active and nothing was touched. The view is renewed after
// the removal, and a neighbour becomes the selection.
int TMyPList::DeleteSelectedAndSelect(bool repaint) {
    if (const int state = WorkerState(); state != wsNone) return state;
    const int removed = FData->RemoveSelected([this](TPictInfo& p) {
        if (MasterOpened()) DeleteListSetOf(p);
        // The cache file's name is worked out from the record, so this comes before the slot is
        // released and the picture's file deleted.
        const std::string cache = FThumbs->CacheFileOf(p);
        if (!cache.empty()) RemoveFileInside(cache, FData->GetCacheRoot());
        FThumbs->ReleaseSlot(p);
        PPictInfo record = &p;
        DeleteRecordFile(GetPictFullPath(FData->Doc.Table, p), record);
    });
    if (removed == 0) return 0;
    // The selection stays at the same index or moves to the new end: with ten records, the current
    // one at 7 and three removed, it becomes 6.
    const int select = std::min(FCurrent, LastIndex());
    FCurrent = -1;
    FThumbs->ReleaseAllSlots();
    Relayout(repaint);
    if (select >= 0) ApplySelection(select, 1);
    if (OnSorted) OnSorted(this);
    return wsNone;
}

void TMyPList::DeleteListSetOf(const TPictInfo& entry) {
    // only a list-set file of the album itself, never "_master.jpe"
    const std::string& name = entry.FileName;
    // The name is appended to the album folder, so one with a slash or a dot name is refused, and
    // the length test rules out a bare ".jpe".
    if (name.empty() || name.find('/') != std::string::npos || name == "_master.jpe" || name == "." || name == ".." ||
        name.size() <= 4 || name.compare(name.size() - 4, 4, ".jpe") != 0)
        return;
    FData->RemoveListFile(FData->GetAlbumFolder() + name);
}

// Calendar.

void TMyPList::ShowCalendar(PPictInfo record, bool on) {
    // Switching off deletes the calendar and clears its three widths, so that the next layout
    // gives the strip back to the grid. It does nothing if there is no calendar, which lets
    // ResetView call it freely.
    if (!on) {
        if (!FCalendar) return;
        delete FCalendar;
        FCalendar = nullptr;
        FGrid.CalendarWidth = FGrid.CalendarMin = FGrid.CalendarMax = 0;
        if (FViewReady) UpdateLayout();
        return;
    }
    // The calendar and its handlers are made once and kept until it is switched off.
    // OnPreSortForCal is tested here, so a host has to assign it before the calendar first
    // appears.
    if (!FCalendar) {
        FCalendar = new TCalendarMargin(this);
        FCalendar->SetParent(this);
        // Without a host's handler the calendar sorts the list by date itself.
        if (OnPreSortForCal)
            FCalendar->OnPreSortForCal = [this](TObject*, bool& sorted) { OnPreSortForCal(this, sorted); };
        FCalendar->OnDayClicked = [this](TObject*, int group, bool activate) {
            const auto& groups = FData->Doc.Groups;
            // The group number is checked against the present groups, as the list may have been
            // regrouped since the calendar was drawn.
            if (group < 0 || group >= int(groups.size())) return;
            const TSortPict& g = groups[size_t(group)];
            // A day leads to its cover picture if it has one; a cover no longer in the table falls
            // back to the group's first record.
            int index = g.CoverPict ? IndexOfPict(FData->Doc.Table.Picts, g.CoverPict) : g.First;
            if (index < 0) index = g.First;
            FAnchor = index;
            ScrollBarTo(FGrid.RowOfIndex(index));
            SetCurrent(index, true);
            // A plain click makes the picture current; activating also selects it and raises the
            // select event with the hit index on it.
            if (activate) {
                ApplySelection(index, 1);
                FHit = index;
                FireSelect();
            }
        };
        // The strip is painted on the list's own bitmap and shown from there.
        FCalendar->HostPaint = [this](TCanvas& canvas) {
            if (!FPaintBmp) return;
            const TRect strip{FGrid.GridRect.Left, FGrid.GridRect.Top, FGrid.GridRect.Left + FGrid.LeftOffset,
                              FGrid.GridRect.Bottom};
            DrawCalendarMargin(*FPaintBmp, strip);
            // The strip lies in the list's coordinates, while the calendar's canvas starts at 0,
            // 0.
            canvas.CopyRect(TRect{0, 0, strip.Width(), strip.Height()}, FPaintBmp->Canvas(), strip);
            FPaintBmp->Dormant();
        };
        FCalendar->MakeThumb = [this](TPictInfo& p, int index) {
            if (index < 0) return;
            FThumbs->ReleaseSlot(p);  // a bitmap in the ring alone gives the day no picture
            FThumbs->EnsureThumbBitmap(p, index);
        };
    }
    FGrid.CalendarWidth = kCalendarListWidth;
    FGrid.CalendarMin = kCalendarMin;
    FGrid.CalendarMax = kCalendarMax;
    FThumbs->ReleaseAllSlots();
    FCalendar->SetDocument(&FData->Doc);
    FCalendar->ShowCalendar(record);
    if (FViewReady) {
        // The strip's widths have changed, so the grid rectangle is computed again before the rows
        // are laid out and painted.
        ApplyClientRect();
        Relayout(true);
    }
}

void TMyPList::DrawCalendarMargin(TBitmap& bmp, const TRect& r) {
    if (!FCalendar || r.Width() <= 0 || r.Height() <= 0) return;
    TCanvas& c = bmp.Canvas();
    // The calendar draws as if its strip began at 0, 0. The origin must be moved back afterwards,
    // as the bitmap also serves the grid.
    c.MoveOrigin(r.Left, r.Top);
    FCalendar->DrawCalendarMargin(bmp, TRect{0, 0, r.Width(), r.Height()});
    c.MoveOrigin(-r.Left, -r.Top);
    TRect page = FCalendar->PageRect();
    // The page rectangle is relative to the strip, while the handler draws on the whole bitmap:
    // with the strip at top 30, a page top of 5 becomes 35.
    page = TRect{page.Left + r.Left, page.Top + r.Top, page.Right + r.Left, page.Bottom + r.Top};
    if (OnRedrawCalMrgn) OnRedrawCalMrgn(this, bmp, page);
    bmp.Dormant();  // the grid paints the same rows directly
}

void TMyPList::ClickInfo(TMouseButton button, TShiftState shift, int x, int y, bool doubleClick) {
    // Presses in the calendar strip reach the calendar itself, which lies over it.
    if (doubleClick || !OnClickWithInfo) return;
    const TPictInfo* p = PictAt(FData->Doc.Table.Picts, FHit);
    // A press beside the pictures is reported as well, with index -1 and empty names.
    if (!p) {
        OnClickWithInfo(this, button, shift, x, y, -1, "", "");
        return;
    }
    OnClickWithInfo(this, button, shift, x, y, FHit, p->FileName, FData->GetDir(p->DirIndex));
}

void ApplySkinToPList(TMyPList& list, TMainRsc& skin, int) {
    // The list keeps a pointer to the skin, and SetVertical reads the scroll bar slots through it
    // later, so the skin must live as long as it is set here.
    list.FSkin = &skin;
    if (list.ScrollBar()) {
        list.ScrollBar()->SetSkinSlot(list.Vertical() ? skin.VScrollBar : skin.HScrollBar);
        list.ScrollBar()->SetArrowBind(skin.ArrowBind != 0);
    }
    list.Invalidate();
}

void SetPListActiveLook(TMyPList& list, bool active) {
    list.ActiveLook = active;
    if (list.ScrollBar()) list.ScrollBar()->SetActiveLook(active);
    // Repaints the cells from the same top line; the layout does not depend on this state.
    list.RedrawCells(true);
}
