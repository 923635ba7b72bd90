/*
 * Turns 3 x 2 pictures, most with blue values that name the stored position, so a wrong move shows
 * as a wrong number. The EXIF values are pinned by hand first; the program's own codes are then
 * compared with those results, and the record-based calls build on both.
 */
#include <gtest/gtest.h>

#include "imaging/core/Orientation.h"
#include "TestPictures.h"

TEST(Orientation, EveryExifValueMovesPixelsAsTheStandardSays) {
    // 3 x 2 stored picture, blue = 10 * y + x.
    auto b = BlueBitmap(3, 2, {0, 1, 2, 10, 11, 12});
    struct Case {
        int value;
        int w, h;
        std::vector<int> rows;
    };
    // For value 6, the new (0, 0) reads stored (0, 1), blue 10, and the new (1, 0) reads stored
    // (0, 0), blue 0.
    const Case cases[] = {
        {1, 3, 2, {0, 1, 2, 10, 11, 12}}, {2, 3, 2, {2, 1, 0, 12, 11, 10}}, {3, 3, 2, {12, 11, 10, 2, 1, 0}},
        {4, 3, 2, {10, 11, 12, 0, 1, 2}}, {5, 2, 3, {0, 10, 1, 11, 2, 12}},  // transpose
        {6, 2, 3, {10, 0, 11, 1, 12, 2}},  // turn right: top-left is the stored bottom-left
        {7, 2, 3, {12, 2, 11, 1, 10, 0}},  // transverse
        {8, 2, 3, {2, 12, 1, 11, 0, 10}},  // turn left: top-left is the stored top-right
    };
    for (const Case& c : cases) {
        auto r = OrientBitmapExif(b.get(), c.value);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->Width(), c.w) << c.value;
        ASSERT_EQ(r->Height(), c.h) << c.value;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                EXPECT_EQ(Blue(*r, x, y), c.rows[static_cast<size_t>(y * c.w + x)]) << c.value;
    }
}

TEST(Orientation, ProgramCodesKeepTheirTurns) {
    // Code 5 "vl" is the transverse and 7 "lv" the transpose; 6 "l" turns left, 8 "r" right.
    auto b = BlueBitmap(3, 2, {0, 1, 2, 10, 11, 12});
    struct Case {
        int code, exif;
    };
    // Codes 1 to 4 equal the EXIF values, while 5 and 7 trade places, as do 6 and 8.
    for (Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{5, 7}, Case{6, 8}, Case{7, 5}, Case{8, 6}})
        EXPECT_TRUE(SamePixels(*OrientBitmap(b.get(), c.code), *OrientBitmapExif(b.get(), c.exif))) << c.code;
}

TEST(Orientation, OtherDepthsKeepPaletteAndIndices) {
    for (int bits : {1, 4, 8, 16, 32}) {
        TDibBitmap b(3, 2, bits);
        b.SetPixelColor(2, 0, 0);  // stored top-right black
        // A changed entry makes the palette comparison fail if the turn builds a default palette
        // instead of copying this one.
        if (bits == 8) b.Palette()[0] = TRGBQuad{1, 2, 3, 0};
        auto r = OrientBitmapExif(&b, 8);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->BitCount(), bits);
        EXPECT_EQ(r->Palette(), b.Palette());
        // Value 8 brings stored (2, 0) to the top left and stored (0, 1), which was not painted,
        // to the bottom right.
        EXPECT_EQ(r->PixelColor(0, 0), b.PixelColor(2, 0)) << bits;
        EXPECT_EQ(r->PixelColor(1, 2), 0xFFFFFFu) << bits;
    }
}

TEST(Orientation, ByInfoTurnsOrKeepsTheSameBitmap) {
    TPictInfo info;
    info.Exif.Orientation = 6;
    std::unique_ptr<TDibBitmap> b = BlueBitmap(3, 2, {0, 1, 2, 10, 11, 12});
    bool swapped = false;
    ASSERT_TRUE(OrientBitmapByInfo(b, &info, swapped));
    EXPECT_TRUE(swapped);
    EXPECT_EQ(b->Width(), 2);
    EXPECT_EQ(Blue(*b, 0, 0), 10);

    info.Exif.Orientation = 1;
    // Orientation 1 must leave the same object in place, not an equal copy.
    TDibBitmap* before = b.get();
    swapped = false;
    OrientBitmapByInfo(b, &info, swapped);
    EXPECT_EQ(b.get(), before);
    EXPECT_FALSE(swapped);

    // EXIF 5 from a file plus a user turn composes through the program codes.
    info.Exif.Orientation = 5;
    // EXIF 5, the transpose, is program code 7; a null record counts as upright.
    EXPECT_EQ(OrientCodeOfInfo(&info), 7);
    EXPECT_EQ(OrientCodeOfInfo(nullptr), 1);
}

TEST(Orientation, SaveOnNonJpegRecordChangesNothing) {
    TPictInfo info;
    info.Exif.Kind = 255;
    info.Rotation = 6;
    ExifInfo ctx;
    EXPECT_FALSE(SaveOrientationToExif("/nonexistent/x.png", info, ctx, true));
    // The refused save leaves the turn in the record, so it is not lost.
    EXPECT_EQ(info.Rotation, 6);
}
