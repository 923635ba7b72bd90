/*
 * Finds an installed font for a requested face name and turns its glyphs into outline steps and
 * widths through FreeType. MakeFontDescription maps the name and looks up the font file;
 * TSystemFont opens that file at 1024 pixels per em, so metrics, advances and outlines share one
 * scale. A character the face lacks is taken from a Japanese fallback, opened at first need. Glyph
 * loading overwrites state inside the shared face, so one object must not be used from two threads
 * at once, even through its const methods.
 */
#include "swf/SystemFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

#include "base/core/Numbers.h"
#include "imaging/core/TextPainter.h"

// Rounds a 16.16 fixed-point number to an integer. The fraction is always counted upward from the
// floor, which also works below zero: -0.25 is 0xFFFFC000, so whole is -1, the fraction 0.75, and
// the sum -0.25 rounds to 0.
int FixedToInt(int32_t fixed) {
    int32_t whole = fixed >> 16;  // arithmetic: the signed integer part
    uint32_t frac = uint32_t(fixed) & 0xFFFF;
    if (frac == 0) return whole;
    return int(Round(double(whole) + double(frac) / 65536.0));
}

// ---------------------------------------------------------------- face map

namespace {
struct TFaceAlias {
    const char* Name;
    const char* Family;
};

// Face names of the settings and themes, and the installed family each stands for.
const TFaceAlias kFaceAliases[] = {
    {"ＭＳ ゴシック", "IPAGothic"},
    {"MS Gothic", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"MS PGothic", "IPAPGothic"},
    {"MS UI Gothic", "IPAPGothic"},
    {"メイリオ", "IPAPGothic"},
    {"Meiryo", "IPAPGothic"},
    {"Meiryo UI", "IPAPGothic"},
    {"ＭＳ 明朝", "IPAMincho"},
    {"MS Mincho", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
    {"MS PMincho", "IPAPMincho"},
    {"HG丸ｺﾞｼｯｸM-PRO", "IPAPGothic"},
    {"HGP創英角ﾎﾟｯﾌﾟ体", "IPAPGothic"},
    {"HG正楷書体-PRO", "IPAPMincho"},
    {"HGS行書体", "IPAPMincho"},
    {"Century Gothic", "DejaVu Sans"},
    {"Arial", "DejaVu Sans"},
    {"Arial Black", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Tahoma", "DejaVu Sans"},
    {"Trebuchet MS", "DejaVu Sans"},
    {"Segoe UI", "DejaVu Sans"},
    {"Lucida Sans Unicode", "DejaVu Sans"},
    {"Comic Sans MS", "DejaVu Sans"},
    {"Impact", "DejaVu Sans Condensed"},
    {"Times New Roman", "DejaVu Serif"},
    {"Century", "DejaVu Serif"},
    {"Georgia", "DejaVu Serif"},
    {"Book Antiqua", "DejaVu Serif"},
    {"Garamond", "DejaVu Serif"},
    {"Rage Italic LET", "DejaVu Serif"},
    {"Rage Italic", "DejaVu Serif"},
    {"Monotype Corsiva", "DejaVu Serif"},
    {"Courier New", "DejaVu Sans Mono"},
    {"Lucida Console", "DejaVu Sans Mono"},
};

// Japanese characters and full-width forms in a name ask for a Japanese face.
bool LooksJapanese(const std::string& s) {
    // The first range also takes in the common Chinese characters, so a Chinese face name counts
    // as Japanese too.
    for (char32_t c : Utf8ToCodePoints(s))
        if ((c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF)) return true;
    return false;
}

// Compares byte by byte without regard to case. The cast to unsigned char is needed because
// tolower is undefined for negative values, which UTF-8 bytes can be where char is signed.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

std::string MapFaceName(const std::string& faceName) {
    // The table goes before the Japanese test: "ＭＳ 明朝" has to become IPAMincho, while the test
    // alone would make it IPAPGothic. A name that neither step knows is returned unchanged.
    for (const auto& a : kFaceAliases)
        if (SameName(faceName, a.Name)) return a.Family;
    if (LooksJapanese(faceName)) return "IPAPGothic";
    return faceName;
}

TFontDescription MakeFontDescription(const std::string& name, bool bold, bool italic, bool smallText, uint8_t charSet) {
    TFontDescription d;
    d.FaceName = name;
    // The same 1024 that TSystemFont uses as its em size.
    d.Height = -1024;
    d.Weight = bold ? 700 : 400;
    d.Italic = italic;
    d.Quality = smallText ? 3 : 4;
    d.CharSet = charSet;
    const char* lang = (charSet == 128 || LooksJapanese(name)) ? "ja" : nullptr;
    // The mapped name is used only for the search; FaceName keeps the name that was asked for. The
    // search fills in the file path and the face index.
    MatchInstalledFace(MapFaceName(name), d.Weight, italic, lang, d.FilePath, d.FaceIndex);
    return d;
}

// ---------------------------------------------------------------- outlines

void CubicToQuadratics(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                       std::vector<TOutlineStep>& out, double tolerance) {
    struct TCubic {
        double p[8];
        int depth;
    };
    // Works through pieces on an explicit stack instead of recursion. The start point is not
    // written out, since the caller's outline already stands there.
    std::vector<TCubic> stack{{{x0, y0, x1, y1, x2, y2, x3, y3}, 0}};
    while (!stack.empty()) {
        TCubic c = stack.back();
        stack.pop_back();
        const double* p = c.p;
        // Distance between the cubic and its best single quadratic is at most sqrt(3)/36 |p3 - 3p2 + 3p1 - p0|.
        double ex = p[6] - 3 * p[4] + 3 * p[2] - p[0], ey = p[7] - 3 * p[5] + 3 * p[3] - p[1];
        double err = std::sqrt(3.0) / 36.0 * std::hypot(ex, ey);
        // Each halving cuts the error to an eighth. For (0,0) (0,40) (60,40) (60,0) it is about
        // 5.8, and 0.72 for each half. The depth limit of 6 caps the result at 64 curves, whatever
        // the tolerance.
        if (err <= tolerance || c.depth >= 6) {
            // The control point is the mean of the two that the cubic's end tangents suggest, (3p1
            // - p0) / 2 and (3p2 - p3) / 2. The example above would give (30,60) if taken whole.
            double cx = (3 * (p[2] + p[4]) - p[0] - p[6]) / 4, cy = (3 * (p[3] + p[5]) - p[1] - p[7]) / 4;
            TOutlineStep s{TOutlineStep::Curve};
            s.X = int(Round(p[6]));
            s.Y = int(Round(p[7]));
            s.CX = int(Round(cx));
            s.CY = int(Round(cy));
            out.push_back(s);
            continue;
        }
        // Split at t = 1/2; the second half goes on the stack first so the first is done first.
        double ax = (p[0] + p[2]) / 2, ay = (p[1] + p[3]) / 2, bx = (p[2] + p[4]) / 2, by = (p[3] + p[5]) / 2;
        double cx = (p[4] + p[6]) / 2, cy = (p[5] + p[7]) / 2;
        double abx = (ax + bx) / 2, aby = (ay + by) / 2, bcx = (bx + cx) / 2, bcy = (by + cy) / 2;
        // Both halves use this same point, so rounding cannot open a gap between them. For the
        // example it is (30,30).
        double mx = (abx + bcx) / 2, my = (aby + bcy) / 2;
        stack.push_back({{mx, my, bcx, bcy, cx, cy, p[6], p[7]}, c.depth + 1});
        stack.push_back({{p[0], p[1], ax, ay, abx, aby, mx, my}, c.depth + 1});
    }
}

struct TSystemFont::TImpl {
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
    FT_Face Fallback = nullptr;  // a Japanese face for characters the face lacks
    bool Bold = false;
    std::string FallbackPath;

    FT_Face Open(const std::string& path, int index) {
        FT_Face f = nullptr;
        // An empty path or a file FreeType cannot open gives null, which the callers take as no
        // face.
        if (path.empty() || FT_New_Face(Library, path.c_str(), index, &f) != 0) return nullptr;
        FT_Set_Char_Size(f, 0, 1024 * 64, 72, 72);  // 1 point = 1 pixel: 1024 pixels per em
        return f;
    }
    // Picks the face for one character: the main face if it has a glyph, else the fallback. If
    // neither has one, the main face is returned and its glyph 0, the missing-glyph shape, is
    // used. The fallback can serve even when the main face did not open.
    FT_Face FaceFor(uint32_t code) {
        if (Face && FT_Get_Char_Index(Face, code)) return Face;
        if (!Fallback && Library) {
            std::string path;
            int index = 0;
            if (MatchInstalledFace("IPAPGothic", Bold ? 700 : 400, false, "ja", path, index))
                Fallback = Open(path, index);
        }
        if (Fallback && FT_Get_Char_Index(Fallback, code)) return Fallback;
        return Face;
    }
};

TSystemFont::TSystemFont(const TFontDescription& d) : FImpl(std::make_unique<TImpl>()) {
    if (FT_Init_FreeType(&FImpl->Library) != 0) {
        // A null library keeps FaceFor from opening the fallback and the destructor from freeing
        // it.
        FImpl->Library = nullptr;
        return;
    }
    FImpl->Bold = d.Weight >= 700;
    FImpl->Face = FImpl->Open(d.FilePath, d.FaceIndex);
}

TSystemFont::~TSystemFont() {
    // Faces must go before the library, because FT_Done_FreeType destroys the faces still open and
    // a later FT_Done_Face would use freed memory.
    if (FImpl->Fallback) FT_Done_Face(FImpl->Fallback);
    if (FImpl->Face) FT_Done_Face(FImpl->Face);
    if (FImpl->Library) FT_Done_FreeType(FImpl->Library);
}

bool TSystemFont::IsOpen() const { return FImpl->Face != nullptr; }

std::string TSystemFont::FamilyName() const {
    return FImpl->Face && FImpl->Face->family_name ? FImpl->Face->family_name : "";
}

TFontMetrics TSystemFont::ReadFontMetrics() const {
    TFontMetrics m;
    FT_Face f = FImpl->Face;
    // Bitmap-only fonts have no em size; returning here avoids a division by zero and leaves the
    // default metrics.
    if (!f || f->units_per_EM == 0) return m;
    double scale = 1024.0 / f->units_per_EM;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    double asc, desc;
    // Version 0xFFFF marks a missing OS/2 table. The Windows heights are used if at least one is
    // not zero.
    if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent)) {
        asc = os2->usWinAscent;
        desc = os2->usWinDescent;
    } else {
        asc = f->ascender;
        // FreeType gives the descender as negative below the baseline, while usWinDescent is
        // positive.
        desc = -f->descender;
    }
    m.Ascent = int(Round(asc * scale));
    m.Descent = int(Round(desc * scale));
    // Leading is what the line takes beyond the em. With 2048 units per em, ascent 1854 and
    // descent 434 become 927 and 217, and 1144 - 1024 leaves 120.
    m.Leading = std::max(0, m.Ascent + m.Descent - 1024);
    return m;
}

namespace {
// State passed through the FreeType callbacks. The last point is kept unrounded because FreeType
// hands over only the points ahead, and a cubic needs its start as well.
struct TDecompose {
    std::vector<TOutlineStep>* Out;
    double LastX = 0, LastY = 0;
    bool Open = false;
};

// Multiplying by 1024 adds the ten missing fraction bits: 112 is 1.75 pixels, becomes 0x1C000 and
// rounds to 2. The product fits in 32 bits only for coordinates below 32768 pixels.
int Px(FT_Pos v) { return FixedToInt(int32_t(v) * 1024); }  // 26.6 to 16.16, then rounded

int MoveFn(const FT_Vector* to, void* user) {
    auto* d = static_cast<TDecompose*>(user);
    // FreeType reports no contour end, so each new start closes the contour before it; LoadGlyph
    // closes the last one. The zero these callbacks return tells FreeType to go on.
    if (d->Open) d->Out->push_back({TOutlineStep::Close});
    d->Out->push_back({TOutlineStep::Move, Px(to->x), Px(to->y)});
    d->LastX = to->x / 64.0;
    d->LastY = to->y / 64.0;
    d->Open = true;
    return 0;
}

int LineFn(const FT_Vector* to, void* user) {
    auto* d = static_cast<TDecompose*>(user);
    d->Out->push_back({TOutlineStep::Line, Px(to->x), Px(to->y)});
    d->LastX = to->x / 64.0;
    d->LastY = to->y / 64.0;
    return 0;
}

int ConicFn(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* d = static_cast<TDecompose*>(user);
    // The step takes the end point first and then the control point, the reverse of FreeType's
    // order.
    d->Out->push_back({TOutlineStep::Curve, Px(to->x), Px(to->y), Px(c->x), Px(c->y)});
    d->LastX = to->x / 64.0;
    d->LastY = to->y / 64.0;
    return 0;
}

int CubicFn(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* d = static_cast<TDecompose*>(user);
    // Outline steps have no cubic form, so cubics, as found in CFF fonts, are split into
    // quadratics here.
    CubicToQuadratics(d->LastX, d->LastY, c1->x / 64.0, c1->y / 64.0, c2->x / 64.0, c2->y / 64.0, to->x / 64.0,
                      to->y / 64.0, *d->Out);
    d->LastX = to->x / 64.0;
    d->LastY = to->y / 64.0;
    return 0;
}
}  // namespace

TGlyphOutline TSystemFont::LoadGlyph(uint32_t code) const {
    TGlyphOutline g;
    FT_Face f = FImpl->FaceFor(code);
    if (!f) return g;
    FT_UInt index = FT_Get_Char_Index(f, code);
    if (FT_Load_Glyph(f, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return g;
    // Set before the outline test, so that a space keeps its width although it has no steps.
    g.Advance = int(Round(f->glyph->advance.x / 64.0));
    if (f->glyph->format != FT_GLYPH_FORMAT_OUTLINE || f->glyph->outline.n_contours == 0) return g;
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveFn;
    funcs.line_to = LineFn;
    funcs.conic_to = ConicFn;
    funcs.cubic_to = CubicFn;
    TDecompose d{&g.Steps};
    FT_Outline_Decompose(&f->glyph->outline, &funcs, &d);
    if (d.Open) g.Steps.push_back({TOutlineStep::Close});
    return g;
}

int TSystemFont::Advance(uint32_t code) const {
    FT_Face f = FImpl->FaceFor(code);
    if (!f) return 0;
    // Uses the same face choice, load flags and rounding as LoadGlyph, so both give the same width
    // for a character.
    if (FT_Load_Glyph(f, FT_Get_Char_Index(f, code), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return 0;
    return int(Round(f->glyph->advance.x / 64.0));
}

void TSystemFont::TextExtent(const std::u32string& text, int& width, int& height) const {
    TFontMetrics m = ReadFontMetrics();
    width = 0;
    // Adds up whole-pixel advances without kerning. Line breaks get no special treatment, and the
    // height is that of one line even for empty text.
    for (char32_t c : text) width += Advance(c);
    height = m.Ascent + m.Descent;
}

// ---------------------------------------------------------------- UTF-8

std::u32string Utf8ToCodePoints(const std::string& s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = s[i];
        // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot
        // start a character.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t v = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E3 81 82 starts with 3, becomes 0xC1 and then
            // 0x3042.
            v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is skipped, so that a valid character right after a broken one is
            // still found. A text ending in E3 81 therefore gives two U+FFFD marks.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(v);
        i += size_t(n) + 1;
    }
    return out;
}

std::string CodePointsToUtf8(const std::u32string& text) {
    std::string out;
    // Each range takes the shortest form, from one to four bytes: 0x3042 gives E3 81 82. Marks
    // left by the decoder are written as EF BF BD, so malformed input does not come back as its
    // original bytes.
    for (char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}
