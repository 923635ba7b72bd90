/*
 * Dispatches one effect value to its imaging routine and reports what the caller still has to do.
 * Some effects change the work picture in place, others the display buffer, and solarize,
 * posterize and rotate read the display source and write the display buffer. The caller must
 * therefore keep all three scans ready, whichever effect is chosen.
 */
#include "pictureview/core/PictureEffect.h"

#include <algorithm>

#include "imaging/core/BitmapConvert.h"
#include "pictureview/core/BlurEffects.h"
#include "pictureview/core/EdgeEffects.h"
#include "pictureview/core/FreeRotation.h"
#include "imaging/core/PointEffects.h"

TEffectOutcome ApplyPictureEffect(TPictureEffect effect, int amount, TBmpScan& work, TBmpScan& displaySource,
                                  TBmpScan& displayBuffer) {
    // Saturation and solarize take the amount reversed: 55 becomes 200, and anything above 255
    // becomes 0. The other routines get amount unlimited.
    const int inverse = std::clamp(255 - amount, 0, 255);
    switch (effect) {
    case Eft_None:
        return TEffectOutcome::RestoreUnedited;
    case Eft_Invert:
        InvertScan(work);
        break;
    case Eft_GrayScale:
        GrayScaleScan(work);
        break;
    case Eft_Emboss:
        EmbossScan(work);
        break;
    case Eft_Contrast:
        ContrastScan(displayBuffer, amount);
        break;
    case Eft_Lightness:
        BrightnessScanTo(displayBuffer, displayBuffer, amount);
        break;
    case Eft_Darkness:
        DarkenScan(displayBuffer, amount);
        break;
    case Eft_Saturation:
        SaturationScan(displayBuffer, inverse);
        break;
    case Eft_GaussianBlur:
        // An amount of 0 or less leaves the buffer alone but still reports Applied.
        if (amount > 0) SplitBlurScan(displayBuffer, amount);
        break;
    case Eft_Trace:
        TraceScan(work, 1);
        // Works on the traced result, so it has to follow TraceScan.
        ReplaceBrightPixels(work, 50, clWhite);
        break;
    case Eft_Solorize:
        SolarizeScanTo(displaySource, displayBuffer, inverse);
        break;
    case Eft_Posterize:
        PosterizeScanTo(displaySource, displayBuffer, amount);
        break;
    case Eft_SmoothResize:
    case Eft_AlphaBlend:
        return TEffectOutcome::ByCanvas;
    case Eft_Rotate: {
        const TPoint centre = RectCenter(displaySource.Bounds);
        RotateScanBilinear(displaySource, displayBuffer, centre.X, centre.Y, amount);
        break;
    }
    default:
        return TEffectOutcome::RepaintOnly;
    }
    return TEffectOutcome::Applied;
}
