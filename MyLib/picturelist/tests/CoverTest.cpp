#include <gtest/gtest.h>

#include "imaging/core/JpegImage.h"
#include "imaging/core/PictureSave.h"
#include "picturelist/core/AlbumCover.h"
#include "picturelist/core/AlbumFile.h"
#include "picturelist/core/Placeholders.h"
#include "picturelist/core/ThumbBitmap.h"

namespace {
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
    EXPECT_FALSE(ThumbToBitmap(*p, 160, 160));
    p->Thumb = Jpeg(320, 240);
    auto b = ThumbToBitmap(*p, 160, 160);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Width(), 160);
    EXPECT_EQ(b->Height(), 120);
    p->Thumb = Jpeg(100, 50);
    b = ThumbToBitmap(*p, 160, 160);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Width(), 100);
    EXPECT_EQ(b->Height(), 50);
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
    EXPECT_FALSE(OrientByInfo(&b, *p, "/none.jpg"));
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
        EXPECT_EQ(t.PixelColor(5, 10), src->PixelColor(5, 10));
        for (int y = 0; y < 43; y += 7)
            for (int x = 15; x < t.Width(); x += 9) ASSERT_EQ(t.PixelColor(x, y + 2), src->PixelColor(x, 43 * i + y)) << i;
    }
}

TEST(AlbumCover, CoverOfTheCoverPicture) {
    TPicLS doc;
    EXPECT_EQ(MakeAlbumCover(doc), MasterCoverJpeg());
    doc.Table.Dirs.push_back({"/p/", 2});
    for (int i = 1; i <= 2; ++i) {
        auto p = NewPictInfo();
        p->FileName = "p.jpg";
        p->Id = i;
        p->Thumb = Jpeg(80 * i, 60);
        doc.Table.Picts.push_back(std::move(p));
    }
    doc.Header.BaseFolder = "/p";
    doc.Header.CoverId = 9;  // no such picture: the first one is taken
    bool changed = false;
    auto jpeg = MakeAlbumCover(doc, false, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(doc.Header.CoverId, 0);
    int w = 0, h = 0;
    ReadJpegSize(jpeg.data(), jpeg.size(), w, h);
    EXPECT_EQ(w, Placeholders().AlbumTemplates[0]->Width());
    EXPECT_EQ(h, Placeholders().AlbumTemplates[0]->Height());
    doc.Header.CoverId = 2;
    EXPECT_NE(MakeAlbumCover(doc), jpeg);
    EXPECT_EQ(doc.Header.CoverId, 2);
}
