/*
 * Takes effect records from their text form to changed pixels. ParseEftText fills a TEftRec from a
 * line, EftRecToText writes it back, and ApplyEftRec runs the routine for its code from a source
 * scan into a destination. One table of lines feeds both the parsing and the round trip tests. Two
 * fake editors log their calls and run a simple point effect, so the order of calls and the
 * resulting bytes can both be checked. Code 0 marks a record with no usable effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/core/TextUtils.h"
#include "pictureview/core/BlurEffects.h"
#include "pictureview/core/EffectList.h"
#include "imaging/core/PointEffects.h"
#include "TestScans.h"

namespace {

// Holds a line and what each field must be after parsing. Values can stay behind when the code is
// dropped: "4,3" gives code 0 but still Value1 3.
struct TLineCase {
    std::string Line;
    uint16_t Code;
    int32_t Value1, Value2;
    std::string Text;
    int32_t Elapsed;
};

// Codes and values are hexadecimal, so A to D are codes 10 to 13, while the time is decimal.
// Brightness is written with 80 added: 90 is 144, which reads as 64. Fields a code does not use
// are ignored, as the 77 in "9,77" is.
const std::vector<TLineCase>& LineCases() {
    static const std::vector<TLineCase> cases = {
        {"1,20", 1, 0x20, 0, "", 0},
        // The time reads decimal digits up to the first bad one; the code is after the last ":".
        {"1F4:1,20", 1, 0x20, 0, "", 1},
        {"1,FFFFFFF0", 1, -16, 0, "", 0},  // hex wraps into 32 bits
        {"12:5:3,10", 3, 0x10, 0, "", 12},
        {"250:7,9", 7, 9, 0, "", 250},
        {"2,90", 2, 0x90 - 80, 0, "", 0},
        {"2,50", 0, 0, 0, "", 0},  // brightness 0x50 - 80 = 0
        {"2", 0, 0, 0, "", 0},
        {"4,3", 0, 3, 0, "", 0},  // unsharp needs both values
        {"4,3,A", 4, 3, 10, "", 0},
        {"5,0", 0, 0, 0, "", 0},
        {"6,80,1", 6, 0x80, 0, "", 0},
        {"8", 8, 0, 0, "", 0},
        {"9,77", 9, 0, 0, "", 0},
        {"A", 10, 0, 0, "", 0},
        {"B", 11, 0, 0, "", 0},
        {"C,00007F7FFFFF+++", 12, 0, 0, "00007F7FFFFF+++", 0},
        {"D,+00107F7FFFFF", 13, 0, 0, "+00107F7FFFFF", 0},
        {"D", 0, 0, 0, "", 0},
        {"E,5", 0, 0, 0, "", 0},   // codes past 13 are dropped
        {"70,5", 0, 0, 0, "", 0},  // the internal codes are not read from text
        {"", 0, 0, 0, "", 0},
    };
    return cases;
}

// Logs each call and inverts the picture, so the log shows the order and the bytes show that the
// curve ran.
class TFakeToneCurve : public IToneCurveEditor {
public:
    std::vector<std::string> Calls;
    void SetKnotAll(const std::string& text) override { Calls.push_back("knots " + text); }
    void ApplyToneCurve(const TBmpScan& src, TBmpScan& dst) override {
        Calls.push_back("apply");
        InvertScanTo(src, dst);
    }
};

// Turns the picture grey where the curve fake inverts it, so the result tells which editor wrote
// it.
class TFakeLevels : public ILevelsEditor {
public:
    std::vector<std::string> Calls;
    void SetKnotAll(const std::string& text) override { Calls.push_back("knots " + text); }
    void ApplyLevels(const TBmpScan& src, TBmpScan& dst) override {
        Calls.push_back("apply");
        GrayScaleScanTo(src, dst);
    }
    void ShowPicture(const TBmpScan&) override { Calls.push_back("show"); }
};

}  // namespace

TEST(EffectList, ParseLines) {
    for (const TLineCase& c : LineCases()) {
        TEftRec rec;
        // The record starts with leftovers that parsing must replace. Otherwise a line with few
        // fields, such as "8", would keep the 99 and the old text.
        rec.Value2 = 99;
        rec.Text = "old";
        rec.Elapsed = 7;
        ParseEftText(rec, c.Line);
        EXPECT_EQ(rec.Code, c.Code) << c.Line;
        EXPECT_EQ(rec.Value1, c.Value1) << c.Line;
        EXPECT_EQ(rec.Value2, c.Value2) << c.Line;
        EXPECT_EQ(rec.Text, c.Text) << c.Line;
        EXPECT_EQ(rec.Elapsed, c.Elapsed) << c.Line;
    }
}

TEST(EffectList, LinesOfAListWithTheirTimes) {
    const std::string list = std::string("1F4:1,20") + kListSeparator + "35:2,50" + kListSeparator + "1200:4,2,F";
    std::vector<TEftRec> recs;
    for (const std::string& line : SplitToList(list, std::string(1, kListSeparator))) {
        // The record is added before the line is parsed, so a line that ends as code 0 still takes
        // its place in the list.
        recs.emplace_back();
        ParseEftText(recs.back(), line);
    }
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].Elapsed, 1);
    EXPECT_EQ(recs[1].Code, 0);  // discarded, its time kept
    EXPECT_EQ(recs[1].Elapsed, 35);
    EXPECT_EQ(recs[2].Code, 4);
    EXPECT_EQ(recs[2].Elapsed, 1200);
    EXPECT_EQ(recs[2].Value2, 15);
}

TEST(EffectList, TextRoundTrip) {
    for (const TLineCase& c : LineCases()) {
        TEftRec rec;
        ParseEftText(rec, c.Line);
        const std::string text = EftRecToText(rec);
        // A record without a code has no text, so there is nothing to read back.
        if (rec.Code == 0) {
            EXPECT_EQ(text, "") << c.Line;
            continue;
        }
        TEftRec again;
        ParseEftText(again, text);
        EXPECT_EQ(again.Code, rec.Code) << text;
        EXPECT_EQ(again.Value1, rec.Value1) << text;
        EXPECT_EQ(again.Value2, rec.Value2) << text;
        EXPECT_EQ(again.Text, rec.Text) << text;
    }
    // Written upper case without the time; brightness holds its bias.
    TEftRec rec;
    ParseEftText(rec, "1F4:4,3,a");
    EXPECT_EQ(EftRecToText(rec), "4,3,A");
    rec = TEftRec();
    rec.Code = eftBrightness;
    rec.Value1 = -30;
    // -30 + 80 = 50, which is 32 in hexadecimal.
    EXPECT_EQ(EftRecToText(rec), "2,32");
    rec.Code = eftToneCurve;
    EXPECT_EQ(EftRecToText(rec), "");  // no text
    rec.Code = 20;
    EXPECT_EQ(EftRecToText(rec), "");
}

TEST(EffectList, NamesInBothLanguages) {
    EXPECT_EQ(EftName(0, 0), "元に戻す");
    EXPECT_EQ(EftName(4, 1), "Unsharp mask");
    EXPECT_EQ(EftName(13, 1), "Adjust Level");
    EXPECT_EQ(EftName(9, 0), "グレースケール化");
    EXPECT_EQ(EftName(14, 0), "");
}

TEST(EffectList, ApplyRunsTheCodesRoutine) {
    TBmpScan src = PatternScan(12, 7);
    TEftRec rec;
    ParseEftText(rec, "1,40");
    TBmpScan dst = NewScan(12, 7), expected = NewScan(12, 7);
    ApplyEftRec(rec, src, dst);
    ContrastScanTo(src, expected, 0x40);
    EXPECT_TRUE(SameBytes(dst, expected));
    EXPECT_GE(rec.Elapsed, 0);
    // Invert works on the destination as it stands.
    rec.Code = eftInvert;
    // The destination holds the contrast result by now, so the expected bytes are that result
    // inverted, not the source inverted.
    ApplyEftRec(rec, src, dst);
    InvertScan(expected);
    EXPECT_TRUE(SameBytes(dst, expected));
}

TEST(EffectList, RecordsThatCannotWorkCopyAndBecomeCodeZero) {
    TBmpScan src = PatternScan(6, 4);
    struct Case {
        uint16_t Code;
        int32_t Value1, Value2;
    };
    // Each record lacks something it needs: contrast has amount 0, unsharp has no second value,
    // and the other four have no editor attached.
    for (Case c : {Case{eftContrast, 0, 0}, Case{eftUnsharp, 3, 0}, Case{eftToneCurve, 0, 0}, Case{eftLevels, 0, 0},
                   Case{eftToneCurveCurrent, 0, 0}, Case{eftLevelsCurrent, 0, 0}}) {
        TEftRec rec;
        rec.Code = c.Code;
        rec.Value1 = c.Value1;
        rec.Value2 = c.Value2;
        rec.Text = "00007F7FFFFF";
        // Starts black, so bytes equal to the source's show that it was copied.
        TBmpScan dst = NewScan(6, 4, {0, 0, 0});
        ApplyEftRec(rec, src, dst);
        EXPECT_EQ(rec.Code, 0) << c.Code;
        EXPECT_TRUE(SameBytes(dst, src)) << c.Code;
    }
}

TEST(EffectList, EditorsThroughTheirInterfaces) {
    TBmpScan src = PatternScan(6, 4);
    TFakeToneCurve curve;
    TFakeLevels levels;
    TEftRec rec;
    rec.ToneCurve = &curve;
    rec.Levels = &levels;
    ParseEftText(rec, "C,00107F7FFFFF");
    TBmpScan dst = NewScan(6, 4);
    ApplyEftRec(rec, src, dst);
    // The knots must reach the editor before it is applied, or it would draw with its previous
    // curve.
    EXPECT_EQ(curve.Calls, (std::vector<std::string>{"knots 00107F7FFFFF", "apply"}));
    // This code uses the curve as the editor holds it. No knots are sent, so the log grows by one
    // call, from 2 to 3, and the record then takes the ordinary tone curve code.
    rec.Code = eftToneCurveCurrent;
    ApplyEftRec(rec, src, dst);
    EXPECT_EQ(rec.Code, eftToneCurve);
    EXPECT_EQ(curve.Calls.back(), "apply");
    EXPECT_EQ(curve.Calls.size(), 3u);
    rec.Code = eftLevelsCurrent;
    ApplyEftRec(rec, src, dst);
    EXPECT_EQ(rec.Code, eftLevels);
    // Levels work the same way, but the picture is also shown to the editor, after the apply.
    EXPECT_EQ(levels.Calls, (std::vector<std::string>{"apply", "show"}));
    // Made from the source, although the destination held the curve's output before: the editors
    // read the source, not the last result.
    TBmpScan grey = NewScan(6, 4);
    GrayScaleScanTo(src, grey);
    EXPECT_TRUE(SameBytes(dst, grey));
}

TEST(EffectList, OnlyAnUnsharpRecordKeepsItsBuffer) {
    TBmpScan src = PatternScan(9, 9);
    TBmpScan dst = NewScan(9, 9);
    TEftRec rec;
    ParseEftText(rec, "4,2,A");
    ApplyEftRec(rec, src, dst);
    ASSERT_NE(rec.UnsharpBuf.Scan.Bitmap, nullptr);
    EXPECT_EQ(rec.UnsharpBuf.Radius, 2);
    ParseEftText(rec, "9");
    ApplyEftRec(rec, src, dst);
    // Once the same record has run another effect, its blur bitmap is gone.
    EXPECT_EQ(rec.UnsharpBuf.Scan.Bitmap, nullptr);
}

// 7FFFFFFF is the highest 32 bit value, 80000000 the lowest, and FFFFFFFF reads as -1, so amounts
// and radii are tried at the ends of their range and below zero.
TEST(EffectList, ExtremeValuesFromAnAlbumStayInsideThePicture) {
    // Values are never rejected: each line runs on a small picture without reaching past it.
    const char* lines[] = {
        "7,7FFFFFFF", "7,FFFFFFFF", "4,7FFFFFFF,7FFFFFFF", "4,FFFFFFFF,5", "1,7FFFFFFF", "1,80000000", "2,7FFFFFFF",
        "2,0",        "3,7FFFFFFF", "5,FFFFFFFF",          "5,7FFFFFFF",   "6,7FFFFFFF", "6,FFFFFFFF"};
    TBmpScan src = PatternScan(5, 4);
    for (const char* line : lines) {
        TEftRec rec;
        ParseEftText(rec, line);
        TBmpScan dst = NewScan(5, 4);
        ApplyEftRec(rec, src, dst);
        EXPECT_EQ(dst.Width, 5) << line;
    }
    // A Gaussian far wider than the picture: the radius stops at the picture's side.
    TEftRec huge;
    ParseEftText(huge, "7,7FFFFFFF");
    TBmpScan b = NewScan(5, 4);
    ApplyEftRec(huge, src, b);
    TBmpScan flat = NewScan(5, 4);
    // The sigma need not equal the record's. At such widths five pixels weigh practically the
    // same, so both give the same bytes.
    GaussianBlurScanTo(src, flat, nullptr, 1e9);
    EXPECT_TRUE(SameBytes(b, flat));
}
