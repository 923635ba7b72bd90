// Statement code the golden tables cannot show well: sizes at the limit.
#include "CompileHelper.h"

#include <gtest/gtest.h>

namespace {

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(IfFrameLoaded, SkipCountAtTheLimit) {
    // 255 actions fit the count; branch markers of an if inside would not be counted.
    std::string ok = CompileListing("ifFrameLoaded (1) {" + Repeat("play();", 255) + "}");
    EXPECT_EQ(ok.find("error"), std::string::npos) << ok.substr(0, 200);
    EXPECT_NE(ok.find("skip 255"), std::string::npos) << ok.substr(0, 200);
    std::string branches = CompileListing("ifFrameLoaded (1) {" + Repeat("play();", 250) + "if (a) stop();}");
    EXPECT_EQ(branches.find("error"), std::string::npos) << branches.substr(0, 200);
    EXPECT_EQ(CompileListing("ifFrameLoaded (1) {" + Repeat("play();", 256) + "}"),
              "error: ActionWaitForFrame: invalid SkipCount parameter.");
}

}  // namespace
