/*
 * Declares the image tags as a small class tree in which derived classes change the tag number,
 * the minimum version or the body. TSWFDefineBits supplies the JPEG handling that the tables,
 * JPEG2 and JPEG3 tags reuse, while the lossless tags write their own header. Image bytes live in
 * the shared data object base; JPEG3 keeps its alpha bytes apart from them.
 */
#pragma once
// DefineBits, JPEGTables, DefineBitsJPEG2/3 and DefineBitsLossless(2).
#include <functional>
#include <memory>

#include "swf/DataObject.h"

class TSWFImageTag : public TSWFDataObject {
public:
    uint16_t CharacterId = 0;
    void Assign(const TBasedSWFObject& Source) override;
};

class TSWFDefineBits : public TSWFImageTag {
public:
    TSWFDefineBits() { TagID = 6; }
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;

protected:
    // The JPEG part: FF D9 FF D8 before a complete file, else FF D8 ... FF D9 around the data.
    void WriteJPEGData(TBitsEngine& BE);
    // size counts the markers too, not just the data that ends up stored.
    void ReadJPEGData(TBitsEngine& BE, int64_t size);
};

class TSWFJPEGTables : public TSWFDefineBits {
public:
    TSWFJPEGTables() { TagID = 8; }
    // The tables tag has no character id, so its body is the JPEG part alone.
    void WriteTagBody(TBitsEngine& BE) override { WriteJPEGData(BE); }
    void ReadFromStream(TBitsEngine& BE) override { ReadJPEGData(BE, BE.BitsStream->Remaining()); }
};

class TSWFDefineBitsJPEG2 : public TSWFDefineBits {
public:
    TSWFDefineBitsJPEG2() { TagID = 21; }
    int MinVersion() const override { return 2; }
};

class TSWFDefineBitsJPEG3 : public TSWFDefineBitsJPEG2 {
public:
    TSWFDefineBitsJPEG3() { TagID = 35; }
    // When set, it writes the alpha part in place of the held stream.
    std::function<void(TSWFDefineBitsJPEG3*, TBitsEngine&)> OnAlphaDataWrite;
    TStream& AlphaData();
    void SetAlphaData(TStream* stream);  // borrowed
    int32_t AlphaDataSize() const { return FAlphaSize; }
    void SetAlphaDataSize(int32_t n);
    void Assign(const TBasedSWFObject& Source) override;
    void CopyFrom(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 3; }
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;

private:
    // Filled only when the tag holds its own alpha stream; FAlpha is the pointer in use and may
    // instead name a stream owned elsewhere.
    std::unique_ptr<TStream> FOwnAlpha;
    TStream* FAlpha = nullptr;
    int32_t FAlphaSize = 0;
};

class TSWFDefineBitsLossless : public TSWFImageTag {
public:
    TSWFDefineBitsLossless() { TagID = 20; }
    uint8_t BitmapFormat = 5;  // 3 colour-mapped, 4 15-bit, 5 32-bit
    uint16_t BitmapWidth = 0, BitmapHeight = 0;
    uint8_t BitmapColorTableSize = 0;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 2; }
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
};

class TSWFDefineBitsLossless2 : public TSWFDefineBitsLossless {
public:
    TSWFDefineBitsLossless2() { TagID = 36; }
    int MinVersion() const override { return 3; }
};
