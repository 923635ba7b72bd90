// The theme page offscreen: the theme list of two folders, what a chosen theme brings, every
// control writing the project record, the size boxes, deleting user themes, and the dialogs the
// page and the menus open.
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/TovAbout.h"
#include "app/TovPref.h"
#include "app/TovUpdate.h"
#include "app/tests/AppTestSupport.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/GradSpin.h"
#include "controls/qt/MacPrime.h"
#include "platform/vcl/ComCtrls.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// A theme: its snapshot, its settings and, unless left out, its movie.
void WriteTheme(const fs::path& folder, const std::string& name, const std::string& prefBody, bool movie = true) {
    // Several themes can share one folder, since this does nothing for a folder that is already
    // there.
    fs::create_directories(folder);
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 60));
    image.save(QString::fromStdString((folder / (name + ".jpg")).string()), "JPG");
    // The body starts inside the Flash section and may open another one itself, as Alpha_Thumb
    // does with its Theme section. The stream is a temporary, so the file is written out and
    // closed when the statement ends, before the program reads it.
    std::ofstream(folder / (name + ".pref")) << "[Flash]\r\n" << prefBody;
    // Three bytes are enough: the tests look at the movie's path and whether the file exists, not
    // at its contents.
    if (movie) std::ofstream(folder / (name + ".swf")) << "FWS";
}

// Gives each test a started program on the theme page, with two themes in the program's folder and
// one in the user's. What the page would play lands in FShown as paths, and message boxes land in
// FBoxes, so tests clear these before a step they want to count.
class ThemePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both folders are emptied first, because a theme left by an earlier test would turn up in
        // the list and upset the exact comparisons.
        FSys = Home() / "systhemes";
        FUser = Home() / "userthemes";
        fs::remove_all(FSys);
        fs::remove_all(FUser);
        // The trash is cleared too: files from an earlier deletion would make the checks for
        // trashed files pass by themselves.
        fs::remove_all(Home() / "data" / "Trash");
        WriteTheme(FSys, "Alpha_Thumb",
                   "PhotoWd=800\r\nPhotoHt=600\r\nSWFStyleById=2\r\n[Theme]\r\nDescription=Bright alpha\r\n");
        // The theme with gaps: no movie, no description and no photo size, so it shows what is
        // used in their place. Its 2 and 3 come back as "2x3" in the ColRow box.
        WriteTheme(FSys, "Beta_Slide", "SWFStyleById=5\r\nROWNUM=2\r\nCOLNUM=3\r\n", false);
        WriteTheme(FUser, "Mine", "ThumbWd=100\r\nThumbHt=80\r\n");
        // Previews and a sample picture folder that is no theme.
        for (const char* preview : {"effect1.swf", "effect3.swf", "effect7.swf", "thumbstyle2.swf"})
            std::ofstream(FSys / preview) << "FWS";
        // The page the browser goes to when the theme it is previewing is deleted.
        std::ofstream(FSys / "blank.html") << "<html></html>";
        PictureFolder("systhemes/photo", 2);

        FProgram = std::make_unique<TTovProgram>(std::vector<std::string>{});
        ASSERT_TRUE(FProgram->Start());
        // Installed after the start, so FBoxes holds no box from the start itself.
        FScope.emplace(&FBoxes);
        W().Show();
        // Set before the list is filled and the page opened, so that a preview asked for by either
        // is recorded.
        W().Hooks.ThemeBrowser = [this](const std::string& path) { FShown.push_back(path); };
        // The settings hold folders with a closing slash, and the tests compare them in that form.
        W().Settings().Folders.ThemeFolder = FSys.string() + "/";
        W().Settings().Form.UserThemeDir = FUser.string() + "/";
        // Forced, so that the list is built from the two folders just set; an unforced fill may
        // open a kept list instead.
        W().Themes().FillThemeList(true);
        W().SetPage(pgTheme);
    }
    void TearDown() override {
        // The scope holds a pointer to FBoxes and ends before the program goes. The member order
        // keeps the same rule: FBoxes is declared before FScope and so outlives it.
        FScope.reset();
        FProgram.reset();
    }
    TNeoTov& W() { return *FProgram->MainWindow(); }
    TMyPList& List() { return W().Themes().ThemeThumbs().List(); }
    TIniProject& Project() { return W().Settings().Project; }
    template <class T>
    T* Find(const char* name) {
        T* c = dynamic_cast<T*>(W().FindComponent(name));
        // An EXPECT, because the ASSERT macros return without a value and cannot stand in a
        // function that returns a pointer. Callers use the result at once, so the name must exist
        // and have type T.
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    std::vector<std::string> ListedPaths() {
        std::vector<std::string> paths;
        for (const auto& p : List().Doc().Table.Picts) paths.push_back(List().GetPictPath(p.get()));
        return paths;
    }
    // The item counts the group's buttons from 0 in the order findChildren gives them. The click
    // goes near the left edge at half height, on the round mark, and not into the empty space
    // after a short label.
    void ClickRadio(const char* group, int item) {
        auto* g = Find<TRadioGroup>(group);
        QList<QRadioButton*> buttons = g->findChildren<QRadioButton*>();
        ASSERT_GT(buttons.size(), item);
        QTest::mouseClick(buttons[item], Qt::LeftButton, {}, QPoint(4, buttons[item]->height() / 2));
    }
    void Choose(const char* combo, int item) {
        auto* c = Find<TComboBox>(combo);
        c->setCurrentIndex(item);
        // Qt sends activated only when the user picks an entry, not from setCurrentIndex, so it is
        // sent by hand to reach handlers tied to it.
        emit c->activated(item);
    }
    void ClickControl(const char* name) {
        auto* c = Find<TControl>(name);
        QTest::mouseClick(c->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    }
    // Runs the box's exit handler directly, so the test does not depend on keyboard focus really
    // moving between offscreen widgets.
    void Leave(const char* box) {
        auto* c = Find<TWinControl>(box);
        ASSERT_TRUE(c->OnExit);
        c->OnExit(c);
    }
    std::string Sys(const std::string& name) { return FSys.string() + "/" + name; }
    std::string User(const std::string& name) { return FUser.string() + "/" + name; }

    fs::path FSys, FUser;
    std::vector<std::string> FShown;
    std::unique_ptr<TTovProgram> FProgram;
    TRecordingMessageBoxes FBoxes;
    std::optional<TMessageBoxesScope> FScope;
};

TEST_F(ThemePageTest, ListsTheThemesOfBothFoldersGroupedByFolderThenName) {
    // The exact comparison also shows that the pictures in systhemes/photo do not count as themes.
    EXPECT_EQ(ListedPaths(),
              (std::vector<std::string>{Sys("Alpha_Thumb.jpg"), Sys("Beta_Slide.jpg"), User("Mine.jpg")}));
    // The list set is kept: an unforced fill opens it again.
    fs::remove(FUser / "Mine.jpg");
    W().Themes().FillThemeList(false);
    // A rebuild would find only two pictures now; three entries mean the kept list was opened.
    EXPECT_EQ(ListedPaths().size(), 3u);
}

TEST_F(ThemePageTest, AMovedProgramRebuildsFromItsNewThemeFolder) {
    const fs::path moved = Home() / "movedthemes";
    fs::remove_all(moved);
    WriteTheme(moved, "Gamma", "");
    W().Settings().Folders.ThemeFolder = moved.string() + "/";
    // Unforced, yet the list is rebuilt, because the theme folder no longer matches the one the
    // kept list was made from.
    W().Themes().FillThemeList(false);
    EXPECT_EQ(ListedPaths(), (std::vector<std::string>{moved.string() + "/Gamma.jpg", User("Mine.jpg")}));
    // A theme folder that does not exist takes the stored list's folder.
    W().Settings().Folders.ThemeFolder = (Home() / "nowhere").string() + "/";
    W().Themes().FillThemeList(false);
    EXPECT_EQ(W().Settings().Folders.ThemeFolder, moved.string() + "/");
    // Gamma and Mine: the kept list is opened as it was.
    EXPECT_EQ(ListedPaths().size(), 2u);
}

TEST_F(ThemePageTest, ChoosingAThemePreviewsItAndTakesItsSettings) {
    struct Case {
        std::string picture, preview, status;
        int photoWd, style;
    } cases[] = {
        {Sys("Alpha_Thumb.jpg"), Sys("Alpha_Thumb.swf"), "Bright alpha", 800, 2},
        // No movie: the picture itself; no description: the base name.
        {Sys("Beta_Slide.jpg"), Sys("Beta_Slide.jpg"), "Beta_Slide", 640, 5},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the first entry is the preview of the theme chosen here.
        FShown.clear();
        ASSERT_TRUE(List().SelectPath(c.picture)) << c.picture;
        ASSERT_FALSE(FShown.empty()) << c.picture;
        EXPECT_EQ(FShown.front(), c.preview);
        EXPECT_EQ(W().StatusText(1), c.status);
        // Beta_Slide stores no photo width, so 640 after Alpha_Thumb's 800 shows that a value is
        // not carried over from the theme chosen before.
        EXPECT_EQ(Project().PhotoWd, c.photoWd);
        EXPECT_EQ(Project().SWFStyleById, c.style);
        const std::string file = fs::path(c.picture).filename().string();
        // The settings and the project both keep the bare file name, without its folder.
        EXPECT_EQ(W().Settings().Tov.ThemeFile, file);
        EXPECT_EQ(Project().PrjThemeFile, file);
        EXPECT_EQ(Find<TComboBox>("DLSWFStyleById")->ItemIndex(), c.style);
    }
    // The last theme's layout reached the box, and "pictures only" leaves no layout to edit.
    EXPECT_EQ(Find<TComboBox>("ColRow")->Text(), "2x3");
    EXPECT_FALSE(Find<TComboBox>("ColRow")->Enabled());
    // Reading a theme shows no effect previews.
    EXPECT_EQ(FShown.size(), 1u);

    // The arrows step through the list.
    FShown.clear();
    // Beta_Slide is the second of three entries, so one step on reaches Mine and one step back
    // returns to it.
    ClickControl("MtNext");
    ASSERT_FALSE(FShown.empty());
    EXPECT_EQ(FShown.front(), User("Mine.swf"));
    ClickControl("MtPrev");
    EXPECT_EQ(W().Settings().Tov.ThemeFile, "Beta_Slide.jpg");
}

TEST_F(ThemePageTest, ChoosingAThemeKeepsTheTypedTitleUnlessTheThemeBringsTheCommonSettings) {
    WriteTheme(FSys, "Titled", "FlashTitle=Theme Title\r\n");
    // Titled was written after the fixture filled the list, so only a forced fill is sure to bring
    // it in.
    W().Themes().FillThemeList(true);
    auto* menu = Find<TMenuItem>("MnComSetByTheme");
    ASSERT_FALSE(W().Settings().Tov.FComSetByTheme);
    // The first round runs with the switch off, the second after the menu has turned it on. The
    // order matters, as the click changes the state for the rest of the test.
    for (bool restore : {false, true}) {
        if (restore) {
            FBoxes.Shown.clear();
            menu->Click();
            ASSERT_TRUE(W().Settings().Tov.FComSetByTheme);
            EXPECT_EQ(FBoxes.Shown.size(), 1u);  // message 96
        }
        // Moves off Titled, which the first round leaves selected, so that selecting it below is a
        // real change in both rounds.
        ASSERT_TRUE(List().SelectPath(Sys("Alpha_Thumb.jpg")));
        auto* title = Find<TEdit>("EdTitle");
        title->SetText("My holiday");
        ASSERT_TRUE(List().SelectPath(Sys("Titled.jpg")));
        const std::string expected = restore ? "Theme Title" : "My holiday";
        EXPECT_EQ(title->Text(), expected) << restore;
        EXPECT_EQ(Project().FlashTitle, expected) << restore;
        // The movie is made with the title shown.
        EXPECT_EQ(W().Themes().MovieFormValues().Title, expected) << restore;
    }
}

TEST_F(ThemePageTest, EveryControlWritesTheProjectAtOnce) {
    // Style 6 has a layout but no photo size to choose; style 1 below gives the photo size back.
    Choose("DLSWFStyleById", 6);
    EXPECT_EQ(Project().SWFStyleById, 6);
    EXPECT_FALSE(Find<TComboBox>("PhotoSize")->Enabled());
    EXPECT_TRUE(Find<TComboBox>("ColRow")->Enabled());
    Choose("DLSWFStyleById", 1);
    EXPECT_TRUE(Find<TComboBox>("PhotoSize")->Enabled());

    W().Themes().ThemeTabTabSelect(nullptr, 2);
    struct Effect {
        int item;
        bool fades;
        std::string preview;  // "" when the theme folder has no such movie
    } effects[] = {{3, false, "effect3.swf"}, {1, true, "effect1.swf"}, {7, true, "effect7.swf"}, {4, false, ""}};
    for (const Effect& e : effects) {
        FShown.clear();
        ClickRadio("SlideEffect", e.item);
        EXPECT_EQ(Project().SlideEffect, e.item);
        // The slider and its label follow the effect: on for 1 and 7, which fade, off for 3 and 4.
        EXPECT_EQ(Find<TTrackBar>("LInvFadeSpeed")->Enabled(), e.fades) << e.item;
        EXPECT_EQ(Find<TControl>("LBFadeSpeed1")->Enabled(), e.fades) << e.item;
        if (e.preview.empty()) EXPECT_TRUE(FShown.empty()) << e.item;
        else EXPECT_EQ(FShown, std::vector<std::string>{Sys(e.preview)});
    }
    FShown.clear();
    ClickRadio("RdThumbStyle", 2);
    EXPECT_EQ(Project().ThumbStyle, 2);
    EXPECT_EQ(FShown, std::vector<std::string>{Sys("thumbstyle2.swf")});

    Choose("DLSlideInterval", 4);
    EXPECT_EQ(Project().SlideIntervalTime, 4);
    Find<TTrackBar>("LInvFadeSpeed")->SetPosition(12);
    // The slider runs against the stored speed: position 12 stores 28, the two adding up to 40.
    EXPECT_EQ(Project().FadeSpeed, 28);

    struct Switch {
        const char* name;
        bool TIniProject::*field;
    } switches[] = {{"ChTitleOn", &TIniProject::FlashTitleOn},
                    {"ChShowAll", &TIniProject::ShowAll},
                    {"ChOverFitPhoto", &TIniProject::OverFitPhoto},
                    {"DLAutoPlay", &TIniProject::AutoPlay},
                    {"ChUseMusic", &TIniProject::MusicON}};
    for (const Switch& s : switches) {
        // Only the change is checked, so the test does not depend on how each switch starts out.
        const bool before = Project().*s.field;
        // The music switch sits on tab 3 and the others on tab 0; the tab is brought up before the
        // click.
        W().Themes().ThemeTabTabSelect(nullptr, std::string(s.name) == "ChUseMusic" ? 3 : 0);
        ClickControl(s.name);
        EXPECT_NE(Project().*s.field, before) << s.name;
        EXPECT_EQ(Find<TMacCheck>(s.name)->Checked(), Project().*s.field) << s.name;
    }
    auto* title = Find<TEdit>("EdTitle");
    title->SetText("Summer 2026");
    // The title is stored as the text changes, without leaving the box, unlike the sizes in the
    // next test.
    EXPECT_EQ(Project().FlashTitle, "Summer 2026");
}

TEST_F(ThemePageTest, SizeBoxesRefuseWrongValuesAndPutTheStoredOnesBack) {
    // The cases build on each other within one program: a refused text must leave the pair the
    // last accepted one stored. After "800x600" is taken, "63x100" is refused and 800 and 600
    // remain.
    struct Case {
        const char* box;
        const char* text;
        bool ok;
        int a, b;  // the stored pair afterwards
        const char* shown;
    } cases[] = {
        {"PhotoSize", "3001x480", false, 640, 480, "640x480"},
        {"PhotoSize", "800x600", true, 800, 600, "800x600"},
        {"PhotoSize", "63x100", false, 800, 600, "800x600"},
        {"ThumbSize", "100X80", true, 100, 80, "100X80"},
        {"ThumbSize", "321x100", false, 100, 80, "100x80"},
        {"ColRow", "5X6", true, 5, 6, "5X6"},
        {"ColRow", "51x2", false, 5, 6, "5x6"},
        {"ColRow", "axb", false, 5, 6, "5x6"},
    };
    for (const Case& c : cases) {
        FBoxes.Shown.clear();
        auto* box = Find<TComboBox>(c.box);
        box->SetText(c.text);
        // Setting the text alone checks nothing; the value is judged when the box is left.
        Leave(c.box);
        const std::string what = std::string(c.box) + " " + c.text;
        EXPECT_EQ(FBoxes.Shown.size(), c.ok ? 0u : 1u) << what;
        if (!c.ok && !FBoxes.Shown.empty()) {
            EXPECT_NE(FBoxes.Shown[0].Text.find(c.text), std::string::npos) << what;
        }
        // An accepted text stays as typed, capital X included, while a refused one is replaced by
        // text made from the stored numbers. So "100X80" stands until "321x100" is refused, and
        // then the box reads "100x80".
        EXPECT_EQ(box->Text(), c.shown) << what;
        const TIniProject& p = Project();
        const std::string box_name = c.box;
        // For ColRow the first number is ROWNUM and the second COLNUM: "5X6" stores 5 and 6 in
        // that order.
        const std::pair<int, int> stored = box_name == "PhotoSize" ? std::pair<int, int>{p.PhotoWd, p.PhotoHt}
            : box_name == "ThumbSize"                              ? std::pair<int, int>{p.ThumbWd, p.ThumbHt}
                                                                   : std::pair<int, int>{p.ROWNUM, p.COLNUM};
        EXPECT_EQ(stored, (std::pair<int, int>{c.a, c.b})) << what;
    }
}

TEST_F(ThemePageTest, DeletingUserThemesMovesTheirFilesToTheTrash) {
    EXPECT_TRUE(Find<TMenuItem>("MnDeleteTemplate")->Enabled());
    // Only a program theme selected: message 68 and it is deselected.
    ASSERT_TRUE(List().SelectPath(Sys("Alpha_Thumb.jpg")));
    W().Themes().MnDeleteTemplateClick(nullptr);
    // A single box means the user was not asked to confirm a deletion that cannot happen.
    ASSERT_EQ(FBoxes.Shown.size(), 1u);
    EXPECT_EQ(FBoxes.Shown[0].Text, GetMessageText(68));
    EXPECT_EQ(List().SelectedCount(), 0);
    EXPECT_EQ(ListedPaths().size(), 3u);

    // A trash that cannot take the files: the theme stays, listed and on disk, and the user is told.
    ASSERT_TRUE(List().SelectPath(User("Mine.jpg")));
    const fs::path trash = Home() / "data" / "Trash";
    // A plain file in the trash folder's place makes it impossible to create folders below it,
    // whatever rights the test runs with.
    std::ofstream(trash) << "not a folder";
    FBoxes.Shown.clear();
    FBoxes.Answers = {true};
    W().Themes().MnDeleteTemplateClick(nullptr);
    // First the question, answered yes, then the failure message naming the theme.
    ASSERT_EQ(FBoxes.Shown.size(), 2u);
    EXPECT_TRUE(FBoxes.Shown[0].Confirmation);
    EXPECT_NE(FBoxes.Shown[1].Text.find(User("Mine.jpg")), std::string::npos);
    EXPECT_EQ(ListedPaths().size(), 3u);
    EXPECT_TRUE(fs::exists(FUser / "Mine.jpg"));

    // No to the question: nothing goes.
    fs::remove(trash);
    List().SelectPath(User("Mine.jpg"));
    FBoxes.Shown.clear();
    FBoxes.Answers = {false};
    W().Themes().MnDeleteTemplateClick(nullptr);
    EXPECT_EQ(ListedPaths().size(), 3u);

    // Yes: the previewed theme leaves the browser for the blank page and its files go to the trash.
    List().SelectPath(User("Mine.jpg"));
    // The browser must be on the theme's own movie first, or the move to the blank page below
    // would prove nothing.
    ASSERT_EQ(W().Themes().ThemeBrowserAddress(), User("Mine.swf"));
    FBoxes.Shown.clear();
    FBoxes.Answers = {true};
    W().Themes().MnDeleteTemplateClick(nullptr);
    EXPECT_EQ(FBoxes.Shown.size(), 1u);
    EXPECT_EQ(W().Themes().ThemeBrowserAddress(), Sys("blank.html"));
    EXPECT_EQ(ListedPaths(), (std::vector<std::string>{Sys("Alpha_Thumb.jpg"), Sys("Beta_Slide.jpg")}));
    // Picture, settings and movie go together, as they share one base name.
    for (const char* f : {"Mine.jpg", "Mine.pref", "Mine.swf"}) {
        EXPECT_FALSE(fs::exists(FUser / f)) << f;
        EXPECT_TRUE(fs::exists(trash / "files" / f)) << f;
    }
}

TEST_F(ThemePageTest, ChoosingTheUserThemeFolderRebuildsTheList) {
    const fs::path other = Home() / "otherthemes";
    fs::remove_all(other);
    WriteTheme(other, "Zeta", "");
    std::string asked;
    W().Hooks.ChooseUserThemeFolder = [&](const std::string& start) {
        asked = start;
        // Returned without a closing slash; the setting checked below has one added.
        return other.string();
    };
    W().Themes().MnUserThemeDirClick(nullptr);
    EXPECT_EQ(asked, FUser.string() + "/");
    EXPECT_EQ(W().Settings().Form.UserThemeDir, other.string() + "/");
    EXPECT_EQ(ListedPaths().back(), other.string() + "/Zeta.jpg");
    // Alpha_Thumb, Beta_Slide and Zeta: Mine left the list along with its folder.
    EXPECT_EQ(ListedPaths().size(), 3u);
}

TEST_F(ThemePageTest, MakingAThemeOfAnEmptyProjectShowsMessage38) {
    W().Themes().MnMakeTemplateClick(nullptr);
    ASSERT_EQ(FBoxes.Shown.size(), 1u);
    EXPECT_EQ(FBoxes.Shown[0].Text, GetMessageText(38));
}

TEST_F(ThemePageTest, PreferencesOpenOnTheirTabsAndANewQualityForcesResizing) {
    std::vector<int> tabs;
    // Below zero the hook only notes the tab and returns; from zero up it also enters the quality
    // and presses OK.
    int newQuality = -1;
    // Stands in for the modal loop, which would otherwise wait for a user. It acts on the dialog
    // at the moment it would be on screen.
    W().Hooks.ShowModalForm = [&](TForm& form) {
        auto* pref = dynamic_cast<TTovPref*>(&form);
        ASSERT_NE(pref, nullptr);
        tabs.push_back(pref->TabIndex());
        if (newQuality >= 0) {
            pref->SpinQuality->SetValue(newQuality);
            pref->BtOKClick(nullptr);
        }
    };
    // Cleared first, so that a flag found set at the end can only come from this test.
    W().Settings().Form.ForceResize = false;
    W().Forms().Preferences()->SelectTab(1);
    Find<TMenuItem>("MnSetting")->Click();  // the menu: the tab last shown
    ClickControl("BtFlashPref");
    W().Themes().BtMusicPrefClick(nullptr);
    // The menu keeps tab 1 chosen above, while the two buttons go to their own tabs, 0 and 2.
    EXPECT_EQ(tabs, (std::vector<int>{1, 0, 2}));
    // Opening the dialog three times without pressing OK forces nothing.
    EXPECT_FALSE(W().Settings().Form.ForceResize);

    newQuality = 90;
    W().PageHost().MenuRow("MnSetting")->Click();
    EXPECT_EQ(W().Settings().Tov.ImageQuality, 90);
    EXPECT_TRUE(W().Settings().Form.ForceResize);
}

TEST_F(ThemePageTest, MenusOpenTheAboutBoxAndTheUpdateCheck) {
    std::vector<std::string> shown;
    // Only the form's name is noted, so each menu click returns at once instead of waiting in a
    // dialog.
    W().Hooks.ShowModalForm = [&](TForm& form) { shown.push_back(form.Name()); };
    W().PageHost().MenuRow("MnAbout")->Click();
    W().PageHost().MenuRow("MnCheckNewVersion")->Click();
    EXPECT_EQ(shown, (std::vector<std::string>{"TovAbout", "TovUpdate"}));
    // No update server: message 90 and nothing fetched.
    ASSERT_NE(W().Forms().UpdateCheck()->Dialog(), nullptr);
    EXPECT_FALSE(W().Forms().UpdateCheck()->Dialog()->Checking());
    EXPECT_EQ(W().Forms().UpdateCheck()->Dialog()->VDLPrompt->Caption(), GetMessageText(90));
}

}  // namespace
