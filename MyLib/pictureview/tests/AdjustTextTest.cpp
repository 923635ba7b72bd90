/*
 * Tests the adjustment text, the crop by picture info and the two combined. Most expected pictures
 * come from running the single effects on a clone of the same scan and comparing bytes, so the
 * tests check which effects run, with what values and in what order, not the effects themselves.
 * Neutral supplies texts that differ from the neutral one in a few characters. The crop tests also
 * compare bitmap pointers to tell an untouched scan from one that was cut.
 */
#include <gtest/gtest.h>

#include <string>

#include "pictureview/core/AdjustText.h"
#include "pictureview/core/BlurEffects.h"
#include "pictureview/core/EdgeEffects.h"
#include "imaging/core/PointEffects.h"
#include "TestScans.h"

namespace {

// The neutral text with characters from position (counted from 1) replaced.
std::string Neutral(size_t position = 1, const std::string& part = "") {
    std::string t = kNeutralAdjustText;
    // As many characters are overwritten as part holds, so the length stays the same. Neutral(19,
    // "08") changes indexes 18 and 19, the two flag digits.
    return t.replace(position - 1, part.size(), part);
}

}  // namespace

// The last text has the invert flag set but is cut to 26 characters, one short of the full 27, so
// it must act as neutral.
TEST(AdjustText, NeutralShortAndEmptyTextsChangeNothing) {
    for (const std::string& text :
         {std::string(), std::string(kNeutralAdjustText), std::string(26, '0'), Neutral(19, "08").substr(0, 26)}) {
        TBmpScan s = PatternScan(8, 5);
        TBmpScan before = CloneScan(s);
        EXPECT_TRUE(ApplyAdjustText(s, text, 8)) << text;
        EXPECT_TRUE(SameBytes(s, before)) << text;
    }
}

TEST(AdjustText, FlagBitThreeOnlyInverts) {
    TBmpScan s = PatternScan(8, 5);
    TBmpScan expected = CloneScan(s);
    InvertScan(expected);
    EXPECT_TRUE(ApplyAdjustText(s, Neutral(19, "08"), 8));
    EXPECT_TRUE(SameBytes(s, expected));
}

TEST(AdjustText, FlagsRunInvertGreyEmbossInThatOrder) {
    TBmpScan s = PatternScan(9, 6);
    TBmpScan expected = CloneScan(s);
    InvertScan(expected);
    GrayScaleScan(expected);
    EmbossScan(expected);
    // 0x38 is 8 + 16 + 32, the invert, grey and emboss flags together.
    EXPECT_TRUE(ApplyAdjustText(s, Neutral(19, "38"), 9));
    EXPECT_TRUE(SameBytes(s, expected));
}

TEST(AdjustText, ParseReadsEveryField) {
    TPictAdjust a;
    ParseAdjustText(
        "907060"
        "00"
        "FF"
        "10"
        "A0"
        "05"
        "12"
        "43"
        "7654321",
        a);
    // Colours and brightness are stored with an offset of 128: 0x90 is 144, giving 16, and 0x60 is
    // 96, giving -32. Solarize, contrast, posterize and blur are plain hex values.
    EXPECT_EQ(a.Red, 16);
    EXPECT_EQ(a.Green, -16);
    EXPECT_EQ(a.Blue, -32);
    EXPECT_EQ(a.Saturation, 0);
    EXPECT_EQ(a.Solarize, 255);
    EXPECT_EQ(a.Contrast, 16);
    EXPECT_EQ(a.Brightness, 32);
    EXPECT_EQ(a.Posterize, 5);
    EXPECT_EQ(a.Blur, 18);
    // 0x43: red off, green off, grey... bit 6 trace.
    EXPECT_EQ(a.RedOff, 1);
    EXPECT_EQ(a.GreenOff, 1);
    EXPECT_EQ(a.BlueOff, 0);
    EXPECT_EQ(a.Invert, 0);
    EXPECT_EQ(a.Grey, 0);
    EXPECT_EQ(a.Trace, 1);
    EXPECT_EQ(a.Order, (std::array<int32_t, 7>{7, 6, 5, 4, 3, 2, 1}));
    // Bad digits read as far as they go; a short text reads as the neutral one.
    ParseAdjustText(Neutral(1, "8Z") + "", a);
    // Reading stops at the Z, which leaves the single digit 8 before the offset is taken off.
    EXPECT_EQ(a.Red, 8 - 128);
    ParseAdjustText("12", a);
    // Two characters are too few, so their 0x12 is not used for red, and the -120 left by the
    // previous call is overwritten as well.
    EXPECT_EQ(a.Red, 0);
    EXPECT_EQ(a.Order, (std::array<int32_t, 7>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(AdjustText, StepsRunInTheOrderOfTheDigits) {
    // Contrast 0x40 and posterize 0x20, one order and the other.
    const std::string base = Neutral(11, "40");
    // The posterize digits sit at indexes 14 and 15, behind contrast at 10 and brightness at 12.
    const std::string both = base.substr(0, 14) + "20" + base.substr(16);
    struct Case {
        std::string Order;
        bool ContrastFirst;
    };
    // Digit 2 stands for contrast and 6 for posterize. The third order shows that x and 0 are
    // passed over without ending the sequence.
    for (const Case& c : {Case{"2634517", true}, Case{"6234517", false}, Case{"6x00023", false}}) {
        TBmpScan s = PatternScan(10, 6);
        TBmpScan expected = CloneScan(s);
        if (c.ContrastFirst) ContrastScan(expected, 0x40);
        TBmpScan copy = CloneScan(expected);
        PosterizeScanTo(copy, expected, 0x20);
        if (!c.ContrastFirst) ContrastScan(expected, 0x40);
        ASSERT_TRUE(ApplyAdjustText(s, both.substr(0, 20) + c.Order, 10));
        EXPECT_TRUE(SameBytes(s, expected)) << c.Order;
    }
}

TEST(AdjustText, ColourFactorsAndOffFlags) {
    // Red 0xB2 - 128 = 50: factor 2; green switched off by flag bit 1.
    TBmpScan s = RowScan({{10, 20, 100}, {10, 20, 200}});
    ASSERT_TRUE(ApplyAdjustText(s, Neutral(1, "B2").replace(18, 2, "02"), 2));
    // Pixels are stored blue, green, red. Red 100 doubles to 200, while 200 would become 400 and
    // is held at 255; blue keeps its 10.
    EXPECT_EQ(At(s, 0, 0), (TPixel{10, 0, 200}));
    EXPECT_EQ(At(s, 1, 0), (TPixel{10, 0, 255}));
}

TEST(AdjustText, BlurDistanceFollowsTheReferenceWidth) {
    // Width 30 made on a picture of 90: ratio 1/3, distance 1, blur 1 gives two passes.
    TBmpScan s = PatternScan(30, 12);
    TBmpScan expected = CloneScan(s);
    SplitBlurScanBy(expected, 1, 1);
    ASSERT_TRUE(ApplyAdjustText(s, Neutral(17, "01"), 90));
    EXPECT_TRUE(SameBytes(s, expected));
}

// The edit size of 100 x 40 is ten times the 10 x 4 scan, so this crop covers it exactly. An equal
// pointer proves that no new bitmap was made.
TEST(CropByInfo, WholePictureCropKeepsTheSameBitmap) {
    TBmpScan s = PatternScan(10, 4);
    TDibBitmap* before = s.Bitmap;
    TPictInfo info;
    info.EditFlags = 8;
    info.EditWidth = 100;
    info.EditHeight = 40;
    info.CropRect = {0, 0, 100, 40};
    CropScanByInfo(s, &info);
    EXPECT_EQ(s.Bitmap, before);
    // Larger than the picture on every side: clipped to the whole picture, still the same bitmap.
    info.CropRect = {-100000, -100000, 2000000000, 2000000000};
    CropScanByInfo(s, &info);
    EXPECT_EQ(s.Bitmap, before);
    EXPECT_EQ(s.Width, 10);
}

TEST(CropByInfo, CutsTheMappedRectangleClippedToThePicture) {
    struct Case {
        TRect32 Crop;
        TRect Expected;  // in picture pixels; empty when nothing is cut
    };
    // Crop values are divided by ten to reach picture pixels: {50, -20, 300, 30} maps to {5, -2,
    // 30, 3} and is clipped to {5, 0, 10, 3}.
    const Case cases[] = {
        {{50, 0, 100, 40}, {5, 0, 10, 4}},
        {{10, 10, 30, 30}, {1, 1, 3, 3}},
        {{50, -20, 300, 30}, {5, 0, 10, 3}},  // partly outside
        {{200, 0, 300, 40}, {}},              // wholly outside
        {{30, 30, 30, 40}, {}},               // empty
        {{60, 20, 40, 30}, {}},               // reversed
    };
    for (const Case& c : cases) {
        TBmpScan s = PatternScan(10, 4);
        TBmpScan original = CloneScan(s);
        TDibBitmap* before = s.Bitmap;
        TPictInfo info;
        info.EditFlags = 8;
        info.EditWidth = 100;
        info.EditHeight = 40;
        info.CropRect = c.Crop;
        CropScanByInfo(s, &info);
        // The default rectangle has width 0 and marks the cases where the scan must keep its
        // bitmap.
        if (c.Expected.Width() <= 0) {
            EXPECT_EQ(s.Bitmap, before) << c.Crop.Left << "," << c.Crop.Top;
            continue;
        }
        ASSERT_EQ(s.Width, c.Expected.Width());
        ASSERT_EQ(s.Height, c.Expected.Height());
        EXPECT_TRUE(s.OwnsBitmap());
        for (int y = 0; y < s.Height; ++y)
            for (int x = 0; x < s.Width; ++x)
                EXPECT_EQ(At(s, x, y), At(original, x + c.Expected.Left, y + c.Expected.Top));
    }
}

TEST(CropByInfo, NothingWithoutTheFlagOrTheEditSize) {
    TPictInfo info;
    info.EditWidth = 100;
    info.EditHeight = 40;
    info.CropRect = {50, 0, 100, 40};
    TBmpScan s = PatternScan(10, 4);
    TDibBitmap* before = s.Bitmap;
    CropScanByInfo(s, &info);  // crop switched off
    EXPECT_EQ(s.Bitmap, before);
    info.EditFlags = 8;
    // With the crop flag now on, a zero in either edit dimension must still prevent the cut.
    for (auto size : {std::pair<uint16_t, uint16_t>{0, 40}, {100, 0}}) {
        info.EditWidth = size.first;
        info.EditHeight = size.second;
        CropScanByInfo(s, &info);
        EXPECT_EQ(s.Bitmap, before);
        EXPECT_EQ(s.Width, 10);
    }
}

TEST(PrepareEdited, CropsThenAdjusts) {
    // A scan without a bitmap is refused, and so is a reference width of 0 further down.
    TBmpScan none;
    TPictInfo info;
    EXPECT_FALSE(PrepareEditedScan(none, &info, 10));
    TBmpScan s = PatternScan(10, 4);
    EXPECT_FALSE(PrepareEditedScan(s, &info, 0));

    TBmpScan original = CloneScan(s);
    info.EditFlags = 8;
    info.EditWidth = 10;
    info.EditHeight = 4;
    info.CropRect = {0, 0, 5, 4};
    info.ToneText = Neutral(19, "08");
    ASSERT_TRUE(PrepareEditedScan(s, &info, 10));
    ASSERT_EQ(s.Width, 5);
    TPixel o = At(original, 2, 1);
    // The crop starts at 0, 0 and the edit size equals the scan's, so pixel 2, 1 keeps its place
    // and can be compared with its inverted original.
    EXPECT_EQ(At(s, 2, 1), (TPixel{uint8_t(255 - o[0]), uint8_t(255 - o[1]), uint8_t(255 - o[2])}));
}

TEST(AdjustText, AnyTextOfTheRightLengthRuns) {
    // Texts from albums: every step at its extreme and digits that are not hex.
    const std::string texts[] = {"FFFFFFFFFFFFFFFFFFFF7777777", "000000FFFFFF00FFFF7F1234567",
                                 "zz..--FFGG0000000000123456789", "FF00FF010101FF010100!!!!!!!"};
    // Just success and an unchanged width are checked, not the pixels. The third text has 29
    // characters, so one longer than the layout is accepted too.
    for (const std::string& text : texts) {
        TBmpScan s = PatternScan(6, 5);
        EXPECT_TRUE(ApplyAdjustText(s, text, 6)) << text;
        EXPECT_EQ(s.Width, 6);
    }
}
