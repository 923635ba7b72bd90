/*
 * Runs each tag vector through three checks: writing it, reading it back and copying it.
 * AllVectors joins the three groups, and each row becomes one instance of every TEST_P below,
 * judged by comparing hex text of the bytes.
 */
#include <gtest/gtest.h>

#include "TagVectors.h"
#include "swf/TagFactory.h"

namespace {

std::vector<TTagVector> AllVectors() {
    std::vector<TTagVector> all;
    for (auto group : {ControlTagVectors, DisplayListTagVectors, ActionTagVectors})
        for (auto& v : group()) all.push_back(std::move(v));
    return all;
}

class TagVectorTest : public testing::TestWithParam<TTagVector> {};

TEST_P(TagVectorTest, WritesExactBytes) {
    auto tag = GetParam().Make();
    EXPECT_EQ(ToHex(Written(*tag)), ToHex(GetParam().Bytes));
}

// Read through the factory, then written again: the same bytes.
TEST_P(TagVectorTest, ReadsBackThroughTheFactory) {
    TMemoryStream ms(GetParam().Bytes);
    TBitsEngine be(&ms);
    TSWFReadSettings s;
    // The clip-action layout has to be set before ReadTag, because the reader takes it from the
    // settings.
    s.ClipActionVersion = GetParam().ReadClipVersion;
    auto tag = ReadTag(be, s);
    ASSERT_TRUE(tag);
    // A reader that stops early could still rebuild matching bytes, so the stream must be used up
    // too.
    EXPECT_EQ(ms.Remaining(), 0);
    EXPECT_EQ(ToHex(Written(*tag)), ToHex(GetParam().Bytes));
}

// A copy made with Assign writes the same bytes.
TEST_P(TagVectorTest, AssignCopiesEverything) {
    auto tag = GetParam().Make();
    auto copy = CreateTagByCode(tag->TagID);
    if (tag->TagID == 240) GTEST_SKIP() << "raw tags are copied through their stored code";
    copy->Assign(*tag);
    EXPECT_EQ(ToHex(Written(*copy)), ToHex(GetParam().Bytes));
}

// The row names become test names, so GoogleTest needs them unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Tags, TagVectorTest, testing::ValuesIn(AllVectors()),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
