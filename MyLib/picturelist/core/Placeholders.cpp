#include "picturelist/core/Placeholders.h"

#include <cstring>

#include "picturelist/core/AlbumFile.h"

namespace {
// Colours as 0x00BBGGRR.
constexpr uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

void Fill(TDibBitmap& b, int l, int t, int r, int btm, uint32_t c) {
    for (int y = std::max(0, t); y < std::min(btm, b.Height()); ++y)
        for (int x = std::max(0, l); x < std::min(r, b.Width()); ++x) b.SetPixelColor(x, y, c);
}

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
    Fill(*b, w / 3, h / 3, w - w / 3, h - h / 3, mark);
    return b;
}
}  // namespace

std::unique_ptr<TDibBitmap> MakeAlbumPicture() {
    // three bands of 43 rows (the album covers) over a cream page
    auto b = std::make_unique<TDibBitmap>(128, 140, 24);
    Fill(*b, 0, 0, 128, 140, Rgb(255, 254, 242));
    const uint32_t spine[3] = {Rgb(120, 40, 30), Rgb(40, 70, 120), Rgb(60, 60, 60)};
    for (int i = 0; i < 3; ++i) {
        Fill(*b, 0, 43 * i, 128, 43 * i + 43, spine[i]);
        Fill(*b, 15, 43 * i + 4, 124, 43 * i + 8, Rgb(232, 208, 34));
        Frame(*b, 15, 43 * i + 2, 126, 43 * i + 41, Rgb(20, 20, 20));
    }
    return b;
}

void SetAlbumImage(TRscBmp& r, const TDibBitmap& src) {
    int W = src.Width(), H = src.Height();
    for (int i = 0; i < 3; ++i) {
        auto t = std::make_unique<TDibBitmap>(W, H, 24);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) t->SetPixelColor(x, y, x >= 12 ? Rgb(255, 254, 242) : src.PixelColor(x, y));
        for (int y = 43 * i; y < 43 * i + 43 && y < H; ++y)
            for (int x = 15; x < W; ++x) {
                int ty = y - 43 * i + 2;
                if (ty < H) t->SetPixelColor(x, ty, src.PixelColor(x, y));
            }
        r.AlbumTemplates[i] = std::move(t);
    }
}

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
}

void FreePlaceholders(TRscBmp& r) { r = TRscBmp(); }

TRscBmp& Placeholders() {
    static TRscBmp r = [] {
        TRscBmp x;
        LoadPlaceholders(x);
        return x;
    }();
    return r;
}
