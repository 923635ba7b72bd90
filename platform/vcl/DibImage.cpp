/*
 * Lays a QImage over a bitmap's pixel memory, with the Qt format chosen by depth and, for 16 bits,
 * by the green mask. Such an image does not own its pixels, so the bitmap must outlive it and keep
 * its buffer in place. Four-bit rows have no matching format here and are unpacked into an image
 * of their own.
 */
#include "platform/vcl/DibImage.h"

#include "imaging/core/DibBitmap.h"

namespace {

QList<QRgb> ColorTable(const TDibBitmap& dib) {
    QList<QRgb> table;
    for (const TRGBQuad& q : dib.Palette()) table.push_back(qRgb(q.Red, q.Green, q.Blue));
    return table;
}

}  // namespace

QImage::Format DibFormat(const TDibBitmap& dib) {
    switch (dib.BitCount()) {
    case 1:
        return QImage::Format_Mono;
    case 8:
        return QImage::Format_Indexed8;
    case 16:
        // 0x07E0 has six bits set, the green of 5-6-5; other masks are taken as 5-5-5.
        return dib.GreenMask() == 0x07E0 ? QImage::Format_RGB16 : QImage::Format_RGB555;
    case 24:
        return QImage::Format_BGR888;
    case 32:
        return QImage::Format_RGB32;
    default:
        return QImage::Format_Invalid;
    }
}

TDibImage::TDibImage(const TDibBitmap& dib) {
    // FImage stays null when there are no pixels to show.
    if (dib.Width() <= 0 || dib.Height() <= 0 || !dib.Bits()) return;
    const QImage::Format f = DibFormat(dib);
    if (f != QImage::Format_Invalid) {
        FImage = QImage(dib.Bits(), dib.Width(), dib.Height(), static_cast<qsizetype>(dib.Stride()), f);
        if (dib.BitCount() <= 8) FImage.setColorTable(ColorTable(dib));
        return;
    }
    if (dib.BitCount() == 4) {
        FImage = QImage(dib.Width(), dib.Height(), QImage::Format_Indexed8);
        FImage.setColorTable(ColorTable(dib));
        for (int y = 0; y < dib.Height(); ++y) {
            const uint8_t* src = dib.ScanLine(y);
            uchar* dst = FImage.scanLine(y);
            // The high half of a byte is the left pixel: 0x3A gives 3, then 10.
            for (int x = 0; x < dib.Width(); ++x) dst[x] = (x & 1) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4);
        }
    }
}

QImage TDibImage::Writable(TDibBitmap& dib) {
    if (dib.Width() <= 0 || dib.Height() <= 0 || !dib.Bits()) return QImage();
    const int bits = dib.BitCount();
    if (bits != 16 && bits != 24 && bits != 32) return QImage();
    return QImage(dib.Bits(), dib.Width(), dib.Height(), static_cast<qsizetype>(dib.Stride()), DibFormat(dib));
}
