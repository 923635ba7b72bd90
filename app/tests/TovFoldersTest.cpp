/*
 * Fixes where the program's files live: first the layout derived from five given roots, then the
 * configuration and data roots taken from the environment. Paths are compared as text, so a
 * folder's closing slash is part of what is promised.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/core/TovFolders.h"

TEST(TovFolders, LayoutBelowTheRoots) {
    // "/d/" has a closing slash and "/c" has none, yet both give single slashes. The program and
    // desktop roots are used as they are; the other three get a tovarel folder.
    const TTovFolders f = TTovFolders::Below("/opt/tov/share/tovarel", "/c", "/d/", "/docs", "/desk");
    EXPECT_EQ(f.ProgramFolder, "/opt/tov/share/tovarel/");
    EXPECT_EQ(f.ThemeFolder, "/opt/tov/share/tovarel/Theme/");
    EXPECT_EQ(f.HelpFolder, "/opt/tov/share/tovarel/helpflash/");
    EXPECT_EQ(f.MusicFolder, "/opt/tov/share/tovarel/Theme/music/");
    EXPECT_EQ(f.SettingsFile, "/c/tovarel/tovarel.ini");
    EXPECT_EQ(f.DataFolder, "/d/tovarel/");
    EXPECT_EQ(f.TempFolder, "/d/tovarel/_temp/");
    EXPECT_EQ(f.MusicListFile, "/d/tovarel/MusicLS.ini");
    EXPECT_EQ(f.HistShellFile, "/d/tovarel/HistShell.ini");
    EXPECT_EQ(f.HistURLFile, "/d/tovarel/HistURL.ini");
    EXPECT_EQ(f.DocumentFolder, "/docs/tovarel/");
    EXPECT_EQ(f.DefaultOutputFolder, "/docs/tovarel/SWF/");
    EXPECT_EQ(f.UserThemeFolder, "/docs/tovarel/_@@usertheme/");
    EXPECT_EQ(f.DesktopFolder, "/desk/");
}

TEST(TovFolders, ProgramFoldersFollowTheXdgVariables) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* data = std::getenv("XDG_DATA_HOME");
    // Copied at once, because setenv may invalidate the pointers getenv returned.
    const std::string oldConfig = config ? config : "", oldData = data ? data : "";
    ::setenv("XDG_CONFIG_HOME", "/x/config", 1);
    ::setenv("XDG_DATA_HOME", "/x/data", 1);
    const TTovFolders f = TTovFolders::ForProgram();
    // Restored before the checks, for the tests that follow. A variable that was unset is removed
    // again, not left set to an empty text.
    config ? ::setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    data ? ::setenv("XDG_DATA_HOME", oldData.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(f.SettingsFile, "/x/config/tovarel/tovarel.ini");
    EXPECT_EQ(f.DataFolder, "/x/data/tovarel/");
}
