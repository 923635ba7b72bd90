/*
 * Gives each test its own folder tree and settings bound to it, plus helpers that move stored
 * values off their defaults. SetUp has to run before Path and folders are of use, because the root
 * and the TTovFolders record are filled in there; TearDown deletes the tree. MakeSettings hands
 * the fixture's folders and messages to the object it builds. ChangeEverything and ChangeProject
 * write fixed values into the records, while ChangeField works from a single TSettingKey row and
 * reaches the field through FieldIn.
 */
#pragma once
// A throw-away set of program, configuration, data and document folders for one test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <variant>

#include "app/core/TovSettings.h"
#include "base/core/AtomicFile.h"
#include "base/core/Messages.h"

class SettingsFixture : public ::testing::Test {
protected:
    // A derived fixture that overrides this must call it first: until then FRoot is empty and
    // Path("x") is plain "x", relative to the working directory.
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name
        // separates the tests of one process. Equal names in two suites do no harm, as gtest runs
        // the tests of a process one after another and TearDown clears the folder.
        FRoot = std::filesystem::temp_directory_path() /
            ("tovsettings_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run may have left a folder behind under a reused process id. A missing folder
        // is no error for remove_all.
        std::filesystem::remove_all(FRoot);
        std::filesystem::create_directories(FRoot);
        // Five sibling roots, so a file written below the wrong one does not turn up where a test
        // looks for it.
        folders = TTovFolders::Below(Path("prog"), Path("config"), Path("data"), Path("docs"), Path("desk"));
        // A failure here makes gtest skip the test body but still call TearDown. The assertion
        // returns from this function only, so a derived SetUp goes on.
        ASSERT_TRUE(folders.Create());
    }
    void TearDown() override { std::filesystem::remove_all(FRoot); }

    std::string Path(const std::string& name) const { return (FRoot / name).string(); }

    static void WriteText(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Binary mode keeps "\r\n" and "\n" as given. The temporary stream closes at the end of
        // the statement, so the file is complete when this returns.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string ReadText(const std::string& path) {
        std::string text;
        // The outcome of the read is dropped; a test that needs the file to exist must check that
        // itself.
        ReadWholeFile(path, text);
        return text;
    }

    // Settings of a program whose user speaks English unless said otherwise.
    TTovSettings MakeSettings(bool japanese = false) {
        TTovSettings s(folders, messages);
        s.UserLanguageJapanese = japanese;
        return s;
    }

    TTovFolders folders;
    TMessageTable messages;

private:
    std::filesystem::path FRoot;
};

// Every stored field of the settings file away from its default.
inline void ChangeEverything(TTovSettings& s) {
    // A reference, as f is below, so the assignments land in the caller's settings.
    TIniTov& t = s.Tov;
    t.Language = 0;
    t.FAutoSavePrj = false;
    t.FCheckUpdate = false;
    t.FClearCache = true;
    t.FEnableSubFolderImage = false;
    t.ThumbCaption = 5;
    t.FNoSecurityPopup = false;
    t.FComSetByPrj = true;
    t.FComSetByTheme = true;
    t.StdFontAttr = "12|3|00FF80|IPAGothic";
    t.StdTitle = "My Trip";
    t.FLastPhotoCt = 42;
    t.FRatioStr = "3:2";
    // Three different channels, so red and blue swapped would show: with the 0x00BBGGRR layout
    // this is 0x563412.
    t.BgColor = RGBToColor(0x12, 0x34, 0x56);
    t.ThumbBrightOn = t.ThumbZoomOn = t.UseNumMenu = false;
    t.ThinLine = t.UseVCTRLBot = true;
    t.FrameThumb = false;
    t.ThumbOnTop = t.LinkToOriginal = true;
    t.SoundSavedInSWF = t.ImageSavedInSWF = t.UseInfoBtn = t.VInfoOn = false;
    t.ThumbSeqBtn = true;
    t.ThumbSliderOn = t.FileNameOnCmt = t.ImgCtrlOn = t.BigCtrlOn = false;
    t.ImageQuality = 85;
    t.ThemeQuality = 70;
    t.ThemeImgWd = 800;
    t.ThemeImgHt = 100;
    t.ThemeFile = "Black_Photo.jpg";
    t.ResizeMkTheme = false;
    t.PBaseBarType = 3;
    t.PickImage = "/pictures/sky.jpg";
    t.FrameRate = 24;
    t.CreditOn = false;
    t.Credit = "(c) me";
    t.CreditURL = "https://example.org/";
    t.ProtectOn = true;
    t.ProtectPasswd = "$1$ab$0123456789012345678901";
    s.Music = {{"/m/a.mp3", false}, {"/m/b.mp3", true}, {"/m/c.mp3", true}};
    // The list and its text form have to agree, so the text is made from the finished list. Mixed
    // checks show whether each file keeps its own.
    t.Music = MusicChecksToText(s.Music);

    TTovFormSettings& f = s.Form;
    f.Bounds = TRect{10, 11, 900, 700};
    f.UserThemeDir = "/themes/mine/";
    f.SearchDepth = 4;
    f.FolderListCaption = 5;
    f.ThumbSize = 40;
    f.PhotoLSSize = 41;
    f.ThemeSize = 42;
    f.OpenPrjDir = f.ShowExtra = true;
    f.SavedUserPrefFile = "/tmp/out.pref";
    f.OpenUserPrefFile = "/tmp/in.pref";
    f.ForceResize = false;
    f.FTickSndFile = "Tick.mp3";
    f.ThumbSingleCol = f.PhotoSingleCol = true;
    f.MsgNo0 = 1;
    f.MsgNo1 = 1;
}

// Every field of the project record away from its default.
inline void ChangeProject(TIniProject& p) {
    p.SWFFile = "trip.swf";
    p.SWFDir = "/out/trip/";
    p.SWFStyleById = 2;
    // Columns and rows differ, as do the widths and heights below, so a swapped pair cannot go
    // unnoticed.
    p.COLNUM = 6;
    p.ROWNUM = 5;
    p.PhotoWd = 800;
    p.PhotoHt = 600;
    p.ThumbWd = 100;
    p.ThumbHt = 80;
    p.FadeSpeed = 25;
    p.PrjThemeFile = "Black_Photo.jpg";
    p.FlashTitle = "Summer 2026";
    p.TitleFontAttr = "14|1|102030|DejaVu Sans";
    p.FlashTitleOn = false;
    p.ColorStage = RGBToColor(1, 2, 3);
    p.ColorShadow = RGBToColor(4, 5, 6);
    p.ColorNumMenu = RGBToColor(7, 8, 9);
    p.SlideEffect = 3;
    p.ThumbStyle = 1;
    p.SlideIntervalTime = 8;
    p.AutoPlay = true;
    p.MusicON = false;
    p.ShowAll = false;
    p.OverFitPhoto = true;
}

// The field a table row keeps its value in, in the settings' records.
template <class T>
T& FieldIn(TTovSettings& s, T TIniTov::*m) {
    // The class inside the member pointer's type selects the overload and with it the record, so a
    // caller needs no switch over records. The reference points into s.
    return s.Tov.*m;
}
template <class T>
T& FieldIn(TTovSettings& s, T TTovFormSettings::*m) {
    return s.Form.*m;
}
template <class T>
T& FieldIn(TTovSettings& s, T TIniProject::*m) {
    return s.Project.*m;
}

// Gives the row's field another value that its reading keeps; false for the rows left to code.
inline bool ChangeField(TTovSettings& s, const TSettingKey& key) {
    // The lambda is compiled once for each alternative of key.Field, and std::visit needs the same
    // return type, bool, from all of them.
    return std::visit(
        [&](auto m) {
            // This must be if constexpr: FieldIn has no overload for TSpecialKey, so the other
            // branch would not compile for it.
            if constexpr (std::is_same_v<decltype(m), TSpecialKey>) {
                return false;
            } else {
                auto& field = FieldIn(s, m);
                using T = std::remove_reference_t<decltype(field)>;
                if constexpr (std::is_same_v<T, bool>) {
                    field = !field;
                } else if constexpr (std::is_same_v<T, std::string>) {
                    // Appending changes the value whatever it was, empty included.
                    field += "/changed = yes";  // values may hold "="
                } else {
                    if constexpr (std::is_same_v<T, TColor>) {
                        // Colour rows switch between two fixed colours; the second is for a field
                        // that already holds the first. A TColor field stored in another text form
                        // falls through to the numeric step.
                        if (key.Text == TKeyText::Colour) {
                            field = field == RGBToColor(1, 2, 3) ? RGBToColor(4, 5, 6) : RGBToColor(1, 2, 3);
                            return true;
                        }
                    }
                    // Steps up below the maximum and down at it, to stay in range: with a Max of
                    // 100, 42 becomes 43 and 100 becomes 99. The cast undoes the promotion of
                    // small integer types to int.
                    field = static_cast<T>(field < key.Range.Max ? field + 1 : field - 1);
                }
                return true;
            }
        },
        key.Field);
}
