/*
 * Tests the tags that place and remove characters, with their clip actions and filters, against
 * exact bytes. DisplayListTagVectors returns rows of a name, a factory from Make or WithClip and
 * the expected bytes. Filters have a table of their own, which FilterVectorTest runs in both
 * directions: written from fields, then read from bytes and written again. The closing tests cover
 * state that changes as a side effect, such as event flags set by a key code or a clip action
 * version raised by writing.
 */
#include <gtest/gtest.h>

#include "TagVectors.h"
#include "swf/DisplayListTags.h"

namespace {

template <class T, class F>
std::function<std::unique_ptr<TSWFObject>()> Make(F Fill) {
    return [Fill] {
        auto t = std::make_unique<T>();
        Fill(*t);
        return std::unique_ptr<TSWFObject>(std::move(t));
    };
}

// PlaceObject2 of character 1 at depth 1 with one clip record.
template <class F>
std::function<std::unique_ptr<TSWFObject>()> WithClip(uint8_t Version, uint32_t Events, uint8_t Key, F FillActions) {
    // Captures by copy, since the factory runs after WithClip has returned. AddActions hands back
    // the action list of the new record, which FillActions then fills.
    return Make<TSWFPlaceObject2>([=](TSWFPlaceObject2& t) {
        t.SetCharacterId(1);
        t.Depth = 1;
        t.ClipActionVersion = Version;
        FillActions(*t.ClipActions().AddActions(Events, Key));
    });
}

void AddStop(TSWFActionList& L) { L.Add<TSWFActionStop>(); }

}  // namespace

std::vector<TTagVector> DisplayListTagVectors() {
    // The narrow layout, at clip version 5, stores event flags in 16 bits and the wide one, at 8,
    // in 32. With one record there are three such fields, the summary, the record and the closing
    // zero, so the body grows by 6 bytes, from 19 to 25.
    const uint32_t enterFrame = ClipEventBit(ceEnterFrame);
    return {
        {"RemoveObject", Make<TSWFRemoveObject>([](auto& t) {
             t.CharacterID = 3;
             t.Depth = 1;
         }),
         Hex("44 01 03 00 01 00")},
        {"RemoveObject2", Make<TSWFRemoveObject2>([](auto& t) { t.Depth = 1; }), Hex("02 07 01 00")},
        {"PlaceObject", Make<TSWFPlaceObject>([](auto& t) {
             t.CharacterId = 1;
             t.Depth = 1;
             // The matrix bits are 0 0 for no scale and no rotation, 00110 for a width of 6, then
             // 010100 (20) and 101100 (-20). These 19 bits are padded to 0C A5 80.
             t.Matrix.SetTranslate(20, -20);
         }),
         Hex("07 01 01 00 01 00 0C A5 80")},
        {"PlaceObjectCxform", Make<TSWFPlaceObject>([](auto& t) {
             t.CharacterId = 1;
             t.Depth = 1;
             // The value 10 needs four bits and a sign bit, so the width is 5. The empty matrix
             // before it still takes a whole byte, because the colour transform starts on a byte
             // boundary.
             t.ColorTransform.SetRedAddTerm(10);
         }),
         Concat({Hex("08 01 01 00 01 00 00"), BitBytes("1 0 0101 01010 00000 00000")})},
        {"PlaceObject2CharacterOnly", Make<TSWFPlaceObject2>([](auto& t) {
             // The flag byte comes first and tells which fields follow: 02 for a character, 04 for
             // a matrix, 01 for a move. Depth is written before the character, the reverse of
             // PlaceObject.
             t.SetCharacterId(3);
             t.Depth = 1;
         }),
         Hex("85 06 02 01 00 03 00")},
        {"PlaceObject2Move", Make<TSWFPlaceObject2>([](auto& t) {
             t.Depth = 1;
             t.Move = true;
             t.Matrix().SetTranslate(20, -20);
         }),
         Hex("86 06 05 01 00 0C A5 80")},
        {"PlaceObject2NameCxform", Make<TSWFPlaceObject2>([](auto& t) {
             t.SetCharacterId(1);
             t.Depth = 2;
             t.SetName("n");
             t.ColorTransform().SetAlphaMultTerm(128);
         }),
         Hex("8D 06 2A 02 00 01 00 64 00 00 00 20 00 'n' 00")},
        {"PlaceObject2RatioClipDepth", Make<TSWFPlaceObject2>([](auto& t) {
             t.SetCharacterId(1);
             t.Depth = 1;
             // 52 is 40 for the clip depth, 10 for the ratio and 02 for the character. Fields
             // follow a fixed order, not the order of the setter calls.
             t.SetRatio(5);
             t.SetClipDepth(9);
         }),
         Hex("89 06 52 01 00 01 00 05 00 09 00")},
        {"ClipActionsNarrow", WithClip(5, enterFrame, 0, AddStop),
         Hex("93 06 82 01 00 01 00 00 00 02 00 02 00 02 00 00 00 07 00 00 00")},
        {"ClipActionsWide", WithClip(8, enterFrame, 0, AddStop),
         Hex("99 06 82 01 00 01 00 00 00 02 00 00 00 02 00 00 00 02 00 00 00 07 00 00 00 00 00"), 8},
        {"ClipActionsKeyPress", WithClip(8, 0, 13, AddStop),
         Hex("9A 06 82 01 00 01 00 00 00 00 00 02 00 00 00 02 00 03 00 00 00 0D 07 00 00 00 00 00"), 8},
        {"ClipActionsEndingInMarker",
         WithClip(5, enterFrame, 0,
                  [](TSWFActionList& l) {
                      // The jump lands at the end of the list, so its offset is 0. The marker
                      // writes no bytes, and the End byte must still follow: 5 bytes of jump and 1
                      // of End give the size 6.
                      auto* j = l.Add<TSWFActionJump>();
                      l.PlaceMarker(j->BranchMarker());
                  }),
         Hex("97 06 82 01 00 01 00 00 00 02 00 02 00 06 00 00 00 99 02 00 00 00 00 00 00")},
        {"ClipRecordRawEndingInZeroGetsEndByte",
         WithClip(5, enterFrame, 0,
                  [](TSWFActionList& l) {
                      // The last zero closes the pushed string and is not an End action. A writer
                      // that looked just at the last byte would leave End out; the size of 7 shows
                      // that it is added.
                      const uint8_t push[] = {0x96, 0x03, 0x00, 0x00, 'a', 0x00};
                      l.Add<TSWFActionByteCode>()->SetBytes(push, sizeof push);
                  }),
         Hex("98 06 82 01 00 01 00 00 00 02 00 02 00 07 00 00 00 96 03 00 00 61 00 00 00 00")},
        {"PlaceObject3DropShadow", Make<TSWFPlaceObject3>([](auto& t) {
             t.SetCharacterId(1);
             t.Depth = 1;
             auto* f = static_cast<TSWFDropShadowFilter*>(t.FilterList().AddFilter(0));
             f->BlurX = f->BlurY = 5;
             // Written as 16.16 fixed point and cut, not rounded: 0.785398 x 65536 is about
             // 51471.8 and is stored as 51471, or 0F C9 00 00.
             f->Angle = 0.785398;
             f->Distance = 5;
             f->Strength = 1;
         }),
         Hex("9F 11 02 01 01 00 01 00 01 00 00 00 00 FF 00 00 05 00 00 00 05 00 0F C9 00 00 00 00 05 00 00 01 21")},
        {"PlaceObject3EmptyFilterList", Make<TSWFPlaceObject3>([](auto& t) {
             t.SetCharacterId(1);
             t.Depth = 1;
             // Asking for the list creates it, but an empty list must not set the filter flag, so
             // the second flag byte stays 00.
             t.FilterList();
         }),
         Hex("86 11 02 00 01 00 01 00")},
        {"PlaceObject3BlendCacheClass", Make<TSWFPlaceObject3>([](auto& t) {
             t.SetCharacterId(1);
             t.Depth = 1;
             // The second flag byte 0E is 02 for the blend mode, 04 for the cache flag and 08 for
             // the class name. The name goes between depth and character, and the blend mode comes
             // last.
             t.SetBlendMode(3);
             t.CacheAsBitmap = true;
             t.SetClassName("C");
         }),
         Hex("89 11 02 0E 01 00 'C' 00 01 00 03")},
    };
}

namespace {

struct TFilterVector {
    const char* Name;
    std::function<std::unique_ptr<TSWFFilter>()> Make;
    TBytes Bytes;
};
// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const TFilterVector& V, std::ostream* Os) { *Os << V.Name; }

template <class T, class F>
std::function<std::unique_ptr<TSWFFilter>()> Filter(F Fill) {
    return [Fill] {
        auto f = std::make_unique<T>();
        Fill(*f);
        return std::unique_ptr<TSWFFilter>(std::move(f));
    };
}

const TBytes Z16(16, 0);

std::vector<TFilterVector> FilterVectors() {
    return {
        {"Blur", Filter<TSWFBlurFilter>([](auto& f) {
             f.BlurX = 2;
             f.BlurY = 3;
             // The pass count sits in the top five bits of its byte: 3 x 8 = 24, or 18 in hex.
             f.Passes = 3;
         }),
         Hex("01 00 00 02 00 00 00 03 00 18")},
        {"Glow", Filter<TSWFGlowFilter>([](auto& f) {
             // The low byte is red and the high byte alpha, so this is blue at half alpha, written
             // 00 00 FF 80. The closing A2 is 80 for inner glow, 20 for a bit set by default and 2
             // for the passes.
             f.Color.SetRGBA(0x80FF0000);
             f.BlurX = f.BlurY = 1;
             f.Strength = 2;
             f.InnerGlow = true;
             f.Passes = 2;
         }),
         Hex("02 00 00 FF 80 00 00 01 00 00 00 01 00 00 02 A2")},
        {"Bevel", Filter<TSWFBevelFilter>([](auto& f) {
             f.ShadowColor.SetRGBA(0xFF000000);
             f.HighlightColor.SetRGBA(0xFFFFFFFF);
             f.BlurX = f.BlurY = 4;
             f.Distance = 1;
             f.Strength = 1;
             // 71 is 40 for knockout, 20 for the default bit, 10 for on top and 1 for the default
             // single pass.
             f.Knockout = f.OnTop = true;
         }),
         Hex("03 00 00 00 FF FF FF FF FF 00 00 04 00 00 00 04 00 00 00 00 00 00 00 01 00 00 01 71")},
        {"GradientGlowDefault", Filter<TSWFGradientGlowFilter>([](auto&) {}),
         Concat({Hex("04 02 00 00 00 FF 00 00 00 FF 00 FF"), Z16, Hex("00 00 21")})},
        {"GradientBevelThreeColours", Filter<TSWFGradientBevelFilter>([](auto& f) { f.SetNumColors(3); }),
         Concat({Hex("07 03 00 00 00 FF 00 00 00 FF 00 00 00 FF 00 FF FF"), Z16, Hex("00 00 21")})},
        {"Convolution", Filter<TSWFConvolutionFilter>([](auto& f) {
             f.MatrixX = f.MatrixY = 1;
             f.Divisor = 1;
             f.Matrix = {2};
             f.Clamp = f.PreserveAlpha = true;
         }),
         Hex("05 01 01 00 00 80 3F 00 00 00 00 00 00 00 40 00 00 00 FF 03")},
        {"ColorMatrix", Filter<TSWFColorMatrixFilter>([](auto& f) { f.Matrix[0] = 1; }),
         Concat({Hex("06 00 00 80 3F"), TBytes(76, 0)})},
    };
}

class FilterVectorTest : public testing::TestWithParam<TFilterVector> {};

TEST_P(FilterVectorTest, WritesExactBytes) {
    TMemoryStream ms;
    TBitsEngine be(&ms);
    GetParam().Make()->Write(be);
    EXPECT_EQ(ToHex(ms.Bytes()), ToHex(GetParam().Bytes));
}

TEST_P(FilterVectorTest, ReadsBack) {
    TMemoryStream ms(GetParam().Bytes);
    TBitsEngine be(&ms);
    TSWFFilterList list;
    // The id byte is read here because it picks the filter class; Read starts after it, while
    // Write puts it out again. The list owns the filter.
    TSWFFilter* f = list.AddFilter(be.ReadByte());
    ASSERT_TRUE(f);
    f->Read(be);
    EXPECT_EQ(ms.Remaining(), 0);
    TMemoryStream out;
    TBitsEngine w(&out);
    f->Write(w);
    EXPECT_EQ(ToHex(out.Bytes()), ToHex(GetParam().Bytes));
}

// The names become part of the test names, so they must be unique and hold just letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Filters, FilterVectorTest, testing::ValuesIn(FilterVectors()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DisplayList, ClipActionsWithoutRecordsAreLeftOut) {
    TSWFPlaceObject2 p;
    p.SetCharacterId(1);
    p.Depth = 1;
    p.ClipActions().AddActions(ClipEventBit(ceLoad), 0);
    // The clip action object still exists, but without records it must neither set its flag nor
    // raise the version.
    p.ClipActions().Records.clear();
    EXPECT_EQ(ToHex(Written(p)), "85 06 02 01 00 01 00");
    EXPECT_EQ(p.MinVersion(), 3);
}

TEST(DisplayList, PlaceObject2Versions) {
    TSWFPlaceObject2 p;
    p.ClipActions().AddActions(ClipEventBit(ceLoad), 0);
    // Once there is a clip record, the version asked for follows this field.
    p.ClipActionVersion = 5;
    EXPECT_EQ(p.MinVersion(), 5);
    p.ClipActionVersion = 7;
    EXPECT_EQ(p.MinVersion(), 7);
    TSWFPlaceObject3 p3;
    EXPECT_EQ(p3.MinVersion(), 8);
    p3.HasImage = true;
    EXPECT_EQ(p3.MinVersion(), 9);
}

// A PlaceObject3 written as PlaceObject2 keeps the wide event layout of its own version.
TEST(DisplayList, SuppressedPlaceObject3WritesWideClipActions) {
    TSWFPlaceObject3 p;
    p.SetCharacterId(1);
    p.Depth = 1;
    p.Suppress = true;
    // Changing the tag code alone does not choose the event layout. Writing raises the clip
    // version from 5 to 8, and the bytes match the ClipActionsWide row.
    p.TagID = 26;
    p.ClipActionVersion = 5;
    p.ClipActions().AddActions(ClipEventBit(ceEnterFrame), 0)->Add<TSWFActionStop>();
    TBytes b = Written(p);
    EXPECT_EQ(ToHex(b), "99 06 82 01 00 01 00 00 00 02 00 00 00 02 00 00 00 02 00 00 00 07 00 00 00 00 00");
    EXPECT_EQ(p.ClipActionVersion, 8);
}

TEST(DisplayList, KeyCodeTogglesTheKeyPressEvent) {
    TSWFClipActionRecord r;
    r.SetKeyCode(13);
    EXPECT_TRUE(r.EventFlags & ClipEventBit(ceKeyPress));
    r.SetKeyCode(0);
    EXPECT_FALSE(r.EventFlags & ClipEventBit(ceKeyPress));
    TSWFClipActions c;
    // A key code other than 0 adds the key press event to the events asked for, in the summary
    // flags as well.
    c.AddActions(ClipEventBit(cePress), 13);
    EXPECT_EQ(c.AllEventFlags, ClipEventBit(cePress) | ClipEventBit(ceKeyPress));
}

TEST(DisplayList, GradientFilterRatioFollowsColourCount) {
    TSWFGradientGlowFilter f;
    EXPECT_EQ(f.NumColors(), 2);
    EXPECT_EQ(f.Ratios[0], 0);
    EXPECT_EQ(f.Ratios[1], 255);
    f.SetNumColors(5);
    // Ratios past the first are 255 until set, so a gradient that grows still ends at the full
    // value.
    EXPECT_EQ(f.Ratios[4], 255);
    TSWFFilterList list;
    // Ids 0 to 7 are the known filters; another id gives null, which a caller must check before
    // reading.
    EXPECT_EQ(list.AddFilter(8), nullptr);
}

}  // namespace
