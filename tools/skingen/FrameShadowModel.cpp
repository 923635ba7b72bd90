#include "FrameShadowModel.h"

#include <algorithm>
#include <cmath>

#include "base/core/Numbers.h"

namespace {

constexpr int N = 32;
enum { TL, TR, BL, BR };

// Known rows and columns, darkest end at the table's corner.
constexpr uint8_t TopRightRow0[N] = {178, 179, 178, 177, 177, 176, 174, 173, 172, 171, 170, 168, 167, 164, 162, 161,
                                     158, 156, 152, 149, 147, 144, 139, 136, 133, 129, 125, 120, 116, 111, 107, 103};
constexpr uint8_t TopRightColumn0[N] = {178, 184, 190, 194, 199, 205, 209, 213, 217, 221, 224, 228, 230, 234, 235, 237,
                                        240, 242, 243, 245, 246, 246, 247, 249, 249, 250, 251, 250, 250, 252, 251, 252};
constexpr uint8_t BottomRightRow0[N] = {250, 249, 249, 248, 247, 246, 244, 244, 242, 240, 238, 235, 233, 231, 227, 224,
                                        221, 217, 212, 209, 205, 200, 195, 189, 185, 179, 173, 166, 160, 154, 148, 142};
constexpr uint8_t BottomLeftRow0[N] = {166, 172, 179, 184, 189, 194, 199, 205, 209, 213, 217, 221, 224, 227, 231, 233,
                                       236, 238, 240, 242, 244, 245, 246, 246, 247, 249, 249, 249, 251, 250, 251, 251};
constexpr int AnchorTL = 120, AnchorTR = 103, AnchorBL = 96, AnchorBR = 82;
// Outer end of the bottom edge, the value that puts both bottom anchors on the model.
constexpr double BottomOuter = 144.5;

// Edge profiles by distance d from their edge (0 at the edge).
double TopProfile(int d) { return TopRightColumn0[d]; }
double LeftProfile(int d) { return BottomLeftRow0[d]; }
double RightProfile(int d) { return BottomRightRow0[N - 1 - d]; }
// The bottom edge is given by nothing: the right edge's fall, ending at BottomOuter.
double BottomProfile(int d) {
    return 255.0 - (255.0 - RightProfile(d)) * (255.0 - BottomOuter) / (255.0 - RightProfile(0));
}

// Weight of a correction at distance d from the row, column or corner it fixes.
double Falloff(int d) {
    const double t = std::max(0.0, 1.0 - d / 10.0);
    return t * t;
}

using TTable = std::array<std::array<double, N>, N>;

// Bends row `row` onto `want` (by column), fading over the neighbouring rows.
void FitRow(TTable& t, int row, const uint8_t* want) {
    const auto base = t[row];
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) t[y][x] += (want[x] - base[x]) * Falloff(std::abs(y - row));
}

void FitColumn(TTable& t, int column, const uint8_t* want) {
    double base[N];
    for (int y = 0; y < N; ++y) base[y] = t[y][column];
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) t[y][x] += (want[y] - base[y]) * Falloff(std::abs(x - column));
}

void FitCorner(TTable& t, int row, int column, int want) {
    const double diff = want - t[row][column];
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) t[y][x] += diff * Falloff(std::abs(y - row)) * Falloff(std::abs(x - column));
}

}  // namespace

TFrameShadowTables MakeFrameShadowTables() {
    TTable t[4];
    // The product of two profiles over their inner ends, so that far from a corner each table
    // runs into the edge beside it.
    auto product = [](double a, double farA, double b, double farB) { return a * b / std::sqrt(farA * farB); };
    const double top = TopProfile(N - 1), left = LeftProfile(N - 1), right = RightProfile(N - 1),
                 bottom = BottomProfile(N - 1);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Distances from the rectangle's edges of the pixel that takes entry [y][x] of each table.
            t[TL][y][x] = product(TopProfile(y), top, LeftProfile(x), left);
            t[TR][y][x] = product(TopProfile(y), top, RightProfile(N - 1 - x), right);
            t[BL][y][x] = product(BottomProfile(N - 1 - y), bottom, LeftProfile(x), left);
            t[BR][y][x] = product(BottomProfile(N - 1 - y), bottom, RightProfile(N - 1 - x), right);
        }
    FitCorner(t[TL], 0, 0, AnchorTL);
    FitRow(t[TR], 0, TopRightRow0);
    FitColumn(t[TR], 0, TopRightColumn0);
    FitRow(t[BL], 0, BottomLeftRow0);
    FitCorner(t[BL], N - 1, 0, AnchorBL);
    FitRow(t[BR], 0, BottomRightRow0);
    FitCorner(t[BR], N - 1, N - 1, AnchorBR);

    TFrameShadowTables out{};
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x)
                out[k][y][x] = static_cast<uint8_t>(std::clamp<int64_t>(Round(t[k][y][x]), 0, 254));
    // The known values, exactly.
    for (int i = 0; i < N; ++i) {
        out[TR][0][i] = TopRightRow0[i];
        out[TR][i][0] = TopRightColumn0[i];
        out[BR][0][i] = BottomRightRow0[i];
        out[BL][0][i] = BottomLeftRow0[i];
    }
    out[TL][0][0] = AnchorTL;
    out[BL][N - 1][0] = AnchorBL;
    out[BR][N - 1][N - 1] = AnchorBR;
    return out;
}
