/*
 * Checks that the class pack unpacks its 71 declaration files into a folder, leaves existing ones
 * alone unless forced, and serves TFlashFrame the same way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GalleryFixtures.h"
#include "base/core/Resources.h"
#include "gallery/ClassPack.h"
#include "gallery/FlashFrame.h"

namespace fs = std::filesystem;

TEST(ClassPack, UnpacksEveryDeclarationOnceUnlessForced) {
    TGalleryTemp tmp("classpack");
    TNeoASPack pack;
    EXPECT_EQ(pack.Extract(tmp.Path, false), 71);
    EXPECT_EQ(pack.ClassPath, tmp.Path + "ClassFP8/");
    int files = 0;
    for (auto& e : fs::recursive_directory_iterator(pack.ClassPath))
        if (e.is_regular_file()) ++files;
    EXPECT_EQ(files, 71);
    for (const char* f : {"Stage.as", "MovieClip.as", "flash/geom/Point.as", "flash/filters/DropShadowFilter.as"})
        EXPECT_TRUE(fs::exists(pack.ClassPath + f)) << f;
    // The carried text comes out as it went in, with CR LF line ends.
    std::string source = ReadFileText(std::string(TOVAREL_SOURCE_DIR) + "/resources/ClassFP8/Stage.as");
    std::string crlf;
    for (char c : source) {
        // Adds a CR only where the LF has none, so the expected text is the same whether the
        // source file has LF or CR LF ends.
        if (c == '\n' && (crlf.empty() || crlf.back() != '\r')) crlf += '\r';
        crlf += c;
    }
    EXPECT_EQ(ReadFileText(pack.ClassPath + "Stage.as"), crlf);

    std::ofstream(pack.ClassPath + "Stage.as") << "changed";
    // Nothing is written, as each file is already there; the changed Stage.as proves that existing
    // text is kept. The forced call below restores it.
    EXPECT_EQ(pack.Extract(tmp.Path, false), 0);
    EXPECT_EQ(ReadFileText(pack.ClassPath + "Stage.as"), "changed");
    EXPECT_EQ(pack.Extract(tmp.Path, true), 71);
    EXPECT_EQ(ReadFileText(pack.ClassPath + "Stage.as"), crlf);

    TFlashFrame f;
    f.ASPack = &pack;
    // With the folder gone, the frame has to unpack the files itself and not merely take over the
    // path.
    fs::remove_all(pack.ClassPath);
    f.ExtractClassPath(tmp.Path, false);
    EXPECT_EQ(f.ClassPath, tmp.Path + "ClassFP8/");
    EXPECT_TRUE(fs::exists(f.ClassPath + "Stage.as"));
}
