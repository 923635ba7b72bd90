#pragma once
#include "TagVectors.h"

// Rows of the tag-vector table for shapes, buttons, fonts, texts, bitmaps, sounds, video and DoABC.
std::vector<TTagVector> ShapeTagVectors();
std::vector<TTagVector> SoundTagVectors();
std::vector<TTagVector> BitmapTagVectors();
std::vector<TTagVector> FontTagVectors();
std::vector<TTagVector> MorphVideoTagVectors();
std::vector<TTagVector> ABCTagVectors();
std::vector<TTagVector> MediaTagVectors();  // every group above

// Bytes a record writes with its own WriteToStream, flushed.
template <class R>
TBytes RecordBytes(R& Rec) {
    TMemoryStream ms;
    TBitsEngine be(&ms);
    Rec.WriteToStream(be);
    be.FlushLastByte();
    return ms.Bytes();
}
