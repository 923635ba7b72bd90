#pragma once
#include "ASCompiler/StringTable.h"

#include <cstdint>
#include <string>
#include <vector>

class TCompileContext;
class TSWFAction;
class TSWFActionJump;
class TSWFActionList;
class TSWFOffsetMarker;

// The generators name actions by these numbers: the actions in alphabetical order, with the kinds of
// push values as commands of their own.
enum TActionCommand : uint8_t {
    acAdd,
    acAdd2,
    acAnd,
    acAsciiToChar,
    acBitAnd,
    acBitLShift,
    acBitOr,
    acBitRShift,
    acBitURShift,
    acBitXor,
    acCall,
    acCallFunction,
    acCallMethod,
    acCastOp,
    acCharToAscii,
    acCloneSprite,
    acConstantPool,
    acDecrement,
    acDefineFunction,
    acDefineFunction2,
    acDefineLocal,
    acDefineLocal2,
    acDelete,
    acDelete2,
    acDivide,
    acEndDrag,
    acFunctionEnd,
    acEnumerate2,
    acEquals,
    acEquals2,
    acExtends,
    acFSCommand,
    acFSCommand2,
    acGetMember,
    acGetProperty,
    acGetTime,
    acGetURL2,
    acGetVariable,
    acGotoFrame,
    acGotoFrame2,
    acIf,
    acImplementsOp,
    acIncrement,
    acInitArray,
    acInitObject,
    acInstanceOf,
    acJump,
    acLess,
    acLess2,
    acListing,
    acMBAsciiToChar,
    acMBCharToAscii,
    acMBStringLength,
    acModulo,
    acMultiply,
    acNextFrame,
    acNewMethod,
    acNewObject,
    acNot,
    acOr,
    acPlay,
    acPop,
    acPreviousFrame,
    acPushBoolean,
    acPushConstant,
    acPushDouble,
    acPushDuplicate,
    acPushInteger,
    acPushNull,
    acPushRegister,
    acPushString,
    acPushUndefined,
    acRandomNumber,
    acRemoveSprite,
    acReturn,
    acSetMember,
    acSetProperty,
    acSetTarget2,
    acSetVariable,
    acStackSwap,
    acStartDrag,
    acStop,
    acStopSounds,
    acStoreRegister,
    acStrictEquals,
    acStringAdd,
    acStringEquals,
    acStringExtract,
    acStringLength,
    acStringLess,
    acSubtract,
    acThrow,
    acToInteger,
    acToNumber,
    acToString,
    acTry,
    acTypeOf,
    acWith,
};
static_assert(acWith == 97 && acPushBoolean == 63 && acNextFrame == 55);

// Commands without argument; answers the action for If, Jump, Try and With, else none.
TSWFAction* EmitCommand(TCompileContext& ctx, int command);

// Pushes, merged with a push just before them.
void EmitPushBool(TCompileContext& ctx, bool value);
void EmitPushId(TCompileContext& ctx, TStrId id);  // through the unit's constant pool
void EmitPushDouble(TCompileContext& ctx, double value);
void EmitPushInt(TCompileContext& ctx, int32_t value);
void EmitPushNull(TCompileContext& ctx);
void EmitPushUndefined(TCompileContext& ctx);
void EmitPushLiteral(TCompileContext& ctx, const std::string& text);
// A number literal: an integer push when integral and inside 32 bits, else a double.
void EmitPushNumber(TCompileContext& ctx, double value);

void EmitGotoFrame(TCompileContext& ctx, int frame);
void EmitGotoFrame2(TCompileContext& ctx, bool play);
void EmitGetURL2(TCompileContext& ctx, bool loadTarget, bool loadVariables, int method);
void EmitFSCommand(TCompileContext& ctx, const std::string& command, const std::string& argument);

// 69 push of a register, 83 StoreRegister.
void EmitRegisterAction(TCompileContext& ctx, int command, int reg);

// A parameter of a function definition: its name and its register (0 for none).
struct TFunctionParam {
    TStrId Name;
    int Register;
};

// 18 DefineFunction with the parameters' names, 19 DefineFunction2 with the register count and each
// parameter's register; name id 0 makes an anonymous function. The caller places the end marker after
// the body and sets the DefineFunction2 flags.
TSWFAction* EmitFunctionDefinition(TCompileContext& ctx, int command, TStrId name,
                                   const std::vector<TFunctionParam>& params, int registers);

// The end marker of a forward If or Jump, placed at the current end of the list.
void PlaceBranchTarget(TCompileContext& ctx, TSWFAction* branch);

// The pool as a ConstantPool action at the head of the list; none when the pool is empty.
TSWFAction* EmitConstantPool(TCompileContext& ctx, int command, const TConstantPool& pool);

// Moves function definitions to the front and drops pushes popped at once.
void OptimizeActions(TSWFActionList& list);

// Pooling stops before the ConstantPool body would pass this many bytes.
constexpr size_t MaxConstantPoolBytes = 65535;
