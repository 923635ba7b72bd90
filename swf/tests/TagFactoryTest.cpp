/*
 * Checks that CreateTagByCode maps codes to the right tag classes, that codes without a class
 * survive as raw tags, and that ReadTag refuses malformed input. Tags are compared through their
 * written bytes, so the header encoding is covered as well. A tag header is a little-endian 16-bit
 * word with the code in the upper 10 bits and the length in the lower 6, where 63 means that a
 * 32-bit length follows.
 */
#include <gtest/gtest.h>

#include "SWFTestUtil.h"
#include "swf/ActionRecords.h"
#include "swf/ControlTags.h"
#include "swf/DisplayListTags.h"
#include "swf/SpriteTags.h"
#include "swf/TagFactory.h"

namespace {

// Code 3 is absent, which lets the tests below use it as an unknown code.
const uint16_t kListedCodes[] = {0,  1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22,
                                 23, 24, 26, 28, 32, 33, 34, 35, 36, 37, 39, 41, 43, 45, 46, 48, 56, 57, 58, 59, 60,
                                 61, 62, 64, 65, 66, 69, 70, 71, 73, 74, 75, 76, 77, 78, 82, 83, 84, 86, 87, 88, 89};

uint16_t CodeOf(const TSWFObject& T) {
    // A raw tag reports kOwnCode as its TagID and keeps the code from the file in TagIDFrom. The
    // TagID test must come first, as it is what makes the cast valid.
    return T.TagID == TSWFByteCodeTag::kOwnCode ? static_cast<const TSWFByteCodeTag&>(T).TagIDFrom : T.TagID;
}

// Every listed code answers a tag whose own code is the code asked for (catches slips in the table).
TEST(TagFactory, EveryListedCodeKeepsItsCode) {
    EXPECT_EQ(sizeof kListedCodes / sizeof kListedCodes[0], 63u);
    for (uint16_t code : kListedCodes) {
        auto t = CreateTagByCode(code);
        ASSERT_TRUE(t) << code;
        EXPECT_EQ(CodeOf(*t), code);
        // The spelling has to match the library's text exactly; a corrected one here would let
        // this check pass for every code.
        EXPECT_NE(TagName(code), "Uniknow tag") << code;
    }
}

TEST(TagFactory, UnknownCodesBecomeRawTags) {
    auto t = CreateTagByCode(3);
    auto* raw = dynamic_cast<TSWFByteCodeTag*>(t.get());
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->TagIDFrom, 3);
    EXPECT_EQ(raw->Text, "Uniknow tag");
    const uint8_t b[] = {9, 8, 7};
    raw->AppendData(b, 3);
    // Written under the stored code: 3 << 6 | 3 is 0x00C3, low byte first, then the three body
    // bytes.
    EXPECT_EQ(ToHex(Written(*raw)), "C3 00 09 08 07");
    EXPECT_EQ(raw->TagID, TSWFByteCodeTag::kOwnCode);
}

TEST(TagFactory, ClassesOfTheCoreCodes) {
    EXPECT_TRUE(dynamic_cast<TSWFDefineSprite*>(CreateTagByCode(39).get()));
    EXPECT_EQ(ToHex(Written(*CreateTagByCode(1))), "40 00");
    EXPECT_TRUE(dynamic_cast<TSWFDoInitAction*>(CreateTagByCode(59).get()));
    EXPECT_TRUE(dynamic_cast<TSWFPlaceObject3*>(CreateTagByCode(70).get()));
    EXPECT_TRUE(dynamic_cast<TSWFImportAssets2*>(CreateTagByCode(71).get()));
}

TEST(TagFactory, SpriteCopyGoesThroughTheFactory) {
    TSWFDefineSprite s;
    s.SpriteID = 4;
    s.FrameCount = 1;
    auto label = std::make_unique<TSWFFrameLabel>("x");
    s.ControlTags.push_back(std::move(label));
    auto raw = std::make_unique<TSWFByteCodeTag>();
    // A raw child tests that the copy also carries the stored code, without which its header would
    // differ.
    raw->TagIDFrom = 3;
    raw->AppendData(reinterpret_cast<const uint8_t*>("ab"), 2);
    s.ControlTags.push_back(std::move(raw));
    s.ControlTags.push_back(std::make_unique<TSWFShowFrame>());
    TSWFDefineSprite copy;
    copy.Assign(s);
    EXPECT_EQ(ToHex(Written(copy)), ToHex(Written(s)));
    // Equal bytes alone would also hold for shared children; the copy must own separate ones.
    EXPECT_NE(copy.ControlTags[0].get(), s.ControlTags[0].get());
}

TEST(TagFactory, ReadTagRejectsBodiesPastTheEnd) {
    // 0x1345 is code 77 with length 5, but only the short 'ab' body follows.
    TMemoryStream ms(Hex("45 13 'ab'"));
    TBitsEngine be(&ms);
    TSWFReadSettings s;
    EXPECT_THROW(ReadTag(be, s), ESWFError);
    // The long form: 0x137F has length bits 63, and the next four bytes give 0x7FFFFFFF with a
    // single byte left. Adding that length to the position would overflow a signed 32-bit integer.
    TMemoryStream longer(Hex("7F 13 FF FF FF 7F 00"));
    TBitsEngine be2(&longer);
    EXPECT_THROW(ReadTag(be2, s), ESWFError);
}

// Sprites nested without end are refused instead of exhausting the stack.
TEST(TagFactory, DeeplyNestedSpritesAreRefused) {
    TBytes inner;
    // Built from the inside out. Each level adds a 6-byte long header and 4 bytes of sprite ID and
    // frame count, so the outermost body is 394 bytes and two length bytes are enough.
    for (int i = 0; i < 40; ++i) {
        TBytes body = Concat({Hex("01 00 00 00"), inner});
        TBytes head = {static_cast<uint8_t>((39 << 6) | 0x3F),
                       static_cast<uint8_t>(((39 << 6) | 0x3F) >> 8),
                       static_cast<uint8_t>(body.size()),
                       static_cast<uint8_t>(body.size() >> 8),
                       0,
                       0};
        inner = Concat({head, body});
    }
    TMemoryStream ms(inner);
    TBitsEngine be(&ms);
    TSWFReadSettings s;
    EXPECT_THROW(ReadTag(be, s), ESWFError);
}

}  // namespace
