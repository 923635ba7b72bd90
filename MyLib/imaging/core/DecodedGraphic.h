#pragma once
// A graphic whose decoder yields one bitmap: 24-bit (or 8-bit with palette), or 32-bit with
// straight alpha in the fourth byte, composited over the target when drawn.
#include <memory>

#include "imaging/core/DibBitmap.h"
#include "imaging/core/Graphic.h"

class TDecodedGraphic : public TGraphic {
public:
    int Width() const override { return FBitmap ? FBitmap->Width() : 0; }
    int Height() const override { return FBitmap ? FBitmap->Height() : 0; }
    void Draw(TDibBitmap& target, int x, int y) const override;
    void LoadFromMemory(const uint8_t* data, size_t size) override;

    const TDibBitmap* Bitmap() const { return FBitmap.get(); }
    bool HasAlpha() const { return FAlpha; }
    // Key colour (0x00BBGGRR) drawn as transparent when Transparent() and no alpha; -1 for none.
    int64_t KeyColor() const { return FKey; }

protected:
    virtual std::unique_ptr<TDibBitmap> Decode(const uint8_t* data, size_t size) = 0;
    std::unique_ptr<TDibBitmap> FBitmap;
    bool FAlpha = false;
    int64_t FKey = -1;
};

// Composites a 32-bit straight-alpha bitmap over a 24-bit target at (x, y), clipped.
void DrawAlphaOver(const TDibBitmap& src, TDibBitmap& target, int x, int y);
