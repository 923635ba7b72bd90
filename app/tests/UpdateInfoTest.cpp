// The update information file, the addresses the check may use and the seven-day rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/core/UpdateInfo.h"
#include "base/tests/TestFolder.h"

namespace {

TVersion Version(const char* text) {
    // The parse result is dropped, so pass well-formed texts only.
    TVersion v;
    ParseVersion(text, v);
    return v;
}

constexpr const char* kFile =
    "head\r\n1.0.0.10\r\nhttps://maker.example/get\r\nhttps://maker.example/count\r\n-\r\n"
    "New!|Get it\r\nsix|b\r\nnote 1\r\nnote 2\r\nEOF\r\nafter\r\n";

TEST(UpdateInfo, ReadsTheLinesByIndex) {
    TUpdateInfo info;
    ASSERT_TRUE(ParseUpdateInfo(kFile, info));
    EXPECT_EQ(info.Version.Text, "1.0.0.10");
    EXPECT_EQ(info.DownloadURL, "https://maker.example/get");
    EXPECT_EQ(info.PingURL, "https://maker.example/count");
    EXPECT_EQ(info.Prompt, "New!\rGet it");
    EXPECT_EQ(info.Line6, "six\rb");
    EXPECT_EQ(info.Notes, (std::vector<std::string>{"note 1", "note 2"}));

    // LF line ends; notes run to the end without an "EOF".
    ASSERT_TRUE(ParseUpdateInfo("0\n2.0.0.0\nd\np\n4\n5\n6\nonly\n", info));
    EXPECT_EQ(info.Version.Major, 2u);
    // info still held two notes from the first file, so this also shows that a parse replaces
    // them. The closing line end adds no empty note.
    EXPECT_EQ(info.Notes, std::vector<std::string>{"only"});
}

TEST(UpdateInfo, AShortFileIsNeverNewer) {
    TUpdateInfo info;
    ASSERT_TRUE(ParseUpdateInfo("0\r\n9.9.9.9\r\n", info));
    EXPECT_EQ(info.Version.Major, 0u);
    EXPECT_EQ(CompareUpdate(info, Version("1.0.0.0")), TUpdateVerdict::Latest);
}

TEST(UpdateInfo, ALineOneThatIsNoFourPartVersionIsNoInformation) {
    // Too few and too many parts, an empty part, a letter, an empty line, a web page, a number too
    // large for 32 bits and a sign.
    for (const char* line :
         {"1.0.0", "1.0.0.0.0", "1..0.0", "1.0.0.x", "", "<html>", "1.0.0.99999999999", "-1.0.0.0"}) {
        TUpdateInfo info;
        // The other lines are complete, so a refusal can only come from line one.
        const std::string body = std::string("0\n") + line + "\nd\np\n4\n5\n6\n";
        EXPECT_FALSE(ParseUpdateInfo(body, info)) << line;
    }
}

TEST(UpdateInfo, VersionsCompareAsNumbers) {
    TUpdateInfo info;
    info.Version = Version("1.0.0.10");
    // Compared as text, "10" would sort before "9" and the update would be missed.
    EXPECT_EQ(CompareUpdate(info, Version("1.0.0.9")), TUpdateVerdict::Newer);
    EXPECT_EQ(CompareUpdate(info, Version("1.0.0.10")), TUpdateVerdict::Latest);
    EXPECT_EQ(CompareUpdate(info, Version("1.0.1.0")), TUpdateVerdict::Latest);
}

TEST(UpdateInfo, AddressRules) {
    struct Case {
        const char* url;
        bool updateServer, browser;
    } cases[] = {
        {"https://maker.example/", true, true},
        {"HTTPS://Maker.Example:8443/x", true, true},
        {"http://127.0.0.1:8080/", true, true},
        {"http://maker.example/", false, true},
        {"http://localhost/", false, true},
        {"file:///etc/passwd", false, false},
        {"/usr/bin/xterm", false, false},
        {"javascript:alert(1)", false, false},
        {"mailto:a@b.example", false, false},
        {"https://user@evil.example/", false, false},
        {"https://maker.example/a b", false, false},
        {"https://maker.example\\@evil/", false, false},
        {"https://:80/", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAcceptedUpdateAddress(c.url), c.updateServer) << c.url;
        EXPECT_EQ(IsBrowserAddress(c.url), c.browser) << c.url;
    }
}

TEST(UpdateInfo, LineThreeOnlyFromTheServersHostOverHttps) {
    const std::string server = "https://maker.example/";
    EXPECT_TRUE(IsPingAllowed("https://maker.example/count?v=1", server));
    // Case and port do not count when the hosts are compared.
    EXPECT_TRUE(IsPingAllowed("https://MAKER.example:444/c", server));
    EXPECT_FALSE(IsPingAllowed("http://maker.example/count", server));
    EXPECT_FALSE(IsPingAllowed("https://other.example/count", server));
    // Begins with the server's host name, so the whole host has to be compared and not just its
    // start.
    EXPECT_FALSE(IsPingAllowed("https://maker.example.evil.example/", server));
    EXPECT_TRUE(IsPingAllowed("http://127.0.0.1:9/c", "http://127.0.0.1:8/"));
}

TEST(UpdateInfo, TheFilesAddress) {
    EXPECT_EQ(UpdateInfoURL("https://maker.example", true), "https://maker.example/softstores/vertvl_English.txt");
    // A path in the server address is kept, and a closing slash is added only where it is missing.
    EXPECT_EQ(UpdateInfoURL("https://maker.example/u/", false),
              "https://maker.example/u/softstores/vertvl_Japanese.txt");
    EXPECT_EQ(UpdateInfoURL("", true), "");
    // A server that IsAcceptedUpdateAddress refuses yields no address at all.
    EXPECT_EQ(UpdateInfoURL("http://maker.example/", true), "");
}

TEST(UpdateInfo, TheSevenDayRule) {
    const TDateTime last = EncodeDateTime(2026, 3, 1, 12, 0, 0, 0);
    // TDateTime counts in days, so this is 6 days and 23 hours, one hour short. 23.0 avoids an
    // integer division, which would give 0.
    const TDateTime almost = last + 6 + 23.0 / 24;
    EXPECT_FALSE(UpdateCheckDue(true, last, almost, false));
    // Exactly seven days is already due.
    EXPECT_TRUE(UpdateCheckDue(true, last, last + 7, false));
    EXPECT_TRUE(UpdateCheckDue(true, last, last + 30, false));
    // The same time as the refused one above; only the last argument differs.
    EXPECT_TRUE(UpdateCheckDue(true, last, almost, true));  // the first run
    EXPECT_TRUE(UpdateCheckDue(false, 0, almost, false));   // no date stored
}

TEST(UpdateInfo, TheServerAddressIsASettingEmptyByDefault) {
    const TTestFolder dir;
    const std::string file = dir / "tovarel.ini";
    // The file does not exist yet, and that reads as no server.
    EXPECT_EQ(ReadUpdateServer(file), "");
    // The temporary stream closes with this statement, so the next read finds the whole file.
    std::ofstream(file) << "[System]\r\nUpdateServer=https://maker.example/\r\n";
    EXPECT_EQ(ReadUpdateServer(file), "https://maker.example/");
}

}  // namespace
