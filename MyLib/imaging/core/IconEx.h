#pragma once
// TIconEx: a Windows icon file kept whole; draws the image that best suits the wanted size,
// composed as an icon is (the AND mask over the background, then the colour bits, or alpha
// blending for 32-bit and PNG images). Directory sizes of 0 mean 256.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/core/Errors.h"
#include "imaging/core/DibBitmap.h"
#include "imaging/core/Graphic.h"

class EIconExError : public ETovarelError {
public:
    explicit EIconExError(const std::string& msg) : ETovarelError(msg) {}
};

struct TIconImageSize {
    int Width = 0;
    int Height = 0;
};

class TIconEx : public TGraphic {
public:
    // The system icon size stands in as 32 x 32 (true-colour screen).
    static constexpr int SystemIconSize = 32;

    TIconEx();
    int Width() const override { return FWantW; }
    int Height() const override { return FWantH; }
    bool Empty() const override { return FImage.empty(); }
    void SetWidth(int w);
    void SetHeight(int h);
    void SetTransparent(bool) override {}

    void Assign(const TIconEx& other);
    void Draw(TDibBitmap& target, int x, int y) const override;
    void LoadFromMemory(const uint8_t* data, size_t size) override;
    void SaveToMemory(std::vector<uint8_t>& out) const override;

    // Builds the composed image when needed; with readDirectory also fills the summary below.
    // Raises EIconExError ("TIconEx is Empty", "Invalid Icon File", "Cannot Create XorBitmap", ...).
    void BuildIcon(bool readDirectory) const;
    bool HasIcon() const { return FBuilt != nullptr; }
    int ImageCount() const { return FImageCount; }
    const std::vector<TIconImageSize>& ImageSizes() const { return FImageSizes; }
    int TotalWidth() const { return FTotalWidth; }
    int MaxHeight() const { return FMaxHeight; }
    // Index of the directory entry the choice rule takes for the wanted size.
    int ChooseEntry() const;

private:
    struct TEntry {
        int W, H, Colors, Planes, Bits;
        uint32_t Size, Offset;
    };
    std::vector<TEntry> ReadDirectory() const;
    void Invalidate() {
        FBuilt.reset();
        FMask.clear();
    }

    std::vector<uint8_t> FImage;
    int FWantW = SystemIconSize;
    int FWantH = SystemIconSize;
    // The built icon: colour pixels (32-bit, alpha in byte 3 when FAlpha) and the AND mask.
    mutable std::unique_ptr<TDibBitmap> FBuilt;
    mutable std::vector<uint8_t> FMask;
    mutable bool FAlpha = false;
    mutable int FImageCount = 0;
    mutable std::vector<TIconImageSize> FImageSizes;
    mutable int FTotalWidth = 0;
    mutable int FMaxHeight = 0;
};
