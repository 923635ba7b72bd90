#pragma once
// Camera files for the window tests: a DNG with a red embedded preview (its full decode is a
// grey-green ramp, so a picture tells which of the two it came from) and camera JPEGs with EXIF,
// a comment of their own and an EXIF thumbnail, made with the project's writers.
#include <QImage>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/core/Resources.h"
#include "imaging/core/DibBitmap.h"
#include "imaging/core/PictureSave.h"
#include "imaging/core/PlugInSetup.h"
#include "imaging/tests/DngFixture.h"
#include "pictinfo/tests/ExifFixture.h"

namespace apptest {

// Whether this build carries the RAW module (LibRaw was there when it was built).
inline bool CarriesRawModule() {
    RegisterPlugInResources();
    TResourceData r;
    return FindResource("RAWDLL_RSC", r) && r.Size > 0;
}

inline std::vector<uint8_t> SolidJpeg(int w, int h, TColor color) {
    TDibBitmap b(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixelColor(x, y, color);
    return BitmapToJpegBlock(&b, 92);
}

// A 320 x 240 DNG shot at 14:00 on 2024-07-01 with a 160 x 120 red preview.
inline std::string WriteCameraDng(const std::filesystem::path& file, int orientation = 1) {
    TDngSpec spec;
    spec.Width = 320;
    spec.Height = 240;
    spec.Orientation = orientation;
    spec.Preview = SolidJpeg(160, 120, RGB(220, 0, 0));
    spec.PreviewWidth = 160;
    spec.PreviewHeight = 120;
    WriteDng(file.string(), spec);
    return file.string();
}

// A 640 x 480 camera JPEG of one colour, with its maker's EXIF, the user comment and a thumbnail.
inline std::string WriteCameraJpeg(const std::filesystem::path& file, TColor color, const std::string& comment) {
    ExifFixture f = ExifFixture::Camera(false);
    f.Ifd0[2] = f.Short(274, 1);  // held level
    f.Thumb = SolidJpeg(160, 120, color);
    const std::string text = std::string("ASCII\0\0\0", 8) + comment;
    f.Exif.push_back(f.Undefined(37510, std::vector<uint8_t>(text.begin(), text.end())));
    const std::vector<uint8_t> bytes = f.Into(SolidJpeg(640, 480, color));
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file.string();
}

// Mean absolute difference per channel of two pictures of one size (255 for different sizes).
inline double MeanDifference(const TDibBitmap& a, const TDibBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return 255;
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const uint32_t p = a.PixelColor(x, y), q = b.PixelColor(x, y);
            for (int s = 0; s < 24; s += 8) sum += std::abs(int((p >> s) & 0xFF) - int((q >> s) & 0xFF));
        }
    return sum / (3.0 * a.Width() * a.Height());
}

}  // namespace apptest
