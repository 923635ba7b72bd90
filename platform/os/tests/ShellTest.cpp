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
  std::vector<std::string> args = {"args", log, "My Photos/a b.jpg", "", "x;rm -rf y", "$(id)", "'q'\"q\""};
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
  void SetUp() override {
    log_ = dir_.filePath("open.log").toStdString();
    QString script = dir_.filePath("xdg-open");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + log_ + "'\n").c_str());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    savedPath_ = qgetenv("PATH");
    savedBus_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("PATH", dir_.path().toUtf8() + ":" + savedPath_);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  }
  void TearDown() override {
    qputenv("PATH", savedPath_);
    if (savedBus_.isEmpty()) qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus_);
  }
  std::string Opened() {
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(QString::fromStdString(log_)) && t.elapsed() < 5000) QThread::msleep(20);
    QThread::msleep(50);
    return ReadText(log_);
  }
  QTemporaryDir dir_;
  std::string log_;
  QByteArray savedPath_, savedBus_;
};

TEST_F(ShellHandler, OpenPassesTheTargetAsOneArgument) {
  ASSERT_TRUE(ShellOpen("https://example.org/a b?x=1&y=2"));
  EXPECT_EQ(Opened(), "1\nhttps://example.org/a b?x=1&y=2\n");
}

TEST_F(ShellHandler, WithoutFileManagerAFileShowsItsFolder) {
  QDir(dir_.path()).mkdir("pics dir");
  QString file = dir_.filePath("pics dir/p.jpg");
  QFile(file).open(QIODevice::WriteOnly);
  ASSERT_TRUE(ShowInExplorer(file.toStdString()));
  EXPECT_EQ(Opened(), "1\n" + dir_.filePath("pics dir").toStdString() + "\n");
}

TEST_F(ShellHandler, MissingPathOpensNothing) {
  EXPECT_FALSE(ShowInExplorer(dir_.filePath("none").toStdString()));
  EXPECT_FALSE(ExploreFolder(dir_.filePath("none").toStdString()));
}
