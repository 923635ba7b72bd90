/*
 * Checks the bit-level reader and writer against exact bytes, then the number and colour helpers
 * that go with it. One table of records drives two parameterised tests, one for each direction, so
 * a new row is checked both ways. The remaining tests write through a small helper that flushes
 * the last partial byte, or read from literal bytes. Bits fill each byte from the top, while whole
 * words are stored little-endian.
 */
#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "SWFTestUtil.h"

namespace {

using TRecord = std::variant<TSWFRectRec, TSWFMatrixRec, TSWFColorTransformRec>;

// Name becomes part of the test name, so it must be unique and purely alphanumeric.
struct TRecordVector {
    const char* Name;
    TRecord Rec;
    TBytes Bytes;
};

TSWFColorTransformRec AlphaMultOnly() {
    TSWFColorTransformRec c;
    c.HasMult = c.HasAlpha = true;
    // 128 is one half in 8.8 fixed point. It needs 9 signed bits, and all four multipliers share
    // that width: 6 + 4 * 9 = 42 bits, padded to 6 bytes.
    c.AlphaMult = 128;
    return c;
}

TSWFColorTransformRec AddAndMult() {
    TSWFColorTransformRec c;
    c.HasAdd = c.HasMult = true;
    // The largest value sets one width for all six terms: 256 takes 9 bits plus a sign, so 10. In
    // that width -255 is 1100000001. The add flag is written first, yet the multipliers precede
    // the add terms.
    c.RedMult = 256;
    c.GreenMult = 128;
    c.BlueMult = 0;
    c.RedAdd = -255;
    c.GreenAdd = 1;
    c.BlueAdd = 0;
    return c;
}

// One record and its exact bytes; walked by the write and the read test.
const std::vector<TRecordVector>& RecordVectors() {
    // Rectangles hold a 5-bit width and then left, right, top and bottom. 11000 needs 15 signed
    // bits, so RectSmall starts with 01111 and takes 65 bits, or 9 bytes. Scale and rotation are
    // 16.16 fixed point, where 65536 is 1.0 and needs 18 bits. A width of 0 means that the values
    // are all zero and take no bits.
    static const std::vector<TRecordVector> v = {
        {"RectSmall", TSWFRectRec{0, 11000, 0, 8000}, Hex("78 00 05 5F 00 00 0F A0 00")},
        {"RectZero", TSWFRectRec{}, Hex("00")},
        {"RectStage", TSWFRectRec{0, 26800, 0, 12800}, Hex("80 00 03 45 80 00 01 90 00")},
        {"RectNegative", TSWFRectRec{-1, 1, -2, 2}, BitBytes("00011 111 001 110 010")},
        {"MatrixIdentity", TSWFMatrixRec{}, Hex("00")},
        {"MatrixTranslate", TSWFMatrixRec{false, false, 0, 0, 0, 0, 20, -20}, Hex("0C A5 80")},
        {"MatrixScale", TSWFMatrixRec{true, false, 65536, 32768, 0, 0, 0, 0},
         BitBytes("1 10010 010000000000000000 001000000000000000 0 00000")},
        {"MatrixRotate90", TSWFMatrixRec{true, true, 0, 0, -65536, 65536, 0, 0},
         BitBytes("1 00000 1 10010 110000000000000000 010000000000000000 00000")},
        {"CxformAlphaMult", AlphaMultOnly(), Hex("64 00 00 00 20 00")},
        {"CxformNone", TSWFColorTransformRec{}, Hex("00")},
        {"CxformAddMult", AddAndMult(),
         BitBytes("1 1 1010 0100000000 0010000000 0000000000 1100000001 0000000001 0000000000")},
    };
    return v;
}

// GoogleTest finds this by argument lookup, so it must stay in the namespace of the struct.
// Failures then show the name instead of a dump.
void PrintTo(const TRecordVector& V, std::ostream* Os) { *Os << V.Name; }

class RecordVectorTest : public testing::TestWithParam<TRecordVector> {};

TEST_P(RecordVectorTest, WritesExactBytes) {
    TMemoryStream ms;
    TBitsEngine be(&ms);
    std::visit(
        [&](auto& r) {
            using T = std::decay_t<decltype(r)>;
            // The parameter is const, so the type is decayed before it is compared. No flush
            // follows, since each record writer has to pad its own last byte.
            if constexpr (std::is_same_v<T, TSWFRectRec>) be.WriteRect(r);
            else if constexpr (std::is_same_v<T, TSWFMatrixRec>) be.WriteMatrix(r);
            else be.WriteColorTransform(r);
        },
        GetParam().Rec);
    EXPECT_EQ(ToHex(ms.Bytes()), ToHex(GetParam().Bytes));
}

TEST_P(RecordVectorTest, ReadsBackTheRecord) {
    TMemoryStream ms(GetParam().Bytes);
    TBitsEngine be(&ms);
    std::visit(
        [&](auto& r) {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, TSWFRectRec>) EXPECT_EQ(be.ReadRect(), r);
            else if constexpr (std::is_same_v<T, TSWFMatrixRec>) EXPECT_EQ(be.ReadMatrix(), r);
            else EXPECT_EQ(be.ReadColorTransform(r.HasAlpha), r);
        },
        GetParam().Rec);
    // Nothing may be left over: the reader must take in the padded last byte too.
    EXPECT_EQ(ms.Remaining(), 0);
}

INSTANTIATE_TEST_SUITE_P(Records, RecordVectorTest, testing::ValuesIn(RecordVectors()),
                         [](const auto& info) { return std::string(info.param.Name); });

TBytes WriteWith(const std::function<void(TBitsEngine&)>& F) {
    TMemoryStream ms;
    TBitsEngine be(&ms);
    F(be);
    // Bits short of a full byte stay pending in the engine, so without this flush they would be
    // missing from the result.
    be.FlushLastByte();
    return ms.Bytes();
}

TEST(BitsEngine, PacksBitsMostSignificantFirst) {
    EXPECT_EQ(WriteWith([](TBitsEngine& be) {
                  // The fields 1, 00 and 00101 join to 10000101, which is 0x85.
                  be.WriteBits(1, 1);
                  be.WriteBits(0, 2);
                  be.WriteBits(5, 5);
              }),
              Hex("85"));
    // A field straddling bytes, and a 32-bit field after pending bits.
    EXPECT_EQ(WriteWith([](TBitsEngine& be) {
                  be.WriteBits(0b101, 3);
                  be.WriteBits(0xFFFFFFFF, 32);
              }),
              BitBytes("101 11111111111111111111111111111111"));
}

TEST(BitsEngine, MultiByteWritesPadButByteWritesStraddle) {
    EXPECT_EQ(WriteWith([](TBitsEngine& be) {
                  // The three bits are padded to E0 before the word goes out as 34 12. A single
                  // byte is not aligned: it follows the pending bit directly and gives FF 80.
                  be.WriteBits(0b111, 3);
                  be.WriteWord(0x1234);
              }),
              Hex("E0 34 12"));
    EXPECT_EQ(WriteWith([](TBitsEngine& be) {
                  be.WriteBits(0b1, 1);
                  be.WriteByte(0xFF);
              }),
              BitBytes("1 11111111"));
    EXPECT_EQ(WriteWith([](TBitsEngine& be) { be.WriteDWord(0x01020304); }), Hex("04 03 02 01"));
}

TEST(BitsEngine, FixedPointConversions) {
    EXPECT_EQ(FloatToWordFixed(12), 0x0C00);
    // 29.97 * 256 is 7672.32, which rounds to 7672, or 0x1DF8.
    EXPECT_EQ(FloatToWordFixed(29.97), 0x1DF8);
    EXPECT_EQ(FloatToWordFixed(12.5), 0x0C80);
    EXPECT_EQ(FloatToWordFixed(0.001953125), 0x0000);  // half of 1/256 rounds to even
    EXPECT_EQ(FloatToFixed(1.0), 0x00010000);
    EXPECT_EQ(FloatToFixed(-0.5), -32768);
    // The scaled value is -0.75; rounding would give -1.
    EXPECT_EQ(FloatToFixed(-1.0 / 131072 * 1.5), 0);  // truncated toward zero
    EXPECT_DOUBLE_EQ(WordFixedToFloat(0x0C80), 12.5);
}

TEST(BitsEngine, BitCounts) {
    EXPECT_EQ(BitsFor(0), 0u);
    EXPECT_EQ(BitsFor(1), 1u);
    EXPECT_EQ(BitsFor(255), 8u);
    EXPECT_EQ(BitsFor(256), 9u);
    EXPECT_EQ(BitsFor(0x80000000u), 32u);
    EXPECT_EQ(SignedBitsFor(0, 1), 0u);
    // The width is that of the magnitude, 3 bits for 4, plus a sign bit, although -4 alone would
    // fit in 3.
    EXPECT_EQ(SignedBitsFor(-4, 1), 4u);  // over-allocates for -2^n
    // Bit positions count from 1, not 0.
    EXPECT_TRUE(CheckBit(0x0001, 1));
    EXPECT_FALSE(CheckBit(0x0001, 2));
}

TEST(BitsEngine, EncodedU32RoundTrip) {
    struct Case {
        uint32_t V;
        TBytes B;
    };
    // Each byte carries 7 bits, lowest group first, and its top bit says that more follow. 128
    // leaves a zero group and then 1, hence 80 01; 32 set bits need five bytes, the last holding
    // just 4 bits.
    for (const Case& c : {Case{0, Hex("00")}, Case{127, Hex("7F")}, Case{128, Hex("80 01")},
                          Case{16384, Hex("80 80 01")}, Case{0xFFFFFFFF, Hex("FF FF FF FF 0F")}}) {
        EXPECT_EQ(WriteWith([&](TBitsEngine& be) { be.WriteEncodedU32(c.V); }), c.B) << c.V;
        TMemoryStream ms(c.B);
        TBitsEngine be(&ms);
        EXPECT_EQ(be.ReadEncodedU32(), c.V);
    }
}

TEST(BitsEngine, StringsAndBytes) {
    EXPECT_EQ(WriteWith([](TBitsEngine& be) { be.WriteString("", true); }), Hex("00"));
    EXPECT_EQ(WriteWith([](TBitsEngine& be) { be.WriteString("\xC3\xA9", true, true); }), Hex("C3 A9 00"));
    const uint8_t zeroEnd[] = {1, 0};
    // The closing zero is added only when the data does not already end in one, so both lengths
    // give 01 00. Empty data still gets its zero.
    EXPECT_EQ(WriteWith([&](TBitsEngine& be) { be.WriteBytes(zeroEnd, 2, true); }), Hex("01 00"));
    EXPECT_EQ(WriteWith([&](TBitsEngine& be) { be.WriteBytes(zeroEnd, 1, true); }), Hex("01 00"));
    EXPECT_EQ(WriteWith([&](TBitsEngine& be) { be.WriteBytes(nullptr, 0, true); }), Hex("00"));
    EXPECT_EQ(WriteWith([](TBitsEngine& be) { be.WriteLengthString("ab"); }), Hex("02 'ab'"));
}

TEST(BitsEngine, ReadersAndSignExtension) {
    TMemoryStream ms(Hex("F0 'abc' 00 12 34 00 00 F0 3F 00 00 00 00"));
    TBitsEngine be(&ms);
    // The four set bits of F0 are sign-extended to -1. The next four end the byte, so the string
    // starts on a byte boundary.
    EXPECT_EQ(be.GetSBits(4), -1);
    EXPECT_EQ(be.GetBits(4), 0u);
    EXPECT_EQ(be.ReadString(), "abc");
    EXPECT_EQ(be.ReadWordBE(), 0x1234);
    EXPECT_EQ(be.ReadWord(), 0);
    EXPECT_EQ(be.ReadWord(), 0x3FF0);
    // Four bytes are left where a double needs eight.
    EXPECT_THROW(be.ReadDouble(), ESWFError);
}

TEST(BitsEngine, TruncatedDataThrows) {
    // 0x78 announces 15-bit fields, so 65 bits are needed and only 16 are there. The string below
    // fails because its closing zero is missing.
    TMemoryStream ms(Hex("78 00"));
    TBitsEngine be(&ms);
    EXPECT_THROW(be.ReadRect(), ESWFError);
    TMemoryStream s2(Hex("'ab'"));
    TBitsEngine be2(&s2);
    EXPECT_THROW(be2.ReadString(), ESWFError);
}

TEST(BitsEngine, ColourPacking) {
    // Red sits in the lowest byte and alpha in the highest, so the colour bits pass through and
    // 128 lands on top as 0x80.
    EXPECT_EQ(ColorToSWFRGBA(0x0000FF, 128), 0x800000FFu);
    EXPECT_EQ(MakeSWFRGBA(1, 2, 3, 4), 0x04030201u);
    EXPECT_EQ(ReplaceSWFAlpha(0x11223344, 0x99), 0x99223344u);
    EXPECT_EQ(MakeSWFRGB(1, 2, 3), (TSWFRGBRec{1, 2, 3}));
    // clWindow (system colour 5) resolves to white, clWindowText (8) to black.
    EXPECT_EQ(ColorToSWFRGB(0x80000005), (TSWFRGBRec{255, 255, 255}));
    EXPECT_EQ(ColorToSWFRGBA(0x80000008, 255), 0xFF000000u);
    // The swapped edges are put in order and scaled by 20, so 10 and 5 become 200 and 100. The
    // record lists left, right, top, bottom, unlike TRect.
    TSWFRectRec r = NormalizeSWFRect(TRect{10, 5, 0, 0}, true);
    EXPECT_EQ(r, (TSWFRectRec{0, 200, 0, 100}));
}

}  // namespace
