/*
 * Runs ApplyPictureEffect over small pattern scans and checks both its outcome and which bitmap it
 * wrote. Effects that work in place change the work picture, while others read the source and
 * write the display buffer. The table test compares work and buffer with clones taken before the
 * call; the second test pins exact pixels.
 */
#include <gtest/gtest.h>

#include "pictureview/core/PictureEffect.h"
#include "imaging/core/PointEffects.h"
#include "TestScans.h"

TEST(PictureEffect, EachValueWorksOnItsPicture) {
    struct Case {
        TPictureEffect Effect;
        int Amount;
        TEffectOutcome Outcome;
        int Changed;  // 0 none, 1 work picture, 2 display buffer
    };
    const Case cases[] = {
        {Eft_None, 0, TEffectOutcome::RestoreUnedited, 0},  {Eft_Invert, 0, TEffectOutcome::Applied, 1},
        {Eft_GrayScale, 0, TEffectOutcome::Applied, 1},     {Eft_Contrast, 80, TEffectOutcome::Applied, 2},
        {Eft_Saturation, 255, TEffectOutcome::Applied, 0},  // factor 0 keeps the picture
        {Eft_GaussianBlur, 0, TEffectOutcome::Applied, 0},  // only for amounts above 0
        {Eft_GaussianBlur, 1, TEffectOutcome::Applied, 2},  {Eft_Posterize, 64, TEffectOutcome::Applied, 2},
        {Eft_SmoothResize, 5, TEffectOutcome::ByCanvas, 0}, {Eft_Tile, 5, TEffectOutcome::RepaintOnly, 0},
        {Eft_Unsharp, 5, TEffectOutcome::RepaintOnly, 0},
    };
    for (const Case& c : cases) {
        // The buffer starts equal to the source, so an effect that merely copies the source across
        // counts as no change, as with saturation at 255.
        TBmpScan work = PatternScan(9, 7, 1), source = PatternScan(9, 7, 2), buffer = PatternScan(9, 7, 2);
        TBmpScan work0 = CloneScan(work), buffer0 = CloneScan(buffer);
        EXPECT_EQ(ApplyPictureEffect(c.Effect, c.Amount, work, source, buffer), c.Outcome) << c.Effect;
        EXPECT_EQ(!SameBytes(work, work0), c.Changed == 1) << c.Effect;
        EXPECT_EQ(!SameBytes(buffer, buffer0), c.Changed == 2) << c.Effect;
    }
}

TEST(PictureEffect, SourceIntoBufferEffectsReadTheSource) {
    TBmpScan work = PatternScan(8, 6, 1), source = PatternScan(8, 6, 3), buffer = NewScan(8, 6, {0, 0, 0});
    // The threshold is 255 - 155 = 100. The work picture has another seed, so reading it instead
    // of the source would fail the comparison.
    ApplyPictureEffect(Eft_Solorize, 155, work, source, buffer);  // threshold 100
    TBmpScan expected = NewScan(8, 6);
    SolarizeScanTo(source, expected, 100);
    EXPECT_TRUE(SameBytes(buffer, expected));
    // A turn by 0 degrees about the source's centre copies it.
    buffer = NewScan(8, 6, {0, 0, 0});
    ApplyPictureEffect(Eft_Rotate, 0, work, source, buffer);
    EXPECT_TRUE(SameBytes(buffer, source));
}
