// Code of the expression nodes.
#include "ASCompiler/ActionEmit.h"
#include "ASCompiler/CompileContext.h"
#include "ASCompiler/CompileErrors.h"
#include "ASCompiler/Declarations.h"

#include <cctype>
#include <cmath>

namespace {

// Works byte by byte; the cast to unsigned char is needed because std::tolower is undefined for a
// negative char.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string LineText(const TParseTreeNode* n) { return std::to_string(n->Pos.Line); }

// Chain of lvalues naming every part of a class: pkg.sub.Class.
TParseTreeNode* ClassChain(TCompileContext& ctx, TCompoundName* name, TIdentTable* scope) {
    // The first part is a plain name looked up from the scope, and each later part is a member of
    // the node built before it. For pkg.sub.Class the node returned is Class, with pkg.sub as its
    // object.
    TParseTreeNode* obj = ctx.NewNode<TLvalueNode>(name->Part(0), scope);
    for (int i = 1; i < name->Count(); ++i) obj = ctx.NewNode<TLvalueNode>(obj, name->Part(i));
    return obj;
}

// Class members written without an object become this.x, statics Class.x.
void ResolveClassMember(TCompileContext& ctx, TStrId name, TIdentInfo*& entry, TIdentTable* scope,
                        TParseTreeNode*& object) {
    // An entry of kind skFunction is left alone, so a parameter or local hides a class member of
    // the same name. A name with no entry, or with a frame entry, gives way to a class member if
    // one is found.
    if (!entry || entry->Kind == skFrame) {
        TBaseIdentTable* from = nullptr;
        if (scope->Kind == skClass) from = scope;
        else if (scope->Kind == skFunction) {
            AS_ASSERT("ActionCompiler", scope->Parent);
            from = scope->Parent;
        }
        // The search may run on through superclasses and outer scopes, but a hit counts only if a
        // class scope declared it. Otherwise the entry stays as it was and the name remains a
        // plain variable.
        if (from)
            if (TIdentInfo* e = from->Lookup(name, lfParents | lfSuperclass | lfExactClass); e && e->Kind == skClass)
                entry = e;
    }
    if (entry && entry->Kind == skClass) {
        if (entry->Attributes & iaStatic) {
            AS_ASSERT("ActionCompiler", entry->Scope && entry->Scope->ClassName);
            object = ClassChain(ctx, entry->Scope->ClassName, scope);
        } else {
            object = ctx.NewNode<TLvalueNode>(TStringTable::ThisId, scope);
        }
    }
}

}  // namespace

// Call this once the node's code has left its value on the stack. A statement expression then
// leaves the stack as deep as it found it.
void TParseTreeNode::PopIfUnused(TCompileContext& ctx) {
    if (HasFlag(nfResultUnused)) EmitCommand(ctx, acPop);
}

// A literal has no side effects, so an unused one emits nothing instead of a push and a pop.
void TNumberNode::Generate(TCompileContext& ctx) {
    if (!HasFlag(nfResultUnused)) EmitPushNumber(ctx, Value);
}

void TStrNode::Generate(TCompileContext& ctx) {
    if (HasFlag(nfResultUnused)) return;
    // The four special ids push typed values; any other id is pushed as a string.
    switch (Id) {
    case True:
        EmitPushBool(ctx, true);
        break;
    case False:
        EmitPushBool(ctx, false);
        break;
    case Null:
        EmitPushNull(ctx);
        break;
    case Undefined:
        EmitPushUndefined(ctx);
        break;
    default:
        EmitPushId(ctx, Id);
        break;
    }
}

// Turns a bare name that belongs to a class into a member access by filling Object and switching
// Form. It must run before the reference, get or set is emitted, since those choose their action
// by Form. Resolved keeps a second call, as delete makes through Generate, from looking the name
// up again.
void TLvalueNode::ResolveMember(TCompileContext& ctx) {
    if (Form != lvName || Resolved) return;
    ResolveClassMember(ctx, WrittenName(), Entry, Scope, Object);
    if (Object) Form = lvMember;
    Resolved = true;
}

// Pushes what the matching get or set action takes: a name for variables, or an object and then a
// member name or index. A register local pushes nothing, because EmitGet and EmitSet address its
// register directly.
void TLvalueNode::EmitReference(TCompileContext& ctx) {
    switch (Form) {
    case lvName:
        if (!IsRegisterLocal()) EmitPushId(ctx, WrittenName());
        break;
    case lvEval:
        Member->Generate(ctx);
        break;
    case lvMember:
        Object->Generate(ctx);
        EmitPushId(ctx, WrittenName());
        break;
    case lvIndex:
        Object->Generate(ctx);
        Member->Generate(ctx);
        break;
    }
}

// The reference once for the write and once for the read, the object and index evaluated once:
// [o]; Dup; [i]; Store(0); Swap; reg(0) leaves o i o i.
void TLvalueNode::EmitReferenceTwice(TCompileContext& ctx) {
    switch (Form) {
    // Pushing a name has no side effects, so it can simply be emitted twice; a register local
    // still pushes nothing.
    case lvName:
        EmitReference(ctx);
        EmitReference(ctx);
        break;
    case lvEval:
        // The expression that yields the name may have side effects, so it runs once and its
        // result is duplicated.
        Member->Generate(ctx);
        EmitCommand(ctx, acPushDuplicate);
        break;
    case lvMember:
    case lvIndex:
        Object->Generate(ctx);
        EmitCommand(ctx, acPushDuplicate);
        if (Form == lvMember) EmitPushId(ctx, WrittenName());
        else Member->Generate(ctx);
        // The temporary register is written after the index code has finished, so an index that
        // itself contains an assignment can use the same register without harm.
        EmitRegisterAction(ctx, acStoreRegister, TIdentTable::TempRegister);
        EmitCommand(ctx, acStackSwap);
        EmitRegisterAction(ctx, acPushRegister, TIdentTable::TempRegister);
        break;
    }
}

// Consumes one reference left by EmitReference and leaves the value; a register local had no
// reference to consume.
void TLvalueNode::EmitGet(TCompileContext& ctx) {
    if (IsRegisterLocal()) EmitRegisterAction(ctx, acPushRegister, Entry->Register);
    else EmitCommand(ctx, Form == lvName || Form == lvEval ? acGetVariable : acGetMember);
}

// Expects the reference with the new value on top of it and consumes both. Callers that need the
// result afterwards must save it first.
void TLvalueNode::EmitSet(TCompileContext& ctx) {
    if (IsRegisterLocal()) {
        EmitRegisterAction(ctx, acStoreRegister, Entry->Register);
        // Storing to a register leaves the value on the stack, unlike the set actions, so it is
        // popped to give both paths the same effect.
        EmitCommand(ctx, acPop);
    } else {
        EmitCommand(ctx, Form == lvName || Form == lvEval ? acSetVariable : acSetMember);
    }
}

void TLvalueNode::Generate(TCompileContext& ctx) {
    TCompileContext::TNesting nesting(ctx, this);
    ResolveMember(ctx);
    // Reading a plain name for nothing is skipped. The test comes after ResolveMember, so a class
    // member written without its object has already become lvMember and is read and dropped below.
    if (Form == lvName && HasFlag(nfResultUnused)) return;
    EmitReference(ctx);
    if (!HasFlag(nfReference)) EmitGet(ctx);
    // eval(x) as a statement leaves its value like a member read does: drop it
    if (Form != lvName) PopIfUnused(ctx);
}

// Emits the target's reference, then the value, then the set. The set consumes the value, so when
// the result is used a copy waits in the temporary register and is pushed back at the end. In a =
// b = 3 the inner assignment leaves 3 on the stack as the value for a.
void TAssignNode::Generate(TCompileContext& ctx) {
    TCompileContext::TNesting nesting(ctx, this);
    // Indexed by Op - 2, so the order must follow the operator numbers: 2 gives acAdd2 and 12
    // gives acBitURShift.
    static const TActionCommand compound[] = {acAdd2,   acSubtract, acMultiply,  acDivide,    acModulo,    acBitAnd,
                                              acBitXor, acBitOr,    acBitLShift, acBitRShift, acBitURShift};
    bool used = !HasFlag(nfResultUnused);
    // The target is emitted piece by piece and not through its own Generate, so it has to be
    // resolved here.
    Target->ResolveMember(ctx);
    if (Op == tkInc || Op == tkDec) {
        bool postfix = HasFlag(nfPostfix);
        Target->EmitReferenceTwice(ctx);
        Target->EmitGet(ctx);
        // The place of this store decides the result. With x at 5, x++ saves 5 before the
        // increment and yields 5, while ++x saves 6 after it and yields 6; x becomes 6 in both
        // cases.
        if (used && postfix) EmitRegisterAction(ctx, acStoreRegister, TIdentTable::TempRegister);
        EmitCommand(ctx, Op == tkInc ? acIncrement : acDecrement);
        if (used && !postfix) EmitRegisterAction(ctx, acStoreRegister, TIdentTable::TempRegister);
        Target->EmitSet(ctx);
        if (used) EmitRegisterAction(ctx, acPushRegister, TIdentTable::TempRegister);
        return;
    }
    if (Op != Plain) {
        AS_ASSERT("ActionCompiler", Op >= 2 && Op <= 12);
        // One reference is used up by the read and the other stays below for the write. For x += 3
        // with x at 5 the stack goes from name, name to name, 5, then name, 5, 3 and finally name,
        // 8.
        Target->EmitReferenceTwice(ctx);
        Target->EmitGet(ctx);
        Value->Generate(ctx);
        EmitCommand(ctx, compound[Op - 2]);
    } else {
        Target->EmitReference(ctx);
        Value->Generate(ctx);
    }
    if (used) EmitRegisterAction(ctx, acStoreRegister, TIdentTable::TempRegister);
    Target->EmitSet(ctx);
    if (used) EmitRegisterAction(ctx, acPushRegister, TIdentTable::TempRegister);
}

// Leaves one value on the stack, or none when the result is unused. The logical operators branch
// around their right operand; the others evaluate both sides, left first, and then apply their
// actions.
void TBinOpNode::Generate(TCompileContext& ctx) {
    TCompileContext::TNesting nesting(ctx, this);
    if (Op == tkAndAnd || Op == tkOrOr) {
        Left->Generate(ctx);
        // The branch consumes its condition, so a copy of the left value is tested and the
        // original stays as the possible result.
        EmitCommand(ctx, acPushDuplicate);
        // The branch is taken on true. For && the test is inverted so that a false left value
        // skips the right side; for || a true one does.
        if (Op == tkAndAnd) EmitCommand(ctx, acNot);
        TSWFAction* branch = EmitCommand(ctx, acIf);
        // Reached when the left value does not decide the result: it is dropped and the right
        // operand takes its place, so both paths arrive at the label with one value.
        EmitCommand(ctx, acPop);
        Right->Generate(ctx);
        ctx.NewLabel();
        PlaceBranchTarget(ctx, branch);
        // Emitted after the branch target so that it runs on both paths.
        PopIfUnused(ctx);
        return;
    }
    Left->Generate(ctx);
    Right->Generate(ctx);
    auto emit = [&](std::initializer_list<TActionCommand> cmds) {
        for (TActionCommand c : cmds) EmitCommand(ctx, c);
    };
    switch (Op) {
    case '*':
        emit({acMultiply});
        break;
    case '/':
        emit({acDivide});
        break;
    case '%':
        emit({acModulo});
        break;
    case '+':
        emit({acAdd2});
        break;
    case tkWordAdd:
        emit({acStringAdd});
        break;
    case '-':
        emit({acSubtract});
        break;
    case tkEq:
        emit({acEquals2});
        break;
    case tkWordEq:
        emit({acStringEquals});
        break;
    case tkNotEq:
        // Inequality is the equality action with its result inverted; the string and strict forms
        // below work the same way.
        emit({acEquals2, acNot});
        break;
    case tkWordNe:
        emit({acStringEquals, acNot});
        break;
    case tkStrictEq:
        emit({acStrictEquals});
        break;
    case tkStrictNotEq:
        emit({acStrictEquals, acNot});
        break;
    case '<':
        emit({acLess2});
        break;
    case tkWordLt:
        emit({acStringLess});
        break;
    // a > b is b < a: both operands are evaluated left first, then swapped on the stack
    case '>':
        emit({acStackSwap, acLess2});
        break;
    case tkWordGt:
        emit({acStackSwap, acStringLess});
        break;
    case tkGreaterEq:
        // a >= b is computed as not (a < b), which needs no swap.
        emit({acLess2, acNot});
        break;
    case tkWordGe:
        emit({acStringLess, acNot});
        break;
    case tkLessEq:
        // a <= b is computed as not (b < a). For 3 <= 5 the swap leaves 5, 3; 5 < 3 is false, and
        // the inversion makes it true.
        emit({acStackSwap, acLess2, acNot});
        break;
    case tkWordLe:
        emit({acStackSwap, acStringLess, acNot});
        break;
    case tkShl:
        emit({acBitLShift});
        break;
    case tkShr:
        emit({acBitRShift});
        break;
    case tkUShr:
        emit({acBitURShift});
        break;
    case tkBitAnd:
        emit({acBitAnd});
        break;
    case tkBitOr:
        emit({acBitOr});
        break;
    case tkBitXor:
        emit({acBitXor});
        break;
    case tkInstanceOf:
        emit({acInstanceOf});
        break;
    default:
        AS_ASSERT("ActionCompiler", false);
    }
    PopIfUnused(ctx);
}

void TUnOpNode::Generate(TCompileContext& ctx) {
    TCompileContext::TNesting nesting(ctx, this);
    switch (Op) {
    case '-':
        // Negation is a subtraction from 0, so the 0 has to lie below the operand: -x becomes 0 -
        // x.
        EmitPushInt(ctx, 0);
        Operand->Generate(ctx);
        EmitCommand(ctx, acSubtract);
        break;
    case '~':
        Operand->Generate(ctx);
        // Exclusive or with -1 flips all 32 bits: ~5 is 5 ^ -1, which is -6.
        EmitPushInt(ctx, -1);
        EmitCommand(ctx, acBitXor);
        break;
    case tkNot:
        Operand->Generate(ctx);
        EmitCommand(ctx, acNot);
        break;
    case kwTypeof:
        Operand->Generate(ctx);
        EmitCommand(ctx, acTypeOf);
        break;
    case kwVoid:
        Operand->Generate(ctx);
        // The operand still runs for its side effects; its value is then replaced with undefined.
        EmitCommand(ctx, acPop);
        EmitPushUndefined(ctx);
        break;
    case kwDelete:
        if (auto* lv = dynamic_cast<TLvalueNode*>(Operand)) {
            // Both the register test and the choice of delete action below depend on the resolved
            // form, so this comes first.
            lv->ResolveMember(ctx);
            if (lv->IsRegisterLocal()) {
                // a register local cannot be deleted
                EmitPushBool(ctx, false);
                break;
            }
            // The reference flag makes Generate stop before the read, leaving the name, or the
            // object and name, for the delete action.
            lv->SetFlag(nfReference);
            lv->Generate(ctx);
            // With an object the stack holds object and member, which acDelete takes; without one
            // it holds just a name, which acDelete2 takes.
            EmitCommand(ctx, lv->Object ? acDelete : acDelete2);
        } else {
            Operand->Generate(ctx);
            EmitCommand(ctx, acDelete2);
        }
        break;
    default:
        AS_ASSERT("ActionCompiler", false);
    }
    PopIfUnused(ctx);
}

// Serves comma sequences, object and array literals, and call arguments, told apart by flags. The
// last kind leaves its items and their count on the stack for the call action.
void TExprListNode::Generate(TCompileContext& ctx) {
    TCompileContext::TNesting nesting(ctx, this);
    if (HasFlag(nfSequence)) {
        for (size_t i = 0; i < Items.size(); ++i) {
            // Every item but the last is evaluated for its side effects alone. The last one
            // inherits the list's own flag, so the items do their own dropping and no pop is
            // needed here.
            if (i + 1 < Items.size() || HasFlag(nfResultUnused)) Items[i]->SetFlag(nfResultUnused);
            Items[i]->Generate(ctx);
        }
        return;
    }
    // The actions take items from the top, so the list goes out backwards to put the first item
    // uppermost. The arguments of f(1, 2) are pushed as 2, 1 and then the count 2. As a result the
    // last item is also evaluated first.
    for (auto it = Items.rbegin(); it != Items.rend(); ++it) (*it)->Generate(ctx);
    int n = static_cast<int>(Items.size());
    if (HasFlag(nfObjectLiteral)) {
        // A property takes up two items, so {a: 1, b: 2} has four items and a count of 2.
        EmitPushInt(ctx, n / 2);
        EmitCommand(ctx, acInitObject);
        PopIfUnused(ctx);
    } else if (HasFlag(nfArrayLiteral)) {
        EmitPushInt(ctx, n);
        EmitCommand(ctx, acInitArray);
        PopIfUnused(ctx);
    } else {
        EmitPushInt(ctx, n);
    }
}

// Tries the readings of a call in order: a built-in function, a cast to a class, and last a real
// call or construction. The order matters, since a name taken by an earlier step does not reach
// the later ones.
void TFuncCallNode::Generate(TCompileContext& ctx) {
    TCompileContext::TNesting nesting(ctx, this);
    // GenerateBuiltIn answers false before emitting anything, so a name it does not know continues
    // here with the stack untouched.
    if (!Object && GenerateBuiltIn(ctx)) {
        PopIfUnused(ctx);
        return;
    }
    TClassInfo* cls = ClassEntry ? ClassEntry : dynamic_cast<TClassInfo*>(Entry);
    if (cls && !HasFlag(nfNewCall)) {
        // The top-level conversion functions are called, not cast to.
        static const char* const conversions[] = {"Boolean", "Array", "Object", "Date", "Function", "Error"};
        // The full dotted name is compared, so pkg.Date is still a cast while Date is a call.
        // Number and String need no place in the list because GenerateBuiltIn takes them earlier.
        const std::string& full = ctx.Strings().GetString(cls->Name);
        bool conversion = false;
        for (const char* c : conversions) conversion = conversion || full == c;
        if (!conversion) {
            if (Args->Items.size() != 1)
                throw EActionCompileError("Invalid cast operation in line " + LineText(this) +
                                          "\nRequires 1 parameter.");
            // The class is fetched from the global object one part at a time, so locals or members
            // named like a package cannot get in the way. It has to lie below the value that
            // acCastOp converts.
            TCompoundName* name = ctx.NewNode<TCompoundName>(cls->Name, true);
            EmitPushId(ctx, TStringTable::GlobalId);
            EmitCommand(ctx, acGetVariable);
            for (int i = 0; i < name->Count(); ++i) {
                EmitPushId(ctx, name->Part(i));
                EmitCommand(ctx, acGetMember);
            }
            Args->Items[0]->Generate(ctx);
            EmitCommand(ctx, acCastOp);
            PopIfUnused(ctx);
            return;
        }
    }
    // A method called by its bare name inside its class gets this or the class chain as its object
    // and then goes through the method branch below.
    if (!Object && !Resolved) {
        ResolveClassMember(ctx, Name, Entry, Scope, Object);
        Resolved = true;
    }
    // Arguments and their count go deepest, because the call actions take the function name and
    // object from the top first.
    Args->Generate(ctx);
    bool isNew = HasFlag(nfNewCall);
    if (Object) {
        Object->Generate(ctx);
        EmitPushId(ctx, Name);
        EmitCommand(ctx, isNew ? acNewMethod : acCallMethod);
    } else if (Name == TStringTable::SuperId && !isNew) {
        // Needs super to have been registered through UseSpecial and numbered by AllocateRegisters
        // before code is generated.
        TIdentInfo* super = Scope->SpecialEntry[snSuper];
        AS_ASSERT("ActionCompiler", super && super->Register > 0);
        EmitRegisterAction(ctx, acPushRegister, super->Register);
        // An undefined method name makes the action call the object itself, so super(...) runs the
        // superclass constructor.
        EmitPushUndefined(ctx);
        EmitCommand(ctx, acCallMethod);
    } else if (Entry && Entry->Register > 0) {
        // A function held in a register cannot be found by name, so its value is pushed and called
        // with an undefined method name, as for super.
        EmitRegisterAction(ctx, acPushRegister, Entry->Register);
        EmitPushUndefined(ctx);
        EmitCommand(ctx, isNew ? acNewMethod : acCallMethod);
    } else {
        EmitPushId(ctx, Name);
        EmitCommand(ctx, isNew ? acNewObject : acCallFunction);
    }
    PopIfUnused(ctx);
}

// Matches the name without regard to case and emits dedicated actions in place of a call. Wrong
// argument counts or kinds throw. On success one value is left on the stack, which the caller
// drops if it is unused.
bool TFuncCallNode::GenerateBuiltIn(TCompileContext& ctx) {
    const std::string& written = ctx.Strings().GetString(Name);
    const std::string name = Lower(written);
    const std::vector<TParseTreeNode*>& a = Args->Items;
    const int n = static_cast<int>(a.size());
    const std::string line = LineText(this);
    auto p = [&](int i) { a[i]->Generate(ctx); };
    auto count = [&](int required) {
        if (n != required)
            throw EActionCompileError("Invalid parameters count in \"" + written + "\" in line " + line +
                                      "\nRequires " + std::to_string(required) + " parameters, actual - " +
                                      std::to_string(n) + ".");
    };
    // Arguments are pushed in written order, the first one deepest. Actions that leave nothing are
    // followed by undefined, so the call still has a value as an expression.
    auto simple = [&](int required, std::initializer_list<TActionCommand> cmds, bool undefinedAfter) {
        count(required);
        for (int i = 0; i < n; ++i) p(i);
        for (TActionCommand c : cmds) EmitCommand(ctx, c);
        if (undefinedAfter) EmitPushUndefined(ctx);
    };
    // Answers null unless the argument is a string node with an id of 0 or more; callers use it
    // where the text must be known at compile time.
    auto stringLiteral = [&](int i) -> const std::string* {
        auto* s = dynamic_cast<TStrNode*>(a[i]);
        return s && s->Id >= 0 ? &ctx.Strings().GetString(s->Id) : nullptr;
    };
    auto numberLiteral = [&](int i) { return dynamic_cast<TNumberNode*>(a[i]); };
    // Get in any case gives 1 and any other string gives 2; callers use 0 when no method was
    // written.
    auto methodOf = [&](int i, const std::string& fn) {
        const std::string* s = stringLiteral(i);
        if (!s) throw EActionCompileError("Invalid parameters 3 in \"" + fn + "\" in line " + line);
        return Lower(*s) == "get" ? 1 : 2;
    };
    // The fraction is cut off, so 2.7 gives _level2.
    auto level = [&](TNumberNode* num) {
        return "_level" + std::to_string(static_cast<long long>(std::trunc(num->Value)));
    };
    // The second argument is read as a bare property name and turned into its number; it is not
    // evaluated. The count must have been checked before, as a[1] is accessed directly.
    auto propertyArg = [&](const std::string& fn) {
        auto* lv = dynamic_cast<TLvalueNode*>(a[1]);
        if (!lv || lv->WrittenName() < 0)
            throw EActionCompileError("Invalid parameters list in \"" + fn + "\" in line " + line);
        int index = PropertyIndex(ctx.Strings().GetString(lv->WrittenName()));
        if (index < 0) throw EActionCompileError("Invalid property name in \"" + fn + "\" in line " + line);
        return index;
    };

    if (name == "length") simple(1, {acStringLength}, false);
    else if (name == "int") simple(1, {acToInteger}, false);
    else if (name == "random") simple(1, {acRandomNumber}, false);
    else if (name == "call") simple(1, {acCall}, true);
    else if (name == "chr") simple(1, {acAsciiToChar}, false);
    else if (name == "ord") simple(1, {acCharToAscii}, false);
    else if (name == "substring") simple(3, {acStringExtract}, false);
    else if (name == "mbord") simple(1, {acMBCharToAscii}, false);
    else if (name == "mbchr") simple(1, {acMBAsciiToChar}, false);
    else if (name == "mblength") simple(1, {acMBStringLength}, false);
    else if (name == "stopdrag") simple(0, {acEndDrag}, true);
    else if (name == "number") simple(1, {acToNumber}, false);
    else if (name == "string") simple(1, {acToString}, false);
    else if (name == "gettimer") simple(0, {acGetTime}, false);
    else if (name == "duplicatemovieclip") simple(3, {acCloneSprite}, true);
    else if (name == "removemovieclip") simple(1, {acRemoveSprite}, true);
    else if (name == "play") simple(0, {acPlay}, true);
    else if (name == "stop") simple(0, {acStop}, true);
    else if (name == "nextframe") simple(0, {acNextFrame}, true);
    else if (name == "prevframe") simple(0, {acPreviousFrame}, true);
    else if (name == "stopallsounds") simple(0, {acStopSounds}, true);
    else if (name == "set") simple(2, {acSetVariable}, true);
    else if (name == "startdrag") {
        // acStartDrag takes the target from the top, then the lock flag, then the constraint flag.
        // The missing lock and constraint are pushed as 0.
        if (n == 1) {
            EmitPushInt(ctx, 0);
            EmitPushInt(ctx, 0);
            p(0);
        } else if (n == 2) {
            EmitPushInt(ctx, 0);
            p(1);
            p(0);
        } else if (n == 6) {
            // The four bounds go below a constraint flag of 1, which tells the action to take them
            // as well. The arguments are therefore evaluated in push order and not as written.
            p(2);
            p(3);
            p(4);
            p(5);
            EmitPushInt(ctx, 1);
            p(1);
            p(0);
        } else {
            throw EActionCompileError("Invalid parameters list in \"startDrag\" in line " + line +
                                      "\n\"startDrag\" requires 1 (target), 2 (target+lock) or 6 "
                                      "(target+lock+constraint) parameters");
        }
        EmitCommand(ctx, acStartDrag);
        EmitPushUndefined(ctx);
    } else if (name == "getproperty") {
        count(2);
        int index = propertyArg("getProperty");
        p(0);
        EmitPushInt(ctx, index);
        EmitCommand(ctx, acGetProperty);
    } else if (name == "setproperty") {
        count(3);
        int index = propertyArg("setProperty");
        p(0);
        EmitPushInt(ctx, index);
        p(2);
        EmitCommand(ctx, acSetProperty);
        EmitPushUndefined(ctx);
    } else if (name == "geturl") {
        if (n < 1 || n > 3)
            throw EActionCompileError("Invalid parameters list in \"getUrl\" in line " + line +
                                      "\n\"getUrl\" requires 1, 2 or 3 parameters");
        // Worked out before any code is emitted, because the method is a field of the action and
        // not a stack value.
        int method = n == 3 ? methodOf(2, "getUrl") : 0;
        p(0);
        if (n == 1) EmitPushId(ctx, TStringTable::EmptyId);
        else p(1);
        EmitGetURL2(ctx, false, false, method);
        EmitPushUndefined(ctx);
    } else if (name == "loadmovie" || name == "loadmovienum" || name == "loadvariables" || name == "loadvariablesnum") {
        bool vars = name.rfind("loadvariables", 0) == 0;
        // Of the four names accepted here, just the two Num forms end in m.
        bool num = name.back() == 'm';
        std::string base = vars ? "loadVariables" : "loadMovie";
        if (n != 2 && n != 3)
            throw EActionCompileError("Invalid parameters list in \"" + base + "\" in line " + line + "\n\"" + base +
                                      "\" requires 2 or 3 parameters");
        int method = n == 3 ? methodOf(2, base) : 0;
        TNumberNode* lvl = nullptr;
        // The level becomes part of a target name built at compile time, so it has to be a number
        // literal: level 2 is pushed as _level2.
        if (num && !(lvl = numberLiteral(1)))
            throw EActionCompileError("Invalid parameters 2 in \"" + base + "Num\" in line " + line);
        p(0);
        if (num) EmitPushLiteral(ctx, level(lvl));
        else p(1);
        EmitGetURL2(ctx, true, vars, method);
        EmitPushUndefined(ctx);
    } else if (name == "gotoandplay" || name == "gotoandstop") {
        bool play = name == "gotoandplay";
        if (n != 1 && n != 2)
            throw EActionCompileError("Invalid parameters list in \"gotoAndPlay\" in line " + line +
                                      "\n\"gotoAndPlay\" requires 1 or 2 parameters");
        if (ctx.SwfVersion() >= 5) {
            // The frame is the last argument; when two are given, the first is not evaluated.
            p(n - 1);
            EmitGotoFrame2(ctx, play);
        } else {
            // The older action holds a fixed frame number counted from 0, so a literal 5 is
            // written as 4.
            if (TNumberNode* frame = numberLiteral(n - 1))
                EmitGotoFrame(ctx, static_cast<int>(std::trunc(frame->Value)) - 1);
            else if (n == 2) EmitGotoFrame(ctx, 0);
            // Unlike EmitGotoFrame2, the plain jump takes no play flag, so playing on needs its
            // own action.
            if (play) EmitCommand(ctx, acPlay);
        }
        EmitPushUndefined(ctx);
    } else if (name == "unloadmovie" || name == "unloadmovienum") {
        count(1);
        // Unloading goes through the same action as loadMovie, so the URL slot is filled before
        // the target.
        EmitPushLiteral(ctx, "");
        if (name == "unloadmovienum") {
            TNumberNode* lvl = numberLiteral(0);
            if (!lvl) throw EActionCompileError("Invalid parameters 1 in \"unloadMovieNum\" in line " + line);
            EmitPushLiteral(ctx, level(lvl));
        } else {
            p(0);
        }
        EmitGetURL2(ctx, true, false, 0);
        EmitPushUndefined(ctx);
    } else if (name == "fscommand") {
        count(2);
        // Both texts are handed to EmitFSCommand as strings at compile time, so expressions are
        // rejected.
        const std::string* command = stringLiteral(0);
        if (!command) throw EActionCompileError("Invalid parameters 1 in \"fscommand\" in line " + line);
        const std::string* argument = stringLiteral(1);
        if (!argument) throw EActionCompileError("Invalid parameters 2 in \"fscommand\" in line " + line);
        EmitFSCommand(ctx, *command, *argument);
        EmitPushUndefined(ctx);
    } else if (name == "fscommand2") {
        if (n < 1) throw EActionCompileError("Invalid parameters list in \"fscommand2\" in line " + line + "\n");
        // Pushed backwards so that the command, argument 0, ends up on top, just below the count.
        for (int i = n - 1; i >= 0; --i) p(i);
        EmitPushInt(ctx, n);
        EmitCommand(ctx, acFSCommand2);
    } else {
        return false;
    }
    return true;
}
