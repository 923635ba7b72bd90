// The resize pass turns every picture upright by its record, whether or not the record was read before.
#include <gtest/gtest.h>

#include <filesystem>

#include "GalleryFixtures.h"
#include "gallery/FlashFrame.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/tests/OrientedPictures.h"

namespace fs = std::filesystem;
using namespace oriented;

TEST(GalleryResize, EveryPictureComesOutUpright) {
    TGalleryTemp tmp("orient");
    const std::string pics = tmp.Path + "pics/";
    fs::create_directories(pics);
    // camera JPEGs with EXIF orientation 1, 3, 6 and 8, and a PNG the user turned right
    const int values[] = {1, 3, 6, 8};
    std::vector<std::string> names;
    for (int v : values) {
        names.push_back("v" + std::to_string(v) + ".jpg");
        WriteOrientedJpeg(pics + names.back(), v, 400, 300);
    }
    names.push_back("turned.png");
    SaveBitmapPng(StoredPicture(6, 400, 300).get(), pics + names.back(), 0, false);
    auto list = MakePictureList(pics, names);
    list->Picts.back()->Rotation = 8;

    TFlashFrame f;
    f.FlashHeader.SetImageFolder(tmp.Path + "out/");
    f.FlashHeader.SetCacheFolder(tmp.Path + "cache/");
    f.FlashHeader.PhotoWd = 640;
    f.FlashHeader.PhotoHt = 480;
    f.ResizeHeader.OverFitThumb = false;  // fitted, so the corners stay in the thumbnail
    f.SetPictureList(list.get());
    ASSERT_TRUE(f.ResizePictures(false, 0)) << f.ErrorText;
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const bool side = i >= 2;
        for (const char* kind : {"photo/", "thumb/"}) {
            auto b = LoadPictureFileBitmap(tmp.Path + "cache/" + kind + std::to_string(i + 1) + ".jpg");
            ASSERT_TRUE(b) << kind;
            EXPECT_EQ(b->Width() < b->Height(), side) << kind;
            EXPECT_TRUE(Upright(*b)) << kind;
        }
    }
    // the second pass finds every picture made with the same orientation
    ASSERT_TRUE(f.ResizePictures(false, 0));
    EXPECT_EQ(f.DecodeCount, 0);
}
