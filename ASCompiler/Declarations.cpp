/*
 * Builds the declaration nodes during parsing and later turns them into actions. Constructors
 * enter names into the current scope and keep the entry; Generate reads from it whether a variable
 * lives in a register or is defined by name, so a function allocates its scope's registers before
 * its body generates. A program node passes generation on to its items or, as an event handler,
 * redirects it to a list on the button or placed object. Imports and the Begin steps of classes
 * and interfaces act while parsing, on the current scope and the class table.
 */
#include "ASCompiler/Declarations.h"

#include "ASCompiler/ActionEmit.h"
#include "ASCompiler/CompileContext.h"
#include "ASCompiler/CompileErrors.h"
#include "ASCompiler/EventHandlers.h"
#include "swf/ActionRecords.h"
#include "swf/FlashActionScript.h"
#include "swf/FlashPlaceObject.h"

#include <algorithm>

TVarDeclNode::TVarDeclNode(TParseContext& ctx, TStrId name, TStrId type, TParseTreeNode* value)
    : TParseTreeNode(ctx), Value(value) {
    Entry = ctx.CurrentScope()->Declare(name, type);
    Entry->Attributes |= iaDeclared;
    // Generate uses a register only when the number is above 0, so a variable initialised with a
    // function is defined by name as long as its entry holds -1.
    if (dynamic_cast<TFuncDefNode*>(value)) Entry->Register = -1;
}

void TVarDeclNode::Generate(TCompileContext& ctx) {
    if (HasFlag(nfClassMember)) {
        // Register 1 holds this in a constructor, the class in its set-up code.
        if (Value) {
            // SetMember takes object, name and value from the stack, so they are pushed in that
            // order. A member without a value emits nothing.
            EmitRegisterAction(ctx, acPushRegister, 1);
            EmitPushId(ctx, Entry->Name);
            // Passed on so that a function value is generated as a member: without a name, and
            // with this in use.
            Value->SetFlag(nfClassMember);
            Value->Generate(ctx);
            EmitCommand(ctx, acSetMember);
        }
        return;
    }
    if (Entry->Register > 0) {
        if (Value) {
            Value->Generate(ctx);
            EmitRegisterAction(ctx, acStoreRegister, Entry->Register);
            // StoreRegister leaves the value on the stack; without the pop each such declaration
            // would leave one entry behind.
            EmitCommand(ctx, acPop);
        }
        return;
    }
    // The name goes first in both cases: DefineLocal takes a name and a value, DefineLocal2 the
    // name alone.
    EmitPushId(ctx, Entry->Name);
    if (Value) {
        Value->Generate(ctx);
        EmitCommand(ctx, acDefineLocal);
    } else {
        EmitCommand(ctx, acDefineLocal2);
    }
}

void TVarDeclListNode::SetAttributes(uint8_t bits) {
    for (TVarDeclNode* d : Items) d->Entry->Attributes |= bits;
    // Set but not cleared here, so a later call without iaStatic leaves the list static.
    if (bits & iaStatic) Static = true;
}

void TVarDeclListNode::Generate(TCompileContext& ctx) {
    for (TVarDeclNode* d : Items) {
        // The member flag is set on the list as a whole; each variable needs it to take the member
        // path in its own Generate.
        if (HasFlag(nfClassMember)) d->SetFlag(nfClassMember);
        d->Generate(ctx);
    }
}

TArgDeclNode::TArgDeclNode(TParseContext& ctx, TStrId name, TStrId type) : TParseTreeNode(ctx) {
    AS_ASSERT("ActionCompiler", ctx.CurrentScope() && ctx.CurrentScope()->Kind == skFunction);
    Entry = ctx.CurrentScope()->Declare(name, type);
    Entry->Attributes |= iaDeclared;
}

TFuncDefNode::TFuncDefNode(TParseContext& ctx, TStrId name, TArgDeclListNode* params, TStrId type, TParseTreeNode* body)
    : TStmtNode(ctx), Name(name), Params(params), Type(type), Body(body), FuncScope(ctx.CurrentScope()) {
    // The scope is picked up from the context, so the node has to be built while the function's
    // scope is still the current one.
    AS_ASSERT("ActionCompiler", FuncScope && FuncScope->Kind == skFunction);
}

// DefineFunction2 with the scope's registers; a named one defines itself by name when it runs, an
// anonymous one leaves the function on the stack.
void TFuncDefNode::Generate(TCompileContext& ctx) { GenerateDefinition(ctx, HasFlag(nfClassMember), {}); }

TStrId TFuncDefNode::MemberName(TStringTable& strings) const {
    if (HasFlag(nfGetter)) return strings.Intern("__get__" + strings.GetString(Name));
    if (HasFlag(nfSetter)) return strings.Intern("__set__" + strings.GetString(Name));
    return Name;
}

// The steps depend on each other: special names are claimed before registers are allocated, the
// parameter list needs the allocated registers, and the body can only emit once its variables have
// theirs.
void TFuncDefNode::GenerateDefinition(TCompileContext& ctx, bool member, const std::function<void()>& prologue) {
    TCompileContext::TNesting nesting(ctx, this);
    // Claimed even when the body does not mention this, since the code of member variables reads
    // it from register 1.
    if (member) FuncScope->UseSpecial(snThis);
    const int count = FuncScope->AllocateRegisters(ctx.Options() & TCompileContext::ooLocalsInRegisters);
    // DefineFunction2 stores its register count in one byte.
    if (count > 255) throw EActionCompileError("Too many registers in line " + std::to_string(Pos.Line));
    std::vector<TFunctionParam> params;
    if (Params)
        for (TArgDeclNode* a : Params->Items) params.push_back({a->Entry->Name, a->Entry->Register});
    // A member is emitted without its name, so the function stays on the stack as a value to be
    // stored, for instance by the SetMember in TVarDeclNode::Generate.
    auto* f = static_cast<TSWFActionDefineFunction2*>(
        EmitFunctionDefinition(ctx, acDefineFunction2, member ? TStringTable::EmptyId : Name, params, count));
    auto uses = [&](TSpecialName s) { return FuncScope->SpecialEntry[s] != nullptr; };
    // Each preload flag is the opposite of its suppress flag: a special name the function uses is
    // loaded into a register, and one it does not use is not created at all.
    f->PreloadThisFlag = uses(snThis);
    f->SuppressThisFlag = !uses(snThis);
    f->PreloadArgumentsFlag = uses(snArguments);
    f->SuppressArgumentsFlag = !uses(snArguments);
    f->PreloadSuperFlag = uses(snSuper);
    f->SuppressSuperFlag = !uses(snSuper);
    {
        // break and continue do not reach out of a function body.
        TCompileContext::TStatementStackSave own(ctx);
        // The prologue's code lands inside the function, ahead of the body. Generate passes an
        // empty prologue, hence the test.
        if (prologue) prologue();
        if (Body) Body->Generate(ctx);
    }
    ctx.NewLabel();
    // The marker closes the function's code, so it is set only after the whole body has been
    // emitted.
    ctx.CurrentActionScript()->SetMarker(f->EndMarker(), false);
}

void TFuncDefNode::SetMemberAttributes(uint8_t bits) {
    // MemberEntry starts out null, so the function must have been given its entry before
    // attributes are set.
    AS_ASSERT("ActionCompiler", MemberEntry);
    MemberEntry->Attributes |= bits;
}

TProgramNode::TProgramNode(TParseContext& ctx, TParseTreeNode* first) : TParseTreeNode(ctx), Scope(ctx.CurrentScope()) {
    AS_ASSERT("ActionCompiler", Scope && Scope->Kind == skFrame);
    // Add drops a null item, so an empty source gives a program without items.
    Add(first);
}

namespace {

// The position of a name is its bit in ButtonEvents: press is at index 2 and sets 1 << 2 = 4.
// Reordering the names would change the conditions written for a handler.
const char* const ButtonEventNames[] = {"rollOver", "rollOut",        "press",        "release",    "dragOver",
                                        "dragOut",  "releaseOutside", "menuDragOver", "menuDragOut"};
// Positions are bits here too: enterFrame is at index 6 and sets 64. The list passes 16 names, so
// ClipEvents needs its 32-bit field.
const char* const ClipEventNames[] = {"keyUp",    "keyDown",        "mouseUp",  "mouseDown", "mouseMove",
                                      "unload",   "enterFrame",     "load",     "dragOver",  "rollOut",
                                      "rollOver", "releaseOutside", "release",  "press",     "initialize",
                                      "data",     "construct",      "keyPress", "dragOut"};

template <size_t N>
int EventIndex(const char* const (&names)[N], const std::string& name) {
    // The comparison is exact, so a name in different case is not found and gives -1, which the
    // caller reports as an unknown event.
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<int>(i);
    return -1;
}

}  // namespace

int KeyCode(const std::string& name) {
    // A single character is its own code, "A" giving 65. The unsigned cast keeps bytes above 127
    // from turning negative.
    if (name.size() == 1) return static_cast<unsigned char>(name[0]);
    // The two spellings are separate sets of codes and not interchangeable: "<Left>" gives 1,
    // "Key.LEFT" gives 37.
    static const std::pair<const char*, int> codes[] = {
        {"<Enter>", 13},       {"<Up>", 14},       {"<Down>", 15},       {"<Left>", 1},        {"<Right>", 2},
        {"<PageUp>", 16},      {"<PageDown>", 17}, {"Key.BACKSPACE", 8}, {"Key.CAPSLOCK", 20}, {"Key.CONTROL", 17},
        {"Key.DELETEKEY", 46}, {"Key.DOWN", 40},   {"Key.END", 35},      {"Key.ENTER", 13},    {"Key.ESCAPE", 27},
        {"Key.HOME", 36},      {"Key.INSERT", 45}, {"Key.LEFT", 37},     {"Key.PGDN", 34},     {"Key.PGUP", 33},
        {"Key.RIGHT", 39},     {"Key.SHIFT", 16},  {"Key.SPACE", 32},    {"Key.TAB", 9},       {"Key.UP", 38}};
    for (const auto& [text, code] : codes)
        if (name == text) return code;
    return 0;
}

void TProgramNode::SetEventList(TParseContext& ctx, TEventListNode* events, int kind, const TSourcePos& pos) {
    Events = events;
    HandlerKind = kind;
    HandlerPos = pos;
    const TStringTable& strings = ctx.Strings();
    // The events of one handler are combined in a mask: press and release together give 4 | 8 =
    // 12.
    for (TPairNode* pair : events->Items) {
        const std::string& name = strings.GetString(static_cast<TStrNode*>(pair->First)->Id);
        const std::string line = " in line " + std::to_string(pos.Line);
        if (HandlerKind == 0) {
            int bit = EventIndex(ButtonEventNames, name);
            if (bit < 0) throw EActionCompileError("Unknown button event: " + name + line);
            ButtonEvents |= uint16_t(1u << bit);
        } else {
            int bit = EventIndex(ClipEventNames, name);
            if (bit < 0) throw EActionCompileError("Unknown clip event: " + name + line);
            ClipEvents |= 1u << bit;
        }
        // A second part names a key. It turns the handler into a key-press handler of kind 2,
        // whatever kind was passed in, and the pairs behind it are not read.
        if (pair->Second) {
            HandlerKind = 2;
            KeyName = strings.GetString(static_cast<TStrNode*>(pair->Second)->Id);
            break;
        }
    }
}

void TProgramNode::Generate(TCompileContext& ctx) {
    if (!Events) {
        for (TParseTreeNode* item : Items) item->Generate(ctx);
        return;
    }
    // A handler compiles into a list of its own on the button or the placed object.
    TSWFActionList& list = SelectEventTarget(ctx, *this);
    TFlashActionScript script(ctx.Movie(), &list);
    // There may be no outer script, as when CompileHandlers generates the root, so this must not
    // assert.
    TFlashActionScript* outer = ctx.CurrentActionScriptOrNone();
    ctx.SetCurrentActionScript(&script);
    // Puts the outer script back also when an item throws; otherwise the context would keep a
    // pointer to the local script.
    struct TRestore {
        TCompileContext& Ctx;
        TFlashActionScript* Outer;
        ~TRestore() { Ctx.SetCurrentActionScript(Outer); }
    } restore{ctx, outer};
    for (TParseTreeNode* item : Items) item->Generate(ctx);
    // These passes work on one list, so each handler runs them for itself, after its items have
    // added their constants.
    EmitConstantPool(ctx, acConstantPool, ctx.CurrentUnit()->Pool);
    OptimizeActions(list);
    ctx.SetSkipCounts(list);
}

TImportNode::TImportNode(TParseContext& ctx, TCompoundName* name, bool package)
    : TParseTreeNode(ctx), Name(name), Package(package) {}

void ImportClass(TParseContext& ctx, TCompoundName* name) {
    TIdentTable* scope = ctx.CurrentScope();
    TClassInfo* cls = scope->FindClass(name->FullName());
    if (!cls) throw EActionCompileError("Class " + ctx.Strings().GetString(name->FullName()) + " not found.");
    scope->AddAlias(name->LastPart(), cls);
}

// Every class one level below the package, its leading parts compared without regard to case.
void ImportPackage(TParseContext& ctx, TCompoundName* name) {
    TIdentTable* scope = ctx.CurrentScope();
    // The closing dot keeps package a.b from matching a class such as a.bc.D.
    std::string prefix = ctx.Strings().GetString(name->FullName()) + ".";
    auto upper = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    // Matches are gathered first because Intern and AddAlias should not run while the class table
    // is being walked.
    std::vector<TClassInfo*> found;
    for (const auto& e : ctx.Classes().Entries()) {
        // Entries that are not classes give null and are passed over. For the prefix "a.b." the
        // class a.b.C is taken, while a.b.c.D has a further dot and is left out.
        auto* cls = dynamic_cast<TClassInfo*>(e.get());
        const std::string& full = ctx.Strings().GetString(e->Name);
        if (cls && full.size() > prefix.size() && upper(full.substr(0, prefix.size())) == upper(prefix) &&
            full.find('.', prefix.size()) == std::string::npos)
            found.push_back(cls);
    }
    for (TClassInfo* cls : found)
        scope->AddAlias(ctx.Strings().Intern(ctx.Strings().GetString(cls->Name).substr(prefix.size())), cls);
}

namespace {

// A class scope lives as long as its class file's unit; a script's unit is freed after its compile.
void RequireClassFile(TParseContext& ctx, TCompoundName* name, const char* what) {
    TCompileUnit* unit = ctx.CurrentUnit();
    // Class file units have the kind tkNone; script, button and placed-object units are refused,
    // as is having no unit.
    if (!unit || unit->TargetKind != TCompileUnit::tkNone)
        throw EActionCompileError(std::string(what) + " " + ctx.Strings().GetString(name->FullName()) +
                                  " must be declared in a class file, line " + std::to_string(name->Pos.Line));
}

}  // namespace

void BeginClass(TParseContext& ctx, TCompoundName* name, TCompoundName* super) {
    RequireClassFile(ctx, name, "Class");
    TIdentTable* outer = ctx.CurrentScope();
    TClassInfo* superInfo = nullptr;
    if (super) {
        // Looked up before the class's own scope is pushed, so the name is resolved where the
        // file's imports placed their aliases.
        superInfo = outer->FindClass(super->FullName());
        if (!superInfo)
            throw EActionCompileError("Superclass " + ctx.Strings().GetString(super->FullName()) + " not found.");
        // Marks the superclass for CompileClasses, which handles referenced classes, even if no
        // script names it.
        superInfo->State |= csReferenced;
    }
    TClassInfo* cls = ctx.Classes().FindOrAddClass(name->FullName());
    // The scope is still pushed on return, so that the class body is parsed inside it.
    TIdentTable* scope = ctx.PushScope(skClass);
    // The name has to be set before linking, because the error text of LinkClassScope reads
    // ClassName.
    scope->SetClassName(name);
    cls->ClassScope = scope;
    // The superclass may not have a scope yet; the link is then null, and LinkSuperclass makes it
    // once both scopes exist.
    if (superInfo) LinkClassScope(ctx.Strings(), scope, superInfo->ClassScope);
}

// If A already extends B, linking B to A walks from A to B, meets the scope itself and raises. The
// check runs before the link is stored, so links made here never close a circle and the walk ends.
// A null superScope passes and leaves the scope without a superclass.
void LinkClassScope(TStringTable& strings, TIdentTable* scope, TIdentTable* superScope) {
    // A superclass chain that comes back to the class would make every lookup through it endless.
    for (TBaseIdentTable* s = superScope; s; s = s->SuperScope)
        if (s == scope)
            throw EActionCompileError("Class " + strings.GetString(scope->ClassName->FullName()) +
                                      " is its own superclass.");
    scope->SuperScope = superScope;
}

void BeginInterface(TParseContext& ctx, TCompoundName* name) {
    RequireClassFile(ctx, name, "Interface");
    ctx.Classes().FindOrAddClass(name->FullName());
    // The method signatures are parsed into a scope of their own and dropped.
    ctx.PushScope(skFunction);
}
