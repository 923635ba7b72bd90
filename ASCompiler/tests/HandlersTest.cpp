// onClipEvent handlers compiled into the clip action records of a placed sprite.
#include "CompileHelper.h"

#include "ASCompiler/ActionCompiler.h"
#include "ASCompiler/Declarations.h"
#include "swf/FlashMovie.h"
#include "swf/FlashPlaceObject.h"
#include "swf/FlashSprite.h"

#include <gtest/gtest.h>

namespace {

class ClipScript : public ::testing::Test {
protected:
    void SetUp() override {
        UseActionCompiler();
        Movie.SetVersion(8);
        Placed = Movie.PlaceObject(Movie.AddSprite(), 1);
    }
    std::string Compile(const std::string& src) {
        TMemoryStream source(std::vector<uint8_t>(src.begin(), src.end()));
        try {
            Movie.CompileContext().CompileClipScript(source, *Placed);
        } catch (const ETovarelError& e) {
            return std::string("error: ") + e.what();
        }
        return "";
    }
    std::vector<std::unique_ptr<TSWFClipActionRecord>>& Records() { return Placed->PlaceObjectTag().ClipActions().Records; }
    TFlashMovie Movie{0, 0, 550, 400, 12, true};
    TFlashPlaceObject* Placed = nullptr;
};

TEST_F(ClipScript, EachHandlerGetsARecordWithThePoolSoFar) {
    ASSERT_EQ(Compile("onClipEvent (load) { a = 1; }\nonClipEvent (enterFrame, mouseDown) { _x += 1; }"), "");
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_EQ(Records()[0]->EventFlags, ClipEventBit(ceLoad));
    EXPECT_EQ(Records()[1]->EventFlags, ClipEventBit(ceEnterFrame) | ClipEventBit(ceMouseDown));
    EXPECT_EQ(ListCompiled(*Records()[0]),
              "ConstantPool 'a'\nPush constant 0 'a', 1 (integer)\nSetVariable\n");
    std::string second = ListCompiled(*Records()[1]);
    EXPECT_EQ(second.rfind("ConstantPool 'a', '_x'\n", 0), 0u) << second;
}

TEST_F(ClipScript, KeyPressHandlerCarriesTheKeyAlone) {
    ASSERT_EQ(Compile("on (keyPress \"<Left>\") { play(); }"), "");
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0]->KeyCode, 1);
    EXPECT_EQ(Records()[0]->EventFlags, ClipEventBit(ceKeyPress));
}

TEST_F(ClipScript, FaultsAreErrors) {
    EXPECT_EQ(Compile("play();"), "error: Statement outside an event handler in line 1");
    EXPECT_EQ(Compile("on (release) { play(); }"), "error: Invalid event handler type in line 1");
    EXPECT_EQ(Compile("onClipEvent (clicked) { play(); }"), "error: Unknown clip event: clicked in line 1");
}

TEST(KeyCodes, BothCodeSetsAsGiven) {
    const std::pair<const char*, int> cases[] = {{"<Left>", 1},   {"Key.LEFT", 37}, {"<Enter>", 13}, {"Key.ENTER", 13},
                                                 {"a", 97},       {"A", 65},        {"Key.left", 0}, {"<PageDown>", 17},
                                                 {"Key.TAB", 9},  {"", 0},          {"Key.DELETEKEY", 46}};
    for (const auto& [name, code] : cases)
        EXPECT_EQ(KeyCode(name), code) << name;
}

}  // namespace
