/*
 * Cuts rows out of a skin picture and lays them side by side as the cells of a state strip, and
 * draws icons onto a target in a state look. In the strip builders CutSkinRow yields 24-bit base
 * and accent rows, WithEffect runs ApplyCellEffect on a row where a state needs it, and CopyCell
 * places the result. Exact white (255, 255, 255) is the transparency key throughout, so the
 * effects restore white source pixels and keep visible ones off exact white.
 */
#include "controls/core/SkinStrips.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/core/Numbers.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/PointEffects.h"
#include "imaging/core/ShadowMask.h"

namespace {

bool IsWhite(const uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }

TRect AreaOf(const TBmpScan& s) { return TRect{0, 0, s.Bitmap->Width(), s.Bitmap->Height()}; }

bool Overlap(const TRect& a, const TRect& b, TRect& out) {
    out = TRect{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                std::min(a.Bottom, b.Bottom)};
    return out.Left < out.Right && out.Top < out.Bottom;
}

// The pixel loops step three bytes a pixel through the row pointers, so a scan of another depth or
// without rows is turned away here.
bool Usable(const TBmpScan* s) { return s && s->Bitmap && s->Bitmap->BitCount() == 24 && !s->Rows.empty(); }

// The same pixels with rect as the work area, for the effects that work on a scan's work area.
TBmpScan AreaView(const TBmpScan& scan, const TRect& r) {
    // Only the copy's work area changes; its rows still point at the same pixels, so an effect run
    // on the view writes into the caller's bitmap.
    TBmpScan view = scan;
    view.X = r.Left, view.Y = r.Top, view.Width = r.Width(), view.Height = r.Height();
    return view;
}

void LightenRect(const TBmpScan& scan, const TRect& r, int amount) {
    TBmpScan view = AreaView(scan, r);
    LightenScan(view, amount);
}

void GreyRect(const TBmpScan& scan, const TRect& r) {
    TBmpScan view = AreaView(scan, r);
    GrayScaleScan(view);
}

TBmpScan ScanOf(TDibBitmap* b) {
    TBmpScan s;
    AttachScanBitmap(s, b);
    return s;
}

// Needs a 24-bit cell and strip, a strip at least as high as the cell, and x + cell width within
// the strip; none of this is checked.
void CopyCell(const TDibBitmap& cell, TDibBitmap& strip, int x) {
    for (int y = 0; y < cell.Height(); ++y)
        std::memcpy(strip.ScanLine(y) + 3 * x, cell.ScanLine(y), 3 * static_cast<size_t>(cell.Width()));
}

std::unique_ptr<TDibBitmap> WithEffect(TDibBitmap& cell, const TDibBitmap* overlay, uint8_t kind) {
    auto out = std::make_unique<TDibBitmap>(cell.Width(), cell.Height(), 24);
    TBmpScan src = ScanOf(&cell), dst = ScanOf(out.get());
    TBmpScan over;
    if (overlay) over = ScanOf(const_cast<TDibBitmap*>(overlay));
    ApplyCellEffect(src, overlay ? &over : nullptr, dst, kind, TPoint{0, 0});
    return out;
}

// The mark drawn at (0, 0) on a white bitmap of the row size.
std::unique_ptr<TDibBitmap> MarkOnRow(const TDibBitmap* mark, int w, int h) {
    auto out = std::make_unique<TDibBitmap>(w, h, 24);
    if (!mark) return out;
    std::unique_ptr<TDibBitmap> m24;
    const TDibBitmap* m = mark;
    if (mark->BitCount() != 24) m24 = GraphicToBitmap24(mark), m = m24.get();
    const int cw = std::min(w, m->Width()), ch = std::min(h, m->Height());
    for (int y = 0; y < ch; ++y) std::memcpy(out->ScanLine(y), m->ScanLine(y), 3 * static_cast<size_t>(cw));
    return out;
}

}  // namespace

// Works in three passes over the part of the cell inside dest: mix source and overlay, run the
// effect, then repair what the effect must not alter. The source must not share pixels with dest,
// because the last pass tests the source for white after dest has been overwritten.
void ApplyCellEffect(const TBmpScan& source, const TBmpScan* overlay, TBmpScan& dest, uint8_t kind, TPoint at) {
    if (!Usable(&source) || !Usable(&dest)) return;
    if (overlay && !Usable(overlay)) overlay = nullptr;
    const TRect placed{at.X, at.Y, at.X + source.Bitmap->Width(), at.Y + source.Bitmap->Height()};
    TRect r;
    if (!Overlap(placed, AreaOf(dest), r)) return;
    const int ow = overlay ? overlay->Bitmap->Width() : 0, oh = overlay ? overlay->Bitmap->Height() : 0;
    const int w = r.Width();
    // Remembers which picture each pixel came from, since dest no longer shows it after the
    // effect.
    std::vector<uint8_t> fromOverlay(static_cast<size_t>(w) * r.Height());
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const int sx = x - at.X, sy = y - at.Y;
            const uint8_t* s = source.Pixel24(sx, sy);
            const uint8_t* o = overlay && sx < ow && sy < oh ? overlay->Pixel24(sx, sy) : nullptr;
            const bool useOverlay = o && !IsWhite(o);
            fromOverlay[static_cast<size_t>((y - r.Top) * w + (x - r.Left))] = useOverlay;
            uint8_t* d = dest.Pixel24(x, y);
            std::memcpy(d, useOverlay ? o : s, 3);
            if (kind == 2 || kind == 3) {
                const auto g = static_cast<uint8_t>(std::min((d[0] + d[1] + d[2]) / 3, 254));
                d[0] = d[1] = d[2] = g;
            }
        }
    switch (kind) {
    case 1:
        LightenRect(dest, r, 100);
        break;
    case 2:
        LightenRect(dest, r, -40);
        break;
    case 3:
        LightenRect(dest, r, 40);
        break;
    case 4:
        LightenRect(dest, r, -140);
        break;
    case 5:
        LightenRect(dest, r, -190);
        break;
    case 7:
        GreyRect(dest, r);
        LightenRect(dest, r, 180);
        break;
    case 8:
        GreyRect(dest, r);
        LightenRect(dest, r, 210);
        break;
    case 9:
        LightenRect(dest, r, 160);
        break;
    default:
        break;
    }
    if (kind == 0) return;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const int sx = x - at.X, sy = y - at.Y;
            uint8_t* d = dest.Pixel24(x, y);
            if (fromOverlay[static_cast<size_t>((y - r.Top) * w + (x - r.Left))]) {
                const uint8_t* o = overlay->Pixel24(sx, sy);
                // Under kinds 1, 4 and 5 the overlay gets its own colours back, and under kind 3
                // it goes halfway to white: a byte of 100 becomes (100 + 255) / 2 = 177. Under the
                // other kinds it keeps the effect's result.
                if (kind == 1 || kind == 4 || kind == 5) std::memcpy(d, o, 3);
                else if (kind == 3)
                    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((o[c] + 255) / 2);
            } else if (IsWhite(source.Pixel24(sx, sy))) {
                // The effect also ran over the transparent source pixels; they must be exact white
                // again to stay transparent.
                d[0] = d[1] = d[2] = 255;
                continue;
            }
            // A visible pixel that the effect raised to exact white would count as transparent, so
            // one byte is lowered.
            if (IsWhite(d)) d[2] = 254;
        }
}

std::unique_ptr<TDibBitmap> CutSkinRow(const TDibBitmap& source, int row, int baseRow, int width) {
    const int rowHeight = source.Height() / (baseRow + 1);
    const int w = width < 0 ? source.Width() : std::min(width, source.Width());
    auto out = std::make_unique<TDibBitmap>(w, rowHeight, 24);
    std::unique_ptr<TDibBitmap> s24;
    const TDibBitmap* s = &source;
    if (source.BitCount() != 24) s24 = GraphicToBitmap24(&source), s = s24.get();
    for (int y = 0; y < rowHeight; ++y) {
        const int sy = row * rowHeight + y;
        // A row number outside the picture copies nothing and leaves those lines as created.
        if (sy >= 0 && sy < s->Height()) std::memcpy(out->ScanLine(y), s->ScanLine(sy), 3 * static_cast<size_t>(w));
    }
    return out;
}

std::unique_ptr<TDibBitmap> BuildButtonStrip(const TDibBitmap* source, int accentRow, int baseRow) {
    if (!source) return nullptr;
    auto base = CutSkinRow(*source, baseRow, baseRow);
    auto accent = CutSkinRow(*source, accentRow, baseRow);
    auto disabled = WithEffect(*base, nullptr, 1);
    const int w = base->Width();
    auto strip = std::make_unique<TDibBitmap>(4 * w, base->Height(), 24);
    CopyCell(*base, *strip, 0);
    CopyCell(*accent, *strip, w);
    CopyCell(*disabled, *strip, 2 * w);
    CopyCell(*accent, *strip, 3 * w);
    return strip;
}

std::unique_ptr<TDibBitmap> BuildCheckStrip(const TDibBitmap* source, const TDibBitmap* mark, int accentRow,
                                            int baseRow) {
    if (!source) return nullptr;
    auto base = CutSkinRow(*source, baseRow, baseRow);
    auto accent = CutSkinRow(*source, accentRow, baseRow);
    const int w = base->Width();
    auto markRow = MarkOnRow(mark, w, base->Height());
    auto strip = std::make_unique<TDibBitmap>(5 * w, base->Height(), 24);
    CopyCell(*base, *strip, 0);
    // Kind 0 only lays the mark over the accent row. The kind 3 cells are greyed, and there the
    // mark is drawn halfway to white. Each temporary cell lives until the end of its statement,
    // after CopyCell has read it.
    CopyCell(*WithEffect(*accent, markRow.get(), 0), *strip, w);
    CopyCell(*WithEffect(*base, nullptr, 3), *strip, 2 * w);
    CopyCell(*WithEffect(*base, markRow.get(), 3), *strip, 3 * w);
    CopyCell(*accent, *strip, 4 * w);
    return strip;
}

std::unique_ptr<TDibBitmap> BuildTabStrip(const TDibBitmap* source, int accentRow, int baseRow) {
    if (!source || source->Width() < 3) return nullptr;
    const int w = source->Width() - 2;
    auto narrow = std::make_unique<TDibBitmap>(w, source->Height(), 24);
    auto s24 = source->BitCount() == 24 ? nullptr : GraphicToBitmap24(source);
    const TDibBitmap* s = s24 ? s24.get() : source;
    for (int y = 0; y < s->Height(); ++y) std::memcpy(narrow->ScanLine(y), s->ScanLine(y), 3 * static_cast<size_t>(w));
    auto buttons = BuildButtonStrip(narrow.get(), accentRow, baseRow);
    // For a source 10 wide w is 8: the four cells fill columns 0 to 31, and the accent row's
    // columns 8 and 9 land in 32 and 33. The 6 bytes copied below are those two pixels.
    auto strip = std::make_unique<TDibBitmap>(4 * w + 2, buttons->Height(), 24);
    CopyCell(*buttons, *strip, 0);
    auto accent = CutSkinRow(*s, accentRow, baseRow);
    for (int y = 0; y < strip->Height(); ++y)
        std::memcpy(strip->ScanLine(y) + 3 * 4 * w, accent->ScanLine(y) + 3 * w, 6);
    return strip;
}

std::unique_ptr<TDibBitmap> BuildKnobPair(const TDibBitmap* source, int accentRow, int baseRow) {
    if (!source) return nullptr;
    auto base = CutSkinRow(*source, baseRow, baseRow);
    auto accent = CutSkinRow(*source, accentRow, baseRow);
    auto pair = std::make_unique<TDibBitmap>(2 * base->Width(), base->Height(), 24);
    // The accent comes first here, the reverse of the button strip, where the base is cell 0.
    CopyCell(*accent, *pair, 0);
    CopyCell(*base, *pair, base->Width());
    return pair;
}

void MakeIconShadowMask(const TDibBitmap* icon, TBmpScan& mask) {
    if (!icon) return;
    TBmpScan shadow;
    // The shadow is made in a converted copy, so the icon keeps its pixels.
    AttachScanOwned(shadow, GraphicToBitmap24(icon));
    if (!shadow.Bitmap) return;
    MakeShadowMask(shadow, 1, 2, clWhite, 2, 2);
    MakeGrayMaskScan(shadow, mask);
}

void MakeWhiteKeyMask(const TBmpScan* icon, TBmpScan& mask) {
    if (!Usable(icon)) return;
    const int w = icon->Bitmap->Width(), h = icon->Bitmap->Height();
    CreateScan(mask, w, h, 8);
    // 255 is the value at which ComposeIconState leaves the target alone, so this mask draws the
    // coloured pixels without any shading.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) mask.Rows[static_cast<size_t>(y)][x] = IsWhite(icon->Pixel24(x, y)) ? 255 : 0;
}

// Prepares the look of the whole icon, then merges it pixel by pixel. Kinds 2, 4, 5, 7 and 8 get
// their look from ApplyCellEffect, kinds 1 and 6 are brightened while drawing, and the remaining
// ones draw the icon unchanged.
void ComposeIconState(const TBmpScan& icon, const TBmpScan* mask, TBmpScan& target, uint8_t kind, TPoint at) {
    if (!Usable(&icon) || !Usable(&target)) return;
    if (mask && (!mask->Bitmap || mask->Rows.empty())) mask = nullptr;
    const int w = icon.Bitmap->Width(), h = icon.Bitmap->Height();
    TRect r;
    if (!Overlap(TRect{at.X, at.Y, at.X + w, at.Y + h}, AreaOf(target), r)) return;
    TDibBitmap copy(w, h, 24);
    TBmpScan look = ScanOf(&copy);
    for (int y = 0; y < h; ++y)
        std::memcpy(copy.ScanLine(y), icon.Rows[static_cast<size_t>(y)], 3 * static_cast<size_t>(w));
    if (kind == 2 || kind == 4 || kind == 5 || kind == 7 || kind == 8) {
        // A separate source is required because ApplyCellEffect writes look and afterwards still
        // tests the source for white.
        TDibBitmap plain(w, h, 24);
        for (int y = 0; y < h; ++y) std::memcpy(plain.ScanLine(y), copy.ScanLine(y), 3 * static_cast<size_t>(w));
        TBmpScan plainScan = ScanOf(&plain);
        ApplyCellEffect(plainScan, nullptr, look, kind, TPoint{0, 0});
    }
    const int mw = mask ? mask->Bitmap->Width() : 0, mh = mask ? mask->Bitmap->Height() : 0;
    // A fifth brighter: 100 gives 120, while 230 would give 276 and stops at 254, which keeps the
    // pixel off exact white.
    auto boost = [](int c) { return static_cast<uint8_t>(std::min<int64_t>(Round(c * 1.2), 254)); };
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const int ix = x - at.X, iy = y - at.Y;
            // The mask is read as one byte per pixel. -1 stands for a spot without a mask value,
            // either because there is no mask or because it is smaller than the icon.
            const int m = mask && ix < mw && iy < mh ? mask->Rows[static_cast<size_t>(iy)][ix] : -1;
            if (m == 255) continue;
            const uint8_t* p = look.Pixel24(ix, iy);
            uint8_t* d = target.Pixel24(x, y);
            if (!IsWhite(icon.Pixel24(ix, iy))) {
                std::memcpy(d, p, 3);
                if (kind == 1)
                    for (int c = 0; c < 3; ++c) d[c] = boost(d[c]);
                else if (kind == 6) d[2] = boost(d[2]);
            } else if (m >= 0) {
                // Shades the target by the mask's grey: a byte of 200 under m = 128 becomes 200 *
                // 128 / 255 + 128 * 127 / 255, about 164. m = 0 gives black, and values near 255
                // hardly change the target.
                for (int c = 0; c < 3; ++c)
                    d[c] =
                        static_cast<uint8_t>(std::min<int64_t>(Round(d[c] * m / 255.0 + m * (255 - m) / 255.0), 254));
            }
        }
}
