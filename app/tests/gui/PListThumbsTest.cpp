// The main window's thumbnail lists behind the interface the window uses.
#include <gtest/gtest.h>

#include "app/tests/AppTestSupport.h"
#include "imaging/core/Orientation.h"
#include "imaging/tests/OrientedPictures.h"

using namespace apptest;

namespace {

// The list is driven through IThumbList, as the window drives it, and the records behind it are
// then read through a cast to TPListThumbs, so the test sees both the answers and what really
// changed.
TEST(PListThumbs, ProjectListAddsDeletesAndTurnsTheRealRecords) {
    const std::string folder = PictureFolder("plist", 3);
    TTovProgram program({folder});
    ASSERT_TRUE(program.Start());
    TNeoTov& w = *program.MainWindow();
    IThumbList& folders = w.Photos().FolderList();
    ASSERT_TRUE(WaitForListIdle(folders));
    ASSERT_EQ(folders.Count(), 3);
    EXPECT_EQ(folders.Folders(), std::vector<std::string>{folder + "/"});
    EXPECT_EQ(folders.Control()->Name(), "MacThumb");

    IThumbList& project = w.Photos().ProjectList();
    EXPECT_EQ(project.Control()->Name(), "PhotoLS");
    // AddPaths answers 0 for nothing given, 2 when the path given is already in the list, and 1
    // when something was added. The count of 2 below shows that a known path makes no second
    // entry.
    EXPECT_EQ(project.AddPaths({}), 0);
    EXPECT_EQ(project.AddPaths({folder + "/pic001.jpg"}), 1);
    EXPECT_EQ(project.AddPaths({folder + "/pic001.jpg"}), 2);
    // Some new among known ones still adds.
    EXPECT_EQ(project.AddPaths({folder + "/pic001.jpg", folder + "/pic002.jpg"}), 1);
    ASSERT_EQ(project.Count(), 2);
    EXPECT_EQ(project.PictureCount(), 2);

    // Nothing selected and no current entry: nothing goes.
    TMyPList& list = dynamic_cast<TPListThumbs&>(project).List();
    list.ClearSelection();
    project.DeleteSelected(true);
    EXPECT_EQ(project.Count(), 2);
    // The current entry is marked when nothing is selected, and only it goes.
    list.SetCurrent(1, false);
    const std::string current = project.CurrentPath();
    // Having a current entry is not the same as having a selection: SelectedPaths stays empty
    // until RotateSelected falls back to the current entry and marks it, which the same call shows
    // afterwards.
    EXPECT_EQ(project.SelectedPaths(false), std::vector<std::string>{});
    project.RotateSelected(6);
    EXPECT_EQ(OrientCodeOfInfo(list.GetCurrentPict()), 6);  // a quarter turn left
    EXPECT_EQ(OrientCodeOfInfo(list.Doc().Table.Picts[0].get()), 1);
    EXPECT_EQ(project.SelectedPaths(false), std::vector<std::string>{current});
    project.DeleteSelected(true);
    ASSERT_EQ(project.Count(), 1);
    EXPECT_EQ(list.FindPictByFileName(current), nullptr);
}

TEST(PListThumbs, TurningLeftStandsUpAPictureTheCameraStoredTurnedRight) {
    const std::string folder = PictureFolder("plistturn", 2);
    oriented::WriteOrientedJpeg(folder + "/right.jpg", 6, 80, 60);
    TTovProgram program({});
    ASSERT_TRUE(program.Start());
    IThumbList& project = program.MainWindow()->Photos().ProjectList();
    ASSERT_EQ(project.AddPaths({folder + "/right.jpg", folder + "/pic001.jpg"}), 1);
    TMyPList& list = dynamic_cast<TPListThumbs&>(project).List();
    const auto& picts = list.Doc().Table.Picts;
    // The two pictures may stand in either order, so the turned one is found by its file name and
    // the other index follows as 1 - right.
    const int right = picts.at(0)->FileName == "right.jpg" ? 0 : 1, other = 1 - right;
    const auto code = [&](int i) { return OrientCodeOfInfo(picts.at(size_t(i)).get()); };
    list.ClearSelection();
    list.SetCurrent(right, false);
    // The 6 written into the file and the 6 passed here are opposite turns, as together they give
    // 1. Equal quarter turns would add up to a half turn, as the two turns by 8 below do: from 1
    // they end at 3.
    project.RotateSelected(6);
    EXPECT_EQ(code(right), 1);
    EXPECT_EQ(code(other), 1);
    // Right twice from there: a half turn, the other picture untouched.
    list.ClearSelection();
    list.SetCurrent(right, false);
    project.RotateSelected(8);
    project.RotateSelected(8);
    EXPECT_EQ(code(right), 3);
    EXPECT_EQ(code(other), 1);
}

}  // namespace
