// Settings files that others share: numbers at the ends of the integer range build a movie within the
// ranges the settings allow; the tool names what went wrong beside its code.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "GalleryFixtures.h"
#include "gallery/FlashOptions.h"
#include "swf/SWFReader.h"

namespace fs = std::filesystem;

namespace {

// Returns the tool's exit code, or -1 when the pipe can't be opened or the tool ends by a signal.
// The arguments go to the shell unquoted, so a path with a space would split; stderr is merged
// into the output so that a failed assertion can print it.
int RunGalleryTool(const std::string& args, std::string& out) {
    const std::string cmd = std::string(TOVAREL_BIN_DIR) + "/gallerytool " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    out.clear();
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(HostilePref, LargestIntegersBuildAMovieWithinTheRanges) {
    TGalleryTemp tmp("hostilepref");
    const std::string pics = tmp.Path + "pics/", out = tmp.Path + "out/";
    fs::create_directories(pics);
    WriteTestJpeg(pics + "a.jpg", 400, 300, 1);
    WriteTestJpeg(pics + "b.jpg", 300, 400, 2);
    // The first two are the ends of a 32-bit int; the 23 digits of the third overflow 64 bits as
    // well, so the parser itself meets a number it can't hold.
    const std::string big = "2147483647", small = "-2147483648", huge = "99999999999999999999999";
    std::ofstream(tmp.Path + "p.pref") << "[Flash]\r\nROWNUM=" << big << "\r\nCOLNUM=" << huge << "\r\nPhotoWd=" << big
                                       << "\r\nPhotoHt=" << small << "\r\nThumbWd=" << small << "\r\nThumbHt=" << big
                                       << "\r\nFadeSpeed=" << big << "\r\nSlideIntervalTime=" << big
                                       << "\r\nSlideEffect=" << small << "\r\nThumbStyle=" << big
                                       << "\r\nSWFStyleById=" << big << "\r\nFlashTitle=" << std::string(100000, 'T')
                                       << "\r\n[ComPref]\r\nFrameRate=" << big << "\r\nImageSavedInSWF=0\r\n"
                                       << "[System]\r\nImageQuality=" << small << "\r\n";
    // Must come before the tool starts, since the child inherits the environment. It stays set for
    // later tests in this process.
    setenv("HOME", tmp.Path.c_str(), 1);
    std::string text;
    ASSERT_EQ(RunGalleryTool("build --pictures " + pics + " --out " + out + " --pref " + tmp.Path + "p.pref", text), 0)
        << text;
    TSWFReader movie;
    movie.LoadFromFile(out + "Flash.swf");
    // The frame rate is 8.8 fixed point, so a whole rate sits in the high byte.
    EXPECT_EQ(movie.FrameRate, FrameRateRange.Max << 8);
    // Movie rectangles are in twips, 20 to the pixel.
    const int width = (movie.FrameRect.XMax - movie.FrameRect.XMin) / 20;
    const int height = (movie.FrameRect.YMax - movie.FrameRect.YMin) / 20;
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    // Fifty columns of the widest thumbnails at most, beside a photo of the largest size.
    EXPECT_LT(width, ColRowRange.Max * ThumbSizeRange.Max * 2 + PhotoSizeRange.Max);
    int w = 0, h = 0;
    ASSERT_TRUE(PictureSize(out + "photo/1.jpg", w, h));
    // The two sides check opposite ends: PhotoWd was the largest int and PhotoHt the smallest, so
    // width is held to Max and height to Min.
    EXPECT_LE(w, PhotoSizeRange.Max);
    EXPECT_LE(h, PhotoSizeRange.Min);
    ASSERT_TRUE(PictureSize(out + "thumb/1.jpg", w, h));
    EXPECT_LE(w, ThumbSizeRange.Min);
}

TEST(HostilePref, TitlesAreCutAtWholeCharacters) {
    EXPECT_EQ(ClampTitle("Photo Gallery"), "Photo Gallery");
    const std::string wide = "\xE5\x86\x99";  // one character of three bytes
    std::string title;
    // Five characters over the limit. The expected size is three bytes for each character kept,
    // which shows that the limit counts characters and not bytes.
    for (size_t i = 0; i < MaxTitleLength + 5; ++i) title += wide;
    const std::string cut = ClampTitle(title);
    EXPECT_EQ(cut.size(), MaxTitleLength * wide.size());
    EXPECT_EQ(ClampTitle(std::string(MaxTitleLength, 'x')).size(), MaxTitleLength);
}
