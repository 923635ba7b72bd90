/*
 * Checks how an action script collects actions, works out the lowest player version it needs and
 * reports compile results. The first tests call the emitters on scripts without a movie and look
 * at the action list or the written bytes. The compile tests go from a frame's script to its
 * movie, which makes a context through its factory; the fake context there notes what it was given
 * and throws on chosen words.
 */
#include <gtest/gtest.h>

#include "SWFTestUtil.h"
#include "swf/FlashMovie.h"

namespace {

// Appends a Stop per compile, then fails when the source says so.
class TFakeContext : public TBaseCompileContext {
public:
    // Both hooks capture this, so the context has to stay at one address while they can be called.
    explicit TFakeContext(TFlashMovie* m) : TBaseCompileContext(m) {
        ScriptCompiler = [this](TStream& Source, TFlashActionScript& Script) { Compile(Source, Script); };
        ClassPathAdder = [this](const std::string& Folder) { ClassPaths.push_back(Folder); };
    }
    int Created = 0;
    std::string LastSource;
    std::vector<std::string> ClassPaths;
    void Compile(TStream& Source, TFlashActionScript& Script) {
        std::string s(static_cast<size_t>(Source.Size()), '\0');
        Source.ReadBuffer(s.data(), s.size());
        LastSource = s;
        // The Stop goes in before the throws, so a failed compile leaves one action behind for the
        // tests to count.
        Script.Stop();
        // The message takes the first four characters of the source, wherever the match is: "bad1"
        // gives "error in bad1;".
        if (s.find("bad") != std::string::npos) throw ETovarelError("error in " + s.substr(0, 4) + ";");
        if (s.find("crash") != std::string::npos) throw std::logic_error("not ours");
    }
};

// Context is a borrowed pointer, null until the movie first asks for its context; the factory
// hands ownership over in the unique_ptr. The factory captures this, so the struct must not be
// copied or moved.
struct TMovieWithFake {
    TFlashMovie Movie{0, 0, 100, 100, 12, true};
    TFakeContext* Context = nullptr;
    TMovieWithFake() {
        Movie.SetCompileContextFactory([this](TFlashMovie* m) {
            auto c = std::make_unique<TFakeContext>(m);
            Context = c.get();
            return c;
        });
    }
};

TEST(FlashActionScript, ConsecutivePushesMerge) {
    TFlashActionScript s(nullptr);
    s.PushValue(std::string("a"));
    s.PushValue(int64_t(2));
    s.Add();
    ASSERT_EQ(s.Actions().Count(), 2u);
    auto* p = dynamic_cast<TSWFActionPush*>(s.ActionAt(0));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ValueCount(), 2u);
    EXPECT_EQ(s.ActionAt(1)->ActionCode, 0x0A);
}

TEST(FlashActionScript, MarkerBetweenPushesKeepsThemApart) {
    TFlashActionScript s(nullptr);
    s.PushValue(int64_t(1));
    // A branch can land on the marker, so joining the values across it would change what runs
    // after a jump.
    s.SetMarker();
    s.PushValue(int64_t(2));
    EXPECT_EQ(s.Actions().Count(), 3u);
}

TEST(FlashActionScript, PushTypesGivenPerValue) {
    TFlashActionScript s(nullptr);
    // Type 4 (register) overrides the integer's own type; kKeepType and the missing third entry
    // leave string 0 and double 6.
    TSWFActionPush* p = s.Push({int64_t(1), std::string("x"), 2.0}, {4, TSWFActionPush::kKeepType});
    EXPECT_EQ(p->ValueInfo(0).ValueType, 4);
    EXPECT_EQ(p->ValueInfo(1).ValueType, 0);
    EXPECT_EQ(p->ValueInfo(2).ValueType, 6);
    // An index up to 255 fits the one-byte form, type 8, and 256 needs type 9. Both join the same
    // push, hence slots 3 and 4 of p.
    s.PushConstant(255);
    s.PushConstant(256);
    EXPECT_EQ(p->ValueInfo(3).ValueType, 8);
    EXPECT_EQ(p->ValueInfo(4).ValueType, 9);
}

TEST(FlashActionScript, SetMarkerFlags) {
    TFlashActionScript s(nullptr);
    TSWFOffsetMarker* back = s.SetMarker(nullptr, false);
    EXPECT_TRUE(back->isBeforeBranch);
    EXPECT_TRUE(back->isPlaced);
    TSWFActionJump* j = s.Jump();
    TSWFOffsetMarker* fwd = j->BranchMarker();
    EXPECT_TRUE(fwd->isBeforeBranch);  // new markers have it set
    // A marker that already exists takes the flag passed here, unlike a new one, and goes to the
    // end of the list.
    s.SetMarker(fwd, false);
    EXPECT_FALSE(fwd->isBeforeBranch);
    EXPECT_EQ(s.Actions().Last(), fwd);
}

TEST(FlashActionScript, EmittersAndVersions) {
    TFlashActionScript s(nullptr);
    EXPECT_EQ(s.MinVersion(), 1);
    TSWFActionGotoFrame2* g = s.GotoFrame2(true, 0);
    EXPECT_FALSE(g->SceneBiasFlag);
    EXPECT_TRUE(s.GotoFrame2(false, 3)->SceneBiasFlag);
    TSWFActionGetUrl* f = s.FSCommand("fullscreen", "true");
    EXPECT_EQ(f->URL, "FSCommand:fullscreen");
    EXPECT_EQ(f->Target, "true");
    // The highest need among the actions counts: GotoFrame2 asks for 4, and DefineFunction2 raises
    // it to 7 below.
    EXPECT_EQ(s.MinVersion(), 4);
    s.DefineFunction2("f", {"a", "b"}, 3);
    EXPECT_EQ(s.MinVersion(), 7);
    auto* d = dynamic_cast<TSWFActionDefineFunction2*>(s.Actions().Last());
    ASSERT_EQ(d->Parameters.size(), 2u);
    EXPECT_EQ(d->Parameters[1].Register, 0);
}

TEST(FlashActionScript, WritesItselfAsDoAction) {
    TFlashActionScript s(nullptr);
    s.Stop();
    // Code 12 with length 2 is 12 * 64 + 2 = 0x0302, low byte first; then Stop and the end byte.
    EXPECT_EQ(ToHex(Written(s)), "02 03 07 00");
}

TEST(FlashActionScript, GivenListIsNotOwned) {
    TSWFActionList list;
    {
        TFlashActionScript s(nullptr, &list);
        EXPECT_FALSE(s.OwnsList());
        s.Play();
    }
    EXPECT_EQ(list.Count(), 1u);
}

TEST(FlashActionScript, CompileGoesThroughTheMovieContext) {
    TMovieWithFake m;
    TFlashActionScript& s = m.Movie.FrameActions();
    EXPECT_TRUE(s.CompileStrings({"stop();", "play();"}));
    EXPECT_EQ(m.Context->LastSource, "stop();\nplay();\n");
    EXPECT_EQ(&m.Movie.CompileContext(), m.Context);
    EXPECT_EQ(&m.Movie.CompileContext(), &m.Movie.CompileContext());
    EXPECT_EQ(s.Actions().Count(), 1u);
}

TEST(FlashActionScript, FailedCompilesAppendMessagesBackToBack) {
    TMovieWithFake m;
    TFlashActionScript& s = m.Movie.FrameActions();
    EXPECT_FALSE(s.CompileText("bad1"));
    EXPECT_FALSE(s.CompileText("bad2"));
    EXPECT_EQ(m.Movie.MessageText(), "error in bad1;error in bad2;");
    EXPECT_EQ(s.Actions().Count(), 2u);  // what was compiled before the error stays
    // CompileText turns ETovarelError into false and a message, but lets this exception through to
    // the caller.
    EXPECT_THROW(s.CompileText("crash"), std::logic_error);
}

TEST(FlashActionScript, NoCompilerGivesFalseAndAMessage) {
    TFlashMovie movie(0, 0, 10, 10, 12, true);
    EXPECT_FALSE(movie.FrameActions().CompileText("stop();"));
    EXPECT_FALSE(movie.MessageText().empty());
}

TEST(FlashActionScript, ContextWithoutScriptCompilerGivesFalseAndAMessage) {
    TFlashMovie movie(0, 0, 10, 10, 12, true);
    movie.SetCompileContextFactory([](TFlashMovie* m) { return std::make_unique<TBaseCompileContext>(m); });
    TFlashActionScript& s = movie.FrameActions();
    EXPECT_FALSE(s.CompileText("stop();"));
    EXPECT_NE(movie.MessageText().find("cannot compile"), std::string::npos);
    EXPECT_EQ(s.Actions().Count(), 0u);
    movie.CompileContext().AddClassPath("/classes/");  // no compiler to take it: nothing happens
}

TEST(FlashActionScript, ClassPathGoesToTheCompilerOfTheMovie) {
    TMovieWithFake m;
    m.Movie.CompileContext().AddClassPath("/classes/");
    m.Movie.CompileContext().AddClassPath("/more/");
    EXPECT_EQ(m.Context->ClassPaths, (std::vector<std::string>{"/classes/", "/more/"}));
}

}  // namespace
