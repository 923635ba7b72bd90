// The skin pictures and the frame-shadow table in the source tree are the generator's output.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/tests/TestFolder.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PictureSave.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as they are, so the comparison is of exact bytes. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(SkinGen, CommittedPicturesAreRemadeExactly) {
    const TTestFolder folder;
    const fs::path out = folder.Path();
    const std::string command = std::string(SKINGEN_PATH) + " " + out.string() + " " + (out / "table.inc").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path committed = fs::path(TOVAREL_SOURCE_DIR) / "resources/skins";
    int pictures = 0;
    // The walk covers what the generator wrote, so an empty output folder would pass every check
    // inside the loop; the count after it rules that out. table.inc lies in the same folder and is
    // skipped by its extension.
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".png" && ext != ".gif") continue;
        ++pictures;
        // Both files are decoded and compared pixel by pixel, so a different compression of the
        // same picture still passes.
        const TMemBlock made = LoadFileToBlock(entry.path().string());
        const TMemBlock kept = LoadFileToBlock((committed / entry.path().filename()).string());
        auto a = LoadStreamBitmapByExt(made.data(), made.size(), ext);
        auto b = LoadStreamBitmapByExt(kept.data(), kept.size(), ext);
        ASSERT_TRUE(a && b) << entry.path().filename();
        // The sizes must agree first, because the loops below use the bounds of one picture to
        // read both.
        ASSERT_EQ(a->Width(), b->Width());
        ASSERT_EQ(a->Height(), b->Height());
        for (int y = 0; y < a->Height(); ++y)
            for (int x = 0; x < a->Width(); ++x)
                ASSERT_EQ(a->PixelColor(x, y), b->PixelColor(x, y)) << entry.path().filename() << " " << x << "," << y;
    }
    EXPECT_EQ(pictures, 25);
    // Unlike the pictures, the table is compared as text, including its heading comment and
    // spacing.
    EXPECT_EQ(ReadFile(out / "table.inc"),
              ReadFile(fs::path(TOVAREL_SOURCE_DIR) / "MyLib/controls/core/FrameShadowTable.inc"));
}
