/*
 * Pins down how TMacIni reads, merges and writes settings files, and how the atomic file helpers
 * under test behave when a write fails. Most tests write a small file into a temporary folder,
 * open it, and compare reads or the bytes saved afterwards. Changes reach the disk through Save
 * or, failing that, the destructor, which is why writers sit in their own block and the file is
 * looked at after it. One group compares the reader with a small model of an older one, so that
 * files that one wrote keep their meaning.
 */
#include "TestFolder.h"
#include "base/core/AtomicFile.h"
#include "base/core/MacIni.h"
#include "base/core/TextUtils.h"
#include <gtest/gtest.h>
#include <optional>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

TEST(MacIni, ParsingQuirks) {
    TTestFolder dir;
    // The text mixes CR LF, a lone LF and a lone CR, and each of them ends a line.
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
    EXPECT_EQ(ini.ReadString("flash", " key ", "?"), " a=b ");
    EXPECT_EQ(ini.ReadString("Flash", " KEY ", "?"), " a=b ");  // names compare without case
    EXPECT_EQ(ini.ReadInteger("flash", "size", 0), 12);         // the first of a repeated key holds
    // Numbers are read leniently: "12ab" gives 12, and "-5x" loses its sign because the text is
    // not a number as a whole.
    EXPECT_EQ(ini.ReadInteger("flash", "neg", 0), 5);
    // The key exists, so the default true does not apply; "true" and "01" both count as false, and
    // "1" as true.
    EXPECT_FALSE(ini.ReadBool("flash", "b1", true));
    EXPECT_FALSE(ini.ReadBool("flash", "b2", true));
    EXPECT_TRUE(ini.ReadBool("flash", "b3", false));
    EXPECT_TRUE(ini.ReadBool("flash", "missing", true));
    // A leading semicolon does not make a comment; the line is an ordinary entry whose key starts
    // with ";".
    EXPECT_EQ(ini.ReadString("flash", ";comment", "?"), "x");
    // A line without "=" becomes a key with an empty value, so the default is not returned.
    EXPECT_EQ(ini.ReadString("flash", "novalue", "?"), "");
    EXPECT_EQ(ini.ReadString("flash", "x", "?"), "?");  // one-character line skipped
    // "[]" has no name and starts no section, so the lines after it still belong to "[Flash]".
    EXPECT_EQ(ini.ReadString("flash", "after", "?"), "still flash");
    // Entries before the first section header belong nowhere and are dropped.
    EXPECT_EQ(ini.ReadString("flash", "orphan", "?"), "?");
    EXPECT_EQ(ini.ReadString("other", "cr", "?"), "only");
    ASSERT_EQ(ini.Sections().size(), 2u);  // "[FLASH]" goes on in "[Flash]"
    EXPECT_EQ(ini.Sections()[0].Name, "Flash");
    EXPECT_FALSE(ini.Modified());
}

TEST(MacIni, IgnoreFileAndRects) {
    TTestFolder dir;
    std::string f = dir.Write("s.ini", "[geo]\r\nwinX0=10\r\nwinY0=20\r\nwinX1=30\r\n");
    {
        TMacIni ini(f);
        // Starting from -1 shows that a missing edge is set to 0 rather than left as it was.
        TRect r{-1, -1, -1, -1};
        ini.ReadRect("geo", "win", r);
        EXPECT_EQ(r, (TRect{10, 20, 30, 0}));  // the bottom is "X2" and missing
        // From here on reads act as if the key were missing, but the entries stay in memory and
        // are saved again, as the last check of this test shows.
        ini.IgnoreFile = true;
        EXPECT_EQ(ini.ReadString("geo", "winX0", "def"), "def");
        ini.ReadRect("geo", "win", r);
        EXPECT_EQ(r, (TRect{0, 0, 0, 0}));
        EXPECT_TRUE(ini.WriteRect("geo", "Box", {1, 2, 3, 4}));
    }
    TMacIni again(f);
    TRect r;
    again.ReadRect("geo", "box", r);
    // The bottom comes back as 4, so writer and reader agree on the key they use for it.
    EXPECT_EQ(r, (TRect{1, 2, 3, 4}));
    EXPECT_EQ(again.ReadInteger("geo", "winx1", 0), 30);
}

TEST(MacIni, WritesWhatItBuilds) {
    TTestFolder dir;
    std::string f = dir.Write("s.ini", "[Main]\r\nOld=1\r\n[Empty]\r\n");
    {
        TMacIni ini(f);
        ini.WriteString("MAIN", "NewKey", "v");
        // An existing key is replaced in its place but takes the letter case of this write. The
        // section name does the same, so "MAIN" from the line before gives way to "main".
        ini.WriteString("main", "OLD", "2");
        ini.WriteBool("Flags", "On", true);
        ini.WriteInteger("Flags", "Count", -7);
    }
    // "[Empty]" is gone because a section without entries is not written. New sections and keys go
    // after the old ones.
    EXPECT_EQ(TTestFolder::Read(f), "[main]\r\nOLD=2\r\nNewKey=v\r\n[Flags]\r\nOn=1\r\nCount=-7\r\n");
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
    // The destructor saves only after a change, so reading defaults from a missing file does not
    // create it.
    EXPECT_FALSE(std::filesystem::exists(f));
    {
        TMacIni ini(f);
        ini.WriteString("a", "b", "c");
        EXPECT_TRUE(ini.Save());
        // A successful save clears the flag, which leaves the destructor nothing to write.
        EXPECT_FALSE(ini.Modified());
    }
    EXPECT_EQ(TTestFolder::Read(f), "[a]\r\nb=c\r\n");
}

namespace {
// How a reading that split at the last "=" and searched only the first section of a name found a
// key; nullopt where it found none.
std::optional<std::string> LastEqualsReading(const std::string& text, const std::string& section,
                                             const std::string& key) {
    // inFirst holds while the lines belong to the first section of the wanted name; seen keeps a
    // later section of that name from matching again.
    bool inFirst = false, seen = false;
    for (const std::string& line : TextToLines(text)) {
        // Skipping empty lines here also makes line[0] below valid.
        if (line.size() <= 1) continue;
        if (line[0] == '[') {
            const size_t close = line.rfind(']');
            // A header without "]" gets an empty name. For "[System]" close is 7, so six
            // characters are taken from position 1.
            const std::string name = close == std::string::npos ? "" : line.substr(1, close - 1);
            // A nameless header does not end the section being read.
            if (name.empty()) continue;
            inFirst = !seen && LowerCaseAscii(name) == LowerCaseAscii(section);
            seen = seen || inFirst;
            continue;
        }
        // Splitting at the last "=" turns "k=w=x" into the key "k=w", so a search for "k" passes
        // over that line.
        const size_t eq = line.rfind('=');
        if (inFirst && eq != std::string::npos && LowerCaseAscii(line.substr(0, eq)) == LowerCaseAscii(key))
            return line.substr(eq + 1);
    }
    return std::nullopt;
}
}  // namespace

TEST(MacIni, AValueMayHoldEquals) {
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    } cases[] = {
        {"a=b=c", "a", "b=c"},
        {"CreditURL=https://x.example/?a=1&b=2", "crediturl", "https://x.example/?a=1&b=2"},
        {"k==v", "k", "=v"},
        {"k=", "k", ""},
        {"Title=1 + 1 = 2", "title", "1 + 1 = 2"},
    };
    for (const Case& c : cases) {
        // The braces matter: with round brackets this line would declare a function instead of an
        // object.
        TMacIni ini{std::string()};
        ini.ParseLines({"[s]", c.line});
        // The first "=" is the one that splits, so "k==v" has the key "k" and the value "=v".
        EXPECT_EQ(ini.ReadString("s", c.key, "?"), c.value) << c.line;
    }
    TMacIni ini{std::string()};
    ini.ParseLines({"[s]", "=a=b"});  // no key
    EXPECT_TRUE(ini.Sections()[0].Entries.empty());

    // What is written with "=" in it reads back whole.
    TTestFolder dir;
    const std::string f = dir / "eq.ini";
    {
        TMacIni w(f);
        w.WriteString("ComPref", "CreditURL", "https://x.example/?a=1&b=2");
        w.WriteString("System", "StdTitle", "a = b");
    }
    // Opened after the writer's block has ended, since its destructor is what puts the file on
    // disk.
    TMacIni r(f);
    EXPECT_EQ(r.ReadString("ComPref", "CreditURL", ""), "https://x.example/?a=1&b=2");
    EXPECT_EQ(r.ReadString("System", "StdTitle", ""), "a = b");
}

TEST(MacIni, ARepeatedSectionKeepsItsKeysAndNamesKeepTheirCase) {
    TTestFolder dir;
    const std::string f = dir.Write("s.ini",
                                    "[System]\r\nLanguage=1\r\nStdTitle=First\r\n[Other]\r\nKey=v\r\n"
                                    "[System]\r\nImageQuality=90\r\nStdTitle=Second\r\n[system]\r\nSearchDepth=3\r\n");
    {
        // The three system sections are joined into the first one, whatever their letter case, so
        // keys from the later ones are found too.
        TMacIni ini(f);
        EXPECT_EQ(ini.ReadInteger("System", "ImageQuality", 0), 90);
        EXPECT_EQ(ini.ReadInteger("SYSTEM", "SearchDepth", 0), 3);
        EXPECT_EQ(ini.ReadString("System", "StdTitle", ""), "First");  // the first of a key holds
        ASSERT_EQ(ini.Sections().size(), 2u);
        EXPECT_EQ(ini.Sections()[0].Name, "System");
        EXPECT_EQ(ini.Sections()[1].Name, "Other");
        ini.WriteString("System", "FirstSession", "0");
    }
    // Keys that came from the file are written in lower case, while FirstSession keeps the case it
    // was written with. The second StdTitle is dropped for good by this save.
    EXPECT_EQ(TTestFolder::Read(f),
              "[System]\r\nlanguage=1\r\nstdtitle=First\r\nimagequality=90\r\nsearchdepth=3\r\nFirstSession=0\r\n"
              "[Other]\r\nkey=v\r\n");
    // A section written under another letter case takes the writer's.
    {
        TMacIni ini(f);
        ini.WriteString("SYSTEM", "Language", "0");
        ini.WriteString("Fresh", "A", "1");
    }
    // Ten characters are exactly "[SYSTEM]" and its line end.
    EXPECT_EQ(TTestFolder::Read(f).substr(0, 10), "[SYSTEM]\r\n");
    EXPECT_NE(TTestFolder::Read(f).find("[Fresh]\r\nA=1\r\n"), std::string::npos);
}

TEST(MacIni, FilesAnOlderReadingWroteReadTheSame) {
    // That reading cut "k=a=b" into the key "k=a" and the value "b"; its next save wrote that entry
    // back and the real key after it.
    const std::string files[] = {
        "[ComPref]\r\ncrediturl=https://x.example/?a=b\r\nCreditURL=https://new.example/\r\n",
        "[ComPref]\r\ncrediturl=https://x.example/?a=b\r\nCreditOn=1\r\nCreditURL=https://y.example/?c=d\r\n",
        "[system]\r\nstdtitle=1 = 1\r\nStdTitle=Kept\r\nLanguage=0\r\n[compref]\r\nFrameRate=20\r\n",
        "[System]\r\nA=1\r\n[System]\r\nA=2\r\nB=3\r\n",
        "[s]\r\nk=v\r\nk=w=x\r\n",
    };
    const std::pair<const char*, const char*> keys[] = {
        {"ComPref", "CreditURL"},
        {"ComPref", "CreditOn"},
        {"System", "StdTitle"},
        {"System", "Language"},
        {"ComPref", "FrameRate"},
        {"System", "A"},
        {"s", "k"},
    };
    TTestFolder dir;
    for (const std::string& text : files) {
        const std::string f = dir.Write("old.ini", text);
        TMacIni ini(f);
        for (const auto& [section, key] : keys) {
            const std::optional<std::string> old = LastEqualsReading(text, section, key);
            // Only keys the older reading found are compared. In the second file both CreditURL
            // lines have a further "=" in the value, so that reading finds neither and the pair is
            // skipped.
            if (old) {
                // The first of a repeated key normally holds, but an earlier value containing "="
                // gives way to a later line with the same key: StdTitle reads "Kept", not "1 = 1".
                // In the last file "k=v" comes first without a further "=", so it stays.
                EXPECT_EQ(ini.ReadString(section, key, "?"), *old) << section << "/" << key << " in\n" << text;
            }
        }
    }
    // The cut entry is gone at the next save.
    const std::string f = dir.Write("old.ini", files[0]);
    {
        TMacIni ini(f);
        ini.WriteString("ComPref", "CreditOn", "1");
    }
    EXPECT_EQ(TTestFolder::Read(f), "[ComPref]\r\ncrediturl=https://new.example/\r\nCreditOn=1\r\n");
}

TEST(MacIni, AFileThatCannotBeReadSaysWhy) {
    TTestFolder dir;
    struct Case {
        const char* what;
        // A std::string rather than a char pointer, because the binary case has a zero byte in the
        // middle, where a C string would end.
        std::string text;
        bool damaged;
    } cases[] = {
        {"settings", "[System]\r\nLanguage=1\r\n", false},
        {"empty", "", false},
        {"blank lines", "\r\n\r\n", false},
        {"binary", std::string("[System]\r\nLan") + '\0' + "guage=1\r\n", true},
        {"no section", "Language=1\r\nFirstSession=0\r\n", true},
    };
    for (const Case& c : cases) {
        TMacIni ini(dir.Write("s.ini", c.text));
        // A zero byte, or entries with no section at all, count as damage. An empty file or one of
        // blank lines does not.
        EXPECT_EQ(!ini.ReadError().empty(), c.damaged) << c.what << ": " << ini.ReadError();
    }
    // A folder at the path exists but cannot be read as a file, which is an error; a missing file
    // is just a first start and reports none.
    std::filesystem::create_directories(dir / "folder.ini");
    EXPECT_FALSE(TMacIni(dir / "folder.ini").ReadError().empty());
    EXPECT_TRUE(TMacIni(dir / "missing.ini").ReadError().empty());
}

namespace {
// Limits the size of files this process may write while it lives.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &FOld);
        // The default action of SIGXFSZ ends the process. With the signal ignored, a write beyond
        // the limit fails with an error that the code under test can handle.
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = FOld;
        // Only the soft limit is lowered. The hard one stays, so the destructor may raise the soft
        // limit again without special rights.
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~TFileSizeLimit() {
        // The limit is lifted before the handler is put back, so the old handler is not in force
        // while the small limit still holds.
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }

private:
    rlimit FOld{};
    void (*FOldHandler)(int);
};
}  // namespace

TEST(MacIni, FailedSaveKeepsTheOldFile) {
    TTestFolder dir;
    std::string old = "[s]\r\n";
    for (int i = 0; i < 200; ++i) old += "key" + std::to_string(i) + "=old value\r\n";
    std::string f = dir.Write("settings.ini", old);
    {
        TMacIni ini(f);
        // Each new line takes at least 29 bytes, so the 200 lines come to more than 5800 and
        // cannot fit in the 1024 allowed below.
        for (int i = 0; i < 200; ++i) ini.WriteString("s", "key" + std::to_string(i), "a new and longer value");
        // Declared after ini, so it is destroyed first and the limit is gone when the destructor
        // of ini saves.
        TFileSizeLimit limit(1024);  // the disk fills after 1 KB
        EXPECT_FALSE(ini.Save());
        EXPECT_FALSE(ini.LastError().empty());
        // The changes stay marked as unsaved after a failure; without that the destructor would
        // not try again.
        EXPECT_TRUE(ini.Modified());
        EXPECT_EQ(TTestFolder::Read(f), old);
        std::string stray;
        for (auto& e : std::filesystem::directory_iterator(dir.Path())) stray += e.path().filename().string() + " ";
        EXPECT_EQ(stray, "settings.ini ");  // no temporary file left behind
    }                                       // the destructor tries again, now without the limit, and does not throw
    EXPECT_NE(TTestFolder::Read(f), old);
    TMacIni reread(f);
    EXPECT_EQ(reread.ReadString("s", "key199", ""), "a new and longer value");
}

TEST(AtomicFile, ReplacesAndKeepsPermissions) {
    TTestFolder dir;
    std::string f = dir.Write("a.txt", "old");
    // Set by hand so that the check below shows the mode of the replaced file being carried over
    // to the new content.
    chmod(f.c_str(), 0640);
    std::string err;
    ASSERT_TRUE(SaveFileAtomic(f, std::string_view("new"), &err)) << err;
    EXPECT_EQ(TTestFolder::Read(f), "new");
    struct stat st {};
    stat(f.c_str(), &st);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The parent folder does not exist, so the save fails, and the error text must name the path.
    EXPECT_FALSE(SaveFileAtomic(dir / "missing/b.txt", std::string_view("x"), &err));
    EXPECT_NE(err.find("missing/b.txt"), std::string::npos) << err;
    std::string content;
    // Reading a folder as a file fails instead of giving empty content.
    EXPECT_FALSE(ReadWholeFile(dir.Path(), content, &err));
    EXPECT_TRUE(ReadWholeFile(f, content));
    EXPECT_EQ(content, "new");
}
