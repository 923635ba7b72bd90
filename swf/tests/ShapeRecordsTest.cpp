/*
 * Checks how shapes are turned into bits. ShapeTagVectors builds whole shape tags, each paired
 * with the complete bytes expected for it, and returns them for use by a caller. The tests below
 * it look at single records, at style counts and at the changes a shape makes to its own records
 * while it is written. Bit strings are grouped by field, so they can be read against the record
 * layout.
 */
#include <gtest/gtest.h>

#include "MediaTagVectors.h"
#include "swf/ShapeRecords.h"

namespace {
TBytes WithHeader(uint16_t code, const TBytes& body, bool forceLong = false) {
    TBytes h;
    // A length of 63 or more does not fit the six bits of the short form. forceLong asks for the
    // long form at any length.
    if (body.size() >= 63 || forceLong) {
        uint16_t w = uint16_t((code << 6) | 0x3F);
        h = {uint8_t(w),
             uint8_t(w >> 8),
             uint8_t(body.size()),
             uint8_t(body.size() >> 8),
             uint8_t(body.size() >> 16),
             uint8_t(body.size() >> 24)};
    } else {
        // Low byte first: code 22 with 7 bytes is 0x0587, stored as 87 05.
        uint16_t w = uint16_t((code << 6) | body.size());
        h = {uint8_t(w), uint8_t(w >> 8)};
    }
    return Concat({h, body});
}

// A shape of 200 by 100 with one plain fill, used for tag classes that differ in how they store
// the colour.
template <class T>
std::unique_ptr<T> RedBox(uint32_t rgba) {
    auto s = std::make_unique<T>();
    s->ShapeId = 1;
    s->ShapeBounds.SetRect(0, 200, 0, 100);
    auto fill = std::make_unique<TSWFColorFill>();
    fill->Color.SetRGBA(rgba);
    s->FillStyles().push_back(std::move(fill));
    auto sc = std::make_unique<TSWFStyleChangeRecord>();
    sc->SetMoveTo(0, 0);
    // Style indexes count from 1, since 0 stands for no style.
    sc->SetFill1Id(1);
    s->Records().push_back(std::move(sc));
    // The four steps add up to zero, so the outline closes where it began.
    for (auto [x, y] : {std::pair{200, 0}, {0, 100}, {-200, 0}, {0, -100}})
        s->Records().push_back(std::make_unique<TSWFStraightEdgeRecord>(x, y));
    return s;
}

// The first five bits give the width of the four values: 200 needs 8 bits and a sign, so 9.
const char* kBoxBounds = "01001 000000000 011001000 000000000 001100100";
// The first record sets the position and fill 1: the move has width 0 as it goes to (0,0), and the
// index takes one bit. Edge widths are stored less 2, so 0111 means 9 bits for 200 and 0110 means
// 8 bits for 100. Six zero bits end the shape.
const char* kBoxEdges =
    "000101 00000 1"
    "11 0111 0 0 011001000"
    "11 0110 0 1 01100100"
    "11 0111 0 0 100111000"
    "11 0110 0 1 10011100"
    "000000";
}  // namespace

std::vector<TTagVector> ShapeTagVectors() {
    std::vector<TTagVector> v;
    // The seven body bytes are the id in two, then one each for the empty bounds, the fill count,
    // the line count, the index widths and the end record.
    v.push_back({"EmptyShape2",
                 [] {
                     auto s = std::make_unique<TSWFDefineShape2>();
                     s->ShapeId = 1;
                     return std::unique_ptr<TSWFObject>(std::move(s));
                 },
                 Hex("87 05 01 00 00 00 00 00 00")});
    // The low byte of the colour value is red, so 0xFF0000FF is written FF 00 00. This tag stores
    // no alpha. The 10 after it holds two widths: one bit for fill indexes, none for lines.
    v.push_back(
        {"OpaqueBoxShape2", [] { return std::unique_ptr<TSWFObject>(RedBox<TSWFDefineShape2>(0xFF0000FF)); },
         WithHeader(22,
                    Concat({Hex("01 00"), BitBytes(kBoxBounds), Hex("01 00 FF 00 00 00 10"), BitBytes(kBoxEdges)}))});
    // The same box in a tag whose colours carry alpha: the top byte 80 follows the three colour
    // bytes.
    v.push_back(
        {"HalfAlphaBoxShape3", [] { return std::unique_ptr<TSWFObject>(RedBox<TSWFDefineShape3>(0x800000FF)); },
         WithHeader(
             32, Concat({Hex("01 00"), BitBytes(kBoxBounds), Hex("01 00 FF 00 00 80 00 10"), BitBytes(kBoxEdges)}))});
    v.push_back({"GradientAndLineShape3",
                 [] {
                     auto s = std::make_unique<TSWFDefineShape3>();
                     s->ShapeId = 2;
                     auto g = std::make_unique<TSWFGradientFill>();
                     g->SWFFillType = 0x12;
                     g->Count = 2;
                     // The first ratio keeps its starting value 0, so the two colours stand at the
                     // ends of the range.
                     g->Ratio[1] = 255;
                     g->GradientColor(0).SetRGBA(0xFF112233);
                     g->GradientColor(1).SetRGBA(0x80445566);
                     s->FillStyles().push_back(std::move(g));
                     auto l = std::make_unique<TSWFLineStyle>();
                     l->Width = 20;
                     l->Color.SetRGBA(0xFF0000FF);
                     s->LineStyles().push_back(std::move(l));
                     auto sc = std::make_unique<TSWFStyleChangeRecord>();
                     // The record uses just the line, yet the widths byte is 11: it follows from
                     // the styles the shape holds, not from those a record uses.
                     sc->SetLineId(1);
                     s->Records().push_back(std::move(sc));
                     s->Records().push_back(std::make_unique<TSWFCurvedEdgeRecord>(1, 0, 0, 1));
                     return std::unique_ptr<TSWFObject>(std::move(s));
                 },
                 WithHeader(32,
                            Concat({Hex("02 00 00 01 12 00 02 00 33 22 11 FF FF 66 55 44 80 01 14 00 FF 00 00 FF 11"),
                                    BitBytes("001000 1"
                                             "10 0000 01 00 00 01"
                                             "000000")}))});
    v.push_back({"Shape4ScalingFlags",
                 [] {
                     auto s = std::make_unique<TSWFDefineShape4>();
                     s->ShapeId = 3;
                     auto a = std::make_unique<TSWFLineStyle2>();
                     a->Width = 1;
                     auto b = std::make_unique<TSWFLineStyle2>();
                     b->Width = 1;
                     // One line scales and the other does not, so the tag's flag byte comes out as
                     // 03 with both bits set. In the second line the flag itself is the 04.
                     b->NoHScaleFlag = true;
                     s->LineStyles().push_back(std::move(a));
                     s->LineStyles().push_back(std::move(b));
                     return std::unique_ptr<TSWFObject>(std::move(s));
                 },
                 WithHeader(83, Hex("03 00 00 00 03 00 02 01 00 00 00 00 00 00 FF 01 00 04 00 00 00 00 FF 02 00"))});
    return v;
}

TEST(ShapeRecords, EdgeAndStyleRecordBits) {
    // Straight edges along an axis write a single value, others write both. Widths are stored less
    // 2 and can't go below 2 bits: (3,-3) takes 3 bits, stored as 0001, and -65535 takes 17,
    // stored as 1111, the largest the field holds. A straight edge of length zero is still
    // written, as a vertical one, but a curve of all zeros writes nothing.
    struct {
        const char* name;
        std::function<std::unique_ptr<TSWFShapeRecord>()> make;
        const char* bits;
    } cases[] = {
        {"vertical (0,5)", [] { return std::make_unique<TSWFStraightEdgeRecord>(0, 5); }, "11 0010 0 1 0101"},
        {"horizontal (7,0)", [] { return std::make_unique<TSWFStraightEdgeRecord>(7, 0); }, "11 0010 0 0 0111"},
        {"general (3,-3)", [] { return std::make_unique<TSWFStraightEdgeRecord>(3, -3); }, "11 0001 1 011 101"},
        {"zero length", [] { return std::make_unique<TSWFStraightEdgeRecord>(0, 0); }, "11 0000 0 1 00"},
        {"long (-65535,0)", [] { return std::make_unique<TSWFStraightEdgeRecord>(-65535, 0); },
         "11 1111 0 0 10000000000000001"},
        {"zero curve", [] { return std::make_unique<TSWFCurvedEdgeRecord>(0, 0, 0, 0); }, ""},
        {"curve (1,0,0,0)", [] { return std::make_unique<TSWFCurvedEdgeRecord>(1, 0, 0, 0); }, "10 0000 01 00 00 00"},
        {"style change without flags", [] { return std::make_unique<TSWFStyleChangeRecord>(); }, "000001 00000"},
        {"move only",
         [] {
             auto r = std::make_unique<TSWFStyleChangeRecord>();
             r->SetMoveTo(-3, 2);
             r->SetLineId(0);
             // With the flag down again the line index is left out of the bits, so the record
             // shows the move alone.
             r->StateLineStyle = false;
             return r;
         },
         "000001 00011 101 010"},
    };
    for (auto& c : cases) {
        auto r = c.make();
        EXPECT_EQ(ToHex(RecordBytes(*r)), ToHex(BitBytes(c.bits))) << c.name;
    }
}

TEST(ShapeRecords, StyleCountsAndBitCounts) {
    // Counts up to 254 take one byte. From 255 on, FF announces two more bytes, low byte first:
    // 300 is 0x012C, so FF 2C 01.
    for (auto [n, want] : {std::pair<size_t, const char*>{254, "FE"}, {255, "FF FF 00"}, {300, "FF 2C 01"}}) {
        TMemoryStream ms;
        TBitsEngine be(&ms);
        WriteStyleCount(be, n);
        EXPECT_EQ(ToHex(ms.Bytes()), want);
    }
    // The width must hold the highest index, which equals the number of styles: 3 fits in two
    // bits, 4 needs three.
    for (auto [styles, bits] : {std::pair{0u, 0u}, {1u, 1u}, {2u, 2u}, {3u, 2u}, {4u, 3u}, {255u, 8u}})
        EXPECT_EQ(UnsignedBitCount(styles), bits);
}

TEST(ShapeRecords, ShapeTagPreparesItsRecords) {
    // No fill styles: fill flags dropped; an inner end record dropped; end appended.
    TSWFDefineShape2 s;
    auto sc = std::make_unique<TSWFStyleChangeRecord>();
    sc->SetFill1Id(1);
    s.Records().push_back(std::move(sc));
    s.Records().push_back(std::make_unique<TSWFEndShapeRecord>());
    s.Records().push_back(std::make_unique<TSWFStraightEdgeRecord>(0, 5));
    // The first two bytes are the tag header and are skipped. The six zeros after them are the id,
    // the bounds, both style counts and the index widths.
    TBytes body = Written(s);
    EXPECT_EQ(ToHex(TBytes(body.begin() + 2, body.end())),
              ToHex(Concat({Hex("00 00 00 00 00 00"),
                            BitBytes("000001 00000"
                                     "11 0010 0 1 0101"
                                     "000000")})));
    // Writing changes the tag's own records, not a copy, so the flag is found cleared afterwards.
    auto* first = dynamic_cast<TSWFStyleChangeRecord*>(s.Records()[0].get());
    EXPECT_FALSE(first->StateFillStyle1);
}

TEST(ShapeRecords, NewStylesChangeTheBitCountsOfLaterRecords) {
    TSWFDefineShape3 s;
    auto sc = std::make_unique<TSWFStyleChangeRecord>();
    // The shape itself has no fills; the three arrive with this record and count for the records
    // after it.
    for (int i = 0; i < 3; ++i) sc->NewFillStyles().push_back(std::make_unique<TSWFColorFill>());
    sc->SetFill0Id(3);
    s.Records().push_back(std::move(sc));
    auto next = std::make_unique<TSWFStyleChangeRecord>();
    next->SetFill0Id(2);
    s.Records().push_back(std::move(next));
    TBytes bytes = Written(s);
    // Shape with one style array of 3 new fills: the second record writes its index in 2 bits.
    TMemoryStream ms(bytes);
    TBitsEngine be(&ms);
    // Skips the tag header, since ReadFromStream starts at the tag body.
    ms.SetPosition(2);
    TSWFDefineShape3 back;
    back.ReadFromStream(be);
    // Two records were added; the third is the end record put in by writing.
    ASSERT_EQ(back.Records().size(), 3u);
    auto* r = dynamic_cast<TSWFStyleChangeRecord*>(back.Records()[1].get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Fill0Id, 2);
    auto* r0 = dynamic_cast<TSWFStyleChangeRecord*>(back.Records()[0].get());
    EXPECT_EQ(r0->NewFillStyles().size(), 3u);
    EXPECT_EQ(r0->Fill0Id, 0);  // read with the old count 0 of the shape's own array
}

TEST(ShapeRecords, FocalPointUses255Scale) {
    TSWFFocalGradientFill f;
    // The ratio -1..1 maps to -255..255. Values outside are held to the limits both when set and
    // when read, so a stored 300 reads as 1.0.
    f.SetFocalPointRatio(1.0);
    EXPECT_EQ(f.FocalPoint, 255);
    f.SetFocalPointRatio(-2.0);
    EXPECT_EQ(f.FocalPoint, -255);
    f.FocalPoint = 300;
    EXPECT_EQ(f.FocalPointRatio(), 1.0);
}

TEST(ShapeRecords, LineStyle2FillAndMiter) {
    TSWFLineStyle2 l;
    l.Width = 40;
    l.JoinStyle = 2;
    l.MiterLimitFactor = 3.0;
    // No fill is made for this type, and the caller must be ready for null.
    EXPECT_EQ(l.Fill(0x20), nullptr);
    auto* f = dynamic_cast<TSWFColorFill*>(l.Fill(0x00));
    ASSERT_TRUE(f);
    EXPECT_EQ(l.Fill(0x00), f);  // kept when the type is the same
    f->Color.SetRGBA(0x80010203);
    l.HasFillFlag = true;
    // 28 00 is the width 40. The flag byte 28 joins join style 2, in the bits worth 0x10 and 0x20,
    // with the fill flag 0x08. The miter limit 3.0 follows as 8.8 fixed point, 00 03, and is there
    // because of the join style. The fill, type 00 and four colour bytes, takes the place of the
    // line's own colour.
    EXPECT_EQ(ToHex(RecordBytes(l)), "28 00 28 00 00 03 00 03 02 01 80");
}
