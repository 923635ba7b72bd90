// What the gallery tool is given by others: settings files with numbers at the ends of the integer
// range, folders and pipes where files belong; the tool names what went wrong beside its code.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "GalleryFixtures.h"
#include "gallery/FlashOptions.h"
#include "picturelist/core/AlbumFile.h"
#include "swf/SWFReader.h"

namespace fs = std::filesystem;

namespace {

// Gives the tool's exit code, or -1 when the command could not be started or did not exit by
// itself. The shell splits args at blanks, so paths in it must hold none. When the time runs out,
// timeout exits with 124, which matches no code expected in these tests.
int RunGalleryTool(const std::string& args, std::string& out) {
    // A tool that waits on a pipe is ended rather than the whole run.
    const std::string cmd = "timeout 60 " + std::string(TOVAREL_BIN_DIR) + "/gallerytool " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    out.clear();
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // The output is read to its end before pclose waits, so a tool that prints much cannot stall
    // on a full pipe.
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Writes a settings file of extreme numbers, lets the tool build from it and checks that the
// movie, the photo and the thumbnail keep to the ranges of the options.
TEST(GalleryToolInput, LargestIntegersBuildAMovieWithinTheRanges) {
    TGalleryTemp tmp("hostilepref");
    const std::string pics = tmp.Path + "pics/", out = tmp.Path + "out/";
    fs::create_directories(pics);
    WriteTestJpeg(pics + "a.jpg", 400, 300, 1);
    WriteTestJpeg(pics + "b.jpg", 300, 400, 2);
    // The first two are the ends of a 32-bit int; the third does not fit in 64 bits either, so
    // reading it as a number overflows.
    const std::string big = "2147483647", small = "-2147483648", huge = "99999999999999999999999";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the tool starts. Width and height get opposite ends, which shows that each is held to
    // its range by itself.
    std::ofstream(tmp.Path + "p.pref") << "[Flash]\r\nROWNUM=" << big << "\r\nCOLNUM=" << huge << "\r\nPhotoWd=" << big
                                       << "\r\nPhotoHt=" << small << "\r\nThumbWd=" << small << "\r\nThumbHt=" << big
                                       << "\r\nFadeSpeed=" << big << "\r\nSlideIntervalTime=" << big
                                       << "\r\nSlideEffect=" << small << "\r\nThumbStyle=" << big
                                       << "\r\nSWFStyleById=" << big << "\r\nFlashTitle=" << std::string(100000, 'T')
                                       << "\r\n[ComPref]\r\nFrameRate=" << big << "\r\nImageSavedInSWF=0\r\n"
                                       << "[System]\r\nImageQuality=" << small << "\r\n";
    // The tool inherits HOME, so what it keeps below the home folder lands in the temporary one.
    // The setting outlasts the test, so the later tests here set it again.
    setenv("HOME", tmp.Path.c_str(), 1);
    std::string text;
    ASSERT_EQ(RunGalleryTool("build --pictures " + pics + " --out " + out + " --pref " + tmp.Path + "p.pref", text), 0)
        << text;
    TSWFReader movie;
    movie.LoadFromFile(out + "Flash.swf");
    // A movie stores its frame rate in 8.8 fixed point: a rate of 30 would be 30 x 256 = 7680.
    EXPECT_EQ(movie.FrameRate, FrameRateRange.Max << 8);
    // The frame is measured in twips, 20 to a pixel, so 8000 twips are 400 pixels.
    const int width = (movie.FrameRect.XMax - movie.FrameRect.XMin) / 20;
    const int height = (movie.FrameRect.YMax - movie.FrameRect.YMin) / 20;
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    // Fifty columns of the widest thumbnails at most, beside a photo of the largest size.
    EXPECT_LT(width, ColRowRange.Max * ThumbSizeRange.Max * 2 + PhotoSizeRange.Max);
    int w = 0, h = 0;
    // The style is held to the last one (thumbnails only, as the window reads it): the photo stays in the cache.
    ASSERT_TRUE(PictureSize(out + "_cache/photo/1.jpg", w, h));
    // PhotoWd asked for the largest number and PhotoHt for the smallest, so the photo must fit a
    // box of the greatest width and the least height.
    EXPECT_LE(w, PhotoSizeRange.Max);
    EXPECT_LE(h, PhotoSizeRange.Min);
    ASSERT_TRUE(PictureSize(out + "thumb/1.jpg", w, h));
    // ThumbWd was the smallest int, so the width is held to the low end of the range.
    EXPECT_LE(w, ThumbSizeRange.Min);
}

TEST(GalleryToolInput, TitlesAreCutAtWholeCharacters) {
    EXPECT_EQ(ClampTitle("Photo Gallery"), "Photo Gallery");
    const std::string wide = "\xE5\x86\x99";  // one character of three bytes
    std::string title;
    // The limit counts characters, not bytes. Were it 100, the 105 characters here would be 315
    // bytes and come back as 300; a cut at 100 bytes would split the 34th character.
    for (size_t i = 0; i < MaxTitleLength + 5; ++i) title += wide;
    const std::string cut = ClampTitle(title);
    EXPECT_EQ(cut.size(), MaxTitleLength * wide.size());
    // A title of just the limit's length loses nothing.
    EXPECT_EQ(ClampTitle(std::string(MaxTitleLength, 'x')).size(), MaxTitleLength);
}

TEST(GalleryToolInput, EachCodeComesWithWhatFailedAndItsPath) {
    TGalleryTemp tmp("toolwords");
    const std::string pics = tmp.Path + "pics/", out = tmp.Path + "out/";
    fs::create_directories(pics);
    fs::create_directories(tmp.Path + "empty");
    WriteTestJpeg(pics + "a.jpg", 64, 48, 1);
    // This folder and song.mp3 below carry file names, so a check that a path merely exists would
    // let them pass.
    fs::create_directories(tmp.Path + "folder.pref");
    // Nothing ever writes to this pipe, so a tool that opened it for reading would hang until the
    // time limit.
    ASSERT_EQ(mkfifo((tmp.Path + "pipe.pref").c_str(), 0600), 0);
    fs::create_directories(tmp.Path + "song.mp3");
    // The folder stands where the movie must go and is not empty, so it cannot be removed like an
    // empty one.
    fs::create_directories(tmp.Path + "blocked/Flash.swf/in-the-way");
    fs::create_directories(tmp.Path + "bad");
    std::ofstream(tmp.Path + "bad/b.jpg") << "not a picture";
    setenv("HOME", tmp.Path.c_str(), 1);
    // Words is a part of the expected output, so a case may give the full message or just its
    // telling piece.
    const struct {
        std::string Args;
        int Code;
        std::string Words;
    } cases[] = {
        {"--pictures " + tmp.Path + "none --out " + out, 10,
         "error 10: no pictures to make a gallery of: no folder " + tmp.Path + "none"},
        {"--pictures " + tmp.Path + "empty --out " + out, 10, "holds no pictures"},
        {"--pictures " + tmp.Path + "bad --out " + out, 12,
         "error 12: picture cannot be read: " + tmp.Path + "bad/b.jpg"},
        {"--pictures " + pics + " --out " + tmp.Path + "blocked", 14,
         "error 14: file cannot be written: " + tmp.Path + "blocked/Flash.swf (a folder)"},
        {"--pictures " + pics + " --out " + out + " --pref " + tmp.Path + "folder.pref", 1,
         "a folder given as the .pref file"},
        {"--pictures " + pics + " --out " + out + " --pref " + tmp.Path + "pipe.pref", 1,
         "not a regular file given as the .pref file"},
        {"--pictures " + pics + " --out " + out + " --pref " + tmp.Path + "gone.pref", 1, "no such .pref file"},
        {"--pictures " + pics + " --out " + out + " --music " + tmp.Path + "song.mp3", 1,
         "a folder given as the music file"},
        {"--album " + tmp.Path + "folder.pref --out " + out, 1, "a folder given as the album file"},
    };
    // The trace names the arguments of a failing case, and the EXPECT checks let the remaining
    // cases run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        std::string text;
        EXPECT_EQ(RunGalleryTool("build " + c.Args, text), c.Code) << text;
        EXPECT_NE(text.find(c.Words), std::string::npos) << text;
    }
}

// Each case takes a sound list of two pictures, damages it in memory and saves it as an album. The
// tool must refuse it on reading, with the reason in words and no movie made.
TEST(GalleryToolInput, DamagedAlbumsEndInTheirErrors) {
    TGalleryTemp tmp("damagedalbum");
    const std::string pics = tmp.Path + "pics/", out = tmp.Path + "out/";
    fs::create_directories(pics);
    WriteTestJpeg(pics + "a.jpg", 64, 48, 1);
    WriteTestJpeg(pics + "b.jpg", 48, 64, 2);
    setenv("HOME", tmp.Path.c_str(), 1);
    const struct {
        const char* Name;
        std::function<void(TPicLS&)> Damage;
        int Code;
        std::string Words;
    } cases[] = {
        // a picture whose folder index lies past the folder table: the album says so, not that
        // the picture is missing
        {"folder index past the table", [](TPicLS& doc) { doc.Table.Picts[1]->DirIndex = 7; }, 1,
         "Damaged list file (the folder number 7 of b.jpg is not among its 1 folders)"},
        {"group items near 2^31",
         [](TPicLS& doc) {
             // Each count fits in an int, but the two add up to 4294967294, which wraps to -2 in
             // 32 bits. A check that only compared such a sum with the number of pictures would
             // miss them.
             for (int i = 0; i < 2; ++i) {
                 TSortPict g;
                 g.Count = 2147483647;
                 g.Caption = "day";
                 doc.Groups.push_back(g);
             }
         },
         1, "Damaged list file (bad text)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TPicLS doc;
        // The list is made anew for each case, so one case's damage does not reach the next.
        doc.Table = std::move(*MakePictureList(pics, {"a.jpg", "b.jpg"}));
        c.Damage(doc);
        const std::string album = tmp.Path + "trip.jpe";
        // The cases share one album path, so a failed write must stop the test here; the tool
        // would otherwise read the album of the case before.
        ASSERT_TRUE(WriteListFile(doc, album, nullptr, nullptr));
        // An output folder left by an earlier case could hold a movie and spoil the check below
        // that none was made.
        fs::remove_all(out);
        std::string text;
        EXPECT_EQ(RunGalleryTool("build --album " + album + " --out " + out, text), c.Code) << text;
        EXPECT_NE(text.find(c.Words), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(out + "Flash.swf"));
    }
}
