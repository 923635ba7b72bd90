#pragma once
// The bitmap character: JPEG data, or lossless palette, 15-, 24- and 32-bit pictures.
#include <cstdint>
#include <memory>
#include <string>

#include "base/core/Errors.h"
#include "swf/BitmapReaders.h"
#include "swf/FlashObjects.h"
#include "swf/SWFStream.h"

class TDibBitmap;
struct TBitmapView;

// "Image format "PNG" not supported!"
class EFlashImageError : public ETovarelError {
public:
    using ETovarelError::ETovarelError;
};

class TFlashImage : public TFlashIDObject {
public:
    enum TDataKind { dkNone, dkMemory, dkLossless, dkJPEGFile, dkJPEGMemory };

    explicit TFlashImage(TFlashMovie* owner, const std::string& fileName = "");
    ~TFlashImage() override;

    std::string FileName;
    bool JPEG = false;
    TDataKind DataKind = dkNone;
    int16_t Width = 0, Height = 0;
    uint16_t PaddedWidth = 0;
    uint8_t Format = 0;  // 0 unknown, 1 32-bit ARGB, 3 palette, 4 15-bit, 5 24-bit
    int ColorCount = 0;
    bool HasAlpha = false;
    TMemoryStream& Data() { return FData; }
    // One uncompressed alpha byte per pixel of JPEG data; bytes here make a DefineBitsJPEG3.
    TMemoryStream& AlphaData() { return FAlpha; }
    TBMPReader& BMP();
    bool ConvertProgressive() const { return FConvertProgressive; }

    void LoadFromFile(const std::string& fileName);
    void LoadFromBitmap(const TDibBitmap& bitmap);  // the movie's stand-in for a bitmap handle
    void LoadFromView(const TBitmapView& bitmap);
    void LoadDataFromStream(TStream& source, bool jpeg, int width, int height, uint8_t format, int colorCount,
                            bool alpha);
    void SetTransparentColor(uint32_t rgba);
    void SetColorAlpha(int index, uint8_t alpha);
    void SetConvertProgressive(bool on);
    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }

    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return HasAlpha ? 3 : 2; }
    void WriteToStream(TBitsEngine& BE) override;
    bool IsMediaResource() const override { return true; }

    // Builds the zlib-compressed lossless pixel data from the BMP reader.
    void EncodeLossless();

private:
    bool FConvertProgressive = true;
    TMemoryStream FData, FAlpha;
    std::unique_ptr<TBMPReader> FBMP;
    void AnalyzeFormat();
    void ReencodeIfProgressive();
    void WriteJPEGData(TBitsEngine& BE);
};

// True for JPEG data whose first frame is progressive.
bool JPEGIsProgressive(const uint8_t* data, size_t size);
// zlib at the default level.
std::vector<uint8_t> ZCompress(const uint8_t* data, size_t size);
