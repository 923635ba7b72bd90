/*
 * Builds a palette of at most 2^depth colours from a colour histogram and finds a colour's entry
 * by one table lookup. AddColor has to be called for all pixels before Build, which turns the sums
 * of each cell into a colour, splits the cells recursively in Cut and fills the map that IndexOf
 * reads. Build overwrites the sums and may reorder the cells, so one object serves one histogram.
 * MedianCutBitmap8 runs this whole sequence and looks up the dithered pixels in the same map.
 */
#include "imaging/core/MedianCut.h"

#include <algorithm>
#include <cstring>

TMedianCut::TMedianCut() : FCells(CellCount), FMap(CellCount, 0) {
    for (uint32_t i = 0; i < CellCount; ++i) FCells[i].Index = i;
}

void TMedianCut::AddColor(uint8_t r, uint8_t g, uint8_t b) {
    TCell& c = FCells[CellOf(r, g, b)];
    ++c.Count;
    // Only the bits that the cell number drops are summed; Build adds the rest back. Red 203 goes
    // to red step 50 and adds 3, since 4 * 50 + 3 = 203.
    c.R += r & 3;
    c.G += g & 3;
    c.B += b & 7;
}

void TMedianCut::Build(int depth, bool compact) {
    FMaxDepth = std::clamp(depth, 0, 8);
    for (TCell& c : FCells) {
        uint32_t cr = c.Index >> 11, cg = (c.Index >> 5) & 63, cb = c.Index & 31;
        // A used cell gets the mean of its pixels, an empty one its centre. Reds 200 and 203 leave
        // the sum 3, and 3 / 2 + 4 * 50 gives 201.
        if (c.Count) {
            c.R = c.R / c.Count + 4 * cr;
            c.G = c.G / c.Count + 4 * cg;
            c.B = c.B / c.Count + 8 * cb;
        } else {
            c.R = cr * 4 + 2;
            c.G = cg * 4 + 2;
            c.B = cb * 8 + 4;
        }
    }
    FPalette.clear();
    size_t end = FCells.size();
    if (compact) {
        // Only the used cells are cut then, and colours that were never added keep map entry 0.
        // Without this the empty cells widen the ranges in Cut, though they have no weight in the
        // means.
        auto mid = std::stable_partition(FCells.begin(), FCells.end(), [](const TCell& c) { return c.Count > 0; });
        end = static_cast<size_t>(mid - FCells.begin());
    }
    Cut(0, end, 0);
    std::fill(FMap.begin(), FMap.end(), 0);
    // The cells have moved by now, so the map is filled through their stored Index.
    for (size_t i = 0; i < end; ++i) FMap[FCells[i].Index] = static_cast<uint8_t>(FCells[i].PalIndex & 0xFF);
}

void TMedianCut::Cut(size_t start, size_t end, int depth) {
    if (start >= end) return;
    uint64_t sr = 0, sg = 0, sb = 0, total = 0, pr = 0, pg = 0, pb = 0;
    uint32_t lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (size_t i = start; i < end; ++i) {
        const TCell& c = FCells[i];
        sr += uint64_t(c.R) * c.Count;
        sg += uint64_t(c.G) * c.Count;
        sb += uint64_t(c.B) * c.Count;
        pr += c.R;
        pg += c.G;
        pb += c.B;
        total += c.Count;
        const uint32_t v[3] = {c.R, c.G, c.B};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], v[k]);
            hi[k] = std::max(hi[k], v[k]);
        }
    }
    uint32_t mean[3];
    if (total) {
        mean[0] = static_cast<uint32_t>(sr / total);
        mean[1] = static_cast<uint32_t>(sg / total);
        mean[2] = static_cast<uint32_t>(sb / total);
    } else {
        uint64_t n = end - start;
        mean[0] = static_cast<uint32_t>(pr / n);
        mean[1] = static_cast<uint32_t>(pg / n);
        mean[2] = static_cast<uint32_t>(pb / n);
    }
    // A box without pixels ends here at any depth, with the plain mean of its cells. The depth is
    // at most 8, so there are at most 256 boxes and the index fits a byte.
    if (depth >= FMaxDepth || total == 0) {
        uint16_t idx = static_cast<uint16_t>(FPalette.size());
        FPalette.push_back(
            TRGBQuad{static_cast<uint8_t>(mean[2]), static_cast<uint8_t>(mean[1]), static_cast<uint8_t>(mean[0]), 0});
        for (size_t i = start; i < end; ++i) FCells[i].PalIndex = idx;
        return;
    }
    // Ranges of 100, 90 and 120 weigh 120, 126 and 120, so green is cut although blue spans more.
    double wr = (hi[0] - lo[0]) * 1.2, wg = (hi[1] - lo[1]) * 1.4, wb = (hi[2] - lo[2]) * 1.0;
    int axis = (wr >= wg && wr >= wb) ? 0 : ((wg > wr && wg >= wb) ? 1 : 2);
    auto val = [axis](const TCell& c) { return axis == 0 ? c.R : axis == 1 ? c.G : c.B; };
    uint32_t m = mean[axis];
    size_t i = start, j = end;
    // Partitions the cells in place around the mean, values up to it on the left. If all values
    // are equal the right part is empty and its Cut returns at once.
    while (true) {
        while (i < j && val(FCells[i]) <= m) ++i;
        while (j > i && val(FCells[j - 1]) > m) --j;
        if (i + 1 >= j) break;
        std::swap(FCells[i], FCells[j - 1]);
        ++i;
        --j;
    }
    if (i < j && val(FCells[i]) <= m) ++i;
    // The upper part goes first, so it gets the lower palette indices.
    Cut(i, end, depth + 1);
    Cut(start, i, depth + 1);
}

std::array<TRGBQuad, 256> TMedianCut::MakePalette() const {
    std::array<TRGBQuad, 256> p{};
    for (size_t i = 0; i < FPalette.size() && i < 256; ++i) p[i] = FPalette[i];
    return p;
}

// The palette is copied but the map is read through the reference, so the cut must outlive this
// object and not be rebuilt meanwhile.
TMedianCutQuantizeColor::TMedianCutQuantizeColor(const TMedianCut& cut) : FCut(cut), FEntries(cut.MakePalette()) {}

void TMedianCutQuantizeColor::Quantize(uint32_t colour, uint8_t out[3]) const {
    const TRGBQuad& e = FEntries[FCut.IndexOf(static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                              static_cast<uint8_t>(colour))];
    out[0] = e.Blue;
    out[1] = e.Green;
    out[2] = e.Red;
}

std::unique_ptr<TDibBitmap> MedianCutBitmap8(const TDibBitmap& bmp, int depth) {
    try {
        if (depth < 0 || bmp.BitCount() != 24) return nullptr;
        auto cut = std::make_unique<TMedianCut>();
        for (int y = 0; y < bmp.Height(); ++y) {
            const uint8_t* p = bmp.ScanLine(y);
            for (int x = 0; x < bmp.Width(); ++x, p += 3) cut->AddColor(p[2], p[1], p[0]);
        }
        // Not compact, so that colours which arise only through the dithering have a palette entry
        // too.
        cut->Build(depth, false);
        TMedianCutQuantizeColor q(*cut);
        std::unique_ptr<TDibBitmap> dithered = QuantizeBitmapDithered(bmp, q);
        auto out = std::make_unique<TDibBitmap>(bmp.Width(), bmp.Height(), 8, TDibBitmap::NoFill);
        auto pal = cut->MakePalette();
        std::copy(pal.begin(), pal.end(), out->Palette().begin());
        for (int y = 0; y < bmp.Height(); ++y) {
            const uint8_t* p = dithered->ScanLine(y);
            uint8_t* d = out->ScanLine(y);
            // The loop below writes Width bytes only; this also sets the padding at the end of the
            // row.
            std::memset(d, 0, out->Stride());
            for (int x = 0; x < bmp.Width(); ++x, p += 3) d[x] = cut->IndexOf(p[2], p[1], p[0]);
        }
        return out;
    } catch (...) {
        return nullptr;
    }
}
