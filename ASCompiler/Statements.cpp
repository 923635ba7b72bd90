#include "ASCompiler/Statements.h"

#include "ASCompiler/ActionEmit.h"
#include "ASCompiler/CompileContext.h"
#include "ASCompiler/CompileErrors.h"

void TStmtNode::Generate(TCompileContext& ctx) {
    throw EActionCompileError("Unsupported statement in line " + std::to_string(Pos.Line));
}

TForInStmtNode::TForInStmtNode(TParseContext& ctx, TStrId name, TParseTreeNode* object)
    : TLoopStmtNode(ctx, nullptr, nullptr), Object(object) {
    Var = ctx.CurrentScope()->Declare(name, 0);
    Var->Attributes |= iaDeclared;
}

void TStmtListNode::Generate(TCompileContext& ctx) {
    for (TParseTreeNode* s : Items)
        s->Generate(ctx);
}

// [c]; If T; [else]; Jump E; T: [then]; E:
void TIfStmtNode::Generate(TCompileContext& ctx) {
    Cond->Generate(ctx);
    TSWFAction* toThen = EmitCommand(ctx, acIf);
    if (Else)
        Else->Generate(ctx);
    TSWFAction* toEnd = EmitCommand(ctx, acJump);
    ctx.NewLabel();
    PlaceBranchTarget(ctx, toThen);
    if (Then)
        Then->Generate(ctx);
    ctx.NewLabel();
    PlaceBranchTarget(ctx, toEnd);
    PopIfUnused(ctx);
}
