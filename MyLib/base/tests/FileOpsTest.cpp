/*
 * Checks searching, deleting, recycling and copying of files, and beside that file times, text
 * bundles, protected folders and the per-drive icon list. The tests work on real files in a
 * TTestFolder, and the search and delete tests start from the small tree that TTree builds.
 * Symbolic links get special attention, because a search or delete that followed them could leave
 * the given folder. Some tests change process-wide state, namely an environment variable, a signal
 * handler and the file size limit, and restore it before they finish.
 */
#include "TestFolder.h"
#include "base/core/Dates.h"
#include "base/core/FileOps.h"
#include "base/core/FileTimes.h"
#include "base/core/ProtectedFolders.h"
#include "base/core/UserFolders.h"
#include "base/core/TextBundle.h"
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

namespace {
// root/a.jpg, root/B.JPG, root/c.txt, root/sub/d.jpg, root/sub/deep/e.jpg
struct TTree {
    // Declared before root because the constructor uses it to make the path and the files.
    TTestFolder dir;
    std::string root;
    TTree() {
        root = dir / "root";
        dir.Write("root/a.jpg", "a");
        dir.Write("root/B.JPG", "b");
        dir.Write("root/c.txt", "c");
        dir.Write("root/sub/d.jpg", "d");
        dir.Write("root/sub/deep/e.jpg", "e");
    }
    // Plain joining with a slash, so the results compare equal as text with the paths the searches
    // return.
    std::string P(const std::string& rel) const { return root + "/" + rel; }
};
// Folder listings come in no fixed order, so results are sorted before comparing. Sorting is by
// byte value, which puts "B.JPG" before "a.jpg" in the expected lists.
Strings Sorted(Strings s) {
    std::sort(s.begin(), s.end());
    return s;
}
}  // namespace

TEST(FileOps, FindingFiles) {
    TTree t;
    // Depth counts folder levels including the starting one: 1 searches only root, 2 adds sub, 3
    // adds sub/deep, and 0 finds nothing. Extensions match in either case, "*" accepts every file,
    // and several extensions may be given.
    struct {
        Strings exts;
        int depth;
        Strings want;
    } cases[] = {
        {{".jpg"}, 1, {t.P("B.JPG"), t.P("a.jpg")}},
        {{".jpg"}, 2, {t.P("B.JPG"), t.P("a.jpg"), t.P("sub/d.jpg")}},
        {{".jpg"}, 3, {t.P("B.JPG"), t.P("a.jpg"), t.P("sub/d.jpg"), t.P("sub/deep/e.jpg")}},
        {{"*"}, 1, {t.P("B.JPG"), t.P("a.jpg"), t.P("c.txt")}},
        {{".txt", ".png"}, 5, {t.P("c.txt")}},
        {{".jpg"}, 0, {}},
    };
    for (auto& c : cases) {
        Strings list;
        EXPECT_EQ(FindFilesByExt(list, t.root, c.exts, c.depth), static_cast<int>(c.want.size()));
        EXPECT_EQ(Sorted(list), c.want) << c.depth;
    }
    Strings list;
    FindFilesByExt(list, t.root, {".jpg"}, 3);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], t.P("sub/deep/e.jpg"));  // sub-folders' files come first
    EXPECT_EQ(list[1], t.P("sub/d.jpg"));
    list.clear();
    // The mask ignores case as well: a.jpg, B.JPG and sub/d.jpg make three within two levels.
    EXPECT_EQ(FindFilesByMask(list, t.root, "*.JPG", 2), 3);
    list.clear();
    EXPECT_EQ(ListSubFolders(list, t.root, 1), 1);
    EXPECT_EQ(list, (Strings{t.P("sub")}));
    list.clear();
    EXPECT_EQ(ListSubFolders(list, t.root, 2), 2);
    // Here the parent comes before its child, the reverse of the order in which files are found.
    EXPECT_EQ(list, (Strings{t.P("sub"), t.P("sub/deep")}));
}

TEST(FileOps, SearchesEnterOnlyLinksToFoldersInsideTheSearchedOne) {
    TTree t;
    t.dir.Write("elsewhere/x.jpg", "x");
    // Links to the parent folder, to a neighbour, to the whole disk, back to the start and to an
    // inner folder. Following "disk" would search the entire file system, and following "back"
    // would find the same files again under longer paths.
    fs::create_directory_symlink("..", t.P("up"));
    fs::create_directory_symlink(t.dir / "elsewhere", t.P("out"));
    fs::create_directory_symlink("/", t.P("disk"));
    fs::create_directory_symlink(t.root, t.P("sub/back"));
    fs::create_directory_symlink(t.P("sub/deep"), t.P("side"));
    Strings list;
    FindFilesByExt(list, t.root, {".jpg"}, 4);
    // "side" is a second way to sub/deep; "back" leads back up to the folder; the others lead out
    EXPECT_EQ(Sorted(list),
              (Strings{t.P("B.JPG"), t.P("a.jpg"), t.P("side/e.jpg"), t.P("sub/d.jpg"), t.P("sub/deep/e.jpg")}));
    list.clear();
    FindFilesByMask(list, t.root, "*.jpg", 4);
    // Searching by mask must obey the same link rule and so finds the same five files.
    EXPECT_EQ(list.size(), 5u);
    list.clear();
    ListSubFolders(list, t.root, 4);
    EXPECT_EQ(Sorted(list), (Strings{t.P("side"), t.P("sub"), t.P("sub/deep")}));
}

TEST(FileOps, DeletingTrees) {
    {
        TTree t;
        // A folder is removed only when the depth reaches everything in it. At depth 1 sub is out
        // of reach, so root is not empty and stays.
        DeleteFolderTree(t.root, 1);  // the files only; the folder stays with its sub-folders
        EXPECT_FALSE(fs::exists(t.P("a.jpg")));
        EXPECT_TRUE(fs::exists(t.P("sub/d.jpg")));
        EXPECT_TRUE(fs::exists(t.root));
    }
    {
        TTree t;
        // Root, sub and sub/deep are three levels, just enough to empty and remove them all.
        DeleteFolderTree(t.root, 3);
        EXPECT_FALSE(fs::exists(t.root));
    }
    {
        TTree t;
        DeleteFilesByExt(t.root, 2, ".jpg");
        EXPECT_FALSE(fs::exists(t.P("B.JPG")));
        EXPECT_FALSE(fs::exists(t.P("sub/d.jpg")));
        EXPECT_TRUE(fs::exists(t.P("sub/deep/e.jpg")));  // below the depth
        EXPECT_TRUE(fs::exists(t.P("c.txt")));
        EXPECT_TRUE(fs::exists(t.P("sub")));  // no folder goes
    }
    {
        TTree t;
        EmptyFolder(t.root);
        EXPECT_TRUE(fs::exists(t.root));
        EXPECT_TRUE(fs::is_empty(t.root));
    }
    {
        TTree t;
        EXPECT_TRUE(DeleteFileOrFolder(t.P("c.txt")));
        // A trailing slash is accepted. The second try on the same path returns false, because
        // nothing is left to delete.
        EXPECT_TRUE(DeleteFileOrFolder(t.root + "/"));
        EXPECT_FALSE(fs::exists(t.root));
        EXPECT_FALSE(DeleteFileOrFolder(t.root));
    }
}

TEST(FileOps, DeletingNeverFollowsLinksOutOfTheFolder) {
    // Each round runs one deleting call on a new tree that holds two links to the same outside
    // folder.
    for (int how = 0; how < 4; ++how) {
        TTree t;
        std::string outside = t.dir.Write("outside/keep.jpg", "precious");
        t.dir.Write("outside/inner/keep2.jpg", "precious");
        fs::create_directory_symlink(t.dir / "outside", t.P("sub/link"));
        // The link's name ends in .jpg, so the delete by extension meets a matching entry that is
        // really a folder elsewhere.
        fs::create_directory_symlink(t.dir / "outside", t.P("link.jpg"));
        switch (how) {
        case 0:
            DeleteFolderTree(t.root, 20);
            break;
        case 1:
            DeleteFileOrFolder(t.root);
            break;
        case 2:
            EmptyFolder(t.root);
            break;
        case 3:
            DeleteFilesByExt(t.root, 20, ".jpg");
            break;
        }
        EXPECT_EQ(TTestFolder::Read(outside), "precious") << how;
        EXPECT_EQ(TTestFolder::Read(t.dir / "outside/inner/keep2.jpg"), "precious") << how;
        // Round 3 deletes by extension and removes no folders, so the links are only checked in
        // the first three.
        if (how < 3) {
            // symlink_status looks at the link itself; a plain exists would follow it and report
            // the outside folder, which is still there.
            EXPECT_FALSE(fs::exists(fs::symlink_status(t.P("sub/link")))) << how;  // the link itself went
        }
    }
    TTestFolder dir;
    std::string target = dir.Write("target/x.jpg", "x");
    fs::create_directory_symlink(dir / "target", dir / "alias");
    // With the slash at the end, the system would resolve the path to the target folder, so the
    // slash must be dropped before the link can be removed.
    EXPECT_TRUE(DeleteFileOrFolder(dir / "alias/"));  // a link given by name is removed, not followed
    EXPECT_TRUE(fs::exists(target));
}

TEST(FileOps, RecycleGoesToTheTrash) {
    TTestFolder dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    // The trash lies below this folder, so redirecting it keeps the test away from the user's real
    // trash.
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    std::string f = dir.Write("photo.jpg", "x");
    int owner = 0;
    EXPECT_TRUE(DeleteOrRecycle(f, &owner));
    EXPECT_FALSE(fs::exists(f));
    EXPECT_EQ(TTestFolder::Read(dir / "data/Trash/files/photo.jpg"), "x");
    // Beside the moved file, the trash keeps a .trashinfo file that records the original path,
    // which is needed to restore it.
    std::string info = TTestFolder::Read(dir / "data/Trash/info/photo.jpg.trashinfo");
    EXPECT_NE(info.find("Path=" + f), std::string::npos) << info;
    dir.Write("photo.jpg", "y");
    EXPECT_TRUE(RecycleFile(f, &owner));
    // The name photo.jpg is already taken in the trash, so the second file gets ".1" and the first
    // is not overwritten.
    EXPECT_EQ(TTestFolder::Read(dir / "data/Trash/files/photo.jpg.1"), "y");
    EXPECT_FALSE(RecycleFile(dir / "none", &owner));
    EXPECT_FALSE(DeleteOrRecycle(dir.Path() + "data", nullptr));  // a folder is never deleted at once
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

TEST(FileOps, CopiesKeepTimes) {
    TTestFolder dir;
    std::string src = dir.Write("src/a.jpg", "new content");
    dir.Write("src/b.txt", "b");
    fs::create_directory(dir / "src/sub");
    TFileTimes t;
    // An even second, because the comparison below goes through DOS dates, which keep only every
    // second one.
    t.Modified = EncodeDateTime(2009, 12, 31, 23, 59, 58, 0);
    t.Accessed = EncodeDateTime(2010, 1, 2, 3, 4, 5, 0);
    ASSERT_TRUE(WriteFileTimes(src, t));
    // Longer than the new content, so a copy that failed to cut off the old tail would show in the
    // text read back.
    std::string dst = dir.Write("dst.jpg", "old content that is longer");
    EXPECT_TRUE(CopyFileKeepTimes(src, dst));
    TFileTimes got;
    ASSERT_TRUE(ReadFileTimes(dst, got));  // before reading the content moves the access time
    EXPECT_EQ(DateTimeToDosDate(got.Modified), DateTimeToDosDate(t.Modified));
    EXPECT_EQ(DecodeDateTime(got.Accessed).Second, 5);
    EXPECT_EQ(TTestFolder::Read(dst), "new content");
    EXPECT_FALSE(CopyFileKeepTimes(dir / "missing", dst));
    // The result counts the entries tried, not the files written: a.jpg, b.txt and sub make 3,
    // although sub is not copied. Missing target folders are made, here two levels at once.
    EXPECT_EQ(CopyFolderFiles(dir / "src", dir / "copy/deeper"), 3);  // the sub-folder is tried too
    EXPECT_EQ(TTestFolder::Read(dir / "copy/deeper/b.txt"), "b");
    EXPECT_FALSE(fs::exists(dir / "copy/deeper/sub"));
    // The target would lie below a.jpg, which is a file, so the folder cannot be made and the
    // result is -1 rather than a count.
    EXPECT_EQ(CopyFolderFiles(dir / "src", src + "/x"), -1);
    // with a filter only the accepted entries are tried
    dir.Write("src/C.JPG", "c");
    // a.jpg and C.JPG pass the filter; b.txt and sub are not tried and so not counted.
    EXPECT_EQ(CopyFolderEntries(dir / "src", dir / "jpegs", ExtensionFilter(".jpg")), 2);
    EXPECT_EQ(TTestFolder::Read(dir / "jpegs/C.JPG"), "c");
    EXPECT_TRUE(fs::exists(dir / "jpegs/a.jpg"));
    EXPECT_FALSE(fs::exists(dir / "jpegs/b.txt"));
}

// A copy cut short (here by the file size limit, as by a full disk) leaves the old target whole
// and no temporary file, and says which file failed.
TEST(FileOps, ACopyCutShortKeepsTheOldTargetAndNamesTheFile) {
    TTestFolder dir;
    const std::string big(200000, 'n');
    const std::string src = dir.Write("src/big.wasm", big);
    dir.Write("src/small.js", "js");
    const std::string dst = dir.Write("out/big.wasm", "old player");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write fails with an error that the copy can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    // Only the soft limit goes down; lowering the hard one could not be undone without privileges.
    // 50000 bytes stops the 200000-byte file but lets small.js through.
    limit.rlim_cur = 50000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // Results are only stored while the limit holds and are checked after it is lifted, so the
    // checks' own output is not affected by it.
    const bool copied = CopyFileKeepTimes(src, dst);
    std::string failed;
    const int folder = CopyFolderEntries(dir / "src", dir / "out", nullptr, &failed);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(copied);
    EXPECT_EQ(folder, -1);
    EXPECT_EQ(failed, dst);
    // The old text survives only if the new content goes to another file first and takes the
    // target's name once it is complete.
    EXPECT_EQ(TTestFolder::Read(dst), "old player");
    for (const auto& e : fs::directory_iterator(dir / "out"))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    // A target folder that cannot be made is named too.
    EXPECT_EQ(CopyFolderEntries(dir / "src", src + "/x", nullptr, &failed), -1);
    EXPECT_EQ(failed, src + "/x");
}

TEST(FileOps, ExtensionFilter) {
    // Only the ending of the last path part counts. The dot is required, so a file named "jpg"
    // fails, as does a file in a folder named "a.jpg".
    struct {
        const char* path;
        bool accepted;
    } cases[] = {{"/a/b.jpg", true},  {"/a/B.JPG", true},     {"/a/b.jpeg", false}, {"/a/jpg", false},
                 {"/a.jpg/b", false}, {"/a/b.tar.jpg", true}, {"", false}};
    TFileFilter filter = ExtensionFilter(".jpg");
    for (const auto& c : cases) EXPECT_EQ(filter(c.path), c.accepted) << c.path;
}

TEST(FileTimes, DosDatesAndBlocks) {
    TTestFolder dir;
    std::string f = dir.Write("f.bin", "0123456789");
    TFileTimes t;
    t.Modified = t.Accessed = EncodeDateTime(2009, 12, 31, 23, 59, 59, 0);
    ASSERT_TRUE(WriteFileTimes(f, t));
    uint32_t created = 0, modified = 0;
    EXPECT_TRUE(GetFileDates(f, created, modified));
    // The odd second 59 is stored as 58, so this is the packed form of 23:59:58.
    EXPECT_EQ(modified, 0x3B9FBF7Du);
    int64_t size = 0;
    EXPECT_TRUE(GetFileDatesAndSize(f, created, modified, size));
    EXPECT_EQ(size, 10);
    EXPECT_NE(GetFileCreationDate(f), 0u);
    EXPECT_EQ(GetFileCreationDate(dir / "none"), 0u);
    // On failure the outputs are still written, so callers that ignore the result get the current
    // time and not stale values.
    EXPECT_FALSE(GetFileDates(dir / "none", created, modified));
    EXPECT_EQ(created, modified);  // both the current time
    EXPECT_NE(created, 0u);
    // A folder has no size to report and is refused here; its date has a call of its own.
    EXPECT_FALSE(GetFileDatesAndSize(dir.Path(), created, modified, size));
    EXPECT_NE(GetFolderCreationDate(dir.Path()), 0u);
    int fd = open(f.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(GetHandleFileDates(fd, created, modified));
    EXPECT_EQ(modified, 0x3B9FBF7Du);
    // The arguments are offset and length: four bytes from offset 3 of "0123456789" are "3456".
    auto block = ReadFileBlock(fd, 3, 4);
    ASSERT_TRUE(block);
    EXPECT_EQ(std::string(block->begin(), block->end()), "3456");
    // A block is complete or absent: 8 + 4 = 12 runs past the 10 bytes, so the result is null and
    // not the remaining two bytes. A negative offset gives null too.
    EXPECT_EQ(ReadFileBlock(fd, 8, 4), nullptr);
    EXPECT_EQ(ReadFileBlock(fd, -1, 1), nullptr);
    close(fd);
}

TEST(TextBundle, Unpacking) {
    TTestFolder dir;
    // The end mark is the control character 0x19 followed by "_EOF".
    const std::string end = std::string("\x19") + "_EOF";
    // An entry is a name line, its content lines and an end line. Empty lines between entries are
    // skipped, but inside top.as they are content. Names that climb out of the target or are
    // absolute are refused, and an entry without an end line is not written, which leaves two
    // files.
    Strings lines{"a\\b.as",    "x",   "y", end,       "",    "top.as", "",        "z",           end,
                  "../evil.as", "bad", end, "/abs.as", "bad", end,      "open.as", "never closed"};
    EXPECT_EQ(UnpackTextBundle(lines, dir / "root"), 2);
    // The backslash in the name separates folders, and each content line is written with CRLF.
    EXPECT_EQ(TTestFolder::Read(dir / "root/a/b.as"), "x\r\ny\r\n");
    EXPECT_EQ(TTestFolder::Read(dir / "root/top.as"), "\r\nz\r\n");
    EXPECT_FALSE(fs::exists(dir / "evil.as"));
    EXPECT_FALSE(fs::exists(dir / "root/open.as"));
    EXPECT_FALSE(fs::exists("/abs.as"));
    // an end line must be exactly the five characters
    EXPECT_EQ(UnpackTextBundle({"c.as", end + " ", "t", end}, dir / "root"), 1);
    EXPECT_EQ(TTestFolder::Read(dir / "root/c.as"), end + " \r\nt\r\n");
}

TEST(ProtectedFolders, UserFoldersThemselvesButNotBelow) {
    TTestFolder dir;
    fs::create_directories(dir / "home/Documents/trip");
    fs::create_directories(dir / "home/Pictures/2024");
    // Folders in the third argument are protected themselves, while those below them stay open
    // unless listed too. So home/Documents needs its own entry although home is there.
    TProtectedFolders p(dir / "desk", {}, {dir / "home", dir / "home/Documents/", dir / "home/Pictures"});
    // Different spellings of the same folder must give the same answer: a trailing slash, or a
    // ".." that leads back to Pictures.
    for (const char* folder : {"home", "home/", "home/Documents", "home/Pictures/", "home/Pictures/2024/.."})
        EXPECT_TRUE(p.IsProtected(dir / folder)) << folder;
    for (const char* folder : {"home/Documents/trip", "home/Pictures/2024"})
        EXPECT_FALSE(p.IsProtected(dir / folder)) << folder;
    // The running user's own home folder is refused by the program-wide rule.
    EXPECT_TRUE(IsProtectedFolder(HomeFolder()));
}

TEST(ProtectedFolders, Rules) {
    TTestFolder dir;
    fs::create_directories(dir / "desk");
    fs::create_directories(dir / "prog/share");
    fs::create_directories(dir / "work/.hidden");
    // Unlike the user folders, one listed in the second argument also protects what is below it,
    // as prog/share shows.
    TProtectedFolders p(dir / "desk", {dir / "prog"});
    EXPECT_TRUE(p.IsProtected(dir / "desk/"));
    EXPECT_TRUE(p.IsProtected(dir / "prog/share"));
    // Hidden by its leading dot, which is enough to protect it although work is not protected.
    EXPECT_TRUE(p.IsProtected(dir / "work/.hidden"));
    EXPECT_TRUE(p.IsProtected("/"));
    EXPECT_FALSE(p.IsProtected(dir / "work"));
    // A folder that does not exist and, further down, a plain file both count as unprotected: the
    // rules are about existing folders.
    EXPECT_FALSE(p.IsProtected(dir / "none"));
    std::string file = dir.Write("work/f.txt", "x");
    EXPECT_FALSE(p.IsProtected(file));
    fs::create_directory_symlink(dir / "prog", dir / "work/toprog");
    EXPECT_TRUE(p.IsProtected(dir / "work/toprog"));  // judged where it really is
    // Root may write regardless of permission bits, so the read-only rule can only be seen when
    // running as an ordinary user.
    if (geteuid() != 0) {
        fs::create_directories(dir / "work/ro");
        fs::permissions(dir / "work/ro", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_TRUE(p.IsProtected(dir / "work/ro"));
    }
    // Folders this system does not have are passed over, since a missing folder is not protected.
    for (const char* sys : {"/usr", "/usr/share", "/etc", "/var", "/opt", "/"})
        if (fs::is_directory(sys)) {
            EXPECT_TRUE(IsProtectedFolder(sys)) << sys;
        }
}

TEST(DriveIcons, KeepPerDrive) {
    std::vector<TDeviceIcon> list;
    // -1 asks for the stored icon, and stays -1 while nothing is stored; other values are stored
    // and returned.
    EXPECT_EQ(KeepDriveIcon(-1, "/", list), -1);
    EXPECT_EQ(KeepDriveIcon(300, "/", list), 300);
    ASSERT_EQ(list.size(), 1u);
    // The list keeps only the low eight bits, 300 - 256 = 44, although the storing call returned
    // the full 300. A later query gives 44.
    EXPECT_EQ(list[0].IconIndex, 44);
    EXPECT_EQ(KeepDriveIcon(-1, "/", list), 44);
    // A second icon for the same drive replaces the first, so the list stays at one entry.
    EXPECT_EQ(KeepDriveIcon(7, "/", list), 7);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(KeepDriveIcon(-1, "", list), -1);
}
