// The emission routines: command numbers to action records of the current script, and the post-pass.
#include "ASCompiler/ActionEmit.h"

#include "ASCompiler/CompileContext.h"
#include "ASCompiler/CompileErrors.h"
#include "swf/ActionRecords.h"
#include "swf/FlashActionScript.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <unordered_map>

namespace {

// Turns the generators' command numbers into action records appended to the context's current
// script, then tidies finished lists. Plain commands are looked up in a table indexed by command
// number; pushes, register actions, function definitions and the constant pool have routines of
// their own because they carry operands. Strings gather in the current constant pool while code is
// emitted, so the pool action itself is inserted at the head of the list only afterwards. Forward
// branches and function bodies end at marker actions that stand in the list like other actions,
// and the post-pass relies on them to find where a body ends.
enum : int { cxUnknown = -1, cxNeedsArgument = -2, cxNothing = -3 };

// Action code per command; the negative entries are handled apart.
const int CommandCodes[98] = {0x0A,
                              0x47,
                              0x10,
                              0x33,
                              0x60,
                              0x63,
                              0x61,
                              0x64,
                              0x65,
                              0x62,  // Add .. BitXor
                              0x9E,
                              0x3D,
                              0x52,
                              0x2B,
                              0x32,
                              0x24,
                              cxUnknown,
                              0x51,
                              cxUnknown,
                              cxUnknown,  // Call .. DefineFunction2
                              0x3C,
                              0x41,
                              0x3A,
                              0x3B,
                              0x0D,
                              0x28,
                              cxNothing,
                              0x55,
                              0x0E,
                              0x49,  // DefineLocal .. Equals2
                              0x69,
                              cxNeedsArgument,
                              0x2D,
                              0x4E,
                              0x22,
                              0x34,
                              cxNeedsArgument,
                              0x1C,  // Extends .. GetVariable
                              cxNeedsArgument,
                              cxNeedsArgument,
                              0x9D,
                              0x2C,
                              0x50,
                              0x42,
                              0x43,
                              0x54,
                              0x99,  // GotoFrame .. Jump
                              0x0F,
                              0x48,
                              cxNothing,
                              0x37,
                              0x36,
                              0x31,
                              0x3F,
                              0x0C,
                              0x04,
                              0x53,
                              0x40,
                              0x12,  // Less .. Not
                              0x11,
                              0x06,
                              0x17,
                              0x05,
                              cxNeedsArgument,
                              cxNeedsArgument,
                              cxNeedsArgument,  // Or .. PushDouble
                              0x4C,
                              cxNeedsArgument,
                              0x96,
                              cxUnknown,
                              cxNeedsArgument,
                              0x96,
                              0x30,
                              0x25,  // PushDuplicate .. RemoveSprite
                              0x3E,
                              0x4F,
                              0x23,
                              0x20,
                              0x1D,
                              0x4D,
                              0x27,
                              0x07,
                              0x09,
                              cxUnknown,
                              0x66,
                              0x21,  // Return .. StringAdd
                              0x13,
                              0x15,
                              0x14,
                              0x29,
                              0x0B,
                              0x2A,
                              0x18,
                              0x4A,
                              0x4B,
                              0x8F,
                              0x44,
                              0x94};  // StringEquals .. With

// Dereferenced without a check, so a current script must be set before an emission routine is
// called.
TFlashActionScript& Script(TCompileContext& ctx) { return *ctx.CurrentActionScript(); }

[[noreturn]] void UnknownCommand() { throw EActionCompileError("Unknown action command."); }

// The type byte, not the C++ type of the value, decides how a push is read: a register and an
// integer both arrive as int64_t and differ only in type 4 against type 7.
void PushTyped(TCompileContext& ctx, TPushValue value, uint8_t type) { Script(ctx).Push({std::move(value)}, {type}); }

}  // namespace

// Pushes of null and undefined are diverted before the table lookup because they need a typed
// value. Commands marked cxNothing, such as acListing, succeed without adding an action.
TSWFAction* EmitCommand(TCompileContext& ctx, int command) {
    // Only the low seven bits count, so the index cannot be negative: -1 becomes 127, which the
    // next line rejects because it is above acWith (97).
    command &= 0x7F;
    if (command > acWith) UnknownCommand();
    if (command == acPushNull) {
        EmitPushNull(ctx);
        return nullptr;
    }
    if (command == acPushUndefined) {
        EmitPushUndefined(ctx);
        return nullptr;
    }
    int code = CommandCodes[command];
    if (code == cxUnknown) UnknownCommand();
    // Must stand before the cast to uint8_t below, which would turn the marker -2 into the action
    // code 0xFE.
    AS_ASSERT("ActionCompiler", code != cxNeedsArgument);
    if (code == cxNothing) return nullptr;
    TSWFActionList& list = Script(ctx).Actions();
    TSWFAction* action = list.Add(CreateActionByCode(static_cast<uint8_t>(code)));
    // Only these four are handed back, since their extent is not known yet and the caller has to
    // complete them; for other commands null is the normal answer, not a failure.
    bool answers = command == acIf || command == acJump || command == acTry || command == acWith;
    return answers ? action : nullptr;
}

void EmitPushBool(TCompileContext& ctx, bool value) { PushTyped(ctx, value, 5); }
void EmitPushDouble(TCompileContext& ctx, double value) { PushTyped(ctx, value, 6); }
void EmitPushInt(TCompileContext& ctx, int32_t value) { PushTyped(ctx, static_cast<int64_t>(value), 7); }
void EmitPushNull(TCompileContext& ctx) { PushTyped(ctx, nullptr, 2); }
void EmitPushUndefined(TCompileContext& ctx) { PushTyped(ctx, std::monostate{}, 3); }
void EmitPushLiteral(TCompileContext& ctx, const std::string& text) { PushTyped(ctx, text, 0); }

// 3.0 becomes an integer push, 3.5 and 2147483648.0 stay doubles. NaN fails the comparison with
// its own truncation and infinity fails the range test, so the cast to int32_t sees only values it
// can hold. Negative zero stays a double because an integer would lose its sign.
void EmitPushNumber(TCompileContext& ctx, double value) {
    if (value == std::trunc(value) && value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max() && !(value == 0 && std::signbit(value)))
        EmitPushInt(ctx, static_cast<int32_t>(value));
    else EmitPushDouble(ctx, value);
}

// A string already in the pool is pushed by its index even when the pool is full; only a new
// string has to pass the size test. Pooling keeps the index of each id fixed, because pushes
// already emitted refer to it.
void EmitPushId(TCompileContext& ctx, TStrId id) {
    TConstantPool& pool = ctx.CurrentConstantPool();
    const std::string& text = ctx.Strings().GetString(id);
    int index = pool.Find(id);
    // The extra byte is the string's terminator. With BodyBytes at 65530 a four-letter string
    // gives 65535 and is pooled, while a five-letter one gives 65536 and becomes a literal. The
    // literal path leaves the pool untouched, so a shorter string may still fit later. The count
    // limit keeps the highest index at 65534, inside the 16 bits of the cast below.
    if (index < 0) {
        // A pool past its 16-bit body size would corrupt the movie: further strings go as literals.
        if (pool.BodyBytes + text.size() + 1 > MaxConstantPoolBytes || pool.Count() >= 0xFFFF) {
            EmitPushLiteral(ctx, text);
            return;
        }
        index = pool.Add(id);
        pool.BodyBytes += text.size() + 1;
    }
    Script(ctx).PushConstant(static_cast<uint16_t>(index));
}

void EmitGotoFrame(TCompileContext& ctx, int frame) { Script(ctx).GotoFrame(static_cast<uint16_t>(frame)); }

void EmitGotoFrame2(TCompileContext& ctx, bool play) { Script(ctx).GotoFrame2(play, 0); }

void EmitGetURL2(TCompileContext& ctx, bool loadTarget, bool loadVariables, int method) {
    Script(ctx).GetURL2(loadTarget, loadVariables, static_cast<uint8_t>(method));
}

void EmitFSCommand(TCompileContext& ctx, const std::string& command, const std::string& argument) {
    Script(ctx).FSCommand(command, argument);
}

// The command table marks both register commands as unknown, so EmitCommand refuses them and they
// have to come through here with their register number.
void EmitRegisterAction(TCompileContext& ctx, int command, int reg) {
    if (command == acPushRegister) PushTyped(ctx, static_cast<int64_t>(reg), 4);
    else if (command == acStoreRegister) Script(ctx).StoreRegister(static_cast<uint8_t>(reg));
    else UnknownCommand();
}

// The returned action is still open: what is emitted next becomes its body until the caller places
// the end marker.
TSWFAction* EmitFunctionDefinition(TCompileContext& ctx, int command, TStrId name,
                                   const std::vector<TFunctionParam>& params, int registers) {
    const std::string& text = ctx.Strings().GetString(name);
    // This form has no registers, so the register count and the parameters' Register values are
    // ignored here.
    if (command == acDefineFunction) {
        std::vector<std::string> names;
        for (const TFunctionParam& p : params) names.push_back(ctx.Strings().GetString(p.Name));
        return Script(ctx).DefineFunction(text, names);
    }
    if (command != acDefineFunction2) UnknownCommand();
    auto* f = Script(ctx).DefineFunction2(text, {}, static_cast<uint8_t>(registers));
    // A negative register is clamped to 0, which means that the parameter has none; without the
    // clamp, -1 would be cast to register 255.
    for (const TFunctionParam& p : params)
        f->AddParam(ctx.Strings().GetString(p.Name), static_cast<uint8_t>(std::max(p.Register, 0)));
    return f;
}

// Call it when the last action to be jumped over has been emitted, because the marker goes to the
// current end of the list. A null branch, or one that is not a jump, leaves the cast null and
// trips the assertion.
void PlaceBranchTarget(TCompileContext& ctx, TSWFAction* branch) {
    auto* jump = dynamic_cast<TSWFActionJump*>(branch);
    AS_ASSERT("ActionCompiler", jump);
    Script(ctx).SetMarker(jump->BranchMarker(), false);
}

// Call it after the code of the unit has been emitted: EmitPushId keeps adding strings until then,
// and a string added later would have an index that the action does not hold.
TSWFAction* EmitConstantPool(TCompileContext& ctx, int command, const TConstantPool& pool) {
    if ((command & 0x7F) != acConstantPool) UnknownCommand();
    if (pool.Count() == 0) return nullptr;
    std::vector<std::string> texts;
    // The texts must keep the order of the pool's ids, since the pushes already emitted address
    // them by position.
    for (TStrId id : pool.Ids()) texts.push_back(ctx.Strings().GetString(id));
    TSWFActionList& list = Script(ctx).Actions();
    auto cp = std::make_unique<TSWFActionConstantPool>();
    cp->ConstantPool = std::move(texts);
    // Inserted at the front, not appended, so that the pool is set up before the first push that
    // refers to it runs.
    return list.Insert(0, std::move(cp));
}

namespace {

bool IsFunction(const TSWFAction* a) { return a->ActionCode == 0x8E || a->ActionCode == 0x9B; }

// Answers null for an action that is not a function, and HoistFunctions then finds no marker for
// it.
TSWFOffsetMarker* EndMarkerOf(TSWFAction* a) {
    if (auto* f2 = dynamic_cast<TSWFActionDefineFunction2*>(a)) return f2->PeekEndMarker();
    if (auto* f = dynamic_cast<TSWFActionDefineFunction*>(a)) return f->PeekEndMarker();
    return nullptr;
}

// The action must be a function definition, since the second cast is unchecked; HoistFunctions
// asks only after IsFunction has held. The reference lives as long as the action.
const std::string& FunctionName(TSWFAction* a) {
    if (auto* f2 = dynamic_cast<TSWFActionDefineFunction2*>(a)) return f2->FunctionName;
    return static_cast<TSWFActionDefineFunction*>(a)->FunctionName;
}

}  // namespace

// Moves the definition at first and its body up to its end marker at last, in order, to the
// insertion point: the end of the actions in front of it.
static void HoistFunctionBlock(std::vector<std::unique_ptr<TSWFAction>>& items, size_t first, size_t last,
                               std::vector<std::unique_ptr<TSWFAction>>& front) {
    // The range includes last, so the end marker travels with its function. The slots left behind
    // in items are null.
    for (size_t i = first; i <= last; ++i) front.push_back(std::move(items[i]));
}

// One walk over the top level of the list: a named function declaration (not a value being stored)
// moves, with the functions nested in it, behind the leading constant pools and the declarations
// moved before it; function bodies are stepped over, so the functions inside them stay.
static void HoistFunctions(TSWFActionList& list) {
    // Maps each marker action to its index. The indexes are taken before the list is emptied and
    // stay usable because the actions keep their order and their addresses when ownership moves to
    // items.
    std::unordered_map<const TSWFAction*, size_t> markerAt;
    for (size_t i = 0; i < list.Count(); ++i)
        if (list[i]->ActionCode == 0xFF) markerAt.emplace(list[i], i);
    auto items = list.TakeAll();
    const size_t n = items.size();
    // The actions in front of the insertion point, and those behind it in their order.
    std::vector<std::unique_ptr<TSWFAction>> front;
    std::deque<std::unique_ptr<TSWFAction>> rest;
    // Take P, A, F, B, E, C, where P is a constant pool, F a named function with body B and end
    // marker E, and A and C are plain actions. P goes to front, A to rest, the block F, B, E to
    // front and C to rest, which gives P, F, B, E, A, C.
    size_t i = 0;
    while (i < n) {
        TSWFAction* a = items[i].get();
        // The pool is queued behind rest and the oldest entry of rest then crosses to front. If
        // rest was empty, that entry is the pool itself; with A waiting, A crosses and the pool
        // waits, so their order is unchanged.
        if (a->ActionCode == 0x88) {
            // The insertion point advances by one action.
            rest.push_back(std::move(items[i++]));
            front.push_back(std::move(rest.front()));
            rest.pop_front();
            continue;
        }
        auto end = IsFunction(a) ? markerAt.find(EndMarkerOf(a)) : markerAt.end();
        // A function whose end marker is not in this list, or stands before it, has no usable
        // extent and is passed on as a single action.
        if (end == markerAt.end() || end->second < i) {
            rest.push_back(std::move(items[i++]));
            continue;
        }
        const size_t e = end->second;
        // The action after the end marker shows how the function is used: DefineLocal (0x3C) or
        // SetMember (0x4F) directly behind it consumes it as a value, so it has to stay in front
        // of that action.
        const bool stored = e + 1 < n && (items[e + 1]->ActionCode == 0x3C || items[e + 1]->ActionCode == 0x4F);
        // An unnamed function leaves its value on the stack for the actions that follow, and
        // moving it would take that value away from them.
        const bool move = !rest.empty() && !FunctionName(a).empty() && !stored;
        if (move) {
            HoistFunctionBlock(items, i, e, front);
        } else {
            for (size_t k = i; k <= e; ++k) rest.push_back(std::move(items[k]));
        }
        // Skips the whole block, whose slots are now null, so items[i] is valid again at the top
        // of the loop.
        i = e + 1;
    }
    // TakeAll emptied the list, so both halves must be added back; front goes first because its
    // end is the insertion point.
    for (auto& a : front) list.Add(std::move(a));
    for (auto& a : rest) list.Add(std::move(a));
}

// A push of one value popped at once goes with its pop; removing a pair can make a new one.
static void DropPushPop(TSWFActionList& list) {
    // The out vector works as a stack. For push a, push b, pop, pop, with one value in each push,
    // the first pop removes b, which uncovers a for the second pop, and nothing remains.
    auto items = list.TakeAll();
    std::vector<std::unique_ptr<TSWFAction>> out;
    out.reserve(items.size());
    for (auto& a : items) {
        // Only the action directly before the pop is examined. Since markers are actions too, a
        // branch target between push and pop keeps both, as another path may arrive there with its
        // own value.
        if (a->ActionCode == 0x17 && !out.empty()) {
            auto* push = dynamic_cast<TSWFActionPush*>(out.back().get());
            // A push of several values stays along with its pop, because removing it would drop
            // the other values as well.
            if (push && push->ValueCount() == 1) {
                out.pop_back();
                continue;
            }
        }
        out.push_back(std::move(a));
    }
    for (auto& a : out) list.Add(std::move(a));
}

// Hoisting comes first because it can bring a push and its pop together: push, function block, pop
// becomes function block, push, pop, and the second pass then removes the pair. Neither pass has
// anything to do on a list of fewer than two actions.
void OptimizeActions(TSWFActionList& list) {
    if (list.Count() > 1) HoistFunctions(list);
    if (list.Count() >= 2) DropPushPop(list);
}
