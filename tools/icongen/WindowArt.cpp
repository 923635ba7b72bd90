#include "WindowArt.h"

#include <algorithm>
#include <cmath>

namespace {

struct TRgb {
    int R, G, B;
};

void Put(TDibBitmap& b, int x, int y, TRgb c) {
    if (x < 0 || y < 0 || x >= b.Width() || y >= b.Height()) return;
    b.SetPixelColor(x, y,
                    uint32_t(std::clamp(c.R, 0, 255)) | uint32_t(std::clamp(c.G, 0, 255)) << 8 |
                        uint32_t(std::clamp(c.B, 0, 255)) << 16);
}

void Fill(TDibBitmap& b, int l, int t, int r, int btm, TRgb c) {
    for (int y = t; y < btm; ++y)
        for (int x = l; x < r; ++x) Put(b, x, y, c);
}

TRgb Mix(TRgb a, TRgb b, double t) {
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return {m(a.R, b.R), m(a.G, b.G), m(a.B, b.B)};
}

// Inside test of a w x h rounded rectangle at (l, t) with corner radius r, by pixel centre.
bool InsideRound(int x, int y, int l, int t, int w, int h, double r) {
    auto axis = [r](double c, int size) {
        if (c < r) return r - c;
        if (c > size - r) return c - (size - r);
        return 0.0;
    };
    const double dx = axis(x - l + 0.5, w), dy = axis(y - t + 0.5, h);
    return x >= l && y >= t && x < l + w && y < t + h && dx * dx + dy * dy <= r * r;
}

// A landscape: sky over two hills and a sun, inside the rectangle.
void Landscape(TDibBitmap& b, int l, int t, int r, int btm, bool sun) {
    const TRgb skyTop{120, 178, 236}, skyLow{206, 230, 250}, nearHill{58, 142, 72}, farHill{120, 178, 96};
    const int w = r - l, h = btm - t;
    for (int y = t; y < btm; ++y) {
        const double v = h > 1 ? double(y - t) / (h - 1) : 0;
        for (int x = l; x < r; ++x) {
            const double u = w > 1 ? double(x - l) / (w - 1) : 0;
            TRgb c = Mix(skyTop, skyLow, v);
            if (v > 0.62 - 0.18 * std::sin(u * 3.1416)) c = farHill;
            if (v > 0.78 - 0.22 * u) c = nearHill;
            Put(b, x, y, c);
        }
    }
    if (!sun) return;
    const double cx = l + 0.72 * w, cy = t + 0.28 * h, rad = std::max(1.0, 0.12 * std::min(w, h));
    for (int y = t; y < btm; ++y)
        for (int x = l; x < r; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= rad * rad) Put(b, x, y, {250, 214, 64});
        }
}

// The program's mark: a film frame with a landscape on the movie's stage colour.
std::unique_ptr<TDibBitmap> DrawTovIcon() {
    const int s = 48;
    auto b = std::make_unique<TDibBitmap>(s, s, 24);
    const TRgb stage{45, 42, 79}, rim{24, 22, 46}, hole{236, 232, 214};
    Fill(*b, 0, 0, s, s, {255, 255, 255});
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            if (!InsideRound(x, y, 0, 0, s, s, 8)) continue;
            const bool edge = !InsideRound(x - 1, y, 0, 0, s, s, 8) || !InsideRound(x + 1, y, 0, 0, s, s, 8) ||
                !InsideRound(x, y - 1, 0, 0, s, s, 8) || !InsideRound(x, y + 1, 0, 0, s, s, 8);
            Put(*b, x, y, edge ? rim : stage);
        }
    // The film's holes above and below the frame.
    for (int i = 0; i < 6; ++i) {
        Fill(*b, 6 + 6 * i, 4, 9 + 6 * i, 7, hole);
        Fill(*b, 6 + 6 * i, 41, 9 + 6 * i, 44, hole);
    }
    Fill(*b, 9, 12, 39, 36, {250, 248, 236});
    Landscape(*b, 11, 14, 37, 34, true);
    return b;
}

// The album picture: a binding at the left and three label bands of 43 rows, one per cover kind
// (a folder's list, a list without a folder, the last session's list).
std::unique_ptr<TDibBitmap> DrawAlbumFlash() {
    const int w = 128, h = 140;
    auto b = std::make_unique<TDibBitmap>(w, h, 24);
    const TRgb page{255, 254, 242}, binding{45, 42, 79}, ring{200, 196, 220};
    Fill(*b, 0, 0, w, h, page);
    Fill(*b, 0, 0, 12, h, binding);
    for (int y = 8; y < h - 4; y += 14) {
        Fill(*b, 3, y, 9, y + 3, ring);
        Fill(*b, 4, y + 3, 8, y + 4, Mix(ring, binding, 0.5));
    }
    const TRgb labels[3] = {{52, 92, 168}, {60, 132, 84}, {196, 84, 44}};
    for (int i = 0; i < 3; ++i) {
        const int top = 43 * i;
        for (int y = top; y < top + 43; ++y) {
            const TRgb c = Mix(labels[i], {255, 255, 255}, 0.35 * double(y - top) / 42);
            Fill(*b, 15, y, w, y + 1, c);
        }
        Fill(*b, 15, top + 4, w - 4, top + 6, {232, 208, 34});
        Fill(*b, 15, top + 36, w - 4, top + 37, {232, 208, 34});
        Fill(*b, w - 1, top, w, top + 43, Mix(labels[i], {0, 0, 0}, 0.4));
    }
    return b;
}

// The size sliders' end icons: a small and a large picture on the sliders' white.
std::unique_ptr<TDibBitmap> DrawSizeIcon(int size) {
    auto b = std::make_unique<TDibBitmap>(size, size, 24);
    const TRgb bar{255, 255, 255}, frame{70, 86, 120};
    Fill(*b, 0, 0, size, size, bar);
    const int inset = size >= 16 ? 1 : 2;
    const int l = inset, t = inset + (size >= 16 ? 2 : 1), r = size - inset, btm = size - inset - (size >= 16 ? 1 : 0);
    Fill(*b, l, t, r, btm, frame);
    Landscape(*b, l + 1, t + 1, r - 1, btm - 1, size >= 16);
    return b;
}

// Distance of (x, y) from the segment (ax, ay) - (bx, by).
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// The question window's picture: a white question mark on a blue disc, on the dialog's face.
// Each pixel is covered by 4 x 4 samples, so that the round edges are smooth.
std::unique_ptr<TDibBitmap> DrawQuestionIcon() {
    const int s = 32;
    auto b = std::make_unique<TDibBitmap>(s, s, 24);
    const TRgb face{212, 208, 200}, rim{26, 60, 132}, disc{58, 110, 196}, mark{255, 255, 255};
    const double cx = 16, cy = 16, pi = 3.14159265358979;
    // 0 outside, 1 rim, 2 disc, 3 mark.
    auto part = [&](double x, double y) {
        const double d = std::hypot(x - cx, y - cy);
        if (d > 15) return 0;
        if (d > 13.6) return 1;
        // The hook: a ring round (16, 12.5) from the left, over the top, down to the lower right;
        // a neck from its end to the stem, the stem and the dot.
        const double hx = x - 16, hy = y - 12.5;
        const double hd = std::hypot(hx, hy), angle = std::atan2(-hy, hx);  // 0 right, pi/2 up
        const bool hook = hd >= 2.6 && hd <= 5.6 && angle >= -pi / 3;
        const bool neck = SegmentDistance(x, y, 18.0, 16.0, 16.0, 18.5) <= 1.6;
        const bool stem = x >= 14.4 && x <= 17.6 && y >= 18 && y <= 21.5;
        const bool dot = std::hypot(x - 16, y - 25) <= 1.9;
        return hook || stem || neck || dot ? 3 : 2;
    };
    const TRgb colours[4] = {face, rim, disc, mark};
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            double r = 0, g = 0, bl = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const TRgb c = colours[part(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)];
                    r += c.R;
                    g += c.G;
                    bl += c.B;
                }
            Put(*b, x, y, {int(std::lround(r / 16)), int(std::lround(g / 16)), int(std::lround(bl / 16))});
        }
    return b;
}

}  // namespace

std::vector<TWindowPicture> DrawWindowPictures() {
    std::vector<TWindowPicture> pictures;
    pictures.push_back({"TovIcon", DrawTovIcon()});
    pictures.push_back({"AlbumFlash", DrawAlbumFlash()});
    pictures.push_back({"IconSmaller", DrawSizeIcon(12)});
    pictures.push_back({"IconLarger", DrawSizeIcon(16)});
    pictures.push_back({"IconQuestion", DrawQuestionIcon()});
    return pictures;
}
