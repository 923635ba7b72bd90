/*
 * Runs a text list of effects over a picture and mirrors the chosen buffers into the owner's
 * views. ApplyEffectList parses each line into one shared record, applies it and feeds the result
 * to the next line; if asked, it also fills FStat and FItems. The record refers to this object as
 * its tone curve, so the knots are saved before the run and put back after it.
 */
#include "pictureview/core/ToneEffecter.h"

#include <chrono>

#include "base/core/Format.h"
#include "base/core/TextUtils.h"
#include "imaging/core/PointEffects.h"

TToneEffecter::TToneEffecter() { FOwnRec.ToneCurve = this; }

void TToneEffecter::SetMacLevel(ILevelsEditor* levels) {
    FMacLevel = levels;
    FOwnRec.Levels = levels;
}

void TToneEffecter::SetPBaseState(TPBaseState v) {
    // Stored even without views, so SetSelectBufId can still consult it once Views is set.
    FPBaseState = v;
    if (!Views) return;
    if (v.Empty()) Views->ClearViews();
    else
        Views->ShowViews(v.Contains(spbMid), v.Contains(spbRes), MidBuffers[0], MidBuffers[1], FSelectBufId,
                         ResultScan);
}

void TToneEffecter::SetSelectBufId(uint8_t v) {
    // Any non-zero value becomes 1, as there are only two intermediate buffers to choose from.
    FSelectBufId = v ? 1 : 0;
    if (Views && FPBaseState.Contains(spbMid)) Views->SelectMid(FSelectBufId);
}

void TToneEffecter::ClearList() {
    FStat.Reset();
    FItems.clear();
    if (OnListChanged) OnListChanged();
}

// Holds one value per kind of effect, so a later line of the same kind replaces the earlier one.
void TToneEffecter::TakeIntoSummary(const TEftRec& rec) {
    const auto v1 = static_cast<int16_t>(rec.Value1);
    switch (rec.Code) {
    case eftContrast:
        FStat.Contrast = v1;
        break;
    case eftBrightness:
        FStat.Brightness = rec.Value1;
        break;
    case eftSaturation:
        FStat.Saturation = v1;
        break;
    case eftPosterize:
        FStat.Posterize = v1;
        break;
    case eftSolarize:
        FStat.Solarize = v1;
        break;
    case eftGaussianBlur:
        FStat.Gaussian = v1;
        break;
    case eftUnsharp:
        FStat.UnsharpRadius = v1;
        FStat.UnsharpStrength = static_cast<int16_t>(rec.Value2);
        break;
    case eftInvert:
        FStat.Invert = 1;
        break;
    case eftGrayscale:
        FStat.Grey = 1;
        break;
    case eftEmboss:
        FStat.Emboss = 1;
        break;
    case eftTrace:
        FStat.Trace = 1;
        break;
    case eftToneCurve:
        FStat.ToneText = rec.Text;
        break;
    case eftLevels:
        FStat.LevelText = rec.Text;
        break;
    default:
        break;
    }
}

int TToneEffecter::ApplyEffectList(const TBmpScan* src, TBmpScan* dst, bool skipApply, bool list,
                                   const std::string& text) {
    const std::string ownKnots = KnotAll();
    // Announces the emptied list at once; the filled one is announced again at the end, so a
    // listing run calls OnListChanged twice.
    if (list) ClearList();
    TEftRec rec;
    rec.Progress = FOwnRec.Progress;
    rec.ToneCurve = this;
    rec.Levels = FMacLevel;
    const auto start = std::chrono::steady_clock::now();
    TBmpScan work;
    if (src && dst && src->Bitmap && dst->Bitmap) {
        CreateScan(work, src->Bounds.Width(), src->Bounds.Height(), 24);
        CopyScanBitmap(*src, work);
        for (const std::string& line : SplitToList(text, "\x17")) {
            ParseEftText(rec, line);
            // Such a line is neither applied nor listed.
            if (rec.Code == eftInitialize) continue;
            if (!skipApply) {
                ApplyEftRec(rec, work, *dst);
                // Makes this result the input of the next line. For two lines the data goes src,
                // work, dst, work, dst, so dst ends with both effects. If no line is applied, dst
                // keeps its old content.
                CopyScanBitmap(*dst, work);
            }
            if (list) {
                TakeIntoSummary(rec);
                FItems.push_back({DFormat("%d:", rec.Elapsed) + EftRecToText(rec), true});
            }
        }
    }
    FreeScan(work);
    // The unsharp buffer belongs to the record shared by all lines, so it is released only after
    // the last one.
    FreeScan(rec.UnsharpBuf.Scan);
    SetKnotAll(ownKnots);
    if (list && OnListChanged) OnListChanged();
    // Tested again because the clean-up and the list event above also run without a picture.
    if (!src || !dst || !src->Bitmap || !dst->Bitmap) return 0;
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}
