/*
 * Writes, copies and reads back actions whose offset or size field depends on where another point
 * of the code ends up. A branch notes its start and asks its marker to fill the field: a marker
 * already written gives the distance at once, one still to come leaves a zero and fills it in when
 * it is written. Branches and markers must therefore go, in list order, to one stream that can
 * seek back. A Try chains its markers so that its sizes add up block by block.
 */
#include "swf/ActionRecords.h"

namespace {

// Writes Value as a little-endian field of Width bytes straight to the stream.
void WriteLE(TStream& S, int64_t Value, int Width) {
    uint8_t b[4];
    // The unsigned shift keeps the two's complement bits, so -15 in two bytes becomes F1 FF.
    for (int i = 0; i < Width; ++i) b[i] = static_cast<uint8_t>(static_cast<uint64_t>(Value) >> (8 * i));
    S.Write(b, static_cast<size_t>(Width));
}

// A resolved offset or size that its field cannot hold is an error, never a cut value.
void CheckFieldRange(int64_t value, int width, bool isSigned) {
    // Four-byte fields go unchecked. In two bytes, 40000 passes as a size but throws as a branch
    // offset.
    if (width >= 4) return;
    bool fits = isSigned ? value >= -32768 && value <= 32767 : value >= 0 && value <= 0xFFFF;
    if (!fits) throw ESWFError(isSigned ? "Branch offset out of range" : "Block size out of range");
}

}  // namespace

// ---- markers

void TSWFOffsetMarker::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    auto& s = ActionAs<TSWFOffsetMarker>(Source);
    // The written position and a pending patch belong to one write run, so they are not copied
    // here.
    isBeforeBranch = s.isBeforeBranch;
    Enabled = s.Enabled;
    Label = s.Label;
    FieldWidth = s.FieldWidth;
}

// Emits no bytes: it records its position and, for a forward branch, goes back to fill the waiting
// field. With Origin 25 and the marker at 40 the field gets 15.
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
    // Without this the next action would overwrite whatever follows the patched field.
    s.SetPosition(here);
    PatchPending = false;
}

// A backward branch can compute its value now: marker at 10 and a two-byte field at 23 give 10 -
// (23 + 2) = -15, and a marker with no position yet gives 0. A forward branch stores where to
// patch and writes 0 for now, so its range check waits for WriteActionBody.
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
    if (FieldWidth == 4) Body.WriteDWord(static_cast<uint32_t>(value));
    else Body.WriteWord(static_cast<uint16_t>(value));
}

void TSWFTryOffsetMarker::WriteActionBody(TBitsEngine& BE) {
    // The end of the previous block is known once its marker is written, so Origin is taken this
    // late. With that marker at 31 and this one at 41, the size is 10.
    if (PrevMarker && PatchPending && !isBeforeBranch) Origin = PrevMarker->WrittenPosition;
    TSWFOffsetMarker::WriteActionBody(BE);
}

// ---- branch and block actions

void TSWFBranchAction::WriteToStream(TBitsEngine& BE) {
    BE.FlushLastByte();
    StartPosition = BE.Position();
    TSWFAction::WriteToStream(BE);
}

void TSWFBranchAction::WriteField(TBitsEngine& Body, bool Explicit, int32_t Value, TSWFOffsetMarker* M, int64_t Origin,
                                  bool isSigned) {
    Body.FlushLastByte();
    // Body.Position() counts within the record body, so the start and 3 header bytes, code and
    // two-byte length, are added. An action at 20 has its first body byte at 23.
    int64_t field = StartPosition + 3 + Body.Position();
    // An explicit value wins over a marker; with no value and no enabled marker the field is 0.
    if (Explicit || !M || !M->Enabled) {
        Body.WriteWord(static_cast<uint16_t>(Explicit ? Value : 0));
        return;
    }
    // A negative Origin means counting from the byte right after the field.
    M->ResolveField(Body, field, Origin < 0 ? field + M->FieldWidth : Origin, isSigned);
}

void TSWFActionJump::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    auto& s = ActionAs<TSWFActionJump>(Source);
    // The marker itself is not copied; CopyActionList ties the copy to its own marker afterwards.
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
    // Bits go out highest first, so this order must match the masks 0x80 down to 0x01 in ReadData.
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
    // The record holds all three sizes whatever the block flags say.
    TrySize = BE.ReadWord();
    CatchSize = BE.ReadWord();
    FinallySize = BE.ReadWord();
    SizesSet = true;
    if (CatchInRegisterFlag) CatchRegister = BE.ReadByte();
    else CatchName = BE.ReadString();
}

void TSWFActionTry::LinkMarkers() {
    auto link = [&](int block, TSWFOffsetMarker* prev) {
        if (auto* m = dynamic_cast<TSWFTryOffsetMarker*>(FMarkers[block].Get())) m->PrevMarker = prev;
    };
    link(0, nullptr);
    link(1, FMarkers[0].Get());
    // Without a catch block the finally block starts where the try block ends.
    link(2, CatchBlockFlag ? FMarkers[1].Get() : FMarkers[0].Get());
}

void TSWFActionTry::WriteToStream(TBitsEngine& BE) {
    LinkMarkers();
    TSWFBranchAction::WriteToStream(BE);
    TSWFOffsetMarker* t = FMarkers[0].Get();
    // The try block starts after the whole record, whose length varies with the catch name, so its
    // origin is set once the body is written. A start at 0 and an 8-byte body give 11.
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
        // The Origin of 0 is provisional: WriteToStream sets the one for the try block, and later
        // markers take theirs from the marker before.
        WriteField(BE, false, 0, FMarkers[0].Get(), 0);
        // Treating a missing block as an explicit 0 keeps its marker from waiting for a patch.
        WriteField(BE, !CatchBlockFlag, 0, FMarkers[1].Get(), 0);
        WriteField(BE, !FinallyBlockFlag, 0, FMarkers[2].Get(), 0);
    }
    if (CatchInRegisterFlag) BE.WriteByte(CatchRegister);
    else BE.WriteString(CatchName);
}
