#pragma once
// A throw-away set of program, configuration, data and document folders for one test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/core/TovSettings.h"
#include "base/core/AtomicFile.h"
#include "base/core/Messages.h"

class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("tovsettings_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        folders = TTovFolders::Below(Path("prog"), Path("config"), Path("data"), Path("docs"), Path("desk"));
        ASSERT_TRUE(folders.Create());
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::string Path(const std::string& name) const { return (root_ / name).string(); }

    static void WriteText(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string ReadText(const std::string& path) {
        std::string text;
        ReadWholeFile(path, text);
        return text;
    }

    // Settings of a program whose user speaks English unless said otherwise.
    TTovSettings MakeSettings(bool japanese = false) {
        TTovSettings s(folders, messages);
        s.UserLanguageJapanese = japanese;
        return s;
    }

    TTovFolders folders;
    TMessageTable messages;

private:
    std::filesystem::path root_;
};
