// Group captions in the program's language: the words come from the message table's rows.
#include <gtest/gtest.h>

#include "base/core/Messages.h"
#include "picturelist/core/PictSort.h"

namespace {

void UseLanguage(int language) {
    TMessageTable m;
    m.SetLanguage(static_cast<uint8_t>(language));
    TMessageWordTables t;
    InitMessageWordTables(m, t);
    SetSortWordsFrom(t);
}

TEST(SortWords, CaptionsFollowTheProgramsLanguage) {
    TSortPict unsorted;
    unsorted.GroupKind = 0;
    TSortPict noModel;
    noModel.GroupKind = 10;
    const struct {
        int Language;
        const char *Unsorted, *Lists, *NoModel;
    } cases[] = {{1, "Not Sorted", "Album : ", "No Model Name : "},
                 {0, "自動ソートしない", "プロジェクト一覧 : ", "カメラ名なし : "}};
    for (const auto& c : cases) {
        UseLanguage(c.Language);
        EXPECT_EQ(GroupCaption(unsorted, nullptr, false), c.Unsorted) << c.Language;
        EXPECT_EQ(ListGroupCaption(unsorted, true), c.Lists) << c.Language;
        EXPECT_EQ(GroupCaption(noModel, nullptr, true), c.NoModel) << c.Language;
    }
    // The word the table has none for stays.
    EXPECT_EQ(SortWords().Unique, "固有画像");
}

}  // namespace
