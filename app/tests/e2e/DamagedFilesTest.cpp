// Damaged files in the user's folders as a user meets them: the program keeps the file it cannot
// read, and still ends when asked.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/TovListWindows.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/e2e/XInput.h"
#include "platform/os/Shell.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folder count of a list file (its third text line) made a word of the same length: the
// lines after it no longer say how many pictures there are.
void DamageFolderCount(const std::string& list) {
    std::string file = FileText(list);
    size_t at = 0;
    for (int line = 0; line < 2; ++line) at = file.find("\r\n", at) + 2;
    ASSERT_TRUE(file[at] >= '0' && file[at] <= '9') << file.substr(at, 8);
    file[at] = 'x';
    std::ofstream(list, std::ios::binary | std::ios::trunc) << file;
}

TEST(DamagedFiles, ADamagedProjectListIsNotOpenedAndTheQuitKeepsTheProjectsFiles) {
    NEED_DISPLAY();
    const std::string folder = PictureFolder("damaged-project", 3);
    std::string albums, project;
    {
        TRunning run({folder});
        ASSERT_TRUE(run.started);
        TNeoTov& w = run.window();
        ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
        run.Click("BtAddAll");
        ASSERT_EQ(w.Photos().ProjectList().Count(), 3);
        project = w.Photos().ProjectList().ListName();
        albums = w.Forms().AlbumWindow()->Thumbs().List().Data().GetAlbumFolder();
        run.Keys(Qt::Key_Q, Qt::ControlModifier);
        EXPECT_TRUE(WaitUntil([&] { return !w.isVisible(); }, 30000));
    }
    const std::string list = albums + project + ".jpe", pref = albums + project + ".pref",
                      master = albums + "_master.jpe";
    for (const std::string& f : {list, pref, master}) ASSERT_TRUE(fs::is_regular_file(f)) << f;
    DamageFolderCount(list);
    const std::string damaged = FileText(list), prefText = FileText(pref);

    {
        TRunning run({});
        ASSERT_TRUE(run.started);
        TNeoTov& w = run.window();
        EXPECT_EQ(w.Photos().ProjectList().Count(), 0);
        // The start says which file it could not open, once the window is up.
        int told = 0;
        for (const auto& box : run.boxes.Shown) told += box.Text.find(list) != std::string::npos;
        EXPECT_EQ(told, 1) << "the damaged list was not named";
        EXPECT_TRUE(run.Shot().save(QString::fromStdString(ScreenshotFolder() + "/tovarel-damaged-project.png")));
        run.Keys(Qt::Key_Q, Qt::ControlModifier);
        EXPECT_TRUE(WaitUntil([&] { return !w.isVisible(); }, 30000));
    }
    EXPECT_EQ(FileText(list), damaged);
    EXPECT_EQ(FileText(pref), prefText);
    EXPECT_TRUE(fs::is_regular_file(master));
    EXPECT_NE(FileText(master).find(project), std::string::npos) << "the master list forgot the project";
}

// The program started by its user from a terminal, with a settings file holding a NUL byte: the
// window comes up with the message, the message is answered, and Ctrl+Q ends the program.
TEST(DamagedFiles, ANulInTheSettingsFileIsToldAndCtrlQEndsTheProgram) {
    NEED_DISPLAY();
    TXInput x;
    ASSERT_TRUE(x.Connected());
    const fs::path home = Home() / "nul-settings";
    for (const char* sub : {"config/tovarel", "data", "run", "tmp"}) fs::create_directories(home / sub);
    fs::permissions(home / "run", fs::perms::owner_all);
    const std::string ini = (home / "config/tovarel/tovarel.ini").string();
    const std::string text = std::string("[System]\r\nLanguage=1\r\nFirstSession=0\r\n") + '\0' + "x\r\n";
    std::ofstream(ini, std::ios::binary) << text;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home.string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
    env.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((home / "run").string()));
    env.insert("TMPDIR", QString::fromStdString((home / "tmp").string()));
    env.remove("QT_QPA_PLATFORM");
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QString(TOVAREL_BINARY_DIR) + "/bin/tovarel", {});
    ASSERT_TRUE(process.waitForStarted(10000));
    TX11WindowFinder finder;
    unsigned long long window = 0;
    WaitUntil([&] { return (window = finder.FindProgramWindow(process.processId())) != 0; }, 60000);
    ASSERT_NE(window, 0u) << process.readAllStandardError().toStdString();
    // Past the start timer: the message is up, and has the keyboard.
    Pause(3000);
    EXPECT_EQ(process.state(), QProcess::Running);
    ASSERT_TRUE(x.Keys({TXInput::XK_Return}));
    Pause(500);
    window = finder.FindProgramWindow(process.processId());
    ASSERT_NE(window, 0u);
    x.Focus(window);
    ASSERT_TRUE(x.Keys({TXInput::XK_Control_L, 'q'}));
    const bool ended = process.state() == QProcess::NotRunning || process.waitForFinished(30000);
    EXPECT_TRUE(ended);
    if (!ended) {
        process.kill();
        process.waitForFinished(3000);
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // The damaged file is kept beside the settings written anew.
    EXPECT_EQ(FileText(ini + ".damaged"), text);
    EXPECT_EQ(FileText(ini).find('\0'), std::string::npos);
}

}  // namespace
