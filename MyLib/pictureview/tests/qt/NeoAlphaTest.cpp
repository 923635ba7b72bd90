// The alpha frame overlay: which frames load, composing a picture into the frame's window, and
// moving the window with the mouse.
#include "imaging/core/PictureSave.h"
#include "pictureview/core/FrameWindowHit.h"
#include "pictureview/qt/NeoAlpha.h"
#include "pictureview/qt/NeoPBase.h"
#include "ViewFixture.h"

namespace {
using NeoAlpha = ViewTest;

// Magenta has equal red and blue bytes, so the value reads the same in RGB and BGR order and the
// cast in FramePng needs no channel swap.
constexpr TColor kHole = 0xFF00FF;

// A 200 x 150 dark frame with a see-through hole at (50, 40)-(150, 110).
std::string FramePng(const TTempDir& d) {
    // A 24-bit bitmap carries no alpha, so the hole is painted in kHole and that colour is handed
    // to the save call as the transparent one.
    TDibBitmap b(200, 150, 24);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            b.SetPixelColor(x, y, x >= 50 && x < 150 && y >= 40 && y < 110 ? uint32_t(kHole) : 0x202020u);
    std::string path = d / "frame.png";
    // EXPECT is needed here because ASSERT returns without a value and would not compile in a
    // function that returns a string. After a failed save the path still comes back, and the
    // caller's LoadFrame check stops the test.
    EXPECT_TRUE(SaveBitmapByExt(&b, path, 90, true, kHole));
    return path;
}

TBmpScan RedScan(int w, int h) {
    TBmpScan s;
    CreateScan(s, w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.Bitmap->SetPixelColor(x, y, clRed);
    return s;
}
}  // namespace

// The rectangle is half-open: x = 199 still hits, while x = 200 and y = 180 give 0. Zone 1 is the
// inside, 2 the right band, 3 the bottom, 4 the left, 5 the top and 6 the bottom right corner. The
// bands differ by a pixel: the right one starts at 195, five pixels from the edge, while the left
// one still includes 105, five pixels past its first column.
TEST(FrameWindowHit, ZonesAtTheBorders) {
    const TRect w{100, 100, 200, 180};
    struct {
        int x, y, want;
    } cases[] = {
        {99, 150, 0},  {200, 150, 0}, {150, 180, 0}, {150, 150, 1}, {195, 150, 2},
        {194, 150, 1}, {150, 175, 3}, {150, 174, 1}, {105, 150, 4}, {106, 150, 1},
        {150, 105, 5}, {150, 106, 1}, {195, 175, 6}, {199, 179, 6}, {195, 174, 2},
    };
    // The cases share one line, so the point is printed to tell which of them failed.
    for (auto c : cases) EXPECT_EQ(FrameWindowHit(w, c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(NeoAlpha, OnlyFramePicturesLoad) {
    auto* a = Add<TNeoAlpha>(0, 0, 300, 250);
    TDibBitmap b(20, 20, 24);
    const std::string bmp = dir / "frame.bmp";
    // Saved without a transparent colour, the bitmap has no hole, which is why LoadFrame must
    // refuse it and leave the control without a frame.
    ASSERT_TRUE(SaveBitmapByExt(&b, bmp, 90, false, 0));
    EXPECT_FALSE(a->LoadFrame(bmp));
    EXPECT_FALSE(a->HasFrame());
    TBmpScan red = RedScan(40, 30);
    EXPECT_EQ(a->ComposeOver(&red), nullptr);
    int loaded = 0;
    // Attached after the refused load, so the count of 1 belongs to the successful one.
    a->OnLoadFrame = [&](TObject*) { ++loaded; };
    EXPECT_TRUE(a->LoadFrame(FramePng(dir)));
    EXPECT_TRUE(a->HasFrame());
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(a->FrameName(), dir / "frame.png");
}

TEST_F(NeoAlpha, PictureFillsTheFramesWindow) {
    auto* a = Add<TNeoAlpha>(0, 0, 300, 250);
    a->SetUseInBackGround(true);
    ASSERT_TRUE(a->LoadFrame(FramePng(dir)));
    // 100 x 70 is exactly the size of the hole, so no scaling blurs the colours compared below.
    TBmpScan red = RedScan(100, 70);
    auto composed = a->ComposeOver(&red);
    ASSERT_TRUE(composed);
    EXPECT_EQ(composed->Width(), 200);
    EXPECT_EQ(composed->PixelColor(100, 75), uint32_t(clRed));  // inside the hole
    EXPECT_EQ(composed->PixelColor(10, 10), 0x202020u);         // the frame
    // the control keeps no reference to the picture: without one the hole stays empty
    auto empty = a->ComposeOver(nullptr);
    EXPECT_EQ(empty, nullptr);
}

TEST_F(NeoAlpha, WindowMovesOnlyWhenAdjustingAndAfterARealDrag) {
    ShowForm();
    auto* a = Add<TNeoAlpha>(0, 0, 212, 162);
    ASSERT_TRUE(a->LoadFrame(FramePng(dir)));
    TBmpScan red = RedScan(100, 70);
    a->SetPicture(&red);
    const TRect window = a->StoredWindow();
    const TRect onScreen = a->WindowOnScreen();
    ASSERT_TRUE(RectIsNonEmpty(onScreen));
    // The middle keeps the press away from the borders, which FrameWindowHit reports as separate
    // zones.
    const QPoint mid((onScreen.Left + onScreen.Right) / 2, (onScreen.Top + onScreen.Bottom) / 2);

    Drag(a->Widget(), mid, mid + QPoint(10, 5));  // adjusting is off
    EXPECT_EQ(a->StoredWindow(), window);
    EXPECT_EQ(a->Cursor(), crDefault);

    a->SetEnableAdjust(true);
    // The counter is compared with this starting value: a click must add nothing, a finished drag
    // exactly one composition.
    const int before = a->Compositions();
    Press(a->Widget(), mid);
    Release(a->Widget(), mid);  // a click: nothing changes
    EXPECT_EQ(a->StoredWindow(), window);
    EXPECT_EQ(a->Compositions(), before);

    Drag(a->Widget(), mid, mid + QPoint(10, 6));
    EXPECT_EQ(a->Compositions(), before + 1);
    EXPECT_NE(a->StoredWindow(), window);
    // The inequality above would accept a move either way; this pins the direction, since a drag
    // to the right must raise Left. The distance is left open because the mouse works in screen
    // points and StoredWindow need not.
    EXPECT_GT(a->StoredWindow().Left, window.Left);
}

TEST_F(NeoAlpha, ViewComposesEveryPictureIntoTheFrameWhenOn) {
    // The composer is smaller than the frame it loads, yet the result below has the frame's 200 x
    // 150 size.
    auto* composer = Add<TNeoAlpha>(0, 0, 100, 100);
    composer->SetUseInBackGround(true);
    ASSERT_TRUE(composer->LoadFrame(FramePng(dir)));
    auto* v = Add<TNeoPBase>(0, 0, 212, 162);
    v->AlphaCompo = composer;
    TDibBitmap red(100, 70, 24);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 100; ++x) red.SetPixelColor(x, y, clRed);
    v->AssignBitmap(&red);
    EXPECT_EQ(v->DisplayRect().Width(), 100);  // the picture alone
    v->SetAlphaOn(true);
    EXPECT_EQ(v->DisplayRect(), (TRect{5, 5, 205, 155}));  // the frame's size
    // Display starts at (5, 5), so (105, 80) is frame point (100, 75), the middle of the hole, and
    // (15, 15) is (10, 10) on the dark border.
    const TBmpScan& s = v->ScreenScan();
    EXPECT_EQ(s.Bitmap->PixelColor(105, 80), uint32_t(clRed));
    EXPECT_EQ(s.Bitmap->PixelColor(15, 15), 0x202020u);
    // Switching off brings back the 100 pixel picture, so composing must not overwrite the view's
    // own source.
    v->SetAlphaOn(false);
    EXPECT_EQ(v->DisplayRect().Width(), 100);
}
