#pragma once
// Files made by the tests: JPEG bytes of a gradient, temporary folders, build outputs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <jpeglib.h>

// JPEG of w x h whose pixel (x, y) is (red x * 255 / w, green y * 255 / h, blue `blue`).
inline std::vector<uint8_t> MakeTestJpeg(int w, int h, uint8_t blue = 64, int quality = 95) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            row[x * 3] = static_cast<uint8_t>(x * 255 / w);
            row[x * 3 + 1] = static_cast<uint8_t>(y * 255 / h);
            row[x * 3 + 2] = blue;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<uint8_t> out(mem, mem + size);
    jpeg_destroy_compress(&c);
    std::free(mem);
    return out;
}

inline void WriteTestFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteTestFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh empty folder below the system's temporary folder, removed when the object goes.
struct TTempFolder {
    std::string Path;
    explicit TTempFolder(const std::string& name) {
        Path = (std::filesystem::temp_directory_path() / ("tovarel-img2-" + name + "-" + std::to_string(::getpid())))
                   .string();
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
        Path += "/";
    }
    ~TTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
};

// Sets TZ for one test and puts the old value back.
struct TZone {
    std::string Old;
    bool Had;
    explicit TZone(const char* zone) {
        const char* o = std::getenv("TZ");
        Had = o != nullptr;
        if (o) Old = o;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TZone() {
        if (Had) setenv("TZ", Old.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
};

inline std::string BuildLib(const std::string& name) { return std::string(TOVAREL_BINARY_DIR) + "/lib/" + name; }
