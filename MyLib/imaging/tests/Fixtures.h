#pragma once
// Paths of the committed test pictures and small helpers to make and damage picture files.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

inline std::string FixturePath(const std::string& name) {
    return std::string(TOVAREL_SOURCE_DIR) + "/MyLib/imaging/tests/fixtures/" + name;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// A fresh scratch folder under the build tree for one test.
inline std::string ScratchDir(const std::string& name) {
    std::string dir = std::string(TOVAREL_BINARY_DIR) + "/imaging-scratch/" + name;
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) return "/tmp";
    return dir;
}

// The 8 x 6 fixture: red, green, blue and white quadrants (top-left, top-right, bottom-left, bottom-right).
struct TFixture {
    const char* Name;
    bool Colour;  // false: grey or black-and-white
};
inline const std::vector<TFixture>& AllFixtures() {
    static const std::vector<TFixture> f = {
        {"p.bmp", true},   {"p.jpg", true},   {"p.png", true},   {"p.gif", true},   {"p.tif", true},
        {"lzw.tif", true}, {"p.tga", true},   {"rle.tga", true}, {"p.pcx", true},   {"p8.pcx", true},
        {"p.sgi", true},   {"rle.sgi", true}, {"p.psd", true},   {"rle.psd", true}, {"p.ppm", true},
        {"p.pgm", false},  {"p.pbm", false},  {"p.pic", true},   {"p.eps", true},
    };
    return f;
}
