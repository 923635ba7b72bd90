/*
 * Runs the built imgtool program through the shell and checks its exit status and its printed
 * text, so argument parsing is tested along with the picture code. RunTool collects stdout and
 * stderr in one string, which serves for results and error messages alike. Outputs go to one
 * scratch folder under the build directory; it is not emptied between runs, so files left by an
 * earlier run may be there and are overwritten.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "imaging/core/PictureLoader.h"

namespace {

const char* const kFixtures[] = {"p.bmp",   "p.jpg", "p.png",  "p.gif", "p.tif",   "lzw.tif", "p.tga",
                                 "rle.tga", "p.pcx", "p8.pcx", "p.sgi", "rle.sgi", "p.psd",   "rle.psd",
                                 "p.ppm",   "p.pgm", "p.pbm",  "p.pic", "p.eps",   "p.ico",   "anim.gif"};

std::string Fixture(const char* name) {
    return std::string(TOVAREL_SOURCE_DIR) + "/MyLib/imaging/tests/fixtures/" + name;
}

struct TRun {
    int Status;
    std::string Out;
};

// The arguments are pasted into a shell command as they are, so callers put quotes round paths. A
// tool that hangs is stopped after 60 seconds and gives status 124, which no test expects.
TRun RunTool(const std::string& args) {
    std::string cmd = "timeout 60 " + std::string(IMGTOOL_PATH) + " " + args + " 2>&1";
    TRun r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.Out += buf;
    int st = pclose(p);
    // Only a normal exit has an exit code; otherwise -1 stands, the same value as when the command
    // could not be started.
    r.Status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string Scratch() {
    std::string dir = std::string(TOVAREL_BINARY_DIR) + "/imgtool-scratch";
    std::string cmd = "mkdir -p '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return dir;
}

}  // namespace

TEST(ImgToolTest, InfoOnEveryFixture) {
    for (const char* f : kFixtures) {
        TRun r = RunTool("info '" + Fixture(f) + "'");
        EXPECT_EQ(r.Status, 0) << f << ": " << r.Out;
        // Only p.ico has "ico" in its name. Its expected 48x32 is the size of its images laid side
        // by side, not of a single one.
        EXPECT_NE(r.Out.find(std::string(f).find("ico") != std::string::npos ? "48x32" : "x"), std::string::npos)
            << r.Out;
    }
    TRun r = RunTool("info '" + Fixture("p.jpg") + "'");
    EXPECT_NE(r.Out.find("8x6, 24 bits"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("orientation 1"), std::string::npos) << r.Out;
}

TEST(ImgToolTest, ResizeAndConvertEveryFixture) {
    std::string dir = Scratch();
    for (const char* f : kFixtures) {
        std::string out = dir + "/" + f + ".jpeg";
        TRun r = RunTool("resize '" + Fixture(f) + "' '" + out + "' --size 4x4 --crop --quality 80 --orient");
        EXPECT_EQ(r.Status, 0) << f << ": " << r.Out;
        // The JPEG goes under the ".jpg" name, which the tool reports.
        std::string written = dir + "/" + f + ".jpg";
        EXPECT_NE(r.Out.find(written + ": 4x4"), std::string::npos) << r.Out;
        int W = 0, H = 0;
        // W starts at 0, so the check for 4 also shows that the loader filled it in.
        EXPECT_TRUE(LoadPictureFitted(written, W, H)) << f;
        EXPECT_EQ(W, 4);
        r = RunTool("resize '" + Fixture(f) + "' '" + dir + "/fit.png' --size 4x4 --fit");
        EXPECT_EQ(r.Status, 0) << f << ": " << r.Out;
        r = RunTool("convert '" + Fixture(f) + "' '" + dir + "/" + f + ".png'");
        EXPECT_EQ(r.Status, 0) << f << ": " << r.Out;
    }
}

TEST(ImgToolTest, BadInputGivesAClearMessageAndStatusOne) {
    std::string dir = Scratch();
    std::string junk = dir + "/junk.jpg";
    FILE* f = std::fopen(junk.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("not a picture", f);
    std::fclose(f);
    // The last case has a readable picture and a size that parses but is out of range, so it must
    // end with status 1 like a bad file, not with the usage status 2.
    for (const std::string& args :
         std::vector<std::string>{"info '" + junk + "'", "info /nonexistent/a.png",
                                  "resize '" + junk + "' '" + dir + "/o.jpg' --size 4x4 --fit",
                                  "convert /nonexistent/a.png '" + dir + "/o.png'",
                                  "resize '" + Fixture("p.png") + "' '" + dir + "/o.jpg' --size 0x4 --fit"}) {
        TRun r = RunTool(args);
        EXPECT_EQ(r.Status, 1) << args << ": " << r.Out;
        EXPECT_NE(r.Out.find("imgtool: "), std::string::npos) << r.Out;
    }
    // A folder or a pipe given as a picture is named, never read.
    const std::string folder = dir + "/folder.jpg", pipe = dir + "/pipe.png";
    // mkfifo fails on a name that exists, so a pipe left by an earlier run is removed first.
    std::system(("mkdir -p '" + folder + "' && rm -f '" + pipe + "' && mkfifo '" + pipe + "'").c_str());
    for (const auto& [path, words] : {std::pair{folder, "is a folder"}, std::pair{pipe, "is not a regular file"}}) {
        TRun r = RunTool("info '" + path + "'");
        EXPECT_EQ(r.Status, 1) << r.Out;
        EXPECT_NE(r.Out.find("cannot read picture " + path + ": \"" + path + "\" " + words), std::string::npos)
            << r.Out;
    }
    // These two commands describe the folder and the pipe in the tool's own words, while info
    // above passes on the text of the loader's exception, hence the different wording.
    for (const std::string& args : {"resize '" + folder + "' '" + dir + "/o.jpg' --size 4x4 --fit",
                                    "convert '" + pipe + "' '" + dir + "/o.png'"}) {
        TRun r = RunTool(args);
        EXPECT_EQ(r.Status, 1) << r.Out;
        EXPECT_TRUE(r.Out.find(": a folder, not a picture file") != std::string::npos ||
                    r.Out.find(": not a regular file") != std::string::npos)
            << r.Out;
    }
    // Both calls are refused on their arguments alone, so it does not matter that no file "a"
    // exists.
    EXPECT_EQ(RunTool("resize a b").Status, 2);
    EXPECT_EQ(RunTool("frobnicate a b").Status, 2);
}
