/*
 * Finds an installed face through fontconfig, opens it with FreeType and blends single lines of
 * text into a bitmap. The constructor does the matching and fixes the size and line metrics; when
 * a step fails the face stays null, and measuring then gives 0 and drawing does nothing. Text is
 * turned from UTF-8 into code points, and each glyph is loaded, clipped and mixed in pixel by
 * pixel. The aligned and shadowed forms work out a position and pass it on to the plain drawing
 * method. Measuring and drawing share the face's one glyph slot, so a painter must not be used
 * from two threads at once, even through its const methods.
 */
#include "imaging/core/TextPainter.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
bool HasHighBytes(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// UTF-8 to code points through iconv; a byte that starts no valid sequence becomes U+FFFD.
std::u32string CodePoints(const std::string& text) {
    std::u32string out;
    if (text.empty()) return out;
    iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // With no converter, ASCII is kept and each byte of a longer sequence becomes its own
        // U+FFFD.
        for (char c : text) out.push_back(static_cast<unsigned char>(c) < 0x80 ? char32_t(c) : U'\uFFFD');
        return out;
    }
    // A UTF-8 byte yields at most one code point of four bytes, so a single call cannot run out of
    // room.
    std::vector<char> buf(text.size() * 4 + 4);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char* o = buf.data();
        size_t oLeft = buf.size();
        size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        for (char* p = buf.data(); p + 4 <= o; p += 4) {
            uint32_t c = uint8_t(p[0]) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16 |
                uint32_t(uint8_t(p[3])) << 24;
            out.push_back(char32_t(c));
        }
        // iconv stops with in at the offending byte, after the good text before it has been
        // stored. Stepping over that one byte guarantees progress: "A", 0xFF, "B" gives A, U+FFFD,
        // B. The call with null pointers resets the converter before it resumes.
        if (r == size_t(-1) && inLeft > 0) {
            out.push_back(U'\uFFFD');
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

// FreeType measures in 1/64 pixel: 100 is 1.56 pixels and rounds to 2.
int Px26(FT_Pos v) { return int(std::lround(double(v) / 64.0)); }

TRect Intersect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    // Rectangles that do not meet give an empty result, not a negative size.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

// Mixes colour c into one pixel by coverage a (0..255).
void Blend(TDibBitmap& b, int x, int y, uint32_t c, int a) {
    // The caller must keep x and y inside the bitmap; nothing is checked here. Adding 127 rounds
    // to nearest: 255 over 100 at coverage 128 gives 178. In 32-bit bitmaps the fourth byte is
    // left as it was.
    if (a <= 0) return;
    int cr = c & 0xFF, cg = (c >> 8) & 0xFF, cb = (c >> 16) & 0xFF;
    if (b.BitCount() == 24 || b.BitCount() == 32) {
        uint8_t* p = b.ScanLine(y) + size_t(x) * (b.BitCount() / 8);
        p[0] = uint8_t((cb * a + p[0] * (255 - a) + 127) / 255);
        p[1] = uint8_t((cg * a + p[1] * (255 - a) + 127) / 255);
        p[2] = uint8_t((cr * a + p[2] * (255 - a) + 127) / 255);
        return;
    }
    uint32_t o = b.PixelColor(x, y);
    int r = ((cr * a) + int(o & 0xFF) * (255 - a) + 127) / 255;
    int g = ((cg * a) + int((o >> 8) & 0xFF) * (255 - a) + 127) / 255;
    int bl = ((cb * a) + int((o >> 16) & 0xFF) * (255 - a) + 127) / 255;
    b.SetPixelColor(x, y, uint32_t(r) | uint32_t(g) << 8 | uint32_t(bl) << 16);
}
}  // namespace

void PrepareInstalledFaces() { FcInit(); }

// Path and index are written only on success. fontconfig answers with the nearest face it has, so
// success does not mean that the family itself is installed.
bool MatchInstalledFace(const std::string& family, int weight, bool italic, const char* lang, std::string& path,
                        int& index) {
    if (!FcInit()) return false;
    FcPattern* pat = FcPatternCreate();
    if (!pat) return false;
    if (!family.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Just two weights are asked for: 600 still counts as regular, 700 as bold.
    FcPatternAddInteger(pat, FC_WEIGHT, weight >= 700 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    if (lang) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    // fontconfig wants both substitutions, in this order, before the match; they apply the
    // configured aliases and fill in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    bool ok = false;
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // The string belongs to match, so it is copied before match is destroyed.
            path = reinterpret_cast<const char*>(file);
            index = 0;
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            ok = true;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return ok;
}

struct TTextPainter::TImpl {
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
    std::string File;
    int Ascent = 0, Descent = 0;
};

TTextPainter::TTextPainter(const std::string& faceName, int pixelHeight, bool bold) : FImpl(std::make_unique<TImpl>()) {
    if (pixelHeight < 1) pixelHeight = 1;
    int index = 0;
    // face names in Japanese prefer a Japanese face
    if (!MatchInstalledFace(faceName, bold ? 700 : 400, false, HasHighBytes(faceName) ? "ja" : nullptr, FImpl->File,
                            index))
        return;
    if (FT_Init_FreeType(&FImpl->Library) != 0) {
        FImpl->Library = nullptr;
        return;
    }
    if (FT_New_Face(FImpl->Library, FImpl->File.c_str(), index, &FImpl->Face) != 0) {
        FImpl->Face = nullptr;
        return;
    }
    FT_Set_Pixel_Sizes(FImpl->Face, 0, FT_UInt(pixelHeight));
    FT_Face f = FImpl->Face;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF. The Windows metrics are rounded up
    // so that the line box does not cut glyphs: an ascent of 1900 in an em of 2048 at 16 pixels is
    // 14.84 and becomes 15.
    if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent) && f->units_per_EM) {
        double scale = double(pixelHeight) / f->units_per_EM;
        FImpl->Ascent = int(std::ceil(os2->usWinAscent * scale));
        FImpl->Descent = int(std::ceil(os2->usWinDescent * scale));
    } else {
        FImpl->Ascent = Px26(f->size->metrics.ascender);
        // FreeType's descender is negative below the baseline, while Descent is kept positive.
        FImpl->Descent = -Px26(f->size->metrics.descender);
    }
}

TTextPainter::~TTextPainter() {
    // The face goes first, because closing the library also destroys the faces opened from it.
    if (FImpl->Face) FT_Done_Face(FImpl->Face);
    if (FImpl->Library) FT_Done_FreeType(FImpl->Library);
}

bool TTextPainter::IsOpen() const { return FImpl->Face != nullptr; }
const std::string& TTextPainter::FontFile() const { return FImpl->File; }
int TTextPainter::Ascent() const { return FImpl->Ascent; }
int TTextPainter::Descent() const { return FImpl->Descent; }
int TTextPainter::LineHeight() const { return FImpl->Ascent + FImpl->Descent; }

int TTextPainter::TextWidth(const std::string& text) const {
    if (!FImpl->Face) return 0;
    int w = 0;
    // Advances are rounded glyph by glyph, as DrawAt does for its pen, so the width agrees with
    // what is drawn. No kerning is added.
    for (char32_t c : CodePoints(text))
        if (FT_Load_Char(FImpl->Face, FT_ULong(c), FT_LOAD_DEFAULT) == 0) w += Px26(FImpl->Face->glyph->advance.x);
    return w;
}

void TTextPainter::DrawAt(TDibBitmap& bitmap, int x, int y, const std::string& text, uint32_t color,
                          const TRect& clip) const {
    FT_Face f = FImpl->Face;
    if (!f) return;
    // Limiting the clip to the bitmap is what keeps Blend inside the pixel rows.
    TRect c = Intersect(clip, TRect{0, 0, bitmap.Width(), bitmap.Height()});
    if (c.Width() <= 0 || c.Height() <= 0) return;
    int penX = x, baseY = y + FImpl->Ascent;
    for (char32_t ch : CodePoints(text)) {
        if (FT_Load_Char(f, FT_ULong(ch), FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot g = f->glyph;
        // Full hinting can snap a thin bar ("_" in some faces) to no rows at all: draw it lightly hinted.
        const int advance = Px26(g->advance.x);
        // The second load overwrites the glyph slot, which is why the advance has been read
        // already.
        if (g->bitmap.rows == 0 && g->bitmap.width > 0 &&
            FT_Load_Char(f, FT_ULong(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            continue;
        const FT_Bitmap& gb = g->bitmap;
        // bitmap_top counts upwards from the baseline: with the baseline at 15 and a top of 12,
        // the first row is 3.
        int gx = penX + g->bitmap_left, gy = baseY - g->bitmap_top;
        bool gray = gb.pixel_mode == FT_PIXEL_MODE_GRAY;
        bool mono = gb.pixel_mode == FT_PIXEL_MODE_MONO;
        if (gray || mono) {
            for (int row = 0; row < int(gb.rows); ++row) {
                int py = gy + row;
                if (py < c.Top || py >= c.Bottom) continue;
                const unsigned char* src = gb.buffer + ptrdiff_t(row) * gb.pitch;
                for (int col = 0; col < int(gb.width); ++col) {
                    int px = gx + col;
                    if (px < c.Left || px >= c.Right) continue;
                    // Grey levels are scaled to 0..255. In one-bit glyphs the leftmost pixel is
                    // the highest bit, so column 10 is bit 0x20 of byte 1.
                    int a = gray                                ? src[col] * 255 / std::max(1, int(gb.num_grays) - 1)
                        : (src[col >> 3] & (0x80 >> (col & 7))) ? 255
                                                                : 0;
                    Blend(bitmap, px, py, color, a);
                }
            }
        }
        penX += advance;
    }
}

TRect TTextPainter::DrawInRect(TDibBitmap& bitmap, const TRect& r, const std::string& text, uint32_t color,
                               THorzTextAlign align) const {
    int w = TextWidth(text), h = LineHeight();
    // Text wider than r gets a start left of r.Left when centred or right-aligned, and the clip
    // then trims it.
    int x = align == THorzTextAlign::Right ? r.Right - w
        : align == THorzTextAlign::Center  ? r.Left + (r.Width() - w) / 2
                                           : r.Left;
    int y = r.Top + (r.Height() - h) / 2;
    DrawAt(bitmap, x, y, text, color, r);
    // The box is returned unclipped, so it can reach beyond r.
    return TRect{x, y, x + w, y + h};
}

TRect TTextPainter::DrawShadowInRect(TDibBitmap& bitmap, const TRect& r, const std::string& text, uint32_t color,
                                     uint32_t shadowColor, THorzTextAlign align) const {
    // The shadow is drawn first so that the text covers it. Its clip moves along with it, so it
    // may reach one pixel past the right and bottom of r.
    DrawInRect(bitmap, TRect{r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1}, text, shadowColor, align);
    return DrawInRect(bitmap, r, text, color, align);
}
