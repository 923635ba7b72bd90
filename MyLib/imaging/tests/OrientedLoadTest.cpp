// From the EXIF orientation in a file through the record to upright pixels, fitted into a box.
#include <gtest/gtest.h>

#include "imaging/core/PictureLoader.h"
#include "imaging/core/PictureSave.h"
#include "imaging/core/Resample.h"
#include "pictinfo/core/ExifReader.h"
#include "OrientedPictures.h"

using namespace oriented;

namespace {
std::string WriteOriented(const TTempDir& d, int value, int w, int h) {
    std::string path = d / ("v" + std::to_string(value) + ".jpg");
    WriteOrientedJpeg(path, value, w, h);
    return path;
}
}  // namespace

TEST(OrientedLoad, EveryExifValueComesOutUprightInTheBox) {
    TTempDir d;
    for (int v = 1; v <= 8; ++v) {
        SCOPED_TRACE("EXIF orientation " + std::to_string(v));
        const bool side = v >= 5;
        // Larger than the box: the fitted load itself.
        {
            std::string path = WriteOriented(d, v, 800, 600);
            UPictInfo rec = NewPictInfo();
            rec->Exif.Kind = GetPictKindByName(path);
            ReadPictExif(path, *rec, false);
            ASSERT_EQ(rec->Exif.Orientation, v);
            int W = 640, H = 480;
            auto b = LoadPictureFittedOriented(path, rec.get(), W, H);
            ASSERT_TRUE(b);
            EXPECT_EQ(b->Width(), side ? 360 : 640);
            EXPECT_EQ(b->Height(), 480);
            EXPECT_EQ(W, side ? 600 : 800);
            EXPECT_EQ(H, side ? 800 : 600);
            EXPECT_TRUE(Upright(*b));
        }
        // Smaller than the box: loaded upright by its record, then grown into the box.
        {
            std::string path = WriteOriented(d, v, 400, 300);
            UPictInfo rec = NewPictInfo();
            auto full = LoadPictureByInfo(path, rec.get());
            ASSERT_TRUE(full);
            EXPECT_EQ(rec->Exif.Orientation, v);
            auto b = FitBitmapToBox(full.get(), 640, 480, false);
            ASSERT_TRUE(b);
            EXPECT_EQ(b->Width(), side ? 360 : 640);
            EXPECT_EQ(b->Height(), 480);
            EXPECT_TRUE(Upright(*b));
        }
    }
}

// The user's turn composes with the file's orientation, and the box follows the result.
TEST(OrientedLoad, UserRotationComposesWithTheFile) {
    TTempDir d;
    std::string path = WriteOriented(d, 6, 800, 600);
    UPictInfo rec = NewPictInfo();
    rec->Exif.Kind = GetPictKindByName(path);
    ReadPictExif(path, *rec, false);
    rec->Rotation = 6;  // turned back left: shown as stored
    int W = 640, H = 480;
    auto b = LoadPictureFittedOriented(path, rec.get(), W, H);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Width(), 640);
    EXPECT_EQ(b->Height(), 480);
    // the stored picture's top-left is the upright bottom-left: grey; its bottom-left is the red corner
    EXPECT_TRUE(Near(b->PixelColor(600, 420), kGrey));
    EXPECT_TRUE(Near(b->PixelColor(40, 420), kRed));
}
