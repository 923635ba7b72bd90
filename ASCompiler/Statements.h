/*
 * Models statements as tree nodes that emit their own SWF actions, each Generate calling those of
 * its children. Loops and switches share a base that gathers forward jumps until the end of the
 * statement is known. While they generate they sit on the context's statement stack, where break,
 * continue and return find what they must leave. Child links are plain pointers that these classes
 * never delete.
 */
#pragma once
#include "ASCompiler/ParseTree.h"

class TSWFAction;
class TSWFOffsetMarker;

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
    void Add(TParseTreeNode* s) {
        // A null statement is dropped here, so Generate can call each item without a check.
        if (s) Items.push_back(s);
    }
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
    // Cond must be present, while Then and Else may each be null and then emit nothing.
    TParseTreeNode* Cond;
    TParseTreeNode* Then;
    TParseTreeNode* Else;
};

// The switch reads Expr and Body itself and never calls Generate on a clause, which would raise
// the inherited unsupported-statement error.
class TSwitchCaseNode : public TStmtNode {
public:
    TSwitchCaseNode(TParseContext& ctx, TParseTreeNode* expr, TParseTreeNode* body)
        : TStmtNode(ctx), Expr(expr), Body(body) {}
    TParseTreeNode* Expr;  // none for default
    TParseTreeNode* Body;
    // Set when the switch emits the body. The case tests come after all bodies, so they jump back
    // to a marker that already exists.
    TSWFOffsetMarker* Marker = nullptr;
};

class TSwitchCaseListNode : public TStmtNode {
public:
    TSwitchCaseListNode(TParseContext& ctx, TSwitchCaseNode* first) : TStmtNode(ctx) { Add(first); }
    // Takes no null, unlike the statement list: the switch dereferences each clause. Order
    // matters, since a body without a break runs on into the next one.
    void Add(TSwitchCaseNode* c) { Items.push_back(c); }
    std::vector<TSwitchCaseNode*> Items;
};

// Loops and switches collect the jumps of their breaks; all land on the statement's end.
class TBreakableNode : public TStmtNode {
public:
    using TStmtNode::TStmtNode;
    // The jump is already emitted but has no target yet; PlaceBreaks supplies it and then empties
    // the list.
    void AddBreak(TSWFAction* jump) { Breaks.push_back(jump); }
    void PlaceBreaks(TCompileContext& ctx);
    std::vector<TSWFAction*> Breaks;
};

class TSwitchStmtNode : public TBreakableNode {
public:
    TSwitchStmtNode(TParseContext& ctx, TParseTreeNode* expr, TSwitchCaseListNode* cases)
        : TBreakableNode(ctx), Expr(expr), Cases(cases) {}
    void Generate(TCompileContext& ctx) override;
    TParseTreeNode* Expr;
    // When null or empty, the switch still evaluates Expr for its effects and pops the value.
    TSwitchCaseListNode* Cases;
};

class TWaitForFrameNode : public TStmtNode {
public:
    TWaitForFrameNode(TParseContext& ctx, double frame, TParseTreeNode* body)
        : TStmtNode(ctx), Frame(frame), Body(body) {}
    void Generate(TCompileContext& ctx) override;
    // Stays a double until the 0 to 65535 test has passed, so a NaN or an oversized value is
    // refused before narrowing. A fraction is cut: 2.7 becomes frame 2.
    double Frame;
    TParseTreeNode* Body;
};

class TLoopStmtNode : public TBreakableNode {
public:
    TLoopStmtNode(TParseContext& ctx, TParseTreeNode* cond, TParseTreeNode* body)
        : TBreakableNode(ctx), Cond(cond), Body(body) {}
    void Generate(TCompileContext& ctx) override;
    // Required by the plain loop. A for may leave it null and then emits no exit test; for-in
    // passes null because it tests for the end of the names instead.
    TParseTreeNode* Cond;
    TParseTreeNode* Body;
    TSWFOffsetMarker* ContinueTarget = nullptr;  // placed before the body, so continue jumps back
};

class TForStmtNode : public TLoopStmtNode {
public:
    // The body is no parameter here: Body starts null and has to be assigned after construction,
    // otherwise the loop generates without one.
    TForStmtNode(TParseContext& ctx, TParseTreeNode* init, TParseTreeNode* cond, TParseTreeNode* step)
        : TLoopStmtNode(ctx, cond, nullptr), Init(init), Step(step) {}
    void Generate(TCompileContext& ctx) override;
    TParseTreeNode* Init;
    TParseTreeNode* Step;
};

class TForInStmtNode : public TLoopStmtNode {
public:
    TForInStmtNode(TParseContext& ctx, TStrId name, TParseTreeNode* object);
    void Generate(TCompileContext& ctx) override;
    TStrId Name;
    // Declared in the current scope by the constructor. With a Register above 0 each name is
    // stored there; otherwise Generate defines a local called Name and sets it on each turn.
    TIdentInfo* Var;
    TParseTreeNode* Object;
};

class TBreakStmtNode : public TStmtNode {
public:
    using TStmtNode::TStmtNode;
    void Generate(TCompileContext& ctx) override;
};

class TContinueStmtNode : public TStmtNode {
public:
    using TStmtNode::TStmtNode;
    void Generate(TCompileContext& ctx) override;
};

class TReturnStmtNode : public TStmtNode {
public:
    TReturnStmtNode(TParseContext& ctx, TParseTreeNode* value) : TStmtNode(ctx), Value(value) {}
    void Generate(TCompileContext& ctx) override;
    // Null for a bare return, which then pushes undefined.
    TParseTreeNode* Value;
};

class TWithStmtNode : public TStmtNode {
public:
    TWithStmtNode(TParseContext& ctx, TParseTreeNode* object, TParseTreeNode* body)
        : TStmtNode(ctx), Object(object), Body(body) {}
    void Generate(TCompileContext& ctx) override;
    TParseTreeNode* Object;
    TParseTreeNode* Body;
};

class TSetTargetNode : public TStmtNode {
public:
    TSetTargetNode(TParseContext& ctx, TParseTreeNode* target, TParseTreeNode* body)
        : TStmtNode(ctx), Target(target), Body(body) {}
    void Generate(TCompileContext& ctx) override;
    TParseTreeNode* Target;
    TParseTreeNode* Body;
};

class TCatchNode : public TStmtNode {
public:
    TCatchNode(TParseContext& ctx, TStrId name, TStrId type, TParseTreeNode* body)
        : TStmtNode(ctx), Name(name), Type(type), Body(body) {}
    // Copied into the try action as text, because the caught value is bound by name and not to a
    // register.
    TStrId Name;
    TStrId Type;
    TParseTreeNode* Body;
};

class TTryStmtNode : public TStmtNode {
public:
    TTryStmtNode(TParseContext& ctx, TParseTreeNode* body, TCatchNode* katch, TParseTreeNode* fin)
        : TStmtNode(ctx), Body(body), Catch(katch), Finally(fin) {}
    void Generate(TCompileContext& ctx) override;
    TParseTreeNode* Body;
    // Catch and Finally may each be null; the matching block flag and end marker are set only for
    // a part that is present.
    TCatchNode* Catch;
    TParseTreeNode* Finally;
};

class TThrowStmtNode : public TStmtNode {
public:
    TThrowStmtNode(TParseContext& ctx, TParseTreeNode* value) : TStmtNode(ctx), Value(value) {}
    void Generate(TCompileContext& ctx) override;
    TParseTreeNode* Value;
};
