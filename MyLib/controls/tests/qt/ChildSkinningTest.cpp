#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/ChildSkinning.h"

using ChildSkinning = ControlsTest;

// A control that is not skinned itself (the folder tree) hands its background and the skins to its children through these routines.
TEST_F(ChildSkinning, PlainParentsShareTheirBackgroundAndSkins) {
    auto* progress = Add<TMacProgress>(10, 20, 100, 12);
    auto* icon = Add<TMacIcon>(30, 40, 16, 16);
    TChildSkinning services;
    TBitmap background(200, 100, 24);
    const TDibBitmap* cell = &background;
    services.ShareBackgroundWithChildren(form.get(), &cell, TPoint{3, 4});
    EXPECT_EQ(Deref(progress->SharedBackground()), &background);
    EXPECT_EQ(progress->BackgroundOffset().X, 3);
    services.ShareBackgroundWithIcons(form.get(), &cell, TPoint{3, 4});
    EXPECT_EQ(Deref(icon->Background()), &background);
    EXPECT_EQ(icon->BackgroundOffset().X, form->x() + 3 + 30);
    services.ApplySkinToChildren(form.get(), &skins->Record());
    PaintNow(progress);
    EXPECT_NE(progress->WorkBitmap(), nullptr);
    // The folder tree starts its network bar like this.
    progress->SetRange(0, 50);
    progress->StepBusy(1);
    EXPECT_TRUE(progress->StepMode());
    services.RefreshSkinnedControls(form.get());
}
