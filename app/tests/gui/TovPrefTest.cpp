#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "../SettingsFixture.h"
#include "app/CamView.h"
#include "app/TovMidi.h"
#include "app/TovPref.h"
#include "base/core/MessageBoxes.h"
#include "platform/services/Clipboard.h"
#include "platform/services/SoundPlayer.h"
#include "app/core/ProtectPassword.h"
#include "base/core/RegistryStore.h"
#include "controls/qt/AngoEdit.h"
#include "controls/qt/ControlToolkit.h"
#include "controls/qt/GradSpin.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MacPrime.h"
#include "controls/qt/MyPanel.h"
#include "controls/qt/ShadowLabel.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/tests/xvfb/RealX.h"

namespace {

// Sends press and release straight to the widget, so handlers called directly by the click have
// run when this returns. The point lies 5 pixels in from the top left corner; a control of 5
// pixels or less in either direction would be missed.
void Click(TControl* c) { QTest::mouseClick(c->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }

// An open dialog that answers as a user choosing these files would (nothing: cancelled).
class TChosenFiles : public TOpenDialog {
public:
    // The list is moved into FChosen and not changed afterwards, so one object gives the same
    // answer on each run.
    TChosenFiles(TComponent* owner, std::vector<std::string> files) : TOpenDialog(owner), FChosen(std::move(files)) {}
    // Opens no window. Files is replaced on each run, also by an empty list, and an empty list
    // returns false, which a caller reads as a cancelled dialog.
    bool Execute() override {
        ++Runs;
        Files = FChosen;
        return !FChosen.empty();
    }
    // Counts cancelled runs too, so a test can tell a cancelled dialog from one that was not
    // opened.
    int Runs = 0;

private:
    std::vector<std::string> FChosen;
};

// The columns of the row that hold text-dark pixels: first and last; -1, -1 when none.
std::pair<int, int> DarkSpan(const QImage& shot, int top, int bottom) {
    // Scans columns from the left, with bottom itself excluded. Dark pixels in columns 4, 5 and 9
    // give {4, 9}: the gap between them does not matter.
    int first = -1, last = -1;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = top; y < bottom; ++y)
            if (qGray(shot.pixel(x, y)) < 100) {
                // first is set once, while last moves on with each dark column. One dark pixel
                // settles a column, hence the break.
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

// The dialog's settings with every field it edits away from its default.
TIniTov Edited(TIniTov t) {
    // The record comes in by value, so the caller's copy is untouched and fields not set here,
    // such as Debug, keep the value passed in.
    t.FrameRate = 24;
    t.ImageQuality = 85;
    t.ImageSavedInSWF = t.SoundSavedInSWF = t.ThumbBrightOn = t.ThumbZoomOn = false;
    t.UseNumMenu = false;
    // Must be the opposite of UseNumMenu, since storing the controls derives it that way.
    t.ThinLine = true;
    t.UseVCTRLBot = true;
    t.FrameThumb = t.UseInfoBtn = t.ImgCtrlOn = t.BigCtrlOn = false;
    t.LinkToOriginal = true;
    t.VInfoOn = t.ThumbSliderOn = t.FileNameOnCmt = false;
    t.ThumbSeqBtn = t.ThumbOnTop = true;
    t.BgColor = RGBToColor(0x12, 0x34, 0x56);
    t.Language = 0;
    t.FAutoSavePrj = t.FNoSecurityPopup = false;
    // 5 is 4 + 1, the name and size checks; the date check is bit 2 and stays clear.
    t.ThumbCaption = 5;
    t.FEnableSubFolderImage = t.FCheckUpdate = t.CreditOn = false;
    t.Credit = "(c) someone";
    t.CreditURL = "https://example.org/";
    t.ProtectOn = true;
    // The record holds the crypt text, not the password itself, so the sample value is made the
    // same way.
    t.ProtectPasswd = ProtectPasswordHash("first");
    // The round trip test does not expect this text back: storing writes the text made from the
    // music list's checks.
    t.Music = "1";
    return t;
}

}  // namespace

// The fields the dialog edits, so that a failed comparison names them.
void PrintTo(const TIniTov& t, std::ostream* os) {
    *os << "{rate " << t.FrameRate << ", quality " << t.ImageQuality << ", checks " << t.ImageSavedInSWF
        << t.SoundSavedInSWF << t.ThumbBrightOn << t.ThumbZoomOn << t.UseNumMenu << t.ThinLine << t.UseVCTRLBot
        << t.FrameThumb << t.UseInfoBtn << t.ImgCtrlOn << t.BigCtrlOn << t.LinkToOriginal << t.VInfoOn
        << t.ThumbSliderOn << t.FileNameOnCmt << t.ThumbSeqBtn << t.ThumbOnTop << ", program " << int(t.Language)
        << t.FAutoSavePrj << t.FNoSecurityPopup << int(t.ThumbCaption) << t.FEnableSubFolderImage << t.FCheckUpdate
        << t.CreditOn << ", credit '" << t.Credit << "' '" << t.CreditURL << "', protect " << t.ProtectOn << " '"
        << t.ProtectPasswd << "', music '" << t.Music << "', colour " << t.BgColor << "}";
}

namespace {

// Gives each test a prepared dialog that is not yet shown, on settings of its own with Debug on. A
// test that needs another language or Debug off builds a second dialog on the same settings and
// registry store.
class TovPrefTest : public SettingsFixture {
protected:
    // The order matters: the application object must exist before any widget, and the dialog needs
    // the settings it refers to. Debug and GeometryStore are set before Prepare, which places the
    // window from the stored geometry.
    void SetUp() override {
        SettingsFixture::SetUp();
        app = std::make_unique<TApplication>();
        toolkit = std::make_unique<TControlToolkit>();
        settings = std::make_unique<TTovSettings>(MakeSettings());
        settings->ReadSettings(false);
        // Without Debug the protection controls are hidden, and the fixture's dialog is meant to
        // have them.
        settings->Tov.Debug = true;
        registry = std::make_unique<TRegistryStore>(Path("registry.ini"));
        registry->SetProduct("Tovarel");
        pref = std::make_unique<TTovPref>(nullptr, *settings);
        pref->GeometryStore = registry.get();
        pref->Prepare();
    }
    // The dialog goes first, since it refers to the settings and holds a plain pointer to the
    // registry store. Then the toolkit and the application follow, in the reverse of their
    // creation; settings and registry last until the fixture itself is destroyed.
    void TearDown() override {
        pref.reset();
        toolkit.reset();
        app.reset();
        SettingsFixture::TearDown();
    }
    std::unique_ptr<TApplication> app;
    std::unique_ptr<TControlToolkit> toolkit;
    std::unique_ptr<TTovSettings> settings;
    // Owned here; the dialogs get only a plain pointer to it, so it must outlive them.
    std::unique_ptr<TRegistryStore> registry;
    std::unique_ptr<TTovPref> pref;
};

// Runs the round trip in both directions, edited over defaults and defaults over edited, so a
// control stuck at either value fails in one of the two cases.
TEST_F(TovPrefTest, EveryControlCarriesItsSettingBothWays) {
    const TIniTov defaults = settings->Tov;
    const TIniTov edited = Edited(defaults);
    const TMusicList editedMusic{{"/m/a.mp3", false}, {"/m/b.mp3", true}};
    const TMusicList defaultMusic{{"/m/c.mp3", true}};
    struct Case {
        TIniTov shown, other;
        TMusicList shownMusic, otherMusic;
    };
    for (const Case& c :
         {Case{edited, defaults, editedMusic, defaultMusic}, Case{defaults, edited, defaultMusic, editedMusic}}) {
        // Loading the other record first shows that every control takes its own setting.
        settings->Tov = c.other;
        settings->Music = c.otherMusic;
        pref->LoadControls();
        settings->Tov = c.shown;
        settings->Music = c.shownMusic;
        pref->LoadControls();
        // The settings are overwritten with the other record before storing, so the shown values
        // can come back only from the controls. A field that StoreControls forgets keeps the other
        // value and fails the comparison.
        settings->Tov = c.other;
        settings->Music = c.otherMusic;
        pref->StoreControls();
        TIniTov expected = c.shown;
        // ThinLine has no value of its own after storing: UseNumMenu false gives true, and true
        // gives false.
        expected.ThinLine = !expected.UseNumMenu;
        // An empty password edit keeps the stored crypt text.
        expected.ProtectPasswd = c.other.ProtectPasswd;
        expected.Music = MusicChecksToText(c.shownMusic);
        EXPECT_EQ(settings->Tov, expected) << "quality " << c.shown.ImageQuality;
        EXPECT_EQ(settings->Music, c.shownMusic);
        // The caption type is kept in a second place, in the form settings, and storing must bring
        // both into step.
        EXPECT_EQ(settings->Form.FolderListCaption, c.shown.ThumbCaption);
    }
}

// Clicks each icon twice: the first click must flip its check box and the second must bring it
// back, whatever the state at the start.
TEST_F(TovPrefTest, EachIconTogglesTheCheckBoxBesideIt) {
    const struct {
        TMacIcon* icon;
        TMacCheck* check;
    } twins[] = {{pref->MtNumMenu, pref->ChUseNumMenu},  {pref->MtInfo, pref->ChUseInfoBtn},
                 {pref->MtImgCtrlOn, pref->ChImgCtrlOn}, {pref->MtBigCtrlOn, pref->ChBigCtrlOn},
                 {pref->MtOpen, pref->ChLinkToOriginal}, {pref->MtUseSlider, pref->ChUseSlider}};
    pref->Show();
    for (const auto& t : twins) {
        ASSERT_NE(t.icon, nullptr);
        const bool before = t.check->Checked();
        Click(t.icon);
        EXPECT_NE(t.check->Checked(), before) << t.icon->Name();
        Click(t.icon);
        EXPECT_EQ(t.check->Checked(), before) << t.icon->Name();
        // The icon sits on its check box's row, inside the panel.
        EXPECT_EQ(t.icon->Top(), t.check->Top()) << t.icon->Name();
        EXPECT_LE(t.icon->Left() + t.icon->Width(), t.check->Parent()->Width()) << t.icon->Name();
    }
    pref->Close();
}

// Checks the visible values one by one, which the round trip cannot do: a control that loads and
// stores with the same mistake would pass there.
TEST_F(TovPrefTest, LoadedControlsShowTheSettings) {
    settings->Tov = Edited(settings->Tov);
    pref->LoadControls();
    EXPECT_EQ(pref->SpinRate->Value(), 24);
    EXPECT_EQ(pref->SpinQuality->Value(), 85);
    // 85 lies between 31 and 89, the range of the middle item.
    EXPECT_EQ(pref->CbQuality->ItemIndex(), 1);
    EXPECT_EQ(pref->CmbLang->ItemIndex(), 0);
    EXPECT_TRUE(pref->ChCtName->Checked());
    EXPECT_FALSE(pref->ChCtDate->Checked());
    EXPECT_TRUE(pref->ChCtSize->Checked());
    EXPECT_EQ(pref->EdCreditURL->EditText(), "https://example.org/");
    // Stays empty although a password is set, because only its crypt text is known.
    EXPECT_EQ(pref->EdPasswd->EditText(), "");
}

TEST_F(TovPrefTest, TheCaptionTypeReachesThePictureLists) {
    // -1 is no caption type, so a callback that did not run shows up as a failure.
    int told = -1;
    pref->OnThumbCaption = [&](uint8_t type) { told = type; };
    pref->LoadControls();
    pref->ChCtName->SetChecked(false);
    pref->ChCtDate->SetChecked(true);
    pref->ChCtSize->SetChecked(false);
    pref->StoreControls();
    // Only the date check is on, and its bit is 2.
    EXPECT_EQ(settings->Tov.ThumbCaption, 2);
    EXPECT_EQ(told, 2);
}

// Follows a typed password to the record, to the settings file and through a second load and
// store. The plain text must appear in neither place, and the stored text must differ from the old
// one.
TEST_F(TovPrefTest, ATypedPasswordIsStoredOnlyAsItsCryptText) {
    const std::string old = ProtectPasswordHash("first");
    settings->Tov.ProtectPasswd = old;
    pref->LoadControls();
    pref->EdPasswd->SetText("secret");
    pref->StoreControls();
    const std::string stored = settings->Tov.ProtectPasswd;
    EXPECT_TRUE(IsProtectPasswordHash(stored)) << stored;
    EXPECT_NE(stored, old);
    EXPECT_EQ(stored.find("secret"), std::string::npos);
    ASSERT_TRUE(settings->WriteSettings());
    EXPECT_EQ(ReadText(folders.SettingsFile).find("secret"), std::string::npos);
    // Opened again, the edit is empty and the new crypt text stays.
    pref->LoadControls();
    EXPECT_EQ(pref->EdPasswd->EditText(), "");
    // Storing with the empty edit must not replace the crypt text with one made from an empty
    // password.
    pref->StoreControls();
    EXPECT_EQ(settings->Tov.ProtectPasswd, stored);
}

// Needs a second dialog, because the fixture's was prepared with Debug on. Debug is cleared before
// Prepare and LoadControls, so both see it off.
TEST_F(TovPrefTest, ProtectionControlsOnlyWithDebug) {
    EXPECT_TRUE(pref->ChProtectOn->Visible());
    TTovPref plain(nullptr, *settings);
    plain.GeometryStore = registry.get();
    settings->Tov.Debug = false;
    plain.Prepare();
    plain.LoadControls();
    EXPECT_FALSE(plain.ChProtectOn->Visible());
    EXPECT_FALSE(plain.EdPasswd->Visible());
    EXPECT_FALSE(plain.LBPasswd->Visible());
}

TEST_F(TovPrefTest, ResetSetsEveryDefaultAtOnceAndClosingKeepsIt) {
    const TIniTov defaults = settings->Tov;
    const TRect bounds{5, 6, 700, 600};
    settings->Tov = Edited(settings->Tov);
    settings->Form.Bounds = bounds;
    // Writing and reading back puts the edited values in the settings file as well, so the reset
    // starts from a saved state and not just a changed record.
    ASSERT_TRUE(settings->WriteSettings());
    settings->ReadSettings(false);
    ASSERT_EQ(settings->Tov.ImageQuality, 85);
    // Debug is put back to the fixture's value, whatever reading the file made of it.
    settings->Tov.Debug = defaults.Debug;
    int resets = 0;
    pref->OnSettingsReset = [&] { ++resets; };
    pref->ShowOnFirstTab();
    // An edit not yet stored: the reset must also overwrite what the controls show, here 50 by 30.
    pref->SpinRate->SetValue(50);
    Click(pref->BtSetDefault);
    EXPECT_EQ(resets, 1);
    TIniTov expected = defaults;
    // Debug is left out of the comparison by taking over its value after the reset.
    expected.Debug = settings->Tov.Debug;
    EXPECT_EQ(settings->Tov, expected);
    // The reset covers the preferences but leaves the main window's saved place alone.
    EXPECT_EQ(settings->Form.Bounds, bounds);
    EXPECT_EQ(pref->SpinRate->Value(), 30);
    EXPECT_EQ(pref->SpinQuality->Value(), 60);
    EXPECT_TRUE(pref->ChUseNumMenu->Checked());
    // Closing without OK leaves the defaults.
    pref->Close();
    EXPECT_FALSE(pref->OkPressed());
    EXPECT_EQ(settings->Tov, expected);
}

TEST_F(TovPrefTest, QualityComboFollowsTheSpin) {
    // The pairs sit on both sides of each limit: up to 30 is item 2, 31 to 89 is item 1, and from
    // 90 on it is item 0.
    const struct { int quality, item; } cases[] = {{10, 2}, {30, 2}, {31, 1}, {60, 1}, {89, 1}, {90, 0}, {100, 0}};
    for (const auto& c : cases) {
        pref->SpinQuality->SetValue(c.quality);
        EXPECT_EQ(pref->CbQuality->ItemIndex(), c.item) << c.quality;
    }
    const struct { int item, quality; } items[] = {{0, 90}, {1, 60}, {2, 30}};
    for (const auto& c : items) {
        // 45 is a value that no item sets, so the spin has to move for each choice, also for item
        // 1, whose range includes 45.
        pref->SpinQuality->SetValue(45);
        pref->CbQuality->SetItemIndex(c.item);
        pref->CbQualityChange(pref->CbQuality);
        EXPECT_EQ(pref->SpinQuality->Value(), c.quality) << c.item;
        // The new spin value selects an item in turn, and it must be the chosen one: 90, 60 and 30
        // each lie in the range of their own item.
        EXPECT_EQ(pref->CbQuality->ItemIndex(), c.item);
    }
}

TEST_F(TovPrefTest, ResetFrameRateButton) {
    pref->SpinRate->SetValue(55);
    Click(pref->BtResetFPS);
    EXPECT_EQ(pref->SpinRate->Value(), 30);
}

TEST_F(TovPrefTest, AddingMusicChecksListedFilesAndAppendsNewOnes) {
    settings->Music = {{"/m/a.mp3", false}, {"/m/b.mp3", false}};
    pref->LoadControls();
    // Takes the place of the file dialog. One file is already listed and one is new.
    pref->ChooseMusicFiles = [] { return std::vector<std::string>{"/m/b.mp3", "/n/c.mp3"}; };
    Click(pref->BtAddMusic);
    pref->StoreControls();
    // b.mp3 is checked where it stands instead of being listed twice, c.mp3 is appended checked,
    // and a.mp3, which was not chosen, stays unchecked.
    EXPECT_EQ(settings->Music, (TMusicList{{"/m/a.mp3", false}, {"/m/b.mp3", true}, {"/n/c.mp3", true}}));
    EXPECT_EQ(settings->Tov.Music, MusicChecksToText(settings->Music));

    // Deleting goes by the selected rows, not by the checks: rows 0 and 2 go although a.mp3 is
    // unchecked and c.mp3 is checked.
    pref->MusicLS1->SetSelected(0, true);
    pref->MusicLS1->SetSelected(2, true);
    Click(pref->BtDelMusic);
    pref->StoreControls();
    EXPECT_EQ(settings->Music, (TMusicList{{"/m/b.mp3", true}}));
}

TEST_F(TovPrefTest, AddMusicAsksTheOpenDialogForSeveralMp3Files) {
    ASSERT_NE(pref->OpenMusic1, nullptr);
    EXPECT_EQ(pref->OpenMusic1->Name(), "OpenMusic1");
    EXPECT_EQ(pref->OpenMusic1->Owner(), pref.get());
    EXPECT_EQ(pref->OpenMusic1->Filter, "mp3|*.mp3");
    EXPECT_EQ(pref->OpenMusic1->DefaultExt, "mp3");
    EXPECT_TRUE(pref->OpenMusic1->Options.Contains(ofAllowMultiSelect));

    settings->Music = {{"/m/a.mp3", false}};
    pref->LoadControls();
    TChosenFiles cancelled(nullptr, {}), chosen(nullptr, {"/m/a.mp3", "/m/new.mp3"});
    TOpenDialog* own = pref->OpenMusic1;
    pref->OpenMusic1 = &cancelled;
    Click(pref->BtAddMusic);
    EXPECT_EQ(cancelled.Runs, 1);
    pref->StoreControls();
    // A cancelled dialog leaves both the list and its checks as they were.
    EXPECT_EQ(settings->Music, (TMusicList{{"/m/a.mp3", false}}));
    pref->OpenMusic1 = &chosen;
    Click(pref->BtAddMusic);
    pref->StoreControls();
    EXPECT_EQ(settings->Music, (TMusicList{{"/m/a.mp3", true}, {"/m/new.mp3", true}}));
    pref->OpenMusic1 = own;
}

TEST_F(TovPrefTest, TheMusicListDrawsEachFileNameWithoutItsFolder) {
    // A deep folder would run far past the name if it were drawn.
    const std::string folder = "/a/very/long/folder/of/the/music/collection/";
    for (uint8_t language : {uint8_t(0), uint8_t(1)}) {
        settings->Tov.Language = language;
        TTovPref form(nullptr, *settings);
        form.GeometryStore = registry.get();
        form.Prepare();
        settings->Music = {{folder + "song.mp3", true}, {folder + "tune.mp3", false}};
        form.ShowOnMusicTab();
        ASSERT_TRUE(realx::ShowDrawn(form));
        QApplication::processEvents();
        const QImage list = form.MusicLS1->Widget()->grab().toImage();
        const QFontMetrics metrics(form.MusicLS1->Widget()->font());
        const int row = form.MusicLS1->ItemHeight();
        // Scanning ends at one item height, to keep the second file's name out of the result.
        const auto [first, last] = DarkSpan(list, 2, row);
        ASSERT_GE(first, 0) << "nothing drawn in the first row";
        // The check box, 2 pixels and the name, but not the folder.
        const int name = metrics.horizontalAdvance("song.mp3");
        // The 48 pixels are room for the check box and the gap. With a name 60 pixels wide the
        // last dark column must lie from 31 to 107; the long folder would push it well past that.
        EXPECT_LT(last, name + 48) << "first dark column " << first;
        // The lower limit makes sure that the name was drawn and not the check box alone.
        EXPECT_GT(last, name / 2);
        EXPECT_TRUE(
            realx::SaveShot(realx::ShotOf(form), QString("preferences-music-%1.png").arg(language == 0 ? "jp" : "en")));
        form.Close();
    }
}

TEST_F(TovPrefTest, InitialMusicListIsTheProgramsMusicOneLevelDeep) {
    WriteText(folders.MusicFolder + "a.mp3", "x");
    WriteText(folders.MusicFolder + "sub/b.mp3", "x");
    WriteText(folders.MusicFolder + "sub/deeper/c.mp3", "x");
    WriteText(folders.MusicFolder + "notes.txt", "x");
    // This entry lies outside the music folder and must be gone afterwards: the button replaces
    // the list instead of adding to it.
    settings->Music = {{"/elsewhere/z.mp3", false}};
    pref->LoadControls();
    Click(pref->BtInitMusic);
    pref->StoreControls();
    EXPECT_EQ(settings->Music, FindMusicFiles(folders.MusicFolder));
    // The comparison above uses the search function itself, so the count is fixed as well: a.mp3
    // and sub/b.mp3 are found, while the deeper file and the text file are not.
    ASSERT_EQ(settings->Music.size(), 2u);
    for (const TMusicItem& item : settings->Music) EXPECT_TRUE(item.Checked) << item.Path;
}

TEST_F(TovPrefTest, PlayHandsTheCurrentFileToThePreview) {
    std::vector<std::string> played;
    pref->OnPlayMusic = [&](const std::string& path) { played.push_back(path); };
    settings->Music = {{"/m/a.mp3", true}, {"/m/b.mp3", true}};
    pref->LoadControls();
    // With no current row the callback still runs, with an empty path, which is why two calls are
    // expected.
    pref->MusicLS1->SetItemIndex(-1);
    Click(pref->MtPlay);
    pref->MusicLS1->SetItemIndex(1);
    Click(pref->MtPlay);
    EXPECT_EQ(played, (std::vector<std::string>{"", "/m/b.mp3"}));
}

TEST_F(TovPrefTest, ASecondPressOnPlayStopsThePlayingPreview) {
    // Puts a fake sound system in place of the service, so the preview's playing state can be
    // followed without real sound output.
    TServiceOverride<ISoundSystem, TFakeSoundSystem> sounds{SoundService(), std::make_unique<TFakeSoundSystem>()};
    const std::string song = Path("music/a.mp3");
    WriteText(song, "ID3");
    TTovMidi midi(nullptr);
    pref->UseMusicPreview(midi);
    settings->Music = {{song, true}};
    pref->LoadControls();
    pref->MusicLS1->SetItemIndex(0);
    Click(pref->MtPlay);
    EXPECT_TRUE(midi.Playing());
    EXPECT_TRUE(pref->MtPlay->Checked());
    Click(pref->MtPlay);
    EXPECT_FALSE(midi.Playing());
    EXPECT_FALSE(pref->MtPlay->Checked());
    // A third press must start again, which shows that stopping leaves the preview usable.
    Click(pref->MtPlay);
    EXPECT_TRUE(midi.Playing());
}

TEST_F(TovPrefTest, GetUrlTakesAWebAddressFromTheClipboardAndSaysWhyWhenThereIsNone) {
    TServiceOverride<IClipboard, TMemoryClipboard> clipboard{ClipboardService(), std::make_unique<TMemoryClipboard>()};
    TRecordingMessageBoxes boxes;
    // Message boxes are recorded while this scope lasts, so none waits for a user.
    TMessageBoxesScope scope(&boxes);
    pref->EdCreditURL->SetText("https://kept.example/");
    // The order of the cases matters, since the edit is not reset between them: the second puts in
    // the http address that the three refused texts must leave standing. The first also shows that
    // blanks around an address are dropped.
    const struct {
        const char* clipboard;
        const char* address;
    } cases[] = {{"  https://photos.example/album/1  ", "https://photos.example/album/1"},
                 {"http://old.example/", "http://old.example/"},
                 {"ftp://files.example/", "http://old.example/"},
                 {"just some words", "http://old.example/"},
                 {"", "http://old.example/"}};
    size_t told = 0;
    for (const auto& c : cases) {
        clipboard->SetText(c.clipboard);
        Click(pref->MtGetURL);
        EXPECT_EQ(pref->EdCreditURL->EditText(), c.address) << c.clipboard;
        if (HttpAddressIn(c.clipboard).empty()) {
            // told goes up once for each refused text, so each must bring exactly one new message
            // box; accepted texts must bring none, or the next count is off.
            ASSERT_EQ(boxes.Shown.size(), ++told) << c.clipboard;
            EXPECT_EQ(boxes.Shown.back().Text, NoBrowserAddressText());
        }
    }
    // Fixes the number of refusals, so the test does not rest on HttpAddressIn alone to say which
    // texts are refused.
    EXPECT_EQ(told, 3u);
}

// Panels follow the tabs in the order Flash, program and music, and the panel of a tab that was
// left must be hidden.
TEST_F(TovPrefTest, TabsAndTheirPanels) {
    pref->ShowOnMusicTab();
    EXPECT_EQ(pref->TabIndex(), 2);
    EXPECT_TRUE(pref->PnlMusic->Visible());
    EXPECT_FALSE(pref->PnlFlash->Visible());
    pref->SelectTab(1);
    pref->ShowOnTab(-1);  // the menu keeps the tab last shown
    EXPECT_EQ(pref->TabIndex(), 1);
    EXPECT_TRUE(pref->PnlPGM->Visible());
    pref->ShowOnFirstTab();
    EXPECT_EQ(pref->TabIndex(), 0);
    EXPECT_TRUE(pref->PnlFlash->Visible());
    EXPECT_FALSE(pref->PnlPGM->Visible());
}

TEST_F(TovPrefTest, OkStoresAndReportsAChangedQuality) {
    // OpenPreferences returns only when the dialog closes, so the input is queued beforehand and
    // runs from the event loop once the dialog is waiting.
    QTimer::singleShot(0, [&] {
        pref->SpinQuality->SetValue(95);
        Click(pref->BtOK);
    });
    const TPrefOutcome outcome = pref->OpenPreferences(true);
    EXPECT_TRUE(outcome.Ok);
    // The quality goes from the default 60 to 95.
    EXPECT_TRUE(outcome.QualityChanged);
    EXPECT_EQ(settings->Tov.ImageQuality, 95);
}

TEST_F(TovPrefTest, EscapeClosesWithoutStoring) {
    QTimer::singleShot(0, [&] {
        pref->SpinQuality->SetValue(20);
        // The key goes to the focused edit; the form sees it first.
        pref->activateWindow();
        // A failed assertion here leaves only this lambda, so the dialog stays open until the stop
        // timer closes it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(pref.get()));
        pref->EdCredit->Widget()->setFocus();
        QTest::keyClick(pref->EdCredit->Widget(), Qt::Key_Escape);
    });
    // Stops a run the key did not end, so that a fault fails instead of hanging.
    bool stoppedByTest = false;
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, [&] {
        stoppedByTest = true;
        pref->Close();
    });
    // Started before the blocking call, because nothing after that call runs while the dialog is
    // open. The 30 seconds are an upper limit, not a wait: normally the key ends the run first.
    stop.start(30000);
    const TPrefOutcome outcome = pref->OpenPreferences(false);
    EXPECT_FALSE(stoppedByTest) << "the key did not close the dialog";
    EXPECT_FALSE(outcome.Ok);
    EXPECT_FALSE(outcome.QualityChanged);
    // The spin was set to 20, but leaving by the key drops that and the record keeps its default.
    EXPECT_EQ(settings->Tov.ImageQuality, 60);
    bool handled = false;
    // Calls the handler directly with an ordinary key, which it must leave unhandled so that
    // typing still reaches the edits.
    pref->OnShortCut(pref.get(), 'A', {}, handled);
    EXPECT_FALSE(handled);
}

TEST_F(TovPrefTest, ButtonsHandOverToTheMainWindow) {
    // The button's state is worked out when the dialog is shown, so the test shows it again after
    // each change. It is enabled only in the third state, with a file both named and present.
    pref->ShowOnTab(1);
    EXPECT_FALSE(pref->BtSecFile->Enabled());  // no trust file named
    pref->TrustFile = Path("trust/tovarel.cfg");
    pref->ShowOnTab(1);
    EXPECT_FALSE(pref->BtSecFile->Enabled());  // named but missing
    WriteText(pref->TrustFile, "/movies/\n");
    pref->ShowOnTab(1);
    EXPECT_TRUE(pref->BtSecFile->Enabled());

    // With this callback set, the address button takes the address from it; the test puts nothing
    // on the clipboard.
    pref->GetBrowserURL = [] { return std::string("https://example.net/gallery/"); };
    Click(pref->MtGetURL);
    EXPECT_EQ(pref->EdCreditURL->EditText(), "https://example.net/gallery/");
    int checks = 0;
    pref->OnCheckUpdate = [&] { ++checks; };
    Click(pref->BtUpdate);
    EXPECT_EQ(checks, 1);
}

TEST_F(TovPrefTest, TextsFollowTheLanguage) {
    const struct {
        uint8_t language;
        const char *tabs, *standard, *english;
    } cases[] = {{1, "Flash Setting+Program Setting+Music", "Standard", "English"},
                 {0, "フラッシュ共通設定+プログラムの動作+音楽リスト", "標準画質", "英語"}};
    for (const auto& c : cases) {
        settings->Tov.Language = c.language;
        // A new dialog for each language, because Prepare fills in the texts from the language set
        // at that time.
        TTovPref form(nullptr, *settings);
        form.GeometryStore = registry.get();
        form.Prepare();
        // The tab titles form one string joined by plus signs, so this single comparison covers
        // the three titles and their order.
        EXPECT_EQ(form.MWinTab1->Caption(), c.tabs);
        EXPECT_EQ(form.CbQuality->Items().Strings(1), c.standard);
        EXPECT_EQ(form.CmbLang->Items().Strings(1), c.english);
    }
}

TEST_F(TovPrefTest, ClosingRemembersWhereTheWindowWas) {
    pref->SetBounds(120, 80, pref->Width(), pref->Height());
    int closes = 0;
    // Counts only calls with an empty path, the sign to stop the preview; a call with a file name
    // would add 0.
    pref->OnPlayMusic = [&](const std::string& path) { closes += path.empty(); };
    pref->Show();
    pref->Close();
    EXPECT_EQ(closes, 1);  // closing stops the music preview
    TRect stored;
    // Reads the store directly under the dialog's key, so a fault in saving is told apart from one
    // in restoring.
    ASSERT_TRUE(registry->ReadFormGeometry("TovPref", stored));
    EXPECT_EQ(stored.Left, 120);
    EXPECT_EQ(stored.Top, 80);
    TTovPref again(nullptr, *settings);
    again.GeometryStore = registry.get();
    // Prepare alone must restore the place: the second dialog is not shown before its bounds are
    // compared.
    again.Prepare();
    EXPECT_EQ(again.Left(), 120);
    EXPECT_EQ(again.Top(), 80);
    EXPECT_EQ(again.Width(), pref->Width());
}

}  // namespace
