// Filling a thumbnail list from a folder of camera-size JPEGs: the time to the first screenful
// and to the last thumbnail, cold, on a second opening from the saved list-set file and from the
// disk cache, against vipsthumbnail making the same thumbnails on all cores.
//
//   thumb_list_bench [COUNT [WIDTH HEIGHT]]      (defaults 1000, 4000 x 3000)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CameraFolder.h"
#include "picturelist/core/MyPictList.h"
#include "picturelist/core/ThumbGrid.h"
#include "picturelist/core/ThumbProduction.h"

namespace fs = std::filesystem;

namespace {
using TClock = std::chrono::steady_clock;
double Since(TClock::time_point a) { return std::chrono::duration<double>(TClock::now() - a).count(); }

// Processor seconds (user + system) of this process or of its finished children.
double CpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// vipsthumbnail on all cores, 50 files a call; the seconds.
double Vips(const std::string& pics, const std::string& out, int count) {
    fs::create_directories(out);
    const std::string cmd = "cd '" + pics + "' && ls | xargs -P " +
        std::to_string(std::thread::hardware_concurrency()) + " -n 50 vipsthumbnail -s 160x120 -o '" + out + "/%s.jpg'";
    const double c0 = CpuSeconds(RUSAGE_CHILDREN);
    auto v0 = TClock::now();
    const int rc = std::system(cmd.c_str());
    const double s = Since(v0);
    const double cpu = CpuSeconds(RUSAGE_CHILDREN) - c0;
    std::printf("%-31s %68s %7.3fs  cpu %6.1fs (%.0f ms a picture)%s\n", "vipsthumbnail", "", s, cpu,
                1000 * cpu / std::max(count, 1), rc ? "  (failed)" : "");
    return s;
}

struct TRun {
    double Listed = 0, FirstScreen = 0, Last = 0, Cpu = 0, Done = 0;  // Done: the cache written too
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
    const double c0 = CpuSeconds(RUSAGE_SELF);
    auto t0 = TClock::now();
    list.MakeListFromFolders({pics}, name);
    r.Listed = Since(t0);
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
        r.Last = Since(t0);
    });
    r.Done = Since(t0);
    r.Cpu = CpuSeconds(RUSAGE_SELF) - c0;
    return r;
}

// The saved list opened again: its thumbnails come with the file (or from the disk cache).
TRun Again(TMyPictList& list, const std::string& name, bool fromDiskCache, int screen) {
    TRun r;
    auto t0 = TClock::now();
    list.OpenListByName(name);
    r.Listed = Since(t0);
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
    std::printf("%-31s records %6.3fs  first screenful %6.3fs  last thumbnail %7.3fs", what, r.Listed, r.FirstScreen,
                r.Last);
    if (r.Cpu > 0) std::printf("  cpu %6.1fs (%.0f ms a picture)", r.Cpu, r.Made ? 1000 * r.Cpu / r.Made : 0.0);
    if (r.Done > r.Last + 0.05) std::printf("  cache written %7.3fs", r.Done);
    std::printf("  made %4d  vips/last %.2f\n", r.Made, vips / r.Last);
}
}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int w = argc > 3 ? std::atoi(argv[2]) : 4000, h = argc > 3 ? std::atoi(argv[3]) : 3000;
    char tmpl[] = "/tmp/thumb-list-bench.XXXXXX";
    const std::string work = mkdtemp(tmpl);
    const std::string pics = benchcam::MakeFolder(work, "pics", count, w, h, false);
    const int screen = CellsPerScreen();
    std::printf("pictures: %d of %dx%d (%.1f MB each), thumbnails 160x120, %d per screen, %u cores, load %.2f\n", count,
                w, h, static_cast<double>(fs::file_size(work + "/pics0.jpg")) / 1e6, screen,
                std::thread::hardware_concurrency(), [] {
                    double l = 0;
                    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
                        if (std::fscanf(f, "%lf", &l) != 1) l = 0;
                        std::fclose(f);
                    }
                    return l;
                }());

    // vipsthumbnail before and after the cold fill: the machine is shared, its load moves
    double vips = Vips(pics, work + "/vips", count);
    TMyPictList master, list;
    master.SetAlbumFolders("tovarel", work + "/data/", "", "Bench");
    master.OpenMasterList();
    list.MasterList = &master;
    list.SetAlbumFolders("tovarel", work + "/data/", "", "Bench");

    TRun cold = Cold(list, pics, "bench", false, screen);
    vips = (vips + Vips(pics, work + "/vips2", count)) / 2;
    Print("cold", cold, vips);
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

    // pictures as cameras write them, with an EXIF thumbnail: taken without decoding the picture
    const std::string cams = benchcam::MakeFolder(work, "cams", count, w, h, true);
    const double vipsCams = Vips(cams, work + "/vips3", count);
    TMyPictList camList;
    camList.MasterList = &master;
    camList.SetAlbumFolders("tovarel", work + "/data/", "", "Bench");
    Print("cold, with EXIF thumbnails", Cold(camList, cams, "cams", false, screen), vipsCams);

    std::error_code ec;
    fs::remove_all(work, ec);
    return 0;
}
