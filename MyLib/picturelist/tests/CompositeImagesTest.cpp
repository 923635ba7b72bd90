// Composite folder pictures, the thumbnail of one record and the drag badge.
#include <gtest/gtest.h>

#include <filesystem>

#include "imaging/core/JpegImage.h"
#include "imaging/core/PictureSave.h"
#include "picturelist/core/CompositeImages.h"
#include "picturelist/core/Placeholders.h"
#include "picturelist/tests/ListFixture.h"

namespace fs = std::filesystem;

namespace {
// Red sits in the low byte and blue in the third, the order PixelColor returns: Rgb(255, 254, 242)
// is 0xF2FEFF. Nothing is masked, so each channel must be 0 to 255 or it spills into the next.
constexpr uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

// JPEG is lossy, so a colour read back from one of these pictures is compared with Near and not
// for equality.
std::vector<uint8_t> SolidJpeg(int w, int h, uint32_t c) {
    TDibBitmap b(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixelColor(x, y, c);
    std::vector<uint8_t> out;
    EncodeJpeg(b, 95, out);
    return out;
}

// Compares the three low bytes one by one at shifts 0, 8 and 16. With the default tolerance a red
// of 220 matches 208 but not 207, however close the other channels are.
bool Near(uint32_t a, uint32_t b, int tol = 12) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int((a >> s) & 255) - int((b >> s) & 255)) > tol) return false;
    return true;
}

// Halving the sums gives the middle pixel: {15, 22, 85, 76} is read at (50, 49), far from the
// edges where scaling blends colours.
uint32_t CentreOf(const TDibBitmap& b, const TRect& r) {
    return b.PixelColor((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// Any two of these differ by far more than Near's tolerance in at least one channel, so a picture
// drawn into the wrong cell cannot pass for the right one.
const uint32_t kColours[4] = {Rgb(220, 30, 30), Rgb(30, 200, 40), Rgb(30, 40, 220), Rgb(230, 220, 20)};

// A list of one folder holding one picture with its thumbnail.
TPicLS OnePictureOf(const std::string& folder) {
    // The record has a thumbnail but no picture file behind it, so an image made from this list
    // has to come from Thumb. The 1 in the directory entry matches the single record pushed.
    TPicLS doc;
    doc.Table.Dirs.push_back(TDirMap{WithSlash(folder), 1});
    UPictInfo p = NewPictInfo();
    p->Exif.Kind = pkJpegExif;
    p->Thumb = SolidJpeg(80, 60, kColours[1]);
    doc.Table.Picts.push_back(std::move(p));
    return doc;
}

// The album list's entry for the folder name below the album folder.
void AddFolderEntry(TAlbum& a, int32_t id, const std::string& name) {
    // The entry starts without a thumbnail, so one found on it later was put there by
    // MakeFolderThumbs. Its id is what ties it to the numbered image file in the cache.
    UPictInfo entry = NewPictInfo();
    entry->Exif.Kind = pkFolder;
    entry->Id = id;
    entry->FileName = name;
    a.List.Doc.Table.Dirs.push_back(TDirMap{a.Dir.Path, 1});
    a.List.Doc.Table.Picts.push_back(std::move(entry));
}
}  // namespace

// Cells are 70 x 54 with 4 columns between them (85 to 89) and 1 row (76 to 77). Single runs from
// the first cell's top left corner to the last one's bottom right.
TEST(CompositeImagesTest, DefaultLayoutCells) {
    TCompositeLayout l;
    std::array<TRect, 4> c = l.Cells();
    EXPECT_EQ(c[0], (TRect{15, 22, 85, 76}));
    EXPECT_EQ(c[1], (TRect{89, 22, 159, 76}));
    EXPECT_EQ(c[2], (TRect{15, 77, 85, 131}));
    EXPECT_EQ(c[3], (TRect{89, 77, 159, 131}));
    EXPECT_EQ(l.Single(), (TRect{15, 22, 159, 131}));
}

TEST(CompositeImagesTest, FolderImageFromSamples) {
    TTempDir dir;
    for (int i = 0; i < 4; ++i) WriteBytes(dir / ("p" + std::to_string(i) + ".jpg"), SolidJpeg(200, 150, kColours[i]));
    const TCompositeLayout l;
    // An empty sample list gives null, not a bare folder picture.
    EXPECT_EQ(ComposeFolderImage(dir.Path, "", nullptr), nullptr);

    std::unique_ptr<TDibBitmap> one = ComposeFolderImage(dir.Path, "p0.jpg", nullptr);
    ASSERT_NE(one, nullptr);
    const TDibBitmap& folder = *Placeholders().Folder;
    EXPECT_EQ(one->Width(), folder.Width());
    EXPECT_TRUE(Near(CentreOf(*one, l.Single()), kColours[0]));
    // one picture spans what would be four cells: the gap between them is covered too
    EXPECT_TRUE(Near(one->PixelColor(87, 60), kColours[0]));

    // The byte 0x17 separates the names. A hex escape takes in every hex digit after it, so a name
    // starting with a to f or a digit would need the literal split. The fifth name has no cell
    // left; were it to replace the first four's places, the colour checks would fail.
    const std::string four = std::string("p0.jpg\x17p1.jpg\x17p2.jpg\x17p3.jpg\x17p0.jpg");
    std::unique_ptr<TDibBitmap> grid = ComposeFolderImage(dir.Path, four, nullptr);
    ASSERT_NE(grid, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(CentreOf(*grid, l.Cells()[i]), kColours[i])) << i;
    SaveBitmapPng(grid.get(), std::string(TOVAREL_BINARY_DIR) + "/folder_composite.png", 0, false);
    // Column 87 lies between the cells, which end at 85 and resume at 89, so the pixel must equal
    // the base exactly.
    EXPECT_EQ(grid->PixelColor(87, 60), folder.PixelColor(87, 60));  // the gap keeps the base

    // a sub-folder item draws the folder picture into its cell; a missing file leaves the base
    std::unique_ptr<TDibBitmap> mixed =
        ComposeFolderImage(dir.Path, std::string("\x19sub\x17missing.jpg\x17p2.jpg"), nullptr);
    ASSERT_NE(mixed, nullptr);
    bool differs = false;
    // Any changed pixel in the first cell will do, since the folder picture need not cover all of
    // it. The scan stops at the first one.
    for (int y = 22; y < 76 && !differs; ++y)
        for (int x = 15; x < 85 && !differs; ++x) differs = mixed->PixelColor(x, y) != folder.PixelColor(x, y);
    EXPECT_TRUE(differs);
    // The missing file still uses up the second cell: it stays untouched and p2.jpg lands in the
    // third instead of moving up.
    for (int y = 22; y < 76; y += 7)
        for (int x = 89; x < 159; x += 7) EXPECT_EQ(mixed->PixelColor(x, y), folder.PixelColor(x, y));
    EXPECT_TRUE(Near(CentreOf(*mixed, l.Cells()[2]), kColours[2]));
}

TEST(CompositeImagesTest, CoverRecordsPicturesBeforeFolders) {
    TPictList l;
    auto add = [&](uint8_t kind, bool thumb) {
        UPictInfo p = NewPictInfo();
        p->Exif.Kind = kind;
        if (thumb) p->Thumb = SolidJpeg(8, 8, kColours[0]);
        l.push_back(std::move(p));
    };
    // Records 1 and 4 are pictures with thumbnails and come first, then folders 0 and 5. Record 2
    // has no thumbnail, 3 is a list entry, and folder 6 comes after the four places are filled.
    add(pkFolder, true);
    add(pkJpegExif, true);
    add(pkJpegExif, false);
    add(pkListEntry, true);
    add(pkRaw, true);
    add(pkFolder, true);
    add(pkFolder, true);
    std::vector<const TPictInfo*> r = PickCoverRecords(l);
    ASSERT_EQ(r.size(), 4u);
    // The result points at the list's own records, so it is usable only while the list keeps them.
    EXPECT_EQ(r[0], l[1].get());
    EXPECT_EQ(r[1], l[4].get());
    EXPECT_EQ(r[2], l[0].get());
    EXPECT_EQ(r[3], l[5].get());
}

TEST(CompositeImagesTest, RequestedFolderImageIsUsedOnceThenDeleted) {
    TAlbum a;
    std::string folder = a.Folder("trip", {});
    TPicLS doc = OnePictureOf(folder);

    TFolderImageRequest rq;
    // The requested folder is not the one the list shows, so nothing is made.
    rq.Request(a.Dir / "elsewhere/", 7);
    EXPECT_FALSE(rq.MakeRequested(doc, a.List.GetCacheRoot()));
    // A new request takes the place of the one still waiting.
    rq.Request(WithSlash(folder), 7);
    ASSERT_TRUE(rq.MakeRequested(doc, a.List.GetCacheRoot()));
    const std::string file = WithSlash(a.List.GetCacheRoot()) + "@@SubImg/7.jpg";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(rq.MakeRequested(doc, a.List.GetCacheRoot()));  // the request is gone

    // the list's folder entry of id 7 takes the picture and the file goes
    AddFolderEntry(a, 7, "trip");
    EXPECT_EQ(MakeFolderThumbs(a.List, nullptr), 1);
    EXPECT_TRUE(a.List.Doc.Table.Picts[0]->HasThumb());
    EXPECT_FALSE(fs::exists(file));
    // With the thumbnail cleared and the file gone there is nothing left to take, so the second
    // run reports 0.
    a.List.Doc.Table.Picts[0]->Thumb.clear();
    EXPECT_EQ(MakeFolderThumbs(a.List, nullptr), 0);
}

// The cache's folder of folder images that is a link elsewhere: the user's picture of the same
// number there is neither overwritten by a request nor deleted when its entry takes it.
TEST(CompositeImagesTest, FolderImagesOutsideTheCacheAreNeitherWrittenNorDeleted) {
    TAlbum a;
    std::string folder = a.Folder("trip", {});
    const std::string mine = a.Dir / "mine/";
    fs::create_directories(mine);
    WriteBytes(mine + "7.jpg", SolidJpeg(40, 30, kColours[2]));
    const std::vector<uint8_t> before = ReadBytes(mine + "7.jpg");
    fs::create_directories(a.List.GetCacheRoot());
    // The link needs its parent folder, so the cache root is created first.
    fs::create_directory_symlink(mine, WithSlash(a.List.GetCacheRoot()) + "@@SubImg");

    TPicLS doc = OnePictureOf(folder);
    TFolderImageRequest rq;
    rq.Request(WithSlash(folder), 7);
    EXPECT_FALSE(rq.MakeRequested(doc, a.List.GetCacheRoot()));
    EXPECT_EQ(ReadBytes(mine + "7.jpg"), before);

    // Id 7 matches 7.jpg behind the link, so the entry leads straight to the user's file. Only the
    // bytes of that file are checked afterwards.
    AddFolderEntry(a, 7, "trip");
    MakeFolderThumbs(a.List, nullptr);
    EXPECT_EQ(ReadBytes(mine + "7.jpg"), before);
}

TEST(CompositeImagesTest, FolderEntrySampleBecomesItsThumbnail) {
    TAlbum a;
    std::string folder = a.Folder("trip", {});
    WriteBytes(folder + "/x.jpg", SolidJpeg(120, 90, kColours[3]));
    UPictInfo entry = NewPictInfo();
    entry->Exif.Kind = pkFolder;
    entry->FileName = "trip";
    // Here ToneText carries the sample name for the folder picture. It is emptied once the
    // thumbnail is made.
    entry->ToneText = "x.jpg";
    a.List.Doc.Table.Dirs.push_back(TDirMap{a.Dir.Path + "pics/", 1});
    a.List.Doc.Table.Picts.push_back(std::move(entry));
    EXPECT_EQ(MakeFolderThumbs(a.List, nullptr), 1);
    const TPictInfo& e = *a.List.Doc.Table.Picts[0];
    EXPECT_TRUE(e.ToneText.empty());
    std::unique_ptr<TDibBitmap> b = DecodeJpeg(e.Thumb.data(), e.Thumb.size());
    ASSERT_NE(b, nullptr);
    // The colour has been through JPEG twice, as the sample and as the stored thumbnail, hence the
    // wider tolerance of 16.
    EXPECT_TRUE(Near(CentreOf(*b, TCompositeLayout().Single()), kColours[3], 16));
}

// Each source has its own colour or size, so the result tells which one was used. Sources are
// added from the last choice to the first, and the earlier ones stay in place to be passed over.
TEST(CompositeImagesTest, ThumbnailForARecordFallsBackInOrder) {
    TTempDir dir;
    const std::string path = dir / "a.jpg";
    WriteBytes(path, SolidJpeg(400, 300, kColours[0]));
    TPictInfo p;
    p.FileName = "a.jpg";
    p.Id = 3;
    p.Exif.Kind = pkJpegNoExif;
    p.InfoRead = 1;
    TMakeThumbInfo rq;
    rq.Width = 160;
    rq.Height = 160;
    rq.CacheFolder = dir.Path;
    // from the file
    std::unique_ptr<TDibBitmap> b = MakeThumbnailFor(&p, path, rq);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Width(), 160);
    EXPECT_TRUE(Near(CentreOf(*b, TRect{0, 0, 160, 120}), kColours[0]));
    // the stored thumbnail before the file
    p.Thumb = SolidJpeg(100, 75, kColours[1]);
    b = MakeThumbnailFor(&p, path, rq);
    EXPECT_TRUE(Near(CentreOf(*b, TRect{0, 0, 100, 75}), kColours[1]));
    // the cache file before the stored thumbnail, unless made fresh
    WriteBytes(dir / "3.jpe", SolidJpeg(90, 60, kColours[2]));
    // The cache file is found by the record's id, 3, in CacheFolder.
    b = MakeThumbnailFor(&p, path, rq);
    EXPECT_TRUE(Near(CentreOf(*b, TRect{0, 0, 90, 60}), kColours[2]));
    // MakeFresh passes over both the cache file and the stored thumbnail: only the file on disk
    // has kColours[0].
    rq.MakeFresh = 1;
    b = MakeThumbnailFor(&p, path, rq);
    EXPECT_TRUE(Near(CentreOf(*b, TRect{0, 0, 160, 120}), kColours[0]));
    // the ring's bitmap first of all
    rq.MakeFresh = 0;
    TBitmapRing ring;
    ring.Reset(4);
    ring.Take(0, p).Bitmap = std::make_unique<TDibBitmap>(30, 20, 24);
    rq.Owner = &ring;
    EXPECT_EQ(MakeThumbnailFor(&p, path, rq)->Width(), 30);
    // list entries take the placeholder
    TPictInfo entry;
    entry.Exif.Kind = pkListEntry;
    EXPECT_NE(MakeThumbnailFor(&entry, "", rq), nullptr);
    EXPECT_EQ(MakeThumbnailFor(nullptr, path, rq), nullptr);
}

TEST(CompositeImagesTest, DragBadgeFramesAndCount) {
    TDibBitmap t(100, 80, 24);
    // The right half is dark green, so any red found there comes from the count. The white half
    // tests how pure white is treated.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) t.SetPixelColor(x, y, x < 50 ? Rgb(255, 255, 255) : Rgb(10, 100, 10));
    struct Case {
        int count, w, h;
    } cases[] = {{1, 100, 80}, {2, 103, 83}, {5, 106, 86}};
    for (const Case& c : cases) {
        std::unique_ptr<TDibBitmap> b = MakeDragBadge(t, c.count, kListFontName);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Width(), c.w);
        EXPECT_EQ(b->Height(), c.h);
        EXPECT_EQ(b->PixelColor(5, 5), Rgb(254, 254, 254));  // white of the picture is kept visible
        bool red = false;
        for (int y = 0; y < 80; ++y)
            for (int x = 50; x < 100; ++x) {
                uint32_t p = b->PixelColor(x, y);
                // White also has a high red value, so green must be low as well.
                red |= (p & 255) > 200 && ((p >> 8) & 255) < 80;
            }
        EXPECT_EQ(red, c.count > 1) << c.count;
    }
    std::unique_ptr<TDibBitmap> b = MakeDragBadge(t, 5, kListFontName);
    // The badge is 106 x 86. A 100 x 80 frame shifted by 6 ends at (105, 85), and one shifted by 3
    // at (102, 82).
    EXPECT_EQ(b->PixelColor(105, 85), 0u);                  // back frame at (6, 6)
    EXPECT_EQ(b->PixelColor(102, 82), 0u);                  // middle frame at (3, 3)
    EXPECT_EQ(b->PixelColor(104, 84), Rgb(254, 254, 254));  // inside the back frame
    EXPECT_EQ(b->PixelColor(2, 85), Rgb(255, 255, 255));    // outside every frame
    SaveBitmapPng(b.get(), std::string(TOVAREL_BINARY_DIR) + "/drag_badge.png", 0, false);
}
