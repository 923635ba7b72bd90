/*
 * Joins the vector tables of all the media groups and runs three checks on every row: exact
 * output, a round trip through the tag factory, and copying with Assign.
 */
#include <gtest/gtest.h>

#include "MediaTagVectors.h"
#include "swf/TagFactory.h"

std::vector<TTagVector> MediaTagVectors() {
    std::vector<TTagVector> all;
    for (auto group :
         {ShapeTagVectors, SoundTagVectors, BitmapTagVectors, FontTagVectors, MorphVideoTagVectors, ABCTagVectors})
        for (auto& v : group()) all.push_back(std::move(v));
    return all;
}

namespace {

class MediaTagVectorTest : public testing::TestWithParam<TTagVector> {};

TEST_P(MediaTagVectorTest, WritesExactBytes) {
    auto tag = GetParam().Make();
    EXPECT_EQ(ToHex(Written(*tag)), ToHex(GetParam().Bytes));
}

TEST_P(MediaTagVectorTest, ReadsBackThroughTheFactory) {
    TMemoryStream ms(GetParam().Bytes);
    TBitsEngine be(&ms);
    auto tag = ReadTag(be, TSWFReadSettings());
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->TagID, GetParam().Make()->TagID);
    // The reader must consume exactly the bytes the header announces.
    EXPECT_EQ(ms.Remaining(), 0);
    EXPECT_EQ(ToHex(Written(*tag)), ToHex(GetParam().Bytes));
}

TEST_P(MediaTagVectorTest, AssignCopiesEverything) {
    auto tag = GetParam().Make();
    // The copy starts with default fields, so a non-default value that Assign drops would change
    // the bytes.
    auto copy = CreateTagByCode(tag->TagID);
    copy->Assign(*tag);
    EXPECT_EQ(ToHex(Written(*copy)), ToHex(GetParam().Bytes));
}

// Row names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Media, MediaTagVectorTest, testing::ValuesIn(MediaTagVectors()),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
