/*
 * Turns picture records into single text lines and back, and reads the edit marker kept in an EXIF
 * comment. A line holds fields 0 to 36: a colon ends field 0, the file name, and the \x19
 * character stands before each field from 2 on. The writer is checked against lines built by hand;
 * the reader is checked by writing its result again, and then with short lines and odd numbers.
 */
#include <gtest/gtest.h>

#include <functional>

#include "imaging/core/PictInfoLine.h"

namespace {

const std::string S(1, '\x19');

// Numeric fields write 0, text fields nothing: the line of an empty record after field 1.
std::string ZeroTail() {
    // Indexed by field number: the texts are 0, 12, 28 to 33, 35 and 36. Field 34, the
    // fingerprint, is a number among them and writes 0.
    const bool text[37] = {true, false, false, false, false, false, false, false, false, false, false, false, true,
                           false, false, false, false, false, false, false, false, false, false, false, false,
                           false, false, false, true,  true,  true,  true,  true,  true,  false, true,  true};
    std::string s;
    for (int f = 2; f < 37; ++f) s += S + (text[f] ? "" : "0");
    return s;
}

struct TVector {
    const char* Name;
    std::function<void(TPictInfo&)> Fill;
    std::string Line;
};

std::vector<TVector> Vectors() {
    // Some numbers are decimal and some hexadecimal: the image width stands as 4000 in field 6,
    // but the crop base width as FA0 in field 19. The crop left of -1 becomes its 32-bit form
    // FFFFFFFF, and the 31 thumbnail bytes read 1F.
    std::string full = "dir/b c.jpg:1F" + S + "65535" + S + "-5" + S + "3" + S + "0" + S + "4000" + S + "3000" + S +
                       "ABCDEF12" + S + "34DB6186" + S + "1" + S + "200" + S + "key words" + S + "6" + S + "-7" +
                       S + "9" + S + "11" + S + "8" + S + "12" + S + "FA0" + S + "BB8" + S + "FFFFFFFF" + S + "0" +
                       S + "7D0" + S + "5DC" + S + "FF" + S + "0" + S + "6" + S + "e1" + S + "e2" + S + "NIKON" +
                       S + "D70" + S + "e3" + S + "exif" + S + "123456789ABCDEF0" + S + "aux" + S + "extra";
    // A new record starts with ExifOrientation 1, so the empty record sets it to 0 to match the
    // zero tail.
    return {
        {"empty record", [](TPictInfo& i) { i.FileName = "a.jpg"; i.ExifOrientation = 0; i.UserRotation = 0; },
         "a.jpg:0" + ZeroTail()},
        {"every field",
         [](TPictInfo& i) {
             i.FileName = "dir/b c.jpg"; i.Thumb.assign(31, 1); i.ThumbSize = 31; i.FolderIndex = 65535;
             i.PictId = -5; i.Kind = 3; i.ImageWidth = 4000; i.ImageHeight = 3000; i.FileSize = 0xABCDEF12;
             i.ShotDate = 0x34DB6186; i.ModifiedDate = 1; i.Rating = 200; i.KeywordText = "key words";
             i.UserRotation = 6; i.EditValue = -7; i.AuxWord = 9; i.AuxValue = 11; i.EditFlags = 8;
             i.EditWord = 12; i.CropBaseWidth = 4000; i.CropBaseHeight = 3000; i.CropRect = TRect{-1, 0, 2000, 1500};
             i.AccessCount = 255; i.ExifOrientation = 6; i.EditText1 = "e1"; i.EditText2 = "e2";
             i.CameraMaker = "NIKON"; i.CameraModel = "D70"; i.EditText3 = "e3"; i.ExifText = "exif";
             i.Fingerprint = 0x123456789ABCDEF0ull; i.AuxText = "aux"; i.ExifExtraText = "extra";
         },
         full},
        {"escaped texts",
         [](TPictInfo& i) {
             i.FileName = "a:b.jpg"; i.ExifOrientation = 0; i.UserRotation = 0;
             i.CameraMaker = "Maker" + S + "Co";
             i.KeywordText = "line1\r\nline2";
             i.ExifExtraText = "tail" + S + "x\x1B";
         },
         ""},
    };
}

}  // namespace

TEST(PictInfoLine, WritesTheVectors) {
    for (const TVector& v : Vectors()) {
        if (std::string(v.Name) == "escaped texts") continue;  // checked below
        TPictInfo info;
        v.Fill(info);
        std::string line;
        PictInfoToText(info, line);
        EXPECT_EQ(line, v.Line) << v.Name;
    }
}

TEST(PictInfoLine, ReadsTheVectorsBack) {
    for (const TVector& v : Vectors()) {
        TPictInfo want, got;
        v.Fill(want);
        std::string line;
        PictInfoToText(want, line);
        ASSERT_TRUE(ParsePictInfoText(got, line)) << v.Name;
        std::string again;
        // The line carries the thumbnail's size but not its bytes, so they are copied before the
        // second write.
        got.Thumb = want.Thumb;
        PictInfoToText(got, again);
        // Equal lines show that the reader kept what the writer wrote. The field checks below
        // catch a loss in the writer itself, which both lines would share.
        EXPECT_EQ(again, line) << v.Name;
        EXPECT_EQ(got.FileName, want.FileName) << v.Name;
        EXPECT_EQ(got.CameraMaker, want.CameraMaker) << v.Name;
        EXPECT_EQ(got.KeywordText, want.KeywordText) << v.Name;
        EXPECT_EQ(got.ExifExtraText, want.ExifExtraText) << v.Name;
        EXPECT_EQ(got.CropRect, want.CropRect) << v.Name;
        EXPECT_EQ(got.Fingerprint, want.Fingerprint) << v.Name;
        EXPECT_EQ(got.PictId, want.PictId) << v.Name;
        EXPECT_EQ(got.ThumbSize, want.ThumbSize) << v.Name;
    }
}

TEST(PictInfoLine, SeparatorCrLfAndColonRoundTripOnOneLine) {
    TPictInfo info;
    info.FileName = "shots/12:30 a.jpg";
    info.CameraMaker = "Maker" + S + "Co";
    info.KeywordText = "one\rtwo\nthree";
    // Text that already holds \x1B and a letter must not be taken for an escape on reading.
    info.EditText2 = "esc\x1B" "Ykept";
    info.ExifExtraText = "last" + S;
    std::string line;
    PictInfoToText(info, line);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.find(':'), line.find(":0" + S));  // the only colon ends field 0
    size_t seps = 0;
    for (char c : line) seps += c == '\x19';
    // Fields 2 to 36 take one separator each, 35 in all; those inside the texts, even in the last
    // field, must not add to them.
    EXPECT_EQ(seps, 35u);
    TPictInfo back;
    ParsePictInfoText(back, line);
    EXPECT_EQ(back.FileName, info.FileName);
    EXPECT_EQ(back.CameraMaker, info.CameraMaker);
    EXPECT_EQ(back.KeywordText, info.KeywordText);
    EXPECT_EQ(back.EditText2, info.EditText2);
    EXPECT_EQ(back.ExifExtraText, info.ExifExtraText);
    EXPECT_EQ(back.ExifOrientation, 1);
}

TEST(PictInfoLine, OlderLinesReadAsBefore) {
    TPictInfo a;
    a.Kind = 9;
    ParsePictInfoText(a, "a.jpg:10");
    EXPECT_EQ(a.FileName, "a.jpg");
    EXPECT_EQ(a.ThumbSize, 16u);
    // Fields the line lacks are set to 0, over the earlier 9 here and the starting orientation 1
    // below.
    EXPECT_EQ(a.Kind, 0);
    EXPECT_EQ(a.ExifOrientation, 0);

    TPictInfo b;
    ParsePictInfoText(b, "abc.jpg");  // no colon: every field empty
    EXPECT_EQ(b.FileName, "");

    // Field 36 is the rest of the line, separators included; lenient numbers; caps and low bits.
    std::string line = "x.jpg:0" + S + "70000" + S + " -12abc" + S + "300";
    for (int f = 5; f <= 35; ++f) line += S + (f == 25 ? "1FF" : f == 34 ? "12G4" : "");
    line += S + "tail" + S + "more";
    TPictInfo c;
    ParsePictInfoText(c, line);
    EXPECT_EQ(c.FolderIndex, 70000 & 0xFFFF);
    EXPECT_EQ(c.PictId, -12);
    // Kind is capped, since the low byte of 300 would be 44; the folder index instead keeps its
    // low 16 bits, 70000 - 65536 = 4464.
    EXPECT_EQ(c.Kind, 255);
    EXPECT_EQ(c.AccessCount, 255);
    // The G counts as a zero digit: 12G4 reads as 1204 hexadecimal.
    EXPECT_EQ(c.Fingerprint, 0x1204u);
    EXPECT_EQ(c.ExifExtraText, "tail" + S + "more");
}

TEST(PictInfoLine, EditMarker) {
    std::string data = "6";
    for (int f = 1; f < 12; ++f) data += S + (f == 6 ? "A" : f == 10 ? "t1" : f == 11 ? "t2" : "1");
    std::string before, got;
    int minor = 9, major = 9;
    ParseEditMarker("word@@TVRL0102" + data, before, got, minor, major);
    EXPECT_EQ(before, "word");
    // The data starts right after the four digits 0102, at the 6, even though the version number
    // below reads that 6 as well and splits 1026 by hundreds.
    EXPECT_EQ(got, data);
    EXPECT_EQ(major, 10);  // the number runs on into the data's leading digits: 01026
    EXPECT_EQ(minor, 26);
    ParseEditMarker("@@TVRL0215x", before, got, minor, major);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 15);
    EXPECT_EQ(got, "x");
    ParseEditMarker("no marker", before, got, minor, major);
    EXPECT_EQ(major, -1);
    EXPECT_EQ(got, "");

    TPictInfo info;
    info.EditText3 = "old";
    info.ExifData = std::make_unique<TExifData>();
    info.ExifData->Comment = "word@@TVRL0102" + data;
    ReadEditMarkerInfo(info);
    EXPECT_EQ(info.UserRotation, 6);
    EXPECT_EQ(info.CropRect.Left, 10);
    EXPECT_EQ(info.EditText2, "t2");
    // The data ends with t2, so the old third text is cleared, not kept.
    EXPECT_EQ(info.EditText3, "");

    TPictInfo keep;
    keep.UserRotation = 3;
    // Cutting the last separator and text leaves 11 fields instead of 12. The data is then refused
    // as a whole, and the 6 in field 0 does not replace the turn 3.
    std::string eleven = data.substr(0, data.rfind('\x19'));
    EXPECT_FALSE(ApplyEditMarkerData(keep, eleven));
    EXPECT_EQ(keep.UserRotation, 3);
}
