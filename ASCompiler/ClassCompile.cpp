// Classes and interfaces: the class files' compilation and the code that sets a class up.
#include "ASCompiler/ActionEmit.h"
#include "ASCompiler/CompileContext.h"
#include "ASCompiler/CompileErrors.h"
#include "ASCompiler/Declarations.h"
#include "ASCompiler/SourceFiles.h"
#include "swf/ActionRecords.h"
#include "swf/FlashActionScript.h"
#include "swf/FlashMovie.h"
#include "swf/FlashSprite.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Set while a class is being generated: meeting it again means its dependencies come back to it.
constexpr uint8_t csGenerating = 8;

std::string NameText(TParseContext& ctx, TCompoundName* name) { return ctx.Strings().GetString(name->FullName()); }

// Looks a class up from the current scope and answers its full name; the error text names it.
TCompoundName* FullClassName(TParseContext& ctx, TCompoundName* name, const char* what) {
    // The lookup starts at the current scope, so a short name can resolve to a class with a longer
    // full name; in that case a new name node is answered instead of the one passed in.
    TClassInfo* cls = ctx.CurrentScope()->FindClass(name->FullName());
    if (!cls) throw EActionCompileError(std::string(what) + " " + NameText(ctx, name) + " not found.");
    // The mark is what makes ParseClasses load the class's file in its next round, so a superclass
    // or an interface is pulled in merely by being named.
    cls->State |= csReferenced;
    return cls->Name == name->FullName() ? name : ctx.NewNode<TCompoundName>(cls->Name, true);
}

// Answers the first class or interface among the top-level items, or null when the root is null,
// is not a program or declares none. ParseClasses reports null as an error, while GenerateClass
// asserts against it.
TClassDefNode* FindClassDef(TParseTreeNode* root) {
    auto* program = dynamic_cast<TProgramNode*>(root);
    if (!program) return nullptr;
    for (TParseTreeNode* item : program->Items)
        if (auto* def = dynamic_cast<TClassDefNode*>(item)) return def;
    return nullptr;
}

// Drops a leading UTF-8 byte order mark so that the parser starts at the first real character; a
// text shorter than three bytes simply fails the comparison.
std::string ReadClassFile(const std::string& path) {
    std::string s = ReadSourceFile(path);
    if (s.compare(0, 3, "\xEF\xBB\xBF") == 0) s.erase(0, 3);
    return s;
}

// _global.a.b.C on the stack.
void EmitGlobalPath(TCompileContext& ctx, TCompoundName* name) {
    // Each GetMember replaces the object on the stack with its member, so a path of any length
    // leaves exactly one value.
    EmitPushId(ctx, TStringTable::GlobalId);
    EmitCommand(ctx, acGetVariable);
    for (int i = 0; i < name->Count(); ++i) {
        EmitPushId(ctx, name->Part(i));
        EmitCommand(ctx, acGetMember);
    }
}

// The package objects of a class name, made where missing; the innermost stays on the stack and in
// register 1 (the global object when there is no package).
void EmitPackagePath(TCompileContext& ctx, TCompoundName* name) {
    // StoreRegister leaves its value on the stack, so at the start of each round the parent object
    // is both on the stack and in register 1. The test uses up the stack copy and the register
    // supplies it again.
    EmitPushId(ctx, TStringTable::GlobalId);
    EmitCommand(ctx, acGetVariable);
    EmitRegisterAction(ctx, acStoreRegister, 1);
    // Stops before the last part, which is the class itself: for a.b.C the rounds handle a and b,
    // and for a plain C there is no round.
    for (int i = 0; i + 1 < name->Count(); ++i) {
        TStrId part = name->Part(i);
        EmitPushId(ctx, part);
        EmitCommand(ctx, acGetMember);
        // Two negations turn whatever the member holds into a boolean, which If then consumes; a
        // true value jumps over the creation.
        EmitCommand(ctx, acNot);
        EmitCommand(ctx, acNot);
        TSWFAction* exists = EmitCommand(ctx, acIf);
        // The parent and the member name lie below the new object on the stack, in the order
        // SetMember needs. The 0 is the argument count for NewObject.
        EmitRegisterAction(ctx, acPushRegister, 1);
        EmitPushId(ctx, part);
        EmitPushInt(ctx, 0);
        EmitPushId(ctx, TStringTable::ObjectId);
        EmitCommand(ctx, acNewObject);
        EmitCommand(ctx, acSetMember);
        PlaceBranchTarget(ctx, exists);
        // Both paths meet here with the same stack, so the member is read again whether it was
        // just made or already existed.
        EmitRegisterAction(ctx, acPushRegister, 1);
        EmitPushId(ctx, part);
        EmitCommand(ctx, acGetMember);
        EmitRegisterAction(ctx, acStoreRegister, 1);
    }
}

// [P.C]; Not; Not; If X: a class that already exists is left alone.
TSWFAction* EmitExistenceTest(TCompileContext& ctx, TCompoundName* name) {
    // Consumes the package object that EmitPackagePath left on the stack; register 1 still holds
    // it for the code that follows. The caller must pass the answered If to PlaceBranchTarget
    // after the last setup action.
    EmitPushId(ctx, name->LastPart());
    EmitCommand(ctx, acGetMember);
    EmitCommand(ctx, acNot);
    EmitCommand(ctx, acNot);
    return EmitCommand(ctx, acIf);
}

}  // namespace

// --- compilation of the class files ---

void TCompileContext::CompileClasses() {
    // Parsing and generating both switch the current unit, and the destructor puts the caller's
    // unit back even when an error is thrown.
    TCompileUnit* outer = CurrentUnit();
    struct TRestore {
        TCompileContext& Ctx;
        TCompileUnit* Unit;
        ~TRestore() { Ctx.SetCurrentUnit(Unit); }
    } restore{*this, outer};
    // Parsing a class can mark further classes as referenced, so rounds repeat until one parses
    // nothing. Generation starts only then, when the scopes of the parsed superclasses are there
    // to link to.
    while (ParseClasses()) {}
    while (GenerateClasses()) {}
}

bool TCompileContext::ParseClasses() {
    bool parsed = false;
    // The size is taken once per round: entries that appear while a file is parsed wait for the
    // next round, which happens because this one answers true. Access by index stays valid if the
    // vector grows meanwhile.
    const size_t count = Classes().Entries().size();
    for (size_t i = 0; i < count; ++i) {
        auto* cls = dynamic_cast<TClassInfo*>(Classes().Entries()[i].get());
        // An existing Unit marks a class as parsed, so classes that refer to each other are each
        // read only once and the rounds come to an end.
        if (!cls || !(cls->State & csReferenced) || (cls->State & csIntrinsic) || cls->Unit || cls->FilePath.empty())
            continue;
        std::string text = ReadClassFile(cls->FilePath);
        cls->Unit = std::make_unique<TCompileUnit>();
        // The unit must be current before parsing, because the tree is looked for in its Root
        // afterwards.
        SetCurrentUnit(cls->Unit.get());
        try {
            ClearScopes();
            ParseSource(std::move(text));
            TClassDefNode* def = FindClassDef(cls->Unit->Root);
            if (!def || !Classes().SameName(def->Name->FullName(), cls->Name, false))
                throw EActionCompileError("Class file \"" + cls->FilePath + "\" does not declare " +
                                          Strings().GetString(cls->Name) + ".");
        } catch (...) {
            // Parsed again by the next compile, which then reports the same error.
            ClearScopes();
            // Moving the unit out leaves cls->Unit null, which is what lets a later ParseClasses
            // pick the class again. The unit itself is kept in FFailedUnits instead of being
            // destroyed here, and ClassScope is cleared so that no subclass links to the scope of
            // a failed parse.
            FFailedUnits.push_back(std::move(cls->Unit));
            cls->ClassScope = nullptr;
            throw;
        }
        parsed = true;
    }
    return parsed;
}

bool TCompileContext::GenerateClasses() {
    bool generated = false;
    for (size_t i = 0; i < Classes().Entries().size(); ++i) {
        auto* cls = dynamic_cast<TClassInfo*>(Classes().Entries()[i].get());
        // The comparison is for equality, not for a bit: a class that also carries csGenerated,
        // for instance because it was generated as a dependency earlier in the same round, no
        // longer matches.
        if (cls && cls->State == csReferenced && cls->Unit) {
            GenerateClass(*cls);
            generated = true;
        }
    }
    return generated;
}

// Generates the classes it depends on first, by recursion, then builds its own code in a separate
// list and adds that to the movie as a sprite's init actions.
void TCompileContext::GenerateClass(TClassInfo& cls) {
    if (cls.State & (csGenerated | csIntrinsic)) return;
    AS_ASSERT("IdentTbl", cls.Unit);
    TClassDefNode* def = FindClassDef(cls.Unit->Root);
    AS_ASSERT("IdentTbl", def);
    // With A extending B and B extending A, generating A sets the flag and recurses into B, whose
    // dependency A is then met with the flag still set, and the error is thrown.
    if (cls.State & csGenerating)
        throw EActionCompileError(
            std::string(dynamic_cast<TClassIntfNode*>(def) ? "Interface " : "Class ") + Strings().GetString(cls.Name) +
            (dynamic_cast<TClassIntfNode*>(def) ? " extends itself." : " is its own superclass."));
    AS_ASSERT("ActionCompiler", Movie());
    def->LinkSuperclass(*this);
    cls.State |= csGenerating;
    // Runs on errors too: clearing the flag keeps a later attempt from being mistaken for a cycle,
    // and the script must be put back because FScript points at a local object below.
    struct TState {
        TCompileContext& Ctx;
        TClassInfo& Cls;
        TCompileUnit* Unit;
        TFlashActionScript* Script;
        ~TState() {
            Cls.State &= ~csGenerating;
            Ctx.SetCurrentUnit(Unit);
            Ctx.FScript = Script;
        }
    } restore{*this, cls, CurrentUnit(), FScript};
    // Dependencies get their sprites before this class does, so a superclass or interface already
    // exists when the setup code here looks it up under _global. Classes without a unit, such as
    // those of the player, have no code to generate.
    for (TStrId dep : def->GetDependencies())
        if (TClassInfo* d = Classes().FindClass(dep); d && d->Unit) GenerateClass(*d);

    // The sprite is added once the code is complete.
    TSWFActionList compiled;
    TFlashActionScript scratch(Movie(), &compiled);
    FScript = &scratch;
    SetCurrentUnit(cls.Unit.get());
    // The order matters: generating fills the pool, the pool action then goes to the head of the
    // list, and skip counts and sizes are worked out only once the list has its final contents.
    cls.Unit->Root->Generate(*this);
    EmitConstantPool(*this, acConstantPool, cls.Unit->Pool);
    SetSkipCounts(compiled);
    CheckFieldSizes(compiled);
    // Reached only when all the steps above have succeeded, so an error in them leaves the movie
    // without a half-built sprite for this class.
    TSWFActionList& init = Movie()->AddSprite()->InitActions().Actions();
    init.AppendFrom(compiled);
    cls.State |= csGenerated;
}

// --- class bodies ---

void TClassBodyNode::Add(TParseTreeNode* m) {
    // A null member is ignored. A node that is neither a variable list nor a function gets the
    // flag but enters neither list.
    if (!m) return;
    m->SetFlag(nfClassMember);
    if (auto* vars = dynamic_cast<TVarDeclListNode*>(m)) Vars.push_back(vars);
    else if (auto* f = dynamic_cast<TFuncDefNode*>(m)) Funcs.push_back(f);
}

// The constructor is removed from Funcs so that Generate does not emit it a second time as a
// method. A getter or setter bearing the class's name is not taken for it.
TFuncDefNode* TClassBodyNode::TakeConstructor(TStrId name) {
    for (auto it = Funcs.begin(); it != Funcs.end(); ++it) {
        if ((*it)->Name == name && !(*it)->HasFlag(nfGetter) && !(*it)->HasFlag(nfSetter)) {
            TFuncDefNode* f = *it;
            Funcs.erase(it);
            return f;
        }
    }
    return nullptr;
}

// Directly in the scope of class a.b.C, the name C answers the empty id; in other scopes, and for
// other names, the name comes back unchanged.
TStrId MemberDeclName(TParseContext& ctx, TStrId name) {
    TIdentTable* scope = ctx.CurrentScope();
    if (scope && scope->Kind == skClass && scope->ClassName && scope->ClassName->LastPart() == name)
        return TStringTable::EmptyId;
    return name;
}

void TClassImplListNode::Add(TParseContext& ctx, TCompoundName* n) {
    Items.push_back(FullClassName(ctx, n, "Interface"));
}

TClassDefNode::TClassDefNode(TParseContext& ctx, TCompoundName* name, TCompoundName* super)
    : TStmtNode(ctx), Name(name), Super(super) {}

std::vector<TStrId> TClassDefNode::GetDependencies() {
    if (Super) return {Super->FullName()};
    return {};
}

// Must be created while the class scope is still the current one, since the node keeps that scope
// for linking and the assertion checks its kind.
TClassImplNode::TClassImplNode(TParseContext& ctx, TCompoundName* name, TCompoundName* super,
                               TClassImplListNode* interfaces, TClassBodyNode* body)
    : TClassDefNode(ctx, name, super), Interfaces(interfaces), Body(body), ClassScope(ctx.CurrentScope()) {
    AS_ASSERT("ActionCompiler", ClassScope && ClassScope->Kind == skClass);
    ctx.Strings().Intern("prototype");
    if (Super) Super = FullClassName(ctx, Super, "Superclass");
    Constructor = Body->TakeConstructor(Name->LastPart());
    // Without a declared constructor an empty, unnamed one is made, so that later steps can rely
    // on Constructor. It is built inside a function scope of its own, which is popped again at
    // once.
    if (!Constructor) {
        ctx.PushScope(skFunction);
        Constructor = ctx.NewNode<TFuncDefNode>(TStringTable::EmptyId, ctx.NewNode<TArgDeclListNode>(nullptr),
                                                TStringTable::EmptyId, nullptr);
        Constructor->SetFlag(nfClassMember);
        ctx.PopScope();
    }
}

// Interfaces count as dependencies as well, because Generate reads them from _global for
// ImplementsOp.
std::vector<TStrId> TClassImplNode::GetDependencies() {
    std::vector<TStrId> deps = TClassDefNode::GetDependencies();
    if (Interfaces)
        for (TCompoundName* i : Interfaces->Items) deps.push_back(i->FullName());
    return deps;
}

void TClassImplNode::LinkSuperclass(TCompileContext& ctx) {
    // Linking happens once; a second call finds SuperScope set and returns.
    if (!Super || ClassScope->SuperScope) return;
    TClassInfo* super = ctx.Classes().FindClass(Super->FullName());
    AS_ASSERT("IdentTbl", super);
    // Classes of the player have no scope of their own.
    if (super->ClassScope) LinkClassScope(ctx.Strings(), ClassScope, super->ClassScope);
}

// this and super in registers; the implicit super() call, the instance initialisers, the body.
void TClassImplNode::GenerateConstructor(TCompileContext& ctx) {
    // Both names are marked as used before the definition is generated, even if the source never
    // mentions them, because the implicit call below needs super to have a register, as the
    // assertion checks.
    TIdentTable* scope = Constructor->FuncScope;
    scope->UseSpecial(snThis);
    scope->UseSpecial(snSuper);
    Constructor->GenerateDefinition(ctx, true, [&] {
        if (Super && scope->ImplicitSuper) {
            TIdentInfo* super = scope->SpecialEntry[snSuper];
            AS_ASSERT("ActionCompiler", super && super->Register > 0);
            // CallMethod takes the method name from the top of the stack, then the object, then
            // the argument count. An undefined name calls the object itself, so this is super()
            // without arguments, and the pop discards its result.
            EmitPushInt(ctx, 0);
            EmitRegisterAction(ctx, acPushRegister, super->Register);
            EmitPushUndefined(ctx);
            EmitCommand(ctx, acCallMethod);
            EmitCommand(ctx, acPop);
        }
        // Instance variables are set in the constructor and therefore once per object; static ones
        // are left to Generate, which sets them once for the class.
        for (TVarDeclListNode* vars : Body->Vars)
            if (!vars->Static) vars->Generate(ctx);
    });
}

void TClassImplNode::Generate(TCompileContext& ctx) {
    TStringTable& strings = ctx.Strings();
    EmitPackagePath(ctx, Name);
    TSWFAction* exists = EmitExistenceTest(ctx, Name);
    // Register 1 holds the package here and is pushed before StoreRegister overwrites it with the
    // constructor. The constructor also stays on the stack, so SetMember stores it as the
    // package's member while the register keeps the class for the steps below.
    EmitRegisterAction(ctx, acPushRegister, 1);
    EmitPushId(ctx, Name->LastPart());
    GenerateConstructor(ctx);
    EmitRegisterAction(ctx, acStoreRegister, 1);
    EmitCommand(ctx, acSetMember);
    // Has to come before the methods are added: Extends gives the class a new prototype object,
    // and members placed on the old one would be lost.
    if (Super) {
        EmitRegisterAction(ctx, acPushRegister, 1);
        EmitGlobalPath(ctx, Super);
        EmitCommand(ctx, acExtends);
    }
    if (Interfaces) {
        // ImplementsOp expects the class on top, then the count, then the interfaces; for two
        // interfaces the stack is I1, I2, 2, class.
        for (TCompoundName* i : Interfaces->Items) EmitGlobalPath(ctx, i);
        EmitPushInt(ctx, static_cast<int32_t>(Interfaces->Items.size()));
        EmitRegisterAction(ctx, acPushRegister, 1);
        EmitCommand(ctx, acImplementsOp);
    }
    // A function without a member entry counts as an instance member.
    auto isStatic = [](TFuncDefNode* f) { return f->MemberEntry && (f->MemberEntry->Attributes & iaStatic); };
    // Stores into whatever object register 1 holds at that moment: the class for static functions,
    // the prototype for the others.
    auto emitMember = [&](TFuncDefNode* f) {
        EmitRegisterAction(ctx, acPushRegister, 1);
        EmitPushId(ctx, f->MemberName(strings));
        f->Generate(ctx);
        EmitCommand(ctx, acSetMember);
    };
    // Static members are emitted while register 1 still holds the class; a few lines further down
    // it is switched to the prototype.
    for (TVarDeclListNode* vars : Body->Vars)
        if (vars->Static) vars->Generate(ctx);
    for (TFuncDefNode* f : Body->Funcs)
        if (isStatic(f)) emitMember(f);
    EmitRegisterAction(ctx, acPushRegister, 1);
    EmitPushId(ctx, TStringTable::PrototypeId);
    EmitCommand(ctx, acGetMember);
    // From here on register 1 is the prototype. StoreRegister leaves a copy on the stack, which
    // the pop removes.
    EmitRegisterAction(ctx, acStoreRegister, 1);
    EmitCommand(ctx, acPop);

    // Properties in the order their getter or setter first appears.
    struct TProperty {
        TStrId Name;
        TFuncDefNode* Getter = nullptr;
        TFuncDefNode* Setter = nullptr;
    };
    std::vector<TProperty> properties;
    for (TFuncDefNode* f : Body->Funcs) {
        if (isStatic(f)) continue;
        // Accessors are stored as ordinary methods too, under MemberName, and emitAccessor fetches
        // them from the prototype by that same name.
        emitMember(f);
        if (!f->HasFlag(nfGetter) && !f->HasFlag(nfSetter)) continue;
        // Getter and setter are paired by the plain property name, so a getter and a setter for x
        // end up in one entry and lead to a single addProperty call.
        auto it =
            std::find_if(properties.begin(), properties.end(), [&](const TProperty& p) { return p.Name == f->Name; });
        if (it == properties.end()) it = properties.insert(properties.end(), TProperty{f->Name});
        (f->HasFlag(nfGetter) ? it->Getter : it->Setter) = f;
    }
    auto emitAccessor = [&](TFuncDefNode* f) {
        // A property with only a getter passes null as its setter, and the other way round, so the
        // call has three arguments in either case.
        if (!f) {
            EmitPushNull(ctx);
            return;
        }
        EmitRegisterAction(ctx, acPushRegister, 1);
        EmitPushId(ctx, f->MemberName(strings));
        EmitCommand(ctx, acGetMember);
    };
    // Arguments are pushed last to first: setter, getter, name, then the count 3, the prototype
    // and the method name. The call thus reads addProperty(name, getter, setter), and its result
    // is popped.
    for (const TProperty& p : properties) {
        emitAccessor(p.Setter);
        emitAccessor(p.Getter);
        EmitPushId(ctx, p.Name);
        EmitPushInt(ctx, 3);
        EmitRegisterAction(ctx, acPushRegister, 1);
        EmitPushId(ctx, strings.Intern("addProperty"));
        EmitCommand(ctx, acCallMethod);
        EmitCommand(ctx, acPop);
    }
    // The test at the start jumps here when the class already exists. The marker must come last,
    // so that no part of the setup runs on an existing class.
    PlaceBranchTarget(ctx, exists);
}

// --- interfaces ---

TClassIntfNode::TClassIntfNode(TParseContext& ctx, TCompoundName* name, TCompoundName* extends)
    : TClassDefNode(ctx, name, extends) {
    if (Super) Super = FullClassName(ctx, Super, "Interface");
}

// An empty function stands for the interface; it implements its super-interface.
void TClassIntfNode::Generate(TCompileContext& ctx) {
    // Follows the same pattern as a class: package path, existence test, then the function stored
    // under the package with register 1 left pointing at it.
    EmitPackagePath(ctx, Name);
    TSWFAction* exists = EmitExistenceTest(ctx, Name);
    EmitRegisterAction(ctx, acPushRegister, 1);
    EmitPushId(ctx, Name->LastPart());
    auto* f = static_cast<TSWFActionDefineFunction*>(
        EmitFunctionDefinition(ctx, acDefineFunction, TStringTable::EmptyId, {}, 0));
    EmitPushUndefined(ctx);
    EmitCommand(ctx, acReturn);
    ctx.NewLabel();
    ctx.CurrentActionScript()->SetMarker(f->EndMarker(), false);
    EmitRegisterAction(ctx, acStoreRegister, 1);
    EmitCommand(ctx, acSetMember);
    if (Super) {
        // One super-interface at most, hence the fixed count of 1 between it and the interface
        // itself.
        EmitGlobalPath(ctx, Super);
        EmitPushInt(ctx, 1);
        EmitRegisterAction(ctx, acPushRegister, 1);
        EmitCommand(ctx, acImplementsOp);
    }
    PlaceBranchTarget(ctx, exists);
}
