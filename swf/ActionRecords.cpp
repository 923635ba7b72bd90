#include "swf/ActionRecords.h"

#include <cstring>

#include "swf/ControlTags.h"

namespace {

template <class T>
const T& ActionAs(const TSWFAction& Source) {
    return dynamic_cast<const T&>(Source);
}

// Writes Value as a little-endian field of Width bytes straight to the stream.
void WriteLE(TStream& S, int64_t Value, int Width) {
    uint8_t b[4];
    for (int i = 0; i < Width; ++i) b[i] = static_cast<uint8_t>(static_cast<uint64_t>(Value) >> (8 * i));
    S.Write(b, static_cast<size_t>(Width));
}

std::string PushText(const TPushValue& V) {
    struct {
        std::string operator()(std::monostate) { return "undefined"; }
        std::string operator()(std::nullptr_t) { return "null"; }
        std::string operator()(int64_t v) { return std::to_string(v); }
        std::string operator()(uint64_t v) { return std::to_string(v); }
        std::string operator()(float v) { return std::to_string(v); }
        std::string operator()(double v) { return std::to_string(v); }
        std::string operator()(bool v) { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) { return v; }
        std::string operator()(TPushInvalid) { return ""; }
    } f;
    return std::visit(f, V);
}

double PushNumber(const TPushValue& V) {
    struct {
        double operator()(int64_t v) { return static_cast<double>(v); }
        double operator()(uint64_t v) { return static_cast<double>(v); }
        double operator()(float v) { return v; }
        double operator()(double v) { return v; }
        double operator()(bool v) { return v ? 1 : 0; }
        double operator()(const std::string& v) { return std::strtod(v.c_str(), nullptr); }
        double operator()(std::monostate) { return 0; }
        double operator()(std::nullptr_t) { return 0; }
        double operator()(TPushInvalid) { return 0; }
    } f;
    return std::visit(f, V);
}

int64_t PushInteger(const TPushValue& V) {
    if (auto* i = std::get_if<int64_t>(&V)) return *i;
    if (auto* u = std::get_if<uint64_t>(&V)) return static_cast<int64_t>(*u);
    double d = PushNumber(V);
    return (d > -9.2e18 && d < 9.2e18) ? static_cast<int64_t>(d) : 0;
}

}  // namespace

// ---- base

void TSWFAction::ReadData(TBitsEngine& BE) {
    TStream& s = *BE.BitsStream;
    if (BodySize > s.Remaining()) throw ESWFError("Unexpected end of data");
    s.SetPosition(s.Position() + BodySize);
}

void TSWFAction::WriteToStream(TBitsEngine& BE) {
    BE.FlushLastByte();
    if (ActionCode == 0xFE || ActionCode == 0xFF) {
        WriteActionBody(BE);
        return;
    }
    BE.WriteByte(ActionCode);
    if (ActionCode < 0x80) return;
    TMemoryStream body;
    TBitsEngine inner(&body);
    WriteActionBody(inner);
    inner.FlushLastByte();
    if (body.Size() > 0xFFFF) throw ESWFError("Action body too large");
    BodySize = static_cast<uint16_t>(body.Size());
    BE.WriteWord(BodySize);
    if (body.Size()) BE.BitsStream->Write(body.Memory(), body.Bytes().size());
}

// ---- markers

namespace {
// A resolved offset or size that its field cannot hold is an error, never a cut value.
void CheckFieldRange(int64_t value, int width, bool isSigned) {
    if (width >= 4) return;
    bool fits = isSigned ? value >= -32768 && value <= 32767 : value >= 0 && value <= 0xFFFF;
    if (!fits) throw ESWFError(isSigned ? "Branch offset out of range" : "Block size out of range");
}
}  // namespace

void TSWFOffsetMarker::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    auto& s = ActionAs<TSWFOffsetMarker>(Source);
    isBeforeBranch = s.isBeforeBranch;
    Enabled = s.Enabled;
    Label = s.Label;
    FieldWidth = s.FieldWidth;
}

void TSWFOffsetMarker::WriteActionBody(TBitsEngine& BE) {
    BE.FlushLastByte();
    isPlaced = true;
    WrittenPosition = BE.Position();
    if (!Enabled || isBeforeBranch || !PatchPending) return;
    TStream& s = *BE.BitsStream;
    int64_t here = s.Position();
    s.SetPosition(PatchPosition);
    CheckFieldRange(WrittenPosition - Origin, FieldWidth, SignedField);
    WriteLE(s, WrittenPosition - Origin, FieldWidth);
    s.SetPosition(here);
    PatchPending = false;
}

void TSWFOffsetMarker::ResolveField(TBitsEngine& Body, int64_t FieldPos, int64_t FieldOrigin, bool isSigned) {
    int64_t value = 0;
    SignedField = isSigned;
    if (isBeforeBranch) {
        if (WrittenPosition >= 0) value = WrittenPosition - (FieldPos + FieldWidth);
        CheckFieldRange(value, FieldWidth, isSigned);
    } else {
        PatchPosition = FieldPos;
        Origin = FieldOrigin;
        PatchPending = true;
    }
    if (FieldWidth == 4)
        Body.WriteDWord(static_cast<uint32_t>(value));
    else
        Body.WriteWord(static_cast<uint16_t>(value));
}

void TSWFTryOffsetMarker::WriteActionBody(TBitsEngine& BE) {
    if (PrevMarker && PatchPending && !isBeforeBranch) Origin = PrevMarker->WrittenPosition;
    TSWFOffsetMarker::WriteActionBody(BE);
}

// ---- branch and block actions

void TSWFBranchAction::WriteToStream(TBitsEngine& BE) {
    BE.FlushLastByte();
    StartPosition = BE.Position();
    TSWFAction::WriteToStream(BE);
}

void TSWFBranchAction::WriteField(TBitsEngine& Body, bool Explicit, int32_t Value, TSWFOffsetMarker* M,
                                  int64_t Origin, bool isSigned) {
    Body.FlushLastByte();
    int64_t field = StartPosition + 3 + Body.Position();
    if (Explicit || !M || !M->Enabled) {
        Body.WriteWord(static_cast<uint16_t>(Explicit ? Value : 0));
        return;
    }
    M->ResolveField(Body, field, Origin < 0 ? field + M->FieldWidth : Origin, isSigned);
}

void TSWFActionJump::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    auto& s = ActionAs<TSWFActionJump>(Source);
    BranchOffset = s.BranchOffset;
    OffsetSet = s.OffsetSet;
}

void TSWFActionWith::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    auto& s = ActionAs<TSWFActionWith>(Source);
    Size = s.Size;
    SizeSet = s.SizeSet;
}

void TSWFActionDefineFunction::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    auto& s = ActionAs<TSWFActionDefineFunction>(Source);
    FunctionName = s.FunctionName;
    Params = s.Params;
    CodeSize = s.CodeSize;
    CodeSizeSet = s.CodeSizeSet;
}

void TSWFActionDefineFunction::ReadData(TBitsEngine& BE) {
    FunctionName = BE.ReadString();
    uint16_t n = BE.ReadWord();
    Params.clear();
    for (uint16_t i = 0; i < n; ++i) Params.push_back(BE.ReadString());
    SetCodeSize(BE.ReadWord());
}

void TSWFActionDefineFunction::WriteActionBody(TBitsEngine& BE) {
    BE.WriteString(FunctionName);
    BE.WriteWord(static_cast<uint16_t>(Params.size()));
    for (auto& p : Params) BE.WriteString(p);
    WriteField(BE, CodeSizeSet, CodeSize, FEnd.Get());
}

void TSWFActionDefineFunction2::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    auto& s = ActionAs<TSWFActionDefineFunction2>(Source);
    FunctionName = s.FunctionName;
    Parameters = s.Parameters;
    RegisterCount = s.RegisterCount;
    PreloadParentFlag = s.PreloadParentFlag;
    PreloadRootFlag = s.PreloadRootFlag;
    SuppressSuperFlag = s.SuppressSuperFlag;
    PreloadSuperFlag = s.PreloadSuperFlag;
    SuppressArgumentsFlag = s.SuppressArgumentsFlag;
    PreloadArgumentsFlag = s.PreloadArgumentsFlag;
    SuppressThisFlag = s.SuppressThisFlag;
    PreloadThisFlag = s.PreloadThisFlag;
    PreloadGlobalFlag = s.PreloadGlobalFlag;
    CodeSize = s.CodeSize;
    CodeSizeSet = s.CodeSizeSet;
}

void TSWFActionDefineFunction2::ReadData(TBitsEngine& BE) {
    FunctionName = BE.ReadString();
    uint16_t n = BE.ReadWord();
    RegisterCount = BE.ReadByte();
    uint8_t f = BE.ReadByte();
    PreloadParentFlag = f & 0x80;
    PreloadRootFlag = f & 0x40;
    SuppressSuperFlag = f & 0x20;
    PreloadSuperFlag = f & 0x10;
    SuppressArgumentsFlag = f & 0x08;
    PreloadArgumentsFlag = f & 0x04;
    SuppressThisFlag = f & 0x02;
    PreloadThisFlag = f & 0x01;
    PreloadGlobalFlag = BE.ReadByte() & 0x01;
    Parameters.clear();
    for (uint16_t i = 0; i < n; ++i) {
        TSWFFunctionParam p;
        p.Register = BE.ReadByte();
        p.Name = BE.ReadString();
        Parameters.push_back(std::move(p));
    }
    SetCodeSize(BE.ReadWord());
}

void TSWFActionDefineFunction2::WriteActionBody(TBitsEngine& BE) {
    BE.WriteString(FunctionName);
    BE.WriteWord(static_cast<uint16_t>(Parameters.size()));
    BE.WriteByte(RegisterCount);
    for (bool f : {PreloadParentFlag, PreloadRootFlag, SuppressSuperFlag, PreloadSuperFlag, SuppressArgumentsFlag,
                   PreloadArgumentsFlag, SuppressThisFlag, PreloadThisFlag})
        BE.WriteBit(f);
    BE.WriteBits(0, 7);
    BE.WriteBit(PreloadGlobalFlag);
    for (auto& p : Parameters) {
        BE.WriteByte(p.Register);
        BE.WriteString(p.Name);
    }
    WriteField(BE, CodeSizeSet, CodeSize, FEnd.Get());
}

TSWFTryOffsetMarker* TSWFActionTry::TryEndMarker() { return FMarkers[0].GetOrCreate<TSWFTryOffsetMarker>(this); }
TSWFTryOffsetMarker* TSWFActionTry::CatchEndMarker() { return FMarkers[1].GetOrCreate<TSWFTryOffsetMarker>(this); }
TSWFTryOffsetMarker* TSWFActionTry::FinallyEndMarker() { return FMarkers[2].GetOrCreate<TSWFTryOffsetMarker>(this); }

std::unique_ptr<TSWFOffsetMarker> TSWFActionTry::TakeMarker(TSWFOffsetMarker* M) {
    for (auto& slot : FMarkers)
        if (auto m = slot.Take(M)) return m;
    return nullptr;
}

void TSWFActionTry::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    auto& s = ActionAs<TSWFActionTry>(Source);
    CatchBlockFlag = s.CatchBlockFlag;
    FinallyBlockFlag = s.FinallyBlockFlag;
    CatchInRegisterFlag = s.CatchInRegisterFlag;
    CatchName = s.CatchName;
    CatchRegister = s.CatchRegister;
    TrySize = s.TrySize;
    CatchSize = s.CatchSize;
    FinallySize = s.FinallySize;
    SizesSet = s.SizesSet;
}

void TSWFActionTry::ReadData(TBitsEngine& BE) {
    uint8_t f = BE.ReadByte();
    CatchInRegisterFlag = f & 0x04;
    FinallyBlockFlag = f & 0x02;
    CatchBlockFlag = f & 0x01;
    TrySize = BE.ReadWord();
    CatchSize = BE.ReadWord();
    FinallySize = BE.ReadWord();
    SizesSet = true;
    if (CatchInRegisterFlag)
        CatchRegister = BE.ReadByte();
    else
        CatchName = BE.ReadString();
}

void TSWFActionTry::LinkMarkers() {
    auto link = [&](int block, TSWFOffsetMarker* prev) {
        if (auto* m = dynamic_cast<TSWFTryOffsetMarker*>(FMarkers[block].Get())) m->PrevMarker = prev;
    };
    link(0, nullptr);
    link(1, FMarkers[0].Get());
    link(2, CatchBlockFlag ? FMarkers[1].Get() : FMarkers[0].Get());
}

void TSWFActionTry::WriteToStream(TBitsEngine& BE) {
    LinkMarkers();
    TSWFBranchAction::WriteToStream(BE);
    TSWFOffsetMarker* t = FMarkers[0].Get();
    if (!SizesSet && t && t->PatchPending) t->Origin = StartPosition + 3 + BodySize;
}

void TSWFActionTry::WriteActionBody(TBitsEngine& BE) {
    BE.WriteBits(0, 5);
    BE.WriteBit(CatchInRegisterFlag);
    BE.WriteBit(FinallyBlockFlag);
    BE.WriteBit(CatchBlockFlag);
    if (SizesSet) {
        BE.WriteWord(TrySize);
        BE.WriteWord(CatchSize);
        BE.WriteWord(FinallySize);
    } else {
        WriteField(BE, false, 0, FMarkers[0].Get(), 0);
        WriteField(BE, !CatchBlockFlag, 0, FMarkers[1].Get(), 0);
        WriteField(BE, !FinallyBlockFlag, 0, FMarkers[2].Get(), 0);
    }
    if (CatchInRegisterFlag)
        BE.WriteByte(CatchRegister);
    else
        BE.WriteString(CatchName);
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
    BodySize = static_cast<uint16_t>(BE.Position() - start);
}

void TSWFActionConstantPool::WriteActionBody(TBitsEngine& BE) {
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
    LoadVariablesFlag = f & 0x80;
    LoadTargetFlag = f & 0x40;
    SendVarsMethod = f & 0x03;
}

void TSWFActionGetURL2::WriteActionBody(TBitsEngine& BE) {
    BE.WriteByte(static_cast<uint8_t>((LoadVariablesFlag ? 0x80 : 0) | (LoadTargetFlag ? 0x40 : 0) |
                                      (SendVarsMethod & 0x03)));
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
    BE.WriteBits(0, 6);
    BE.WriteBit(SceneBiasFlag);
    BE.WriteBit(PlayFlag);
    if (SceneBiasFlag) BE.WriteWord(SceneBias);
}

// ---- push

size_t TSWFActionPush::AddValue(const TPushValue& V) {
    TPushValueInfo info;
    info.Value = V;
    struct {
        uint8_t operator()(std::monostate) { return 3; }
        uint8_t operator()(std::nullptr_t) { return 2; }
        uint8_t operator()(int64_t) { return 7; }
        uint8_t operator()(uint64_t) { return 7; }
        uint8_t operator()(float) { return 1; }
        uint8_t operator()(double) { return 6; }
        uint8_t operator()(bool) { return 5; }
        uint8_t operator()(const std::string& s) {
            return s == "FlashVar_undefined" ? 3 : s == "FlashVar_null" ? 2 : 0;
        }
        uint8_t operator()(TPushInvalid) { return 0xFF; }
    } kind;
    info.ValueType = std::visit(kind, V);
    if (info.ValueType == 0xFF) {
        info.IsValid = false;
        info.ValueType = 0;
    } else if ((info.ValueType == 2 || info.ValueType == 3) && std::holds_alternative<std::string>(V)) {
        info.Value = std::get<std::string>(V).substr(9, 9);
    }
    Values.push_back(std::move(info));
    return Values.size() - 1;
}

int TSWFActionPush::MinVersion() const {
    for (auto& v : Values)
        if (v.ValueType != 0 && v.ValueType != 1) return 5;
    return 4;
}

void TSWFActionPush::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    Values = ActionAs<TSWFActionPush>(Source).Values;
}

void TSWFActionPush::ReadData(TBitsEngine& BE) {
    Values.clear();
    while (BE.BitsStream->Remaining() > 0) {
        uint8_t type = BE.ReadByte();
        TPushValueInfo info;
        info.ValueType = type;
        switch (type) {
            case 0: info.Value = BE.ReadString(); break;
            case 1: info.Value = BE.ReadSingle(); break;
            case 2: AddValue(std::string("FlashVar_null")); continue;
            case 3: AddValue(std::string("FlashVar_undefined")); continue;
            case 4: case 8: info.Value = static_cast<int64_t>(BE.ReadByte()); break;
            case 5: info.Value = BE.ReadByte() != 0; break;
            case 6: {
                uint64_t hi = BE.ReadDWord(), lo = BE.ReadDWord();
                uint64_t bits = (hi << 32) | lo;
                double d;
                std::memcpy(&d, &bits, 8);
                info.Value = d;
                break;
            }
            case 7: info.Value = static_cast<int64_t>(static_cast<int32_t>(BE.ReadDWord())); break;
            case 9: info.Value = static_cast<int64_t>(BE.ReadWord()); break;
            default: break;  // unknown type: the type byte alone
        }
        Values.push_back(std::move(info));
    }
}

void TSWFActionPush::WriteActionBody(TBitsEngine& BE) {
    for (auto& v : Values) {
        if (!v.IsValid) continue;
        BE.WriteByte(v.ValueType);
        switch (v.ValueType) {
            case 0: BE.WriteString(PushText(v.Value)); break;
            case 1: BE.WriteSingle(static_cast<float>(PushNumber(v.Value))); break;
            case 4: case 5: case 8: BE.WriteByte(static_cast<uint8_t>(PushInteger(v.Value))); break;
            case 6: {
                double d = PushNumber(v.Value);
                uint64_t bits;
                std::memcpy(&bits, &d, 8);
                BE.WriteDWord(static_cast<uint32_t>(bits >> 32));
                BE.WriteDWord(static_cast<uint32_t>(bits));
                break;
            }
            case 7: BE.WriteDWord(static_cast<uint32_t>(PushInteger(v.Value))); break;
            case 9: BE.WriteWord(static_cast<uint16_t>(PushInteger(v.Value))); break;
            default: break;
        }
    }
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
    if (auto* m = dynamic_cast<TMemoryStream*>(&Stream())) m->SetSize(N);
}

uint8_t TSWFActionByteCode::ByteAt(int64_t I) const {
    if (!FStream || I < 0 || I >= FStream->Size()) return 0;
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
    auto bytes = s.Bytes();
    if (!bytes.empty()) SetBytes(bytes.data(), bytes.size());
}

void TSWFActionByteCode::WriteActionBody(TBitsEngine& BE) {
    int64_t n = Size();
    BodySize = static_cast<uint16_t>(n);
    if (n <= 0) return;
    BE.FlushLastByte();
    FStream->SetPosition(0);
    BE.BitsStream->CopyFrom(*FStream, n);
}

// ---- list

TSWFAction* TSWFActionList::Insert(size_t I, std::unique_ptr<TSWFAction> A) {
    TSWFAction* p = A.get();
    FItems.insert(FItems.begin() + static_cast<ptrdiff_t>(std::min(I, FItems.size())), std::move(A));
    return p;
}

std::unique_ptr<TSWFAction> TSWFActionList::Extract(size_t I) {
    auto a = std::move(FItems[I]);
    FItems.erase(FItems.begin() + static_cast<ptrdiff_t>(I));
    return a;
}

void TSWFActionList::AppendFrom(TSWFActionList& Source) {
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
    int v = 1;
    for (auto& a : FItems) v = std::max(v, a->MinVersion());
    return v;
}

// ---- tags

TSWFDoAction::TSWFDoAction() : FOwned(std::make_unique<TSWFActionList>()), FActions(FOwned.get()) { TagID = 12; }

TSWFDoAction::TSWFDoAction(TSWFActionList* Borrowed) : FActions(Borrowed) { TagID = 12; }

void TSWFDoAction::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto& s = SourceAs<TSWFDoAction>(Source);
    ParseActions = s.ParseActions;
    FActions->Clear();
    CopyActionList(s.Actions(), *FActions);
}

int TSWFDoAction::MinVersion() const { return std::max(3, FActions->MinVersion()); }

void TSWFDoAction::ReadActions(TBitsEngine& BE) {
    int64_t n = BE.BitsStream->Remaining();
    if (ParseActions) {
        ReadActionList(BE, *FActions, n);
    } else if (n > 0) {
        std::vector<uint8_t> bytes(static_cast<size_t>(n));
        BE.BitsStream->ReadBuffer(bytes.data(), bytes.size());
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
