// Checks pixels of a screenshot: "x y R G B tolerance" per line, or "dark x0 y0 x1 y1" for a box
// that must hold at least one dark pixel. Prints "N passed, N failed".
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "imaging/core/DibBitmap.h"
#include "imaging/core/PngImage.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pixel-probe SHOT.png PROBES\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves the vector empty and ends here as well, with exit status
    // 2, apart from the 1 for failed probes.
    auto bmp = DecodePng(png.data(), png.size());
    if (!bmp) {
        std::fprintf(stderr, "pixel-probe: cannot read %s\n", argv[1]);
        return 2;
    }
    // One pixel format for every screenshot, whatever depth the PNG was stored in.
    bmp->SetBitCount(24);
    auto rgb = [&](int x, int y, int& r, int& g, int& b) {
        uint32_t c = bmp->PixelColor(x, y);
        // Red is in the low byte.
        r = c & 0xFF;
        g = (c >> 8) & 0xFF;
        b = (c >> 16) & 0xFF;
    };
    std::ifstream probes(argv[2]);
    std::string line;
    int passed = 0, failed = 0;
    while (std::getline(probes, line)) {
        if (line.empty()) continue;
        std::istringstream s(line);
        std::string first;
        // The first word is read as text because it is either "dark" or the x coordinate.
        s >> first;
        if (first == "dark") {
            int x0, y0, x1, y1;
            s >> x0 >> y0 >> x1 >> y1;
            bool found = false;
            // Both corners belong to the box, and both loops stop at the first dark pixel.
            for (int y = y0; y <= y1 && !found; ++y)
                for (int x = x0; x <= x1 && !found; ++x) {
                    int r, g, b;
                    rgb(x, y, r, g, b);
                    // The limit is on the sum of the channels: 60 60 60 gives 180 and is dark,
                    // while pure red gives 255 and is not.
                    found = r + g + b < 200;
                }
            found ? ++passed : ++failed;
            if (!found) std::fprintf(stderr, "no dark pixel in %s\n", line.c_str());
            continue;
        }
        int x = std::atoi(first.c_str()), y, R, G, B, tol;
        s >> y >> R >> G >> B >> tol;
        int r, g, b;
        rgb(x, y, r, g, b);
        // Each channel is held to the tolerance by itself: expecting green 192 with tolerance 24
        // accepts 168 to 216.
        bool ok = std::abs(r - R) <= tol && std::abs(g - G) <= tol && std::abs(b - B) <= tol;
        ok ? ++passed : ++failed;
        if (!ok) std::fprintf(stderr, "at %d,%d: expected %d %d %d, got %d %d %d\n", x, y, R, G, B, r, g, b);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}
