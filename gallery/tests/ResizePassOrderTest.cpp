// The order in which the resize pass's workers take the pictures, and a pass that takes them so.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <set>

#include "GalleryFixtures.h"
#include "gallery/FlashFrame.h"
#include "gallery/ResizePassOrder.h"

namespace fs = std::filesystem;

TEST(ResizeStartOrder, RunsFromTheEndEachBiggestFirst) {
    struct Case {
        std::vector<uint64_t> Costs;
        size_t Run;
        std::vector<size_t> Want;
    };
    const Case cases[] = {
        {{}, 4, {}},
        {{5}, 4, {0}},
        // a run of one, or none: the list order
        {{1, 9, 3}, 1, {0, 1, 2}},
        {{1, 9, 3}, 0, {0, 1, 2}},
        // one run holding the whole list
        {{1, 9, 3, 9}, 8, {1, 3, 2, 0}},
        // runs counted from the end: [0] [1 2 3] [4 5 6]
        {{7, 1, 2, 3, 6, 4, 5}, 3, {0, 3, 2, 1, 4, 6, 5}},
        // equal costs keep the list order
        {{2, 2, 2, 2, 2}, 2, {0, 1, 2, 3, 4}},
        // a big picture last in the list starts first of the last run
        {{3, 3, 3, 3, 3, 40}, 3, {0, 1, 2, 5, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Costs) + " run " + std::to_string(c.Run));
        EXPECT_EQ(ResizeStartOrder(c.Costs, c.Run), c.Want);
    }
}

TEST(ResizeStartOrder, EveryPictureOnceAndNeverFurtherThanARunFromItsPlace) {
    std::vector<uint64_t> costs;
    for (uint64_t i = 0; i < 103; ++i) costs.push_back((i * 37) % 11);
    for (size_t run : {2u, 7u, 16u}) {
        SCOPED_TRACE(run);
        const std::vector<size_t> order = ResizeStartOrder(costs, run);
        std::vector<size_t> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        std::vector<size_t> all(costs.size());
        std::iota(all.begin(), all.end(), size_t{0});
        EXPECT_EQ(sorted, all);
        for (size_t k = 0; k < order.size(); ++k) {
            EXPECT_LT(order[k] > k ? order[k] - k : k - order[k], run);
        }
    }
}

namespace {

// The pass over pictures of different sizes: each report's photo size and every file it wrote.
struct TOrderedPassResult {
    std::vector<std::string> Reports;
    std::map<std::string, std::string> Files;
};

// Sizes out of order, the biggest near the end of the list.
std::vector<std::string> WriteMixedPictures(const std::string& pics) {
    fs::create_directories(pics);
    std::vector<std::string> names;
    for (int i = 0; i < 9; ++i) {
        names.push_back("p" + std::to_string(i) + ".jpg");
        WriteTestJpeg(pics + names.back(), 120 + 60 * ((i * 5) % 9), 90 + 20 * (i % 3), i);
    }
    return names;
}

TOrderedPassResult RunOrderedPass(const TGalleryTemp& tmp, const std::vector<std::string>& names, int threads) {
    const std::string pics = tmp.Path + "pics/", cache = tmp.Path + "cache" + std::to_string(threads) + "/";
    auto list = MakePictureList(pics, names);
    TFlashFrame f;
    f.FlashHeader.SetImageFolder(tmp.Path + "out" + std::to_string(threads) + "/");
    f.FlashHeader.SetCacheFolder(cache);
    f.FlashHeader.PhotoWd = 200;
    f.FlashHeader.PhotoHt = 150;
    f.ResizeHeader.OverFitPhoto = false;
    f.ResizeThreads = threads;
    f.SetPictureList(list.get());
    TOrderedPassResult r;
    f.OnResizeImage = [&](TFlashFrame*, int ct, int total, const TDibBitmap* photo, const TDibBitmap* thumb, bool&) {
        r.Reports.push_back(std::to_string(ct) + "/" + std::to_string(total) + " " +
                            (photo ? std::to_string(photo->Width()) + "x" + std::to_string(photo->Height()) : "-") +
                            (thumb ? " thumb" : ""));
    };
    EXPECT_TRUE(f.ResizePictures(false, 0)) << f.ErrorText;
    for (const auto& e : fs::recursive_directory_iterator(cache)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        r.Files[fs::relative(e.path(), cache).string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return r;
}

}  // namespace

TEST(ResizeStartOrder, WorkersTakingBigPicturesFirstReportAndWriteAsOneWorkerDoes) {
    TGalleryTemp tmp("startorder");
    const std::vector<std::string> names = WriteMixedPictures(tmp.Path + "pics/");
    const TOrderedPassResult serial = RunOrderedPass(tmp, names, 1);
    ASSERT_EQ(serial.Reports.size(), 9u);
    // the photo of each picture in list order: 9 different sizes fitted into 200 x 150
    EXPECT_EQ(std::set<std::string>(serial.Reports.begin(), serial.Reports.end()).size(), 9u);
    EXPECT_TRUE(serial.Files.count("PhotoInfo.txt"));
    for (int threads : {2, 3}) {
        SCOPED_TRACE(threads);
        const TOrderedPassResult parallel = RunOrderedPass(tmp, names, threads);
        EXPECT_EQ(parallel.Reports, serial.Reports);
        ASSERT_EQ(parallel.Files.size(), serial.Files.size());
        for (const auto& [name, bytes] : serial.Files) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(parallel.Files.count(name));
            // the stamps name each run's own folder; everything else is the same bytes
            if (name != "ResizeStamps.txt") {
                EXPECT_TRUE(parallel.Files.at(name) == bytes);
            }
        }
    }
}
