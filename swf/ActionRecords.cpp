/*
 * Reads, copies and writes AVM1 action records, the list that owns them and the two SWF tags that
 * carry them. On writing, a tag has its list call WriteToStream on the actions in order, which
 * puts the code and, from 0x80 up, a length ahead of the bytes from WriteActionBody. On reading, a
 * tag either parses its body into records or keeps it as one raw byte-code action. The Assign
 * methods copy the base part first and then cast the source to their own type.
 */
#include "swf/ActionRecords.h"

#include <cstring>

#include "swf/ControlTags.h"

// ---- base

void TSWFAction::ReadData(TBitsEngine& BE) {
    TStream& s = *BE.BitsStream;
    // BodySize must already hold the record's length. The check comes before the seek, so a length
    // that reaches past the end throws with the stream position unchanged.
    if (BodySize > s.Remaining()) throw ESWFError("Unexpected end of data");
    s.SetPosition(s.Position() + BodySize);
}

void TSWFAction::WriteToStream(TBitsEngine& BE) {
    BE.FlushLastByte();
    // Raw byte code and offset markers are pseudo actions: their bodies go straight to the output,
    // with no code or length in front.
    if (ActionCode == 0xFE || ActionCode == 0xFF) {
        WriteActionBody(BE);
        return;
    }
    BE.WriteByte(ActionCode);
    if (ActionCode < 0x80) return;
    // The length stands ahead of the body, so the body is built in memory and measured first.
    // GotoFrame gives two bytes and goes out as 81 02 00 followed by the frame word.
    TMemoryStream body;
    TBitsEngine inner(&body);
    WriteActionBody(inner);
    inner.FlushLastByte();
    if (body.Size() > 0xFFFF) throw ESWFError("Action body too large");
    BodySize = static_cast<uint16_t>(body.Size());
    BE.WriteWord(BodySize);
    if (body.Size()) BE.BitsStream->Write(body.Memory(), body.Bytes().size());
}

// ---- bodies

void TSWFActionGotoFrame::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    Frame = ActionAs<TSWFActionGotoFrame>(Source).Frame;
}

void TSWFActionGetUrl::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    auto& s = ActionAs<TSWFActionGetUrl>(Source);
    URL = s.URL;
    Target = s.Target;
}

void TSWFActionGetUrl::ReadData(TBitsEngine& BE) {
    URL = BE.ReadString();
    Target = BE.ReadString();
}

void TSWFActionGetUrl::WriteActionBody(TBitsEngine& BE) {
    BE.WriteString(URL, true, true);
    BE.WriteString(Target);
}

void TSWFActionStoreRegister::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    RegisterNumber = ActionAs<TSWFActionStoreRegister>(Source).RegisterNumber;
}

void TSWFActionConstantPool::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    ConstantPool = ActionAs<TSWFActionConstantPool>(Source).ConstantPool;
}

void TSWFActionConstantPool::ReadData(TBitsEngine& BE) {
    int64_t start = BE.Position();
    uint16_t n = BE.ReadWord();
    ConstantPool.clear();
    for (uint16_t i = 0; i < n; ++i) ConstantPool.push_back(BE.ReadString());
    // The length becomes what was really consumed: a pool of "a" and "bc" gives 2 + 2 + 3 = 7.
    BodySize = static_cast<uint16_t>(BE.Position() - start);
}

void TSWFActionConstantPool::WriteActionBody(TBitsEngine& BE) {
    // A wrapped count can't reach the file through WriteToStream: each string takes at least its
    // terminator, so 65536 entries already push the body past 0xFFFF and it throws.
    BE.WriteWord(static_cast<uint16_t>(ConstantPool.size()));
    for (auto& s : ConstantPool) BE.WriteString(s);
}

void TSWFActionWaitForFrame::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    auto& s = ActionAs<TSWFActionWaitForFrame>(Source);
    Frame = s.Frame;
    SkipCount = s.SkipCount;
}

void TSWFActionWaitForFrame::ReadData(TBitsEngine& BE) {
    Frame = BE.ReadWord();
    SkipCount = BE.ReadByte();
}

void TSWFActionWaitForFrame::WriteActionBody(TBitsEngine& BE) {
    BE.WriteWord(Frame);
    BE.WriteByte(SkipCount);
}

void TSWFActionSetTarget::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    TargetName = ActionAs<TSWFActionSetTarget>(Source).TargetName;
}

void TSWFActionGoToLabel::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    FrameLabel = ActionAs<TSWFActionGoToLabel>(Source).FrameLabel;
}

void TSWFActionGetURL2::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    auto& s = ActionAs<TSWFActionGetURL2>(Source);
    LoadTargetFlag = s.LoadTargetFlag;
    LoadVariablesFlag = s.LoadVariablesFlag;
    SendVarsMethod = s.SendVarsMethod;
}

void TSWFActionGetURL2::ReadData(TBitsEngine& BE) {
    uint8_t f = BE.ReadByte();
    // 0x41 gives LoadTargetFlag on and method 1. Bits under 0x3C are not kept, and WriteActionBody
    // puts zeros there.
    LoadVariablesFlag = f & 0x80;
    LoadTargetFlag = f & 0x40;
    SendVarsMethod = f & 0x03;
}

void TSWFActionGetURL2::WriteActionBody(TBitsEngine& BE) {
    BE.WriteByte(
        static_cast<uint8_t>((LoadVariablesFlag ? 0x80 : 0) | (LoadTargetFlag ? 0x40 : 0) | (SendVarsMethod & 0x03)));
}

void TSWFActionGotoFrame2::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    auto& s = ActionAs<TSWFActionGotoFrame2>(Source);
    SceneBiasFlag = s.SceneBiasFlag;
    PlayFlag = s.PlayFlag;
    SceneBias = s.SceneBias;
}

void TSWFActionGotoFrame2::ReadData(TBitsEngine& BE) {
    uint8_t f = BE.ReadByte();
    SceneBiasFlag = f & 0x02;
    PlayFlag = f & 0x01;
    if (SceneBiasFlag) SceneBias = BE.ReadWord();
}

void TSWFActionGotoFrame2::WriteActionBody(TBitsEngine& BE) {
    // Six zero bits and two flags fill exactly one byte, in the places ReadData tests with 0x02
    // and 0x01, so the bias word starts on a byte boundary.
    BE.WriteBits(0, 6);
    BE.WriteBit(SceneBiasFlag);
    BE.WriteBit(PlayFlag);
    if (SceneBiasFlag) BE.WriteWord(SceneBias);
}

// ---- raw byte code

TStream& TSWFActionByteCode::Stream() {
    if (!FStream) {
        FOwned = std::make_unique<TMemoryStream>();
        FStream = FOwned.get();
    }
    return *FStream;
}

void TSWFActionByteCode::AttachStream(TStream* S) {
    FOwned.reset();
    FStream = S;
}

void TSWFActionByteCode::SetSize(int64_t N) {
    // Only a memory stream is resized; a borrowed stream of another kind is left as it is.
    if (auto* m = dynamic_cast<TMemoryStream*>(&Stream())) m->SetSize(N);
}

uint8_t TSWFActionByteCode::ByteAt(int64_t I) const {
    if (!FStream || I < 0 || I >= FStream->Size()) return 0;
    // The position is put back afterwards, since the stream may be borrowed and its owner may be
    // partway through it.
    int64_t keep = FStream->Position();
    FStream->SetPosition(I);
    uint8_t b = 0;
    FStream->Read(&b, 1);
    FStream->SetPosition(keep);
    return b;
}

void TSWFActionByteCode::SetByteAt(int64_t I, uint8_t V) {
    TStream& s = Stream();
    int64_t keep = s.Position();
    s.SetPosition(I);
    s.Write(&V, 1);
    s.SetPosition(keep);
}

void TSWFActionByteCode::SetBytes(const uint8_t* Bytes, size_t Count) {
    // The new stream copies the bytes before the assignment to FOwned frees the old one, so Bytes
    // may point into the data held until now.
    auto m = std::make_unique<TMemoryStream>(std::vector<uint8_t>(Bytes, Bytes + Count));
    FStream = m.get();
    FOwned = std::move(m);
}

std::vector<uint8_t> TSWFActionByteCode::Bytes() const {
    std::vector<uint8_t> out(static_cast<size_t>(Size()));
    if (!out.empty()) {
        int64_t keep = FStream->Position();
        FStream->SetPosition(0);
        FStream->ReadBuffer(out.data(), out.size());
        FStream->SetPosition(keep);
    }
    return out;
}

void TSWFActionByteCode::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    auto& s = ActionAs<TSWFActionByteCode>(Source);
    // Copies the content rather than the stream pointer, so the copy owns its bytes even when the
    // source only borrows its stream.
    auto bytes = s.Bytes();
    if (!bytes.empty()) SetBytes(bytes.data(), bytes.size());
}

void TSWFActionByteCode::WriteActionBody(TBitsEngine& BE) {
    int64_t n = Size();
    BodySize = static_cast<uint16_t>(n);
    if (n <= 0) return;
    // The copy goes past the bit writer, so bits still pending must reach the stream first or they
    // would land after the byte code.
    BE.FlushLastByte();
    FStream->SetPosition(0);
    BE.BitsStream->CopyFrom(*FStream, n);
}

// ---- list

TSWFAction* TSWFActionList::Insert(size_t I, std::unique_ptr<TSWFAction> A) {
    TSWFAction* p = A.get();
    // An index past the end is clamped and appends.
    FItems.insert(FItems.begin() + static_cast<ptrdiff_t>(std::min(I, FItems.size())), std::move(A));
    return p;
}

std::unique_ptr<TSWFAction> TSWFActionList::Extract(size_t I) {
    auto a = std::move(FItems[I]);
    FItems.erase(FItems.begin() + static_cast<ptrdiff_t>(I));
    return a;
}

void TSWFActionList::AppendFrom(TSWFActionList& Source) {
    // Appending a list to itself would end in the clear() below and destroy all of its actions.
    if (&Source == this) return;
    FItems.reserve(FItems.size() + Source.FItems.size());
    for (auto& a : Source.FItems) FItems.push_back(std::move(a));
    Source.FItems.clear();
}

TSWFOffsetMarker* TSWFActionList::PlaceMarker(TSWFOffsetMarker* M) {
    std::unique_ptr<TSWFOffsetMarker> own;
    if (!M) {
        own = std::make_unique<TSWFOffsetMarker>();
        own->isBeforeBranch = true;
    } else if (M->Creator) {
        own = M->Creator->TakeMarker(M);
    }
    if (!own) throw ESWFError("The marker is already placed");
    own->isPlaced = true;
    return Add(std::move(own));
}

int TSWFActionList::IndexOf(const TSWFAction* A) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == A) return static_cast<int>(i);
    return -1;
}

void TSWFActionList::WriteActions(TBitsEngine& BE) {
    for (auto& a : FItems) a->WriteToStream(BE);
}

int TSWFActionList::MinVersion() const {
    // An empty list answers 1, leaving the tag's own minimum to decide.
    int v = 1;
    for (auto& a : FItems) v = std::max(v, a->MinVersion());
    return v;
}

// ---- tags

TSWFDoAction::TSWFDoAction() : FOwned(std::make_unique<TSWFActionList>()), FActions(FOwned.get()) { TagID = 12; }

// FOwned stays empty here, so the list is not freed with the tag and must outlive it.
TSWFDoAction::TSWFDoAction(TSWFActionList* Borrowed) : FActions(Borrowed) { TagID = 12; }

void TSWFDoAction::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto& s = SourceAs<TSWFDoAction>(Source);
    ParseActions = s.ParseActions;
    // Works on the list in place, so a tag with a borrowed list replaces the contents its owner
    // sees.
    FActions->Clear();
    CopyActionList(s.Actions(), *FActions);
}

int TSWFDoAction::MinVersion() const { return std::max(3, FActions->MinVersion()); }

void TSWFDoAction::ReadActions(TBitsEngine& BE) {
    // Everything up to the end of the stream counts as actions, so the stream must end where the
    // tag body does.
    int64_t n = BE.BitsStream->Remaining();
    if (ParseActions) {
        ReadActionList(BE, *FActions, n);
    } else if (n > 0) {
        std::vector<uint8_t> bytes(static_cast<size_t>(n));
        BE.BitsStream->ReadBuffer(bytes.data(), bytes.size());
        // The last byte is taken as the closing zero and dropped, because WriteTagBody adds one
        // again. Five bytes in give four bytes of byte code, and five go out.
        if (bytes.size() > 1) FActions->Add<TSWFActionByteCode>()->SetBytes(bytes.data(), bytes.size() - 1);
    }
}

void TSWFDoAction::ReadFromStream(TBitsEngine& BE) { ReadActions(BE); }

void TSWFDoAction::WriteTagBody(TBitsEngine& BE) {
    FActions->WriteActions(BE);
    BE.WriteByte(0);
}

void TSWFDoInitAction::Assign(const TBasedSWFObject& Source) {
    TSWFDoAction::Assign(Source);
    SpriteID = SourceAs<TSWFDoInitAction>(Source).SpriteID;
}

void TSWFDoInitAction::ReadFromStream(TBitsEngine& BE) {
    SpriteID = BE.ReadWord();
    ReadActions(BE);
}

void TSWFDoInitAction::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(SpriteID);
    TSWFDoAction::WriteTagBody(BE);
}
