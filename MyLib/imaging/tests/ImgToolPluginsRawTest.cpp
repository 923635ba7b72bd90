// The plugins and raw subcommands of the built imgtool.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "DngFixture.h"
#include "TestFiles.h"
#include "imaging/core/PlugInSetup.h"
#include "base/core/Resources.h"

namespace fs = std::filesystem;

namespace {

// Status stays -1 when the tool could not be started or did not exit normally, so it cannot be
// mistaken for an exit code.
struct TRun {
    int Status = -1;
    std::string Out;
};

// Runs the tool through the shell and collects its output, with stderr merged in so that error
// texts can be checked too. The shell splits args, so callers put paths in single quotes.
TRun Tool(const std::string& args) {
    const std::string tool = std::string(TOVAREL_BINARY_DIR) + "/bin/imgtool";
    TRun r;
    FILE* p = popen((tool + " " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.Out += buf;
    // Called only after the output has been read to its end; pclose waits for the tool and gives
    // its wait status, from which the exit code is taken.
    int st = pclose(p);
    r.Status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

bool HaveTool() { return fs::exists(std::string(TOVAREL_BINARY_DIR) + "/bin/imgtool"); }

}  // namespace

TEST(ImgToolPlugins, ListsLoadedPluginsAndSkipsBrokenOnes) {
    if (!HaveTool()) GTEST_SKIP() << "imgtool not built";
    TTempFolder dir("toolspi");
    TNeoSetupPlugIn setup;
    setup.SetAbsolutePlugInDir(dir.Path);
    fs::copy_file(BuildLib("spitest/brokenplug.spi"), dir.Path + "a_broken.spi");
    // The length is given because the text holds zero bytes; without it the string would stop
    // after three bytes instead of 24.
    WriteTestFile(dir.Path + "windows.SPI", std::string("MZ\x90\0\3\0\0\0 not an ELF file", 24));
    TRun r = Tool("plugins '" + dir.Path + "'");
    // Files that cannot be loaded are reported as skipped and do not change the exit code.
    EXPECT_EQ(r.Status, 0) << r.Out;
    EXPECT_NE(r.Out.find("IFJPEGX.SPI\t00IN\tTovarel JPEG plug-in\t*.jpg;*.jpe;*.jpeg;*.jfif *.jpg;*.jpeg"),
              std::string::npos)
        << r.Out;
    EXPECT_NE(r.Out.find("skipped\t" + dir.Path + "a_broken.spi"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("skipped\t" + dir.Path + "windows.SPI"), std::string::npos) << r.Out;
    // The exit codes differ: 1 for a folder that cannot be used, 2 for a missing argument.
    EXPECT_EQ(Tool("plugins /nonexistent/folder").Status, 1);
    EXPECT_EQ(Tool("plugins").Status, 2);
}

TEST(ImgToolRaw, DecodesAMadeDng) {
    if (!HaveTool()) GTEST_SKIP() << "imgtool not built";
    RegisterPlugInResources();
    TResourceData rsc;
    // Without the carried module in the resources there is nothing for the tool to write out, so
    // the test is skipped.
    if (!FindResource("RAWDLL_RSC", rsc)) GTEST_SKIP() << "built without LibRaw";
    TTempFolder dir("toolraw");
    TDngSpec spec;
    spec.Orientation = 3;
    spec.Preview = MakeTestJpeg(32, 24);
    spec.PreviewWidth = 32;
    spec.PreviewHeight = 24;
    WriteDng(dir.Path + "a.dng", spec);
    const std::string common = "'" + dir.Path + "a.dng' --module '" + dir.Path + "mod'";
    TRun missing = Tool("raw " + common + " --info");  // a folder that is not there is not made
    EXPECT_EQ(missing.Status, 1) << missing.Out;
    EXPECT_NE(missing.Out.find(dir.Path + "mod: no such folder"), std::string::npos) << missing.Out;
    EXPECT_FALSE(fs::exists(dir.Path + "mod"));
    // Neither the last folder nor its missing parents may be created.
    TRun nested = Tool("raw '" + dir.Path + "a.dng' --module '" + dir.Path + "a/b/c' --info");
    EXPECT_EQ(nested.Status, 1) << nested.Out;
    EXPECT_FALSE(fs::exists(dir.Path + "a"));
    // From here on the folder exists, and the same arguments that failed above are expected to
    // work.
    fs::create_directories(dir.Path + "mod");
    TRun info = Tool("raw " + common + " --info");
    EXPECT_EQ(info.Status, 0) << info.Out;
    EXPECT_NE(info.Out.find("64x48, Tovarel Test Cam"), std::string::npos) << info.Out;
    EXPECT_NE(info.Out.find("orientation 3"), std::string::npos) << info.Out;
    EXPECT_TRUE(fs::exists(dir.Path + "mod/rawtvrl.so"));  // the carried module written out
    TRun thumb = Tool("raw " + common + " --thumb");
    // The preview is 32x24 and 32 * 48 / 64 gives 24 rows, but 23 are expected: the crop ends one
    // row short of the picture's proportions.
    EXPECT_NE(thumb.Out.find("thumbnail 32x23"), std::string::npos) << thumb.Out;
    TRun full = Tool("raw " + common + " --full --out '" + dir.Path + "full.png'");
    EXPECT_EQ(full.Status, 0) << full.Out;
    EXPECT_NE(full.Out.find("picture 64x48"), std::string::npos) << full.Out;
    EXPECT_TRUE(fs::exists(dir.Path + "full.png"));
    WriteTestFile(dir.Path + "junk.dng", std::string("not a raw file"));
    // The module folder is in place by now, so this failure comes from the file's contents and not
    // from the folder.
    TRun junk = Tool("raw '" + dir.Path + "junk.dng' --module '" + dir.Path + "mod' --full");
    EXPECT_EQ(junk.Status, 1) << junk.Out;
    EXPECT_NE(junk.Out.find("cannot decode"), std::string::npos) << junk.Out;
    // Without --module and an action the command line itself is incomplete, hence 2 and not 1.
    EXPECT_EQ(Tool("raw '" + dir.Path + "a.dng'").Status, 2);
}
