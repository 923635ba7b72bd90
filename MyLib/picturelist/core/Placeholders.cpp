/*
 * Draws the lists' stock pictures pixel by pixel and keeps them in a TRscBmp. LoadPlaceholders
 * fills such a set: plain cards first, then album templates and drive icons cut from two larger
 * drawings, then the caption bars and the mark. The drawing rests on Fill, whose right and bottom
 * edges are exclusive. Placeholders builds one shared set on its first call and returns that same
 * set afterwards. SetAlbumImage and CutDeviceIcons can also be run again on a loaded set to
 * replace its pictures.
 */
#include "picturelist/core/Placeholders.h"

#include <cstring>
#include <exception>

#include "picturelist/core/AlbumFile.h"

namespace {
// Colours as 0x00BBGGRR.
constexpr uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

// The rectangle is clipped to the bitmap, so callers may pass edges outside it; an empty or
// reversed rectangle draws nothing.
void Fill(TDibBitmap& b, int l, int t, int r, int btm, uint32_t c) {
    for (int y = std::max(0, t); y < std::min(btm, b.Height()); ++y)
        for (int x = std::max(0, l); x < std::min(r, b.Width()); ++x) b.SetPixelColor(x, y, c);
}

// The frame is one pixel thick and lies inside the rectangle, hence btm - 1 and r - 1 for the far
// edges.
void Frame(TDibBitmap& b, int l, int t, int r, int btm, uint32_t c) {
    Fill(b, l, t, r, t + 1, c);
    Fill(b, l, btm - 1, r, btm, c);
    Fill(b, l, t, l + 1, btm, c);
    Fill(b, r - 1, t, r, btm, c);
}

// A plain card with a frame and a coloured mark in the middle.
std::unique_ptr<TDibBitmap> Card(int w, int h, uint32_t back, uint32_t mark) {
    auto b = std::make_unique<TDibBitmap>(w, h, 24);
    Fill(*b, 0, 0, w, h, back);
    Frame(*b, 0, 0, w, h, Rgb(90, 90, 90));
    // For a 160 x 120 card the mark spans columns 53 to 106 and rows 40 to 79.
    Fill(*b, w / 3, h / 3, w - w / 3, h - h / 3, mark);
    return b;
}
}  // namespace

std::unique_ptr<TDibBitmap> MakeAlbumPicture() {
    // three bands of 43 rows (the album covers) over a cream page
    auto b = std::make_unique<TDibBitmap>(128, 140, 24);
    Fill(*b, 0, 0, 128, 140, Rgb(255, 254, 242));
    const uint32_t spine[3] = {Rgb(120, 40, 30), Rgb(40, 70, 120), Rgb(60, 60, 60)};
    // The bands start at rows 0, 43 and 86, so rows 129 to 139 keep the cream colour.
    for (int i = 0; i < 3; ++i) {
        Fill(*b, 0, 43 * i, 128, 43 * i + 43, spine[i]);
        Fill(*b, 15, 43 * i + 4, 124, 43 * i + 8, Rgb(232, 208, 34));
        Frame(*b, 15, 43 * i + 2, 126, 43 * i + 41, Rgb(20, 20, 20));
    }
    return b;
}

// Each template has the size of the source. Its first 12 columns are copied from the source over
// the full height, the rest starts cream, and then one band's cover is laid over it from column
// 15.
void SetAlbumImage(TRscBmp& r, const TDibBitmap& src) {
    int W = src.Width(), H = src.Height();
    for (int i = 0; i < 3; ++i) {
        auto t = std::make_unique<TDibBitmap>(W, H, 24);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) t->SetPixelColor(x, y, x >= 12 ? Rgb(255, 254, 242) : src.PixelColor(x, y));
        // The test against H lets a source shorter than three bands through; a band that lies
        // wholly below it leaves the template without a cover.
        for (int y = 43 * i; y < 43 * i + 43 && y < H; ++y)
            for (int x = 15; x < W; ++x) {
                // Every band is moved to start at row 2: for i = 1, source row 43 lands on row 2
                // and row 85 on row 44.
                int ty = y - 43 * i + 2;
                if (ty < H) t->SetPixelColor(x, ty, src.PixelColor(x, y));
            }
        r.AlbumTemplates[i] = std::move(t);
    }
}

std::unique_ptr<TDibBitmap> MakeDeviceStrip() {
    // unknown, no root, removable, fixed, remote, optical, RAM disk
    const uint32_t body[7] = {Rgb(200, 200, 200), Rgb(150, 150, 150), Rgb(230, 160, 40), Rgb(170, 170, 190),
                              Rgb(60, 150, 90),   Rgb(210, 210, 230), Rgb(90, 120, 200)};
    const int s = 16;
    auto b = std::make_unique<TDibBitmap>(7 * s, s, 24);
    Fill(*b, 0, 0, 7 * s, s, Rgb(0, 0, 255));  // blue: transparent where the icons are drawn
    for (int i = 0; i < 7; ++i) {
        int l = i * s;
        if (i == 5) {  // a disc
            for (int y = 0; y < s; ++y)
                for (int x = 0; x < s; ++x) {
                    // Doubled coordinates put the centre between pixels 7 and 8 without fractions.
                    // The limits 196 and 16 are 14 and 4 squared, so the disc has a radius of 7
                    // pixels and its hole one of 2.
                    int dx = 2 * x - 15, dy = 2 * y - 15, d = dx * dx + dy * dy;
                    if (d <= 196 && d > 16) b->SetPixelColor(l + x, y, body[i]);
                }
            continue;
        }
        Fill(*b, l + 1, 4, l + 15, 13, body[i]);
        Frame(*b, l + 1, 4, l + 15, 13, Rgb(40, 40, 40));
        Fill(*b, l + 11, 9, l + 13, 11, Rgb(40, 220, 40));  // the lamp
    }
    return b;
}

void CutDeviceIcons(TRscBmp& r, const TDibBitmap& strip) {
    r.DeviceIcons.clear();
    int W = strip.Width(), H = strip.Height();
    // A strip of 120 x 16 gives n = 7 and then w = 17, so an icon can be slightly wider than it is
    // high. A height of 0 gives no icons instead of a division by zero.
    int n = H > 0 ? W / H : 0;
    int w = n > 0 ? W / n : 0;
    // The slots exist before any icon is cut, so numbers 0 to 7 can be indexed even when their
    // icon is null; the built-in strip fills 0 to 6.
    r.DeviceIcons.resize(size_t(std::max(n, 8)));
    try {
        for (int i = 0; i < n; ++i) {
            auto icon = std::make_unique<TDibBitmap>(w, H, 24);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < w; ++x) icon->SetPixelColor(x, y, strip.PixelColor(i * w + x, y));
            r.DeviceIcons[size_t(i)] = std::move(icon);
        }
    } catch (const std::exception&) {
        // the icons made so far stay
    }
}

namespace {
// A caption bar background: a vertical ramp between two colours.
void MakeBar(TBmpScan& scan, uint32_t top, uint32_t bottom) {
    const int w = 64, h = 20;
    auto b = std::make_unique<TDibBitmap>(w, h, 24);
    for (int y = 0; y < h; ++y) {
        // Blends one colour channel. Dividing by h - 1 makes the last row exactly the bottom
        // colour; the signed difference lets a channel fall, as gold's red does from 255 through
        // 234 at row 10 to 214.
        auto mix = [&](int shift) {
            int a = (top >> shift) & 0xFF, c = (bottom >> shift) & 0xFF;
            return uint32_t(a + (c - a) * y / (h - 1));
        };
        Fill(*b, 0, y, w, y + 1, mix(0) | mix(8) << 8 | mix(16) << 16);
    }
    AttachScanOwned(scan, std::move(b));
}

// The mark: a red tick on a white field.
void MakeMark(TBmpScan& mark, TBmpScan& work) {
    const int s = 13;
    auto b = std::make_unique<TDibBitmap>(s, s, 24);
    Fill(*b, 0, 0, s, s, Rgb(255, 255, 255));
    // The tick is two diagonal runs of 2 x 2 blocks: a short one down from (2,6) to (5,9), then a
    // long one up from (6,8) to (11,3).
    for (int i = 0; i < 4; ++i) Fill(*b, 2 + i, 6 + i, 4 + i, 8 + i, Rgb(220, 30, 30));
    for (int i = 0; i < 6; ++i) Fill(*b, 6 + i, 8 - i, 8 + i, 10 - i, Rgb(220, 30, 30));
    AttachScanOwned(mark, std::move(b));
    CreateScan(work, s, s, 24);
}
}  // namespace

void LoadPlaceholders(TRscBmp& r) {
    r.NoPhoto = Card(160, 120, Rgb(220, 220, 220), Rgb(160, 160, 160));
    r.ListEntry = Card(160, 120, Rgb(240, 230, 200), Rgb(200, 150, 60));
    r.Folder = Card(180, 150, Rgb(250, 220, 120), Rgb(230, 190, 80));
    r.Raw = Card(160, 120, Rgb(60, 60, 60), Rgb(200, 60, 60));
    r.TvFrame = Card(160, 120, Rgb(30, 30, 30), Rgb(90, 90, 140));
    const uint32_t movie[3] = {Rgb(40, 90, 200), Rgb(0, 70, 160), Rgb(150, 150, 170)};
    for (int i = 0; i < 3; ++i) r.Movie[i] = Card(160, 120, Rgb(20, 20, 20), movie[i]);
    r.MasterCover = MasterCoverJpeg();
    SetAlbumImage(r, *MakeAlbumPicture());
    CutDeviceIcons(r, *MakeDeviceStrip());
    MakeBar(r.Gold, Rgb(255, 236, 150), Rgb(214, 170, 40));
    MakeBar(r.Silver, Rgb(245, 245, 245), Rgb(170, 170, 180));
    MakeMark(r.Mark, r.MarkWork);
}

// Emptying the shared set does not make Placeholders load it again, because its initialiser runs
// only once; LoadPlaceholders must be called to refill it.
void FreePlaceholders(TRscBmp& r) { r = TRscBmp(); }

TRscBmp& Placeholders() {
    static TRscBmp r = [] {
        TRscBmp x;
        LoadPlaceholders(x);
        return x;
    }();
    return r;
}
