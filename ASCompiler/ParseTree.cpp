/*
 * Builds the parse-tree nodes and ties the names in them to scopes and classes while the source is
 * still being parsed. A plain name is looked up as its lvalue or call node is built. A class
 * written by its short name gets a chain of package nodes as its object, and a dotted chain is
 * joined up again and searched as a class name. Classes found either way are marked csReferenced.
 * Child nodes are made through the context's NewNode, so the compile unit owns them and links
 * between nodes are plain pointers.
 */
#include "ASCompiler/ParseTree.h"

#include "ASCompiler/CompileErrors.h"
#include "ASCompiler/ParseContext.h"

#include <algorithm>
#include <cctype>

// The scanner may already have read past the construct, so Pos is where it stood when the node was
// built, not where the text begins.
TParseTreeNode::TParseTreeNode(TParseContext& ctx) : Pos(ctx.ScannerPos()) {}

TCompoundName::TCompoundName(TParseContext& ctx, TStrId id, bool splitDots) : TParseTreeNode(ctx), FCtx(ctx) {
    const std::string& text = ctx.Strings().GetString(id);
    if (!splitDots || text.find('.') == std::string::npos) {
        FParts.push_back(id);
        return;
    }
    size_t start = 0;
    while (start <= text.size()) {
        size_t dot = text.find('.', start);
        if (dot == std::string::npos) dot = text.size();
        // Empty parts are left out, so a..b gives a and b.
        if (dot > start) FParts.push_back(ctx.Strings().Intern(text.substr(start, dot - start)));
        start = dot + 1;
    }
}

void TCompoundName::Add(TStrId part) {
    FParts.push_back(part);
    // The cached name no longer fits; -1 makes FullName join the parts again.
    FFullName = -1;
}

TStrId TCompoundName::FullName() {
    if (FFullName < 0) {
        if (FParts.size() == 1) {
            FFullName = FParts[0];
        } else {
            std::string s;
            for (size_t i = 0; i < FParts.size(); ++i) s += (i ? "." : "") + FCtx.Strings().GetString(FParts[i]);
            FFullName = FCtx.Strings().Intern(s);
        }
    }
    return FFullName;
}

TStrId TCompoundName::Part(int i) const {
    AS_ASSERT("ActionCompiler", i >= 0 && i < Count());
    return FParts[i];
}

namespace {

// PropertyIndex returns the place in this list, from 0 for _x to 21 for _ymouse, so the order must
// stay, and its loop bound of 22 has to follow the length.
const char* const PropertyNames[] = {"_x",           "_y",           "_xscale",       "_yscale",       "_currentframe",
                                     "_totalframes", "_alpha",       "_visible",      "_width",        "_height",
                                     "_rotation",    "_target",      "_framesloaded", "_name",         "_droptarget",
                                     "_url",         "_highquality", "_focusrect",    "_soundbuftime", "_quality",
                                     "_xmouse",      "_ymouse"};

// The lvalue chain pkg.sub of a class's package, so the class is reached as pkg.sub.Class.
TParseTreeNode* PackageChain(TParseContext& ctx, TClassInfo* cls, TIdentTable* scope) {
    TCompoundName* name = ctx.NewNode<TCompoundName>(cls->Name, true);
    // A name with empty parts would not join back to the same id, and the chain would then spell
    // another class.
    AS_ASSERT("ActionCompiler", name->FullName() == cls->Name);
    TParseTreeNode* obj = nullptr;
    // Stops before the last part: pkg.sub.Class gives the name pkg and then the member sub, while
    // a class without a package gives null.
    for (int i = 0; i + 1 < name->Count(); ++i)
        obj = i == 0 ? static_cast<TParseTreeNode*>(ctx.NewNode<TLvalueNode>(name->Part(0), scope))
                     : ctx.NewNode<TLvalueNode>(obj, name->Part(i));
    return obj;
}

}  // namespace

int PropertyIndex(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < 22; ++i)
        if (lower == PropertyNames[i]) return i;
    return -1;
}

TLvalueNode::TLvalueNode(TParseContext& ctx, TStrId name, TIdentTable* scope)
    : TParseTreeNode(ctx), Form(lvName), Scope(scope) {
    Member = ctx.NewNode<TStrNode>(name);
    if (name == TStringTable::ThisId || name == TStringTable::SuperId || name == TStringTable::ArgumentsId) {
        Resolved = true;
        TSpecialName which = name == TStringTable::ThisId ? snThis
            : name == TStringTable::SuperId               ? snSuper
                                                          : snArguments;
        scope->UseSpecial(which);
        // Read from the register DefineFunction2 preloads it into: the player makes no variable of it then.
        Entry = scope->SpecialEntry[which];
        return;
    }
    // Plain names reach classes by their exact spelling only.
    Entry = scope->Lookup(name, lfExactClass);
    if (!Entry) {
        Entry = scope->Lookup(name, lfParents | lfSuperclass | lfExactClass);
        // A function used from outside its own scope loses its register. The entry is shared, so
        // IsRegisterLocal turns false for every node that holds it.
        if (Entry && Entry->Kind == skFunction && Entry->Scope != scope) Entry->Register = -1;
    }
    if (auto* cls = dynamic_cast<TClassInfo*>(Entry)) {
        cls->State |= csReferenced;
        // The class was written by its short name: for Class standing for pkg.sub.Class, Object
        // becomes pkg.sub, Member keeps Class, and the node turns into a member access.
        if (cls->Name != name) {
            Object = PackageChain(ctx, cls, scope);
            if (Object) Form = lvMember;
        }
    }
}

TLvalueNode::TLvalueNode(TParseContext& ctx, TParseTreeNode* object, TStrId name)
    : TParseTreeNode(ctx), Form(lvMember), Object(object), Scope(ctx.CurrentScope()), Resolved(true) {
    Member = ctx.NewNode<TStrNode>(name);
    // pkg.Class.member uses the class as much as an imported short name does; chains made while
    // generating (no scope open then) name classes already known.
    if (Scope) DottedClass(ctx, object, name, Scope);
}

TClassInfo* DottedClass(TParseContext& ctx, TParseTreeNode* object, TStrId name, TIdentTable* scope) {
    if (!object || !scope) return nullptr;
    // No class name has this many parts; long member chains are not walked again at every link.
    constexpr size_t MaxParts = 32;
    // Collected from right to left: pkg.sub followed by Class gives Class, sub, pkg, which the
    // reverse loop below joins as pkg.sub.Class.
    std::vector<TStrId> parts{name};
    for (TParseTreeNode* n = object; n;) {
        auto* lv = dynamic_cast<TLvalueNode*>(n);
        // An index, an eval or a call anywhere in the chain means that it spells no fixed name.
        if (!lv || (lv->Form != TLvalueNode::lvName && lv->Form != TLvalueNode::lvMember) || parts.size() > MaxParts)
            return nullptr;
        parts.push_back(lv->WrittenName());
        n = lv->Form == TLvalueNode::lvName ? nullptr : lv->Object;
    }
    std::string dotted;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        dotted += (it == parts.rbegin() ? "" : ".") + ctx.Strings().GetString(*it);
    TClassInfo* cls = scope->FindClass(ctx.Strings().Intern(dotted));
    if (cls) cls->State |= csReferenced;
    return cls;
}

TLvalueNode::TLvalueNode(TParseContext& ctx, TParseTreeNode* object, TParseTreeNode* expr, bool eval)
    : TParseTreeNode(ctx),
      Form(eval ? lvEval : lvIndex),
      Object(object),
      Member(expr),
      Scope(ctx.CurrentScope()),
      Resolved(true) {}

TStrId TLvalueNode::WrittenName() const {
    // Only these two forms are sure to hold a TStrNode in Member, so the cast depends on this
    // test.
    if (Form == lvName || Form == lvMember) return static_cast<TStrNode*>(Member)->Id;
    return -1;
}

// Register 0 does not count as a local, and a class reached through its package is ruled out by
// its Object.
bool TLvalueNode::IsRegisterLocal() const { return !Object && Form == lvName && Entry && Entry->Register > 0; }

TAssignNode::TAssignNode(TParseContext& ctx, TLvalueNode* target, int op, TParseTreeNode* value)
    : TParseTreeNode(ctx), Target(target), Op(op), Value(value), Scope(ctx.CurrentScope()) {
    target->SetFlag(nfReference);
}

TBinOpNode::TBinOpNode(TParseContext& ctx, int op, TParseTreeNode* left, TParseTreeNode* right)
    : TParseTreeNode(ctx), Op(op), Left(left), Right(right) {}

TExprListNode::TExprListNode(TParseContext& ctx, TParseTreeNode* first) : TParseTreeNode(ctx) { Add(first); }

void TExprListNode::Add(TParseTreeNode* node) {
    // Null is ignored, so a list built from a null first item starts empty.
    if (node) Items.push_back(node);
}

TFuncCallNode::TFuncCallNode(TParseContext& ctx, TStrId name, TExprListNode* args)
    : TParseTreeNode(ctx), Name(name), Args(args), Scope(ctx.CurrentScope()) {
    if (name == TStringTable::SuperId) {
        Resolved = true;
        Scope->UseSpecial(snSuper);
        Scope->ImplicitSuper = false;
        return;
    }
    Entry = Scope->Lookup(name, lfParents | lfSuperclass | lfExactClass);
    if (auto* cls = dynamic_cast<TClassInfo*>(Entry)) {
        cls->State |= csReferenced;
        if (cls->Name != name) Object = PackageChain(ctx, cls, Scope);
    }
}

TFuncCallNode::TFuncCallNode(TParseContext& ctx, TParseTreeNode* object, TStrId name, TExprListNode* args)
    : TParseTreeNode(ctx), Object(object), Name(name), Args(args), Scope(ctx.CurrentScope()) {
    FindDottedClass(ctx);
}

// pkg.Class(x) names a class through its dotted chain.
void TFuncCallNode::FindDottedClass(TParseContext& ctx) {
    // ClassEntry changes only on a match, so a search that finds nothing keeps an earlier result.
    if (TClassInfo* cls = DottedClass(ctx, Object, Name, Scope)) ClassEntry = cls;
}

void TFuncCallNode::MarkNewClass(TParseContext& ctx) {
    AS_ASSERT("ActionCompiler", HasFlag(nfNewCall));
    // Searches again with the classes known by now; a plain name was already looked up by its own
    // constructor.
    if (Object) FindDottedClass(ctx);
}
