/*
 * Builds small galleries in temporary folders and checks what ends up on disk: the movie's tags,
 * exports and script, the HTML page, the resized pictures, the copied originals and the music.
 * TGallery writes JPEG sources, points a TFlashFrame at them, and runs the two steps in order:
 * ResizePictures fills the cache, then MakeFlash turns the cache into the movie and its companion
 * files. Tests that change only the movie's style or music call MakeFlash again on the same cache,
 * while the resize tests look at how much of the cache is remade. Failures are provoked through
 * the file system, with directories, links or junk bytes where a plain file is expected, and are
 * then read back from ErrorCode and ErrorText.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <thread>

#include "GalleryFixtures.h"
#include "Golden.h"
#include "MovieFacts.h"
#include "gallery/FlashFrame.h"
#include "gallery/GalleryPage.h"
#include "gallery/PhotoInfo.h"
#include "swf/SoundTags.h"
#include "swf/tests/SoundFixtures.h"

namespace fs = std::filesystem;

namespace {

// The movie's definitions stand before their use (exports included).
void ExpectDefinitionsBeforeUse(const std::string& movie) {
    // The dump tool is an optional helper. When it is not in the binary folder this check passes
    // without looking at the movie.
    const std::string swfdump = std::string(TOVAREL_BIN_DIR) + "/swfdump";
    if (!fs::exists(swfdump)) return;
    // The path reaches the shell inside single quotes, so it may hold spaces but no single quote.
    // The tool's listing is thrown away and only its exit status counts.
    EXPECT_EQ(std::system((swfdump + " --check '" + movie + "' >/dev/null").c_str()), 0) << movie;
}

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// A ready gallery: sources in pics/, results in out/ and cache/, all below one temporary folder. F
// is handed a raw pointer to the object List owns. Since members are destroyed in reverse order, F
// goes first, while the list and the folder still exist.
struct TGallery {
    TGalleryTemp Tmp;
    std::string Pics, Out, Cache;
    std::unique_ptr<TPIOTBL> List;
    TFlashFrame F;
    // The index i is passed on as the picture's variant. Sources are numbered from 0 but outputs
    // from 1, so p0.jpg becomes 1.jpg in photo/ and thumb/; the expectations in the tests below
    // depend on this shift.
    explicit TGallery(const std::string& name, int count, int w = 400, int h = 300) : Tmp(name) {
        Pics = Tmp.Path + "pics/";
        fs::create_directories(Pics);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            names.push_back("p" + std::to_string(i) + ".jpg");
            WriteTestJpeg(Pics + names.back(), w, h, i);
        }
        List = MakePictureList(Pics, names);
        Out = Tmp.Path + "out/";
        Cache = Tmp.Path + "cache/";
        F.FlashHeader.SetImageFolder(Out);
        F.FlashHeader.SetCacheFolder(Cache);
        F.FlashHeader.SWFTitleOn = false;
        F.SWFFileName = Out + "Flash.swf";
        F.ActionScript = {"stop();"};
        // A page template with placeholders. The build puts the movie's own file name in place of
        // tovarel123.swf and the stage size in place of 800A and 600A, as the HTML comparisons
        // below show.
        F.UrlLS = {"<TITLE>tovarel123.swf</TITLE>", "<EMBED src=\"tovarel123.swf\" width=\"800A\" height=\"600A\">"};
        F.SetPictureList(List.get());
    }
    // MakeFlash needs the cache that ResizePictures fills, so a failed resize ends the build here
    // and ErrorCode still tells of that step. The false asks for an unforced pass, which may reuse
    // what the cache holds.
    bool Build() { return F.ResizePictures(false, 0) && F.MakeFlash(); }
};

}  // namespace

// Thirteen pictures are more than one page holds, so the page menu mnTop is expected; the
// three-picture gallery in the next test has none. The exact list of placed names also fixes the
// stacking, because each later item lies above the earlier ones.
TEST(GalleryBuild, DefaultMovieLayoutPlaceOrderAndExports) {
    TGallery g("default", 13);
    ASSERT_TRUE(g.Build()) << g.F.ErrorCode << " " << g.F.ErrorText;
    TMovieFacts m = ReadMovie(g.F.SWFFileName);
    EXPECT_EQ(m.Signature, "CWS");
    EXPECT_EQ(m.Version, 8);
    EXPECT_EQ(m.Frames, 2);
    EXPECT_EQ(m.Width, 664);
    EXPECT_EQ(m.Height, 970);
    const std::vector<std::string> order{"InitProg", "thumbmask", "macthumb", "mnTop",   "mnBase",  "PBASE",  "BIGPREV",
                                         "BIGNEXT",  "VCTRL",     "PROGIMG",  "COMMASK", "MemoImg", "HintBox"};
    EXPECT_EQ(m.Placed, order);
    // Depths run from 1 without gaps in place order: InitProg is at 1 and HintBox, the thirteenth,
    // at 13.
    for (size_t i = 0; i < m.Depths.size(); ++i) EXPECT_EQ(m.Depths[i], static_cast<int>(i + 1));
    for (const char* e : {"thumb", "MYMASK0", "MYMASK4"}) EXPECT_TRUE(Has(m.Exports, e)) << e;
    // Pictures are linked into the movie only when they are embedded, and the default keeps them
    // as files.
    EXPECT_FALSE(Has(m.Exports, "LnkThumb0"));
    EXPECT_EQ(m.DoActions, 2);
    for (int i = 0; i < 13; ++i) {
        const std::string n = std::to_string(i + 1) + ".jpg";
        EXPECT_TRUE(fs::exists(g.Out + "photo/" + n)) << n;
        EXPECT_TRUE(fs::exists(g.Out + "thumb/" + n)) << n;
        EXPECT_TRUE(fs::exists(g.Out + "original/" + n)) << n;
    }
    // Shows the template filled in: both names replaced, the size markers turned into plain
    // numbers, and the lines joined with CR LF.
    EXPECT_EQ(ReadFileText(g.Out + "Flash.html"),
              "<TITLE>Flash.swf</TITLE>\r\n<EMBED src=\"Flash.swf\" width=\"664\" height=\"970\">\r\n");
    // The pictures are files beside the movie: the page opened from disk is told the movie needs them.
    EXPECT_EQ(ReadFileText(g.Out + "Flash.swf.js"), PageMovieScript("Flash.swf", ""));
    ExpectDefinitionsBeforeUse(g.F.SWFFileName);
}

// Makes three movies from a single resize pass. The style is read when the movie is made, so
// switching it needs MakeFlash alone.
TEST(GalleryBuild, EmbeddedPicturesAndStyles) {
    TGallery g("embed", 3);
    g.F.FlashHeader.ImageSavedInSWF = true;
    ASSERT_TRUE(g.Build()) << g.F.ErrorText;
    TMovieFacts m = ReadMovie(g.F.SWFFileName);
    for (const char* e : {"LnkThumb0", "LnkPhoto0", "LnkThumb2", "LnkPhoto2"}) EXPECT_TRUE(Has(m.Exports, e)) << e;
    EXPECT_FALSE(fs::exists(g.Out + "photo"));
    EXPECT_FALSE(Has(m.Placed, "mnTop"));  // 3 pictures fit one page
    // The whole movie is handed to the page as a script too.
    EXPECT_EQ(ReadFileText(g.Out + "Flash.swf.js"), PageMovieScript("Flash.swf", ReadFileText(g.F.SWFFileName)));

    // With thumbnails only, the parts that show a large picture must be gone, and the large
    // pictures themselves are not embedded although ImageSavedInSWF is still on.
    g.F.SWFStyle = TSWFStyle::CSTHUMB_ONLY;
    ASSERT_TRUE(g.F.MakeFlash());
    m = ReadMovie(g.F.SWFFileName);
    for (const char* n : {"PBASE", "VCTRL", "BIGPREV", "MemoImg"}) EXPECT_FALSE(Has(m.Placed, n)) << n;
    EXPECT_TRUE(Has(m.Exports, "LnkThumb0"));
    EXPECT_FALSE(Has(m.Exports, "LnkPhoto0"));

    // The background style brings its own exit button even when the set of picture controls is
    // empty.
    g.F.SWFStyle = TSWFStyle::CSTHUMB_BACK;
    g.F.FlashHeader.ImgCTRLSet = 0;
    // Keeps the generated script as tmpscript.as in the cache folder, which lets the tests search
    // the text of its variables instead of compiled actions.
    g.F.SaveTmpScript = true;
    ASSERT_TRUE(g.F.MakeFlash());
    m = ReadMovie(g.F.SWFFileName);
    EXPECT_TRUE(Has(m.Placed, "BIGEXIT"));
    EXPECT_NE(ReadFileText(g.Cache + "tmpscript.as").find("var FBigExit_ON :Boolean=true;"), std::string::npos);
}

// The style without a band still pops up thumbnails from its number menus: they are copied then.
TEST(GalleryBuild, PictureOnlyStyleCopiesThumbnailsItsMenusShow) {
    // Controls is a bit set indexed by the SIM_ values. Two picture counts, one page and several,
    // are crossed with two control sets, since either a page menu or the bar's POPID is enough to
    // need the thumbnails.
    const struct {
        int Pictures;
        uint8_t Controls;
        bool Thumbs;
    } cases[] = {
        {13, 1 << SIM_VCTRL, true},    // the page menu and the bar's POPID
        {3, 1 << SIM_VCTRL, true},     // one page: POPID alone
        {13, 1 << SIM_BIGCTRL, true},  // no bar: the page menu
        {3, 1 << SIM_BIGCTRL, false},  // no menu at all
    };
    for (const auto& c : cases) {
        // The case's numbers go into the folder name, so each case has a folder that can be told
        // from the others.
        TGallery g("none" + std::to_string(c.Pictures) + "-" + std::to_string(c.Controls), c.Pictures);
        g.F.SWFStyle = TSWFStyle::CSTHUMB_NONE;
        g.F.FlashHeader.ImgCTRLSet = c.Controls;
        ASSERT_TRUE(g.Build()) << g.F.ErrorText;
        SCOPED_TRACE(std::to_string(c.Pictures) + " pictures, controls " + std::to_string(c.Controls));
        // The frame's own answer and the files on disk must agree: photos are copied in each case,
        // thumbnails only where a menu can show them.
        EXPECT_EQ(g.F.ShowsThumbnails(), c.Thumbs);
        for (int i = 1; i <= c.Pictures; ++i) {
            EXPECT_TRUE(fs::exists(g.Out + "photo/" + std::to_string(i) + ".jpg")) << i;
            EXPECT_EQ(fs::exists(g.Out + "thumb/" + std::to_string(i) + ".jpg"), c.Thumbs) << i;
        }
    }
}

// While the pictures go into the movie (embedded or copied beside it) messages go through after
// the first and after the last (whose report shows the writing), in order, and at most once a
// picture; a picture that takes a while lets them through after it.
TEST(GalleryBuild, MessagesGoThroughAfterTheFirstAndTheLastPictureAndAfterSlowOnes) {
    // ReportMs is how long the progress callback sleeps, which plays the part of a picture that
    // takes long to store.
    const struct {
        const char* Name;
        bool Embed;
        int ReportMs;
    } cases[] = {
        {"embedded", true, 0},
        {"copied", false, 0},
        {"embedded, slow", true, 25},
        {"copied, slow", false, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TGallery g(std::string("pump-") + (c.Embed ? "e" : "c") + std::to_string(c.ReportMs), 12, 80, 60);
        g.F.FlashHeader.ImageSavedInSWF = c.Embed;
        // The resize runs before the callbacks are set, so only the work of MakeFlash is recorded.
        ASSERT_TRUE(g.F.ResizePictures(false, 0)) << g.F.ErrorText;
        // The two callbacks work together: the progress report stores the picture's number in
        // reported, and the message callback appends that number to after. The list thus tells
        // after which picture messages were let through.
        int reported = 0;
        std::vector<int> after;
        g.F.OnFlashSaveImage = [&](TFlashFrame*, int ct, int) {
            reported = ct;
            if (c.ReportMs) std::this_thread::sleep_for(std::chrono::milliseconds(c.ReportMs));
        };
        g.F.OnProcessMessages = [&] { after.push_back(reported); };
        ASSERT_TRUE(g.F.MakeFlash()) << g.F.ErrorText;
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after.front(), 1);
        EXPECT_EQ(after.back(), 12);
        // Searches for a neighbour pair whose first number is not smaller than the second. Finding
        // none proves a strict rise: 1, 5, 12 passes, while 1, 5, 5, 12 would mean two calls for
        // picture 5 and fail.
        EXPECT_TRUE(std::adjacent_find(after.begin(), after.end(), std::greater_equal<int>()) == after.end());
        if (c.ReportMs) {
            // At 25 ms a picture none may be skipped, so the list must be exactly 1 to 12.
            std::vector<int> each(12);
            std::iota(each.begin(), each.end(), 1);
            EXPECT_EQ(after, each);
        }
    }
}

// Runs four passes over one cache, changing one thing between them, and uses DecodeCount to see
// how many sources each pass had to open. The count belongs to the latest pass: it is 4, then 0,
// then 4, then 1.
TEST(GalleryResize, SizesReuseAndRemakesOnlyWhatChanged) {
    TGallery g("resize", 4, 800, 600);
    g.F.FlashHeader.PhotoWd = 200;
    g.F.FlashHeader.PhotoHt = 100;
    // The sources are 4:3 and the box is 2:1. Fitted inside the box a photo would be 133 x 100;
    // the full 200 x 100 expected below shows that the box is filled.
    g.F.ResizeHeader.OverFitPhoto = true;
    ASSERT_TRUE(g.F.ResizePictures(false, 0)) << g.F.ErrorText;
    EXPECT_EQ(g.F.DecodeCount, 4);
    int w = 0, h = 0;
    ASSERT_TRUE(PictureSize(g.Cache + "photo/1.jpg", w, h));
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
    ASSERT_TRUE(PictureSize(g.Cache + "thumb/1.jpg", w, h));
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 85);
    // The list the pass leaves in the cache has one line for each picture.
    std::string info = ReadFileText(g.Cache + "PhotoInfo.txt");
    EXPECT_EQ(std::count(info.begin(), info.end(), '\n'), 4);

    // Nothing changed since the last pass, so no source may be decoded again.
    ASSERT_TRUE(g.F.ResizePictures(false, 0));
    EXPECT_EQ(g.F.DecodeCount, 0);

    // A new photo width means decoding all four sources again, but the thumbnails still fit their
    // settings. The unchanged file time proves that the thumbnail was left alone and not rewritten
    // with equal content.
    const auto thumbTime = fs::last_write_time(g.Cache + "thumb/2.jpg");
    g.F.FlashHeader.PhotoWd = 160;
    ASSERT_TRUE(g.F.ResizePictures(false, 0));
    EXPECT_EQ(g.F.DecodeCount, 4);
    ASSERT_TRUE(PictureSize(g.Cache + "photo/2.jpg", w, h));
    EXPECT_EQ(w, 160);
    EXPECT_EQ(fs::last_write_time(g.Cache + "thumb/2.jpg"), thumbTime);

    // A crop belongs to one picture, so only that one is remade.
    g.List->Picts[2]->CropRect = {10, 10, 300, 200};
    ASSERT_TRUE(g.F.ResizePictures(false, 0));
    EXPECT_EQ(g.F.DecodeCount, 1);
}

TEST(GalleryResize, StopMissingAndUnreadablePictures) {
    TGallery g("fail", 3);
    // A single worker makes the order certain. With several, picture 2 could already be under way
    // when the stop is asked for after picture 1, and its absence could not be checked.
    g.F.ResizeThreads = 1;
    g.F.OnResizeImage = [](TFlashFrame*, int ct, int, const TDibBitmap*, const TDibBitmap*, bool& stop) {
        if (ct == 1) stop = true;
    };
    EXPECT_FALSE(g.F.ResizePictures(false, 0));
    EXPECT_EQ(g.F.ErrorCode, feStopped);
    EXPECT_TRUE(fs::exists(g.Cache + "photo/1.jpg"));
    EXPECT_FALSE(fs::exists(g.Cache + "photo/2.jpg"));
    // The list is missing after a stopped pass, although picture 1 is already in the cache.
    EXPECT_FALSE(fs::exists(g.Cache + "PhotoInfo.txt"));
    // The callback would stop the next passes too, before they came to the broken picture.
    g.F.OnResizeImage = nullptr;

    // ErrorText carries the full path of the source, not the number of the output, so the user can
    // find the file.
    std::ofstream(g.Pics + "p2.jpg", std::ios::trunc) << "not a picture";
    EXPECT_FALSE(g.F.ResizePictures(false, 0));
    EXPECT_EQ(g.F.ErrorCode, fePictureUnreadable);
    EXPECT_EQ(g.F.ErrorText, g.Pics + "p2.jpg");

    // Now p1.jpg is gone and p2.jpg is still broken; the missing one is what the pass reports.
    fs::remove(g.Pics + "p1.jpg");
    EXPECT_FALSE(g.F.ResizePictures(false, 0));
    EXPECT_EQ(g.F.ErrorCode, feFileMissing);
    EXPECT_EQ(g.F.ErrorText, g.Pics + "p1.jpg");
}

TEST(GalleryResize, OriginalThatCannotBeCopiedFailsThePass) {
    TGallery g("orgcopy", 3);
    // Puts a directory that is not empty where the copied file should go. It can be neither
    // overwritten nor removed by a simple delete, and unlike permission bits it also blocks a
    // privileged user.
    fs::create_directories(g.Out + "original/2.jpg/blocked");
    EXPECT_FALSE(g.F.ResizePictures(true, 0));
    EXPECT_EQ(g.F.ErrorCode, feWriteFailed);
    EXPECT_EQ(g.F.ErrorText, g.Out + "original/2.jpg");
    EXPECT_FALSE(fs::exists(g.Cache + "PhotoInfo.txt"));
    // Picture 1 comes before the blocked one and its copy stays; the failed pass does not clear
    // away what it had finished.
    EXPECT_TRUE(fs::exists(g.Out + "original/1.jpg"));
}

// Each block sets up its own gallery, so the settings or damage of one case cannot reach the next.
TEST(GalleryBuild, MendedFailures) {
    {  // a name with placeholder letters and markup characters
        TGallery g("name", 2);
        // The name contains 800a, which differs from the template's 800A only in case, so filling
        // in the size must not touch it. The page needs the name in two forms: & becomes &amp; in
        // the title text, while in the address & and # become %26 and %23.
        g.F.SWFFileName = g.Out + "a800a&#b.swf";
        ASSERT_TRUE(g.Build()) << g.F.ErrorText;
        EXPECT_EQ(
            ReadFileText(g.Out + "a800a&#b.html"),
            "<TITLE>a800a&amp;#b.swf</TITLE>\r\n<EMBED src=\"a800a%26%23b.swf\" width=\"664\" height=\"920\">\r\n");
    }
    {  // a comment with a quote, a typed \n and a CR compiles and keeps what was typed
        TGallery g("comment", 2);
        // The C++ text \\n is a typed backslash and n, and must come out as such, so the script
        // doubles the backslash; the real CR at the end becomes \r. The leading 0x17 byte does not
        // appear in the script's string.
        g.List->Picts[0]->Comment = std::string("\x17") + "say \"hi\" \\n done\r";
        g.F.SaveTmpScript = true;
        ASSERT_TRUE(g.Build()) << g.F.ErrorCode << " " << g.F.ErrorText;
        EXPECT_NE(ReadFileText(g.Cache + "tmpscript.as").find("FCmtLS[0]=\"say \\\"hi\\\" \\\\n done\\r\";"),
                  std::string::npos);
    }
    {  // a framework that does not compile fails the build; the movie is kept without it
        TGallery g("badscript", 2);
        // Replaces the stop(); set by the constructor with text that cannot be parsed.
        g.F.ActionScript = {"function (;"};
        EXPECT_FALSE(g.Build());
        EXPECT_EQ(g.F.ErrorCode, feScriptFailed);
        EXPECT_FALSE(g.F.ErrorText.empty());
        ASSERT_TRUE(fs::exists(g.F.SWFFileName));
        TMovieFacts m = ReadMovie(g.F.SWFFileName);
        ASSERT_FALSE(m.ActionCounts.empty());
        EXPECT_GT(m.ActionCounts.front(), 1u);  // the loader script
        // Two shapes are accepted for a movie without its framework: just one action tag, or a
        // last one holding at most a single action.
        EXPECT_TRUE(m.DoActions == 1 || m.ActionCounts.back() <= 1);
    }
    {  // a trust file that cannot be read is kept
        TGallery g("trust", 1);
        std::ofstream(g.Out + "m.swf") << "x";
        // The configured path is a link to a directory, so it exists but cannot be read as a file.
        // The link must still be there after the attempt.
        fs::create_directories(g.Tmp.Path + "elsewhere");
        fs::create_symlink(g.Tmp.Path + "elsewhere", g.Tmp.Path + "Tovarel.cfg");
        g.F.SetSecurityFile(g.Tmp.Path + "Tovarel.cfg");
        g.F.AddToTrustFile(g.Out + "m.swf");
        EXPECT_TRUE(fs::is_symlink(g.Tmp.Path + "Tovarel.cfg"));
    }
    {  // originals keep their format; with Force only the program's own originals go
        TGallery g("png", 1);
        WriteTestPng(g.Pics + "q.png", 64, 48);
        auto p = std::make_unique<TPictInfo>();
        p->FileName = "q.png";
        // The id 9 differs from the picture's place, which separates the two numberings: files are
        // named by id (9.png), script arrays are indexed by place (FOpenOrg[1]).
        p->Id = 9;
        g.List->Picts.push_back(std::move(p));
        // The list has grown since the constructor handed it over, so it is set again before the
        // build.
        g.F.SetPictureList(g.List.get());
        g.F.SaveTmpScript = true;
        ASSERT_TRUE(g.Build()) << g.F.ErrorText;
        EXPECT_TRUE(fs::exists(g.Out + "original/9.png"));
        EXPECT_FALSE(fs::exists(g.Out + "original/9.jpg"));
        EXPECT_NE(ReadFileText(g.Cache + "tmpscript.as").find("FOpenOrg[1]=\"9.png\";"), std::string::npos);
        // A user's file with a name the program would not give. The forced pass below must leave
        // it and write 9.png anew.
        std::ofstream(g.Out + "original/holiday.jpg") << "mine";
        ASSERT_TRUE(g.F.ResizePictures(true, 0));
        EXPECT_TRUE(fs::exists(g.Out + "original/holiday.jpg"));
        EXPECT_TRUE(fs::exists(g.Out + "original/9.png"));
    }
    {  // a movie that cannot be written: false, code 14, no page
        TGallery g("unwritable", 1);
        // A directory in the movie's place makes the save fail.
        fs::create_directories(g.Out + "Flash.swf");
        EXPECT_FALSE(g.Build());
        EXPECT_EQ(g.F.ErrorCode, feWriteFailed);
        EXPECT_FALSE(fs::exists(g.Out + "Flash.html"));
    }
    {  // a picture that cannot be embedded ends the embedding there; the movie is still saved
        TGallery g("noembed", 3);
        g.F.FlashHeader.ImageSavedInSWF = true;
        ASSERT_TRUE(g.F.ResizePictures(false, 0));
        // Damages one cached photo after the resize, so that the failure falls into the embedding
        // step alone.
        std::ofstream(g.Cache + "photo/2.jpg", std::ios::trunc) << "broken";
        EXPECT_TRUE(g.F.MakeFlash()) << g.F.ErrorCode << " " << g.F.ErrorText;
        EXPECT_EQ(g.F.ErrorCode, 0);
        ASSERT_TRUE(fs::exists(g.F.SWFFileName));
        EXPECT_TRUE(fs::exists(g.Out + "Flash.html"));
        const std::vector<std::string> exports = ReadMovie(g.F.SWFFileName).Exports;
        // Exports count from 0, so photo/2.jpg would be LnkPhoto1. The thumbnail of a picture goes
        // in before its photo, hence LnkThumb1 is present while LnkPhoto1 and both links of the
        // third picture are not.
        for (const char* name : {"LnkThumb0", "LnkPhoto0", "LnkThumb1"})
            EXPECT_NE(std::find(exports.begin(), exports.end(), name), exports.end()) << name;
        for (const char* name : {"LnkPhoto1", "LnkThumb2", "LnkPhoto2"})
            EXPECT_EQ(std::find(exports.begin(), exports.end(), name), exports.end()) << name;
    }
    {  // a missing thumbnail ends it before that picture
        TGallery g("missingembed", 2);
        g.F.FlashHeader.ImageSavedInSWF = true;
        ASSERT_TRUE(g.F.ResizePictures(false, 0));
        fs::remove(g.Cache + "thumb/1.jpg");
        EXPECT_TRUE(g.F.MakeFlash()) << g.F.ErrorCode << " " << g.F.ErrorText;
        const std::vector<std::string> exports = ReadMovie(g.F.SWFFileName).Exports;
        // rfind with position 0 can match only at the start, so this counts the exports that begin
        // with Lnk. With the first thumbnail gone there are none.
        EXPECT_EQ(
            std::count_if(exports.begin(), exports.end(), [](const std::string& e) { return e.rfind("Lnk", 0) == 0; }),
            0);
    }
    {  // a picture that cannot be copied beside the movie: code 14 with its path
        TGallery g("copy", 1);
        ASSERT_TRUE(g.F.ResizePictures(false, 0));
        fs::create_directories(g.Out + "photo/1.jpg/blocked");
        EXPECT_FALSE(g.F.MakeFlash());
        EXPECT_EQ(g.F.ErrorCode, feWriteFailed);
        EXPECT_EQ(g.F.ErrorText, g.Out + "photo/1.jpg");
    }
}

namespace {

// Binary mode keeps bytes such as 0x0A as they are. The stream is a temporary, so the file is
// flushed and closed when the statement ends and can be read at once.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(GalleryBuild, PreloaderWaitsOnEveryFrameForTheWholeMovie) {
    TGallery g("preload", 1);
    ASSERT_TRUE(g.Build()) << g.F.ErrorText;
    TMovieFacts m = ReadMovie(g.F.SWFFileName);
    // Joins the movie's first action listing into one text, a line for each entry, for comparison
    // with the stored golden file. Any change to the preloader's actions shows up as a difference
    // there.
    std::string listing;
    for (const std::string& l : m.FirstActions) listing += l + "\n";
    ExpectGolden("preloader-actions.txt", listing);
}

TEST(GalleryBuild, MusicEmbeddedOrCopiedBesideTheMovie) {
    TGallery g("music", 2);
    const std::string wav = g.Tmp.Path + "a.wav", mp3 = g.Tmp.Path + "b.mp3", junk = g.Tmp.Path + "c.wav";
    WriteBytes(wav,
               soundfix::PcmWave16(22050, 2205, [](uint32_t i) { return static_cast<int>(i * 37 % 2000) - 1000; }));
    WriteBytes(mp3, soundfix::Mp3(soundfix::TMp3Spec{}));
    std::ofstream(junk) << "not a sound";
    const std::vector<std::string> music{wav, mp3, junk};
    // Moves the files' times 30 hours back, so a copy stamped with the present time would clearly
    // fail the comparison of times further down.
    for (const std::string& f : music) fs::last_write_time(f, fs::last_write_time(f) - std::chrono::hours(30));
    g.F.FlashHeader.MusicOn = true;
    g.F.FlashHeader.SoundSavedInSWF = true;
    g.F.SaveTmpScript = true;
    g.F.SetMusicList(&music);
    ASSERT_TRUE(g.Build()) << g.F.ErrorCode << " " << g.F.ErrorText;
    TMovieFacts m = ReadMovie(g.F.SWFFileName);
    EXPECT_TRUE(Has(m.Exports, "SWFMusic0"));
    EXPECT_TRUE(Has(m.Exports, "SWFMusic1"));
    EXPECT_FALSE(Has(m.Exports, "SWFMusic2"));            // not a sound: left out
    EXPECT_EQ(m.SoundFormats, (std::vector<int>{1, 2}));  // PCM goes in as ADPCM, MP3 as it is
    ExpectDefinitionsBeforeUse(g.F.SWFFileName);
    const std::string script = ReadFileText(g.Cache + "tmpscript.as");
    // The file that is no sound still counts in the script's list and keeps its index 2, though it
    // has no export. List places and SWFMusic numbers therefore stay in step.
    EXPECT_NE(script.find("var FMusicNum:Number = 3;"), std::string::npos);
    EXPECT_NE(script.find("FMusicName[2]=\"c.wav\";"), std::string::npos);
    EXPECT_FALSE(fs::exists(g.Out + "music"));

    // Not embedded: copied with their times; the movie carries no sound.
    g.F.FlashHeader.SoundSavedInSWF = false;
    g.F.SetMusicList(&music);  // each build empties the list
    ASSERT_TRUE(g.F.MakeFlash()) << g.F.ErrorText;
    m = ReadMovie(g.F.SWFFileName);
    EXPECT_TRUE(m.SoundFormats.empty());
    EXPECT_FALSE(Has(m.Exports, "SWFMusic0"));
    for (const std::string& f : music) {
        const std::string copy = g.Out + "music/" + fs::path(f).filename().string();
        EXPECT_EQ(ReadFileText(copy), ReadFileText(f)) << copy;
        const auto kept = fs::last_write_time(copy) - fs::last_write_time(f);
        EXPECT_LT(std::chrono::abs(kept), std::chrono::seconds(1)) << copy;  // the times kept to the second
    }

    // Thumbnails only: no music at all.
    fs::remove_all(g.Out + "music");
    g.F.SWFStyle = TSWFStyle::CSTHUMB_ONLY;
    g.F.SetMusicList(&music);
    ASSERT_TRUE(g.F.MakeFlash());
    EXPECT_FALSE(fs::exists(g.Out + "music"));

    // A copy that cannot be written fails the build with its path.
    g.F.SWFStyle = TSWFStyle::CSTHUMB_BOTTOM;
    fs::create_directories(g.Out + "music/b.mp3/blocked");
    g.F.SetMusicList(&music);
    EXPECT_FALSE(g.F.MakeFlash());
    EXPECT_EQ(g.F.ErrorCode, feWriteFailed);
    EXPECT_EQ(g.F.ErrorText, g.Out + "music/b.mp3");
}

// A piece the movie cannot carry is left out with a note the user is shown; the pieces it can carry
// go in, and the next build starts with no notes.
TEST(GalleryBuild, MusicTheMovieCannotCarryIsNoted) {
    TGallery g("musicnotes", 1);
    soundfix::TMp3Spec at48;
    at48.B2 = 0x94;  // 128 kbit/s, 48 kHz
    const std::string good = g.Tmp.Path + "good.mp3", high = g.Tmp.Path + "high.mp3", junk = g.Tmp.Path + "junk.mp3";
    WriteBytes(good, soundfix::Mp3(soundfix::TMp3Spec{}));
    WriteBytes(high, soundfix::Mp3(at48));
    std::ofstream(junk) << "not a sound";
    g.F.FlashHeader.MusicOn = true;
    g.F.FlashHeader.SoundSavedInSWF = true;
    // The unusable piece stands first on purpose: the good one must still be SWFMusic1, numbered
    // by its place in the list and not by how many were embedded before it.
    const std::vector<std::string> music{high, good, junk};
    g.F.SetMusicList(&music);
    ASSERT_TRUE(g.Build()) << g.F.ErrorCode << " " << g.F.ErrorText;
    // Notes come in list order, each with the full path and the reason, and the build itself still
    // succeeds.
    EXPECT_EQ(g.F.BuildNotes,
              (std::vector<std::string>{high + ": 48000 Hz MP3 cannot be embedded",
                                        junk + ": not a PCM, ADPCM or MP3 sound"}));
    TMovieFacts m = ReadMovie(g.F.SWFFileName);
    EXPECT_FALSE(Has(m.Exports, "SWFMusic0"));
    EXPECT_TRUE(Has(m.Exports, "SWFMusic1"));
    EXPECT_FALSE(Has(m.Exports, "SWFMusic2"));

    const std::vector<std::string> fine{good};
    g.F.SetMusicList(&fine);
    ASSERT_TRUE(g.F.MakeFlash()) << g.F.ErrorText;
    EXPECT_TRUE(g.F.BuildNotes.empty());
    // Copied music is streamed by the player: nothing is left out.
    g.F.FlashHeader.SoundSavedInSWF = false;
    g.F.SetMusicList(&music);
    ASSERT_TRUE(g.F.MakeFlash()) << g.F.ErrorText;
    EXPECT_TRUE(g.F.BuildNotes.empty());
}

TEST(GalleryBuild, OpensTheSavedMovieOnlyWhenAsked) {
    TGallery g("open", 1);
    std::vector<std::string> opened;
    bool pageWritten = false;
    // The callback records whether the page already exists when it is called, because whoever
    // opens the movie may go through the page.
    g.F.OnOpenMovie = [&](TFlashFrame*, const std::string& f) {
        opened.push_back(f);
        pageWritten = fs::exists(g.Out + "Flash.html");
    };
    ASSERT_TRUE(g.Build()) << g.F.ErrorText;
    EXPECT_TRUE(opened.empty());
    g.F.ExecSWFOnMake = true;
    ASSERT_TRUE(g.F.MakeFlash());
    EXPECT_EQ(opened, std::vector<std::string>{g.F.SWFFileName});
    EXPECT_TRUE(pageWritten);
    // Swaps the movie for a directory of the same name. The save fails, and the count of one shows
    // that a failed build opens nothing.
    fs::remove(g.F.SWFFileName);
    fs::create_directories(g.F.SWFFileName);  // cannot be written
    EXPECT_FALSE(g.F.MakeFlash());
    EXPECT_EQ(opened.size(), 1u);
}

// A picture folder of the cache or of the movie that is a link elsewhere is refused before anything
// is written: the files it leads to are the user's, neither overwritten nor deleted.
TEST(GalleryBuild, APictureFolderLinkedOutIsRefused) {
    // Each folder is given as a function because its path depends on the temporary folder of a
    // gallery that is made only inside the loop.
    const struct {
        const char* name;
        std::string (*folder)(const TGallery& g);
    } cases[] = {
        {"cache photo", [](const TGallery& g) { return g.Cache + "photo"; }},
        {"cache thumb", [](const TGallery& g) { return g.Cache + "thumb"; }},
        {"movie original", [](const TGallery& g) { return g.Out + "original"; }},
        {"movie photo", [](const TGallery& g) { return g.Out + "photo"; }},
        {"movie thumb", [](const TGallery& g) { return g.Out + "thumb"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TGallery g("linked", 2);
        const std::string mine = g.Tmp.Path + "mine/";
        fs::create_directories(mine);
        std::ofstream(mine + "1.jpg") << "mine";
        fs::create_directories(g.Out);
        fs::create_directories(g.Cache);
        fs::create_directory_symlink(mine, c.folder(g));
        // The previous gallery's list names picture 1, so a forced pass deletes its outputs.
        const char sep = PhotoInfoSep;
        std::ofstream(g.Cache + "PhotoInfo.txt") << "1" << sep << "1.jpg" << sep << sep << sep << "\n";
        // Some folders are used by the resize and others only when the movie is made, so either
        // step may be the one that refuses. The joined condition accepts both, and the error code
        // must be feFolder in each case.
        EXPECT_FALSE(g.F.ResizePictures(true, 0) && g.F.MakeFlash());
        EXPECT_EQ(g.F.ErrorCode, feFolder);
        EXPECT_EQ(ReadFileText(mine + "1.jpg"), "mine");
    }
}
