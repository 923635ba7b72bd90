#include "SettingsFixture.h"

#include <filesystem>

#include "app/core/ReadableTitle.h"

namespace fs = std::filesystem;

namespace {

TColor TitleColour(const std::string& fontText) {
    TFontSpec font;
    TextToFont(fontText, font);
    return font.Color;
}

TEST(ContrastRatio, SpansOneToTwentyOneWhicheverComesFirst) {
    EXPECT_NEAR(ContrastRatio(clBlack, clWhite), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(clWhite, clBlack), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(0x336699, 0x336699), 1.0, 1e-9);
    // Dark grey on white reads; light grey on white does not.
    EXPECT_GT(ContrastRatio(0x333333, clWhite), 12.0);
    EXPECT_LT(ContrastRatio(0xCCCCCC, clWhite), 1.7);
    // Green weighs most: pure green on black is far brighter than pure blue.
    EXPECT_GT(ContrastRatio(RGBToColor(0, 255, 0), clBlack), ContrastRatio(RGBToColor(0, 0, 255), clBlack));
}

TEST(ReadableTitleFont, KeepsTheStandardFontWhereItReadsAndOnlyItsColourChanges) {
    const struct {
        const char* standard;
        const char* theme;
        TColor stage;
        const char* expected;
    } cases[] = {
        // White on black reads: the standard font as it stands.
        {"20|0|FFFFFF|Std", "20|0|333333|Other", clBlack, "20|0|FFFFFF|Std"},
        // White on white: the theme's colour, the standard face, size and style.
        {"24|1|FFFFFF|Std", "12|2|333333|Other", clWhite, "24|1|333333|Std"},
        // Nor does the theme's colour read: black on a light stage, white on a dark one.
        {"20|0|FFFFFF|Std", "20|0|F0F0F0|Other", RGBToColor(0xF2, 0xEA, 0xD8), "20|0|000000|Std"},
        {"20|0|101010|Std", "20|0|202020|Other", RGBToColor(0x24, 0x40, 0x2C), "20|0|FFFFFF|Std"},
        // No theme colour at all.
        {"20|0|FFFFFF|Std", "", clWhite, "20|0|000000|Std"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadableTitleFont(c.standard, c.theme, c.stage), c.expected) << c.standard << " on " << c.stage;
}

// Every system theme chosen in a fresh home: the title reads on the theme's stage, in the face and
// size of the standard font.
TEST_F(SettingsFixture, EverySystemThemeGivesATitleThatReadsOnItsStage) {
    const fs::path themes = fs::path(TOVAREL_SOURCE_DIR) / "resources" / "themes";
    int seen = 0;
    for (const auto& e : fs::directory_iterator(themes)) {
        if (e.path().extension() != ".pref") continue;
        ++seen;
        TTovSettings s = MakeSettings();
        s.ReadSettings(false);
        s.ReadPrefFile((themes / e.path().stem()).string() + ".jpg", pmTheme);
        const TColor title = TitleColour(s.Project.TitleFontAttr);
        EXPECT_GE(ContrastRatio(title, s.Project.ColorStage), kReadableContrast)
            << e.path().stem() << ": " << s.Project.TitleFontAttr << " on " << ColorToHex(s.Project.ColorStage);
        TFontSpec font, standard;
        TextToFont(s.Project.TitleFontAttr, font);
        TextToFont(s.Tov.StdFontAttr, standard);
        EXPECT_EQ(font.Name, standard.Name);
        EXPECT_EQ(font.Size, standard.Size);
    }
    EXPECT_GE(seen, 3);
}

TEST_F(SettingsFixture, TheDefaultProjectOfAFreshHomeHasATitleThatReads) {
    for (bool settingsFile : {false, true}) {
        TTovSettings s = MakeSettings();
        if (settingsFile) WriteText(s.Folders.SettingsFile, "[System]\r\nLanguage=1\r\n");
        s.ReadSettings(false);
        EXPECT_GE(ContrastRatio(TitleColour(s.Project.TitleFontAttr), s.Project.ColorStage), kReadableContrast)
            << s.Project.TitleFontAttr;
    }
}

TEST_F(SettingsFixture, AProjectsOwnTitleFontIsNeverChanged) {
    // The user chose white on white for a project: it stays theirs.
    WriteText(Path("p.pref"), "[Flash]\r\nTitleFontAttr=30|0|FFFFFF|Mine\r\nColorStage=FFFFFF\r\n");
    TTovSettings s = MakeSettings();
    s.ReadSettings(false);
    s.ReadPrefFile(Path("p.jpe"), pmProject);
    EXPECT_EQ(s.Project.TitleFontAttr, "30|0|FFFFFF|Mine");
}

}  // namespace
