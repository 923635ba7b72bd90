/*
 * Tests how paths are taken apart, resolved and made unique, how lists of dropped or command line
 * paths are filtered, and where the user's folders are found. The string functions are checked on
 * fixed texts, the others on real entries in a TTestFolder. The user folder test points
 * environment variables into such a folder through TEnvScope, so its results do not depend on the
 * account that runs it. Many expectations hinge on a trailing "/", which some functions add and
 * others cut off.
 */
#include "TestFolder.h"
#include "base/core/Paths.h"
#include "base/core/UserFolders.h"
#include <gtest/gtest.h>
#include <cstdlib>

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

TEST(Paths, PartsAndParents) {
    // The root has no last name, so "_" stands in for it.
    EXPECT_EQ(GetLastPathName("/"), "_");
    EXPECT_EQ(GetLastPathName("/a/b/"), "b");
    EXPECT_EQ(GetLastPathName("/a/b.jpg"), "b.jpg");
    EXPECT_EQ(GetParentFolder("/a/b/"), "/a/");
    EXPECT_EQ(GetParentFolder("/a"), "/");
    EXPECT_EQ(GetParentFolder("/"), "/");
    EXPECT_EQ(MakeSubFolderPath("/x", "y"), "/x/y/");
    EXPECT_EQ(MakeSubFolderPath("/x/", ""), "/x/");
    std::string folder, base, ext;
    // Spaces and letter case are kept as they are, and the extension comes without its dot.
    SplitFilePath("/p/q/ photo .JPG", folder, base, ext);
    EXPECT_EQ(folder, "/p/q/");
    EXPECT_EQ(base, " photo ");
    EXPECT_EQ(ext, "JPG");
    EXPECT_EQ(LowerExtensionWithDot("/a.b/C.JpG"), ".jpg");
    // The dot belongs to the folder a.b, so it does not start an extension.
    EXPECT_EQ(LowerExtensionWithDot("/a.b/C"), "");
    std::string p1, p2, p3, gp;
    // The names come nearest folder first and in lower case. The last output keeps the case and is
    // the path down to the third folder, here the one that holds Trip.
    SplitParentFolders("/Photos/2009/Trip/Day1/a.jpg", p1, p2, p3, gp);
    EXPECT_EQ(p1, "day1");
    EXPECT_EQ(p2, "trip");
    EXPECT_EQ(p3, "2009");
    EXPECT_EQ(gp, "/Photos/2009/");
    // The outputs still hold values from the call above, so this also shows that missing levels
    // are cleared.
    SplitParentFolders("/a.jpg", p1, p2, p3, gp);
    EXPECT_EQ(p1, "");
    EXPECT_EQ(p3, "");
    EXPECT_EQ(SplitPathToFolders("/a/b"), (Strings{"/", "a", "b"}));
    EXPECT_EQ(SplitPathToFolders("/"), (Strings{"/"}));
    // Letters count from a = 0, so "c" gives 2, and -1 means there is no drive letter.
    EXPECT_EQ(DriveLetterIndex("c:x"), 2);
    EXPECT_EQ(DriveLetterIndex("/x"), -1);
}

TEST(Paths, KindsAndFreeNames) {
    TTestFolder dir;
    dir.Write("photo.jpg", "x");
    dir.Write("photo_1.jpg", "x");
    fs::create_directory(dir / "photo_2.jpg");  // a folder of that name also counts
    EXPECT_EQ(GetPathKind(dir / "photo.jpg"), 1);
    EXPECT_EQ(GetPathKind(dir.Path()), 2);
    EXPECT_EQ(GetPathKind(dir / "none"), 0);
    EXPECT_EQ(GetPathKind(""), 0);
    EXPECT_EQ(PathFolder(dir / "photo.jpg"), dir.Path().substr(0, dir.Path().size() - 1));
    // The plain name and the numbers 1 and 2 are taken, so 3 is the first free one. A result of 0
    // means that the name is free without a number, which also holds in a missing folder.
    EXPECT_EQ(FindFreeNameNumber(dir.Path(), "photo", ".jpg"), 3);
    EXPECT_EQ(FindFreeNameNumber(dir.Path(), "other", ".jpg"), 0);
    EXPECT_EQ(FindFreeNameNumber(dir / "missing", "photo", ".jpg"), 0);
    // The extension passed in replaces that of the name, so the search runs for photo.jpg and not
    // for photo.png.
    EXPECT_EQ(MakeUniqueFilePath(dir / "", "photo.png", ".jpg"), dir / "photo_3.jpg");
    EXPECT_EQ(MakeUniqueName(dir.Path(), "photo", ".jpg"), "photo_3");
    EXPECT_EQ(MakeUniqueName(dir.Path(), "photo"), "photo");  // no file named just "photo"
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    EXPECT_EQ(MakeUniqueName(dir.Path(), "dangling"), "dangling_1");  // a dangling link is taken too
    EXPECT_TRUE(ForceFolder(dir / "a/b/c/"));
    EXPECT_EQ(GetPathKind(dir / "a/b/c"), 2);
    EXPECT_FALSE(ForceFolder(""));
    // photo.jpg is a file, so no folder can be made below it.
    EXPECT_FALSE(ForceFolder(dir / "photo.jpg/sub"));
}

TEST(Paths, ShortcutsAreSymbolicLinks) {
    TTestFolder dir;
    std::string file = dir.Write("real/x.jpg", "x");
    fs::create_symlink(dir / "real", dir / "folderlink");
    // The target is relative to the folder of the link, yet the resolved path has to come out in
    // full.
    fs::create_symlink("real/x.jpg", dir / "filelink.LNK");
    EXPECT_EQ(ResolveShortcut(dir / "filelink.LNK"), file);
    EXPECT_EQ(ResolveShortcut(file), file);
    EXPECT_EQ(GetFolderShortcutTarget(dir / "folderlink"), dir / "real");
    // Only a link that leads to a folder has a folder target; a link to a file and a real folder
    // both give an empty text.
    EXPECT_EQ(GetFolderShortcutTarget(dir / "filelink.LNK"), "");
    EXPECT_EQ(GetFolderShortcutTarget(dir / "real"), "");
    std::string p = dir / "filelink.LNK", folder;
    // Rewrites p to the target of the link, puts the folder of that target into the second
    // argument and returns 1 for a file.
    EXPECT_EQ(ResolvePath(p, folder), 1);
    EXPECT_EQ(p, file);
    EXPECT_EQ(folder, dir / "real/");
    p = "";
    EXPECT_EQ(ResolvePath(p, folder), 0);
}

TEST(Paths, DroppedAndCommandLineLists) {
    TTestFolder dir;
    std::string f = dir.Path() + "F";
    fs::create_directory(f);
    std::string a = dir.Write("a.jpg", "x"), b = dir.Write("b.JPG", "x"), t = dir.Write("t.txt", "x");
    Strings list{f, a, b, t, dir / "gone.jpg"};
    // The result runs backwards through the input. Extensions match in any letter case, and the
    // text file and the missing path drop out.
    EXPECT_EQ(FilterFilesAndFolders(list, {".jpg"}, true), (Strings{b, a, f}));
    // An extension listed twice adds each matching file twice, and false leaves out the folders.
    EXPECT_EQ(FilterFilesAndFolders(list, {".jpg", ".jpg"}, false), (Strings{b, b, a, a}));
    std::string f1 = dir.Path() + "F1", f2 = dir.Path() + "F2";
    fs::create_directory(f1);
    fs::create_directory(f2);
    std::string x = dir.Write("F2/x.jpg", "x");
    Strings drop{f1, f2, x, a};
    Strings folders;
    // Returns x, the first of the two matching files, while the folders are collected in reverse
    // order.
    EXPECT_EQ(CollectDropFolders(drop, {".jpg"}, folders), x);
    EXPECT_EQ(folders, (Strings{f2, f1}));
    const char* argv[] = {"tovarel", a.c_str(), "/no/such", f.c_str()};
    // Here the given order is kept; the program name and the path that does not exist are left
    // out.
    EXPECT_EQ(GetCommandLinePaths(4, argv), (Strings{a, f}));
}

namespace {
// Sets an environment variable for the life of the object and then restores it. The name is kept
// as a pointer, so it has to outlive the object, as the string literals below do.
class TEnvScope {
public:
    TEnvScope(const char* name, const std::string& value) : FName(name) {
        const char* v = std::getenv(name);
        FHad = v != nullptr;
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        FOld = v ? v : "";
        setenv(name, value.c_str(), 1);
    }
    ~TEnvScope() {
        // A variable that was unset is removed again, not left behind as an empty one.
        if (FHad) setenv(FName, FOld.c_str(), 1);
        else unsetenv(FName);
    }

private:
    const char* FName;
    bool FHad;
    std::string FOld;
};
}  // namespace

TEST(UserFolders, XdgFolders) {
    auto dirs = ParseUserDirs(
        "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
        "XDG_MUSIC_DIR=\"/srv/music/\"\nXDG_BAD_DIR=relative\nXDG_PICTURES_DIR=\"rel/pics\"\n",
        "/home/u");
    EXPECT_EQ(dirs["DESKTOP"], "/home/u/Schreibtisch");
    EXPECT_EQ(dirs["DOCUMENTS"], "/home/u/Dokumente");
    EXPECT_EQ(dirs["MUSIC"], "/srv/music");
    // Relative paths are skipped, whether quoted or not.
    EXPECT_EQ(dirs.count("BAD"), 0u);
    EXPECT_EQ(dirs.count("PICTURES"), 0u);

    TTestFolder dir;
    // Declared after dir, so the variables are restored before the folder is deleted.
    TEnvScope home("HOME", dir.Path() + "home");
    TEnvScope config("XDG_CONFIG_HOME", dir.Path() + "config");
    TEnvScope data("XDG_DATA_HOME", dir.Path() + "data");
    TEnvScope tmp("TMPDIR", dir.Path() + "tmp");
    dir.Write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(GetPersonalFolder(), dir.Path() + "home/Dokumente/");
    EXPECT_EQ(GetDesktopFolder(), dir.Path() + "home/Desktop/");  // the default when not named
    EXPECT_EQ(GetPersonalParentFolder(), dir.Path() + "home/");
    EXPECT_EQ(GetShellFolderPath("Temp"), dir.Path() + "tmp/");
    EXPECT_EQ(GetShellFolderPath("Nope"), "");
    EXPECT_EQ(GetLocalAppDataFolder("/usr/bin/tovarel"), dir.Path() + "data/tovarel/");
    EXPECT_EQ(DocumentFolderFor("/usr/bin/tovarel"), dir.Path() + "home/Dokumente/tovarel/");
    EXPECT_EQ(ForceDocumentFolder("/usr/bin/tovarel"), dir.Path() + "home/Dokumente/tovarel/");
    EXPECT_EQ(GetPathKind(dir.Path() + "home/Dokumente/tovarel"), 2);
    EXPECT_EQ(GetWindowsFolder(), "");
    EXPECT_FALSE(ProgramFilePath().empty());
    // Compared with another result because the absolute path depends on where the test program is
    // located.
    EXPECT_EQ(GetProgramDataFolder(), GetProgramFilesFolder() + "share/tovarel/");
}
