#include "ASCompiler/Declarations.h"

#include "ASCompiler/ActionEmit.h"
#include "ASCompiler/CompileContext.h"
#include "ASCompiler/CompileErrors.h"

TVarDeclNode::TVarDeclNode(TParseContext& ctx, TStrId name, TStrId type, TParseTreeNode* value)
    : TParseTreeNode(ctx), Value(value) {
    Entry = ctx.CurrentScope()->Declare(name, type);
    Entry->Attributes |= iaDeclared;
    if (dynamic_cast<TFuncDefNode*>(value))
        Entry->Register = -1;
}

void TVarDeclNode::Generate(TCompileContext& ctx) {
    if (HasFlag(nfClassMember))
        throw EActionCompileError("Unsupported statement in line " + std::to_string(Pos.Line));
    if (Entry->Register > 0) {
        if (Value) {
            Value->Generate(ctx);
            EmitRegisterAction(ctx, acStoreRegister, Entry->Register);
            EmitCommand(ctx, acPop);
        }
        return;
    }
    EmitPushId(ctx, Entry->Name);
    if (Value) {
        Value->Generate(ctx);
        EmitCommand(ctx, acDefineLocal);
    } else {
        EmitCommand(ctx, acDefineLocal2);
    }
}

void TVarDeclListNode::SetAttributes(uint8_t bits) {
    for (TVarDeclNode* d : Items)
        d->Entry->Attributes |= bits;
    if (bits & iaStatic)
        Static = true;
}

void TVarDeclListNode::Generate(TCompileContext& ctx) {
    for (TVarDeclNode* d : Items) {
        if (HasFlag(nfClassMember))
            d->SetFlag(nfClassMember);
        d->Generate(ctx);
    }
}

TArgDeclNode::TArgDeclNode(TParseContext& ctx, TStrId name, TStrId type) : TParseTreeNode(ctx) {
    AS_ASSERT("ActionCompiler", ctx.CurrentScope() && ctx.CurrentScope()->Kind == skFunction);
    Entry = ctx.CurrentScope()->Declare(name, type);
    Entry->Attributes |= iaDeclared;
}

TFuncDefNode::TFuncDefNode(TParseContext& ctx, TStrId name, TArgDeclListNode* params, TStrId type,
                           TParseTreeNode* body)
    : TStmtNode(ctx), Name(name), Params(params), Type(type), Body(body), FuncScope(ctx.CurrentScope()) {
    AS_ASSERT("ActionCompiler", FuncScope && FuncScope->Kind == skFunction);
}

void TFuncDefNode::SetMemberAttributes(uint8_t bits) {
    AS_ASSERT("ActionCompiler", MemberEntry);
    MemberEntry->Attributes |= bits;
}

TProgramNode::TProgramNode(TParseContext& ctx, TParseTreeNode* first) : TParseTreeNode(ctx), Scope(ctx.CurrentScope()) {
    AS_ASSERT("ActionCompiler", Scope && Scope->Kind == skFrame);
    Add(first);
}

void TProgramNode::SetEventList(TEventListNode* events, int kind, const TSourcePos& pos) {
    Events = events;
    HandlerKind = kind;
    HandlerPos = pos;
}

void TProgramNode::Generate(TCompileContext& ctx) {
    if (Events)
        throw EActionCompileError("Unsupported statement in line " + std::to_string(HandlerPos.Line));
    for (TParseTreeNode* item : Items)
        item->Generate(ctx);
}

TImportNode::TImportNode(TParseContext& ctx, TCompoundName* name, bool package)
    : TParseTreeNode(ctx), Name(name), Package(package) {
    TIdentTable* scope = ctx.CurrentScope();
    if (!package) {
        TClassInfo* cls = scope->FindClass(name->FullName());
        if (!cls)
            throw EActionCompileError("Class " + ctx.Strings().GetString(name->FullName()) + " not found.");
        scope->AddAlias(name->LastPart(), cls);
        return;
    }
    // Every class one level below the package.
    std::string prefix = ctx.Strings().GetString(name->FullName()) + ".";
    auto upper = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    std::vector<TClassInfo*> found;
    for (const auto& e : ctx.Classes().Entries()) {
        auto* cls = dynamic_cast<TClassInfo*>(e.get());
        const std::string& full = ctx.Strings().GetString(e->Name);
        if (cls && full.size() > prefix.size() && upper(full.substr(0, prefix.size())) == upper(prefix) &&
            full.find('.', prefix.size()) == std::string::npos)
            found.push_back(cls);
    }
    for (TClassInfo* cls : found)
        scope->AddAlias(ctx.Strings().Intern(ctx.Strings().GetString(cls->Name).substr(prefix.size())), cls);
}

void BeginClass(TParseContext& ctx, TCompoundName* name, TCompoundName* super) {
    TIdentTable* outer = ctx.CurrentScope();
    TClassInfo* superInfo = nullptr;
    if (super) {
        superInfo = outer->FindClass(super->FullName());
        if (!superInfo)
            throw EActionCompileError("Superclass " + ctx.Strings().GetString(super->FullName()) + " not found.");
    }
    TClassInfo* cls = ctx.Classes().FindOrAddClass(name->FullName());
    TIdentTable* scope = ctx.PushScope(skClass);
    scope->SetClassName(name);
    cls->ClassScope = scope;
    if (superInfo)
        scope->SuperScope = superInfo->ClassScope;
}

void BeginInterface(TParseContext& ctx, TCompoundName* name) {
    ctx.Classes().FindOrAddClass(name->FullName());
    // The method signatures are parsed into a scope of their own and dropped.
    ctx.PushScope(skFunction);
}
