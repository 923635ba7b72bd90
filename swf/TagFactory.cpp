/*
 * Turns a SWF byte stream into tag objects. ReadTagList calls ReadTag until the data or the tag
 * list ends. ReadTag decodes the header, copies the body into a stream of its own, has
 * CreateTagByCode make the object, passes on the settings through PrepareForRead and then lets the
 * object parse itself. Read errors leave here with the tag's code, name and file offset from
 * TagPlace in front, which is why offsets are carried along as BaseOffset plus stream position.
 */
#include "swf/TagFactory.h"

#include <cstdio>

#include "swf/ControlTags.h"
#include "swf/DisplayListTags.h"
#include "swf/ActionRecords.h"
#include "swf/MediaTagFactory.h"
#include "swf/SpriteTags.h"

// The result is never null, and ReadTag relies on that. Codes with a case here win; other codes go
// to the media factory first and end as a raw tag when that has no class for them.
std::unique_ptr<TSWFObject> CreateTagByCode(uint16_t Code) {
    switch (Code) {
    // display list
    case 0:
        return std::make_unique<TSWFEnd>();
    case 1:
        return std::make_unique<TSWFShowFrame>();
    case 4:
        return std::make_unique<TSWFPlaceObject>();
    case 5:
        return std::make_unique<TSWFRemoveObject>();
    case 26:
        return std::make_unique<TSWFPlaceObject2>();
    case 70:
        return std::make_unique<TSWFPlaceObject3>();
    case 28:
        return std::make_unique<TSWFRemoveObject2>();
    // control tags
    case 9:
        return std::make_unique<TSWFSetBackgroundColor>();
    case 24:
        return std::make_unique<TSWFProtect>();
    case 41:
        return std::make_unique<TSWFProductInfo>();
    case 43:
        return std::make_unique<TSWFFrameLabel>();
    case 56:
        return std::make_unique<TSWFExportAssets>();
    case 57:
        return std::make_unique<TSWFImportAssets>();
    case 58:
        return std::make_unique<TSWFEnableDebugger>();
    case 64:
        return std::make_unique<TSWFEnableDebugger2>();
    case 65:
        return std::make_unique<TSWFScriptLimits>();
    case 66:
        return std::make_unique<TSWFSetTabIndex>();
    case 69:
        return std::make_unique<TSWFFileAttributes>();
    case 71:
        return std::make_unique<TSWFImportAssets2>();
    case 76:
        return std::make_unique<TSWFSymbolClass>();
    case 77:
        return std::make_unique<TSWFMetadata>();
    case 78:
        return std::make_unique<TSWFDefineScalingGrid>();
    // actions
    case 12:
        return std::make_unique<TSWFDoAction>();
    case 59:
        return std::make_unique<TSWFDoInitAction>();
    // sprite and data tags
    case 39:
        return std::make_unique<TSWFDefineSprite>();
    case 86:
        return std::make_unique<TSWFDefineSceneAndFrameLabelData>();
    case 87:
        return std::make_unique<TSWFDefineBinaryData>();

    // Shapes, morph shapes, buttons, fonts, texts, bitmaps, sounds, video and DoABC
    // register here beside their classes:
    // 2 6 7 8 10 11 13 14 15 17 18 19 20 21 22 23 32 33 34 35 36 37 45 46 48 60 61 62 73 74 75 82 83 84 88 89
    default:
        if (auto media = CreateMediaTagByCode(Code)) return media;
        break;
    }
    // One class stands for many codes here, so the object has to remember its own in TagIDFrom.
    auto raw = std::make_unique<TSWFByteCodeTag>();
    raw->TagIDFrom = Code;
    raw->Text = "Uniknow tag";
    return raw;
}

// Kept apart from the factory, so that an error can name a tag without creating it. A code added
// to the factory but not here would be reported under the default name.
std::string TagName(uint16_t Code) {
    switch (Code) {
    case 0:
        return "End";
    case 1:
        return "ShowFrame";
    case 2:
        return "DefineShape";
    case 4:
        return "PlaceObject";
    case 5:
        return "RemoveObject";
    case 6:
        return "DefineBits";
    case 7:
        return "DefineButton";
    case 8:
        return "JPEGTables";
    case 9:
        return "SetBackgroundColor";
    case 10:
        return "DefineFont";
    case 11:
        return "DefineText";
    case 12:
        return "DoAction";
    case 13:
        return "DefineFontInfo";
    case 14:
        return "DefineSound";
    case 15:
        return "StartSound";
    case 17:
        return "DefineButtonSound";
    case 18:
        return "SoundStreamHead";
    case 19:
        return "SoundStreamBlock";
    case 20:
        return "DefineBitsLossless";
    case 21:
        return "DefineBitsJPEG2";
    case 22:
        return "DefineShape2";
    case 23:
        return "DefineButtonCxform";
    case 24:
        return "Protect";
    case 26:
        return "PlaceObject2";
    case 28:
        return "RemoveObject2";
    case 32:
        return "DefineShape3";
    case 33:
        return "DefineText2";
    case 34:
        return "DefineButton2";
    case 35:
        return "DefineBitsJPEG3";
    case 36:
        return "DefineBitsLossless2";
    case 37:
        return "DefineEditText";
    case 39:
        return "DefineSprite";
    case 41:
        return "ProductInfo";
    case 43:
        return "FrameLabel";
    case 45:
        return "SoundStreamHead2";
    case 46:
        return "DefineMorphShape";
    case 48:
        return "DefineFont2";
    case 56:
        return "ExportAssets";
    case 57:
        return "ImportAssets";
    case 58:
        return "EnableDebugger";
    case 59:
        return "DoInitAction";
    case 60:
        return "DefineVideoStream";
    case 61:
        return "VideoFrame";
    case 62:
        return "DefineFontInfo2";
    case 64:
        return "EnableDebugger2";
    case 65:
        return "ScriptLimits";
    case 66:
        return "SetTabIndex";
    case 69:
        return "FileAttributes";
    case 70:
        return "PlaceObject3";
    case 71:
        return "ImportAssets2";
    case 73:
        return "DefineFontAlignZones";
    case 74:
        return "CSMTextSettings";
    case 75:
        return "DefineFont3";
    case 76:
        return "SymbolClass";
    case 77:
        return "Metadata";
    case 78:
        return "DefineScalingGrid";
    case 82:
        return "DoABC";
    case 83:
        return "DefineShape4";
    case 84:
        return "DefineMorphShape2";
    case 86:
        return "DefineSceneAndFrameLabelData";
    case 87:
        return "DefineBinaryData";
    case 88:
        return "DefineFontName";
    case 89:
        return "StartSound2";
    default:
        return "Uniknow tag";
    }
}

// Hands the reading settings to the tags that take them.
static void PrepareForRead(TSWFObject& Tag, const TSWFReadSettings& S, int64_t BodyOffset) {
    // These settings steer how a body is parsed, so they must be in place before ReadFromStream
    // runs. The casts also match classes derived from the named ones.
    if (auto* doAction = dynamic_cast<TSWFDoAction*>(&Tag)) doAction->ParseActions = S.ParseActions;
    if (auto* place = dynamic_cast<TSWFPlaceObject2*>(&Tag)) {
        place->ClipActionVersion = S.ClipActionVersion;
        place->ParseActions = S.ParseActions;
    }
    // A sprite holds tags itself, so it also gets the nesting depth, passed on unchanged, and the
    // file offset at which its body starts.
    if (auto* sprite = dynamic_cast<TSWFDefineSprite*>(&Tag)) {
        sprite->ParseActions = S.ParseActions;
        sprite->ClipActionVersion = S.ClipActionVersion;
        sprite->ReadDepth = S.Depth;
        sprite->ReadBaseOffset = BodyOffset;
    }
}

// The code is padded to at least two hex digits, 12 giving 0x0C, and the offset is decimal. The
// longest 16-bit code, 0xFFFF, needs seven bytes with its terminator, so the buffer suffices.
std::string TagPlace(uint16_t Code, int64_t Offset) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%02X", Code);
    return "Tag " + std::string(code) + " (" + TagName(Code) + ") at offset " + std::to_string(Offset);
}

std::unique_ptr<TSWFObject> ReadTag(TBitsEngine& BE, const TSWFReadSettings& Settings) {
    TStream& in = *BE.BitsStream;
    // Null means a clean end, with nothing left. A single stray byte is not an end and raises
    // below.
    if (in.Remaining() <= 0) return nullptr;
    // A header starts on a byte boundary, so bits pending from an earlier read must not run into
    // it.
    BE.FlushLastByte(false);
    // Taken before the header is read, so that messages point at its first byte: base 100 and
    // position 20 give 120.
    const int64_t at = Settings.BaseOffset + in.Position();
    if (in.Remaining() < 2)
        throw ESWFTagError("Tag header at offset " + std::to_string(at) + " runs past the end of the data");
    // The upper ten bits are the code, the lower six the length. Bytes 06 03 make 0x0306: code 12,
    // six body bytes.
    uint16_t header = BE.ReadWord();
    uint16_t code = header >> 6;
    uint32_t len = header & 0x3F;
    // A length field of 63 is an escape: the real length follows in four bytes. It may also be a
    // small one.
    if (len == 0x3F) {
        if (in.Remaining() < 4) throw ESWFTagError(TagPlace(code, at) + ": its length runs past the end of the data");
        len = BE.ReadDWord();
    }
    // Compared as 64-bit, so a length above 2^31 stays positive. The check must come before
    // SetSize, or a corrupt length could ask for up to 4 GB.
    if (static_cast<int64_t>(len) > in.Remaining())
        throw ESWFTagError(TagPlace(code, at) + " runs past the end of the data");
    const int64_t bodyAt = Settings.BaseOffset + in.Position();
    // With its own stream a tag can read until nothing remains without touching its neighbour. The
    // outer stream already stands at the next header, however much of the body the tag consumes.
    TMemoryStream body;
    body.SetSize(len);
    in.ReadBuffer(body.Bytes().data(), len);
    auto tag = CreateTagByCode(code);
    tag->BodySize = len;
    PrepareForRead(*tag, Settings, bodyAt);
    TBitsEngine inner(&body);
    // ESWFTagError derives from ESWFError, so its handler has to come first; otherwise an error
    // from a nested tag would get the place of each enclosing tag put in front of it.
    try {
        tag->ReadFromStream(inner);
    } catch (const ESWFTagError&) {
        throw;  // a tag inside this one names itself
    } catch (const ESWFError& e) {
        throw ESWFTagError(TagPlace(code, at) + ": " + e.what());
    }
    return tag;
}

// Tags are appended to what List already holds, the End tag included. If a tag raises, those read
// before it stay in the list.
void ReadTagList(TBitsEngine& BE, TSWFObjectList& List, const TSWFReadSettings& Settings) {
    while (auto tag = ReadTag(BE, Settings)) {
        // Looked up before the move, which leaves the pointer empty.
        bool end = tag->TagID == 0;
        List.push_back(std::move(tag));
        if (end) break;
    }
}
