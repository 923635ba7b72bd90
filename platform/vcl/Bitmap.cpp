#include "platform/vcl/Bitmap.h"

#include <cstring>

#include "platform/vcl/DibImage.h"

// Follows the bitmap's memory: the view is made again whenever size, depth or buffer changed.
// Palette depths are painted through a 32-bit copy that is written back when painting ends.
class TBitmapCanvas : public TCanvas {
public:
  explicit TBitmapCanvas(TBitmap& owner) : FOwner(owner) {}
  ~TBitmapCanvas() override { End(); }

  QPainter* Painter() override {
    if (!Valid()) {
      End();
      FBits = FOwner.Bits();
      FW = FOwner.Width();
      FH = FOwner.Height();
      FDepth = FOwner.BitCount();
      FView = TDibImage::Writable(FOwner);
      FIndexed = FView.isNull() && FW > 0 && FH > 0;
      if (FIndexed) FView = TDibImage(FOwner).Image().convertToFormat(QImage::Format_RGB32);
      SetImage(FView.isNull() ? nullptr : &FView);
    }
    return TCanvas::Painter();
  }

  void End() {
    Release();
    if (FIndexed && Valid()) {
      for (int y = 0; y < FH; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(FView.constScanLine(y));
        for (int x = 0; x < FW; ++x)
          FOwner.SetPixelColor(x, y, static_cast<uint32_t>(qRed(row[x]) | (qGreen(row[x]) << 8) | (qBlue(row[x]) << 16)));
      }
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
  const uint8_t* FBits = nullptr;
  int FW = 0, FH = 0, FDepth = 0;
  bool FIndexed = false;
};

int PixelFormatBits(TPixelFormat f) {
  switch (f) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit: case pf16bit: return 16;
    case pf32bit: return 32;
    default: return 24;
  }
}

TPixelFormat BitsPixelFormat(int bits) {
  switch (bits) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 16: return pf15bit;
    case 24: return pf24bit;
    case 32: return pf32bit;
    default: return pfCustom;
  }
}

TBitmap::TBitmap() = default;
TBitmap::TBitmap(int width, int height, int bitCount) : TDibBitmap(width, height, bitCount) {}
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
  static_cast<TDibBitmap&>(*this) = std::move(*copy);
}
