// The program started from a bare terminal: no runtime folder and, as root, no word about the
// browser view's sandbox in the environment. The window must come up and the terminal must show
// only what a user should read.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/tests/AppTestSupport.h"
#include "app/tests/e2e/XInput.h"
#include "platform/os/Shell.h"
#include "platform/web/StartEnvironment.h"

using namespace apptest;

namespace {

TEST(StartEnvironment, MachineNotesAreToldFromMessagesThatMatter) {
    struct TCase {
        const char* category;
        const char* message;
        bool note;
    } cases[] = {
        {"qt.webenginecontext", "GL Type: desktop", true},
        {"default", "PulseAudioService: pa_context_connect() failed", true},
        {"qt.multimedia.player", "Warning: \"Failed to connect: Connection refused\"", true},
        {"default", "Sandboxing disabled by user.", true},
        {"default", "Failed to connect to the bus: Could not parse server address", true},
        {"default", "QPainter::begin: Paint device returned engine == 0", false},
        {"qt.multimedia.player", "Unsupported media format", false},
        {nullptr, "tovarel: cannot read the settings", false},
    };
    for (const TCase& c : cases) EXPECT_EQ(IsMachineNote(c.category, c.message), c.note) << c.message;
}

TEST(StartEnvironment, TheProgramStartsFromABareTerminalWithItsWindowAndNoNoise) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no X display";
    const std::string folder = PictureFolder("bare", 3);
    // Without a runtime folder the program's guard is named by its settings folder: one of its own.
    const std::filesystem::path home = Home() / "bare-home";
    for (const char* sub : {"config/tovarel", "data", "tmp"}) std::filesystem::create_directories(home / sub);
    // As a later session of its user (the test program's settings, written at its start).
    std::filesystem::copy_file(TTovFolders::ForProgram().SettingsFile, home / "config/tovarel/tovarel.ini",
                               std::filesystem::copy_options::overwrite_existing);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home.string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
    env.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
    env.insert("TMPDIR", QString::fromStdString((home / "tmp").string()));
    env.remove("QTWEBENGINE_DISABLE_SANDBOX");
    env.remove("QTWEBENGINE_CHROMIUM_FLAGS");
    env.remove("XDG_RUNTIME_DIR");
    env.remove("QT_QPA_PLATFORM");
    env.remove("QT_LOGGING_RULES");
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QString(TOVAREL_BINARY_DIR) + "/bin/tovarel", {QString::fromStdString(folder)});
    ASSERT_TRUE(process.waitForStarted(10000));
    TX11WindowFinder finder;
    unsigned long long window = 0;
    WaitUntil([&] { return (window = finder.FindProgramWindow(process.processId())) != 0; }, 60000);
    ASSERT_NE(window, 0u) << process.readAllStandardError().toStdString();
    // The browser view's engine is up once its first page has been shown.
    Pause(3000);
    EXPECT_EQ(process.state(), QProcess::Running);
    TXInput().Close(window);
    if (!process.waitForFinished(20000)) process.kill();
    EXPECT_EQ(process.exitCode(), 0);
    const std::string out = process.readAllStandardOutput().toStdString();
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_EQ(out, "");
    const std::string expected =
        ::geteuid() == 0 ? "tovarel: running as root, so the browser view runs without its sandbox\n" : "";
    EXPECT_EQ(err, expected);
}

}  // namespace
