/*
 * Declares the sound tags as plain field holders whose constructors set the tag code. They inherit
 * copying, reading and writing as virtual methods, and MinVersion derives the lowest player
 * version from the codes currently held, so its answer can change after a read or an edit. The
 * tags that carry sound bytes build on TSWFDataObject, the others on TSWFObject.
 */
#pragma once
// DefineSound, StartSound(2), SoundStreamHead(2) and SoundStreamBlock.
#include <cstdint>
#include <string>
#include <vector>

#include "swf/DataObject.h"

class TSWFDefineSound : public TSWFDataObject {
public:
    TSWFDefineSound() { TagID = 14; }
    uint16_t SoundId = 0;
    // A 4-bit field in the file, so only 0 to 15 can be stored; SoundRate has 2 bits, 0 to 3.
    uint8_t SoundFormat = 0;  // 0 raw, 1 ADPCM, 2 MP3, 3 raw LE, 6 Nellymoser
    uint8_t SoundRate = 0;    // 0 5.5, 1 11, 2 22, 3 44 kHz
    bool SoundSize = false;   // 16-bit
    bool SoundType = false;   // stereo
    uint32_t SampleCount = 0;
    int16_t SeekSamples = 0;  // MP3 only
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override;
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
};

// One envelope point, 8 bytes in the file: the position as 32 bits, then the left and right levels
// as 16 bits each.
struct TSWFSoundEnvelope {
    uint32_t Pos44 = 0;
    uint16_t LeftLevel = 0, RightLevel = 0;
};

class TSWFStartSound : public TSWFObject {
public:
    TSWFStartSound() { TagID = 15; }
    uint16_t SoundId = 0;
    // HasEnvelope has to be set by hand along with the points; filling Envelopes alone writes none
    // of them.
    bool SyncStop = false, SyncNoMultiple = false, HasEnvelope = false;
    bool HasLoops() const { return FHasLoops; }
    bool HasOutPoint() const { return FHasOutPoint; }
    bool HasInPoint() const { return FHasInPoint; }
    uint32_t InPoint() const { return FInPoint; }
    uint32_t OutPoint() const { return FOutPoint; }
    uint16_t LoopCount() const { return FLoopCount; }
    // The setters keep value and flag in step: zero means absent, and the field is then left out
    // of the file. Reading sets the flags directly, so a stored zero with its flag on is still
    // written back.
    void SetInPoint(uint32_t v) {
        FInPoint = v;
        FHasInPoint = v != 0;
    }
    void SetOutPoint(uint32_t v) {
        FOutPoint = v;
        FHasOutPoint = v != 0;
    }
    void SetLoopCount(uint16_t v) {
        FLoopCount = v;
        FHasLoops = v != 0;
    }
    std::vector<TSWFSoundEnvelope> Envelopes;
    void Assign(const TBasedSWFObject& Source) override;
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteSoundInfo(TBitsEngine& BE);
    void ReadSoundInfo(TBitsEngine& BE);

private:
    // Private so that outside code goes through the setters and cannot change a value without its
    // flag.
    bool FHasLoops = false, FHasOutPoint = false, FHasInPoint = false;
    uint32_t FInPoint = 0, FOutPoint = 0;
    uint16_t FLoopCount = 0;
};

class TSWFStartSound2 : public TSWFStartSound {
public:
    TSWFStartSound2() { TagID = 89; }
    std::string SoundClassName;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 9; }
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
};

class TSWFSoundStreamHead : public TSWFObject {
public:
    TSWFSoundStreamHead() { TagID = 18; }
    uint8_t PlaybackSoundRate = 0;
    bool PlaybackSoundSize = false, PlaybackSoundType = false;
    uint8_t StreamSoundCompression = 0, StreamSoundRate = 0;
    bool StreamSoundSize = false, StreamSoundType = false;
    uint16_t StreamSoundSampleCount = 0;
    int16_t LatencySeek = 0;
    void Assign(const TBasedSWFObject& Source) override;
    // MP3 is the one compression that raises the version here, from 1 to 4.
    int MinVersion() const override { return StreamSoundCompression == 2 ? 4 : 1; }
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
};

class TSWFSoundStreamHead2 : public TSWFSoundStreamHead {
public:
    TSWFSoundStreamHead2() { TagID = 45; }
    // The tag itself needs version 3; MP3 raises that to 4 and code 6 to 6.
    int MinVersion() const override { return StreamSoundCompression == 2 ? 4 : StreamSoundCompression == 6 ? 6 : 3; }
};

class TSWFSoundStreamBlock : public TSWFDataObject {
public:
    TSWFSoundStreamBlock() { TagID = 19; }
    uint8_t StreamSoundCompression = 0;  // not written; 2 adds the MP3 fields
    uint16_t SampleCount = 0;
    int16_t SeekSamples = 0;
    void Assign(const TBasedSWFObject& Source) override;
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
};
