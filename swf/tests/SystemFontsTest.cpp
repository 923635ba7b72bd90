/*
 * Checks font lookup, metrics, glyph outlines and text conversion against real installed fonts.
 * Most tests build a description with MakeFontDescription, open a TSystemFont from it and inspect
 * what it returns; the rest call the rounding, curve and UTF-8 helpers directly. The results
 * depend on the machine having the IPA, DejaVu and Noto CJK faces named here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "swf/SystemFonts.h"

// The inputs are 16.16 fixed point: 0x00018000 is 1.5 and 0x00028000 is 2.5, both giving 2, while
// 0xFFFF8000 is -0.5 and gives 0. The last two, 1.25 and 1.75, are not ties and go to the nearest
// integer.
TEST(SystemFonts, FixedToIntRoundsHalfToEven) {
    struct {
        int32_t fixed;
        int want;
    } cases[] = {{0x00018000, 2},           {0x00028000, 2}, {0x00020000, 2}, {int32_t(0xFFFF8000), 0},
                 {int32_t(0xFFFE8000), -2}, {0x00014000, 1}, {0x0001C000, 2}};
    for (auto& c : cases) EXPECT_EQ(FixedToInt(c.fixed), c.want) << std::hex << c.fixed;
}

TEST(SystemFonts, StoredFaceNamesReachInstalledFaces) {
    struct {
        const char* name;
        const char* family;
    } cases[] = {{"ＭＳ ゴシック", "IPAGothic"},      {"ＭＳ Ｐゴシック", "IPAPGothic"},
                 {"ＭＳ 明朝", "IPAMincho"},          {"Century Gothic", "DejaVu Sans"},
                 {"Rage Italic LET", "DejaVu Serif"}, {"Noto Sans CJK JP", "Noto Sans CJK JP"}};
    for (auto& c : cases) {
        TFontDescription d = MakeFontDescription(c.name, false, false, false, 0);
        EXPECT_EQ(TSystemFont(d).FamilyName(), c.family) << c.name << " -> " << d.FilePath;
        // The description must keep the name asked for, even when another family was opened in its
        // place.
        EXPECT_EQ(d.FaceName, c.name);
    }
}

TEST(SystemFonts, DescriptionKeepsNameAndStyle) {
    TFontDescription d = MakeFontDescription("No Such Face Anywhere", true, true, true, 0);
    EXPECT_EQ(d.FaceName, "No Such Face Anywhere");
    EXPECT_EQ(d.Height, -1024);
    EXPECT_EQ(d.Weight, 700);
    EXPECT_TRUE(d.Italic);
    EXPECT_EQ(d.Quality, 3);
    EXPECT_FALSE(d.FilePath.empty());  // fontconfig always finds some face
}

TEST(SystemFonts, MetricsAtEm1024) {
    TSystemFont f(MakeFontDescription("DejaVu Sans", false, false, false, 0));
    ASSERT_TRUE(f.IsOpen());
    TFontMetrics m = f.ReadFontMetrics();
    EXPECT_GT(m.Ascent, 700);
    EXPECT_GT(m.Descent, 100);
    // The leading is the part of the line height beyond the 1024-unit em: ascent 950 and descent
    // 242 would give 168.
    EXPECT_EQ(m.Leading, m.Ascent + m.Descent - 1024);
    int w = 0, h = 0;
    f.TextExtent(U"ii", w, h);
    // Two equal letters must measure exactly two advances, so the extent and the single advance
    // have to round alike.
    EXPECT_EQ(w, 2 * f.Advance(U'i'));
    EXPECT_EQ(h, m.Ascent + m.Descent);
}

namespace {
int Count(const TGlyphOutline& g, TOutlineStep::TKind k) {
    int n = 0;
    for (auto& s : g.Steps) n += s.Kind == k;
    return n;
}
}  // namespace

TEST(SystemFonts, TwoContourGlyphGivesTwoClosedPaths) {
    TSystemFont f(MakeFontDescription("DejaVu Sans", false, false, false, 0));
    TGlyphOutline o = f.LoadGlyph(U'O');
    // The outer ring and the hole are separate contours, each opened by a Move and ended by a
    // Close.
    EXPECT_EQ(Count(o, TOutlineStep::Move), 2);
    EXPECT_EQ(Count(o, TOutlineStep::Close), 2);
    EXPECT_GT(Count(o, TOutlineStep::Curve), 4);
    EXPECT_GT(o.Advance, 500);
    TGlyphOutline space = f.LoadGlyph(U' ');
    // A blank glyph has nothing to draw but must still move the pen.
    EXPECT_TRUE(space.Steps.empty());
    EXPECT_GT(space.Advance, 0);
}

TEST(SystemFonts, CubicOutlineFontGivesGlyphs) {
    TSystemFont f(MakeFontDescription("Noto Sans CJK JP", false, false, false, 0));
    ASSERT_TRUE(f.IsOpen());
    for (char32_t c : {U'永', U'あ', U'A'}) {
        TGlyphOutline o = f.LoadGlyph(c);
        EXPECT_GT(Count(o, TOutlineStep::Curve) + Count(o, TOutlineStep::Line), 3) << uint32_t(c);
        EXPECT_GT(o.Advance, 0);
    }
}

TEST(SystemFonts, CharactersMissingInTheFaceComeFromAJapaneseFace) {
    TSystemFont f(MakeFontDescription("Century Gothic", false, false, false, 0));
    // Century Gothic resolves to DejaVu Sans above, so the kanji needs another face. Only a
    // non-empty outline is checked, not which face supplied it.
    EXPECT_FALSE(f.LoadGlyph(U'漢').Steps.empty());
}

TEST(SystemFonts, CubicToQuadraticsStaysOnTheCurve) {
    std::vector<TOutlineStep> q;
    // An arch with vertical tangents at both ends. One quadratic cannot match two parallel end
    // tangents, hence the demand for more than one piece.
    double p[8] = {0, 0, 0, 500, 1000, 500, 1000, 0};
    CubicToQuadratics(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], q);
    ASSERT_GT(q.size(), 1u);
    EXPECT_EQ(q.back().X, 1000);
    EXPECT_EQ(q.back().Y, 0);
    // Every quadratic's midpoint lies within 2 units of the cubic.
    double sx = 0, sy = 0;
    // A step stores only its control and end point; its start is the previous end, carried in sx
    // and sy from the cubic's start at 0, 0.
    for (auto& s : q) {
        double mx = 0.25 * sx + 0.5 * s.CX + 0.25 * s.X, my = 0.25 * sy + 0.5 * s.CY + 0.25 * s.Y;
        double best = 1e9;
        // Neighbouring samples of this cubic are at most 0.75 units apart, so the sampling adds
        // little to the measured distance.
        for (int i = 0; i <= 2000; ++i) {
            double t = i / 2000.0, u = 1 - t;
            double x = u * u * u * p[0] + 3 * u * u * t * p[2] + 3 * u * t * t * p[4] + t * t * t * p[6];
            double y = u * u * u * p[1] + 3 * u * u * t * p[3] + 3 * u * t * t * p[5] + t * t * t * p[7];
            best = std::min(best, std::hypot(x - mx, y - my));
        }
        EXPECT_LT(best, 2.0);
        sx = s.X;
        sy = s.Y;
    }
}

TEST(SystemFonts, Utf8RoundTrip) {
    // One character for each UTF-8 length, from one byte to four.
    std::string s = "aé永🙂";
    std::u32string u = Utf8ToCodePoints(s);
    EXPECT_EQ(u, (std::u32string{U'a', U'é', U'永', U'🙂'}));
    EXPECT_EQ(CodePointsToUtf8(u), s);
    // A three-byte sequence cut after two bytes gives one U+FFFD per byte, not one for the whole.
    EXPECT_EQ(Utf8ToCodePoints("\xE6\x97"), (std::u32string{0xFFFD, 0xFFFD}));
}
