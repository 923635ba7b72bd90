/*
 * Points scans at bitmaps and keeps their row tables, sizes and work areas in step. Attaching runs
 * in layers: AttachScanOwned stores the owner, AttachScanGraphic opens the work area to the whole
 * bitmap, and AttachScanBitmap fills the row table. The row pointers go stale once the bitmap
 * replaces its pixel block, as its SetSize or SetBitCount can do, so RefreshScan must follow such
 * a call.
 */
#include "imaging/core/BmpScan.h"

#include <new>

#include "imaging/core/BitmapCreate.h"
#include "imaging/core/Picture.h"

thread_local int LastGifFrameCount = 0;

void AttachScanBitmap(TBmpScan& scan, TDibBitmap* bitmap) {
    scan.Bitmap = bitmap;
    if (!bitmap || bitmap->Empty()) {
        scan.Rows.clear();
        return;
    }
    int h = bitmap->Height();
    scan.Rows.resize(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) scan.Rows[static_cast<size_t>(y)] = bitmap->ScanLine(y);
    scan.Bounds = TRect{0, 0, bitmap->Width(), h};
    scan.Width = bitmap->Width();
    scan.Height = h;
}

void AttachScanGraphic(TBmpScan& scan, TDibBitmap* bitmap) {
    AttachScanBitmap(scan, bitmap);
    if (bitmap && !bitmap->Empty()) SetScanArea(scan, 0, 0, bitmap->Width(), bitmap->Height());
}

void AttachScanOwned(TBmpScan& scan, std::unique_ptr<TDibBitmap> bitmap) {
    // The raw pointer is taken first because the move leaves the parameter null. Storing the new
    // owner destroys any other bitmap the scan owned before.
    TDibBitmap* raw = bitmap.get();
    scan.Owned = std::move(bitmap);
    AttachScanGraphic(scan, raw);
}

void RefreshScan(TBmpScan& scan) { AttachScanGraphic(scan, scan.Bitmap); }

// A failed allocation does not reach the caller: the scan ends up empty, so callers have to test
// Bitmap.
void CreateScan(TBmpScan& scan, int width, int height, int bits) {
    try {
        std::unique_ptr<TDibBitmap> b = NewBitmapOfDepth(width, height, bits);
        FreeScan(scan);
        if (b) AttachScanOwned(scan, std::move(b));
    } catch (...) {
        FreeScan(scan);
    }
}

bool ResizeScan(TBmpScan& scan, int width, int height, int bits) {
    if (scan.Bitmap && scan.Width == width && scan.Height == height) return false;
    if (scan.Bitmap) FreeScan(scan);
    if (width > 0 && height > 0) CreateScan(scan, width, height, bits);
    // The requested size is stored even when no bitmap was made; the Bitmap test at the top then
    // lets the same request try again.
    scan.Width = width;
    scan.Height = height;
    return scan.Bitmap != nullptr;
}

void ScanFromGraphic(const TGraphic* graphic, TBmpScan& scan) {
    FreeScan(scan);
    if (graphic && graphic->Width() > 0 && graphic->Height() > 0) AttachScanOwned(scan, GraphicToBitmap24(graphic));
}

void ScanFromPicture(const TPicture* picture, TBmpScan& scan) {
    FreeScan(scan);
    if (picture && picture->Width() > 0 && picture->Height() > 0) AttachScanOwned(scan, PictureToBitmap24(picture));
}

// Bitmap and its ownership stay, so RefreshScan can rebuild the rows and size afterwards.
void DetachScan(TBmpScan& scan) {
    scan.Rows.clear();
    scan.Width = 0;
    scan.Height = 0;
}

void FreeScan(TBmpScan& scan) {
    scan.Rows.clear();
    scan.Owned.reset();
    scan.Bitmap = nullptr;
    scan.Width = 0;
    scan.Height = 0;
}

void FreeScanBitmap(TBmpScan& scan) {
    scan.Owned.reset();
    scan.Bitmap = nullptr;
    DetachScan(scan);
}

bool SetScanArea(TBmpScan& scan, int x, int y, int w, int h) {
    if (!scan.Bitmap) {
        scan.X = scan.Y = scan.Width = scan.Height = 0;
        return false;
    }
    scan.Bounds = TRect{0, 0, scan.Bitmap->Width(), scan.Bitmap->Height()};
    // Clips the request to the bitmap: on 100x80, x=-10, y=70, w=50, h=50 becomes X=0, Y=70,
    // Width=40, Height=10.
    TRect r{x, y, x + w, y + h};
    TRect out{};
    if (!IntersectRects(r, scan.Bounds, out)) {
        scan.X = scan.Y = scan.Width = scan.Height = 0;
        return false;
    }
    scan.X = out.Left;
    scan.Y = out.Top;
    scan.Width = out.Right - out.Left;
    scan.Height = out.Bottom - out.Top;
    return true;
}

void ShareScan(const TBmpScan& source, TBmpScan& target) {
    // Attaching resets the size to the whole bitmap, so the source's area must be copied
    // afterwards.
    AttachScanBitmap(target, source.Bitmap);
    CopyScanArea(source, target);
}

void CopyScanArea(const TBmpScan& source, TBmpScan& target) {
    target.Width = source.Width;
    target.Height = source.Height;
    target.X = source.X;
    target.Y = source.Y;
}

void FlipScanView(const TBmpScan& source, TBmpScan& target) {
    size_t n = source.Rows.size();
    // Just the pointer table is reversed; no pixel moves. Building it apart lets source and target
    // be the same scan.
    std::vector<uint8_t*> rows(n);
    for (size_t i = 0; i < n; ++i) rows[i] = source.Rows[n - 1 - i];
    target.Rows = std::move(rows);
    target.Bitmap = source.Bitmap;
    target.X = source.X;
    target.Y = source.Y;
    target.Width = source.Width;
    target.Height = source.Height;
    target.Bounds = source.Bounds;
}

void FreeShadowInfo(TShadowInfo& info) {
    info.Obj1.reset();
    info.Obj2.reset();
    info.Array1.clear();
    info.Array2.clear();
}
