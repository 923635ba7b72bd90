/*
 * Checks the sort keys of a picture list and the groups and captions that sorting produces. A sort
 * reorders the records in place and refills the group vector, so many tests reuse one vector and
 * compare names and captions after each call. Captions are compared exactly, trailing blanks
 * included. The helper gives records equal dates and kinds, so that a test differs only in the
 * field it sets.
 */
#include <gtest/gtest.h>

#include "base/core/FileTimes.h"
#include "base/tests/TestFolder.h"
#include "picturelist/core/PictSort.h"

namespace {
// Both dates are set and equal, so date keys end in a tie unless a test changes them. The upper 16
// bits hold the day: 0x34DB is year 26 after 1980, month 6, day 27, shown in captions as
// 2006/06/27.
UPictInfo Pict(const std::string& name, uint16_t dir = 0) {
    auto p = NewPictInfo();
    p->FileName = name;
    p->DirIndex = dir;
    p->Exif.Kind = 2;
    p->ShotDate = 0x34DB6186;
    p->FileDate = 0x34DB6186;
    return p;
}

std::vector<std::string> Names(const TPictList& l) {
    std::vector<std::string> n;
    for (const auto& p : l) n.push_back(p->FileName);
    return n;
}

std::vector<std::string> Captions(const std::vector<TSortPict>& g) {
    std::vector<std::string> c;
    for (const auto& x : g) c.push_back(x.Caption);
    return c;
}

// Grouped and ascending unless told otherwise; the number selects what is compared.
TSortSettings Key(int k, bool grouped = true, bool asc = true) {
    return TSortSettings{uint16_t(k), uint8_t(grouped), 0, uint8_t(asc)};
}

// The index order is the reverse of the text order, so a test can tell whether a key compares the
// folder's index or its path.
const std::vector<TDirMap> kDirs = {{"/b/", 0}, {"/a/", 0}};
}  // namespace

TEST(PictSort, TieBreakChain) {
    // same date and sub-seconds: by name; same name: by folder index
    auto a = Pict("x.jpg", 1), b = Pict("x.jpg", 0), c = Pict("W.jpg", 1);
    EXPECT_GT(ComparePicts(1, *a, *b, &kDirs), 0);
    EXPECT_LT(ComparePicts(1, *c, *a, &kDirs), 0);
    a->Exif.SubSec = 1;
    EXPECT_GT(ComparePicts(1, *a, *c, &kDirs), 0);
    // key 17 compares the folder texts: "/a/" before "/b/"
    EXPECT_LT(ComparePicts(17, *a, *b, &kDirs), 0);
    // folder entries after pictures in the same folder (key 5)
    auto f = Pict("a", 0);
    f->Exif.Kind = pkFolder;
    EXPECT_GT(ComparePicts(5, *f, *b, &kDirs), 0);
}

TEST(PictSort, RatingAndNameLength) {
    TPictList l;
    for (auto [n, r] : std::vector<std::pair<const char*, int>>{{"a.jpg", 2}, {"z.jpg", 2}, {"m.jpg", 5}}) {
        l.push_back(Pict(n));
        // A rating of 2 is stored as 0x82; the sort and the captions have to look past the top
        // bit.
        l.back()->Rating = uint8_t(r | 0x80);  // the mark bit does not count
    }
    std::vector<TSortPict> g;
    SortPictList(g, l, kDirs, Key(9));
    // Although the key is ascending, the highest rating comes first and equal ratings run from Z
    // to A. The captions are the rating plus one: 5 gives "6" and 2 gives "3".
    EXPECT_EQ(Names(l), (std::vector<std::string>{"m.jpg", "z.jpg", "a.jpg"}));
    EXPECT_EQ(Captions(g), (std::vector<std::string>{"6", "3"}));

    TPictList n;
    n.push_back(Pict("img_100.jpg"));
    n.push_back(Pict("img_10.jpg"));
    n.push_back(Pict("IMG_11.jpg"));
    SortPictList(g, n, kDirs, Key(22));
    // Shorter names come first: "img_10.jpg" has 10 characters and "img_100.jpg" has 11. Names of
    // equal length compare without regard to case, or "IMG_11.jpg" would lead.
    EXPECT_EQ(Names(n), (std::vector<std::string>{"img_10.jpg", "IMG_11.jpg", "img_100.jpg"}));
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].Caption, "");
}

TEST(PictSort, SizeRanges) {
    // Ranges step by 100 K below 1 M, by 1 M up to 10 M and by 10 M up to 100 M; everything above
    // shares range 28. The value 1030000 is about 1005 K, already past 1000 K but still under 1 M,
    // so it stays in range 9.
    struct Case {
        int64_t Size;
        int Range;
        const char* Caption;
    } cases[] = {{0, 0, "0 - 100 K"},
                 {1030000, 9, "900 - 1000 K"},
                 {1048576, 10, "1 - 2 M"},
                 {5 * 1048576, 14, "5 - 6 M"},
                 {10 * 1048576, 19, "10 - 20 M"},
                 {25 * 1048576, 20, "20 - 30 M"},
                 {150ll * 1048576, 28, "100M -  "}};
    for (const auto& c : cases) {
        EXPECT_EQ(SizeRange(c.Size), c.Range) << c.Size;
        EXPECT_EQ(SizeRangeCaption(c.Range), c.Caption) << c.Size;
    }
}

TEST(PictSort, PixelGroupsBothDirections) {
    TPictList l;
    // Captions count in units of 10,000 pixels: 800 x 600 is 48 units and falls in "40 - 50", 1000
    // x 500 is 50 and starts the next range, 4000 x 3000 is 1200, and 6000 x 5000 is 3000, in the
    // open last range.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{1000, 500}, {4000, 3000}, {800, 600}, {6000, 5000}}) {
        l.push_back(Pict("p" + std::to_string(w)));
        l.back()->Exif.PixelWidth = int16_t(w);
        l.back()->Exif.PixelHeight = int16_t(h);
    }
    std::vector<TSortPict> g;
    SortPictList(g, l, kDirs, Key(8));
    EXPECT_EQ(Captions(g), (std::vector<std::string>{"40 - 50 ", "50 - 60 ", "1200 - 1300 ", "2000 - "}));
    EXPECT_EQ(GroupCaption(g[0], l[0].get(), true), "40 - 50 万画素");
    SortPictList(g, l, kDirs, Key(8, true, false));
    // Going down, the closed ranges have no trailing blank, while the open one keeps its own.
    EXPECT_EQ(Captions(g), (std::vector<std::string>{"2000 - ", "1200 - 1300", "50 - 60", "40 - 50"}));
    EXPECT_EQ(Names(l).front(), "p6000");
}

TEST(PictSort, MonthGroupsWithoutGrouping) {
    TPictList l;
    l.push_back(Pict("a.jpg"));
    l.push_back(Pict("b.jpg"));
    // The year counts from 1980 in the top seven bits, followed by four bits for the month and
    // five for the day.
    l[1]->ShotDate = (uint32_t(27) << 25) | (2u << 21) | (3u << 16);  // 2007-02-03
    std::vector<TSortPict> g;
    // Months form groups even when grouping is off; key 6 further down falls back to a single
    // group in that case.
    SortPictList(g, l, kDirs, Key(3, false));
    EXPECT_EQ(Captions(g), (std::vector<std::string>{"2006/06", "2007/02"}));
    EXPECT_EQ(GroupCaption(g[0], nullptr, false), "作成月 : ");
    SortPictList(g, l, kDirs, Key(1, true));
    EXPECT_EQ(Captions(g), (std::vector<std::string>{"2006/06/27", "2007/02/03"}));
    EXPECT_EQ(g[1].Year, 2007);
    EXPECT_EQ(g[1].Day, 3);
    EXPECT_EQ(GroupCaption(g[1], nullptr, true), "作成日 : 2007/02/03 ");
    // not grouped, a key other than month or year: one group
    SortPictList(g, l, kDirs, Key(6, false));
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].Count, 2);
    EXPECT_EQ(GroupCaption(g[0], nullptr, false), "名前");
}

TEST(PictSort, DuplicatesLargestSetFirst) {
    TPictList l;
    auto add = [&](const char* n, int size, int64_t fp) {
        l.push_back(Pict(n));
        l.back()->FileSize = size;
        l.back()->Fingerprint = fp;
    };
    // The sets are added mixed up and with the unique picture first, so neither the input order
    // nor its small size can explain the result.
    add("single.jpg", 50, 9);
    add("p1.jpg", 100, 5);
    add("t1.jpg", 300, 7);
    add("p2.jpg", 100, 5);
    add("t2.jpg", 300, 7);
    add("t3.jpg", 300, 7);
    std::vector<TSortPict> g;
    SortPictList(g, l, kDirs, Key(15));
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].Count, 3);
    EXPECT_EQ(g[1].Count, 2);
    EXPECT_EQ(g[2].Count, 1);
    EXPECT_EQ(l[0]->FileSize, 300);
    EXPECT_EQ(l[5]->FileName, "single.jpg");
    // The wording depends on whether the group holds one picture or a set; the name is that of the
    // picture passed in.
    EXPECT_EQ(GroupCaption(g[2], l[5].get(), true), "固有画像 : single.jpg ");
    EXPECT_EQ(GroupCaption(g[0], l[0].get(), true), "重複画像 : t1.jpg ");
}

TEST(PictSort, EmptyKeysAndEntries) {
    TPictList empty;
    std::vector<TSortPict> g;
    SortPictList(g, empty, kDirs, Key(0));
    EXPECT_TRUE(g.empty());
    TPictList l;
    l.push_back(Pict("b.jpg"));
    l.push_back(Pict("a.jpg"));
    SortPictList(g, l, kDirs, Key(0));
    // Key 0 leaves the order as it is but still makes one group.
    EXPECT_EQ(Names(l), (std::vector<std::string>{"b.jpg", "a.jpg"}));
    ASSERT_EQ(g.size(), 1u);
    SortPictList(g, l, kDirs, Key(19));
    // Key 19 leaves no group at all, even for a list with pictures, so callers cannot count on
    // g[0].
    EXPECT_TRUE(g.empty());
    // list entries go to the front with a group of their own
    l.push_back(Pict("Folded"));
    l.back()->Exif.Kind = pkListEntry;
    // The entry was added last and moves to the front. The pictures are sorted behind it, so their
    // first group starts at index 1.
    SortWithEntries(g, l, kDirs, nullptr, Key(6));
    EXPECT_EQ(Names(l), (std::vector<std::string>{"Folded", "a.jpg", "b.jpg"}));
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].Count, 1);
    EXPECT_EQ(g[1].First, 1);
    EXPECT_EQ(g[1].Caption, "A : a");
}

TEST(PictSort, CaptionsForEmptyValuesAndMenu) {
    TSortPict g;
    g.GroupKind = 10;
    // The group holds no value, so the caption says that there is none. No picture is passed, and
    // the caption must manage without one.
    EXPECT_EQ(GroupCaption(g, nullptr, true), "カメラ名なし : ");
    g.GroupKind = 16;
    EXPECT_EQ(GroupCaption(g, nullptr, true), "キーワードなし : ");
    g.GroupKind = 0;
    EXPECT_EQ(ListGroupCaption(g, true), "プロジェクト一覧 : ");

    TPicLS doc;
    doc.Table.Dirs = {{"/p/trip/", 2}, {"/", 1}};
    doc.Table.Picts.push_back(Pict("a.jpg", 0));
    doc.Table.Picts.push_back(Pict("b.jpg", 0));
    doc.Table.Picts.push_back(Pict("c.jpg", 1));
    doc.Header.SortKey = 5;
    doc.Header.SortGrouped = 1;
    SortPicLS(doc);
    // A folder shows its last path part and its number of pictures. The disk root has no such part
    // and is shown as "_".
    EXPECT_EQ(GroupMenuTexts(doc, 0), (std::vector<std::string>{"trip [2]", "_ [1]"}));
}

TEST(PictSort, ShootingDateSortTakesBothDatesFromTheFileWhenEitherIsMissing) {
    TTestFolder dir;
    dir.Write("a.jpg", "x");
    dir.Write("b.jpg", "y");
    uint32_t created = 0, written = 0;
    ASSERT_TRUE(GetFileDates(dir / "a.jpg", created, written));
    // The directory must be the real folder, because the sort looks up the dates of the file
    // itself.
    const std::vector<TDirMap> dirs = {{dir.Path(), 2}};
    const uint32_t exifShot = 0x2CDB6186;  // 2002, long before the file was written
    struct Case {
        uint32_t Shot, File, WantShot, WantFile;
    };
    // One zero date is enough to have both replaced, even when the other is set: the record then
    // takes the two dates from one source. Only the last case, with both present, keeps its
    // values.
    for (const Case& c : std::vector<Case>{{exifShot, 0, created, written},
                                           {0, 0x34DB6186, created, written},
                                           {0, 0, created, written},
                                           {exifShot, 0x34DB6186, exifShot, 0x34DB6186}}) {
        SCOPED_TRACE(c.Shot);
        TPictList l;
        l.push_back(Pict("a.jpg"));
        l.push_back(Pict("b.jpg"));
        l[0]->ShotDate = c.Shot;
        l[0]->FileDate = c.File;
        // The sort may move the record to another index, but the list holds pointers, so the
        // record's own address stays valid.
        TPictInfo* sorted = l[0].get();
        std::vector<TSortPict> g;
        SortPictList(g, l, dirs, Key(1));
        EXPECT_EQ(sorted->ShotDate, c.WantShot);
        EXPECT_EQ(sorted->FileDate, c.WantFile);
    }
}
