#include <gtest/gtest.h>

#include "imaging/core/TextPainter.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;

struct TInk {
    TRect Box{1 << 20, 1 << 20, -1, -1};  // bounds of the changed pixels, right and bottom exclusive
    int Count = 0, Partial = 0;
};

// Pixels that differ from the background; partial ones are neither background nor the ink.
TInk InkOf(const TDibBitmap& b, uint32_t back, uint32_t ink) {
    TInk r;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            uint32_t c = b.PixelColor(x, y);
            if (c == back) continue;
            ++r.Count;
            if (c != ink) ++r.Partial;
            r.Box = {std::min(r.Box.Left, x), std::min(r.Box.Top, y), std::max(r.Box.Right, x + 1),
                     std::max(r.Box.Bottom, y + 1)};
        }
    return r;
}

bool Inside(const TRect& in, const TRect& out) {
    return in.Left >= out.Left && in.Top >= out.Top && in.Right <= out.Right && in.Bottom <= out.Bottom;
}
}  // namespace

TEST(TextPainter, MeasuresByAdvances) {
    TTextPainter f("DejaVu Sans", 20);
    ASSERT_TRUE(f.IsOpen());
    EXPECT_EQ(f.TextWidth(""), 0);
    EXPECT_GT(f.TextWidth("8"), 5);
    EXPECT_EQ(f.TextWidth("888"), 3 * f.TextWidth("8"));
    EXPECT_GE(f.LineHeight(), 20);
    EXPECT_LT(f.LineHeight(), 30);
    EXPECT_EQ(f.LineHeight(), f.Ascent() + f.Descent());
    // a larger size measures larger
    TTextPainter g("DejaVu Sans", 40);
    EXPECT_GT(g.TextWidth("8"), f.TextWidth("8"));
}

TEST(TextPainter, FaceNamesResolve) {
    // a stored Japanese face name and an unknown name both find an installed face
    for (const char* name : {"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", "No Such Face", ""}) {
        TTextPainter f(name, 12);
        EXPECT_TRUE(f.IsOpen()) << name;
        EXPECT_FALSE(f.FontFile().empty());
    }
}

TEST(TextPainter, AlignsInsideItsRectangle) {
    TTextPainter f("DejaVu Sans", 18);
    ASSERT_TRUE(f.IsOpen());
    const TRect r{20, 10, 180, 50};
    struct Case {
        THorzTextAlign Align;
    } cases[] = {{THorzTextAlign::Left}, {THorzTextAlign::Center}, {THorzTextAlign::Right}};
    for (const auto& c : cases) {
        TDibBitmap b(200, 60, 24);
        TRect line = f.DrawInRect(b, r, "1234", 0x000000, c.Align);
        TInk ink = InkOf(b, kWhite, 0x000000);
        ASSERT_GT(ink.Count, 40);
        EXPECT_GT(ink.Partial, 0) << "antialiased edges";
        EXPECT_TRUE(Inside(ink.Box, r));
        EXPECT_TRUE(Inside(ink.Box, line));
        EXPECT_EQ(line.Width(), f.TextWidth("1234"));
        // vertically centred: the line box sits in the middle of r
        EXPECT_LE(std::abs((line.Top - r.Top) - (r.Bottom - line.Bottom)), 1);
        int mid = (ink.Box.Left + ink.Box.Right) / 2;
        if (c.Align == THorzTextAlign::Left) {
            EXPECT_LT(ink.Box.Left, r.Left + 4);
        } else if (c.Align == THorzTextAlign::Right) {
            EXPECT_GT(ink.Box.Right, r.Right - 4);
        } else {
            EXPECT_NEAR(mid, (r.Left + r.Right) / 2, 3);
        }
    }
}

TEST(TextPainter, ClipsToTheRectangleAndTheBitmap) {
    TTextPainter f("DejaVu Sans", 30);
    ASSERT_TRUE(f.IsOpen());
    TDibBitmap b(100, 40, 24);
    const TRect r{30, 5, 60, 35};  // far narrower than the text
    f.DrawInRect(b, r, "88888888", 0x000000, THorzTextAlign::Right);
    TInk ink = InkOf(b, kWhite, 0x000000);
    EXPECT_GT(ink.Count, 0);
    EXPECT_TRUE(Inside(ink.Box, r));
    // text running off the bitmap on every side is cut, never written outside
    TDibBitmap small(10, 10, 24);
    f.DrawAt(small, -15, -12, "WWWW", 0x000000, TRect{-100, -100, 100, 100});
    f.DrawAt(small, 5, 5, "WWWW", 0x000000, TRect{-100, -100, 100, 100});
    EXPECT_GT(InkOf(small, kWhite, 0).Count, 0);
}

TEST(TextPainter, ShadowFallsOnePixelToTheLowerRight) {
    TTextPainter f("DejaVu Sans", 24);
    ASSERT_TRUE(f.IsOpen());
    const TRect r{0, 0, 120, 40};
    TDibBitmap plain(130, 50, 24), shadowed(130, 50, 24);
    f.DrawInRect(plain, r, "7", 0x0000FF, THorzTextAlign::Left);
    f.DrawShadowInRect(shadowed, r, "7", 0x0000FF, 0x000000, THorzTextAlign::Left);
    TInk a = InkOf(plain, kWhite, 0x0000FF);
    TInk s = InkOf(shadowed, kWhite, 0x0000FF);
    EXPECT_EQ(s.Box.Left, a.Box.Left);
    EXPECT_EQ(s.Box.Top, a.Box.Top);
    EXPECT_EQ(s.Box.Right, a.Box.Right + 1);
    EXPECT_EQ(s.Box.Bottom, a.Box.Bottom + 1);
    // the text lies over its shadow: its solid pixels keep the text colour
    int solid = 0, dark = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 130; ++x) {
            if (plain.PixelColor(x, y) == 0x0000FF) {
                ++solid;
                EXPECT_EQ(shadowed.PixelColor(x, y), 0x0000FFu);
            }
            if (shadowed.PixelColor(x, y) == 0x000000) ++dark;
        }
    EXPECT_GT(solid, 10);
    EXPECT_GT(dark, 0);
}

TEST(TextPainter, OtherDepthsAndBrokenText) {
    TTextPainter f("DejaVu Sans", 16);
    ASSERT_TRUE(f.IsOpen());
    for (int bits : {32, 8}) {
        TDibBitmap b(60, 30, bits);
        f.DrawInRect(b, TRect{0, 0, 60, 30}, "42", 0x000000, THorzTextAlign::Left);
        EXPECT_GT(InkOf(b, b.PixelColor(59, 0), 0).Count, 0) << bits;
    }
    // malformed UTF-8 draws the rest and never reads past the text
    TDibBitmap b(80, 30, 24);
    std::string bad = std::string("1\xC3") + "\xFF" + "2\xE3\x81";
    EXPECT_GT(f.TextWidth(bad), f.TextWidth("12"));
    f.DrawInRect(b, TRect{0, 0, 80, 30}, bad, 0x000000, THorzTextAlign::Left);
    EXPECT_GT(InkOf(b, kWhite, 0).Count, 0);
}

TEST(TextPainter, ThinBarsKeepTheirInkAtSmallSizes) {
    // a list caption's face hints its underscore down to no rows at these sizes
    for (const char* name : {"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", "DejaVu Sans"})
        for (int px : {11, 12, 16, 20}) {
            TTextPainter f(name, px);
            ASSERT_TRUE(f.IsOpen());
            TDibBitmap b(40, 40);  // white
            f.DrawAt(b, 4, 4, "a_b", 0, TRect{0, 0, 40, 40});
            TDibBitmap plain(40, 40);
            f.DrawAt(plain, 4, 4, "ab", 0, TRect{0, 0, 40, 40});
            EXPECT_GT(InkOf(b, kWhite, 0).Count, InkOf(plain, kWhite, 0).Count) << name << " " << px;
            EXPECT_LE(InkOf(b, kWhite, 0).Box.Bottom, 4 + f.LineHeight()) << name << " " << px;
        }
}
