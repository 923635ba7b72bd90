// Photo-like synthetic scenes for the first-run pictures: sky gradients, hazy
// ridges, water with reflections, fields and trees, built from value noise so
// that every run gives the same pixels.
#include "SampleScenes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "imaging/core/ParallelRows.h"

namespace {

// Channels run from 0 to 255 but are not limited while colours are mixed and scaled; PutPixel
// clamps them at the end.
struct TRgb {
    double R, G, B;
};

// The weight is clamped here, so the shaders can pass rough slopes such as (v - far) * 4 without
// checking their range.
TRgb Mix(TRgb a, TRgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

TRgb Scale(TRgb a, double k) { return {a.R * k, a.G * k, a.B * k}; }

// An S-curve that is flat at both ends: 0.25 gives about 0.16 and 0.5 gives 0.5. It doesn't clamp,
// so t must already lie in 0..1.
double Smooth(double t) { return t * t * (3 - 2 * t); }

// Hash of a lattice point into [0, 1).
double Hash(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates and large products give the
    // same value everywhere.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits and divides by 2^24, so the result can be 0 but never 1.
    return (h & 0xFFFFFF) / double(0x1000000);
}

// Blends the hashes of the four surrounding lattice points. The smoothed fractions avoid visible
// creases at the cell borders, and floor, unlike a plain cast, keeps cells left of zero the right
// way round.
double ValueNoise(double x, double y, uint32_t seed) {
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const double fx = Smooth(x - xi), fy = Smooth(y - yi);
    const double a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed);
    const double c = Hash(xi, yi + 1, seed), d = Hash(xi + 1, yi + 1, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Fractal noise in [0, 1).
double Fbm(double x, double y, uint32_t seed, int octaves = 5) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave has a seed of its own, so the layers don't repeat one pattern at different
        // sizes.
        sum += amp * ValueNoise(x, y, seed + i * 101);
        norm += amp;
        // The factor is a little off 2, so that the lattice lines of successive octaves mostly
        // don't fall on each other and show as a grid.
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    // Dividing by the summed weights restores the full range; five octaves add up to only 0.96875.
    return sum / norm;
}

// Height of a ridge line (0 top, 1 bottom) at horizontal position u.
double Ridge(double u, double base, double height, double freq, uint32_t seed) {
    // v grows downwards, so subtracting raises the line: it stays between base - height and base.
    // The fixed second coordinate makes the noise a function of u alone.
    return base - height * Fbm(u * freq, 0.5, seed, 6);
}

// Sharp-crested mountain line: folded noise gives peaks instead of rounded
// hills.
double Peaks(double u, double base, double height, double freq, uint32_t seed) {
    double sum = 0, amp = 0.5, norm = 0, x = u * freq;
    for (int i = 0; i < 6; ++i) {
        // Folds the noise around 0.5: a value of 0.5 gives 1, while 0 and 1 give 0. The crest is
        // sharp where the noise crosses the middle.
        sum += amp * (1 - std::abs(2 * ValueNoise(x, 0.5, seed + i * 53) - 1));
        norm += amp;
        x *= 2.1;
        amp *= 0.45;
    }
    // The power pulls middling heights down more than high ones, 0.5 to about 0.33, so single
    // peaks stand out.
    return base - height * std::pow(sum / norm, 1.6);
}

// SunX is a fraction of the width and SunY of the height, while SunR is measured in picture
// heights. A SunR of 0 draws no disc but keeps the glow.
struct TSky {
    TRgb Top, Horizon;
    double SunX, SunY, SunR;
    TRgb Sun;
    double Clouds;  // cloud cover 0..1
};

// v must not be negative, because the power of a negative number with a fractional exponent is
// NaN.
TRgb SkyAt(const TSky& s, double u, double v, double aspect, uint32_t seed) {
    TRgb c = Mix(s.Top, s.Horizon, std::pow(v, 0.8));
    // Scaling by the aspect measures both distances in picture heights, so the sun stays round in
    // a wide picture.
    const double dx = (u - s.SunX) * aspect, dy = v - s.SunY;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double glow = std::exp(-d * 6.0) * 0.55;
    c = Mix(c, s.Sun, glow);
    // The disc's edge fades over the outer 15 percent of its radius. With a radius of 0 the test
    // fails first, so the division by it is never reached.
    if (d < s.SunR) c = Mix(c, TRgb{255, 250, 235}, Smooth(std::clamp((s.SunR - d) / (s.SunR * 0.15), 0.0, 1.0)));
    if (s.Clouds > 0) {
        // The noise changes faster down the picture than across it, which draws the clouds out
        // into flat banks.
        const double n = Fbm(u * 4 * aspect, v * 9, seed + 7);
        // A higher cover lowers the threshold: at 0.45 clouds start where the noise passes 0.55
        // and are full at about 0.88. The last factor thins them towards the horizon.
        const double cover = Smooth(std::clamp((n - (1 - s.Clouds)) * 3.0, 0.0, 1.0)) * (1 - v * 0.6);
        const TRgb cloud = Mix(TRgb{250, 248, 245}, s.Sun, 0.25 + glow);
        c = Mix(c, Scale(cloud, 0.9 + 0.1 * n), cover * 0.85);
    }
    return c;
}

// Writes a 24-bit pixel in blue, green, red order. All three channels get the same grain, so it
// changes brightness and not hue.
void PutPixel(TDibBitmap& bmp, int x, int y, TRgb c, double grain) {
    uint8_t* p = bmp.ScanLine(y) + x * 3;
    auto to8 = [grain](double v) { return static_cast<uint8_t>(std::clamp(v + grain, 0.0, 255.0)); };
    p[0] = to8(c.B);
    p[1] = to8(c.G);
    p[2] = to8(c.R);
}

// Fine sensor-like grain.
double Grain(int x, int y, uint32_t seed) { return (Hash(x, y, seed ^ 0x5A5A) - 0.5) * 6.0; }

using TShader = TRgb (*)(double u, double v, double aspect, uint32_t seed);

// The tests run from the top down and each returns, so every later line can rely on v lying below
// the layers before it: sky, far ridge, near ridge, water.
TRgb LakeAtDusk(double u, double v, double aspect, uint32_t seed) {
    const TSky sky{{40, 60, 120}, {250, 160, 90}, 0.62, 0.4, 0.04, {255, 190, 110}, 0.45};
    const double far = Ridge(u, 0.56, 0.16, 3.0, seed + 11);
    const double near = Ridge(u, 0.62, 0.12, 5.0, seed + 23);
    const double water = 0.62;
    if (v < far) return SkyAt(sky, u, v, aspect, seed);
    if (v < near && v < water) return Mix(TRgb{95, 85, 120}, TRgb{140, 110, 130}, (v - far) * 4);
    if (v < water) return Mix(TRgb{50, 45, 70}, TRgb{70, 60, 80}, Fbm(u * 40, v * 40, seed + 5, 3));
    // Water: the sky mirrored, broken by ripples that stretch with distance.
    const double depth = (v - water) / (1 - water);
    const double ripple = (Fbm(u * 30 * aspect, v * 260 / (0.2 + depth), seed + 31, 4) - 0.5) * 0.05;
    // Mirrors v at the water line: v = 0.70 looks up 0.54 before the ripple shifts it.
    const double mv = water - (v - water) + ripple;
    TRgb c;
    // A mirrored point above the far ridge shows sky, any other the dark land. The max keeps the v
    // handed to SkyAt from going negative.
    if (mv < far) c = SkyAt(sky, u + ripple * 0.3, std::max(mv, 0.0), aspect, seed);
    else c = TRgb{60, 52, 78};
    return Mix(Scale(c, 0.8), TRgb{20, 30, 55}, depth * 0.6);
}

TRgb MountainMorning(double u, double v, double aspect, uint32_t seed) {
    const TSky sky{{70, 130, 210}, {200, 225, 245}, 0.2, 0.15, 0.03, {255, 245, 220}, 0.35};
    const double peaks = Peaks(u, 0.64, 0.6, 1.6, seed + 3);
    const double hills = Ridge(u, 0.72, 0.14, 4.0, seed + 13);
    const double meadow = Ridge(u, 0.86, 0.05, 7.0, seed + 29);
    if (v < peaks) return SkyAt(sky, u, v, aspect, seed);
    if (v < hills) {
        // Snow needs two things: to lie within 0.06 below the crest, and to be above v = 0.5. Low
        // peaks therefore stay bare.
        const double snow =
            Smooth(std::clamp((peaks + 0.06 - v) * 18, 0.0, 1.0)) * Smooth(std::clamp((0.5 - v) * 6, 0.0, 1.0));
        const double rock = Fbm(u * 60, v * 60, seed + 41, 4);
        // Faces turned to the sun (upper left) lit, the others in shade.
        const double fx = u * 7 * aspect, fy = v * 5, e = 0.02;
        // The difference of two noise samples on either side of the point gives the slope. Even
        // ground yields a light of 0.55, which the rock noise moves by up to 0.2.
        const double slope = (Fbm(fx + e, fy + e * 0.5, seed + 43, 5) - Fbm(fx - e, fy - e * 0.5, seed + 43, 5)) / e;
        const double light = std::clamp(0.55 - slope * 0.9 + (rock - 0.5) * 0.4, 0.0, 1.0);
        TRgb c = Mix(TRgb{60, 70, 98}, TRgb{185, 182, 190}, light);
        c = Mix(c, Mix(TRgb{200, 210, 230}, TRgb{250, 251, 253}, light), snow);
        return Mix(c, TRgb{175, 195, 220}, 0.25);  // haze
    }
    const double n = Fbm(u * 90 * aspect, v * 120, seed + 53, 5);
    if (v < meadow) return Mix(TRgb{40, 85, 45}, TRgb{70, 120, 60}, n);
    TRgb grass = Mix(TRgb{90, 150, 60}, TRgb{150, 190, 80}, n);
    // Scattered flowers in the foreground.
    const double f = Hash(static_cast<int>(u * 260 * aspect), static_cast<int>(v * 260), seed + 61);
    // At the meadow's edge 1.5 percent of the cells bear flowers, and 2 percent at 0.1 below it,
    // so they get denser towards the viewer.
    if (f > 0.985 - (v - meadow) * 0.05) grass = f > 0.993 ? TRgb{250, 230, 80} : TRgb{240, 240, 250};
    return grass;
}

TRgb TulipField(double u, double v, double aspect, uint32_t seed) {
    const TSky sky{{90, 150, 230}, {215, 232, 250}, 0.85, 0.1, 0.0, {255, 255, 240}, 0.55};
    const double horizon = 0.42;
    // The field's edge wavers up to 0.02 above the horizon, so the depth below can be slightly
    // negative. The max in px and the clamp in Mix take care of that.
    if (v < horizon - 0.02 * Fbm(u * 12, 0, seed + 2)) return SkyAt(sky, u, v, aspect, seed);
    // Rows of flowers converging to a vanishing point.
    const double depth = (v - horizon) / (1 - horizon);
    // Dividing by depth makes lines of equal px meet at the horizon's centre. At the bottom edge
    // px * 6 runs from -3 to 3, which shows six rows.
    const double px = (u - 0.5) / std::max(depth, 0.02);
    const double row = px * 6;
    const int band = static_cast<int>(std::floor(row));
    const double inRow = row - band;
    static const TRgb colours[] = {{220, 40, 50}, {250, 200, 40}, {235, 100, 160}, {250, 250, 245}, {240, 120, 40}};
    // Bands left of the centre are negative and % keeps the sign, so 5 is added: band -1 gives -1,
    // then 4, the last colour.
    const TRgb bloom = colours[((band % 5) + 5) % 5];
    const double n = Fbm(u * 200 * aspect, v * 200, seed + band * 17, 3);
    // Blooms fill the middle 64 percent of a row; leaves show between the rows.
    const double stripe = std::abs(inRow - 0.5) < 0.32 ? 1.0 : 0.0;
    TRgb leaves = Mix(TRgb{40, 100, 40}, TRgb{80, 140, 50}, n);
    TRgb c = Mix(leaves, Scale(bloom, 0.75 + 0.35 * n), stripe * (0.6 + 0.4 * n));
    return Mix(TRgb{150, 175, 170}, c, std::min(1.0, depth * 3));  // far rows fade into haze
}

// Unlike the other scenes this one paints from back to front: mist, ground, trunks, then canopy,
// each laid over the colour so far. The order of the blocks decides what covers what.
TRgb ForestPath(double u, double v, double aspect, uint32_t seed) {
    // Morning mist between trunks at several depths, a canopy above and a path of warm earth.
    const double horizon = 0.52;
    const double glow = std::exp(-std::pow((u - 0.5) * 2.0, 2) - std::pow((v - 0.42) * 2.2, 2));
    const TRgb mist = Mix(TRgb{120, 140, 110}, TRgb{235, 238, 215}, glow);
    TRgb c = mist;
    if (v > horizon) {
        // Ground: moss and ferns, the path narrowing towards the mist.
        const double depth = (v - horizon) / (1 - horizon);
        const double n = Fbm(u * 60 / (0.15 + depth), v * 160, seed + 33, 4);
        c = Mix(TRgb{40, 70, 30}, TRgb{105, 140, 60}, n);
        // The sway is multiplied by depth, so the path always meets the horizon in the middle,
        // where the glow is.
        const double centre = 0.5 + 0.12 * std::sin(depth * 4.5) * depth;
        const double half = 0.015 + 0.3 * depth;
        const double edge = std::abs(u - centre) / half;
        if (edge < 1) {
            const double e = Fbm(u * 150, v * 150, seed + 27, 4);
            // Up to 0.8 of the half width is pure earth; from there to the edge it blends into the
            // ground, half and half at 0.9.
            c = Mix(Mix(TRgb{125, 95, 65}, TRgb{190, 160, 120}, e), c, Smooth(std::clamp((edge - 0.8) * 5, 0.0, 1.0)));
        }
        c = Mix(c, mist, std::pow(1 - depth, 6) * 0.9);  // the far ground fades into the mist
    }
    // Trunks from far to near: farther ones thinner, paler and ending higher.
    constexpr int kTrees = 22;
    for (int i = 0; i < kTrees; ++i) {
        // The random part is less than one step, so d rises with every i and nearer trunks are
        // painted over farther ones.
        const double d = (i + Hash(i, 5, seed)) / kTrees;  // 0 far .. 1 near
        double x = Hash(i, 6, seed);
        if (std::abs(x - 0.5) < 0.08 * d) x += x < 0.5 ? -0.1 * d : 0.1 * d;  // keep the path clear
        // u is a fraction of the width, so dividing by the aspect keeps trunks equally thick in
        // pictures of the same height.
        const double half = (0.004 + 0.035 * d * d) / aspect;
        const double foot = horizon + 0.02 + 0.45 * d * d;
        const double wobble = 0.004 * std::sin(v * 23 + i) * (0.3 + d);
        if (v < foot && std::abs(u - x - wobble) < half) {
            const double across = (u - x - wobble) / half;  // -1..1, lit from the left
            const double bark = Fbm(across * 3 + i * 7, v * 60 / (0.3 + d), seed + 19, 3);
            TRgb t = Mix(TRgb{30, 24, 18}, TRgb{95, 80, 62}, bark * (1 - across) * 0.6);
            // Even the farthest trunk keeps a quarter of its own colour; the rest is mist.
            c = Mix(mist, t, 0.25 + 0.75 * d);
        }
    }
    // Canopy: leaves thinning towards the light.
    const double leaves = Fbm(u * 18 * aspect, v * 18, seed + 3);
    // Leaves need both height and dense noise: there are none below v = 0.45 or where the noise is
    // under 0.35.
    const double cover =
        Smooth(std::clamp((0.45 - v) * 3.5, 0.0, 1.0)) * Smooth(std::clamp((leaves - 0.35) * 4, 0.0, 1.0));
    return Mix(c, Mix(TRgb{25, 55, 25}, TRgb{110, 150, 60}, leaves * glow * 1.5), cover * (1 - glow * 0.6));
}

TRgb BeachNoon(double u, double v, double aspect, uint32_t seed) {
    const TSky sky{{40, 110, 200}, {170, 215, 240}, 0.3, 0.05, 0.025, {255, 255, 245}, 0.3};
    const double horizon = 0.45;
    // The shore stays between 0.62 and 0.72, always below the horizon, so the depth's divisor is
    // positive.
    const double shore = 0.66 + 0.04 * std::sin(u * 7 + 1.3) + 0.02 * Fbm(u * 8, 1, seed);
    if (v < horizon) return SkyAt(sky, u, v, aspect, seed);
    if (v < shore) {
        const double depth = (v - horizon) / (shore - horizon);
        TRgb sea = Mix(TRgb{20, 70, 140}, TRgb{40, 170, 180}, depth);
        const double wave = Fbm(u * 40 * aspect, v * 400 / (0.2 + depth), seed + 5, 4);
        sea = Mix(sea, TRgb{235, 245, 250}, Smooth(std::clamp((wave - 0.72) * 5, 0.0, 1.0)));
        if (shore - v < 0.012) sea = Mix(sea, TRgb{250, 252, 250}, 0.8);  // surf line
        return sea;
    }
    const double n = Fbm(u * 300 * aspect, v * 300, seed + 7, 4);
    // Sand is wettest at the shore line and dry 0.05 below it.
    const double wet = Smooth(std::clamp((shore + 0.05 - v) * 20, 0.0, 1.0));
    return Mix(Mix(TRgb{225, 205, 165}, TRgb{245, 230, 195}, n), TRgb{170, 150, 120}, wet * 0.6);
}

TRgb CityEvening(double u, double v, double aspect, uint32_t seed) {
    const TSky sky{{25, 30, 70}, {230, 120, 100}, 0.5, 0.8, 0.0, {255, 150, 110}, 0.2};
    // Skyline: blocks of random height.
    const double x = u * 30;
    const int i = static_cast<int>(std::floor(x));
    // Tops lie between 0.35 and 0.75, so every block rises above the water line at 0.78. The last
    // term lowers the blocks towards the sides.
    const double top = 0.35 + 0.3 * Hash(i, 3, seed) + (std::abs(u - 0.5) * 0.2);
    const double waterline = 0.78;
    if (v < waterline) {
        if (v < top) return SkyAt(sky, u, v, aspect, seed);
        TRgb c = Mix(TRgb{30, 30, 45}, TRgb{55, 50, 70}, Hash(i, 4, seed));
        // Lit windows.
        const int wx = static_cast<int>(u * 30 * 6), wy = static_cast<int>(v * 160);
        const double fx = u * 180 - wx, fy = v * 160 - wy;
        // A window fills the middle of its cell, and about 40 percent of them are lit. The tint
        // uses another seed, so it doesn't depend on the value that lit the window.
        if (fx > 0.25 && fx < 0.75 && fy > 0.3 && fy < 0.8 && Hash(wx, wy, seed + 71) > 0.6)
            c = Mix(TRgb{255, 210, 120}, TRgb{255, 240, 200}, Hash(wx, wy, seed + 72));
        return c;
    }
    // Harbour water reflecting the lights.
    const double depth = (v - waterline) / (1 - waterline);
    const double ripple = (Fbm(u * 20 * aspect, v * 300, seed + 81, 4) - 0.5) * 0.04;
    const double mv = waterline - (v - waterline) * 1.5 + ripple;
    // The scene calls itself for the mirrored point. Clamping mv to just above the water line
    // sends that call into the branch for sky and buildings, so it goes only one level deep.
    TRgb c = CityEvening(std::clamp(u + ripple * 0.5, 0.0, 1.0), std::clamp(mv, 0.0, waterline - 0.001), aspect, seed);
    return Mix(Scale(c, 0.6), TRgb{10, 15, 35}, depth * 0.5);
}

struct TSceneDef {
    const char* Name;
    TShader Shader;
    uint32_t Seed;
};

// The position here is the index callers pass to the functions below, so reordering changes which
// scene they get, and a new seed changes the picture.
const TSceneDef kScenes[] = {
    {"lake", LakeAtDusk, 101},   {"mountain", MountainMorning, 202}, {"tulips", TulipField, 303},
    {"forest", ForestPath, 404}, {"beach", BeachNoon, 505},          {"harbour", CityEvening, 606},
};

// A soft darkening of the corners, as a real lens gives.
double Vignette(double u, double v) {
    const double dx = u - 0.5, dy = v - 0.5;
    // The centre keeps full brightness; in the corners the squares add up to 0.5, which leaves
    // 0.65.
    return 1.0 - 0.35 * (dx * dx + dy * dy) * 2;
}

}  // namespace

int SampleSceneCount() { return static_cast<int>(std::size(kScenes)); }

// The index is used as it is, so it must be from 0 to SampleSceneCount() - 1; the same holds for
// RenderSampleScene.
const char* SampleSceneName(int index) { return kScenes[index].Name; }

std::unique_ptr<TDibBitmap> RenderSampleScene(int index, int width, int height) {
    const TSceneDef& def = kScenes[index];
    auto bmp = std::make_unique<TDibBitmap>(width, height, 24);
    const double aspect = double(width) / height;
    constexpr int kSamples = 2;  // 2 x 2 supersampling against jagged edges
    // Each call fills only its own rows, and a shader's colour depends on its arguments alone, so
    // the picture is the same however the rows are divided.
    ParallelRows(height, int64_t(width) * 400, [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            for (int x = 0; x < width; ++x) {
                TRgb sum{0, 0, 0};
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx) {
                        // Samples sit at a quarter and three quarters of the pixel, so u and v
                        // stay strictly between 0 and 1.
                        const double u = (x + (sx + 0.5) / kSamples) / width;
                        const double v = (y + (sy + 0.5) / kSamples) / height;
                        const TRgb c = def.Shader(u, v, aspect, def.Seed);
                        sum = {sum.R + c.R, sum.G + c.G, sum.B + c.B};
                    }
                // Averaging the four samples and darkening the corners are one factor, applied to
                // the sum.
                const double k = Vignette((x + 0.5) / width, (y + 0.5) / height) / (kSamples * kSamples);
                // The grain, at most 3 levels either way, is added after averaging, which would
                // otherwise smooth it out.
                PutPixel(*bmp, x, y, Scale(sum, k), Grain(x, y, def.Seed));
            }
    });
    return bmp;
}
