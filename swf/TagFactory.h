#pragma once
#include <memory>
#include <string>

#include "swf/SWFObjects.h"

// A new, empty tag of the class for Code; a raw tag keeping the code for any other.
std::unique_ptr<TSWFObject> CreateTagByCode(uint16_t Code);
// Name of a tag code, "Uniknow tag" for codes without a class.
std::string TagName(uint16_t Code);

// A tag that cannot be read; the text names the tag (code, name) and its offset in the file.
class ESWFTagError : public ESWFError {
public:
    using ESWFError::ESWFError;
};

// "Tag 0x0C (DoAction) at offset 1234"
std::string TagPlace(uint16_t Code, int64_t Offset);

struct TSWFReadSettings {
    int64_t BaseOffset = 0;  // file offset of the start of the stream the tags are read from
    bool ParseActions = true;
    uint8_t ClipActionVersion = 5;
    int Depth = 0;  // sprite nesting
};

// Reads one tag (header and body). Answers nullptr at the end of the data.
std::unique_ptr<TSWFObject> ReadTag(TBitsEngine& BE, const TSWFReadSettings& Settings);
// Reads tags up to and including an End tag, or to the end of the data.
void ReadTagList(TBitsEngine& BE, TSWFObjectList& List, const TSWFReadSettings& Settings);
