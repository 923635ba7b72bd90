// The picture buttons' own pictures, their keys (accelerators, the reflected command) and the
// hooks the mouse, wheel, key and font events reach.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWheelEvent>

#include "ControlsFixture.h"
#include "controls/qt/MacBasis.h"
#include "platform/vcl/Messages.h"

namespace {

using IconHooks = ControlsTest;

// Records what reaches the hooks.
class TRecordingIcon : public TMacIcon {
public:
    using TMacIcon::TMacIcon;
    // One entry for each hook call, in order of arrival, such as "key 37" or "move 7,9".
    std::vector<std::string> Seen;

protected:
    // The hooks only record and do not call the base class.
    void KeyHook(std::uint16_t& key, TShiftState) override { Seen.push_back("key " + std::to_string(key)); }
    void MouseMoveHook(TShiftState, int x, int y) override {
        Seen.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void FontChangedHook() override { Seen.push_back("font"); }
};

// Makes a picture of one colour, so a single pixel tells which picture was drawn. Dormant comes
// after the last drawing on the canvas.
std::unique_ptr<TBitmap> Picture(int w, int h, TColor c) {
    auto b = std::make_unique<TBitmap>(w, h, 24);
    b->Canvas().Brush().SetColor(c);
    b->Canvas().FillRect(TRect{0, 0, w, h});
    b->Dormant();
    return b;
}

}  // namespace

TEST_F(IconHooks, ThePicturesAreTheIconsOwnCopies) {
    auto* icon = Add<TMacIconCheck>(0, 0, 10, 10);
    // The three pictures exist from the start, as empty bitmaps rather than null pointers, so they
    // can be asked for Empty at once.
    ASSERT_TRUE(icon->PictIcon() && icon->PictMask() && icon->PictCheck());
    EXPECT_TRUE(icon->PictIcon()->Empty());
    {
        // Both sources die at the end of this block, so the checks after it can pass only if the
        // icon holds copies.
        auto face = Picture(8, 6, RGB(200, 10, 10)), check = Picture(8, 6, RGB(10, 10, 200));
        icon->SetPictIcon(face.get());
        icon->SetPictCheck(check.get());
        // Changing the source after it was handed over must not show in the icon: its pixel stays
        // at 200, 10, 10.
        face->SetPixelColor(0, 0, RGB(1, 2, 3));
    }
    ASSERT_EQ(icon->PictIcon()->Width(), 8);
    EXPECT_EQ(icon->PictIcon()->PixelColor(0, 0), static_cast<uint32_t>(RGB(200, 10, 10)));
    EXPECT_EQ(icon->Width(), 8) << "the icon takes its picture's size";
    EXPECT_EQ(icon->Height(), 6);
    icon->SetChecked(true);
    PaintNow(icon);
    // The base holds the composed picture after a paint; blue here means the check picture was
    // drawn and red below means the plain one.
    EXPECT_EQ(icon->Base().Bitmap->PixelColor(3, 3), static_cast<uint32_t>(RGB(10, 10, 200)));
    icon->SetChecked(false);
    PaintNow(icon);
    EXPECT_EQ(icon->Base().Bitmap->PixelColor(3, 3), static_cast<uint32_t>(RGB(200, 10, 10)));
    // Null empties the picture, and the bitmap object itself stays.
    icon->SetPictIcon(nullptr);
    EXPECT_TRUE(icon->PictIcon()->Empty());
}

// Alt and the caption's accelerator clicks the icon from anywhere in the form and focuses it.
TEST_F(IconHooks, TheAcceleratorOfTheCaptionClicksAndFocuses) {
    auto* save = Add<TMacIcon>(0, 0, 40, 20);
    auto* other = Add<TMacIcon>(50, 0, 40, 20);
    save->SetCaption("&Save");
    int clicks = 0;
    save->OnClick = [&](TObject*) { ++clicks; };
    ShowForm();
    // The focus is put on the other icon so that the key reaches the first one through the form
    // and not directly.
    other->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->Focused(); }, 2000));
    // The first three rows each break one condition: the wrong letter, no Alt, a disabled icon.
    // The row that clicks comes last because the focus check after the loop depends on it.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool enabled;
        int clicks;
    } cases[] = {{Qt::Key_X, Qt::AltModifier, true, 0},
                 {Qt::Key_S, Qt::NoModifier, true, 0},
                 {Qt::Key_S, Qt::AltModifier, false, 0},
                 {Qt::Key_S, Qt::AltModifier, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.mods).toString().toStdString());
        save->SetEnabled(c.enabled);
        // The counter is shared by the rows, so it starts again from 0 for each.
        clicks = 0;
        QTest::keyClick(other->Widget(), c.key, c.mods);
        EXPECT_EQ(clicks, c.clicks);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return save->Focused(); }, 2000));
    // DialogChar is asked directly: it returns whether the letter is the caption's own, and the
    // small "s" fits "&Save" as well.
    EXPECT_FALSE(save->DialogChar(U'A'));
    EXPECT_TRUE(save->DialogChar(U's'));
}

TEST_F(IconHooks, AReflectedCommandWithNotificationZeroClicks) {
    auto* icon = Add<TMacIcon>(0, 0, 20, 20);
    int clicks = 0;
    icon->OnClick = [&](TObject*) { ++clicks; };
    // The notification code is the high word of WPARAM. Shifting 1 by 16 gives code 1, which is
    // not a click; code 0 is BN_CLICKED.
    icon->Perform(CN_COMMAND, WPARAM(1) << 16, 0);
    EXPECT_EQ(clicks, 0);
    icon->Perform(CN_COMMAND, 0, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(IconHooks, KeyMoveAndFontEventsReachTheirHooks) {
    auto* icon = Add<TRecordingIcon>(0, 0, 40, 40);
    ShowForm();
    icon->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return icon->Focused(); }, 2000));
    QTest::keyClick(icon->Widget(), Qt::Key_Left);
    QTest::mouseMove(icon->Widget(), QPoint(7, 9));
    // Gives the mouse move time to be delivered before the list is read.
    QTest::qWait(20);
    icon->Font().SetSize(15);
    QCoreApplication::processEvents();
    // Searches the list rather than comparing it whole, since other moves or font changes may be
    // recorded too.
    auto has = [&](const std::string& s) {
        return std::find(icon->Seen.begin(), icon->Seen.end(), s) != icon->Seen.end();
    };
    // The hook gets the Windows key code, so Qt::Key_Left has to arrive as VK_LEFT.
    EXPECT_TRUE(has("key " + std::to_string(VK_LEFT)));
    EXPECT_TRUE(has("move 7,9"));
    EXPECT_TRUE(has("font"));
}

TEST_F(IconHooks, WheelAndDoubleClickFireTheirEventsWithThePoint) {
    auto* icon = Add<TMacIcon>(10, 10, 40, 40);
    ShowForm();
    // Both start empty, so an event that does not fire fails the comparison.
    std::vector<int> wheel, dbl;
    icon->OnMouseWheel = [&](TObject* s, int x, int y, int delta) {
        EXPECT_EQ(s, icon);
        wheel = {x, y, delta};
    };
    icon->OnDBLClick = [&](TObject* s, int x, int y) {
        EXPECT_EQ(s, icon);
        dbl = {x, y};
    };
    // The two events differ in their point: the wheel reports the screen position and the double
    // click the position inside the icon.
    const QPoint local(5, 6), global = icon->Widget()->mapToGlobal(local);
    // An angle delta of -120 is one notch backwards, and it is passed on unscaled.
    QWheelEvent turn(local, global, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(icon->Widget(), &turn);
    EXPECT_EQ(wheel, (std::vector<int>{global.x(), global.y(), -120}));
    QTest::mouseDClick(icon->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 13));
    EXPECT_EQ(dbl, (std::vector<int>{12, 13}));
}

// A base the owner supplied is let go, never kept once the owner supplies none.
TEST_F(IconHooks, ASuppliedBaseIsLetGoWhenTheOwnerSuppliesNone) {
    // The bitmap belongs to the test and ends with its body, while the panel lives until TearDown.
    // The panel may therefore neither delete it nor keep it.
    TDibBitmap owned(30, 20, 24);
    bool supply = true;
    auto* panel = Add<TQuickPanel>(0, 0, 10, 10);
    // The handler answers through the reference: a bitmap to use as the base, or null for none.
    panel->OnFetchBaseBmp = [&](TObject*, TDibBitmap*& bmp, int, int) { bmp = supply ? &owned : nullptr; };
    panel->SetBounds(0, 0, 30, 20);
    EXPECT_EQ(panel->Base().Bitmap, &owned);
    supply = false;
    // The width grows by one so that the bounds really change and the panel asks for its base
    // again.
    panel->SetBounds(0, 0, 31, 20);
    EXPECT_EQ(panel->Base().Bitmap, nullptr);
    // The bitmap is still whole and has its old size, although the panel is now 31 wide.
    EXPECT_EQ(owned.Width(), 30);
}
