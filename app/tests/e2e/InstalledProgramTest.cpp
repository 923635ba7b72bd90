// The installed program makes a movie: the build installed into a fresh prefix, its bin/tovarel
// started as a process of its own in a fresh home with a folder of pictures, and driven from
// outside through the X server with the keys and clicks of a user.
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/tests/AppTestSupport.h"
#include "app/tests/e2e/XInput.h"
#include "platform/os/Shell.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

size_t FilesIn(const fs::path& folder) {
    std::error_code ec;
    size_t n = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) n += it->is_regular_file();
    return n;
}

// Where a user clicks on the main window: learnt from the same build's window, in its own
// coordinates (page 3 shown, English captions).
struct TWindowPlaces {
    QSize Size;
    QPoint FolderList, Make;
    std::string MovieName;
};

TWindowPlaces LearnPlaces(const std::string& pictures) {
    TWindowPlaces p;
    StorePicturesBesideTheMovie();
    TRunning run({pictures});
    EXPECT_TRUE(run.started);
    if (!run.started) return p;
    TNeoTov& w = run.window();
    p.Size = w.size();
    QWidget* list = dynamic_cast<TPListThumbs&>(w.Photos().FolderList()).List().Widget();
    p.FolderList = list->mapTo(&w, list->rect().center());
    run.Keys(Qt::Key_3, Qt::ControlModifier);
    QWidget* make = run.Find("BtFlash");
    if (make) p.Make = make->mapTo(&w, make->rect().center());
    p.MovieName = run.Text("EdSWFFile");
    w.Close();
    QApplication::processEvents();
    return p;
}

TEST(InstalledProgram, MakesAMovieDrivenFromOutsideAsAUserWould) {
    NEED_DISPLAY();
    TXInput x;
    ASSERT_TRUE(x.Connected());
    const fs::path prefix = Home() / "prefix", home = Home() / "user";
    QProcess install;
    install.start(TOVAREL_CMAKE,
                  {"--install", TOVAREL_BINARY_DIR, "--prefix", QString::fromStdString(prefix.string())});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    const fs::path program = prefix / "bin" / "tovarel";
    ASSERT_TRUE(fs::is_regular_file(program));

    const std::string pictures = PictureFolder("installed-pictures", 3);
    const TWindowPlaces places = LearnPlaces(pictures);
    ASSERT_FALSE(places.Make.isNull());

    // A new user's home, with the settings that keep the pictures beside the movie.
    for (const char* sub : {"config", "data", "run", "Documents", "Desktop"}) fs::create_directories(home / sub);
    fs::permissions(home / "run", fs::perms::owner_all);
    const TTovFolders folders =
        TTovFolders::Below((prefix / "share" / "tovarel").string(), (home / "config").string(),
                           (home / "data").string(), (home / "Documents").string(), (home / "Desktop").string());
    StorePicturesBesideTheMovie(folders);
    // The pictures added to the empty project name it after their folder, and the movie follows.
    const std::string project = fs::path(pictures).filename().string();
    const std::string out = folders.DocumentFolder + project + "/";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home.string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
    env.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((home / "run").string()));
    env.insert("LANG", "C.UTF-8");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QString::fromStdString(program.string()), {QString::fromStdString(pictures)});
    ASSERT_TRUE(process.waitForStarted(5000));
    TX11WindowFinder finder;
    unsigned long long window = 0;
    WaitUntil([&] { return (window = finder.FindProgramWindow(process.processId())) != 0; }, 120000);
    ASSERT_NE(window, 0u);
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(WaitUntil([&] { return x.Geometry(window, left, top, width, height) && width > 0; }, 30000));
    // The same build with the same settings lays the window out the same.
    ASSERT_EQ(QSize(width, height), places.Size);
    Pause(2000);  // the first paint and the folder's scan

    // The folder list clicked, all its pictures selected and added; page 3; the make button.
    x.Focus(window);
    x.Click(left + places.FolderList.x(), top + places.FolderList.y());
    ASSERT_TRUE(x.Keys({TXInput::XK_Control_L, 'a'}));
    ASSERT_TRUE(x.Keys({TXInput::XK_Control_L, 'v'}));
    ASSERT_TRUE(x.Keys({TXInput::XK_Control_L, '3'}));
    Pause(500);

    const std::string movie = out + project + ".swf";
    const std::string page = fs::path(movie).replace_extension(".html").string();
    auto isMade = [&] {
        return fs::is_regular_file(page) && FilesIn(out + "photo") == 3 && FilesIn(out + "thumb") == 3 &&
            fs::is_regular_file(movie);
    };
    // A busy machine may show page 3 after the click came; a build that has not begun is clicked again
    // (while it runs, its progress window keeps clicks from the main window).
    bool made = false;
    for (int click = 0; click < 10 && !made; ++click) {
        x.Click(left + places.Make.x(), top + places.Make.y());
        made = WaitUntil([&] { return isMade() || fs::exists(out + "photo"); }, 30000) && WaitUntil(isMade, 300000);
    }
    // What the window showed, made or not.
    Pause(made ? 4000 : 0);
    QGuiApplication::primaryScreen()
        ->grabWindow(0, left, top, width, height)
        .save(QString::fromStdString(ScreenshotFolder() + "/installed-program-movie.png"));
    EXPECT_TRUE(made) << "no movie in " << out;
    std::ifstream in(movie, std::ios::binary);
    char head[4] = {};
    in.read(head, 4);
    EXPECT_EQ(std::string(head, 4), std::string("CWS\x08", 4));

    // The window is found again: showing the browser view gave it a new X window.
    WaitUntil([&] { return (window = finder.FindProgramWindow(process.processId())) != 0; }, 120000);
    ASSERT_NE(window, 0u);
    x.Close(window);
    // A process whose end was seen already (the close pumps events) answers false to a wait.
    const bool ended = process.state() == QProcess::NotRunning || process.waitForFinished(30000);
    if (!ended)
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromStdString(ScreenshotFolder() + "/installed-program-not-closed.png"));
    EXPECT_TRUE(ended);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(3000);
    }
}

}  // namespace
