// The resize pass loads every picture on its workers, upright and cut to the record's crop, while
// the calling thread only reports and lets messages through.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <thread>

#include "GalleryFixtures.h"
#include "gallery/FlashFrame.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/tests/OrientedPictures.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct TPass {
    TGalleryTemp Tmp;
    std::string Pics, Cache;
    std::unique_ptr<TPIOTBL> List;
    TFlashFrame F;
    TPass(const std::string& name, int count) : Tmp(name) {
        Pics = Tmp.Path + "pics/";
        Cache = Tmp.Path + "cache/";
        fs::create_directories(Pics);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            names.push_back("p" + std::to_string(i) + ".jpg");
            WriteTestJpeg(Pics + names.back(), 320, 240, i);
        }
        List = MakePictureList(Pics, names);
        F.FlashHeader.SetImageFolder(Tmp.Path + "out/");
        F.FlashHeader.SetCacheFolder(Cache);
        F.SetPictureList(List.get());
    }
    std::string Photo(int id) const { return Cache + "photo/" + std::to_string(id) + ".jpg"; }
};

// Waits up to a few seconds for the condition; true when it came.
template <typename Cond>
bool WaitUntil(Cond cond) {
    for (auto end = std::chrono::steady_clock::now() + 4s; std::chrono::steady_clock::now() < end;) {
        if (cond()) return true;
        std::this_thread::sleep_for(2ms);
    }
    return cond();
}

bool AllOf(const TDibBitmap& b, uint32_t want) {
    const int w = b.Width(), h = b.Height();
    for (auto [x, y] : {std::pair{1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}, {w / 2, h / 2}})
        if (!oriented::Near(b.PixelColor(x, y), want)) return false;
    return true;
}

}  // namespace

TEST(GalleryResize, PhotosAreTurnedAndCutByTheRecordsCrop) {
    // Stored on its side with EXIF orientation 6: upright 300 x 400, red top-left quarter
    // (x < 75, y < 100), green top-right (x >= 225, y < 100).
    struct Case {
        const char* Name;
        bool CropOn;
        TRect32 Crop;
        uint16_t RefW, RefH;
        uint32_t Want;  // 0: the whole upright picture
    } cases[] = {
        {"crop off", false, {0, 0, 70, 95}, 300, 400, 0},
        {"red quarter", true, {0, 0, 70, 95}, 300, 400, oriented::kRed},
        {"green at half size", true, {116, 0, 150, 47}, 150, 200, oriented::kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGalleryTemp tmp("crop");
        fs::create_directories(tmp.Path + "pics/");
        oriented::WriteOrientedJpeg(tmp.Path + "pics/a.jpg", 6, 400, 300);
        auto list = MakePictureList(tmp.Path + "pics/", {"a.jpg"});
        TPictInfo& rec = *list->Picts[0];
        rec.CropRect = c.Crop;
        rec.EditWidth = c.RefW;
        rec.EditHeight = c.RefH;
        if (c.CropOn) rec.EditFlags |= 8;
        TFlashFrame f;
        f.FlashHeader.SetImageFolder(tmp.Path + "out/");
        f.FlashHeader.SetCacheFolder(tmp.Path + "cache/");
        f.FlashHeader.PhotoWd = 640;
        f.FlashHeader.PhotoHt = 480;
        f.ResizeHeader.OverFitPhoto = false;
        f.SetPictureList(list.get());
        ASSERT_TRUE(f.ResizePictures(false, 0)) << f.ErrorText;
        auto b = LoadPictureFileBitmap(tmp.Path + "cache/photo/1.jpg");
        ASSERT_TRUE(b);
        if (c.Want == 0) {
            EXPECT_LT(b->Width(), b->Height());
            EXPECT_TRUE(oriented::Upright(*b));
        } else {
            EXPECT_TRUE(AllOf(*b, c.Want));
        }
    }
}

TEST(GalleryResize, OwnLoaderRunsOnTheWorkersSeveralAtOnce) {
    TPass p("loader", 8);
    p.F.ResizeThreads = 4;
    const auto caller = std::this_thread::get_id();
    std::atomic<int> inFlight{0}, most{0}, onCaller{0}, calls{0};
    p.F.OnFlashLoadImage = [&](TFlashFrame*, const std::string&, TPictInfo& rec, int id,
                               std::unique_ptr<TDibBitmap>& bmp) {
        ++calls;
        if (std::this_thread::get_id() == caller) ++onCaller;
        const int now = ++inFlight;
        for (int m = most; now > m && !most.compare_exchange_weak(m, now);) {}
        // Held until a second load runs beside it (or long enough to say it never does).
        WaitUntil([&] { return most >= 2; });
        --inFlight;
        // The handler's bitmap is the picture; nil lets the builder load the file.
        if (id == 1) {
            bmp = std::make_unique<TDibBitmap>(200, 150, 24);
            for (int y = 0; y < 150; ++y)
                for (int x = 0; x < 200; ++x) bmp->SetPixelColor(x, y, oriented::kGreen);
        }
        rec.Comment = "changed on the worker";
    };
    ASSERT_TRUE(p.F.ResizePictures(false, 0)) << p.F.ErrorText;
    EXPECT_EQ(calls, 8);
    EXPECT_EQ(onCaller, 0);
    EXPECT_GE(most, 2);
    EXPECT_GE(p.F.MostDecodesAtOnce, 2);
    auto b = LoadPictureFileBitmap(p.Photo(2));
    ASSERT_TRUE(b);
    EXPECT_TRUE(AllOf(*b, oriented::kGreen));
    // the worker's copy of the record, not the list's
    for (const auto& rec : p.List->Picts) EXPECT_TRUE(rec->Comment.empty());
}

TEST(GalleryResize, MessagesGoThroughWhileAPictureDecodes) {
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        TPass p("pump" + std::to_string(threads), 3);
        p.F.ResizeThreads = threads;
        std::atomic<int> pumps{0};
        std::atomic<bool> sawPumps{false};
        p.F.OnProcessMessages = [&] { ++pumps; };
        p.F.OnFlashLoadImage = [&](TFlashFrame*, const std::string&, TPictInfo&, int id, std::unique_ptr<TDibBitmap>&) {
            // The first picture decodes until the calling thread has let messages through a few times.
            if (id == 0) sawPumps = WaitUntil([&] { return pumps >= 10; });
        };
        ASSERT_TRUE(p.F.ResizePictures(false, 0)) << p.F.ErrorText;
        EXPECT_TRUE(sawPumps);
        EXPECT_EQ(p.F.DecodeCount, 3);
    }
}

TEST(GalleryResize, StopDuringADecodeEndsThePassAtOnce) {
    TPass p("stopnow", 8);
    p.F.ResizeThreads = 2;
    std::atomic<bool> asked{false};
    std::atomic<int> loads{0};
    int reports = 0;
    // The stop button pressed while the first picture still decodes.
    p.F.OnProcessMessages = [&] {
        if (loads > 0) {
            p.F.StopRequest = true;
            asked = true;
        }
    };
    p.F.OnFlashLoadImage = [&](TFlashFrame*, const std::string&, TPictInfo&, int id, std::unique_ptr<TDibBitmap>&) {
        ++loads;
        if (id == 0) {
            WaitUntil([&] { return asked.load(); });
            std::this_thread::sleep_for(300ms);
        }
    };
    p.F.OnResizeImage = [&](TFlashFrame*, int, int, const TDibBitmap*, const TDibBitmap*, bool&) { ++reports; };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(p.F.ResizePictures(false, 0));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);  // no hang; the counts below tell "at once"
    EXPECT_EQ(p.F.ErrorCode, feStopped);
    EXPECT_EQ(reports, 0);
    // no more than two pictures per worker were started
    EXPECT_LE(loads, 2 * 2);
    EXPECT_FALSE(fs::exists(p.Cache + "PhotoInfo.txt"));
}

TEST(GalleryResize, StopFromTheReportStartsNoFurtherPicture) {
    for (int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        TPass p("stopreport" + std::to_string(threads), 6);
        p.F.ResizeThreads = threads;
        std::atomic<int> loads{0};
        p.F.OnFlashLoadImage = [&](TFlashFrame*, const std::string&, TPictInfo&, int, std::unique_ptr<TDibBitmap>&) {
            ++loads;
        };
        p.F.OnResizeImage = [](TFlashFrame*, int ct, int, const TDibBitmap*, const TDibBitmap*, bool& stop) {
            if (ct == 1) stop = true;
        };
        EXPECT_FALSE(p.F.ResizePictures(false, 0));
        EXPECT_EQ(p.F.ErrorCode, feStopped);
        // only what the workers had taken before the report: two each at most
        EXPECT_LE(loads, 2 * threads);
    }
}

namespace {

// What a pass leaves in its cache: each file's name and bytes (the stamps aside, which name the cache;
// the information file's dates and times, which follow the clock, as one mark).
std::map<std::string, std::string> CacheFiles(const std::string& cache) {
    std::map<std::string, std::string> files;
    static const std::regex when(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2})");
    for (const auto& e : fs::recursive_directory_iterator(cache)) {
        if (!e.is_regular_file() || e.path().filename() == "ResizeStamps.txt") continue;
        std::string text = ReadFileText(e.path().string());
        if (e.path().filename() == "PhotoInfo.txt") text = std::regex_replace(text, when, "<when>");
        files[fs::relative(e.path(), cache).string()] = text;
    }
    return files;
}

}  // namespace

// A pass begun ahead (while a window opens) and taken over by ResizePictures gives the files, the
// events and the result of a pass alone, decoding each picture once; one begun with other
// arguments goes and the pass runs anew; a stop asked before the take-over stops it.
TEST(GalleryResize, APassBegunAheadGivesWhatAPassAloneGives) {
    TPass alone("alone", 6);
    alone.F.ResizeThreads = 3;
    std::vector<int> aloneEvents;
    alone.F.OnResizeImage = [&](TFlashFrame*, int ct, int, const TDibBitmap*, const TDibBitmap*, bool&) {
        aloneEvents.push_back(ct);
    };
    ASSERT_TRUE(alone.F.ResizePictures(true, 0)) << alone.F.ErrorText;
    const auto aloneFiles = CacheFiles(alone.Cache);
    ASSERT_EQ(aloneFiles.count("PhotoInfo.txt"), 1u);

    const struct {
        const char* Name;
        bool BegunForce, StopFirst, TakenOver;
    } cases[] = {
        {"the same arguments", true, false, true},
        {"other arguments", false, false, false},
        {"a stop before the take-over", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TPass p(std::string("ahead") + (c.BegunForce ? "f" : "") + (c.StopFirst ? "s" : ""), 6);
        p.F.ResizeThreads = 3;
        std::atomic<int> loads{0};
        p.F.OnFlashLoadImage = [&](TFlashFrame*, const std::string&, TPictInfo&, int, std::unique_ptr<TDibBitmap>&) {
            ++loads;
        };
        std::vector<int> events;
        p.F.OnResizeImage = [&](TFlashFrame*, int ct, int, const TDibBitmap*, const TDibBitmap*, bool&) {
            events.push_back(ct);
        };
        p.F.StartResizePictures(c.BegunForce, 0);
        // The workers are at the pictures before the pass is taken over.
        EXPECT_TRUE(WaitUntil([&] { return loads > 0; }));
        EXPECT_TRUE(events.empty());
        if (c.StopFirst) {
            p.F.StopRequest = true;
            EXPECT_FALSE(p.F.ResizePictures(true, 0));
            EXPECT_EQ(p.F.ErrorCode, feStopped);
            EXPECT_TRUE(events.empty());
            EXPECT_FALSE(fs::exists(p.Cache + "PhotoInfo.txt"));
            EXPECT_FALSE(p.F.Busy);
            continue;
        }
        ASSERT_TRUE(p.F.ResizePictures(true, 0)) << p.F.ErrorText;
        EXPECT_EQ(events, aloneEvents);
        EXPECT_EQ(p.F.DecodeCount, 6);
        EXPECT_EQ(CacheFiles(p.Cache), aloneFiles);
        if (c.TakenOver) EXPECT_EQ(loads, 6);
        else EXPECT_GT(loads, 6);
        EXPECT_FALSE(p.F.Busy);
    }
}

// A pass begun and then discarded stops at the pictures its workers were at and writes no
// information file; the next pass runs whole.
TEST(GalleryResize, APassBegunAndDiscardedLeavesTheNextPassWhole) {
    TPass p("discard", 6);
    p.F.ResizeThreads = 2;
    std::atomic<int> loads{0};
    std::atomic<bool> release{false};
    p.F.OnFlashLoadImage = [&](TFlashFrame*, const std::string&, TPictInfo&, int, std::unique_ptr<TDibBitmap>&) {
        ++loads;
        WaitUntil([&] { return release.load(); });
    };
    p.F.StartResizePictures(false, 0);
    EXPECT_TRUE(p.F.Busy);
    ASSERT_TRUE(WaitUntil([&] { return loads == 2; }));
    release = true;
    p.F.DiscardStartedResize();
    // Joined: no worker takes a further picture.
    const int begun = loads;
    EXPECT_LE(begun, 2 * 2);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(loads, begun);
    EXPECT_FALSE(p.F.Busy);
    EXPECT_FALSE(fs::exists(p.Cache + "PhotoInfo.txt"));

    loads = 0;
    ASSERT_TRUE(p.F.ResizePictures(false, 0)) << p.F.ErrorText;
    EXPECT_EQ(p.F.DecodeCount, 6);
    EXPECT_TRUE(fs::exists(p.Cache + "PhotoInfo.txt"));
}
