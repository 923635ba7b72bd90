// A file that cannot be read whole: what is wrong with it, the name it is kept under (never one
// taken before) and the message that names it in each language.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "TestFolder.h"
#include "base/core/AtomicFile.h"
#include "base/core/DamagedFiles.h"
#include "base/core/MacIni.h"
#include "base/core/Messages.h"

namespace fs = std::filesystem;

namespace {

// The text with each of the names taken out.
std::string WithoutNames(std::string text, const std::vector<std::string>& names) {
    // Names go in the order given, so one that contains another must come first: taking out the
    // path before path + ".damaged.1" would leave "damaged" behind. An empty name is skipped
    // because find would match it forever.
    for (const std::string& name : names)
        for (size_t at; !name.empty() && (at = text.find(name)) != std::string::npos;) text.erase(at, name.size());
    return text;
}

// Looks at ASCII letters only. The bytes of Japanese characters in UTF-8 are all 0x80 or above, so
// none of them can pass for a letter.
bool HoldsLatinLetter(const std::string& text) {
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

}  // namespace

// The first free name is taken; the files kept before, and their texts, stay as they are.
TEST(DamagedFile, AFileMovedAsideNeverReplacesOneKeptBefore) {
    // The lowest free name wins, not the one after the highest: with .damaged and .damaged.2 taken
    // the file becomes .damaged.1. A folder takes up a name just as a file does.
    struct Case {
        const char* what;
        std::vector<std::string> keptBefore;  // names beside the file, each holding its own name
        const char* movedTo;
    } cases[] = {
        {"nothing kept before", {}, "list.ini.damaged"},
        {"one kept before", {".damaged"}, "list.ini.damaged.1"},
        {"two kept before", {".damaged", ".damaged.1"}, "list.ini.damaged.2"},
        {"a gap in the numbers", {".damaged", ".damaged.2"}, "list.ini.damaged.1"},
        {"only a numbered one", {".damaged.1"}, "list.ini.damaged"},
        {"a folder of the name", {".damaged/"}, "list.ini.damaged.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTestFolder dir;
        // The NUL at the end shows that the bytes are moved as they are and not cut like a C
        // string.
        const std::string file = dir.Write("list.ini", std::string("the damaged one") + '\0');
        for (const std::string& name : c.keptBefore) {
            // A slash at the end of a case's name asks for a folder in place of a file.
            if (name.back() == '/') fs::create_directories(file + name);
            else dir.Write("list.ini" + name, name);
        }
        const std::optional<std::string> aside = MoveAsideDamaged(file);
        ASSERT_TRUE(aside.has_value());
        EXPECT_EQ(*aside, dir / c.movedTo);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(TTestFolder::Read(*aside), std::string("the damaged one") + '\0');
        // Each earlier file holds its own name as text, so one that was replaced or renamed would
        // show here.
        for (const std::string& name : c.keptBefore) {
            if (name.back() == '/') EXPECT_TRUE(fs::is_directory(file + name));
            else EXPECT_EQ(TTestFolder::Read(file + name), name);
        }
    }
}

TEST(DamagedFile, OnlyARegularFileIsMovedAside) {
    TTestFolder dir;
    EXPECT_EQ(MoveAsideDamaged(dir / "missing.ini"), std::nullopt);
    // An empty path gives no name, just as a missing file does.
    EXPECT_EQ(MoveAsideDamaged(""), std::nullopt);
    fs::create_directories(dir / "folder.ini");
    EXPECT_EQ(MoveAsideDamaged(dir / "folder.ini"), std::nullopt);
    EXPECT_TRUE(fs::is_directory(dir / "folder.ini"));
    // With no writer at the other end, an ordinary open of a pipe for reading would wait forever,
    // so its kind has to be found out without one.
    ASSERT_EQ(::mkfifo((dir / "pipe.ini").c_str(), 0600), 0);
    EXPECT_EQ(MoveAsideDamaged(dir / "pipe.ini"), std::nullopt);
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.ini"));
    EXPECT_FALSE(fs::exists(dir / "folder.ini.damaged"));
    EXPECT_FALSE(fs::exists(dir / "pipe.ini.damaged"));
}

TEST(DamagedFile, ATextFileIsReadWholeOrSaysWhatIsWrong) {
    TTestFolder dir;
    // Tabs and line ends are text, and so are bytes that are not valid UTF-8, such as 0xff 0xfe.
    // NUL, 0x01 and the escape byte make a file damaged. The last case is one byte over the limit.
    struct Case {
        const char* what;
        std::string text;
        TFileDamage damage;
    } cases[] = {
        {"lines", "http://a/\r\n\thttp://b/\n", TFileDamage::None},
        {"empty", "", TFileDamage::None},
        {"not ASCII", "/写真/\xff\xfe\n", TFileDamage::None},
        {"a NUL byte", std::string("#ff0000\r\n") + '\0' + "\r\n", TFileDamage::ControlBytes},
        {"control bytes", "#ff0000\r\n\x01\x02\r\n", TFileDamage::ControlBytes},
        {"an escape", "http://a/\x1b[0m\n", TFileDamage::ControlBytes},
        {"past the limit", std::string(kSmallTextFileLimit + 1, 'a'), TFileDamage::TooLarge},
    };
    for (const Case& c : cases) {
        // The string starts filled, so the test sees that a refused file leaves it empty and that
        // a good one replaces it instead of adding to it.
        std::string text = "left over";
        EXPECT_EQ(ReadWholeTextFile(dir.Write("h.ini", c.text), text), c.damage) << c.what;
        EXPECT_EQ(text, c.damage == TFileDamage::None ? c.text : "") << c.what;
    }
    std::string text = "left over";
    // A missing file is no damage: it reads as an empty one, as on a first start.
    EXPECT_EQ(ReadWholeTextFile(dir / "missing.ini", text), TFileDamage::None);
    EXPECT_EQ(text, "");
    fs::create_directories(dir / "folder.ini");
    EXPECT_EQ(ReadWholeTextFile(dir / "folder.ini", text), TFileDamage::NotAFile);
    ASSERT_EQ(::mkfifo((dir / "pipe.ini").c_str(), 0600), 0);
    EXPECT_EQ(ReadWholeTextFile(dir / "pipe.ini", text), TFileDamage::NotAFile);
    // A file the user may not read (the superuser reads every file).
    if (::geteuid() != 0) {
        const std::string locked = dir.Write("locked.ini", "http://a/\n");
        // With no rights at all the open itself fails, which is told apart from a file that opens
        // but cannot be read.
        fs::permissions(locked, fs::perms::none);
        EXPECT_EQ(ReadWholeTextFile(locked, text), TFileDamage::CannotOpen);
    }
}

// The readers' own reasons, as they give them.
TEST(DamagedFile, AReadersReasonIsTheDamageItStandsFor) {
    TTestFolder dir;
    fs::create_directories(dir / "folder.ini");
    // The reasons come from the readers themselves, so a reader that changes its wording without
    // DamageOfReason knowing it fails here.
    std::string text, missing, folder;
    ASSERT_FALSE(ReadWholeFile(dir / "missing.ini", text, &missing));
    // A folder gives two different damages depending on the reader: this reason stands for
    // ReadFailed, while the one from TMacIni stands for NotAFile.
    ASSERT_FALSE(ReadWholeFile(dir / "folder.ini", text, &folder));
    const std::string nul = TMacIni(dir.Write("nul.ini", std::string("[S]\r\na=") + '\0')).ReadError();
    const std::string noSection = TMacIni(dir.Write("bare.ini", "a=1\r\n")).ReadError();
    const std::string notAFile = TMacIni(dir / "folder.ini").ReadError();
    const struct {
        std::string reason;
        TFileDamage damage;
    } cases[] = {
        {"", TFileDamage::None},
        {notAFile, TFileDamage::NotAFile},
        {"not a regular file", TFileDamage::NotAFile},
        {nul, TFileDamage::ControlBytes},
        {noSection, TFileDamage::NoSection},
        {missing, TFileDamage::CannotOpen},
        {folder, TFileDamage::ReadFailed},
        {"the third line is not a number", TFileDamage::BadContent},
    };
    // An empty reason means no damage, and a text that matches no known reason, such as the one
    // about the third line, counts as BadContent.
    for (const auto& c : cases) EXPECT_EQ(DamageOfReason(c.reason), c.damage) << c.reason;
}

// Every kind and every damage in both languages: the file and the name it is kept under are named,
// the reason is given, and a Japanese message holds no English word.
TEST(DamagedFile, TheMessageNamesTheFileInTheLanguageOfTheTable) {
    const std::string path = "/home/u/.config/tovarel/HistURL.ini", aside = path + ".damaged.1";
    const TDamagedFileKind kinds[] = {TDamagedFileKind::Settings, TDamagedFileKind::MusicList,
                                      TDamagedFileKind::FolderHistory, TDamagedFileKind::LinkHistory,
                                      TDamagedFileKind::ColourHistory};
    const TFileDamage damages[] = {TFileDamage::NotAFile,  TFileDamage::CannotOpen,   TFileDamage::ReadFailed,
                                   TFileDamage::TooLarge,  TFileDamage::ControlBytes, TFileDamage::NoSection,
                                   TFileDamage::BadContent};
    // Language 0 is Japanese and 1 is English.
    for (const int language : {0, 1}) {
        TMessageTable messages;
        messages.SetLanguage(language);
        // Counts each distinct message without a kept name. Five kinds and seven damages must give
        // 35 entries; two combinations with the same text would share one and make the map
        // smaller.
        std::map<std::string, int> texts;
        for (const TDamagedFileKind kind : kinds)
            for (const TFileDamage damage : damages) {
                SCOPED_TRACE(std::to_string(language) + "/" + std::to_string(int(kind)) + "/" +
                             std::to_string(int(damage)));
                const std::string kept = DamagedFileMessage(messages, kind, path, damage, aside);
                // Without a kept name the message must not claim that the file was put aside, so
                // ".damaged" may not appear in it.
                const std::string notKept = DamagedFileMessage(messages, kind, path, damage, std::nullopt);
                EXPECT_NE(kept.find(path), std::string::npos) << kept;
                EXPECT_NE(kept.find(aside), std::string::npos) << kept;
                EXPECT_EQ(notKept.find(".damaged"), std::string::npos) << notKept;
                // Empty brackets would mean that the damage found no line of its own in the table.
                EXPECT_EQ(kept.find("()"), std::string::npos) << "a reason is given: " << kept;
                EXPECT_EQ(kept.find("%"), std::string::npos) << kept;
                ++texts[notKept];
                if (language == 0) {
                    // The names hold Latin letters themselves and are taken out first, aside
                    // before path because it begins with path.
                    EXPECT_FALSE(HoldsLatinLetter(WithoutNames(kept, {aside, path}))) << kept;
                } else {
                    EXPECT_NE(kept.find(" cannot be read ("), std::string::npos) << kept;
                    EXPECT_NE(kept.find("The file is kept as " + aside + "."), std::string::npos) << kept;
                }
            }
        // Each kind and each damage says something of its own.
        EXPECT_EQ(texts.size(), std::size(kinds) * std::size(damages)) << language;
    }
    TMessageTable messages;
    messages.SetLanguage(1);
    // The whole text is compared once in each language. Its sentences are parted by a carriage
    // return alone, and the last one, about the kept file, is there only when a name is passed.
    EXPECT_EQ(DamagedFileMessage(messages, TDamagedFileKind::LinkHistory, path, TFileDamage::ControlBytes, aside),
              "The link history " + path + " cannot be read (control bytes: not a text file).\r" +
                  "The link history starts empty.\rThe file is kept as " + aside + ".");
    messages.SetLanguage(0);
    EXPECT_EQ(DamagedFileMessage(messages, TDamagedFileKind::ColourHistory, path, TFileDamage::NotAFile, std::nullopt),
              "色の履歴 " + path + " を読み込めません (通常のファイルではありません)。\r色の履歴は空で始めます。");
}

// Rows 80 and 81 hold a line for each kind of file, row 82 one for each damage, in both languages.
TEST(DamagedFile, TheTablesRowsHoldALineForEachKindAndEachDamage) {
    for (const int language : {0, 1}) {
        TMessageTable messages;
        messages.SetLanguage(language);
        // Each pair is a row and its number of lines. Lines are parted by a carriage return with
        // none after the last, so the seven of row 82 have six. A new kind or damage needs its
        // line in both languages and a new count here.
        for (const auto& [row, lines] : {std::pair{80, 5}, std::pair{81, 5}, std::pair{82, 7}}) {
            const std::string text = messages.GetMessageText(row);
            EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), lines - 1) << language << "/" << row << ": " << text;
            // Two returns in a row would be an empty line, which the count alone would not notice.
            EXPECT_EQ(text.find("\r\r"), std::string::npos) << text;
        }
    }
}

TEST(DamagedFile, ARefusedFileIsMovedAsideAndNamed) {
    TTestFolder dir;
    const std::string file = dir.Write("ColorSet.ini", std::string(1, '\0'));
    // With the first name taken, the refused file has to go to .damaged.1, and the message has to
    // give that name and not the usual one.
    dir.Write("ColorSet.ini.damaged", "kept before");
    TMessageTable messages;
    messages.SetLanguage(0);
    const TRefusedFile refused =
        RefuseDamagedFile(messages, TDamagedFileKind::ColourHistory, file, TFileDamage::ControlBytes);
    // The move and the message come from one call, so the name in Aside and the name in the text
    // must agree.
    ASSERT_EQ(refused.Aside, file + ".damaged.1");
    EXPECT_NE(refused.Message.find("元のファイルは " + file + ".damaged.1 として残してあります。"), std::string::npos)
        << refused.Message;
    EXPECT_EQ(TTestFolder::Read(file + ".damaged"), "kept before");
    EXPECT_EQ(TTestFolder::Read(file + ".damaged.1"), std::string(1, '\0'));
    // Nothing to move: named all the same, without a kept name.
    fs::create_directories(dir / "folder.ini");
    const TRefusedFile folder =
        RefuseDamagedFile(messages, TDamagedFileKind::Settings, dir / "folder.ini", TFileDamage::NotAFile);
    // A folder is not moved, so Aside stays empty, but the user is still told which path was
    // refused.
    EXPECT_EQ(folder.Aside, std::nullopt);
    EXPECT_NE(folder.Message.find(dir / "folder.ini"), std::string::npos);
}
