/*
 * Checks the stages below a whole compile one by one, then the way in through a movie. The emit
 * functions append to the context's current action script, so each test that uses them sets that
 * script first. The post-pass gets action lists built by hand and is judged by the order of the
 * actions it leaves. The movie tests compile through the frame script, where a failure comes back
 * as false and its text collects in the movie's messages.
 */
#include "ASCompiler/ActionCompiler.h"
#include "ASCompiler/ActionEmit.h"
#include "CompileHelper.h"
#include "swf/FlashMovie.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Names the actions in list order with one space between them. Operands are left out, so tests
// that care about them look at the action itself. The list is read in memory, without being
// written out first, and label markers appear as "Marker".
std::string Codes(const TSWFActionList& list) {
    std::string s;
    for (size_t i = 0; i < list.Count(); ++i) s += (i ? " " : "") + ActionName(list[i]->ActionCode);
    return s;
}

TEST(Emission, UnknownCommands) {
    TCompileContext ctx(nullptr);
    TFlashActionScript script(nullptr);
    ctx.SetCurrentActionScript(&script);
    // The named commands need operands that EmitCommand has no way to receive; pools and function
    // definitions have emit functions of their own. 98 and 127 fit into seven bits but name no
    // command.
    for (int cmd : std::initializer_list<int>{acConstantPool, acDefineFunction, acDefineFunction2, acPushRegister,
                                              acStoreRegister, 98, 127})
        EXPECT_THROW(EmitCommand(ctx, cmd), EActionCompileError) << cmd;
    // The functions for special actions check their command too and refuse one of another kind.
    EXPECT_THROW(EmitRegisterAction(ctx, acPop, 1), EActionCompileError);
    EXPECT_THROW(EmitConstantPool(ctx, acPop, TConstantPool()), EActionCompileError);
    try {
        EmitCommand(ctx, 98);
    } catch (const EActionCompileError& e) {
        EXPECT_STREQ(e.what(), "Unknown action command.");
    }
    // The low seven bits name the command; 26 and 49 append nothing.
    EXPECT_EQ(EmitCommand(ctx, 128 + acStop), nullptr);
    // Null does not mean that nothing was appended: the Stop above also answers null, yet it is in
    // the list checked below.
    EXPECT_EQ(EmitCommand(ctx, acFunctionEnd), nullptr);
    EXPECT_EQ(EmitCommand(ctx, acListing), nullptr);
    EXPECT_NE(EmitCommand(ctx, acIf), nullptr);
    EmitCommand(ctx, acFSCommand2);
    // Of the commands given so far only these three left an action; the refused ones left none.
    EXPECT_EQ(Codes(script.Actions()), "Stop If FSCommand2");
    // An empty pool is not an error; it just yields no action.
    EXPECT_EQ(EmitConstantPool(ctx, acConstantPool, TConstantPool()), nullptr);
}

TEST(Emission, EveryCommandAppendsItsAction) {
    TCompileContext ctx(nullptr);
    TFlashActionScript script(nullptr);
    ctx.SetCurrentActionScript(&script);
    // Pairs each command with the action code the SWF format gives it. Older and newer forms of an
    // operation are different actions, such as Add 0x0A and Add2 0x47, so swapping them would
    // change what a script does.
    static const std::pair<int, uint8_t> table[] = {{acAdd, 0x0A},
                                                    {acAdd2, 0x47},
                                                    {acAnd, 0x10},
                                                    {acAsciiToChar, 0x33},
                                                    {acBitAnd, 0x60},
                                                    {acBitLShift, 0x63},
                                                    {acBitOr, 0x61},
                                                    {acBitRShift, 0x64},
                                                    {acBitURShift, 0x65},
                                                    {acBitXor, 0x62},
                                                    {acCall, 0x9E},
                                                    {acCallFunction, 0x3D},
                                                    {acCallMethod, 0x52},
                                                    {acCastOp, 0x2B},
                                                    {acCharToAscii, 0x32},
                                                    {acCloneSprite, 0x24},
                                                    {acDecrement, 0x51},
                                                    {acDefineLocal, 0x3C},
                                                    {acDefineLocal2, 0x41},
                                                    {acDelete, 0x3A},
                                                    {acDelete2, 0x3B},
                                                    {acDivide, 0x0D},
                                                    {acEndDrag, 0x28},
                                                    {acEnumerate2, 0x55},
                                                    {acEquals, 0x0E},
                                                    {acEquals2, 0x49},
                                                    {acExtends, 0x69},
                                                    {acFSCommand2, 0x2D},
                                                    {acGetMember, 0x4E},
                                                    {acGetProperty, 0x22},
                                                    {acGetTime, 0x34},
                                                    {acGetVariable, 0x1C},
                                                    {acIf, 0x9D},
                                                    {acImplementsOp, 0x2C},
                                                    {acIncrement, 0x50},
                                                    {acInitArray, 0x42},
                                                    {acInitObject, 0x43},
                                                    {acInstanceOf, 0x54},
                                                    {acJump, 0x99},
                                                    {acLess, 0x0F},
                                                    {acLess2, 0x48},
                                                    {acMBAsciiToChar, 0x37},
                                                    {acMBCharToAscii, 0x36},
                                                    {acMBStringLength, 0x31},
                                                    {acModulo, 0x3F},
                                                    {acMultiply, 0x0C},
                                                    {acNextFrame, 0x04},
                                                    {acNewMethod, 0x53},
                                                    {acNewObject, 0x40},
                                                    {acNot, 0x12},
                                                    {acOr, 0x11},
                                                    {acPlay, 0x06},
                                                    {acPop, 0x17},
                                                    {acPreviousFrame, 0x05},
                                                    {acPushDuplicate, 0x4C},
                                                    {acRandomNumber, 0x30},
                                                    {acRemoveSprite, 0x25},
                                                    {acReturn, 0x3E},
                                                    {acSetMember, 0x4F},
                                                    {acSetProperty, 0x23},
                                                    {acSetTarget2, 0x20},
                                                    {acSetVariable, 0x1D},
                                                    {acStackSwap, 0x4D},
                                                    {acStartDrag, 0x27},
                                                    {acStop, 0x07},
                                                    {acStopSounds, 0x09},
                                                    {acStrictEquals, 0x66},
                                                    {acStringAdd, 0x21},
                                                    {acStringEquals, 0x13},
                                                    {acStringExtract, 0x15},
                                                    {acStringLength, 0x14},
                                                    {acStringLess, 0x29},
                                                    {acSubtract, 0x0B},
                                                    {acThrow, 0x2A},
                                                    {acToInteger, 0x18},
                                                    {acToNumber, 0x4A},
                                                    {acToString, 0x4B},
                                                    {acTry, 0x8F},
                                                    {acTypeOf, 0x44},
                                                    {acWith, 0x94}};
    for (auto [cmd, code] : table) {
        // Taken anew for each command, so the check is on the growth by one and not on a running
        // total.
        size_t before = script.Actions().Count();
        EmitCommand(ctx, cmd);
        // Stops the test on failure, because Last would then be the action of the command before
        // and the next check would mislead.
        ASSERT_EQ(script.Actions().Count(), before + 1) << cmd;
        EXPECT_EQ(script.Actions().Last()->ActionCode, code) << cmd;
    }
}

TEST(Emission, FunctionDefinitions) {
    TCompileContext ctx(nullptr);
    TFlashActionScript script(nullptr);
    ctx.SetCurrentActionScript(&script);
    // Names travel as string ids of this context; the emitted actions hold the texts.
    const TStrId f = ctx.Strings().Intern("f"), a = ctx.Strings().Intern("a"), b = ctx.Strings().Intern("b");
    // Each parameter is a name id with a register. DefineFunction has no registers, so only the
    // names are looked for in the result.
    auto* plain =
        dynamic_cast<TSWFActionDefineFunction*>(EmitFunctionDefinition(ctx, acDefineFunction, f, {{a, 3}, {b, 0}}, 9));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->FunctionName, "f");
    EXPECT_EQ(plain->Params, (std::vector<std::string>{"a", "b"}));
    // The empty id makes a function without a name, the form used for function values.
    auto* two = dynamic_cast<TSWFActionDefineFunction2*>(
        EmitFunctionDefinition(ctx, acDefineFunction2, TStringTable::EmptyId, {{a, 2}, {b, -1}}, 4));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->FunctionName, "");
    EXPECT_EQ(two->RegisterCount, 4);
    ASSERT_EQ(two->Parameters.size(), 2u);
    EXPECT_EQ(two->Parameters[0].Name, "a");
    EXPECT_EQ(two->Parameters[0].Register, 2);
    // The -1 of the parameter b is written as 0, the format's value for a parameter kept in a
    // variable.
    EXPECT_EQ(two->Parameters[1].Register, 0);  // no register
    EXPECT_THROW(EmitFunctionDefinition(ctx, acPop, f, {}, 0), EActionCompileError);
    // The refused acPop definition before this has added nothing.
    EXPECT_EQ(Codes(script.Actions()), "DefineFunction DefineFunction2");
}

// Hand-made lists through the post-pass.
struct TPostPassCase {
    // Shown when the case fails, to tell which one it was.
    const char* Name;
    // Fills an empty script. Functions are closed by placing their end marker, so a body is what
    // stands between the definition and that marker.
    std::function<void(TFlashActionScript&)> Build;
    // The list after the pass, in the form Codes gives it.
    const char* After;
};

TEST(Emission, PostPass) {
    const TPostPassCase cases[] = {
        {"push and pop go",
         [](TFlashActionScript& s) {
             // A single value pushed and dropped at once has no effect, so both actions go and
             // Stop remains.
             s.PushValue(int64_t(1));
             s.Pop();
             s.Stop();
         },
         "Stop"},
        {"two values stay",
         [](TFlashActionScript& s) {
             // One push with two values: the Pop takes only the 2, and removing both actions would
             // also lose the 1 that stays on the stack.
             s.Push({int64_t(1), int64_t(2)});
             s.Pop();
         },
         "Push Pop"},
        {"one action stays", [](TFlashActionScript& s) { s.Pop(); }, "Pop"},
        {"pairs after the pool",
         [](TFlashActionScript& s) {
             // One pair follows the pool directly and one ends the list; both go, and the pool
             // keeps its place at the front.
             s.ConstantPool({"a"});
             s.PushValue(int64_t(1));
             s.Pop();
             s.Play();
             s.PushValue(int64_t(2));
             s.Pop();
         },
         "ConstantPool Play"},
        {"a pair inside a pair",
         [](TFlashActionScript& s) {
             s.Stop();
             // Adds two separate push actions, since PushValue could merge the values into one.
             // Removing the inner push of 2 and its Pop brings the push of 1 next to the last Pop,
             // so the pass has to notice pairs that only arise from a removal.
             for (int64_t v : {1, 2}) s.Actions().Add<TSWFActionPush>()->AddValue(v);
             s.Pop();
             s.Pop();
         },
         "Stop"},
        {"a later definition moves behind the pool",
         [](TFlashActionScript& s) {
             // The named function moves as a block, from its definition to its end marker, and
             // lands right behind the pool. It is then defined before Play and the rest of the
             // code run, while the pool still comes before code that may refer to it.
             s.ConstantPool({"a"});
             s.Play();
             auto* f = s.DefineFunction2("f", {}, 1);
             s.Stop();
             s.SetMarker(f->EndMarker(), false);
         },
         "ConstantPool DefineFunction2 Stop Marker Play"},
        {"a function stored as a member stays",
         [](TFlashActionScript& s) {
             // Without a name the definition leaves the function on the stack for SetMember. Moved
             // to the front, it would no longer be there when the member is set.
             s.Play();
             auto* f = s.DefineFunction2("", {}, 1);
             s.SetMarker(f->EndMarker(), false);
             s.SetMember();
         },
         "Play DefineFunction2 Marker SetMember"},
        {"a function stored as a local stays",
         [](TFlashActionScript& s) {
             // The same rule for the older DefineFunction and for a local variable.
             s.Play();
             auto* f = s.DefineFunction("", {});
             s.SetMarker(f->EndMarker(), false);
             s.DefineLocal();
         },
         "Play DefineFunction Marker DefineLocal"},
        {"a declaration inside a function value stays in it",
         [](TFlashActionScript& s) {
             // Only f moves, with its three Stops and its marker. The function g has a name too,
             // but it lies inside the unnamed function value; pulling it out would define it in
             // the wrong scope and change that function's body.
             s.Play();
             auto* v = s.DefineFunction2("", {}, 1);
             auto* g = s.DefineFunction2("g", {}, 1);
             s.SetMarker(g->EndMarker(), false);
             s.SetMarker(v->EndMarker(), false);
             s.DefineLocal();
             auto* f = s.DefineFunction2("f", {}, 1);
             s.Stop();
             s.Stop();
             s.Stop();
             s.SetMarker(f->EndMarker(), false);
         },
         "DefineFunction2 Stop Stop Stop Marker Play DefineFunction2 DefineFunction2 Marker Marker DefineLocal"},
        {"two definitions keep their order",
         [](TFlashActionScript& s) {
             // Both blocks move to the front with f still before g, so of two functions with the
             // same name the later one would still win. Play and Stop keep their order as well.
             s.Play();
             auto* f = s.DefineFunction2("f", {}, 1);
             s.SetMarker(f->EndMarker(), false);
             s.Stop();
             auto* g = s.DefineFunction2("g", {}, 1);
             s.SetMarker(g->EndMarker(), false);
         },
         "DefineFunction2 Marker DefineFunction2 Marker Play Stop"},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty script, so no actions of an earlier case can form a pair
        // with its own.
        TFlashActionScript script(nullptr);
        c.Build(script);
        OptimizeActions(script.Actions());
        EXPECT_EQ(Codes(script.Actions()), c.After) << c.Name;
    }
}

class MovieCompile : public ::testing::Test {
protected:
    // Has to run before the first CompileText, so that the movie's scripts are compiled by this
    // compiler.
    void SetUp() override { UseActionCompiler(); }
    TFlashMovie Movie{0, 0, 550, 400, 12, true};
};

TEST_F(MovieCompile, FailedCompileLeavesTheFrameScriptAndReportsTheMessage) {
    Movie.SetVersion(8);
    TFlashActionScript& frame = Movie.FrameActions();
    // Gives the script code worth losing; the two failures below must leave exactly this.
    ASSERT_TRUE(frame.CompileText("a = 1;"));
    std::string before = ListCompiled(frame.Actions());
    // Fails in the parser, after two good statements.
    EXPECT_FALSE(frame.CompileText("b = 2;\nc = \"s\";\nd = ;\n"));
    // Parses, then fails on the argument count of length. Both kinds of failure answer false here
    // and do not throw.
    EXPECT_FALSE(frame.CompileText("e = 1;\nlength(e, e);\n"));
    EXPECT_EQ(ListCompiled(frame.Actions()), before);
    // Messages are joined without a separator, so the second starts directly behind "pos: 6". The
    // line break in the text belongs to the second message itself.
    EXPECT_EQ(Movie.MessageText(),
              "Parse Error in line: 3 pos: 6Invalid parameters count in \"length\" in line 2\nRequires 1 parameters, "
              "actual - 2.");
    // Each call answers the same context, so what it has gathered is kept from one compile of the
    // movie to the next.
    EXPECT_EQ(&Movie.CompileContext(), &Movie.CompileContext());
    EXPECT_NE(dynamic_cast<TCompileContext*>(&Movie.CompileContext()), nullptr);
}

// A comment left open at the end fails the compile; the script before it is not taken either.
TEST_F(MovieCompile, AnUnterminatedCommentFailsTheCompile) {
    Movie.SetVersion(8);
    TFlashActionScript& frame = Movie.FrameActions();
    EXPECT_FALSE(frame.CompileText("a = 1;\nb = 2; /* the rest\nc = 3;\n"));
    // The line is the one where the comment opens, not the one where the source ends.
    EXPECT_EQ(Movie.MessageText(), "Lex scanner error: unterminated comment from line 2");
    // Compiles after the failure, so the scanner does not start the next source inside the old
    // comment.
    EXPECT_TRUE(frame.CompileText("a = 1; /* closed */"));
}

TEST_F(MovieCompile, GotoInAVersion4Movie) {
    Movie.SetVersion(4);
    TFlashActionScript& frame = Movie.FrameActions();
    ASSERT_TRUE(frame.CompileText("gotoAndPlay(5); gotoAndStop(x); gotoAndStop(\"s\", y);"));
    // The play form puts a Play behind its GotoFrame; the stop form needs no action of its own.
    EXPECT_EQ(Codes(frame.Actions()), "GotoFrame Play GotoFrame");
    // Frames count from 1 in the script and from 0 in the action, so 5 becomes 4.
    EXPECT_EQ(dynamic_cast<TSWFActionGotoFrame*>(frame.ActionAt(0))->Frame, 4);
    // Index 2, because the Play of the first call lies between.
    EXPECT_EQ(dynamic_cast<TSWFActionGotoFrame*>(frame.ActionAt(2))->Frame, 0);
}

}  // namespace

// Quadratic passes over this list would run for minutes.
TEST(Emission, PostPassIsLinear) {
    TFlashActionScript script(nullptr);
    const int n = 200000;
    // Each round adds a push and pop that must go and a Stop that must stay. Every 200th round
    // also adds a named function of three actions, 1,000 in all, so both removing and moving are
    // put under load.
    for (int i = 0; i < n; ++i) {
        script.PushValue(int64_t(i));
        script.Pop();
        script.Stop();
        if (i % 200 == 0) {
            auto* f = script.DefineFunction2("f" + std::to_string(i), {}, 1);
            script.Play();
            script.SetMarker(f->EndMarker(), false);
        }
    }
    OptimizeActions(script.Actions());
    // The 200,000 Stops and 1,000 functions of three actions remain, 203,000 of the 603,000
    // actions built.
    ASSERT_EQ(script.Actions().Count(), size_t(n + 3 * (n / 200)));
    // 0x8E is DefineFunction2: there is no pool, so the functions start at the very front.
    EXPECT_EQ(script.ActionAt(0)->ActionCode, 0x8E);
    // The first action behind the 3,000 of the functions is a Stop, so no function was left among
    // the rest in front of it.
    EXPECT_EQ(script.ActionAt(3 * (n / 200))->ActionCode, 0x07);
}
