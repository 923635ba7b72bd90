/*
 * Builds the inputs of the gallery tests and reads back what the tool left. Pictures are painted
 * in memory as 24-bit bitmaps and compressed to JPEG or PNG; the oriented ones then get EXIF data
 * put into the finished JPEG bytes. A test first makes a TGalleryTemp and writes its files below
 * that object's Path, which must outlive their use. The readers give a size or a text to compare
 * with.
 */
#include "GalleryFixtures.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "MyLib/pictinfo/tests/ExifFixture.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PictureSave.h"

namespace fs = std::filesystem;

// The process id keeps test programs running side by side apart, and the removal clears what an
// earlier process of the same id left. Two live objects of one name in one process would share a
// folder, the second emptying the first's. The slash comes last, so callers append file names
// directly.
TGalleryTemp::TGalleryTemp(const std::string& name) {
    Path = (fs::temp_directory_path() / ("tovarel-gallery-" + name + "-" + std::to_string(::getpid()))).string();
    fs::remove_all(Path);
    fs::create_directories(Path);
    Path += "/";
}

TGalleryTemp::~TGalleryTemp() {
    // The error code form reports a failed removal without throwing; an exception leaving a
    // destructor would end the test program.
    std::error_code ec;
    fs::remove_all(Path, ec);
}

namespace {

// Bytes in a row go blue, green, red. The seed shifts blue by 40 and red by 73 a step, so pictures
// of different seeds differ: at x = 200 of w = 400 with seed 1, blue is 127 + 40 = 167.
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

const uint8_t QuarterColors[4][3] = {{220, 40, 40}, {40, 200, 40}, {40, 40, 220}, {230, 220, 40}};

namespace {

std::vector<uint8_t> OrientedJpeg(int w, int h, int orientation, bool camera, const std::string* comment) {
    // The stored pixel (x, y) shows the upright pixel (ux, uy): the stored rows and columns are the
    // upright picture's sides that the EXIF standard names for each value.
    const bool sideways = orientation >= 5;
    // At 640 x 480 with orientation 6 the stored bitmap is 480 x 640.
    const int sw = sideways ? h : w, sh = sideways ? w : h;
    TDibBitmap b(sw, sh, 24);
    for (int y = 0; y < sh; ++y) {
        uint8_t* row = b.ScanLine(y);
        for (int x = 0; x < sw; ++x) {
            int ux = x, uy = y;
            // At 640 x 480 and orientation 6, stored (0, 0) shows upright (639, 0), the top right
            // corner.
            switch (orientation) {
            case 2:
                ux = w - 1 - x;
                break;
            case 3:
                ux = w - 1 - x;
                uy = h - 1 - y;
                break;
            case 4:
                uy = h - 1 - y;
                break;
            case 5:
                ux = y;
                uy = x;
                break;
            case 6:
                ux = w - 1 - y;
                uy = x;
                break;
            case 7:
                ux = w - 1 - y;
                uy = h - 1 - x;
                break;
            case 8:
                ux = y;
                uy = h - 1 - x;
                break;
            default:
                break;
            }
            // The lower half adds 2 and the right half 1, so (639, 0) of 640 x 480 takes colour 1.
            // With an odd side the middle row or column counts as lower or right.
            const uint8_t* c = QuarterColors[(uy >= h / 2) * 2 + (ux >= w / 2)];
            row[x * 3] = c[2];
            row[x * 3 + 1] = c[1];
            row[x * 3 + 2] = c[0];
        }
    }
    const TMemBlock jpeg = BitmapToJpegBlock(&b, 90);
    ExifFixture f;
    f.Ifd0 = {f.Ascii(271, "Tovarel"), f.Ascii(272, "Look"), f.Short(274, uint16_t(orientation)),
              f.Ascii(306, "2021:05:06 07:08:09")};
    // The size noted here is that of the stored pixels, not of the upright picture.
    f.Exif = {f.Ascii(36867, "2021:05:06 07:08:09"), f.Short(40962, uint16_t(sw)), f.Short(40963, uint16_t(sh))};
    // The length 8 is needed, as the text would otherwise end at its first zero byte.
    if (comment) {
        // The link and the comment are one text: an empty link, the line break, the comment.
        const std::string text = std::string("ASCII\0\0\0", 8) + "\r\n" + *comment;
        f.Exif.push_back(f.Undefined(37510, std::vector<uint8_t>(text.begin(), text.end())));
    }
    f.WithIfd1 = camera;
    return f.Into(jpeg);  // after the JFIF segment
}

}  // namespace

void WriteOrientedJpeg(const std::string& path, int w, int h, int orientation, bool camera) {
    WriteBytes(path, OrientedJpeg(w, h, orientation, camera, nullptr));
}

void WriteCommentedJpeg(const std::string& path, int w, int h, const std::string& comment) {
    WriteBytes(path, OrientedJpeg(w, h, 1, true, &comment));
}

// Decodes the whole picture; w and h stay as they were when it returns false.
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
        // Index 0 is the one folder pushed above. The files themselves are not looked at.
        p->DirIndex = 0;
        p->Id = id++;
        t->Picts.push_back(std::move(p));
    }
    return t;
}

// A file that cannot be opened gives an empty text, the same as an empty file.
std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
