/*
 * Reads, writes and copies sprites, which hold a tag list of their own, and three tags that carry
 * raw or simple data. A sprite hands its body to ReadTagList with settings one level deeper, and
 * writes by letting each held tag write itself. Tags kept as raw bytes carry a private code in
 * memory and show their stored code only during writing.
 */
#include "swf/SpriteTags.h"

#include "swf/ControlTags.h"
#include "swf/TagFactory.h"

void TSWFDefineSprite::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto& s = SourceAs<TSWFDefineSprite>(Source);
    SpriteID = s.SpriteID;
    FrameCount = s.FrameCount;
    ParseActions = s.ParseActions;
    ClipActionVersion = s.ClipActionVersion;
    for (auto& o : s.ControlTags) {
        auto* tag = dynamic_cast<const TSWFObject*>(o.get());
        if (!tag) continue;  // movie objects are not copied through the tag factory
        // A raw tag has the private code 240 in memory, so the copy is created from the code it
        // was stored under.
        auto copy = CreateTagByCode(
            tag->TagID == TSWFByteCodeTag::kOwnCode ? static_cast<const TSWFByteCodeTag*>(tag)->TagIDFrom : tag->TagID);
        copy->Assign(*tag);
        ControlTags.push_back(std::move(copy));
    }
}

void TSWFDefineSprite::ReadFromStream(TBitsEngine& BE) {
    // Levels 0 to 16 are accepted. The limit keeps a file of sprites within sprites from using up
    // the call stack.
    if (ReadDepth > 16) throw ESWFError("Sprites nested too deeply");
    SpriteID = BE.ReadWord();
    FrameCount = BE.ReadWord();
    TSWFReadSettings s;
    s.ParseActions = ParseActions;
    s.ClipActionVersion = ClipActionVersion;
    s.Depth = ReadDepth + 1;
    s.BaseOffset = ReadBaseOffset;
    ReadTagList(BE, ControlTags, s);
}

void TSWFDefineSprite::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(SpriteID);
    BE.WriteWord(FrameCount);
    for (auto& o : ControlTags) o->WriteToStream(BE);
    BE.FlushLastByte();
    bool endsWithEnd = false;
    // Level 0 is tested first because movie objects may also be in the list, and the static cast
    // holds only for plain tags.
    if (!ControlTags.empty() && ControlTags.back()->LibraryLevel() == 0)
        endsWithEnd = static_cast<TSWFObject*>(ControlTags.back().get())->TagID == 0;
    // A zero word is an End tag: code 0 with length 0. It is added only when the list does not
    // already finish with one, so a list read with its End tag does not gain a second.
    if (!endsWithEnd) BE.WriteWord(0);
}

void TSWFByteCodeTag::Assign(const TBasedSWFObject& Source) {
    TSWFDataObject::Assign(Source);
    auto& s = SourceAs<TSWFByteCodeTag>(Source);
    TagIDFrom = s.TagIDFrom;
    Text = s.Text;
}

void TSWFByteCodeTag::ReadFromStream(TBitsEngine& BE) { ReadData(BE, BE.BitsStream->Remaining()); }

void TSWFByteCodeTag::WriteToStream(TBitsEngine& BE) {
    // The base class must see the stored code while it writes the tag. The private code is put
    // back on both ways out, so an exception does not leave the object under a foreign code.
    TagID = TagIDFrom;
    try {
        TSWFObject::WriteToStream(BE);
    } catch (...) {
        TagID = kOwnCode;
        throw;
    }
    TagID = kOwnCode;
}

void TSWFDefineBinaryData::Assign(const TBasedSWFObject& Source) {
    TSWFDataObject::Assign(Source);
    CharacterID = SourceAs<TSWFDefineBinaryData>(Source).CharacterID;
}

void TSWFDefineBinaryData::ReadFromStream(TBitsEngine& BE) {
    CharacterID = BE.ReadWord();
    // Four reserved bytes, skipped here and written as zero.
    BE.ReadDWord();
    ReadData(BE, BE.BitsStream->Remaining());
}

void TSWFDefineBinaryData::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(CharacterID);
    BE.WriteDWord(0);
    WriteData(BE);
}

void TSWFDefineSceneAndFrameLabelData::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto& s = SourceAs<TSWFDefineSceneAndFrameLabelData>(Source);
    Scenes = s.Scenes;
    FrameLabels = s.FrameLabels;
}

void TSWFDefineSceneAndFrameLabelData::ReadFromStream(TBitsEngine& BE) {
    // Both lists have the same layout, a count and then number and name pairs, and the scenes must
    // come first.
    for (auto* list : {&Scenes, &FrameLabels}) {
        list->clear();
        uint32_t n = BE.ReadEncodedU32();
        for (uint32_t i = 0; i < n; ++i) {
            TEntry e;
            e.Number = BE.ReadEncodedU32();
            e.Name = BE.ReadString();
            list->push_back(std::move(e));
        }
    }
}

void TSWFDefineSceneAndFrameLabelData::WriteTagBody(TBitsEngine& BE) {
    for (auto* list : {&Scenes, &FrameLabels}) {
        BE.WriteEncodedU32(static_cast<uint32_t>(list->size()));
        for (auto& e : *list) {
            BE.WriteEncodedU32(e.Number);
            BE.WriteString(e.Name);
        }
    }
}
