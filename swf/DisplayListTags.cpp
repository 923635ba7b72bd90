#include "swf/DisplayListTags.h"

void TSWFRemoveObject::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto& s = SourceAs<TSWFRemoveObject>(Source);
    CharacterID = s.CharacterID;
    Depth = s.Depth;
}

void TSWFRemoveObject::ReadFromStream(TBitsEngine& BE) {
    CharacterID = BE.ReadWord();
    Depth = BE.ReadWord();
}

void TSWFRemoveObject::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(CharacterID);
    BE.WriteWord(Depth);
}

void TSWFRemoveObject2::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    Depth = SourceAs<TSWFRemoveObject2>(Source).Depth;
}
