// carriedgen photos DIR | sounds DIR
// Makes the program's own carried data: the first-run sample pictures (JPEG
// with EXIF dates) and the sounds as WAVE files
// (tools/carriedgen/make-carried.sh turns the music into MP3).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "ExifStamp.h"
#include "SampleScenes.h"
#include "SynthSounds.h"
#include "gallery/FlashFrame.h"
#include "imaging/core/JpegImage.h"

namespace fs = std::filesystem;

namespace {

// An open that fails leaves the stream in a failed state, where write does nothing, so the one
// test at the end covers it too.
bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

// Stops at the first file that cannot be written; those already made stay.
int MakePhotos(const fs::path& dir) {
    // One shooting day each, a few weeks apart, so the calendar and the date sort
    // have something to show.
    static const char* const dates[] = {"2025:04:12 18:42:10", "2025:05:03 07:15:31", "2025:05:18 11:02:47",
                                        "2025:06:21 09:36:05", "2025:07:30 13:20:58", "2025:08:16 19:05:22"};
    for (int i = 0; i < SampleSceneCount(); ++i) {
        auto bmp = RenderSampleScene(i, 1024, 768);
        std::vector<uint8_t> jpeg;
        EncodeJpeg(*bmp, 85, jpeg);
        // The remainder keeps the index inside the six dates, but a seventh scene would repeat the
        // first one, and the test of the sample pictures wants them all different.
        TExifStamp stamp{"Tovarel", "Sample Camera", dates[i % std::size(dates)], bmp->Width(), bmp->Height(), {}};
        // Rendered anew in the same 4:3 shape, not scaled down, and put into the stamp before
        // StampExif uses it.
        EncodeJpeg(*RenderSampleScene(i, 160, 120), 80, stamp.Thumbnail);
        const std::string name = std::to_string(i + 1) + "_" + SampleSceneName(i) + ".jpg";
        if (!WriteFile(dir / name, StampExif(jpeg, stamp))) {
            std::fprintf(stderr, "carriedgen: cannot write %s\n", (dir / name).c_str());
            return 1;
        }
        std::printf("%s\n", (dir / name).c_str());
    }
    return 0;
}

int MakeSounds(const fs::path& dir) {
    std::vector<TSynthSound> all = {SynthTick(), SynthClick(), SynthChime()};
    // The returned vector lives until the loop ends, so its samples can be moved out instead of
    // copied.
    for (TSynthSound& m : SynthMusic()) all.push_back(std::move(m));
    for (const TSynthSound& s : all) {
        const fs::path p = dir / (s.Name + ".wav");
        if (!WriteWave(p.string(), s)) {
            std::fprintf(stderr, "carriedgen: cannot write %s\n", p.c_str());
            return 1;
        }
        std::printf("%s\n", p.c_str());
    }
    return 0;
}

int MakeScriptMovie(const std::string& movie, const std::string& script) {
    if (!fs::is_regular_file(script)) {
        std::fprintf(stderr, "carriedgen: no script %s\n", script.c_str());
        return 1;
    }
    TFlashFrame f;
    const bool saved = f.MakeTestMovie(movie, script);
    // Either sign of failure is enough: a false result or an error code left in the frame.
    if (!saved || f.ErrorCode != 0) {
        std::fprintf(stderr, "carriedgen: %s: %s\n", movie.c_str(), f.ErrorText.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// Exit codes: 0 when all was written, 1 when something failed, 2 for wrong arguments.
int main(int argc, char** argv) {
    // Tested first because it takes one argument more than the other modes and names files, so no
    // folder is made for it.
    if (argc == 4 && std::strcmp(argv[1], "testmovie") == 0) return MakeScriptMovie(argv[2], argv[3]);
    if (argc != 3 || (std::strcmp(argv[1], "photos") != 0 && std::strcmp(argv[1], "sounds") != 0)) {
        std::fprintf(stderr, "usage: carriedgen photos DIR | sounds DIR | testmovie MOVIE.swf SCRIPT.as\n");
        return 2;
    }
    const fs::path dir = argv[2];
    std::error_code ec;
    // This form does not throw; a folder that could not be made shows up as the first file that
    // cannot be written.
    fs::create_directories(dir, ec);
    return std::strcmp(argv[1], "photos") == 0 ? MakePhotos(dir) : MakeSounds(dir);
}
