#pragma once
#include "swf/ControlTags.h"

class TSWFShowFrame : public TSWFObject {
public:
    TSWFShowFrame() { TagID = 1; }
};

class TSWFRemoveObject : public TSWFObject {
public:
    TSWFRemoveObject() { TagID = 5; }
    uint16_t CharacterID = 0, Depth = 0;
    void Assign(const TBasedSWFObject& Source) override;
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override;
};

class TSWFRemoveObject2 : public TSWFObject {
public:
    TSWFRemoveObject2() { TagID = 28; }
    uint16_t Depth = 0;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 3; }
    void ReadFromStream(TBitsEngine& BE) override { Depth = BE.ReadWord(); }
    void WriteTagBody(TBitsEngine& BE) override { BE.WriteWord(Depth); }
};
