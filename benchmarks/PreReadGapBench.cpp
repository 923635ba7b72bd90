// The window's responsiveness while the folder list pre-reads: a folder of camera-size JPEGs is
// listed (records not read yet), the pre-read runs as the main window runs it, and a 1 ms timer on
// the window's thread measures the longest gap between two of its events until the pre-read ends.
//
//   pre_read_gap_bench [COUNT [WIDTH HEIGHT [exif|gui]]]  (defaults 1000, 4000 x 3000; "exif": the
//                                       pictures carry EXIF thumbnails; "gui": the files are read on
//                                       the window's thread, as the pre-read did before it had a worker)
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CameraFolder.h"
#include "picturelist/qt/MyPList.h"
#include "platform/vcl/Forms.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int w = argc > 3 ? std::atoi(argv[2]) : 4000, h = argc > 3 ? std::atoi(argv[3]) : 3000;
    const bool exifThumbs = argc > 4 && std::strcmp(argv[4], "exif") == 0;
    const bool onWindowThread = argc > 4 && std::strcmp(argv[4], "gui") == 0;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication::PrepareQt();
    QApplication qapp(argc, argv);
    TApplication app;

    char tmpl[] = "/tmp/pre-read-gap-bench.XXXXXX";
    const std::string work = mkdtemp(tmpl);
    const std::string pics = benchcam::MakeFolder(work, "pics", count, w, h, exifThumbs);
    std::printf("pictures: %d of %dx%d (%.1f MB each)%s%s\n", count, w, h,
                static_cast<double>(fs::file_size(work + "/pics0.jpg")) / 1e6,
                exifThumbs ? ", with EXIF thumbnails" : ", without EXIF thumbnails",
                onWindowThread ? "; read on the window's thread" : "; read on the pre-read thread");

    TMyPictList master;
    master.SetAlbumFolders("tovarel", work + "/data/", "", "Bench");
    master.OpenMasterList();
    TForm form(nullptr);
    form.SetBounds(0, 0, 1220, 820);
    auto* list = new TMyPList(&form);
    list->SetParent(&form);
    list->SetBounds(0, 0, 1200, 800);
    list->SetThumbSize(160, 120);
    list->SetMaxBitmapNum(20);
    list->Data().MasterList = &master;
    list->Data().SetAlbumFolders("tovarel", work + "/data/", "", "Bench");
    list->InitView();
    form.Show();
    if (!list->Data().MakeListFromFolders({pics}, "bench")) return 1;
    list->ResetView();
    list->ShowDocument();

    if (onWindowThread) list->Workers().Thumbs = nullptr;
    // the main window's pre-read step
    int changed = 0;
    double longestStep = 0;  // the window thread's own time in one pre-read step
    QElapsedTimer step;
    list->Workers().OnPreRead = [&](void*, int id, bool& endFlag) {
        step.start();
        if (list->Thumbs().PreReadPict(id, false)) ++changed;
        endFlag = false;
        longestStep = std::max(longestStep, static_cast<double>(step.nsecsElapsed()) / 1e6);
    };
    QElapsedTimer clock, gap;
    std::vector<double> gaps;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        gaps.push_back(static_cast<double>(gap.nsecsElapsed()) / 1e6);
        gap.restart();
        if (list->WorkerState() == wsNone) qapp.quit();
    });
    clock.start();
    gap.start();
    if (!list->Workers().StartPreRead()) return 1;
    tick.start();
    qapp.exec();
    const double total = static_cast<double>(clock.elapsed()) / 1000;

    std::vector<double> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double q) {
        return sorted.empty() ? 0.0 : sorted[static_cast<size_t>(q * (sorted.size() - 1))];
    };
    const long over50 = std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > 50; });
    std::printf(
        "pre-read of %d records (%d changed): %.2f s; %zu timer events, gap between events: longest %.1f ms, "
        "99th percentile %.1f ms, median %.1f ms, %ld over 50 ms; longest pre-read step on the window's "
        "thread %.1f ms; load %.2f\n",
        static_cast<int>(list->Doc().Table.Picts.size()), changed, total, gaps.size(),
        sorted.empty() ? 0.0 : sorted.back(), at(0.99), at(0.5), over50, longestStep, [] {
            double l = 0;
            if (FILE* f = std::fopen("/proc/loadavg", "r")) {
                if (std::fscanf(f, "%lf", &l) != 1) l = 0;
                std::fclose(f);
            }
            return l;
        }());
    std::error_code ec;
    fs::remove_all(work, ec);
    return 0;
}
