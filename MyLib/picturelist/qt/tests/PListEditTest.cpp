// Removing missing files, rotating, adding single files, clearing a list,
// deleting the files of removed records, the multi-select hint and the EXIF
// data of the information lines.
#include <QMouseEvent>
#include <cstdlib>

#include "base/core/Orientation.h"
#include "pictinfo/core/ExifReader.h"
#include "picturelist/core/PictDocument.h"
#include "picturelist/qt/tests/PListFixture.h"

namespace fs = std::filesystem;

namespace {

// A fixture picture with a camera's EXIF segment; marked: as this program
// writes it.
std::vector<uint8_t> CameraPicture(int index, bool marked = false) {
    ExifFixture f = ExifFixture::Camera(false);
    if (marked) f.Ifd0.insert(f.Ifd0.begin() + 3, f.Ascii(305, "@@TVRL01"));
    return f.Into(plfixture::Picture(index));
}

TEST_F(PListTest, RemoveMissingFilesDeletesOnlyTheRecordsOfGoneFiles) {
    const std::string folder = Folder("trip", 5);
    Fill(*list, {folder}, "trip");
    list->SelectPict(4);
    fs::remove(folder + "/p001.jpg");
    fs::remove(folder + "/p003.jpg");
    std::vector<std::string> told;
    list->OnDeleteFile = [&](TObject*, const std::string& path, PPictInfo&) { told.push_back(path); };
    EXPECT_EQ(list->RemoveMissingFiles(), 0);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"p000.jpg", "p002.jpg", "p004.jpg"}));
    EXPECT_EQ(told, (std::vector<std::string>{folder + "/p001.jpg", folder + "/p003.jpg"}));
    // the picture selected before is not deleted with the missing ones
    EXPECT_TRUE(fs::exists(folder + "/p004.jpg"));
    EXPECT_EQ(Selected(*list).size(), 1u);

    // nothing missing: nothing deleted, selections cleared
    list->SelectAll(true);
    told.clear();
    EXPECT_EQ(list->RemoveMissingFiles(), 0);
    EXPECT_EQ(list->TotalCount(), 3);
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(Selected(*list).empty());
}

TEST_F(PListTest, WithoutAHandlerTheSwitchDecidesWhetherDeletedFilesGoToTheTrash) {
    const std::string trashHome = dir / "share";
    setenv("XDG_DATA_HOME", trashHome.c_str(), 1);
    struct Case {
        bool deletion;
        bool fileKept;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.deletion);
        const std::string folder = Folder(c.deletion ? "on" : "off", 3);
        Fill(*list, {folder}, c.deletion ? "on" : "off");
        list->FileDeletion = c.deletion;
        list->SelectPict(1);
        EXPECT_EQ(list->DeleteSelected(), 0);
        EXPECT_EQ(Names(*list), (std::vector<std::string>{"p000.jpg", "p002.jpg"}));
        EXPECT_EQ(fs::exists(folder + "/p001.jpg"), c.fileKept);
        EXPECT_TRUE(fs::exists(folder + "/p000.jpg"));
        // a list on a form puts the file in the trash rather than destroying it
        EXPECT_EQ(fs::exists(trashHome + "/Trash/files/p001.jpg"), !c.fileKept);
    }
    // a handler takes the deletion over, whatever the switch says
    const std::string folder = Folder("handled", 2);
    Fill(*list, {folder}, "handled");
    list->FileDeletion = true;
    int handled = 0;
    list->OnDeleteFile = [&](TObject*, const std::string&, PPictInfo&) { ++handled; };
    list->SelectPict(0);
    list->DeleteSelected();
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(fs::exists(folder + "/p000.jpg"));
    unsetenv("XDG_DATA_HOME");
}

// A damaged list names a file outside its folder: deleting the record deletes no file there.
TEST_F(PListTest, DeletingARecordWhoseNameLeavesItsFolderKeepsThatFile) {
    const std::string trashHome = dir / "share";
    setenv("XDG_DATA_HOME", trashHome.c_str(), 1);
    const std::string victim = Folder("victim", 1) + "/p000.jpg";
    for (const char* name : {"../victim/p000.jpg", "sub/../../victim/p000.jpg"}) {
        SCOPED_TRACE(name);
        const std::string folder = Folder("damaged", 2);
        Fill(*list, {folder}, "damaged");
        list->FileDeletion = true;
        list->Doc().Table.Picts[1]->FileName = name;
        list->SelectPict(1);
        list->DeleteSelected();
        EXPECT_EQ(list->TotalCount(), 1);
        EXPECT_TRUE(fs::exists(victim));
    }
    unsetenv("XDG_DATA_HOME");
}

TEST_F(PListTest, RotatingWritesTheOrientationIntoMarkedExifPicturesOnly) {
    // p000: marked EXIF picture, p001: a camera's own file, p002: plain JPEG,
    // p003: not selected
    const std::string folder = Folder("rot", 4);
    WriteBytes(folder + "/p000.jpg", CameraPicture(0, true));
    WriteBytes(folder + "/p001.jpg", CameraPicture(1));
    const std::vector<uint8_t> cameraFile = ReadBytes(folder + "/p001.jpg");
    Fill(*list, {folder}, "rot");
    const auto& picts = list->Doc().Table.Picts;
    ASSERT_EQ(Names(*list), (std::vector<std::string>{"p000.jpg", "p001.jpg", "p002.jpg", "p003.jpg"}));
    list->Data().Changed = false;
    list->SelectPict(0);
    list->ApplySelection(1, 2);
    list->ApplySelection(2, 2);
    list->RotateSelected(6);
    EXPECT_TRUE(list->Data().Changed);

    // written: the file carries the turn, the record is clean again
    EXPECT_EQ(picts[0]->Edited, 0);
    EXPECT_EQ(picts[0]->Rotation, 1);
    TPictInfo reread;
    reread.FileName = "p000.jpg";
    ReadPictExif(folder + "/p000.jpg", reread, true);
    EXPECT_EQ(reread.Exif.Orientation, picts[0]->Exif.Orientation);
    EXPECT_NE(reread.Exif.Orientation, 6);  // written as 6 and turned again

    // not writable: the turn stays in the record, marked edited, the file
    // untouched
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(picts[size_t(i)]->Edited, 1);
        EXPECT_EQ(picts[size_t(i)]->Rotation, ComposeOrientation(1, 6));
    }
    EXPECT_EQ(ReadBytes(folder + "/p001.jpg"), cameraFile);
    EXPECT_EQ(picts[3]->Edited, 0);
    EXPECT_EQ(picts[3]->Rotation, 1);
}

TEST_F(PListTest, AddOrRefreshFileAddsSelectsAndRefreshesOnlyWhenAsked) {
    const std::string folder = Folder("add", 30);
    Fill(*list, {folder}, "add");
    list->SetSortKey(6);
    plfixture::Pictures(folder, 1, 40);
    const std::string added = folder + "/p040.jpg";
    int lastId = 0;
    for (const auto& q : list->Doc().Table.Picts) lastId = std::max(lastId, q->Id);

    EXPECT_TRUE(list->AddOrRefreshFile(added, false));
    ASSERT_EQ(list->TotalCount(), 31);
    EXPECT_EQ(list->SortKey(), 0);
    PPictInfo p = list->FindPictByFileName(added);
    ASSERT_NE(p, nullptr);
    EXPECT_GT(p->Id, lastId);
    const int index = list->IndexOfSelected(p);
    EXPECT_EQ(Selected(*list), std::vector<int>{index});
    EXPECT_EQ(list->CurrentIndex(), index);
    EXPECT_GT(list->TopLine(), 0);
    EXPECT_TRUE(std::any_of(list->Grid().Cells.begin(), list->Grid().Cells.end(),
                            [&](const TGridCell& c) { return c.Index == index; }));

    // known file: left alone without refresh, its thumbnail dropped with it
    list->SelectPict(0);
    list->ScrollToLine(0);
    EXPECT_FALSE(list->AddOrRefreshFile(added, false));
    EXPECT_EQ(list->TotalCount(), 31);
    EXPECT_EQ(Selected(*list), std::vector<int>{0});
    p->Thumb = {1, 2, 3};
    EXPECT_TRUE(list->AddOrRefreshFile(added, true));
    EXPECT_EQ(list->TotalCount(), 31);
    EXPECT_EQ(Selected(*list), std::vector<int>{index});

    EXPECT_FALSE(list->AddOrRefreshFile(folder + "/none.jpg", false));
    EXPECT_EQ(list->TotalCount(), 31);
}

TEST_F(PListTest, ClearListAndSaveEmptiesTheListAndDropsItsSavedSet) {
    const std::string folder = Folder("clear", 4);
    Fill(*list, {folder}, "clear");
    const std::string path = list->Data().GetListFilePath();
    ASSERT_TRUE(fs::exists(path));
    auto registered = [&] {
        return std::any_of(master.Doc.Table.Picts.begin(), master.Doc.Table.Picts.end(),
                           [](const UPictInfo& p) { return p->FileName == "clear.jpe"; });
    };
    ASSERT_TRUE(registered());
    EXPECT_EQ(list->ClearListAndSave(), 0);
    EXPECT_EQ(list->TotalCount(), 0);
    EXPECT_FALSE(list->Data().Changed);
    // an empty list set is not kept, nor its entry in the master list; the
    // pictures stay
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(registered());
    EXPECT_TRUE(fs::exists(folder + "/p000.jpg"));
}

TEST_F(PListTest, TheMultiSelectCornerShowsItsHint) {
    Fill(*list, {Folder("hint", 4)}, "hint");
    EXPECT_EQ(list->Hint(), "Multi Select");
    const TGridCell* cell = nullptr;
    for (const TGridCell& c : list->Grid().Cells)
        if (c.Index == 1) cell = &c;
    ASSERT_NE(cell, nullptr);
    const TRect& g = list->Grid().GridRect;
    const QPoint corner(g.Left + cell->Pict.Right - 5, g.Top + cell->Pict.Top + 5);
    auto Hover = [&](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(list->Widget()->mapToGlobal(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->Widget(), &move);
    };
    Hover(corner);
    EXPECT_TRUE(list->ShowHint());
    Hover(PictCentre(*list, 1));
    EXPECT_FALSE(list->ShowHint());
    list->DisableMultiSelect = true;
    Hover(corner);
    EXPECT_FALSE(list->ShowHint());
}

TEST_F(PListTest, SingleColumnRowsReadTheExifDataBeforeTheyArePainted) {
    const std::string folder = Folder("cam", 2);
    WriteBytes(folder + "/p000.jpg", CameraPicture(0));
    Fill(*list, {folder}, "cam");
    const auto& picts = list->Doc().Table.Picts;
    // read before, its information not kept; and one never read
    picts[0]->InfoRead = 0, picts[0]->Exif.Model.clear();
    picts[1]->InfoRead = 0, picts[1]->Exif.Kind = pkJpegUnread;
    list->SetColumnType(4);
    list->RedrawCells(true);
    EXPECT_EQ(picts[0]->InfoRead, 1);
    EXPECT_EQ(picts[0]->Exif.Model.rfind("NIKON D70", 0), 0u);
    EXPECT_EQ(picts[1]->InfoRead, 1);
    EXPECT_EQ(picts[1]->Exif.Kind, pkJpegNoExif);
}

}  // namespace
