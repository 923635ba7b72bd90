/*
 * Checks how the program's settings, the project and the values of the form's controls become the
 * frame that describes a movie, and how a stored project gets back into the form. Most tests
 * change the inputs, run SetFlashParams and read the frame. That call also writes the title and
 * the fade speed back into the project, so both sides are compared. The remaining tests cover the
 * builder's folders, the choice of music files and the text that stores which of them are checked.
 */
#include <gtest/gtest.h>

#include "app/core/FlashParams.h"
#include "gallery/FlashFrame.h"
#include "gallery/FlashOptions.h"

namespace {

// A complete set of inputs with the frame they fill. A test changes the members it cares about
// first and then calls Run, since the frame does not follow later changes.
struct Filled {
    TIniTov tov;
    TIniProject project;
    TMovieFormValues form;
    TFlashFrame frame;

    Filled() {
        form.Title = "Trip";
        form.TitleFont = TFontSpec{"DejaVu Sans", 22, {fsBold}, RGBToColor(0x11, 0x22, 0x33)};
        form.CacheFolder = "";
        form.ImgNum = 12;
    }
    // The returned header is part of this object's frame, so it must not be used after the object
    // is gone.
    TFlashHeader& Run() {
        SetFlashParams(tov, project, form, frame);
        return frame.FlashHeader;
    }
};

}  // namespace

TEST(FlashParams, CopiesTheRecordsAndTheControls) {
    Filled f;
    f.tov.FrameRate = 24;
    f.tov.ImageQuality = 85;
    f.tov.Credit = "me";
    f.tov.CreditOn = false;
    f.tov.ThumbZoomOn = false;
    f.tov.FrameThumb = false;
    f.project.ROWNUM = 5;
    f.project.COLNUM = 6;
    f.project.PhotoWd = 800;
    f.project.ThumbHt = 90;
    f.project.ShowAll = false;
    f.project.ColorStage = RGBToColor(1, 2, 3);
    f.form.Japanese = true;
    f.form.TitleOn = false;
    f.form.MaskArea = true;
    const TFlashHeader& h = f.Run();

    // The frame stores the opposite flag: a Japanese movie has EigoOn false.
    EXPECT_FALSE(f.frame.EigoOn);
    EXPECT_EQ(f.frame.SWFPS(), 24);
    EXPECT_EQ(f.frame.ResizeHeader.Quality, 85);
    EXPECT_EQ(f.frame.Credit, "me");
    EXPECT_FALSE(f.frame.CreditON);
    EXPECT_TRUE(f.frame.MaskMainArea);
    EXPECT_EQ(f.frame.FontHeader.Name, "DejaVu Sans");
    EXPECT_EQ(f.frame.FontHeader.Size, 22);
    EXPECT_TRUE(f.frame.FontHeader.Bold);
    EXPECT_FALSE(f.frame.FontHeader.Italic);
    // The title font is split up: name, size and style go to FontHeader, its colour to the flash
    // header.
    EXPECT_EQ(h.ColorText, static_cast<uint32_t>(RGBToColor(0x11, 0x22, 0x33)));
    EXPECT_EQ(h.ColorStage, static_cast<uint32_t>(RGBToColor(1, 2, 3)));
    EXPECT_EQ(h.SWFTitle, "Trip");
    // The title typed in the form replaces the one in the project.
    EXPECT_EQ(f.project.FlashTitle, "Trip");
    EXPECT_FALSE(h.SWFTitleOn);
    EXPECT_EQ(h.ImgNum, 12);
    EXPECT_EQ(h.ROWNUM, 5);
    EXPECT_EQ(h.COLNUM, 6);
    EXPECT_EQ(h.PhotoWd, 800);
    EXPECT_EQ(h.ThumbHt, 90);
    EXPECT_TRUE(h.NoScaled);
    EXPECT_FALSE(h.ThumbScaleOn);
    EXPECT_FALSE(h.FramedThumb);
    // This test sets no style, so the expected one follows from the project's default.
    EXPECT_EQ(f.frame.SWFStyle, TSWFStyle::CSTHUMB_BACK);
}

TEST(FlashParams, DerivedValues) {
    struct Case {
        const char* what;
        // Plain function pointers are enough because the lambdas capture nothing; everything they
        // need comes in through the Filled they are given.
        void (*set)(Filled&);
        bool (*check)(Filled&);
    } cases[] = {
        {"interval item 0", [](Filled& f) { f.project.SlideIntervalTime = 0; },
         [](Filled& f) { return f.frame.FlashHeader.SlideIntervalTime == 1000; }},
        {"interval item 9", [](Filled& f) { f.project.SlideIntervalTime = 9; },
         [](Filled& f) { return f.frame.FlashHeader.SlideIntervalTime == 10000; }},
        {"effect 7 is random", [](Filled& f) { f.project.SlideEffect = 7; },
         [](Filled& f) { return f.frame.FlashHeader.EffectNo == 99; }},
        {"effect 3 passes", [](Filled& f) { f.project.SlideEffect = 3; },
         [](Filled& f) { return f.frame.FlashHeader.EffectNo == 3; }},
        {"fade slider 30", [](Filled& f) { f.form.FadePosition = 30; },
         [](Filled& f) { return f.frame.FadeSpeed == 10 && f.project.FadeSpeed == 10; }},
        {"fade slider 0", [](Filled& f) { f.form.FadePosition = 0; },
         [](Filled& f) { return f.frame.FadeSpeed == 40 && f.project.FadeSpeed == 40; }},
        {"style 9", [](Filled& f) { f.project.SWFStyleById = 9; },
         [](Filled& f) { return f.frame.SWFStyle == TSWFStyle::CSTHUMB_LEFT; }},
        {"number menu off", [](Filled& f) { f.tov.UseNumMenu = false; },
         [](Filled& f) {
             // The CSN_ values are bit positions, so each is shifted into a mask before they are
             // combined. The whole mask is compared, so an extra bit fails as well.
             return f.frame.FlashHeader.UseNumHeader == ((1 << CSN_THUMBHEAD) | (1 << CSN_IMGNUM) | (1 << CSN_SLIMBOT));
         }},
        {"number menu on", [](Filled& f) { f.tov.UseNumMenu = true; },
         [](Filled& f) { return f.frame.FlashHeader.UseNumHeader == ((1 << CSN_THUMBNUM) | (1 << CSN_IMGNUM)); }},
        {"controller at the bottom", [](Filled& f) { f.tov.UseVCTRLBot = true; },
         [](Filled& f) { return f.frame.FlashHeader.VCTRLPosType == TVCTRLPOSTYPE::CVCTR_BOTIMG; }},
        {"controller under the image", [](Filled& f) { f.tov.UseVCTRLBot = false; },
         [](Filled& f) { return f.frame.FlashHeader.VCTRLPosType == TVCTRLPOSTYPE::CVCTRL_UNDERIMG; }},
        {"controller members, others kept",
         [](Filled& f) {
             // Set before the run to show that bits from elsewhere survive: the music and open
             // buttons are added to the set and do not replace it.
             f.frame.FlashHeader.VCTRLSet = 1 << SVBT_PREV;
             f.project.MusicON = true;
             f.tov.LinkToOriginal = true;
             f.tov.UseInfoBtn = false;
         },
         [](Filled& f) {
             // The info button is switched off above, so its bit must be missing here.
             return f.frame.FlashHeader.VCTRLSet == ((1 << SVBT_PREV) | (1 << SVBT_MUSIC) | (1 << SVBT_OPEN));
         }},
        {"photo controls",
         [](Filled& f) {
             f.tov.ImgCtrlOn = false;
             f.tov.BigCtrlOn = true;
         },
         [](Filled& f) { return f.frame.FlashHeader.ImgCTRLSet == (1 << SIM_BIGCTRL); }},
        {"title cut", [](Filled& f) { f.form.Title = std::string(400, 'x'); },
         [](Filled& f) { return f.frame.FlashHeader.SWFTitle.size() == 256 && f.project.FlashTitle.size() == 256; }},
        {"English", [](Filled& f) { f.form.Japanese = false; }, [](Filled& f) { return f.frame.EigoOn; }},
    };
    for (const Case& c : cases) {
        // A fresh object for each case keeps one case's settings from leaking into the next. The
        // order is fixed: change the inputs, run, then check. The slider cases, for instance, fit
        // a speed of 40 minus the position: 30 gives 10 and 0 gives 40.
        Filled f;
        c.set(f);
        f.Run();
        EXPECT_TRUE(c.check(f)) << c.what;
    }
}

// Loads project values into the form and builds the frame from that form, as opening a project and
// making its movie would. A value that changed on the way would alter the user's project without
// any edit.
TEST(FlashParams, ProjectValuesGoThroughTheControlsUnchanged) {
    struct Case {
        uint16_t FadeSpeed;
        uint8_t Language;
        const char* Font;
    } cases[] = {{10, 1, "20|0|FFFFFF|ＭＳ Ｐゴシック"}, {40, 0, "12|3|00C000|DejaVu Sans"}, {25, 1, ""}};
    for (const Case& c : cases) {
        TIniTov tov;
        tov.Language = c.Language;
        TIniProject project;
        project.FadeSpeed = c.FadeSpeed;
        project.TitleFontAttr = c.Font;
        project.FlashTitle = "Kyoto";
        project.FlashTitleOn = false;
        const TMovieFormValues form = ProjectFormValues(tov, project);
        TFontSpec font;
        // The expected font comes from the same text parser, so the comparison holds for the empty
        // font text too, whatever font that leaves.
        TextToFont(c.Font, font);
        // Language 0 is Japanese; the other value used here, 1, gives an English movie.
        EXPECT_EQ(form.Japanese, c.Language == 0);
        EXPECT_EQ(form.Title, "Kyoto");
        EXPECT_FALSE(form.TitleOn);
        EXPECT_EQ(form.TitleFont.Name, font.Name);
        EXPECT_EQ(form.TitleFont.Size, font.Size);
        EXPECT_EQ(form.TitleFont.Color, font.Color);
        // The round trip through the slider gives the project's fade back.
        TFlashFrame frame;
        // The slider runs against the speed, so the two conversions must cancel out: a speed of 10
        // belongs to position 30, which gives 10 again.
        SetFlashParams(tov, project, form, frame);
        EXPECT_EQ(frame.FadeSpeed, c.FadeSpeed) << c.Font;
        EXPECT_EQ(project.FadeSpeed, c.FadeSpeed);
        EXPECT_EQ(frame.EigoOn, c.Language != 0);
    }
}

TEST(FlashParams, BuilderFoldersAndTheCarriedScripts) {
    TTovFormSettings form;
    form.FTickSndFile = "Tick.mp3";
    form.SaveTmpScript = true;
    TFlashFrame frame;
    // The subfolder names are appended to the program folder, which is passed with its closing
    // slash. The folder need not exist for this step.
    SetBuilderFolders("/nowhere/share/tovarel/", form, frame);
    EXPECT_EQ(frame.RscFolder, "/nowhere/share/tovarel/rsc/");
    EXPECT_EQ(frame.PlayerSourceFolder, "/nowhere/share/tovarel/emulator/");
    EXPECT_EQ(frame.TickSndFile, "Tick.mp3");
    EXPECT_TRUE(frame.SaveTmpScript);
    // A folder without the framework and the page: the carried copies in the movie's language.
    TIniTov tov;
    TIniProject project;
    TMovieFormValues values;
    values.Japanese = true;
    // The frame still points to the folders set above, which is why SetBuilderFolders has to come
    // first.
    SetFlashParams(tov, project, values, frame);
    EXPECT_FALSE(frame.ActionScript.empty());
    EXPECT_FALSE(frame.UrlLS.empty());
}

TEST(FlashParams, GiveMusicListTakesTheCheckedFilesWhenMusicIsOn) {
    const TMusicList music = {{"/m/a.mp3", true}, {"/m/b.mp3", false}, {"/m/c.mp3", true}};
    // The checked files keep their order in the list, and the unchecked one between them is left
    // out.
    EXPECT_EQ(GiveMusicList(music, true), (std::vector<std::string>{"/m/a.mp3", "/m/c.mp3"}));
    // With music off the checks do not matter, and no file is given.
    EXPECT_TRUE(GiveMusicList(music, false).empty());
}

TEST(MusicChecks, TextOfTheCheckedIndices) {
    // Twelve entries make 0 to 11 the valid indices, so the 12 in the text below is the first one
    // past the end.
    TMusicList music(12);
    // The word x and the indices -1 and 12 are skipped without stopping the reading, as the 3
    // after them still counts. The literals are split because a digit right after \x17 would be
    // taken into the hex escape.
    MusicChecksFromText(music,
                        "11\x17"
                        "0\x17"
                        "x\x17"
                        "-1\x17"
                        "12\x17"
                        "3");
    // The indices come out in list order, not in the order they were read: 11, 0, 3 becomes 0, 3,
    // 11.
    EXPECT_EQ(MusicChecksToText(music),
              "0\x17"
              "3\x17"
              "11");
    // Reading replaces the earlier checks and does not add to them, so an empty text clears the
    // three set above.
    MusicChecksFromText(music, "");
    EXPECT_EQ(MusicChecksToText(music), "");
}
