#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>

#include "TestFiles.h"
#include "base/core/Dates.h"
#include "imaging/core/MacRaw.h"
#include "imaging/core/Orientation.h"
#include "imaging/core/PictureSave.h"

namespace fs = std::filesystem;

namespace {

// A plug-in folder holding the scripted module as rawtvrl.so, and a component on it.
struct TFakeRaw : TTempFolder {
    // The folder is a base class, so it exists before the component is made and outlives it. Each
    // fixture makes its own module handle.
    TMacRawDLL Raw{std::make_shared<TRawModuleHandle>()};
    TFakeRaw() : TTempFolder("raw") {
        // The component looks for the module under this name, so the copy has to be in the folder
        // before the first decode.
        fs::copy_file(BuildLib("fakeraw.so"), Path + "rawtvrl.so");
        Raw.SetRawPlugInFolder(Path);
        Raw.SetCacheFolder(Path + "cache");
    }
    // A scripted RAW file; `jpeg` bytes follow when given.
    std::string File(const std::string& name, std::map<std::string, std::string> keys,
                     const std::vector<uint8_t>& jpeg = {}) {
        std::string text = "FAKERAW\n";
        for (auto& [k, v] : keys) text += k + "=" + v + "\n";
        // Tells the module that raw JPEG bytes follow right after the END line.
        if (!jpeg.empty()) text += "jpeg=1\n";
        text += "END\n";
        std::vector<uint8_t> bytes(text.begin(), text.end());
        bytes.insert(bytes.end(), jpeg.begin(), jpeg.end());
        WriteTestFile(Path + name, bytes);
        return Path + name;
    }
};

// A full record for a picture of 3000 x 2000 whose decoded output is only 30 x 20. Values in extra
// replace the defaults or add keys such as flip or status. The time is meant as UTC.
std::map<std::string, std::string> Shot(std::map<std::string, std::string> extra = {}) {
    std::map<std::string, std::string> k{{"year", "2024"},      {"month", "1"},
                                         {"day", "15"},         {"hour", "5"},
                                         {"minute", "30"},      {"second", "8"},
                                         {"width", "3000"},     {"height", "2000"},
                                         {"maker", "Minolta"},  {"model", "DYNAX SWEET DIGITAL"},
                                         {"focal", "50"},       {"iso", "400"},
                                         {"exposure", "0.004"}, {"aperture", "2.25"},
                                         {"outw", "30"},        {"outh", "20"}};
    for (auto& [a, b] : extra) k[a] = b;
    return k;
}

uint32_t Dos(int y, int mo, int d, int h, int mi, int s) {
    return DateTimeToDosDate(EncodeDateTime(y, mo, d, h, mi, s, 0));
}

}  // namespace

TEST(MacRaw, RecordFromTheModule) {
    // Dates are expected in local time, so the test sets a time zone of its own to be independent
    // of the machine's.
    TZone tokyo("Asia/Tokyo");
    TFakeRaw f;
    TPictInfo info;
    info.Exif.Detail = std::make_unique<ExifData>();
    // Bit 0x800 must be gone after the read while bit 0x001 stays, as the last flag check shows.
    info.Exif.Detail->Flags = 0x801;
    f.Raw.DecodeRaw(f.File("a.raw", Shot()), &info, CROUT_GETINFO);
    EXPECT_EQ(f.Raw.Status(), 0);
    EXPECT_EQ(info.ShotDate, Dos(2024, 1, 15, 14, 30, 8));  // 05:30 UTC at UTC+9
    EXPECT_EQ(info.FileDate, info.ShotDate);
    EXPECT_EQ(info.InfoRead, 1);
    EXPECT_EQ(info.Exif.PixelWidth, 3000);
    EXPECT_EQ(info.Exif.PixelHeight, 2000);
    EXPECT_EQ(info.Exif.Maker, "Minolta");
    // The module reports DYNAX SWEET DIGITAL for this maker; the record is expected to hold the
    // other name of the model.
    EXPECT_EQ(info.Exif.Model, "ALPHA SWEET DIGITAL");
    EXPECT_EQ(info.Exif.Orientation, 1);
    const ExifData& e = *info.Exif.Detail;
    EXPECT_EQ(e.ExposureNum, 1);
    // 0.004 s is stored as a fraction with numerator 1: 1 / 0.004 = 250.
    EXPECT_EQ(e.ExposureDen, 250);
    EXPECT_EQ(e.FNumberNum, 22);  // round(22.5) half to even
    EXPECT_EQ(e.FNumberDen, 10);
    EXPECT_EQ(e.FocalNum, 50);
    EXPECT_EQ(e.FocalDen, 1);
    EXPECT_EQ(e.Iso, 400);
    EXPECT_EQ(e.Flags, 0x001);
    // The block's date fields hold the wall-clock time afterwards.
    EXPECT_EQ(f.Raw.Params().Hour, 14);
}

TEST(MacRaw, LongExposureAndNoDate) {
    TFakeRaw f;
    TPictInfo info;
    f.Raw.DecodeRaw(f.File("b.raw", Shot({{"exposure", "2.5"}})), &info, CROUT_GETINFO);
    // The record came without a detail block, so the decode has to create one.
    ASSERT_NE(info.Exif.Detail, nullptr);
    // An exposure longer than a second is kept in hundredths: 2.5 s becomes 250/100.
    EXPECT_EQ(info.Exif.Detail->ExposureNum, 250);
    EXPECT_EQ(info.Exif.Detail->ExposureDen, 100);
    TPictInfo none;
    f.Raw.DecodeRaw(f.File("c.raw", Shot({{"year", "0"}})), &none, CROUT_GETINFO);
    EXPECT_EQ(none.InfoRead, 0);  // no date from the module: the record is left as it was
}

TEST(MacRaw, SummerDateFollowsDaylightSaving) {
    TZone berlin("Europe/Berlin");
    TFakeRaw f;
    struct TCase {
        int Month, Hour;
    };
    // The same 12:00 UTC is 14:00 in July and 13:00 in January, so the offset has to follow the
    // date of the shot and not the current one.
    for (auto c : {TCase{7, 14}, TCase{1, 13}}) {
        TPictInfo info;
        f.Raw.DecodeRaw(
            f.File("s.raw",
                   Shot({{"month", std::to_string(c.Month)}, {"hour", "12"}, {"minute", "0"}, {"second", "0"}})),
            &info, CROUT_GETINFO);
        EXPECT_EQ(info.ShotDate, Dos(2024, c.Month, 15, c.Hour, 0, 0)) << c.Month;
        TDateTime dt;
        ASSERT_TRUE(f.Raw.PictureDate(dt));
        EXPECT_EQ(DecodeDateTime(dt).Hour, c.Hour);
    }
}

TEST(MacRaw, CorruptDateKeepsThePicture) {
    TFakeRaw f;
    // One month above and one below the valid range. The picture and the other fields must
    // survive; only the date is replaced.
    for (const char* month : {"13", "0"}) {
        TPictInfo info;
        const std::string file = f.File("bad.raw", Shot({{"month", month}}));
        auto bmp = f.Raw.LoadRawBitmap(file, &info, 2);
        ASSERT_NE(bmp, nullptr) << month;
        EXPECT_EQ(f.Raw.Status(), 0);
        EXPECT_EQ(bmp->Width(), 30);
        TDateTime dt;
        EXPECT_FALSE(f.Raw.PictureDate(dt));
        EXPECT_EQ(info.InfoRead, 1);
        EXPECT_EQ(info.Exif.PixelWidth, 3000);
        EXPECT_EQ(info.Exif.Maker, "Minolta");
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        // With no usable date from the module, the shot date falls back to the file's modification
        // time in local time.
        EXPECT_EQ(info.ShotDate, DateTimeToDosDate(UnixToLocalDateTime(st.st_mtime)));
        EXPECT_EQ(info.LoadFailed, 0);
    }
}

TEST(MacRaw, ModuleOrientationCodes) {
    TFakeRaw f;
    struct TCase {
        int Code, Exif;
    };
    // Codes 4, 6 and 7 map to EXIF 3, 8 and 6. Codes without a mapping, such as 2 and 9, count as
    // upright.
    for (auto c : {TCase{1, 1}, TCase{4, 3}, TCase{6, 8}, TCase{7, 6}, TCase{2, 1}, TCase{9, 1}}) {
        TPictInfo info;
        f.Raw.DecodeRaw(f.File("o.raw", Shot({{"flip", std::to_string(c.Code)}})), &info, CROUT_GETINFO);
        EXPECT_EQ(info.Exif.Orientation, c.Exif) << c.Code;
    }
}

TEST(MacRaw, UpsideDownShotIsTurnedOnceByItsRecord) {
    TFakeRaw f;
    TPictInfo info;
    auto bmp = f.Raw.LoadRawBitmap(f.File("u.raw", Shot({{"flip", "4"}})), &info, 2);
    ASSERT_NE(bmp, nullptr);
    // The last pixel of the 30 x 20 picture, read before the turn; after 180 degrees it has to be
    // the first.
    const uint32_t corner = bmp->PixelColor(29, 19);
    // Starts as true to show that the call sets it: half a turn does not swap the sides.
    bool swapped = true;
    ASSERT_TRUE(OrientBitmapByInfo(bmp, &info, swapped));
    EXPECT_FALSE(swapped);
    EXPECT_EQ(bmp->PixelColor(0, 0), corner);  // turned 180 degrees
}

TEST(MacRaw, ThumbnailFromEmbeddedJpegWithCrop) {
    TFakeRaw f;
    struct TCase {
        int W, H;
        int ExpectW, ExpectH;
    };
    // For 640 wide, the shot's proportions give 640 * 2000 / 3000 = 426 rows, and the expected 425
    // is one less. The 1024 x 768 preview is expected uncropped.
    for (auto c : {TCase{640, 480, 640, 425}, TCase{1024, 768, 1024, 768}}) {
        auto jpeg = MakeTestJpeg(c.W, c.H);
        jpeg[0] = 0x00;  // stored without its first marker byte
        TPictInfo info;
        std::vector<bool> previews;
        f.Raw.OnChangeSusiePreview = [&](TMacRawDLL&, bool p) { previews.push_back(p); };
        auto bmp = f.Raw.LoadRawBitmap(f.File("t.raw", Shot(), jpeg), &info, 0);
        ASSERT_NE(bmp, nullptr) << c.W;
        EXPECT_EQ(bmp->Width(), c.ExpectW);
        EXPECT_EQ(bmp->Height(), c.ExpectH);
        EXPECT_EQ(previews, (std::vector<bool>{false, false}));  // no EXIF thumbnail wanted
    }
}

TEST(MacRaw, ThumbnailWithoutJpegDecodesHalfSize) {
    TFakeRaw f;
    f.Raw.SetRawMyQuality(3);
    TPictInfo info;
    auto bmp = f.Raw.LoadRawBitmap(f.File("n.raw", Shot()), &info, 0);
    ASSERT_NE(bmp, nullptr);
    // The module tells in the blue byte of the first pixel whether it was asked for half size.
    EXPECT_EQ(bmp->PixelColor(0, 0) >> 16, 255u);  // the module saw half size
    // Half size applies to this one decode only; the user's quality setting must be back
    // afterwards.
    EXPECT_EQ(f.Raw.RawMyQuality(), 3);
    EXPECT_FALSE(f.Raw.RawHalfColor);
    EXPECT_EQ(f.Raw.RawQuality, 2);
}

TEST(MacRaw, CacheFileByPictureId) {
    TFakeRaw f;
    TDibBitmap cached(7, 5, 24);
    ASSERT_TRUE(SaveBitmapJpeg(f.Path + "cache/raw_17.jpg", &cached, 90));
    const std::string file = f.File("c.raw", Shot());
    // Mode 1 takes the cached picture, 7 wide, while mode 2 ignores the cache and decodes, giving
    // 30.
    for (auto [mode, w] : {std::pair{1, 7}, std::pair{2, 30}}) {
        TPictInfo info;
        info.Id = 17;
        auto bmp = f.Raw.LoadRawBitmap(file, &info, mode);
        ASSERT_NE(bmp, nullptr);
        EXPECT_EQ(bmp->Width(), w) << mode;
        EXPECT_EQ(info.InfoRead, 1) << mode;  // read afterwards when the cache gave the picture
    }
    TPictInfo other;
    // No cache file exists for 18, so the picture is decoded and, with saving switched on, written
    // to the cache under this number.
    other.Id = 18;
    f.Raw.SaveJPEGAfterDEP = true;
    f.Raw.SetRawMyQuality(1);
    auto bmp = f.Raw.LoadRawBitmap(file, &other, 1);
    ASSERT_NE(bmp, nullptr);
    EXPECT_TRUE(fs::exists(f.Path + "cache/raw_18.jpg"));
    // The record keeps the settings used for the decode, in the form SettingsText gives.
    EXPECT_EQ(other.RawText, "0,1,0,64");
}

TEST(MacRaw, BusyComponentRefusesASecondDecode) {
    TFakeRaw f;
    const std::string file = f.File("p.raw", Shot({{"progress", "1"}}));
    std::unique_ptr<TDibBitmap> inner;
    int innerStatus = 0, calls = 0;
    // Calls the component again from inside its own progress report. The inner call must fail with
    // status 254 and leave the outer decode able to finish.
    f.Raw.RawProgress = [&](TMacRawDLL& sender, int percent) {
        ++calls;
        EXPECT_TRUE(sender.Busy());
        inner = sender.DecodeRaw(file, nullptr, CROUT_TIFF);
        innerStatus = sender.Status();
    };
    auto outer = f.Raw.DecodeRaw(file, nullptr, CROUT_TIFF);
    // The refused call does not reach the module, so progress is reported once.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(inner, nullptr);
    EXPECT_EQ(innerStatus, 254);
    EXPECT_NE(outer, nullptr);
    EXPECT_FALSE(f.Raw.Busy());
}

TEST(MacRaw, ModuleStatusAndLog) {
    TFakeRaw f;
    std::vector<std::string> log;
    f.Raw.DebugLS = [&](const std::string& line) { log.push_back(line); };
    TPictInfo info;
    // A status other than 0 from the module means no picture, and the record stays unread.
    EXPECT_EQ(f.Raw.LoadRawBitmap(f.File("e.raw", Shot({{"status", "3"}})), &info, 2), nullptr);
    EXPECT_EQ(f.Raw.Status(), 3);
    EXPECT_EQ(info.InfoRead, 0);
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(log[0], "fake decode");
    EXPECT_EQ(f.Raw.DecodeRaw(f.Path + "missing.raw", &info, CROUT_TIFF), nullptr);
}

TEST(MacRaw, EmbeddedJpegSavedForInfoJpeg) {
    TFakeRaw f;
    auto jpeg = MakeTestJpeg(16, 16);
    // As in the thumbnail test, the first marker byte is missing in the file; the saved copy must
    // have it again and be of the same length.
    jpeg[0] = 0;
    f.Raw.JpegPart = "part.jpg";
    f.Raw.RunModule(f.File("j.raw", Shot(), jpeg), CROUT_INFOJPEG);
    auto saved = ReadWholeFile(f.Path + "cache/part.jpg");
    ASSERT_EQ(saved.size(), jpeg.size());
    EXPECT_EQ(saved[0], 0xFF);
}

TEST(MacRaw, QualitySettings) {
    TMacRawDLL raw{std::make_shared<TRawModuleHandle>()};
    struct TCase {
        uint8_t Value;
        uint8_t Quality;
        bool Half, Enabled;
    };
    // All cases run on one component, so their order counts: 5 comes right after 3 and shows the
    // same quality 2, but with the quality switched off. Value 0 is the only one that sets half
    // size.
    for (auto c :
         {TCase{0, 0, true, true}, TCase{1, 0, false, true}, TCase{3, 2, false, true}, TCase{5, 2, false, false}}) {
        raw.SetRawMyQuality(c.Value);
        EXPECT_EQ(raw.RawQuality, c.Quality) << int(c.Value);
        EXPECT_EQ(raw.RawHalfColor, c.Half) << int(c.Value);
        EXPECT_EQ(raw.EnableQuality, c.Enabled) << int(c.Value);
    }
    raw.SetRawMyQuality(1);
    EXPECT_EQ(raw.SettingsText(), "0,1,0,64");
    raw.Raw16bit = true;
    raw.EnableBright = true;
    raw.RawBright = 2.55;
    // The brightness is written in hundredths as hex: 2.55 gives 255, which is ff, and the 64
    // above is 100, or 1.0.
    EXPECT_EQ(raw.SettingsText(), "1,1,1,ff");
}

TEST(MacRaw, MissingOrWrongModule) {
    TTempFolder dir("rawmissing");
    TMacRawDLL raw{std::make_shared<TRawModuleHandle>()};
    raw.SetRawPlugInFolder(dir.Path);
    int notFound = 0;
    raw.OnDLLNotFound = [&](TMacRawDLL&) { ++notFound; };
    // The file does not exist either, but the missing module is noticed and reported first.
    EXPECT_EQ(raw.DecodeRaw(dir.Path + "x.raw", nullptr, CROUT_GETINFO), nullptr);
    EXPECT_EQ(notFound, 1);
    EXPECT_TRUE(raw.NotFound());
    EXPECT_EQ(raw.RawDLLVersion(), 1403);
    fs::copy_file(BuildLib("fakeraw.so"), dir.Path + "rawtvrl.so");
    setenv("FAKERAW_VERSION", "1402", 1);
    raw.DecodeRaw(dir.Path + "x.raw", nullptr, CROUT_GETINFO);
    unsetenv("FAKERAW_VERSION");
    // A module of another version is treated like a missing one, though its version number is then
    // the one reported.
    EXPECT_EQ(notFound, 2);
    EXPECT_EQ(raw.RawDLLVersion(), 1402);
}
