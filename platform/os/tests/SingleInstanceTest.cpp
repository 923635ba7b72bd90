#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <functional>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sstream>
#include <vector>
#include <sys/stat.h>

#include "platform/os/SingleInstance.h"
#include "platform/os/tests/OsTestSupport.h"

namespace {

QStringList InstanceArgs(const QTemporaryDir& dir, const QString& log, int seconds, const QStringList& paths = {}) {
    return QStringList{"instance", dir.path(), log, QString::number(seconds)} + paths;
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QThread::msleep(20);
    }
    return true;
}

}  // namespace

TEST(SingleInstance, SecondStartHandsOverItsPathsAndEndsWithZero) {
    QTemporaryDir dir;
    QString log = dir.filePath("first.log");
    QProcess first;
    first.start(QString::fromStdString(ProbePath()), InstanceArgs(dir, log, 120));
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(WaitFor([&] { return ReadText(log.toStdString()).find("running") != std::string::npos; }, 10000));

    QProcess second;
    second.start(QString::fromStdString(ProbePath()),
                 InstanceArgs(dir, dir.filePath("second.log"), 120, {"/photos/a b", "/photos/c"}));
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("second.log")));
    EXPECT_TRUE(WaitFor([&] { return ReadText(log.toStdString()).find("told") != std::string::npos; }, 30000));
    EXPECT_EQ(ReadText(log.toStdString()), "running\ntold|/photos/a b|/photos/c\n");
    EXPECT_FALSE(first.waitForFinished(200)) << "the first one keeps running";
    first.kill();
    first.waitForFinished();
}

TEST(SingleInstance, StartsWhileTheHandlerPumpsEventsAreEachHandledOnceWithoutACrash) {
    QTemporaryDir dir;
    QString log = dir.filePath("first.log");
    QProcess first;
    first.start(QString::fromStdString(ProbePath()), QStringList{"busy", dir.path(), log, "300"});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(WaitFor([&] { return ReadText(log.toStdString()).find("running") != std::string::npos; }, 10000));

    constexpr int kStarts = 20;
    std::set<std::string> folders;
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < kStarts; ++i) {
        QString folder = dir.filePath(QString("photos %1").arg(i));
        ASSERT_TRUE(QDir().mkpath(folder));
        folders.insert(folder.toStdString());
        starts.push_back(std::make_unique<QProcess>());
        starts.back()->start(QString::fromStdString(ProbePath()),
                             InstanceArgs(dir, dir.filePath(QString("second%1.log").arg(i)), 20, {folder}));
    }
    for (auto& start : starts) {
        ASSERT_TRUE(start->waitForFinished(60000));
        EXPECT_EQ(start->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(start->exitCode(), 0);
    }
    auto told = [&] {
        std::vector<std::string> paths;
        std::istringstream in(ReadText(log.toStdString()));
        for (std::string line; std::getline(in, line);)
            if (line.rfind("told|", 0) == 0) paths.push_back(line.substr(5));
        return paths;
    };
    EXPECT_TRUE(WaitFor([&] { return told().size() >= static_cast<size_t>(kStarts); }, 60000));
    EXPECT_EQ(first.state(), QProcess::Running) << "the running one survived every start";
    std::vector<std::string> paths = told();
    EXPECT_EQ(paths.size(), static_cast<size_t>(kStarts));
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()), folders) << "each folder handed over once";
    EXPECT_EQ(ReadText(log.toStdString()).find("nested"), std::string::npos)
        << "a start is handled after the one before it has returned, never inside its pump";
    first.kill();
    first.waitForFinished();
}

TEST(SingleInstance, TwoStartedTogetherLeaveExactlyOneRunning) {
    for (int round = 0; round < 3; ++round) {
        QTemporaryDir dir;
        QProcess a, b;
        // Each would run a minute: the one that keeps running is still there on a slow, loaded machine.
        a.start(QString::fromStdString(ProbePath()), InstanceArgs(dir, dir.filePath("a.log"), 60));
        b.start(QString::fromStdString(ProbePath()), InstanceArgs(dir, dir.filePath("b.log"), 60));
        ASSERT_TRUE(a.waitForStarted() && b.waitForStarted());
        QElapsedTimer t;
        t.start();
        bool aEnded = false, bEnded = false;
        while (!aEnded && !bEnded && t.elapsed() < 30000) {
            aEnded = a.waitForFinished(10);
            bEnded = b.waitForFinished(10);
        }
        ASSERT_TRUE(aEnded || bEnded) << "round " << round;
        EXPECT_FALSE(aEnded && bEnded) << "round " << round;
        QProcess& ended = aEnded ? a : b;
        QProcess& other = aEnded ? b : a;
        EXPECT_EQ(ended.exitCode(), 0);
        EXPECT_FALSE(other.waitForFinished(300)) << "round " << round << ": the other one keeps running";
        other.kill();
        other.waitForFinished();
    }
}

TEST(SingleInstance, LockIsHeldUntilTheGuardGoes) {
    QTemporaryDir dir;
    auto guard = CheckSingleInstance("tovarel", {}, dir.path().toStdString());
    ASSERT_TRUE(guard);
    EXPECT_EQ(guard->LockPath(), dir.path().toStdString() + "/tovarelMutex.lock");
    EXPECT_FALSE(CheckSingleInstance("tovarel", {"/x"}, dir.path().toStdString()));
    guard.reset();
    EXPECT_TRUE(CheckSingleInstance("tovarel", {}, dir.path().toStdString()));
}

TEST(SingleInstance, FallbackFolderIsPrivate) {
    QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    std::string folder = SingleInstanceFolder();
    qputenv("XDG_RUNTIME_DIR", saved);
    ASSERT_FALSE(folder.empty());
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_NE(folder.find("tovarel-" + std::to_string(getuid())), std::string::npos);
}
