// framework_music DIR NAME...: a two-second tone MP3 for each NAME in DIR; a NAME starting with
// "junk" gets a file that is no sound at all.
#include <cstdio>
#include <fstream>
#include <string>

#include "swf/tests/player2/MakeTestMedia.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: framework_music DIR NAME...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const std::string junk = "no sound at all";
        const std::vector<uint8_t> mp3 =
            std::string(argv[i]).rfind("junk", 0) == 0 ? std::vector<uint8_t>(junk.begin(), junk.end()) : ToneMp3(2.0);
        if (mp3.empty()) {
            std::fprintf(stderr, "framework_music: no MP3 encoder\n");
            return 1;
        }
        const std::string path = std::string(argv[1]) + "/" + argv[i];
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(mp3.data()), static_cast<std::streamsize>(mp3.size()));
        if (!out) {
            std::fprintf(stderr, "framework_music: %s: cannot write\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
