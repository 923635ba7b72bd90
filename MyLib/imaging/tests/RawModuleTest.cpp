// The carried LibRaw module on DNG files made here.
#include <gtest/gtest.h>

#include <filesystem>

#include "DngFixture.h"
#include "TestFiles.h"
#include "imaging/core/MacRaw.h"
#include "imaging/core/PlugInSetup.h"
#include "base/core/Resources.h"

namespace fs = std::filesystem;

namespace {
// Gives each test its own module handle, plug-in folder and cache inside a temporary folder. As a
// member, Raw is destroyed before the TTempFolder base, so the decoder is gone by the time the
// base cleans up.
struct TRealRaw : TTempFolder {
    TMacRaw Raw{std::make_shared<TRawModuleHandle>()};
    TRealRaw() : TTempFolder("dng") {
        Raw.SetRawPlugInFolder(Path + "plugIn");
        Raw.SetCacheFolder(Path + "cache");
    }
};

// The resources have to be registered before the lookup. An empty resource counts as absent, which
// makes the tests skip instead of fail in a build without the module.
bool CarriesModule() {
    RegisterPlugInResources();
    TResourceData r;
    return FindResource("RAWDLL_RSC", r) && r.Size > 0;
}
}  // namespace

TEST(RawModule, BrokenModuleIsReplacedByTheCarriedOne) {
    if (!CarriesModule()) GTEST_SKIP() << "built without LibRaw";
    TZone berlin("Europe/Berlin");
    TRealRaw r;
    // The file exists but can't be loaded as a library, which is a different case from a missing
    // one.
    WriteTestFile(r.Path + "plugIn/rawtvrl.so", std::string("MZ not an ELF file"));
    int notFound = 0;
    r.Raw.OnDLLNotFound = [&](TMacRawDLL&) { ++notFound; };
    TDngSpec spec;
    WriteDng(r.Path + "a.dng", spec);
    TPictInfo info;
    r.Raw.DecodeRaw(r.Path + "a.dng", &info, CROUT_GETINFO);
    // The callback must fire once for the unusable file, and NotFound() must still be false
    // afterwards because the carried module has taken its place.
    EXPECT_EQ(notFound, 1);
    EXPECT_FALSE(r.Raw.NotFound());
    // The planted text is 18 bytes long, so a size above 1000 shows that the file was overwritten.
    EXPECT_GT(fs::file_size(r.Path + "plugIn/rawtvrl.so"), 1000u);
    EXPECT_EQ(r.Raw.Status(), 0);
    EXPECT_EQ(info.Exif.Maker, "Tovarel");
    EXPECT_EQ(info.Exif.Model, "Test Cam");
    // Shot at 14:00 summer time; the module answers 12:00 UTC and the record keeps 14:00.
    TDateTime dt;
    ASSERT_TRUE(r.Raw.PictureDate(dt));
    // Berlin is two hours ahead of UTC in summer, so an unconverted time would show as 12 here.
    EXPECT_EQ(DecodeDateTime(dt).Hour, 14);
}

TEST(RawModule, DngInfoThumbAndFullPicture) {
    if (!CarriesModule()) GTEST_SKIP() << "built without LibRaw";
    TRealRaw r;
    // Held turned right (EXIF 6): the module must not turn its output; the record says how.
    TDngSpec spec;
    spec.Orientation = 6;
    spec.Preview = MakeTestJpeg(32, 24, 10);
    spec.PreviewWidth = 32;
    spec.PreviewHeight = 24;
    WriteDng(r.Path + "b.dng", spec);
    TPictInfo info;
    auto thumb = r.Raw.LoadRawBitmap(r.Path + "b.dng", &info, 0);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->Width(), 32);
    EXPECT_EQ(thumb->Height(), 23);  // cut to the picture's 4:3 less one row: 24 - 2 * 0 - 1
    EXPECT_EQ(info.Exif.PixelWidth, 64);
    EXPECT_EQ(info.Exif.PixelHeight, 48);
    EXPECT_EQ(info.Exif.Orientation, 6);
    EXPECT_EQ(info.InfoRead, 1);
    EXPECT_NE(info.ShotDate, 0u);
    auto half = r.Raw.LoadRawBitmap(r.Path + "b.dng", &info, 2);  // quality 0 decodes at half size
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->Width(), 32);
    // The height tells the two results apart: 24 is half of 48, whereas the cut preview above has
    // 23 rows.
    EXPECT_EQ(half->Height(), 24);
    r.Raw.SetRawMyQuality(1);
    auto full = r.Raw.LoadRawBitmap(r.Path + "b.dng", &info, 2);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->Width(), 64);  // not turned: 64 x 48 as stored
    EXPECT_EQ(full->Height(), 48);
    spec.Orientation = 3;
    WriteDng(r.Path + "c.dng", spec);
    // A fresh record is used so that the orientation 6 read earlier can't linger and hide a failed
    // read.
    TPictInfo upside;
    r.Raw.DecodeRaw(r.Path + "c.dng", &upside, CROUT_GETINFO);
    EXPECT_EQ(upside.Exif.Orientation, 3);
}

// A file that can't be decoded gives no bitmap and a nonzero status, and the record stays marked
// as unread. No exception is expected.
TEST(RawModule, NotARawFile) {
    if (!CarriesModule()) GTEST_SKIP() << "built without LibRaw";
    TRealRaw r;
    WriteTestFile(r.Path + "x.dng", std::string("plain text, no picture"));
    TPictInfo info;
    EXPECT_EQ(r.Raw.LoadRawBitmap(r.Path + "x.dng", &info, 0), nullptr);
    EXPECT_NE(r.Raw.Status(), 0);
    EXPECT_EQ(info.InfoRead, 0);
}
