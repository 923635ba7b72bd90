/*
 * Checks that a project's name, its album, the .pref beside it, its cache folder and the movie
 * output stay in step while projects are saved, opened, replaced and emptied. TTovProjects works
 * on the caller's settings and on a picture document reached as Doc: SaveProjectAs derives the
 * output from the name, SaveProject writes the project again, and OpenProject loads album and
 * .pref together. Tests collect the events of OnMasterUpdated to see what happened to the album.
 * Most tests give TTovProjects an album folder; one gives it a TMyPictList, whose master list must
 * then follow.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/tests/ProjectPictures.h"

#include "SettingsFixture.h"
#include "app/core/Projects.h"
#include "base/core/MacIni.h"
#include "picturelist/core/AlbumFile.h"
#include "picturelist/core/MyPictList.h"

namespace fs = std::filesystem;

TEST(ProjectNames, SafeBaseName) {
    // The folder and the last extension go first, and only then are unsuitable characters
    // replaced: one.two.jpe becomes one.two and then one_two. Japanese characters stay as they
    // are. Blanks alone leave an empty name.
    const struct {
        const char* text;
        const char* safe;
    } cases[] = {
        {"Trip;May.2009", "Trip_May"},  // the part from the last dot goes first
        {"  Summer  ", "Summer"},       // blanks trimmed at both ends
        {"a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {"one.two.jpe", "one_two"},
        {"/home/u/Holiday.jpe", "Holiday"},  // no folder
        {"   ", ""},
        {"", ""},
        {"京都;旅行", "京都_旅行"},
    };
    for (const auto& c : cases) EXPECT_EQ(SafeProjectName(c.text), c.safe) << c.text;
}

TEST(ProjectNames, OutputFollowsName) {
    TIniProject p;
    SetProjectOutput(p, "/docs/tovarel/", "Trip_May");
    EXPECT_EQ(p.SWFFile, "Trip_May.swf");
    EXPECT_EQ(p.SWFDir, "/docs/tovarel/Trip_May/");
    // A full path is accepted as a name too; its folder and extension do not reach the movie name.
    SetProjectOutput(p, "/docs/tovarel/", "/data/album/Trip_May.pref");
    EXPECT_EQ(p.SWFFile, "Trip_May.swf");
    // A folder without its closing slash gets one, and an empty name falls back to Flash.swf in
    // SWF/ so that the output never lands directly in the documents folder.
    SetProjectOutput(p, "/docs/tovarel", "");
    EXPECT_EQ(p.SWFFile, "Flash.swf");
    EXPECT_EQ(p.SWFDir, "/docs/tovarel/SWF/");
}

class ProjectsTest : public SettingsFixture {
protected:
    // Ends in a slash because the tests append file names directly. The project list test asserts
    // that TMyPictList arrives at this same folder.
    std::string Album() const { return folders.DataFolder + "_@@photoLS/"; }
};

TEST_F(ProjectsTest, SaveAsAndReopenAfterRestart) {
    {
        TTovSettings settings = MakeSettings();
        // The projects change the caller's settings object, so settings is declared first and
        // destroyed last. Both are gone at the end of this block, which leaves only the files to
        // carry the project into the second run.
        TTovProjects projects(settings, Album());
        AddProjectPictures(projects.Doc, 3);
        settings.Project.FlashTitle = "May in the hills";
        ASSERT_TRUE(projects.SaveProjectAs("Trip;May.2009")) << projects.LastError();
        EXPECT_EQ(projects.ListName(), "Trip_May");
        EXPECT_EQ(settings.Project.SWFFile, "Trip_May.swf");
        EXPECT_EQ(settings.Project.SWFDir, folders.DocumentFolder + "Trip_May/");
        EXPECT_TRUE(fs::is_directory(projects.CacheFolder("Trip_May")));
        ASSERT_TRUE(projects.Exists("Trip_May"));
        // the .pref beside the album holds the movie name
        TMacIni pref(Album() + "Trip_May.pref");
        EXPECT_EQ(pref.ReadString("Flash", "SWFFile", ""), "Trip_May.swf");
        EXPECT_EQ(pref.ReadString("Flash", "SWFDir", ""), folders.DocumentFolder + "Trip_May/");
    }
    // a new run: fresh settings, the project opened from its album
    TTovSettings settings = MakeSettings();
    TTovProjects projects(settings, Album());
    // New settings still have the default movie name, so the Trip_May.swf checked after the open
    // must have come from the .pref.
    EXPECT_EQ(settings.Project.SWFFile, "flash.swf");
    ASSERT_TRUE(projects.OpenProject(projects.AlbumPath("Trip_May"))) << projects.LastError();
    EXPECT_EQ(projects.ListName(), "Trip_May");
    // Asserted, not just expected, because the next line indexes the third picture.
    ASSERT_EQ(projects.Doc.Table.Picts.size(), 3u);
    EXPECT_EQ(projects.Doc.Table.Picts[2]->FileName, "p3.jpg");
    EXPECT_EQ(settings.Project.SWFFile, "Trip_May.swf");
    EXPECT_EQ(settings.Project.SWFDir, folders.DocumentFolder + "Trip_May/");
    EXPECT_EQ(settings.Project.FlashTitle, "May in the hills");
}

TEST_F(ProjectsTest, ResavingKeepsTheOutputAndRewritesThePref) {
    TTovSettings settings = MakeSettings();
    TTovProjects projects(settings, Album());
    AddProjectPictures(projects.Doc, 2);
    std::vector<int> events;
    // Set before the first save, so it sees both: the first write of the album reports aeWritten,
    // and saving it again reports aeSaved.
    projects.OnMasterUpdated = [&](TAlbumEvent e, const std::string&) { events.push_back(e); };
    ASSERT_TRUE(projects.SaveProjectAs("Walk"));
    settings.Project.SWFFile = "Other.swf";  // the user renamed the movie
    settings.Project.ColorStage = 0x102030;
    // Saving under the same name does not derive the output again, otherwise Other.swf would turn
    // back into Walk.swf.
    ASSERT_TRUE(projects.SaveProject());
    EXPECT_EQ(events, (std::vector<int>{aeWritten, aeSaved}));
    TMacIni pref(Album() + "Walk.pref");
    EXPECT_EQ(pref.ReadString("Flash", "SWFFile", ""), "Other.swf");
    EXPECT_EQ(HexToColor(pref.ReadString("Flash", "ColorStage", "")), TColor(0x102030));
}

TEST_F(ProjectsTest, EmptiedProjectLosesAlbumAndPref) {
    TTovSettings settings = MakeSettings();
    TTovProjects projects(settings, Album());
    AddProjectPictures(projects.Doc, 1);
    ASSERT_TRUE(projects.SaveProjectAs("Gone"));
    ASSERT_TRUE(fs::exists(Album() + "Gone.pref"));
    // Replacing the whole document empties the project but does not lose its name, so the save
    // below still knows which album to remove.
    projects.Doc = TPicLS{};
    std::vector<int> events;
    projects.OnMasterUpdated = [&](TAlbumEvent e, const std::string&) { events.push_back(e); };
    ASSERT_TRUE(projects.SaveProject());
    EXPECT_EQ(events, (std::vector<int>{aeRemoved}));
    EXPECT_FALSE(fs::exists(Album() + "Gone.jpe"));
    EXPECT_FALSE(fs::exists(Album() + "Gone.pref"));
}

TEST_F(ProjectsTest, NewProjectSavesAndResetsTheOutput) {
    TTovSettings settings = MakeSettings();
    TTovProjects projects(settings, Album());
    AddProjectPictures(projects.Doc, 2);
    ASSERT_TRUE(projects.SaveProjectAs("Kept"));
    // Two pictures were saved and a third is added only in memory. Finding three in the file
    // afterwards proves that NewProject saved the old project before it cleared the document.
    AddProjectPictures(projects.Doc, 1);  // changed after the save
    projects.NewProject();
    EXPECT_EQ(projects.ListName(), kWorkSetName);
    EXPECT_TRUE(projects.Doc.Table.Picts.empty());
    // The same output that SetProjectOutput gives for an empty name. The capital F sets it apart
    // from flash.swf, the default of settings that have had no output set.
    EXPECT_EQ(settings.Project.SWFFile, "Flash.swf");
    EXPECT_EQ(settings.Project.SWFDir, folders.DocumentFolder + "SWF/");
    TPicLS back;
    ASSERT_TRUE(ReadListFile(back, Album() + "Kept.jpe"));
    EXPECT_EQ(back.Table.Picts.size(), 3u);
    // the work list itself is never written
    projects.NewProject();
    EXPECT_FALSE(fs::exists(Album() + std::string(kWorkSetName) + ".jpe"));
}

TEST_F(ProjectsTest, FailedOpenChangesNothing) {
    TTovSettings settings = MakeSettings();
    TTovProjects projects(settings, Album());
    AddProjectPictures(projects.Doc, 2);
    ASSERT_TRUE(projects.SaveProjectAs("Here"));
    WriteText(Album() + "Broken.jpe", "not an album at all");
    // This .pref is readable on purpose. If it were applied before the album had proved good,
    // SWFFile would change to Broken.swf and the comparison with the copy below would fail.
    WriteText(Album() + "Broken.pref", "[Flash]\r\nSWFFile=Broken.swf\r\n");
    const TIniProject before = settings.Project;
    EXPECT_FALSE(projects.OpenProject(Album() + "Broken.jpe"));
    EXPECT_FALSE(projects.OpenProject(Album() + "Missing.jpe"));
    EXPECT_FALSE(projects.LastError().empty());
    EXPECT_EQ(projects.ListName(), "Here");
    EXPECT_EQ(projects.Doc.Table.Picts.size(), 2u);
    EXPECT_EQ(settings.Project, before);
}

TEST_F(ProjectsTest, EmptyNameIsRefused) {
    TTovSettings settings = MakeSettings();
    TTovProjects projects(settings, Album());
    AddProjectPictures(projects.Doc, 1);
    // Without its extension the name is a single blank, and trimming leaves nothing. The refusal
    // comes before any change: SWFFile is still flash.swf, not the Flash.swf that an empty name
    // would set.
    EXPECT_FALSE(projects.SaveProjectAs(" .jpe"));
    EXPECT_EQ(projects.ListName(), kWorkSetName);
    EXPECT_EQ(settings.Project.SWFFile, "flash.swf");
}

TEST_F(ProjectsTest, HasProjectsIgnoresTheMasterList) {
    TTovSettings settings = MakeSettings();
    TTovProjects projects(settings, Album());
    EXPECT_FALSE(projects.HasProjects());
    // The master list lies in the same folder with the same extension as the projects, so looking
    // for any .jpe file would wrongly report a project.
    WriteText(Album() + "_master.jpe", "x");
    EXPECT_FALSE(projects.HasProjects());
    AddProjectPictures(projects.Doc, 1);
    ASSERT_TRUE(projects.SaveProjectAs("One"));
    EXPECT_TRUE(projects.HasProjects());
}

TEST_F(ProjectsTest, FailedWriteReportsAndTouchesNoPref) {
    TTovSettings settings = MakeSettings();
    TTovProjects projects(settings, Album());
    AddProjectPictures(projects.Doc, 1);
    // A folder that is not empty now holds the album's name, so a file can neither be opened there
    // nor be moved over it.
    fs::create_directories(Album() + "Blocked.jpe/inside");  // the album cannot be written
    std::vector<int> events;
    projects.OnMasterUpdated = [&](TAlbumEvent e, const std::string&) { events.push_back(e); };
    EXPECT_FALSE(projects.SaveProjectAs("Blocked"));
    EXPECT_FALSE(projects.LastError().empty());
    EXPECT_TRUE(events.empty());
    // The album has to be written first and the .pref only after it succeeds, or a failed save
    // would leave a .pref without its album.
    EXPECT_FALSE(fs::exists(Album() + "Blocked.pref"));
    EXPECT_TRUE(fs::exists(Album() + "Blocked.jpe/inside"));
}

// The main window's projects live in its project list: the list writes its list-sets and tells
// its master list, the projects keep the .pref and the output in step.
TEST_F(ProjectsTest, OnAProjectListTheListWritesAndItsMasterListsTheProject) {
    TTovSettings settings = MakeSettings();
    TMyPictList master, list;
    master.SetAlbumFolders("tovarel", Path("data"), "", "_@@photoLS");
    list.ShareAlbumFrom(master);
    // With its name cleared the list counts as unsaved; the projects then show kWorkSetName while
    // the list's own name stays empty.
    list.Doc.Table.ListName.clear();
    ASSERT_EQ(list.GetAlbumFolder(), Album());
    // Looks in the master list in memory, where an entry's FileName is the album's file name
    // without a folder.
    auto listed = [&](const std::string& file) {
        for (const auto& p : master.Doc.Table.Picts)
            if (p->FileName == file) return true;
        return false;
    };
    {
        TTovProjects projects(settings, list);
        EXPECT_EQ(projects.ListName(), kWorkSetName);
        AddProjectPictures(projects.Doc, 3);
        // Doc is the list's own document and not a copy, so pictures added through the projects
        // appear in the list at once.
        ASSERT_EQ(list.Doc.Table.Picts.size(), 3u);
        std::vector<int> events;
        projects.OnMasterUpdated = [&](TAlbumEvent e, const std::string&) { events.push_back(e); };
        ASSERT_TRUE(projects.SaveProjectAs("Trip;May.2009")) << projects.LastError();
        EXPECT_EQ(list.GetListName(), "Trip_May");
        EXPECT_EQ(settings.Project.SWFFile, "Trip_May.swf");
        EXPECT_EQ(settings.Project.SWFDir, folders.DocumentFolder + "Trip_May/");
        EXPECT_TRUE(listed("Trip_May.jpe"));
        EXPECT_EQ(events, (std::vector<int>{aeWritten}));
        EXPECT_EQ(TMacIni(Album() + "Trip_May.pref").ReadString("Flash", "SWFFile", ""), "Trip_May.swf");

        projects.NewProject();
        EXPECT_TRUE(list.Doc.Table.Picts.empty());
        EXPECT_TRUE(list.GetListName().empty());
        EXPECT_EQ(settings.Project.SWFFile, "Flash.swf");
        EXPECT_TRUE(fs::exists(Album() + "Trip_May.jpe"));
    }
    // Another run opens it into the list.
    TTovSettings again = MakeSettings();
    // The list was emptied by NewProject and the first TTovProjects ended with its block, so the
    // three pictures found below can only come from the album file.
    TTovProjects projects(again, list);
    ASSERT_TRUE(projects.OpenProject(Album() + "Trip_May.jpe")) << projects.LastError();
    EXPECT_EQ(projects.ListName(), "Trip_May");
    EXPECT_EQ(list.GetListName(), "Trip_May");
    ASSERT_EQ(list.Doc.Table.Picts.size(), 3u);
    EXPECT_EQ(again.Project.SWFFile, "Trip_May.swf");
    EXPECT_FALSE(projects.OpenProject(Album() + "Missing.jpe"));
    EXPECT_EQ(list.Doc.Table.Picts.size(), 3u);

    // Emptied, the project loses its album, its .pref and its entry.
    list.Doc.Table.Picts.clear();
    // The pictures were cleared in the list itself; the projects see that through the shared
    // document and remove the album instead of writing an empty one.
    ASSERT_TRUE(projects.SaveProject());
    EXPECT_FALSE(fs::exists(Album() + "Trip_May.jpe"));
    EXPECT_FALSE(fs::exists(Album() + "Trip_May.pref"));
    EXPECT_FALSE(listed("Trip_May.jpe"));
}

// An emptied project removes only its own album and cache: a damaged name or a cache folder that
// is a link leads nowhere else, neither to the other projects nor out of the data folder.
TEST_F(ProjectsTest, EmptiedProjectRemovesNothingOutsideItsFolders) {
    const struct {
        const char* name;
        // Turns the saved project "Trip" into the damaged one; returns the album to open.
        std::string (*damage)(const std::string& album, const std::string& outside);
    } cases[] = {
        {"a name that is \"..\"",
         [](const std::string& album, const std::string&) {
             // Without its extension "...jpe" leaves the name "..", which added to the cache path
             // would lead to the folder above. Removing that as this project's cache would take
             // the other projects with it.
             fs::rename(album + "Trip.jpe", album + "...jpe");
             return album + "...jpe";
         }},
        {"a cache folder linked out",
         [](const std::string& album, const std::string& outside) {
             // The real cache folder has to go first, because a link cannot be created over an
             // existing folder. A removal that followed the link would then delete keep.jpg
             // outside.
             fs::remove_all(album + "_cache/Trip");
             fs::create_directory_symlink(outside, album + "_cache/Trip");
             return album + "Trip.jpe";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the albums and the damage of the one before.
        fs::remove_all(Album());
        const std::string outside = Path("outside/");
        WriteText(outside + "keep.jpg", "x");
        TTovSettings settings = MakeSettings();
        TTovProjects projects(settings, Album());
        for (const char* name : {"Keep", "Trip"}) {
            // The document is renewed for each name, so the second project does not also contain
            // the first one's pictures.
            projects.Doc = TPicLS{};
            AddProjectPictures(projects.Doc, 2);
            ASSERT_TRUE(projects.SaveProjectAs(name)) << projects.LastError();
        }
        const std::string album = c.damage(Album(), outside);
        // The damaged project must open, or the removal below would not be tested at all.
        ASSERT_TRUE(projects.OpenProject(album)) << projects.LastError();
        projects.Doc.Table.Picts.clear();
        // The save still has to succeed and remove the opened album; only what lies outside the
        // project's own files must survive.
        EXPECT_TRUE(projects.SaveProject());
        EXPECT_FALSE(fs::exists(album));
        EXPECT_TRUE(fs::exists(Album() + "Keep.jpe"));
        EXPECT_TRUE(fs::exists(Album() + "Keep.pref"));
        EXPECT_TRUE(fs::is_directory(projects.CacheFolder("Keep")));
        EXPECT_TRUE(fs::exists(outside + "keep.jpg"));
    }
}
