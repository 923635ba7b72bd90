#pragma once
// A QImage over the memory of a core bitmap: no copy, except 4-bit rows, which Qt cannot paint
// and which are widened to 8 bits.
#include <QImage>

class TDibBitmap;

class TDibImage {
public:
    explicit TDibImage(const TDibBitmap& dib);
    // A view that Qt may paint into (24, 32 and 16 bits); null for other depths.
    static QImage Writable(TDibBitmap& dib);
    const QImage& Image() const { return FImage; }

private:
    QImage FImage;
};

// The Qt format that shares the memory of a bitmap of that depth, or Format_Invalid.
QImage::Format DibFormat(const TDibBitmap& dib);
