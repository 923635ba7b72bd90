#pragma once
#include "ASCompiler/Statements.h"

class TVarDeclNode : public TParseTreeNode {
public:
    TVarDeclNode(TParseContext& ctx, TStrId name, TStrId type, TParseTreeNode* value);
    void Generate(TCompileContext& ctx) override;
    TParseTreeNode* Value;
    TIdentInfo* Entry;
};

class TVarDeclListNode : public TParseTreeNode {
public:
    TVarDeclListNode(TParseContext& ctx, TVarDeclNode* first) : TParseTreeNode(ctx) { Add(first); }
    void Add(TVarDeclNode* d) { Items.push_back(d); }
    void SetAttributes(uint8_t bits);
    void Generate(TCompileContext& ctx) override;
    bool Static = false;
    std::vector<TVarDeclNode*> Items;
};

class TArgDeclNode : public TParseTreeNode {
public:
    TArgDeclNode(TParseContext& ctx, TStrId name, TStrId type);
    TIdentInfo* Entry;
};

class TArgDeclListNode : public TParseTreeNode {
public:
    TArgDeclListNode(TParseContext& ctx, TArgDeclNode* first) : TParseTreeNode(ctx) { Add(first); }
    void Add(TArgDeclNode* a) { if (a) Items.push_back(a); }
    std::vector<TArgDeclNode*> Items;
};

class TFuncDefNode : public TStmtNode {
public:
    TFuncDefNode(TParseContext& ctx, TStrId name, TArgDeclListNode* params, TStrId type, TParseTreeNode* body);
    void SetMemberAttributes(uint8_t bits);
    void Generate(TCompileContext& ctx) override;
    TStrId Name;
    TArgDeclListNode* Params;
    TStrId Type;
    TParseTreeNode* Body;
    TIdentTable* FuncScope;
    TIdentInfo* MemberEntry = nullptr;
};

class TEventListNode : public TParseTreeNode {
public:
    TEventListNode(TParseContext& ctx, TPairNode* first) : TParseTreeNode(ctx) { Add(first); }
    void Add(TPairNode* p) { Items.push_back(p); }
    std::vector<TPairNode*> Items;
};

// A frame script, a class file, or the body of an event handler.
class TProgramNode : public TParseTreeNode {
public:
    TProgramNode(TParseContext& ctx, TParseTreeNode* first);
    void Add(TParseTreeNode* item) { if (item) Items.push_back(item); }
    void SetEventList(TParseContext& ctx, TEventListNode* events, int kind, const TSourcePos& pos);
    void Generate(TCompileContext& ctx) override;

    TEventListNode* Events = nullptr;
    int HandlerKind = 0;  // 0 button, 1 clip event, 2 key press
    uint16_t ButtonEvents = 0;
    uint32_t ClipEvents = 0;
    std::string KeyName;
    TSourcePos HandlerPos;
    std::vector<TParseTreeNode*> Items;
    TIdentTable* Scope;
};

class TClassBodyNode : public TParseTreeNode {
public:
    TClassBodyNode(TParseContext& ctx, TParseTreeNode* first) : TParseTreeNode(ctx) { Add(first); }
    void Add(TParseTreeNode* m) { if (m) Items.push_back(m); }
    std::vector<TParseTreeNode*> Items;
};

class TClassImplListNode : public TParseTreeNode {
public:
    TClassImplListNode(TParseContext& ctx, TCompoundName* first) : TParseTreeNode(ctx) { Add(first); }
    void Add(TCompoundName* n) { Items.push_back(n); }
    std::vector<TCompoundName*> Items;
};

class TClassImplNode : public TStmtNode {
public:
    TClassImplNode(TParseContext& ctx, TCompoundName* name, TCompoundName* super, TClassImplListNode* interfaces,
                   TClassBodyNode* body)
        : TStmtNode(ctx), Name(name), Super(super), Interfaces(interfaces), Body(body) {}
    TCompoundName* Name;
    TCompoundName* Super;
    TClassImplListNode* Interfaces;
    TClassBodyNode* Body;
};

class TClassIntfNode : public TStmtNode {
public:
    TClassIntfNode(TParseContext& ctx, TCompoundName* name, TCompoundName* extends)
        : TStmtNode(ctx), Name(name), Extends(extends) {}
    TCompoundName* Name;
    TCompoundName* Extends;
};

// import a.b.C, or import a.b.* with Package set.
class TImportNode : public TParseTreeNode {
public:
    TImportNode(TParseContext& ctx, TCompoundName* name, bool package);
    TCompoundName* Name;
    bool Package;
};

// The code of a key name of a key-press handler; 0 for names not known.
int KeyCode(const std::string& name);

// The mid-rule steps of class and interface declarations.
void BeginClass(TParseContext& ctx, TCompoundName* name, TCompoundName* super);
void BeginInterface(TParseContext& ctx, TCompoundName* name);
