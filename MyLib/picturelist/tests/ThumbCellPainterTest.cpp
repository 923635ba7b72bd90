// Pictures, placeholders and captions drawn into a cell of the paint bitmap.
#include <gtest/gtest.h>

#include "imaging/core/PictureSave.h"
#include "picturelist/core/AlbumCover.h"
#include "picturelist/core/Placeholders.h"
#include "picturelist/core/ThumbCaption.h"
#include "picturelist/core/ThumbCellPainter.h"
#include "picturelist/core/ThumbGrid.h"

namespace {
// Paints solid bitmaps over this background colour and checks the rectangles reported by the
// painter against the pixels that really changed. The cases go from fitting and turning a picture,
// through the placeholder shown after a failed load, to the caption, mark glyph, drag bitmap and
// entry badge. Painted finds what was drawn by comparing with this colour, so a drawing measured
// that way must not contain it. Colours hold red in the low byte and blue in the third.
constexpr uint32_t kBack = 0x00402010;

std::unique_ptr<TDibBitmap> Solid(int w, int h, uint32_t c) {
    auto b = std::make_unique<TDibBitmap>(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->SetPixelColor(x, y, c);
    return b;
}

// Pixels that differ from the background, as a bounding rectangle.
TRect Painted(const TDibBitmap& b) {
    // Starts inside out, so the first differing pixel sets all four sides; with nothing drawn,
    // Left stays at the width and Right at 0.
    TRect r{b.Width(), b.Height(), 0, 0};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.PixelColor(x, y) != kBack) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r;
}
}  // namespace

TEST(ThumbCellPainterTest, PictureKeepsItsSizeOrShrinks) {
    const TRect box{10, 10, 170, 130};  // 160 x 120
    struct Case {
        int w, h;
        TRect drawn;
    } cases[] = {
        {100, 50, {40, 45, 140, 95}},    // centred at its size
        {320, 240, {10, 10, 170, 130}},  // shrunk to the box
        {320, 120, {10, 40, 170, 100}},  // shrunk keeping the aspect
    };
    // The offset is half the space left: 100 x 50 in 160 x 120 leaves 60 and 70, so it starts at
    // 10 + 30 and 10 + 35.
    for (const Case& c : cases) {
        std::unique_ptr<TDibBitmap> target = Solid(200, 160, kBack);
        TPictInfo p;
        p.InfoRead = 1;
        std::unique_ptr<TDibBitmap> pic = Solid(c.w, c.h, 0x000000FF);
        EXPECT_EQ(PaintCellPicture(*target, box, pic.get(), p), c.drawn) << c.w;
        EXPECT_EQ(Painted(*target), c.drawn) << c.w;
    }
}

TEST(ThumbCellPainterTest, PictureIsTurnedByItsOrientation) {
    std::unique_ptr<TDibBitmap> target = Solid(200, 160, kBack);
    TPictInfo p;
    p.InfoRead = 1;
    p.Rotation = 6;  // a quarter turn
    std::unique_ptr<TDibBitmap> pic = Solid(100, 50, 0x0000FF00);
    TRect r = PaintCellPicture(*target, TRect{0, 0, 200, 160}, pic.get(), p);
    // The turned picture still fits 200 x 160, so the sides swap without any scaling.
    EXPECT_EQ(r.Width(), 50);
    EXPECT_EQ(r.Height(), 100);
}

TEST(ThumbCellPainterTest, SmoothEnlargeFitsFromThePixelSize) {
    TDibBitmap small(40, 30, 24);
    TPictInfo p;
    p.InfoRead = 1;
    const TRect box{0, 0, 160, 120};
    p.Exif.PixelWidth = 4000;
    p.Exif.PixelHeight = 3000;
    EXPECT_EQ(CellTargetRect(small, p, box, true), box);  // enlarged to the box
    p.Exif.PixelWidth = 80;
    p.Exif.PixelHeight = 60;
    // The recorded 80 x 60 decides, not the bitmap's 40 x 30; centring gives (160 - 80) / 2 = 40
    // and (120 - 60) / 2 = 30.
    EXPECT_EQ(CellTargetRect(small, p, box, true), (TRect{40, 30, 120, 90}));
    p.Exif.PixelWidth = 0;
    // A recorded width of 0 gives an empty rectangle, so the size is set again before painting
    // below.
    EXPECT_EQ(CellTargetRect(small, p, box, true).Width(), 0);
    std::unique_ptr<TDibBitmap> target = Solid(160, 120, kBack);
    std::unique_ptr<TDibBitmap> pic = Solid(40, 30, 0x00FF0000);
    p.Exif.PixelWidth = 4000;
    p.Exif.PixelHeight = 3000;
    EXPECT_EQ(PaintCellPicture(*target, box, pic.get(), p, true), box);
    // The far corner is blue only if the 40 x 30 bitmap was stretched over the whole box.
    EXPECT_EQ(target->PixelColor(159, 119), 0x00FF0000u);
}

TEST(ThumbCellPainterTest, FailedRecordsShowTheirPlaceholder) {
    const TRscBmp& rsc = Placeholders();
    ASSERT_NE(rsc.NoPhoto, nullptr);
    ASSERT_NE(rsc.Raw, nullptr);
    for (uint8_t kind : {pkJpegNoExif, pkRaw}) {
        std::unique_ptr<TDibBitmap> target = Solid(400, 400, kBack);
        TPictInfo p;
        p.Exif.Kind = kind;
        p.LoadFailed = 1;
        // LoadFailed wins over a picture that is present: this one is passed in, yet the
        // placeholder is drawn.
        std::unique_ptr<TDibBitmap> pic = Solid(50, 50, 0x000000FF);
        const TDibBitmap& ph = kind == pkRaw ? *rsc.Raw : *rsc.NoPhoto;
        TRect r = PaintCellPicture(*target, TRect{0, 0, 400, 400}, pic.get(), p);
        EXPECT_EQ(r.Width(), ph.Width());
        EXPECT_EQ(target->PixelColor(r.Left + 1, r.Top + 1), ph.PixelColor(1, 1));
    }
}

TEST(ThumbCellPainterTest, CaptionStaysInsideItsRectangle) {
    TTextPainter font(kListFontName, 12);
    ASSERT_TRUE(font.IsOpen());
    const TRect cell{0, 0, 174, 144};
    const TRect r = CaptionRect(cell, 21);
    // The rectangle is 3 in from either side, starts 21 above the cell's bottom and ends 4 below
    // it.
    EXPECT_EQ(r, (TRect{3, 123, 171, 148}));
    std::unique_ptr<TDibBitmap> target = Solid(180, 160, kBack);
    TPictInfo p;
    p.FileName = "a_very_long_file_name_of_a_photo.jpg";
    TCaptionParams c;
    const std::string text = MakeCaptionText(p, 0, c);
    PaintCaptionText(*target, r, text, font, 0x00FFFFFF);
    const TRect drawn = Painted(*target);
    EXPECT_GE(drawn.Left, r.Left);
    EXPECT_LE(drawn.Right, r.Right);
    EXPECT_GE(drawn.Top, r.Top);
    EXPECT_LE(drawn.Bottom, r.Bottom);
    // The four bounds alone would pass with nothing drawn, as Painted then returns {180, 160, 0,
    // 0}.
    EXPECT_GT(drawn.Width(), 20);
    // a line wider than the rectangle ends in an ellipsis and fits
    std::vector<std::string> lines = FitCaptionLines("1 " + std::string(80, 'W') + "\rshort", font, 100);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), "...");
    EXPECT_LE(font.TextWidth(lines[0]), 100);
    EXPECT_EQ(lines[1], "short");
}

TEST(ThumbCellPainterTest, MarkGlyphKeysWhite) {
    std::unique_ptr<TDibBitmap> target = Solid(50, 50, kBack);
    std::unique_ptr<TDibBitmap> mark = Solid(4, 4, 0x00FFFFFF);
    mark->SetPixelColor(1, 1, 0x000000FF);
    PaintMarkGlyph(*target, TRect{10, 10, 40, 40}, *mark);
    // The glyph starts 2 inside the rectangle's corner, so its red pixel lands on 10 + 2 + 1 = 13;
    // the white ones leave the background.
    EXPECT_EQ(Painted(*target), (TRect{13, 13, 14, 14}));
}

TEST(ThumbCellPainterTest, DragBitmapAsTheCellShowsIt) {
    TPictInfo p;
    p.InfoRead = 1;
    p.Rotation = 6;
    std::unique_ptr<TDibBitmap> pic = Solid(200, 100, 0x0000FF00);
    TRect r;
    std::unique_ptr<TDibBitmap> d = DragBitmap(pic.get(), p, TRect{10, 10, 170, 130}, r);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Width(), 60);  // turned to 100 x 200, shrunk into 160 x 120
    EXPECT_EQ(d->Height(), 120);
    // Centred in the box: (160 - 60) / 2 = 50 from the left edge at 10, so 60 to 120.
    EXPECT_EQ(r, (TRect{60, 10, 120, 130}));
    EXPECT_EQ(DragBitmap(nullptr, p, TRect{0, 0, 10, 10}, r), nullptr);
}

TEST(ThumbCellPainterTest, EntryBadgeGoesOnThePictureWithoutItsBlue) {
    // a 4 x 3 badge: blue around a red middle
    TDibBitmap badge(4, 3, 24);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) badge.SetPixelColor(x, y, x == 0 || y == 0 ? 0x00FF0000 : 0x000000FF);
    auto pict = Solid(40, 30, 0x0000FF00);
    TPictInfo p;
    TDibBitmap target(60, 50, 24);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x) target.SetPixelColor(x, y, kBack);
    // As large as the picture, which is therefore drawn unscaled, so badge positions can be
    // counted in pixels.
    const TRect box{10, 10, 50, 40};
    const TRect r = PaintCellPicture(target, box, pict.get(), p, false, &badge);
    ASSERT_EQ(r, box);
    // 13 from the left, its bottom 4 above the picture's bottom; the blue is the picture's green
    const int x0 = box.Left + 13, y0 = box.Top + 30 - 4 - 3;
    EXPECT_EQ(target.PixelColor(x0, y0), 0x0000FF00u);
    EXPECT_EQ(target.PixelColor(x0 + 1, y0 + 1), 0x000000FFu);
    EXPECT_EQ(target.PixelColor(x0 + 3, y0 + 2), 0x000000FFu);
    // This pixel and the next one checked lie just outside the 4 x 3 badge, to its right and below
    // it.
    EXPECT_EQ(target.PixelColor(x0 + 4, y0 + 2), 0x0000FF00u);
    EXPECT_EQ(target.PixelColor(x0 + 1, y0 + 3), 0x0000FF00u);
    // the record's own bitmap is left alone
    EXPECT_EQ(pict->PixelColor(14, 24), 0x0000FF00u);
}

TEST(ThumbCellPainterTest, EntryBadgeIsTheIconOfTheEntrysDrive) {
    const auto& icons = Placeholders().DeviceIcons;
    struct Case {
        uint8_t driveCode;
        uint16_t iconNumber;
        int icon;  // -1: none
    };
    // A drive code of 0x83 gives icon 3, so its high bit is ignored. An icon number goes before
    // the code (5 before 2), but 99 falls back to the code, and two zeros give no badge.
    for (const Case& c : {Case{3, 0, 3}, Case{0x83, 0, 3}, Case{2, 5, 5}, Case{2, 99, 2}, Case{0, 0, -1}}) {
        TPictInfo e;
        e.EditWidth = c.driveCode;
        e.EditHeight = c.iconNumber;
        // The result points into the shared placeholder set, so addresses are compared and the
        // caller must not free it.
        const TDibBitmap* b = EntryKindBadge(e);
        if (c.icon < 0) EXPECT_EQ(b, nullptr);
        else EXPECT_EQ(b, icons[size_t(c.icon)].get()) << int(c.driveCode) << " " << c.iconNumber;
    }
}
