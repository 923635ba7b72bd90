/*
 * Checks that programs, targets and folders are started with their arguments intact, and that a
 * started program's window is searched for only as long as that makes sense. Plain starts use the
 * os_probe helper, which logs its arguments or shows a window. The ShellHandler fixture redirects
 * desktop calls to a script through the environment, and its tests read back what the script
 * logged. The window search runs against a counting finder, and against real X11 windows where a
 * display answers.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "platform/os/Shell.h"
#include "platform/os/tests/OsTestSupport.h"

TEST(Shell, ArgumentsReachTheProgramUnchanged) {
    QTemporaryDir dir;
    std::string log = dir.filePath("args.log").toStdString();
    // A shell on the way would split, run or unquote these. The probe logs everything after the
    // log path, one a line, so the empty argument must show up as a blank line.
    std::vector<std::string> args = {"args", log, "My Photos/a b.jpg", "", "x;rm -rf y", "$(id)", "'q'\"q\""};
    // Waiting for the end makes the log complete before it is read.
    ASSERT_GT(StartProgram(ProbePath(), args, true), 0);
    EXPECT_EQ(ReadText(log), "My Photos/a b.jpg\n\nx;rm -rf y\n$(id)\n'q'\"q\"\n");
}

TEST(Shell, MissingProgramIsReported) {
    EXPECT_EQ(StartProgram("/nonexistent/program", {}, true), -1);
    EXPECT_EQ(StartProgram("/nonexistent/program", {}, false), -1);
    EXPECT_EQ(StartProgram("", {}, false), -1);
    EXPECT_FALSE(ShellOpen(""));
}

// A stand-in xdg-open on PATH records what it was asked to open.
class ShellHandler : public ::testing::Test {
protected:
    // The test folder goes first on PATH, so the script is found before an installed xdg-open. The
    // bus address leads nowhere, so the file manager call fails and the xdg-open fallback is what
    // gets tested.
    void SetUp() override {
        FLog = FDir.filePath("open.log").toStdString();
        QString script = FDir.filePath("xdg-open");
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Writes the argument count and then the first argument, each on its own line: a leading
        // "1" proves that the target was not split at its blanks.
        f.write(("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + FLog + "'\n").c_str());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        FSavedPath = qgetenv("PATH");
        FSavedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("PATH", FDir.path().toUtf8() + ":" + FSavedPath);
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    }
    void TearDown() override {
        qputenv("PATH", FSavedPath);
        // An unset variable was saved as empty, so it is removed again instead of being set to
        // nothing.
        if (FSavedBus.isEmpty()) qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else qputenv("DBUS_SESSION_BUS_ADDRESS", FSavedBus);
    }
    // The script may still be running when the call under test returns, so its log is awaited for
    // up to 5 s. The redirection creates the file before printf fills it, hence the extra 50 ms.
    std::string Opened() {
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(QString::fromStdString(FLog)) && t.elapsed() < 5000) QThread::msleep(20);
        QThread::msleep(50);
        return ReadText(FLog);
    }
    QTemporaryDir FDir;
    std::string FLog;
    QByteArray FSavedPath, FSavedBus;
};

TEST_F(ShellHandler, OpenPassesTheTargetAsOneArgument) {
    ASSERT_TRUE(ShellOpen("https://example.org/a b?x=1&y=2"));
    EXPECT_EQ(Opened(), "1\nhttps://example.org/a b?x=1&y=2\n");
}

TEST_F(ShellHandler, WithoutFileManagerAFileShowsItsFolder) {
    QDir(FDir.path()).mkdir("pics dir");
    QString file = FDir.filePath("pics dir/p.jpg");
    QFile(file).open(QIODevice::WriteOnly);
    ASSERT_TRUE(ShowInExplorer(file.toStdString()));
    EXPECT_EQ(Opened(), "1\n" + FDir.filePath("pics dir").toStdString() + "\n");
}

TEST_F(ShellHandler, MissingPathOpensNothing) {
    EXPECT_FALSE(ShowInExplorer(FDir.filePath("none").toStdString()));
    EXPECT_FALSE(ExploreFolder(FDir.filePath("none").toStdString()));
}

namespace {

// Answers 0 until its turn comes.
class TCountingFinder : public IProgramWindowFinder {
public:
    explicit TCountingFinder(int answerAt) : FAnswerAt(answerAt) {}
    unsigned long long FindProgramWindow(long long pid) override {
        Pid = pid;
        // With FAnswerAt 3, calls 1 and 2 give 0 and call 3 gives the made-up window number.
        return ++Calls >= FAnswerAt ? 0x4200001 : 0;
    }
    int Calls = 0;
    long long Pid = 0;

private:
    int FAnswerAt;
};

}  // namespace

TEST(RunAndFindWindow, LooksUntilTheWindowShowsOrTheProgramEnds) {
    TCountingFinder soon(3);
    // The probe lives for 2 s, so the third look has to come within that time.
    EXPECT_EQ(RunAndFindWindow(ProbePath(), {"window", "2"}, &soon), 0x4200001u);
    EXPECT_EQ(soon.Calls, 3);
    EXPECT_GT(soon.Pid, 0);
    // A program that ends without a window stops the search long before the time limit.
    TCountingFinder never(1 << 30);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(RunAndFindWindow(ProbePath(), {"args", "/dev/null"}, &never, 90000), 0u);
    EXPECT_LT(t.elapsed(), 45000);
    TCountingFinder unused(1);
    EXPECT_EQ(RunAndFindWindow("/nonexistent/program", {}, &unused), 0u);
    // A program that could not be started has no process to look for, so the finder is not asked.
    EXPECT_EQ(unused.Calls, 0);
    EXPECT_EQ(RunAndFindWindow(ProbePath(), {"args", "/dev/null"}, nullptr), 0u);
}

TEST(RunAndFindWindow, FindsTheWindowOfTheStartedProgramOnX11) {
    if (!TX11WindowFinder::Available()) GTEST_SKIP() << "no X display";
    QByteArray saved = qgetenv("QT_QPA_PLATFORM");
    // The started probe inherits this, so it opens an X11 window even when the tests themselves
    // run on another Qt platform.
    qputenv("QT_QPA_PLATFORM", "xcb");
    TX11WindowFinder finder;
    unsigned long long w = RunAndFindWindow(ProbePath(), {"window", "3"}, &finder, 10000);
    qputenv("QT_QPA_PLATFORM", saved);
    EXPECT_NE(w, 0u);
    EXPECT_EQ(finder.FindProgramWindow(999999999), 0u) << "no process owns it";
}

TEST_F(ShellHandler, OpenInExplorerHandsTheFolderOverAsOneArgument) {
    QDir(FDir.path()).mkdir("my, photos");
    std::string folder = FDir.filePath("my, photos").toStdString();
    ASSERT_TRUE(OpenInExplorer(folder));
    // Neither the comma nor the blank in the name may split the folder.
    EXPECT_EQ(Opened(), "1\n" + folder + "\n");
    EXPECT_FALSE(OpenInExplorer(FDir.filePath("none").toStdString()));
    EXPECT_FALSE(OpenInExplorer(""));
}
