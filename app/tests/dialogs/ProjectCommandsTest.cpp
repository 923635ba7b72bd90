/*
 * Runs the project commands with callbacks that record what they would show, and checks those
 * records, the project and the files on disk. Each test builds settings, then projects, then
 * commands, since each needs the ones before it. A dialog is either the real one, worked by an
 * action queued beforehand, or replaced through RunSaveAs or RunFileDialog.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/tests/ProjectPictures.h"

#include "app/ProjectCommands.h"
#include "app/TovSaveAs.h"
#include "app/tests/dialogs/DialogFixture.h"
#include "base/core/MessageBoxes.h"

namespace {

class ProjectCommandsTest : public DialogFixture {
protected:
    std::string Album() const { return folders.DataFolder + "_@@photoLS/"; }
};

TEST_F(ProjectCommandsTest, SaveAsThroughTheDialogThenReopen) {
    TTovSettings settings = MakeSettings();
    TTovProjects projects(settings, Album());
    TProjectCommands commands(nullptr, settings, projects);
    std::string shownFile, shownDir;
    int listShown = 0;
    commands.ShowOutput = [&] { shownFile = settings.Project.SWFFile, shownDir = settings.Project.SWFDir; };
    commands.ShowProjectList = [&] { ++listShown; };
    AddProjectPictures(projects.Doc, 3);
    // typed into the real dialog, confirmed with its OK button
    WhenShown([&] {
        // Fetched inside the queued action, because the dialog is up only while the command below
        // sits in its modal loop. Queueing after that call would be too late.
        TTovSaveAs& d = *commands.SaveAs();
        EXPECT_EQ(d.Edit1->EditText(), "");  // the work list offers no name
        QTest::keyClicks(Widget(d.Edit1), "Trip;May.2009");
        QTest::mouseClick(Widget(d.BtOK), Qt::LeftButton);
    });
    commands.MnSavePrjAsClick();
    // "Trip;May.2009" loses ".2009" like a file extension, and the semicolon becomes an
    // underscore.
    EXPECT_EQ(projects.ListName(), "Trip_May");
    EXPECT_EQ(shownFile, "Trip_May.swf");
    EXPECT_EQ(shownDir, folders.DocumentFolder + "Trip_May/");
    EXPECT_EQ(listShown, 1);
    ASSERT_TRUE(std::filesystem::exists(Album() + "Trip_May.jpe"));

    // a cancelled save as changes nothing
    commands.RunSaveAs = [](TTovSaveAs& d) { d.BtCancelClick(); };
    // RunSaveAs now stands in for the modal loop, so no action has to be queued.
    commands.MnSavePrjAsClick();
    EXPECT_EQ(listShown, 1);

    // Not a page number, so the 0 below proves that SetPage was called.
    int page = -1;
    commands.SetPage = [&](int p) { page = p; };
    commands.MnNewProjClick();
    EXPECT_EQ(page, 0);
    EXPECT_EQ(shownFile, "Flash.swf");
    EXPECT_TRUE(commands.OpenProject(Album() + "Trip_May.jpe"));
    EXPECT_EQ(shownFile, "Trip_May.swf");
    EXPECT_EQ(projects.Doc.Table.Picts.size(), 3u);
    // A failed open must leave the current project loaded, as the unchanged list name shows.
    EXPECT_FALSE(commands.OpenProject(Album() + "None.jpe"));
    EXPECT_EQ(projects.ListName(), "Trip_May");
}

TEST_F(ProjectCommandsTest, LastProjectEmptiedShowsNewProject) {
    TTovSettings settings = MakeSettings();
    TTovProjects projects(settings, Album());
    TProjectCommands commands(nullptr, settings, projects);
    std::string status;
    commands.SetStatus = [&](const std::string& s) { status = s; };
    AddProjectPictures(projects.Doc, 1);
    ASSERT_TRUE(projects.SaveProjectAs("Only"));
    // Empties the pictures but not the project's name, so the save below still refers to "Only"
    // and removes its stored pref file.
    projects.Doc = TPicLS{};
    commands.MnSavePrjClick();
    EXPECT_EQ(status, MessageTextWith(71, ""));
    EXPECT_FALSE(std::filesystem::exists(Album() + "Only.pref"));
}

TEST_F(ProjectCommandsTest, SettingsExportAndImport) {
    TTovSettings settings = MakeSettings();
    TTovProjects projects(settings, Album());
    TProjectCommands commands(nullptr, settings, projects);
    const std::string file = Path("mine.pref");
    // Serves the export and the import alike, so both use the same file; true stands for a
    // confirmed dialog.
    commands.RunFileDialog = [&](TOpenDialog& d) {
        d.FileName = file;
        return true;
    };
    int previews = 0;
    commands.PreviewProjectTheme = [&] { ++previews; };
    settings.Project.ColorStage = 0x224466;
    commands.MnSavePrjPrefClick();
    ASSERT_TRUE(std::filesystem::exists(file));
    // Overwritten so that the old colour can only come back from the file.
    settings.Project.ColorStage = clWhite;
    commands.MnOpenPrjPrefClick();
    EXPECT_EQ(settings.Project.ColorStage, TColor(0x224466));
    // One preview in all: the import asks for it and the export does not.
    EXPECT_EQ(previews, 1);
}

}  // namespace
