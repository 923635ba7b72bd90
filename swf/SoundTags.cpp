/*
 * Copies, reads and writes the bodies of the SWF sound tags. Each ReadFromStream takes its fields
 * in the order and bit widths that the matching WriteTagBody uses, so a change to one needs the
 * same change in the other. Flags and codes read first decide which later fields exist;
 * compression code 2 adds MP3 fields in three of the tags. StartSound and StartSound2 differ in
 * how they name the sound and share one pair of methods for the rest.
 */
#include "swf/SoundTags.h"

void TSWFDefineSound::Assign(const TBasedSWFObject& Source) {
    TSWFDataObject::Assign(Source);
    // With a source of another class the cast gives null: only the base part is taken and the
    // sound fields here keep their values.
    if (auto* s = dynamic_cast<const TSWFDefineSound*>(&Source)) {
        SoundId = s->SoundId;
        SoundFormat = s->SoundFormat;
        SoundRate = s->SoundRate;
        SoundSize = s->SoundSize;
        SoundType = s->SoundType;
        SampleCount = s->SampleCount;
        SeekSamples = s->SeekSamples;
    }
}

int TSWFDefineSound::MinVersion() const {
    if (SoundFormat == 2 || SoundFormat == 3) return 4;
    return SoundFormat == 6 ? 6 : 1;
}

void TSWFDefineSound::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(SoundId);
    // These four fields fill exactly one byte (4 + 2 + 1 + 1 bits), so the sample count starts on
    // a byte boundary. MP3 at 44 kHz, 16-bit stereo, gives 0010 11 1 1, or 0x2F.
    BE.WriteBits(SoundFormat, 4);
    BE.WriteBits(SoundRate, 2);
    BE.WriteBit(SoundSize);
    BE.WriteBit(SoundType);
    BE.WriteDWord(SampleCount);
    if (SoundFormat == 2) BE.WriteWord(uint16_t(SeekSamples));
    WriteData(BE);
}

void TSWFDefineSound::ReadFromStream(TBitsEngine& BE) {
    SoundId = BE.ReadWord();
    SoundFormat = uint8_t(BE.GetBits(4));
    SoundRate = uint8_t(BE.GetBits(2));
    SoundSize = BE.GetBits(1);
    SoundType = BE.GetBits(1);
    SampleCount = BE.ReadDWord();
    if (SoundFormat == 2) SeekSamples = int16_t(BE.ReadWord());
    // The sound data has no length field; it is whatever the body has left, so the stream must end
    // where the tag ends.
    ReadData(BE, BE.BitsStream->Remaining());
}

void TSWFStartSound::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    if (auto* s = dynamic_cast<const TSWFStartSound*>(&Source)) {
        SoundId = s->SoundId;
        SyncStop = s->SyncStop;
        SyncNoMultiple = s->SyncNoMultiple;
        HasEnvelope = s->HasEnvelope;
        FHasLoops = s->FHasLoops;
        FHasOutPoint = s->FHasOutPoint;
        FHasInPoint = s->FHasInPoint;
        FInPoint = s->FInPoint;
        FOutPoint = s->FOutPoint;
        FLoopCount = s->FLoopCount;
        Envelopes = s->Envelopes;
    }
}

void TSWFStartSound::WriteSoundInfo(TBitsEngine& BE) {
    // A set flag without points is cleared in the object itself, so the flag bit written below
    // agrees with what follows. Points with the flag off are not written.
    HasEnvelope = HasEnvelope && !Envelopes.empty();
    BE.WriteBits(0, 2);
    BE.WriteBit(SyncStop);
    BE.WriteBit(SyncNoMultiple);
    BE.WriteBit(HasEnvelope);
    BE.WriteBit(FHasLoops);
    BE.WriteBit(FHasOutPoint);
    BE.WriteBit(FHasInPoint);
    // Optional fields follow in the reverse order of their flags. In point 100 with 3 loops and
    // nothing else gives the flags 000101, then four bytes for 100 and two for 3.
    if (FHasInPoint) BE.WriteDWord(FInPoint);
    if (FHasOutPoint) BE.WriteDWord(FOutPoint);
    if (FHasLoops) BE.WriteWord(FLoopCount);
    if (HasEnvelope) {  // the count only with envelope points, as the format has it
        BE.WriteByte(uint8_t(Envelopes.size()));
        for (auto& e : Envelopes) {
            BE.WriteDWord(e.Pos44);
            BE.WriteWord(e.LeftLevel);
            BE.WriteWord(e.RightLevel);
        }
    }
}

void TSWFStartSound::ReadSoundInfo(TBitsEngine& BE) {
    BE.GetBits(2);
    SyncStop = BE.GetBits(1);
    SyncNoMultiple = BE.GetBits(1);
    HasEnvelope = BE.GetBits(1);
    FHasLoops = BE.GetBits(1);
    FHasOutPoint = BE.GetBits(1);
    FHasInPoint = BE.GetBits(1);
    // A field whose flag is off is not touched, so after a second read into the same object its
    // old number may remain; the flag tells whether it counts.
    if (FHasInPoint) FInPoint = BE.ReadDWord();
    if (FHasOutPoint) FOutPoint = BE.ReadDWord();
    if (FHasLoops) FLoopCount = BE.ReadWord();
    // Cleared before the flag is tested, so that points of an earlier read do not survive a body
    // without an envelope.
    Envelopes.clear();
    if (HasEnvelope) {
        int n = BE.ReadByte();
        for (int i = 0; i < n; ++i) {
            TSWFSoundEnvelope e;
            e.Pos44 = BE.ReadDWord();
            e.LeftLevel = BE.ReadWord();
            e.RightLevel = BE.ReadWord();
            Envelopes.push_back(e);
        }
    }
}

void TSWFStartSound::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(SoundId);
    WriteSoundInfo(BE);
}

void TSWFStartSound::ReadFromStream(TBitsEngine& BE) {
    SoundId = BE.ReadWord();
    ReadSoundInfo(BE);
}

void TSWFStartSound2::Assign(const TBasedSWFObject& Source) {
    TSWFStartSound::Assign(Source);
    if (auto* s = dynamic_cast<const TSWFStartSound2*>(&Source)) SoundClassName = s->SoundClassName;
}

void TSWFStartSound2::WriteTagBody(TBitsEngine& BE) {
    // The class name stands where StartSound has its id; SoundId is neither written nor read here.
    BE.WriteString(SoundClassName);
    WriteSoundInfo(BE);
}

void TSWFStartSound2::ReadFromStream(TBitsEngine& BE) {
    SoundClassName = BE.ReadString();
    ReadSoundInfo(BE);
}

void TSWFSoundStreamHead::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    if (auto* s = dynamic_cast<const TSWFSoundStreamHead*>(&Source)) {
        // The whole-object copy would also take the source's tag code. Keeping the own one lets a
        // SoundStreamHead2 filled from a SoundStreamHead stay tag 45.
        uint16_t id = TagID;
        *this = *s;
        TagID = id;
    }
}

void TSWFSoundStreamHead::WriteTagBody(TBitsEngine& BE) {
    BE.WriteBits(0, 4);
    BE.WriteBits(PlaybackSoundRate, 2);
    BE.WriteBit(PlaybackSoundSize);
    BE.WriteBit(PlaybackSoundType);
    BE.WriteBits(StreamSoundCompression, 4);
    BE.WriteBits(StreamSoundRate, 2);
    BE.WriteBit(StreamSoundSize);
    BE.WriteBit(StreamSoundType);
    BE.WriteWord(StreamSoundSampleCount);
    if (StreamSoundCompression == 2) BE.WriteWord(uint16_t(LatencySeek));
}

void TSWFSoundStreamHead::ReadFromStream(TBitsEngine& BE) {
    BE.GetBits(4);
    PlaybackSoundRate = uint8_t(BE.GetBits(2));
    PlaybackSoundSize = BE.GetBits(1);
    PlaybackSoundType = BE.GetBits(1);
    StreamSoundCompression = uint8_t(BE.GetBits(4));
    StreamSoundRate = uint8_t(BE.GetBits(2));
    StreamSoundSize = BE.GetBits(1);
    StreamSoundType = BE.GetBits(1);
    StreamSoundSampleCount = BE.ReadWord();
    // The fixed fields take 4 bytes (1 + 1 + 2), so a longer body is what shows that the latency
    // word is there. BodySize must be set before this call.
    if (StreamSoundCompression == 2 && BodySize > 4) LatencySeek = int16_t(BE.ReadWord());
}

void TSWFSoundStreamBlock::Assign(const TBasedSWFObject& Source) {
    TSWFDataObject::Assign(Source);
    if (auto* s = dynamic_cast<const TSWFSoundStreamBlock*>(&Source)) {
        StreamSoundCompression = s->StreamSoundCompression;
        SampleCount = s->SampleCount;
        SeekSamples = s->SeekSamples;
    }
}

void TSWFSoundStreamBlock::WriteTagBody(TBitsEngine& BE) {
    if (StreamSoundCompression == 2) {
        BE.WriteWord(SampleCount);
        BE.WriteWord(uint16_t(SeekSamples));
    }
    WriteData(BE);
}

void TSWFSoundStreamBlock::ReadFromStream(TBitsEngine& BE) {
    // The block does not store its compression, so the caller has to set it before reading.
    // Otherwise the four MP3 bytes would end up at the front of the sound data.
    if (StreamSoundCompression == 2) {
        SampleCount = BE.ReadWord();
        SeekSamples = int16_t(BE.ReadWord());
    }
    ReadData(BE, BE.BitsStream->Remaining());
}
