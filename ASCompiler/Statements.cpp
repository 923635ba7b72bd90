#include "ASCompiler/Statements.h"

#include "ASCompiler/ActionEmit.h"
#include "ASCompiler/CompileContext.h"
#include "ASCompiler/CompileErrors.h"
#include "swf/ActionRecords.h"
#include "swf/FlashActionScript.h"

namespace {

std::string InLine(const TParseTreeNode* node) { return " in line " + std::to_string(node->Pos.Line); }

// Keeps a loop or switch on the statement stack while its body generates.
struct TStatementScope {
    TStatementScope(TCompileContext& ctx, TLoopStmtNode* loop) : Ctx(ctx) { ctx.PushLoop(loop); }
    TStatementScope(TCompileContext& ctx, TSwitchStmtNode* node) : Ctx(ctx) { ctx.PushSwitch(node); }
    ~TStatementScope() { Ctx.PopStatement(); }
    TCompileContext& Ctx;
};

// A marker at the current end that earlier code jumps back to.
TSWFOffsetMarker* PlaceBackTarget(TCompileContext& ctx) {
    ctx.NewLabel();
    return ctx.CurrentActionScript()->SetMarker(nullptr, true);
}

void PlaceEnd(TCompileContext& ctx, TSWFOffsetMarker* marker) {
    ctx.NewLabel();
    ctx.CurrentActionScript()->SetMarker(marker, false);
}

void JumpBack(TCompileContext& ctx, int command, TSWFOffsetMarker* target) {
    auto* jump = static_cast<TSWFActionJump*>(EmitCommand(ctx, command));
    jump->SetBranchMarker(target);
}

// [c]; Not; If E, the If joining the loop's breaks.
void ExitUnless(TCompileContext& ctx, TBreakableNode* loop, TParseTreeNode* cond) {
    cond->Generate(ctx);
    EmitCommand(ctx, acNot);
    loop->AddBreak(EmitCommand(ctx, acIf));
}

// D: null; Equals2; Not; If D: drops the names of a for-in up to and including its null.
void DropNames(TCompileContext& ctx) {
    TSWFOffsetMarker* drop = PlaceBackTarget(ctx);
    EmitPushNull(ctx);
    EmitCommand(ctx, acEquals2);
    EmitCommand(ctx, acNot);
    JumpBack(ctx, acIf, drop);
}

void GenerateOpt(TCompileContext& ctx, TParseTreeNode* node) {
    if (node) node->Generate(ctx);
}

}  // namespace

void TStmtNode::Generate(TCompileContext& ctx) { throw EActionCompileError("Unsupported statement" + InLine(this)); }

TForInStmtNode::TForInStmtNode(TParseContext& ctx, TStrId name, TParseTreeNode* object)
    : TLoopStmtNode(ctx, nullptr, nullptr), Name(name), Object(object) {
    Var = ctx.CurrentScope()->Declare(name, 0);
    Var->Attributes |= iaDeclared;
}

void TStmtListNode::Generate(TCompileContext& ctx) {
    for (TParseTreeNode* s : Items) s->Generate(ctx);
}

// [c]; If T; [else]; Jump E; T: [then]; E:
void TIfStmtNode::Generate(TCompileContext& ctx) {
    TCompileContext::TNesting nesting(ctx, this);
    Cond->Generate(ctx);
    TSWFAction* toThen = EmitCommand(ctx, acIf);
    if (Else) Else->Generate(ctx);
    TSWFAction* toEnd = EmitCommand(ctx, acJump);
    ctx.NewLabel();
    PlaceBranchTarget(ctx, toThen);
    if (Then) Then->Generate(ctx);
    ctx.NewLabel();
    PlaceBranchTarget(ctx, toEnd);
    PopIfUnused(ctx);
}

void TBreakableNode::PlaceBreaks(TCompileContext& ctx) {
    ctx.NewLabel();
    for (TSWFAction* jump : Breaks) PlaceBranchTarget(ctx, jump);
    Breaks.clear();
}

// Jump D; clause bodies in source order; Jump E; D: [x]; the case tests in source order, the default
// last; E: Pop. The switch value stays on the stack while the clauses run.
void TSwitchStmtNode::Generate(TCompileContext& ctx) {
    TCompileContext::TNesting nesting(ctx, this);
    if (!Cases || Cases->Items.empty()) {
        Expr->Generate(ctx);
        EmitCommand(ctx, acPop);
        return;
    }
    TSWFAction* toDispatch;
    {
        TStatementScope onStack(ctx, this);
        toDispatch = EmitCommand(ctx, acJump);
        for (TSwitchCaseNode* c : Cases->Items) {
            c->Marker = PlaceBackTarget(ctx);
            GenerateOpt(ctx, c->Body);
        }
        AddBreak(EmitCommand(ctx, acJump));
    }
    ctx.NewLabel();
    PlaceBranchTarget(ctx, toDispatch);
    Expr->Generate(ctx);
    TSwitchCaseNode* byDefault = nullptr;
    for (TSwitchCaseNode* c : Cases->Items) {
        if (!c->Expr) {
            if (!byDefault) byDefault = c;
            continue;
        }
        EmitCommand(ctx, acPushDuplicate);
        c->Expr->Generate(ctx);
        EmitCommand(ctx, acEquals2);
        JumpBack(ctx, acIf, c->Marker);
    }
    if (byDefault) JumpBack(ctx, acJump, byDefault->Marker);
    PlaceBreaks(ctx);
    EmitCommand(ctx, acPop);
}

// WaitForFrame n, [body]; the skip count is set after the post-pass from the actions left.
void TWaitForFrameNode::Generate(TCompileContext& ctx) {
    if (!(Frame >= 0 && Frame <= 65535)) throw EActionCompileError("Frame number out of range" + InLine(this));
    TSWFActionWaitForFrame* wait = ctx.CurrentActionScript()->WaitForFrame(static_cast<uint16_t>(Frame), 0);
    GenerateOpt(ctx, Body);
    ctx.AddFrameWait(wait, PlaceBackTarget(ctx));
}

// while: Top: [c]; Not; If E; [body]; Jump Top; E:
// do-while: Jump B; Top: [c]; Not; If E; B: [body]; Jump Top; E:
void TLoopStmtNode::Generate(TCompileContext& ctx) {
    TCompileContext::TNesting nesting(ctx, this);
    TStatementScope onStack(ctx, this);
    TSWFAction* toBody = HasFlag(nfBodyFirst) ? EmitCommand(ctx, acJump) : nullptr;
    ContinueTarget = PlaceBackTarget(ctx);
    ExitUnless(ctx, this, Cond);
    if (toBody) {
        ctx.NewLabel();
        PlaceBranchTarget(ctx, toBody);
    }
    GenerateOpt(ctx, Body);
    JumpBack(ctx, acJump, ContinueTarget);
    PlaceBreaks(ctx);
}

// [init]; Jump T; C: [step]; T: [c]; Not; If E; [body]; Jump C; E:
void TForStmtNode::Generate(TCompileContext& ctx) {
    TCompileContext::TNesting nesting(ctx, this);
    TStatementScope onStack(ctx, this);
    GenerateOpt(ctx, Init);
    TSWFAction* toTest = EmitCommand(ctx, acJump);
    ContinueTarget = PlaceBackTarget(ctx);
    GenerateOpt(ctx, Step);
    ctx.NewLabel();
    PlaceBranchTarget(ctx, toTest);
    if (Cond) ExitUnless(ctx, this, Cond);
    GenerateOpt(ctx, Body);
    JumpBack(ctx, acJump, ContinueTarget);
    PlaceBreaks(ctx);
}

// The names of o go on the stack above a null; each turn takes one. After the loop the names a break
// left behind are dropped up to and including the null.
void TForInStmtNode::Generate(TCompileContext& ctx) {
    TCompileContext::TNesting nesting(ctx, this);
    TStatementScope onStack(ctx, this);
    const int reg = Var ? Var->Register : 0;
    if (reg <= 0) {
        EmitPushId(ctx, Name);
        EmitCommand(ctx, acDefineLocal2);
    }
    Object->Generate(ctx);
    EmitCommand(ctx, acEnumerate2);
    ContinueTarget = PlaceBackTarget(ctx);
    EmitCommand(ctx, acPushDuplicate);
    EmitPushNull(ctx);
    EmitCommand(ctx, acEquals2);
    AddBreak(EmitCommand(ctx, acIf));
    if (reg > 0) {
        EmitRegisterAction(ctx, acStoreRegister, reg);
        EmitCommand(ctx, acPop);
    } else {
        EmitPushId(ctx, Name);
        EmitCommand(ctx, acStackSwap);
        EmitCommand(ctx, acSetVariable);
    }
    GenerateOpt(ctx, Body);
    JumpBack(ctx, acJump, ContinueTarget);
    PlaceBreaks(ctx);
    DropNames(ctx);
}

void TBreakStmtNode::Generate(TCompileContext& ctx) {
    TBreakableNode* target = ctx.CurrentLoop();
    if (!target) target = ctx.CurrentSwitch();
    if (!target) throw EActionCompileError("break outside a loop or switch" + InLine(this));
    target->AddBreak(EmitCommand(ctx, acJump));
}

// Each switch between here and the loop keeps its value on the stack: drop them, then jump back.
void TContinueStmtNode::Generate(TCompileContext& ctx) {
    const auto& stack = ctx.Statements();
    int switches = 0;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (auto* loop = dynamic_cast<TLoopStmtNode*>(*it)) {
            for (int i = 0; i < switches; ++i) EmitCommand(ctx, acPop);
            JumpBack(ctx, acJump, loop->ContinueTarget);
            return;
        }
        ++switches;
    }
    throw EActionCompileError("continue outside a loop" + InLine(this));
}

// Switches and for-in loops around the return keep values on the stack: with any of them the result
// waits in the temporary register while they are dropped, innermost first.
void TReturnStmtNode::Generate(TCompileContext& ctx) {
    if (Value) Value->Generate(ctx);
    else EmitPushUndefined(ctx);
    const auto& stack = ctx.Statements();
    bool saved = false;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const bool forIn = dynamic_cast<TForInStmtNode*>(*it) != nullptr;
        if (!forIn && !dynamic_cast<TSwitchStmtNode*>(*it)) continue;
        if (!saved) {
            EmitRegisterAction(ctx, acStoreRegister, TIdentTable::TempRegister);
            EmitCommand(ctx, acPop);
            saved = true;
        }
        if (forIn) {
            DropNames(ctx);
        } else {
            EmitCommand(ctx, acPop);
        }
    }
    if (saved) EmitRegisterAction(ctx, acPushRegister, TIdentTable::TempRegister);
    EmitCommand(ctx, acReturn);
}

void TWithStmtNode::Generate(TCompileContext& ctx) {
    TCompileContext::TNesting nesting(ctx, this);
    Object->Generate(ctx);
    auto* with = static_cast<TSWFActionWith*>(EmitCommand(ctx, acWith));
    GenerateOpt(ctx, Body);
    PlaceEnd(ctx, with->EndMarker());
}

// [t]; SetTarget2; [body]; ""; SetTarget2
void TSetTargetNode::Generate(TCompileContext& ctx) {
    TCompileContext::TNesting nesting(ctx, this);
    Target->Generate(ctx);
    EmitCommand(ctx, acSetTarget2);
    GenerateOpt(ctx, Body);
    EmitPushId(ctx, ctx.Strings().Intern(""));
    EmitCommand(ctx, acSetTarget2);
}

void TTryStmtNode::Generate(TCompileContext& ctx) {
    TCompileContext::TNesting nesting(ctx, this);
    auto* t = static_cast<TSWFActionTry*>(EmitCommand(ctx, acTry));
    GenerateOpt(ctx, Body);
    PlaceEnd(ctx, t->TryEndMarker());
    if (Catch) {
        t->CatchBlockFlag = true;
        t->CatchInRegisterFlag = false;
        t->CatchName = ctx.Strings().GetString(Catch->Name);
        GenerateOpt(ctx, Catch->Body);
        PlaceEnd(ctx, t->CatchEndMarker());
    }
    if (Finally) {
        t->FinallyBlockFlag = true;
        Finally->Generate(ctx);
        PlaceEnd(ctx, t->FinallyEndMarker());
    }
}

void TThrowStmtNode::Generate(TCompileContext& ctx) {
    Value->Generate(ctx);
    EmitCommand(ctx, acThrow);
}
