#pragma once
// The small windows of the main window: the drag feedback and the two windows of reading picture
// information. The picture viewer is TTovShowPict.
#include <functional>
#include <memory>
#include <string>

#include "app/TovShowPict.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class IThumbList;
class TMacCheck;
class TMacFrame;
class TMyPList;
class TMacProgress;
class TMacButton;
class TMyPanel;

// TDragForm: the see-through copy of a dragged thumbnail; over the project list it turns opaque
// and shows a plus.
class TDragForm : public TForm {
public:
    explicit TDragForm(TComponent* owner);
    void DragStart(const TDibBitmap* thumbnail);
    // overTarget: the window overlaps the project list (touching edges count).
    void DragMove(TPoint screenPos, bool fromFolderList, const TRect& targetScreenRect);
    // Whether the drop is accepted.
    bool DragEnd();
    TImage* ImgPlus = nullptr;

protected:
    void Paint() override;

private:
    std::unique_ptr<TBitmap> FBitmap;
};

// TTovPreRead and TTovMiniRd: a progress window while picture information is read.
class TTovReadWindow : public TForm {
public:
    // idlePicture: shown while nothing is read (the program's mark); it outlives the window.
    TTovReadWindow(TComponent* owner, const std::string& name, bool toolWindow, const TDibBitmap* idlePicture);
    // Caption with the count, placed at the bottom right of the work area of the main window's monitor.
    void Prepare(int pictureCount, TControl* mainWindow);

    // TTovPreRead: one picture of the list's pre-read (index > 0); the count restarts at index 1.
    void ReadStep(TMyPList& list, int index, bool& stop);
    int ReadCount() const { return FReadCount; }

    // TTovMiniRd: the read-ahead of the list before a sort. a: records lacking dates or EXIF,
    // b: lacking a fingerprint, c: lacking pixel sizes. The work runs once the window shows.
    void PrepareReadAhead(TMyPList& list, int a, int b, int c, TControl* mainWindow);
    bool RunRequested() const { return FRunRequest != 0; }
    // Completes the records, then closes the window and calls OnReadAheadDone.
    void RunReadAhead();
    std::function<void()> OnReadAheadDone;

    TMyPanel* MyPanel1 = nullptr;
    TMacProgress* MacProgress1 = nullptr;
    TMacFrame* MacFrame1 = nullptr;
    TMacCheck* ChShowImg = nullptr;
    TMacButton* BtStop = nullptr;
    bool Busy = false;
    // Drags the window by its panel.
    void MyPanel1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    bool StopRequested = false;

private:
    void ShowIdle();
    const TDibBitmap* FIdlePicture;
    TMyPList* FList = nullptr;
    int FReadCount = 0;
    int FRunRequest = 0;
    int FCountA = 0, FCountB = 0, FMode = 0;
};
