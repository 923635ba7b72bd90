// The main window's thumbnail lists behind the interface the window uses.
#include <gtest/gtest.h>

#include "app/tests/AppTestSupport.h"

using namespace apptest;

namespace {

TEST(PListThumbs, TurningComposesQuarterTurns) {
    const struct {
        int current, code, turned;
    } cases[] = {{1, 6, 6},
                 {1, 8, 8},
                 {6, 6, 3},
                 {6, 8, 1},
                 {8, 8, 3},
                 {3, 6, 8},
                 {3, 8, 6},
                 // a mirrored picture takes the code; an unknown code changes nothing
                 {2, 6, 6},
                 {6, 5, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(TurnedOrientation(c.current, c.code), c.turned) << c.current << " by " << c.code;
}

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
    EXPECT_EQ(project.SelectedPaths(false), std::vector<std::string>{});
    project.RotateSelected(6);
    EXPECT_EQ(list.GetCurrentPict()->Exif.Orientation, 6);
    EXPECT_EQ(list.Doc().Table.Picts[0]->Exif.Orientation, 1);
    EXPECT_EQ(project.SelectedPaths(false), std::vector<std::string>{current});
    project.DeleteSelected(true);
    ASSERT_EQ(project.Count(), 1);
    EXPECT_EQ(list.FindPictByFileName(current), nullptr);
}

}  // namespace
