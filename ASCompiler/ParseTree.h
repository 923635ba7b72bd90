#pragma once
#include "ASCompiler/IdentTables.h"
#include "ASCompiler/StringTable.h"

#include <cstdint>
#include <string>
#include <vector>

class TParseContext;
class TCompileContext;

enum TNodeFlag {
    nfResultUnused = 0,
    nfReference = 1,
    nfNewCall = 2,
    nfObjectLiteral = 3,
    nfArrayLiteral = 4,
    nfBodyFirst = 5,
    nfPostfix = 6,
    nfSequence = 7,
    nfClassMember = 8,
    nfGetter = 9,
    nfSetter = 10,
};

struct TSourcePos {
    std::string File;
    int Line = 0;
    int Pos = 0;
};

// Base of every parse-tree node; the compile unit that was current at construction owns it.
class TParseTreeNode {
public:
    explicit TParseTreeNode(TParseContext& ctx);
    virtual ~TParseTreeNode() = default;

    virtual void Generate(TCompileContext& ctx) {}

    void SetFlag(TNodeFlag f) { Flags |= uint16_t(1u << f); }
    void ClearFlag(TNodeFlag f) { Flags &= uint16_t(~(1u << f)); }
    bool HasFlag(TNodeFlag f) const { return Flags & (1u << f); }
    void PopIfUnused(TCompileContext& ctx);

    uint16_t Flags = 0;
    TSourcePos Pos;
};

// Two node references: an event with its key, or an object-literal entry (value first, name second).
class TPairNode : public TParseTreeNode {
public:
    TPairNode(TParseContext& ctx, TParseTreeNode* first, TParseTreeNode* second)
        : TParseTreeNode(ctx), First(first), Second(second) {}
    TParseTreeNode* First;
    TParseTreeNode* Second;
};

// Where the scanner stood when the parser reduced a mark.
class TSourcePosNode : public TParseTreeNode {
public:
    using TParseTreeNode::TParseTreeNode;
};

// A dotted name as its parts.
class TCompoundName : public TParseTreeNode {
public:
    TCompoundName(TParseContext& ctx, TStrId id, bool splitDots = false);
    void Add(TStrId part);
    TStrId FullName();
    TStrId LastPart() const { return FParts.back(); }
    int Count() const { return static_cast<int>(FParts.size()); }
    TStrId Part(int i) const;

private:
    TParseContext& FCtx;
    std::vector<TStrId> FParts;
    TStrId FFullName = -1;
};

class TNumberNode : public TParseTreeNode {
public:
    TNumberNode(TParseContext& ctx, double value) : TParseTreeNode(ctx), Value(value) {}
    void Generate(TCompileContext& ctx) override;
    double Value;
};

// A string id, or one of the literal values below.
class TStrNode : public TParseTreeNode {
public:
    static constexpr TStrId True = -4, False = -3, Null = -2, Undefined = -1;
    TStrNode(TParseContext& ctx, TStrId id) : TParseTreeNode(ctx), Id(id) {}
    void Generate(TCompileContext& ctx) override;
    TStrId Id;
};

class TLvalueNode : public TParseTreeNode {
public:
    enum TForm { lvName, lvMember, lvIndex, lvEval };

    // A plain name written in a scope.
    TLvalueNode(TParseContext& ctx, TStrId name, TIdentTable* scope);
    // obj.name
    TLvalueNode(TParseContext& ctx, TParseTreeNode* object, TStrId name);
    // obj[expr], or eval(expr) without an object
    TLvalueNode(TParseContext& ctx, TParseTreeNode* object, TParseTreeNode* expr, bool eval);

    void Generate(TCompileContext& ctx) override;
    void EmitReference(TCompileContext& ctx);
    void EmitReferenceTwice(TCompileContext& ctx);
    void EmitGet(TCompileContext& ctx);
    void EmitSet(TCompileContext& ctx);
    void ResolveMember(TCompileContext& ctx);
    bool IsRegisterLocal() const;
    // The name when the lvalue is written as a name (plain or member), else -1.
    TStrId WrittenName() const;

    TForm Form;
    TParseTreeNode* Object = nullptr;
    TParseTreeNode* Member = nullptr;  // a TStrNode for names, else the index or eval expression
    TIdentInfo* Entry = nullptr;
    TIdentTable* Scope = nullptr;
    bool Resolved = false;
};

class TAssignNode : public TParseTreeNode {
public:
    static constexpr int Plain = 1;
    TAssignNode(TParseContext& ctx, TLvalueNode* target, int op, TParseTreeNode* value);
    void Generate(TCompileContext& ctx) override;

    TLvalueNode* Target;
    int Op;
    TParseTreeNode* Value;
    TIdentTable* Scope;
};

class TBinOpNode : public TParseTreeNode {
public:
    TBinOpNode(TParseContext& ctx, int op, TParseTreeNode* left, TParseTreeNode* right);
    void Generate(TCompileContext& ctx) override;
    int Op;
    TParseTreeNode* Left;
    TParseTreeNode* Right;
};

class TUnOpNode : public TParseTreeNode {
public:
    TUnOpNode(TParseContext& ctx, int op, TParseTreeNode* operand) : TParseTreeNode(ctx), Op(op), Operand(operand) {}
    void Generate(TCompileContext& ctx) override;
    int Op;
    TParseTreeNode* Operand;
};

class TExprListNode : public TParseTreeNode {
public:
    TExprListNode(TParseContext& ctx, TParseTreeNode* first);
    void Add(TParseTreeNode* node);
    void Generate(TCompileContext& ctx) override;
    std::vector<TParseTreeNode*> Items;
};

class TFuncCallNode : public TParseTreeNode {
public:
    // name(args)
    TFuncCallNode(TParseContext& ctx, TStrId name, TExprListNode* args);
    // object.name(args)
    TFuncCallNode(TParseContext& ctx, TParseTreeNode* object, TStrId name, TExprListNode* args);
    void MarkNewClass(TParseContext& ctx);
    void Generate(TCompileContext& ctx) override;

    TParseTreeNode* Object = nullptr;
    TStrId Name;
    TExprListNode* Args;
    TClassInfo* ClassEntry = nullptr;
    TIdentInfo* Entry = nullptr;
    TIdentTable* Scope = nullptr;
    bool Resolved = false;

private:
    bool GenerateBuiltIn(TCompileContext& ctx);
    void FindDottedClass(TParseContext& ctx);
};

// The class a chain of plain names and members followed by name spells (pkg.sub.Class), marked
// referenced; none when the chain is no such name.
TClassInfo* DottedClass(TParseContext& ctx, TParseTreeNode* object, TStrId name, TIdentTable* scope);

// Index of a movie-clip property name (case ignored), or -1.
int PropertyIndex(const std::string& name);
