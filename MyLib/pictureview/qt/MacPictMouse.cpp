// The mouse on the canvas: handed to the tool of the mouse mode, after the
// drag-out of a snapshot had its turn.
#include "base/core/DateTime.h"
#include "base/core/Dates.h"
#include "base/core/TextUtils.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/PictureSave.h"
#include "imaging/core/Resample.h"
#include "picturelist/qt/DragPanel.h"
#include "pictureview/qt/MacPict.h"
#include "pictureview/qt/MacPictToolHost.h"

namespace {
// Turns mouse events into calls on the current tool and, while Ctrl, Shift or Alt is held, into a
// drag of a JPEG snapshot to other programs. DoMouseMove asks TryDragOut first, and a move it
// takes never reaches the tool. FDragState carries the drag between events: 0 is no drag, 4 a
// snapshot waiting with its badge, 5 the drag itself; EndDragOut brings it back to 0. The mouse
// handlers run inside a TToolCall, so a tool replaced during a call lives until the outermost call
// returns.
constexpr int kSnapshotQuality = 80;
constexpr int kBadgeSize = 120;
}  // namespace

// Returns true when the move belongs to the drag. The first move with a modifier key saves the
// snapshot and sets state 4; a later one starts the real drag once the badge has left its target,
// or at once without a drag panel.
bool TMacPict::TryDragOut(TShiftState shift, int x, int y) {
    if (FDragState == 4) {
        if (!FDropSource || FDropSource->DSFileName.empty()) return false;
        // The badge follows the mouse inside the target; leaving it starts the drag.
        if (DragPanel && DragPanel->Panel) {
            if (DragPanelInsideTarget(*DragPanel, x, y)) {
                MoveDragPanel(*DragPanel, x, y);
                return true;
            }
            HideDragPanel(*DragPanel);
        }
        // State 5 is set before the drag starts: moves arriving meanwhile are then swallowed, and
        // the check afterwards can tell whether a mouse release has already ended the drag.
        FDragState = 5;
        if (DragStarter) {
            DragStarter->StartFileDrag(this, FDropSource->DSFileName);
            if (FDropSource->OnDropped) FDropSource->OnDropped(FDropSource.get());
        } else FDropSource->DoDrag(Widget());
        // The drag took the button's release.
        if (FDragState == 5) EndDragOut();
        return true;
    }
    if (FDragState != 0) return FDragState == 5;
    // Alt saves the picture itself instead of the view, and does not count in the paper states.
    const bool alt = shift.Contains(ssAlt) && !PaperState();
    if (!(shift.Contains(ssCtrl) || shift.Contains(ssShift) || alt)) return false;
    if (!FPictBitmap || TempFolder.empty() || !FViewBitmap) return false;
    static const char* const kPaperBases[] = {"CollageFree", "CollageFixed", "CollageIndex"};
    std::string base = FInfo && !FPictFileName.empty() ? FileBaseName(FPictFileName) : "CanvasPict";
    // Modes 1 to 3 index the table from 0, so mode 2 gives "CollageFixed".
    if (FPaper.MinWindowMode >= 1 && FPaper.MinWindowMode <= 3) base = kPaperBases[FPaper.MinWindowMode - 1];
    std::string file = TempFolder + base + "_" + DateTimeStampText(Now()) + ".jpg";
    std::unique_ptr<TDibBitmap> badge;
    bool saved = false;
    if (alt) {
        saved = SaveBitmapByExt(FPictBitmap.get(), file, kSnapshotQuality, false, clBlack);
        badge = GraphicToBitmapShrink(FPictBitmap.get(), Rect(0, 0, kBadgeSize, kBadgeSize));
    } else {
        // Ctrl cuts out the picture's place in the view, Shift alone takes the whole view; with
        // both held Ctrl wins.
        std::unique_ptr<TDibBitmap> shot =
            CopyBitmapRectToNew(FViewBitmap.get(), shift.Contains(ssCtrl) ? FPictDest : FViewRect);
        saved = shot && TrySaveBitmapJpeg(file, shot.get(), kSnapshotQuality);
        if (shot) badge = GraphicToBitmapShrink(shot.get(), Rect(0, 0, kBadgeSize, kBadgeSize));
    }
    if (DragPanel && DragPanel->Panel && badge && saved) {
        // The badge is centred on the mouse: 120 x 80 at (200, 100) starts at (140, 60).
        const TRect at = RectFromSize(x - badge->Width() / 2, y - badge->Height() / 2, badge->Width(), badge->Height());
        SetDragPanelPicture(*DragPanel, std::move(badge), at);
        ShowDragPanel(*DragPanel, x, y, 1);
    }
    // A failed save leaves the state at 0, so the move goes on to the tool and the next one tries
    // again.
    if (!saved) return false;
    if (OnExDragStart) OnExDragStart(this);
    if (!FDropSource) FDropSource = std::make_unique<TDropSourceEx>();
    else FDropSource->DSFileName.clear();
    FDropSource->OnDropped = [this](TDropSourceEx*) {
        if (OnExDropped) OnExDropped(this);
    };
    FDropSource->DSFileName.push_back(file);
    FSnapshotFile = file;
    if (OnStartPictDrag) OnStartPictDrag(this);
    FDragState = 4;
    return true;
}

// The panel is hidden whatever the state; the state is cleared before OnExDragEnd, so a handler
// calling back here does not end the drag twice.
void TMacPict::EndDragOut() {
    if (DragPanel) HideDragPanel(*DragPanel);
    if (FDragState != 4 && FDragState != 5) return;
    FDragState = 0;
    if (OnExDragEnd) OnExDragEnd(this);
}

// Keeps the tools replaced during a mouse call alive until the outermost one
// returns.
struct TMacPict::TToolCall {
    explicit TToolCall(TMacPict& pict) : P(pict) { ++P.FToolCalls; }
    ~TToolCall() {
        if (--P.FToolCalls == 0) P.FRetiredTools.clear();
    }
    TMacPict& P;
};

// The old tool may be the one whose method is running, so it is retired rather than destroyed, and
// freed at once only outside a mouse call.
void TMacPict::SwitchTool() {
    if (FTool) FRetiredTools.push_back(std::move(FTool));
    FTool = MakeMouseTool(FMouseMode, *FToolHost);
    if (FToolCalls == 0) FRetiredTools.clear();
}

// Returns false when a deferred action has run; the caller must then expect the canvas to have
// changed.
bool TMacPict::PumpDuringPress() {
    FInPressPump = true;
    if (ProcessPending) ProcessPending();
    FInPressPump = false;
    if (!FDeferred) return true;
    // Moved out before the call, so the action may itself defer another one.
    auto run = std::move(FDeferred);
    FDeferred = nullptr;
    run();
    return false;
}

void TMacPict::DoMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TToolCall call(*this);
    FDropSource.reset();
    FLastMouse = Point(x, y);
    FDragState = 0;
    if (!FPictBitmap) return;
    PauseBlinking(true);
    FTool->Press(button, shift, Point(x, y));
}

void TMacPict::DoMouseMove(TShiftState shift, int x, int y) {
    TToolCall call(*this);
    const TPoint p = Point(x, y);
    if (!shift.Contains(ssLeft)) FTool->Hover(p);
    else if (FTool->AllowsDragOut() && TryDragOut(shift, x, y)) return;
    else FTool->Drag(shift, p);
    FLastMouse = p;
}

void TMacPict::DoMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TToolCall call(*this);
    PauseBlinking(false);
    if (FDragState == 4 || FDragState == 5 || (DragPanel && DragPanel->Shown)) {
        // Read before EndDragOut, which resets the state. With only the panel left showing, the
        // tool still gets its release.
        const bool dragging = FDragState != 0;
        EndDragOut();
        if (dragging) {
            SetCursor(crDefault);
            FTool->Cancel();
            return;
        }
    }
    FTool->Release();
}

bool TMacPict::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    TToolCall call(*this);
    if (!FPictBitmap || !FTool->Wheel(wheelDelta)) return TMacEffect::DoMouseWheel(shift, wheelDelta, mousePos);
    return true;
}
