/*
 * Tests the path checks that stand before a deletion: whether a path lies inside a folder, removal
 * that refuses targets outside it, and a comparison by folder identity. Each test builds a small
 * tree of files and symbolic links in its own TTestFolder, so that ".." segments and links leading
 * out or back meet real file system entries. The removal test also looks at the disk to confirm
 * that refused targets survive and accepted ones are gone.
 */
#include "TestFolder.h"
#include "base/core/PathGuard.h"
#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(PathGuard, LiesInsideFolder) {
    TTestFolder dir;
    const std::string album = dir / "album";
    dir.Write("album/list.jpe", "x");
    dir.Write("album/sub/deep.jpe", "x");
    dir.Write("albumx/other.jpe", "x");
    dir.Write("victim/keep.txt", "x");
    // Two links lead out of album, and a third one outside leads to it. The verdict follows where
    // a link ends, not where it stands.
    fs::create_symlink(dir / "victim/keep.txt", dir / "album/link.jpe");
    fs::create_directory_symlink(dir / "victim", dir / "album/away");
    fs::create_directory_symlink(album, dir / "albumlink");
    // The case with eight ".." relies on the root being its own parent: surplus steps stay at "/",
    // and the absolute path that follows then names the victim.
    struct {
        std::string path, root;
        bool inside;
    } cases[] = {
        {album + "/list.jpe", album, true},
        {album + "/list.jpe", album + "/", true},
        {album + "/sub/deep.jpe", album, true},
        {album + "/missing.jpe", album, true},  // not yet there: judged by its folder
        {album, album, false},                  // the folder itself
        {album + "/", album, false},
        {album + "/.", album, false},
        {album + "/../victim/keep.txt", album, false},
        {album + "/sub/../../victim/keep.txt", album, false},
        {album + "/../../../../../../../.." + dir.Path() + "victim/keep.txt", album, false},
        {dir / "albumx/other.jpe", album, false},  // a name that only begins like the folder
        {album + "/link.jpe", album, false},       // a link out, resolved
        {album + "/away/keep.txt", album, false},
        {dir / "albumlink/list.jpe", album, true},  // reached through a link to the folder
        {"", album, false},
        {album + "/list.jpe", "", false},
        {"/", album, false},
    };
    for (const auto& c : cases) EXPECT_EQ(LiesInsideFolder(c.path, c.root), c.inside) << c.path << " in " << c.root;
}

TEST(PathGuard, RemovesOnlyInside) {
    TTestFolder dir;
    const std::string album = dir / "album";
    std::string list = dir.Write("album/list.jpe", "x");
    std::string victim = dir.Write("victim/keep.txt", "x");
    dir.Write("album/cache/1.jpe", "x");
    fs::create_symlink(victim, dir / "album/link.jpe");
    EXPECT_FALSE(RemoveFileInside(album + "/../victim/keep.txt", album));
    EXPECT_FALSE(RemoveFileInside(album + "/link.jpe", album));
    EXPECT_FALSE(RemoveFileInside(album + "/cache", album)) << "a folder is no file";
    EXPECT_FALSE(RemoveTreeInside(album, album));
    EXPECT_FALSE(RemoveTreeInside(album + "/../victim", album));
    // The return values alone would not show a file that was deleted and then reported as refused,
    // so the disk is asked as well.
    EXPECT_TRUE(fs::exists(victim));
    EXPECT_TRUE(RemoveFileInside(list, album));
    EXPECT_FALSE(fs::exists(list));
    // A trailing "/" is accepted here, and album itself has to outlive the removal of its
    // subfolder.
    EXPECT_TRUE(RemoveTreeInside(album + "/cache/", album));
    EXPECT_FALSE(fs::exists(album + "/cache"));
    EXPECT_TRUE(fs::is_directory(album));
}

TEST(PathGuard, FolderLiesBelowByDeviceAndInode) {
    TTestFolder dir;
    const std::string root = dir / "root";
    fs::create_directories(root + "/a/b");
    fs::create_directories(dir / "elsewhere");
    // A relative target is read from the folder holding the link, so this one leads to the parent
    // of root.
    fs::create_directory_symlink("..", root + "/up");
    // Ends at root itself, and a folder does not count as lying below itself.
    fs::create_directory_symlink(root, root + "/a/back");
    fs::create_directory_symlink(root + "/a/b", root + "/side");
    fs::create_directory_symlink(dir / "elsewhere", root + "/out");
    fs::create_directory_symlink("/", root + "/disk");
    TFolderId id, none;
    EXPECT_FALSE(GetFolderId(dir / "missing", none));
    // The cases below compare against id, so the test stops here if it cannot be obtained.
    ASSERT_TRUE(GetFolderId(root, id));
    struct {
        std::string path;
        bool below;
    } cases[] = {{root + "/a", true},        {root + "/a/b", true},
                 {root + "/side", true},     {root + "/up", false},
                 {root + "/a/back", false},  {root + "/out", false},
                 {root + "/disk", false},    {root, false},
                 {root + "/missing", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(FolderLiesBelow(c.path, id), c.below) << c.path;
}
