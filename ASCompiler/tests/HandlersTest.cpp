// onClipEvent handlers compiled into the clip action records of a placed sprite, on() handlers into
// the condition lists of a button.
#include "CompileHelper.h"

#include "ASCompiler/ActionCompiler.h"
#include "ASCompiler/Declarations.h"
#include "swf/ButtonTags.h"
#include "swf/FlashButton.h"
#include "swf/FlashMovie.h"
#include "swf/SWFReader.h"
#include "swf/FlashPlaceObject.h"
#include "swf/FlashSprite.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class ClipScript : public ::testing::Test {
protected:
    void SetUp() override {
        UseActionCompiler();
        Movie.SetVersion(8);
        Placed = Movie.PlaceObject(Movie.AddSprite(), 1);
    }
    // Folds both outcomes into one string, empty on success and "error: " plus the message on
    // failure, so a test can check either with a single comparison. Exceptions of other types pass
    // through and fail the test.
    std::string Compile(const std::string& src) {
        TMemoryStream source(std::vector<uint8_t>(src.begin(), src.end()));
        try {
            CompilerContextOf(Movie).CompileClipScript(source, *Placed);
        } catch (const ETovarelError& e) {
            return std::string("error: ") + e.what();
        }
        return "";
    }
    // Returns a reference to the tag's own list, so each call shows the records as the latest
    // compile left them.
    std::vector<std::unique_ptr<TSWFClipActionRecord>>& Records() {
        return Placed->PlaceObjectTag().ClipActions().Records;
    }
    TFlashMovie Movie{0, 0, 550, 400, 12, true};
    TFlashPlaceObject* Placed = nullptr;
};

// Both handlers come from one source and share a growing constant pool. The first list declares
// only 'a'. The second declares 'a' and then '_x', although its own code uses just _x, because the
// indexes given out earlier have to stay valid.
TEST_F(ClipScript, EachHandlerGetsARecordWithThePoolSoFar) {
    ASSERT_EQ(Compile("onClipEvent (load) { a = 1; }\nonClipEvent (enterFrame, mouseDown) { _x += 1; }"), "");
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_EQ(Records()[0]->EventFlags, ClipEventBit(ceLoad));
    // Two events named in one handler give one record with both bits set, not two records.
    EXPECT_EQ(Records()[1]->EventFlags, ClipEventBit(ceEnterFrame) | ClipEventBit(ceMouseDown));
    EXPECT_EQ(ListCompiled(*Records()[0]), "ConstantPool 'a'\nPush constant 0 'a', 1 (integer)\nSetVariable\n");
    std::string second = ListCompiled(*Records()[1]);
    EXPECT_EQ(second.rfind("ConstantPool 'a', '_x'\n", 0), 0u) << second;
}

TEST_F(ClipScript, KeyPressHandlerCarriesTheKeyAlone) {
    ASSERT_EQ(Compile("on (keyPress \"<Left>\") { play(); }"), "");
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0]->KeyCode, 1);
    EXPECT_EQ(Records()[0]->EventFlags, ClipEventBit(ceKeyPress));
}

// The three faults are different: code outside a handler, a button event on a clip, and an event
// name that is not known. Each message ends with the line of the fault.
TEST_F(ClipScript, FaultsAreErrors) {
    EXPECT_EQ(Compile("play();"), "error: Statement outside an event handler in line 1");
    EXPECT_EQ(Compile("on (release) { play(); }"), "error: Invalid event handler type in line 1");
    EXPECT_EQ(Compile("onClipEvent (clicked) { play(); }"), "error: Unknown clip event: clicked in line 1");
}

class ButtonScript : public ::testing::Test {
protected:
    void SetUp() override {
        UseActionCompiler();
        Movie.SetVersion(8);
        Button = Movie.AddButton();
        Button->AddRecord(Movie.AddRectangle(0, 0, 10, 10), TSWFButtonRecord::StateUp | TSWFButtonRecord::StateHitTest,
                          1);
    }
    std::string Compile(const std::string& src) {
        TMemoryStream source(std::vector<uint8_t>(src.begin(), src.end()));
        try {
            CompilerContextOf(Movie).CompileButtonScript(source, *Button);
        } catch (const ETovarelError& e) {
            return std::string("error: ") + e.what();
        }
        return "";
    }
    // The cast is to a reference, so it throws std::bad_cast for a button whose tag is not a
    // DefineButton2. Use it only with the fixture's Button, which SetUp makes with the default
    // arguments.
    std::vector<std::unique_ptr<TSWFButtonCondAction>>& Conds() {
        return dynamic_cast<TSWFDefineButton2&>(Button->ButtonTag()).CondActions;
    }
    TFlashMovie Movie{0, 0, 550, 400, 12, true};
    TFlashButton* Button = nullptr;
};

// The handlers survive the trip through a written movie: conditions, key and actions as compiled.
TEST_F(ButtonScript, HandlersReadBackFromTheWrittenMovie) {
    ASSERT_EQ(
        Compile("on (release, rollOver) { getURL(\"a.html\", \"_blank\"); }\non (keyPress \"<Enter>\") { stop(); }"),
        "");
    Movie.PlaceObject(Button, 1);
    Movie.ShowFrame();
    Movie.MakeStream();
    const std::string path = ::testing::TempDir() + "/button-handlers.swf";
    Movie.SaveToFile(path);
    TSWFReader reader;
    reader.LoadFromFile(path);
    // The file is deleted before the first check, so a failing assertion leaves nothing behind in
    // the temporary folder.
    std::remove(path.c_str());
    // Borrowed from reader.Tags, so it is valid only while reader lives. The loop keeps the last
    // matching tag, and the movie defines just one button.
    TSWFDefineButton2* read = nullptr;
    for (auto& tag : reader.Tags)
        if (auto* b = dynamic_cast<TSWFDefineButton2*>(tag.get())) read = b;
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->CondActions.size(), 2u);
    // Both events of the first handler share one mask, 8 + 1 = 9, and its key code stays 0. The
    // key handler below is the reverse: no condition bits, only key 13.
    EXPECT_EQ(read->CondActions[0]->Conditions, (1u << 3) | 1u);
    EXPECT_EQ(read->CondActions[0]->KeyCode, 0);
    EXPECT_EQ(ListCompiled(*read->CondActions[0]),
              "ConstantPool 'a.html', '_blank'\nPush constant 0 'a.html', constant 1 '_blank'\nGetURL2 method none\n");
    EXPECT_EQ(read->CondActions[1]->Conditions, 0);
    EXPECT_EQ(read->CondActions[1]->KeyCode, 13);
    // Stop needs no constants, yet the list still opens with the pool that the first handler
    // filled.
    EXPECT_EQ(ListCompiled(*read->CondActions[1]), "ConstantPool 'a.html', '_blank'\nStop\n");
}

// A failing handler leaves the handlers compiled before it; the next compile starts clean.
TEST_F(ButtonScript, AFailureKeepsEarlierHandlers) {
    EXPECT_EQ(Compile("on (press) { play(); }\non (release) { x = ; }"), "error: Parse Error in line: 2 pos: 21");
    EXPECT_TRUE(Conds().empty());
    // This source parses, and the misplaced onClipEvent is found only while code is made. By then
    // two entries exist: the finished press handler and the one for the release handler that
    // failed.
    EXPECT_EQ(Compile("on (press) { play(); }\non (release) { onClipEvent (load) { stop(); } }"),
              "error: Invalid event handler type in line 2");
    ASSERT_EQ(Conds().size(), 2u);
    EXPECT_EQ(ListCompiled(*Conds()[0]), "Play\n");
    // A later compile appends to the list and does not replace it, so the new handler is the third
    // entry, at index 2.
    EXPECT_EQ(Compile("on (dragOut) { stop(); }"), "");
    ASSERT_EQ(Conds().size(), 3u);
    EXPECT_EQ(Conds()[2]->Conditions, 1u << 5);
}

// The condition record holds seven bits of key code: a key beyond them is refused, not cut.
TEST_F(ButtonScript, KeyBeyondSevenBitsIsAnError) {
    // \xE9 is 233, above the 127 that seven bits can hold, while "~" is 126 and just fits. The
    // single entry counted afterwards shows that the refused key left none behind.
    EXPECT_EQ(Compile("on (keyPress \"\xE9\") { stop(); }"), "error: Key \xE9 has no button key code, line 1");
    EXPECT_EQ(Compile("on (keyPress \"~\") { stop(); }"), "");
    ASSERT_EQ(Conds().size(), 1u);
    EXPECT_EQ(Conds()[0]->KeyCode, 126);
}

TEST_F(ButtonScript, APlainButtonHasNoConditionLists) {
    // Built without the helper, because Compile always works on the fixture's Button. FAIL()
    // covers the case where the compile wrongly succeeds.
    TFlashButton* plain = Movie.AddButton(false, false);
    const std::string src = "on (press) { stop(); }";
    TMemoryStream source(std::vector<uint8_t>(src.begin(), src.end()));
    try {
        CompilerContextOf(Movie).CompileButtonScript(source, *plain);
        FAIL() << "compiled";
    } catch (const ETovarelError& e) {
        EXPECT_STREQ(e.what(), "Event handlers need a DefineButton2 button, line 1");
    }
}

// The same key can differ between the two sets: "<Left>" is 1 but "Key.LEFT" is 37. A single
// character gives its own code, so "a" is 97 and "A" is 65. Names are case sensitive, and 0 is the
// answer for an empty or unknown name, as "Key.left" shows.
TEST(KeyCodes, BothCodeSetsAsGiven) {
    const std::pair<const char*, int> cases[] = {
        {"<Left>", 1},  {"Key.LEFT", 37}, {"<Enter>", 13},      {"Key.ENTER", 13},
        {"a", 97},      {"A", 65},        {"Key.left", 0},      {"<PageDown>", 17},
        {"Key.TAB", 9}, {"", 0},          {"Key.DELETEKEY", 46}};
    for (const auto& [name, code] : cases) EXPECT_EQ(KeyCode(name), code) << name;
}

}  // namespace
