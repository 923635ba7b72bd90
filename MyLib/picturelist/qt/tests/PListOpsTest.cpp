// The list operations hosts call: queries, selecting by id and index, marks, scrolling to a path,
// album entries, closing a list with unwritten turns, the bounds and drag-end events, the busy
// switch, list sets named to the host, and the folder picture requested by a chosen folder entry.
#include <filesystem>

#include "pictinfo/core/ExifReader.h"
#include "picturelist/core/PictDocument.h"
#include "picturelist/qt/tests/PListFixture.h"

namespace fs = std::filesystem;

namespace {

TEST_F(PListTest, QueriesOverDirectoriesAndRecords) {
    const std::string a = Folder("a", 3), b = Folder("b", 2, 3);
    Fill(*list, {a, b}, "ab");
    auto& picts = list->Doc().Table.Picts;
    ASSERT_EQ(picts.size(), 5u);
    picts[4]->Exif.Kind = pkListEntry;
    EXPECT_EQ(list->DirCount(), 2);
    EXPECT_EQ(list->GetDirList(), (std::vector<std::string>{a + "/", b + "/"}));
    EXPECT_EQ(list->PictCountNoAlbums(), 4);
    EXPECT_EQ(list->FullPathOfFileName("P003.JPG"), b + "/p003.jpg");
    EXPECT_EQ(list->FullPathOfFileName("none.jpg"), "");
    EXPECT_EQ(list->Data().GetPict(2), picts[2].get());
    EXPECT_EQ(list->Data().GetPict(5), nullptr);
    EXPECT_EQ(list->Data().GetPict(-1), nullptr);
    EXPECT_EQ(list->Data().IndexOfRecord(picts[3].get()), 3);
    TPictInfo stranger;
    EXPECT_EQ(list->Data().IndexOfRecord(&stranger), -1);
}

TEST_F(PListTest, SelectingByIdIndexAndTheCurrentPicture) {
    Fill(*list, {Folder("trip", 6)}, "trip");
    std::vector<int> chosen;
    list->OnPictSelect = [&](TObject*, int id, const std::string&, const std::string&, PPictInfo&) {
        chosen.push_back(id);
    };
    const int32_t id4 = list->Doc().Table.Picts[4]->Id;
    EXPECT_TRUE(list->SelectById(id4));
    EXPECT_FALSE(list->SelectById(9999));
    EXPECT_EQ(list->CurrentIndex(), 4);
    EXPECT_EQ(Selected(*list), std::vector<int>{4});
    EXPECT_EQ(chosen, std::vector<int>{4});

    // by index: selected and current without an event
    EXPECT_TRUE(list->SelectIndex(2));
    EXPECT_FALSE(list->SelectIndex(6));
    EXPECT_EQ(list->CurrentIndex(), 2);
    EXPECT_EQ(Selected(*list), std::vector<int>{2});
    EXPECT_EQ(chosen.size(), 1u);

    list->ClearSelection();
    EXPECT_TRUE(list->MarkCurrentSelected());
    EXPECT_EQ(Selected(*list), std::vector<int>{2});
    EXPECT_TRUE(list->FireSelectCurrent());
    EXPECT_EQ(chosen, (std::vector<int>{4, 2}));

    std::vector<int> cursor;
    list->OnSetCursor = [&](TObject*, int id, const std::string&, const std::string&, PPictInfo&) {
        cursor.push_back(id);
    };
    list->FireCursorMoved();
    EXPECT_EQ(cursor, std::vector<int>{2});
}

TEST_F(PListTest, MarksOfOneAndOfTheSelectedRecords) {
    Fill(*list, {Folder("trip", 4)}, "trip");
    auto& picts = list->Doc().Table.Picts;
    list->Data().Changed = false;
    list->ToggleMark(1);
    EXPECT_TRUE(picts[1]->Rating & 0x80);
    EXPECT_EQ(picts[1]->Rating & 0x7F, 2);  // the rating stays
    EXPECT_TRUE(list->Data().Changed);
    list->ToggleMark(1);
    EXPECT_FALSE(picts[1]->Rating & 0x80);
    list->ApplySelection(0, 1);
    list->ApplySelection(3, 2);
    list->SetMarkOfSelected(true);
    for (int i = 0; i < 4; ++i) EXPECT_EQ((picts[size_t(i)]->Rating & 0x80) != 0, i == 0 || i == 3) << i;
    list->SetMarkOfSelected(false);
    for (const auto& p : picts) EXPECT_FALSE(p->Rating & 0x80);
}

TEST_F(PListTest, ScrollingToARecordOrAPath) {
    const std::string folder = Folder("long", 60);
    Fill(*list, {folder}, "long");
    ASSERT_GT(list->Grid().LargestTopLine, 3);
    const int perLine = list->Grid().Columns;
    // the current picture on the second visible line: the path's picture takes its place
    list->ScrollToLine(1);
    list->SelectIndex(2 * perLine);
    const int screenLine = list->Grid().RowOfIndex(list->CurrentIndex()) - list->TopLine();
    ASSERT_TRUE(list->ScrollToPath(folder + "/p040.jpg"));
    EXPECT_EQ(list->CurrentIndex(), 40);
    EXPECT_EQ(list->Grid().RowOfIndex(40) - list->TopLine(), screenLine);
    EXPECT_FALSE(list->ScrollToPath(folder + "/none.jpg"));

    list->ScrollToPict(list->Doc().Table.Picts[30].get(), 0);
    EXPECT_EQ(list->TopLine(), list->Grid().RowOfIndex(30));
    EXPECT_EQ(Selected(*list), std::vector<int>{30});
    TPictInfo stranger;
    list->ScrollToPict(&stranger, 0);
    EXPECT_EQ(list->TopLine(), 0);
}

TEST_F(PListTest, AlbumEntriesAreRemovedAllOrOnlySelected) {
    Fill(*list, {Folder("trip", 5)}, "trip");
    auto& picts = list->Doc().Table.Picts;
    for (int i : {0, 2, 3}) picts[size_t(i)]->Exif.Kind = pkListEntry;
    list->ApplySelection(2, 1);
    EXPECT_EQ(list->RemoveAlbumEntries(true), 1);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"p000.jpg", "p001.jpg", "p003.jpg", "p004.jpg"}));
    EXPECT_EQ(list->RemoveAlbumEntries(false), 2);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"p001.jpg", "p004.jpg"}));
    ASSERT_EQ(list->Doc().Groups.size(), 1u);
    EXPECT_EQ(list->Doc().Groups[0].Count, 2);
    EXPECT_EQ(list->Doc().Groups[0].Last, 1);
    EXPECT_EQ(list->RemoveAlbumEntries(false), 0);
}

// A turn that could not be written to its file is reported when the list is closed.
TEST_F(PListTest, ClosingAListReportsTheTurnsNotWritten) {
    const std::string folder = Folder("rot", 3);
    Fill(*list, {folder}, "rot");
    std::vector<std::string> reported;
    list->Data().OnChangePInfoList = [&](TMyPictList& sender, PPictInfo prev, PPictInfo next) {
        EXPECT_EQ(&sender, &list->Data());
        EXPECT_EQ(next, nullptr);
        reported.push_back(prev->FileName);
    };
    list->ApplySelection(1, 1);
    list->RotateSelected(6);  // a plain JPEG: its file cannot take the turn
    ASSERT_EQ(list->Doc().Table.Picts[1]->Edited, 1);
    EXPECT_TRUE(reported.empty());
    list->OpenFolder(Folder("next", 2));
    EXPECT_EQ(reported, std::vector<std::string>{"p001.jpg"});
    ASSERT_TRUE(plfixture::WaitFor([&] { return list->WorkerState() == wsNone; }, 20000));
}

TEST_F(PListTest, BoundsAndOutsideDragEndEvents) {
    int bounds = 0, dragEnds = 0;
    list->OnSetBounds = [&](TObject* s) { bounds += s == list; };
    list->OnMyDragEnd = [&](TObject* s) { dragEnds += s == list; };
    list->SetBounds(0, 0, 700, 500);
    list->SetBoundsRect(TRect{0, 0, 800, 600});
    EXPECT_EQ(bounds, 2);
    ASSERT_TRUE(list->DragSource().OnDropped);
    list->DragSource().OnDropped(&list->DragSource());
    EXPECT_EQ(dragEnds, 1);
}

// A long pass holds the busy switch: a list opened meanwhile would pull the document away.
TEST_F(PListTest, LongPassesRefuseToOpenListsMeanwhile) {
    const std::string folder = Folder("raw", 2);
    Fill(*list, {folder}, "raw");
    list->Data().SaveList();
    const std::string saved = list->Data().GetListFilePath();
    WriteBytes(folder + "/r.nef", {1, 2, 3});
    ASSERT_GT(list->AddFiles({folder + "/r.nef"}), 0);
    PPictInfo raw = list->FindPictByFileName(folder + "/r.nef");
    ASSERT_NE(raw, nullptr);
    raw->Exif.Kind = pkRaw;
    raw->Thumb.clear();
    int calls = 0;
    list->Thumbs().RawLoader = [&](void*, const std::string&, const std::string&, TPictInfo*&,
                                   std::unique_ptr<TDibBitmap>& b) {
        ++calls;
        EXPECT_TRUE(list->Workers().Busy);
        EXPECT_FALSE(list->Workers().OpenListFile(saved, false));
        b = std::make_unique<TDibBitmap>(60, 40, 24);
    };
    EXPECT_EQ(list->MakeRawThumbs(nullptr), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(list->Workers().Busy);
    EXPECT_TRUE(list->Workers().OpenListFile(saved, false));
}

TEST_F(PListTest, ListSetsOpenedOrMadeByNameAreNamedToTheHost) {
    std::vector<std::string> named;
    list->OnSelectForce = [&](TObject* s, const std::string& name) {
        EXPECT_EQ(s, list);
        named.push_back(name);
    };
    std::unique_ptr<TPicLS> scanned = BuildFromFolder(Folder("day", 3), KnownPictExtensions(), 1);
    TPIOTBL& table = scanned->Table;
    ASSERT_TRUE(list->OpenOrMakeList(table, "day"));
    EXPECT_EQ(named, std::vector<std::string>{"day.jpe"});
    EXPECT_EQ(list->Doc().Table.Picts.size(), 3u);
    EXPECT_TRUE(fs::exists(list->Data().GetAlbumFolder() + "day.jpe"));
    // a folder whose list set exists is brought up to date from it
    list->OpenFolderOrList(dir / "pics/day", list->Data().GetAlbumFolder() + "day.jpe");
    EXPECT_EQ(named, (std::vector<std::string>{"day.jpe", ""}));
}

// A chosen folder entry asks for its folder's picture, made when the folder's list is saved.
TEST_F(PListTest, AChosenFolderEntryGetsItsPictureFromTheFoldersList) {
    const std::string parent = Folder("parent", 1);
    const std::string sub = Folder("parent/sub", 4);
    // camera pictures: the scan takes their EXIF thumbnails, which the folder's picture shows
    for (int i = 0; i < 4; ++i) {
        char name[32];
        snprintf(name, sizeof name, "/p%03d.jpg", i);
        WriteBytes(sub + name, ExifFixture::Camera(false).Into(plfixture::Picture(i)));
    }
    Fill(*list, {parent}, "parent");
    UPictInfo entry = NewPictInfo();
    entry->FileName = "sub";
    entry->DirIndex = 0;
    entry->Id = 77;
    entry->Exif.Kind = pkFolder;
    list->Doc().Table.Picts.push_back(std::move(entry));
    list->Doc().Groups[0].Last += 1;
    list->Doc().Groups[0].Count += 1;
    list->ShowDocument();
    ASSERT_TRUE(list->SelectPict(1));
    const std::string picture = list->Data().GetCacheRoot() + "@@SubImg/77.jpg";
    EXPECT_FALSE(fs::exists(picture));
    list->OpenFolder(sub);  // the folder entry opened as the host does: the folder's list is scanned and saved
    ASSERT_TRUE(plfixture::WaitFor([&] { return list->WorkerState() == wsNone; }, 20000));
    EXPECT_TRUE(fs::exists(picture));
}

}  // namespace
