// The frame-shadow table; the values come from tools/skingen (FrameShadowTable.inc).
#include "controls/core/ShadowPainters.h"

namespace FrameShadowTable {

const uint8_t Tables[4][Size][Size] = {
#include "controls/core/FrameShadowTable.inc"
};

}  // namespace FrameShadowTable
