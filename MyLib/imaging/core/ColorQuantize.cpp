#include "imaging/core/ColorQuantize.h"

#include <algorithm>
#include <cstring>

std::unique_ptr<TDibBitmap> FilterDIB24(const TDibBitmap& bmp, TFilterRoutine routine, void* data) {
    if (bmp.BitCount() != 24) throw EImageError("BitmapFiletr accepts only 24Bit DIB");
    int w = bmp.Width(), h = bmp.Height();
    auto out = std::make_unique<TDibBitmap>(w, h, 24);
    size_t len = static_cast<size_t>(w) * 3 + 30;
    std::vector<std::vector<uint8_t>> bufs(11, std::vector<uint8_t>(len, 0));
    auto fill = [&](std::vector<uint8_t>& buf, int row) {
        std::fill(buf.begin(), buf.end(), 0);
        if (row >= 0 && row < h) std::memcpy(buf.data() + 15, bmp.ScanLine(row), static_cast<size_t>(w) * 3);
    };
    for (int k = 0; k < 11; ++k) fill(bufs[static_cast<size_t>(k)], k - 5);
    uint8_t* rows[11];
    for (int y = 0; y < h; ++y) {
        for (int k = 0; k < 11; ++k) rows[k] = bufs[static_cast<size_t>(k)].data() + 15;
        uint8_t* d = out->ScanLine(y);
        for (int x = 0; x < w; ++x, d += 3) {
            routine(x, y, rows, d, data);
            for (uint8_t*& r : rows) r += 3;
        }
        std::rotate(bufs.begin(), bufs.begin() + 1, bufs.end());
        fill(bufs.back(), y + 6);
    }
    return out;
}

void FloydSteinbergFilter(int, int, uint8_t* const rows[11], uint8_t out[3], void* data) {
    const auto* q = static_cast<const TQuantizeColor*>(data);
    uint8_t* cur = rows[5];
    uint8_t* next = rows[6];
    uint32_t colour = (static_cast<uint32_t>(cur[2]) << 16) | (cur[1] << 8) | cur[0];
    q->Quantize(colour, out);
    auto spread = [](uint8_t& v, int delta) { v = static_cast<uint8_t>(std::clamp(v - delta, 0, 255)); };
    for (int c = 0; c < 3; ++c) {
        int e = out[c] - cur[c];
        spread(cur[3 + c], e * 7 / 16);
        spread(next[-3 + c], e * 3 / 16);
        spread(next[c], e * 5 / 16);
        spread(next[3 + c], e / 16);
    }
}

std::unique_ptr<TDibBitmap> QuantizeBitmapDithered(const TDibBitmap& bitmap, const TQuantizeColor& q) {
    return FilterDIB24(bitmap, FloydSteinbergFilter, const_cast<TQuantizeColor*>(&q));
}

TMedianCut::TMedianCut() : FCells(CellCount), FMap(CellCount, 0) {
    for (uint32_t i = 0; i < CellCount; ++i) FCells[i].Index = i;
}

void TMedianCut::AddColor(uint8_t r, uint8_t g, uint8_t b) {
    TCell& c = FCells[CellOf(r, g, b)];
    ++c.Count;
    c.R += r & 3;
    c.G += g & 3;
    c.B += b & 7;
}

void TMedianCut::Build(int depth, bool compact) {
    FMaxDepth = std::clamp(depth, 0, 8);
    for (TCell& c : FCells) {
        uint32_t cr = c.Index >> 11, cg = (c.Index >> 5) & 63, cb = c.Index & 31;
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
        auto mid = std::stable_partition(FCells.begin(), FCells.end(), [](const TCell& c) { return c.Count > 0; });
        end = static_cast<size_t>(mid - FCells.begin());
    }
    Cut(0, end, 0);
    std::fill(FMap.begin(), FMap.end(), 0);
    for (size_t i = 0; i < end; ++i) FMap[FCells[i].Index] = static_cast<uint8_t>(FCells[i].PalIndex & 0xFF);
}

void TMedianCut::Cut(size_t start, size_t end, int depth) {
    if (start >= end) return;
    uint64_t sr = 0, sg = 0, sb = 0, total = 0, pr = 0, pg = 0, pb = 0;
    uint32_t lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (size_t i = start; i < end; ++i) {
        const TCell& c = FCells[i];
        sr += uint64_t(c.R) * c.Count; sg += uint64_t(c.G) * c.Count; sb += uint64_t(c.B) * c.Count;
        pr += c.R; pg += c.G; pb += c.B;
        total += c.Count;
        const uint32_t v[3] = {c.R, c.G, c.B};
        for (int k = 0; k < 3; ++k) { lo[k] = std::min(lo[k], v[k]); hi[k] = std::max(hi[k], v[k]); }
    }
    uint32_t mean[3];
    if (total) {
        mean[0] = static_cast<uint32_t>(sr / total); mean[1] = static_cast<uint32_t>(sg / total);
        mean[2] = static_cast<uint32_t>(sb / total);
    } else {
        uint64_t n = end - start;
        mean[0] = static_cast<uint32_t>(pr / n); mean[1] = static_cast<uint32_t>(pg / n);
        mean[2] = static_cast<uint32_t>(pb / n);
    }
    if (depth >= FMaxDepth || total == 0) {
        uint16_t idx = static_cast<uint16_t>(FPalette.size());
        FPalette.push_back(TRGBQuad{static_cast<uint8_t>(mean[2]), static_cast<uint8_t>(mean[1]),
                                    static_cast<uint8_t>(mean[0]), 0});
        for (size_t i = start; i < end; ++i) FCells[i].PalIndex = idx;
        return;
    }
    double wr = (hi[0] - lo[0]) * 1.2, wg = (hi[1] - lo[1]) * 1.4, wb = (hi[2] - lo[2]) * 1.0;
    int axis = (wr >= wg && wr >= wb) ? 0 : ((wg > wr && wg >= wb) ? 1 : 2);
    auto val = [axis](const TCell& c) { return axis == 0 ? c.R : axis == 1 ? c.G : c.B; };
    uint32_t m = mean[axis];
    size_t i = start, j = end;
    while (true) {
        while (i < j && val(FCells[i]) <= m) ++i;
        while (j > i && val(FCells[j - 1]) > m) --j;
        if (i + 1 >= j) break;
        std::swap(FCells[i], FCells[j - 1]);
        ++i;
        --j;
    }
    if (i < j && val(FCells[i]) <= m) ++i;
    Cut(i, end, depth + 1);
    Cut(start, i, depth + 1);
}

std::array<TRGBQuad, 256> TMedianCut::MakePalette() const {
    std::array<TRGBQuad, 256> p{};
    for (size_t i = 0; i < FPalette.size() && i < 256; ++i) p[i] = FPalette[i];
    return p;
}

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
        cut->Build(depth, false);
        TMedianCutQuantizeColor q(*cut);
        std::unique_ptr<TDibBitmap> dithered = QuantizeBitmapDithered(bmp, q);
        auto out = std::make_unique<TDibBitmap>(bmp.Width(), bmp.Height(), 8, TDibBitmap::NoFill);
        auto pal = cut->MakePalette();
        std::copy(pal.begin(), pal.end(), out->Palette().begin());
        for (int y = 0; y < bmp.Height(); ++y) {
            const uint8_t* p = dithered->ScanLine(y);
            uint8_t* d = out->ScanLine(y);
            std::memset(d, 0, out->Stride());
            for (int x = 0; x < bmp.Width(); ++x, p += 3) d[x] = cut->IndexOf(p[2], p[1], p[0]);
        }
        return out;
    } catch (...) {
        return nullptr;
    }
}

const TFixedPalette& FixedPalette210() {
    static const TFixedPalette pal = [] {
        TFixedPalette p{};
        const uint8_t rv[6] = {0, 51, 102, 153, 204, 255}, gv[7] = {0, 43, 85, 128, 171, 214, 255},
                      bv[5] = {0, 64, 128, 192, 255};
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 7; ++g)
                for (int b = 0; b < 5; ++b) p.Entries[static_cast<size_t>(r * 35 + g * 5 + b)] = TRGBQuad{bv[b], gv[g], rv[r], 0};
        const int rEnd[6] = {25, 76, 127, 178, 230, 255}, gEnd[7] = {21, 63, 106, 149, 192, 233, 255},
                  bEnd[5] = {31, 95, 159, 223, 255};
        for (int v = 0, l = 0; v < 256; ++v) { while (v > rEnd[l]) ++l; p.RedLevel[static_cast<size_t>(v)] = static_cast<uint8_t>(l); }
        for (int v = 0, l = 0; v < 256; ++v) { while (v > gEnd[l]) ++l; p.GreenLevel[static_cast<size_t>(v)] = static_cast<uint8_t>(l); }
        for (int v = 0, l = 0; v < 256; ++v) { while (v > bEnd[l]) ++l; p.BlueLevel[static_cast<size_t>(v)] = static_cast<uint8_t>(l); }
        return p;
    }();
    return pal;
}
