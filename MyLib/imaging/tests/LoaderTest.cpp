/*
 * Loads pictures of many formats through the loader functions and checks size, colours,
 * orientation and the outcome for damaged or unknown files. Expected pixels are given as
 * 0x00BBGGRR and mostly compared through Near, since JPEG changes colours slightly. Some tests
 * read ready fixtures; others write pictures into a scratch folder first and load them back. The
 * fitted loads use W and H both ways: the box goes in and the original size comes out, so the
 * tests set them again before each call.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "imaging/core/BmpScan.h"
#include "imaging/core/JpegImage.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PictureSave.h"
#include "imaging/core/Resample.h"
#include "pictinfo/core/ExifReader.h"
#include "Fixtures.h"
#include "TestFiles.h"
#include "TestPictures.h"

namespace {
// Compares the three colour bytes one by one and ignores the top byte. A difference equal to tol
// still passes: with tol 15, 0xF0 matches 0xFF. The casts to int keep the subtraction from
// wrapping around.
bool Near(uint32_t c, uint32_t want, int tol) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(static_cast<int>((c >> s) & 0xFF) - static_cast<int>((want >> s) & 0xFF)) > tol) return false;
    return true;
}
}  // namespace

TEST(PictureLoader, EveryExtensionLoadsItsFixture) {
    for (const TFixture& f : AllFixtures()) {
        std::unique_ptr<TDibBitmap> b = LoadPictureFileBitmap(FixturePath(f.Name));
        ASSERT_TRUE(b) << f.Name;
        EXPECT_EQ(b->Width(), 8) << f.Name;
        EXPECT_EQ(b->Height(), 6) << f.Name;
        // The JPEG gets a wide tolerance: its compression blurs the hard colour edges of so small
        // a picture.
        int tol = std::string(f.Name) == "p.jpg" ? 60 : 2;
        // The bottom right corner is white in every fixture, so it is checked even for those
        // without colour; the other three corners are red, green and blue.
        EXPECT_TRUE(Near(b->PixelColor(7, 5), 0xFFFFFF, tol)) << f.Name;
        if (!f.Colour) continue;
        EXPECT_TRUE(Near(b->PixelColor(0, 0), 0x0000FF, tol)) << f.Name << " " << std::hex << b->PixelColor(0, 0);
        EXPECT_TRUE(Near(b->PixelColor(7, 0), 0x00FF00, tol)) << f.Name << " " << std::hex << b->PixelColor(7, 0);
        EXPECT_TRUE(Near(b->PixelColor(0, 5), 0xFF0000, tol)) << f.Name << " " << std::hex << b->PixelColor(0, 5);
    }
}

TEST(PictureLoader, IconFileImagesSideBySide) {
    // Two 32-bit images, 16 and 32 pixels: 48 x 32, teal below the small one.
    std::unique_ptr<TDibBitmap> b = LoadPictureFileBitmap(FixturePath("p.ico"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Width(), 48);
    EXPECT_EQ(b->Height(), 32);
    // Column 2 belongs to the 16-pixel image, and row 30 lies below its last row.
    EXPECT_EQ(b->PixelColor(2, 30), 0x808000u);  // RGB(0, 128, 128)
    EXPECT_TRUE(Near(b->PixelColor(0, 0), 0x0000FF, 2));
}

TEST(PictureLoader, GifFrameCount) {
    // The count is shared by all loads. A value no load here gives shows that the GIF load really
    // sets it, and the JPEG load after it must bring it back to 0.
    LastGifFrameCount = 99;
    ASSERT_TRUE(LoadPictureFileBitmap(FixturePath("anim.gif")));
    EXPECT_EQ(LastGifFrameCount, 3);
    ASSERT_TRUE(LoadPictureFileBitmap(FixturePath("p.jpg")));
    EXPECT_EQ(LastGifFrameCount, 0);
}

TEST(PictureLoader, StreamByExtensionIsCaseBlindAndBmpKeepsItsDepth) {
    std::vector<uint8_t> jpg = ReadBytes(FixturePath("p.jpg"));
    // The same bytes load or fail by the extension alone.
    EXPECT_TRUE(LoadStreamBitmapByExt(jpg.data(), jpg.size(), ".JPG"));
    EXPECT_FALSE(LoadStreamBitmapByExt(jpg.data(), jpg.size(), ".xyz"));
    EXPECT_FALSE(LoadStreamBitmapByExt(jpg.data(), jpg.size(), ".wmf"));
    // An 8-bit bitmap must come back with 8 bits and not be widened to 24.
    TDibBitmap b8(3, 2, 8);
    std::vector<uint8_t> bmp = BitmapToBmpBlock(&b8);
    std::unique_ptr<TDibBitmap> r = LoadStreamBitmapByExt(bmp.data(), bmp.size(), ".bmp");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->BitCount(), 8);
}

TEST(PictureLoader, FittedLoadsReportTheOriginalSize) {
    std::string dir = ScratchDir("fitted");
    auto pic = PatternBitmap(400, 300);
    ASSERT_TRUE(SaveBitmapJpeg(dir + "/a.jpg", pic.get(), 90));
    ASSERT_TRUE(SaveBitmapByExt(pic.get(), dir + "/a.png", 0, false, 0));
    for (const char* name : {"/a.jpg", "/a.png"}) {
        // The box of 80 x 80 limits the width: 400 shrinks to 80, a factor of 0.2, so the height
        // becomes 300 * 0.2 = 60.
        int W = 80, H = 80;
        auto b = LoadPictureFitted(dir + name, W, H);
        ASSERT_TRUE(b) << name;
        EXPECT_EQ(b->Width(), 80) << name;
        EXPECT_EQ(b->Height(), 60) << name;
        EXPECT_EQ(W, 400);
        EXPECT_EQ(H, 300);
        // A box larger than the picture does not enlarge it.
        W = 5000, H = 5000;
        b = LoadPictureFitted(dir + name, W, H);
        EXPECT_EQ(b->Width(), 400) << name;
        EXPECT_EQ(W, 400);
        // Zero means no limit, and the picture keeps its full size.
        W = 0, H = 0;
        b = LoadPictureFitted(dir + name, W, H);
        EXPECT_EQ(b->Width(), 400);
        EXPECT_EQ(H, 300);
    }
    // On failure the sizes are set to 0 and do not keep the box that was passed in.
    int W = 10, H = 10;
    EXPECT_FALSE(LoadPictureFitted(dir + "/missing.jpg", W, H));
    EXPECT_EQ(W, 0);
    EXPECT_EQ(H, 0);
}

TEST(PictureLoader, FittedJpegIsCloseToTheFullDecodeResampled) {
    std::string dir = ScratchDir("fitted-close");
    auto pic = std::make_unique<TDibBitmap>(320, 240, 24);
    // Red on the left half and blue on the right, with green rising from 0 in row 0 to 255 in row
    // 239. An error in position along either axis then shows as a wrong colour.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            pic->SetPixelColor(x, y, (x < 160 ? 0x0000FF : 0xFF0000) | ((y * 255 / 239) << 8));
    ASSERT_TRUE(SaveBitmapJpeg(dir + "/a.jpg", pic.get(), 95));
    int W = 40, H = 30;
    auto fitted = LoadPictureFitted(dir + "/a.jpg", W, H);
    ASSERT_TRUE(fitted);
    auto full = LoadPictureFileBitmap(dir + "/a.jpg");
    // The reference takes the long way, a full decode and then a resample to the same 40 x 30.
    auto ref = ResampleBitmap24(full.get(), 40, 30);
    // The steps give columns 2, 7, 12, 17, 22 and so on, which pass over the red and blue border
    // at column 20, where two ways of scaling may differ.
    for (int y = 2; y < 28; y += 5)
        for (int x = 2; x < 38; x += 5)
            EXPECT_TRUE(Near(fitted->PixelColor(x, y), ref->PixelColor(x, y), 12)) << x << "," << y;
}

TEST(PictureLoader, MissingOrUnknownFilesAreNil) {
    EXPECT_FALSE(LoadPictureFileBitmap("/nonexistent/a.jpg"));
    EXPECT_FALSE(LoadPictureFileBitmap(FixturePath("p.ppm") + ".unknown"));
    EXPECT_FALSE(LoadPictureFileBitmap("/nonexistent/page.html"));
    std::string dir = ScratchDir("unknown");
    // These two files exist, so the empty result cannot come from a failed open.
    WriteBytes(dir + "/a.emf", {1, 2, 3, 4});
    WriteBytes(dir + "/a.psp", {'P', 'a', 'i', 'n', 't'});
    EXPECT_FALSE(LoadPictureFileBitmap(dir + "/a.emf"));
    EXPECT_FALSE(LoadPictureFileBitmap(dir + "/a.psp"));
}

TEST(PictureLoader, JpegCutInHeaderIsUnreadableCutInScanHasGreyRows) {
    std::string dir = ScratchDir("jpegcut");
    auto red = std::make_unique<TDibBitmap>(64, 64, 24);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) red->SetPixelColor(x, y, 0x0000FF);
    std::vector<uint8_t> data;
    EncodeJpeg(*red, 90, data);
    // The first 100 bytes end among the header segments, before any scan data.
    WriteBytes(dir + "/head.jpg", std::vector<uint8_t>(data.begin(), data.begin() + 100));
    EXPECT_FALSE(LoadPictureFileBitmap(dir + "/head.jpg"));
    // The scan data starts after the last header segment; keep about half of it.
    size_t sos = 0;
    for (size_t i = 2; i + 1 < data.size(); ++i)
        if (data[i] == 0xFF && data[i + 1] == 0xDA) {
            sos = i;
            break;
        }
    ASSERT_GT(sos, 0u);
    // Counted from the scan marker, so all header segments stay whole and only picture data is
    // lost.
    size_t cut = sos + (data.size() - sos) / 2;
    WriteBytes(dir + "/scan.jpg", std::vector<uint8_t>(data.begin(), data.begin() + static_cast<long>(cut)));
    auto b = LoadPictureFileBitmap(dir + "/scan.jpg");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Height(), 64);
    // The top rows were decoded before the cut and stay red; the rows near the bottom had no data
    // and come out mid grey.
    EXPECT_TRUE(Near(b->PixelColor(3, 3), 0x0000FF, 30));
    EXPECT_TRUE(Near(b->PixelColor(60, 62), 0x808080, 6)) << std::hex << b->PixelColor(60, 62);
}

TEST(PictureLoader, DamagedFixturesAreUnreadableWithoutCrash) {
    std::string dir = ScratchDir("damaged");
    std::vector<TFixture> all = AllFixtures();
    all.push_back({"p.ico", true});
    all.push_back({"anim.gif", true});
    for (const TFixture& f : all) {
        std::vector<uint8_t> data = ReadBytes(FixturePath(f.Name));
        ASSERT_FALSE(data.empty()) << f.Name;
        // The extension runs from the first dot, and the damaged copies keep it because the loader
        // goes by it.
        std::string ext = std::string(f.Name).substr(std::string(f.Name).find('.'));
        bool jpeg = ext == ".jpg";
        // Cut at a table of lengths (a JPEG cut in its scan data still loads, see above).
        for (size_t len : {size_t(0), size_t(1), size_t(4), size_t(12), size_t(20), data.size() / 3}) {
            // Lengths that cut nothing are skipped. So are JPEG cuts beyond 300 bytes, which may
            // reach the scan data and then load with grey rows.
            if (len >= data.size() || (jpeg && len > 300)) continue;
            std::string path = dir + "/cut" + std::to_string(len) + ext;
            WriteBytes(
                path, std::vector<uint8_t>(data.begin(), data.begin() + static_cast<long>(std::min(len, data.size()))));
            EXPECT_FALSE(LoadPictureFileBitmap(path)) << f.Name << " cut at " << len;
            int W = 10, H = 10;
            // The plain load reports damage with an empty result, while the fitted load may also
            // throw for bitmaps.
            try {
                EXPECT_FALSE(LoadPictureFitted(path, W, H)) << f.Name << " cut at " << len;
            } catch (const EImageError&) {
                EXPECT_EQ(ext, ".bmp");  // the plain bitmap fallback passes its reader's error on
            }
        }
        // Every 16- and 32-bit field of the first 64 bytes set huge, one at a time.
        for (size_t at = 0; at + 4 <= std::min<size_t>(data.size(), 64); at += 2) {
            for (int wide : {2, 4}) {
                // A fresh copy each time, so that only one field is wrong per file.
                std::vector<uint8_t> d = data;
                for (int k = 0; k < wide && at + k < d.size(); ++k) d[at + k] = 0xFF;
                std::string path = dir + "/huge" + ext;
                WriteBytes(path, d);
                std::unique_ptr<TDibBitmap> b = LoadPictureFileBitmap(path);  // must not crash
                if (b) {
                    // A damaged header may still load, but not with a huge size: the limit is 2^28
                    // = 268435456 pixels. The product is taken in 64 bits because two large int
                    // sizes could overflow.
                    EXPECT_LE(static_cast<int64_t>(b->Width()) * b->Height(), int64_t(1) << 28);
                }
            }
        }
    }
}

namespace {

// Inserts an EXIF block after the SOI marker: an Orientation tag and a small JPEG thumbnail in IFD1.
std::vector<uint8_t> WithExifOrientation(const std::vector<uint8_t>& jpeg, int value) {
    // Offsets inside the block count from the "II" header. The first directory takes 2 + 12 + 4
    // bytes from 8 and ends at 26; the second has three entries, 2 + 36 + 4 bytes, and ends at 68,
    // where the thumbnail stands. Adding an entry moves all later offsets.
    std::vector<uint8_t> seg = {0xFF, 0xE1, 0,    0,    'E',  'x',  'i',  'f', 0,
                                0,    'I',  'I',  42,   0,    8,    0,    0,   0,  // TIFF header, IFD at 8
                                1,    0,                                           // one entry
                                0x12, 0x01, 3,    0,    1,    0,    0,    0,   static_cast<uint8_t>(value),
                                0,    0,    0,    26,   0,    0,    0,  // IFD1 at 26
                                3,    0,    0x03, 0x01, 3,    0,    1,    0,   0,
                                0,    6,    0,    0,    0,  // Compression 6
                                0x01, 0x02, 4,    0,    1,    0,    0,    0,   68,
                                0,    0,    0,  // thumbnail at 68
                                0x02, 0x02, 4,    0,    1,    0,    0,    0,   4,
                                0,    0,    0,  // 4 bytes long
                                0,    0,    0,    0,    0xFF, 0xD8, 0xFF, 0xD9};
    // The segment length counts its own two bytes but not the marker: 82 - 2 = 80. It is stored
    // high byte first, unlike the little-endian fields after "II".
    size_t len = seg.size() - 2;
    seg[2] = static_cast<uint8_t>(len >> 8);
    seg[3] = static_cast<uint8_t>(len & 0xFF);
    // The input must begin with its own two-byte SOI. That is left out of the copy, and a new one
    // is written in front of the inserted segment.
    std::vector<uint8_t> out(2 + seg.size() + jpeg.size() - 2);
    out[0] = 0xFF;
    out[1] = 0xD8;
    std::copy(seg.begin(), seg.end(), out.begin() + 2);
    std::copy(jpeg.begin() + 2, jpeg.end(), out.begin() + 2 + static_cast<long>(seg.size()));
    return out;
}

// Upright picture: 3 x 2 blocks of 16 pixels, each block its own colour.
const uint32_t kBlocks[2][3] = {{0x0000FF, 0x00FF00, 0xFF0000}, {0x00FFFF, 0xFF00FF, 0xFFFFFF}};

}  // namespace

TEST(PictureLoader, ExifOrientationsComeOutUpright) {
    // The EXIF meaning of each value: which side of the upright picture the stored 0th row and
    // 0th column show (t top, b bottom, l left, r right).
    struct Case {
        int value;
        char row, col;
    };
    const Case cases[] = {{1, 't', 'l'}, {2, 't', 'r'}, {3, 'b', 'r'}, {4, 'b', 'l'},
                          {5, 'l', 't'}, {6, 'r', 't'}, {7, 'r', 'b'}, {8, 'l', 'b'}};
    const int Wu = 48, Hu = 32;
    std::string dir = ScratchDir("exif-orient");
    for (const Case& c : cases) {
        // When the stored rows run along the left or right side, the stored picture is turned and
        // its sides are swapped, here 32 x 48.
        bool turned = c.row == 'l' || c.row == 'r';
        int Ws = turned ? Hu : Wu, Hs = turned ? Wu : Hu;
        TDibBitmap stored(Ws, Hs, 24);
        for (int r = 0; r < Hs; ++r)
            for (int k = 0; k < Ws; ++k) {
                // Works out which upright pixel each stored pixel shows. The row letter fixes one
                // coordinate and the column letter the other. For value 6 (r, t) this gives x = 47
                // - r and y = k, so the first stored pixel shows the upright top right corner, a
                // blue block.
                int x = 0, y = 0;
                switch (c.row) {
                case 't':
                    y = r;
                    break;
                case 'b':
                    y = Hu - 1 - r;
                    break;
                case 'l':
                    x = r;
                    break;
                default:
                    x = Wu - 1 - r;
                    break;
                }
                switch (c.col) {
                case 'l':
                    x = k;
                    break;
                case 'r':
                    x = Wu - 1 - k;
                    break;
                case 't':
                    y = k;
                    break;
                default:
                    y = Hu - 1 - k;
                    break;
                }
                stored.SetPixelColor(k, r, kBlocks[y / 16][x / 16]);
            }
        std::vector<uint8_t> jpeg;
        EncodeJpeg(stored, 95, jpeg);
        std::string path = dir + "/o" + std::to_string(c.value) + ".jpg";
        WriteBytes(path, WithExifOrientation(jpeg, c.value));
        // Passed in empty: the load must read the EXIF block itself and leave what it found in the
        // record.
        TPictInfo info;
        std::unique_ptr<TDibBitmap> b = LoadPictureByInfo(path, &info);
        ASSERT_TRUE(b) << c.value;
        EXPECT_EQ(info.Exif.Kind, 3);
        EXPECT_EQ(info.Exif.Orientation, c.value);
        ASSERT_EQ(b->Width(), Wu) << c.value;
        ASSERT_EQ(b->Height(), Hu) << c.value;
        for (int by = 0; by < 2; ++by)
            for (int bx = 0; bx < 3; ++bx)
                EXPECT_TRUE(Near(b->PixelColor(bx * 16 + 8, by * 16 + 8), kBlocks[by][bx], 24))
                    << "EXIF " << c.value << " block " << bx << "," << by;
    }
}

TEST(PictureLoader, FittedOrientedSwapsTheReportedSize) {
    std::string dir = ScratchDir("fitted-oriented");
    std::vector<uint8_t> jpeg;
    EncodeJpeg(*PatternBitmap(64, 32), 90, jpeg);
    WriteBytes(dir + "/a.jpg", WithExifOrientation(jpeg, 6));
    TPictInfo info;
    info.Exif.Kind = pkJpegUnread;
    // The orientation has to be in the record before the fitted load, which is given that record
    // to turn the picture by.
    ReadPictExif(dir + "/a.jpg", info, true);
    int W = 16, H = 16;
    auto b = LoadPictureFittedOriented(dir + "/a.jpg", &info, W, H);
    ASSERT_TRUE(b);
    // Stored as 64 x 32 and turned by value 6, the picture is 32 x 64 upright. In a box of 16 it
    // shrinks by 4 to 8 x 16, and the size reported is the upright one.
    EXPECT_EQ(b->Width(), 8);
    EXPECT_EQ(b->Height(), 16);
    EXPECT_EQ(W, 32);
    EXPECT_EQ(H, 64);
}

TEST(PictureLoader, InfoThumbnailIsUprightJpeg) {
    TPictInfo info;
    info.Exif.Orientation = 8;
    auto pic = PatternBitmap(320, 200);
    std::unique_ptr<TDibBitmap> t = MakeInfoThumbnail(pic.get(), &info);
    ASSERT_TRUE(t);
    // 320 x 200 is halved to 160 x 100 and then turned by value 8, which swaps the sides.
    EXPECT_EQ(t->Width(), 100);
    EXPECT_EQ(t->Height(), 160);
    StoreInfoThumbnail(pic.get(), info);
    ASSERT_FALSE(info.Thumb.empty());
    // The stored size has to match the bytes; readers of the record may rely on either.
    EXPECT_EQ(info.ThumbSize, info.Thumb.size());
    int w = 0, h = 0;
    ReadJpegSize(info.Thumb.data(), info.Thumb.size(), w, h);
    EXPECT_EQ(w, 100);
    EXPECT_FALSE(MakeInfoThumbnail(nullptr, &info));
}

TEST(PictureLoader, SizeFromTheHeaderWithoutDecoding) {
    for (const char* name : {"p.bmp", "p.jpg", "p.png", "p.gif"}) {
        int w = 0, h = 0;
        EXPECT_TRUE(ReadPictureFileSize(FixturePath(name), w, h)) << name;
        EXPECT_EQ(w, 8) << name;
        EXPECT_EQ(h, 6) << name;
    }
    // Values other than 0 show that a failed read clears the sizes.
    int w = 1, h = 1;
    EXPECT_FALSE(ReadPictureFileSize(FixturePath("p.tga"), w, h));  // no size in a known place
    EXPECT_EQ(w, 0);
    EXPECT_FALSE(ReadPictureFileSize(FixturePath("missing.jpg"), w, h));
    // A JPEG whose frame header stands behind 200 KB of application blocks.
    std::vector<uint8_t> jpeg = MakeTestJpeg(40, 30);
    std::vector<uint8_t> padded(jpeg.begin(), jpeg.begin() + 2);
    for (int i = 0; i < 4; ++i) {
        // Each block is a marker and a length of 65535, which includes its own two bytes, so 65533
        // bytes of filler follow. Four blocks put 4 * 65537 = 262148 bytes before the rest. The
        // filler has no 0xFF that could pass for a marker.
        padded.insert(padded.end(), {0xFF, 0xE9, 0xFF, 0xFF});
        padded.insert(padded.end(), 0xFFFF - 2, 0x20);
    }
    // The original SOI was already copied, so the rest starts at offset 2.
    padded.insert(padded.end(), jpeg.begin() + 2, jpeg.end());
    const std::string path = std::string(TOVAREL_BINARY_DIR) + "/padded-header.jpg";
    WriteTestFile(path, padded);
    EXPECT_TRUE(ReadPictureFileSize(path, w, h));
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
}
