/*
 * Checks what TTovSettings makes of the settings file and the music list: defaults, ranges,
 * language, geometry, damage, and values that survive a write. A typical test puts raw text in the
 * file or changes a record and calls WriteSettings, then calls ReadSettings and compares the Tov,
 * Form, Project and Music parts. Write tests read back through a second TTovSettings over the same
 * folders, so a match can only have come through the files. The message table is shared by the
 * settings objects of a test and follows the language last read. Tests that loop over cases
 * rewrite or remove files first, because the folders outlive one turn of the loop.
 */
#include "SettingsFixture.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "base/core/MacIni.h"
#include "base/core/TextUtils.h"

namespace {

// The record after reading a file that does not exist, for an English-speaking user.
TIniTov DefaultTov(const TMessageTable& m) {
    TIniTov d;
    // Reading leaves this flag set, so a record compared with a read one needs it set too.
    d.FlashPlugInOK = true;
    // The texts are taken from the table as it stands at the call. Both callers therefore build
    // this record after ReadSettings, which has set the table's language by then.
    d.Credit = m.GetMessageText(0);
    d.CreditURL = m.GetMessageText(2);
    return d;
}

}  // namespace

TEST_F(SettingsFixture, NoFileGivesEveryDefault) {
    // Of these four files only a.mp3 and pop/b.mp3 reach the list: c.mp3 lies two folders down and
    // notes.txt is no song. That gives the 2 expected below.
    WriteText(folders.MusicFolder + "a.mp3", "");
    WriteText(folders.MusicFolder + "pop/b.mp3", "");
    WriteText(folders.MusicFolder + "pop/deep/c.mp3", "");
    WriteText(folders.MusicFolder + "notes.txt", "");

    TTovSettings s = MakeSettings();
    // A value left over from earlier work. The comparison of the whole project at the end fails if
    // reading a missing file leaves it there.
    s.Project.ROWNUM = 9;
    s.ReadSettings(false);

    EXPECT_EQ(s.Tov, DefaultTov(messages));
    EXPECT_EQ(messages.Language(), 1);
    TTovFormSettings form;
    form.UserThemeDir = folders.UserThemeFolder;
    // Both paths start at the same file in the desktop folder; they come from the folders and not
    // from the defaults of TTovFormSettings.
    form.SavedUserPrefFile = form.OpenUserPrefFile = folders.DesktopFolder + "user.pref";
    EXPECT_EQ(s.Form, form);
    // A missing settings file also resets the project.
    TIniProject project;
    // The output folder also depends on the folders in use, so it has to be filled in by hand
    // before the comparison.
    project.SWFDir = folders.DefaultOutputFolder;
    // The standard title font, in black: its white would not read on the white stage.
    project.TitleFontAttr = "20|0|000000|ＭＳ Ｐゴシック";
    EXPECT_EQ(s.Project, project);
    // Without "MusicLS.ini" the list is made from the music folder, one level deep, all checked.
    ASSERT_EQ(s.Music.size(), 2u);
    for (const TMusicItem& item : s.Music) EXPECT_TRUE(item.Checked) << item.Path;
}

TEST_F(SettingsFixture, LanguageDefaultFollowsTheUser) {
    // The argument makes the user a Japanese one. With no file to say otherwise, that alone turns
    // the default language from 1 to 0, and the credit text follows the table.
    TTovSettings s = MakeSettings(true);
    s.ReadSettings(false);
    EXPECT_EQ(s.Tov.Language, 0);
    EXPECT_EQ(messages.Language(), 0);
    EXPECT_EQ(s.Tov.Credit, messages.GetMessageText(0));
}

// The locale variables for one scope, the old values put back after it.
class TLocaleScope {
public:
    // A null argument removes its variable while "" sets it to an empty text, two cases the rows
    // below keep apart. All old values are saved before the first one is changed.
    TLocaleScope(const char* all, const char* messages, const char* lang) {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            // The text is copied because the pointer from getenv may not outlive a later setenv.
            // An empty optional records that the variable was not set, which differs from set but
            // empty.
            FSaved.emplace_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
        const char* values[] = {all, messages, lang};
        for (size_t i = 0; i < 3; ++i) Set(kNames[i], values[i]);
    }
    // Runs also when an ASSERT leaves the test early, so the locale of one case does not leak into
    // the next. Variables that were unset before are unset again.
    ~TLocaleScope() {
        for (size_t i = 0; i < 3; ++i) Set(kNames[i], FSaved[i] ? FSaved[i]->c_str() : nullptr);
    }

private:
    // The last argument of setenv lets it replace a value already there; without it the user's own
    // locale would stay in force.
    static void Set(const char* name, const char* value) {
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // Strongest first, as POSIX ranks them: LC_ALL beats LC_MESSAGES, which beats LANG. The
    // constructor's values and FSaved use the same order, so one index serves all three.
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // One entry for each name in kNames, filled once by the constructor.
    std::vector<std::optional<std::string>> FSaved;
};

TEST_F(SettingsFixture, AFirstStartSpeaksTheLanguageOfTheUsersLocale) {
    // Language 0 is Japanese and 1 is English, the choice for other locales and for none. In the
    // sixth row LC_ALL says English and outvotes two Japanese values. In the last row the two
    // stronger variables are empty, which counts as unset, so LANG decides, and its eucJP encoding
    // makes no difference.
    const struct {
        const char *all, *messages, *lang;
        uint8_t language;
    } rows[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", 0},
        {nullptr, nullptr, "en_US.UTF-8", 1},
        {nullptr, nullptr, "C.UTF-8", 1},
        {nullptr, nullptr, nullptr, 1},
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", 0},
        {"en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", 1},
        {"", "", "ja_JP.eucJP", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.lang ? r.lang : "(no LANG)") + " / " + (r.messages ? r.messages : "-") + " / " +
                     (r.all ? r.all : "-"));
        TLocaleScope locale(r.all, r.messages, r.lang);
        // The turn before ended with a write, and the language stored there would win over the
        // locale of this row.
        std::filesystem::remove(folders.SettingsFile);
        // Made directly because MakeSettings is given the user's language, while here the
        // constructor must find it in the environment. The locale scope therefore has to exist
        // first.
        TTovSettings s(folders, messages);  // as the program makes them
        EXPECT_EQ(s.UserLanguageJapanese, r.language == 0);
        // No row expects 2, so the checks below pass only if ReadLanguage itself sets the table.
        messages.SetLanguage(2);
        s.ReadLanguage();
        EXPECT_EQ(s.Tov.Language, r.language);
        EXPECT_EQ(messages.Language(), r.language);
        // The whole reading agrees, and the file written keeps the language.
        s.ReadSettings(false);
        EXPECT_EQ(s.Tov.Language, r.language);
        EXPECT_EQ(messages.Language(), r.language);
        ASSERT_TRUE(s.WriteSettings());
        EXPECT_NE(ReadText(folders.SettingsFile).find("Language=" + std::to_string(r.language)), std::string::npos);
    }
}

TEST_F(SettingsFixture, AStoredLanguageWinsOverTheLocale) {
    // The locale and the stored value disagree in most rows, which shows which of them decided. A
    // stored 300 is not cut to a byte, which would give 44; it falls back to 1 even for a Japanese
    // locale.
    const struct {
        const char* lang;
        const char* stored;
        uint8_t language;
    } rows[] = {
        {"ja_JP.UTF-8", "1", 1}, {"en_US.UTF-8", "0", 0},
        {"ja_JP.UTF-8", "0", 0}, {"ja_JP.UTF-8", "300", 1},  // out of a byte's range: English
        {"ja_JP.UTF-8", "x", 0},                             // no number: the numeric prefix 0
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.lang) + " with Language=" + r.stored);
        // The two stronger variables are removed, so the locale of the machine running the test
        // cannot outvote LANG.
        TLocaleScope locale(nullptr, nullptr, r.lang);
        WriteText(folders.SettingsFile, std::string("[System]\r\nLanguage=") + r.stored + "\r\n");
        TTovSettings s(folders, messages);
        s.ReadLanguage();
        EXPECT_EQ(s.Tov.Language, r.language);
        EXPECT_EQ(messages.Language(), r.language);
        // Nothing else is read, and nothing is written.
        EXPECT_EQ(s.Tov.StdTitle, TIniTov{}.StdTitle);
        // The comparison covers the whole file, so a key added by ReadLanguage would show up as
        // well.
        EXPECT_EQ(ReadText(folders.SettingsFile), std::string("[System]\r\nLanguage=") + r.stored + "\r\n");
    }
}

TEST_F(SettingsFixture, EveryKeyGroupSurvivesAWriteAndARead) {
    TTovSettings s = MakeSettings();
    ChangeEverything(s);
    ASSERT_TRUE(s.WriteSettings()) << s.LastError();

    // A fresh object holds none of the changed values, so whatever matches below was read from the
    // files.
    TTovSettings back = MakeSettings();
    back.ReadSettings(false);
    TIniTov expected = s.Tov;
    expected.FirstSession = false;  // written 0 at every exit
    expected.FlashPlugInOK = true;
    EXPECT_EQ(back.Tov, expected);
    EXPECT_EQ(back.Form, s.Form);
    EXPECT_EQ(back.Music, s.Music);
    // MakeSettings gives an English user by default, so 0 can only come from the stored language,
    // passed on to the table during the read.
    EXPECT_EQ(messages.Language(), 0);
}

TEST_F(SettingsFixture, WrittenFileHoldsTheFixedValues) {
    TTovSettings s = MakeSettings();
    s.ReadSettings(false);
    // Three different bytes, so that a swapped red and blue would show: the file must hold ABCDEF,
    // red first, and not EFCDAB.
    s.Tov.BgColor = RGBToColor(0xAB, 0xCD, 0xEF);
    ASSERT_TRUE(s.WriteSettings());
    TMacIni ini(folders.SettingsFile);
    EXPECT_EQ(ini.ReadString("System", "FirstSession", ""), "0");
    EXPECT_EQ(ini.ReadString("System", "Version", ""), "1");
    EXPECT_EQ(ini.ReadString("System", "FlashPlugInOK", ""), "1");
    EXPECT_EQ(ini.ReadString("System", "BgColor", ""), "ABCDEF");
    // The key named NeoTovX2 holds the bottom edge. The default bounds are 50, 20, 770, 660,
    // stored in the order X0, Y0, X1, X2.
    EXPECT_EQ(ini.ReadString("Geometry", "NeoTovX2", ""), "660");
    EXPECT_EQ(ini.ReadString("ComPref", "Credit", ""), messages.GetMessageText(0));
}

TEST_F(SettingsFixture, FolderListCaptionIsTheStoredCaption) {
    TTovSettings s = MakeSettings();
    s.ReadSettings(false);
    // The two fields share the one key ThumbCaption. They are set apart on purpose: the 6 of the
    // form is written, the 1 is dropped, and reading gives 6 to both.
    s.Tov.ThumbCaption = 1;
    s.Form.FolderListCaption = 6;
    ASSERT_TRUE(s.WriteSettings());
    TTovSettings back = MakeSettings();
    back.ReadSettings(false);
    EXPECT_EQ(back.Tov.ThumbCaption, 6);
    EXPECT_EQ(back.Form.FolderListCaption, 6);
}

TEST_F(SettingsFixture, VersionZeroResetsAllButTheFirstKeys) {
    // The keys from Language to Debug keep their effect although the version is 0. Those after
    // Version hold usable values that differ from the defaults, so the checks below can tell a
    // reset from a read.
    WriteText(folders.SettingsFile,
              "[System]\r\nLanguage=0\r\nFirstSession=0\r\nDebugOn=0\r\nDebug=1\r\nVersion=0\r\n"
              "ImageQuality=90\r\nStdTitle=Kept?\r\nFClearCache=1\r\nSearchDepth=3\r\n"
              "[Geometry]\r\nNeoTovX0=1\r\nNeoTovY0=2\r\nNeoTovX1=300\r\nNeoTovX2=400\r\n"
              "[ComPref]\r\nFrameRate=20\r\nThumbOnTop=1\r\n");
    TTovSettings s = MakeSettings();
    s.ReadSettings(false);
    EXPECT_EQ(s.Tov.Language, 0);
    EXPECT_FALSE(s.Tov.FirstSession);
    EXPECT_TRUE(s.Tov.Debug);
    // Follows from Debug=1, which is among the keys that still count; it is no sign that the form
    // was spared the reset.
    EXPECT_TRUE(s.Form.SaveTmpScript);
    EXPECT_EQ(s.Tov.Version, 1);
    EXPECT_EQ(s.Tov.ImageQuality, 60);
    EXPECT_EQ(s.Tov.StdTitle, "Photo Gallery");
    EXPECT_FALSE(s.Tov.FClearCache);
    EXPECT_EQ(s.Form.SearchDepth, 15);
    EXPECT_EQ(s.Tov.FrameRate, 30);
    EXPECT_FALSE(s.Tov.ThumbOnTop);
    EXPECT_EQ(s.Form.Bounds, (TRect{50, 20, 770, 660}));

    ASSERT_TRUE(s.WriteSettings());
    // With 1 in the file the next start reads the stored values. A 0 left there would reset them
    // again at each start.
    EXPECT_EQ(TMacIni(folders.SettingsFile).ReadInteger("System", "Version", 0), 1);
}

TEST_F(SettingsFixture, ResetReadsDefaultsAndKeepsTheBounds) {
    TTovSettings s = MakeSettings();
    ChangeEverything(s);
    ASSERT_TRUE(s.WriteSettings());
    // A copy, because the second read works on s.Music itself and the old length is needed
    // afterwards.
    const TMusicList music = s.Music;

    // The user's window as it stands now. A reset must not make it jump, neither to the default
    // place nor to the one in the file.
    s.Form.Bounds = TRect{5, 6, 700, 800};
    // With true the defaults are taken although the file just written holds other values.
    s.ReadSettings(true);
    TIniTov expected = DefaultTov(messages);
    expected.Music = "";
    EXPECT_EQ(s.Tov, expected);
    EXPECT_EQ(s.Form.Bounds, (TRect{5, 6, 700, 800}));
    EXPECT_EQ(s.Form.SearchDepth, 15);
    // The list stays; its check marks follow the default (none).
    ASSERT_EQ(s.Music.size(), music.size());
    for (const TMusicItem& item : s.Music) EXPECT_FALSE(item.Checked);
}

TEST_F(SettingsFixture, DebugSwitches) {
    // DebugOn and Debug each switch debugging on, so DebugOn=0 does not cancel Debug=1. DEBUGAS
    // keeps only the temporary script. The word "true" is no number and leaves everything off.
    struct Case {
        const char* keys;
        bool debug, saveTmpScript;
    } cases[] = {
        {"", false, false},
        {"DebugOn=1\r\n", true, true},
        {"DebugOn=0\r\nDebug=1\r\n", true, true},
        {"DEBUGAS=1\r\n", false, true},
        {"DebugOn=true\r\n", false, false},
    };
    for (const Case& c : cases) {
        WriteText(folders.SettingsFile, std::string("[System]\r\n") + c.keys);
        TTovSettings s = MakeSettings();
        s.ReadSettings(false);
        EXPECT_EQ(s.Tov.Debug, c.debug) << c.keys;
        // The developer menu has no column of its own because it follows the debug switch in every
        // row.
        EXPECT_EQ(s.Form.ShowDeveloperMenu, c.debug) << c.keys;
        EXPECT_EQ(s.Form.SaveTmpScript, c.saveTmpScript) << c.keys;
    }
}

TEST_F(SettingsFixture, NumbersAreClampedAtReading) {
    // Two rules are at work. A theme image size outside its range falls back to a fixed size:
    // widths 801 and 99 both give 600, and a height of 601 gives 450, not 600. Qualities and the
    // frame rate move to the nearest end instead: quality 0 becomes 10, frame rate 100000 becomes
    // 60 and -3 becomes 10.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        // A pointer to a member, so that one loop can check a different field of the record for
        // each row.
        int32_t TIniTov::*field;
        int32_t expected;
    } cases[] = {
        {"MakeTheme", "ThemeImgWd", "801", &TIniTov::ThemeImgWd, 600},
        {"MakeTheme", "ThemeImgWd", "100", &TIniTov::ThemeImgWd, 100},
        {"MakeTheme", "ThemeImgWd", "99", &TIniTov::ThemeImgWd, 600},
        {"MakeTheme", "ThemeImgHt", "601", &TIniTov::ThemeImgHt, 450},
        {"MakeTheme", "ThemeImgHt", "600", &TIniTov::ThemeImgHt, 600},
        {"MakeTheme", "ThemeQuality", "0", &TIniTov::ThemeQuality, 10},
        {"System", "ImageQuality", "2147483647", &TIniTov::ImageQuality, 100},
        {"System", "ImageQuality", "75", &TIniTov::ImageQuality, 75},
        {"ComPref", "FrameRate", "100000", &TIniTov::FrameRate, 60},
        {"ComPref", "FrameRate", "-3", &TIniTov::FrameRate, 10},
    };
    for (const Case& c : cases) {
        WriteText(folders.SettingsFile, std::string("[") + c.section + "]\r\n" + c.key + "=" + c.value + "\r\n");
        TTovSettings s = MakeSettings();
        s.ReadSettings(false);
        EXPECT_EQ(s.Tov.*c.field, c.expected) << c.key << "=" << c.value;
    }
}

TEST_F(SettingsFixture, LongStandardTitleIsCut) {
    // Plain ASCII letters, so the limit of 256 is the same in bytes and in characters here.
    WriteText(folders.SettingsFile, "[System]\r\nStdTitle=" + std::string(5000, 'a') + "\r\n");
    TTovSettings s = MakeSettings();
    s.ReadSettings(false);
    EXPECT_EQ(s.Tov.StdTitle, std::string(256, 'a'));
}

TEST_F(SettingsFixture, GeometryFallback) {
    // The four edges stand or fall together. In the second row left and right are both 300, so the
    // width is 0 and the usable top and bottom are dropped too. In the third row the left edge
    // lies right of the right one.
    struct Case {
        const char* keys;
        TRect bounds;
    } cases[] = {
        {"", {50, 20, 770, 660}},
        {"NeoTovX0=300\r\nNeoTovY0=10\r\nNeoTovX1=300\r\nNeoTovX2=500\r\n", {50, 20, 770, 660}},
        {"NeoTovX0=400\r\nNeoTovX1=300\r\n", {50, 20, 770, 660}},
        {"NeoTovX0=30\r\nNeoTovY0=40\r\nNeoTovX1=830\r\nNeoTovX2=640\r\n", {30, 40, 830, 640}},
    };
    for (const Case& c : cases) {
        // Version=1 makes sure that default bounds come from the geometry rule and not from the
        // reset of version 0.
        WriteText(folders.SettingsFile, std::string("[System]\r\nVersion=1\r\n[Geometry]\r\n") + c.keys);
        TTovSettings s = MakeSettings();
        s.ReadSettings(false);
        EXPECT_EQ(s.Form.Bounds, c.bounds) << c.keys;
    }
}

TEST_F(SettingsFixture, WindowCoveringTheWorkAreaKeepsTheStoredGeometry) {
    WriteText(folders.SettingsFile, "[Geometry]\r\nNeoTovX0=30\r\nNeoTovY0=40\r\nNeoTovX1=830\r\nNeoTovX2=640\r\n");
    TTovSettings s = MakeSettings();
    s.ReadSettings(false);
    // The size of a maximised window. Storing it would lose the smaller bounds the user goes back
    // to, so the flag set next makes WriteSettings leave the geometry keys alone.
    s.Form.Bounds = TRect{0, 0, 1920, 1050};
    s.Form.CoversWorkArea = true;
    ASSERT_TRUE(s.WriteSettings());
    TTovSettings back = MakeSettings();
    back.ReadSettings(false);
    EXPECT_EQ(back.Form.Bounds, (TRect{30, 40, 830, 640}));
}

TEST_F(SettingsFixture, MusicChecksComeFromTheSettings) {
    WriteText(folders.MusicListFile, "/m/0.mp3\r\n/m/1.mp3\r\n/m/2.mp3\r\n/m/3.mp3\r\n/m/4.mp3\r\n");
    // The separator is the byte 0x17. The text is split after each one because a hex escape takes
    // in every hex digit that follows, so "\x172" would be read as one escape. Index 9 points past
    // the five songs and checks nothing.
    WriteText(folders.SettingsFile,
              "[ComPref]\r\nMusic=0\x17"
              "2\x17"
              "9\r\n");
    TTovSettings s = MakeSettings();
    s.ReadSettings(false);
    ASSERT_EQ(s.Music.size(), 5u);
    const bool expected[] = {true, false, true, false, false};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(s.Music[i].Checked, expected[i]) << i;

    s.Music[4].Checked = true;
    ASSERT_TRUE(s.WriteSettings());
    // The text is built anew from the check marks: 4 has joined, and the 9 that matched no song is
    // gone.
    EXPECT_EQ(TMacIni(folders.SettingsFile).ReadString("ComPref", "Music", ""),
              "0\x17"
              "2\x17"
              "4");
    EXPECT_EQ(ReadText(folders.MusicListFile), "/m/0.mp3\r\n/m/1.mp3\r\n/m/2.mp3\r\n/m/3.mp3\r\n/m/4.mp3\r\n");
}

// A music list that cannot be read, or that lost songs the settings check, is told by name in the
// interface language: the checked songs never leave the movie without a word, and the damaged
// file is kept, beside any kept before.
TEST_F(SettingsFixture, ADamagedMusicListIsToldAndKept) {
    const std::string five = "/m/0.mp3\r\n/m/1.mp3\r\n/m/2.mp3\r\n/m/3.mp3\r\n/m/4.mp3\r\n";
    // The NUL is added as a one-character string because inside the literal it would end the text
    // there.
    const std::string nul = "/m/0.mp3\r\n/m/1" + std::string(1, '\0') + ".mp3\r\n";
    struct Case {
        const char* what;
        std::string list;
        int language;
        bool keptBefore;  // a list kept aside by an earlier run
        bool toldUnreadable;
        // The settings choose songs 0 and 3. A list cut after two songs still has 0 but not 3, so
        // one is lost; an empty list loses both. Rows with an unreadable list expect 0, since
        // there the damage is what is told.
        int lost;  // of the two songs chosen
    } cases[] = {
        {"whole", five, 1, false, false, 0},
        {"a NUL byte", nul, 1, false, true, 0},
        {"a NUL byte, in Japanese", nul, 0, false, true, 0},
        {"a NUL byte with a list kept before", nul, 1, true, true, 0},
        {"control bytes", "/m/0.mp3\r\n\x01\x02\x03\r\n", 1, false, true, 0},
        {"control bytes, in Japanese", "/m/0.mp3\r\n\x01\x02\x03\r\n", 0, true, true, 0},
        {"cut after two songs", "/m/0.mp3\r\n/m/1.mp3\r\n", 1, false, false, 1},
        {"cut after two songs, in Japanese", "/m/0.mp3\r\n/m/1.mp3\r\n", 0, false, false, 1},
        {"empty", "", 1, false, false, 2},
    };
    const std::string aside = folders.MusicListFile + ".damaged";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A kept file from the turn before would push this one to another name and spoil the check
        // of where it went.
        std::filesystem::remove(aside);
        std::filesystem::remove(aside + ".1");
        if (c.keptBefore) WriteText(aside, "kept before");
        WriteText(folders.MusicListFile, c.list);
        WriteText(folders.SettingsFile,
                  "[System]\r\nLanguage=" + std::to_string(c.language) +
                      "\r\n[ComPref]\r\nMusic=0\x17"
                      "3\r\n");
        TTovSettings s = MakeSettings();
        s.ReadSettings(false);
        const std::string told = s.ReadError();
        // A message is due in either case, an unreadable list or lost songs, and only a whole list
        // may stay silent.
        EXPECT_EQ(told.empty(), !c.toldUnreadable && c.lost == 0) << told;
        if (!told.empty()) {
            EXPECT_NE(told.find(folders.MusicListFile), std::string::npos) << told;
        }
        if (c.lost > 0) {
            const std::string lost = std::to_string(c.lost);
            EXPECT_NE(told.find(c.language == 0 ? "選んであった " + lost + " 曲が見つかりません"
                                                : "chosen songs not on it: " + lost + "."),
                      std::string::npos)
                << told;
        }
        // An earlier kept list is not overwritten: the new one goes beside it under the next free
        // name, ending in ".1".
        const std::string kept = c.keptBefore ? aside + ".1" : aside;
        EXPECT_EQ(std::filesystem::exists(kept), c.toldUnreadable);
        if (c.keptBefore) {
            EXPECT_EQ(ReadText(aside), "kept before");
        }
        if (c.toldUnreadable) {
            EXPECT_NE(told.find(kept), std::string::npos) << told;
            EXPECT_NE(told.find(c.language == 0 ? "制御文字を含み" : "(control bytes: not a text file)"),
                      std::string::npos)
                << told;
            EXPECT_EQ(ReadText(kept), c.list);
            ASSERT_TRUE(s.WriteSettings()) << s.LastError();
            // WriteSettings puts a new list in the usual place, and this must not reach the only
            // copy of the damaged one.
            EXPECT_EQ(ReadText(kept), c.list) << "the write at the end kept it";
        }
    }
    // No list at all is no damage: the music folder gives it.
    std::filesystem::remove(folders.MusicListFile);
    // The settings of the last row still choose two songs. With no list file at all they are not
    // reported as lost.
    TTovSettings s = MakeSettings();
    s.ReadSettings(false);
    EXPECT_EQ(s.ReadError(), "");
}

TEST_F(SettingsFixture, FailedWritesAreReported) {
    // A folder in the place of a file cannot be replaced by the written file.
    for (const std::string* file : {&folders.SettingsFile, &folders.MusicListFile}) {
        // The turn before may have left either file behind, and create_directories fails where a
        // plain file already has the name.
        std::filesystem::remove(folders.SettingsFile);
        std::filesystem::remove(folders.MusicListFile);
        std::filesystem::create_directories(*file);
        TTovSettings s = MakeSettings();
        s.ReadSettings(false);
        EXPECT_FALSE(s.WriteSettings()) << *file;
        // The message has to name the file that failed, since WriteSettings writes two of them.
        EXPECT_NE(s.LastError().find(*file), std::string::npos) << s.LastError();
        std::filesystem::remove_all(*file);
    }
}

TEST_F(SettingsFixture, EveryRowSurvivesAWriteAndARead) {
    // Going through the tables themselves means that a key added to either one is tested without a
    // new case here.
    for (std::span<const TSettingKey> table : {SettingsFileKeys(), ComPrefKeys()}) {
        for (const TSettingKey& key : table) {
            std::filesystem::remove(folders.SettingsFile);
            TTovSettings s = MakeSettings();
            // Starting from a complete read leaves the changed field as the one difference from
            // the defaults, so a failure points at its key.
            s.ReadSettings(false);
            if (!ChangeField(s, key)) continue;  // the rows left to code have tests of their own
            ASSERT_TRUE(s.WriteSettings()) << s.LastError();
            // The fallback is a byte not expected as a stored value, so getting it back means that
            // the key was not written. An empty fallback could not tell a missing key from an
            // empty value.
            EXPECT_NE(TMacIni(folders.SettingsFile).ReadString(key.Section, key.Key, "\x01"), "\x01") << key.Key;

            TTovSettings back = MakeSettings();
            back.ReadSettings(false);
            TIniTov expected = s.Tov;
            expected.FirstSession = false;
            EXPECT_EQ(back.Tov, expected) << key.Section << "/" << key.Key;
            EXPECT_EQ(back.Form, s.Form) << key.Section << "/" << key.Key;
        }
    }
}

TEST_F(SettingsFixture, HostileNumbersAreBroughtIntoTheirRanges) {
    // Sizes and counts go to the nearest end of their range, so SearchDepth -1 becomes 0. Choices
    // fall back to a fixed one: ThumbCaption gives 7 for 255 and for -1 alike, and Language gives
    // 1.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        // A function instead of a member pointer, as the fields lie in two records and differ in
        // type. The result is widened to 64 bits before it is compared.
        std::function<int64_t(const TTovSettings&)> read;
        int64_t expected;
    } cases[] = {
        {"System", "SearchDepth", "-1", [](auto& s) { return s.Form.SearchDepth; }, 0},
        {"System", "SearchDepth", "2147483647", [](auto& s) { return s.Form.SearchDepth; }, 0xFFFF},
        {"System", "ThumbSize", "-2147483648", [](auto& s) { return s.Form.ThumbSize; }, 0},
        {"System", "PhotoLSSize", "1000", [](auto& s) { return s.Form.PhotoLSSize; }, 100},
        {"System", "ThemeSize", "101", [](auto& s) { return s.Form.ThemeSize; }, 100},
        {"System", "ThemeSize", "100", [](auto& s) { return s.Form.ThemeSize; }, 100},
        {"System", "FLastPhotoCt", "-5", [](auto& s) { return s.Tov.FLastPhotoCt; }, 0},
        {"System", "PBaseBarType", "300", [](auto& s) { return s.Tov.PBaseBarType; }, 255},
        {"System", "ThumbCaption", "255", [](auto& s) { return s.Tov.ThumbCaption; }, 7},
        {"System", "ThumbCaption", "-1", [](auto& s) { return s.Form.FolderListCaption; }, 7},
        {"System", "ThumbCaption", "6", [](auto& s) { return s.Form.FolderListCaption; }, 6},
        {"System", "Language", "-2147483648", [](auto& s) { return s.Tov.Language; }, 1},
    };
    for (const Case& c : cases) {
        WriteText(folders.SettingsFile, std::string("[") + c.section + "]\r\n" + c.key + "=" + c.value + "\r\n");
        TTovSettings s = MakeSettings();
        s.ReadSettings(false);
        EXPECT_EQ(c.read(s), c.expected) << c.key << "=" << c.value;
    }
}

TEST_F(SettingsFixture, StoredWindowBoundsAreBroughtOntoTheScreen) {
    const TRect screen{0, 0, 1920, 1080};
    // The size is cut to the screen first, then the window is moved until it fits. The fifth row
    // is 800 by 600 and keeps that size: its left edge becomes 1920 - 800 = 1120 and its top 1080
    // - 600 = 480. The fourth row is 2147484448 wide, more than 32 bits with a sign can hold, so
    // its width needs wider arithmetic; its height of 600 is left alone.
    struct Case {
        TRect stored, bounds;
    } cases[] = {
        {{30, 40, 830, 640}, {30, 40, 830, 640}},
        {{0, 0, 100000, 100000}, {0, 0, 1920, 1080}},
        {{30, 40, 2147483647, 2147483647}, {0, 0, 1920, 1080}},
        {{-2147483647 - 1, 10, 800, 610}, {0, 10, 1920, 610}},
        {{1800, 900, 2600, 1500}, {1120, 480, 1920, 1080}},
        {{-500, -300, 300, 300}, {0, 0, 800, 600}},
        {{100, 500, 900, 500}, {50, 20, 770, 660}},  // no height
        {{100, 600, 900, 500}, {50, 20, 770, 660}},
    };
    for (const Case& c : cases) {
        {
            // The block ends the life of ini before the settings are read, so the values are in
            // the file by then.
            TMacIni ini(folders.SettingsFile);
            ini.WriteRect("Geometry", "NeoTov", c.stored);
        }
        TTovSettings s = MakeSettings();
        // ReadSettings fits the bounds to this area while it reads, so it has to be set before the
        // call.
        s.ScreenArea = screen;
        s.ReadSettings(false);
        EXPECT_EQ(s.Form.Bounds, c.bounds)
            << c.stored.Left << " " << c.stored.Top << " " << c.stored.Right << " " << c.stored.Bottom;
    }
    // Without a screen the bounds stay within a generous desktop; the default window always fits.
    {
        TMacIni ini(folders.SettingsFile);
        ini.WriteRect("Geometry", "NeoTov", {0, 0, 2147483647, 2147483647});
    }
    TTovSettings s = MakeSettings();
    s.ReadSettings(false);
    EXPECT_EQ(s.Form.Bounds, (TRect{0, 0, 16384, 16384}));
    // The default window is 720 by 640, larger than this screen both ways. It still comes back
    // unchanged, unlike other stored bounds.
    s.ScreenArea = TRect{0, 0, 640, 480};
    s.Form.Bounds = TTovFormSettings{}.Bounds;
    ASSERT_TRUE(s.WriteSettings());
    s.ReadSettings(false);
    EXPECT_EQ(s.Form.Bounds, TTovFormSettings{}.Bounds);
}

TEST_F(SettingsFixture, ADamagedFileIsNamedAndReadsAsDefaults) {
    // A file counts as damaged when it holds control bytes or has text but no section line. An
    // empty file has neither fault and reads as plain defaults.
    struct Case {
        const char* what;
        std::string text;
        bool damaged;
        bool japanese = false;  // the user's language
        const char* reason = "";
    } cases[] = {
        {"a good file", "[System]\r\nStdTitle=Mine\r\n", false},
        {"an empty file", "", false},
        {"binary", std::string("[System]\r\nStdTitle=Mine\r\n") + '\0' + "\xff\xfe", true, false,
         "(control bytes: not a text file)"},
        {"binary, in Japanese", std::string("[System]\r\nStdTitle=Mine\r\n") + '\0' + "\xff\xfe", true, true,
         "(制御文字を含み、テキストファイルではありません)"},
        {"no section", "StdTitle=Mine\r\n", true, false, "(no [section] line)"},
        {"no section, in Japanese", "StdTitle=Mine\r\n", true, true, "([セクション] の行がありません)"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(folders.SettingsFile);
        WriteText(folders.SettingsFile, c.text);
        TTovSettings s = MakeSettings(c.japanese);
        s.ReadSettings(false);
        EXPECT_EQ(s.ReadError().empty(), !c.damaged) << c.what;
        if (c.damaged) {
            EXPECT_NE(s.ReadError().find(folders.SettingsFile), std::string::npos) << s.ReadError();
            EXPECT_NE(s.ReadError().find(c.reason), std::string::npos) << s.ReadError();
            // In the binary rows a good StdTitle line stands before the bad bytes. Nothing is
            // taken from such a file, not even the part that could be read.
            EXPECT_EQ(s.Tov.StdTitle, "Photo Gallery") << c.what;
            // Kept aside whole, so that the next write of the settings does not replace it.
            EXPECT_NE(s.ReadError().find(folders.SettingsFile + ".damaged"), std::string::npos) << s.ReadError();
            EXPECT_EQ(ReadText(folders.SettingsFile + ".damaged"), c.text) << c.what;
            EXPECT_TRUE(s.WriteSettings());
            EXPECT_EQ(ReadText(folders.SettingsFile + ".damaged"), c.text) << c.what;
            // The next damaged row expects this same name, which is free only if the copy is
            // removed.
            std::filesystem::remove(folders.SettingsFile + ".damaged");
        }
    }
    // A folder in the file's place cannot be read either.
    std::filesystem::remove_all(folders.SettingsFile);
    std::filesystem::create_directories(folders.SettingsFile);
    TTovSettings s = MakeSettings();
    s.ReadSettings(false);
    EXPECT_NE(s.ReadError().find(folders.SettingsFile), std::string::npos) << s.ReadError();
    // A missing file is the first run, not a damaged one.
    std::filesystem::remove_all(folders.SettingsFile);
    // The same object reads again, so this also shows that a new read clears the message of the
    // one before.
    s.ReadSettings(false);
    EXPECT_EQ(s.ReadError(), "");
}
