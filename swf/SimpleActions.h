#pragma once
// The action classes that have no body fields, listed for the reader and the listing.
#include "swf/ActionRecords.h"

// Every action class without body fields, by name.
// clang-format off
#define SWF_SIMPLE_ACTIONS(X)                                                                                  \
    X(NextFrame) X(PreviousFrame) X(Play) X(Stop) X(ToggleQuality) X(StopSounds) X(Add) X(Subtract)            \
    X(Multiply) X(Divide) X(Equals) X(Less) X(And) X(Or) X(Not) X(StringEquals) X(StringLength)                \
    X(StringExtract) X(Pop) X(ToInteger) X(GetVariable) X(SetVariable) X(SetTarget2) X(StringAdd)              \
    X(GetProperty) X(SetProperty) X(CloneSprite) X(RemoveSprite) X(Trace) X(StartDrag) X(EndDrag)              \
    X(StringLess) X(FSCommand2) X(RandomNumber) X(MBStringLength) X(CharToAscii) X(AsciiToChar) X(GetTime)     \
    X(MBStringExtract) X(MBCharToAscii) X(MBAsciiToChar) X(Call) X(Delete) X(Delete2) X(DefineLocal)           \
    X(CallFunction) X(Return) X(Modulo) X(NewObject) X(DefineLocal2) X(InitArray) X(InitObject) X(TypeOf)      \
    X(TargetPath) X(Enumerate) X(Add2) X(Less2) X(Equals2) X(ToNumber) X(ToString) X(PushDuplicate)            \
    X(StackSwap) X(GetMember) X(SetMember) X(Increment) X(Decrement) X(CallMethod) X(NewMethod) X(BitAnd)      \
    X(BitOr) X(BitXor) X(BitLShift) X(BitRShift) X(BitURShift) X(InstanceOf) X(Enumerate2) X(StrictEquals)     \
    X(Greater) X(StringGreater) X(Throw) X(CastOp) X(ImplementsOp) X(Extends)
// clang-format on
