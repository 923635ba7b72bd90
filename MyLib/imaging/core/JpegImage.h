#pragma once
// JPEG pictures through libjpeg-turbo: the kept file image, its (optionally DCT-scaled) decode,
// and the encoder every saved JPEG goes through (defaults, quality, baseline tables, YCbCr).
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/core/DibBitmap.h"
#include "imaging/core/Graphic.h"

enum TJPEGScale { jsFullSize, jsHalf, jsQuarter, jsEighth };

// Size in the header; raises EImageError when it cannot be read.
void ReadJpegSize(const uint8_t* data, size_t size, int& width, int& height);
// Decodes at 1/denom (1, 2, 4 or 8) into a 24-bit bitmap; rows past a cut in the scan data come
// out grey. Raises EImageError for data that is not a readable JPEG.
std::unique_ptr<TDibBitmap> DecodeJpeg(const uint8_t* data, size_t size, int denom = 1);
// Encodes a 24-bit bitmap; raises EImageError on failure.
void EncodeJpeg(const TDibBitmap& bitmap24, int quality, std::vector<uint8_t>& out);
// Largest DCT scale whose result still covers W x H (1 when W or H is 0 or nothing fits).
int JpegScaleFor(int width, int height, int W, int H);

class TJPEGImage : public TGraphic {
public:
    int Width() const override;
    int Height() const override;
    int OriginalWidth() const { return FWidth; }
    int OriginalHeight() const { return FHeight; }

    TJPEGScale Scale() const { return FScale; }
    void SetScale(TJPEGScale s);
    int CompressionQuality() const { return FQuality; }
    void SetCompressionQuality(int q) { FQuality = q; }

    // Takes a 24-bit copy of the bitmap to compress.
    void Assign(const TDibBitmap& bitmap);
    void Compress();
    // Decodes the kept data at the current scale when not yet decoded.
    void DIBNeeded() const;
    const TDibBitmap* Bitmap() const;

    void Draw(TDibBitmap& target, int x, int y) const override;
    void LoadFromMemory(const uint8_t* data, size_t size) override;
    void SaveToMemory(std::vector<uint8_t>& out) const override;
    const std::vector<uint8_t>& Data() const { return FData; }

private:
    std::vector<uint8_t> FData;
    int FWidth = 0;
    int FHeight = 0;
    TJPEGScale FScale = jsFullSize;
    int FQuality = 90;
    mutable std::unique_ptr<TDibBitmap> FBitmap;
};
