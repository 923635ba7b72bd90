#pragma once
#include "ASCompiler/Statements.h"

#include <functional>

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
    void Add(TArgDeclNode* a) {
        if (a) Items.push_back(a);
    }
    std::vector<TArgDeclNode*> Items;
};

class TFuncDefNode : public TStmtNode {
public:
    TFuncDefNode(TParseContext& ctx, TStrId name, TArgDeclListNode* params, TStrId type, TParseTreeNode* body);
    void SetMemberAttributes(uint8_t bits);
    void Generate(TCompileContext& ctx) override;
    // DefineFunction2, then the prologue's code, the body and the end marker.
    void GenerateDefinition(TCompileContext& ctx, bool member, const std::function<void()>& prologue);
    // The member's name on its object: __get__x and __set__x for getters and setters.
    TStrId MemberName(TStringTable& strings) const;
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
    void Add(TParseTreeNode* item) {
        if (item) Items.push_back(item);
    }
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

// The members of a class body: variable lists and functions, each marked as a class member.
class TClassBodyNode : public TParseTreeNode {
public:
    TClassBodyNode(TParseContext& ctx, TParseTreeNode* first) : TParseTreeNode(ctx) { Add(first); }
    void Add(TParseTreeNode* m);
    // Removes and answers the first function of that name, or none.
    TFuncDefNode* TakeConstructor(TStrId name);
    std::vector<TVarDeclListNode*> Vars;
    std::vector<TFuncDefNode*> Funcs;
};

// The interfaces a class implements, by their full names.
class TClassImplListNode : public TParseTreeNode {
public:
    TClassImplListNode(TParseContext& ctx, TCompoundName* first) : TParseTreeNode(ctx) { Add(ctx, first); }
    void Add(TParseContext& ctx, TCompoundName* n);
    std::vector<TCompoundName*> Items;
};

// A class or an interface of a class file.
class TClassDefNode : public TStmtNode {
public:
    TClassDefNode(TParseContext& ctx, TCompoundName* name, TCompoundName* super);
    // Full names of the classes whose set-up must run first.
    virtual std::vector<TStrId> GetDependencies();
    // Links the class scope to the superclass's scope once both exist.
    virtual void LinkSuperclass(TCompileContext& ctx) {}
    TCompoundName* Name;
    TCompoundName* Super;  // superclass, or the interface's super-interface; may be none
};

class TClassImplNode : public TClassDefNode {
public:
    TClassImplNode(TParseContext& ctx, TCompoundName* name, TCompoundName* super, TClassImplListNode* interfaces,
                   TClassBodyNode* body);
    void Generate(TCompileContext& ctx) override;
    std::vector<TStrId> GetDependencies() override;
    void LinkSuperclass(TCompileContext& ctx) override;
    TClassImplListNode* Interfaces;
    TClassBodyNode* Body;
    TFuncDefNode* Constructor;
    TIdentTable* ClassScope;

private:
    void GenerateConstructor(TCompileContext& ctx);
};

class TClassIntfNode : public TClassDefNode {
public:
    TClassIntfNode(TParseContext& ctx, TCompoundName* name, TCompoundName* extends);
    void Generate(TCompileContext& ctx) override;
};

// import a.b.C, or import a.b.* with Package set; the import itself is done while parsing.
class TImportNode : public TParseTreeNode {
public:
    TImportNode(TParseContext& ctx, TCompoundName* name, bool package);
    TCompoundName* Name;
    bool Package;
};

// The class's last name part as an alias of the class in the current scope.
void ImportClass(TParseContext& ctx, TCompoundName* name);
// Every class directly in the package, each by its last name part.
void ImportPackage(TParseContext& ctx, TCompoundName* name);

// The code of a key name of a key-press handler; 0 for names not known.
int KeyCode(const std::string& name);

// The mid-rule steps of class and interface declarations.
void BeginClass(TParseContext& ctx, TCompoundName* name, TCompoundName* super);
void BeginInterface(TParseContext& ctx, TCompoundName* name);
// The name a function declares in its scope: none for a class's constructor, whose name reaches the class.
TStrId MemberDeclName(TParseContext& ctx, TStrId name);
// Sets the superclass scope of a class scope; a chain back to the scope is an error.
void LinkClassScope(TStringTable& strings, TIdentTable* scope, TIdentTable* superScope);
