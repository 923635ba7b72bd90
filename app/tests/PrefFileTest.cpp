/*
 * Checks how TTovSettings writes a project or a theme into the .pref file beside an album and
 * reads it back. The tests start from a settings object made by the fixture, call
 * ReadSettings(false), change Project or Tov, and then use WritePrefFile or ReadPrefFile with a
 * mode that decides which keys take part. Written files are examined through TMacIni for keys and
 * their order, or as raw text where a password must be absent. The hash functions behind the
 * stored password are checked on their own as well.
 */
#include "SettingsFixture.h"

#include "app/core/ProtectPassword.h"
#include "base/core/MacIni.h"
#include "base/core/TextUtils.h"

namespace {

// Keys of one section in file order (a file read back has them in lower case).
std::vector<std::string> KeysOf(const TMacIni& ini, const std::string& section) {
    // The section argument must already be in lower case, because only the name from the file is
    // folded before the comparison. A missing section gives an empty vector rather than an error.
    std::vector<std::string> keys;
    for (const auto& s : ini.Sections())
        if (LowerCaseAscii(s.Name) == section)
            for (const auto& e : s.Entries) keys.push_back(e.Key);
    return keys;
}

}  // namespace

// Only the last extension of the file name is replaced, so movie.x.swf becomes movie.x.pref. A dot
// in a folder does not count: /a.b/trip has no extension and just gets .pref added.
TEST(PrefFileName, ReplacesTheExtension) {
    EXPECT_EQ(PrefFileName("/a/trip.jpe"), "/a/trip.pref");
    EXPECT_EQ(PrefFileName("/a.b/trip"), "/a.b/trip.pref");
    EXPECT_EQ(PrefFileName("/a/movie.x.swf"), "/a/movie.x.pref");
    EXPECT_EQ(PrefFileName("trip.jpe"), "trip.pref");
}

TEST_F(SettingsFixture, ProjectPrefRoundTripsEveryKey) {
    TTovSettings s = MakeSettings();
    s.ReadSettings(false);
    s.Tov.FComSetByPrj = true;
    ChangeProject(s.Project);
    s.Tov.FrameRate = 12;
    s.Tov.ThumbSeqBtn = true;
    s.Tov.Credit = "mine";
    const std::string album = Path("trip.jpe");
    ASSERT_TRUE(s.WritePrefFile(album, pmProject)) << s.LastError();
    EXPECT_TRUE(std::filesystem::exists(Path("trip.pref")));

    // The copies are taken after the write, and then Project is reset and the three Tov values are
    // changed. Equality after the read can therefore come from the file alone; without the reset,
    // a read that did nothing would pass.
    const TIniProject written = s.Project;
    const TIniTov tov = s.Tov;
    s.Project = TIniProject{};
    s.Tov.FrameRate = 30;
    s.Tov.ThumbSeqBtn = false;
    s.Tov.Credit.clear();
    EXPECT_EQ(s.ReadPrefFile(album, pmProject), (TPrefApplied{true, true, true}));
    EXPECT_EQ(s.Project, written);
    EXPECT_EQ(s.Tov, tov);
}

TEST_F(SettingsFixture, PrefKeysAreWrittenInTheirOrder) {
    TTovSettings s = MakeSettings();
    s.ReadSettings(false);
    ASSERT_TRUE(s.WritePrefFile(Path("p.jpe"), pmProject));
    ASSERT_TRUE(s.WritePrefFile(Path("t.jpg"), pmTheme));
    // These keys follow FlashTitle in both modes. The two lists below differ only in front of it:
    // a theme has neither the output names SWFFile and SWFDir nor PrjThemeFile.
    const std::vector<std::string> tail = {"FlashTitleOn",      "TitleFontAttr", "ColorStage", "ColorShadow",
                                           "ColorNumMenu",      "SWFStyleById",  "ROWNUM",     "COLNUM",
                                           "PhotoWd",           "PhotoHt",       "ThumbWd",    "ThumbHt",
                                           "FadeSpeed",         "OverFitPhoto",  "ThumbStyle", "SlideEffect",
                                           "SlideIntervalTime", "AutoPlay",      "MusicON",    "ShowAll"};
    std::vector<std::string> project = {"SWFFile", "SWFDir", "PrjThemeFile", "FlashTitle"};
    project.insert(project.end(), tail.begin(), tail.end());
    std::vector<std::string> theme = {"FlashTitle"};
    theme.insert(theme.end(), tail.begin(), tail.end());

    auto lower = [](std::vector<std::string> keys) {
        for (std::string& k : keys) k = LowerCaseAscii(k);
        return keys;
    };
    TMacIni p(Path("p.pref")), t(Path("t.pref"));
    EXPECT_EQ(KeysOf(p, "flash"), lower(project));
    EXPECT_EQ(KeysOf(t, "flash"), lower(theme));
    // Description is a theme's only key outside the shared ones, and a project file gets no such
    // section at all.
    EXPECT_EQ(KeysOf(t, "theme"), std::vector<std::string>{"description"});
    EXPECT_TRUE(KeysOf(p, "theme").empty());
    const std::vector<std::string> comPref = {
        "FrameThumb",     "ThumbBrightOn", "ThumbZoomOn",     "UseNumMenu",      "ThinLine",   "ThumbOnTop",
        "LinkToOriginal", "UseVCTRLBot",   "ImageSavedInSWF", "SoundSavedInSWF", "UseInfoBtn", "VInfoOn",
        "ThumbSeqBtn",    "ThumbSliderOn", "FileNameOnCmt",   "ImgCtrlOn",       "BigCtrlOn",  "FrameRate",
        "Music",          "Credit",        "CreditURL",       "CreditOn",        "ProtectOn",  "ProtectPasswd"};
    EXPECT_EQ(KeysOf(p, "compref"), lower(comPref));
    // Section order: Flash first.
    ASSERT_FALSE(t.Sections().empty());
    // Section names keep their case when read back, unlike the keys, so the capital F is compared
    // here while KeysOf folds the name itself.
    EXPECT_EQ(t.Sections().front().Name, "Flash");
}

TEST_F(SettingsFixture, ThemePrefKeepsTheUsersEffectsWithoutComSetByTheme) {
    // The values differ from those expected to be kept, such as FrameRate=15 against 30, so a key
    // that is applied by mistake shows up.
    WriteText(Path("theme.pref"),
              "[Flash]\r\nFlashTitle=Theme title\r\nTitleFontAttr=40|2|FF0000|Other\r\nColorStage=102030\r\n"
              "ROWNUM=2\r\nCOLNUM=7\r\nPhotoWd=500\r\nThumbHt=90\r\nFadeSpeed=33\r\nThumbStyle=0\r\n"
              "SlideEffect=1\r\nSlideIntervalTime=5\r\nAutoPlay=1\r\nMusicON=0\r\nShowAll=0\r\n"
              "OverFitPhoto=1\r\nPrjThemeFile=Other.jpg\r\n[Theme]\r\nDescription=Blue sea\r\n"
              "[ComPref]\r\nFrameRate=15\r\nThumbOnTop=1\r\n");
    // The same file is read twice into new settings. Colours, sizes and FadeSpeed apply in both
    // rounds; the slide and thumbnail effects and [ComPref] apply only when FComSetByTheme is on.
    for (bool comSetByTheme : {false, true}) {
        TTovSettings s = MakeSettings();
        s.ReadSettings(false);
        s.Tov.FComSetByTheme = comSetByTheme;
        // The title font comes from this standard attribute in both rounds, not from the
        // TitleFontAttr line in the theme.
        s.Tov.StdFontAttr = "18|0|FFFFFF|Std";
        // 4 is neither the theme's value 1 nor left to the defaults, so the round without
        // FComSetByTheme can tell a kept effect from one that was read.
        s.Project.SlideEffect = 4;
        s.Project.SWFFile = "keep.swf";
        const TIniProject before = s.Project;

        const TPrefApplied applied = s.ReadPrefFile(Path("theme.jpg"), pmTheme);
        // The first flag stays false for a theme, while the project round trip above gets it true.
        // The other two follow FComSetByTheme.
        EXPECT_EQ(applied, (TPrefApplied{false, comSetByTheme, comSetByTheme}));
        const TIniProject& p = s.Project;
        EXPECT_EQ(p.ColorStage, RGBToColor(0x10, 0x20, 0x30));
        EXPECT_EQ(p.ROWNUM, 2);
        EXPECT_EQ(p.COLNUM, 7);
        EXPECT_EQ(p.PhotoWd, 500);
        EXPECT_EQ(p.ThumbHt, 90);
        EXPECT_EQ(p.FadeSpeed, 33);
        EXPECT_TRUE(p.OverFitPhoto);
        EXPECT_EQ(p.Description, "Blue sea");
        EXPECT_EQ(p.TitleFontAttr, "18|0|FFFFFF|Std");
        EXPECT_EQ(p.PrjThemeFile, "Other.jpg");
        EXPECT_EQ(p.SWFFile, "keep.swf");
        if (comSetByTheme) {
            EXPECT_EQ(p.SlideEffect, 1);
            EXPECT_EQ(p.SlideIntervalTime, 5);
            EXPECT_FALSE(p.MusicON);
            EXPECT_EQ(s.Tov.FrameRate, 15);
            EXPECT_TRUE(s.Tov.ThumbOnTop);
        } else {
            EXPECT_EQ(p.SlideEffect, before.SlideEffect);
            EXPECT_EQ(p.ThumbStyle, before.ThumbStyle);
            EXPECT_EQ(p.SlideIntervalTime, before.SlideIntervalTime);
            EXPECT_EQ(p.AutoPlay, before.AutoPlay);
            EXPECT_EQ(p.MusicON, before.MusicON);
            EXPECT_EQ(p.ShowAll, before.ShowAll);
            EXPECT_EQ(s.Tov.FrameRate, 30);
            EXPECT_FALSE(s.Tov.ThumbOnTop);
        }
    }
}

TEST_F(SettingsFixture, ProjectDefaultsWithoutAName) {
    TTovSettings s = MakeSettings();
    s.ReadSettings(false);
    s.Tov.StdTitle = "Std title";
    s.Tov.FComSetByPrj = true;
    s.Tov.FrameRate = 50;
    // Moves the project away from its defaults first, otherwise the comparison below could not
    // show that the read reset anything.
    ChangeProject(s.Project);
    // With no album name the project falls back to defaults instead of keeping its values: the
    // title becomes StdTitle, and the FrameRate of 50 set above returns to 30. SWFFile and SWFDir
    // are the exception and stay as they were.
    s.ReadPrefFile("", pmProject);
    TIniProject expected;
    expected.SWFFile = "trip.swf";  // only read from a file
    expected.SWFDir = "/out/trip/";
    expected.FlashTitle = "Std title";
    // The standard white title would not read on the default white stage.
    expected.TitleFontAttr = "20|0|000000|ＭＳ Ｐゴシック";
    EXPECT_EQ(s.Project, expected);
    EXPECT_EQ(s.Tov.FrameRate, 30);
}

TEST_F(SettingsFixture, EmptyOutputNamesTakeTheirDefaults) {
    // Both keys are present but have nothing after the sign, which must count as no name given
    // rather than as an empty movie name or folder.
    WriteText(Path("p.pref"), "[Flash]\r\nSWFFile=\r\nSWFDir=\r\n");
    TTovSettings s = MakeSettings();
    s.ReadSettings(false);
    s.ReadPrefFile(Path("p.jpe"), pmProject);
    EXPECT_EQ(s.Project.SWFFile, "flash.swf");
    EXPECT_EQ(s.Project.SWFDir, folders.DefaultOutputFolder);
}

TEST_F(SettingsFixture, PrefNumbersAreClampedAtReading) {
    // The field is a pointer to member, so one loop can check a different uint16_t of TIniProject
    // in each row. Limits must be applied before the value is narrowed to 16 bits: 65536 would
    // wrap to 0 and give a FadeSpeed of 10 instead of 40, and -7 would wrap to 65529 and give a
    // COLNUM of 50 instead of 1.
    struct Case {
        const char* key;
        const char* value;
        uint16_t TIniProject::*field;
        uint16_t expected;
    } cases[] = {
        {"ROWNUM", "0", &TIniProject::ROWNUM, 1},
        {"ROWNUM", "1000000", &TIniProject::ROWNUM, 50},
        {"COLNUM", "-7", &TIniProject::COLNUM, 1},
        {"COLNUM", "50", &TIniProject::COLNUM, 50},
        {"PhotoWd", "70000", &TIniProject::PhotoWd, 3000},
        {"PhotoHt", "1", &TIniProject::PhotoHt, 64},
        {"ThumbWd", "321", &TIniProject::ThumbWd, 320},
        {"ThumbHt", "19", &TIniProject::ThumbHt, 20},
        {"FadeSpeed", "0", &TIniProject::FadeSpeed, 10},
        {"FadeSpeed", "65536", &TIniProject::FadeSpeed, 40},
        {"SlideIntervalTime", "99999", &TIniProject::SlideIntervalTime, 9},
        {"SlideEffect", "12", &TIniProject::SlideEffect, 7},
        {"ThumbStyle", "-1", &TIniProject::ThumbStyle, 0},
        {"SWFStyleById", "100", &TIniProject::SWFStyleById, 6},
        {"SWFStyleById", "-1", &TIniProject::SWFStyleById, 0},
        {"SWFStyleById", "6", &TIniProject::SWFStyleById, 6},
    };
    // Each round rewrites the file with a single key and reads it into new settings, so no value
    // from an earlier row can reach a later one.
    for (const Case& c : cases) {
        WriteText(Path("p.pref"), std::string("[Flash]\r\n") + c.key + "=" + c.value + "\r\n");
        TTovSettings s = MakeSettings();
        s.ReadSettings(false);
        s.ReadPrefFile(Path("p.jpe"), pmProject);
        EXPECT_EQ(s.Project.*c.field, c.expected) << c.key << "=" << c.value;
    }
    WriteText(Path("p.pref"), "[Flash]\r\nFlashTitle=" + std::string(1000, 't') + "\r\n");
    TTovSettings s = MakeSettings();
    s.ReadSettings(false);
    s.ReadPrefFile(Path("p.jpe"), pmProject);
    // A text that is too long is cut, not refused: 1000 bytes become 256.
    EXPECT_EQ(s.Project.FlashTitle.size(), 256u);
}

TEST_F(SettingsFixture, ThemePrefNeverCarriesThePassword) {
    TTovSettings s = MakeSettings();
    s.ReadSettings(false);
    s.Tov.ProtectOn = true;
    s.Tov.ProtectPasswd = ProtectPasswordHash("secret pass");
    // An older export beside it that still holds a password.
    WriteText(Path("export.pref"), "[ComPref]\r\nProtectPasswd=secret pass\r\n");
    ASSERT_TRUE(s.WritePrefFile(Path("export.pref"), pmTheme));
    // Leaving the key out of the new values is not enough, since the file already had one; its old
    // line must go too. "secret" occurs in that line and in the plain password, so one search
    // covers both. ProtectOn itself is still exported.
    const std::string text = ReadText(Path("export.pref"));
    EXPECT_EQ(text.find("ProtectPasswd"), std::string::npos) << text;
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    EXPECT_NE(text.find("ProtectOn=1"), std::string::npos) << text;

    // A theme read with its common options keeps the user's own password.
    const std::string own = s.Tov.ProtectPasswd;
    WriteText(Path("shared.pref"), "[ComPref]\r\nProtectPasswd=$1$zz$abcdefghijklmnopqrstuv\r\n");
    // With this on, the other common options do come from the theme, so the password has to be
    // singled out and left alone.
    s.Tov.FComSetByTheme = true;
    s.ReadPrefFile(Path("shared.jpg"), pmTheme);
    EXPECT_EQ(s.Tov.ProtectPasswd, own);
}

TEST_F(SettingsFixture, PasswordIsStoredOnlyAsItsCryptText) {
    TTovSettings s = MakeSettings();
    s.ReadSettings(false);
    s.Tov.FComSetByPrj = true;
    s.Tov.ProtectPasswd = ProtectPasswordHash("secret pass");
    ASSERT_TRUE(s.WritePrefFile(Path("p.jpe"), pmProject));
    ASSERT_TRUE(s.WriteSettings());
    // The plain text must be absent and the whole hash present as the value, so a file that simply
    // lost the key fails too.
    for (const std::string& file : {Path("p.pref"), folders.SettingsFile}) {
        const std::string text = ReadText(file);
        EXPECT_EQ(text.find("secret"), std::string::npos) << file;
        EXPECT_NE(text.find("ProtectPasswd=" + s.Tov.ProtectPasswd), std::string::npos) << file;
    }
    // A password written into a file by hand is read as its crypt text.
    WriteText(Path("hand.pref"), "[ComPref]\r\nProtectPasswd=typed\r\n");
    s.ReadPrefFile(Path("hand.jpe"), pmProject);
    EXPECT_TRUE(IsProtectPasswordHash(s.Tov.ProtectPasswd)) << s.Tov.ProtectPasswd;
    // The search gives 0 only when the text begins with the plain word, so this fails if the word
    // was stored as it stood.
    EXPECT_NE(s.Tov.ProtectPasswd.find("typed"), 0u);
}

TEST(ProtectPassword, CryptText) {
    const std::string hash = ProtectPasswordHash("pw");
    EXPECT_TRUE(IsProtectPasswordHash(hash)) << hash;
    // A text that is already hashed passes through unchanged. Hashing it again at each read would
    // make the stored password useless.
    EXPECT_EQ(StoredProtectPassword(hash), hash);
    EXPECT_EQ(ProtectPasswordHash(""), "");
    EXPECT_EQ(StoredProtectPassword(""), "");
    // The prefix alone does not make a hash: this one has the right start, but its last part is
    // too short.
    EXPECT_FALSE(IsProtectPasswordHash("$1$ab$short"));
    EXPECT_FALSE(IsProtectPasswordHash("pw"));
}

TEST_F(SettingsFixture, EveryPrefRowSurvivesAWriteAndARead) {
    // The rows come from the key table itself, so a key added there is tested without a change
    // here.
    for (const TSettingKey& key : PrefFileKeys()) {
        // Each key in a mode that writes and reads it.
        const TPrefMode mode = key.Write == TKeyWrite::Theme ? pmTheme : pmProject;
        TTovSettings s = MakeSettings();
        s.ReadSettings(false);
        ASSERT_TRUE(ChangeField(s, key)) << key.Key;
        ASSERT_TRUE(s.WritePrefFile(Path("p.jpe"), mode)) << s.LastError();
        // The default "\x01" is returned only when the key is missing, which keeps a missing key
        // apart from one written with an empty value.
        EXPECT_NE(TMacIni(Path("p.pref")).ReadString(key.Section, key.Key, "\x01"), "\x01") << key.Key;

        // A second settings object takes the values from the file; WriteSettings is not called, so
        // the change has no other way to arrive.
        TTovSettings back = MakeSettings();
        back.ReadSettings(false);
        back.ReadPrefFile(Path("p.jpe"), mode);
        EXPECT_EQ(back.Project, s.Project) << key.Section << "/" << key.Key;
    }
}
