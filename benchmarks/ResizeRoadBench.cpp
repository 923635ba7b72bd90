// The gallery's resize road on camera-size JPEGs: full-size decode, the toolbox resamplers and the
// JPEG encoder making a 640x480 fitted photo and a 120x85 cropped thumbnail at quality 90, timed
// against ImageMagick's convert making the same two outputs and djpeg decoding each file.
//
//   resize_road_bench [COUNT [WIDTH HEIGHT]]      (defaults 50, 4000 x 3000)
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "MaskImage.h"

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point a, TClock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A picture with detail: smooth gradients, edges of a grid of discs and sensor-like noise.
std::unique_ptr<TDibBitmap> CameraPicture(int w, int h, uint32_t seed) {
    // The pixels start out undefined; the loops below set all of them.
    auto b = std::make_unique<TDibBitmap>(w, h, 24, TDibBitmap::NoFill);
    uint32_t s = seed * 2654435761u + 1;
    for (int y = 0; y < h; ++y) {
        uint8_t* p = b->ScanLine(y);
        for (int x = 0; x < w; ++x, p += 3) {
            s = s * 1664525u + 1013904223u;
            int noise = static_cast<int>((s >> 27) & 15) - 8;
            int cx = (x % 250) - 125, cy = (y % 250) - 125;
            // One disc of radius 90 in each 250-pixel cell, for hard edges among the gradients.
            bool disc = cx * cx + cy * cy < 90 * 90;
            int r = (x * 255 / w) + noise, g = (y * 255 / h) + noise, bl = (disc ? 220 : 40) + noise;
            // Turns green over in a checkerboard of 31 x 23 blocks. With seed 0, x = 31 and y = 0
            // give 1 ^ 0 ^ 0 = 1, so that block is inverted; an odd seed swaps the blocks. Noise
            // can push g outside 0..255 either way, hence the clamp afterwards.
            if (((x / 31) ^ (y / 23) ^ static_cast<int>(seed)) & 1) g = 255 - g;
            p[0] = static_cast<uint8_t>(std::clamp(bl, 0, 255));
            p[1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
            p[2] = static_cast<uint8_t>(std::clamp(r, 0, 255));
        }
    }
    return b;
}

// Returns the raw status from std::system. Callers that check it compare with 0 only, so it must
// not be read as an exit code.
int Sh(const std::string& cmd) { return std::system(cmd.c_str()); }

}  // namespace

int main(int argc, char** argv) {
    int count = argc > 1 ? std::atoi(argv[1]) : 50;
    int w = argc > 3 ? std::atoi(argv[2]) : 4000, h = argc > 3 ? std::atoi(argv[3]) : 3000;
    // All three are divisors later: the size in the gradients, the count in the times per photo.
    // atoi gives 0 for text, so that ends here too.
    if (count <= 0 || w <= 0 || h <= 0) return 2;
    char tmpl[] = "/tmp/resize-road-XXXXXX";
    // mkdtemp writes the final name over the X's, so tmpl must be a writable array and dir can be
    // taken from it only afterwards.
    if (!mkdtemp(tmpl)) return 1;
    std::string dir = tmpl;
    std::printf("making %d JPEGs of %dx%d in %s\n", count, w, h, dir.c_str());
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        std::string f = dir + "/photo" + std::to_string(i) + ".jpg";
        // The temporary picture lives until the whole call has ended, so the plain pointer stays
        // valid while it is saved.
        if (!SaveBitmapJpeg(f, CameraPicture(w, h, static_cast<uint32_t>(i)).get(), 92)) return 1;
        files.push_back(f);
    }
    // Both output folders are made before t0, which keeps this shell call out of the times.
    Sh("mkdir -p '" + dir + "/ours' '" + dir + "/im'");

    auto t0 = TClock::now();
    for (size_t i = 0; i < files.size(); ++i) {
        std::unique_ptr<TDibBitmap> b = LoadPictureFileBitmap(files[i]);
        if (!b) return 1;
        // Both sizes are made from the one full-size decode, so the file is read once, as in the
        // convert command below.
        std::unique_ptr<TDibBitmap> photo = SizeBitmapCropOrFit(b.get(), 640, 480, false);
        std::unique_ptr<TDibBitmap> thumb = SizeBitmapCropOrFit(b.get(), 120, 85, true);
        std::string base = dir + "/ours/" + std::to_string(i);
        if (!SaveBitmapJpeg(base + "_p.jpg", photo.get(), 90) || !SaveBitmapJpeg(base + "_t.jpg", thumb.get(), 90))
            return 1;
    }
    auto t1 = TClock::now();
    for (size_t i = 0; i < files.size(); ++i) {
        std::string base = dir + "/im/" + std::to_string(i);
        // The clone in the escaped parentheses becomes the photo and is deleted, so the thumbnail
        // is resized from the full picture. The ^ makes the size a minimum: 4000x3000 becomes
        // 120x90, and -extent then cuts 5 rows to reach 85.
        std::string cmd = "convert '" + files[i] + "' \\( +clone -resize 640x480 -quality 90 -write '" + base +
            "_p.jpg' +delete \\) -resize '120x85^' -gravity center -extent 120x85 -quality 90 '" + base + "_t.jpg'";
        if (Sh(cmd) != 0) {
            std::fprintf(stderr, "convert failed\n");
            return 1;
        }
    }
    // Each stamp ends one phase and starts the next. The convert and djpeg phases include starting
    // a shell and a process for each file; the first phase runs within this process.
    auto t2 = TClock::now();
    for (const std::string& f : files)
        if (Sh("djpeg -outfile /dev/null '" + f + "'") != 0) {
            std::fprintf(stderr, "djpeg failed\n");
            return 1;
        }
    auto t3 = TClock::now();

    double ours = Seconds(t0, t1), im = Seconds(t1, t2), dj = Seconds(t2, t3);
    std::printf("resize road (ours): %.2f s  (%.1f ms a photo)\n", ours, 1000 * ours / count);
    std::printf("convert           : %.2f s  (%.1f ms a photo)\n", im, 1000 * im / count);
    std::printf("djpeg full decode : %.2f s  (%.1f ms a photo)\n", dj, 1000 * dj / count);
    // Below 1 means this code took less time. The djpeg ratio sets decoding, two resizes and two
    // encodes against decoding alone.
    std::printf("ratio ours/convert = %.2f, ours/djpeg = %.2f\n", ours / im, ours / dj);
    Sh("rm -rf '" + dir + "'");
    return 0;
}
