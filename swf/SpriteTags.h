#pragma once
#include <string>
#include <vector>

#include "swf/DataObject.h"

class TSWFDefineSprite : public TSWFObject {
public:
    TSWFDefineSprite() { TagID = 39; }
    uint16_t SpriteID = 0;
    uint16_t FrameCount = 0;
    TSWFObjectList ControlTags;     // tags, and movie objects when filled by the movie layer
    bool ParseActions = false;      // reading only
    uint8_t ClipActionVersion = 5;  // reading only
    int ReadDepth = 0;              // nesting level while reading
    int64_t ReadBaseOffset = 0;     // file offset of the body while reading

    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 3; }
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override;
};

// Keeps the body of a tag code without a class of its own.
class TSWFByteCodeTag : public TSWFDataObject {
public:
    static constexpr uint16_t kOwnCode = 240;
    TSWFByteCodeTag() { TagID = kOwnCode; }
    uint16_t TagIDFrom = 0;  // the stored code
    std::string Text;        // name of the tag

    void Assign(const TBasedSWFObject& Source) override;
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteToStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override { WriteData(BE); }
};

class TSWFDefineBinaryData : public TSWFDataObject {
public:
    TSWFDefineBinaryData() { TagID = 87; }
    uint16_t CharacterID = 0;
    void Assign(const TBasedSWFObject& Source) override;
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override;
};

class TSWFDefineSceneAndFrameLabelData : public TSWFObject {
public:
    TSWFDefineSceneAndFrameLabelData() { TagID = 86; }
    struct TEntry {
        uint32_t Number = 0;  // frame offset of a scene, frame number of a label
        std::string Name;
    };
    std::vector<TEntry> Scenes;
    std::vector<TEntry> FrameLabels;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 9; }
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override;
};
