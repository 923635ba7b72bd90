/*
 * Manages the data block of a tag, held either in a stream of its own or in a borrowed one. FData
 * points at the stream in use, while FOwned is set only when the object must free it.
 */
#include "swf/DataObject.h"

#include "swf/ControlTags.h"

TStream& TSWFDataObject::Data() {
    if (!FData) {
        FOwned = std::make_unique<TMemoryStream>();
        FData = FOwned.get();
    }
    return *FData;
}

void TSWFDataObject::SetData(TStream* Stream) {
    // Frees the owned stream first, so Stream must not be that one. The size is left for the
    // caller to set.
    FOwned.reset();
    FData = Stream;
}

void TSWFDataObject::SetDataSize(int32_t Size) {
    FDataSize = Size;
    if (auto* m = dynamic_cast<TMemoryStream*>(&Data())) m->SetSize(Size);
}

void TSWFDataObject::AppendData(const uint8_t* Bytes, size_t Count) {
    TStream& d = Data();
    d.SetPosition(d.Size());
    d.Write(Bytes, Count);
    FDataSize = static_cast<int32_t>(d.Size());
}

void TSWFDataObject::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto& s = SourceAs<TSWFDataObject>(Source);
    if (s.OnDataWrite) {
        OnDataWrite = s.OnDataWrite;
    } else {
        // Shares the source's stream, which must outlive this object; CopyFrom duplicates memory
        // streams instead.
        SetData(s.FData);
        FDataSize = s.FDataSize;
    }
}

void TSWFDataObject::CopyFrom(const TBasedSWFObject& Source) {
    Assign(Source);
    auto& s = SourceAs<TSWFDataObject>(Source);
    if (auto* m = dynamic_cast<const TMemoryStream*>(s.FData); m && s.FDataSize >= 1) {
        auto copy = std::make_unique<TMemoryStream>(m->Bytes());
        FData = copy.get();
        FOwned = std::move(copy);
    }
}

void TSWFDataObject::WriteData(TBitsEngine& BE) {
    if (OnDataWrite) {
        OnDataWrite(this, BE);
        return;
    }
    if (FDataSize < 1 || !FData) return;
    // Completes a partly filled byte so that the block starts on a byte boundary.
    BE.FlushLastByte();
    FData->SetPosition(0);
    BE.BitsStream->CopyFrom(*FData, FDataSize);
}

void TSWFDataObject::ReadData(TBitsEngine& BE, int64_t Count) {
    // Checked before allocating, so a bad length leaves the old data in place.
    if (Count < 0 || Count > BE.BitsStream->Remaining()) throw ESWFError("Unexpected end of data");
    auto m = std::make_unique<TMemoryStream>();
    m->SetSize(Count);
    BE.BitsStream->ReadBuffer(m->Bytes().data(), static_cast<size_t>(Count));
    FData = m.get();
    FOwned = std::move(m);
    FDataSize = static_cast<int32_t>(Count);
}
