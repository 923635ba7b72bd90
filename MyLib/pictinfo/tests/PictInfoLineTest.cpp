/*
 * Checks the one-line text form of a picture record and the edit marker kept in comments. A line
 * starts with the file name, a colon and the thumbnail size in hex; the other fields follow, each
 * after a 0x19 byte. Vectors pairs functions that fill a record with the line expected for it, and
 * the tests write, read back and write again to see that nothing is lost. The later tests feed in
 * short, sloppy and overlong input to pin down how the parsers treat it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>

#include "pictinfo/core/PictInfoLine.h"

namespace {

const std::string S(1, '\x19');

// Numeric fields write 0, text fields nothing: the line of an empty record after field 1.
std::string ZeroTail() {
    // Indexed by field number from 0 to 36; true marks a text field. The loop starts at 2, because
    // the name and the thumbnail size come before the first separator.
    const bool text[37] = {true,  false, false, false, false, false, false, false, false, false, false, false, true,
                           false, false, false, false, false, false, false, false, false, false, false, false, false,
                           false, false, true,  true,  true,  true,  true,  true,  false, true,  true};
    std::string s;
    for (int f = 2; f < 37; ++f) s += S + (text[f] ? "" : "0");
    return s;
}

// An empty Line means that the written form isn't compared, just the way back.
struct TVector {
    const char* Name;
    std::function<void(TPictInfo&)> Fill;
    std::string Line;
};

std::vector<TVector> Vectors() {
    // The bases are mixed: pixel sizes, ids and ratings are decimal, while file size, dates, edit
    // sizes, crop edges and fingerprint are hex. A width of 4000 thus appears both as 4000 and as
    // FA0, and a crop edge of -1 as FFFFFFFF.
    std::string full = "dir/b c.jpg:1F" + S + "65535" + S + "-5" + S + "3" + S + "0" + S + "4000" + S + "3000" + S +
        "ABCDEF12" + S + "34DB6186" + S + "1" + S + "200" + S + "key words" + S + "6" + S + "-7" + S + "9" + S + "11" +
        S + "8" + S + "12" + S + "FA0" + S + "BB8" + S + "FFFFFFFF" + S + "0" + S + "7D0" + S + "5DC" + S + "FF" + S +
        "0" + S + "6" + S + "e1" + S + "e2" + S + "NIKON" + S + "D70" + S + "e3" + S + "exif" + S + "123456789ABCDEF0" +
        S + "aux" + S + "extra";
    return {
        {"empty record",
         [](TPictInfo& i) {
             i.FileName = "a.jpg";
             i.Exif.Orientation = 0;
             i.Rotation = 0;
             i.Rating = 0;
         },
         "a.jpg:0" + ZeroTail()},
        {"every field",
         [](TPictInfo& i) {
             i.FileName = "dir/b c.jpg";
             // 31 bytes, so the field after the colon reads 1F.
             i.Thumb.assign(31, 1);
             i.ThumbSize = 31;
             i.DirIndex = 65535;
             i.Id = -5;
             i.Exif.Kind = 3;
             i.Exif.PixelWidth = 4000;
             i.Exif.PixelHeight = 3000;
             // The value doesn't fit a signed 32-bit number and becomes negative; the line must
             // still show its eight hex digits without a sign.
             i.FileSize = static_cast<int32_t>(0xABCDEF12);
             i.ShotDate = 0x34DB6186;
             i.FileDate = 1;
             i.Rating = 200;
             i.Keyword = "key words";
             i.Rotation = 6;
             i.RotAngle = -7;
             i.Extra1 = 9;
             i.EntryCount = 11;
             i.EditFlags = 8;
             i.EditValue = 12;
             i.EditWidth = 4000;
             i.EditHeight = 3000;
             i.CropRect = TRect32{-1, 0, 2000, 1500};
             i.AccessCount = 255;
             i.Exif.Orientation = 6;
             i.ToneText = "e1";
             i.EditText = "e2";
             i.Exif.Maker = "NIKON";
             i.Exif.Model = "D70";
             i.EditText2 = "e3";
             i.Comment = "exif";
             i.Fingerprint = 0x123456789ABCDEF0ll;
             i.RawText = "aux";
             i.Exif.ExifText = "extra";
         },
         full},
        {"escaped texts",
         [](TPictInfo& i) {
             // The name has a colon of its own, so the parser may not stop at the first one.
             i.FileName = "a:b.jpg";
             i.Exif.Orientation = 0;
             i.Rotation = 0;
             i.Rating = 0;
             i.Exif.Maker = "Maker" + S + "Co";
             i.Keyword = "line1\r\nline2";
             i.Exif.ExifText = "tail" + S + "x\x1B";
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
        // The line carries the size of the thumbnail but not its bytes, so they are handed over
        // before the second write.
        got.Thumb = want.Thumb;
        PictInfoToText(got, again);
        // Comparing the two lines covers every field the line carries, including those not checked
        // one by one below.
        EXPECT_EQ(again, line) << v.Name;
        EXPECT_EQ(got.FileName, want.FileName) << v.Name;
        EXPECT_EQ(got.Exif.Maker, want.Exif.Maker) << v.Name;
        EXPECT_EQ(got.Keyword, want.Keyword) << v.Name;
        EXPECT_EQ(got.Exif.ExifText, want.Exif.ExifText) << v.Name;
        EXPECT_EQ(got.CropRect, want.CropRect) << v.Name;
        EXPECT_EQ(got.Fingerprint, want.Fingerprint) << v.Name;
        EXPECT_EQ(got.Id, want.Id) << v.Name;
        EXPECT_EQ(got.ThumbSize, want.ThumbSize) << v.Name;
    }
}

TEST(PictInfoLine, SeparatorCrLfAndColonRoundTripOnOneLine) {
    TPictInfo info;
    info.FileName = "shots/12:30 a.jpg";
    info.Exif.Maker = "Maker" + S + "Co";
    info.Keyword = "one\rtwo\nthree";
    // The text already contains an escape byte followed by a letter, which must come back as these
    // two characters and not be taken for an escaped one.
    info.EditText2 =
        "esc\x1B"
        "Ykept";
    // A separator at the very end must not be lost or taken for an empty field.
    info.Exif.ExifText = "last" + S;
    std::string line;
    PictInfoToText(info, line);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // The name contains "12:30", so the colon before the size is the last one in front of the
    // first separator.
    EXPECT_EQ(line.substr(0, line.find(S)).rfind(':'), line.find(":0" + S));  // the last colon ends field 0
    size_t seps = 0;
    for (char c : line) seps += c == '\x19';
    // 37 fields need 35 separators, since the first two are parted by the colon. Separators inside
    // texts are escaped and don't add to the count.
    EXPECT_EQ(seps, 35u);
    TPictInfo back;
    ParsePictInfoText(back, line);
    EXPECT_EQ(back.FileName, info.FileName);
    EXPECT_EQ(back.Exif.Maker, info.Exif.Maker);
    EXPECT_EQ(back.Keyword, info.Keyword);
    EXPECT_EQ(back.EditText2, info.EditText2);
    EXPECT_EQ(back.Exif.ExifText, info.Exif.ExifText);
    EXPECT_EQ(back.Exif.Orientation, 1);
}

TEST(PictInfoLine, OlderLinesReadAsBefore) {
    TPictInfo a;
    // Set beforehand to show that fields missing from a short line are reset to 0 and don't keep
    // their old value.
    a.Exif.Kind = 9;
    ParsePictInfoText(a, "a.jpg:10");
    EXPECT_EQ(a.FileName, "a.jpg");
    // The size is hex, so "10" is 16.
    EXPECT_EQ(a.ThumbSize, 16u);
    EXPECT_EQ(a.Exif.Kind, 0);
    EXPECT_EQ(a.Exif.Orientation, 0);

    TPictInfo b;
    ParsePictInfoText(b, "abc.jpg");  // no colon: a file name alone
    EXPECT_EQ(b.FileName, "abc.jpg");
    EXPECT_EQ(b.ThumbSize, 0u);

    // Field 36 is the rest of the line, separators included; lenient numbers; caps and low bits.
    std::string line = "x.jpg:0" + S + "70000" + S + " -12abc" + S + "300";
    // Field 25 is the access count and field 34 the fingerprint; the rest stay empty.
    for (int f = 5; f <= 35; ++f) line += S + (f == 25 ? "1FF" : f == 34 ? "12G4" : "");
    line += S + "tail" + S + "more";
    TPictInfo c;
    ParsePictInfoText(c, line);
    // 70000 doesn't fit in 16 bits and leaves 4464.
    EXPECT_EQ(c.DirIndex, 70000 & 0xFFFF);
    // The leading blank is skipped and the number ends at the first letter.
    EXPECT_EQ(c.Id, -12);
    // Values above 255 are held at 255: 300 here, and 1FF = 511 for the access count.
    EXPECT_EQ(c.Exif.Kind, 255);
    EXPECT_EQ(c.AccessCount, 255);
    // The G is no hex digit but keeps its place as a 0, so 12G4 reads as 1204.
    EXPECT_EQ(c.Fingerprint, 0x1204u);
    EXPECT_EQ(c.Exif.ExifText, "tail" + S + "more");
}

TEST(PictInfoLine, EditMarker) {
    // Twelve fields, the fewest that ApplyEditMarkerData accepts.
    std::string data = "6";
    for (int f = 1; f < 12; ++f) data += S + (f == 6 ? "A" : f == 10 ? "t1" : f == 11 ? "t2" : "1");
    std::string before, got;
    int minor = 9, major = 9;
    // The data begins right after four digits, even though the version number reads on past them.
    ParseEditMarker("word@@TVRL0102" + data, before, got, minor, major);
    EXPECT_EQ(before, "word");
    EXPECT_EQ(got, data);
    EXPECT_EQ(major, 10);  // the number runs on into the data's leading digits: 01026
    EXPECT_EQ(minor, 26);
    ParseEditMarker("@@TVRL0215x", before, got, minor, major);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 15);
    EXPECT_EQ(got, "x");
    // A major number of -1 is the sign that no marker was found.
    ParseEditMarker("no marker", before, got, minor, major);
    EXPECT_EQ(major, -1);
    EXPECT_EQ(got, "");

    TPictInfo info;
    info.EditText2 = "old";
    // The calls above have overwritten got, so the marker is parsed once more.
    ParseEditMarker("word@@TVRL0102" + data, before, got, minor, major);
    EXPECT_TRUE(ApplyEditMarkerData(info, got));
    EXPECT_EQ(info.Rotation, 6);
    EXPECT_EQ(info.CropRect.Left, 10);
    EXPECT_EQ(info.EditText, "t2");
    // The optional thirteenth field is absent, and the old text is cleared instead of kept.
    EXPECT_EQ(info.EditText2, "");

    TPictInfo keep;
    keep.Rotation = 3;
    // Dropping the last field leaves eleven, one too few; the call then refuses and leaves the
    // record as it was.
    std::string eleven = data.substr(0, data.rfind('\x19'));
    EXPECT_FALSE(ApplyEditMarkerData(keep, eleven));
    EXPECT_EQ(keep.Rotation, 3);
}

TEST(PictInfoLine, LongDigitRunsFromFilesStayInRange) {
    // Edit markers and lines as a crafted picture or album may hold them: any number of digits.
    struct TMarker {
        const char* Name;
        std::string Comment;
        int Major, Minor;
        std::string Data;
    };
    // Ten nines exceed the largest int, so the number stops at 2147483647, which splits into
    // 21474836 and 47. The data still starts after the fourth digit, whatever the number did.
    const TMarker markers[] = {
        {"ten digits", "@@TVRL9999999999x", INT_MAX / 100, INT_MAX % 100, "999999x"},
        {"forty digits", "w@@TVRL" + std::string(40, '7') + S + "a", INT_MAX / 100, INT_MAX % 100,
         std::string(36, '7') + S + "a"},
        {"just fits", "@@TVRL2147483647", 21474836, 47, "483647"},
    };
    for (const TMarker& m : markers) {
        std::string before, data;
        int minor = 0, major = 0;
        ParseEditMarker(m.Comment, before, data, minor, major);
        EXPECT_EQ(major, m.Major) << m.Name;
        EXPECT_EQ(minor, m.Minor) << m.Name;
        EXPECT_EQ(data, m.Data) << m.Name;
    }
    // Decimal fields past the 64-bit range stay at its ends before their low bits are kept.
    struct TLine {
        const char* Name;
        std::string Id;
        int32_t Want;
    };
    // The largest 64-bit value has all its low 32 bits set, which reads as -1, and the smallest
    // has none set, which gives 0. A value within 32 bits passes unchanged.
    const TLine lines[] = {
        {"twenty nines", "99999999999999999999", -1},
        {"minus twenty nines", "-99999999999999999999", 0},
        {"the smallest 64-bit value", "-9223372036854775808", 0},
        {"the largest 64-bit value", "9223372036854775807", -1},
        {"a 32-bit value", "-2147483648", INT32_MIN},
    };
    for (const TLine& l : lines) {
        TPictInfo info;
        // The neighbouring fields hold 1, so the checks also show that a long number doesn't shift
        // the fields after it.
        ASSERT_TRUE(ParsePictInfoText(info, "a.jpg:0" + S + "1" + S + l.Id + S + "1"));
        EXPECT_EQ(info.Id, l.Want) << l.Name;
        EXPECT_EQ(info.DirIndex, 1) << l.Name;
        EXPECT_EQ(info.Exif.Kind, 1) << l.Name;
    }
    // The marker's data still applies when its numbers run long.
    std::string data = std::string(30, '9');
    // Twelve fields in all, so the marker is complete and only the length of its numbers is
    // unusual.
    for (int f = 1; f < 12; ++f) data += S + std::string(25, '9');
    TPictInfo info;
    EXPECT_TRUE(ApplyEditMarkerData(info, data));
    // 25 nines stop at the largest 64-bit value, whose low 32 bits are -1.
    EXPECT_EQ(info.RotAngle, -1);
}
