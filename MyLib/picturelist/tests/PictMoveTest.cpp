// Moving the selected records to a drop position: the new order and the groups' counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picturelist/core/PictMove.h"
#include "picturelist/core/PictSort.h"

namespace {
// Six records "a" to "f" in two groups of three; the listed ones selected.
TPicLS Doc(const std::string& selected) {
    // Records 0 to 2 belong to the first group and 3 to 5 to the second, through the counts alone:
    // a record does not know its group, so a move has to adjust both.
    TPicLS d;
    for (char c = 'a'; c <= 'f'; ++c) {
        auto p = NewPictInfo();
        p->FileName = std::string(1, c);
        p->Selected = selected.find(c) != std::string::npos;
        d.Table.Picts.push_back(std::move(p));
    }
    d.Groups.resize(2);
    d.Groups[0].Count = d.Groups[1].Count = 3;
    RecountGroups(d.Groups);
    return d;
}

std::string Order(const TPicLS& d) {
    std::string s;
    for (const auto& p : d.Table.Picts) s += p->FileName;
    return s;
}
}  // namespace

TEST(PictMove, SelectedRecordsMoveBeforeTheDropAndTheGroupsFollow) {
    struct TCase {
        const char* Name;
        std::string Selected;
        int Drop;
        bool PastEnd;
        bool Moved;
        std::string Order;
        int Count0, Count1;
    };
    // Drop is an index in the order before the move, and the moved records join the group of the
    // record found there. With "a" dropped at 4, it lands before "e" and the counts become 2 and
    // 4. With "bce" dropped on "c", the next unselected record is "d", so all three go before it.
    // With nothing unselected after the drop, as with "df", the records go to the end in reverse,
    // as they do past the end.
    const TCase cases[] = {
        {"to the front", "be", 0, false, true, "beacdf", 4, 2},
        {"into the next group", "a", 4, false, true, "bcdaef", 2, 4},
        {"past the end, reversed", "bc", 5, true, true, "adefcb", 1, 5},
        {"a block onto its own place", "cd", 2, false, false, "abcdef", 3, 3},
        {"a block already at the end", "ef", 5, true, false, "abcdef", 3, 3},
        {"onto the selection: before the next unselected", "bce", 2, false, true,
         "abced"
         "f",
         1, 5},
        {"onto the selection with none after it", "df", 5, false, true, "abcefd", 3, 3},
        {"nothing selected", "", 0, false, false, "abcdef", 3, 3},
        {"no drop index", "a", -1, false, false, "abcdef", 3, 3},
        {"a drop index past the records", "a", 6, false, false, "abcdef", 3, 3},
    };
    for (const auto& c : cases) {
        // A fresh document for each case, since the move changes it in place.
        TPicLS d = Doc(c.Selected);
        // False means that the order did not change, which includes a valid drop that leaves the
        // records where they were.
        EXPECT_EQ(MoveSelectedPicts(d, c.Drop, c.PastEnd), c.Moved) << c.Name;
        EXPECT_EQ(Order(d), c.Order) << c.Name;
        EXPECT_EQ(d.Groups[0].Count, c.Count0) << c.Name;
        EXPECT_EQ(d.Groups[1].Count, c.Count1) << c.Name;
        // First and Last follow the counts.
        EXPECT_EQ(d.Groups[0].First, 0) << c.Name;
        EXPECT_EQ(d.Groups[1].First, c.Count0) << c.Name;
        EXPECT_EQ(d.Groups[1].Last, 5) << c.Name;
    }
}
