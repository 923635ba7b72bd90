#pragma once
#include "ASCompiler/ParseContext.h"
#include "swf/BaseCompileContext.h"

#include <memory>
#include <string>
#include <vector>

class TFlashButton;
class TFlashPlaceObject;
class TLoopStmtNode;
class TSwitchStmtNode;
class TSWFActionList;
class TSWFActionWaitForFrame;
class TSWFOffsetMarker;

// The compiler's side of a movie: every script of the movie compiles through its one context.
class TCompileContext : public TBaseCompileContext, public TParseContext {
public:
    explicit TCompileContext(TFlashMovie* movie);
    ~TCompileContext() override;

    // The movie's scripts compile through CompileScript and AddClassPath (the base's ScriptCompiler
    // and ClassPathAdder).
    void AddClassPath(const std::string& folder);
    void AddIncludePath(const std::string& folder);
    void CompileScript(TStream& source, TFlashActionScript& script);
    void CompileButtonScript(TStream& source, TFlashButton& button);
    void CompileClipScript(TStream& source, TFlashPlaceObject& placed);

    int SwfVersion() const override;

    TFlashActionScript* CurrentActionScript() const;
    TFlashActionScript* CurrentActionScriptOrNone() const { return FScript; }
    void SetCurrentActionScript(TFlashActionScript* script) { FScript = script; }
    TConstantPool& CurrentConstantPool() const;
    int NewLabel() { return FLabel++; }

    // Locals in registers and DefineFunction2; the SWF 4 mode bit is never set.
    static constexpr uint8_t ooLocalsInRegisters = 1, ooDefineFunction2 = 2;
    uint8_t Options() const { return ooLocalsInRegisters | ooDefineFunction2; }

    // The unit's target when it is a button or a placed clip, else none.
    TFlashButton* CurrentButton() const;
    TFlashPlaceObject* CurrentPlaceObject() const;

    // The loops and switches whose code is being generated, innermost last.
    void PushLoop(TLoopStmtNode* loop);
    void PushSwitch(TSwitchStmtNode* node);
    void PopStatement() { FStatements.pop_back(); }
    // The innermost entry when it is a loop (a switch), else none.
    TLoopStmtNode* CurrentLoop() const;
    TSwitchStmtNode* CurrentSwitch() const;
    const std::vector<TParseTreeNode*>& Statements() const { return FStatements; }
    // An empty statement stack for a function body, the outer one back afterwards.
    class TStatementStackSave {
    public:
        explicit TStatementStackSave(TCompileContext& ctx) : FCtx(ctx), FSaved(std::move(ctx.FStatements)) {
            ctx.FStatements.clear();
        }
        ~TStatementStackSave() { FCtx.FStatements = std::move(FSaved); }

    private:
        TCompileContext& FCtx;
        std::vector<TParseTreeNode*> FSaved;
    };

    // A WaitForFrame and the marker after its body; the skip count is set once the post-pass has run.
    void AddFrameWait(TSWFActionWaitForFrame* wait, TSWFOffsetMarker* end) { FFrameWaits.push_back({wait, end}); }
    void SetSkipCounts(TSWFActionList& list);

    // Counts nested node generation; very deep trees (long operator chains) are refused, not followed
    // down the machine stack.
    class TNesting {
    public:
        TNesting(TCompileContext& ctx, const TParseTreeNode* node);
        ~TNesting() { --FCtx.FDepth; }

    private:
        TCompileContext& FCtx;
    };
    static constexpr int MaxNesting = 1024;

    // Parses and generates every referenced class, and the classes they reference, each into the
    // init actions of a sprite of its own; a class is generated once per movie.
    void CompileClasses();
    // Raises when a length, size or offset of the list does not fit its field.
    static void CheckFieldSizes(TSWFActionList& list);

private:
    void CompileHandlers(TStream& source, int targetKind, void* target);
    bool ParseClasses();
    bool GenerateClasses();
    void GenerateClass(TClassInfo& cls);
    // Units of class files that failed to parse: scopes may still point into them.
    std::vector<std::unique_ptr<TCompileUnit>> FFailedUnits;

    void Cleanup();
    int FDepth = 0;

    std::vector<TParseTreeNode*> FStatements;
    struct TFrameWait {
        TSWFActionWaitForFrame* Wait;
        TSWFOffsetMarker* End;
    };
    std::vector<TFrameWait> FFrameWaits;
    int FLabel = 1;
    TFlashActionScript* FScript = nullptr;
};

// The compiler's context of a movie, made on first use: its class and include paths, its button and
// clip handlers. Throws std::bad_cast when the movie's scripts compile elsewhere.
TCompileContext& CompilerContextOf(TFlashMovie& movie);
