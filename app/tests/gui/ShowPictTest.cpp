// The picture viewer on camera files: the picture and its line in the black bar, its arrows
// stepping through the folder list, its place kept; its loader's RAW and EXIF roads.
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/NeoImager.h"
#include "app/TovRawDecoders.h"
#include "app/TovShowPict.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/CameraPictures.h"
#include "base/core/Resources.h"
#include "controls/qt/MacBasis.h"
#include "imaging/core/PlugInSetup.h"
#include "pictureview/qt/NeoPBase.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// The colour in the middle of the picture the view shows.
QColor ShownMiddle(TNeoPBase& view) {
    // Samples the centre of the view's display rectangle, not of the whole widget, because the
    // black bar takes part of the widget and would shift the middle off the picture.
    const QImage shot = view.Widget()->grab().toImage();
    const TRect d = view.DisplayRect();
    return shot.pixelColor((d.Left + d.Right) / 2, (d.Top + d.Bottom) / 2);
}

// Runs the whole program on a folder of three written camera files. Their names start with a, b
// and c so that the list order is known: index 0 is the DNG, 1 the lake and 2 the field. The tests
// count on these positions when they choose a picture or step with the arrows.
class ShowPictTest : public ::testing::Test {
protected:
    void SetUp() override {
        FFolder = (Home() / "viewer").string();
        fs::create_directories(FFolder);
        FDng = WriteCameraDng(fs::path(FFolder) / "a_shot.dng");
        WriteCameraJpeg(fs::path(FFolder) / "b_lake.jpg", RGB(0, 0, 220), "By the lake");
        WriteCameraJpeg(fs::path(FFolder) / "c_field.jpg", RGB(0, 200, 0), "In the field");
        FProgram = std::make_unique<TTovProgram>(std::vector<std::string>{FFolder});
        ASSERT_TRUE(FProgram->Start());
        // The recorder is put in place after the start, so the boxes it collects belong to the
        // test's own actions. FBoxes is declared before FScope and therefore outlives the scope
        // that points at it.
        FScope.emplace(&FBoxes);
        // The viewer steps through this list, so it has to be complete before a test picks an
        // index in it.
        ASSERT_TRUE(WaitForListIdle(W().Photos().FolderList()));
        ASSERT_EQ(W().Photos().FolderList().Count(), 3);
    }
    void TearDown() override {
        // Google Test runs TearDown even after SetUp has failed, so the program may not exist yet.
        // The viewer is hidden while its program is still there, and the scope ends before the
        // program does.
        if (FProgram && W().Forms().Viewer()) W().Forms().Viewer()->Hide();
        FScope.reset();
        FProgram.reset();
    }
    TNeoTov& W() { return *FProgram->MainWindow(); }
    // The cast is to a reference, so a list of another type throws bad_cast here and fails the
    // test at once rather than handing back a null.
    TMyPList& Folder() { return dynamic_cast<TPListThumbs&>(W().Photos().FolderList()).List(); }
    void Click(TControl* c) {
        // Sends a real mouse press and release to the middle of the control, then runs the pending
        // events so that work queued by the click is done before the caller checks the result.
        QTest::mouseClick(c->Widget(), Qt::LeftButton, {}, c->Widget()->rect().center());
        QApplication::processEvents();
    }
    std::unique_ptr<TTovProgram> FProgram;
    TRecordingMessageBoxes FBoxes;
    std::optional<TMessageBoxesScope> FScope;
    std::string FFolder, FDng;
};

TEST_F(ShowPictTest, TheViewerShowsThePictureWithItsBarAndItsArrowsStepThroughTheList) {
    TTovShowPict& viewer = *W().Forms().Viewer();
    EXPECT_EQ(viewer.NeoPBase1->BlackBarType(), cblackHT20);
    EXPECT_EQ(viewer.MtPicNext->Tag, 1);
    EXPECT_EQ(viewer.MtPicPrev->Tag, -1);
    // Index 1 is the lake picture, in the middle of the list, which leaves one step in both
    // directions for the arrow clicks below.
    Folder().SetCurrent(1, false);
    viewer.SetBounds(40, 40, 640, 480);
    viewer.ShowFile(W().Photos().FolderList().CurrentPath());
    QApplication::processEvents();
    EXPECT_EQ(viewer.Caption(), FFolder + "/b_lake.jpg");
    EXPECT_EQ(viewer.FileName(), FFolder + "/b_lake.jpg");
    EXPECT_TRUE(viewer.NeoPBase1->BarShown());
    EXPECT_FALSE(viewer.NeoPBase1->BarLine().empty());
    // The picture has to end above the strip at the bottom of the view: in a view 400 pixels high,
    // Bottom must be below 381.
    EXPECT_LT(viewer.NeoPBase1->DisplayRect().Bottom, viewer.NeoPBase1->Height() - 19);
    const QColor lake = ShownMiddle(*viewer.NeoPBase1);
    // The picture was written as RGB(0, 0, 220). The limits are wide because JPEG compression and
    // scaling shift the colour a little.
    EXPECT_GT(lake.blue(), 150);
    EXPECT_LT(lake.red(), 60);
    // The imager still knows which file it loaded although the bitmap has gone on to the view.
    EXPECT_EQ(viewer.NeoImager1->Entry().FileName, FFolder + "/b_lake.jpg");
    EXPECT_TRUE(viewer.NeoImager1->Entry().Scan.Bitmap == nullptr);  // the view owns the picture
    const std::string language = UILanguage() == 0 ? "jp" : "en";
    EXPECT_TRUE(
        ShotOf(viewer).save(QString::fromStdString(ScreenshotFolder() + "/viewer-camera-" + language + ".png")));

    // The rows run in order and each starts where the one before ended. From index 1 the clicks
    // lead to 2, stay at 2, then go to 1, 0 and stay at 0, so the list does not wrap round at
    // either end.
    const struct {
        TControl* arrow;
        const char* shown;
    } steps[] = {{viewer.MtPicNext, "c_field.jpg"},
                 {viewer.MtPicNext, "c_field.jpg"},  // at the end
                 {viewer.MtPicPrev, "b_lake.jpg"},
                 {viewer.MtPicPrev, "a_shot.dng"},
                 {viewer.MtPicPrev, "a_shot.dng"}};
    for (const auto& s : steps) {
        Click(s.arrow);
        EXPECT_EQ(viewer.FileName(), FFolder + "/" + s.shown);
        EXPECT_EQ(viewer.Caption(), FFolder + "/" + s.shown);
    }
    // The last step left the viewer on the DNG, and this block looks at that picture. Without the
    // RAW module just the names checked in the loop apply, since they do not depend on a decoded
    // picture.
    if (CarriesRawModule()) {
        // The DNG as its camera preview: red.
        const QColor shot = ShownMiddle(*viewer.NeoPBase1);
        EXPECT_GT(shot.red(), 150) << shot.name().toStdString();
        EXPECT_LT(shot.green(), 60);
        EXPECT_TRUE(
            ShotOf(viewer).save(QString::fromStdString(ScreenshotFolder() + "/viewer-dng-" + language + ".png")));
    }
    EXPECT_TRUE(FBoxes.Shown.empty());
}

// The first viewer lives in its own block, so it is destroyed before the second is built. The
// place must have been stored by then and be read again when the second is constructed; neither
// window is shown.
TEST_F(ShowPictTest, TheViewerComesBackWhereItWasLeft) {
    const TRect placed = Bounds(123, 87, 520, 410);
    {
        TTovShowPict viewer(nullptr, W().Photos().FolderList());
        viewer.SetBoundsRect(placed);
    }
    TTovShowPict again(nullptr, W().Photos().FolderList());
    EXPECT_EQ(again.BoundsRect(), placed);
    EXPECT_EQ(again.NeoPBase1->Align(), alClient);
}

TEST_F(ShowPictTest, TheImagerFillsTheDisplayTextsAndFindsABusyRawDecoderWithoutAPicture) {
    TNeoImager imager(nullptr);
    // Both handlers write into one vector, so the tests below check the order of the two events as
    // well as their number.
    std::vector<std::string> events;
    imager.OnImageLoaded = [&](TObject*, TImgEntry& e) {
        events.push_back("loaded " + fs::path(e.FileName).filename().string());
    };
    imager.OnExpandExif = [&](TObject*, TImgEntry& e) {
        events.push_back("exif " + fs::path(e.FileName).filename().string());
    };
    // Counts the display lines that read NA. The lambda reads the imager's live entry, so each
    // call reflects the state at that moment.
    auto notApplicable = [&] {
        const auto& l = imager.Entry().ExifDisplay.Lines;
        return std::count(l.begin(), l.end(), "NA");
    };
    // The count of an imager that has loaded nothing is the baseline: a load with EXIF must bring
    // the number down, and Clear must bring it back to exactly this value.
    const long none = notApplicable();
    EXPECT_GT(none, 10);

    // A camera JPEG: its picture, its record completed, its texts filled.
    const std::string lake = FFolder + "/b_lake.jpg";
    UPictInfo record = NewPictInfo();
    // The record goes in marked as a JPEG not yet read. The load changes the kind to pkJpegExif
    // and fills in the comment, so the caller's record is an output as well as an input.
    record->Exif.Kind = pkJpegUnread;
    ASSERT_TRUE(imager.LoadToEntry(lake, record.get()));
    EXPECT_EQ(events, (std::vector<std::string>{"exif b_lake.jpg", "loaded b_lake.jpg"}));
    ASSERT_NE(imager.Entry().Scan.Bitmap, nullptr);
    EXPECT_EQ(imager.Entry().Scan.Width, 640);
    EXPECT_EQ(record->Exif.Kind, pkJpegExif);
    EXPECT_EQ(record->Comment, "By the lake");
    EXPECT_LT(notApplicable(), none);
    imager.Clear();
    EXPECT_EQ(notApplicable(), none);
    EXPECT_EQ(imager.Entry().Scan.Bitmap, nullptr);

    // Without the texts.
    events.clear();
    // With the texts switched off the exif event must stay away, while the loaded event still
    // comes and the picture arrives in alpha.
    imager.NoExpandExif = true;
    TAlphaScan alpha;
    ASSERT_TRUE(imager.LoadToAlphaScan(lake, record.get(), alpha));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded b_lake.jpg"}));
    EXPECT_EQ(alpha.Color.Width, 640);
    imager.NoExpandExif = false;

    // The file name alone loads with the imager's own record.
    events.clear();
    // Setting the name is enough to start a load. No record is passed, so the file's data is
    // looked up in the imager's own one, whose FileName holds the name without its folder.
    imager.SetFileName(FFolder + "/c_field.jpg");
    EXPECT_EQ(imager.FileName(), FFolder + "/c_field.jpg");
    EXPECT_EQ(imager.OwnInfo().FileName, "c_field.jpg");
    EXPECT_EQ(events.back(), "loaded c_field.jpg");

    if (!CarriesRawModule()) return;
    TTovRawDecoders& raw = W().Forms().RawDecoders();
    // Both the decoder and its lock belong to the program and are merely lent to the imager. The
    // imager is a local of this test and is gone before TearDown ends the program.
    imager.RawCompo = raw.MacRaw1.get();
    imager.RawCompoLock = &raw.PictureDecoderLock();
    UPictInfo rawRecord = NewPictInfo();
    rawRecord->Exif.Kind = pkRaw;
    events.clear();
    ASSERT_TRUE(imager.LoadToAlphaScan(FDng, rawRecord.get(), alpha));
    EXPECT_EQ(alpha.Color.Width, 160);  // the camera's preview
    // The record says 320 while the bitmap is 160 wide: the size kept in the record is not that of
    // the preview, so one must not be used in place of the other.
    EXPECT_EQ(rawRecord->Exif.PixelWidth, 320);
    {
        // While another decode holds the component: no picture; only LoadToEntry reports.
        std::lock_guard<std::mutex> busy(raw.PictureDecoderLock());
        events.clear();
        // The lock is held by this same thread until the block ends, so the loader has to give up
        // at once. If it waited for the decoder, this call would not return.
        EXPECT_FALSE(imager.LoadToAlphaScan(FDng, rawRecord.get(), alpha));
        // alpha still held the preview of the load before; a refused load must leave it empty and
        // not with the old picture.
        EXPECT_EQ(alpha.Color.Bitmap, nullptr);
        EXPECT_TRUE(events.empty());
        EXPECT_FALSE(imager.LoadToEntry(FDng, rawRecord.get()));
        // The report carries an empty file name, which is how a listener can tell that the entry
        // holds no picture. No exif event precedes it.
        EXPECT_EQ(events, (std::vector<std::string>{"loaded "}));
    }
    FreeAlphaScan(alpha);
}

}  // namespace
