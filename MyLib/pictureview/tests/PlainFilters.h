/*
 * Computes each result pixel directly from its neighbours, with windows cut at the picture's edges
 * and divided by the weight or count really present. PlainGaussian and PlainUnsharp leave their
 * source alone and return a new 24-bit scan from PlainScan. PlainSplitBlurPass writes into the
 * scan it reads, so its visiting order is part of the result.
 */
#pragma once
// The Gaussian blur and the unsharp mask written out pixel by pixel: the oracle of the filter
// tests and the plain loop of the effects benchmark.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/core/Numbers.h"
#include "imaging/core/BmpScan.h"

inline TBmpScan PlainScan(int w, int h) {
    TBmpScan s;
    CreateScan(s, w, h, 24);
    return s;
}

// Both passes, without a radius limit.
inline TBmpScan PlainGaussian(const TBmpScan& src, double sigma) {
    const int W = src.Width, H = src.Height;
    const int64_t R = Round(3 * sigma);
    std::vector<int64_t> weights;
    // Offsets can't exceed the longer side, so the table stops there even for a huge sigma.
    // Weights are whole numbers scaled to 64 at the centre: sigma 1 gives R = 3 and 64, 39, 9, 1.
    // Sigma must be above 0, since it divides.
    for (int64_t i = 0; i <= std::min<int64_t>(R, std::max(W, H)); ++i)
        weights.push_back(Round(64 * std::exp(-double(i * i) / (2 * sigma * sigma))));
    auto w = [&weights](int64_t i) { return weights[static_cast<size_t>(i < 0 ? -i : i)]; };
    TBmpScan temp = PlainScan(W, H), out = PlainScan(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                int64_t sum = 0, total = 0;
                for (int64_t i = -std::min<int64_t>(x, R); i <= std::min<int64_t>(R, W - 1 - x); ++i) {
                    sum += w(i) * src.Pixel24(static_cast<int>(x + i), y)[c];
                    total += w(i);
                }
                temp.Pixel24(x, y)[c] = static_cast<uint8_t>(total ? sum / total : 0);
            }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                int64_t sum = 0, total = 0;
                for (int64_t i = -std::min<int64_t>(y, R); i <= std::min<int64_t>(R, H - 1 - y); ++i) {
                    // The vertical pass reads bytes already truncated by the horizontal one, so
                    // swapping the passes could change the result.
                    sum += w(i) * temp.Pixel24(x, static_cast<int>(y + i))[c];
                    total += w(i);
                }
                out.Pixel24(x, y)[c] = static_cast<uint8_t>(total ? sum / total : 0);
            }
    return out;
}

// One split-blur pass in scan order, pixel by pixel.
inline void PlainSplitBlurPass(TBmpScan& s, int d) {
    const int X1 = s.X + s.Width, Y1 = s.Y + s.Height;
    for (int y = s.Y; y < Y1; ++y)
        for (int x = s.X; x < X1; ++x) {
            int u = y - d >= 0 ? y - d : y, l = y + d < Y1 ? y + d : y;
            int a = x - d >= 0 ? x - d : x, b = x + d < X1 ? x + d : x;
            for (int c = 0; c < 3; ++c)
                s.Pixel24(x, y)[c] = static_cast<uint8_t>(
                    (s.Pixel24(a, u)[c] + s.Pixel24(a, l)[c] + s.Pixel24(b, u)[c] + s.Pixel24(b, l)[c]) >> 2);
        }
}

// Each window summed pixel by pixel.
inline TBmpScan PlainUnsharp(const TBmpScan& src, int radius, long double amount) {
    const int W = src.Width, H = src.Height;
    TBmpScan out = PlainScan(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                int64_t sum = 0, count = 0;
                for (int v = std::max(0, y - radius); v <= std::min(H - 1, y + radius); ++v)
                    for (int u = std::max(0, x - radius); u <= std::min(W - 1, x + radius); ++u) {
                        sum += src.Pixel24(u, v)[c];
                        ++count;
                    }
                // The mean is rounded before the difference is taken. With p = 120, a mean of 100
                // and amount 0.5, the result is 120 + 20 * 0.5 = 130; the clamp catches overshoot
                // at strong edges.
                int64_t mean = Round(static_cast<double>(sum) / static_cast<double>(count));
                int p = src.Pixel24(x, y)[c];
                long double v = p + (p - mean) * amount;
                out.Pixel24(x, y)[c] = static_cast<uint8_t>(std::clamp<int64_t>(Round(v), 0, 255));
            }
    return out;
}
