// Opening the top folder of a home-like tree in the folder list (one level: pictures and folder
// entries, their composite pictures): the first visit, which makes and saves the folder's list, and
// a later visit, which reopens that list and merges the folder in; beside the deep scan of the
// same folder that the list used to run. Camera-size JPEGs with EXIF thumbnails, hard-linked.
//
//   tree_folder_bench [RUNS]      (default 3; 2,000 pictures in 200 folders)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CameraFolder.h"
#include "picturelist/core/CompositeImages.h"
#include "picturelist/core/MyPictList.h"

namespace fs = std::filesystem;

namespace {
using TClock = std::chrono::steady_clock;
double Since(TClock::time_point a) { return std::chrono::duration<double>(TClock::now() - a).count(); }

int gFolders = 0, gPictures = 0;

// count pictures hard-linked from the four camera files into folder.
void Fill(const std::string& cameraFiles, const std::string& folder, int count) {
    fs::create_directories(folder);
    ++gFolders;
    for (int i = 1; i <= count; ++i) {
        char n[32];
        std::snprintf(n, sizeof n, "/IMG_%04d.jpg", i);
        fs::create_hard_link(cameraFiles + std::to_string(i % 4) + ".jpg", folder + n);
        ++gPictures;
    }
}

// A home folder: a few pictures at the top, the usual folders, ten years of events in Pictures.
std::string MakeHome(const std::string& work) {
    // cam0.jpg .. cam3.jpg beside the folder MakeFolder returns
    const std::string camera = benchcam::MakeFolder(work, "cam", 0, 3000, 2000, true);
    const std::string home = work + "/home";
    Fill(camera, home, 8);
    Fill(camera, home + "/Desktop", 12);
    Fill(camera, home + "/Downloads", 10);
    Fill(camera, home + "/Documents", 0);
    Fill(camera, home + "/Documents/scans", 10);
    Fill(camera, home + "/Music", 0);
    Fill(camera, home + "/Videos", 0);
    Fill(camera, home + "/Phone", 0);
    Fill(camera, home + "/Phone/DCIM", 0);
    Fill(camera, home + "/Phone/DCIM/Camera", 160);
    Fill(camera, home + "/Pictures", 0);
    for (int year = 2015; year < 2025; ++year) {
        const std::string y = home + "/Pictures/" + std::to_string(year);
        Fill(camera, y, 0);
        for (int e = 1; e <= 18; ++e) Fill(camera, y + "/event" + std::to_string(e), 10);
    }
    return home;
}

struct TVisit {
    double Open = 0, Thumbs = 0;
    size_t Entries = 0;
};

TVisit Visit(TMyPictList& list, const std::string& folder) {
    if (list.Changed && !list.GetListName().empty()) list.SaveList();
    TVisit v;
    const auto t0 = TClock::now();
    if (!list.OpenTreeFolder(folder)) std::fprintf(stderr, "open failed\n");
    v.Open = Since(t0);
    const auto t1 = TClock::now();
    MakeFolderThumbs(list, nullptr);
    v.Thumbs = Since(t1);
    v.Entries = list.Doc.Table.Picts.size();
    return v;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 3);
    TTempDir dir;
    const std::string home = MakeHome(dir / "work");
    std::printf("home-like tree: %d pictures in %d folders\n", gPictures, gFolders);
    std::vector<double> first, later, deep;
    for (int r = 0; r < runs; ++r) {
        const std::string data = dir / ("data" + std::to_string(r));
        TMyPictList master;
        master.SetAlbumFolders("tovarel", data, "", "_@@shell");
        TMyPictList list;
        list.ShareAlbumFrom(master);
        list.BrowseMode = true;
        const TVisit a = Visit(list, home);
        Visit(list, home + "/Desktop");
        const TVisit b = Visit(list, home);
        first.push_back(a.Open + a.Thumbs);
        later.push_back(b.Open + b.Thumbs);
        std::printf(
            "run %d: first visit %.3f s (list %.3f s, folder pictures %.3f s), later visit %.3f s, %zu entries\n",
            r + 1, a.Open + a.Thumbs, a.Open, a.Thumbs, b.Open + b.Thumbs, b.Entries);
        const auto t0 = TClock::now();
        auto doc = BuildFromFolder(home, KnownPictExtensions(), 15);
        deep.push_back(Since(t0));
        std::printf("       deep scan of the same folder (15 levels, directory data only) %.3f s, %zu records\n",
                    deep.back(), doc->Table.Picts.size());
    }
    std::printf("median: first visit %.3f s, later visit %.3f s, deep scan %.3f s\n", Median(first), Median(later),
                Median(deep));
    return 0;
}
