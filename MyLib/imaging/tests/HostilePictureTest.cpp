// Small files that declare huge pictures, data cut short, and things that are
// not files at all: each is refused quickly, before memory for the declared
// picture is taken.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "TestFiles.h"
#include "imaging/core/BmpCodec.h"
#include "imaging/core/ByteReader.h"
#include "imaging/core/GifImage.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PictureReaders.h"
#include "imaging/core/PngImage.h"
#include "imaging/core/TiffImage.h"

namespace fs = std::filesystem;

namespace {

using TBytes = std::vector<uint8_t>;

void Le16(TBytes& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void Le32(TBytes& b, uint32_t v) {
    Le16(b, v & 0xFFFF);
    Le16(b, v >> 16);
}
void Be16(TBytes& b, uint32_t v) {
    b.push_back((v >> 8) & 0xFF);
    b.push_back(v & 0xFF);
}
void Be32(TBytes& b, uint32_t v) {
    Be16(b, v >> 16);
    Be16(b, v & 0xFFFF);
}

// A BMP file: 40-byte header, a grey palette for 8 bits or fewer, then the
// pixel bytes.
TBytes Bmp(int32_t w, int32_t h, int bits, uint32_t compression, const TBytes& pixels) {
    const uint32_t pal = bits <= 8 ? (1u << bits) : 0;
    const uint32_t off = 14 + 40 + pal * 4;
    TBytes b{'B', 'M'};
    Le32(b, off + static_cast<uint32_t>(pixels.size()));
    Le32(b, 0);
    Le32(b, off);
    Le32(b, 40);
    Le32(b, static_cast<uint32_t>(w));
    Le32(b, static_cast<uint32_t>(h));
    Le16(b, 1);
    Le16(b, static_cast<uint32_t>(bits));
    Le32(b, compression);
    Le32(b, static_cast<uint32_t>(pixels.size()));
    for (int i = 0; i < 4; ++i) Le32(b, 0);
    for (uint32_t i = 0; i < pal; ++i) {
        const uint8_t g = static_cast<uint8_t>(i * 255 / (pal - 1));
        b.insert(b.end(), {g, g, g, 0});
    }
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

TBytes Targa(uint16_t w, uint16_t h, const TBytes& data) {
    TBytes b{0, 0, 10};  // true colour, run-length coded
    b.insert(b.end(), 5, 0);
    b.insert(b.end(), 4, 0);
    Le16(b, w);
    Le16(b, h);
    b.push_back(24);
    b.push_back(0);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TBytes Pcx(uint16_t w, uint16_t h) {
    TBytes b(128, 0);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    b[8] = (w - 1) & 0xFF;
    b[9] = (w - 1) >> 8;
    b[10] = (h - 1) & 0xFF;
    b[11] = (h - 1) >> 8;
    b[65] = 3;
    b[66] = w & 0xFF;
    b[67] = w >> 8;
    b.insert(b.end(), {0xFF, 0x10, 0xFF, 0x20});
    return b;
}

TBytes SgiRle(uint16_t w, uint16_t h) {
    TBytes b;
    Be16(b, 474);
    b.push_back(1);  // run-length coded
    b.push_back(1);
    Be16(b, 2);
    Be16(b, w);
    Be16(b, h);
    Be16(b, 1);
    b.resize(512, 0);
    // Every row points at the same two bytes: a single short packet and the end
    // mark.
    const uint32_t data = 512 + 8u * h;
    for (int i = 0; i < h; ++i) Be32(b, data);
    for (int i = 0; i < h; ++i) Be32(b, 4);
    b.insert(b.end(), {0x81, 0x7F, 0x00, 0x00});
    return b;
}

TBytes Text(const std::string& s) { return TBytes(s.begin(), s.end()); }

uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

void PngChunk(TBytes& b, const char* type, const TBytes& data) {
    Be32(b, static_cast<uint32_t>(data.size()));
    const size_t at = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    Be32(b, Crc32(b.data() + at, b.size() - at));
}

// An RGB PNG whose only IDAT holds a few bytes of a zlib stream.
TBytes PngFile(uint32_t w, uint32_t h) {
    TBytes b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    TBytes ihdr;
    Be32(ihdr, w);
    Be32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    PngChunk(b, "IHDR", ihdr);
    PngChunk(b, "IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00});
    PngChunk(b, "IEND", {});
    return b;
}

// An uncompressed 8-bit grey TIFF whose one strip claims far more bytes than
// the file has.
TBytes TiffFile(uint32_t w, uint32_t h, uint16_t compression = 1) {
    TBytes b{'I', 'I', 42, 0};
    Le32(b, 8);
    const uint16_t tags[][2] = {{256, 4}, {257, 4}, {258, 3}, {259, 3}, {262, 3},
                                {273, 4}, {277, 3}, {278, 4}, {279, 4}};
    const uint32_t values[] = {w, h, 8, compression, 1, 8 + 2 + 9 * 12 + 4, 1, h, w * h};
    Le16(b, 9);
    for (int i = 0; i < 9; ++i) {
        Le16(b, tags[i][0]);
        Le16(b, tags[i][1]);
        Le32(b, 1);
        if (tags[i][1] == 3) {
            Le16(b, values[i]);
            Le16(b, 0);
        } else {
            Le32(b, values[i]);
        }
    }
    Le32(b, 0);
    b.insert(b.end(), 16, 0x80);
    return b;
}

using TDecoder = std::unique_ptr<TDibBitmap> (*)(const uint8_t*, size_t);

// A real JPEG whose frame header is made to declare w x h, cut after its scan header.
TBytes JpegFile(uint16_t w, uint16_t h) {
    TBytes b = MakeTestJpeg(16, 16);
    for (size_t i = 0; i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {
            b[i + 5] = h >> 8;
            b[i + 6] = h & 0xFF;
            b[i + 7] = w >> 8;
            b[i + 8] = w & 0xFF;
        } else if (b[i] == 0xFF && b[i + 1] == 0xDA) {
            b.resize(i + 2 + ((b[i + 2] << 8) | b[i + 3]) + 8);
            break;
        }
    return b;
}

// A two-colour GIF whose screen and only frame are w x h, with one short block of picture data.
TBytes GifFile(uint16_t w, uint16_t h) {
    TBytes b = Text("GIF89a");
    Le16(b, w);
    Le16(b, h);
    b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255, 0x2C, 0, 0, 0, 0});
    Le16(b, w);
    Le16(b, h);
    b.insert(b.end(), {0, 2, 2, 0x4C, 0x01, 0, 0x3B});
    return b;
}

struct THostileCase {
    const char* Name;
    const char* Ext;
    TBytes Bytes;
    TDecoder Decode;
};

std::unique_ptr<TDibBitmap> Png(const uint8_t* d, size_t n) { return DecodePng(d, n); }
std::unique_ptr<TDibBitmap> Tif(const uint8_t* d, size_t n) { return DecodeTiff(d, n); }
std::unique_ptr<TDibBitmap> Jpeg(const uint8_t* d, size_t n) { return DecodeJpeg(d, n); }
std::unique_ptr<TDibBitmap> Gif(const uint8_t* d, size_t n) { return DecodeGif(d, n); }

std::vector<THostileCase> HostileCases() {
    return {
        {"bmp_rle8_26000", ".bmp", Bmp(26000, 26000, 8, 1, {0, 1}), DecodeBmp},
        {"bmp_rle4_26000", ".bmp", Bmp(26000, 26000, 4, 2, {0, 1}), DecodeBmp},
        {"bmp_24bit_26000", ".bmp", Bmp(26000, 26000, 24, 0, {1, 2, 3}), DecodeBmp},
        {"bmp_8bit_rows_missing", ".bmp", Bmp(12000, 12000, 8, 0, TBytes(64, 7)), DecodeBmp},
        {"targa_rle_short", ".tga", Targa(20000, 9000, {0xFF, 1, 2, 3}), DecodeTarga},
        {"pcx_short", ".pcx", Pcx(14000, 14000), DecodePcx},
        {"sgi_shared_rows", ".sgi", SgiRle(14000, 14000), DecodeSgi},
        {"pnm_binary_short", ".ppm", Text("P6 14000 14000 255\n\x01\x02\x03"), DecodePnm},
        {"pnm_ascii_short", ".ppm", Text("P3 14000 14000 255\n1 2 3\n"), DecodePnm},
        {"png_26000", ".png", PngFile(26000, 26000), Png},
        {"png_idat_short", ".png", PngFile(14000, 14000), Png},
        {"tiff_strip_short", ".tif", TiffFile(14000, 14000), Tif},
        {"tiff_deflate_short", ".tif", TiffFile(14000, 14000, 8), Tif},
        {"tiff_packbits_short", ".tif", TiffFile(14000, 14000, 32773), Tif},
        {"jpeg_scan_short", ".jpg", JpegFile(14000, 14000), Jpeg},
        {"gif_lzw_short", ".gif", GifFile(14000, 14000), Gif},
    };
}

// Runs fn in a child whose address space may grow by only a little; the child's
// exit code (0 = fn answered true), or -1 when it was killed.
int RunWithinMemory(size_t extraBytes, const std::function<bool()>& fn) {
    pid_t pid = fork();
    if (pid == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlimit lim{};
        lim.rlim_cur = lim.rlim_max =
            static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + extraBytes;
        setrlimit(RLIMIT_AS, &lim);
        alarm(20);  // a read that waits on a pipe ends the child instead of the run
        _exit(fn() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(HostilePictures, HugeDeclaredSizesAndShortDataAreRefusedWithinLittleMemory) {
    const TTempFolder temp("hostile-huge");
    const std::string& dir = temp.Path;
    for (const THostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.Name);
        const std::string path = dir + c.Name + c.Ext;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.Bytes.data()), static_cast<std::streamsize>(c.Bytes.size()));
        ASSERT_LT(c.Bytes.size(), 200000u);
        const auto start = std::chrono::steady_clock::now();
        const int code = RunWithinMemory(64 << 20, [&] {
            int W = 800, H = 800;
            bool fitted = false;
            try {
                fitted = LoadPictureFitted(path, W, H) != nullptr || W != 0;
            } catch (const EImageError&) {  // the plain bitmap reader's own error is passed on
            }
            // The reader itself refuses the file (allocating and failing would raise
            // std::bad_alloc).
            try {
                c.Decode(c.Bytes.data(), c.Bytes.size());
                return false;
            } catch (const EImageError&) {
            } catch (...) {
                return false;
            }
            return !fitted && !LoadPictureFileBitmap(path) &&
                !LoadStreamBitmapByExt(c.Bytes.data(), c.Bytes.size(), c.Ext);
        });
        EXPECT_EQ(code, 0);
        // A decode that runs away, not the machine's speed: far above a refusal's time even on a
        // slow, loaded machine.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    }
}

TEST(HostilePictures, LimitIsNamedInTheMessage) {
    const TBytes big = Bmp(26000, 26000, 8, 1, {0, 1});
    try {
        DecodeBmp(big.data(), big.size());
        FAIL() << "decoded";
    } catch (const EImageError& e) {
        EXPECT_NE(std::string(e.what()).find("26000x26000"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("limit"), std::string::npos) << e.what();
    }
    // Just inside the limit the declared size itself is not refused (the rows are
    // what fails).
    EXPECT_NO_THROW(CheckDecodeSize(20000, MaxPicturePixels / 20000, "test"));
    EXPECT_THROW(CheckDecodeSize(20000, MaxPicturePixels / 20000 + 1, "test"), EImageError);
}

TEST(HostilePictures, RunLengthDataThatEndsEarlyStopsThere) {
    // Two rows of four: a run of four, then a literal run promising more bytes
    // than there are.
    const TBytes cut = Bmp(4, 2, 8, 1, {4, 9, 0, 0, 0, 4, 1});
    EXPECT_THROW(DecodeBmp(cut.data(), cut.size()), EImageError);
    const TBytes whole = Bmp(4, 2, 8, 1, {4, 9, 0, 0, 0, 4, 1, 2, 3, 4, 0, 1});
    auto b = DecodeBmp(whole.data(), whole.size());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Width(), 4);
}

TEST(HostilePictures, FolderPipeAndDeviceAreNamedNotRead) {
    const TTempFolder temp("hostile-notfile");
    const std::string& dir = temp.Path;
    const std::string folder = dir + "photo.jpg", pipe = dir + "pipe.png";
    fs::create_directories(folder);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct TCase {
        std::string Path, Words;
    } cases[] = {{folder, "is a folder"}, {pipe, "is not a regular file"}, {"/dev/zero", "is not a regular file"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Path);
        const int code = RunWithinMemory(64 << 20, [&] {
            try {
                ReadWholeFile(c.Path);
                return false;
            } catch (const EImageError& e) {
                const std::string m = e.what();
                if (m.find(c.Path) == std::string::npos || m.find(c.Words) == std::string::npos) return false;
            }
            try {
                TFileData data(c.Path);
                return false;
            } catch (const EImageError&) {}
            int W = 100, H = 100;
            return !LoadPictureFileBitmap(c.Path) && !LoadPictureFitted(c.Path, W, H);
        });
        EXPECT_EQ(code, 0);
    }
}
