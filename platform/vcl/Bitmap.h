#pragma once
// TBitmap: the core bitmap with a canvas. The canvas paints the bitmap's own memory through a QImage
// view, so the rows that TBmpScan addresses stay the ones drawn on.
#include <memory>

#include "imaging/core/DibBitmap.h"
#include "platform/vcl/Canvas.h"

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

class TBitmapCanvas;

class TBitmap : public TDibBitmap {
public:
    TBitmap();
    TBitmap(int width, int height, int bitCount = 24);
    ~TBitmap() override;

    // Painting is ended first, so that the row may be read and written directly.
    uint8_t* ScanLine(int y);
    TCanvas& Canvas();
    TPixelFormat PixelFormat() const;
    void SetPixelFormat(TPixelFormat f);
    void SetWidth(int w) { SetSize(w, Height()); }
    void SetHeight(int h) { SetSize(Width(), h); }
    // Deep copy of pixels, depth and palette.
    void Assign(const TDibBitmap& source);
    // Ends painting on the canvas (the class library's dormant handle).
    void Dormant();

private:
    std::unique_ptr<TBitmapCanvas> FCanvas;
};

int PixelFormatBits(TPixelFormat f);
TPixelFormat BitsPixelFormat(int bits);
