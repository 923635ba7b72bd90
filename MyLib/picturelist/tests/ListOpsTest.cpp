/*
 * Exercises the operations that change a whole list: selecting entries, storing thumbnails,
 * inserting pictures, adding and rescanning folders, and making or merging lists. Each test builds
 * a TAlbum, whose master list and list object share one temporary folder, and puts empty picture
 * files below it. Results are checked in memory and, where a save is involved, by reading the list
 * file back. ExpectSound is run after operations that mix records from several sources, since ids,
 * folder indexes and groups must still agree there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "ListFixture.h"
#include "picturelist/core/PictSort.h"
#include "picturelist/core/ThumbBitmap.h"

namespace fs = std::filesystem;

namespace {
std::vector<std::string> Names(const TPictList& l) {
    std::vector<std::string> n;
    for (const auto& p : l) n.push_back(p->FileName);
    return n;
}

// Ids unique, groups covering the list without gaps.
void ExpectSound(const TPicLS& d) {
    // Groups must follow one another without a gap, and Last is inclusive: counts 3 and 2 give 0
    // to 2 and 3 to 4, and the sum 5 must equal the number of pictures. The ASSERT leaves this
    // helper but not the calling test.
    std::set<int32_t> ids;
    for (const auto& p : d.Table.Picts) {
        EXPECT_GT(p->Id, 0);
        EXPECT_TRUE(ids.insert(p->Id).second) << "duplicate id " << p->Id;
        ASSERT_LT(p->DirIndex, d.Table.Dirs.size());
    }
    int first = 0;
    for (const auto& g : d.Groups) {
        EXPECT_EQ(g.First, first);
        EXPECT_EQ(g.Last, first + g.Count - 1);
        first += g.Count;
    }
    EXPECT_EQ(first, int(d.Table.Picts.size()));
}
}  // namespace

TEST(ListOps, SelectListEntrySetsTheSavedPosition) {
    TAlbum a;
    for (const char* n : {"A", "B", "C"}) {
        TPickedKeyData key;
        a.Master.UpdateMasterEntry(mcNew, a.Master.GetAlbumFolder() + n + ".jpe", key);
    }
    // New entries go to the front, so the one added first ends up last, at index 2.
    ASSERT_EQ(Names(a.Master.Doc.Table.Picts), (std::vector<std::string>{"C.jpe", "B.jpe", "A.jpe"}));
    EXPECT_EQ(a.Master.SelectListEntry("A"), 2);
    EXPECT_EQ(a.Master.Doc.Header.ViewPos, 2);
    // An unknown name gives -1 and must leave the saved position at 2.
    EXPECT_EQ(a.Master.SelectListEntry("Z"), -1);
    EXPECT_EQ(a.Master.Doc.Header.ViewPos, 2);
}

TEST(ListOps, EntryThumbnailIsStoredAndKeptOnSave) {
    TAlbum a;
    a.Folder("P", {"a.jpg"});
    a.List.Doc = std::move(*BuildFromFolder(a.Dir / "pics/P", KnownPictExtensions(), 1));
    a.List.UseListName("P");
    TDibBitmap b(60, 40, 24);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) b.SetPixelColor(x, y, 0x3060C0);
    // The reference points into the record owned by Doc and is used until the end of the test, so
    // Doc must not be replaced after this line.
    TPictInfo& rec = *a.List.Doc.Table.Picts[0];
    a.List.Changed = false;
    ASSERT_TRUE(a.List.SetEntryThumbnail(rec, b));
    EXPECT_TRUE(a.List.Changed);
    EXPECT_EQ(rec.ThumbSize, rec.Thumb.size());
    // The 60 x 40 bitmap fits the 160 x 160 box and comes back in its own size, not enlarged.
    auto t = ThumbToBitmap(rec, 160, 160);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 60);
    EXPECT_EQ(t->Height(), 40);
    ASSERT_TRUE(a.List.SaveList());
    TPicLS back;
    // Reading the file into a fresh document shows that the thumbnail bytes were written and not
    // just held in memory.
    ASSERT_TRUE(ReadListFile(back, a.List.GetListFilePath()));
    EXPECT_EQ(back.Table.Picts[0]->Thumb, rec.Thumb);
    // the thumbnail of a picture one pixel high is kept as a bitmap block
    TDibBitmap line(30, 1, 24);
    rec.Exif.PixelHeight = 1;
    ASSERT_TRUE(a.List.SetEntryThumbnail(rec, line));
    t = ThumbToBitmap(rec, 160, 160);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Height(), 1);
}

TEST(ListOps, InsertTablePutsItsPicturesInFront) {
    TAlbum a;
    a.Folder("Old", {"a.jpg", "b.jpg"});
    a.List.Doc = std::move(*BuildFromFolder(a.Dir / "pics/Old", KnownPictExtensions(), 1));
    // The folded records count as well, so a new id cannot meet that of a hidden picture.
    int32_t oldMax = MaxPictId(a.List.Doc.Table.Picts, a.List.Doc.Folded);
    size_t oldGroups = a.List.Doc.Groups.size();
    a.Folder("New", {"x.jpg", "y.jpg", "z.jpg"});
    TPIOTBL table;
    ScanFolderList({a.Dir / "pics/New"}, table, KnownPictExtensions(), 1);
    ASSERT_EQ(table.Picts.size(), 3u);
    ASSERT_TRUE(a.List.InsertTable(table, 0, 5));
    const TPicLS& d = a.List.Doc;
    ASSERT_EQ(d.Table.Picts.size(), 5u);
    std::set<std::string> front;
    // The order among the inserted pictures is left open, so their names are compared as a set;
    // their place before the old ones is fixed.
    for (int i = 0; i < 3; ++i) {
        front.insert(d.Table.Picts[i]->FileName);
        EXPECT_GT(d.Table.Picts[i]->Id, oldMax);
        EXPECT_EQ(a.List.GetDir(d.Table.Picts[i]->DirIndex), a.Dir / "pics/New/");
    }
    EXPECT_EQ(front, (std::set<std::string>{"x.jpg", "y.jpg", "z.jpg"}));
    // The old pictures move from index 0 to 3, and their folder index must still lead to their own
    // folder after the tables are joined.
    EXPECT_EQ(a.List.GetDir(d.Table.Picts[3]->DirIndex), a.Dir / "pics/Old/");
    EXPECT_GT(d.Groups.size(), oldGroups);
    EXPECT_EQ(d.Groups[0].Count, 3);
    ExpectSound(d);
    EXPECT_TRUE(a.List.Changed);
    TPIOTBL empty;
    // An empty table is refused with false.
    EXPECT_FALSE(a.List.InsertTable(empty, 0, 1));
}

TEST(ListOps, TreeFoldersAddedRescannedAndOpenedTogether) {
    TAlbum a;
    std::string one = a.Folder("One", {"a.jpg", "b.jpg"});
    std::string two = a.Folder("Two", {"c.jpg"});
    ASSERT_TRUE(a.List.OpenTreeFolder(one));
    ASSERT_EQ(a.List.Doc.Table.Picts.size(), 2u);
    PPictInfo first = a.List.AddTreeFolder(two);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->FileName, "c.jpg");
    EXPECT_EQ(a.List.Doc.Table.Picts.size(), 3u);
    // Ids come from the counter in the master list: two pictures of the first folder and one of
    // the second bring it to 3.
    EXPECT_EQ(a.Master.Doc.Header.IdCounter, 3);
    ExpectSound(a.List.Doc);
    // A folder that does not exist gives no record.
    EXPECT_FALSE(a.List.AddTreeFolder(a.Dir / "pics/none"));
    // new files in both folders come in on a rescan; nothing twice
    Touch(one + "/d.jpg");
    Touch(two + "/e.jpg");
    // The result is the number of pictures added, one from each folder; the second rescan finds
    // them present and gives 0.
    EXPECT_EQ(a.List.RescanFolders(), 2);
    EXPECT_EQ(a.List.Doc.Table.Picts.size(), 5u);
    EXPECT_EQ(a.List.RescanFolders(), 0);
    ExpectSound(a.List.Doc);

    // opened together: the record of the named file, else the first picture
    TMyPictList l;
    l.MasterList = &a.Master;
    l.SetAlbumFolders("tovarel", a.Dir.Path, "", "Trip");
    // The result is the index of the record named by the full path, or -1 when there is nothing to
    // open.
    int i = l.OpenFolders({one, two}, one + "/b.jpg");
    ASSERT_GE(i, 0);
    EXPECT_EQ(l.Doc.Table.Picts[i]->FileName, "b.jpg");
    std::set<std::string> all;
    for (const auto& p : l.Doc.Table.Picts) all.insert(p->FileName);
    EXPECT_TRUE(all.count("a.jpg") && all.count("c.jpg") && all.count("e.jpg"));
    i = l.OpenFolders({two}, "nothing.jpg");
    ASSERT_GE(i, 0);
    // No record matches the name, so the first picture is chosen, and a folder entry must not be
    // taken for one.
    EXPECT_NE(l.Doc.Table.Picts[i]->Exif.Kind, pkFolder);
    EXPECT_EQ(l.OpenFolders({}, ""), -1);
}

TEST(ListOps, ListFromFoldersIsSavedAndRegistered) {
    TAlbum a;
    std::string one = a.Folder("One", {"a.jpg", "b.jpg"});
    std::string two = a.Folder("Two", {"c.jpg"});
    // The missing third folder is skipped and does not make the call fail: two folders and three
    // pictures are saved.
    ASSERT_TRUE(a.List.MakeListFromFolders({one, two, a.Dir / "pics/none"}, "Both"));
    TPicLS back;
    ASSERT_TRUE(ReadListFile(back, a.Master.GetAlbumFolder() + "Both.jpe"));
    EXPECT_EQ(back.Table.Picts.size(), 3u);
    EXPECT_EQ(back.Table.Dirs.size(), 2u);
    EXPECT_EQ(back.Header.SortKey, 1);
    EXPECT_EQ(Names(a.Master.Doc.Table.Picts), (std::vector<std::string>{"Both.jpe"}));
}

TEST(ListOps, NamesAndSharedAlbums) {
    TAlbum a;
    // Without a folder in the table there is no name to derive, so a fixed working name is used.
    EXPECT_EQ(a.List.NewListNameFromFirstDir(), "@@workset");
    a.List.Doc.Table.Dirs.push_back({"/x/Photos/", 1});
    EXPECT_EQ(a.List.NewListNameFromFirstDir(), "Photos");
    // A list file of that name in the album folder makes it taken, and the next name gets the
    // suffix _1.
    Touch(a.Master.GetAlbumFolder() + "Photos.jpe");
    EXPECT_EQ(a.List.NewListNameFromFirstDir(), "Photos_1");

    TMyPictList other;
    other.SetAlbumFolders("tovarel", a.Dir.Path, "", "Elsewhere");
    // Sharing replaces the folders set for "Elsewhere" with those of the other list, along with
    // its master list.
    other.ShareAlbumFrom(a.List);
    EXPECT_EQ(other.MasterList, &a.Master);
    EXPECT_EQ(other.GetAlbumFolder(), a.Master.GetAlbumFolder());
    EXPECT_EQ(other.GetCacheRoot(), a.Master.GetCacheRoot());
    EXPECT_EQ(other.GetTempFolder(), a.Master.GetTempFolder());
    TMyPictList third;
    third.ShareAlbumFrom(a.Master);  // the master list itself is the one shared
    EXPECT_EQ(third.MasterList, &a.Master);
    third.SetMasterEntry(nullptr);
    EXPECT_EQ(third.MasterList, nullptr);
}

TEST(ListOps, InsertPathsPastesAndTurnsSortingOff) {
    TAlbum a;
    a.Folder("T", {"a.jpg"});
    a.List.Doc = std::move(*BuildFromFolder(a.Dir / "pics/T", KnownPictExtensions(), 1));
    a.List.UseListName("T");
    ASSERT_TRUE(a.List.SaveList());
    std::string s = a.Folder("S", {"p.jpg", "q.jpg"});
    // Sorting is switched on first, since pasting at a chosen position has to turn it off to keep
    // that position.
    a.List.Doc.Header.SortKey = 3;
    ASSERT_TRUE(a.List.InsertPaths({s + "/p.jpg", s + "/q.jpg"}, 0));
    EXPECT_EQ(a.List.Doc.Header.SortKey, 0);
    EXPECT_EQ(a.List.Doc.Table.Picts.size(), 3u);
    // A paste that yields no picture reports false and leaves the three records alone.
    EXPECT_FALSE(a.List.InsertPaths({a.Dir / "pics/none.txt"}, 0));
    EXPECT_EQ(a.List.Doc.Table.Picts.size(), 3u);
}

TEST(ListOps, OpenOrMakeListMergesIntoAnExistingList) {
    TAlbum a;
    ASSERT_TRUE(a.Save(a.List, "P", {"a.jpg"}));
    std::string more = a.Folder("More", {"b.jpg", "c.jpg"});
    TPIOTBL table;
    ScanFolderList({more}, table, KnownPictExtensions(), 1);
    TMyPictList l;
    l.MasterList = &a.Master;
    l.SetAlbumFolders("tovarel", a.Dir.Path, "", "Trip");
    // The object is still empty here, so the one picture of P must come from its file before the
    // two new ones are added.
    ASSERT_TRUE(l.OpenOrMakeList(table, "P"));
    EXPECT_EQ(l.Doc.Header.SortKey, 0);
    TPicLS back;
    ASSERT_TRUE(ReadListFile(back, a.Album("P.jpe")));
    EXPECT_EQ(back.Table.Picts.size(), 3u);
    ExpectSound(back);
    // a name without a file makes the list from the table
    TPIOTBL again;
    ScanFolderList({more}, again, KnownPictExtensions(), 1);
    ASSERT_TRUE(l.OpenOrMakeList(again, "Fresh"));
    ASSERT_TRUE(ReadListFile(back, a.Album("Fresh.jpe")));
    EXPECT_EQ(back.Table.Picts.size(), 2u);
    // P was registered before and keeps its single entry; Fresh adds the second.
    EXPECT_EQ(a.Entries().size(), 2u);
    // nothing to add leaves the list as it is
    EXPECT_TRUE(l.OpenOrCreateList("P"));
    EXPECT_EQ(l.Doc.Table.Picts.size(), 3u);
}
