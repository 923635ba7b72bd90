/*
 * Models AVM1 action code as a flat list of polymorphic records that read, copy, measure and write
 * themselves. Branches and code blocks hold no nested actions: the contents follow in the same
 * list, and an offset marker placed there shows where a block ends or a branch lands. A marker
 * belongs to the action that made it until PlaceMarker moves it into the list; from then on the
 * action keeps a plain pointer to it. Sizes and offsets are written from an explicitly set value
 * or from such a marker. The tag classes at the end own or borrow a list.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <utility>
#include <vector>

#include "swf/SWFObjects.h"

class TSWFOffsetMarker;

// One action record (AVM1 action code).
class TSWFAction {
public:
    virtual ~TSWFAction() = default;
    uint8_t ActionCode = 0;
    // Length of the body without the code and length bytes. It has meaning only for codes from
    // 0x80 up; WriteToStream refreshes it from the body it has just built.
    uint16_t BodySize = 0;

    // ActionCode is not copied: the constructor of the target type has set it already. Overrides
    // call this first and then copy their own fields.
    virtual void Assign(const TSWFAction& Source) { BodySize = Source.BodySize; }
    virtual int MinVersion() const { return 3; }
    virtual void ReadData(TBitsEngine& BE);
    // Writes only the fields after the length. The empty default serves actions without fields,
    // and WriteToStream does not call it for ordinary codes below 0x80.
    virtual void WriteActionBody(TBitsEngine& BE) {}
    virtual void WriteToStream(TBitsEngine& BE);

    // Bytes the record takes in a stream.
    virtual int64_t RecordSize() const { return ActionCode < 0x80 ? 1 : BodySize + 3; }
    // Hands over a marker this action created and still owns (nullptr when it does not own M).
    virtual std::unique_ptr<TSWFOffsetMarker> TakeMarker(TSWFOffsetMarker* M) { return nullptr; }
};

// The source of an Assign as the record type it copies into.
template <class T>
const T& ActionAs(const TSWFAction& Source) {
    // The reference form of dynamic_cast throws std::bad_cast when the source is another record
    // type, so a mismatched Assign can't go on with wrong fields.
    return dynamic_cast<const T&>(Source);
}

// This class and the three after it add nothing but the lowest SWF version that knows the action.
// TSWFActionList::MinVersion takes the highest answer in the list.
class TSWFAction4 : public TSWFAction {
public:
    int MinVersion() const override { return 4; }
};
class TSWFAction5 : public TSWFAction {
public:
    int MinVersion() const override { return 5; }
};
class TSWFAction6 : public TSWFAction {
public:
    int MinVersion() const override { return 6; }
};
class TSWFAction7 : public TSWFAction {
public:
    int MinVersion() const override { return 7; }
};

// An action without body fields.
template <uint8_t Code, class Base>
class TSWFActionCode : public Base {
public:
    // Lets code name the action code of a type at compile time, without building an instance.
    static constexpr uint8_t kCode = Code;
    // Base is a template parameter, so its member is found only through this->. An action here
    // with a code from 0x80 up still carries a length: TSWFActionCall goes out as 9E 00 00.
    TSWFActionCode() { this->ActionCode = Code; }
};

using TSWFActionNextFrame = TSWFActionCode<0x04, TSWFAction>;
using TSWFActionPreviousFrame = TSWFActionCode<0x05, TSWFAction>;
using TSWFActionPlay = TSWFActionCode<0x06, TSWFAction>;
using TSWFActionStop = TSWFActionCode<0x07, TSWFAction>;
using TSWFActionToggleQuality = TSWFActionCode<0x08, TSWFAction>;
using TSWFActionStopSounds = TSWFActionCode<0x09, TSWFAction>;
using TSWFActionAdd = TSWFActionCode<0x0A, TSWFAction4>;
using TSWFActionSubtract = TSWFActionCode<0x0B, TSWFAction4>;
using TSWFActionMultiply = TSWFActionCode<0x0C, TSWFAction4>;
using TSWFActionDivide = TSWFActionCode<0x0D, TSWFAction4>;
using TSWFActionEquals = TSWFActionCode<0x0E, TSWFAction4>;
using TSWFActionLess = TSWFActionCode<0x0F, TSWFAction4>;
using TSWFActionAnd = TSWFActionCode<0x10, TSWFAction4>;
using TSWFActionOr = TSWFActionCode<0x11, TSWFAction4>;
using TSWFActionNot = TSWFActionCode<0x12, TSWFAction4>;
using TSWFActionStringEquals = TSWFActionCode<0x13, TSWFAction4>;
using TSWFActionStringLength = TSWFActionCode<0x14, TSWFAction4>;
using TSWFActionStringExtract = TSWFActionCode<0x15, TSWFAction4>;
using TSWFActionPop = TSWFActionCode<0x17, TSWFAction4>;
using TSWFActionToInteger = TSWFActionCode<0x18, TSWFAction4>;
using TSWFActionGetVariable = TSWFActionCode<0x1C, TSWFAction4>;
using TSWFActionSetVariable = TSWFActionCode<0x1D, TSWFAction4>;
using TSWFActionSetTarget2 = TSWFActionCode<0x20, TSWFAction4>;
using TSWFActionStringAdd = TSWFActionCode<0x21, TSWFAction4>;
using TSWFActionGetProperty = TSWFActionCode<0x22, TSWFAction4>;
using TSWFActionSetProperty = TSWFActionCode<0x23, TSWFAction4>;
using TSWFActionCloneSprite = TSWFActionCode<0x24, TSWFAction4>;
using TSWFActionRemoveSprite = TSWFActionCode<0x25, TSWFAction4>;
using TSWFActionTrace = TSWFActionCode<0x26, TSWFAction4>;
using TSWFActionStartDrag = TSWFActionCode<0x27, TSWFAction4>;
using TSWFActionEndDrag = TSWFActionCode<0x28, TSWFAction4>;
using TSWFActionStringLess = TSWFActionCode<0x29, TSWFAction4>;
using TSWFActionFSCommand2 = TSWFActionCode<0x2D, TSWFAction4>;
using TSWFActionRandomNumber = TSWFActionCode<0x30, TSWFAction4>;
using TSWFActionMBStringLength = TSWFActionCode<0x31, TSWFAction4>;
using TSWFActionCharToAscii = TSWFActionCode<0x32, TSWFAction4>;
using TSWFActionAsciiToChar = TSWFActionCode<0x33, TSWFAction4>;
using TSWFActionGetTime = TSWFActionCode<0x34, TSWFAction4>;
using TSWFActionMBStringExtract = TSWFActionCode<0x35, TSWFAction4>;
using TSWFActionMBCharToAscii = TSWFActionCode<0x36, TSWFAction4>;
using TSWFActionMBAsciiToChar = TSWFActionCode<0x37, TSWFAction4>;
using TSWFActionCall = TSWFActionCode<0x9E, TSWFAction4>;
using TSWFActionDelete = TSWFActionCode<0x3A, TSWFAction5>;
using TSWFActionDelete2 = TSWFActionCode<0x3B, TSWFAction5>;
using TSWFActionDefineLocal = TSWFActionCode<0x3C, TSWFAction5>;
using TSWFActionCallFunction = TSWFActionCode<0x3D, TSWFAction5>;
using TSWFActionReturn = TSWFActionCode<0x3E, TSWFAction5>;
using TSWFActionModulo = TSWFActionCode<0x3F, TSWFAction5>;
using TSWFActionNewObject = TSWFActionCode<0x40, TSWFAction5>;
using TSWFActionDefineLocal2 = TSWFActionCode<0x41, TSWFAction5>;
using TSWFActionInitArray = TSWFActionCode<0x42, TSWFAction5>;
using TSWFActionInitObject = TSWFActionCode<0x43, TSWFAction5>;
using TSWFActionTypeOf = TSWFActionCode<0x44, TSWFAction5>;
using TSWFActionTargetPath = TSWFActionCode<0x45, TSWFAction5>;
using TSWFActionEnumerate = TSWFActionCode<0x46, TSWFAction5>;
using TSWFActionAdd2 = TSWFActionCode<0x47, TSWFAction5>;
using TSWFActionLess2 = TSWFActionCode<0x48, TSWFAction5>;
using TSWFActionEquals2 = TSWFActionCode<0x49, TSWFAction5>;
using TSWFActionToNumber = TSWFActionCode<0x4A, TSWFAction5>;
using TSWFActionToString = TSWFActionCode<0x4B, TSWFAction5>;
using TSWFActionPushDuplicate = TSWFActionCode<0x4C, TSWFAction5>;
using TSWFActionStackSwap = TSWFActionCode<0x4D, TSWFAction5>;
using TSWFActionGetMember = TSWFActionCode<0x4E, TSWFAction5>;
using TSWFActionSetMember = TSWFActionCode<0x4F, TSWFAction5>;
using TSWFActionIncrement = TSWFActionCode<0x50, TSWFAction5>;
using TSWFActionDecrement = TSWFActionCode<0x51, TSWFAction5>;
using TSWFActionCallMethod = TSWFActionCode<0x52, TSWFAction5>;
using TSWFActionNewMethod = TSWFActionCode<0x53, TSWFAction5>;
using TSWFActionBitAnd = TSWFActionCode<0x60, TSWFAction5>;
using TSWFActionBitOr = TSWFActionCode<0x61, TSWFAction5>;
using TSWFActionBitXor = TSWFActionCode<0x62, TSWFAction5>;
using TSWFActionBitLShift = TSWFActionCode<0x63, TSWFAction5>;
using TSWFActionBitRShift = TSWFActionCode<0x64, TSWFAction5>;
using TSWFActionBitURShift = TSWFActionCode<0x65, TSWFAction5>;
using TSWFActionInstanceOf = TSWFActionCode<0x54, TSWFAction6>;
using TSWFActionEnumerate2 = TSWFActionCode<0x55, TSWFAction6>;
using TSWFActionStrictEquals = TSWFActionCode<0x66, TSWFAction6>;
using TSWFActionGreater = TSWFActionCode<0x67, TSWFAction6>;
using TSWFActionStringGreater = TSWFActionCode<0x68, TSWFAction6>;
using TSWFActionThrow = TSWFActionCode<0x2A, TSWFAction7>;
using TSWFActionCastOp = TSWFActionCode<0x2B, TSWFAction7>;
using TSWFActionImplementsOp = TSWFActionCode<0x2C, TSWFAction7>;
using TSWFActionExtends = TSWFActionCode<0x69, TSWFAction7>;

// Stands where a branch lands or a block ends; offsets are resolved when the list is written.
class TSWFOffsetMarker : public TSWFAction {
public:
    // With code 0xFF, WriteToStream calls WriteActionBody directly on the output stream, so the
    // marker sees real stream positions and no code byte or length is written for it.
    TSWFOffsetMarker() { ActionCode = 0xFF; }
    // Set by PlaceMarker at the moment the list takes over ownership.
    bool isPlaced = false;
    // PlaceMarker(nullptr) relies on this for a landing point that stands in the list ahead of the
    // branches that jump back to it.
    bool isBeforeBranch = true;
    bool Enabled = true;
    std::string Label;
    // The field must be written with this same width as a placeholder, since patching it later
    // can't shift the bytes that follow.
    int FieldWidth = 2;            // 2: UI16 field, 4: UI32 field
    int64_t PatchPosition = 0;     // field to patch (forward marker)
    int64_t Origin = 0;            // position the value counts from (forward marker)
    // Starts at -1, which no written position can equal.
    int64_t WrittenPosition = -1;  // where the marker itself was written
    bool PatchPending = false;
    bool SignedField = false;       // a branch offset (SI16) rather than a size (UI16)
    // PlaceMarker asks this action to release the marker. TSWFMarkerSlot::Take clears the pointer,
    // so null means that no action owns it any more.
    TSWFAction* Creator = nullptr;  // the action that owns it until it is placed

    void Assign(const TSWFAction& Source) override;
    // A marker takes no room, so adding one to a list does not change the byte distances between
    // the records around it.
    int64_t RecordSize() const override { return 0; }
    void ReadData(TBitsEngine&) override {}
    void WriteActionBody(TBitsEngine& BE) override;
    // Registers a forward field (placeholder written by the caller) or answers a backward value.
    void ResolveField(TBitsEngine& Body, int64_t FieldPos, int64_t FieldOrigin, bool isSigned = false);
};

// A Try block end marker; counts from the end marker of the block before it.
class TSWFTryOffsetMarker : public TSWFOffsetMarker {
public:
    // A plain pointer to a marker owned elsewhere, which has to stay alive until this one is
    // written.
    TSWFOffsetMarker* PrevMarker = nullptr;
    void WriteActionBody(TBitsEngine& BE) override;
};

// A marker reference: owned until placed in a list, then only referred to.
class TSWFMarkerSlot {
public:
    // Answers null when no marker was made or set, and does not create one, so looking at an
    // action does not change it.
    TSWFOffsetMarker* Get() const { return FPtr; }
    template <class T = TSWFOffsetMarker>
    T* GetOrCreate(TSWFAction* Creator) {
        // A slot already filled keeps its marker, and T and Creator are then ignored. The cast
        // below is unchecked, so a marker given through Set must really be a T.
        if (!FPtr) {
            auto m = std::make_unique<T>();
            m->Creator = Creator;
            // The plain pointer is taken before the move, which leaves m empty.
            FPtr = m.get();
            FOwn = std::move(m);
        }
        return static_cast<T*>(FPtr);
    }
    void Set(TSWFOffsetMarker* M) {
        // Setting the marker the slot already owns must not free it. Any other value, null
        // included, destroys the owned marker first; the new one is only referred to and has to
        // outlive its use here.
        if (FOwn && FOwn.get() != M) FOwn.reset();
        FPtr = M;
    }
    std::unique_ptr<TSWFOffsetMarker> Take(TSWFOffsetMarker* M) {
        // Without the test for null, an empty slot would match a null M and the next line would
        // write through it.
        if (M && FOwn.get() == M) {
            M->Creator = nullptr;
            // Only ownership leaves. FPtr keeps its value, so the branch can still find its marker
            // after the list has taken it.
            return std::move(FOwn);
        }
        return nullptr;
    }

private:
    std::unique_ptr<TSWFOffsetMarker> FOwn;
    TSWFOffsetMarker* FPtr = nullptr;
};

// Base of Jump, If, With, DefineFunction(2) and Try: notes where the record starts.
class TSWFBranchAction : public TSWFAction {
public:
    // Position of the record's first byte in the output, which is needed because the body itself
    // is built apart from that stream.
    int64_t StartPosition = 0;
    void WriteToStream(TBitsEngine& BE) override;

protected:
    // Writes a UI16 field from an explicit value or from a marker (Origin -1: the field's end).
    void WriteField(TBitsEngine& Body, bool Explicit, int32_t Value, TSWFOffsetMarker* M, int64_t Origin = -1,
                    bool isSigned = false);
};

class TSWFActionGotoFrame : public TSWFAction {
public:
    // The body is one word, so a written record has BodySize 2 and RecordSize() 5.
    TSWFActionGotoFrame() { ActionCode = 0x81; }
    uint16_t Frame = 0;
    void Assign(const TSWFAction& Source) override;
    void ReadData(TBitsEngine& BE) override { Frame = BE.ReadWord(); }
    void WriteActionBody(TBitsEngine& BE) override { BE.WriteWord(Frame); }
};

class TSWFActionGetUrl : public TSWFAction {
public:
    TSWFActionGetUrl() { ActionCode = 0x83; }
    // On the wire the two strings follow each other in this order, and ReadData depends on it.
    std::string URL, Target;
    void Assign(const TSWFAction& Source) override;
    void ReadData(TBitsEngine& BE) override;
    void WriteActionBody(TBitsEngine& BE) override;
};

class TSWFActionStoreRegister : public TSWFAction5 {
public:
    TSWFActionStoreRegister() { ActionCode = 0x87; }
    uint8_t RegisterNumber = 0;
    void Assign(const TSWFAction& Source) override;
    void ReadData(TBitsEngine& BE) override { RegisterNumber = BE.ReadByte(); }
    void WriteActionBody(TBitsEngine& BE) override { BE.WriteByte(RegisterNumber); }
};

class TSWFActionConstantPool : public TSWFAction5 {
public:
    TSWFActionConstantPool() { ActionCode = 0x88; }
    // Other actions can refer to these strings by index, so removing or reordering entries changes
    // what those indexes mean.
    std::vector<std::string> ConstantPool;
    void Assign(const TSWFAction& Source) override;
    void ReadData(TBitsEngine& BE) override;
    void WriteActionBody(TBitsEngine& BE) override;
};

class TSWFActionWaitForFrame : public TSWFAction {
public:
    TSWFActionWaitForFrame() { ActionCode = 0x8A; }
    uint16_t Frame = 0;
    // Counts actions, not bytes, so inserting or removing records right after this one changes
    // which of them are skipped.
    uint8_t SkipCount = 0;
    void Assign(const TSWFAction& Source) override;
    void ReadData(TBitsEngine& BE) override;
    void WriteActionBody(TBitsEngine& BE) override;
};

class TSWFActionSetTarget : public TSWFAction {
public:
    TSWFActionSetTarget() { ActionCode = 0x8B; }
    std::string TargetName;
    void Assign(const TSWFAction& Source) override;
    void ReadData(TBitsEngine& BE) override { TargetName = BE.ReadString(); }
    void WriteActionBody(TBitsEngine& BE) override { BE.WriteString(TargetName); }
};

class TSWFActionGoToLabel : public TSWFAction {
public:
    TSWFActionGoToLabel() { ActionCode = 0x8C; }
    std::string FrameLabel;
    void Assign(const TSWFAction& Source) override;
    void ReadData(TBitsEngine& BE) override { FrameLabel = BE.ReadString(); }
    void WriteActionBody(TBitsEngine& BE) override { BE.WriteString(FrameLabel); }
};

// Holds no skip count: written with an empty body.
class TSWFActionWaitForFrame2 : public TSWFAction4 {
public:
    TSWFActionWaitForFrame2() { ActionCode = 0x8D; }
};

struct TSWFFunctionParam {
    std::string Name;
    // Register 0 means that the argument is passed as a variable called Name; any other number
    // puts it in that register.
    uint8_t Register = 0;
};

class TSWFActionDefineFunction2 : public TSWFBranchAction {
public:
    TSWFActionDefineFunction2() { ActionCode = 0x8E; }
    std::string FunctionName;
    std::vector<TSWFFunctionParam> Parameters;
    uint8_t RegisterCount = 0;
    // The flags are independent bits. A Preload flag has the player put the value in a register,
    // and a Suppress flag keeps it from creating the variable.
    bool PreloadParentFlag = false, PreloadRootFlag = false, SuppressSuperFlag = false, PreloadSuperFlag = false,
         SuppressArgumentsFlag = false, PreloadArgumentsFlag = false, SuppressThisFlag = false, PreloadThisFlag = false,
         PreloadGlobalFlag = false;
    uint16_t CodeSize = 0;
    // Tells a size that was really set, zero included, from the default 0. Assigning CodeSize
    // directly leaves this off, so use SetCodeSize.
    bool CodeSizeSet = false;

    void AddParam(const std::string& Name, uint8_t Register) { Parameters.push_back({Name, Register}); }
    void SetCodeSize(uint16_t V) {
        CodeSize = V;
        CodeSizeSet = true;
    }
    // Makes the marker on first use. The usual order is to add this action, add the actions of the
    // function, and then call PlaceMarker(EndMarker()) on the list to close the block.
    TSWFOffsetMarker* EndMarker() { return FEnd.GetOrCreate(this); }
    TSWFOffsetMarker* PeekEndMarker() const { return FEnd.Get(); }
    void SetEndMarker(TSWFOffsetMarker* M) { FEnd.Set(M); }
    int MinVersion() const override { return 7; }
    void Assign(const TSWFAction& Source) override;
    void ReadData(TBitsEngine& BE) override;
    void WriteActionBody(TBitsEngine& BE) override;
    // PlaceMarker gets here through the marker's Creator. A marker this action does not own gives
    // nullptr.
    std::unique_ptr<TSWFOffsetMarker> TakeMarker(TSWFOffsetMarker* M) override { return FEnd.Take(M); }

private:
    TSWFMarkerSlot FEnd;
};

class TSWFActionTry : public TSWFBranchAction {
public:
    TSWFActionTry() { ActionCode = 0x8F; }
    bool CatchBlockFlag = false, FinallyBlockFlag = false, CatchInRegisterFlag = false;
    std::string CatchName;
    uint8_t CatchRegister = 0;
    uint16_t TrySize = 0, CatchSize = 0, FinallySize = 0;
    // One flag covers all three sizes: setting any of them marks the others as explicit too, with
    // 0 where nothing was set. Set every size that applies, or none and use the markers.
    bool SizesSet = false;

    void SetTrySize(uint16_t V) {
        TrySize = V;
        SizesSet = true;
    }
    void SetCatchSize(uint16_t V) {
        CatchSize = V;
        SizesSet = true;
    }
    void SetFinallySize(uint16_t V) {
        FinallySize = V;
        SizesSet = true;
    }
    TSWFTryOffsetMarker* TryEndMarker();
    TSWFTryOffsetMarker* CatchEndMarker();
    TSWFTryOffsetMarker* FinallyEndMarker();
    // Block is 0 for try, 1 for catch and 2 for finally, the order of FMarkers. It is not checked.
    TSWFOffsetMarker* PeekMarker(int Block) const { return FMarkers[Block].Get(); }
    void SetMarker(int Block, TSWFOffsetMarker* M) { FMarkers[Block].Set(M); }
    int MinVersion() const override { return 7; }
    void Assign(const TSWFAction& Source) override;
    void ReadData(TBitsEngine& BE) override;
    void WriteActionBody(TBitsEngine& BE) override;
    void WriteToStream(TBitsEngine& BE) override;
    std::unique_ptr<TSWFOffsetMarker> TakeMarker(TSWFOffsetMarker* M) override;

private:
    void LinkMarkers();
    TSWFMarkerSlot FMarkers[3];  // try end, catch end, finally end
};

class TSWFActionWith : public TSWFBranchAction {
public:
    TSWFActionWith() { ActionCode = 0x94; }
    uint16_t Size = 0;
    // ReadData sets this as well, through SetSize, so a record just read hands its stored size to
    // WriteField as an explicit value.
    bool SizeSet = false;
    void SetSize(uint16_t V) {
        Size = V;
        SizeSet = true;
    }
    TSWFOffsetMarker* EndMarker() { return FEnd.GetOrCreate(this); }
    TSWFOffsetMarker* PeekEndMarker() const { return FEnd.Get(); }
    void SetEndMarker(TSWFOffsetMarker* M) { FEnd.Set(M); }
    int MinVersion() const override { return 5; }
    void Assign(const TSWFAction& Source) override;
    void ReadData(TBitsEngine& BE) override { SetSize(BE.ReadWord()); }
    // Passes the marker through Get, so writing does not create one. With Origin left at -1 the
    // size counts from the end of this field, which is where the code of the block begins.
    void WriteActionBody(TBitsEngine& BE) override { WriteField(BE, SizeSet, Size, FEnd.Get()); }
    std::unique_ptr<TSWFOffsetMarker> TakeMarker(TSWFOffsetMarker* M) override { return FEnd.Take(M); }

private:
    TSWFMarkerSlot FEnd;
};

// A value pushed; empty is undefined, nullptr_t is null.
struct TPushInvalid {
    // std::variant can be compared only when all its alternatives can, so even this empty type
    // needs the operator. Two of them are always equal.
    bool operator==(const TPushInvalid&) const = default;
};
using TPushValue =
    std::variant<std::monostate, std::nullptr_t, int64_t, uint64_t, float, double, bool, std::string, TPushInvalid>;

struct TPushValueInfo {
    TPushValue Value;
    // The wire type is kept beside the value because the variant alone can't settle it: an
    // integer, a register number and a constant pool index are all whole numbers.
    uint8_t ValueType = 0;
    bool IsValid = true;
};

class TSWFActionPush : public TSWFAction4 {
public:
    // Given to SetValueType, it leaves the type that the value already has.
    static constexpr uint8_t kKeepType = 10;
    TSWFActionPush() { ActionCode = 0x96; }
    std::vector<TPushValueInfo> Values;

    // Adds a value typed from its kind; answers its index.
    size_t AddValue(const TPushValue& V);
    // Changes only the wire type and does not convert Value, so the two have to be kept fitting
    // together. Index must be below ValueCount().
    void SetValueType(size_t Index, uint8_t Type) {
        if (Type != kKeepType) Values[Index].ValueType = Type;
    }
    size_t ValueCount() const { return Values.size(); }
    // The reference points into Values and can become invalid as soon as another value is added.
    const TPushValue& Value(size_t Index) const { return Values[Index].Value; }
    const TPushValueInfo& ValueInfo(size_t Index) const { return Values[Index]; }
    int MinVersion() const override;
    void Assign(const TSWFAction& Source) override;
    void ReadData(TBitsEngine& BE) override;
    void WriteActionBody(TBitsEngine& BE) override;
};

class TSWFActionJump : public TSWFBranchAction {
public:
    TSWFActionJump() { ActionCode = 0x99; }
    // Bytes from the end of the record to the target; a negative offset goes back.
    int16_t BranchOffset = 0;
    bool OffsetSet = false;
    void SetBranchOffset(int16_t V) {
        BranchOffset = V;
        OffsetSet = true;
    }
    TSWFOffsetMarker* BranchMarker() { return FMarker.GetOrCreate(this); }
    TSWFOffsetMarker* PeekBranchMarker() const { return FMarker.Get(); }
    // Points the branch at a marker that stands elsewhere (backward branches).
    void SetBranchMarker(TSWFOffsetMarker* M) { FMarker.Set(M); }
    int MinVersion() const override { return 4; }
    void Assign(const TSWFAction& Source) override;
    // The word is read unsigned and taken as signed: 0xFFFB becomes -5, which sends this five-byte
    // record back to its own first byte.
    void ReadData(TBitsEngine& BE) override { SetBranchOffset(static_cast<int16_t>(BE.ReadWord())); }
    // The offset is the last field, so counting from its end (-1) means counting from the next
    // action. The final true marks the value as signed, unlike block sizes.
    void WriteActionBody(TBitsEngine& BE) override { WriteField(BE, OffsetSet, BranchOffset, FMarker.Get(), -1, true); }
    std::unique_ptr<TSWFOffsetMarker> TakeMarker(TSWFOffsetMarker* M) override { return FMarker.Take(M); }

private:
    TSWFMarkerSlot FMarker;
};

class TSWFActionIf : public TSWFActionJump {
public:
    // Everything but the code comes from the jump, so a dynamic_cast to TSWFActionJump matches
    // this type too. Compare ActionCode to tell them apart.
    TSWFActionIf() { ActionCode = 0x9D; }
};

class TSWFActionGetURL2 : public TSWFAction4 {
public:
    TSWFActionGetURL2() { ActionCode = 0x9A; }
    bool LoadTargetFlag = false, LoadVariablesFlag = false;
    uint8_t SendVarsMethod = 0;  // 0 none, 1 GET, 2 POST
    void Assign(const TSWFAction& Source) override;
    void ReadData(TBitsEngine& BE) override;
    void WriteActionBody(TBitsEngine& BE) override;
};

class TSWFActionDefineFunction : public TSWFBranchAction {
public:
    // The function's own actions are not held here: they follow this record in the list, up to the
    // end marker or for CodeSize bytes.
    TSWFActionDefineFunction() { ActionCode = 0x9B; }
    std::string FunctionName;
    std::vector<std::string> Params;
    uint16_t CodeSize = 0;
    bool CodeSizeSet = false;
    void SetCodeSize(uint16_t V) {
        CodeSize = V;
        CodeSizeSet = true;
    }
    TSWFOffsetMarker* EndMarker() { return FEnd.GetOrCreate(this); }
    TSWFOffsetMarker* PeekEndMarker() const { return FEnd.Get(); }
    void SetEndMarker(TSWFOffsetMarker* M) { FEnd.Set(M); }
    int MinVersion() const override { return 5; }
    void Assign(const TSWFAction& Source) override;
    void ReadData(TBitsEngine& BE) override;
    void WriteActionBody(TBitsEngine& BE) override;
    std::unique_ptr<TSWFOffsetMarker> TakeMarker(TSWFOffsetMarker* M) override { return FEnd.Take(M); }

private:
    TSWFMarkerSlot FEnd;
};

class TSWFActionGotoFrame2 : public TSWFAction4 {
public:
    TSWFActionGotoFrame2() { ActionCode = 0x9F; }
    bool SceneBiasFlag = false, PlayFlag = false;
    // Written only while SceneBiasFlag is on, which makes the body three bytes instead of one.
    // Setting the value alone has no effect on the output.
    uint16_t SceneBias = 0;
    void Assign(const TSWFAction& Source) override;
    void ReadData(TBitsEngine& BE) override;
    void WriteActionBody(TBitsEngine& BE) override;
};

// A complete piece of action code, written as it is.
class TSWFActionByteCode : public TSWFAction4 {
public:
    // Code 0xFE is not written. The bytes must therefore be whole records with their own codes and
    // lengths: 81 02 00 05 00 goes out as exactly those five bytes.
    TSWFActionByteCode() { ActionCode = 0xFE; }
    // Answers 0 without a stream and, unlike Stream(), does not create one.
    int64_t Size() const { return FStream ? FStream->Size() : 0; }
    void SetSize(int64_t N);
    uint8_t ByteAt(int64_t I) const;
    void SetByteAt(int64_t I, uint8_t V);
    void SetBytes(const uint8_t* Bytes, size_t Count);
    TStream& Stream();
    // A stream handed in is borrowed, never freed here.
    void AttachStream(TStream* S);
    std::vector<uint8_t> Bytes() const;
    // The base formula would count three bytes for a code and length that are not written here.
    int64_t RecordSize() const override { return Size(); }
    void Assign(const TSWFAction& Source) override;
    void WriteActionBody(TBitsEngine& BE) override;

private:
    // Filled only while the action owns its bytes. The methods work through FStream, which points
    // either at this stream or at a borrowed one.
    std::unique_ptr<TMemoryStream> FOwned;
    TStream* FStream = nullptr;
};

// An owning list of actions.
class TSWFActionList {
public:
    TSWFActionList() = default;
    virtual ~TSWFActionList() = default;
    // The list is the sole owner of its actions, so it can't be copied, and deleting the copy
    // operations leaves it without moves as well. CopyActionList copies the contents; TakeAll and
    // AppendFrom move them.
    TSWFActionList(const TSWFActionList&) = delete;
    TSWFActionList& operator=(const TSWFActionList&) = delete;

    size_t Count() const { return FItems.size(); }
    bool Empty() const { return FItems.empty(); }
    TSWFAction* Action(size_t I) const { return FItems[I].get(); }
    TSWFAction* operator[](size_t I) const { return FItems[I].get(); }
    TSWFAction* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }
    template <class T>
    T* Add(std::unique_ptr<T> A) {
        // The pointer keeps the exact type T, so a new action can be filled in at once, as in
        // Add<TSWFActionGotoFrame>()->Frame = 5.
        T* p = A.get();
        FItems.push_back(std::move(A));
        return p;
    }
    template <class T>
    T* Add() {
        return Add(std::make_unique<T>());
    }
    TSWFAction* Insert(size_t I, std::unique_ptr<TSWFAction> A);
    std::unique_ptr<TSWFAction> Extract(size_t I);
    // Whole-list moves, for passes that rebuild a list in one go instead of one record at a time.
    std::vector<std::unique_ptr<TSWFAction>> TakeAll() { return std::exchange(FItems, {}); }
    void AppendFrom(TSWFActionList& Source);
    // Placed markers are destroyed as well, so an action kept outside the list must not use its
    // marker afterwards.
    void Clear() { FItems.clear(); }
    // Appends a marker: one an action still owns moves into the list; nullptr makes a backward marker.
    TSWFOffsetMarker* PlaceMarker(TSWFOffsetMarker* M);
    int IndexOf(const TSWFAction* A) const;
    void WriteActions(TBitsEngine& BE);
    int MinVersion() const;

private:
    // Each action has its own allocation, so its address survives growth of the vector. Marker
    // slots and Creator pointers depend on that.
    std::vector<std::unique_ptr<TSWFAction>> FItems;
};

class TSWFDoAction : public TSWFObject {
public:
    TSWFDoAction();
    // The pointer must not be null, since Actions() dereferences it without a test.
    explicit TSWFDoAction(TSWFActionList* Borrowed);
    // Has to be chosen before ReadFromStream. When false, the body is kept as a single raw
    // byte-code action.
    bool ParseActions = true;
    TSWFActionList& Actions() { return *FActions; }
    const TSWFActionList& Actions() const { return *FActions; }
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override;
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override;

protected:
    // Kept apart from ReadFromStream so that a derived tag can read its own fields first.
    void ReadActions(TBitsEngine& BE);

private:
    // Must stay declared before FActions: members are set up in this order, and the default
    // constructor takes FActions from it.
    std::unique_ptr<TSWFActionList> FOwned;
    TSWFActionList* FActions;
};

class TSWFDoInitAction : public TSWFDoAction {
public:
    // The base constructor has already stored 12, and this replaces it.
    TSWFDoInitAction() { TagID = 59; }
    explicit TSWFDoInitAction(TSWFActionList* Borrowed) : TSWFDoAction(Borrowed) { TagID = 59; }
    // Stands ahead of the actions in the tag body, so it is read and written before them.
    uint16_t SpriteID = 0;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 6; }
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override;
};

std::unique_ptr<TSWFAction> CreateActionByCode(uint8_t Code);
void CopyActionList(const TSWFActionList& Source, TSWFActionList& Dest);
// Reads action records until a zero code or Count bytes; inserts named label markers.
void ReadActionList(TBitsEngine& BE, TSWFActionList& Dest, int64_t Count);
// Position just after the zero code that ends the block here (the start when none); the position is kept.
int64_t FindActionBlockEnd(TBitsEngine& BE);
