/*
 * Checks the single-instance guard mostly with real processes: os_probe is started with its own
 * home, runtime and temporary folders, and its log tells what happened. "running" means that it
 * got the guard, "told|..." lists paths handed over by a later start, and "nested" would mean that
 * one handler call ran inside another. Since handovers are delivered from the running probe's
 * event loop, the tests poll the log instead of reading it once. The remaining tests call the key,
 * folder and guard functions in this process and change its environment where needed.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <vector>
#include <sys/stat.h>

#include "platform/os/SingleInstance.h"
#include "platform/os/tests/OsTestSupport.h"

namespace {

// The places of one started probe: its own home, runtime folder (none when run is false) and
// temporary folder below the test's folder, and its own display name.
struct TProbeHome {
    QString home, run, tmp, display;
};

// With run false the run path stays empty, which StartProbe takes as the order to remove
// XDG_RUNTIME_DIR.
TProbeHome MakeProbeHome(const QTemporaryDir& dir, const QString& name, bool run = true,
                         const QString& display = ":90") {
    TProbeHome h{dir.filePath(name + "/home"), run ? dir.filePath(name + "/run") : QString(),
                 dir.filePath(name + "/tmp"), display};
    for (const QString& f : {h.home, h.run, h.tmp})
        if (!f.isEmpty()) QDir().mkpath(f);
    if (run) QFile::setPermissions(h.run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return h;
}

// Starts from the tests' own environment and replaces what decides where lock and socket go.
// XDG_RUNTIME_DIR has to be removed, not just left alone, or the probe would use the real one of
// the session. It does not wait for the start; callers do that.
void StartProbe(QProcess& p, const TProbeHome& h, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", h.home);
    env.insert("TMPDIR", h.tmp);
    env.insert("DISPLAY", h.display);
    if (h.run.isEmpty()) env.remove("XDG_RUNTIME_DIR");
    else env.insert("XDG_RUNTIME_DIR", h.run);
    p.setProcessEnvironment(env);
    p.start(QString::fromStdString(ProbePath()), args);
}

QStringList InstanceArgs(const QString& settings, const QString& log, int seconds, const QStringList& paths = {}) {
    return QStringList{"instance", settings, log, QString::number(seconds)} + paths;
}

// Tests the condition before the clock, so it is checked at least once, then again every 20 ms.
// False means that it did not come true within about ms milliseconds.
bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QThread::msleep(20);
    }
    return true;
}

// False while the log does not exist yet, since that reads as empty text.
bool Says(const QString& log, const char* word) { return ReadText(log.toStdString()).find(word) != std::string::npos; }

}  // namespace

TEST(SingleInstance, SecondStartHandsOverItsPathsAndEndsWithZero) {
    QTemporaryDir dir;
    const TProbeHome home = MakeProbeHome(dir, "one");
    // The settings folder itself is not created: the key needs only its path.
    const QString settings = home.home + "/.config/tovarel/";
    QString log = dir.filePath("first.log");
    QProcess first;
    StartProbe(first, home, InstanceArgs(settings, log, 120));
    ASSERT_TRUE(first.waitForStarted());
    // The probe writes "running" after it has taken the guard, so from here on the second start is
    // sure to find the lock held.
    ASSERT_TRUE(WaitFor([&] { return Says(log, "running"); }, 10000));

    QProcess second;
    StartProbe(second, home, InstanceArgs(settings, dir.filePath("second.log"), 120, {"/photos/a b", "/photos/c"}));
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The probe opens its log only once it has the guard, so a missing file proves that the second
    // one got none.
    EXPECT_FALSE(QFile::exists(dir.filePath("second.log")));
    // The second start can end before its paths are logged: the running one answers the socket
    // first and calls its handler later from the event loop.
    EXPECT_TRUE(WaitFor([&] { return Says(log, "told"); }, 30000));
    EXPECT_EQ(ReadText(log.toStdString()), "running\ntold|/photos/a b|/photos/c\n");
    EXPECT_FALSE(first.waitForFinished(200)) << "the first one keeps running";
    first.kill();
    first.waitForFinished();
}

TEST(SingleInstance, StartsWhileTheHandlerPumpsEventsAreEachHandledOnceWithoutACrash) {
    QTemporaryDir dir;
    const TProbeHome home = MakeProbeHome(dir, "one");
    const QString settings = dir.filePath("settings");
    QString log = dir.filePath("first.log");
    QProcess first;
    StartProbe(first, home, QStringList{"busy", settings, log, "300"});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(WaitFor([&] { return Says(log, "running"); }, 10000));

    // The busy handler pumps events for 150 ms a call, so 20 starts take at least 20 * 150 = 3000
    // ms to handle. Started without waiting for one another, they can arrive while an earlier one
    // is still being handled.
    constexpr int kStarts = 20;
    std::set<std::string> folders;
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < kStarts; ++i) {
        QString folder = dir.filePath(QString("photos %1").arg(i));
        ASSERT_TRUE(QDir().mkpath(folder));
        folders.insert(folder.toStdString());
        starts.push_back(std::make_unique<QProcess>());
        StartProbe(*starts.back(), home,
                   InstanceArgs(settings, dir.filePath(QString("second%1.log").arg(i)), 20, {folder}));
    }
    for (auto& start : starts) {
        ASSERT_TRUE(start->waitForFinished(60000));
        EXPECT_EQ(start->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(start->exitCode(), 0);
    }
    // Collects the handed-over paths in the order they were logged. Each start passes a single
    // folder, so what follows the five characters of "told|" is one whole path.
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
    // Count and set are both needed: one folder told twice and another lost would still give 20
    // lines, but only 19 different paths.
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()), folders) << "each folder handed over once";
    EXPECT_EQ(ReadText(log.toStdString()).find("nested"), std::string::npos)
        << "a start is handled after the one before it has returned, never inside its pump";
    first.kill();
    first.waitForFinished();
}

TEST(SingleInstance, TwoStartedTogetherLeaveExactlyOneRunning) {
    for (int round = 0; round < 3; ++round) {
        QTemporaryDir dir;
        const TProbeHome home = MakeProbeHome(dir, "one");
        const QString settings = dir.filePath("settings");
        QProcess a, b;
        // Each would run a minute: the one that keeps running is still there on a slow, loaded machine.
        StartProbe(a, home, InstanceArgs(settings, dir.filePath("a.log"), 60));
        StartProbe(b, home, InstanceArgs(settings, dir.filePath("b.log"), 60));
        ASSERT_TRUE(a.waitForStarted() && b.waitForStarted());
        QElapsedTimer t;
        t.start();
        bool aEnded = false, bEnded = false;
        // Asks both in every pass, so that two ending together are noticed below. The one without
        // the lock may have to retry its connection until the other's socket listens, which is why
        // it gets up to 30 s.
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
    const std::string lockFolder = dir.filePath("run").toStdString();
    QDir().mkpath(QString::fromStdString(lockFolder));
    const std::string settings = dir.filePath("settings").toStdString();
    // The guard works within one process too: flock belongs to the opened file, and each call
    // opens the lock file anew, so a second call here meets the lock like another program would.
    auto guard = CheckSingleInstance("tovarel", settings, {}, lockFolder);
    ASSERT_TRUE(guard);
    EXPECT_EQ(guard->LockPath(), lockFolder + "/tovarelMutex-" + SingleInstanceKey(settings) + ".lock");
    // The added "/" must still lead to the same key. No event loop runs here to answer the
    // handover, so the call gives up after its 2 s wait for a reply and returns nullptr all the
    // same.
    EXPECT_FALSE(CheckSingleInstance("tovarel", settings + "/", {"/x"}, lockFolder));
    EXPECT_TRUE(CheckSingleInstance("tovarel", dir.filePath("other").toStdString(), {}, lockFolder))
        << "another settings folder has a guard of its own";
    // Destroying the guard closes the descriptor and so frees the lock. The lock file stays on
    // disk and is simply locked again by the next call.
    guard.reset();
    EXPECT_TRUE(CheckSingleInstance("tovarel", settings, {}, lockFolder));
}

TEST(SingleInstance, EverySpellingOfOneSettingsFolderGivesOneKey) {
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    QDir().mkpath(dir.filePath("home/.config/tovarel"));
    // Makes link/.config/tovarel a second way to the same folder, which only following the
    // symbolic link can reveal.
    std::filesystem::create_directory_symlink(base + "/home", base + "/link");
    const std::string key = SingleInstanceKey(base + "/home/.config/tovarel/");
    struct TCase {
        std::string folder;
        // Whether the folder must give the key computed above.
        bool same;
    } cases[] = {
        {base + "/home/.config/tovarel", true},
        {base + "/home/.config/tovarel//", true},
        {base + "/home/./.config/../.config/tovarel/", true},
        {base + "/link/.config/tovarel/", true},
        {base + "/home/.config/tovarel2/", false},
        {base + "/other/.config/tovarel/", false},
    };
    // The hash is padded with zeros, so small values have 16 digits as well.
    EXPECT_EQ(key.size(), 16u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
    for (const TCase& c : cases) EXPECT_EQ(SingleInstanceKey(c.folder) == key, c.same) << c.folder;
    // Folders that do not exist yet count too: on a first start the part that exists is resolved,
    // the rest is kept as written, and the trailing "/" goes.
    EXPECT_EQ(SingleInstanceKey(base + "/not/made/yet/"), SingleInstanceKey(base + "/not/made/yet"));
}

// Two programs of the same user with different homes, neither with a runtime folder (as from a bare
// terminal on two displays): neither takes the other's start.
TEST(SingleInstance, StartsOfOtherSettingsFoldersWithoutARuntimeFolderBothRun) {
    QTemporaryDir dir;
    // The same temporary folder, so that only the key keeps them apart.
    TProbeHome a = MakeProbeHome(dir, "a", false, ":91");
    TProbeHome b = MakeProbeHome(dir, "b", false, ":92");
    b.tmp = a.tmp;
    const QString logA = dir.filePath("a.log"), logB = dir.filePath("b.log");
    QProcess first, second;
    // Without a runtime folder the lock goes to a folder below TMPDIR that carries the user id and
    // the key.
    StartProbe(first, a, InstanceArgs(a.home + "/.config/tovarel/", logA, 120));
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(WaitFor([&] { return Says(logA, "running"); }, 10000));
    StartProbe(second, b, InstanceArgs(b.home + "/.config/tovarel/", logB, 120, {"/photos/b"}));
    ASSERT_TRUE(second.waitForStarted());
    // Were both given one key, the second would end without writing its log, and its path would
    // turn up in the first one's log instead.
    EXPECT_TRUE(WaitFor([&] { return Says(logB, "running"); }, 10000)) << "the second start was taken over";
    EXPECT_FALSE(Says(logA, "told"));
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(second.state(), QProcess::Running);

    // A third start with a's settings folder meets a, whatever its display.
    TProbeHome c = a;
    // Only the display differs from a; the settings path passed below is the same, so the key is
    // too.
    c.display = ":93";
    QProcess third;
    StartProbe(third, c, InstanceArgs(a.home + "/.config/tovarel/", dir.filePath("c.log"), 120, {"/photos/c"}));
    ASSERT_TRUE(third.waitForFinished(30000));
    EXPECT_EQ(third.exitCode(), 0);
    EXPECT_TRUE(WaitFor([&] { return Says(logA, "told|/photos/c"); }, 30000));
    EXPECT_FALSE(Says(logB, "told"));
    for (QProcess* p : {&first, &second}) {
        p->kill();
        p->waitForFinished();
    }
}

TEST(SingleInstance, FallbackFolderIsPrivateAndNamedByTheKey) {
    QTemporaryDir dir;
    const QByteArray savedRun = qgetenv("XDG_RUNTIME_DIR"), savedTmp = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    // QDir::tempPath follows TMPDIR, which keeps the fallback folder inside the test's own.
    qputenv("TMPDIR", dir.path().toUtf8());
    const std::string key = SingleInstanceKey("/some/home/.config/tovarel/");
    const std::string expected = dir.path().toStdString() + "/tovarel-" + std::to_string(getuid()) + "-" + key;
    // A folder of the right name left open to others is closed again.
    QDir().mkpath(QString::fromStdString(expected));
    // Set explicitly, because the umask may already have narrowed the mode mkpath gave.
    // SingleInstanceFolder has to bring 0777 back to 0700.
    chmod(expected.c_str(), 0777);
    const std::string folder = SingleInstanceFolder(key);
    // Someone else's folder (here a link to one) under the name is refused.
    const std::string otherKey = SingleInstanceKey("/another/home/.config/tovarel/");
    const std::string planted = dir.path().toStdString() + "/tovarel-" + std::to_string(getuid()) + "-" + otherKey;
    QDir().mkpath(dir.filePath("elsewhere"));
    // The link and its target belong to the same user, so ownership alone would not refuse it:
    // lstat looks at the link itself and finds that it is no directory.
    std::filesystem::create_directory_symlink(dir.filePath("elsewhere").toStdString(), planted);
    const std::string refused = SingleInstanceFolder(otherKey);
    // The environment is put back before the first check, since a failing ASSERT leaves the test
    // at once.
    qputenv("XDG_RUNTIME_DIR", savedRun);
    if (savedTmp.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", savedTmp);
    EXPECT_EQ(folder, expected);
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(refused, "");
}

TEST(SingleInstance, RuntimeFolderHoldsTheLockWhenSet) {
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
    const std::string folder = SingleInstanceFolder(SingleInstanceKey("/x/.config/tovarel/"));
    qputenv("XDG_RUNTIME_DIR", saved);
    // The runtime folder is returned as it stands, without the key, which goes into the names of
    // the lock and socket files instead.
    EXPECT_EQ(folder, dir.path().toStdString());
}

TEST(SingleInstance, AStartWithNoFolderForTheLockRunsUnguarded) {
    QTemporaryDir dir;
    // Opening the lock file creates the file but not its folder, so it fails here. The caller
    // still gets a guard, though one without a lock, because nullptr would tell it to end.
    EXPECT_TRUE(CheckSingleInstance("tovarel", dir.filePath("settings").toStdString(), {},
                                    dir.filePath("missing").toStdString()));
}
