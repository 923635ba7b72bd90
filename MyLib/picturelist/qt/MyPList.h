#pragma once
// TMyPList: the thumbnail list control. It owns its list data, the grid, the thumbnail producer,
// the skinned scroll bar, the drag source and the scan workers, paints the grid into its own
// bitmap and copies that to the screen, and handles selection, the mouse, the keys and drags.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "imaging/core/RubberBand.h"
#include "imaging/core/TextPainter.h"
#include "picturelist/core/ListWorkers.h"
#include "picturelist/core/MyPictList.h"
#include "picturelist/core/ThumbCaption.h"
#include "picturelist/core/ThumbGrid.h"
#include "picturelist/core/ThumbProduction.h"
#include "picturelist/qt/DragPanel.h"
#include "platform/os/DragFiles.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Timers.h"

struct TMainRsc;
class TMyScrollBar;
class TPopupMenu;
class TCalendarMargin;
class TListMessageSink;
class TGraphic;

using TMPOnPictSelect = std::function<void(TObject* Sender, int id, const std::string& FileName,
                                           const std::string& DirName, PPictInfo& APInfo)>;
using TMPOnClickWithInfo = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y,
                                              int id, const std::string& FileName, const std::string& DirName)>;
using TOnNeoDragEnd =
    std::function<void(TObject* Sender, TPoint APos, const std::vector<std::string>& LSFiles, bool& Handled)>;
using TOnNeoDragMove = std::function<void(TObject* Sender, TPoint APos)>;
using TOnNeoDragStart = std::function<void(TObject* Sender, const TDibBitmap& bmp, TPoint APos)>;
using TNotifyInteger = std::function<void(TObject* Sender, int AValue)>;
// A list set was opened or made by name (the file name of the list set, or empty).
using TOnSelectForce = std::function<void(TObject* Sender, const std::string& AAlbName)>;
// The badge record, the badge's place relative to the list and the mouse in the list's parent.
using TMpOnEndPictDrag = std::function<void(TObject* Sender, TDragPanel& pdrag, TPoint PnlPos, TPoint MousePos)>;

// Drag states.
enum TListDragState : int { dsIdle = 0, dsPressed = 1, dsMoved = 2, dsBand = 3, dsInside = 4, dsOutside = 5 };
// How a key moves the cursor: Ctrl moves the current picture only, no modifier selects it alone,
// Shift selects the range from the current one, Shift and Ctrl add that range. The values are the
// selection modes they apply.
enum TKeyNavType : int { knMoveOnly = 0, knSingle = 1, knRange = 3, knAddRange = 4 };

class TMyPList : public TCustomControl {
public:
    explicit TMyPList(TComponent* owner);
    ~TMyPList() override;

    void SetParent(TWinControl* parent) override;

    // Data.
    TMyPictList& Data() { return *FData; }
    TMainRsc* Skin() const { return FSkin; }
    TPicLS& Doc() { return FData->Doc; }
    TThumbGrid& Grid() { return FGrid; }
    TThumbProducer& Thumbs() { return *FThumbs; }
    TListWorkers& Workers() { return *FWorkers; }
    TMyScrollBar* ScrollBar() const { return FScrollBar; }
    TDropSourceEx& DragSource() { return FDragSource; }
    const TDibBitmap* PaintBitmap() const { return FPaintBmp.get(); }
    TCalendarMargin* CalendarView() const { return FCalendar; }
    // The badge of inside drags; shown when the host gave it a panel (InitDragPanel).
    TDragPanel& DragPanel() { return FDragPanel; }

    // Life cycle and view.
    void InitView();
    void UpdateLayout();
    void ApplyClientRect();
    void UpdateScrollBar();
    void Relayout(bool repaint = true);
    void RecomputeRows(bool repaint = true) { Relayout(repaint); }
    void RedrawCells(bool repaint = true);
    void ResetView();
    void ResetData() { ResetView(); }
    void ResizeNow() { Resize(); }
    void ChangeThumbRatio(int value, bool protect);
    void SetCellGeometry(int anchor, int pictWidth, bool protect, int top, int right, int left, int pictHeight);
    void ResortKeepCurrent();
    void SortAndGroup();
    // Makes the list show a document: rows, scroll bar and paint.
    void ShowDocument();

    // Thumbnails dropped (with regroup the groups renumbered first), rows recomputed, repainted.
    void RefreshThumbs(bool regroup);
    void ResetViewAndRegroup();
    void SetBounds(int left, int top, int width, int height) override;

    // Painting into the paint bitmap; PaintFrom repaints everything visible from the line.
    void PaintFrom(int topLine);
    void RepaintIndex(int index);
    void RedrawAll() { Invalidate(); }

    // Queries.
    bool HasEntries() const { return !FData->Doc.Table.Picts.empty(); }
    bool HasPictures() const { return FData->HasPictures(); }
    int TotalCount() const { return FData->TotalCount(); }
    int SelectedCount() const;
    int IndexOfSelected(const TPictInfo* p) const;
    int CurrentIndex() const { return FCurrent; }
    PPictInfo GetCurrentPict() const;
    std::string GetPictPath(const TPictInfo* p) const;
    std::string GetCurrentPictPath() const { return GetPictPath(GetCurrentPict()); }
    PPictInfo FindPictByFileName(const std::string& path) const;
    int WorkerState() const { return FWorkers->WorkerState(); }
    // Records other than album entries.
    int PictCountNoAlbums() const { return FData->PictCountNoAlbums(); }
    int DirCount() const { return static_cast<int>(FData->Doc.Table.Dirs.size()); }
    std::vector<std::string> GetDirList() const { return FData->GetDirList(); }
    // The full path of the record of that file name (case ignored); empty without one.
    std::string FullPathOfFileName(const std::string& fileName) const { return FData->FullPathOfFileName(fileName); }
    // The list shows the list-set files of an album as entries.
    bool MasterOpened() const { return FWorkers->MasterOpened; }
    int TopLine() const { return FGrid.TopLine; }
    int DragState() const { return FDragState; }

    // Selection and navigation.
    void ApplySelection(int index, int mode);
    bool SelectPict(int index);
    bool FireSelect();
    void SelectNextPict(int step);
    void SelectFirstPictFrom(int index);
    bool SelectPath(const std::string& path);
    bool SelectAndShowPath(const std::string& path);
    void SelectAll(bool flag);
    void ClearSelection() { SelectAll(false); }
    void SelectCurrent();
    // The index becomes the current picture, selected alone and shown, without select events.
    bool SelectIndex(int index);
    // The record of the id is selected as by SelectPict; false when there is none.
    bool SelectById(int32_t id);
    // Hit := current; its record selected; false without one.
    bool MarkCurrentSelected();
    // MarkCurrentSelected when the hit is stale, then FireSelect.
    bool FireSelectCurrent();
    // OnSetCursor for the hit record.
    void FireCursorMoved();
    // The mark bit of the record at the index toggled; the document is changed.
    void ToggleMark(int index) { FData->ToggleMark(index); }
    void SetMarkOfSelected(bool mark) { FData->SetMarkOfSelected(mark); }
    // The record's line shown at the placement and the record selected; a record not in the list
    // shows the first one.
    void ScrollToPict(const TPictInfo* p, int placement);
    // The record of the path selected and shown: at the current picture's screen line when that is
    // visible, else at the top. False without such a record.
    bool ScrollToPath(const std::string& path);
    void GotoGroup(int group);
    void ScrollToIndex(int index, int placement);
    void ScrollAndSelect(int index, int placement);
    void ShowIndex(int index, int placement);
    void ScrollToCurrent(int placement) { ShowIndex(FCurrent, placement); }
    void ScrollToLine(int line);
    bool SelectPictAtScreenPoint(TPoint screen);
    void SetCurrent(int index, bool repaintNew);
    int MoveCursor(int from, std::uint16_t key) const;
    void KeyNavigate(std::uint16_t key, TKeyNavType type);
    // Moves the selected records before the drop index (or to the end); true when anything moved.
    bool MoveSelected(int dropIndex, bool pastEnd) { return FData->MoveSelected(dropIndex, pastEnd, FCurrent); }
    int AddFiles(const std::vector<std::string>& paths);
    // Removes the selected records; refused while a worker runs (its state is answered), else 0.
    int DeleteSelectedAndSelect(bool repaint);
    int DeleteSelected() { return DeleteSelectedAndSelect(true); }
    // Deletes the records whose file or folder is gone; refused like deleting.
    int RemoveMissingFiles();
    // Composes the step into the rotation of the selected pictures and writes it to their files.
    void RotateSelected(int step);
    // Writes the record's rotation into its JPEG file; false, Edited kept, when it cannot.
    bool WritePictRotation(TPictInfo& p);
    // Adds the file at the end or, with refresh, drops an existing record's thumbnail; the record
    // is then selected alone at the top of the view. True when one was added or refreshed.
    bool AddOrRefreshFile(const std::string& path, bool refresh);
    // Removes every record and saves the empty list set; refused like deleting.
    int ClearListAndSave();
    // Removes the album entries (only the selected ones when asked) with their list-set files;
    // refused like deleting (the worker state is answered), else the number removed.
    int RemoveAlbumEntries(bool onlySelected);
    // A new thumbnail of the record from its edited picture (as the file stands), written to the
    // disk cache; the list is changed and, when asked, repainted.
    void SetPictThumbFromGraphic(TPictInfo& p, const TGraphic& graphic, bool repaint);
    // Passes that read every record and pump messages, holding the busy switch.
    void ReadAllExif();
    int MakeRawThumbs(TListProgress* progress, const TThumbProducer::TPreviewShow& showPreview = nullptr);

    // Sorting and the group menu; SortAndGroup sorts by the document's settings, holding the busy
    // switch while it reads what the key needs.
    int SortKey() const { return FData->Doc.Header.SortKey; }
    void SetSortKey(int key);
    bool SortGrouped() const { return FData->Doc.Header.SortGrouped != 0; }
    void SetSortGrouped(bool v);
    bool SortAscend() const { return FData->Doc.Header.SortAscend != 0; }
    void SetSortAscend(bool v);
    void FillGroupPopupMenu(TPopupMenu& menu, int mode);

    // Lists and scans.
    void OpenFolder(const std::string& folder) { FWorkers->OpenFolderOnly(folder); }
    // The folder of the folder tree through its list set (TMyPictList::OpenTreeFolder): the list
    // shown before is saved, the first new record (else the first entry) becomes current, and
    // OnShowNewList and OnThreadDone fire. Refused while a worker runs or the list is busy.
    bool OpenTreeFolder(const std::string& folder);
    // Opens the first folder as OpenTreeFolder does and merges the others in; the record named
    // file, else the first picture, is selected. Its index, or -1.
    int OpenFolders(const std::vector<std::string>& folders, const std::string& file);
    void OpenFolderOrList(const std::string& folder, const std::string& listPath) {
        FWorkers->OpenFolderOrList(folder, listPath);
    }
    bool OpenOrMakeList(TPIOTBL& table, const std::string& name) { return FWorkers->OpenOrMakeList(table, name); }
    // The album of that name below the program's data folder.
    void SwitchAlbum(const std::string& albumName) { FData->SelectAlbum(albumName); }
    void SelectAlbum(const std::string& albumName) { SwitchAlbum(albumName); }
    bool SaveCurrentList() { return FData->SaveList(); }
    bool StopThreads() { return FWorkers->StopThreads(); }
    // The window the workers' messages are sent to (the owner form routes them back); 0: this list.
    void SetMessageTarget(HWND target);
    // A window message of a list's worker, routed to the list whose window is in wParam.
    static bool RouteThreadMessage(TMessage& msg);
    void ScanDone() { FWorkers->ScanDone(); }
    void FirstPictsFound() { FWorkers->FirstPictsFound(); }
    void MorePictsFound() { FWorkers->MorePictsFound(); }

    // Calendar.
    void ShowCalendar(PPictInfo record, bool on);
    bool CalendarShown() const { return FCalendar != nullptr; }
    // Paints the calendar strip into r of the bitmap; OnRedrawCalMrgn follows with the list as sender
    // and the month page's rectangle in the bitmap.
    void DrawCalendarMargin(TBitmap& bmp, const TRect& r);
    std::function<void(TObject* Sender, TBitmap& bmp, const TRect& rCal)> OnRedrawCalMrgn;
    // Asked before the calendar sorts the list by date; Sorted answers that the host did.
    std::function<void(TObject* Sender, bool& Sorted)> OnPreSortForCal;
    void ClickInfo(TMouseButton button, TShiftState shift, int x, int y, bool doubleClick);

    // Properties.
    int ThumbRatio() const { return FThumbRatio; }
    void SetThumbRatio(int value);
    TCaptionType CaptionType() const { return FCaptionType; }
    void SetCaptionType(TCaptionType t);
    int ColumnType() const { return FColumnType; }
    void SetColumnType(int v);
    void SetThumbSize(int wd, int ht);
    void SetMargins(int x0, int x1, int y0, int y1);
    void SetCaptionFonts(const std::string& name, TColor color, TColor color2);
    void SetEnableCalendar(bool v) { FEnableCalendar = v, FWorkers->EnableCalendar = v; }
    void SetSearchDepth(int v) { FWorkers->SearchDepth = v; }
    void SetMaxBitmapNum(int v);
    int MaxBitmapNum() const { return FThumbs->Ring.Count(); }
    // Given to the scroll bar as its NotAlphaFocus, inverted.
    bool AlphaFocus() const { return FAlphaFocus; }
    void SetAlphaFocus(bool v);
    void SetScrollBarVisible(bool v);
    bool ScrollBarVisible() const { return FScrollBarVisible; }
    // Lines are rows scrolled up and down (true) or columns scrolled sideways; single-column
    // lists stay vertical.
    bool Vertical() const { return !FGrid.Horizontal; }
    void SetVertical(bool v);
    // The top offset of the grid in horizontal mode.
    int TopMargin() const { return FTopMargin; }
    void SetTopMargin(int v);
    bool SingleColumn() const { return FGrid.SingleColumn; }
    void SetSingleColumn(bool v);
    // The font of the caption lines: face, pixel size and weight.
    void SetCaptionLineFont(const std::string& name, int size, bool bold);
    const TTextPainter* CaptionFont() const { return FCaptionFont.get(); }

    bool BgColorEnable = false;
    TColor BgColor = 0x808080;
    bool FrameShadowEnabled = false;
    bool SmootheEnlarge = false;
    bool WallRetain = false;
    bool HideHeader = false;
    bool DisableDrag = false;
    bool DisableMultiSelect = false;
    bool DisableMark = false;
    bool DisableDragScroll = false;
    bool PicknSelect = false;
    bool KeepSorted = false;
    bool IssueClickWithInfo = false;
    bool EnableWheelSelect = true;
    bool ProtectRedraw = false;
    // With every visible picture's thumbnail at hand the grid goes to the screen in one copy;
    // otherwise rows are shown as they are painted. Off while a scan shows its first screenful.
    bool DrawAtOnce = false;
    // Captions show names without their extensions (the theme list).
    bool HideExtensions = false;
    bool ActiveLook = true;
    bool EnableSubFolderImage = true;
    // Without an OnDeleteFile handler, deleted records delete their files.
    bool FileDeletion = false;

    // Events.
    TMPOnPictSelect OnPictSelect, OnFolderSelect, OnSetCursor;
    TMPOnClickWithInfo OnClickWithInfo;
    TNotifyEvent OnScroll, OnScrlMouseUp, OnMyDragStart, OnEndSelect, OnSorted, OnFirstPictFound, OnNextPictFound,
        OnThreadDone;
    TOnNeoDragStart OnNeoDragStart;
    TOnNeoDragMove OnNeoDragMove;
    TOnNeoDragEnd OnNeoDragEnd;
    TNotifyInteger OnMergeLS;
    TOnSelectForce OnSelectForce;
    // After every SetBounds; when an outside drag of files ended (the drag source's OnDropped).
    TNotifyEvent OnSetBounds, OnMyDragEnd;
    // The list is about to paint its cells with entries after it painted none, or none after it
    // painted entries: what stands over an empty list goes or comes before the cells are drawn.
    TNotifyEvent OnEmptinessChanged;
    TNotifyEvent OnStartPictDrag;
    TMpOnEndPictDrag OnEndPictDrag;
    std::function<void(TObject* Sender, const std::string& ADelPath, PPictInfo& pinfo)> OnDeleteFile;
    // Test seam for the operating system's drag, which would block in QDrag::exec.
    std::function<void(TDropSourceEx&)> OutsideDrag;
    // The text of a group's header band as painted, its count included.
    std::string GroupHeaderText(int group) const { return FData->GroupHeaderText(group); }

protected:
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    // A double click that opened a folder entry's folder is not the new list's double click.
    void DblClick() override;
    bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    bool WantsKey(std::uint16_t) const override { return true; }
    void WndProc(TMessage& msg) override;

private:
    // Fires OnEmptinessChanged when the list holds entries after it painted none, or the reverse.
    void NoteEmptiness();
    friend class TPListDropFilter;
    void BindWorkers();
    void PaintBackground();
    void PaintCell(const TGridCell& cell);
    void PaintGroupHeader(const TGridHeader& header, bool firstLine);
    void PaintGroupSeparator(const TGridCell& firstOfLine);
    void PaintCellFrames(const TGridCell& cell);
    void PaintInfoColumn(const TPictInfo& p, int index, const TRect& cell, const TRect& box);
    TRect ClientCellRect(const TRect& gridRect) const;
    const TGridCell* VisibleCell(int index) const;
    int LastIndex() const { return static_cast<int>(FData->Doc.Table.Picts.size()) - 1; }
    int HitAt(int x, int y, int& zone);
    bool ClickSelect(int x, int y, TShiftState shift);
    void StartDrag();
    // The current picture as its cell shows it, framed green, as a badge with the dragged count.
    std::unique_ptr<TDibBitmap> DragImage();
    bool BandScrollStep(int x, int y);
    void PaintBand(int x, int y);
    // A rubber band from the point (held inside the grid's offsets), in scrolled coordinates.
    void BeginBand(int x, int y);
    bool DragScrollStep(int x, int y);
    void DragTimerTick();
    void ScrollBarChanged();
    void ScrollBarTo(int line);
    void Unfold(int group);
    void InstallDropTarget();
    void DropUrls(const std::vector<std::string>& paths);
    void DeleteRecordFile(const std::string& path, PPictInfo& record);
    // A deleted entry of a master-opened list takes its list-set file, cache folder and side file.
    void DeleteListSetOf(const TPictInfo& entry);
    void ShowCornerHint(int zone);
    // EXIF data of a picture whose information was not read yet.
    void ReadInfoOnce(TPictInfo& p);

    friend void ApplySkinToPList(TMyPList& list, TMainRsc& skin, int language);
    TMainRsc* FSkin = nullptr;
    std::unique_ptr<TMyPictList> FData;
    TThumbGrid FGrid;
    std::unique_ptr<TThumbProducer> FThumbs;
    std::shared_ptr<TListMessageSink> FSink;
    std::unique_ptr<TListWorkers> FWorkers;
    TMyScrollBar* FScrollBar = nullptr;
    TDropSourceEx FDragSource;
    std::unique_ptr<TTimer> FDragTimer;
    TCalendarMargin* FCalendar = nullptr;
    TDragPanel FDragPanel;
    std::unique_ptr<QObject> FDropFilter;
    std::unique_ptr<TBitmap> FPaintBmp;
    std::unique_ptr<TDibBitmap> FBackBmp;
    std::unique_ptr<TTextPainter> FCaptionFont, FHeaderFont;
    std::string FCaptionFace = "ＭＳ Ｐゴシック";
    int FCaptionHeight = 12;
    TColor FCaptionColor = 0;
    int FCaptionTextHeight = 14;

    int FThumbRatio = 100;
    int FTopMargin = 0;
    bool FScrollBarVisible = true;
    bool FCaptionBold = false;
    TCaptionType FCaptionType = 0;
    int FColumnType = 1;
    int FPictWidth = 180, FPictHeight = 180;
    int FMarginX0 = 3, FMarginX1 = 10, FMarginY0 = 5, FMarginY1 = 17;
    bool FEnableCalendar = false;
    bool FAlphaFocus = false;
    bool FViewReady = false;
    bool FPaintedEmpty = true;

    int FCurrent = -1;
    int FHit = -1;
    int FAnchor = 0;
    int FShiftAnchor = -1;
    int FDragState = dsIdle;
    TPoint FPressPoint, FLastPoint;
    int FDropIndex = -1;
    bool FDropPastEnd = false;
    bool FClickHandled = false;
    bool FPressOpenedList = false;  // the press opened another folder's list
    bool FPathSelecting = false;
    std::chrono::steady_clock::time_point FLastClickSelect;
    TRubberBand FBand;
    bool FBandActive = false;
    bool FInScrollChange = false;
    ExifInfo FExif;
};

// The skin set's record goes to the list and its scroll bar.
void ApplySkinToPList(TMyPList& list, TMainRsc& skin, int language);
// The header badges and the scroll bar show whether the list's window is active.
void SetPListActiveLook(TMyPList& list, bool active);
// The visible cells painted again, when the list has pictures and a ring.
void RepaintPList(TMyPList& list);
