// Rewritten files: what killed writes leave beside a file is cleared at its next write, and
// nothing else is.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TestFolder.h"
#include "base/core/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

// Finding the prefix at position 0 makes this a starts-with test: for list.jpe it takes
// list.jpe.tmp-Ab3xYz but not xlist.jpe.tmp-Ab3xYz. Subfolders are not entered, and the order is
// the directory's, so callers look at the count only.
std::vector<std::string> TempsOf(const TTestFolder& dir, const std::string& name) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        if (e.path().filename().string().rfind(name + ".tmp-", 0) == 0) found.push_back(e.path().filename().string());
    return found;
}

// A name in a folder of left-overs: a file, a folder or a link, and whether a sweep takes it.
struct TLeftOver {
    const char* Name;
    enum { File, Folder, Link } Kind;
    bool Removed;
};

// Links point at a file with known text, so a sweep that followed one would show in that file.
void MakeLeftOvers(TTestFolder& dir, const std::vector<TLeftOver>& cases, const std::string& linkTarget) {
    for (const TLeftOver& c : cases) {
        if (c.Kind == TLeftOver::File) dir.Write(c.Name, "left");
        if (c.Kind == TLeftOver::Folder) fs::create_directory(dir / c.Name);
        if (c.Kind == TLeftOver::Link) fs::create_symlink(linkTarget, dir / c.Name);
    }
}

void ExpectSwept(TTestFolder& dir, const std::vector<TLeftOver>& cases) {
    // symlink_status asks about the name itself, so a link counts as present whatever its target
    // is.
    for (const TLeftOver& c : cases) EXPECT_EQ(!fs::exists(fs::symlink_status(dir / c.Name)), c.Removed) << c.Name;
}

// A write of another program still at work holds its file locked: the open descriptor, or -1.
int LockedLiveWrite(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    // The lock belongs to this open descriptor and ends when it is closed, so the caller keeps it
    // open until the sweep has been checked.
    if (fd >= 0 && flock(fd, LOCK_EX) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

TEST(AtomicFile, AWriteKilledHalfWayIsClearedByTheNextWrite) {
    TTestFolder dir;
    const std::string file = dir.Write("list.jpe", "old");
    const std::vector<char> big(1 << 20, 'n');
    // The size limit and the signal hit a whole process, so the write runs in a child. It leaves
    // by _exit, which keeps the parent's objects, such as dir, from being destroyed twice.
    const pid_t child = fork();
    if (child == 0) {
        // The write is stopped by the kernel (SIGXFSZ) after 4 KB of the temporary file.
        rlimit none{0, 0}, small{4096, 4096};
        // SIGXFSZ dumps core by default; a core limit of zero keeps that file from being written.
        setrlimit(RLIMIT_CORE, &none);
        setrlimit(RLIMIT_FSIZE, &small);
        SaveFileAtomic(file, big.data(), big.size());
        // Reached only if the write outlived the limit; WIFSIGNALED then fails in the parent.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write was not killed";
    // One temporary file must remain, or the next write would have nothing to clear and the end of
    // the test would prove nothing. The old text shows that the target is untouched until the new
    // one is whole.
    ASSERT_EQ(TempsOf(dir, "list.jpe").size(), 1u);
    EXPECT_EQ(TTestFolder::Read(file), "old");

    ASSERT_TRUE(SaveFileAtomic(file, std::string("new")));
    EXPECT_EQ(TTestFolder::Read(file), "new");
    EXPECT_TRUE(TempsOf(dir, "list.jpe").empty());
}

TEST(AtomicFile, OnlyLeftOversOfThatFileAreRemoved) {
    TTestFolder dir;
    const std::string outside = dir.Write("outside/keep.txt", "keep");
    fs::create_directory(dir / "sub");
    // Live12 has the same shape as the names that are removed, so only the lock tells this write
    // from a left-over.
    const std::string live = dir.Write("list.jpe.tmp-Live12", "live");
    const int liveFd = LockedLiveWrite(live);
    ASSERT_GE(liveFd, 0);
    // A left-over has exactly six letters or digits after ".tmp-": Ab3xY has five, Ab3xYz7 has
    // seven and Ab3_Yz holds an underscore, so these stay. Dir123 and Lnk123 fit by name but are
    // not regular files.
    const std::vector<TLeftOver> cases = {
        {"list.jpe.tmp-Ab3xYz", TLeftOver::File, true},    {"list.jpe.tmp-000000", TLeftOver::File, true},
        {"list.jpe.tmp-Ab3xY", TLeftOver::File, false},    {"list.jpe.tmp-Ab3xYz7", TLeftOver::File, false},
        {"list.jpe.tmp-Ab3_Yz", TLeftOver::File, false},   {"list.jpe.tmpAb3xYz", TLeftOver::File, false},
        {"xlist.jpe.tmp-Ab3xYz", TLeftOver::File, false},  {"other.jpe.tmp-Ab3xYz", TLeftOver::File, false},
        {"list.jpe.tmp-Dir123", TLeftOver::Folder, false}, {"list.jpe.tmp-Lnk123", TLeftOver::Link, false},
    };
    MakeLeftOvers(dir, cases, outside);
    // A file of that name in another folder is no left-over of this one.
    dir.Write("sub/list.jpe.tmp-Ab3xYz", "other folder");

    ASSERT_TRUE(SaveFileAtomic(dir / "list.jpe", std::string("new")));
    EXPECT_EQ(TTestFolder::Read(dir / "list.jpe"), "new");
    ExpectSwept(dir, cases);
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(dir / "sub/list.jpe.tmp-Ab3xYz"));
    EXPECT_EQ(TTestFolder::Read(outside), "keep");
    close(liveFd);
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFileAndLeavesNothing) {
    TTestFolder dir;
    const std::string file = dir.Write("s.ini", "old");
    const pid_t child = fork();
    if (child == 0) {
        // A write that cannot be made whole fails instead of being killed.
        signal(SIGXFSZ, SIG_IGN);
        // The text has 13 bytes and the limit is 2. With the signal ignored, the write past the
        // limit returns an error, which SaveFileAtomic has to report.
        rlimit small{2, 2};
        setrlimit(RLIMIT_FSIZE, &small);
        std::string why;
        const bool ok = SaveFileAtomic(file, std::string("a longer text"), &why);
        // A failed expectation in the child would not reach the parent's result, so the exit code
        // carries both checks: the write failed and gave a reason.
        _exit(!ok && !why.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(TTestFolder::Read(file), "old");
    EXPECT_TRUE(TempsOf(dir, "s.ini").empty());
}

// A folder's sweep takes the temporary names of this program's writes, of today's and of its
// earlier versions, and only those: no live write, nothing below the folder, no other file.
TEST(AtomicFile, AFolderSweepRemovesOnlyOurLeftOvers) {
    TTestFolder dir;
    const std::string outside = dir.Write("outside/keep.txt", "keep");
    const std::string live = dir.Write("Flash.swf.tmp-Live12", "live");
    const int liveFd = LockedLiveWrite(live);
    ASSERT_GE(liveFd, 0);
    // Three shapes are taken: name.tmp- with six letters or digits, .name. with six of them, and
    // name.tmp with digits alone. The notes.txt names have such a shape but stay because of the
    // file they belong to, and 12.jpg.tmp and 12.jpg.tmp4x lack a purely numeric end.
    const std::vector<TLeftOver> cases = {
        {"Flash.swf.tmp-Ab3xYz", TLeftOver::File, true}, {"12.jpg.tmp-000000", TLeftOver::File, true},
        {".Flash.swf.Ab3xYz", TLeftOver::File, true},    {".Trip.swf.q1W2e3", TLeftOver::File, true},
        {"12.jpg.tmp48213", TLeftOver::File, true},      {"cover.png.tmp7", TLeftOver::File, true},
        {"Flash.swf", TLeftOver::File, false},           {"12.jpg", TLeftOver::File, false},
        {".Flash.swf.Ab3xY", TLeftOver::File, false},    {".notes.txt.Ab3xYz", TLeftOver::File, false},
        {"notes.txt.tmp48213", TLeftOver::File, false},  {"12.jpg.tmp", TLeftOver::File, false},
        {"12.jpg.tmp4x", TLeftOver::File, false},        {"Flash.swf.tmp-Dir123", TLeftOver::Folder, false},
        {".Flash.swf.Lnk123", TLeftOver::Link, false},
    };
    MakeLeftOvers(dir, cases, outside);
    dir.Write("sub/Flash.swf.tmp-Ab3xYz", "below");

    // The result counts the removed files: the six cases marked true, without the locked one and
    // the one in sub.
    EXPECT_EQ(RemoveLeftOverWrites(dir.Path()), 6);
    ExpectSwept(dir, cases);
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(dir / "sub/Flash.swf.tmp-Ab3xYz"));
    EXPECT_EQ(TTestFolder::Read(outside), "keep");
    close(liveFd);
    // A folder that doesn't exist gives 0 and no exception.
    EXPECT_EQ(RemoveLeftOverWrites(dir / "missing"), 0);
}

TEST(AtomicFile, NewFilesWrittenOnManyThreadsAtOnceAllTakeTheUmask) {
    TTestFolder dir;
    // The umask belongs to the whole process. A writer that changed it even briefly would give
    // files of other threads the wrong rights, or leave the wrong mask behind.
    const mode_t before = umask(027);
    constexpr int kThreads = 8, kFiles = 300;
    {
        std::vector<std::jthread> writers;
        for (int t = 0; t < kThreads; ++t)
            writers.emplace_back([&dir, t] {
                // Thread and index are both in the name, such as f3-17, so no two threads write
                // the same file.
                for (int i = 0; i < kFiles; ++i)
                    WriteFileAtomic(dir / ("f" + std::to_string(t) + "-" + std::to_string(i)), "x", 1);
            });
    }
    // The writers were joined at the end of the block. This call puts the old mask back and
    // returns the one in force, so it also shows whether they left 027 alone.
    const mode_t after = umask(before);
    EXPECT_EQ(after, 027u);
    int wrong = 0;
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kFiles; ++i) {
            struct stat st {};
            const std::string file = dir / ("f" + std::to_string(t) + "-" + std::to_string(i));
            ASSERT_EQ(stat(file.c_str(), &st), 0) << file;
            // The mask 07777 drops the file type and keeps the permission bits: 0666 without 027
            // is 0640. Counting gives one failure instead of up to 2400.
            wrong += (st.st_mode & 07777) != 0640;
        }
    EXPECT_EQ(wrong, 0);
}
