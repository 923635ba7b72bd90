#pragma once
// GIF pictures through giflib: the first frame on the logical screen (transparent pixels and the
// screen outside the frame come out with alpha 0), the number of frames, and the writer.
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/core/Colors.h"
#include "imaging/core/DecodedGraphic.h"

struct TGifInfo {
    int FrameCount = 0;
    int TransparentIndex = -1;
    int64_t TransparentColor = -1;  // 0x00BBGGRR of the transparent index, -1 for none
};

// The transparent colour of the first frame: its graphic control block's index looked up in the
// frame's colour map. False when the frame has none (or the index lies past the map).
bool GifTransparentColor(const TGifInfo& info, TColor& color);

// 32-bit straight-alpha bitmap of the logical screen with the first frame; raises EImageError.
std::unique_ptr<TDibBitmap> DecodeGif(const uint8_t* data, size_t size, TGifInfo* info = nullptr);
// Writes an 8-bit bitmap as one GIF89a image; transparentIndex >= 0 adds a graphic control block.
void EncodeGif(const TDibBitmap& bitmap8, int transparentIndex, std::vector<uint8_t>& out);

class TGifImage : public TDecodedGraphic {
public:
    int FrameCount() const { return FInfo.FrameCount; }
    const TGifInfo& Info() const { return FInfo; }
    void SaveToMemory(std::vector<uint8_t>& out) const override;
    // A GIF made from an 8-bit bitmap (see BitmapToGifImage).
    void AssignIndexed(std::unique_ptr<TDibBitmap> bitmap8, int transparentIndex);

protected:
    std::unique_ptr<TDibBitmap> Decode(const uint8_t* data, size_t size) override;

private:
    TGifInfo FInfo;
    std::unique_ptr<TDibBitmap> FIndexed;  // kept for saving
    int FSaveTransparent = -1;
};
