// The builder's resize pass on camera-size JPEGs, forced, three ways: the builder loading the
// pictures itself, a picture loader set (as the main window sets one), and on one worker (as the
// pass ran while a loader was set). Each line gives the seconds and the longest time the calling
// thread went without letting messages through.
//
//   resize_pass_bench [COUNT [WIDTH HEIGHT]]      (defaults 40, 4000 x 3000)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "gallery/FlashFrame.h"
#include "imaging/core/DibBitmap.h"
#include "imaging/core/PictureSave.h"
#include "picturelist/core/PictListTypes.h"
#include "pictureview/core/PictureFor.h"

namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::duration d) { return std::chrono::duration<double>(d).count(); }

// Gradients, a grid of discs and noise, so the encoder has detail to work on.
void WritePicture(const std::string& path, int w, int h, uint32_t seed) {
    // Three bytes a pixel. NoFill is enough because the loops below write every pixel.
    TDibBitmap b(w, h, 24, TDibBitmap::NoFill);
    // The noise depends on the seed alone, so a picture comes out the same in each run. Unsigned
    // overflow wraps by definition, and the + 1 makes seed 0 start from 1.
    uint32_t s = seed * 2654435761u + 1;
    for (int y = 0; y < h; ++y) {
        uint8_t* p = b.ScanLine(y);
        for (int x = 0; x < w; ++x, p += 3) {
            s = s * 1664525u + 1013904223u;
            // Takes bits 27 to 30, as the low bits of a generator like this repeat after few
            // steps, and moves 0..15 to -8..7.
            const int noise = static_cast<int>((s >> 27) & 15) - 8;
            // Offsets from the middle of a 250-pixel cell, -125 to 124: x = 300 leaves 50, so cx
            // is -75. A pixel is in the disc when its squared distance is under 8100, a radius of
            // 90.
            const int cx = (x % 250) - 125, cy = (y % 250) - 125;
            p[0] = static_cast<uint8_t>(std::clamp((cx * cx + cy * cy < 8100 ? 220 : 40) + noise, 0, 255));
            // Clamped before the cast: in row 0 a noise of -8 would otherwise wrap to 248.
            p[1] = static_cast<uint8_t>(std::clamp(y * 255 / h + noise, 0, 255));
            p[2] = static_cast<uint8_t>(std::clamp(x * 255 / w + noise, 0, 255));
        }
    }
    SaveBitmapJpeg(path, &b, 90);
}

// Fills the records in memory without touching the disk, so the names must match the IMG_ files
// that main copies. The caller owns the list.
std::unique_ptr<TPIOTBL> ListOf(const std::string& folder, int count) {
    auto list = std::make_unique<TPIOTBL>();
    list->Dirs.push_back(TDirMap{folder, 0});
    for (int i = 0; i < count; ++i) {
        auto rec = NewPictInfo();
        rec->FileName = "IMG_" + std::to_string(i) + ".jpg";
        rec->Id = i + 1;
        list->Picts.push_back(std::move(rec));
    }
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 40;
    // Width and height count only as a pair; a width alone leaves both defaults.
    const int w = argc > 3 ? std::atoi(argv[2]) : 4000, h = argc > 3 ? std::atoi(argv[3]) : 3000;
    const fs::path dir = fs::temp_directory_path() / ("resize_pass_bench." + std::to_string(getpid()));
    const std::string pics = (dir / "pics").string() + "/";
    fs::create_directories(pics);
    // At most four pictures are drawn and encoded, the rest are copies: IMG_0, IMG_4 and IMG_8 all
    // come from base0. With a count of 2, i % 4 stays below 2, so the missing bases are not asked
    // for.
    for (int i = 0; i < std::min(count, 4); ++i) WritePicture(pics + "base" + std::to_string(i) + ".jpg", w, h, i);
    for (int i = 0; i < count; ++i)
        fs::copy_file(pics + "base" + std::to_string(i % 4) + ".jpg", pics + "IMG_" + std::to_string(i) + ".jpg");
    auto list = ListOf(pics, count);

    struct Way {
        const char* Name;
        bool Loader;
        int Threads;
    } ways[] = {{"builder loads", false, 0}, {"loader set", true, 0}, {"one worker", true, 1}};
    std::printf("%d pictures of %dx%d, %u cores\n", count, w, h, std::max(1u, std::thread::hardware_concurrency()));
    for (const Way& way : ways) {
        // A new builder for each way, so no builder state carries over. The picture list and both
        // folders are shared; the builder gets a plain pointer, and main keeps the list alive.
        TFlashFrame f;
        f.FlashHeader.SetImageFolder((dir / "out").string() + "/");
        f.FlashHeader.SetCacheFolder((dir / "cache").string() + "/");
        f.SetPictureList(list.get());
        f.ResizeThreads = way.Threads;
        if (way.Loader)
            f.OnFlashLoadImage = [](TFlashFrame*, const std::string& file, TPictInfo& rec, int,
                                    std::unique_ptr<TDibBitmap>& bmp) {
                // LoadPictureFor needs somewhere to put a size; the numbers are not used here.
                int W = 0, H = 0;
                bmp = LoadPictureFor(file, &rec, rec.EditText2, W, H);
            };
        TClock::time_point last = TClock::now();
        TClock::duration longest{};
        // Each call closes the gap since the one before: calls at 10, 250 and 300 ms give gaps of
        // 10, 240 and 50, so longest becomes 240. Without a call it stays 0.
        f.OnProcessMessages = [&] {
            const auto now = TClock::now();
            longest = std::max(longest, now - last);
            last = now;
        };
        const auto start = TClock::now();
        // Restarts the first gap here, so the setup above does not count in it.
        last = start;
        const bool ok = f.ResizePictures(true, 0);
        const auto took = TClock::now() - start;
        std::printf("%-14s %6.2f s   longest without messages %5.0f ms%s\n", way.Name, Seconds(took),
                    Seconds(longest) * 1000, ok ? "" : "   FAILED");
    }
    fs::remove_all(dir);
    return 0;
}
