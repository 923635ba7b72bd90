// The main window's pictures in the source tree are the generator's output, and each has the shape
// its user cuts or places it by.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "base/tests/TestFolder.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PictureSave.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<TDibBitmap> LoadPng(const fs::path& p) {
    const TMemBlock block = LoadFileToBlock(p.string());
    return LoadStreamBitmapByExt(block.data(), block.size(), ".png");
}

}  // namespace

TEST(IconGen, CommittedPicturesAreRemadeExactlyInTheirSizes) {
    const TTestFolder folder;
    const fs::path out = folder.Path();
    ASSERT_EQ(std::system((std::string(ICONGEN_PATH) + " " + out.string()).c_str()), 0);
    const fs::path committed = fs::path(TOVAREL_SOURCE_DIR) / "resources/icons";
    // name -> width, height: the about box's 48 x 48 mark; three bands of 43 rows past a binding
    // of 12 columns; the sliders' end icons; the question window's picture.
    const std::map<std::string, std::pair<int, int>> sizes = {{"TovIcon", {48, 48}},
                                                              {"AlbumFlash", {128, 140}},
                                                              {"IconSmaller", {12, 12}},
                                                              {"IconLarger", {16, 16}},
                                                              {"IconQuestion", {32, 32}}};
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().stem().string();
        ASSERT_TRUE(sizes.count(name)) << name;
        ++pictures;
        auto made = LoadPng(entry.path());
        auto kept = LoadPng(committed / entry.path().filename());
        ASSERT_TRUE(made && kept) << name;
        EXPECT_EQ(made->Width(), sizes.at(name).first) << name;
        EXPECT_EQ(made->Height(), sizes.at(name).second) << name;
        ASSERT_EQ(made->Width(), kept->Width()) << name;
        ASSERT_EQ(made->Height(), kept->Height()) << name;
        for (int y = 0; y < made->Height(); ++y)
            for (int x = 0; x < made->Width(); ++x)
                ASSERT_EQ(made->PixelColor(x, y), kept->PixelColor(x, y)) << name << " " << x << "," << y;
    }
    EXPECT_EQ(pictures, 5);
}
