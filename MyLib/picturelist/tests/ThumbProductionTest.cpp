// Thumbnail production: the cache rule, where a thumbnail comes from, the ring and the disk cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "imaging/core/JpegImage.h"
#include "picturelist/core/ThumbBitmap.h"
#include "picturelist/core/ThumbCellPainter.h"
#include "picturelist/core/ThumbProduction.h"
#include "picturelist/tests/ListFixture.h"

namespace fs = std::filesystem;

namespace {
std::vector<uint8_t> JpegOf(int w, int h, uint8_t shade) {
    TDibBitmap b(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 3; ++x) b.ScanLine(y)[x] = static_cast<uint8_t>(shade + x % 7);
    std::vector<uint8_t> out;
    EncodeJpeg(b, 90, out);
    return out;
}

// A list of one folder with the cache switch on, a clock that the test moves.
struct TProduction {
    TAlbum A;
    std::string Folder;
    TThumbProducer Maker{A.List};
    std::atomic<int64_t> Clock{0};  // read by the workers of a parallel fill
    int64_t LoadTime = 0;           // what a fitted load takes on the clock

    TProduction() {
        Folder = A.Folder("shots", {});
        A.List.Doc.Table.Dirs.push_back(TDirMap{WithSlash(Folder), 0});
        A.List.UseListName("shots");
        A.List.ForceListCacheFolder();
        A.List.Doc.Header.CacheThumbs = 1;
        Maker.ThumbWd = 160;
        Maker.ThumbHt = 120;
        Maker.Ring.Reset(20);
        Maker.NowMs = [this] { return Clock.fetch_add(LoadTime); };
    }
    TPictInfo& Add(const std::string& name, const std::vector<uint8_t>& bytes, uint8_t kind = pkJpegNoExif) {
        WriteBytes(Folder + "/" + name, bytes);
        UPictInfo p = NewPictInfo();
        p->FileName = name;
        p->Id = static_cast<int32_t>(A.List.Doc.Table.Picts.size()) + 1;
        p->Exif.Kind = kind;
        p->FileSize = static_cast<int32_t>(bytes.size());
        p->ShotDate = 0x3A000000;
        A.List.Doc.Table.Picts.push_back(std::move(p));
        return *A.List.Doc.Table.Picts.back();
    }
    std::string CacheFile(const TPictInfo& p) const { return Maker.CacheFileOf(p); }
};
}  // namespace

TEST(ThumbProductionTest, CacheWriteRule) {
    struct Case {
        TThumbCacheCase c;
        int64_t elapsed;
        bool afterLoad;
    } cases[] = {
        {{true, false, 1, false, 10 * 1024, true, 6}, 100, true},    // slow and large enough
        {{true, false, 1, false, 5 * 1024, true, 6}, 100, false},    // too small
        {{true, false, 1, false, 6 * 1024, true, 6}, 61, true},      // exactly the size
        {{true, false, 1, false, 10 * 1024, true, 6}, 60, false},    // not slower than 60 ms
        {{true, false, 1, false, 1024, false, 6}, 1, true},          // a removable drive: always
        {{true, false, 0, false, 10 * 1024, false, 6}, 100, false},  // switch 0: never
        {{true, true, 1, false, 10 * 1024, false, 6}, 100, false},   // master-opened: never
        {{false, false, 1, true, 10 * 1024, false, 6}, 100, false},  // nothing to write
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbCacheWantedAfterLoad(c.c, c.elapsed, 60), c.afterLoad)
            << c.c.FileSize << " " << c.elapsed << " fixed " << c.c.FixedDrive;
    // forced writes skip the size and the drive, not the switch or the master
    EXPECT_TRUE(ThumbCacheWanted({true, false, 1, true, 10, true, 6}));
    EXPECT_FALSE(ThumbCacheWanted({true, false, 0, true, 10, true, 6}));
    EXPECT_FALSE(ThumbCacheWanted({true, true, 1, true, 10, true, 6}));
}

TEST(ThumbProductionTest, SourceOrder) {
    TProduction t;
    // 1: fitted decode of the file; slow enough and big enough to be cached
    TPictInfo& a = t.Add("a.jpg", JpegOf(640, 480, 10));
    a.FileSize = 100 * 1024;
    t.LoadTime = 100;
    ASSERT_NE(t.Maker.EnsureThumbBitmap(a, 0), nullptr);
    EXPECT_EQ(t.Maker.LastSource, TThumbSource::Fitted);
    EXPECT_EQ(a.Exif.PixelWidth, 640);
    EXPECT_EQ(a.Exif.PixelHeight, 480);
    ASSERT_TRUE(a.HasThumb());
    EXPECT_TRUE(fs::exists(t.CacheFile(a)));
    // 2: again: the ring
    EXPECT_NE(t.Maker.EnsureThumbBitmap(a, 0), nullptr);
    EXPECT_EQ(t.Maker.LastSource, TThumbSource::Ring);
    // 3: slot released: the stored block
    t.Maker.ReleaseSlot(a);
    t.Maker.EnsureThumbBitmap(a, 0);
    EXPECT_EQ(t.Maker.LastSource, TThumbSource::Stored);
    // 4: block dropped: the disk cache, even with the file gone
    t.Maker.DropThumb(a);
    fs::remove(t.Folder + "/a.jpg");
    ASSERT_NE(t.Maker.EnsureThumbBitmap(a, 0), nullptr);
    EXPECT_EQ(t.Maker.LastSource, TThumbSource::DiskCache);

    // 5: a JPEG with an EXIF thumbnail: taken without decoding the picture
    ExifFixture f = ExifFixture::Camera(false);
    f.Ifd0.erase(f.Ifd0.begin() + 2);  // upright
    f.Thumb = JpegOf(160, 120, 200);
    TPictInfo& b = t.Add("b.jpg", f.Into(JpegOf(64, 48, 50)), pkJpegUnread);
    ASSERT_NE(t.Maker.EnsureThumbBitmap(b, 1), nullptr);
    EXPECT_EQ(t.Maker.LastSource, TThumbSource::ExifThumb);
    EXPECT_EQ(b.Exif.Kind, pkJpegExif);
    EXPECT_FALSE(fs::exists(t.CacheFile(b)));  // quick on a fixed drive: not cached

    // a fast load on a fixed drive is not cached
    TPictInfo& c = t.Add("c.jpg", JpegOf(320, 240, 90));
    c.FileSize = 100 * 1024;
    t.LoadTime = 5;
    t.Maker.EnsureThumbBitmap(c, 2);
    EXPECT_EQ(t.Maker.LastSource, TThumbSource::Fitted);
    EXPECT_FALSE(fs::exists(t.CacheFile(c)));
}

TEST(ThumbProductionTest, ListsOfSwitchZeroReadButNeverWriteTheCache) {
    TProduction t;
    t.A.List.Doc.Header.CacheThumbs = 0;
    t.A.List.Doc.Header.FixedDrive = false;
    TPictInfo& a = t.Add("a.jpg", JpegOf(320, 240, 10));
    t.Maker.EnsureThumbBitmap(a, 0);
    EXPECT_FALSE(fs::exists(t.CacheFile(a)));
    // a cache file left by a list with the switch on is still read
    TPictInfo& b = t.Add("b.jpg", {1, 2, 3});
    std::vector<uint8_t> cached = JpegOf(80, 60, 30);
    WriteBytes(t.CacheFile(b), cached);
    ASSERT_NE(t.Maker.EnsureThumbBitmap(b, 1), nullptr);
    EXPECT_EQ(t.Maker.LastSource, TThumbSource::DiskCache);
    EXPECT_EQ(b.Thumb, cached);
}

TEST(ThumbProductionTest, DamagedCacheFileIsRebuiltNotShown) {
    TProduction t;
    TPictInfo& a = t.Add("a.jpg", JpegOf(320, 240, 10));
    // cache files cut short by an earlier run: in the header, and in the middle of the scan data
    std::vector<uint8_t> broken = JpegOf(160, 120, 30);
    broken.resize(broken.size() / 2);
    WriteBytes(t.CacheFile(a), broken);
    TPictInfo headerCut;
    headerCut.Thumb = broken;
    headerCut.Thumb.resize(20);
    EXPECT_EQ(ThumbToBitmap(headerCut, 160, 120), nullptr);
    TDibBitmap* b = t.Maker.EnsureThumbBitmap(a, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(t.Maker.LastSource, TThumbSource::Fitted);
    EXPECT_EQ(b->Width(), 160);
    EXPECT_EQ(a.LoadFailed, 0);
    // the cache holds the new thumbnail now
    EXPECT_EQ(ReadBytes(t.CacheFile(a)), a.Thumb);
    TPictInfo again;
    again.Thumb = ReadBytes(t.CacheFile(a));
    EXPECT_NE(ThumbToBitmap(again, 160, 120), nullptr);
}

TEST(ThumbProductionTest, CacheWriteIsAtomic) {
    TProduction t;
    TPictInfo& a = t.Add("a.jpg", {1});
    WriteBytes(t.CacheFile(a), {9, 9, 9});
    a.Thumb = JpegOf(16, 16, 1);
    EXPECT_TRUE(t.Maker.WriteThumbCache(a, true));
    EXPECT_EQ(ReadBytes(t.CacheFile(a)), a.Thumb);
    // nothing but the cache file is left in the folder
    int files = 0;
    for (auto& e : fs::directory_iterator(fs::path(t.CacheFile(a)).parent_path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    // a cache folder that cannot be written keeps the old file and reports nothing written
    fs::permissions(fs::path(t.CacheFile(a)).parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    std::vector<uint8_t> before = ReadBytes(t.CacheFile(a));
    a.Thumb = JpegOf(8, 8, 2);
    if (geteuid() != 0) {
        EXPECT_FALSE(t.Maker.WriteThumbCache(a, true));
        EXPECT_EQ(ReadBytes(t.CacheFile(a)), before);
    }
    fs::permissions(fs::path(t.CacheFile(a)).parent_path(), fs::perms::owner_all);
}

TEST(ThumbProductionTest, RingSlotsAreReusedByIndex) {
    TProduction t;
    std::vector<TPictInfo*> ps;
    for (int i = 0; i < 21; ++i) ps.push_back(&t.Add("p" + std::to_string(i) + ".jpg", JpegOf(32, 24, uint8_t(i))));
    for (int i = 0; i < 21; ++i) t.Maker.EnsureThumbBitmap(*ps[i], i);
    EXPECT_EQ(ps[20]->BitmapSlot, 0);
    EXPECT_FALSE(t.Maker.Ring.Linked(*ps[0]));  // unlinked by the 21st picture
    EXPECT_EQ(t.Maker.Ring.BitmapOf(*ps[0]), nullptr);
    EXPECT_NE(t.Maker.Ring.BitmapOf(*ps[1]), nullptr);
    t.Maker.EnsureThumbBitmap(*ps[0], 0);  // decoded again from its block
    EXPECT_EQ(t.Maker.LastSource, TThumbSource::Stored);
    EXPECT_FALSE(t.Maker.Ring.Linked(*ps[20]));
}

TEST(ThumbProductionTest, RingNeverWritesIntoARecordThatIsGone) {
    // A list may free its records before its slots are given back: the ring must not touch them.
    alignas(TPictInfo) unsigned char store[sizeof(TPictInfo)];
    auto* gone = new (store) TPictInfo();
    TBitmapRing ring;
    ring.Reset(4);
    ring.Take(1, *gone).Bitmap = std::make_unique<TDibBitmap>(4, 4, 24);
    gone->~TPictInfo();
    std::fill(std::begin(store), std::end(store), 0x5a);
    ring.ReleaseAll();
    TPictInfo other;
    ring.Take(5, other);
    EXPECT_TRUE(std::all_of(std::begin(store), std::end(store), [](unsigned char c) { return c == 0x5a; }));
    EXPECT_TRUE(ring.Linked(other));
    TPictInfo fresh;  // a new record is never linked to a slot it did not take
    EXPECT_FALSE(ring.Linked(fresh));
    EXPECT_EQ(ring.BitmapOf(fresh), nullptr);
}

TEST(ThumbProductionTest, OnePixelHighPictureIsStoredAsBmp) {
    TProduction t;
    TDibBitmap line(300, 1, 24);
    for (int x = 0; x < 300 * 3; ++x) line.ScanLine(0)[x] = static_cast<uint8_t>(x);
    TPictInfo p;
    ASSERT_TRUE(StoreThumbBlock(line, p));
    EXPECT_EQ(p.Exif.PixelHeight, 1);
    EXPECT_EQ(p.Thumb[0], 'B');
    std::unique_ptr<TDibBitmap> back = ThumbToBitmap(p, 300, 300);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Width(), 300);
    EXPECT_EQ(back->ScanLine(0)[10], 10);
}

TEST(ThumbProductionTest, RawWithoutLoaderFailsUntilReset) {
    TProduction t;
    TPictInfo& r = t.Add("r.nef", {1, 2, 3, 4}, pkRaw);
    EXPECT_EQ(t.Maker.EnsureThumbBitmap(r, 0), nullptr);
    EXPECT_EQ(r.LoadFailed, 1);
    int calls = 0;
    t.Maker.RawLoader = [&](void*, const std::string&, const std::string&, TPictInfo*&,
                            std::unique_ptr<TDibBitmap>& b) {
        ++calls;
        b = std::make_unique<TDibBitmap>(600, 400, 24);
    };
    EXPECT_EQ(t.Maker.EnsureThumbBitmap(r, 0), nullptr);  // not retried while failed
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(t.Maker.ResetRawFailures());
    TDibBitmap* b = t.Maker.EnsureThumbBitmap(r, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(b->Width(), 160);
    EXPECT_TRUE(r.HasThumb());
}

TEST(ThumbProductionTest, ShotDateZeroRebuildsTheThumbAndFillsDates) {
    TProduction t;
    TPictInfo& a = t.Add("a.jpg", JpegOf(320, 240, 10));
    a.ShotDate = 0;
    a.FileDate = 0;
    a.Thumb = JpegOf(10, 10, 250);  // a stale block
    t.Maker.EnsureThumbBitmap(a, 0);
    EXPECT_EQ(t.Maker.LastSource, TThumbSource::Fitted);
    EXPECT_NE(a.ShotDate, 0u);
    EXPECT_NE(a.FileDate, 0u);
    std::unique_ptr<TDibBitmap> b = ThumbToBitmap(a, 1000, 1000);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Width(), 160);
}

TEST(ThumbProductionTest, UnreadableFileMarksTheRecord) {
    TProduction t;
    TPictInfo& a = t.Add("a.jpg", {0xFF, 0xD8, 1, 2, 3});
    EXPECT_EQ(t.Maker.EnsureThumbBitmap(a, 0), nullptr);
    EXPECT_EQ(a.LoadFailed, 1);
    EXPECT_FALSE(a.HasThumb());
}

TEST(ThumbProductionTest, ParallelFillMatchesOneByOne) {
    TProduction t;
    TProduction serial;
    for (int i = 0; i < 30; ++i) {
        std::vector<uint8_t> bytes =
            i == 7 ? std::vector<uint8_t>{0xFF, 0xD8, 0} : JpegOf(200 + i, 150, uint8_t(i * 5));
        t.Add("p" + std::to_string(i) + ".jpg", bytes);
        serial.Add("p" + std::to_string(i) + ".jpg", bytes);
    }
    std::vector<int> blocks;
    EXPECT_EQ(t.Maker.FillMissingThumbs(6, [&](int done) { blocks.push_back(done); }), 29);
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.front(), 6);  // the first screenful comes first
    EXPECT_EQ(blocks.back(), 30);
    EXPECT_TRUE(std::is_sorted(blocks.begin(), blocks.end()));
    const TPictList& got = t.A.List.Doc.Table.Picts;
    for (int i = 0; i < 30; ++i) {
        TPictInfo& s = *serial.A.List.Doc.Table.Picts[i];
        serial.Maker.EnsureThumbBitmap(s, i);
        EXPECT_EQ(got[i]->Thumb, s.Thumb) << i;
        EXPECT_EQ(got[i]->LoadFailed, s.LoadFailed) << i;
        EXPECT_EQ(got[i]->Exif.PixelWidth, s.Exif.PixelWidth) << i;
        EXPECT_EQ(t.Maker.Ring.BitmapOf(*got[i]) != nullptr, i < 6 && i != 7) << i;
    }
    EXPECT_EQ(got[7]->LoadFailed, 1);
    EXPECT_EQ(t.Maker.FillMissingThumbs(6), 0);  // nothing left to make
}

TEST(ThumbProductionTest, ParallelFillStopsBetweenBlocks) {
    TProduction t;
    for (int i = 0; i < 80; ++i) t.Add("p" + std::to_string(i) + ".jpg", JpegOf(64, 48, uint8_t(i)));
    int calls = 0;
    int made = t.Maker.FillMissingThumbs(
        4, [&](int) { ++calls; }, [&] { return calls >= 1; });
    EXPECT_EQ(made, 4);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t.A.List.Doc.Table.Picts[79]->HasThumb());
}

TEST(ThumbProductionTest, EditedPictureThumbIsAlwaysCached) {
    TProduction t;
    TPictInfo& a = t.Add("a.jpg", JpegOf(32, 32, 1));
    a.FileSize = 100;  // small, on a fixed drive: only a forced write stores it
    std::unique_ptr<TDibBitmap> edited = std::make_unique<TDibBitmap>(640, 320, 24);
    t.Maker.SetThumbFromGraphic(a, *edited);
    ASSERT_TRUE(a.HasThumb());
    std::unique_ptr<TDibBitmap> b = ThumbToBitmap(a, 1000, 1000);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Width(), 160);
    EXPECT_EQ(b->Height(), 80);
    EXPECT_EQ(ReadBytes(t.CacheFile(a)), a.Thumb);
}

// An edited picture of a turned record: the cell shows it turned once, as the record says.
TEST(ThumbProductionTest, EditedThumbOfATurnedPictureIsTurnedOnceWhenPainted) {
    struct Case {
        uint16_t ExifOrientation;
        uint8_t Rotation;
        int ShownW, ShownH;
    };
    for (const Case& c : std::vector<Case>{{1, 1, 160, 80}, {6, 1, 80, 160}, {1, 6, 80, 160}, {6, 8, 160, 80}}) {
        SCOPED_TRACE(testing::Message() << c.ExifOrientation << "/" << int(c.Rotation));
        TProduction t;
        TPictInfo& a = t.Add("a.jpg", JpegOf(32, 32, 1));
        a.Exif.Orientation = c.ExifOrientation;
        a.Rotation = c.Rotation;
        // the edited picture as the file stands: wide, a dark block in its top left corner
        TDibBitmap edited(640, 320, 24);
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 640; ++x) edited.SetPixelColor(x, y, x < 160 && y < 160 ? 0x000000 : 0xFFFFFF);
        t.Maker.SetThumbFromGraphic(a, edited);
        std::unique_ptr<TDibBitmap> stored = ThumbToBitmap(a, 1000, 1000);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->Width(), 160);
        EXPECT_EQ(stored->Height(), 80);
        EXPECT_LT(stored->PixelColor(5, 5) & 0xFF, 0x40u);
        // what the cell paints
        TDibBitmap cell(200, 200, 24);
        const TRect shown = PaintCellPicture(cell, TRect{0, 0, 200, 200}, stored.get(), a, false, nullptr);
        EXPECT_EQ(shown.Width(), c.ShownW);
        EXPECT_EQ(shown.Height(), c.ShownH);
    }
}

// A thumbnail made from the file takes only the missing date from it: the shooting date stays.
TEST(ThumbProductionTest, MakingAThumbnailKeepsTheShootingDate) {
    TProduction t;
    TPictInfo& a = t.Add("a.jpg", JpegOf(64, 48, 1));
    a.ShotDate = 0x2CDB6186;
    a.FileDate = 0;
    ASSERT_NE(t.Maker.EnsureThumbBitmap(a, 0), nullptr);
    EXPECT_EQ(a.ShotDate, 0x2CDB6186u);
    EXPECT_NE(a.FileDate, 0u);
}

TEST(ThumbProductionTest, BatchPassesStopAtTheMarkAndCount) {
    TProduction t;
    for (int i = 0; i < 4; ++i) t.Add("r" + std::to_string(i) + ".nef", {1, 2, 3}, pkRaw);
    TPictInfo& jpg = t.Add("a.jpg", JpegOf(64, 48, 3));
    jpg.Fingerprint = 5;
    t.Maker.RawLoader = [](void*, const std::string&, const std::string&, TPictInfo*&, std::unique_ptr<TDibBitmap>& b) {
        b = std::make_unique<TDibBitmap>(300, 200, 24);
    };
    int shown = 0, steps = 0;
    TListProgress progress;
    progress.SetPosition = [&](int) { ++steps; };
    progress.Stopped = [&] { return steps >= 3; };
    EXPECT_EQ(t.Maker.MakeRawThumbs(&progress, [&](const TPictInfo&) { ++shown; }), 3);
    EXPECT_EQ(shown, 3);
    EXPECT_FALSE(t.A.List.Doc.Table.Picts[3]->HasThumb());
    EXPECT_EQ(t.Maker.MakeRawThumbs(nullptr), 1);  // the one left

    int unread, noPrint, noSize;
    t.Maker.CountMissingInfo(unread, noPrint, noSize);
    EXPECT_EQ(unread, 1);  // the JPEG has no file date yet
    EXPECT_EQ(noPrint, 4);
    EXPECT_EQ(noSize, 5);  // the loader gave no full sizes; the JPEG has none yet

    // mode 2 makes the missing thumbnails only: the JPEG gets its size
    EXPECT_EQ(t.Maker.CompletePictInfo(false, false, nullptr, 2), 5);
    EXPECT_EQ(jpg.Exif.PixelWidth, 64);
    t.Maker.CountMissingInfo(unread, noPrint, noSize);
    EXPECT_EQ(noSize, 4);
    EXPECT_EQ(unread, 0);
}

TEST(ThumbProductionTest, PreReadFillsExifAndThumbnail) {
    TProduction t;
    ExifFixture f = ExifFixture::Camera(false);
    f.Thumb = JpegOf(160, 120, 200);
    TPictInfo& a = t.Add("a.jpg", f.Into(JpegOf(64, 48, 50)), pkJpegUnread);
    a.ShotDate = 0;
    TPictInfo& r = t.Add("r.nef", {1}, pkRaw);
    int shown = 0;
    EXPECT_TRUE(t.Maker.PreReadPict(0, false, [&](const TPictInfo&) { ++shown; }));
    EXPECT_EQ(a.Exif.Kind, pkJpegExif);
    EXPECT_NE(a.ShotDate, 0u);
    EXPECT_TRUE(a.HasThumb());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(a.BitmapSlot, -1);                  // the slot is given back
    EXPECT_FALSE(t.Maker.PreReadPict(1, false));  // RAW without the switch
    EXPECT_FALSE(r.HasThumb());
    EXPECT_FALSE(t.Maker.PreReadPict(9, true));
}

TEST(ThumbProductionTest, PreviewLoaderComesBeforeTheFile) {
    TProduction t;
    TPictInfo& a = t.Add("a.psd", {1, 2, 3}, 10);
    int marker = 0;
    t.Maker.Sender = &marker;
    void* seen = nullptr;
    t.Maker.PreViewLoader = [&](void* sender, const std::string&, std::unique_ptr<TDibBitmap>& b, int& w, int& h) {
        seen = sender;
        b = std::make_unique<TDibBitmap>(120, 90, 24);
        w = 2400;
        h = 1800;
    };
    ASSERT_NE(t.Maker.EnsureThumbBitmap(a, 0), nullptr);
    EXPECT_EQ(t.Maker.LastSource, TThumbSource::Loader);
    EXPECT_EQ(seen, &marker);
    EXPECT_EQ(a.Exif.PixelWidth, 2400);
    EXPECT_EQ(a.Exif.PixelHeight, 1800);
    EXPECT_TRUE(a.HasThumb());
}

TEST(ThumbProductionTest, ListEntryShowsItsListsCoverAndCount) {
    TProduction t;
    t.Maker.ThumbWd = 240;
    t.Maker.ThumbHt = 240;
    TPictInfo& e = t.Add("Trip", {}, pkListEntry);
    e.EntryCount = 12;
    int asked = 0;
    t.Maker.EntryCover = [&](TPictInfo&, const std::string&) {
        ++asked;
        auto c = std::make_unique<TDibBitmap>(300, 100, 24);  // wider than the window: cut to cover it
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 300; ++x) c->SetPixelColor(x, y, 0x000000E0);
        return c;
    };
    EXPECT_EQ(t.Maker.FillMissingThumbs(4), 0);  // entries are left to the painting
    EXPECT_EQ(asked, 0);
    TDibBitmap* b = t.Maker.EnsureThumbBitmap(e, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(e.HasThumb());
    EXPECT_EQ(b->PixelColor(35, 57), 0x000000E0u);
    EXPECT_EQ(b->PixelColor(88, 98), 0x000000E0u);
    EXPECT_NE(b->PixelColor(33, 55), 0x000000E0u);
    bool blue = false;
    for (int y = 56; y < 99; ++y)
        for (int x = 34; x < 89; ++x) {
            const uint32_t c = b->PixelColor(x, y);
            blue |= (c >> 16 & 255) > 150 && (c & 255) < 100;
        }
    EXPECT_TRUE(blue);
    EXPECT_FALSE(fs::exists(t.CacheFile(e)));
}

TEST(ThumbProductionTest, ParallelFillWritesTheCacheOfEveryPicture) {
    TProduction t;
    t.A.List.Doc.Header.FixedDrive = false;
    for (int i = 0; i < 24; ++i) t.Add("p" + std::to_string(i) + ".jpg", JpegOf(100, 80, uint8_t(i)));
    EXPECT_EQ(t.Maker.FillMissingThumbs(4), 24);
    EXPECT_TRUE(t.Maker.Modified);
    for (const UPictInfo& p : t.A.List.Doc.Table.Picts) EXPECT_EQ(ReadBytes(t.CacheFile(*p)), p->Thumb) << p->FileName;
}
