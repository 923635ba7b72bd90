// Camera RAW pictures on every road of the program: the lists' thumbnails, the picture editor,
// the builder's loader, and a build that has no RAW module.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/CamView.h"
#include "app/TovRawDecoders.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/CameraPictures.h"
#include "base/core/Resources.h"
#include "gallery/FlashFrame.h"
#include "imaging/core/JpegImage.h"
#include "imaging/core/Picture.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PlugInSetup.h"
#include "picturelist/core/ThumbBitmap.h"
#include "pictureview/qt/MacPict.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// The colour of the middle of a picture, as "r", "g", "b" lit channels.
std::string MiddleLit(const TDibBitmap& b) {
    // The low byte is red, the next green, the third blue. A channel counts as lit only above 128,
    // so RGB(0, 0, 220) gives "--b", and small losses from JPEG coding do not change the answer.
    const uint32_t c = b.PixelColor(b.Width() / 2, b.Height() / 2);
    std::string s;
    s += (c & 0xFF) > 128 ? 'r' : '-';
    s += ((c >> 8) & 0xFF) > 128 ? 'g' : '-';
    s += ((c >> 16) & 0xFF) > 128 ? 'b' : '-';
    return s;
}

// The two loaders of one decoder set are told apart by colour: the preview inside the DNG has a
// red middle, so "r--" means the preview was used and anything else means the photo itself was
// decoded.
TEST(RawRoad, ThumbnailsComeFromThePreviewAndPicturesFromTheFullDecode) {
    if (!CarriesRawModule()) GTEST_SKIP() << "built without LibRaw";
    const fs::path home = Home() / "rawdecoders";
    fs::create_directories(home / "cache");
    // The 6 is the orientation that the thumbnail's record reports below. It stands for a quarter
    // turn, so the upright full picture swaps its sides.
    const std::string dng = WriteCameraDng(home / "shot.dng", 6);
    TTovRawDecoders raw((home / "data").string());
    EXPECT_TRUE(fs::is_regular_file(home / "data/plugIn" / TNeoSetupPlugIn::PlugInFileName));
    EXPECT_EQ(raw.MacRaw1->RawPlugInFolder(), (home / "data/plugIn/").string());
    EXPECT_FALSE(raw.MacRaw1->UseExifThumb);
    EXPECT_TRUE(raw.ThumbRaw->UseExifThumb);
    raw.CacheFolderOf = [&] { return (home / "cache").string(); };

    UPictInfo thumbRecord = NewPictInfo();
    thumbRecord->Exif.Kind = pkRaw;
    TPictInfo* p = thumbRecord.get();
    std::unique_ptr<TDibBitmap> thumb;
    raw.ThumbLoader()(nullptr, dng, "", p, thumb);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->Width(), 160);
    EXPECT_EQ(MiddleLit(*thumb), "r--");
    // The record gets the size of the photo, 320 wide, although the bitmap handed back is a 160
    // wide thumbnail.
    EXPECT_EQ(thumbRecord->Exif.PixelWidth, 320);
    EXPECT_EQ(thumbRecord->Exif.Orientation, 6);
    EXPECT_EQ(raw.ThumbRaw->CacheFolder(), (home / "cache/").string());

    // The editor's and the builder's loader: the decoded photo, turned upright by the record.
    UPictInfo record = NewPictInfo();
    record->Exif.Kind = pkRaw;
    int w = 0, h = 0;
    std::unique_ptr<TDibBitmap> full = LoadRawFor(dng, record.get(), "", raw.PictureLoader(), w, h);
    ASSERT_NE(full, nullptr);
    // The photo is 320 x 240 as stored; turned for orientation 6 it comes out 240 wide and 320
    // high.
    EXPECT_EQ(full->Width(), 240);
    EXPECT_EQ(full->Height(), 320);
    EXPECT_NE(MiddleLit(*full), "r--");
    EXPECT_FALSE(raw.Unavailable());
    EXPECT_TRUE(raw.PictureDecoderIdle());
    {
        // While a caller holds the decoder's lock, the decoder must report itself busy. The inner
        // block gives the lock back before the decoders are destroyed.
        std::lock_guard<std::mutex> busy(raw.PictureDecoderLock());
        EXPECT_FALSE(raw.PictureDecoderIdle());
    }
}

// Which kind reads ".jpg" files in the program's registry now.
std::string JpegKind() {
    // The registry is asked for a fresh object and its dynamic type tells which kind is
    // registered. A null result fails both casts and ends as "other".
    std::unique_ptr<TGraphic> g = TPictureFormats::Default().Create(".jpg");
    if (dynamic_cast<TSPIBitmap*>(g.get())) return "plug-in";
    if (dynamic_cast<TJPEGImage*>(g.get())) return "built-in";
    return "other";
}

// The DNG's thumbnail through the loader a list was given.
std::string ThumbnailLit(const TMRawLoader& loader, const std::string& dng) {
    // Each call starts from a new record and an empty bitmap, so nothing an earlier load filled in
    // can pass for a result. "none" means the loader left the bitmap empty.
    UPictInfo record = NewPictInfo();
    record->Exif.Kind = pkRaw;
    TPictInfo* p = record.get();
    std::unique_ptr<TDibBitmap> thumb;
    loader(nullptr, dng, "", p, thumb);
    return thumb ? MiddleLit(*thumb) : "none";
}

// Ownership of the plug-in set is followed through the JPEG kind in the registry: built-in before
// any decoders exist, plug-in while at least one holds the set, built-in again after the last is
// gone.
TEST(RawRoad, DecodersAliveAtOnceShareOnePlugInSetThatLeavesWithTheLast) {
    if (!CarriesRawModule()) GTEST_SKIP() << "built without LibRaw";
    const fs::path home = Home() / "rawshared";
    fs::create_directories(home);
    const std::string dng = WriteCameraDng(home / "shot.dng", 6);
    // This starting point matters: a set still held from an earlier test would make the later
    // checks meaningless.
    EXPECT_EQ(JpegKind(), "built-in");
    auto first = std::make_unique<TTovRawDecoders>((home / "one").string());
    auto second = std::make_unique<TTovRawDecoders>((home / "two").string());
    ASSERT_NE(first->SPIs1, nullptr);
    // The two were given different data folders, yet they hold the very same set object.
    EXPECT_EQ(first->SPIs1, second->SPIs1);
    EXPECT_EQ(TSPIs::Current(), first->SPIs1.get());
    EXPECT_GE(first->SPIs1->Count(), 1u);
    EXPECT_EQ(JpegKind(), "plug-in");
    // Dropping the first holder must not unregister anything, because the second still shares the
    // set.
    first.reset();
    // The embedded preview is a JPEG: it decodes through the plug-ins of the set still held.
    EXPECT_EQ(JpegKind(), "plug-in");
    EXPECT_EQ(ThumbnailLit(second->ThumbLoader(), dng), "r--");
    second.reset();
    EXPECT_EQ(TSPIs::Current(), nullptr);
    EXPECT_EQ(JpegKind(), "built-in");
}

// The second pass is the real check: the set of the first window has been destroyed by then, so
// the next program has to register a working one of its own.
TEST(RawRoad, TwoWindowsOneAfterTheOtherEachDecodeThroughTheirOwnPlugInSet) {
    if (!CarriesRawModule()) GTEST_SKIP() << "built without LibRaw";
    const fs::path folder = Home() / "rawwindows";
    fs::create_directories(folder);
    const std::string dng = WriteCameraDng(folder / "shot.dng", 6);
    WriteCameraJpeg(folder / "lake.jpg", RGB(0, 0, 220), "By the lake");
    for (int window = 0; window < 2; ++window) {
        SCOPED_TRACE(window);
        {
            TTovProgram program(std::vector<std::string>{folder.string()});
            ASSERT_TRUE(program.Start());
            // Locals are destroyed in reverse order: the scope goes first, then the boxes it
            // points to, and the program last.
            TRecordingMessageBoxes boxes;
            TMessageBoxesScope scope(&boxes);
            TNeoTov& w = *program.MainWindow();
            ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
            EXPECT_EQ(JpegKind(), "plug-in");
            TMyPList& list = dynamic_cast<TPListThumbs&>(w.Photos().FolderList()).List();
            EXPECT_EQ(ThumbnailLit(list.Thumbs().RawLoader, dng), "r--");
            // The camera JPEG's picture too, through the plug-ins.
            std::unique_ptr<TDibBitmap> lake = LoadPictureViaPicture((folder / "lake.jpg").string());
            ASSERT_NE(lake, nullptr);
            EXPECT_EQ(MiddleLit(*lake), "--b");
        }
        // The window is gone: so are its kinds, and the built-in kind reads JPEGs again.
        EXPECT_EQ(TSPIs::Current(), nullptr);
        EXPECT_EQ(JpegKind(), "built-in");
        // The same file is decoded again with no set present, so the blue middle now comes from
        // the built-in kind.
        std::unique_ptr<TDibBitmap> lake = LoadPictureViaPicture((folder / "lake.jpg").string());
        ASSERT_NE(lake, nullptr);
        EXPECT_EQ(MiddleLit(*lake), "--b");
    }
}

// There is no skip here: the decoders are handed an empty module handle, so the test runs whether
// or not the build carries LibRaw.
TEST(RawRoad, WithoutAModuleARawPictureGivesNothingAndIsReportedOnce) {
    const fs::path home = Home() / "rawmissing";
    fs::create_directories(home);
    const std::string dng = WriteCameraDng(home / "shot.dng");
    // Components that carry no module stand for a build without LibRaw.
    TTovRawDecoders raw((home / "data").string(), std::make_shared<TRawModuleHandle>(), false);
    std::vector<std::string> reported;
    raw.OnRawUnavailable = [&](const std::string& file) { reported.push_back(file); };
    TPictInfo info;
    TPictInfo* p = &info;
    std::unique_ptr<TDibBitmap> thumb;
    raw.ThumbLoader()(nullptr, dng, "", p, thumb);
    EXPECT_EQ(thumb, nullptr);
    EXPECT_EQ(raw.PictureLoader()(dng, kRawLoadFlag, &info, ""), nullptr);
    raw.ThumbLoader()(nullptr, dng, "", p, thumb);
    EXPECT_TRUE(raw.Unavailable());
    // Three loads fail, two for thumbnails and one for the picture, but the list holds a single
    // path: the report is shared by both loaders and not repeated.
    EXPECT_EQ(reported, (std::vector<std::string>{dng}));
    EXPECT_NE(RawUnavailableText(dng).find("shot.dng"), std::string::npos);
}

// Runs the whole program on a folder with one DNG and one JPEG. SetUp returns only once the folder
// list is idle, so tests can read its records and thumbnails straight away.
class RawProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CarriesRawModule()) GTEST_SKIP() << "built without LibRaw";
        FFolder = (Home() / "rawfolder").string();
        fs::create_directories(FFolder);
        FDng = WriteCameraDng(fs::path(FFolder) / "a_shot.dng");
        WriteCameraJpeg(fs::path(FFolder) / "b_lake.jpg", RGB(0, 0, 220), "By the lake");
        FProgram = std::make_unique<TTovProgram>(std::vector<std::string>{FFolder});
        ASSERT_TRUE(FProgram->Start());
        FScope.emplace(&FBoxes);
        ASSERT_TRUE(WaitForListIdle(W().Photos().FolderList()));
    }
    // GoogleTest calls this even when SetUp skipped or failed, and resetting an empty holder does
    // nothing. The scope ends before the program, the reverse of the order in which they were
    // made.
    void TearDown() override {
        FScope.reset();
        FProgram.reset();
    }
    TNeoTov& W() { return *FProgram->MainWindow(); }
    TMyPList& Folder() { return dynamic_cast<TPListThumbs&>(W().Photos().FolderList()).List(); }
    TMyPList& Project() { return dynamic_cast<TPListThumbs&>(W().Photos().ProjectList()).List(); }
    // Gives null for a path the list does not hold. The record stays owned by the list's table, so
    // the pointer is good only while that entry exists.
    TPictInfo* Record(TMyPList& list, const std::string& path) {
        const int i = IndexOfPath(list, path);
        return i < 0 ? nullptr : list.Doc().Table.Picts.at(size_t(i)).get();
    }
    std::unique_ptr<TTovProgram> FProgram;
    TRecordingMessageBoxes FBoxes;
    std::optional<TMessageBoxesScope> FScope;
    std::string FFolder, FDng;
};

// One DNG is followed through folder list, project, editor and builder. It is written without an
// orientation, so the editor shows it 320 x 240, unturned.
TEST_F(RawProgram, TheFolderListShowsTheDngsPreviewAndTheEditorItsDecodedPhoto) {
    TPictInfo* listed = Record(Folder(), FDng);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->Exif.Kind, pkRaw);
    const TDibBitmap* thumb = Folder().Thumbs().EnsureThumbBitmap(*listed, IndexOfPath(Folder(), FDng));
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(MiddleLit(*thumb), "r--");
    EXPECT_FALSE(listed->LoadFailed);

    W().Photos().AddPathsToProject({FDng});
    TPictInfo* record = Record(Project(), FDng);
    ASSERT_NE(record, nullptr);
    TCamView& editor = *W().Forms().CamView();
    editor.Show();
    editor.Open(&Project(), FDng, record);
    QApplication::processEvents();
    const TBmpScan& shown = editor.MacPict1->OrgScan();
    ASSERT_NE(shown.Bitmap, nullptr);
    EXPECT_EQ(shown.Width, 320);
    EXPECT_EQ(shown.Height, 240);
    EXPECT_NE(MiddleLit(*shown.Bitmap), "r--");
    // The record was made from the path and the module gives no size: the info bar shows the file's.
    const int64_t bytes = static_cast<int64_t>(fs::file_size(FDng));
    EXPECT_EQ(record->FileSize, bytes);
    editor.SetBarType(2);
    const std::string bar = editor.BarInfo->Caption();
    // Sizes are rounded up to whole KB: 2049 bytes give (2049 + 1023) / 1024 = 3. The leading
    // space keeps " 3KB" from matching inside "13KB".
    EXPECT_NE(bar.find(" " + std::to_string((bytes + 1023) / 1024) + "KB"), std::string::npos) << bar;
    EXPECT_EQ(bar.find(" 0KB"), std::string::npos) << bar;
    EXPECT_TRUE(
        editor.Widget()->grab().toImage().save(QString::fromStdString(ScreenshotFolder() + "/camview-dng.png")));
    EXPECT_TRUE(ShotOf(W()).save(QString::fromStdString(ScreenshotFolder() + "/folder-list-dng.png")));
    editor.Hide();

    // The builder loads it through the editor's canvas, and through the program's loader without it.
    TFlashFrame& f = W().Publish().FlashFrame1();
    // Both are called further down, so the test stops here if either was left unset.
    ASSERT_TRUE(f.OnFlashLoadImage);
    ASSERT_TRUE(f.RawLoader);
    std::unique_ptr<TDibBitmap> built;
    // The loaders work on a copy, so fields they write do not land in the project's own record.
    TPictInfo copy = *record;
    f.OnFlashLoadImage(&f, FDng, copy, 0, built);
    ASSERT_NE(built, nullptr);
    // The editor's bitmap is the reference for the builder's, and the builder's for the direct
    // load, so all three roads must agree to within a mean difference of 1.
    EXPECT_LT(MeanDifference(*built, *shown.Bitmap), 1.0);
    int w = 0, h = 0;
    std::unique_ptr<TDibBitmap> direct = LoadPictureFor(FDng, &copy, "", w, h, f.RawLoader);
    ASSERT_NE(direct, nullptr);
    EXPECT_LT(MeanDifference(*direct, *built), 1.0);
    EXPECT_TRUE(FBoxes.Shown.empty());
}

}  // namespace
