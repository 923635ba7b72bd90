#include "TestFolder.h"
#include "base/core/AtomicFile.h"
#include "base/core/MacIni.h"
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

TEST(MacIni, ParsingQuirks) {
    TTestFolder dir;
    std::string f = dir.Write("s.ini",
                              "orphan=1\r\n"
                              "[Flash]\r\n"
                              " Key = a=b \r\n"
                              "Size=12ab\r\n"
                              "Neg=-5x\r\n"
                              "B1=true\r\n"
                              "B2=01\r\n"
                              "B3=1\r\n"
                              ";comment=x\r\n"
                              "novalue\r\n"
                              "=empty key\r\n"
                              "x\r\n"
                              "[]\r\n"
                              "after=still flash\n"
                              "[FLASH]\r\n"
                              "Size=99\r\n"
                              "[other]\rcr=only\r");
    TMacIni ini(f);
    EXPECT_TRUE(ini.Existed());
    EXPECT_EQ(ini.ReadString("flash", " key = a", "?"), "b ");
    EXPECT_EQ(ini.ReadString("Flash", " KEY = A", "?"), "b ");  // names compare without case
    EXPECT_EQ(ini.ReadInteger("flash", "size", 0), 12);          // the first section wins
    EXPECT_EQ(ini.ReadInteger("flash", "neg", 0), 5);
    EXPECT_FALSE(ini.ReadBool("flash", "b1", true));
    EXPECT_FALSE(ini.ReadBool("flash", "b2", true));
    EXPECT_TRUE(ini.ReadBool("flash", "b3", false));
    EXPECT_TRUE(ini.ReadBool("flash", "missing", true));
    EXPECT_EQ(ini.ReadString("flash", ";comment", "?"), "x");
    EXPECT_EQ(ini.ReadString("flash", "novalue", "?"), "");
    EXPECT_EQ(ini.ReadString("flash", "x", "?"), "?");  // one-character line skipped
    EXPECT_EQ(ini.ReadString("flash", "after", "?"), "still flash");
    EXPECT_EQ(ini.ReadString("flash", "orphan", "?"), "?");
    EXPECT_EQ(ini.ReadString("other", "cr", "?"), "only");
    ASSERT_EQ(ini.Sections().size(), 3u);
    EXPECT_EQ(ini.Sections()[1].Name, "flash");
    EXPECT_FALSE(ini.Modified());
}

TEST(MacIni, IgnoreFileAndRects) {
    TTestFolder dir;
    std::string f = dir.Write("s.ini", "[geo]\r\nwinX0=10\r\nwinY0=20\r\nwinX1=30\r\n");
    {
        TMacIni ini(f);
        TRect r{-1, -1, -1, -1};
        ini.ReadRect("geo", "win", r);
        EXPECT_EQ(r, (TRect{10, 20, 30, 0}));  // the bottom is "X2" and missing
        ini.IgnoreFile = true;
        EXPECT_EQ(ini.ReadString("geo", "winX0", "def"), "def");
        ini.ReadRect("geo", "win", r);
        EXPECT_EQ(r, (TRect{0, 0, 0, 0}));
        EXPECT_TRUE(ini.WriteRect("geo", "Box", {1, 2, 3, 4}));
    }
    TMacIni again(f);
    TRect r;
    again.ReadRect("geo", "box", r);
    EXPECT_EQ(r, (TRect{1, 2, 3, 4}));
    EXPECT_EQ(again.ReadInteger("geo", "winx1", 0), 30);
}

TEST(MacIni, WritesWhatItBuilds) {
    TTestFolder dir;
    std::string f = dir.Write("s.ini", "[Main]\r\nOld=1\r\n[Empty]\r\n");
    {
        TMacIni ini(f);
        ini.WriteString("MAIN", "NewKey", "v");
        ini.WriteString("main", "OLD", "2");
        ini.WriteBool("Flags", "On", true);
        ini.WriteInteger("Flags", "Count", -7);
    }
    EXPECT_EQ(TTestFolder::Read(f), "[main]\r\nOLD=2\r\nNewKey=v\r\n[flags]\r\nOn=1\r\nCount=-7\r\n");
    TMacIni reread(f);
    EXPECT_EQ(reread.ReadString("flags", "on", ""), "1");
    EXPECT_EQ(reread.Sections()[0].Entries[0].Key, "old");  // keys read back lower case
}

TEST(MacIni, NothingWrittenWithoutAChange) {
    TTestFolder dir;
    std::string f = dir / "never.ini";
    {
        TMacIni ini(f);
        EXPECT_FALSE(ini.Existed());
        EXPECT_EQ(ini.ReadString("a", "b", "d"), "d");
    }
    EXPECT_FALSE(std::filesystem::exists(f));
    {
        TMacIni ini(f);
        ini.WriteString("a", "b", "c");
        EXPECT_TRUE(ini.Save());
        EXPECT_FALSE(ini.Modified());
    }
    EXPECT_EQ(TTestFolder::Read(f), "[a]\r\nb=c\r\n");
}

namespace {
// Limits the size of files this process may write while it lives.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = old_;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int);
};
}  // namespace

TEST(MacIni, FailedSaveKeepsTheOldFile) {
    TTestFolder dir;
    std::string old = "[s]\r\n";
    for (int i = 0; i < 200; ++i) old += "key" + std::to_string(i) + "=old value\r\n";
    std::string f = dir.Write("settings.ini", old);
    {
        TMacIni ini(f);
        for (int i = 0; i < 200; ++i) ini.WriteString("s", "key" + std::to_string(i), "a new and longer value");
        TFileSizeLimit limit(1024);  // the disk fills after 1 KB
        EXPECT_FALSE(ini.Save());
        EXPECT_FALSE(ini.LastError().empty());
        EXPECT_TRUE(ini.Modified());
        EXPECT_EQ(TTestFolder::Read(f), old);
        std::string stray;
        for (auto& e : std::filesystem::directory_iterator(dir.Path())) stray += e.path().filename().string() + " ";
        EXPECT_EQ(stray, "settings.ini ");  // no temporary file left behind
    }  // the destructor tries again, now without the limit, and does not throw
    EXPECT_NE(TTestFolder::Read(f), old);
    TMacIni reread(f);
    EXPECT_EQ(reread.ReadString("s", "key199", ""), "a new and longer value");
}

TEST(AtomicFile, ReplacesAndKeepsPermissions) {
    TTestFolder dir;
    std::string f = dir.Write("a.txt", "old");
    chmod(f.c_str(), 0640);
    std::string err;
    ASSERT_TRUE(SaveFileAtomic(f, std::string_view("new"), &err)) << err;
    EXPECT_EQ(TTestFolder::Read(f), "new");
    struct stat st {};
    stat(f.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_FALSE(SaveFileAtomic(dir / "missing/b.txt", std::string_view("x"), &err));
    EXPECT_NE(err.find("missing/b.txt"), std::string::npos) << err;
    std::string content;
    EXPECT_FALSE(ReadWholeFile(dir.Path(), content, &err));
    EXPECT_TRUE(ReadWholeFile(f, content));
    EXPECT_EQ(content, "new");
}
