/*
 * Checks the exact bytes of tag headers and the value rules of the small records that tags are
 * built from. The header tests write a tag or a raw body to memory and look at the size and the
 * first bytes. The record tests work on objects alone: they call setters in an order that would
 * break a rule, then read the fields or the plain record back.
 */
#include <gtest/gtest.h>

#include "SWFTestUtil.h"
#include "swf/ControlTags.h"
#include "swf/SpriteTags.h"

namespace {

TEST(TagHeader, LongHeaderForcedForCodes19_20_36_60) {
    for (uint16_t code : {19, 20, 36, 60}) {
        TSWFByteCodeTag t;
        t.TagIDFrom = code;
        // Ten bytes would fit a short header, so a total of 16 proves the long form: a two-byte
        // word and a four-byte length.
        uint8_t b[10] = {};
        t.AppendData(b, 10);
        TBytes w = Written(t);
        ASSERT_EQ(w.size(), 6u + 10) << code;
        // The low six bits hold 0x3F, the mark of a long header, and the code sits above them.
        // Code 19 gives 0x04FF, stored as FF 04.
        EXPECT_EQ(w[0] | (w[1] << 8), (code << 6) | 0x3F) << code;
        EXPECT_EQ(w[2], 10);
        EXPECT_EQ(t.TagID, TSWFByteCodeTag::kOwnCode);
    }
}

TEST(TagHeader, RawWriterForcesOnly20_36_60) {
    auto raw = [](uint16_t code, size_t n) {
        TMemoryStream body(TBytes(n, 7)), out;
        // A length of 0 copies the whole body here; the next test passes a length of its own.
        WriteRawTag(out, code, body, 0);
        return out.Bytes();
    };
    EXPECT_EQ(raw(19, 4).size(), 2u + 4);  // SoundStreamBlock short through the raw writer
    EXPECT_EQ(raw(20, 4).size(), 6u + 4);
    EXPECT_EQ(raw(39, 62).size(), 2u + 62);  // sprite of 62 body bytes: short
    // 63 is 0x3F, which is taken as the long mark, so 62 is the largest length a short header can
    // hold.
    EXPECT_EQ(raw(39, 63).size(), 6u + 63);
    TBytes s = raw(39, 62);
    EXPECT_EQ(s[0] | (s[1] << 8), (39 << 6) | 62);
}

TEST(TagHeader, RawWriterCopiesGivenLengthFromCurrentPosition) {
    TMemoryStream body(Hex("01 02 03 04")), out;
    body.SetPosition(1);
    WriteRawTag(out, 3, body, 2);
    EXPECT_EQ(ToHex(out.Bytes()), "C2 00 02 03");
}

TEST(Records, RectKeepsEachAxisNormalised) {
    TSWFRect r(0, 100, 0, 50);
    // The new maximum lies below the old minimum 0, so the two ends change places instead of
    // leaving a negative width.
    r.SetXMax(-10);
    EXPECT_EQ(r.Rec(), (TSWFRectRec{-10, 0, 0, 50}));
    r.SetYMin(80);
    EXPECT_EQ(r.Rec(), (TSWFRectRec{-10, 0, 50, 80}));
    r.SetRect(TRect{5, 6, 1, 2});
    EXPECT_EQ(r.Rec(), (TSWFRectRec{1, 5, 2, 6}));
}

TEST(Records, ColorTransformClampsAndFlags) {
    TSWFColorTransform c;
    // Add terms are held to -255..255 and multipliers to 0..256, where 256 stands for a factor of
    // one.
    c.SetRedAddTerm(300);
    EXPECT_EQ(c.RedAdd(), 255);
    c.SetGreenAddTerm(-300);
    EXPECT_EQ(c.GreenAdd(), -255);
    EXPECT_TRUE(c.HasAdd);
    EXPECT_FALSE(c.HasMult);
    EXPECT_FALSE(c.HasAlpha);
    c.SetRedMultTerm(-5);
    EXPECT_EQ(c.RedMult(), 0);
    c.SetBlueMultTerm(300);
    EXPECT_EQ(c.BlueMult(), 256);
    EXPECT_TRUE(c.HasMult);
    TSWFColorTransform a;
    a.SetAlphaMultTerm(128);
    EXPECT_TRUE(a.HasAlpha);
    TSWFColorTransformRec r = a.Rec();
    EXPECT_EQ(r.RedMult, 0);  // never set: written 0, not 256
    EXPECT_EQ(r.AlphaMult, 128);
    TSWFColorTransform copy;
    copy.Assign(c);
    EXPECT_EQ(copy.Rec(), c.Rec());
}

TEST(Records, MatrixRotateComposesAfterScale) {
    TSWFMatrix m;
    m.SetRotate(90);
    EXPECT_EQ(m.ScaleX, 0);
    EXPECT_EQ(m.ScaleY, 0);
    EXPECT_EQ(m.RotateSkew1, 65536);
    EXPECT_EQ(m.RotateSkew0, -65536);
    TSWFMatrix s;
    // Values are 16.16 fixed point, so 65536 is 1.0. A quarter turn moves the scales 2 and 3 into
    // the skew fields and leaves nothing on the diagonal.
    s.SetScale(2, 3);
    s.SetRotate(90);
    EXPECT_EQ(s.RotateSkew1, 3 * 65536);
    EXPECT_EQ(s.RotateSkew0, -2 * 65536);
    TSWFMatrix k;
    k.SetSkew(0.5, -0.25);
    EXPECT_EQ(k.RotateSkew1, 32768);
    EXPECT_EQ(k.RotateSkew0, -16384);
    EXPECT_TRUE(k.HasRotate);
    EXPECT_FALSE(k.HasScale);
    TSWFMatrix t;
    // 1.00001 * 65536 is about 65536.66 and -0.99999 * 65536 about -65535.34; both lose their
    // fraction.
    t.SetScale(1.00001, -0.99999);
    EXPECT_EQ(t.ScaleX, 65536);  // truncated toward zero
    EXPECT_EQ(t.ScaleY, -65535);
}

TEST(Records, RGBAAlphaFlag) {
    TSWFRGBA c;
    // The alpha is the top byte. 0xFF leaves the flag down, while 0x80 raises it.
    c.SetRGBA(0xFF102030);
    EXPECT_FALSE(c.HasAlpha());
    c.SetRGBA(0x80102030);
    EXPECT_TRUE(c.HasAlpha());
    EXPECT_EQ(c.RGBA(), 0x80102030u);
    c.SetRGB(0x00ABCDEF);  // alpha back to 255, the flag stays
    EXPECT_EQ(c.A(), 255);
    EXPECT_TRUE(c.HasAlpha());
    c.SetHasAlpha(false);
    EXPECT_EQ(c.A(), 255);
    TSWFRGB plain;
    plain.SetRGB(0x123456);
    TSWFRGBA from;
    from.Assign(plain);
    EXPECT_EQ(from.RGBA(), 0xFF123456u);
}

}  // namespace
