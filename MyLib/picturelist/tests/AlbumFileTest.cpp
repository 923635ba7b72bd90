/*
 * Checks how album list files are read and written by building them byte by byte and comparing the
 * results. Seps and Body turn a readable text into the stored body, and Album puts it between a
 * small cover with an optional thumbnail section and a 283-byte trailer, whose offsets it computes
 * from the real sizes. The tests write such bytes to a temporary folder, load them into a
 * document, then look at its fields or write it out again. Several tests damage one value of the
 * same golden text by searching for its wording, so a change to that text also touches their
 * search strings and expected numbers.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "pictinfo/tests/ExifFixture.h"
#include "picturelist/core/AlbumFile.h"
#include "picturelist/core/PictDocument.h"

namespace {
// Golden texts are written with "|" for 0x19, "^" for 0x17 and "~" for 0x05, one line a text line.
std::string Seps(std::string s) {
    // The replacement knows no escape, so a test text cannot hold a literal |, ^ or ~ as data.
    for (char& c : s) c = c == '|' ? '\x19' : c == '^' ? '\x17' : c == '~' ? '\x05' : c;
    return s;
}

// Gives the text its stored form, with separator bytes and CR LF line ends. A line is put out when
// its \n is met, so characters after the last \n are dropped: a text must end with \n to be
// complete.
std::string Body(const std::string& text) {
    std::string out, line;
    for (char c : Seps(text)) {
        if (c == '\n') {
            out += line + "\r\n";
            line.clear();
        } else {
            line += c;
        }
    }
    return out;
}

// The smallest thing that still has the shape of a JPEG: start marker, one APP0 segment and end
// marker. The segment length 4 counts its own two bytes plus "xy". The ten bytes also fix where
// the next part of an album starts.
const std::vector<uint8_t> kCover = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'x', 'y', 0xFF, 0xD9};

// Appends the value low byte first, whatever the byte order of the machine: 46 becomes 2E 00 00
// 00.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int s = 0; s < 32; s += 8) b.push_back(uint8_t(v >> s));
}

// Lays out cover, section, body and trailer in this order. The trailer is 256 zeros, a byte 10,
// ten characters of tag and version, and four 32-bit numbers: 256 + 1 + 10 + 16 = 283 bytes. C and
// B are taken before anything is appended, so the body starts at C + B; with the golden section
// that is 10 + 36 = 46.
std::vector<uint8_t> Album(const std::string& body, const std::vector<uint8_t>& section, const char* version = "0400") {
    std::vector<uint8_t> f = kCover;
    uint32_t C = uint32_t(f.size()), B = uint32_t(section.size());
    f.insert(f.end(), section.begin(), section.end());
    f.insert(f.end(), body.begin(), body.end());
    f.resize(f.size() + 256, 0);
    f.push_back(10);
    std::string sig = std::string("@@TVRL") + version;
    f.insert(f.end(), sig.begin(), sig.end());
    Put32(f, C + B);
    Put32(f, uint32_t(body.size()));
    // Without a section the offset is 0 too, not the place where a section would have begun.
    Put32(f, B ? C : 0);
    Put32(f, B);
    return f;
}

const char* kEmpty15 = "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n";

// A complete list of version 0400: two folders, two groups and three pictures, no folded ones. The
// counts have to agree with each other: the group items 2 and 1 add up to the 3 pictures, and the
// folder counts 2 and 1 match the folder numbers 0, 0 and 1 in the picture lines. The 4 after
// "a.jpg:" is the size of the one thumbnail in GoldenSection.
std::string Golden0400() {
    return std::string(
               "/home/u/Pictures/Trip\n"
               "Trip/\n"
               "2\n"
               "0400^5^1^1^1^2F5000^0^0^0^3^0^note^0^0^0^0^0^1^4^2\n"
               "list text\n"
               "OldGrpStr\n"
               "\n"
               "\n"
               "Trip title\n"
               "A trip\n"
               "/^root^3^12AB34CD\n"
               "^^0^0\n"
               "EOF_HEADER\n") +
        kEmpty15 +
        "/home/u/Pictures/Trip/|2\n"
        "/home/u/Pictures/Trip/day2/|1\n"
        "Sort Info\n"
        "2\n"
        "2^0^0^/home/u/Pictures/Trip/^5\n"
        "1^0^0^/home/u/Pictures/Trip/day2/^5\n"
        "Pict Info\n"
        "3^0\n"
        "a.jpg:4|0|1|3|0|3008|2000|1F4000|34DB6186|34DB6186|2|sea|1|-12345|0|0|8|0|BC0|7D0|FFFFFFFB|14|BB8|7C6|3|0|6|"
        "tone||NIKON CORPORATION|NIKON D70||http://x^line1~line2|FFFFFFFF00000001||\n"
        "clip.mov:0|0|2|69|0|0|0|100000|0|34DB6186|2||1|0|0|0|0|0|0|0|0|0|0|0|0|0|1|||||||0||\n"
        "b:c.jpg:0|1|3|2|0|640|480|1000|34DB6186|34DB6186|130||1|0|0|0|0|0|0|0|0|0|0|0|0|0|1|||||||1||\n"
        "\n"
        "0\n"
        "EOD\n";
}

std::vector<uint8_t> GoldenSection() {
    std::vector<uint8_t> s;
    // Six header numbers come first: 3 pictures, 1 block and 4 thumbnail bytes for the main list,
    // then three zeros for the folded one. The last two numbers open the block itself: picture Id
    // 1 and 4 bytes of data.
    for (uint32_t v : {3u, 1u, 4u, 0u, 0u, 0u, 1u, 4u}) Put32(s, v);
    for (uint8_t b : {0xFF, 0xD8, 0xFF, 0xD9}) s.push_back(b);
    return s;
}

// Returns the raw bytes as a string so that a test can search them; zero bytes are kept because
// the length comes from the iterators.
std::string Read(const std::string& path) {
    auto b = ReadBytes(path);
    return std::string(b.begin(), b.end());
}
}  // namespace

TEST(AlbumFile, Reads0400Golden) {
    TTempDir d;
    WriteBytes(d / "Trip.jpe", Album(Body(Golden0400()), GoldenSection()));
    TPicLS doc;
    std::string err;
    ASSERT_TRUE(ReadListFile(doc, d / "Trip.jpe", &err)) << err;
    EXPECT_EQ(doc.Table.ListName, "Trip");
    const TMasterKey& h = doc.Header;
    EXPECT_EQ(h.BaseFolder, "/home/u/Pictures/Trip");
    EXPECT_EQ(h.CacheName, "Trip/");
    EXPECT_EQ(h.SortKey, 5);
    EXPECT_EQ(h.SortGrouped, 1);
    // The size is stored as hex digits without a prefix, 2F5000 in the header line.
    EXPECT_EQ(h.TotalSize, 0x2F5000);
    EXPECT_EQ(h.Value9, 3);
    EXPECT_EQ(h.HeaderText, "note");
    EXPECT_EQ(h.ViewPos, 4);
    EXPECT_EQ(h.CoverId, 2);
    EXPECT_EQ(h.Title, "Trip title");
    EXPECT_EQ(h.Drive1.Root, "/");
    EXPECT_EQ(h.Drive1.DriveType, 3);
    EXPECT_EQ(h.Drive1.Serial, 0x12AB34CDu);
    ASSERT_EQ(doc.Table.Dirs.size(), 2u);
    EXPECT_EQ(doc.Table.Dirs[1].Path, "/home/u/Pictures/Trip/day2/");
    ASSERT_EQ(doc.Groups.size(), 2u);
    EXPECT_EQ(doc.Groups[1].First, 2);
    // The file stores just the number of items of a group, so the ranges are running sums: 2 items
    // give 0 to 1, the next single item gives 2 to 2. Last is inclusive.
    EXPECT_EQ(doc.Groups[1].Last, 2);
    EXPECT_EQ(doc.Groups[1].GroupKind, 5);
    ASSERT_EQ(doc.Table.Picts.size(), 3u);
    const TPictInfo& a = *doc.Table.Picts[0];
    EXPECT_EQ(a.FileName, "a.jpg");
    // The bytes come from the section block with Id 1, which is the third value in the line of
    // a.jpg.
    EXPECT_EQ(a.Thumb, (std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xD9}));
    EXPECT_EQ(a.RotAngle, -12345);
    // The edges are 32-bit hex values in which a negative number is written as two's complement:
    // FFFFFFFB is -5, 14 is 20, BB8 is 3000 and 7C6 is 1990.
    EXPECT_EQ(a.CropRect, (TRect32{-5, 20, 3000, 1990}));
    EXPECT_EQ(a.EditWidth, 3008);
    EXPECT_EQ(a.Exif.Orientation, 6);
    // All 64 bits have to survive although the top bit is set. Parsing the digits as a signed
    // number would overflow, since the value is above 2^63 - 1.
    EXPECT_EQ(a.Fingerprint, int64_t(0xFFFFFFFF00000001ull));
    EXPECT_EQ(a.Comment, "http://x\x17line1\x05line2");
    EXPECT_EQ(a.ToneText, "tone");
    EXPECT_EQ(a.AccessCount, 3);
    EXPECT_EQ(doc.Table.Picts[1]->Exif.Kind, 69);
    EXPECT_EQ(doc.Table.Picts[2]->FileName, "b:c.jpg");
    // 130 does not fit a signed byte, so this also guards the range of the field.
    EXPECT_EQ(doc.Table.Picts[2]->Rating, 130);
    EXPECT_EQ(doc.Table.Picts[2]->DirIndex, 1);
}

TEST(AlbumFile, Writes0400ByteStable) {
    TTempDir d;
    auto golden = Album(Body(Golden0400()), GoldenSection());
    WriteBytes(d / "Trip.jpe", golden);
    TPicLS doc;
    ASSERT_TRUE(ReadListFile(doc, d / "Trip.jpe"));
    std::string err;
    // The callback supplies the cover. Returning the ten bytes the golden file was built with
    // makes the offsets in the trailer come out the same, so the whole file can be compared byte
    // for byte.
    ASSERT_TRUE(WriteListFile(
        doc, d / "Copy.jpe", [](TPicLS&) { return kCover; }, &err))
        << err;
    EXPECT_EQ(ReadBytes(d / "Copy.jpe"), golden);

    // with the stored cover: a second write of what was read is identical to the first
    ASSERT_TRUE(WriteListFile(doc, d / "One.jpe", nullptr, &err));
    // The cover now comes from the program and not from the test, so the result cannot be compared
    // with the golden bytes. Reading it back and writing it once more shows instead that nothing
    // is lost or reordered on the way.
    TPicLS again;
    ASSERT_TRUE(ReadListFile(again, d / "One.jpe"));
    ASSERT_TRUE(WriteListFile(again, d / "Two.jpe", nullptr, &err));
    EXPECT_EQ(ReadBytes(d / "One.jpe"), ReadBytes(d / "Two.jpe"));
    auto one = ReadBytes(d / "One.jpe");
    EXPECT_EQ(one[0], 0xFF);
    EXPECT_EQ(one[1], 0xD8);
}

TEST(AlbumFile, TrailerAndSectionLayout) {
    TTempDir d;
    TPicLS doc;
    doc.Table.Dirs.push_back({"/p/", 2});
    for (int i = 1; i <= 2; ++i) {
        auto p = NewPictInfo();
        p->FileName = "x" + std::to_string(i) + ".jpg";
        p->Id = i;
        p->ThumbSize = 99;  // stale size without a thumbnail is written as 0
        if (i == 1) p->Thumb = {1, 2, 3};
        doc.Table.Picts.push_back(std::move(p));
    }
    ASSERT_TRUE(WriteListFile(doc, d / "L.jpe", nullptr, nullptr));
    auto f = ReadBytes(d / "L.jpe");
    // Has to hold before the trailer is addressed from the end; with a shorter file the pointer
    // below would lie in front of the buffer.
    ASSERT_GT(f.size(), 283u);
    const uint8_t* t = f.data() + f.size() - 283;
    for (int i = 0; i < 256; ++i) ASSERT_EQ(t[i], 0);
    EXPECT_EQ(t[256], 10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t + 257), 10), "@@TVRL0400");
    // Reads a little-endian number at an offset within the trailer. The numbers start at 267,
    // after 256 zeros, the byte 10 and ten characters of tag, in the order text offset, text
    // length, section offset, section length.
    auto le = [&](int o) {
        return uint32_t(t[o]) | uint32_t(t[o + 1]) << 8 | uint32_t(t[o + 2]) << 16 | uint32_t(t[o + 3]) << 24;
    };
    uint32_t textOff = le(267), textLen = le(271), secOff = le(275), secLen = le(279);
    EXPECT_EQ(secOff, MasterCoverJpeg().size());
    // The parts follow one another without a gap: cover, section, text, trailer.
    EXPECT_EQ(textOff, secOff + secLen);
    EXPECT_EQ(textOff + textLen, f.size() - 283);
    // section: A = (2, 1, 3), B = (0, 0, 0), one block
    const uint8_t* s = f.data() + secOff;
    uint32_t want[] = {2, 1, 3, 0, 0, 0, 1, 3};
    // Compares just the low byte of each number, which is enough to tell these small values apart.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(s[4 * i], want[i]) << i;
    // 24 bytes of section header, 8 bytes for Id and length of the block, 3 bytes of thumbnail.
    // The picture without a thumbnail gets no block.
    EXPECT_EQ(secLen, 24u + 8u + 3u);
    std::string body(f.begin() + textOff, f.begin() + textOff + textLen);
    EXPECT_NE(body.find("x2.jpg:0\x19"), std::string::npos);
    EXPECT_EQ(body.substr(body.size() - 10), "\r\n0\r\nEOD\r\n");

    // With this flag set no section is written: offset and length are both 0, and the pictures
    // come back without thumbnails even though the document still holds one.
    doc.Header.CacheThumbs = 1;
    ASSERT_TRUE(WriteListFile(doc, d / "C.jpe", nullptr, nullptr));
    auto c = ReadBytes(d / "C.jpe");
    const uint8_t* ct = c.data() + c.size() - 283;
    EXPECT_EQ(std::memcmp(ct + 275, "\0\0\0\0\0\0\0\0", 8), 0);
    TPicLS back;
    ASSERT_TRUE(ReadListFile(back, d / "C.jpe"));
    EXPECT_TRUE(back.Table.Picts[0]->Thumb.empty());
}

TEST(AlbumFile, ReadsOlderVersions) {
    TTempDir d;
    std::string head = std::string("/old\nOld/\n1\n");
    // The part shared by the three versions below. Its picture line carries "tone" in the same
    // place in each of them, so a difference in ToneText can come from the version alone.
    std::string mid = std::string("list text\nOldGrpStr\n\n\n\n\n\n\nEOF_HEADER\n") + kEmpty15 +
        "/old/|1\nSort Info\n0\nPict Info\n1^0\n"
        "p.jpg:0|0|1|2|0|10|10|10|0|0|2||1|0|0|0|0|0|0|0|0|0|0|0|0|0|1|tone|||||||\n\n";
    // 0300: 17 header fields, a comment line after the lists
    std::string b300 = head + "0300^6^0^1^0^A^0^0^0^0^0^^0^0^0^0^0\n" + mid + "the comment\nEOD\n";
    WriteBytes(d / "V3.jpe", Album(Body(b300), {}, "0300"));
    TPicLS v3;
    ASSERT_TRUE(ReadListFile(v3, d / "V3.jpe"));
    EXPECT_EQ(v3.Header.Comment, "the comment");
    EXPECT_EQ(v3.Header.SortKey, 6);
    // The field for ViewPos is the nineteenth of the header line, beyond the 17 that version 0300
    // has, so it keeps 0.
    EXPECT_EQ(v3.Header.ViewPos, 0);
    EXPECT_EQ(v3.Header.ListText, "list text");
    ASSERT_EQ(v3.Table.Picts.size(), 1u);
    EXPECT_TRUE(v3.Table.Picts[0]->ToneText.empty());

    // 0200: 12 header fields, a counted comment block, the list text emptied
    std::string b200 = head + "0200^7^0^1^0^A^0^0^0^0^0^\n" + mid + "2^a^b\nfirst\nsecond\nEOD\n";
    WriteBytes(d / "V2.jpe", Album(Body(b200), {}, "0200"));
    TPicLS v2;
    ASSERT_TRUE(ReadListFile(v2, d / "V2.jpe"));
    // The leading 2 of "2^a^b" says how many lines belong to the comment; they are joined with
    // 0x05.
    EXPECT_EQ(v2.Header.Comment, "first\x05second");
    EXPECT_TRUE(v2.Header.ListText.empty());
    EXPECT_EQ(v2.Header.SortKey, 7);
    EXPECT_TRUE(v2.Table.Picts[0]->ToneText.empty());

    // header of fewer than 12 fields only resets the key
    std::string shortHead = head + "0400^9^1\n" + mid + "0\nEOD\n";
    WriteBytes(d / "S.jpe", Album(Body(shortHead), {}));
    TPicLS s;
    ASSERT_TRUE(ReadListFile(s, d / "S.jpe"));
    // The 9 in the line is not taken over, yet the file still loads and its pictures are read as
    // version 0400.
    EXPECT_EQ(s.Header.SortKey, 0);
    EXPECT_EQ(s.Table.Picts[0]->ToneText, "tone");
}

TEST(AlbumFile, RefusesNewerAndShortLists) {
    TTempDir d;
    WriteBytes(d / "N.jpe", Album(Body(Golden0400()), {}, "0500"));
    std::vector<std::string> lines;
    TAlbumTrailer t;
    // 1 means a readable trailer of a version that is too new, -1 further down means there is no
    // usable trailer at all. ReadListFile refuses such a newer file and leaves the document
    // without pictures.
    EXPECT_EQ(ReadListTrailer(d / "N.jpe", lines, t), 1);
    TPicLS doc;
    EXPECT_FALSE(ReadListFile(doc, d / "N.jpe"));
    EXPECT_TRUE(doc.Table.Picts.empty());

    std::string shortBody;
    // The trailer is intact here, so it is the 28 lines of text that are too few.
    for (int i = 0; i < 28; ++i) shortBody += "x\n";
    WriteBytes(d / "S.jpe", Album(Body(shortBody), {}));
    EXPECT_FALSE(ReadListFile(doc, d / "S.jpe"));
    // Ten bytes cannot hold a trailer of 283.
    WriteBytes(d / "J.jpe", kCover);
    EXPECT_EQ(ReadListTrailer(d / "J.jpe", lines, t), -1);
}

TEST(AlbumFile, PictureLineEdges) {
    auto p = NewPictInfo();
    ParsePictInfoText(*p, "abc.jpg");
    EXPECT_EQ(p->FileName, "abc.jpg");
    EXPECT_EQ(p->Id, 0);
    EXPECT_EQ(p->Exif.Kind, 0);
    // Values too large for a byte stop at 255 and do not wrap: cut to eight bits, 300 would turn
    // into 44 and 999 into 231.
    ParsePictInfoText(*p, Seps("x.jpg:0|0|5|300|0|0|0|0|0|0|999"));
    EXPECT_EQ(p->Id, 5);
    EXPECT_EQ(p->Exif.Kind, 255);
    EXPECT_EQ(p->Rating, 255);
    // lower-case hex and a missing tail read as well
    ParsePictInfoText(*p, Seps("y.jpg:1a|0|6|3|0|0|0|ff"));
    EXPECT_EQ(p->ThumbSize, 0x1Au);
    EXPECT_EQ(p->FileSize, 255);
    EXPECT_TRUE(p->RawText.empty());
}

TEST(AlbumFile, ThumbnailMismatchStopsReading) {
    TTempDir d;
    TPicLS doc;
    doc.Table.Dirs.push_back({"/p/", 3});
    for (int i = 1; i <= 3; ++i) {
        auto p = NewPictInfo();
        p->FileName = "x" + std::to_string(i) + ".jpg";
        p->Id = i;
        // Two bytes a picture make each block 8 + 2 = 10 bytes long, which the offset below relies
        // on.
        p->Thumb = {uint8_t(i), uint8_t(i)};
        doc.Table.Picts.push_back(std::move(p));
    }
    auto f = NewPictInfo();
    f->FileName = "f.jpg";
    f->Id = 9;
    f->Thumb = {7};
    doc.Folded.push_back(std::move(f));
    ASSERT_TRUE(WriteListFile(doc, d / "T.jpe", nullptr, nullptr));
    auto bytes = ReadBytes(d / "T.jpe");
    // the Id of the second block of A: cover, 24 header bytes, first block of 10 bytes
    size_t at = MasterCoverJpeg().size() + 24 + 10;
    ASSERT_EQ(bytes[at], 2);
    // No picture of the main list has Id 7, so the second block no longer fits its picture.
    bytes[at] = 7;
    WriteBytes(d / "T.jpe", bytes);
    TPicLS back;
    // The file as a whole still loads. What was read before the mismatch stays; the third block
    // and that of the folded picture are given up too, although their own bytes are intact.
    ASSERT_TRUE(ReadListFile(back, d / "T.jpe"));
    EXPECT_EQ(back.Table.Picts[0]->Thumb, (std::vector<uint8_t>{1, 1}));
    EXPECT_TRUE(back.Table.Picts[1]->Thumb.empty());
    EXPECT_TRUE(back.Table.Picts[2]->Thumb.empty());
    EXPECT_TRUE(back.Folded[0]->Thumb.empty());
}

TEST(AlbumFile, CodePage932BodyIsConverted) {
    TTempDir d;
    // "旅行" in code page 932 as the title
    std::string g = Golden0400();
    // 0x97 cannot start a character in UTF-8, so the body is not valid UTF-8. None of the four
    // bytes is one that Seps replaces.
    std::string sjis = "\x97\xB7\x8D\x73";
    size_t at = g.find("Trip title");
    g.replace(at, 10, sjis);
    WriteBytes(d / "W.jpe", Album(Body(g), GoldenSection()));
    TPicLS doc;
    ASSERT_TRUE(ReadListFile(doc, d / "W.jpe"));
    EXPECT_EQ(doc.Header.Title, "旅行");
    // written back as UTF-8
    ASSERT_TRUE(WriteListFile(doc, d / "U.jpe", nullptr, nullptr));
    EXPECT_NE(Read(d / "U.jpe").find("旅行"), std::string::npos);
}

// Damaged and crafted files: a clear refusal or an empty thumbnail, never a crash or a huge allocation.
TEST(AlbumFile, CraftedFilesAreBounded) {
    TTempDir d;
    std::string g = Golden0400();
    struct Case {
        const char* Name;
        std::string Body;
        bool Loads;
        bool HeaderReads;  // the header and counts alone, as the master list reads them
    };
    // Replaces the first occurrence of a piece of text, in the golden text unless another is
    // given; that lets calls be nested to change two places. If the piece is not found,
    // std::string::replace throws, so a case cannot silently test an undamaged file.
    auto replaced = [&](const std::string& from, const std::string& to, std::string s = "") {
        if (s.empty()) s = g;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // The patterns run to the ^ behind the folder, which keeps the first from matching the line of
    // day2. substr(1) drops the leading item count so that another can go in front.
    const std::string day1 = "2^0^0^/home/u/Pictures/Trip/^", day2 = "1^0^0^/home/u/Pictures/Trip/day2/^";
    // The header's first line 4997 times over: every line after it shifted.
    std::string repeatedFirstLine;
    const std::string first = g.substr(0, g.find('\n') + 1);
    for (int i = 0; i < 4997; ++i) repeatedFirstLine += first;
    // The rest is appended without its own first line, so that line occurs exactly 4997 times. The
    // third line, where the folder count belongs, is then a path.
    repeatedFirstLine += g.substr(first.size());
    Case cases[] = {
        {"huge directory count", replaced("Trip/\n2\n", "Trip/\n99999999\n"), false, false},
        {"negative directory count", replaced("Trip/\n2\n", "Trip/\n-3\n"), false, false},
        {"huge group count", replaced("Sort Info\n2\n", "Sort Info\n2000000000\n"), false, false},
        {"group items near 2^31",
         replaced(day2, "2147483647" + day2.substr(1), replaced(day1, "2147483647" + day1.substr(1))), false, true},
        {"most negative group items", replaced(day1, "-2147483648" + day1.substr(1)), false, true},
        {"group items past the lines", replaced(day2, "90" + day2.substr(1)), false, true},
        {"huge picture count", replaced("Pict Info\n3^0\n", "Pict Info\n300000000^0\n"), false, false},
        {"negative picture count", replaced("Pict Info\n3^0\n", "Pict Info\n-2147483648^0\n"), false, false},
        {"huge folded count", replaced("Pict Info\n3^0\n", "Pict Info\n3^400000000\n"), false, false},
        {"huge extra count", replaced("\n0\nEOD\n", "\n2000000000\nEOD\n"), true, true},
        {"huge thumbnail size", replaced("a.jpg:4|", "a.jpg:7FFFFFFF|"), true, true},
        // counts that are no numbers are damage, never counts of 0 (which read as an empty list)
        {"directory count of words", replaced("Trip/\n2\n", "Trip/\nx\n"), false, false},
        {"group count of words", replaced("Sort Info\n2\n", "Sort Info\nx\n"), false, false},
        {"picture count of words", replaced("Pict Info\n3^0\n", "Pict Info\nabc^0\n"), false, false},
        {"folded count of words", replaced("Pict Info\n3^0\n", "Pict Info\n3^z\n"), false, false},
        {"first line repeated", repeatedFirstLine, false, false},
        {"folder number past the folders", replaced("b:c.jpg:0|1|3|", "b:c.jpg:0|7|3|"), false, true},
    };
    for (const auto& c : cases) {
        WriteBytes(d / "X.jpe", Album(Body(c.Body), GoldenSection()));
        TPicLS doc;
        std::string error;
        EXPECT_EQ(ReadListFile(doc, d / "X.jpe", &error), c.Loads) << c.Name;
        if (!c.Loads) {
            // rfind with position 0 can match at the start alone, so this asks whether the message
            // begins with the words.
            EXPECT_EQ(error.rfind("Damaged list file", 0), 0u) << c.Name << ": " << error;
            EXPECT_NE(error.find(d / "X.jpe"), std::string::npos) << c.Name << ": " << error;
        }
        // The section holds 4 bytes of thumbnail data, so no claimed size may yield more than
        // that.
        for (auto& p : doc.Table.Picts) EXPECT_LE(p->Thumb.size(), 4u) << c.Name;
        // Allows an empty group, whose Last is one less than its First, but no range that runs
        // further backwards.
        for (const auto& grp : doc.Groups) EXPECT_LE(grp.First, grp.Last + 1) << c.Name;
        TMasterKey header;
        // Start values that no correct count can have, so the checks for 3 and 0 show that both
        // were really set.
        int n = -1, m = -1;
        EXPECT_EQ(ReadListHeader(d / "X.jpe", header, n, m), c.HeaderReads) << c.Name;
        if (c.HeaderReads) {
            EXPECT_EQ(n, 3) << c.Name;
            EXPECT_EQ(m, 0) << c.Name;
        }
    }
    // trailer pointing outside the file
    auto f = Album(Body(g), GoldenSection());
    // Two kinds of bad text length. The text starts at 46, and 46 + FFFFFFF0 wraps to 30 in 32
    // bits, which would look like an end inside the file. The second value passes the end without
    // any wrapping.
    for (uint32_t v : {0xFFFFFFF0u, uint32_t(f.size())}) {
        auto bad = f;
        size_t t = bad.size() - 283;
        for (int i = 0; i < 4; ++i) bad[t + 271 + i] = uint8_t(v >> (8 * i));
        WriteBytes(d / "Y.jpe", bad);
        TPicLS doc;
        EXPECT_FALSE(ReadListFile(doc, d / "Y.jpe"));
    }
    // every truncation of the file
    for (size_t n = 0; n < f.size(); n += 37) {
        WriteBytes(d / "Z.jpe", std::vector<uint8_t>(f.begin(), f.begin() + n));
        TPicLS doc;
        ReadListFile(doc, d / "Z.jpe");
    }
}

// A folder's picture count that the file cannot hold is counted from its pictures, so the
// counts added to it later stay true.
TEST(AlbumFile, DamagedFolderCountIsCountedFromItsPictures) {
    TTempDir d;
    for (const char* count : {"2147483647", "-2147483648", "-1", "99999"}) {
        SCOPED_TRACE(count);
        std::string g = Golden0400();
        const std::string line = "/home/u/Pictures/Trip/|2\n";
        g.replace(g.find(line), line.size(), std::string("/home/u/Pictures/Trip/|") + count + "\n");
        WriteBytes(d / "C.jpe", Album(Body(g), GoldenSection()));
        TPicLS doc;
        std::string error;
        ASSERT_TRUE(ReadListFile(doc, d / "C.jpe", &error)) << error;
        // Counts independently of the loader. In the golden text a.jpg and clip.mov belong to
        // folder 0, so this gives 2, while the count of the second folder is plausible and stays
        // 1.
        int32_t own = 0;
        for (const TPictList* l : {&doc.Table.Picts, &doc.Folded})
            for (const auto& p : *l) own += p->DirIndex == 0;
        ASSERT_GT(own, 0);
        EXPECT_EQ(doc.Table.Dirs[0].Count, own);
        EXPECT_EQ(doc.Table.Dirs[1].Count, 1);

        // A scan of the folder that finds one picture more adds it to the count.
        TPIOTBL scanned;
        scanned.Dirs.push_back(TDirMap{"/home/u/Pictures/Trip/", 1});
        auto fresh = NewPictInfo();
        fresh->FileName = "new.jpg";
        scanned.Picts.push_back(std::move(fresh));
        // Above the ids 1 to 3 that the golden pictures use.
        int32_t id = 100;
        MergeScannedFolder(doc, scanned, id);
        // 2 + 1 = 3. Had the damaged 2147483647 been kept, the same addition would overflow.
        EXPECT_EQ(doc.Table.Dirs[0].Count, own + 1);
    }
}
