#pragma once
#include <cmath>
#include <concepts>
#include <cstdint>

// Round half to even, as the class library's Round does. The one rounding helper.
inline int64_t Round(double v) {
    return static_cast<int64_t>(std::nearbyint(v));  // FE_TONEAREST: ties to even
}

// The same for a value computed in extended precision (no double rounding through double).
inline int64_t Round(long double v) { return static_cast<int64_t>(std::nearbyintl(v)); }

// An integer is already whole.
template <std::integral T>
inline int64_t Round(T v) {
    return static_cast<int64_t>(v);
}
