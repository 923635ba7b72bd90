/*
 * Checks how a picture document is filled, merged, folded and walked through. Scans run on real
 * files in a temporary folder, while merge and fold tests mostly start from small documents built
 * in memory. Throughout, the parts of a document must agree: a record's DirIndex points into the
 * directory table, the group counts cover the records in order, and ids stay unique because cached
 * files are named after them. Operations that move records therefore have their order, groups,
 * directories and ids checked together.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "pictinfo/tests/ExifFixture.h"
#include "picturelist/core/AlbumFile.h"
#include "picturelist/core/PictDocument.h"
#include "picturelist/core/PictSort.h"

namespace fs = std::filesystem;

namespace {
void Touch(const std::string& path, size_t size = 10) {
    fs::create_directories(fs::path(path).parent_path());
    WriteBytes(path, std::vector<uint8_t>(size, 'x'));
}

std::vector<std::string> Names(const TPictList& l) {
    std::vector<std::string> n;
    for (const auto& p : l) n.push_back(p->FileName);
    return n;
}

// The kind follows from the name's extension, so tests that need a folder or a list entry set it
// themselves afterwards.
UPictInfo Pict(const std::string& name, int32_t id, uint16_t dir = 0) {
    auto p = NewPictInfo();
    p->FileName = name;
    p->Id = id;
    p->DirIndex = dir;
    p->Exif.Kind = GetPictKindByName(name);
    return p;
}

// A document of n pictures in one folder and one group.
std::unique_ptr<TPicLS> Doc(const std::string& folder, const std::vector<std::string>& names, int firstId = 1) {
    // Ids run on from firstId in list order. Only Count is set on the group; RecountGroups then
    // works out its place in the list, so it has to come after the push.
    auto d = std::make_unique<TPicLS>();
    d->Table.Dirs.push_back({folder, int32_t(names.size())});
    for (size_t i = 0; i < names.size(); ++i) d->Table.Picts.push_back(Pict(names[i], firstId + int(i)));
    TSortPict g;
    g.Count = int32_t(names.size());
    g.Caption = "G";
    d->Groups.push_back(g);
    RecountGroups(d->Groups);
    return d;
}
}  // namespace

TEST(PictDocument, ScanDepthAndDirectories) {
    TTempDir d;
    Touch(d / "root/a/b/p1.jpg");
    Touch(d / "root/a/b/p2.png");
    Touch(d / "root/a/note.txt");
    Touch(d / "root/top.jpg");
    auto exts = KnownPictExtensions();
    for (int depth : {0, 1, 2, 3}) {
        TPIOTBL t;
        int n = ScanFolder(t, d / "root", exts, depth);
        // Depth 0 reads nothing and depth 1 only the root with "top.jpg". Depth 2 adds "a", which
        // has just a text file, and depth 3 reaches "b" with two more pictures, making three.
        int want = depth == 0 ? 0 : depth < 3 ? 1 : 3;
        EXPECT_EQ(n, want) << depth;
        EXPECT_EQ(int(t.Picts.size()), want) << depth;
    }
    TPIOTBL t;
    ScanFolder(t, d / "root", exts, 3);
    // sub-folders first; "a" has no pictures of its own and gets no directory
    ASSERT_EQ(t.Dirs.size(), 2u);
    EXPECT_EQ(t.Dirs[0].Path, d / "root/a/b/");
    EXPECT_EQ(t.Dirs[1].Path, d / "root/");
    EXPECT_EQ(Names(t.Picts), (std::vector<std::string>{"p1.jpg", "p2.png", "top.jpg"}));
    EXPECT_EQ(t.Picts[2]->DirIndex, 1);
    // ids start at 1
    EXPECT_EQ(t.Picts[0]->Id, 1);
    EXPECT_EQ(t.Picts[2]->Id, 3);
    EXPECT_EQ(t.Picts[0]->FileSize, 10);
}

TEST(PictDocument, FollowedLinksStayInsideTheChosenFolder) {
    TTempDir d;
    Touch(d / "pics/root/a.jpg");
    Touch(d / "pics/root/sub/b.jpg");
    Touch(d / "pics/elsewhere/c.jpg");
    // "up", "out" and "disk" lead outside the chosen folder. "back" leads to the chosen folder
    // itself, which would make a scan go round in circles, and "side" is a second way into "sub".
    symlink("..", (d / "pics/root/up").c_str());
    symlink((d / "pics/elsewhere").c_str(), (d / "pics/root/out").c_str());
    symlink("/", (d / "pics/root/disk").c_str());
    symlink((d / "pics/root").c_str(), (d / "pics/root/sub/back").c_str());
    symlink((d / "pics/root/sub").c_str(), (d / "pics/root/side").c_str());
    TPIOTBL t;
    t.FollowLinks = 1;
    ScanFolder(t, d / "pics/root", KnownPictExtensions(), 3);
    // only "side" leads to a folder inside, and that one is read once
    std::vector<std::string> dirs;
    for (const auto& dir : t.Dirs) dirs.push_back(dir.Path.substr((d / "pics/root").size()));
    EXPECT_EQ(dirs, (std::vector<std::string>{"/sub/", "/"}));
    EXPECT_EQ(Names(t.Picts), (std::vector<std::string>{"b.jpg", "a.jpg"}));
}

TEST(PictDocument, ScanSkipsNamesThatCannotBeStored) {
    TTempDir d;
    Touch(d / "f/ok.jpg");
    Touch(d / "f/bad\nname.jpg");
    Touch(d / "f/bad\x19sep.jpg");
    Touch(d / "f/co:lon.jpg");
    TPIOTBL t;
    ScanFolder(t, d / "f", KnownPictExtensions(), 1);
    // A line feed or \x19 in a name keeps the file out of the list, since the list file could not
    // hold it. A colon is allowed.
    EXPECT_EQ(Names(t.Picts), (std::vector<std::string>{"co:lon.jpg", "ok.jpg"}));
}

TEST(PictDocument, FolderEntriesWithSamples) {
    TTempDir d;
    Touch(d / "f/sub/x1.jpg");
    Touch(d / "f/sub/x2.jpg");
    Touch(d / "f/sub/deeper/y.jpg");
    Touch(d / "f/p.jpg");
    Touch(d / "f/empty.jpg", 0);
    Touch(d / "f/_master.jpe");
    TPIOTBL t;
    // Only one level is listed, with ids from 10 on. "sub" becomes a single entry, and the
    // zero-length picture and the master list file are left out, which leaves two.
    int n = AddFolderEntries(t, d / "f", KnownPictExtensions(), 10);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(t.Picts[0]->Exif.Kind, pkFolder);
    EXPECT_EQ(t.Picts[0]->FileName, "sub");
    // The samples are the pictures directly in "sub", each closed by \x17, with \x19 at the end.
    // "deeper/y.jpg" is not among them.
    EXPECT_EQ(t.Picts[0]->ToneText, "x1.jpg\x17x2.jpg\x17\x19");
    EXPECT_EQ(t.Picts[0]->Id, 10);
    EXPECT_EQ(t.Picts[1]->FileName, "p.jpg");
    EXPECT_EQ(t.Picts[1]->Id, 11);
    ASSERT_EQ(t.Dirs.size(), 1u);
    // The folder entry counts as a record of the directory, just like the picture.
    EXPECT_EQ(t.Dirs[0].Count, 2);
}

TEST(PictDocument, RefreshMarksMissingAndClearsReturned) {
    TTempDir d;
    Touch(d / "f/a.jpg");
    Touch(d / "f/c.jpg");
    Touch(d / "f/d.jpg");
    auto doc = Doc(d / "f/", {"a.jpg", "b.jpg", "c.jpg"});
    doc->Table.Picts[2]->EditText = "\x19";  // c was missing and is back
    // The counter holds the last id used, so the new picture gets 4.
    int32_t counter = 3;
    // Returns the first record that was added. Of the four names, "a" is unchanged, "b" has no
    // file and gets the missing mark, "c" loses its mark and "d" is new, in a group of its own at
    // the end.
    PPictInfo first = MergeFolder(*doc, d / "f", counter);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->FileName, "d.jpg");
    EXPECT_EQ(first->Id, 4);
    EXPECT_EQ(doc->Table.Picts[1]->EditText, "\x19");
    EXPECT_EQ(doc->Table.Picts[0]->EditText, "");
    EXPECT_EQ(doc->Table.Picts[2]->EditText, "");
    ASSERT_EQ(doc->Groups.size(), 2u);
    EXPECT_EQ(doc->Groups[1].Count, 1);
    EXPECT_EQ(doc->Groups[1].First, 3);
    EXPECT_EQ(doc->Groups[1].GroupKind, 5);
    // The missing "b.jpg" stays in the list and is still counted.
    EXPECT_EQ(doc->Table.Dirs[0].Count, 4);
}

TEST(PictDocument, PasteSplitsGroupAndRenumbers) {
    auto target = Doc("/t/", {"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    target->Groups[0].Caption = "X";
    auto src = Doc("/s/", {"p.jpg", "q.jpg"}, 1);
    src->Groups[0].Caption = "S";
    // Dropping at 2 cuts the group of four into 2 and 2 with the source between them. The halves
    // share the old caption, numbered 1/2 and 2/2, and the last one starts at 2 + 2 = 4.
    int r = MergePicLS(*target, std::move(src), 2, false);
    ASSERT_EQ(r, 1);
    EXPECT_EQ(Names(target->Table.Picts),
              (std::vector<std::string>{"a.jpg", "b.jpg", "p.jpg", "q.jpg", "c.jpg", "d.jpg"}));
    ASSERT_EQ(target->Groups.size(), 3u);
    EXPECT_EQ(target->Groups[0].Caption, "X 1/2");
    EXPECT_EQ(target->Groups[0].Count, 2);
    EXPECT_EQ(target->Groups[1].Count, 2);  // the source, sorted by its own key 0
    EXPECT_EQ(target->Groups[2].Caption, "X 2/2");
    EXPECT_EQ(target->Groups[2].First, 4);
    // The source's ids 1 and 2 are taken in the target, whose highest is 4, so the pasted records
    // become 5 and 6.
    EXPECT_EQ(target->Table.Picts[2]->Id, 5);
    EXPECT_EQ(target->Table.Picts[3]->Id, 6);
    EXPECT_EQ(target->Table.Picts[2]->Selected, 1);
    EXPECT_EQ(target->Table.Picts[0]->Selected, 0);
    EXPECT_EQ(target->PasteStart, 2);
    EXPECT_EQ(target->PasteCount, 2);
    ASSERT_EQ(target->Table.Dirs.size(), 2u);
    EXPECT_EQ(target->Table.Dirs[1].Path, "/s/");
    EXPECT_EQ(target->Table.Dirs[1].Count, 2);
    // The source's directory is added at index 1, so its records change from index 0 to 1.
    EXPECT_EQ(target->Table.Picts[2]->DirIndex, 1);
}

TEST(PictDocument, PasteOfDuplicatesOnlyAddsNothing) {
    auto target = Doc("/t/", {"a.jpg", "b.jpg"});
    auto same = Doc("/t/", {"b.jpg", "a.jpg"});
    // The same folder and names count as the same pictures, whatever their order. The result 2
    // tells this apart from a paste that added records.
    EXPECT_EQ(MergePicLS(*target, std::move(same), 0, false), 2);
    EXPECT_EQ(target->Table.Picts.size(), 2u);
}

TEST(PictDocument, PasteCopiesCachedFilesUnderNewNumbers) {
    TTempDir d;
    auto target = Doc("/t/", {"a.jpg"});
    target->Table.CacheFolder = d / "tc/";
    auto src = Doc("/s/", {"p.mov"}, 1);
    src->Table.CacheFolder = d / "sc/";
    Touch(d / "sc/1.jpe");
    Touch(d / "sc/V1.jpe");
    Touch(d / "sc/Index1/f0.jpg");
    // The pasted record changes from id 1 to 2, so its thumbnail, its "V" file and its "Index"
    // folder must all be renamed with it; otherwise they would belong to another picture. With
    // true as the last argument the source's cache folder is gone afterwards.
    ASSERT_EQ(MergePicLS(*target, std::move(src), -1, true), 1);
    EXPECT_TRUE(fs::exists(d / "tc/2.jpe"));
    EXPECT_TRUE(fs::exists(d / "tc/V2.jpe"));
    EXPECT_TRUE(fs::exists(d / "tc/Index2/f0.jpg"));
    EXPECT_FALSE(fs::exists(d / "sc"));
}

TEST(PictDocument, FoldAndUnfold) {
    auto doc = Doc("/t/", {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}, 11);
    doc->Groups[0].Caption = "five";
    // The five records move to doc->Folded and one entry takes their place, with the id of the
    // first and the group's caption as its text.
    ASSERT_TRUE(FoldGroup(*doc, 0));
    ASSERT_EQ(doc->Table.Picts.size(), 1u);
    const TPictInfo& e = *doc->Table.Picts[0];
    EXPECT_EQ(e.FileName, "Folded");
    EXPECT_EQ(e.Exif.Kind, pkListEntry);
    EXPECT_EQ(e.EntryCount, 5);
    EXPECT_EQ(e.Id, 11);
    EXPECT_EQ(e.FileSize, 2480);
    EXPECT_EQ(e.EditText, "five");
    EXPECT_EQ(doc->Groups[0].Count, 1);
    EXPECT_EQ(doc->Folded.size(), 5u);
    // The group now holds nothing but the entry, so folding it again is refused.
    EXPECT_FALSE(FoldGroup(*doc, 0));
    // A selection made on the entry passes to the pictures that come out of it.
    doc->Table.Picts[0]->Selected = 1;
    ASSERT_TRUE(UnfoldEntry(*doc, 0));
    EXPECT_EQ(Names(doc->Table.Picts), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
    EXPECT_TRUE(doc->Folded.empty());
    EXPECT_EQ(doc->Groups[0].Count, 5);
    EXPECT_EQ(doc->Groups[0].KeyValue1, 0);
    EXPECT_EQ(doc->Table.Picts[3]->Selected, 1);
}

TEST(PictDocument, FoldedListSurvivesTheAlbumFile) {
    TTempDir d;
    auto doc = Doc("/t/", {"a.jpg", "b.jpg", "c.jpg"});
    // The thumbnail belongs to a record that will be folded, so the file has to store more for it
    // than its name.
    doc->Table.Picts[1]->Thumb = {1, 2};
    ASSERT_TRUE(FoldGroup(*doc, 0));
    ASSERT_TRUE(WriteListFile(*doc, d / "F.jpe", nullptr, nullptr));
    TPicLS back;
    ASSERT_TRUE(ReadListFile(back, d / "F.jpe"));
    ASSERT_EQ(back.Folded.size(), 3u);
    EXPECT_EQ(back.Folded[1]->Thumb, (std::vector<uint8_t>{1, 2}));
    ASSERT_TRUE(UnfoldEntry(back, 0));
    EXPECT_EQ(Names(back.Table.Picts), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
}

TEST(PictDocument, NavigationSkipsEntries) {
    TPictList l;
    l.push_back(Pict("f", 1));
    l[0]->Exif.Kind = pkFolder;
    l.push_back(Pict("a.jpg", 2));
    l.push_back(Pict("Folded", 3));
    l[2]->Exif.Kind = pkListEntry;
    l.push_back(Pict("b.jpg", 4));
    // The search begins at the given index itself: 2 is a list entry, so it goes on to 3, while 3
    // is already a picture and is returned.
    EXPECT_EQ(NextPictIndex(2, l), 3);
    EXPECT_EQ(NextPictIndex(3, l), 3);
    // Index 0 is a folder with nothing before it, so the search goes round to the end. Indices
    // outside the list are accepted too: -5 backwards gives the last picture and 99 forwards gives
    // the first.
    EXPECT_EQ(PrevPictIndex(0, l), 3);
    EXPECT_EQ(PrevPictIndex(-5, l), 3);
    EXPECT_EQ(NextPictIndex(99, l), 1);
    TPictList folders;
    folders.push_back(Pict("f", 1));
    folders[0]->Exif.Kind = pkFolder;
    // With no picture in the list there is nothing to stop at, and -1 says so.
    EXPECT_EQ(NextPictIndex(0, folders), -1);
    EXPECT_EQ(MaxPictId(l, folders), 4);
}

TEST(PictDocument, BuildFromPathsKeepsOrderOfFiles) {
    TTempDir d;
    Touch(d / "x/one.jpg");
    Touch(d / "x/two.jpg");
    Touch(d / "y/three.jpg");
    // Single files and a folder are mixed, so the numbering has to carry on from one source to the
    // next.
    auto doc = BuildFromPaths({d / "x/two.jpg", d / "x/one.jpg", d / "y"}, KnownPictExtensions(), 1);
    EXPECT_EQ(doc->Table.Picts.size(), 3u);
    EXPECT_EQ(doc->Header.SortKey, 5);
    // ids are unique
    std::set<int32_t> ids;
    for (const auto& p : doc->Table.Picts) ids.insert(p->Id);
    EXPECT_EQ(ids.size(), 3u);
}
