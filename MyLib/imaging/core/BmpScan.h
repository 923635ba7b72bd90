#pragma once
// TBmpScan: a bitmap, the table of its row pointers (row 0 at the top), its bounds and a work area.
// A plain value: copies are views of the same pixels. A scan owns its bitmap only when it made it
// (CreateScan, ResizeScan, ScanFromPicture, ScanFromGraphic, AttachScanOwned, the loader's
// LoadScanResource); a copy never owns. FreeScan releases what the scan owns and forgets a borrowed bitmap.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imaging/core/DibBitmap.h"
#include "base/core/Geometry.h"

class TPicture;

struct TBmpScan {
    TDibBitmap* Bitmap = nullptr;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    TRect Bounds;
    std::vector<uint8_t*> Rows;

    TBmpScan() = default;
    TBmpScan(const TBmpScan& o) { CopyView(o); }
    TBmpScan& operator=(const TBmpScan& o) {
        // The owned bitmap stays held (and owned again once the view points back at it).
        if (this != &o) CopyView(o);
        return *this;
    }
    TBmpScan(TBmpScan&& o) noexcept = default;
    TBmpScan& operator=(TBmpScan&& o) noexcept = default;
    ~TBmpScan() = default;

    bool OwnsBitmap() const { return Owned && Owned.get() == Bitmap; }
    // Hands the owned bitmap to the caller; the scan keeps referring to it.
    std::unique_ptr<TDibBitmap> ReleaseBitmap() {
        return OwnsBitmap() ? std::move(Owned) : std::unique_ptr<TDibBitmap>();
    }

    // Pixel (x, y) of a 24-bit scan.
    uint8_t* Pixel24(int x, int y) const { return Rows[static_cast<size_t>(y)] + 3 * static_cast<size_t>(x); }

private:
    friend void AttachScanOwned(TBmpScan&, std::unique_ptr<TDibBitmap>);
    friend void FreeScan(TBmpScan&);
    friend void FreeScanBitmap(TBmpScan&);
    void CopyView(const TBmpScan& o) {
        Bitmap = o.Bitmap;
        X = o.X;
        Y = o.Y;
        Width = o.Width;
        Height = o.Height;
        Bounds = o.Bounds;
        Rows = o.Rows;
    }
    std::unique_ptr<TDibBitmap> Owned;
};

void AttachScanBitmap(TBmpScan& scan, TDibBitmap* bitmap);
void AttachScanGraphic(TBmpScan& scan, TDibBitmap* bitmap);
// AttachScanGraphic that also takes ownership.
void AttachScanOwned(TBmpScan& scan, std::unique_ptr<TDibBitmap> bitmap);
void RefreshScan(TBmpScan& scan);
void CreateScan(TBmpScan& scan, int width, int height, int bits);
bool ResizeScan(TBmpScan& scan, int width, int height, int bits);
void ScanFromPicture(const TPicture* picture, TBmpScan& scan);
void ScanFromGraphic(const TGraphic* graphic, TBmpScan& scan);
void DetachScan(TBmpScan& scan);
void FreeScan(TBmpScan& scan);
void FreeScanBitmap(TBmpScan& scan);
bool SetScanArea(TBmpScan& scan, int x, int y, int w, int h);
void ShareScan(const TBmpScan& source, TBmpScan& target);
void CopyScanArea(const TBmpScan& source, TBmpScan& target);
void FlipScanView(const TBmpScan& source, TBmpScan& target);

// Records declared with the scan.
struct TMyDynamicByteArray : std::vector<uint8_t> {};

struct TShadowInfo {
    std::unique_ptr<TDibBitmap> Obj1;
    std::unique_ptr<TDibBitmap> Obj2;
    std::vector<uint8_t> Array1;
    std::vector<uint8_t> Array2;
};
void FreeShadowInfo(TShadowInfo& info);

enum T3DFrameSide { c3dfFull, c3dfTop, c3dfBot, c3dfLeft, c3dfRight };
using T3DFrameType = uint8_t;  // set of T3DFrameSide, bit (1 << side)
inline constexpr T3DFrameType Frame3DSet(T3DFrameSide s) { return static_cast<T3DFrameType>(1u << s); }

enum THistGramType { CHT_NONE, CHT_WHITE, CHT_RGB, CHT_ALL, CHT_ALLMERGE, CHT_RED, CHT_GREEN, CHT_BLUE };

// Frame count of the GIF loaded last.
extern thread_local int LastGifFrameCount;
