// The main window's start and end and its projects: a project opened by any road shows its
// settings on every page and is what a save writes; quitting keeps the work; the next start
// reopens it; the settings read at start reach their controls; the folder lock; dropped files.
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ProjectCommands.h"
#include "app/TovListWindows.h"
#include "app/TovPref.h"
#include "app/TovSaveAs.h"
#include "app/tests/AppTestSupport.h"
#include "base/core/MacIni.h"
#include "base/core/Messages.h"
#include "base/core/Paths.h"
#include "picturelist/qt/FolderTree.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MacShape.h"
#include "gallery/FlashFrame.h"
#include "imaging/qt/CanvasPaint.h"
#include "picturelist/core/AlbumFile.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/web/WebView.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// A test can call Start and Quit several times. Each Start builds a new program over the same home
// folder, so what one run leaves on disk is what the next one finds, while the fixture's own
// fields, such as the recorded boxes, last through the whole test.
class StartAndProjectsTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> args = {}) {
        FProgram = std::make_unique<TTovProgram>(std::move(args));
        ASSERT_TRUE(FProgram->Start());
        // Boxes are recorded from here on, after the start itself. FBoxes is not emptied between
        // runs, so a check that it is empty at the end of a test covers the earlier runs too.
        FScope.emplace(&FBoxes);
        // The hooks and the Save as handler belong to the main window's objects, which are new in
        // each run, so they have to be set again at every Start.
        W().Hooks.ThemeBrowser = [this](const std::string& path) { FThemeAddresses.push_back(path); };
        // Save as answers with the name the test sets.
        W().ProjectCommands().RunSaveAs = [this](TTovSaveAs& d) {
            // The offered name is noted before the edit is overwritten, so a test can check it
            // whether the dialog is then confirmed or cancelled.
            FOfferedName = d.Edit1->EditText();
            // An empty name stands for the user cancelling, which is also the answer a test gets
            // when it sets nothing.
            if (FSaveAsName.empty()) {
                d.BtCancelClick();
                return;
            }
            d.Edit1->SetText(FSaveAsName);
            d.BtOKClick();
        };
    }
    // Quits as the user does (the window's close), then ends the program.
    void Quit() {
        // The work of the start timer is let finish first, so the close meets a program that has
        // fully started.
        WaitForStartTimer(W());
        W().Close();
        // A refused close (the folder list still at work) is retried by the close timer.
        ASSERT_TRUE(WaitUntil([&] { return !W().isVisible(); }, 15000));
        // The recorder's scope is taken away while the program still exists, the same order as in
        // TearDown.
        FScope.reset();
        FProgram.reset();
    }
    // After Quit both are already empty and the resets do nothing. Otherwise the program ends here
    // without its window being closed by the test, so a test that checks what a close stores must
    // call Quit itself.
    void TearDown() override {
        FScope.reset();
        FProgram.reset();
    }
    TNeoTov& W() { return *FProgram->MainWindow(); }
    TMyPList& Project() { return dynamic_cast<TPListThumbs&>(W().Photos().ProjectList()).List(); }
    TMyPList& Folders() { return dynamic_cast<TPListThumbs&>(W().Photos().FolderList()).List(); }
    // Waits for the lists of the master and album windows before it opens the folder, then for the
    // folder list, so that the caller can count pictures and use indexes straight away.
    void OpenAndWait(const std::string& folder) {
        ASSERT_TRUE(WaitForListIdle(W().Forms().MasterWindow()->List()));
        ASSERT_TRUE(WaitForListIdle(W().Forms().AlbumWindow()->List()));
        W().OpenPathList({folder});
        ASSERT_TRUE(WaitForListIdle(W().Photos().FolderList()));
    }
    // The folder's pictures as a project saved under name.
    void MakeProject(const std::string& folder, const std::string& name) {
        // A new project comes first; without it the pictures would join the project that is still
        // shown.
        W().ProjectCommands().MnNewProjClick();
        OpenAndWait(folder);
        W().Photos().BtAddAllClick(nullptr);
        // The name is set just for this one Save as and cleared again, so that a later Save as in
        // the same test is answered with a cancel.
        FSaveAsName = name;
        W().ProjectCommands().MnSavePrjAsClick();
        FSaveAsName.clear();
        ASSERT_EQ(W().Photos().ProjectList().ListName(), name);
    }
    // The path ends in a separator, since callers append a file name to it directly. It is asked
    // of the running program, so a test that needs it after Quit has to fetch it before.
    std::string AlbumFolder() { return W().Forms().AlbumWindow()->Thumbs().List().Data().GetAlbumFolder(); }
    // Chooses the project's entry in the project list window, as a click does.
    void ChooseInProjectWindow(const std::string& name) {
        // The entry is found by its file name, the project's name with .jpe added. If there is
        // none the index stays at -1 and the assertion names the missing project.
        TTovAlbum& album = *W().Forms().AlbumWindow();
        const auto& entries = album.Thumbs().List().Doc().Table.Picts;
        int index = -1;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i]->FileName == name + ".jpe") index = static_cast<int>(i);
        ASSERT_GE(index, 0) << name;
        album.SelectEntry(index);
    }
    // Reads the album file from disk and not from the program's memory, so it shows what was
    // really written. A file that cannot be read gives an empty list, which makes the caller's
    // count fail.
    static std::vector<std::string> AlbumPictures(const std::string& album) {
        TPicLS doc;
        std::vector<std::string> names;
        if (!ReadListFile(doc, album)) return names;
        for (const auto& p : doc.Table.Picts) names.push_back(p->FileName);
        return names;
    }
    // These three look a control up by its object name and use the result unchecked, so the name
    // must be that of an existing control of the expected kind.
    std::string Text(const char* name) { return W().findChild<QLineEdit*>(name)->text().toStdString(); }
    std::string Combo(const char* name) { return W().findChild<QComboBox*>(name)->currentText().toStdString(); }
    TColor Swatch(const char* name) { return dynamic_cast<TMacShape*>(W().FindComponent(name))->Brush().Color(); }

    std::unique_ptr<TTovProgram> FProgram;
    TRecordingMessageBoxes FBoxes;
    std::optional<TMessageBoxesScope> FScope;
    std::vector<std::string> FThemeAddresses;
    std::string FSaveAsName, FOfferedName;
};

// Saves two projects with different pictures and titles, then goes back to the first. A program
// that still held BBB as the current project would show or overwrite the wrong one, which the
// checks on both files would reveal.
TEST_F(StartAndProjectsTest, AProjectChosenInTheProjectWindowIsTheOneCtrlSWrites) {
    const std::string a = PictureFolder("aaa", 3), b = PictureFolder("bbb", 2);
    Start();
    MakeProject(a, "AAA");
    // The title is set after the project was made, so a second save is needed to bring it into the
    // project's settings file.
    W().Settings().Project.FlashTitle = "Title of AAA";
    ASSERT_TRUE(W().ProjectCommands().MnSavePrjClick());
    MakeProject(b, "BBB");
    W().Settings().Project.FlashTitle = "Title of BBB";
    ASSERT_TRUE(W().ProjectCommands().MnSavePrjClick());

    ChooseInProjectWindow("AAA");
    EXPECT_EQ(W().Photos().ProjectList().ListName(), "AAA");
    EXPECT_EQ(W().Photos().ProjectList().Count(), 3);
    EXPECT_EQ(Text("EdSWFFile"), "AAA.swf");
    // The output folder comes from the document folder and the project's name: AAA gives the
    // document folder followed by AAA/.
    EXPECT_EQ(Text("EdOutFolder"), W().Settings().Folders.DocumentFolder + "AAA/");
    EXPECT_EQ(Text("EdTitle"), "Title of AAA");
    EXPECT_EQ(W().StatusText(0), MessageTextWith(70, "AAA"));
    // Making BBB had browsed b last, so this holds only if opening the project also brings back
    // the folder of its pictures.
    EXPECT_EQ(W().CurrentFolder(), a + "/");

    // Ctrl+S writes the project shown, and says so.
    dynamic_cast<TMenuItem*>(W().FindComponent("MnSavePrj"))->Click();
    EXPECT_EQ(W().StatusText(1), ProjectSavedText("AAA"));
    // Three against two pictures tells the projects apart: had the save gone to the project made
    // last, BBB.jpe would now hold three.
    EXPECT_EQ(AlbumPictures(AlbumFolder() + "AAA.jpe").size(), 3u);
    EXPECT_EQ(AlbumPictures(AlbumFolder() + "BBB.jpe").size(), 2u);
    EXPECT_EQ(TMacIni(AlbumFolder() + "AAA.pref").ReadString("Flash", "FlashTitle", ""), "Title of AAA");
    EXPECT_EQ(TMacIni(AlbumFolder() + "BBB.pref").ReadString("Flash", "FlashTitle", ""), "Title of BBB");
    EXPECT_TRUE(FBoxes.Shown.empty());
}

TEST_F(StartAndProjectsTest, PicturesAddedToAnEmptyListNameTheProjectThatSavesUnderThatName) {
    const std::string trip = PictureFolder("trip", 2);
    Start();
    OpenAndWait(trip);
    W().Photos().BtAddAllClick(nullptr);
    ASSERT_EQ(W().Photos().ProjectList().ListName(), "trip");
    EXPECT_EQ(Text("EdSWFFile"), "trip.swf");
    // Removed so that its presence after the save proves that this very save wrote it. fs::remove
    // does not mind if the file was not there.
    fs::remove(AlbumFolder() + "trip.pref");
    ASSERT_TRUE(W().ProjectCommands().MnSavePrjClick());
    EXPECT_TRUE(fs::exists(AlbumFolder() + "trip.pref"));
    EXPECT_EQ(W().StatusText(1), ProjectSavedText("trip"));
    // Save as offers the project's name.
    W().ProjectCommands().MnSavePrjAsClick();
    // FSaveAsName is empty here, so the dialog is cancelled once its offered name has been noted,
    // and the project keeps its name.
    EXPECT_EQ(FOfferedName, "trip");
}

TEST_F(StartAndProjectsTest, AnImportedPrefAndAnOpenedProjectShowOnTheThemePageAndSurviveAClose) {
    const std::string a = PictureFolder("shown", 2);
    const std::string exported = (Home() / "mine.pref").string();
    Start();
    MakeProject(a, "Shown");
    TIniProject& p = W().Settings().Project;
    // These values are unlike those of the export below in photo size, stage colour and title, so
    // the page shows plainly which of the two it took them from.
    p.PhotoWd = 500, p.PhotoHt = 400, p.ThumbWd = 100, p.ThumbHt = 80, p.ColorStage = 0x224466;
    p.FlashTitle = "Shown title";
    ASSERT_TRUE(W().ProjectCommands().MnSavePrjClick());
    // An export of other sizes, title and colour.
    TTovSettings other(TTovFolders::ForProgram(), Messages());
    // Starts from the project's settings and changes just the photo size, colour and title; the
    // thumbnail size stays 100 by 80 in both.
    other.Project = p;
    other.Project.PhotoWd = 400, other.Project.PhotoHt = 300, other.Project.ColorStage = 0x112233;
    other.Project.FlashTitle = "Imported title";
    ASSERT_TRUE(other.WritePrefFile(exported, pmTheme));

    // Another project in the page, then the export read back in.
    W().ProjectCommands().MnNewProjClick();
    W().Settings().ReadPrefFile("", pmProject);
    // The settings were read directly and not through a command, so the page has to be told to
    // show them. The values checked after the import can then not be left over from the project
    // shown before.
    W().Themes().ShowProjectSettings();
    W().Settings().Tov.FComSetByTheme = true;
    // Stands in for the open dialog: it names the exported file and returns true, as if the user
    // had confirmed, so no real dialog blocks the test.
    W().ProjectCommands().RunFileDialog = [&](TOpenDialog& d) {
        d.FileName = exported;
        return true;
    };
    W().ProjectCommands().MnOpenPrjPrefClick();
    W().SetPage(pgTheme);
    // The entry is made of width and height, so 400 and 300 read 400x300.
    EXPECT_EQ(Combo("PhotoSize"), "400x300");
    EXPECT_EQ(Swatch("DLColorStage"), TColor(0x112233));
    EXPECT_EQ(Text("EdTitle"), "Imported title");

    // The project opened from the project window shows its own.
    ChooseInProjectWindow("Shown");
    // Opening the project replaces what the import had put on the page: 500x400 again, from the
    // file saved before the import.
    EXPECT_EQ(Combo("PhotoSize"), "500x400");
    EXPECT_EQ(Combo("ThumbSize"), "100x80");
    EXPECT_EQ(Swatch("DLColorStage"), TColor(0x224466));
    EXPECT_EQ(Text("EdTitle"), "Shown title");
    // Taken before Quit, because the album folder is asked of the program, which is gone
    // afterwards.
    const std::string pref = AlbumFolder() + "Shown.pref";
    Quit();
    // Closing stored what the page showed, into the project shown.
    TMacIni back(pref);
    // Read from the file with 0 as the fallback, so a missing key cannot pass for the stored size.
    EXPECT_EQ(back.ReadInteger("Flash", "PhotoWd", 0), 500);
    EXPECT_EQ(back.ReadInteger("Flash", "PhotoHt", 0), 400);
    EXPECT_EQ(back.ReadString("Flash", "FlashTitle", ""), "Shown title");
}

TEST_F(StartAndProjectsTest, AfterQuittingTheNextStartReopensTheProjectItsChangesAndItsFolder) {
    const std::string a = PictureFolder("kept", 3), other = PictureFolder("elsewhere", 1);
    Start();
    MakeProject(a, "Kept");
    // Browsing another folder after the save makes the folder shown differ from the project's own,
    // so the next start can show which of the two it brings back.
    OpenAndWait(other);
    ASSERT_EQ(W().CurrentFolder(), other + "/");
    Quit();

    // Reopened, changed, and Ctrl+Q. The folder browsed last comes back, not the project's.
    Start();
    ASSERT_EQ(W().Photos().ProjectList().ListName(), "Kept");
    EXPECT_EQ(W().Photos().ProjectList().Count(), 3);
    EXPECT_EQ(W().CurrentFolder(), other + "/");
    OpenAndWait(a);
    EXPECT_EQ(Text("EdSWFFile"), "Kept.swf");
    W().SetPage(pgTheme);
    // The title goes in through its edit field, the other values straight into the settings.
    // Closing has to gather both, whether a value lives in a control or in the settings.
    W().findChild<QLineEdit*>("EdTitle")->setText("A new title");
    W().Settings().Project.ColorStage = 0x305070;
    W().Settings().Project.SWFFile = "Renamed.swf";
    W().Settings().Project.SWFDir = (Home() / "out").string() + "/";
    Project().ClearSelection();
    Project().SetCurrent(0, true);
    // One of the three pictures is taken out and no save follows, so the two found in the album
    // after Quit were written by the close itself.
    W().Photos().ProjectList().DeleteSelected(true);
    ASSERT_EQ(W().Photos().ProjectList().Count(), 2);
    const std::string album = AlbumFolder() + "Kept.jpe";
    Quit();
    EXPECT_EQ(AlbumPictures(album).size(), 2u);

    Start();
    EXPECT_EQ(W().Photos().ProjectList().ListName(), "Kept");
    EXPECT_EQ(W().Photos().ProjectList().Count(), 2);
    EXPECT_EQ(Text("EdTitle"), "A new title");
    EXPECT_EQ(Swatch("DLColorStage"), TColor(0x305070));
    // The reopened project must keep the stored file name and not derive Kept.swf from its own
    // name again.
    EXPECT_EQ(Text("EdSWFFile"), "Renamed.swf");
    EXPECT_EQ(Text("EdOutFolder"), (Home() / "out").string() + "/");
    EXPECT_EQ(W().CurrentFolder(), a + "/");

    // With the preference off no project is reopened; the folder list still shows its folder.
    W().Settings().Tov.FAutoSavePrj = false;
    // The project stays on disk; the setting decides whether the next start reopens it. The folder
    // list does not depend on it and comes back all the same.
    Quit();
    Start();
    EXPECT_EQ(W().Photos().ProjectList().Count(), 0);
    EXPECT_EQ(W().CurrentFolder(), a + "/");
}

TEST_F(StartAndProjectsTest, TheFoldersBrowsedLastComeBackWithWhatTheyHoldNowAndTheirCurrentPicture) {
    const std::string a = PictureFolder("last/a", 3), b = PictureFolder("last/b", 2);
    Start();
    OpenAndWait(a);
    // A second folder chosen beside the first in the tree joins the list.
    ASSERT_TRUE(dynamic_cast<TPListThumbs&>(W().Photos().FolderList()).AddFolder(b));
    // Three pictures of a and two of b, which shows that the second folder was added and did not
    // replace the first.
    ASSERT_EQ(W().Photos().FolderList().PictureCount(), 5);
    const int chosen = IndexOfPath(Folders(), a + "/pic001.jpg");
    ASSERT_GE(chosen, 0);
    // A picture other than the first is made current, so that finding it again after the restart
    // cannot be the result of a plain default to index 0.
    Folders().SetCurrent(chosen, true);
    const std::string album = W().Forms().MasterWindow()->Thumbs().List().Data().GetAlbumFolder();
    Quit();
    // The album keeps the head list alone, with its entry in the master list.
    EXPECT_TRUE(fs::exists(album + "TVRL_@@Head.jpe"));
    TPicLS master;
    ASSERT_TRUE(ReadListFile(master, album + "_master.jpe"));
    // Exactly one entry is expected: the two folders browsed are kept together in a single head
    // list and not as a list for each.
    ASSERT_EQ(master.Table.Picts.size(), 1u);
    EXPECT_EQ(master.Table.Picts[0]->FileName, "TVRL_@@Head.jpe");

    // Meanwhile a picture joins a, one leaves b.
    PictureFolder("last/a", 4);
    // With one picture gained in a and one lost in b the total stays at five, now 4 and 1 instead
    // of 3 and 2. The count alone would therefore not show that the folders were read anew, which
    // is why both changed files are looked up below.
    fs::remove(b + "/pic001.jpg");
    Start();
    EXPECT_EQ(W().CurrentFolder(), a + "/");
    EXPECT_EQ(W().Photos().FolderList().Folders(), (std::vector<std::string>{a + "/", b + "/"}));
    EXPECT_EQ(W().Photos().FolderList().PictureCount(), 5);
    EXPECT_GE(IndexOfPath(Folders(), a + "/pic003.jpg"), 0);
    // IndexOfPath gives a negative number for a path that is not in the list, so this checks that
    // the removed file is gone.
    EXPECT_LT(IndexOfPath(Folders(), b + "/pic001.jpg"), 0);
    EXPECT_EQ(Folders().GetCurrentPictPath(), a + "/pic001.jpg");
    std::vector<std::string> chosenInTree;
    for (QTreeWidgetItem* node : W().Photos().FolderTree()->Tree().selectedItems())
        chosenInTree.push_back(ExcludeTrailingPathDelimiter(W().Photos().FolderTree()->NodePath(node)));
    // The tree promises no order for its selected items, so they are sorted before comparing; the
    // trailing separators were stripped to match a and b.
    std::sort(chosenInTree.begin(), chosenInTree.end());
    EXPECT_EQ(chosenInTree, (std::vector<std::string>{a, b}));

    // Another folder browsed replaces them at the next start.
    const std::string c = PictureFolder("last/c", 1);
    OpenAndWait(c);
    Quit();
    Start();
    EXPECT_EQ(W().CurrentFolder(), c + "/");
    EXPECT_EQ(W().Photos().FolderList().PictureCount(), 1);
    EXPECT_TRUE(FBoxes.Shown.empty());
}

TEST_F(StartAndProjectsTest, AFirstStartShowsTheSamplePicturesALaterOneDoesNot) {
    // Nothing of an earlier run: no settings, no data folder.
    const std::string settings = TTovFolders::ForProgram().SettingsFile;
    // Settings and data folder both have to go before the start, since either could tell the
    // program that it had run before.
    fs::remove(settings);
    fs::remove_all(TTovFolders::ForProgram().DataFolder);
    Start();
    const std::string sample = W().Settings().Folders.ThemeFolder + "photo/";
    ASSERT_TRUE(fs::is_directory(sample)) << sample;
    EXPECT_EQ(W().CurrentFolder(), sample);
    ASSERT_TRUE(WaitForListIdle(W().Photos().FolderList()));
    EXPECT_GT(W().Photos().FolderList().PictureCount(), 0);
    // The folder browsed last holds no pictures: no list of it outlives the exit.
    fs::create_directories(Home() / "empty");
    // An empty folder is browsed last on purpose: the next start can then neither return to it nor
    // fall back on the sample pictures.
    OpenAndWait((Home() / "empty").string());
    Quit();
    // This is the mark by which the first session is known to be over.
    EXPECT_EQ(IniValue(settings, "FirstSession"), "0");
    Start();
    // An empty path means that no folder is shown at all.
    EXPECT_EQ(W().CurrentFolder(), "");
}

TEST_F(StartAndProjectsTest, EverySettingReadAtStartReachesItsControlAndIsWrittenBack) {
    const std::string settings = TTovFolders::ForProgram().SettingsFile;
    const std::string saved = (Home() / "out.pref").string(), opened = (Home() / "in.pref").string();
    {
        // The writer lives in its own block and is gone before the program starts and opens the
        // same file.
        TMacIni ini(settings);
        ini.WriteInteger("System", "ThumbCaption", 2);
        ini.WriteBool("System", "FEnableSubFolderImage", false);
        ini.WriteInteger("System", "SearchDepth", 3);
        ini.WriteBool("System", "ShowExtra", true);
        ini.WriteBool("System", "FComSetByPrj", true);
        ini.WriteBool("Status", "ThumbSingleCol", true);
        ini.WriteBool("Status", "PhotoSingleCol", true);
        ini.WriteString("USER", "SavedUserPrefFile", saved);
        ini.WriteString("USER", "OpenUserPrefFile", opened);
    }
    Start();
    EXPECT_EQ(Folders().CaptionType(), 2);
    EXPECT_EQ(Project().CaptionType(), 2);
    EXPECT_FALSE(Folders().EnableSubFolderImage);
    EXPECT_EQ(Folders().Data().SearchDepth, 3);
    EXPECT_TRUE(W().Photos().FolderList().SingleColumn());
    EXPECT_TRUE(W().Photos().ProjectList().SingleColumn());
    // Finds a menu item by its component name; the name must exist, as the result is used
    // directly.
    auto item = [&](const char* name) { return dynamic_cast<TMenuItem*>(W().FindComponent(name)); };
    EXPECT_TRUE(item("MnShowExtra")->Checked());
    EXPECT_TRUE(item("MnAdvanced")->Visible());
    EXPECT_TRUE(item("MnAddAsNew")->Visible());
    EXPECT_TRUE(item("MnComSetByPrj")->Checked());
    EXPECT_EQ(W().ProjectCommands().SaveUserPrefDlg->FileName, saved);
    EXPECT_EQ(W().ProjectCommands().OpenUserPrefDlg->FileName, opened);
    EXPECT_EQ(ThumbFocusedColor(), RGB(255, 51, 0));
    EXPECT_EQ(ThumbSelectedColor(), RGB(255, 204, 51));
    // The controls' sounds were written out.
    for (const char* sound : {"TICK_WAV.wav", "CLICK_WAV.wav"}) {
        // The buffer starts as zeros, so a missing or shorter file leaves it unequal to RIFF, the
        // mark at the head of a WAV file, and the check fails with the sound's name.
        std::ifstream in(W().Settings().Folders.TempFolder + sound, std::ios::binary);
        char riff[4] = {};
        in.read(riff, 4);
        EXPECT_EQ(std::string(riff, 4), "RIFF") << sound;
    }
    Quit();
    // The ini file keeps truth values as digits, so the false written above is expected as 0 and
    // the true ones as 1. The keys are looked up without their section.
    const struct {
        const char* key;
        std::string value;
    } written[] = {{"ThumbCaption", "2"},        {"FEnableSubFolderImage", "0"}, {"SearchDepth", "3"},
                   {"ShowExtra", "1"},           {"ThumbSingleCol", "1"},        {"PhotoSingleCol", "1"},
                   {"SavedUserPrefFile", saved}, {"OpenUserPrefFile", opened}};
    for (const auto& w : written) EXPECT_EQ(IniValue(settings, w.key), w.value) << w.key;
}

TEST_F(StartAndProjectsTest, ThePreferencesDefaultsReachTheMoviePagesChecksAndItsBuilder) {
    Start();
    TTovPref& pref = *W().Forms().Preferences();
    // The first press fills the settings with the defaults, which are then copied to be compared
    // with later. The test thus holds no default values of its own and need not change when they
    // do.
    pref.BtSetDefaultClick(nullptr);
    const TTovFormSettings defaults = W().Settings().Form;
    TFlashFrame& builder = W().Publish().FlashFrame1();
    const struct {
        const char* name;
        bool setting;
    } checks[] = {{"ChForceResize", defaults.ForceResize}, {"ChOpenPrjDir", defaults.OpenPrjDir}};
    // The page's checks and the builder moved away from the defaults, as a user's clicks would.
    for (const auto& c : checks) {
        auto* check = dynamic_cast<TMacCheck*>(W().FindComponent(c.name));
        ASSERT_NE(check, nullptr) << c.name;
        // Each check is set to the opposite of its default, so it is wrong whichever way the
        // default goes and only the second press can put it right.
        check->SetChecked(!c.setting);
    }
    builder.TickSndFile = "moved.wav";
    builder.SaveTmpScript = !defaults.SaveTmpScript;
    pref.BtSetDefaultClick(nullptr);
    for (const auto& c : checks)
        EXPECT_EQ(dynamic_cast<TMacCheck*>(W().FindComponent(c.name))->Checked(), c.setting) << c.name;
    // The builder keeps copies of these two settings, so the press has to reach them as well as
    // the checks on the page.
    EXPECT_EQ(builder.TickSndFile, defaults.FTickSndFile);
    EXPECT_EQ(builder.SaveTmpScript, defaults.SaveTmpScript);
    Quit();
}

TEST_F(StartAndProjectsTest, AWindowCoveringItsWorkAreaKeepsTheStoredBounds) {
    const std::string settings = TTovFolders::ForProgram().SettingsFile;
    Start();
    W().Show();
    W().SetBounds(30, 40, 700, 600);
    Quit();
    // Shows that an ordinary window does store its bounds. Without this the unchanged 30 at the
    // end would prove nothing.
    ASSERT_EQ(IniValue(settings, "NeoTovX0"), "30");
    Start();
    W().Show();
    // The monitor is the one under the window's centre. With bounds of 30, 40, 700 and 600 that is
    // the point 380, 340.
    const TRect area = MonitorWorkAreaAt({W().Left() + W().Width() / 2, W().Top() + W().Height() / 2});
    W().SetBoundsRect(area);
    // The rest has a meaning only if the window really took the full area, so the test stops here
    // if it did not.
    ASSERT_EQ(W().BoundsRect(), area);
    Quit();
    TMacIni ini(settings);
    // The work area's own corner must not have replaced 30 and 40. The fallback of -1 keeps a
    // missing key from passing.
    EXPECT_EQ(ini.ReadInteger("Geometry", "NeoTovX0", -1), 30);
    EXPECT_EQ(ini.ReadInteger("Geometry", "NeoTovY0", -1), 40);
}

TEST_F(StartAndProjectsTest, AFolderAskedForDuringTheTreeWalkIsShownAfterItAndTheWalkReturns) {
    const std::string a = PictureFolder("walk/deep/a", 1), b = PictureFolder("walk/b", 2);
    Start();
    W().Show();
    ASSERT_TRUE(WaitForListIdle(W().Forms().MasterWindow()->List()));
    // The second request comes while the walk pumps events (a click on a folder in a slow walk).
    bool duringWalk = false;
    // A timer of zero waits for the next time events are run, which is inside the ShowFolder call
    // below. It refers to a local variable, so it must have fired before the test ends.
    QTimer::singleShot(0, qApp, [&] {
        duringWalk = W().FolderLocked();
        W().ShowFolder(b);
    });
    // The request for b arrives while this call holds the folder lock. It is kept and carried out
    // once the walk is over, so when this call returns the lock is free and b, not a, is the
    // folder shown.
    W().ShowFolder(a);
    EXPECT_TRUE(duringWalk);
    EXPECT_FALSE(W().FolderLocked());
    EXPECT_EQ(W().CurrentFolder(), b + "/");
    ASSERT_TRUE(WaitForListIdle(W().Photos().FolderList()));
    // Folder a has one picture and b has two, so the count also tells which folder was listed.
    EXPECT_EQ(W().Photos().FolderList().Count(), 2);
}

TEST_F(StartAndProjectsTest, DroppedFilesOpenEveryFolderWithTheDroppedPictureCurrent) {
    const std::string a = PictureFolder("dropa", 3), b = PictureFolder("dropb", 2), c = PictureFolder("dropc", 1);
    Start();
    ASSERT_TRUE(WaitForListIdle(W().Forms().MasterWindow()->List()));
    // A file, and a text that is no picture before it.
    std::ofstream(Home() / "notes.txt") << "x";
    // The text file comes first, so the program has to pass over it and take its folder and
    // current picture from the next path.
    W().DropFiles({(Home() / "notes.txt").string(), a + "/pic001.jpg"});
    ASSERT_TRUE(WaitForListIdle(W().Photos().FolderList()));
    EXPECT_EQ(W().CurrentFolder(), a + "/");
    EXPECT_EQ(Folders().GetCurrentPictPath(), a + "/pic001.jpg");
    // Two folders: both are listed and chosen in the tree, then the file in the first.
    W().DropFiles({b, c});
    ASSERT_TRUE(WaitForListIdle(W().Photos().FolderList()));
    // Two pictures of b and one of c. The folder that counts as current is b, the first one
    // dropped.
    EXPECT_EQ(W().Photos().FolderList().PictureCount(), 3);
    EXPECT_EQ(W().CurrentFolder(), b + "/");
    // Nothing of use: nothing changes.
    W().DropFiles({(Home() / "notes.txt").string()});
    // No wait is needed before this check, as the drop is expected to start no listing.
    EXPECT_EQ(W().CurrentFolder(), b + "/");
}

TEST_F(StartAndProjectsTest, TheThemePagePreviewsTheProjectsThemeAndKeepsRoomBelowItsList) {
    Start();
    W().Show();
    // The project's theme is previewed on the theme page.
    W().SetPage(pgPhoto);
    FThemeAddresses.clear();
    // Changed while another page is shown, so the theme page has to pick up the new theme when it
    // is opened.
    W().Settings().Project.PrjThemeFile = "White_ThumbPhoto.jpg";
    W().SetPage(pgTheme);
    // The preview is checked only where this theme's file is present; without it the test goes on
    // to the layout.
    if (fs::exists(W().Settings().Folders.ThemeFolder + "White_ThumbPhoto.jpg")) {
        EXPECT_NE(W().Themes().ThemeBrowserAddress().find("White_ThumbPhoto"), std::string::npos);
    }
    // The theme list leaves at least 140 pixels of its page.
    W().SetBounds(0, 0, 800, 560);
    // Lets the resize reach the panels before their heights are read.
    QApplication::processEvents();
    auto* page = dynamic_cast<TControl*>(W().FindComponent("PnlTheme"));
    auto* list = dynamic_cast<TControl*>(W().FindComponent("PnlTheme1"));
    // A page 400 pixels high allows the list 260. On a page lower than 140 the limit is 0 and not
    // a negative height.
    EXPECT_LE(list->Height(), std::max(0, page->Height() - 140));
}

// Runs the program once for each page with the project window open beside the main one, since a
// second visible window could keep the event loop alive after the main window has closed.
TEST_F(StartAndProjectsTest, QuittingWithTheProjectWindowOpenEndsTheProgramOnEveryPage) {
    for (int page : {pgPhoto, pgTheme, pgPublish}) {
        Start();
        W().Show();
        WaitForStartTimer(W());
        W().Forms().AlbumWindow()->Show();
        W().SetPage(page);
        bool ended = true;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If the program has not ended within 15 seconds, this notes the failure, hides the
        // project window and stops the loop, so the test reports an error and does not hang. The
        // timer is a local of the loop body and ends with its pass.
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            ended = false;
            W().Forms().AlbumWindow()->Hide();
            QCoreApplication::quit();
        });
        watchdog.start(15000);
        // Run blocks until the program ends, so the click on Quit is queued beforehand and takes
        // place once the event loop is running.
        QTimer::singleShot(0, qApp, [&] { dynamic_cast<TMenuItem*>(W().FindComponent("MnQuit"))->Click(); });
        FProgram->Run();
        EXPECT_TRUE(ended) << "page " << page;
        EXPECT_FALSE(W().isVisible());
        // Quit is not used here, because the menu command has already closed the window. Both are
        // released by hand so that the next pass can start afresh.
        FScope.reset();
        FProgram.reset();
    }
}

TEST_F(StartAndProjectsTest, TheProjectWindowCountsTheProjectsPicturesOnItsEntryAndInItsHeader) {
    const std::string sixteen = PictureFolder("sixteen", 16), three = PictureFolder("three", 3);
    Start();
    MakeProject(sixteen, "Sixteen");
    MakeProject(three, "Three");
    TTovAlbum& album = *W().Forms().AlbumWindow();
    TMyPList& list = album.Thumbs().List();
    // Looks the entry up anew at each call, so a check made after a save reads the list as it is
    // then. The pointer belongs to the list, and null means that there is no such project.
    auto entry = [&](const std::string& name) -> const TPictInfo* {
        for (const auto& p : list.Doc().Table.Picts)
            if (p->FileName == name + ".jpe") return p.get();
        return nullptr;
    };
    auto countsRight = [&] {
        const TPictInfo* a = entry("Sixteen");
        const TPictInfo* b = entry("Three");
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->EntryCount, 16);
        EXPECT_EQ(b->EntryCount, 3);
        // The header counts the projects.
        ASSERT_FALSE(list.Doc().Groups.empty());
        // The header's number is compared with the entries in the table: it counts projects, not
        // the 19 pictures that the two hold together.
        EXPECT_EQ(list.Doc().Groups[0].Count, int(list.Doc().Table.Picts.size()));
    };
    countsRight();
    album.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&album));
    ASSERT_TRUE(WaitForListIdle(album.List()));
    // Gives the window time to paint its thumbnails before the screenshot; the checks do not
    // depend on it.
    Pause(300);
    album.grab().save(QString::fromStdString(ScreenshotFolder() + "/project-window-counts.png"));

    // A picture more, saved: the entry follows.
    ChooseInProjectWindow("Sixteen");
    ASSERT_EQ(W().Photos().ProjectList().Count(), 16);
    // The picture comes from the other project's folder, so it is new to this one and the count
    // goes from 16 to 17.
    W().Photos().AddPathsToProject({three + "/pic000.jpg"});
    ASSERT_EQ(W().Photos().ProjectList().Count(), 17);
    ASSERT_TRUE(W().ProjectCommands().MnSavePrjClick());
    EXPECT_EQ(entry("Sixteen")->EntryCount, 17);
    album.Hide();

    // And so after the next start, read from the master list.
    Quit();
    Start();
    ASSERT_TRUE(WaitForListIdle(W().Forms().AlbumWindow()->List()));
    // Quit has destroyed the window that the earlier references and lambdas look at, so the list
    // is fetched again from the new program.
    TMyPList& again = W().Forms().AlbumWindow()->Thumbs().List();
    for (const auto& p : again.Doc().Table.Picts) {
        if (p->FileName == "Sixteen.jpe") {
            EXPECT_EQ(p->EntryCount, 17);
        }
        if (p->FileName == "Three.jpe") {
            EXPECT_EQ(p->EntryCount, 3);
        }
    }
}

TEST_F(StartAndProjectsTest, ANewProjectLeavesNoThumbnailSlotOnThePicturesItEmptied) {
    const std::string folder = PictureFolder("slots", 4);
    Start();
    W().Show();
    MakeProject(folder, "Slots");
    // The ring belongs to the project list itself, which stays when its project is replaced, so
    // the reference can be used before and after the command.
    TBitmapRing& ring = Project().Thumbs().Ring;
    // Counts the slots that point to a picture record; each comparison adds 1 or 0.
    auto owned = [&] {
        int n = 0;
        for (int i = 0; i < ring.Count(); ++i) n += ring.Slot(i).Owner != nullptr;
        return n;
    };
    // The shown thumbnails hold slots that name their records.
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Grabbing the window makes it paint, and painting is what asks for the thumbnails, so
            // it is repeated at each poll until a slot has been taken.
            W().grab();
            return owned() > 0;
        },
        30000));
    W().ProjectCommands().MnNewProjClick();
    // Checked right after the command, with no events run in between: the slots must be let go at
    // once, since the records they point to leave the list with the old project.
    EXPECT_EQ(owned(), 0);
    EXPECT_EQ(W().Photos().ProjectList().Count(), 0);
}

}  // namespace
