/*
 * Saves generated pictures as JPEG, PNG, GIF and BMP, to files and to memory, and checks the bytes
 * or decodes them again. Saving by extension also hands back the name it wrote, emptied on
 * failure, so a caller can tell what is on disk. One test lowers a process-wide limit and has to
 * put it back before it checks the outcome.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "imaging/core/BitmapConvert.h"
#include "imaging/core/GifImage.h"
#include "imaging/core/JpegImage.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PictureSave.h"
#include "Fixtures.h"
#include "TestPictures.h"

namespace {
bool Exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}
}  // namespace

TEST(PictureSave, JpegOutputIsRepeatableAndDecodesClose) {
    std::string dir = ScratchDir("jpeg-repeat");
    auto pic = PatternBitmap(96, 64, 3);
    ASSERT_TRUE(SaveBitmapJpeg(dir + "/a.jpg", pic.get(), 90));
    ASSERT_TRUE(SaveBitmapJpeg(dir + "/b.jpg", pic.get(), 90));
    std::vector<uint8_t> a = ReadBytes(dir + "/a.jpg"), b = ReadBytes(dir + "/b.jpg");
    EXPECT_EQ(a, b);
    // Baseline JFIF: SOI, APP0 "JFIF", a baseline SOF0 and no other application markers.
    ASSERT_GT(a.size(), 20u);
    EXPECT_EQ(a[0], 0xFF);
    EXPECT_EQ(a[1], 0xD8);
    EXPECT_EQ(a[3], 0xE0);
    bool sof0 = false, app1 = false;
    // Goes byte by byte and stops at the SOS marker 0xDA, where the headers end and coded picture
    // data begins; 0xC0 is SOF0 and 0xE1 is APP1.
    for (size_t i = 2; i + 1 < a.size(); ++i) {
        if (a[i] != 0xFF) continue;
        sof0 |= a[i + 1] == 0xC0;
        app1 |= a[i + 1] == 0xE1;
        if (a[i + 1] == 0xDA) break;
    }
    EXPECT_TRUE(sof0);
    EXPECT_FALSE(app1);
    // Quality changes the bytes.
    ASSERT_TRUE(SaveBitmapJpeg(dir + "/c.jpg", pic.get(), 50));
    EXPECT_LT(ReadBytes(dir + "/c.jpg").size(), a.size());
    auto back = LoadPictureFileBitmap(dir + "/a.jpg");
    ASSERT_TRUE(back);
    // A flat area survives within a small error.
    TDibBitmap flat(32, 32, 24);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) flat.SetPixelColor(x, y, 0x3070B0);
    std::vector<uint8_t> data;
    EncodeJpeg(flat, 90, data);
    auto f = DecodeJpeg(data.data(), data.size());
    // From the low byte up the channels are B0, 70 and 30, that is 176, 112 and 48, and each may
    // drift by 3.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(static_cast<int>((f->PixelColor(16, 16) >> (8 * c)) & 0xFF), (0x3070B0 >> (8 * c)) & 0xFF, 3);
}

TEST(PictureSave, EmptyBitmapWritesNothing) {
    std::string dir = ScratchDir("jpeg-empty");
    TDibBitmap empty;
    EXPECT_FALSE(SaveBitmapJpeg(dir + "/e.jpg", &empty, 90));
    EXPECT_FALSE(SaveBitmapJpeg(dir + "/e.jpg", nullptr, 90));
    EXPECT_FALSE(Exists(dir + "/e.jpg"));
    // Having nothing to save returns false without an exception. A path that cannot be written
    // gives false from the Try form and EImageError from the plain one.
    EXPECT_FALSE(TrySaveBitmapJpeg("/nonexistent/dir/e.jpg", PatternBitmap(4, 4).get(), 90));
    EXPECT_THROW(SaveBitmapJpeg("/nonexistent/dir/e.jpg", PatternBitmap(4, 4).get(), 90), EImageError);
}

TEST(PictureSave, ByExtensionGivesBackTheNameItWrote) {
    std::string dir = ScratchDir("byext");
    auto pic = PatternBitmap(10, 8);
    struct Case {
        const char* name;
        const char* written;
        const char* magic;
    };
    // A .jpeg, .tif or missing extension ends as .jpg, while .JPG and .PNG keep their capitals;
    // the first bytes show the format really written.
    const Case cases[] = {
        {"x.jpeg", "x.jpg", "\xFF\xD8"},    {"x.tif", "x.jpg", "\xFF\xD8"}, {"x.JPG", "x.JPG", "\xFF\xD8"},
        {"x.PNG", "x.PNG", "\x89PNG"},      {"x.bmp", "x.bmp", "BM"},       {"x.gif", "x.gif", "GIF8"},
        {"noext", "noext.jpg", "\xFF\xD8"},
    };
    for (const Case& c : cases) {
        std::string written;
        ASSERT_TRUE(SaveBitmapByExt(pic.get(), dir + "/" + c.name, 90, false, 0, &written)) << c.name;
        EXPECT_EQ(written, dir + "/" + c.written);
        std::vector<uint8_t> d = ReadBytes(written);
        std::string magic = c.magic;
        ASSERT_GE(d.size(), magic.size());
        EXPECT_EQ(std::string(d.begin(), d.begin() + static_cast<long>(magic.size())), magic) << c.name;
    }
    EXPECT_FALSE(Exists(dir + "/x.jpeg"));
    std::string written = "old";
    EXPECT_FALSE(SaveBitmapByExt(nullptr, dir + "/y.jpg", 90, false, 0, &written));
    EXPECT_EQ(written, "");
}

// A write that fails half-way (here the file size limit, as a full disk does) is reported, and the
// file there before is kept whole.
TEST(PictureSave, ByExtensionReportsAFailedWriteAndKeepsTheOldFile) {
    std::string dir = ScratchDir("byext-fail");
    auto small = PatternBitmap(2, 2);
    auto large = PatternBitmap(200, 150);
    for (const char* name : {"z.bmp", "z.png", "z.gif", "z.jpg"}) {
        const std::string path = dir + "/" + name;
        ASSERT_TRUE(SaveBitmapByExt(small.get(), path, 90, false, 0)) << name;
        const std::vector<uint8_t> before = ReadBytes(path);
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with
        // an error that the save can report.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        // Lowers only the soft limit, which may be raised again up to the unchanged hard limit.
        limit.rlim_cur = 600;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        std::string written = "old";
        const bool ok = SaveBitmapByExt(large.get(), path, 100, false, 0, &written);
        // The limit and the handler hold for the whole process, so both are restored before the
        // checks, which may themselves write output.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(ok) << name;
        EXPECT_EQ(written, "") << name;
        // The old bytes must be intact, so a new picture may take the name only once it is fully
        // written.
        EXPECT_EQ(ReadBytes(path), before) << name;
        std::string written2 = "old";
        EXPECT_FALSE(SaveBitmapByExt(small.get(), std::string("/nonexistent/dir/") + name, 90, false, 0, &written2));
        EXPECT_EQ(written2, "") << name;
    }
}

TEST(PictureSave, PngKeyColourAndRoundTrip) {
    std::string dir = ScratchDir("png");
    auto pic = PatternBitmap(9, 7);
    pic->SetPixelColor(0, 0, 0x00FF00);
    ASSERT_TRUE(SaveBitmapPng(pic.get(), dir + "/k.png", 0x00FF00, true));
    TBmpScan s;
    auto back = LoadPictureFileBitmap(dir + "/k.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->PixelColor(0, 0), 0xFFFFFFu);  // the key colour is transparent: drawn over white
    EXPECT_EQ(back->PixelColor(3, 2), pic->PixelColor(3, 2));
    // With the flag false the colour 0 is no key, so each pixel comes back as it was.
    ASSERT_TRUE(SaveBitmapPng(pic.get(), dir + "/p.png", 0, false));
    EXPECT_TRUE(SamePixels(*LoadPictureFileBitmap(dir + "/p.png"), *pic));
}

TEST(PictureSave, JpegBlockConvertsTheCallersBitmap) {
    TDibBitmap b8(6, 4, 8);
    std::vector<uint8_t> block = BitmapToJpegBlock(&b8, 80);
    EXPECT_FALSE(block.empty());
    // The 8-bit bitmap passed in is itself changed to 24 bits, so a caller that needs the old
    // depth must pass a copy.
    EXPECT_EQ(b8.BitCount(), 24);
    EXPECT_TRUE(BitmapToJpegBlock(nullptr, 80).empty());
    auto j = JpegFromMemory(block.data(), block.size());
    ASSERT_TRUE(j);
    EXPECT_EQ(j->Width(), 6);
    // Byte equality means a loaded JPEG is given back as it came, with no further loss.
    EXPECT_EQ(JpegToBlock(j.get()), block);
    EXPECT_FALSE(JpegFromMemory(block.data(), 10));
    std::vector<uint8_t> bmp = BitmapToBmpBlock(&b8);
    EXPECT_TRUE(BitmapFromBmpBlock(bmp.data(), bmp.size()));
    // 20 bytes end inside the BMP headers.
    EXPECT_FALSE(BitmapFromBmpBlock(bmp.data(), 20));
}

TEST(PictureSave, GifTransparencyOnlyForAPointInside) {
    auto pic = PatternBitmap(12, 9);
    // Column 12 is one past the last of a 12-pixel row, so no pixel names the transparent colour
    // and the index is -1.
    auto opaque = BitmapToGifImage(pic.get(), 12, 0, true);
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->Info().TransparentIndex, -1);
    auto keyed = BitmapToGifImage(pic.get(), 0, 0, true);
    ASSERT_TRUE(keyed);
    std::vector<uint8_t> data;
    keyed->SaveToMemory(data);
    TGifInfo info;
    std::unique_ptr<TDibBitmap> back = DecodeGif(data.data(), data.size(), &info);
    EXPECT_GE(info.TransparentIndex, 0);
    // The fourth byte of a decoded pixel is its alpha, so 0 means see-through.
    EXPECT_EQ(back->ScanLine(0)[3], 0);  // pixel (0, 0) is transparent
    EXPECT_EQ(info.FrameCount, 1);
}
