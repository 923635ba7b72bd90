/*
 * Exercises the picture records and the file fingerprint against fixed expected values. The record
 * tests take a fresh record from NewPictInfo, change some fields and check what clearing, cloning
 * or formatting makes of them. The fingerprint tests write small files into a temporary folder and
 * compare the values computed for them, so they depend on equality or difference rather than on
 * stored sums. The extension lookup is state shared by the whole process, and the test that
 * switches it must leave both switches on.
 */
#include <gtest/gtest.h>

#include "pictinfo/tests/ExifFixture.h"
#include "pictinfo/core/PictInfo.h"

// The first switch governs movie extensions such as .mov and the second raw ones such as .nef; a
// type switched off reads as 255, the same as an unknown extension. Case is ignored, and a dot in
// a folder name does not count, so "dir.x/a" has no extension.
TEST(PictInfo, KindsByExtension) {
    BuildPictTypeLookup(true, true);
    struct Case {
        const char* Name;
        int Kind;
    } cases[] = {{"a.JPG", 1},  {"a.jpe", 1},   {"a.jfif", 16}, {"a.tiff", 15}, {"a.html", 23},  {"a.HTM", 23},
                 {"a.NEF", 22}, {"a.vg2", 255}, {"a.mov", 69},  {"noext", 255}, {"dir.x/a", 255}};
    for (const auto& c : cases) EXPECT_EQ(GetPictKindByName(c.Name), c.Kind) << c.Name;
    EXPECT_TRUE(IsMovieFile("clip.VG2"));
    EXPECT_EQ(MovieFamily("clip.vg2"), 1);
    EXPECT_EQ(MovieFamily("a.rm"), 2);
    EXPECT_EQ(MovieFamily("a.3g2"), 3);
    EXPECT_EQ(MovieFamily("a.jpg"), 0);

    BuildPictTypeLookup(false, true);
    EXPECT_EQ(GetPictKindByName("a.mov"), 255);
    EXPECT_EQ(GetPictKindByName("a.nef"), 22);
    BuildPictTypeLookup(true, false);
    EXPECT_EQ(GetPictKindByName("a.nef"), 255);
    BuildPictTypeLookup(true, true);
}

TEST(PictInfo, KindNames) {
    EXPECT_EQ(PictKindName(3), "JPEG(EXIF)");
    EXPECT_EQ(PictKindName(2), "");
    EXPECT_EQ(PictKindName(253), "Folder");
    EXPECT_EQ(PictKindName(200), "");
    EXPECT_EQ(PictKindName(69), "QT");
}

TEST(PictInfo, ClearKeepsCropAndSizeFields) {
    auto p = NewPictInfo();
    EXPECT_EQ(p->Rating, 2);
    EXPECT_EQ(p->Rotation, 1);
    EXPECT_EQ(p->Exif.Orientation, 1);
    p->FileName = "x.jpg";
    p->CropRect = {1, 2, 3, 4};
    p->EditFlags = 8;
    p->Exif.PixelWidth = 640;
    p->Thumb = {1, 2, 3};
    p->ThumbSize = 3;
    p->Id = 7;
    p->Rating = 9;
    p->Keyword = "k";
    p->Exif.Detail = std::make_unique<ExifData>();
    // Clearing puts Rating back to the default 2, not to 0, and drops the thumbnail together with
    // its size, while the name, crop, edit flags and pixel width survive.
    ClearPictInfo(*p);
    EXPECT_EQ(p->FileName, "x.jpg");
    EXPECT_EQ(p->CropRect, (TRect32{1, 2, 3, 4}));
    EXPECT_EQ(p->EditFlags, 8);
    EXPECT_EQ(p->Exif.PixelWidth, 640);
    EXPECT_TRUE(p->Thumb.empty());
    EXPECT_EQ(p->ThumbSize, 0u);
    EXPECT_EQ(p->Id, 0);
    EXPECT_EQ(p->Rating, 2);
    EXPECT_TRUE(p->Keyword.empty());
    EXPECT_FALSE(p->Exif.Detail);
}

TEST(PictInfo, CloneIsDeep) {
    auto p = NewPictInfo();
    p->Exif.Detail = std::make_unique<ExifData>();
    p->Exif.Detail->Iso = 100;
    p->Thumb = {9};
    auto c = ClonePictInfo(*p);
    ASSERT_TRUE(c->Exif.Detail);
    EXPECT_NE(c->Exif.Detail.get(), p->Exif.Detail.get());
    EXPECT_EQ(c->Exif.Detail->Iso, 100);
    EXPECT_EQ(c->Thumb, p->Thumb);
}

TEST(PictInfo, SizeAndDateText) {
    auto p = NewPictInfo();
    p->FileSize = 2048;
    // A packed DOS date and time: 0x34DB is year 26 after 1980, month 6, day 27, and 0x6186 is
    // 12:12:12. The size is rounded up to whole KB, so 2049 bytes below give 3 KB.
    p->ShotDate = 0x34DB6186;
    EXPECT_EQ(FormatPictSizeAndDate(*p), "2 KB 06/06/27 12:12");
    p->FileSize = 2049;
    p->ShotDate = 0;
    EXPECT_EQ(FormatPictSizeAndDate(*p), "3 KB");
}

TEST(Fingerprint, ZeroFileGivesOneAndContentMatters) {
    TTempDir d;
    WriteBytes(d / "z.png", std::vector<uint8_t>(10000, 0));
    auto p = NewPictInfo();
    p->Exif.Kind = 6;
    ComputeFingerprint(d / "z.png", 0, *p, false);
    EXPECT_EQ(p->Fingerprint, 1);

    std::vector<uint8_t> a(10000);
    for (size_t i = 0; i < a.size(); ++i) a[i] = uint8_t(i * 31 + 7);
    WriteBytes(d / "a.png", a);
    auto q = NewPictInfo();
    q->Exif.Kind = 6;
    ComputeFingerprint(d / "a.png", 0, *q, false);
    auto q2 = NewPictInfo();
    q2->Exif.Kind = 6;
    ComputeFingerprint(d / "a.png", 0, *q2, false);
    EXPECT_EQ(q->Fingerprint, q2->Fingerprint);
    a[5] ^= 0x40;
    WriteBytes(d / "b.png", a);
    auto r = NewPictInfo();
    r->Exif.Kind = 6;
    ComputeFingerprint(d / "b.png", 0, *r, false);
    EXPECT_NE(r->Fingerprint, q->Fingerprint);
    // a byte in the middle third is sampled too
    a[5] ^= 0x40;
    // The flip of byte 5 has just been undone, so this file differs from a.png in one bit only, at
    // 8972 / 3 + 10 = 3000.
    a[(10000 - 1028) / 3 + 10] ^= 0x01;
    WriteBytes(d / "c.png", a);
    auto s = NewPictInfo();
    s->Exif.Kind = 6;
    ComputeFingerprint(d / "c.png", 0, *s, false);
    EXPECT_NE(s->Fingerprint, q->Fingerprint);
}

TEST(Fingerprint, StartsAfterExifSegmentBeyond32K) {
    TTempDir d;
    ExifFixture f = ExifFixture::Camera(false);
    // The padding pushes the end of the EXIF segment past 32767, the largest signed 16-bit value,
    // so an offset cut to 16 bits would fail here.
    f.ThumbPad = 40000;
    auto j = f.Jpeg();
    j.resize(j.size() + 5000, 0x33);
    WriteBytes(d / "a.jpg", j);
    auto p = NewPictInfo();
    p->Exif.Kind = pkJpegUnread;
    ComputeFingerprint(d / "a.jpg", 0, *p, true);
    ASSERT_GT(p->Exif.ExifEnd, 32767);
    // changing a byte inside the EXIF segment leaves the fingerprint as it was
    j[f.TiffStart() + f.ThumbTiffOffset() - 100] ^= 0xFF;
    WriteBytes(d / "b.jpg", j);
    auto q = NewPictInfo();
    q->Exif.Kind = pkJpegUnread;
    ComputeFingerprint(d / "b.jpg", 0, *q, true);
    EXPECT_EQ(q->Fingerprint, p->Fingerprint);
}
