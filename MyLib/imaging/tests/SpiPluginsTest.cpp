/*
 * Runs the Susie plug-in set against real shared libraries in a temporary folder, from the folder
 * search through the registry of picture kinds to decoded pixels. The set loads plug-ins and
 * registers their extensions in a format registry, and pictures loaded through that registry come
 * back to the set's plug-ins for decoding. A second live set raises, so each test keeps one at a
 * time and declares the folder first, which lets the set go before its files are removed. The last
 * test covers the code that writes the carried plug-in files into a folder.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "TestFiles.h"
#include "imaging/core/Colors.h"
#include "imaging/core/GraphicKinds.h"
#include "imaging/core/JpegImage.h"
#include "imaging/core/Picture.h"
#include "imaging/core/PlugInSetup.h"
#include "imaging/core/SpiPlugins.h"

namespace fs = std::filesystem;

namespace {

// A plug-in folder holding the carried JPEG plug-in, the test plug-in (upper-case name), a plug-in
// lacking IsSupported (sorted first), a Windows DLL and a file of another kind.
struct TPluginFolder : TTempFolder {
    // The base has already made the folder and ended Path with a slash, so file names are simply
    // appended. The setup object writes the carried IFJPEGX.SPI there.
    TPluginFolder() : TTempFolder("spi") {
        TNeoSetupPlugIn setup;
        setup.SetAbsolutePlugInDir(Path);
        fs::copy_file(BuildLib("spitest/testplug.spi"), Path + "TESTPLUG.SPI");
        fs::copy_file(BuildLib("spitest/brokenplug.spi"), Path + "Broken.spi");
        // The length is given because the text contains zero bytes, which would end a plain C
        // string after three characters. It counts 8 header bytes, 39 of text and the closing
        // zero.
        WriteTestFile(Path + "windows.spi", std::string("MZ\x90\0\3\0\0\0 This program cannot be run in DOS mode", 48));
        // A usable plug-in under another extension: only its name keeps the *.spi search from
        // loading it.
        fs::copy_file(BuildLib("spitest/testplug.spi"), Path + "other.dll");
    }
};

// Formats stands before Set because members are destroyed in reverse order: the set takes its
// kinds out of the registry as it goes, so the registry must still exist then.
struct TPluginSetFixture {
    TPictureFormats Formats;
    TSPIs Set;
    TPluginSetFixture() {
        Set.SearchOptions = SpsSet(spsUseAbsolutePath);
        Set.AutoSearch = false;
        Set.Formats = &Formats;
    }
};

// Calls of the test plug-in's IsSupported so far (the handle is shared with the loaded copy).
int SupportedCalls(const std::string& path) {
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so this never
    // loads a second copy with a counter of its own. It still adds a reference, which dlclose
    // gives back. The result is -1 when the library is not loaded.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!h) return -1;
    auto fn = reinterpret_cast<int (*)()>(dlsym(h, "SupportedCalls"));
    int n = fn ? fn() : -1;
    dlclose(h);
    return n;
}

// The nine bytes are the least that GetPicture of the test plug-in accepts. It copies the last
// three unchanged into each pixel, blue first, so 10, 20, 30 is read back as RGBToColor(30, 20,
// 10).
std::vector<uint8_t> TstFile(uint8_t w, uint8_t h, uint8_t b, uint8_t g, uint8_t r) {
    return {'T', 'S', 'T', '!', w, h, b, g, r};
}

}  // namespace

TEST(SpiPlugins, SearchLoadsUsablePluginsAndSkipsTheRest) {
    TPluginFolder dir;
    TPluginSetFixture s;
    // The path goes in without its trailing slash and must come back with one. The two unusable
    // files must not let an exception out of the search.
    ASSERT_NO_THROW(s.Set.SetPlugInAbsolutePath(dir.Path.substr(0, dir.Path.size() - 1)));
    EXPECT_EQ(s.Set.PlugInAbsolutePath(), dir.Path);
    ASSERT_EQ(s.Set.Count(), 2u);
    std::vector<std::string> names;
    for (size_t i = 0; i < s.Set.Count(); ++i) names.push_back(fs::path(s.Set.Items(i).ModuleFileName()).filename());
    // The order is that of the sorted file names, and other tests rely on it when they use index 1
    // for the test plug-in.
    EXPECT_EQ(names, (std::vector<std::string>{"IFJPEGX.SPI", "TESTPLUG.SPI"}));
    EXPECT_EQ(s.Set.Items(0).Version(), "00IN");
    EXPECT_TRUE(s.Set.Items(0).Import());
    // Only files matching the search can be reported as skipped, so other.dll is in neither list.
    // Broken.spi sorts before windows.spi, which fixes the two indexes below.
    ASSERT_EQ(s.Set.Skipped().size(), 2u);
    EXPECT_NE(s.Set.Skipped()[0].find("IsSupportedは["), std::string::npos) << s.Set.Skipped()[0];
    EXPECT_NE(s.Set.Skipped()[1].find("windows.spi"), std::string::npos);
    // A second search of the same folder loads nothing new.
    s.Set.Search(dir.Path + "*.spi");
    EXPECT_EQ(s.Set.Count(), 2u);
    s.Set.AutoSearch = true;
    s.Set.Loaded();
    EXPECT_EQ(s.Set.Count(), 2u);
}

TEST(SpiPlugins, CreateSpiRaisesForMissingFunction) {
    // On its own the plug-in lacking a required function raises; the search above skips it.
    EXPECT_THROW(CreateSPI(BuildLib("spitest/brokenplug.spi")), ESPIInvalidAPI);
    // A file that cannot be loaded at all gives null, unlike one that loads but lacks a function.
    EXPECT_EQ(CreateSPI("/nonexistent/x.spi"), nullptr);
}

TEST(SpiPlugins, ImportExtensionsAreRegistered) {
    TPluginFolder dir;
    TPluginSetFixture s;
    s.Set.SetPlugInAbsolutePath(dir.Path);
    // The upper-case .JPG checks that lookup ignores case; .tst comes from the pattern the test
    // plug-in reports.
    for (const char* ext : {".jpg", ".jpe", ".jpeg", ".jfif", ".JPG", ".tst"}) {
        const TPictureFormats::TEntry* e = s.Formats.Find(ext);
        ASSERT_NE(e, nullptr) << ext;
        EXPECT_NE(dynamic_cast<TSPIBitmap*>(e->Factory().get()), nullptr) << ext;
    }
    EXPECT_EQ(s.Formats.Find(".jpeg")->Description, "JPEG picture");
    EXPECT_TRUE(s.Set.JpgRegistered());
}

TEST(SpiPlugins, TheSetsKindsLeaveTheRegistryWithTheirPlugins) {
    // A registry with the built-in kinds, as the program's: the set's registrations go over them
    // and leave with the plug-ins, so that the built-in kinds read the files again.
    TPluginFolder dir;
    TPictureFormats formats;
    RegisterBuiltinGraphics(formats);
    const std::vector<uint8_t> jpeg = MakeTestJpeg(8, 6);
    // Creates a new object for the extension and names it by its dynamic type, which shows whose
    // registration currently wins.
    auto kindOf = [&](const char* ext) -> std::string {
        std::unique_ptr<TGraphic> g = formats.Create(ext);
        if (!g) return "none";
        if (dynamic_cast<TSPIBitmap*>(g.get())) return "plug-in";
        if (dynamic_cast<TJPEGImage*>(g.get())) return "jpeg";
        return "other";
    };
    {
        TSPIs set;
        set.SearchOptions = SpsSet(spsUseAbsolutePath);
        set.AutoSearch = false;
        set.Formats = &formats;
        set.SetPlugInAbsolutePath(dir.Path);
        ASSERT_EQ(set.Count(), 2u);
        EXPECT_EQ(kindOf(".jpg"), "plug-in");
        EXPECT_EQ(kindOf(".tst"), "plug-in");
        TPicture picture;
        picture.LoadFromMemory(".jpg", jpeg.data(), jpeg.size(), formats);
        EXPECT_EQ(picture.Width(), 8);
        // Deleting the test plug-in takes only its kind away.
        set.Delete(1);
        // Index 1 is TESTPLUG.SPI. No built-in kind reads .tst, so nothing is left for it.
        EXPECT_EQ(kindOf(".tst"), "none");
        EXPECT_EQ(kindOf(".jpg"), "plug-in");
    }
    // Leaving the block destroyed the set. Current must be null again, or the set created further
    // down would raise.
    EXPECT_EQ(TSPIs::Current(), nullptr);
    for (const char* ext : {".jpg", ".jpe", ".jpeg", ".jfif"}) EXPECT_EQ(kindOf(ext), "jpeg") << ext;
    TPicture picture;
    picture.LoadFromMemory(".jpg", jpeg.data(), jpeg.size(), formats);
    EXPECT_EQ(picture.Width(), 8);
    // Clearing a set unregisters as destroying it does.
    TSPIs set;
    set.SearchOptions = SpsSet(spsUseAbsolutePath);
    set.Formats = &formats;
    set.SetPlugInAbsolutePath(dir.Path);
    EXPECT_EQ(kindOf(".jpeg"), "plug-in");
    // The set itself lives on here, so its own JPEG flag must be reset too.
    set.Clear();
    EXPECT_EQ(kindOf(".jpeg"), "jpeg");
    EXPECT_FALSE(set.JpgRegistered());
}

TEST(SpiPlugins, SecondSetRaises) {
    TSPIs first;
    try {
        TSPIs second;
        FAIL() << "no exception";
    } catch (const ESPIDupCreateSPIs& e) {
        EXPECT_STREQ(e.what(), "TSPIs は複数生成できません");
    }
    // The failed constructor must leave the first set in place as the current one.
    EXPECT_EQ(TSPIs::Current(), &first);
}

TEST(SpiPlugins, FindSpisPutsMatchingPluginsFirst) {
    TPluginFolder dir;
    TPluginSetFixture s;
    s.Set.SetPlugInAbsolutePath(dir.Path);
    auto name = [](TSPI* p) { return fs::path(p->ModuleFileName()).filename().string(); };
    // Only the name matters, as no such file exists. Both plug-ins are returned, with the match
    // moved ahead of IFJPEGX.SPI, which was loaded first.
    auto forTst = s.Set.FindSPIs("a/b.TST");
    ASSERT_EQ(forTst.size(), 2u);
    EXPECT_EQ(name(forTst[0]), "TESTPLUG.SPI");
    auto forJpeg = s.Set.FindSPIs("x.jpeg");
    EXPECT_EQ(name(forJpeg[0]), "IFJPEGX.SPI");
}

TEST(SpiPlugins, JpegThroughPictureRegistryAndPreview) {
    TPluginFolder dir;
    TPluginSetFixture s;
    s.Set.SetPlugInAbsolutePath(dir.Path);
    WriteTestFile(dir.Path + "big.jpg", MakeTestJpeg(960, 720, 200));
    TPicture pic;
    pic.LoadFromFile(dir.Path + "big.jpg", s.Formats);
    auto* g = dynamic_cast<TSPIBitmap*>(pic.Graphic());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Width(), 960);
    EXPECT_EQ(g->Height(), 720);
    const uint8_t* px = g->ScanLine(719) + 3 * 959;  // bottom right: red, green near 255, blue 200
    // The source pixel has red 959 * 255 / 960 = 254 and green 719 * 255 / 720 = 254 in integer
    // division. The margin of 6 allows for JPEG loss.
    EXPECT_NEAR(px[0], 200, 6);
    EXPECT_NEAR(px[1], 254, 6);
    EXPECT_NEAR(px[2], 254, 6);
    // The flag takes effect on the next load and gives a quarter of each side: 960 / 4 = 240 and
    // 720 / 4 = 180.
    s.Set.GraphicPreview = true;
    TPicture small;
    small.LoadFromFile(dir.Path + "big.jpg", s.Formats);
    EXPECT_EQ(small.Width(), 240);
    EXPECT_EQ(small.Height(), 180);
}

TEST(SpiPlugins, CarriedJpegPluginGivesTheBuiltInDecodersPixels) {
    TPluginFolder dir;
    TPluginSetFixture s;
    s.Set.SetPlugInAbsolutePath(dir.Path);
    // Odd sizes: rows padded to four bytes, chroma subsampled blocks cut at the edges. The large
    // ones go on blocks kept for reuse: the second takes the first's, pixels where its rows end.
    for (auto [w, h] : {std::pair{333, 251}, {64, 48}, {1, 1}, {2000, 1500}, {2001, 1501}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const std::vector<uint8_t> jpeg = MakeTestJpeg(w, h, 90);
        const std::string file = dir.Path + "p" + std::to_string(w) + ".jpg";
        WriteTestFile(file, jpeg);
        TPicture pic;
        pic.LoadFromFile(file, s.Formats);
        auto* g = dynamic_cast<TSPIBitmap*>(pic.Graphic());
        ASSERT_NE(g, nullptr);
        // Both sides decode the same bytes, so the rows are compared exactly, with no margin for
        // loss.
        const std::unique_ptr<TDibBitmap> own = DecodeJpeg(jpeg.data(), jpeg.size());
        ASSERT_EQ(g->Width(), own->Width());
        ASSERT_EQ(g->Height(), own->Height());
        ASSERT_EQ(g->BitCount(), 24);
        for (int y = 0; y < h; ++y) {
            ASSERT_TRUE(std::equal(g->ScanLine(y), g->ScanLine(y) + 3 * w, own->ScanLine(y))) << "row " << y;
            // Checks the padding after the pixels. Width 333 uses 999 bytes of a 1000-byte row,
            // leaving one to test; width 64 uses 192 and leaves none. Stale bytes of a reused
            // block would show up here.
            for (size_t x = 3 * static_cast<size_t>(w); x < g->Stride(); ++x)
                ASSERT_EQ(g->ScanLine(y)[x], 0) << "row " << y << ", byte " << x;
        }
    }
}

TEST(SpiPlugins, MacBinaryHeaderIsTriedAt128) {
    TPluginFolder dir;
    TPluginSetFixture s;
    s.Set.SetPlugInAbsolutePath(dir.Path);
    std::vector<uint8_t> data(128, 0);
    auto body = TstFile(3, 2, 10, 20, 30);
    data.insert(data.end(), body.begin(), body.end());
    const std::string plug = dir.Path + "TESTPLUG.SPI";
    // The counter runs on for as long as the library stays loaded, so only the difference counts.
    int before = SupportedCalls(plug);
    TSPIGraphic g;
    g.LoadFromStreamWithName(data.data(), data.size(), "mac.tst");
    // The first question sees 128 zero bytes and is refused; the second sees "TST!" at offset 128.
    EXPECT_EQ(SupportedCalls(plug) - before, 2);
    ASSERT_EQ(g.Width(), 3);
    EXPECT_EQ(g.Bitmap()->PixelColor(2, 1), RGBToColor(30, 20, 10));
    // Without the second try only the zeros are looked at, and no reader accepts them.
    s.Set.MacBinary = false;
    EXPECT_THROW(g.LoadFromStreamWithName(data.data(), data.size(), "mac.tst"), EImageError);
}

TEST(SpiPlugins, BmpTriesPlainReaderFirst) {
    TPluginFolder dir;
    TPluginSetFixture s;
    s.Set.SetPlugInAbsolutePath(dir.Path);
    TDibBitmap b(4, 3, 24);
    b.SetPixelColor(1, 1, RGBToColor(1, 2, 3));
    std::vector<uint8_t> bmp;
    b.SaveToMemory(bmp);
    const std::string plug = dir.Path + "TESTPLUG.SPI";
    int n0 = SupportedCalls(plug);
    TSPIBitmap a;
    a.LoadFromStreamWithName(bmp.data(), bmp.size(), "x.BMP");
    EXPECT_EQ(SupportedCalls(plug), n0);  // never asked
    EXPECT_EQ(a.PixelColor(1, 1), RGBToColor(1, 2, 3));
    TSPIBitmap c;
    c.LoadFromStreamWithName(bmp.data(), bmp.size(), "x.dat");
    // Only a rise is checked, which leaves open how many offsets are tried.
    EXPECT_GT(SupportedCalls(plug), n0);  // plug-ins first, then the plain reader
    EXPECT_EQ(c.Width(), 4);
    TSPIBitmap d;
    // Bytes that are neither "TST!" nor a bitmap header make every reader fail, which leads to the
    // final message.
    std::vector<uint8_t> junk(50, 7);
    try {
        d.LoadFromStreamWithName(junk.data(), junk.size(), "x.tst");
        FAIL();
    } catch (const EImageError& e) {
        EXPECT_STREQ(e.what(), "Susie Plugins could not decode");
    }
}

// A stream handed to the bitmap goes to its event when one is set, else to its own reading.
TEST(SpiPlugins, TheBitmapsStreamEventTakesTheStreamInPlaceOfItsOwnReading) {
    TPluginFolder dir;
    TPluginSetFixture s;
    s.Set.SetPlugInAbsolutePath(dir.Path);
    const std::vector<uint8_t> data = TstFile(3, 2, 10, 20, 30);
    TSPIBitmap own;
    // No file name is passed, so the plug-in is found by content alone.
    own.LoadFromMemory(data.data(), data.size());
    ASSERT_EQ(own.Width(), 3);
    EXPECT_EQ(own.PixelColor(2, 1), RGBToColor(30, 20, 10));

    TSPIBitmap handed;
    const uint8_t* seen = nullptr;
    size_t seenSize = 0;
    handed.OnLoadFromStreamWithName = [&](const uint8_t* d, size_t n, const std::string&) {
        seen = d;
        seenSize = n;
    };
    handed.LoadFromMemory(data.data(), data.size());
    // Equal pointers show that the handler gets the caller's own buffer, not a copy.
    EXPECT_EQ(seen, data.data());
    EXPECT_EQ(seenSize, data.size());
    // The handler decodes nothing, so a width of 0 proves that the bitmap did not read the stream
    // as well.
    EXPECT_EQ(handed.Width(), 0);
}

TEST(SpiPlugins, ProgressPercentAndAbort) {
    TPluginFolder dir;
    TPluginSetFixture s;
    s.Set.SetPlugInAbsolutePath(dir.Path);
    auto data = TstFile(2, 2, 1, 1, 1);
    std::vector<std::pair<TProgressStage, int>> seen;
    std::vector<std::string> texts;
    TSPIGraphic g;
    g.OnProgress = [&](TProgressStage st, int p, const std::string& m) {
        seen.push_back({st, p});
        texts.push_back(m);
    };
    g.LoadFromStreamWithName(data.data(), data.size(), "a.tst");
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen.front(), std::make_pair(psStarting, 0));
    EXPECT_EQ(texts.front(), "Loading Graphic by Susie Plugin");
    EXPECT_EQ(seen.back(), std::make_pair(psEnding, 100));
    EXPECT_EQ(texts.back(), "Loaded Graphic by Susie Plugin");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Loading by [TESTPLUG.SPI]"), texts.end());
    // The plug-in reports 50 of 100: MulDiv(50, 97, 100) + 2 = 51 (48.5 rounds away from zero).
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::make_pair(psRunning, 51)), seen.end());
    // Throws only while running and above 1 percent, so the starting report passes and the
    // plug-in's 51 triggers it. The caller must then see an EImageError.
    g.OnProgress = [&](TProgressStage st, int p, const std::string&) {
        if (st == psRunning && p > 1) throw ESPIAbort();
    };
    EXPECT_THROW(g.LoadFromStreamWithName(data.data(), data.size(), "a.tst"), EImageError);
}

TEST(PlugInSetup, WritesCarriedFilesOnceWithTrailingSlash) {
    TTempFolder dir("setup");
    TNeoSetupPlugIn setup;
    // The plugIn folder does not exist yet; the setup has to create it.
    setup.SetAbsolutePlugInDir(dir.Path + "plugIn");
    EXPECT_EQ(setup.PlugInDir(), dir.Path + "plugIn/");
    EXPECT_TRUE(fs::exists(dir.Path + "plugIn/IFJPEGX.SPI"));
    EXPECT_TRUE(fs::exists(dir.Path + "plugIn/1.jpg"));
    // A user's own file of the same name is never replaced.
    WriteTestFile(dir.Path + "plugIn/IFJPEGX.SPI", std::string("mine"));
    setup.SetAbsolutePlugInDir(dir.Path + "plugIn/");
    // Four bytes is the length of "mine".
    EXPECT_EQ(fs::file_size(dir.Path + "plugIn/IFJPEGX.SPI"), 4u);
    // The missing file serves as a probe: another run of the setup would write it again.
    fs::remove(dir.Path + "plugIn/1.jpg");
    setup.SetDirType(nspUseAbsolute);  // same value: nothing happens
    EXPECT_FALSE(fs::exists(dir.Path + "plugIn/1.jpg"));
}
