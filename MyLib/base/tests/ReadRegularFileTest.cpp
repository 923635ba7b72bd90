/*
 * Tests reading a whole file under a size limit, with a status for each kind of path that cannot
 * be read. Every case runs through both the string and the byte vector overload, which have to
 * agree. The last test covers the variant that throws and the wording of its messages.
 */
#include "TestFolder.h"
#include "base/core/Errors.h"
#include "base/core/ReadRegularFile.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(ReadRegularFile, StatusOfEachKindOfPath) {
    TTestFolder dir;
    std::string text = dir.Write("a.txt", "hello");
    std::string empty = dir.Write("empty", "");
    // One byte over the limit of 100 used below, while the next file meets it exactly and is still
    // accepted.
    std::string big = dir.Write("big", std::string(101, 'x'));
    std::string atLimit = dir.Write("limit", std::string(100, 'y'));
    std::string folder = dir / "sub";
    std::filesystem::create_directory(folder);
    // Without a writer, a blocking open of the pipe would never return.
    std::string fifo = dir / "pipe";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    // /dev/zero never ends, so it has to be refused for its kind and not after reading up to the
    // limit.
    struct {
        std::string path;
        TReadFileStatus status;
        std::string data;
    } cases[] = {
        {text, TReadFileStatus::Ok, "hello"},
        {empty, TReadFileStatus::Ok, ""},
        {atLimit, TReadFileStatus::Ok, std::string(100, 'y')},
        {big, TReadFileStatus::TooLarge, ""},
        {folder, TReadFileStatus::Folder, ""},
        {fifo, TReadFileStatus::NotRegular, ""},
        {"/dev/zero", TReadFileStatus::NotRegular, ""},
        {dir / "missing", TReadFileStatus::CannotOpen, ""},
    };
    for (const auto& c : cases) {
        // Old content in the target has to vanish even when the read fails.
        std::string s = "stale";
        EXPECT_EQ(c.status, ReadRegularFile(c.path, 100, s)) << c.path;
        EXPECT_EQ(c.data, s) << c.path;
        std::vector<std::uint8_t> v;
        EXPECT_EQ(c.status, ReadRegularFile(c.path, 100, v)) << c.path;
        EXPECT_EQ(c.data, std::string(v.begin(), v.end())) << c.path;
    }
}

TEST(ReadRegularFile, FileWhoseSizeIsNotKnownAheadIsReadToItsEnd) {
    // Files under /proc report a size of 0.
    std::string s;
    ASSERT_EQ(TReadFileStatus::Ok, ReadRegularFile("/proc/self/status", 1 << 20, s));
    EXPECT_NE(std::string::npos, s.find("Name:"));
    // The reported size of 0 would pass the limit, so the bytes actually read have to be counted.
    EXPECT_EQ(TReadFileStatus::TooLarge, ReadRegularFile("/proc/self/status", 10, s));
    EXPECT_TRUE(s.empty());
}

TEST(ReadRegularFile, MessagesNameTheFile) {
    TTestFolder dir;
    std::string folder = dir / "music";
    std::filesystem::create_directory(folder);
    try {
        ReadRegularFileOrThrow<ETovarelError>(folder, 10);
        // Reached only if nothing was thrown; without it the test would pass silently.
        FAIL() << "a folder was read";
    } catch (const ETovarelError& e) {
        EXPECT_EQ("\"" + folder + "\" is a folder, not a file", std::string(e.what()));
    }
    EXPECT_EQ("\"/dev/null\" is not a regular file", ReadFileStatusText(TReadFileStatus::NotRegular, "/dev/null", 10));
    EXPECT_EQ("File \"a\" is larger than 10 bytes", ReadFileStatusText(TReadFileStatus::TooLarge, "a", 10));
    // The second template argument picks the container that is returned.
    auto bytes = ReadRegularFileOrThrow<ETovarelError, std::vector<std::uint8_t>>(dir.Write("b", "ab"), 10);
    EXPECT_EQ((std::vector<std::uint8_t>{'a', 'b'}), bytes);
}
