#pragma once
// DefineVideoStream, VideoFrame and the access layer over FLV data.
#include <cstdint>
#include <memory>
#include <vector>

#include "swf/DataObject.h"

class TSWFDefineVideoStream : public TSWFObject {
public:
    TSWFDefineVideoStream() { TagID = 60; }
    uint16_t CharacterId = 0, NumFrames = 0, Width = 0, Height = 0;
    uint8_t VideoFlagsDeblocking = 0;
    bool VideoFlagsSmoothing = false;
    uint8_t CodecID = 0;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return CodecID == 3 ? 7 : 6; }
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
};

class TSWFVideoFrame : public TSWFDataObject {
public:
    TSWFVideoFrame() { TagID = 61; }
    uint16_t StreamId = 0, FrameNum = 0;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 6; }
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
};

// The first byte of the audio tags and the first MP3 frame header of an FLV.
struct TSHeader {
    uint8_t Flags = 0;
    uint32_t MP3Header = 0;
    uint8_t SoundFormat() const { return Flags >> 4; }
    uint8_t SoundRate() const { return (Flags >> 2) & 3; }
    bool Is16Bit() const { return Flags & 2; }
    bool IsStereo() const { return Flags & 1; }
};

struct TFLVTagEntry {
    int64_t Position = 0;
    uint32_t Size = 0;
};

// What the video placement reads of an FLV: its frames, its audio tags and their sound header.
class TFLVData {
public:
    std::vector<uint8_t> File;  // the FLV bytes the entries point into
    std::vector<TFLVTagEntry> VideoFrames;
    std::unique_ptr<std::vector<TFLVTagEntry>> AudioTags;
    size_t FrameCount() const { return VideoFrames.size(); }
    size_t AudioCount() const { return AudioTags ? AudioTags->size() : 0; }
    const TFLVTagEntry& Frame(size_t i) const { return VideoFrames.at(i); }
    // The audio tag for a frame: the index wraps, so a shorter sound repeats.
    const TFLVTagEntry& Audio(size_t i) const { return AudioTags->at(i % AudioCount()); }
    TSHeader& SoundHeader() {
        if (!FHeader) FHeader = std::make_unique<TSHeader>();
        return *FHeader;
    }

private:
    std::unique_ptr<TSHeader> FHeader;
};
