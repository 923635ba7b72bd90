// gallery_look_probe CHECK SCREENSHOT.png ARGS: pixel checks of a movie's screenshot; prints what it
// found and exits 1 when the check fails.
//   upright PNG X0,Y0,X1,Y1          the picture in the rectangle shows its four quarter colours upright
//   title PNG RRGGBB BACKGROUND      the title (drawn in RRGGBB) has background rows between it and what
//                                    lies under it
//   descender PNG X0,Y0,X1,Y1        the white text in the field has ink below the baseline of its start
//   cells PNG X0,Y0,X1,Y1 LINE l|c SIZE FACE TEXT
//                                    every character of TEXT (lines parted by "|", LINE pixels apart,
//                                    left aligned or centred, in FACE at SIZE pixels) has white ink in
//                                    its cell of the field
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GalleryFixtures.h"
#include "imaging/core/PictureLoader.h"
#include "swf/SystemFonts.h"

namespace {

struct TRgb {
    double R = 0, G = 0, B = 0;
};

class TShot {
public:
    explicit TShot(const std::string& path) : FBmp(LoadPictureFileBitmap(path)) {}
    bool Ok() const { return FBmp && (FBmp->BitCount() == 24 || FBmp->BitCount() == 32); }
    int Width() const { return FBmp->Width(); }
    int Height() const { return FBmp->Height(); }
    TRgb At(int x, int y) const {
        const int n = FBmp->BitCount() / 8;
        const uint8_t* p = FBmp->ScanLine(y) + x * n;
        return {double(p[2]), double(p[1]), double(p[0])};
    }
    // Mean colour of the (2r+1)-square around (x, y).
    TRgb Mean(int cx, int cy, int r) const {
        TRgb m;
        int n = 0;
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x) {
                if (x < 0 || y < 0 || x >= Width() || y >= Height()) continue;
                TRgb c = At(x, y);
                m.R += c.R;
                m.G += c.G;
                m.B += c.B;
                ++n;
            }
        if (n) m = {m.R / n, m.G / n, m.B / n};
        return m;
    }

private:
    std::unique_ptr<TDibBitmap> FBmp;
};

double Distance(const TRgb& a, const TRgb& b) {
    return std::sqrt((a.R - b.R) * (a.R - b.R) + (a.G - b.G) * (a.G - b.G) + (a.B - b.B) * (a.B - b.B));
}

TRgb Hex(const std::string& t) {
    const unsigned long v = std::strtoul(t.c_str(), nullptr, 16);
    return {double((v >> 16) & 255), double((v >> 8) & 255), double(v & 255)};
}

bool Rect(const char* text, int& x0, int& y0, int& x1, int& y1) {
    return std::sscanf(text, "%d,%d,%d,%d", &x0, &y0, &x1, &y1) == 4 && x1 > x0 && y1 > y0;
}

int Upright(const TShot& s, int x0, int y0, int x1, int y1) {
    const char* names[4] = {"top left", "top right", "bottom left", "bottom right"};
    int bad = 0;
    for (int q = 0; q < 4; ++q) {
        const int cx = x0 + (x1 - x0) * (q % 2 ? 3 : 1) / 4, cy = y0 + (y1 - y0) * (q / 2 ? 3 : 1) / 4;
        const TRgb m = s.Mean(cx, cy, 4);
        const TRgb want{double(QuarterColors[q][0]), double(QuarterColors[q][1]), double(QuarterColors[q][2])};
        const bool ok = Distance(m, want) < 40;
        std::printf("%s at %d,%d: %.0f,%.0f,%.0f %s\n", names[q], cx, cy, m.R, m.G, m.B, ok ? "ok" : "wrong");
        bad += !ok;
    }
    return bad ? 1 : 0;
}

// A pixel of the title: on the line from the background to the title colour, at least `least` of the
// way (the edges of the letters are blends).
bool TitleInk(const TRgb& p, const TRgb& bg, const TRgb& tc, double least = 0.3) {
    const TRgb d{tc.R - bg.R, tc.G - bg.G, tc.B - bg.B}, v{p.R - bg.R, p.G - bg.G, p.B - bg.B};
    const double len2 = d.R * d.R + d.G * d.G + d.B * d.B;
    const double t = (v.R * d.R + v.G * d.G + v.B * d.B) / len2;
    if (t < least) return false;
    const TRgb on{bg.R + t * d.R, bg.G + t * d.G, bg.B + t * d.B};
    return Distance(p, on) < 30;
}

int Title(const TShot& s, const TRgb& tc, const TRgb& bg) {
    int xl = s.Width(), xr = -1, tt = -1, tb = -1, count = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (TitleInk(s.At(x, y), bg, tc)) {
                ++count;
                xl = std::min(xl, x);
                xr = std::max(xr, x);
                if (tt < 0) tt = y;
                tb = y;
            }
    if (count < 50) {
        std::printf("no title drawn (%d pixels)\n", count);
        return 1;
    }
    // The first row below the title's top with anything else than background or title in its columns.
    int below = -1;
    for (int y = tt; y < s.Height() && below < 0; ++y)
        for (int x = xl; x <= xr; ++x) {
            const TRgb p = s.At(x, y);
            if (Distance(p, bg) > 24 && !TitleInk(p, bg, tc, 0)) {
                below = y;
                break;
            }
        }
    std::printf("title x %d-%d rows %d-%d, next object from row %d\n", xl, xr, tt, tb, below);
    if (below < 0) {
        std::printf("nothing under the title\n");
        return 1;
    }
    if (below <= tb + 1) {
        std::printf("the title runs into what lies under it\n");
        return 1;
    }
    return 0;
}

bool WhiteInk(const TRgb& p) {
    return p.R > 170 && p.G > 170 && p.B > 170 && std::max({p.R, p.G, p.B}) - std::min({p.R, p.G, p.B}) < 40;
}

int Descender(const TShot& s, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, s.Width());
    y1 = std::min(y1, s.Height());
    int xl = x1, xr = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (WhiteInk(s.At(x, y))) {
                xl = std::min(xl, x);
                xr = std::max(xr, x);
            }
    if (xr < 0) {
        std::printf("no text in %d,%d,%d,%d\n", x0, y0, x1, y1);
        return 1;
    }
    // The text's first letters stand on the baseline; its lowest ink anywhere is a descender.
    const int split = xl + (xr - xl) * 2 / 5;
    int startBottom = -1, bottom = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = xl; x <= xr; ++x)
            if (WhiteInk(s.At(x, y))) {
                bottom = y;
                if (x <= split) startBottom = y;
            }
    std::printf("text x %d-%d, baseline row %d, lowest ink row %d, field rows %d-%d\n", xl, xr, startBottom, bottom, y0,
                y1 - 1);
    // The memo font's short descenders reach a row below the baseline; a cut one reaches none.
    if (bottom < startBottom + 1) {
        std::printf("the descender is cut\n");
        return 1;
    }
    return 0;
}

// Text ink: a pixel clearly lighter (in its darkest channel) than its row of the field, whose
// median stands for the box's gradient and the picture under it.
struct TInkRows {
    std::vector<double> Background;
    int Top = 0;
};

double DarkestChannel(const TRgb& p) { return std::min({p.R, p.G, p.B}); }

TInkRows RowBackgrounds(const TShot& s, int x0, int y0, int x1, int y1) {
    TInkRows rows;
    rows.Top = y0;
    for (int y = y0; y < y1; ++y) {
        std::vector<double> v;
        for (int x = std::max(x0, 0); x < std::min(x1, s.Width()); ++x)
            if (y >= 0 && y < s.Height()) v.push_back(DarkestChannel(s.At(x, y)));
        std::sort(v.begin(), v.end());
        rows.Background.push_back(v.empty() ? 255 : v[v.size() / 2]);
    }
    return rows;
}

int CountInk(const TShot& s, const TInkRows& rows, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(y0, rows.Top); y < std::min(y1, rows.Top + int(rows.Background.size())); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, s.Width()); ++x)
            n += DarkestChannel(s.At(x, y)) >= rows.Background[size_t(y - rows.Top)] + 25;
    return n;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '|') lines.emplace_back();
        else lines.back() += c;
    }
    return lines;
}

int Cells(const TShot& s, int x0, int y0, int x1, int y1, double lineHt, bool centred, double size,
          const std::string& face, const std::string& text) {
    TSystemFont font(MakeFontDescription(face, false, false, false, 0));
    int bad = 0, checked = 0;
    const std::vector<std::string> lines = SplitLines(text);
    const TInkRows rows = RowBackgrounds(s, x0, y0, x1, y1);
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::u32string cps = Utf8ToCodePoints(lines[k]);
        std::vector<double> adv;
        double width = 0;
        for (char32_t c : cps) width += adv.emplace_back(font.Advance(c) * size / 1024.0);
        const double top = y0 + 2 + k * lineHt, bottom = top + lineHt;
        if (bottom > y1 + 1) {
            std::printf("line %zu lies below the field\n", k + 1);
            ++bad;
            break;
        }
        double x = x0 + 2 + (centred ? (x1 - x0 - 4 - width) / 2 : 0);
        for (size_t i = 0; i < cps.size(); ++i) {
            const char32_t c = cps[i];
            const int l = int(std::floor(x)), r = int(std::ceil(x + adv[i]));
            x += adv[i];
            if (c == U' ' || c == U'\u3000') continue;
            ++checked;
            if (CountInk(s, rows, l, int(top), r, int(std::ceil(bottom))) == 0) {
                std::printf("line %zu: no ink for U+%04X \"%s\" in %d,%d,%d,%d\n", k + 1, unsigned(c),
                            CodePointsToUtf8(std::u32string(1, c)).c_str(), l, int(top), r, int(std::ceil(bottom)));
                ++bad;
            }
        }
    }
    std::printf("%d of %d characters drawn\n", checked - std::min(bad, checked), checked);
    return bad || checked == 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: gallery_look_probe upright|title|descender|cells SCREENSHOT.png ARGS\n");
        return 2;
    }
    const std::string check = argv[1];
    TShot shot(argv[2]);
    if (!shot.Ok()) {
        std::fprintf(stderr, "gallery_look_probe: %s: not a picture\n", argv[2]);
        return 2;
    }
    int x0, y0, x1, y1;
    if (check == "upright" && Rect(argv[3], x0, y0, x1, y1)) return Upright(shot, x0, y0, x1, y1);
    if (check == "descender" && Rect(argv[3], x0, y0, x1, y1)) return Descender(shot, x0, y0, x1, y1);
    if (check == "cells" && argc == 9 && Rect(argv[3], x0, y0, x1, y1))
        return Cells(shot, x0, y0, x1, y1, std::atof(argv[4]), argv[5][0] == 'c', std::atof(argv[6]), argv[7], argv[8]);
    if (check == "title" && argc == 5) return Title(shot, Hex(argv[3]), Hex(argv[4]));
    std::fprintf(stderr, "gallery_look_probe: bad arguments\n");
    return 2;
}
