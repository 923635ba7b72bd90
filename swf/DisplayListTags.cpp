/*
 * Implements the tags that put objects on the display list and take them off, with the clip
 * actions a placement can carry. TSWFPlaceObject2 fixes the order of the fields and calls virtual
 * hooks at three points, where TSWFPlaceObject3 inserts its second flag byte, class name, filters
 * and blend mode. Flags decide which optional fields are in the stream, and they are read first
 * because later steps depend on them. Clip actions come last, and the width of their event sets
 * depends on ClipActionVersion.
 */
#include "swf/DisplayListTags.h"

#include <algorithm>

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

// ---- clip actions

void TSWFClipActionRecord::SetKeyCode(uint8_t Key) {
    KeyCode = Key;
    // Keeps the key code and the key press event in step, because the code is written to the
    // stream only when that event bit is set.
    if (Key) EventFlags |= ClipEventBit(ceKeyPress);
    else EventFlags &= ~ClipEventBit(ceKeyPress);
}

TSWFClipActionRecord* TSWFClipActions::AddActions(uint32_t Events, uint8_t KeyCode) {
    auto r = std::make_unique<TSWFClipActionRecord>();
    r->EventFlags = Events;
    // Must follow the assignment of the events: it sets or clears the key press bit in them. A key
    // press event passed with key code 0 therefore loses that bit.
    r->SetKeyCode(KeyCode);
    AllEventFlags |= r->EventFlags;
    Records.push_back(std::move(r));
    return Records.back().get();
}

void TSWFClipActions::Assign(const TSWFClipActions& Source) {
    AllEventFlags = Source.AllEventFlags;
    Records.clear();
    for (auto& s : Source.Records) {
        auto r = std::make_unique<TSWFClipActionRecord>();
        r->EventFlags = s->EventFlags;
        // Set directly, since the copied EventFlags already hold the matching key press bit.
        r->KeyCode = s->KeyCode;
        CopyActionList(*s, *r);
        Records.push_back(std::move(r));
    }
}

// Sends the events one bit at a time with event 0 first. The narrow form takes 16 bits. The wide
// form adds 5 zero bits, events 16 to 18 and 8 zero bits, 32 in total, so both forms end on a byte
// boundary.
static void WriteEvents(TBitsEngine& BE, uint32_t Events, bool Wide) {
    for (int b = 0; b < 16; ++b) BE.WriteBit(Events & (1u << b));
    if (Wide) {
        BE.WriteBits(0, 5);
        for (int b = 16; b < 19; ++b) BE.WriteBit(Events & (1u << b));
        BE.WriteBits(0, 8);
    }
    BE.FlushLastByte();
}

// Mirror of WriteEvents. The padding bits are read and dropped, so they cannot make an empty set
// look filled.
static uint32_t ReadEvents(TBitsEngine& BE, bool Wide) {
    uint32_t e = 0;
    for (int b = 0; b < 16; ++b)
        if (BE.GetBits(1)) e |= 1u << b;
    if (Wide) {
        BE.GetBits(5);
        for (int b = 16; b < 19; ++b)
            if (BE.GetBits(1)) e |= 1u << b;
        BE.GetBits(8);
    }
    BE.FlushLastByte(false);
    return e;
}

void TSWFClipActions::Write(TBitsEngine& BE, int Version) {
    const bool wide = Version >= 6;
    uint32_t all = 0;
    // The combined set is worked out from the records at this point; AllEventFlags is not used, so
    // later changes to a record's events are covered.
    for (auto& r : Records) all |= r->EventFlags;
    BE.WriteWord(0);
    WriteEvents(BE, all, wide);
    TStream& s = *BE.BitsStream;
    for (auto& r : Records) {
        WriteEvents(BE, r->EventFlags, wide);
        // The record length is known only after its actions are written, so a zero holds the place
        // and is overwritten later. The stream must therefore allow seeking back.
        int64_t sizePos = s.Position();
        BE.WriteDWord(0);
        if (r->EventFlags & ClipEventBit(ceKeyPress)) BE.WriteByte(r->KeyCode);
        r->WriteActions(BE);
        BE.WriteByte(0);  // ActionEndFlag, also after code whose last byte is 0
        BE.FlushLastByte();
        int64_t end = s.Position();
        s.SetPosition(sizePos);
        // The length counts what follows the length field itself: key code, actions and end byte.
        // One key byte, 5 bytes of actions and the end byte give 7.
        BE.WriteDWord(static_cast<uint32_t>(end - sizePos - 4));
        // Back to the end, or the next record would overwrite this one.
        s.SetPosition(end);
    }
    // An empty event set of the same width as the others ends the list, which is what Read looks
    // for.
    if (wide) BE.WriteDWord(0);
    else BE.WriteWord(0);
}

void TSWFClipActions::Read(TBitsEngine& BE, int Version, bool ParseActions) {
    const bool wide = Version >= 6;
    BE.ReadWord();
    AllEventFlags = ReadEvents(BE, wide);
    Records.clear();
    for (;;) {
        uint32_t events = ReadEvents(BE, wide);
        if (events == 0) break;
        auto r = std::make_unique<TSWFClipActionRecord>();
        r->EventFlags = events;
        uint32_t size = BE.ReadDWord();
        // Checked before the buffer is allocated, so a damaged length cannot ask for a huge block
        // of memory.
        if (size > BE.BitsStream->Remaining()) throw ESWFError("Clip action record runs past the end of the tag");
        std::vector<uint8_t> body(size);
        BE.BitsStream->ReadBuffer(body.data(), size);
        size_t at = 0;
        // The key code is part of the record's length. Here at becomes 1, and the actions start
        // behind it.
        if ((events & ClipEventBit(ceKeyPress)) && size > 0) r->KeyCode = body[at++];
        if (ParseActions) {
            // The actions get a stream of their own, so parsing them cannot run into the next
            // record.
            TMemoryStream ms(std::vector<uint8_t>(body.begin() + static_cast<ptrdiff_t>(at), body.end()));
            TBitsEngine inner(&ms);
            ReadActionList(inner, *r, ms.Size());
        } else if (body.size() > at + 1) {
            // Keeps the code as raw bytes without the end byte, which Write adds again. A record
            // of 7 bytes with a key code gives 7 - 1 - 1 = 5 bytes; one with nothing but the end
            // byte gets no action.
            r->Add<TSWFActionByteCode>()->SetBytes(body.data() + at, body.size() - at - 1);
        }
        Records.push_back(std::move(r));
    }
}

// ---- placements

void TSWFBasedPlaceObject::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto& s = SourceAs<TSWFBasedPlaceObject>(Source);
    CharacterId = s.CharacterId;
    Depth = s.Depth;
}

void TSWFPlaceObject::Assign(const TBasedSWFObject& Source) {
    TSWFBasedPlaceObject::Assign(Source);
    auto& s = SourceAs<TSWFPlaceObject>(Source);
    ColorTransform.Assign(s.ColorTransform);
    Matrix.Assign(s.Matrix);
    HasColorTransform = s.HasColorTransform;
}

void TSWFPlaceObject::ReadFromStream(TBitsEngine& BE) {
    CharacterId = BE.ReadWord();
    Depth = BE.ReadWord();
    Matrix.SetRec(BE.ReadMatrix());
    // No flag announces the colour transform; it is there if bytes are left. The stream must
    // therefore end with this tag's body.
    if (BE.BitsStream->Remaining() > 0) {
        ColorTransform.SetRec(BE.ReadColorTransform(false));
        HasColorTransform = true;
    }
}

void TSWFPlaceObject::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(CharacterId);
    BE.WriteWord(Depth);
    BE.WriteMatrix(Matrix.Rec());
    if (WritesColorTransform()) {
        // Works on a copy, so the alpha switch is forced off for the stream without changing the
        // object.
        TSWFColorTransformRec r = ColorTransform.Rec();
        r.HasAlpha = false;
        BE.WriteColorTransform(r);
    }
}

TSWFMatrix& TSWFPlaceObject2::Matrix() {
    if (!FMatrix) FMatrix = std::make_unique<TSWFMatrix>();
    HasMatrix = true;
    return *FMatrix;
}

TSWFColorTransform& TSWFPlaceObject2::ColorTransform() {
    if (!FColorTransform) {
        FColorTransform = std::make_unique<TSWFColorTransform>();
        // Colour transforms in this tag carry alpha, unlike those of TSWFPlaceObject.
        FColorTransform->HasAlpha = true;
    }
    HasColorTransform = true;
    return *FColorTransform;
}

// Sets no flag. HasClipActions looks at the records, so asking for the set and adding nothing
// leaves the tag without clip actions.
TSWFClipActions& TSWFPlaceObject2::ClipActions() {
    if (!FClipActions) FClipActions = std::make_unique<TSWFClipActions>();
    return *FClipActions;
}

int TSWFPlaceObject2::MinVersion() const {
    if (!HasClipActions()) return 3;
    // Clip actions need at least version 5, and from 6 on the chosen version counts: 3 gives 5, 7
    // gives 7.
    return ClipActionVersion < 6 ? 5 : ClipActionVersion;
}

void TSWFPlaceObject2::Assign(const TBasedSWFObject& Source) {
    TSWFBasedPlaceObject::Assign(Source);
    auto& s = SourceAs<TSWFPlaceObject2>(Source);
    HasCharacter = s.HasCharacter;
    HasClipDepth = s.HasClipDepth;
    HasColorTransform = s.HasColorTransform;
    HasMatrix = s.HasMatrix;
    HasName = s.HasName;
    HasRatio = s.HasRatio;
    Move = s.Move;
    ClipDepth = s.ClipDepth;
    Ratio = s.Ratio;
    Name = s.Name;
    ClipActionVersion = s.ClipActionVersion;
    ParseActions = s.ParseActions;
    // The members are filled directly and not through Matrix() and its siblings, which would turn
    // the flags on. Where the source has no object, the old one here is dropped.
    FMatrix = s.FMatrix ? std::make_unique<TSWFMatrix>(*s.FMatrix) : nullptr;
    if (s.FColorTransform) {
        FColorTransform = std::make_unique<TSWFColorTransform>();
        FColorTransform->Assign(*s.FColorTransform);
    } else {
        FColorTransform.reset();
    }
    if (s.FClipActions) {
        FClipActions = std::make_unique<TSWFClipActions>();
        FClipActions->Assign(*s.FClipActions);
    } else {
        FClipActions.reset();
    }
}

void TSWFPlaceObject2::ReadFromStream(TBitsEngine& BE) {
    uint8_t f = BE.ReadByte();
    // Kept local, as there is no member flag for clip actions.
    bool clip = f & 0x80;
    HasClipDepth = f & 0x40;
    HasName = f & 0x20;
    HasRatio = f & 0x10;
    HasColorTransform = f & 0x08;
    HasMatrix = f & 0x04;
    HasCharacter = f & 0x02;
    Move = f & 0x01;
    // Has to run before the depth is read, because a derived tag may have more flags at this
    // place.
    ReadAfterFlags(BE);
    Depth = BE.ReadWord();
    ReadAfterDepth(BE);
    if (HasCharacter) CharacterId = BE.ReadWord();
    if (HasMatrix) Matrix().SetRec(BE.ReadMatrix());
    if (HasColorTransform) ColorTransform().SetRec(BE.ReadColorTransform(true));
    if (HasRatio) Ratio = BE.ReadWord();
    if (HasName) Name = BE.ReadString();
    if (HasClipDepth) ClipDepth = BE.ReadWord();
    ReadAfterClipDepth(BE);
    // The stream does not tell the version, so ClipActionVersion and ParseActions must be set
    // before the tag is read.
    if (clip) ClipActions().Read(BE, ClipActionVersion, ParseActions);
}

void TSWFPlaceObject2::WriteTagBody(TBitsEngine& BE) {
    bool clip = HasClipActions();
    // The order matches the masks in ReadFromStream, from 0x80 down to 0x01. A move that also sets
    // a character gives 0x02 | 0x01 = 0x03.
    for (bool b : {clip, HasClipDepth, HasName, HasRatio, HasColorTransform, HasMatrix, HasCharacter, Move})
        BE.WriteBit(b);
    WriteAfterFlags(BE);
    BE.WriteWord(Depth);
    WriteAfterDepth(BE);
    if (HasCharacter) BE.WriteWord(CharacterId);
    if (HasMatrix) BE.WriteMatrix(Matrix().Rec());
    if (HasColorTransform) BE.WriteColorTransform(ColorTransform().Rec());
    if (HasRatio) BE.WriteWord(Ratio);
    if (HasName) BE.WriteString(Name);
    if (HasClipDepth) BE.WriteWord(ClipDepth);
    WriteAfterClipDepth(BE);
    if (clip) {
        // Raises the version stored in the tag before it picks the width of the event sets.
        if (ClipActionVersion < MinVersion()) ClipActionVersion = static_cast<uint8_t>(MinVersion());
        FClipActions->Write(BE, ClipActionVersion);
    }
}

TSWFFilterList& TSWFPlaceObject3::FilterList() {
    if (!FFilters) FFilters = std::make_unique<TSWFFilterList>();
    HasFilterList = true;
    return *FFilters;
}

void TSWFPlaceObject3::Assign(const TBasedSWFObject& Source) {
    TSWFPlaceObject2::Assign(Source);
    auto& s = SourceAs<TSWFPlaceObject3>(Source);
    BlendMode = s.BlendMode;
    HasBlendMode = s.HasBlendMode;
    CacheAsBitmap = s.CacheAsBitmap;
    HasImage = s.HasImage;
    HasClassName = s.HasClassName;
    HasFilterList = s.HasFilterList;
    ClassName = s.ClassName;
    Suppress = s.Suppress;
    if (s.FFilters) {
        FFilters = std::make_unique<TSWFFilterList>();
        FFilters->Assign(*s.FFilters);
    } else {
        FFilters.reset();
    }
}

void TSWFPlaceObject3::ReadAfterFlags(TBitsEngine& BE) {
    uint8_t f = BE.ReadByte();
    HasImage = f & 0x10;
    HasClassName = f & 0x08;
    CacheAsBitmap = f & 0x04;
    HasBlendMode = f & 0x02;
    HasFilterList = f & 0x01;
}

void TSWFPlaceObject3::ReadAfterDepth(TBitsEngine& BE) {
    // An image flag alone is not enough; HasCharacter from the first flag byte must be set too.
    // The write side uses the same condition.
    if (HasClassName || (HasImage && HasCharacter)) ClassName = BE.ReadString();
}

void TSWFPlaceObject3::ReadAfterClipDepth(TBitsEngine& BE) {
    if (HasFilterList) FilterList().Read(BE);
    if (HasBlendMode) BlendMode = BE.ReadByte();
}

void TSWFPlaceObject3::WriteAfterFlags(TBitsEngine& BE) {
    if (Suppress) return;
    // An empty list is announced as no filters, so no count byte is expected later.
    bool filters = FFilters && FFilters->Count() > 0;
    BE.WriteByte(static_cast<uint8_t>((HasImage ? 0x10 : 0) | (HasClassName ? 0x08 : 0) | (CacheAsBitmap ? 0x04 : 0) |
                                      (HasBlendMode ? 0x02 : 0) | (filters ? 0x01 : 0)));
}

void TSWFPlaceObject3::WriteAfterDepth(TBitsEngine& BE) {
    if (Suppress) return;
    if (HasClassName || (HasImage && HasCharacter)) BE.WriteString(ClassName);
}

void TSWFPlaceObject3::WriteAfterClipDepth(TBitsEngine& BE) {
    if (Suppress) return;
    if (HasFilterList && FFilters && FFilters->Count() > 0) FFilters->Write(BE);
    if (HasBlendMode) BE.WriteByte(BlendMode);
}
