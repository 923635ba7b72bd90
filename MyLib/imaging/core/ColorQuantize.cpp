/*
 * Runs a per-pixel routine over a 24-bit bitmap through a sliding window of 11 row copies, and
 * builds a dithering colour reduction on it. The window rows are copies that live on from one row
 * to the next, so the dither routine can push its error into pixels still to come without touching
 * the source. A separate table maps channel values to a fixed palette.
 */
#include "imaging/core/ColorQuantize.h"

#include <algorithm>
#include <cstring>

std::unique_ptr<TDibBitmap> FilterDIB24(const TDibBitmap& bmp, TFilterRoutine routine, void* data) {
    if (bmp.BitCount() != 24) throw EImageError("BitmapFiletr accepts only 24Bit DIB");
    int w = bmp.Width(), h = bmp.Height();
    auto out = std::make_unique<TDibBitmap>(w, h, 24);
    // The 30 extra bytes are 15, or five pixels, on each side, so a routine can reach sideways
    // past the row ends.
    size_t len = static_cast<size_t>(w) * 3 + 30;
    std::vector<std::vector<uint8_t>> bufs(11, std::vector<uint8_t>(len, 0));
    auto fill = [&](std::vector<uint8_t>& buf, int row) {
        std::fill(buf.begin(), buf.end(), 0);
        if (row >= 0 && row < h) std::memcpy(buf.data() + 15, bmp.ScanLine(row), static_cast<size_t>(w) * 3);
    };
    // Buffer k starts with row k - 5, which makes rows[5] the current row; rows above the top are
    // zero.
    for (int k = 0; k < 11; ++k) fill(bufs[static_cast<size_t>(k)], k - 5);
    uint8_t* rows[11];
    for (int y = 0; y < h; ++y) {
        for (int k = 0; k < 11; ++k) rows[k] = bufs[static_cast<size_t>(k)].data() + 15;
        uint8_t* d = out->ScanLine(y);
        for (int x = 0; x < w; ++x, d += 3) {
            routine(x, y, rows, d, data);
            for (uint8_t*& r : rows) r += 3;
        }
        // Rotating keeps the changes a routine made to later rows. The oldest buffer is reused for
        // row y + 6, five below the next y.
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
        // With 100 replaced by 128, e is 28: the right neighbour loses 12 and the row below loses
        // 5, 8 and 1. Integer division drops the rest.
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

const TFixedPalette& FixedPalette210() {
    static const TFixedPalette pal = [] {
        TFixedPalette p{};
        const uint8_t rv[6] = {0, 51, 102, 153, 204, 255}, gv[7] = {0, 43, 85, 128, 171, 214, 255},
                      bv[5] = {0, 64, 128, 192, 255};
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 7; ++g)
                for (int b = 0; b < 5; ++b)
                    p.Entries[static_cast<size_t>(r * 35 + g * 5 + b)] = TRGBQuad{bv[b], gv[g], rv[r], 0};
        // Each end is the highest value of its level, so l just climbs with v and the final 255
        // stops the walk. A value of 100 in all three channels gives levels 2, 2, 2 and entry 2*35
        // + 2*5 + 2 = 82.
        const int rEnd[6] = {25, 76, 127, 178, 230, 255}, gEnd[7] = {21, 63, 106, 149, 192, 233, 255},
                  bEnd[5] = {31, 95, 159, 223, 255};
        for (int v = 0, l = 0; v < 256; ++v) {
            while (v > rEnd[l]) ++l;
            p.RedLevel[static_cast<size_t>(v)] = static_cast<uint8_t>(l);
        }
        for (int v = 0, l = 0; v < 256; ++v) {
            while (v > gEnd[l]) ++l;
            p.GreenLevel[static_cast<size_t>(v)] = static_cast<uint8_t>(l);
        }
        for (int v = 0, l = 0; v < 256; ++v) {
            while (v > bEnd[l]) ++l;
            p.BlueLevel[static_cast<size_t>(v)] = static_cast<uint8_t>(l);
        }
        return p;
    }();
    return pal;
}
