/*
 * Writes and reads the bodies of the button tags: the records that place characters in button
 * states, the actions, and the colour and sound add-ons. Record lists carry no count, so a zero
 * byte ends them, and another ends an action block. DefineButton has one action list, while
 * DefineButton2 has a chain of condition blocks linked by sizes that are patched in once a block
 * is written. ParseActions decides whether actions are parsed or kept as raw bytes.
 */
#include "swf/ButtonTags.h"

// ---------------------------------------------------------------- records

TSWFButtonRecord::TSWFButtonRecord(const TSWFButtonRecord& s)
    : CharacterId(s.CharacterId),
      Depth(s.Depth),
      States(s.States),
      HasColorTransform(s.HasColorTransform),
      HasFilterList(s.HasFilterList),
      HasBlendMode(s.HasBlendMode),
      BlendMode(s.BlendMode),
      InButton2(s.InButton2) {
    // The parts are held by unique_ptr, so those present are cloned; the flags are copied as they
    // are, since the accessors would set them.
    if (s.FMatrix) FMatrix = std::make_unique<TSWFMatrix>(*s.FMatrix);
    if (s.FCxform) {
        FCxform = std::make_unique<TSWFColorTransform>();
        FCxform->Assign(*s.FCxform);
    }
    if (s.FFilters) {
        FFilters = std::make_unique<TSWFFilterList>();
        FFilters->Assign(*s.FFilters);
    }
}

TSWFMatrix& TSWFButtonRecord::Matrix() {
    if (!FMatrix) FMatrix = std::make_unique<TSWFMatrix>();
    return *FMatrix;
}

TSWFColorTransform& TSWFButtonRecord::ColorTransform() {
    if (!FCxform) {
        FCxform = std::make_unique<TSWFColorTransform>();
        FCxform->HasAlpha = true;
    }
    // Asking for the transform also marks it to be written, so do not call this just to look.
    HasColorTransform = true;
    return *FCxform;
}

TSWFFilterList& TSWFButtonRecord::FilterList() {
    if (!FFilters) FFilters = std::make_unique<TSWFFilterList>();
    HasFilterList = true;
    return *FFilters;
}

void TSWFButtonRecord::WriteToStream(TBitsEngine& BE, bool button2) {
    if (button2) ColorTransform();  // every DefineButton2 record carries a colour transform
    // The flag byte is, from the top, two zero bits, blend, filter, hit test, down, over, up; up
    // and over together give 0x03. A byte of 0 is the end mark to the reader, so a record needs at
    // least one of these bits.
    BE.WriteBits(0, 2);
    BE.WriteBit(HasBlendMode);
    BE.WriteBit(HasFilterList);
    BE.WriteBit(States & StateHitTest);
    BE.WriteBit(States & StateDown);
    BE.WriteBit(States & StateOver);
    BE.WriteBit(States & StateUp);
    BE.WriteWord(CharacterId);
    BE.WriteWord(Depth);
    // A record whose matrix was never created still writes a default one, because the reader
    // expects a matrix in each record.
    BE.WriteMatrix(FMatrix ? FMatrix->Rec() : TSWFMatrixRec());
    if (HasColorTransform) {
        // Set the flag through ColorTransform(), which creates the object used here. Alpha is
        // forced on because ReadFromStream reads the transform with alpha.
        FCxform->HasAlpha = true;
        BE.WriteColorTransform(FCxform->Rec());
    }
    if (HasFilterList) FilterList().Write(BE);
    if (HasBlendMode) BE.WriteByte(BlendMode);
}

bool TSWFButtonRecord::ReadFromStream(TBitsEngine& BE, bool button2) {
    uint8_t f = BE.ReadByte();
    if (f == 0) return false;
    HasBlendMode = button2 && (f & 0x20);
    HasFilterList = button2 && (f & 0x10);
    States = uint8_t(((f & 8) ? StateHitTest : 0) | ((f & 4) ? StateDown : 0) | ((f & 2) ? StateOver : 0) |
                     ((f & 1) ? StateUp : 0));
    CharacterId = BE.ReadWord();
    Depth = BE.ReadWord();
    Matrix().SetRec(BE.ReadMatrix());
    if (button2) {
        ColorTransform().SetRec(BE.ReadColorTransform(true));
        if (HasFilterList) FilterList().Read(BE);
        if (HasBlendMode) BlendMode = BE.ReadByte();
    }
    return true;
}

// Program bit of each SWF condition bit, most significant first.
static const int kCondOrder[8] = {7, 6, 4, 5, 3, 2, 1, 0};

// Swaps program bits 4 and 5 and keeps the other low bits in place: Conditions 0x20 gives 0x10.
// Bit 8 has no room in this byte; the tag writer puts it beside the key code.
uint8_t TSWFButtonCondAction::ConditionByte() const {
    uint8_t b = 0;
    for (int i = 0; i < 8; ++i)
        if (Conditions & (1 << kCondOrder[i])) b |= uint8_t(0x80 >> i);
    return b;
}

void TSWFButtonCondAction::SetFromBytes(uint8_t first, uint8_t second) {
    Conditions = 0;
    for (int i = 0; i < 8; ++i)
        if (first & (0x80 >> i)) Conditions |= uint16_t(1 << kCondOrder[i]);
    // The second byte holds bit 8 lowest and the key code in the other seven: 0x41 sets bit 8 and
    // gives KeyCode 32.
    if (second & 1) Conditions |= 1 << 8;
    KeyCode = second >> 1;
}

// ---------------------------------------------------------------- buttons

void TSWFBasedButton::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto* s = dynamic_cast<const TSWFBasedButton*>(&Source);
    if (!s) return;
    ButtonId = s->ButtonId;
    ParseActions = s->ParseActions;
    Records.clear();
    for (auto& r : s->Records) Records.push_back(std::make_unique<TSWFButtonRecord>(*r));
}

void TSWFDefineButton::Assign(const TBasedSWFObject& Source) {
    TSWFBasedButton::Assign(Source);
    if (auto* s = dynamic_cast<const TSWFDefineButton*>(&Source)) {
        Actions.Clear();
        CopyActionList(s->Actions, Actions);
    }
}

void TSWFDefineButton::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(ButtonId);
    for (auto& r : Records) r->WriteToStream(BE, false);
    BE.WriteByte(0);
    Actions.WriteActions(BE);
    BE.WriteByte(0);
}

static void ReadButtonActions(TBitsEngine& BE, TSWFActionList& list, int64_t count, bool parse) {
    if (parse) {
        ReadActionList(BE, list, count);
        return;
    }
    int64_t start = BE.BitsStream->Position();
    int64_t end = FindActionBlockEnd(BE);
    // end lies one past the closing zero, so start 40 and end 51 mean 10 action bytes. An empty
    // block adds nothing to the list.
    if (end > start + 1) {
        std::vector<uint8_t> bytes(size_t(end - start - 1));
        BE.BitsStream->ReadBuffer(bytes.data(), bytes.size());
        list.Add<TSWFActionByteCode>()->SetBytes(bytes.data(), bytes.size());
    }
    // Steps over the closing zero, and moves on by at least one byte whatever end was returned.
    BE.BitsStream->SetPosition(std::max(end, start + 1));
}

void TSWFDefineButton::ReadFromStream(TBitsEngine& BE) {
    ButtonId = BE.ReadWord();
    Records.clear();
    for (;;) {
        auto r = std::make_unique<TSWFButtonRecord>();
        if (!r->ReadFromStream(BE, false)) break;
        Records.push_back(std::move(r));
    }
    Actions.Clear();
    ReadButtonActions(BE, Actions, BE.BitsStream->Remaining(), ParseActions);
}

void TSWFDefineButton2::Assign(const TBasedSWFObject& Source) {
    TSWFBasedButton::Assign(Source);
    auto* s = dynamic_cast<const TSWFDefineButton2*>(&Source);
    if (!s) return;
    TrackAsMenu = s->TrackAsMenu;
    CondActions.clear();
    for (auto& c : s->CondActions) {
        auto n = std::make_unique<TSWFButtonCondAction>();
        n->Conditions = c->Conditions;
        n->KeyCode = c->KeyCode;
        CopyActionList(*c, *n);
        CondActions.push_back(std::move(n));
    }
}

void TSWFDefineButton2::WriteTagBody(TBitsEngine& BE) {
    TStream& out = *BE.BitsStream;
    BE.WriteWord(ButtonId);
    BE.WriteByte(TrackAsMenu ? 1 : 0);
    int64_t offsetAt = out.Position();
    BE.WriteWord(0);
    for (auto& r : Records) r->WriteToStream(BE, true);
    BE.WriteByte(0);
    // The offset stays 0 when there are no condition blocks, and the reader stops on that value.
    if (CondActions.empty()) return;
    int64_t here = out.Position();
    out.SetPosition(offsetAt);
    // Counted from the offset field itself: a field at 3 and records ending at 30 give 27. The
    // distance must fit in 16 bits, as must the block sizes below.
    BE.WriteWord(uint16_t(here - offsetAt));
    out.SetPosition(here);
    for (size_t i = 0; i < CondActions.size(); ++i) {
        TSWFButtonCondAction& c = *CondActions[i];
        int64_t start = out.Position();
        BE.WriteWord(0);
        BE.WriteByte(c.ConditionByte());
        BE.WriteBits(c.KeyCode, 7);
        BE.WriteBit(c.Conditions & (1 << 8));
        c.WriteActions(BE);
        BE.WriteByte(0);
        // The last block keeps size 0, which tells the reader that it runs to the end of the tag.
        if (i + 1 < CondActions.size()) {
            int64_t end = out.Position();
            out.SetPosition(start);
            BE.WriteWord(uint16_t(end - start));
            out.SetPosition(end);
        }
    }
}

void TSWFDefineButton2::ReadFromStream(TBitsEngine& BE) {
    ButtonId = BE.ReadWord();
    TrackAsMenu = BE.ReadByte() & 1;
    uint16_t actionOffset = BE.ReadWord();
    Records.clear();
    for (;;) {
        auto r = std::make_unique<TSWFButtonRecord>();
        r->InButton2 = true;
        if (!r->ReadFromStream(BE, true)) break;
        Records.push_back(std::move(r));
    }
    CondActions.clear();
    // The offset serves only as a yes or no; the blocks are read from right after the records.
    if (actionOffset == 0) return;
    while (BE.BitsStream->Remaining() > 0) {
        int64_t start = BE.BitsStream->Position();
        uint16_t size = BE.ReadWord();
        auto c = std::make_unique<TSWFButtonCondAction>();
        uint8_t a = BE.ReadByte(), b = BE.ReadByte();
        c->SetFromBytes(a, b);
        // size counts from its own first byte, so with start 30 and size 20 the position here is
        // 34 and 16 bytes remain.
        int64_t count = size ? start + size - BE.BitsStream->Position() : BE.BitsStream->Remaining();
        ReadButtonActions(BE, *c, count, ParseActions);
        CondActions.push_back(std::move(c));
        if (size == 0) break;
        // Goes by the stored size, however far the action reader got.
        BE.BitsStream->SetPosition(start + size);
    }
}

void TSWFDefineButtonCxform::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    if (auto* s = dynamic_cast<const TSWFDefineButtonCxform*>(&Source)) {
        ButtonId = s->ButtonId;
        ColorTransform.Assign(s->ColorTransform);
    }
}

void TSWFDefineButtonCxform::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(ButtonId);
    // This tag has no alpha values, and the reader passes false to match; the change stays in the
    // object.
    ColorTransform.HasAlpha = false;
    BE.WriteColorTransform(ColorTransform.Rec());
}

void TSWFDefineButtonCxform::ReadFromStream(TBitsEngine& BE) {
    ButtonId = BE.ReadWord();
    ColorTransform.SetRec(BE.ReadColorTransform(false));
}

// i must be 0 to 3. The slot is created on first use, and AnyInUse counts it from then on, even
// while SoundId is 0.
TSWFStartSound& TSWFDefineButtonSound::Slot(int i) {
    if (!FSlots[i]) FSlots[i] = std::make_unique<TSWFStartSound>();
    return *FSlots[i];
}

bool TSWFDefineButtonSound::AnyInUse() const {
    for (auto& s : FSlots)
        if (s) return true;
    return false;
}

void TSWFDefineButtonSound::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto* s = dynamic_cast<const TSWFDefineButtonSound*>(&Source);
    if (!s) return;
    ButtonId = s->ButtonId;
    for (int i = 0; i < 4; ++i) {
        FSlots[i].reset();
        // Slots without a sound id stay empty in the copy; WriteTagBody also treats them as
        // unused.
        if (s->FSlots[i] && s->FSlots[i]->SoundId) Slot(i).Assign(*s->FSlots[i]);
    }
}

void TSWFDefineButtonSound::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(ButtonId);
    for (auto& s : FSlots) {
        if (s && s->SoundId) {
            BE.WriteWord(s->SoundId);
            s->WriteSoundInfo(BE);
        } else {
            BE.WriteWord(0);
        }
    }
}

void TSWFDefineButtonSound::ReadFromStream(TBitsEngine& BE) {
    ButtonId = BE.ReadWord();
    for (int i = 0; i < 4; ++i) {
        uint16_t id = BE.ReadWord();
        // An id of 0 is all that is stored for an unused slot; no sound info follows it.
        if (id == 0) continue;
        Slot(i).SoundId = id;
        Slot(i).ReadSoundInfo(BE);
    }
}
