/*
 * Takes a movie's scripts from source text to action lists. A compile makes a unit current, parses
 * the whole source into its tree, compiles the referenced classes and then lets the tree generate
 * its actions through this context. A frame script is built in a scratch list and reaches the
 * script only after the closing passes, while button and clip handlers write to lists on their
 * target. The nodes share the statement stack, the pending frame waits, the nesting depth and the
 * current script during generation, and Cleanup resets them after a compile, also when it throws.
 */
#include "ASCompiler/CompileContext.h"

#include "ASCompiler/ActionCompiler.h"
#include "ASCompiler/ActionEmit.h"
#include "ASCompiler/CompileErrors.h"
#include "ASCompiler/Declarations.h"
#include "ASCompiler/SourceFiles.h"
#include "ASCompiler/Statements.h"
#include "swf/ActionRecords.h"
#include "swf/FlashActionScript.h"
#include "swf/FlashMovie.h"

#include <cstdint>
#include <iterator>
#include <unordered_map>

namespace {

std::string ReadAll(TStream& source) {
    source.SetPosition(0);
    // Tested before the buffer is allocated, so an oversized stream is refused without taking
    // memory for it.
    if (source.Size() > static_cast<int64_t>(kMaxSourceSize))
        throw EActionCompileError("The script has " + std::to_string(source.Size()) + " bytes, more than the " +
                                  std::to_string(kMaxSourceSize) + " a script may have.");
    std::string text(static_cast<size_t>(source.Size()), '\0');
    if (!text.empty()) source.Read(text.data(), text.size());
    return text;
}

}  // namespace

// Written once into a scratch stream: the writer raises on any length, size or offset that its
// field cannot hold, which makes the script a compile error.
void TCompileContext::CheckFieldSizes(TSWFActionList& list) {
    TMemoryStream probe;
    TBitsEngine be(&probe);
    try {
        for (size_t i = 0; i < list.Count(); ++i) list[i]->WriteToStream(be);
    } catch (const ESWFError&) {
        throw EActionCompileError("Compiled code too large: an action, a block or a jump passes 65535 bytes.");
    }
}

TCompileContext::TCompileContext(TFlashMovie* movie) : TBaseCompileContext(movie) {
    // These callbacks hold a plain this pointer, so the context must stay alive at the same
    // address for as long as they can be called.
    ScriptCompiler = [this](TStream& source, TFlashActionScript& script) { CompileScript(source, script); };
    ClassPathAdder = [this](const std::string& folder) { AddClassPath(folder); };
    Scanner().OnEcho = [this](char c) {
        if (Movie()) {
            // A line feed is widened to two characters, so an echoed "a", line feed, "b" arrives
            // as four bytes.
            std::string text = c == '\n' ? "\r\n" : std::string(1, c);
            MessageStream().Write(text.data(), text.size());
        }
    };
}

TCompileContext::~TCompileContext() = default;

int TCompileContext::SwfVersion() const { return Movie() ? Movie()->Version() : 8; }

TFlashButton* TCompileContext::CurrentButton() const {
    TCompileUnit* unit = CurrentUnit();
    // The static_cast checks nothing, so TargetKind has to be tested first; a unit of another
    // kind, or no unit, gives null.
    return unit && unit->TargetKind == TCompileUnit::tkButton ? static_cast<TFlashButton*>(unit->Target) : nullptr;
}

TFlashPlaceObject* TCompileContext::CurrentPlaceObject() const {
    TCompileUnit* unit = CurrentUnit();
    return unit && unit->TargetKind == TCompileUnit::tkPlaceObject ? static_cast<TFlashPlaceObject*>(unit->Target)
                                                                   : nullptr;
}

void TCompileContext::PushLoop(TLoopStmtNode* loop) { FStatements.push_back(loop); }

void TCompileContext::PushSwitch(TSwitchStmtNode* node) { FStatements.push_back(node); }

TLoopStmtNode* TCompileContext::CurrentLoop() const {
    // Looks at the top entry alone: in a switch nested in a loop this answers null, although the
    // loop is still further down the stack.
    return FStatements.empty() ? nullptr : dynamic_cast<TLoopStmtNode*>(FStatements.back());
}

TSwitchStmtNode* TCompileContext::CurrentSwitch() const {
    return FStatements.empty() ? nullptr : dynamic_cast<TSwitchStmtNode*>(FStatements.back());
}

TFlashActionScript* TCompileContext::CurrentActionScript() const {
    // Raises instead of answering null; code that may run with no script set, such as a top-level
    // handler, asks CurrentActionScriptOrNone.
    AS_ASSERT("ActionCompiler", FScript);
    return FScript;
}

TConstantPool& TCompileContext::CurrentConstantPool() const {
    AS_ASSERT("ActionCompiler", CurrentUnit());
    return CurrentUnit()->Pool;
}

void TCompileContext::AddClassPath(const std::string& folder) {
    Classes().ScanClassPath(folder, "", SwfVersion(), Strings(),
                            [this](const std::string& dir) { TParseContext::AddIncludePath(dir); });
}

void TCompileContext::AddIncludePath(const std::string& folder) { TParseContext::AddIncludePath(folder); }

TCompileContext::TNesting::TNesting(TCompileContext& ctx, const TParseTreeNode* node) : FCtx(ctx) {
    // The count is taken back before the throw because the destructor of an object whose
    // constructor throws does not run. With MaxNesting at 1024, the 1024th level still passes and
    // the 1025th is refused.
    if (++FCtx.FDepth > MaxNesting) {
        --FCtx.FDepth;
        throw EActionCompileError("Expression nested too deeply in line " + std::to_string(node->Pos.Line));
    }
}

void TCompileContext::Cleanup() {
    // Reached through TGuard on normal return and during unwinding alike, so an aborted compile
    // leaves no depth behind. FLabel is left alone here, so label numbers continue into the next
    // compile.
    FDepth = 0;
    SetCurrentUnit(nullptr);
    ClearScopes();
    FStatements.clear();
    FFrameWaits.clear();
    // In CompileScript this points to a local object, so it must not outlive that call.
    FScript = nullptr;
    Scanner().ClearIncludes();
}

// Counts the actions of each body in the list; markers have no bytes and are not counted. Waits of
// other lists (a handler around a nested one) stay for their own list.
void TCompileContext::SetSkipCounts(TSWFActionList& list) {
    if (FFrameWaits.empty()) return;
    // The places of the waits and their ends, and the count of actions (markers left out) before
    // each action, taken in one walk for all waits.
    std::unordered_map<const TSWFAction*, size_t> index;
    // SIZE_MAX stands for "not found in this list". emplace keeps an entry that is already there,
    // so a marker named twice is entered once.
    for (const TFrameWait& w : FFrameWaits) {
        index.emplace(w.Wait, SIZE_MAX);
        index.emplace(w.End, SIZE_MAX);
    }
    // before[i + 1] is the count up to and including action i. For wait, A, marker, B, end it
    // holds 0, 1, 2, 2, 3, 3; the wait is at 0 and its end at 4, so the body counts before[4] -
    // before[1] = 3 - 1 = 2.
    std::vector<int> before(list.Count() + 1, 0);
    for (size_t i = 0; i < list.Count(); ++i) {
        if (auto it = index.find(list[i]); it != index.end()) it->second = i;
        before[i + 1] = before[i] + (list[i]->ActionCode != 0xFF ? 1 : 0);
    }
    // With the unfound entries erased, a failed lookup below means that the action belongs to
    // another list.
    for (auto it = index.begin(); it != index.end();) it = it->second == SIZE_MAX ? index.erase(it) : std::next(it);
    std::vector<TFrameWait> others;
    for (const TFrameWait& w : FFrameWaits) {
        auto from = index.find(w.Wait), to = index.find(w.End);
        if (from == index.end()) {
            others.push_back(w);
            continue;
        }
        // A wait in this list must have its end in the same list and behind it; anything else is
        // an error of the compiler, not of the script.
        AS_ASSERT("ActionCompiler", to != index.end() && to->second > from->second);
        int count = before[to->second] - before[from->second + 1];
        // SkipCount is a single byte, so a body of 255 actions is the longest that fits.
        if (count > 255) throw EActionCompileError("ActionWaitForFrame: invalid SkipCount parameter.");
        w.Wait->SkipCount = static_cast<uint8_t>(count);
    }
    FFrameWaits = std::move(others);
}

void TCompileContext::CompileScript(TStream& source, TFlashActionScript& script) {
    struct TGuard {
        TCompileContext* Ctx;
        ~TGuard() { Ctx->Cleanup(); }
    } guard{this};
    auto unit = std::make_unique<TCompileUnit>(TCompileUnit::tkScript, &script);
    SetCurrentUnit(unit.get());
    ParseSource(ReadAll(source));
    CompileClasses();

    // Compiled into a list of its own: a failed compile leaves the script's list as it was.
    TSWFActionList compiled;
    // The nodes emit through CurrentActionScript, so wrapping the local list in a script of its
    // own is what steers their output there.
    TFlashActionScript scratch(Movie(), &compiled);
    FScript = &scratch;
    AS_ASSERT("ActionCompiler", unit->Root);
    unit->Root->Generate(*this);
    // The order matters. Generating the tree fills the pool, so the pool is emitted afterwards;
    // skip counts depend on the actions that remain after OptimizeActions; and the size check has
    // to see the list in its final form.
    EmitConstantPool(*this, acConstantPool, unit->Pool);
    OptimizeActions(compiled);
    SetSkipCounts(compiled);
    CheckFieldSizes(compiled);
    TSWFActionList& target = script.Actions();
    target.AppendFrom(compiled);
}

void TCompileContext::CompileButtonScript(TStream& source, TFlashButton& button) {
    CompileHandlers(source, TCompileUnit::tkButton, &button);
}

void TCompileContext::CompileClipScript(TStream& source, TFlashPlaceObject& placed) {
    CompileHandlers(source, TCompileUnit::tkPlaceObject, &placed);
}

// Each handler compiles into a list of its own on the target (a condition list of a button, a clip
// action record of a placed sprite); other statements have no list to go to.
void TCompileContext::CompileHandlers(TStream& source, int targetKind, void* target) {
    struct TGuard {
        TCompileContext* Ctx;
        ~TGuard() { Ctx->Cleanup(); }
    } guard{this};
    // targetKind must be a TTargetKind value that matches the real type behind target, because
    // CurrentButton and CurrentPlaceObject cast on the strength of it.
    auto unit = std::make_unique<TCompileUnit>(static_cast<TCompileUnit::TTargetKind>(targetKind), target);
    SetCurrentUnit(unit.get());
    ParseSource(ReadAll(source));
    CompileClasses();
    auto* root = dynamic_cast<TProgramNode*>(unit->Root);
    AS_ASSERT("ActionCompiler", root);
    // All items are checked before the first one generates, so a stray statement at the end of the
    // source is reported before any handler has added a list to the target.
    for (TParseTreeNode* item : root->Items) {
        auto* handler = dynamic_cast<TProgramNode*>(item);
        if ((!handler || !handler->Events) && !dynamic_cast<TNullStmtNode*>(item) &&
            !dynamic_cast<TListingStmtNode*>(item))
            throw EActionCompileError("Statement outside an event handler in line " + std::to_string(item->Pos.Line));
    }
    root->Generate(*this);
}

TCompileContext& CompilerContextOf(TFlashMovie& movie) {
    return dynamic_cast<TCompileContext&>(movie.CompileContext());
}

void UseActionCompiler() {
    // CompilerContextOf casts to this class, so it works for movies whose context comes from this
    // factory.
    TFlashMovie::SetDefaultCompileContextFactory([](TFlashMovie* movie) -> std::unique_ptr<TBaseCompileContext> {
        return std::make_unique<TCompileContext>(movie);
    });
}
