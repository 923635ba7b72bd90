#include "base/core/Format.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include <gtest/gtest.h>

namespace {
// Each test starts from the program's table in a known language and puts it back.
class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override { FSaved = UILanguage(); }
    void TearDown() override {
        SetUILanguage(FSaved);
        // One test replaces the English list with two lines; without this, later tests would find
        // that short list.
        Messages().SetEnglishLines(DefaultEnglishMessageLines());
    }
    int FSaved = 2;
};

TEST_F(MessagesTest, TablesHaveAllRows) {
    for (int i = 0; i < kMessageCount; ++i) {
        ASSERT_NE(JapaneseMessageRow(i), nullptr) << i;
        ASSERT_NE(EnglishMessageRow(i), nullptr) << i;
    }
    EXPECT_STREQ(JapaneseMessageRow(106), "EOF");
    EXPECT_STREQ(EnglishMessageRow(106), "EOF");
    // Row 106 is the last one, and asking for the next gives null rather than reading past the
    // table.
    EXPECT_EQ(JapaneseMessageRow(107), nullptr);
    EXPECT_STREQ(EnglishMessageRow(69), "RSV01");
    // An unused row is an empty string, not null.
    EXPECT_STREQ(EnglishMessageRow(5), "");
}

TEST_F(MessagesTest, TextsInBothLanguages) {
    struct {
        int lang, n;
        const char* want;
    } cases[] = {
        {1, 39, "Delete \r\"%s\"\r ?"},
        {1, 45,
         "Add images using \"Add\" or \"Add All\" button.\r\rProjects used before are listed by \"File->Open project "
         "list\"."},
        {0, 45,
         "追加ボタンでサムネイル一覧から画像をここに追加してください\r\r以前に使ったプロジェクトは、\"ファイル->"
         "プロジェクト一覧を開く\"で表示できます."},
        {1, 24, "Quit Tovarel now ?"},
        {1, 107, "%s"},
        {1, -1, "%s"},
        {2, 23, "sec."},
        {0, 23, "秒"},
        {0, 39, "フォルダ\r\"%s\"\rを削除してよろしいですか？"},
        {0, 22, "品質低,最速|品質中(%d)|品質良,高速"},  // Japanese rows keep their "|"
        {0, 107, "%s"},
        {0, -1, "%s"},
    };
    for (auto& c : cases) {
        // Language 0 selects Japanese, while both 1 and 2 give English here. A row number outside
        // the table gives "%s" in either, so a caller's single argument still shows.
        SetUILanguage(c.lang);
        EXPECT_EQ(GetMessageText(c.n), c.want) << c.lang << "/" << c.n;
    }
}

TEST_F(MessagesTest, EnglishListMayBeReplaced) {
    SetUILanguage(1);
    Messages().SetEnglishLines({"zero", "a|b"});
    // English rows use "|" for a line break, and it becomes "\r" when the text is fetched.
    EXPECT_EQ(GetMessageText(1), "a\rb");
    EXPECT_EQ(GetMessageText(2), "%s");  // beyond the list
}

TEST_F(MessagesTest, UnusedThemeRowIsAMessage) {
    SetUILanguage(1);
    EXPECT_EQ(GetMessageText(68), "No user theme is selected.");
    SetUILanguage(0);
    EXPECT_EQ(GetMessageText(68), "ユーザひな型が選択されていません");
}

TEST_F(MessagesTest, ImageRowsTakeOneArgumentListInBothLanguages) {
    for (int lang : {0, 1})
        for (int n : {25, 26}) {
            SetUILanguage(lang);
            std::string s;
            // The seven arguments must suit the placeholders of both translations in order and
            // type, since callers pass one list whatever the language. A translator who reorders
            // them would make DFormat throw.
            ASSERT_NO_THROW(s = DFormat(GetMessageText(n), "a.jpg", 640, 480, 0.3, "M", 0.88, 12.5))
                << lang << "/" << n;
            EXPECT_NE(s.find("640 x 480 (0.3M)"), std::string::npos) << s;
            EXPECT_NE(s.find("0.88MB"), std::string::npos) << s;
        }
}

TEST_F(MessagesTest, ConfirmAndShowThroughTheBoxes) {
    TRecordingMessageBoxes boxes;
    // Puts the recorder in place of the real boxes for this test. It is declared after boxes, so
    // it ends before the recorder is destroyed.
    TMessageBoxesScope scope(&boxes);
    SetUILanguage(1);
    boxes.Answers = {true, false};
    EXPECT_TRUE(ConfirmMessage(nullptr, 39, "/tmp/x"));
    EXPECT_FALSE(ConfirmMessage(nullptr, 39, "/tmp/y"));
    EXPECT_FALSE(ConfirmMessage(nullptr, 39, "/tmp/z"));  // no answer queued: No
    // A bare "%" in the argument must come through as it is and not be taken for a placeholder.
    EXPECT_EQ(ShowMessageText(nullptr, -1, "100%"), 0);   // unformatted
    ASSERT_EQ(boxes.Shown.size(), 4u);
    EXPECT_TRUE(boxes.Shown[0].Confirmation);
    EXPECT_EQ(boxes.Shown[0].Text, "Delete \r\"/tmp/x\"\r ?");
    EXPECT_FALSE(boxes.Shown[3].Confirmation);
    EXPECT_EQ(boxes.Shown[3].Text, "100%");
    // Row 500 is beyond the table, so the argument alone makes up the text.
    ShowMessageText(nullptr, 500, "only the argument");
    EXPECT_EQ(boxes.Shown.back().Text, "only the argument");
    // a row with other placeholders cannot take one text
    EXPECT_THROW(ShowMessageText(nullptr, 22, "x"), EFormatError);
}

TEST_F(MessagesTest, WordTablesFollowTheLanguage) {
    // A table of its own, so switching its language does not touch the program's.
    TMessageTable m;
    TMessageWordTables t;
    t.GroupNames[10] = "kept";
    m.SetLanguage(1);
    InitMessageWordTables(m, t);
    EXPECT_EQ(t.MeteringModeNames.size(), 6u);
    EXPECT_EQ(t.OrientationNames.size(), 8u);
    EXPECT_EQ(t.OrientationNames[7], "90deg(clockwise).");
    EXPECT_EQ(t.ExifItemLabels.size(), 16u);
    EXPECT_EQ(t.ExposureProgramNames.size(), 8u);
    EXPECT_EQ(t.SecondsUnit, "sec.");
    EXPECT_EQ(t.SortNames[21], "Compare");
    EXPECT_EQ(t.GroupNames[3], "No Keyword");
    EXPECT_EQ(t.GroupNames[10], "kept");  // fixed arrays keep what the row does not fill
    EXPECT_EQ(t.AlbumColumns[0], "Album");
    m.SetLanguage(0);
    InitMessageWordTables(m, t);
    // The same tables are filled a second time: this list shrinks from six names to five, so no
    // English name is left over at its end.
    EXPECT_EQ(t.MeteringModeNames.size(), 5u);
    EXPECT_EQ(t.SecondsUnit, "秒");
    EXPECT_EQ(t.OrientationNames[0], "無");
    EXPECT_EQ(t.AlbumColumns[0], "プロジェクト一覧");
    std::string words[3];
    // The row has four words and the array room for three. With these arguments "a" is passed over
    // and "b" lands in words[0].
    EXPECT_EQ(SplitRowIntoArray(words, 2, "a\rb\rc\rd", 3), 3);
    EXPECT_EQ(words[0], "b");
}

}  // namespace
