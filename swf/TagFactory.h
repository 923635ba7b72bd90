#pragma once
#include <memory>
#include <string>

#include "swf/SWFObjects.h"

// A new, empty tag of the class for Code; a raw tag keeping the code for any other.
std::unique_ptr<TSWFObject> CreateTagByCode(uint16_t Code);
// Name of a tag code, "Uniknow tag" for codes without a class.
std::string TagName(uint16_t Code);

struct TSWFReadSettings {
    bool ParseActions = true;
    uint8_t ClipActionVersion = 5;
    int Depth = 0;  // sprite nesting
};

// Reads one tag (header and body). Answers nullptr at the end of the data.
std::unique_ptr<TSWFObject> ReadTag(TBitsEngine& BE, const TSWFReadSettings& Settings);
// Reads tags up to and including an End tag, or to the end of the data.
void ReadTagList(TBitsEngine& BE, TSWFObjectList& List, const TSWFReadSettings& Settings);
