/*
 * Turns bitmap tags into SWF tag bodies and back. The write methods emit the id and any header
 * fields, then the payload held by the data object base. The read methods take the same fields in
 * the same order and treat what remains in the stream as payload, so the stream must end where the
 * tag ends. JPEG tags share two helpers that add and remove marker bytes, and the JPEG3 tag
 * appends alpha data after a JPEG part of stored length.
 */
#include "swf/BitmapTags.h"

void TSWFImageTag::Assign(const TBasedSWFObject& Source) {
    TSWFDataObject::Assign(Source);
    if (auto* s = dynamic_cast<const TSWFImageTag*>(&Source)) CharacterId = s->CharacterId;
}

void TSWFDefineBits::WriteJPEGData(TBitsEngine& BE) {
    if (OnDataWrite) {
        OnDataWrite(this, BE);
        return;
    }
    // head stays zero when fewer than two bytes are held, so short or empty data takes the branch
    // that wraps it in both markers.
    uint8_t head[2] = {0, 0};
    if (DataSize() >= 2) {
        Data().SetPosition(0);
        Data().Read(head, 2);
    }
    static const uint8_t soi[2] = {0xFF, 0xD8}, eoi[2] = {0xFF, 0xD9}, pre[4] = {0xFF, 0xD9, 0xFF, 0xD8};
    if (head[0] == 0xFF && head[1] == 0xD8) {
        BE.WriteBytes(pre, 4);
        WriteData(BE);
    } else {
        BE.WriteBytes(soi, 2);
        WriteData(BE);
        BE.WriteBytes(eoi, 2);
    }
}

void TSWFDefineBits::ReadJPEGData(TBitsEngine& BE, int64_t size) {
    // With fewer than two bytes there is no marker to test; a negative size is read as zero.
    if (size < 2) {
        ReadData(BE, std::max<int64_t>(size, 0));
        return;
    }
    int64_t start = BE.BitsStream->Position();
    uint8_t a = BE.ReadByte(), b = BE.ReadByte();
    if (a == 0xFF && b == 0xD9 && size >= 4) {  // FF D9 FF D8, then the file with its own FF D8
        BE.ReadWord();
        ReadData(BE, size - 4);
        return;
    }
    if (a == 0xFF && b == 0xD8 && size >= 4) {  // FF D8, data, FF D9
        // Only the bytes between the markers are kept, so size 10 stores 6; WriteJPEGData normally
        // sees no leading FF D8 in them and puts both markers back.
        ReadData(BE, size - 4);
        BE.ReadWord();
        return;
    }
    // No known marker was found, so go back and let the two bytes just tested become part of the
    // data.
    BE.BitsStream->SetPosition(start);
    ReadData(BE, size);
}

void TSWFDefineBits::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(CharacterId);
    WriteJPEGData(BE);
}

void TSWFDefineBits::ReadFromStream(TBitsEngine& BE) {
    CharacterId = BE.ReadWord();
    ReadJPEGData(BE, BE.BitsStream->Remaining());
}

TStream& TSWFDefineBitsJPEG3::AlphaData() {
    // Bytes put into this stream do not change FAlphaSize, which is how much WriteTagBody copies,
    // so set the size too.
    if (!FAlpha) {
        FOwnAlpha = std::make_unique<TMemoryStream>();
        FAlpha = FOwnAlpha.get();
    }
    return *FAlpha;
}

void TSWFDefineBitsJPEG3::SetAlphaData(TStream* stream) {
    FOwnAlpha.reset();
    FAlpha = stream;
    FAlphaSize = stream ? int32_t(stream->Size()) : 0;
}

void TSWFDefineBitsJPEG3::SetAlphaDataSize(int32_t n) {
    FAlphaSize = n;
    if (auto* m = dynamic_cast<TMemoryStream*>(&AlphaData())) m->SetSize(n);
}

void TSWFDefineBitsJPEG3::Assign(const TBasedSWFObject& Source) {
    TSWFDefineBitsJPEG2::Assign(Source);
    if (auto* s = dynamic_cast<const TSWFDefineBitsJPEG3*>(&Source)) {
        if (s->OnAlphaDataWrite) {
            OnAlphaDataWrite = s->OnAlphaDataWrite;
        } else {
            // Shares the source's stream instead of copying it, so that stream must outlive its
            // use here; CopyFrom makes a private copy of a memory stream.
            FOwnAlpha.reset();
            FAlpha = s->FAlpha;
            FAlphaSize = s->FAlphaSize;
        }
    }
}

void TSWFDefineBitsJPEG3::CopyFrom(const TBasedSWFObject& Source) {
    TSWFDefineBitsJPEG2::CopyFrom(Source);
    auto* s = dynamic_cast<const TSWFDefineBitsJPEG3*>(&Source);
    if (!s) return;
    if (auto* m = dynamic_cast<const TMemoryStream*>(s->FAlpha); m && s->FAlphaSize >= 1) {
        auto copy = std::make_unique<TMemoryStream>(m->Bytes());
        FAlpha = copy.get();
        FOwnAlpha = std::move(copy);
        FAlphaSize = s->FAlphaSize;
    }
}

void TSWFDefineBitsJPEG3::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(CharacterId);
    TStream& out = *BE.BitsStream;
    int64_t at = out.Position();
    // Placeholder for the JPEG length, patched once it is known: with at = 2 and end = 106 the
    // stored value is 100, since the 4 bytes of the field are not counted.
    BE.WriteDWord(0);
    WriteJPEGData(BE);
    BE.FlushLastByte();
    int64_t end = out.Position();
    out.SetPosition(at);
    BE.WriteDWord(uint32_t(end - at - 4));
    out.SetPosition(end);
    if (OnAlphaDataWrite) {
        OnAlphaDataWrite(this, BE);
    } else if (FAlpha && FAlphaSize >= 1) {
        FAlpha->SetPosition(0);
        out.CopyFrom(*FAlpha, FAlphaSize);
    }
}

void TSWFDefineBitsJPEG3::ReadFromStream(TBitsEngine& BE) {
    CharacterId = BE.ReadWord();
    int64_t offset = BE.ReadDWord();
    if (offset > BE.BitsStream->Remaining()) throw ESWFError("Alpha data offset past the end of the tag");
    ReadJPEGData(BE, offset);
    int64_t rest = BE.BitsStream->Remaining();
    auto m = std::make_unique<TMemoryStream>();
    m->SetSize(rest);
    if (rest > 0) BE.BitsStream->ReadBuffer(m->Bytes().data(), size_t(rest));
    FAlpha = m.get();
    FOwnAlpha = std::move(m);
    FAlphaSize = int32_t(rest);
}

void TSWFDefineBitsLossless::Assign(const TBasedSWFObject& Source) {
    TSWFImageTag::Assign(Source);
    if (auto* s = dynamic_cast<const TSWFDefineBitsLossless*>(&Source)) {
        BitmapFormat = s->BitmapFormat;
        BitmapWidth = s->BitmapWidth;
        BitmapHeight = s->BitmapHeight;
        BitmapColorTableSize = s->BitmapColorTableSize;
    }
}

void TSWFDefineBitsLossless::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(CharacterId);
    BE.WriteByte(BitmapFormat);
    BE.WriteWord(BitmapWidth);
    BE.WriteWord(BitmapHeight);
    // The table size byte exists only for format 3; the reader tests the same condition, or the
    // data after it would shift by one byte.
    if (BitmapFormat == 3) BE.WriteByte(BitmapColorTableSize);
    WriteData(BE);
}

void TSWFDefineBitsLossless::ReadFromStream(TBitsEngine& BE) {
    CharacterId = BE.ReadWord();
    BitmapFormat = BE.ReadByte();
    BitmapWidth = BE.ReadWord();
    BitmapHeight = BE.ReadWord();
    if (BitmapFormat == 3) BitmapColorTableSize = BE.ReadByte();
    ReadData(BE, BE.BitsStream->Remaining());
}
