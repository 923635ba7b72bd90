// Making a movie from the main window as its user does: pictures added to the project, the movie
// made from page 3 with the publishing window (once stopped), played in the browser view; the
// project saved under a name and opened again after a restart; a colour taken from a picture and a
// title font that show in the next movie.
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "app/PickColor.h"
#include "app/ProjectCommands.h"
#include "app/TovListWindows.h"
#include "app/TovPublish.h"
#include "app/TovSaveAs.h"
#include "app/TovSetFont.h"
#include "app/tests/AppTestSupport.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "controls/qt/MacCustom.h"
#include "gallery/FlashFrame.h"
#include "imaging/core/Colors.h"
#include "platform/web/WebView.h"
#include "pictureview/qt/NeoPBase.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// Runs action on the dialog once its modal loop runs (and the dialog shows, waited for a while).
void WhenShown(QWidget* dialog, std::function<void(QWidget&)> action) {
    auto* timer = new QTimer;
    timer->setInterval(30);
    auto polls = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, dialog, action, polls] {
        if (!dialog->isVisible() && ++*polls < 60) return;
        timer->stop();
        timer->deleteLater();
        action(*dialog);
    });
    timer->start();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The tags of a compressed movie, inflated.
QByteArray MovieBody(const std::string& path) {
    const QByteArray file = QByteArray::fromStdString(ReadFile(path));
    if (file.size() < 8 || !file.startsWith("CWS")) return {};
    const quint32 length =
        quint8(file[4]) | quint8(file[5]) << 8 | quint8(file[6]) << 16 | quint32(quint8(file[7])) << 24;
    QByteArray packed;
    const quint32 body = length - 8;
    packed.append(char(body >> 24)).append(char(body >> 16)).append(char(body >> 8)).append(char(body));
    packed.append(file.mid(8));
    return qUncompress(packed);
}

// The movie's background colour tag with the colour (red in the lowest byte).
QByteArray BackgroundTag(TColor color) {
    QByteArray tag("\x43\x02", 2);
    tag.append(char(color & 0xFF)).append(char((color >> 8) & 0xFF)).append(char((color >> 16) & 0xFF));
    return tag;
}

struct TPublishFixture : ::testing::Test {
    void SetUp() override {
        NEED_DISPLAY();
        StorePicturesBesideTheMovie();
        pictures = PictureFolder("publish", 3);
        out = (Home() / "out").string() + "/";
        fs::create_directories(out);
    }
    // Opens the pictures, adds all three and goes to page 3 with the output folder and name.
    void AddPicturesAndGoToPage3(TRunning& run, const std::string& movieName) {
        TNeoTov& w = run.window();
        ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
        ASSERT_EQ(w.Photos().FolderList().Count(), 3);
        run.Click("BtAddAll");
        ASSERT_EQ(w.Photos().ProjectList().PictureCount(), 3);
        QTest::keyClick(&w, Qt::Key_3, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_EQ(w.CurrentPage(), pgPublish);
        run.SetText("EdOutFolder", out);
        run.SetText("EdSWFFile", movieName);
    }
    std::string pictures, out;
};

// How long page 3 keeps the preview for a movie that does not report its start.
constexpr qint64 kMovieStartWaitMs = 15000;

// The time from Since to the watched widget's latest hide.
class TPreviewClock : public QObject {
public:
    QElapsedTimer Since;
    qint64 HiddenAfter = -1;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && Since.isValid()) HiddenAfter = Since.elapsed();
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(TPublishFixture, Page3MakesTheMovieWithProgressPlaysItAndAStopKeepsTheOldOne) {
    TRunning run({pictures});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    AddPicturesAndGoToPage3(run, "Trip.htm");
    std::vector<std::string> opened;
    w.Hooks.OpenFolder = [&](const std::string& folder) {
        opened.push_back(folder);
        return true;
    };
    TWebView& view = w.Publish().EnsureMovieBrowser();
    view.MovieParameters = "testhook=1";
    std::vector<std::string> traces;
    view.OnMovieTrace = [&](const std::string& t) { traces.push_back(t); };

    // When the preview went, counted from the last resized picture (before the page's wait began).
    TPreviewClock previewClock;
    w.Publish().MoviePreview()->Widget()->installEventFilter(&previewClock);
    // Each resized picture is reported to the progress bar and shown in the preview.
    TFlashFrame& f = w.Publish().FlashFrame1();
    auto shown = f.OnResizeImage;
    std::vector<int> positions;
    int previews = 0;
    bool progressShot = false;
    f.OnResizeImage = [&](TFlashFrame* s, int ct, int total, const TDibBitmap* photo, const TDibBitmap* thumb,
                          bool& stop) {
        shown(s, ct, total, photo, thumb, stop);
        TTovPublish* form = w.Publish().PublishForm();
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(total, 3);
        positions.push_back(form->PicProg1->Position());
        EXPECT_EQ(form->LBMsg->Caption(), GetMessageText(36));
        EXPECT_EQ(form->LBCount->Caption(), std::to_string(ct) + " / 3");
        previewClock.Since.start();
        if (photo && w.Publish().MoviePreview()->isVisible()) ++previews;
        if (ct == 2 && !progressShot) {
            progressShot = true;
            EXPECT_TRUE(
                ShotOf(*form).save(QString::fromStdString(ScreenshotFolder() + "/tovarel-publish-progress.png")));
            EXPECT_TRUE(ShotOf(w).save(QString::fromStdString(ScreenshotFolder() + "/tovarel-publish-preview.png")));
        }
    };
    // The build's pictures, then the writing, each shown with the stage's text.
    auto saved = f.OnFlashSaveImage;
    std::vector<std::string> saveStages;
    f.OnFlashSaveImage = [&](TFlashFrame* s, int ct, int total) {
        saved(s, ct, total);
        TTovPublish* form = w.Publish().PublishForm();
        saveStages.push_back(form->LBMsg->Caption() + "|" + form->LBCount->Caption());
    };
    std::string started;
    view.OnMovieStarted = [&, chained = view.OnMovieStarted](const std::string& m) {
        if (w.Publish().MoviePreview()->isVisible()) started = m;
        chained(m);
    };
    run.Click("BtFlash");
    EXPECT_TRUE(run.boxes.Shown.empty()) << run.boxes.Shown.front().Text;
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(previews, 3);
    const std::string pictureStage = TTovPublish::StageText(
        f.FlashHeader.ImageSavedInSWF ? TPublishStage::EmbedPictures : TPublishStage::CopyPictures);
    EXPECT_EQ(saveStages,
              (std::vector<std::string>{pictureStage + "|1 / 3", pictureStage + "|2 / 3",
                                        TTovPublish::StageText(TPublishStage::Write) + "|"}));
    EXPECT_FALSE(w.Publish().PublishForm()->isVisible());
    EXPECT_FALSE(w.Publish().PublishForm()->Failed);
    // The name took the movie's extension; the folder holds the movie, its page and the pictures.
    EXPECT_EQ(run.Text("EdSWFFile"), "Trip.swf");
    const std::string movie = out + "Trip.swf";
    ASSERT_TRUE(fs::is_regular_file(movie));
    EXPECT_TRUE(fs::is_regular_file(out + "Trip.html"));
    EXPECT_EQ(std::distance(fs::directory_iterator(out + "photo"), {}), 3);
    EXPECT_EQ(std::distance(fs::directory_iterator(out + "thumb"), {}), 3);
    EXPECT_EQ(w.Settings().Project.SWFFile, "Trip.swf");
    EXPECT_EQ(w.Settings().Project.SWFDir, out);
    EXPECT_TRUE(opened.empty());

    // The movie plays in the browser view; the last resized picture stays over it until the
    // emulator has drawn the movie's first frame.
    // (Page 3 showed the blank page before the build.)
    WaitUntil([&] { return view.LocationURL() == movie; }, 120000);
    EXPECT_EQ(view.LocationURL(), movie);
    EXPECT_TRUE(view.isVisible());
    EXPECT_TRUE(w.Publish().MoviePreview()->isVisible());
    EXPECT_TRUE(ShotOf(w).save(QString::fromStdString(ScreenshotFolder() + "/tovarel-publish-until-started.png")));
    EXPECT_TRUE(WaitUntil([&] { return !w.Publish().MoviePreview()->isVisible(); }, 120000));
    const qint64 previewHiddenAfter = previewClock.HiddenAfter;
    // On a busy machine the movie may start after the page's wait for it; then the wait ended it.
    if (started.empty()) {
        EXPECT_GE(previewHiddenAfter, kMovieStartWaitMs) << "the preview went before the movie started";
    } else {
        EXPECT_EQ(started, out + "Trip.swf");
    }
    // The movie reports its start with the three pictures, then its thumbnails in place.
    auto reported = [&](const std::string& text) {
        return std::find(traces.begin(), traces.end(), text) != traces.end();
    };
    EXPECT_TRUE(WaitUntil([&] { return reported("thumbs settled"); }, 90000)) << traces.size();
    EXPECT_TRUE(std::any_of(traces.begin(), traces.end(), [](const std::string& t) {
        return t.rfind("start ", 0) == 0 && t.find("pictures 3") != std::string::npos;
    }));
    Pause(3000);
    EXPECT_TRUE(ShotOf(w).save(QString::fromStdString(ScreenshotFolder() + "/tovarel-publish-movie.png")));

    // Again, stopped after the first picture: no message but the overwrite question, and the
    // old movie stays as it was.
    const std::string before = ReadFile(movie);
    const auto stamp = fs::last_write_time(movie);
    run.boxes.Answers = {true};
    positions.clear();
    auto counted = f.OnResizeImage;
    f.OnResizeImage = [&](TFlashFrame* s, int ct, int total, const TDibBitmap* photo, const TDibBitmap* thumb,
                          bool& stop) {
        counted(s, ct, total, photo, thumb, stop);
        if (ct == 1) QTimer::singleShot(0, [&] { run.Click(w.Publish().PublishForm()->BtPubStop->Widget()); });
    };
    traces.clear();
    run.Click("BtFlash");
    ASSERT_EQ(run.boxes.Shown.size(), 1u);
    EXPECT_TRUE(run.boxes.Shown[0].Confirmation);
    EXPECT_EQ(run.boxes.Shown[0].Text, GetMessageText(41));
    EXPECT_TRUE(w.Publish().PublishForm()->Failed);
    EXPECT_EQ(f.ErrorCode, feStopped);
    EXPECT_EQ(positions, (std::vector<int>{1}));
    // The preview took the browser's place and the movie it played stopped.
    EXPECT_FALSE(view.isVisible());
    EXPECT_TRUE(WaitUntil([&] { return view.LocationURL() != movie; }, 30000)) << view.LocationURL();
    EXPECT_EQ(ReadFile(movie), before);
    EXPECT_EQ(fs::last_write_time(movie), stamp);
    EXPECT_TRUE(opened.empty());

    // "Open the folder when done" hands the folder over as one argument; the movie made after the
    // stopped one plays.
    run.Click("ChOpenPrjDir");
    run.boxes.Answers = {true};
    f.OnResizeImage = counted;
    traces.clear();
    run.Click("BtFlash");
    EXPECT_FALSE(w.Publish().PublishForm()->Failed) << f.ErrorText;
    EXPECT_EQ(opened, (std::vector<std::string>{out}));
    run.Click("ChOpenPrjDir");
    EXPECT_TRUE(WaitUntil([&] { return reported("thumbs settled"); }, 90000)) << traces.size();
    EXPECT_EQ(view.LocationURL(), movie);

    // Made again while it plays: the new one plays.
    const auto playedStamp = fs::last_write_time(movie);
    run.boxes.Answers = {true};
    traces.clear();
    run.Click("BtFlash");
    EXPECT_FALSE(w.Publish().PublishForm()->Failed) << f.ErrorText;
    EXPECT_NE(fs::last_write_time(movie), playedStamp);
    EXPECT_TRUE(WaitUntil([&] { return reported("thumbs settled"); }, 90000)) << traces.size();
    EXPECT_EQ(view.LocationURL(), movie);
}

TEST_F(TPublishFixture, FailuresOfTheRequestSayWhy) {
    TRunning run({pictures});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    // No picture in the project: message 38.
    QTest::keyClick(&w, Qt::Key_3, Qt::ControlModifier);
    run.Click("BtFlash");
    ASSERT_EQ(run.boxes.Shown.size(), 1u);
    EXPECT_EQ(run.boxes.Shown[0].Text, GetMessageText(38));
    QTest::keyClick(&w, Qt::Key_1, Qt::ControlModifier);
    AddPicturesAndGoToPage3(run, "");
    const struct {
        std::string folder, name;
        int message;
    } refused[] = {{out, "", 61}, {out, "sub/.htm", 61}, {"", "a", 60}, {out + "afile/sub/", "a", 60}};
    std::ofstream(out + "afile") << "not a folder";
    for (const auto& r : refused) {
        run.boxes.Shown.clear();
        run.SetText("EdOutFolder", r.folder);
        run.SetText("EdSWFFile", r.name);
        run.Click("BtFlash");
        ASSERT_EQ(run.boxes.Shown.size(), 1u) << r.name;
        EXPECT_EQ(run.boxes.Shown[0].Text, GetMessageText(r.message)) << r.name;
        EXPECT_EQ(w.Publish().PublishForm(), nullptr);
    }
    // A picture that went missing fails the pass with message 85 and makes no movie.
    run.boxes.Shown.clear();
    run.SetText("EdOutFolder", out);
    run.SetText("EdSWFFile", "gone");
    const std::string moved = (Home() / "moved.jpg").string();
    fs::rename(pictures + "/pic001.jpg", moved);
    run.Click("BtFlash");
    fs::rename(moved, pictures + "/pic001.jpg");
    ASSERT_EQ(run.boxes.Shown.size(), 1u);
    EXPECT_EQ(run.boxes.Shown[0].Text, MessageTextWith(85, w.Publish().FlashFrame1().ErrorText));
    EXPECT_NE(w.Publish().FlashFrame1().ErrorText.find("pic001.jpg"), std::string::npos);
    EXPECT_FALSE(fs::exists(out + "gone.swf"));
    // The page check of a movie that was never made: message 46 with the page's path.
    run.boxes.Shown.clear();
    run.Click("BtCheckWWW");
    ASSERT_EQ(run.boxes.Shown.size(), 1u);
    EXPECT_EQ(run.boxes.Shown[0].Text, MessageTextWith(46, out + "gone.html"));
}

TEST_F(TPublishFixture, AProjectSavedUnderANameIsFoundAndOpensAfterARestart) {
    const std::string albums = (Home() / "data" / "tovarel" / "_@@photoLS").string() + "/";
    const std::string docs = [] {
        TTovSettings settings(TTovFolders::ForProgram(), Messages());
        return settings.Folders.DocumentFolder;
    }();
    {
        TRunning run({pictures});
        ASSERT_TRUE(run.started);
        TNeoTov& w = run.window();
        AddPicturesAndGoToPage3(run, "Flash.swf");
        WhenShown(w.ProjectCommands().SaveAs(), [&](QWidget& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>("Edit1");
            ASSERT_NE(edit, nullptr);
            edit->selectAll();
            QTest::keyClicks(edit, "Trip;May.2009");
            QWidget* ok = dialog.findChild<QWidget*>("BtOK");
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
        });
        dynamic_cast<TMenuItem*>(w.FindComponent("MnSavePrjAs"))->Click();
        EXPECT_TRUE(run.boxes.Shown.empty());
        EXPECT_EQ(w.Photos().ProjectList().ListName(), "Trip_May");
        ASSERT_TRUE(fs::is_regular_file(albums + "Trip_May.jpe"));
        ASSERT_TRUE(fs::is_regular_file(albums + "Trip_May.pref"));
        EXPECT_NE(ReadFile(albums + "Trip_May.pref").find("Trip_May.swf"), std::string::npos);
        EXPECT_EQ(run.Text("EdSWFFile"), "Trip_May.swf");
        EXPECT_EQ(run.Text("EdOutFolder"), docs + "Trip_May/");
        EXPECT_EQ(w.StatusText(0), MessageTextWith(70, "Trip_May"));
        // The project list window shows it.
        ASSERT_TRUE(WaitUntil([&] { return w.Forms().AlbumWindow()->isVisible(); }, 30000));
        TMyPList& albumList = w.Forms().AlbumWindow()->Thumbs().List();
        bool listed = false;
        for (const auto& p : albumList.Doc().Table.Picts) listed |= p->FileName == "Trip_May.jpe";
        EXPECT_TRUE(listed);
        EXPECT_TRUE(ShotOf(*w.Forms().AlbumWindow())
                        .save(QString::fromStdString(ScreenshotFolder() + "/tovarel-projects.png")));
        w.Forms().AlbumWindow()->Hide();

        // A new project starts unnamed with the default movie.
        dynamic_cast<TMenuItem*>(w.FindComponent("MnNewProj"))->Click();
        QApplication::processEvents();
        EXPECT_EQ(w.Photos().ProjectList().Count(), 0);
        EXPECT_EQ(w.CurrentPage(), pgPhoto);
        EXPECT_EQ(run.Text("EdSWFFile"), "Flash.swf");
        EXPECT_EQ(run.Text("EdOutFolder"), docs + "SWF/");
        EXPECT_TRUE(fs::is_regular_file(albums + "Trip_May.jpe"));
        w.Close();
        QApplication::processEvents();
    }
    // After a restart the project opens from the project list window.
    TRunning run({});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    dynamic_cast<TMenuItem*>(w.FindComponent("MnOpenPrj"))->Click();
    TTovAlbum* album = w.Forms().AlbumWindow();
    ASSERT_TRUE(WaitUntil([&] { return album->isVisible(); }, 30000));
    TMyPList& albumList = album->Thumbs().List();
    ASSERT_TRUE(WaitUntil([&] { return albumList.Doc().Table.Picts.size() > 0; }, 30000));
    int entry = -1;
    for (size_t i = 0; i < albumList.Doc().Table.Picts.size(); ++i)
        if (albumList.Doc().Table.Picts[i]->FileName == "Trip_May.jpe") entry = static_cast<int>(i);
    ASSERT_GE(entry, 0);
    albumList.SetCurrent(entry, true);
    QApplication::processEvents();
    const QPoint at = EntryCentre(albumList, entry);
    ASSERT_NE(at, QPoint(-1, -1));
    QTest::mouseDClick(albumList.Widget(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_EQ(w.Photos().ProjectList().ListName(), "Trip_May");
    EXPECT_EQ(w.Photos().ProjectList().PictureCount(), 3);
    EXPECT_EQ(run.Text("EdSWFFile"), "Trip_May.swf");
    EXPECT_EQ(run.Text("EdOutFolder"), docs + "Trip_May/");
    EXPECT_EQ(w.CurrentFolder(), pictures + "/");
    EXPECT_TRUE(run.boxes.Shown.empty());
}

TEST_F(TPublishFixture, AColourPickedFromAPictureAndATitleFontShowInTheNextMovie) {
    // A picture of one colour to pick from.
    const std::string swatch = (Home() / "swatch.png").string();
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 90));
    ASSERT_TRUE(image.save(QString::fromStdString(swatch)));
    const TColor picked = RGB(200, 40, 90);

    // In Japanese, where the page's other movie is made in English.
    SetStoredLanguage(0);
    TRunning run({pictures});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    AddPicturesAndGoToPage3(run, "Colours");
    ASSERT_NE(w.Settings().Project.ColorStage, picked);

    // The stage colour: the picture is chosen in the open dialog, clicked, and selected.
    TPickColor& pick = w.Forms().ColourFromPicture().Dialog();
    pick.RunOpenDialog = [&](TOpenDialog& d) {
        d.FileName = swatch;
        return true;
    };
    WhenShown(&pick, [&](QWidget& dialog) {
        auto* view = dialog.findChild<QWidget*>("NeoPBase0");
        ASSERT_NE(view, nullptr);
        Pause(300);
        QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
        QApplication::processEvents();
        EXPECT_TRUE(ShotOf(dialog).save(QString::fromStdString(ScreenshotFolder() + "/tovarel-pick-colour-jp.png")));
        QWidget* select = dialog.findChild<QWidget*>("BtSelect");
        ASSERT_NE(select, nullptr);
        QTest::mouseClick(select, Qt::LeftButton, {}, select->rect().center());
    });
    TComponent stageIcon(nullptr);
    stageIcon.Tag = 0;
    w.Themes().PickBgClick(&stageIcon);
    EXPECT_EQ(w.Settings().Project.ColorStage, picked);

    // The title font: another face and size, confirmed.
    const std::string face = "DejaVu Serif";
    WhenShown(w.Forms().SetFontForm(), [&](QWidget& dialog) {
        auto* names = dialog.findChild<QComboBox*>("FontNameBox1");
        ASSERT_NE(names, nullptr);
        const int i = names->findText(QString::fromStdString(face));
        ASSERT_GE(i, 0);
        names->setCurrentIndex(i);
        emit names->activated(i);
        auto* size = dialog.findChild<QComboBox*>("Size");
        ASSERT_NE(size, nullptr);
        size->lineEdit()->selectAll();
        QTest::keyClicks(size->lineEdit(), "36");
        EXPECT_TRUE(ShotOf(dialog).save(QString::fromStdString(ScreenshotFolder() + "/tovarel-title-font-jp.png")));
        QWidget* ok = dialog.findChild<QWidget*>("BtOK");
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    });
    w.Themes().BtFontClick(nullptr);
    TFontSpec title;
    TextToFont(w.Settings().Project.TitleFontAttr, title);
    EXPECT_EQ(title.Name, face);
    EXPECT_EQ(title.Size, 36);

    TWebView& view = w.Publish().EnsureMovieBrowser();
    view.MovieParameters = "testhook=1";
    std::vector<std::string> traces;
    view.OnMovieTrace = [&](const std::string& t) { traces.push_back(t); };
    run.Click("BtFlash");
    EXPECT_TRUE(run.boxes.Shown.empty());
    const QByteArray body = MovieBody(out + "Colours.swf");
    ASSERT_FALSE(body.isEmpty());
    EXPECT_TRUE(body.contains(BackgroundTag(picked)));
    EXPECT_TRUE(body.contains(QByteArray::fromStdString(face)));
    EXPECT_EQ(w.Publish().FlashFrame1().FontHeader.Name, face);
    EXPECT_EQ(w.Publish().FlashFrame1().FontHeader.Size, 36);
    // The stage shows in the picked colour.
    std::unique_ptr<TDibBitmap> shot;
    EXPECT_TRUE(WaitUntil(
        [&] {
            shot = view.Snapshot();
            return shot && shot->PixelColor(4, shot->Height() - 4) == static_cast<uint32_t>(picked);
        },
        60000));
    // The screen shot once the thumbnails are in place.
    EXPECT_TRUE(
        WaitUntil([&] { return std::find(traces.begin(), traces.end(), "thumbs settled") != traces.end(); }, 90000))
        << traces.size();
    Pause(1000);
    EXPECT_TRUE(ShotOf(w).save(QString::fromStdString(ScreenshotFolder() + "/tovarel-publish-colours-jp.png")));
}

}  // namespace
