/*
 * Gives a bitmap a canvas that paints on its own pixels, and converts between pixel formats and
 * bit depths. The canvas is made on first use and compares its view with the bitmap each time a
 * painter is asked for. Direct access and painting take turns: ScanLine, SetPixelFormat and Assign
 * first call Dormant, which ends the painter and, for palette depths, writes changed pixels back.
 */
#include "platform/vcl/Bitmap.h"

#include <cstring>

#include "platform/vcl/DibImage.h"

// Follows the bitmap's memory: the view is made again whenever size, depth or buffer changed.
// Palette depths are painted through a 32-bit copy. When painting ends, the pixels the canvas
// changed are written back and the copy is dropped, so that rows written meanwhile are read afresh
// and untouched pixels keep their palette index.
class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap& owner) : FOwner(owner) {}
    ~TBitmapCanvas() override { End(); }

    QPainter* Painter() override {
        if (!Valid()) {
            // The old painter must end before the remembered buffer and view are replaced, as it
            // still points into them.
            End();
            FBits = FOwner.Bits();
            FW = FOwner.Width();
            FH = FOwner.Height();
            FDepth = FOwner.BitCount();
            FView = TDibImage::Writable(FOwner);
            // A null view of a bitmap that has pixels means that its depth cannot be painted in
            // place.
            FIndexed = FView.isNull() && FW > 0 && FH > 0;
            if (FIndexed) {
                FBefore = TDibImage(FOwner).Image().convertToFormat(QImage::Format_RGB32);
                FView = FBefore.copy();
            }
            SetImage(FView.isNull() ? nullptr : &FView);
        }
        return TCanvas::Painter();
    }

    void End() {
        Release();
        // Written back only if the bitmap is still the one copied; after a change of size, depth
        // or buffer the copy no longer fits. A direct view needs no step here, since its painting
        // is already in the bitmap.
        if (FIndexed && Valid()) {
            for (int y = 0; y < FH; ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(FView.constScanLine(y));
                const QRgb* before = reinterpret_cast<const QRgb*>(FBefore.constScanLine(y));
                for (int x = 0; x < FW; ++x) {
                    if (row[x] == before[x]) continue;
                    // QRgb has red in the high colour byte, the bitmap's colour value has it in
                    // the low one: 0xFF8000 becomes 0x0080FF.
                    FOwner.SetPixelColor(
                        x, y, static_cast<uint32_t>(qRed(row[x]) | (qGreen(row[x]) << 8) | (qBlue(row[x]) << 16)));
                }
            }
        }
        if (FIndexed) {
            SetImage(nullptr);
            // An empty view makes Valid fail, so the next Painter call takes a new copy.
            FView = QImage();
            FBefore = QImage();
        }
        FIndexed = false;
    }

private:
    bool Valid() const {
        return FBits == FOwner.Bits() && FW == FOwner.Width() && FH == FOwner.Height() && FDepth == FOwner.BitCount() &&
            !FView.isNull();
    }
    TBitmap& FOwner;
    QImage FView;
    QImage FBefore;  // the palette copy as it was made
    const uint8_t* FBits = nullptr;
    int FW = 0, FH = 0, FDepth = 0;
    bool FIndexed = false;
};

int PixelFormatBits(TPixelFormat f) {
    switch (f) {
    case pf1bit:
        return 1;
    case pf4bit:
        return 4;
    case pf8bit:
        return 8;
    case pf15bit:
    case pf16bit:
        return 16;
    case pf32bit:
        return 32;
    default:
        return 24;
    }
}

TPixelFormat BitsPixelFormat(int bits) {
    switch (bits) {
    case 1:
        return pf1bit;
    case 4:
        return pf4bit;
    case 8:
        return pf8bit;
    // Both 15 and 16 bit formats occupy 16 bits, so pf16bit set on a bitmap reads back as pf15bit.
    case 16:
        return pf15bit;
    case 24:
        return pf24bit;
    case 32:
        return pf32bit;
    default:
        return pfCustom;
    }
}

TBitmap::TBitmap() = default;
TBitmap::TBitmap(int width, int height, int bitCount) : TDibBitmap(width, height, bitCount) {}
// Defined here because the canvas class is complete only in this file. The canvas goes before the
// base class, so its last write-back still finds the pixels.
TBitmap::~TBitmap() = default;

uint8_t* TBitmap::ScanLine(int y) {
    Dormant();
    return TDibBitmap::ScanLine(y);
}

TCanvas& TBitmap::Canvas() {
    if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(*this);
    return *FCanvas;
}

void TBitmap::Dormant() {
    if (FCanvas) FCanvas->End();
}

TPixelFormat TBitmap::PixelFormat() const { return BitsPixelFormat(BitCount()); }

void TBitmap::SetPixelFormat(TPixelFormat f) {
    Dormant();
    SetBitCount(PixelFormatBits(f));
}

void TBitmap::Assign(const TDibBitmap& source) {
    Dormant();
    if (&source == this) return;
    if (source.Width() <= 0 || source.Height() <= 0) {
        SetSize(0, 0);
        return;
    }
    std::unique_ptr<TDibBitmap> copy = source.Clone();
    // Only the base part is replaced. The canvas object stays with this bitmap and notices the new
    // buffer when it is next used.
    static_cast<TDibBitmap&>(*this) = std::move(*copy);
}
