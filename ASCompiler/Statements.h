#pragma once
#include "ASCompiler/ParseTree.h"

// Statement nodes. The parser builds every one of them; those whose code is not written yet raise
// a compile error naming the line when they generate.
class TStmtNode : public TParseTreeNode {
public:
    using TParseTreeNode::TParseTreeNode;
    void Generate(TCompileContext& ctx) override;  // the unsupported-statement error
};

class TStmtListNode : public TParseTreeNode {
public:
    TStmtListNode(TParseContext& ctx, TParseTreeNode* first) : TParseTreeNode(ctx) { Add(first); }
    void Add(TParseTreeNode* s) { if (s) Items.push_back(s); }
    void Generate(TCompileContext& ctx) override;
    std::vector<TParseTreeNode*> Items;
};

class TNullStmtNode : public TParseTreeNode {
public:
    using TParseTreeNode::TParseTreeNode;
};

class TListingStmtNode : public TParseTreeNode {
public:
    TListingStmtNode(TParseContext& ctx, TStrId text) : TParseTreeNode(ctx), Text(text) {}
    TStrId Text;
};

// if/else, and the conditional operator.
class TIfStmtNode : public TParseTreeNode {
public:
    TIfStmtNode(TParseContext& ctx, TParseTreeNode* cond, TParseTreeNode* then, TParseTreeNode* otherwise)
        : TParseTreeNode(ctx), Cond(cond), Then(then), Else(otherwise) {}
    void Generate(TCompileContext& ctx) override;
    TParseTreeNode* Cond;
    TParseTreeNode* Then;
    TParseTreeNode* Else;
};

class TSwitchCaseNode : public TStmtNode {
public:
    TSwitchCaseNode(TParseContext& ctx, TParseTreeNode* expr, TParseTreeNode* body)
        : TStmtNode(ctx), Expr(expr), Body(body) {}
    TParseTreeNode* Expr;  // none for default
    TParseTreeNode* Body;
};

class TSwitchCaseListNode : public TStmtNode {
public:
    TSwitchCaseListNode(TParseContext& ctx, TSwitchCaseNode* first) : TStmtNode(ctx) { Add(first); }
    void Add(TSwitchCaseNode* c) { Items.push_back(c); }
    std::vector<TSwitchCaseNode*> Items;
};

class TSwitchStmtNode : public TStmtNode {
public:
    TSwitchStmtNode(TParseContext& ctx, TParseTreeNode* expr, TSwitchCaseListNode* cases)
        : TStmtNode(ctx), Expr(expr), Cases(cases) {}
    TParseTreeNode* Expr;
    TSwitchCaseListNode* Cases;
};

class TWaitForFrameNode : public TStmtNode {
public:
    TWaitForFrameNode(TParseContext& ctx, double frame, TParseTreeNode* body) : TStmtNode(ctx), Frame(frame), Body(body) {}
    double Frame;
    TParseTreeNode* Body;
};

class TLoopStmtNode : public TStmtNode {
public:
    TLoopStmtNode(TParseContext& ctx, TParseTreeNode* cond, TParseTreeNode* body) : TStmtNode(ctx), Cond(cond), Body(body) {}
    TParseTreeNode* Cond;
    TParseTreeNode* Body;
};

class TForStmtNode : public TLoopStmtNode {
public:
    TForStmtNode(TParseContext& ctx, TParseTreeNode* init, TParseTreeNode* cond, TParseTreeNode* step)
        : TLoopStmtNode(ctx, cond, nullptr), Init(init), Step(step) {}
    TParseTreeNode* Init;
    TParseTreeNode* Step;
};

class TForInStmtNode : public TLoopStmtNode {
public:
    TForInStmtNode(TParseContext& ctx, TStrId name, TParseTreeNode* object);
    TIdentInfo* Var;
    TParseTreeNode* Object;
};

class TBreakStmtNode : public TStmtNode {
public:
    using TStmtNode::TStmtNode;
};

class TContinueStmtNode : public TStmtNode {
public:
    using TStmtNode::TStmtNode;
};

class TReturnStmtNode : public TStmtNode {
public:
    TReturnStmtNode(TParseContext& ctx, TParseTreeNode* value) : TStmtNode(ctx), Value(value) {}
    TParseTreeNode* Value;
};

class TWithStmtNode : public TStmtNode {
public:
    TWithStmtNode(TParseContext& ctx, TParseTreeNode* object, TParseTreeNode* body) : TStmtNode(ctx), Object(object), Body(body) {}
    TParseTreeNode* Object;
    TParseTreeNode* Body;
};

class TSetTargetNode : public TStmtNode {
public:
    TSetTargetNode(TParseContext& ctx, TParseTreeNode* target, TParseTreeNode* body) : TStmtNode(ctx), Target(target), Body(body) {}
    TParseTreeNode* Target;
    TParseTreeNode* Body;
};

class TCatchNode : public TStmtNode {
public:
    TCatchNode(TParseContext& ctx, TStrId name, TStrId type, TParseTreeNode* body) : TStmtNode(ctx), Name(name), Type(type), Body(body) {}
    TStrId Name;
    TStrId Type;
    TParseTreeNode* Body;
};

class TTryStmtNode : public TStmtNode {
public:
    TTryStmtNode(TParseContext& ctx, TParseTreeNode* body, TCatchNode* katch, TParseTreeNode* fin)
        : TStmtNode(ctx), Body(body), Catch(katch), Finally(fin) {}
    TParseTreeNode* Body;
    TCatchNode* Catch;
    TParseTreeNode* Finally;
};

class TThrowStmtNode : public TStmtNode {
public:
    TThrowStmtNode(TParseContext& ctx, TParseTreeNode* value) : TStmtNode(ctx), Value(value) {}
    TParseTreeNode* Value;
};
