#pragma once
// Folders of camera-size JPEG pictures for the list benchmarks: four pictures with camera detail,
// hard-linked to the count, so each record has a file of its own and the disk is not filled.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/core/JpegImage.h"
#include "imaging/core/Resample.h"
#include "pictinfo/tests/ExifFixture.h"

namespace benchcam {

// Detail a camera would see: ripples over gradients, with grain; with camera EXIF data and a
// 160 x 120 EXIF thumbnail when asked.
inline std::vector<uint8_t> PhotoJpeg(int w, int h, uint32_t seed, bool exifThumb) {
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
    if (!exifThumb) return out;
    ExifFixture f = ExifFixture::Camera(false);
    f.Ifd0.erase(f.Ifd0.begin() + 2);  // upright
    std::unique_ptr<TDibBitmap> small = ResampleBitmap24(&b, 160, 120);
    f.Thumb.clear();
    EncodeJpeg(*small, 80, f.Thumb);
    return f.Into(out);
}

// WORK/NAME holding IMG_0001.jpg .. IMG_COUNT.jpg; the folder.
inline std::string MakeFolder(const std::string& work, const std::string& name, int count, int w, int h,
                              bool exifThumb) {
    namespace fs = std::filesystem;
    const std::string pics = work + "/" + name;
    fs::create_directories(pics);
    for (int k = 0; k < 4; ++k) {
        std::vector<uint8_t> j = PhotoJpeg(w, h, static_cast<uint32_t>(k), exifThumb);
        WriteBytes(work + "/" + name + std::to_string(k) + ".jpg", j);
    }
    for (int i = 1; i <= count; ++i) {
        char n[32];
        std::snprintf(n, sizeof n, "/IMG_%04d.jpg", i);
        fs::create_hard_link(work + "/" + name + std::to_string(i % 4) + ".jpg", pics + n);
    }
    return pics;
}

}  // namespace benchcam
