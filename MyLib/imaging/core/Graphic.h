#pragma once
// Abstract picture object: every decoded kind (bitmap, JPEG, PNG, GIF, icon, ...) is one of these.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/core/Errors.h"
#include "base/core/Geometry.h"
#include "base/core/LargeBlocks.h"
#include "imaging/core/ImageError.h"

class TDibBitmap;

class TGraphic {
public:
    virtual ~TGraphic() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const { return Width() <= 0 || Height() <= 0; }

    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool v) { FTransparent = v; }

    // Draws the graphic 1:1 with its top-left at (x, y), clipped to the target, honouring transparency.
    virtual void Draw(TDibBitmap& target, int x, int y) const = 0;
    // Draws the graphic scaled into r (nearest neighbour, as a colour-on-colour stretch).
    virtual void StretchDraw(TDibBitmap& target, const TRect& r) const;

    // Replaces the content with decoded data; raises EImageError when the data cannot be read.
    virtual void LoadFromMemory(const uint8_t* data, size_t size) = 0;
    // Encodes the content; raises EImageError where the kind has no writer.
    virtual void SaveToMemory(std::vector<uint8_t>& out) const;

    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

protected:
    bool FTransparent = false;
};

// A whole file read into memory; raises EImageError when it cannot be opened or read.
class TFileData {
public:
    explicit TFileData(const std::string& fileName);
    ~TFileData();
    TFileData(const TFileData&) = delete;
    TFileData& operator=(const TFileData&) = delete;
    const uint8_t* Data() const { return FData; }
    size_t Size() const { return FSize; }

private:
    uint8_t* FData = nullptr;
    size_t FSize = 0;
};

// Largest picture file read whole; larger files are refused before anything is allocated.
constexpr uint64_t MaxPictureFileBytes = uint64_t(2) << 30;

// Reads a whole file; raises EImageError naming it when it cannot be opened or read, is not a
// regular file (a folder, a device, a pipe) or is larger than MaxPictureFileBytes.
std::vector<uint8_t> ReadWholeFile(const std::string& fileName);
// The first maxBytes of a file (all of a shorter one), refused as ReadWholeFile refuses.
std::vector<uint8_t> ReadFileStart(const std::string& fileName, size_t maxBytes);
// Writes a whole file through a temporary in the same folder; raises EImageError on failure.
void WriteWholeFile(const std::string& fileName, const uint8_t* data, size_t size);
