// Writes the files the media movie loads next to it: a small JPEG, a short MP3 and two variable files.
#include "swf/tests/player2/MakeTestMedia.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: asc_player_media FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::vector<uint8_t> jpeg = SolidJpeg(64, 48, 40, 120, 200);
    std::vector<uint8_t> mp3 = ToneMp3(0.5);
    if (jpeg.empty() || mp3.empty()) {
        std::fprintf(stderr, "asc_player_media: no JPEG or MP3 encoder\n");
        return 1;
    }
    bool ok = Write(dir + "/photo.jpg", std::string(jpeg.begin(), jpeg.end())) &&
        Write(dir + "/tone.mp3", std::string(mp3.begin(), mp3.end())) &&
        Write(dir + "/vars.txt", "title=Summer%20trip&count=3") && Write(dir + "/lang.txt", "Gengo=2&done=1");
    return ok ? 0 : 1;
}
