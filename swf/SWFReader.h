#pragma once
#include <string>
#include <vector>

#include "swf/SWFObjects.h"
#include "swf/TagFactory.h"

// Reads a whole movie file: header and tags. Malformed input raises ESWFError with a clear text.
class TSWFReader {
public:
    std::string Signature;
    uint8_t Version = 0;
    uint32_t FileLength = 0;
    TSWFRectRec FrameRect;
    uint16_t FrameRate = 0;  // 8.8
    uint16_t FrameCount = 0;
    TSWFObjectList Tags;
    bool ParseActions = true;

    void LoadFromStream(TStream& Source);
    void LoadFromFile(const std::string& FileName);
};

// Character id a defining tag defines, -1 for other tags.
int DefinedCharacter(TSWFObject& Tag);
// Character ids a tag uses (placements, sprite contents, exports, init actions).
std::vector<uint16_t> UsedCharacters(TSWFObject& Tag);
// One line per character used before its definition; empty when all is in order.
std::vector<std::string> CheckDefinitionOrder(TSWFObjectList& Tags);
