#pragma once
// The routine the effect canvas runs for its PictureEffect value and amount.
#include "imaging/core/BmpScan.h"
#include "pictureview/core/EffectTypes.h"

// What is left to the canvas besides repainting.
enum class TEffectOutcome {
    Applied,
    RestoreUnedited,  // Eft_None: the canvas restores its unedited work picture
    ByCanvas,         // resizing and blending belong to the canvas
    RepaintOnly       // no routine
};

// Runs on the work picture, on the display buffer, or from the display source into the display
// buffer, as each effect has it.
TEffectOutcome ApplyPictureEffect(TPictureEffect effect, int amount, TBmpScan& work, TBmpScan& displaySource,
                                  TBmpScan& displayBuffer);
