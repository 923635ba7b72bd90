#pragma once
#include <cmath>
#include <cstdint>

namespace tov {

// Round half to even, as the class library's Round does. The one rounding helper.
inline int64_t Round(double v) {
    double r = std::nearbyint(v);  // default FE_TONEAREST: ties to even
    return static_cast<int64_t>(r);
}

}  // namespace tov
