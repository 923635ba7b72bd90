#pragma once
// Small generated pictures for the imaging tests.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "imaging/core/DibBitmap.h"

// 24-bit picture whose pixel (x, y) holds blue = x, green = y, red = seed-mixed detail.
inline std::unique_ptr<TDibBitmap> PatternBitmap(int w, int h, uint32_t seed = 1) {
    auto b = std::make_unique<TDibBitmap>(w, h, 24);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y) {
        uint8_t* p = b->ScanLine(y);
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            p[3 * x] = static_cast<uint8_t>(x * 7 + y);
            p[3 * x + 1] = static_cast<uint8_t>(y * 5 + (x >> 2));
            p[3 * x + 2] = static_cast<uint8_t>(s >> 24);
        }
    }
    return b;
}

// One-channel 24-bit picture from a list of blue values, row by row.
inline std::unique_ptr<TDibBitmap> BlueBitmap(int w, int h, std::initializer_list<int> values) {
    auto b = std::make_unique<TDibBitmap>(w, h, 24);
    auto it = values.begin();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = b->ScanLine(y) + 3 * x;
            p[0] = static_cast<uint8_t>(*it++);
            p[1] = p[2] = 0;
        }
    return b;
}

inline int Blue(const TDibBitmap& b, int x, int y) { return b.ScanLine(y)[3 * x]; }

inline bool SamePixels(const TDibBitmap& a, const TDibBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.BitCount() != b.BitCount()) return false;
    size_t row = (static_cast<size_t>(a.Width()) * a.BitCount() + 7) / 8;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), row)) return false;
    return true;
}
// Small pictures made by the tests: JPEG bytes of a gradient, temp folders, file helpers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

inline void WriteTestFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh empty folder below the system's temporary folder, removed when the object goes.
struct TTempFolder {
    std::string Path;
    explicit TTempFolder(const std::string& name) {
        Path = (std::filesystem::temp_directory_path() / ("tovarel-img2-" + name + "-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
        Path += "/";
    }
    ~TTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
};

inline std::string BuildLib(const std::string& name) { return std::string(TOVAREL_BINARY_DIR) + "/lib/" + name; }
