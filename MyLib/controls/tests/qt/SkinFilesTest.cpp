// A skin set reloaded from skin files: the controls of a form show the file's colour row.
#include <QDir>
#include <filesystem>
#include <unistd.h>

#include "ControlsFixture.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MyScrollBar.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PictureSave.h"

namespace {

// The carried picture with its blue and red swapped: a red skin of the same shapes.
std::unique_ptr<TDibBitmap> Reddened(const char* resource) {
    std::unique_ptr<TDibBitmap> b = LoadResourceBitmap(resource, ".png");
    if (!b) return b;
    for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x) {
            const TColor c = b->PixelColor(x, y);
            // The lowest and the third byte trade places and the middle one stays: 0x112233
            // becomes 0x332211.
            b->SetPixelColor(x, y, ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
        }
    return b;
}

// Six rows from the carried two-row strip: five colour rows (the red one third), the base last.
std::unique_ptr<TDibBitmap> SixRowButtons() {
    std::unique_ptr<TDibBitmap> carried = LoadResourceBitmap("PNG_BUTTON", ".png");
    std::unique_ptr<TDibBitmap> red = Reddened("PNG_BUTTON");
    if (!carried || !red) return nullptr;
    const int h = carried->Height() / 2;
    auto out = std::make_unique<TDibBitmap>(carried->Width(), 6 * h, 24);
    for (int row = 0; row < 6; ++row)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < carried->Width(); ++x) {
                const TDibBitmap& from = row == 2 ? *red : *carried;
                // Rows 0 to 4 repeat the strip's upper half and row 5 takes the lower half, h
                // lines further down. Row 2 reads the red copy, which matches the colour number 2
                // chosen in the test.
                out->SetPixelColor(x, row * h + y, from.PixelColor(x, (row == 5 ? h : 0) + y));
            }
    return out;
}

TEST_F(ControlsTest, SkinFilesGiveTheControlsTheirColourRow) {
    // The process id keeps parallel runs apart. The closing slash is needed because file names are
    // appended directly.
    const std::string dir = testing::TempDir() + "skin-files-qt-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(dir);
    // The temporary picture lives until the whole statement ends, so the raw pointer holds through
    // the save.
    ASSERT_TRUE(SaveBitmapPng(SixRowButtons().get(), dir + "button.png", 0, false));
    ASSERT_TRUE(SaveBitmapPng(Reddened("PNG_SCRL").get(), dir + "red_scroll.png", 0, false));

    auto* button = Add<TMacButton>(20, 20, 120, 21);
    button->SetCaption("OK");
    auto* bar = Add<TMyVScrollBar>(200, 10, 16, 200);
    bar->SetMax(100);
    ApplySkinToChildren(form.get(), skins->Record());
    ShowForm();
    // Saving a picture does not create missing folders, so the folder is made first.
    QDir().mkpath(TOVAREL_BINARY_DIR "/screenshots");
    EXPECT_TRUE(form->Widget()->grab().save(TOVAREL_BINARY_DIR "/screenshots/skin_carried.png"));
    const TDibBitmap* carriedBar = *skins->Record().VScrollBar;
    ASSERT_NE(carriedBar, nullptr);
    // The colour is copied out as a value, because the reload below may replace the picture behind
    // carriedBar.
    const TColor carriedColour = carriedBar->PixelColor(carriedBar->Width() / 2, carriedBar->Height() / 2);

    skins->SetResourceFolder(dir);
    skins->SetColorNo(2);  // "red"
    ASSERT_EQ(skins->ResourceFolder(), dir);
    const TDibBitmap* fileBar = *skins->Record().VScrollBar;
    ASSERT_NE(fileBar, nullptr);
    const TColor fileColour = fileBar->PixelColor(fileBar->Width() / 2, fileBar->Height() / 2);
    // The same byte swap as in Reddened, so a match shows that the bar picture came from the saved
    // file.
    EXPECT_EQ(fileColour, ((carriedColour & 0xFF) << 16) | (carriedColour & 0xFF00) | ((carriedColour >> 16) & 0xFF));
    button->Invalidate();
    bar->Invalidate();
    // The skin is not applied to the form again; the repaint must lead the bar to the picture now
    // in its slot.
    PaintNow(bar);
    EXPECT_EQ(bar->Base().Skin(), fileBar);  // the bar follows its slot
    EXPECT_TRUE(form->Widget()->grab().save(TOVAREL_BINARY_DIR "/screenshots/skin_from_files.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
