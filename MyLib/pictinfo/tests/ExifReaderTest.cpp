/*
 * Checks that EXIF blocks built by ExifFixture are read into picture records, rewritten in place
 * and turned into display texts. Most reader tests write the fixture's bytes to a temporary file,
 * let the reader fill a record and a context, and compare both with values and offsets that the
 * fixture knows. The text tests fill records by hand and need no picture file. The display words
 * are shared by the whole program, so the test that changes them puts them back.
 */
#include <gtest/gtest.h>

#include "pictinfo/tests/ExifFixture.h"
#include "pictinfo/core/ExifReader.h"
#include "pictinfo/core/ExifTexts.h"
#include "base/core/Orientation.h"

namespace {
// Ok tells more than that EXIF was found: it needs kind pkJpegExif, which a block without a JPEG
// thumbnail doesn't get even though its values are read.
struct ParsedPict {
    UPictInfo P = NewPictInfo();
    ExifInfo C;
    bool Ok = false;
};

// Writes the fixture to disk and reads it through a context of its own. The context is kept in the
// result because tests check the positions and the byte order it found.
ParsedPict Parse(const TTempDir& d, const ExifFixture& f, const std::string& name = "a.jpg") {
    ParsedPict r;
    WriteBytes(d / name, f.Jpeg());
    AllocExifInfo(r.C);
    r.P->FileName = name;
    // The record starts out as an unread JPEG, so the kind seen afterwards is the reader's own
    // finding.
    r.P->Exif.Kind = pkJpegUnread;
    ReadPictExifWith(r.C, d / name, *r.P, true, true);
    r.Ok = r.P->Exif.Kind == pkJpegExif;
    return r;
}
}  // namespace

// The parameter is the byte order: true for big-endian.
class ExifOrder : public ::testing::TestWithParam<bool> {};

TEST_P(ExifOrder, CameraPictureReadsIntoRecord) {
    TTempDir d;
    ExifFixture f = ExifFixture::Camera(GetParam());
    auto r = Parse(d, f);
    const TPictInfo& p = *r.P;
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(p.Exif.Maker, "NIKON CORPORATION");
    EXPECT_EQ(p.Exif.Model, "NIKON D70");
    EXPECT_EQ(p.Exif.Orientation, 6);
    // The shot time as a DOS date-time: 0x34DB is year 26 after 1980, month 6, day 27, and 0x6186
    // is 12:12 with 6 two-second steps, thus 2006-06-27 12:12:12.
    EXPECT_EQ(p.ShotDate, 0x34DB6186u);
    EXPECT_EQ(p.Exif.SubSec, 45);
    EXPECT_EQ(p.Exif.PixelWidth, 3008);
    EXPECT_EQ(p.Exif.PixelHeight, 2000);
    EXPECT_EQ(p.Thumb, f.Thumb);
    EXPECT_EQ(p.ThumbSize, f.Thumb.size());
    // The record holds a file offset while the fixture counts from the TIFF header. Here the
    // directories end at 8 + 118 + 202 + 42 = 370, so the thumbnail is at byte 382 of the file.
    EXPECT_EQ(p.Exif.ThumbOffset, int32_t(f.TiffStart() + f.ThumbTiffOffset()));
    // The thumbnail comes last in the block, so the end is 382 + 14 = 396.
    EXPECT_EQ(p.Exif.ExifEnd, int32_t(f.TiffStart() + f.Tiff().size()));
    EXPECT_EQ(r.C.BigEndian, GetParam() ? 1 : 0);
    EXPECT_EQ(p.InfoRead, 1);
    EXPECT_EQ(p.FileSize, int32_t(f.Jpeg().size()));
    // the orientation bytes lie where the context says
    auto bytes = ReadBytes(d / "a.jpg");
    size_t at = r.C.TiffStart + r.C.OrientValueAt;
    // The shifts bind tighter than the bitwise or, so this joins two bytes in the block's own
    // order.
    int v = GetParam() ? bytes[at] << 8 | bytes[at + 1] : bytes[at + 1] << 8 | bytes[at];
    EXPECT_EQ(v, 6);

    ExifRecDt t;
    PictInfoToExifRecDt(p, t);
    EXPECT_EQ(t.Texts[5], "1/640秒");
    EXPECT_EQ(t.Texts[18], "( 1/640 )");
    EXPECT_EQ(t.Texts[6], "F5.6");
    // The bias is stored as 1/3 and shown with a sign and one decimal.
    EXPECT_EQ(t.Texts[7], "+0.3EV");
    EXPECT_EQ(t.Texts[8], "プログラムAE");
    EXPECT_EQ(t.Texts[9], "分割測光");
    EXPECT_EQ(t.Texts[10], "18.0mm");
    EXPECT_EQ(t.Texts[11], "200");
    // The flash value 0x19 has its lowest bit set, which stands for a flash that fired.
    EXPECT_EQ(t.Texts[12], "ON");
    EXPECT_EQ(t.Texts[13], "NIKON");
    // The stored model is "NIKON D70" with trailing blanks; the display text drops both the blanks
    // and the maker's name.
    EXPECT_EQ(t.Texts[14], "D70");
    EXPECT_EQ(t.Texts[0], "2006/06/27 12:12:12.45");
    EXPECT_EQ(t.Texts[3], "3008x2000");
}

// The generator gives each byte order a readable test name; gtest needs these names to be unique.
INSTANTIATE_TEST_SUITE_P(ByteOrder, ExifOrder, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? std::string("Motorola") : std::string("Intel"); });

namespace {
// Size is the length of the body alone; the length field adds its own two bytes, so 600 is written
// as 602, or 02 5A. A shorter body is filled up with 0x5A and a longer one is cut.
std::vector<uint8_t> Segment(uint8_t marker, const std::string& body, size_t size) {
    std::vector<uint8_t> s{0xFF, marker, uint8_t((size + 2) >> 8), uint8_t(size + 2)};
    for (char c : body) s.push_back(static_cast<uint8_t>(c));
    s.resize(4 + size, 0x5A);
    return s;
}

std::vector<uint8_t> Concat(std::vector<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The lengths are spelled out because the bodies contain NUL bytes, at which a plain literal would
// end.
const std::vector<uint8_t> kJfif = Segment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14), 14);
const std::vector<uint8_t> kIcc = Segment(0xE2, std::string("ICC_PROFILE\0\1\1", 14), 600);
// XMP shares the APP1 marker with EXIF, so the reader has to tell the two apart by signature, not
// by marker.
const std::vector<uint8_t> kXmp = Segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29), 120);
}  // namespace

// Whatever the thumbnail directory holds and wherever the EXIF segment lies, the directories' values are kept.
TEST(ExifReader, BlocksReadBackWithOrWithoutThumbnail) {
    // Change edits a camera fixture before it is written. Kind is pkJpegExif just where IFD1 holds
    // a thumbnail with compression 6, and pkJpegNoExif otherwise, although the other values are
    // expected in full.
    struct Case {
        const char* Name;
        void (*Change)(ExifFixture&);
        uint8_t Kind;
    } cases[] = {
        {"JPEG thumbnail", [](ExifFixture&) {}, pkJpegExif},
        {"no IFD1", [](ExifFixture& f) { f.WithIfd1 = false; }, pkJpegNoExif},
        {"IFD1 without Compression", [](ExifFixture& f) { f.WithCompression = false; }, pkJpegNoExif},
        {"uncompressed thumbnail", [](ExifFixture& f) { f.Compression = 1; }, pkJpegNoExif},
        {"APP1 after APP0 and APP2",
         [](ExifFixture& f) {
             // These two segments take 18 + 604 bytes, so the EXIF segment starts at byte 624
             // instead of 2.
             f.Pre = Concat({kJfif, kIcc});
         },
         pkJpegExif},
        {"APP1 after a long APP0", [](ExifFixture& f) { f.Pre = Segment(0xE0, "JFIF", 68); }, pkJpegExif},
        {"EXIF after an XMP APP1",
         [](ExifFixture& f) {
             f.Pre = Concat({kJfif, kXmp});
         },
         pkJpegExif},
        {"ICC and no IFD1",
         [](ExifFixture& f) {
             f.Pre = kIcc;
             f.WithIfd1 = false;
         },
         pkJpegNoExif},
    };
    // The same time as tag 306 of the camera fixture. Its seconds are even, because DOS times
    // count in steps of two seconds and an odd value would be rounded away.
    const uint32_t modDate = PlDateToDos(TPlDate{2007, 1, 2, 3, 4, 6});
    // The first eight bytes name the character set and aren't part of the comment. The line break
    // after "first" comes back as the single byte 0x17.
    const std::string comment = std::string("ASCII\0\0\0", 8) + "first\r\nsecond";
    for (bool big : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (big ? " MM" : " II"));
            TTempDir d;
            ExifFixture f = ExifFixture::Camera(big);
            f.Exif.push_back(f.Undefined(37510, std::vector<uint8_t>(comment.begin(), comment.end())));
            c.Change(f);
            auto r = Parse(d, f);
            const TPictInfo& p = *r.P;
            EXPECT_EQ(p.Exif.Kind, c.Kind);
            EXPECT_EQ(p.Exif.Orientation, 6);
            EXPECT_EQ(p.ShotDate, 0x34DB6186u);
            EXPECT_EQ(p.FileDate, modDate);
            EXPECT_EQ(p.Exif.Maker, "NIKON CORPORATION");
            EXPECT_EQ(p.Exif.Model, "NIKON D70");
            EXPECT_EQ(p.Exif.PixelWidth, 3008);
            EXPECT_EQ(p.Exif.SubSec, 45);
            EXPECT_EQ(p.Comment, "first\x17second");
            // The fixture's value includes the segments in Pre, so this shows that the reader
            // stepped over them correctly.
            EXPECT_EQ(r.C.TiffStart, int32_t(f.TiffStart()));
            EXPECT_EQ(p.Exif.ExifEnd, int32_t(f.TiffStart() + f.Tiff().size()));
            ExifRecDt t;
            // One line drawn from the whole block: shot date with sub-seconds, then aperture,
            // exposure and focal length, then bias and ISO, then the model.
            EXPECT_EQ(PictExifLine(p, t, "|"), "2006/06/27 12:12:12.45|F5.6 1/640秒 18.0mm|+0.3EV ISO:200|D70");
            // A thumbnail that isn't JPEG is not loaded, so the record's buffer stays empty even
            // when IFD1 exists.
            if (c.Kind == pkJpegExif) EXPECT_EQ(p.Thumb, f.Thumb);
            else EXPECT_TRUE(p.Thumb.empty());
        }
    }
}

TEST(ExifReader, NoExifSegmentTakesFileTimes) {
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
    };
    ExifFixture wrong = ExifFixture::Camera(false);
    // Everything else in this block is valid, so it is the signature alone that turns the segment
    // down.
    wrong.Signature = "Exix";
    // Start marker, JFIF, an empty scan header and the end marker: a well-formed walk through the
    // segments that meets no APP1.
    std::vector<uint8_t> plain = Concat({{0xFF, 0xD8}, kJfif, {0xFF, 0xDA, 0, 2, 0xFF, 0xD9}});
    // an EXIF-looking segment inside the scan data is not a segment
    std::vector<uint8_t> afterScan = Concat({{0xFF, 0xD8, 0xFF, 0xDA, 0, 2}, ExifFixture::Camera(false).Jpeg()});
    // a segment whose length runs past the end of the file
    std::vector<uint8_t> cut = Concat({{0xFF, 0xD8, 0xFF, 0xE2, 0xFF, 0xF0}, std::vector<uint8_t>(100, 0)});
    // The cut segment claims 0xFFF0 = 65520 bytes while only 100 follow, so a reader that trusted
    // the length would leave the file.
    for (const Case& c : {Case{"wrong signature", wrong.Jpeg()}, Case{"JFIF only", plain},
                          Case{"after the scan", afterScan}, Case{"cut segment", cut}}) {
        SCOPED_TRACE(c.Name);
        TTempDir d;
        WriteBytes(d / "a.jpg", c.Bytes);
        auto p = NewPictInfo();
        p->Exif.Kind = pkJpegUnread;
        ExifInfo ctx;
        AllocExifInfo(ctx);
        ReadPictExifWith(ctx, d / "a.jpg", *p, true, true);
        uint32_t created = 0, written = 0;
        // The file was written a moment ago, so the expected times can't be constants and are
        // asked from the file itself.
        ASSERT_TRUE(PlFileDates(d / "a.jpg", created, written));
        EXPECT_EQ(p->Exif.Kind, pkJpegNoExif);
        EXPECT_EQ(p->ShotDate, created);
        EXPECT_EQ(p->FileDate, written);
        EXPECT_EQ(p->Exif.Maker, "");
        // Orientation 1 means upright, the value for a picture that says nothing about it.
        EXPECT_EQ(p->Exif.Orientation, 1);
        EXPECT_TRUE(p->Thumb.empty());
        ExifRecDt t;
        // The two blanks at the end belong to the text.
        EXPECT_EQ(PictInfoSummary(*p, t, 3), "EXIF NA  ");
    }
}

// A UNICODE comment is UCS-2 in the block's byte order.
TEST(ExifReader, UnicodeUserComment) {
    // The last character lies outside the 16-bit range and is stored as two units, which must be
    // joined into one four-byte UTF-8 sequence.
    const std::u16string text = u"Grüße\r\n日本 \U0001F600";
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "MM" : "II");
        TTempDir d;
        ExifFixture f = ExifFixture::Camera(big);
        std::string code("UNICODE\0", 8);
        std::vector<uint8_t> v(code.begin(), code.end());
        // Put16 follows the fixture's byte order, so the text is swapped along with the rest of
        // the block.
        for (char16_t u : text) f.Put16(v, uint16_t(u));
        f.Put16(v, 0);
        f.Put16(v, uint16_t(u'x'));  // past the end of the text
        f.Exif.push_back(f.Undefined(37510, v));
        auto r = Parse(d, f);
        EXPECT_EQ(r.P->Comment, "Grüße\x17日本 \xF0\x9F\x98\x80");
        EXPECT_EQ(r.P->Exif.Detail->CommentCode, 'U');
    }
}

TEST(ExifReader, ZeroDateFallsBackToFileTimes) {
    TTempDir d;
    ExifFixture f = ExifFixture::Camera(false);
    // Index 4 is the shot date of the camera fixture. The text is well-formed but names no day, so
    // the date alone is replaced while the rest of the block still counts.
    f.Exif[4] = f.Ascii(36867, "0000:00:00 00:00:00");
    auto r = Parse(d, f);
    ASSERT_TRUE(r.Ok);
    uint32_t created = 0, written = 0;
    ASSERT_TRUE(PlFileDates(d / "a.jpg", created, written));
    EXPECT_EQ(r.P->ShotDate, created);
}

// A file that can't be opened is still marked as read; ReadError is what tells it from a picture
// without EXIF.
TEST(ExifReader, MissingFileSetsReadError) {
    auto p = NewPictInfo();
    p->Exif.Kind = pkJpegUnread;
    ReadPictExif("/nonexistent/tovarel/x.jpg", *p, true);
    EXPECT_EQ(p->Exif.ReadError, 1);
    EXPECT_EQ(p->InfoRead, 1);
}

TEST(ExifReader, CanonIsoFromCameraSettings) {
    // Word is the setting at index 16 of the maker note and Text the ISO shown for it. 17 gives
    // 100 and 19 gives 400, so each step doubles. 16484 is 16384 + 100, where the low part is the
    // ISO value itself. 13 has no meaning here and shows as NA.
    struct Case {
        uint16_t Word;
        const char* Text;
    } cases[] = {{14, "高感度オート"}, {15, "オート"}, {17, "100"}, {19, "400"}, {16484, "100"}, {13, "NA"}};
    for (const auto& c : cases) {
        TTempDir d;
        ExifFixture f = ExifFixture::Camera(false);
        f.Ifd0[0] = f.Ascii(271, "Canon");
        // With the ISO tag of the fixture left in, its 200 could hide what the maker note says.
        f.Exif.erase(f.Exif.begin() + 3);  // no ISO tag
        // maker note: one entry, tag 1, 46 shorts of settings
        std::vector<uint8_t> settings;
        // Each word equals its own index except the one under test, so reading the wrong index
        // would show up as a different ISO.
        for (int i = 0; i < 46; ++i) f.Put16(settings, i == 16 ? c.Word : uint16_t(i));
        std::vector<uint8_t> note;
        f.Put16(note, 1);
        // the settings follow the single entry; their offset is TIFF-relative, patched below
        f.Put16(note, 1);
        f.Put16(note, 3);
        f.Put32(note, 46);
        f.Put32(note, 0);
        f.Put32(note, 0);
        note.insert(note.end(), settings.begin(), settings.end());
        f.Exif.push_back(f.Undefined(37500, note));
        // find where the note lands and patch the settings offset
        auto tiff = f.Tiff();
        size_t at = 0;
        // The note is searched for byte by byte, since its place depends on the sizes of
        // everything before it. An offset of 0 would be the TIFF header and so means not found.
        for (size_t i = 0; i + note.size() <= tiff.size(); ++i) {
            if (std::equal(note.begin(), note.end(), tiff.begin() + i)) {
                at = i;
                break;
            }
        }
        ASSERT_GT(at, 0u);
        std::vector<uint8_t> patched = note;
        // The offset field follows the two-byte count and the entry's tag, type and count, 8
        // bytes. It must point behind the one-entry directory of 2 + 12 + 4 = 18 bytes.
        f.Set32(patched, 2 + 8, uint32_t(at + 2 + 12 + 4));
        // The patched note has the same length as the first one, so the layout, and with it the
        // offset just computed, stays true when the block is built again.
        f.Exif.back() = f.Undefined(37500, patched);
        auto r = Parse(d, f);
        ASSERT_TRUE(r.Ok);
        ExifRecDt t;
        PictInfoToExifRecDt(*r.P, t);
        EXPECT_EQ(t.Texts[11], c.Text) << c.Word;
    }
}

TEST(ExifReader, UserCommentAndEditMark) {
    TTempDir d;
    ExifFixture f = ExifFixture::Camera(false);
    std::string c = std::string("ASCII\0\0\0", 8) + "line1\r\nline2";
    f.Exif.push_back(f.Undefined(37510, std::vector<uint8_t>(c.begin(), c.end())));
    // The literals are split after each separator because a hex escape swallows all hex digits
    // that follow: joined, the escape and the next 8 would be read as one larger number.
    std::string mark = "@@TVRL0100" + std::string("3\x19") +
        "-20000\x19"
        "8\x19"
        "12\x19"
        "1F4\x19"
        "3E8\x19"
        "A\x19"
        "B\x19"
        "C\x19"
        "D\x19"
        "tone\x19"
        "area\x19"
        "third";
    f.Exif.push_back(f.Undefined(37500, std::vector<uint8_t>(mark.begin(), mark.end())));
    f.Ifd0.push_back(f.Ascii(305, "@@TVRL01 viewer"));
    auto r = Parse(d, f);
    ASSERT_TRUE(r.Ok);
    const TPictInfo& p = *r.P;
    EXPECT_EQ(p.Comment, "line1\x17line2");
    EXPECT_EQ(p.Exif.MarkerVersion, 1);
    EXPECT_EQ(p.Rotation, 3);
    EXPECT_EQ(p.RotAngle, -20000);
    EXPECT_EQ(p.EditFlags, 8);
    EXPECT_EQ(p.EditValue, 12);
    // Sizes and crop edges are written in hex, so 1F4 is 500 and A to D are 10 to 13, while
    // rotation, angle, flags and value are decimal.
    EXPECT_EQ(p.EditWidth, 500);
    EXPECT_EQ(p.EditHeight, 1000);
    EXPECT_EQ(p.CropRect, (TRect32{10, 11, 12, 13}));
    EXPECT_EQ(p.ToneText, "tone");
    EXPECT_EQ(p.EditText, "area");
    EXPECT_EQ(p.EditText2, "third");
}

TEST(ExifReader, OrientationRewrite) {
    TTempDir d;
    ExifFixture f = ExifFixture::Camera(false);
    f.Ifd0[3] = f.Ascii(306, "2007:01:02 03:04:06");  // 20 bytes with the NUL
    WriteBytes(d / "a.jpg", f.Jpeg());
    auto before = ReadBytes(d / "a.jpg");
    ExifInfo c;
    AllocExifInfo(c);
    // no mark, not forced: refused and untouched
    EXPECT_EQ(WriteExifOrientation(d / "a.jpg", c, 3, false), 0);
    EXPECT_EQ(ReadBytes(d / "a.jpg"), before);
    auto fpBefore = NewPictInfo();
    fpBefore->Exif.Kind = pkJpegUnread;
    // Taken before the rewrite, so that it can be compared with the fingerprint of the changed
    // file below.
    ComputeFingerprint(d / "a.jpg", 0, *fpBefore, true);

    EXPECT_EQ(WriteExifOrientation(d / "a.jpg", c, 3, true), 1);
    auto after = ReadBytes(d / "a.jpg");
    ASSERT_EQ(after.size(), before.size());
    // The successful rewrite leaves the positions it used in the context. They count from the TIFF
    // header, hence the sum.
    size_t orient = c.TiffStart + c.OrientValueAt, date = c.TiffStart + c.ModDateAt;
    for (size_t i = 0; i < after.size(); ++i) {
        // The rewrite works in place: just the two orientation bytes and the 20 of the date text
        // may differ.
        bool inOrient = i >= orient && i < orient + 2, inDate = i >= date && i < date + 20;
        if (!inOrient && !inDate) {
            EXPECT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    // The block is little-endian, so the low byte comes first.
    EXPECT_EQ(after[orient], 3);
    EXPECT_EQ(after[date + 19], 0);  // NUL ends the date text
    ExifInfo c2;
    AllocExifInfo(c2);
    // A second context reads the file anew, so the result comes from the disk and not from what
    // the first context remembers.
    ParseExif(d / "a.jpg", c2);
    EXPECT_EQ(c2.Rec.Orientation, 3);
    auto fpAfter = NewPictInfo();
    fpAfter->Exif.Kind = pkJpegUnread;
    ComputeFingerprint(d / "a.jpg", 0, *fpAfter, true);
    // Turning a picture must not make it look like another one, so neither the orientation nor the
    // date may enter the fingerprint.
    EXPECT_EQ(fpAfter->Fingerprint, fpBefore->Fingerprint);
}

TEST(ExifReader, CraftedBlocksNeverCrash) {
    // offsets pointing anywhere, counts too large, truncated directories
    ExifFixture base = ExifFixture::Camera(false);
    std::vector<uint8_t> good = base.Tiff();
    TTempDir d;
    // The block has 384 bytes, which gives 54 cuts and, with four values each, 216 files. Steps of
    // 7 against entries of 12 bytes make the cuts fall at changing places inside the entries.
    for (size_t cut = 8; cut < good.size(); cut += 7) {
        // Two values near the ends of the unsigned and signed 32-bit ranges, where adding a size
        // may overflow, one far past the file and one odd offset just behind the header.
        for (uint32_t bad : {0xFFFFFFF0u, 0x7FFFFFFFu, 60000u, 9u}) {
            std::vector<uint8_t> t = good;
            t.resize(cut);
            // The last four bytes are overwritten, but from a cut of 12 on, which keeps the 8-byte
            // header intact.
            if (cut >= 12) base.Set32(t, cut - 4, bad);
            std::vector<uint8_t> j{0xFF, 0xD8, 0xFF, 0xE1};
            size_t len = 8 + t.size();
            j.push_back(uint8_t(len >> 8));
            j.push_back(uint8_t(len));
            for (char ch : std::string("Exif\0\0", 6)) j.push_back(uint8_t(ch));
            j.insert(j.end(), t.begin(), t.end());
            j.resize(j.size() + 16, 0);
            WriteBytes(d / "b.jpg", j);
            auto p = NewPictInfo();
            p->Exif.Kind = pkJpegUnread;
            ReadPictExif(d / "b.jpg", *p, true);
            // No values are expected of such blocks; what counts is that the call returns and
            // marks the record as read.
            EXPECT_EQ(p->InfoRead, 1);
        }
    }
}

TEST(ExifTexts, DisplayRules) {
    auto p = NewPictInfo();
    p->FileName = "x.jpg";
    // 255 is where the counter stops, so the text can promise no more than a lower bound.
    p->AccessCount = 255;
    // 1.5 times 1048576 bytes.
    p->FileSize = 1572864;
    ExifRecDt t;
    PictInfoToExifRecDt(*p, t);
    EXPECT_EQ(t.Texts[16], "255or above");
    EXPECT_EQ(t.Texts[2], "1.50MB");
    EXPECT_EQ(t.Texts[5], "NA");
    // Less than one full kilobyte, yet shown as 1KB and not as 0KB.
    p->FileSize = 1000;
    PictInfoToExifRecDt(*p, t);
    EXPECT_EQ(t.Texts[2], "1KB");

    p->Exif.Kind = pkJpegExif;
    p->Exif.Detail = std::make_unique<ExifData>();
    // The flags say that these values are present, but a bias and an ISO of 0 leave no text in the
    // summary.
    p->Exif.Detail->Flags = exfBias | exfIso | exfFlash;
    p->Exif.Detail->BiasNum = 0;
    p->Exif.Detail->Iso = 0;
    p->Exif.Detail->FNumberNum = 28;
    p->Exif.Detail->FNumberDen = 10;
    p->Exif.Model = "Canon EOS Kiss";
    std::string s = PictInfoSummary(*p, t, 3);
    EXPECT_EQ(s, "F2.8  EOS Kiss  ");
}

TEST(ExifTexts, CutsCountCharactersNotBytes) {
    struct Case {
        std::string Text;
        size_t Count;
        std::string Cut;
    };
    // Lengths are counted in UTF-8 characters: two characters of the third text are four bytes. A
    // count beyond the end returns the whole text, and 0 returns nothing.
    const Case cases[] = {{"abcdef", 3, "abc"},
                          {"オート", 6, "オート"},
                          {"高感度オートX", 6, "高感度オート"},
                          {"秒a秒", 2, "秒a"},
                          {"", 4, ""},
                          {"ab", 0, ""},
                          {"1/640秒", 12, "1/640秒"}};
    for (const Case& c : cases) EXPECT_EQ(CutToChars(c.Text, c.Count), c.Cut) << c.Text << " " << c.Count;

    auto p = NewPictInfo();
    p->FileName = "x.jpg";
    p->Exif.Kind = pkJpegExif;
    p->Exif.Detail = std::make_unique<ExifData>();
    p->Exif.Detail->Flags = exfIso;
    p->Exif.Detail->Iso = 1;  // high auto: six Japanese characters, eighteen bytes
    p->Exif.Detail->ExposureNum = 1;
    p->Exif.Detail->ExposureDen = 4000;
    const std::vector<std::string> lines = PictInfoLines(*p);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "1/4000秒  ISO:高感度オート  ");
}

TEST(ExifTexts, WordsFollowTheMessageTableLanguage) {
    // A copy, because the loop below replaces the shared words.
    const TExifWords saved = ExifWords();
    auto p = NewPictInfo();
    p->Exif.Orientation = 6;  // turned 90 degrees clockwise
    p->Exif.Kind = pkJpegExif;
    p->Exif.Detail = std::make_unique<ExifData>();
    p->Exif.Detail->ExposureNum = 1;
    p->Exif.Detail->ExposureDen = 8;
    p->Exif.Detail->Flags = exfMetering;
    p->Exif.Detail->Metering = 1;
    for (int language : {0, 1}) {
        TMessageTable m;
        m.SetLanguage(language);
        TMessageWordTables tables;
        InitMessageWordTables(m, tables);
        ASSERT_EQ(tables.OrientationNames.size(), 8u);
        // The saved words fill in what the tables lack, which is why IsoAuto is the same in both
        // languages.
        SetExifWords(ExifWordsFromTables(tables, saved));
        ExifRecDt t;
        PictInfoToExifRecDt(*p, t);
        // The EXIF orientation is first turned into the program's own code, which starts at 1,
        // hence the minus one in the index.
        const size_t code = size_t(ExifToOrientCode(6));
        EXPECT_EQ(t.Texts[4], tables.OrientationNames[code - 1]) << language;
        EXPECT_EQ(t.Texts[5], "1/8" + tables.SecondsUnit) << language;
        EXPECT_EQ(t.Texts[9], tables.MeteringModeNames[0]) << language;
        EXPECT_EQ(ExifWords().IsoAuto, saved.IsoAuto);
    }
    // Shows that the loop really replaced the words; without this, the checks above might compare
    // a table with itself.
    EXPECT_NE(ExifWords().Orientations, saved.Orientations);
    SetExifWords(saved);
}
