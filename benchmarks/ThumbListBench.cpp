// Filling a thumbnail list from a folder of camera-size JPEGs: the time to the first screenful
// and to the last thumbnail, cold, on a second opening from the saved list-set file and from the
// disk cache, against vipsthumbnail making the same thumbnails on all cores.
//
//   thumb_list_bench [COUNT [WIDTH HEIGHT]]      (defaults 1000, 4000 x 3000)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "imaging/core/JpegImage.h"
#include "picturelist/core/MyPictList.h"
#include "picturelist/core/ThumbGrid.h"
#include "picturelist/core/ThumbProduction.h"

namespace fs = std::filesystem;

namespace {
using TClock = std::chrono::steady_clock;
double Since(TClock::time_point a) { return std::chrono::duration<double>(TClock::now() - a).count(); }

// Detail a camera would see: ripples over gradients, with grain.
std::vector<uint8_t> PhotoJpeg(int w, int h, uint32_t seed) {
    TDibBitmap b(w, h, 24, TDibBitmap::NoFill);
    uint32_t s = seed * 747796405u + 2891336453u;
    for (int y = 0; y < h; ++y) {
        uint8_t* p = b.ScanLine(y);
        for (int x = 0; x < w; ++x, p += 3) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            const int grain = static_cast<int>(s & 15) - 8;
            const int ripple = ((x * (3 + seed) + y * 5) / 7 + (x * y) / (900 + 100 * seed)) & 63;
            p[0] = static_cast<uint8_t>(std::clamp(x * 200 / w + ripple + grain, 0, 255));
            p[1] = static_cast<uint8_t>(std::clamp(y * 180 / h + 40 + grain, 0, 255));
            p[2] = static_cast<uint8_t>(std::clamp(255 - ripple * 3 + grain, 0, 255));
        }
    }
    std::vector<uint8_t> out;
    EncodeJpeg(b, 90, out);
    return out;
}

struct TRun {
    double FirstScreen = 0, Last = 0;
    int Made = 0;
};

// The folder list of the main window: 160 x 120 thumbnails in a 1200 x 800 list, 20 ring slots.
int CellsPerScreen() {
    TThumbGrid g;
    g.ThumbWd = 160;
    g.ThumbHt = 120;
    g.SetGridRect(TRect{0, 0, 1200, 800});
    g.SetCellSize(160, 120, 4, 10, 3, 21);
    return g.Columns * g.Rows;
}

void Prepare(TThumbProducer& maker) {
    maker.ThumbWd = 160;
    maker.ThumbHt = 120;
    maker.Ring.Reset(20);
}

// From nothing: the list is made from the folder and every record gets its thumbnail.
TRun Cold(TMyPictList& list, const std::string& pics, const std::string& name, bool diskCache, int screen) {
    TRun r;
    auto t0 = TClock::now();
    list.MakeListFromFolders({pics}, name);
    if (diskCache) {
        list.Doc.Header.CacheThumbs = 1;
        list.Doc.Header.FixedDrive = false;  // every thumbnail goes to the cache
        list.ForceListCacheFolder();
    }
    TThumbProducer maker(list);
    Prepare(maker);
    bool first = true;
    r.Made = maker.FillMissingThumbs(screen, [&](int) {
        if (first) r.FirstScreen = Since(t0);
        first = false;
    });
    r.Last = Since(t0);
    return r;
}

// The saved list opened again: its thumbnails come with the file (or from the disk cache).
TRun Again(TMyPictList& list, const std::string& name, bool fromDiskCache, int screen) {
    TRun r;
    auto t0 = TClock::now();
    list.OpenListByName(name);
    if (fromDiskCache)
        for (UPictInfo& p : list.Doc.Table.Picts) p->Thumb.clear(), p->ThumbSize = 0;
    TThumbProducer maker(list);
    Prepare(maker);
    bool first = true;
    auto screenful = [&] {
        for (int i = 0; i < screen && i < static_cast<int>(list.Doc.Table.Picts.size()); ++i)
            maker.EnsureThumbBitmap(*list.Doc.Table.Picts[i], i);
        r.FirstScreen = Since(t0);
    };
    if (fromDiskCache) {
        r.Made = maker.FillMissingThumbs(screen, [&](int) {
            if (first) r.FirstScreen = Since(t0);
            first = false;
        });
    } else {
        screenful();
        r.Made = maker.FillMissingThumbs(screen);
    }
    r.Last = Since(t0);
    int missing = 0;
    for (const UPictInfo& p : list.Doc.Table.Picts) missing += !p->HasThumb();
    if (missing) std::printf("  (%d records without a thumbnail)\n", missing);
    return r;
}

void Print(const char* what, const TRun& r, double vips) {
    std::printf("%-34s first screenful %6.3fs  last thumbnail %7.3fs  made %4d  vips/last %.2f\n", what,
                r.FirstScreen, r.Last, r.Made, vips / r.Last);
}
}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int w = argc > 3 ? std::atoi(argv[2]) : 4000, h = argc > 3 ? std::atoi(argv[3]) : 3000;
    char tmpl[] = "/tmp/thumb-list-bench.XXXXXX";
    const std::string work = mkdtemp(tmpl);
    const std::string pics = work + "/pics";
    fs::create_directories(pics);
    // four pictures, linked to the count (the same bytes to decode, one file per record)
    for (int k = 0; k < 4; ++k) {
        std::vector<uint8_t> j = PhotoJpeg(w, h, static_cast<uint32_t>(k));
        FILE* f = std::fopen((work + "/base" + std::to_string(k) + ".jpg").c_str(), "wb");
        std::fwrite(j.data(), 1, j.size(), f);
        std::fclose(f);
    }
    for (int i = 1; i <= count; ++i) {
        char n[32];
        std::snprintf(n, sizeof n, "/IMG_%04d.jpg", i);
        fs::create_hard_link(work + "/base" + std::to_string(i % 4) + ".jpg", pics + n);
    }
    const int screen = CellsPerScreen();
    std::printf("pictures: %d of %dx%d (%.1f MB each), thumbnails 160x120, %d per screen, %u cores, load %.2f\n",
                count, w, h, static_cast<double>(fs::file_size(work + "/base0.jpg")) / 1e6, screen,
                std::thread::hardware_concurrency(), [] {
                    double l = 0;
                    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
                        if (std::fscanf(f, "%lf", &l) != 1) l = 0;
                        std::fclose(f);
                    }
                    return l;
                }());

    // vipsthumbnail on all cores, 50 files a call
    fs::create_directories(work + "/vips");
    const std::string cmd = "cd '" + pics + "' && ls | xargs -P " + std::to_string(std::thread::hardware_concurrency()) +
                            " -n 50 vipsthumbnail -s 160x120 -o '" + work + "/vips/%s.jpg'";
    auto v0 = TClock::now();
    const int rc = std::system(cmd.c_str());
    const double vips = Since(v0);
    std::printf("%-34s %52s %7.3fs%s\n", "vipsthumbnail", "", vips, rc ? "  (failed)" : "");

    TMyPictList master, list;
    master.SetAlbumFolders("tovarel", work + "/data/", "", "Bench");
    master.OpenMasterList();
    list.MasterList = &master;
    list.SetAlbumFolders("tovarel", work + "/data/", "", "Bench");

    Print("cold", Cold(list, pics, "bench", false, screen), vips);
    list.SaveList();
    TMyPictList again;
    again.MasterList = &master;
    again.SetAlbumFolders("tovarel", work + "/data/", "", "Bench");
    Print("second opening (list-set file)", Again(again, "bench", false, screen), vips);

    TMyPictList cached;
    cached.MasterList = &master;
    cached.SetAlbumFolders("tovarel", work + "/data/", "", "Bench");
    Print("cold, writing the disk cache", Cold(cached, pics, "benchc", true, screen), vips);
    cached.SaveList();
    TMyPictList fromCache;
    fromCache.MasterList = &master;
    fromCache.SetAlbumFolders("tovarel", work + "/data/", "", "Bench");
    Print("second opening (disk cache)", Again(fromCache, "benchc", true, screen), vips);

    std::error_code ec;
    fs::remove_all(work, ec);
    return 0;
}
