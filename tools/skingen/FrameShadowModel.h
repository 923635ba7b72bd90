#pragma once
// The frame-shadow table: four 32 x 32 corner tables (top-left, top-right, bottom-left,
// bottom-right), modelled as the product of the edge profiles that meet in each corner, then bent
// so that every value the controls must reproduce is met exactly.
#include <array>
#include <cstdint>

using TFrameShadowTables = std::array<std::array<std::array<uint8_t, 32>, 32>, 4>;

TFrameShadowTables MakeFrameShadowTables();
