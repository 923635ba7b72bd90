// The exact bytes of the settings file and of the .pref files written from one rich set of
// settings, against the files in golden/ (TOVAREL_UPDATE_GOLDEN=1 rewrites them).
#include "SettingsFixture.h"

#include <cstdlib>

namespace {

std::string GoldenPath(const std::string& name) {
    return std::string(TOVAREL_SOURCE_DIR) + "/app/tests/golden/" + name;
}

void ExpectGolden(const std::string& name, const std::string& written) {
    const std::string path = GoldenPath(name);
    if (std::getenv("TOVAREL_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << written;
        return;
    }
    std::string golden;
    ASSERT_TRUE(ReadWholeFile(path, golden)) << path;
    EXPECT_EQ(written, golden) << name;
}

// Texts that hold "=", blanks, non-ASCII letters and the music separator.
void MakeRich(TTovSettings& s) {
    ChangeEverything(s);
    ChangeProject(s.Project);
    s.Tov.StdTitle = "旅の写真 = 2026";
    s.Tov.CreditURL = "https://example.org/?from=tovarel&lang=en";
    s.Tov.Credit = " made by me ";
    s.Tov.PickImage = "/pictures/a=b/sky.jpg";
    s.Form.UserThemeDir = "/themes/私の/";
    s.Project.FlashTitle = "Sea = blue";
    s.Project.Description = "青い海; a theme = calm";
}

}  // namespace

TEST_F(SettingsFixture, SettingsFileBytes) {
    TTovSettings s = MakeSettings();
    MakeRich(s);
    ASSERT_TRUE(s.WriteSettings()) << s.LastError();
    ExpectGolden("settings.ini", ReadText(folders.SettingsFile));
    ExpectGolden("MusicLS.ini", ReadText(folders.MusicListFile));
}

TEST_F(SettingsFixture, SettingsFileBytesOverAnOlderFile) {
    // Keys of an older file keep their places; keys it lacks are added to their sections.
    WriteText(folders.SettingsFile,
              "[system]\r\nupdateserver=https://updates.example/\r\nstdtitle=Old title\r\nlanguage=1\r\n"
              "[geometry]\r\nneotovx0=1\r\n[Other]\r\nKey=kept\r\n[compref]\r\nframerate=10\r\n");
    TTovSettings s = MakeSettings();
    MakeRich(s);
    s.Form.CoversWorkArea = true;  // the stored geometry stays
    ASSERT_TRUE(s.WriteSettings()) << s.LastError();
    ExpectGolden("settings-rewritten.ini", ReadText(folders.SettingsFile));
}

TEST_F(SettingsFixture, PrefFileBytes) {
    for (TPrefMode mode : {pmProject, pmTheme}) {
        TTovSettings s = MakeSettings();
        MakeRich(s);
        const std::string name = mode == pmProject ? "project" : "theme";
        ASSERT_TRUE(s.WritePrefFile(Path(name + ".jpe"), mode)) << s.LastError();
        ExpectGolden(name + ".pref", ReadText(Path(name + ".pref")));
    }
}

TEST_F(SettingsFixture, AFileWrittenBeforeValuesCouldHoldEqualsReadsWhole) {
    // Written by the program when sections were stored in lower case and lines were cut at their
    // last "=": its values with "=" read back whole now.
    std::string older, music;
    ASSERT_TRUE(ReadWholeFile(GoldenPath("settings-older.ini"), older));
    ASSERT_TRUE(ReadWholeFile(GoldenPath("MusicLS.ini"), music));
    WriteText(folders.SettingsFile, older);
    WriteText(folders.MusicListFile, music);
    TTovSettings rich = MakeSettings();
    MakeRich(rich);
    rich.Tov.FirstSession = false;
    rich.Tov.FlashPlugInOK = true;
    TTovSettings s = MakeSettings();
    s.ReadSettings(false);
    EXPECT_EQ(s.Tov, rich.Tov);
    EXPECT_EQ(s.Form, rich.Form);
    EXPECT_EQ(s.Music, rich.Music);
}
