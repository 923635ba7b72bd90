/*
 * Checks that deleting stays strictly below a given root folder, even where a symbolic link leads
 * out of it. The fixture builds a data folder and a user folder side by side before each test and
 * removes both afterwards. One test asks only for the verdict on a path; the other really deletes
 * and then looks at what is left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/core/DataFolderGuard.h"

namespace fs = std::filesystem;

namespace {

class DataFolderGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        FRoot = fs::temp_directory_path() / ("tovguard_" + std::to_string(::getpid()));
        fs::remove_all(FRoot);
        fs::create_directories(FRoot / "data/_@@photoLS/_cache/12");
        fs::create_directories(FRoot / "user/photos");
        std::ofstream(FRoot / "data/_@@photoLS/_cache/12/1.jpe") << "x";
        std::ofstream(FRoot / "user/photos/keep.jpg") << "x";
        // Makes data/link/photos look like a path below data although it really is user/photos.
        fs::create_directory_symlink(FRoot / "user", FRoot / "data/link");
    }
    void TearDown() override { fs::remove_all(FRoot); }
    std::string P(const std::string& rel) const { return (FRoot / rel).string(); }
    fs::path FRoot;
};

TEST_F(DataFolderGuardTest, InsideOnlyStrictlyBelowTheRealRoot) {
    struct Case {
        const char* path;
        bool inside;
    };
    const Case cases[] = {
        {"data/_@@photoLS/_cache", true},
        {"data/_@@photoLS/_cache/", true},
        {"data/none/yet", true},  // a folder not made yet still lies below
        {"data", false},          // the root itself
        {"data/", false},
        {"data/..", false},
        {"data/../user/photos", false},
        {"data/link/photos", false},  // a link out of the data folder is judged where it leads
        {"datafolder", false},        // a name that only starts like the root
        {"user/photos", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LiesInsideFolder(P(c.path), P("data")), c.inside) << c.path;
    // An empty path or an empty root is never inside.
    EXPECT_FALSE(LiesInsideFolder("", P("data")));
    EXPECT_FALSE(LiesInsideFolder(P("data/x"), ""));
}

TEST_F(DataFolderGuardTest, EmptiesACacheInsideAndRefusesOutside) {
    // Emptying removes the contents but keeps the folder itself, unlike DeleteFolderTreeInside
    // below.
    EXPECT_TRUE(EmptyFolderInside(P("data/_@@photoLS/_cache/"), P("data")));
    EXPECT_TRUE(fs::exists(FRoot / "data/_@@photoLS/_cache"));
    EXPECT_TRUE(fs::is_empty(FRoot / "data/_@@photoLS/_cache"));

    EXPECT_FALSE(EmptyFolderInside(P("data/link/photos"), P("data")));
    EXPECT_FALSE(DeleteFolderTreeInside(P("user"), 5, P("data")));
    // The root may not delete itself, as only folders strictly below it qualify.
    EXPECT_FALSE(DeleteFolderTreeInside(P("data"), 5, P("data")));
    EXPECT_TRUE(fs::exists(FRoot / "user/photos/keep.jpg"));

    EXPECT_TRUE(DeleteFolderTreeInside(P("data/_@@photoLS"), 5, P("data")));
    EXPECT_FALSE(fs::exists(FRoot / "data/_@@photoLS"));
}

}  // namespace
