#pragma once
#include <functional>
#include <memory>

#include "swf/SWFObjects.h"

// Base of every tag that carries a block of data bytes.
class TSWFDataObject : public TSWFObject {
public:
    // Writes the data part in place of the data stream (files copied in at save time).
    std::function<void(TSWFDataObject*, TBitsEngine&)> OnDataWrite;

    // The data stream, created empty and owned on first use.
    TStream& Data();
    bool HasData() const { return FData != nullptr; }
    bool OwnsData() const { return FOwned != nullptr; }
    // A stream handed in is borrowed, never freed here.
    void SetData(TStream* Stream);
    int32_t DataSize() const { return FDataSize; }
    void SetDataSize(int32_t Size);
    // Appends bytes to an owned data stream and counts them.
    void AppendData(const uint8_t* Bytes, size_t Count);

    void Assign(const TBasedSWFObject& Source) override;
    void CopyFrom(const TBasedSWFObject& Source) override;

protected:
    // Writes DataSize bytes from the start of the data, or lets OnDataWrite do it.
    void WriteData(TBitsEngine& BE);
    // Reads Count bytes into an owned data stream.
    void ReadData(TBitsEngine& BE, int64_t Count);

private:
    std::unique_ptr<TStream> FOwned;
    TStream* FData = nullptr;
    int32_t FDataSize = 0;
};
