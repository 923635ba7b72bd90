#pragma once
// The enumerations shared by the picture canvas, the views, the histogram and the tone tools,
// and the progress bar a long filter reports to.
#include <functional>

#include "imaging/core/ScanRecords.h"  // THistGramType

enum TPictureEffect {
    Eft_None,
    Eft_Invert,
    Eft_AntiAlias,
    Eft_GrayScale,
    Eft_Emboss,
    Eft_ColorNoise,
    Eft_MonoNoise,
    Eft_Contrast,
    Eft_Lightness,
    Eft_Darkness,
    Eft_Saturation,
    Eft_SplitBlur,
    Eft_GaussianBlur,
    Eft_Tile,
    Eft_Trace,
    Eft_Solorize,
    Eft_Posterize,
    Eft_SmoothResize,
    Eft_AlphaBlend,
    Eft_Rotate,
    Eft_Brightness,
    Eft_RGB,
    Eft_Gamma,
    Eft_Unsharp,
    Eft_ToneCurve
};

enum TToneColor { CTONE_RGB, CTONE_RED, CTONE_GREEN, CTONE_BLUE };
// The curve and levels editors' events: (sender, colour index) and (sender, knot, x, y) / (sender, knot).
using TOnChangeColor = std::function<void(void* Sender, int Color)>;
using TOnKnotChange = std::function<void(void* Sender, int Knot, int X, int Y)>;
using TOnKnotDelete = std::function<void(void* Sender, int Knot)>;

enum TPBaseEffectNo {
    CPEFT_NONE,
    CPEFT_FADE,
    CPEFT_SHIFT_LR,
    CPEFT_SHIFT_RL,
    CPEFT_SHIFT_TB,
    CPEFT_SHIFT_BT,
    CPEFT_DOOROPEN_H,
    CPEFT_DOORCLOSE_H,
    CPEFT_DOOROPEN_V,
    CPEFT_DOORCLOSE_V,
    CPEFT_RANDOM,
    CPEFT_RANDOMSHIFT,
    CPEFT_RANDOMDOOR,
    CPEFT_RANDOMOPEN,
    CPEFT_RANDOMCLOSE
};

enum THistAtWhere { CHT_TOPLEFT, CHT_BOTLEFT, CHT_TOPRIGHT, CHT_BOTRIGHT };

// The progress bar of a long filter: its range, its position and whether it shows. The filters
// call these on the thread that called them; an empty member is skipped.
struct TEffectProgress {
    std::function<void(int min, int max)> SetRange;
    std::function<void(int position)> SetPosition;
    std::function<void(bool visible)> SetVisible;
};
