/*
 * Checks how stored thumbnails become bitmaps, how placeholder pictures are cut from their strips,
 * and how an album cover is composed with its picture count. Pictures are built in memory, and
 * only the EXIF test writes a file. The cover tests rely on exact colours: Scan counts gold, black
 * and red pixels inside and outside the box that CountBox works out from the cover size. Plain
 * cream or grey backgrounds keep those colours from turning up by chance.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "base/core/Numbers.h"
#include "base/tests/TestFolder.h"
#include "imaging/core/JpegImage.h"
#include "imaging/core/PictureSave.h"
#include "picturelist/core/AlbumCover.h"
#include "picturelist/core/AlbumFile.h"
#include "picturelist/core/Placeholders.h"
#include "picturelist/core/ThumbBitmap.h"

namespace {
// Red grows with x and green with y, so pictures of different sizes also differ in content.
std::vector<uint8_t> Jpeg(int w, int h) {
    TDibBitmap b(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixelColor(x, y, uint32_t(x * 255 / w) | uint32_t(y * 255 / h) << 8);
    std::vector<uint8_t> out;
    EncodeJpeg(b, 90, out);
    return out;
}
}  // namespace

TEST(ThumbBitmap, FitsAndNeverEnlarges) {
    auto p = NewPictInfo();
    // A record without a thumbnail gives null.
    EXPECT_FALSE(ThumbToBitmap(*p, 160, 160));
    p->Thumb = Jpeg(320, 240);
    auto b = ThumbToBitmap(*p, 160, 160);
    ASSERT_TRUE(b);
    // 320 x 240 is halved to fit 160 x 160 and keeps its shape, while 100 x 50 below already fits
    // and stays as it is.
    EXPECT_EQ(b->Width(), 160);
    EXPECT_EQ(b->Height(), 120);
    p->Thumb = Jpeg(100, 50);
    b = ThumbToBitmap(*p, 160, 160);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Width(), 100);
    EXPECT_EQ(b->Height(), 50);
    // The JPEG start marker followed by junk has to end in null, not in a half-filled bitmap.
    p->Thumb = {0xFF, 0xD8, 1, 2, 3};
    EXPECT_FALSE(ThumbToBitmap(*p, 160, 160));
    // a picture one pixel high keeps a BMP block
    TDibBitmap line(40, 1, 24);
    p->Thumb = BitmapToBmpBlock(&line);
    p->Exif.PixelHeight = 1;
    b = ThumbToBitmap(*p, 160, 160);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Height(), 1);
}

TEST(ThumbBitmap, OrientByInfoTurnsByRotation) {
    auto p = NewPictInfo();
    p->InfoRead = 1;
    TDibBitmap b(30, 20, 24);
    // Null means no turn is needed and the caller goes on with its own bitmap.
    EXPECT_FALSE(OrientByInfo(&b, *p, "/none.jpg"));
    // The file named is not created here, so the turn has to come from the record. The check is
    // that the sides swap, 30 x 20 to 20 x 30.
    p->Rotation = 8;
    auto t = OrientByInfo(&b, *p, "/none.jpg");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 20);
    EXPECT_EQ(t->Height(), 30);
}

TEST(Placeholders, AlbumTemplatesAreCutFromThePicture) {
    auto src = MakeAlbumPicture();
    TRscBmp r;
    SetAlbumImage(r, *src);
    for (int i = 0; i < 3; ++i) {
        const TDibBitmap& t = *r.AlbumTemplates[i];
        ASSERT_EQ(t.Width(), src->Width());
        EXPECT_EQ(t.PixelColor(12, 0), 0xF2FEFFu);  // RGB(255, 254, 242)
        // The left edge is the same in every template and is copied without a shift.
        EXPECT_EQ(t.PixelColor(5, 10), src->PixelColor(5, 10));
        // Template i takes the 43 source rows from 43 * i and places them two rows lower. For i =
        // 2, source row 86 lands on row 2.
        for (int y = 0; y < 43; y += 7)
            for (int x = 15; x < t.Width(); x += 9)
                ASSERT_EQ(t.PixelColor(x, y + 2), src->PixelColor(x, 43 * i + y)) << i;
    }
}

TEST(AlbumCover, CoverOfTheCoverPicture) {
    TPicLS doc;
    // A list without pictures gets the master cover.
    EXPECT_EQ(MakeAlbumCover(doc), MasterCoverJpeg());
    doc.Table.Dirs.push_back({"/p/", 2});
    for (int i = 1; i <= 2; ++i) {
        auto p = NewPictInfo();
        p->FileName = "p.jpg";
        p->Id = i;
        // The thumbnails are 80 and 160 wide, so the two covers come out different.
        p->Thumb = Jpeg(80 * i, 60);
        doc.Table.Picts.push_back(std::move(p));
    }
    doc.Header.BaseFolder = "/p";
    doc.Header.CoverId = 9;  // no such picture: the first one is taken
    bool changed = false;
    auto jpeg = MakeAlbumCover(doc, false, &changed);
    EXPECT_TRUE(changed);
    // The unknown id is reset to 0 in the header itself, and changed reports that to the caller.
    EXPECT_EQ(doc.Header.CoverId, 0);
    int w = 0, h = 0;
    ReadJpegSize(jpeg.data(), jpeg.size(), w, h);
    EXPECT_EQ(w, Placeholders().AlbumTemplates[0]->Width());
    EXPECT_EQ(h, Placeholders().AlbumTemplates[0]->Height());
    doc.Header.CoverId = 2;
    // Picture 2 gives other bytes than the fallback to picture 1, and its valid id is kept.
    EXPECT_NE(MakeAlbumCover(doc), jpeg);
    EXPECT_EQ(doc.Header.CoverId, 2);
}

TEST(ThumbBitmap, ExifThumbnailOfAFile) {
    const TTestFolder temp;
    const std::string dir = temp.Path();
    // a JPEG whose EXIF thumbnail is a real 64 x 48 picture
    std::vector<uint8_t> thumb = Jpeg(64, 48);
    // A little-endian TIFF block of 56 bytes. The first directory, at 8, is empty and points to
    // the second at 14, whose three entries give the compression, the thumbnail's offset 56 and
    // its length. Adding or removing a byte moves all these offsets.
    std::vector<uint8_t> tiff = {'I', 'I', 42,   0,    8, 0, 0, 0, 0, 0,    14,   0, 0, 0, 3, 0, 0x03, 0x01, 3,
                                 0,   1,   0,    0,    0, 6, 0, 0, 0, 0x01, 0x02, 4, 0, 1, 0, 0, 0,    56,   0,
                                 0,   0,   0x02, 0x02, 4, 0, 1, 0, 0, 0,    0,    0, 0, 0, 0, 0, 0,    0};
    // The length value sits at bytes 48 to 51, low byte first, and is filled in once the
    // thumbnail's size is known.
    for (int i = 0; i < 4; ++i) tiff[48 + i] = uint8_t(thumb.size() >> (8 * i));
    tiff.insert(tiff.end(), thumb.begin(), thumb.end());
    // The segment length is stored high byte first and counts its own two bytes, the six of the
    // Exif mark and the TIFF block, hence the 8. The sum must fit in 16 bits.
    std::vector<uint8_t> f = {
        0xFF, 0xD8, 0xFF, 0xE1, uint8_t((tiff.size() + 8) >> 8), uint8_t(tiff.size() + 8), 'E', 'x', 'i', 'f', 0, 0};
    f.insert(f.end(), tiff.begin(), tiff.end());
    auto body = Jpeg(8, 8);
    // The body's own start marker is dropped, as f already begins with one. The main picture is 8
    // x 8, so a 64 x 48 result can only be the EXIF thumbnail.
    f.insert(f.end(), body.begin() + 2, body.end());
    FILE* out = std::fopen((dir + "a.jpg").c_str(), "wb");
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);
    auto b = LoadExifThumbBitmap(dir + "a.jpg");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Width(), 64);
    EXPECT_EQ(b->Height(), 48);
    EXPECT_FALSE(LoadExifThumbBitmap(dir + "none.jpg"));
}

namespace {
constexpr uint32_t kGold = 0x22D0E8;  // RGB(232, 208, 34)

// Mid grey stays far from gold, black and red after JPEG coding, so Scan does not take the picture
// for part of the count.
std::vector<uint8_t> GreyJpeg(int w, int h) {
    TDibBitmap b(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixelColor(x, y, 0x808080);
    std::vector<uint8_t> out;
    EncodeJpeg(b, 90, out);
    return out;
}

// The box the count goes in (with the shadow's extra pixel) on a w x h cover.
TRect CountBox(int w, int h) {
    // A 128 x 140 cover gives {13, 105, 116, 134}: 12.8 rounds to 13 and 115.2 to 115, plus one
    // for the shadow.
    return TRect{int32_t(Round(0.1 * w)), int32_t(Round(0.75 * h)), int32_t(Round(0.9 * w)) + 1,
                 int32_t(Round(0.95 * h)) + 1};
}

bool In(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

// LeftGold starts above any column and RightGold below, so the first gold pixel sets both. Without
// gold they keep these values.
struct TCount {
    int Gold = 0, Black = 0, Red = 0, Changed = 0, Outside = 0, LeftGold = 1 << 20, RightGold = -1;
};

// Colours must match exactly. Without a background, Changed stays 0 and Outside covers only gold
// and black. One stray pixel can add to Outside twice, so the tests only ask whether it is 0. The
// background must be at least as large as b.
TCount Scan(const TDibBitmap& b, const TDibBitmap* background, const TRect& box, int fromRow = 0) {
    TCount c;
    for (int y = fromRow; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            uint32_t p = b.PixelColor(x, y);
            bool inside = In(box, x, y);
            if (p == kGold && inside) {
                ++c.Gold;
                c.LeftGold = std::min(c.LeftGold, x);
                c.RightGold = std::max(c.RightGold, x);
            }
            if (p == kGold && !inside) ++c.Outside;
            if (p == 0 && inside) ++c.Black;
            if (p == 0 && !inside) ++c.Outside;
            if (p == 0x0000FF) ++c.Red;
            if (background && p != background->PixelColor(x, y)) {
                ++c.Changed;
                if (!inside) ++c.Outside;
            }
        }
    return c;
}

TDibBitmap Cream(int w, int h) {
    TDibBitmap b(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixelColor(x, y, 0xF2FEFF);
    return b;
}
}  // namespace

TEST(AlbumCover, CountOfPicturesLeavesOutListEntries) {
    TPicLS doc;
    EXPECT_EQ(CoverPictureCount(doc), 0);
    for (int i = 0; i < 3; ++i) doc.Table.Picts.push_back(NewPictInfo());
    doc.Table.Picts[1]->Exif.Kind = pkListEntry;
    for (int i = 0; i < 4; ++i) doc.Folded.push_back(NewPictInfo());
    // Two of the three listed records count, and the four folded ones are added.
    EXPECT_EQ(CoverPictureCount(doc), 6);
}

TEST(AlbumCover, CountStaysInsideItsBoxRightAligned) {
    const TDibBitmap back = Cream(128, 140);
    const TRect box = CountBox(128, 140);
    TDibBitmap one = Cream(128, 140), many = Cream(128, 140);
    DrawCoverCount(one, 7, kListFontName, false);
    DrawCoverCount(many, 123456, kListFontName, false);
    TCount a = Scan(one, &back, box), b = Scan(many, &back, box);
    EXPECT_GT(a.Gold, 10);
    EXPECT_GT(a.Black, 0);
    EXPECT_EQ(a.Outside, 0);
    EXPECT_EQ(b.Outside, 0);
    // Six digits against one must change clearly more pixels.
    EXPECT_GT(b.Changed, 3 * a.Changed);
    // both end at the right edge; the longer number reaches further left
    EXPECT_GE(a.RightGold, box.Right - 6);
    EXPECT_EQ(a.RightGold, b.RightGold);
    EXPECT_LT(b.LeftGold, a.LeftGold - 20);
    EXPECT_GT(a.LeftGold, (box.Left + box.Right) / 2);
    // the character height follows the box: a taller cover draws larger figures
    TDibBitmap tall = Cream(128, 280), tallBack = Cream(128, 280);
    DrawCoverCount(tall, 7, kListFontName, false);
    // The box is worked out again for the taller cover: 57 rows instead of 29.
    TCount t = Scan(tall, &tallBack, CountBox(128, 280));
    EXPECT_EQ(t.Outside, 0);
    EXPECT_GT(t.Gold, 2 * a.Gold);
    // head mode draws the number again in red
    TDibBitmap head = Cream(128, 140);
    DrawCoverCount(head, 7, kListFontName, true);
    TCount h = Scan(head, &back, box);
    EXPECT_GT(h.Red, 10);
    EXPECT_EQ(h.Outside, 0);
}

TEST(AlbumCover, CoverCarriesThePictureCount) {
    TPicLS doc;
    doc.Header.BaseFolder = "/p";
    for (int i = 1; i <= 3; ++i) {
        auto p = NewPictInfo();
        p->FileName = "p.jpg";
        p->Id = i;
        p->Thumb = GreyJpeg(120, 90);
        doc.Table.Picts.push_back(std::move(p));
    }
    auto cover = MakeAlbumCoverBitmap(doc);
    ASSERT_TRUE(cover);
    const TDibBitmap& t = *Placeholders().AlbumTemplates[0];
    ASSERT_EQ(cover->Width(), t.Width());
    ASSERT_EQ(cover->Height(), t.Height());
    // below the template's own band only the count's gold and its black shadow appear, inside the box
    TCount c = Scan(*cover, nullptr, CountBox(cover->Width(), cover->Height()), 46);
    EXPECT_GT(c.Gold, 3);
    EXPECT_GT(c.Black, 0);
    EXPECT_EQ(c.Outside, 0);
    // a list of one picture draws fewer figures than one of a hundred
    TPicLS big;
    big.Header.BaseFolder = "/p";
    big.Table.Picts.push_back(NewPictInfo());
    big.Table.Picts[0]->Thumb = GreyJpeg(120, 90);
    // One listed and 99 folded records make 100, three digits against the single 3 of the first
    // cover, so the gold starts further left.
    for (int i = 0; i < 99; ++i) big.Folded.push_back(NewPictInfo());
    auto bigCover = MakeAlbumCoverBitmap(big);
    ASSERT_TRUE(bigCover);
    TCount b = Scan(*bigCover, nullptr, CountBox(bigCover->Width(), bigCover->Height()), 46);
    EXPECT_LT(b.LeftGold, c.LeftGold);
    // head mode halves the cover
    auto head = MakeAlbumCoverBitmap(doc, true);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->Width(), t.Width() / 2);
    EXPECT_EQ(head->Height(), t.Height() / 2);
    // For an empty list the bitmap version returns null, where MakeAlbumCover gives the master
    // cover.
    EXPECT_FALSE(MakeAlbumCoverBitmap(*std::make_unique<TPicLS>()));
}

TEST(Placeholders, DeviceIconsAreCutFromTheStrip) {
    TRscBmp r;
    auto strip = MakeDeviceStrip();
    CutDeviceIcons(r, *strip);
    ASSERT_EQ(r.DeviceIcons.size(), 8u);  // seven drive types, at least eight slots
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(r.DeviceIcons[i]) << i;
        EXPECT_EQ(r.DeviceIcons[i]->Width(), 16);
        for (int y = 0; y < 16; y += 3)
            for (int x = 0; x < 16; x += 3)
                ASSERT_EQ(r.DeviceIcons[i]->PixelColor(x, y), strip->PixelColor(16 * i + x, y));
    }
    EXPECT_FALSE(r.DeviceIcons[7]);
    // a strip 100 x 10 gives ten icons of 10 pixels; one 30 x 10 three of them and blank slots up to 8
    struct Case {
        // The height sets the number of icons, and the width is then shared among them: 35 x 10
        // gives 35 / 10 = 3 icons of 35 / 3 = 11 pixels. A strip narrower than it is high gives
        // none, so its width of 0 is not compared.
        int W, H;
        size_t Slots, Made;
        int IconWidth;
    } cases[] = {{100, 10, 10, 10, 10}, {30, 10, 8, 3, 10}, {35, 10, 8, 3, 11}, {5, 10, 8, 0, 0}};
    for (const auto& c : cases) {
        TDibBitmap s(c.W, c.H, 24);
        // The same r is cut into again, so the ten slots of the first strip must shrink back to
        // eight for the next.
        CutDeviceIcons(r, s);
        ASSERT_EQ(r.DeviceIcons.size(), c.Slots) << c.W;
        size_t made = 0;
        for (auto& icon : r.DeviceIcons)
            if (icon) {
                ++made;
                EXPECT_EQ(icon->Width(), c.IconWidth);
                EXPECT_EQ(icon->Height(), c.H);
            }
        EXPECT_EQ(made, c.Made) << c.W;
    }
}

TEST(Placeholders, LoadedSetIsComplete) {
    TRscBmp r;
    LoadPlaceholders(r);
    EXPECT_TRUE(r.NoPhoto && r.Folder && r.Raw && r.TvFrame && r.ListEntry);
    EXPECT_EQ(r.DeviceIcons.size(), 8u);
    for (TBmpScan* s : {&r.Gold, &r.Silver, &r.Mark}) {
        ASSERT_TRUE(s->Bitmap);
        EXPECT_GT(s->Width, 0);
    }
    // Scan is left empty by loading, while MarkWork gets a 24-bit bitmap of the same size as Mark.
    EXPECT_FALSE(r.Scan.Bitmap);
    ASSERT_TRUE(r.MarkWork.Bitmap);
    EXPECT_EQ(r.MarkWork.Width, r.Mark.Width);
    EXPECT_EQ(r.MarkWork.Height, r.Mark.Height);
    EXPECT_EQ(r.MarkWork.Bitmap->BitCount(), 24);
    // Freeing drops the bitmaps and also the icon slots, so the list ends empty and not as eight
    // blanks.
    FreePlaceholders(r);
    EXPECT_FALSE(r.Gold.Bitmap);
    EXPECT_TRUE(r.DeviceIcons.empty());
}
