// Camera files from folder to movie as their user meets them: a DNG and two camera JPEGs with
// their comments shown in the list, the editor and the viewer; one comment added to in the editor;
// the movie made, its texts and its RAW photo checked; the viewer in both languages.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/CamView.h"
#include "app/TovRawDecoders.h"
#include "app/TovShowPict.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/CameraPictures.h"
#include "base/core/Resources.h"
#include "controls/qt/MacBasis.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PlugInSetup.h"
#include "imaging/core/Resample.h"
#include "pictureview/qt/MacPict.h"
#include "pictureview/qt/NeoPBase.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// The movie's tags, inflated.
QByteArray InflatedMovie(const std::string& path) {
    // A file that can't be opened reads as empty and so fails the size test below, giving an empty
    // result like any file without the compressed signature.
    std::ifstream in(path, std::ios::binary);
    const QByteArray file = QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
    if (file.size() < 8 || !file.startsWith("CWS")) return {};
    // The header keeps the length of the whole inflated movie, low byte first, in bytes 4 to 7.
    // Bytes 08 01 00 00 give 264.
    const quint32 length =
        quint8(file[4]) | quint8(file[5]) << 8 | quint8(file[6]) << 16 | quint32(quint8(file[7])) << 24;
    QByteArray packed;
    // qUncompress wants the expected size, high byte first, ahead of the zlib data. The stored
    // length counts the 8 header bytes, which are not compressed, so they come off: 264 becomes
    // 256, written as 00 00 01 00.
    const quint32 body = length - 8;
    packed.append(char(body >> 24)).append(char(body >> 16)).append(char(body >> 8)).append(char(body));
    packed.append(file.mid(8));
    return qUncompress(packed);
}

// The three camera files; the lake picture's camera comment holds a link, as this program writes it.
std::string CameraFolder(const std::string& name) {
    // The prefixes a_, b_ and c_ fix the order of the files by name. The tests rely on it when
    // they step from one picture to the next and when they take the first photo of the movie.
    const fs::path folder = Home() / name;
    fs::create_directories(folder);
    WriteCameraDng(folder / "a_shot.dng");
    // The byte 0x17 parts the link from the text. The literal is split after it because a hex
    // escape takes in every hex digit that follows, and the B of "By" would be one.
    WriteCameraJpeg(folder / "b_lake.jpg", RGB(40, 90, 220),
                    "https://lake.example/\x17"
                    "By the lake");
    WriteCameraJpeg(folder / "c_field.jpg", RGB(60, 200, 60),
                    "https://field.example/\x17"
                    "In the field");
    return folder.string();
}

// Opens the project's picture with a double click and runs drive while the editor is up.
void InEditor(TNeoTov& w, const std::string& path, const std::function<void(TCamView&)>& drive) {
    // A failed ASSERT in here leaves only this helper, and the calling test goes on.
    TMyPList& project = dynamic_cast<TPListThumbs&>(w.Photos().ProjectList()).List();
    TCamView* editor = w.Forms().CamView();
    ASSERT_NE(editor, nullptr);
    bool driven = false;
    // Queued before the double click, so that drive runs from the next event loop to turn, even
    // one the editor starts inside that click.
    QTimer::singleShot(0, [&] {
        if (QTest::qWaitForWindowExposed(editor)) {
            drive(*editor);
            driven = true;
        }
        // Ctrl+Q is the user's way out. Close follows if the editor is still up, also when it was
        // never exposed and drive didn't run.
        QTest::keyClick(editor, Qt::Key_Q, Qt::ControlModifier);
        QApplication::processEvents();
        if (editor->isVisible()) editor->Close();
    });
    const int index = IndexOfPath(project, path);
    ASSERT_GE(index, 0);
    const QPoint entry = EntryCentre(project, index);
    ASSERT_NE(entry, QPoint(-1, -1));
    QTest::mouseDClick(project.Widget(), Qt::LeftButton, {}, entry);
    QApplication::processEvents();
    EXPECT_TRUE(driven);
    EXPECT_TRUE(WaitUntil([&] { return !editor->isVisible(); }, 30000));
}

TEST(CameraPictures, ADngAndTwoCameraJpegsGoFromTheFolderIntoTheMovieWithTheirTexts) {
    NEED_DISPLAY();
    // The DNG's photo can't be decoded without LibRaw, so the whole test is skipped rather than
    // failed.
    if (!CarriesRawModule()) GTEST_SKIP() << "built without LibRaw";
    StorePicturesBesideTheMovie();
    const std::string folder = CameraFolder("camera");
    const std::string dng = folder + "/a_shot.dng", lake = folder + "/b_lake.jpg";
    // The closing slash matters: file and folder names are appended to this string directly.
    const std::string out = (Home() / "camera-out").string() + "/";
    fs::create_directories(out);
    TRunning run({folder});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
    ASSERT_EQ(w.Photos().FolderList().Count(), 3);
    TMyPList& folderList = dynamic_cast<TPListThumbs&>(w.Photos().FolderList()).List();
    // The index is turned into a size_t, and at() throws on one outside the table, so a path that
    // isn't listed can't read a wrong entry.
    TPictInfo* listedDng = folderList.Doc().Table.Picts.at(size_t(IndexOfPath(folderList, dng))).get();
    EXPECT_TRUE(listedDng->HasThumb());
    EXPECT_EQ(listedDng->Exif.PixelWidth, 320);
    EXPECT_TRUE(run.Shot().save(QString::fromStdString(ScreenshotFolder() + "/e2e-camera-folder-list.png")));

    run.Click("BtAddAll");
    ASSERT_EQ(w.Photos().ProjectList().PictureCount(), 3);

    // The lake picture: its camera comment in the editor, and a line more typed under it.
    InEditor(w, lake, [&](TCamView& editor) {
        // The editor shows the two sides of the 0x17 byte apart, the link in its own box and the
        // text as the comment's only line.
        EXPECT_EQ(editor.ComboURL->Text(), "https://lake.example/");
        EXPECT_EQ(editor.CmtBox->Lines(), (std::vector<std::string>{"By the lake"}));
        auto* memo = editor.findChild<QPlainTextEdit*>("CmtBox");
        ASSERT_NE(memo, nullptr);
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, memo->viewport()->rect().center());
        // The click puts the caret wherever the centre falls; Ctrl+End takes it behind the
        // existing text, so Return opens a new last line.
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Return);
        // Nothing here saves the comment explicitly. The search of the movie's texts further down
        // proves that leaving the editor kept this line.
        QTest::keyClicks(memo, "Swans at noon");
        QApplication::processEvents();
        EXPECT_TRUE(
            ShotOf(editor, 150).save(QString::fromStdString(ScreenshotFolder() + "/e2e-editor-camera-jpeg.png")));
    });
    // The DNG: its decoded photo, not the camera's red preview.
    InEditor(w, dng, [&](TCamView& editor) {
        const TBmpScan& shown = editor.MacPict1->OrgScan();
        ASSERT_NE(shown.Bitmap, nullptr);
        EXPECT_EQ(shown.Width, 320);
        // A red preview would have a high red value here, so a value under 200 tells the decoded
        // photo from it.
        EXPECT_LT(GetRValue(shown.Bitmap->PixelColor(160, 120)), 200);
        EXPECT_TRUE(ShotOf(editor, 150).save(QString::fromStdString(ScreenshotFolder() + "/e2e-editor-dng.png")));
    });

    // The viewer from the page's open icon, stepping with the arrow key.
    folderList.SetCurrent(IndexOfPath(folderList, dng), false);
    run.Click("MtOpen");
    TTovShowPict& viewer = *w.Forms().Viewer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    EXPECT_EQ(viewer.FileName(), dng);
    // The viewer follows the folder list, so one step right from a_shot.dng must reach b_lake.jpg.
    QTest::keyClick(&viewer, Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_EQ(viewer.FileName(), lake);
    EXPECT_TRUE(ShotOf(viewer, 150).save(QString::fromStdString(ScreenshotFolder() + "/e2e-viewer-lake.png")));
    viewer.Hide();

    // The movie.
    w.activateWindow();
    // The viewer was the window in use until now. Qt shortcuts depend on the active window, so the
    // main window must be active before Ctrl+3 is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_3, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(w.CurrentPage(), pgPublish);
    run.SetText("EdOutFolder", out);
    run.SetText("EdSWFFile", "Camera.htm");
    run.Click("BtFlash");
    // The message is built only when the check fails, which means a box was shown, so front() has
    // an entry to give.
    EXPECT_TRUE(run.boxes.Shown.empty()) << run.boxes.Shown.front().Text;
    // The page name typed above also names the movie: Camera.htm gives Camera.swf in the same
    // folder.
    const std::string movie = out + "Camera.swf";
    ASSERT_TRUE(fs::is_regular_file(movie));
    const QByteArray body = InflatedMovie(movie);
    ASSERT_FALSE(body.isEmpty());
    for (const char* text :
         {"By the lake", "Swans at noon", "https://lake.example/", "In the field", "https://field.example/"})
        EXPECT_TRUE(body.contains(text)) << text;
    // The DNG's photo is its decoded picture.
    std::vector<fs::path> photos;
    for (const auto& e : fs::directory_iterator(out + "photo")) photos.push_back(e.path());
    ASSERT_EQ(photos.size(), 3u);
    // A directory is listed in no set order. Sorting makes the first entry the one compared with
    // the DNG.
    std::sort(photos.begin(), photos.end());
    int w0 = 0, h0 = 0;
    std::unique_ptr<TDibBitmap> made = LoadPictureFitted(photos[0].string(), w0, h0);
    ASSERT_NE(made, nullptr);
    UPictInfo record = NewPictInfo();
    // The record is marked as RAW before the loader gets it; the loader is called straight,
    // without the list that filled in the other records.
    record->Exif.Kind = pkRaw;
    std::unique_ptr<TDibBitmap> decoded = w.Forms().RawDecoders().PictureLoader()(dng, kRawLoadFlag, record.get(), "");
    ASSERT_NE(decoded, nullptr);
    // The movie's photo may have another size than the decoded picture, so the latter is brought
    // to the same width and height before the pixels are compared.
    std::unique_ptr<TDibBitmap> sized = ResizeBitmapBilinear(decoded.get(), made->Width(), made->Height());
    ASSERT_NE(sized, nullptr);
    // The two pictures were scaled separately, so a small mean difference is allowed instead of
    // asking for equal pixels.
    EXPECT_LT(MeanDifference(*made, *sized), 12.0) << photos[0];
}

TEST(CameraPictures, TheViewerInBothLanguages) {
    NEED_DISPLAY();
    const std::string folder = CameraFolder("camera-viewer");
    for (int language : {0, 1}) {
        // The language is stored before the program starts, and each pass starts a new one. The
        // last pass leaves 1 stored.
        SetStoredLanguage(language);
        TRunning run({folder});
        ASSERT_TRUE(run.started);
        TNeoTov& w = run.window();
        ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
        TMyPList& folderList = dynamic_cast<TPListThumbs&>(w.Photos().FolderList()).List();
        // The last of the three files is chosen so that there is a previous picture to step back
        // to.
        folderList.SetCurrent(IndexOfPath(folderList, folder + "/c_field.jpg"), false);
        run.Click("MtOpen");
        TTovShowPict& viewer = *w.Forms().Viewer();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        EXPECT_EQ(viewer.MtPicNext->Hint(), language == 0 ? "次の画像" : "Next picture");
        // The pointer rests on the previous button while the screenshot is taken.
        QTest::mouseMove(viewer.MtPicPrev->Widget(), viewer.MtPicPrev->Widget()->rect().center());
        EXPECT_TRUE(ShotOf(viewer, 300)
                        .save(QString::fromStdString(ScreenshotFolder() + "/e2e-viewer-" +
                                                     (language == 0 ? "jp" : "en") + ".png")));
        // The button must step the opposite way to the arrow key of the other test: from
        // c_field.jpg back to b_lake.jpg.
        run.Click(viewer.MtPicPrev->Widget());
        EXPECT_EQ(viewer.FileName(), folder + "/b_lake.jpg");
        viewer.Hide();
    }
}

}  // namespace
