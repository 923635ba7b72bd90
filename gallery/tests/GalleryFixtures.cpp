#include "GalleryFixtures.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "imaging/core/PictureLoader.h"
#include "imaging/core/PictureSave.h"

namespace fs = std::filesystem;

TGalleryTemp::TGalleryTemp(const std::string& name) {
    Path = (fs::temp_directory_path() / ("tovarel-gallery-" + name + "-" + std::to_string(::getpid()))).string();
    fs::remove_all(Path);
    fs::create_directories(Path);
    Path += "/";
}

TGalleryTemp::~TGalleryTemp() {
    std::error_code ec;
    fs::remove_all(Path, ec);
}

namespace {

TDibBitmap Gradient(int w, int h, int seed) {
    TDibBitmap b(w, h, 24);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = b.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            row[x * 3] = static_cast<uint8_t>((x * 255 / w + seed * 40) & 255);
            row[x * 3 + 1] = static_cast<uint8_t>(y * 255 / h);
            row[x * 3 + 2] = static_cast<uint8_t>((seed * 73 + (x ^ y)) & 255);
        }
    }
    return b;
}

}  // namespace

void WriteTestJpeg(const std::string& path, int w, int h, int seed, int quality) {
    TDibBitmap b = Gradient(w, h, seed);
    SaveBitmapJpeg(path, &b, quality);
}

void WriteTestPng(const std::string& path, int w, int h) {
    TDibBitmap b = Gradient(w, h, 3);
    SaveBitmapPng(&b, path, 0, false);
}

bool PictureSize(const std::string& path, int& w, int& h) {
    auto b = LoadPictureFileBitmap(path);
    if (!b) return false;
    w = b->Width();
    h = b->Height();
    return true;
}

std::unique_ptr<TPIOTBL> MakePictureList(const std::string& folder, const std::vector<std::string>& names) {
    auto t = std::make_unique<TPIOTBL>();
    t->Dirs.push_back(TDirMap{});
    t->Dirs.back().Path = folder;
    int id = 1;
    for (const std::string& n : names) {
        auto p = std::make_unique<TPictInfo>();
        p->FileName = n;
        p->DirIndex = 0;
        p->Id = id++;
        t->Picts.push_back(std::move(p));
    }
    return t;
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
