// The main window's menus as its pages fill them through the page host: every row in its place,
// the pages' rows working the pages.
#include <QAction>
#include <gtest/gtest.h>

#include "app/tests/AppTestSupport.h"
#include "platform/vcl/Menus.h"

using namespace apptest;

namespace {

std::vector<std::string> RowNames(TPageHost& host, const std::string& menu) {
    std::vector<std::string> names;
    TMenuItem* parent = host.MenuRow(menu);
    if (!parent) return names;
    for (int i = 0; i < parent->Count(); ++i) names.push_back(parent->Items(i)->Name());
    return names;
}

TEST(WindowMenus, ThePagesRowsStandAmongTheWindowsInTheirPlaces) {
    TTovProgram program({});
    ASSERT_TRUE(program.Start());
    TPageHost& host = program.MainWindow()->PageHost();
    const struct {
        const char* menu;
        std::vector<std::string> rows;
    } cases[] = {
        {"MnFile",
         {"MnNewProj", "MnOpenPrj", "MnSavePrj", "MnSavePrjAs", "N2", "MnMakeTemplate", "MnDeleteTemplate", "N3",
          "MnRecentPrj", "MnOpenOutDir", "N4", "MnQuit"}},
        {"MnEdit",
         {"MnSelAll", "MnAdd", "MnAddAsNew", "MnAddAllAsNew", "N5", "MnCut", "MnClearNonExists", "MnSelPrjAll", "N6",
          "MnTestEnvironment", "MnSetting"}},
        {"MnAdvanced", {"MnUserThemeDir", "MnComSetByPrj", "MnComSetByTheme", "MnClearCache"}},
        {"MnTester",
         {"Viewer1", "PhotoLSVert", "MnNoSort", "MnBlurTest", "MnMaskTransit", "MnInitShellDB", "MnDebug",
          "MnTemplateMode", "BtSaveSWFAsTheme", "MnOpenPrjPref", "MnSavePrjPref", "MnTest", "MnTest1", "MC1",
          "MnMenuNo", "MnShowOrg", "MnSetStdPrjPref", "MnRestorePrjtd"}},
    };
    for (const auto& c : cases) EXPECT_EQ(RowNames(host, c.menu), c.rows) << c.menu;
    // The shortcuts the pages give their rows are kept.
    ASSERT_NE(host.MenuRow("MnOpenOutDir"), nullptr);
    EXPECT_EQ(host.MenuRow("MnOpenOutDir")->Action()->shortcut().toString().toStdString(), "Ctrl+L");
    EXPECT_EQ(host.MenuRow("MnSelPrjAll")->Action()->shortcut().toString().toStdString(), "Ctrl+Shift+A");
}

TEST(WindowMenus, ACommandGoesBeforeItsNeighbourOrAtTheEnd) {
    TTovProgram program({});
    ASSERT_TRUE(program.Start());
    TPageHost& host = program.MainWindow()->PageHost();
    const std::vector<std::string> before = RowNames(host, "MnAdvanced");
    int clicks = 0;
    host.AddCommand("MnAdvanced", "MnComSetByTheme", "MnProbeA", "A", "", [&](TObject*) { ++clicks; });
    // A neighbour of another menu, or none, puts the row last.
    host.AddCommand("MnAdvanced", "MnQuit", "MnProbeB", "B", "", nullptr);
    host.AddCommand("MnAdvanced", "", "MnProbeC", "C", "", nullptr);
    EXPECT_EQ(
        RowNames(host, "MnAdvanced"),
        (std::vector<std::string>{before[0], before[1], "MnProbeA", before[2], before[3], "MnProbeB", "MnProbeC"}));
    host.MenuRow("MnProbeA")->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(host.MenuRow("MnNoSuchRow"), nullptr);
}

TEST(WindowMenus, ThePagesRowsWorkThePages) {
    const std::string folder = PictureFolder("menus", 3);
    TTovProgram program({folder});
    ASSERT_TRUE(program.Start());
    TNeoTov& w = *program.MainWindow();
    TPageHost& host = w.PageHost();
    IThumbList& folders = w.Photos().FolderList();
    ASSERT_TRUE(WaitForListIdle(folders));
    ASSERT_EQ(folders.Count(), 3);
    // The pictures page's "select all" and "add" fill the project from the folder list.
    host.MenuRow("MnSelAll")->Click();
    host.MenuRow("MnAdd")->Click();
    IThumbList& project = w.Photos().ProjectList();
    ASSERT_TRUE(WaitForListIdle(project));
    EXPECT_EQ(project.Count(), 3);
    // Its developer row turns the project list.
    TMyPList& list = w.Photos().ProjectThumbs().List();
    const bool vertical = list.Vertical();
    host.MenuRow("PhotoLSVert")->Click();
    EXPECT_NE(list.Vertical(), vertical);
    // The movie page's template mode is the check mark of its row, both ways.
    TMenuItem* mode = host.MenuRow("MnTemplateMode");
    ASSERT_NE(mode, nullptr);
    EXPECT_FALSE(mode->Checked());
    EXPECT_FALSE(w.Publish().TemplateMode());
    w.Publish().SetTemplateMode(true);
    EXPECT_TRUE(mode->Checked());
    mode->SetChecked(false);
    EXPECT_FALSE(w.Publish().TemplateMode());
}

}  // namespace
