// gallery_fixture_pictures DIR COUNT: COUNT generated JPEGs of 640 x 480 in DIR.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GalleryFixtures.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gallery_fixture_pictures DIR COUNT\n");
        return 2;
    }
    for (int i = 0; i < std::atoi(argv[2]); ++i)
        WriteTestJpeg(std::string(argv[1]) + "/pic" + std::to_string(i) + ".jpg", 640, 480, i);
    return 0;
}
