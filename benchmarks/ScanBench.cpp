// The scan thread of a picture list over a tree of small JPEG files (a tenth of them with EXIF
// data): the time to the first screenful, to the scan's end message and to the thread's exit
// (after the list was sorted and saved), with the EXIF pre-read of every record
// and with directory data only, beside `find -printf` walking and stating the same tree.
//
//   scan_bench [FILES [PER_FOLDER]]      (defaults 10000, 500)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "imaging/core/PictureSave.h"
#include "picturelist/tests/ListFixture.h"
#include "picturelist/tests/RecordingSink.h"

namespace {
using TClock = std::chrono::steady_clock;
double Seconds(TClock::time_point a, TClock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct TRun {
    double First = 0, Done = 0, Total = 0;
    size_t Records = 0;
};

TRun Scan(const std::string& root, const std::string& folder, bool preRead) {
    TMyPictList list;
    list.SetAlbumFolders("tovarel", root, "", "Bench");
    auto sink = std::make_shared<TRecordingSink>();
    TListWorkers workers(list, sink);
    workers.CellsPerScreen = 48;
    workers.DisablePreRead = !preRead;
    workers.PreReadLimit = 0;
    TRun run;
    auto start = TClock::now();
    sink->OnMessage = [&](int m, TListWorkers&) {
        if (m == wmFirstPictsFound && run.First == 0) run.First = Seconds(start, TClock::now());
        if (m == wmScanDone) run.Done = Seconds(start, TClock::now());
    };
    workers.StartFolderScan(folder, nullptr, omFolder);
    sink->RunUntilMessage(wmScanGone);
    run.Total = Seconds(start, TClock::now());
    run.Records = list.Doc.Table.Picts.size();
    return run;
}
}  // namespace

int main(int argc, char** argv) {
    int files = argc > 1 ? std::atoi(argv[1]) : 10000;
    int perFolder = argc > 2 ? std::atoi(argv[2]) : 500;
    TTempDir dir;
    std::string pics = dir / "pics";
    TDibBitmap b(32, 24);
    auto jpeg = BitmapToJpegBlock(&b, 80);
    auto exif = ExifFixture::Camera(false).Into(jpeg);
    for (int i = 0; i < files; ++i) {
        std::string f = pics + "/d" + std::to_string(i / perFolder);
        if (i % perFolder == 0) std::filesystem::create_directories(f);
        WriteBytes(f + "/p" + std::to_string(i) + ".jpg", i % 10 == 0 ? exif : jpeg);
    }
    std::string cmd = "find '" + pics + "' -printf '%s %T@ %p\\n' > /dev/null";
    auto t0 = TClock::now();
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "find failed\n");
    double find = Seconds(t0, TClock::now());
    TRun bare = Scan(dir.Path, pics, false);
    TRun full = Scan(dir.Path, pics, true);
    std::printf("files %d in %d folders\n", files, (files + perFolder - 1) / perFolder);
    std::printf("find -printf walk            %.3f s\n", find);
    auto report = [&](const char* what, const TRun& r) {
        std::printf("%-28s %.3f s (first screenful %.4f s, walk ended %.3f s, %zu records, %.2f x find)\n", what,
                    r.Total, r.First, r.Done, r.Records, r.Total / find);
    };
    report("scan, directory data only", bare);
    report("scan with EXIF pre-read", full);
    return 0;
}
