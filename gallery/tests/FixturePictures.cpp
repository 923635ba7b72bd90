// gallery_fixture_pictures DIR COUNT: COUNT generated JPEGs of 640 x 480 in DIR.
// gallery_fixture_pictures DIR --oriented [p]N...: for each EXIF orientation N a 640 x 480 picture in
// four quarter colours stored turned by it, "oN.jpg" (a phone file without IFD1 with "p").
// gallery_fixture_pictures DIR --commented NAME TEXT: an upright camera picture "NAME.jpg" whose
// EXIF user comment is TEXT.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GalleryFixtures.h"

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[2], "--oriented") == 0) {
        for (int i = 3; i < argc; ++i) {
            const bool phone = argv[i][0] == 'p';
            const int o = std::atoi(argv[i] + (phone ? 1 : 0));
            WriteOrientedJpeg(std::string(argv[1]) + "/o" + std::to_string(o) + ".jpg", 640, 480, o, !phone);
        }
        return 0;
    }
    if (argc == 5 && std::strcmp(argv[2], "--commented") == 0) {
        WriteCommentedJpeg(std::string(argv[1]) + "/" + argv[3] + ".jpg", 640, 480, argv[4]);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(
            stderr, "usage: gallery_fixture_pictures DIR COUNT | DIR --oriented [p]N... | DIR --commented NAME TEXT\n");
        return 2;
    }
    for (int i = 0; i < std::atoi(argv[2]); ++i)
        WriteTestJpeg(std::string(argv[1]) + "/pic" + std::to_string(i) + ".jpg", 640, 480, i);
    return 0;
}
