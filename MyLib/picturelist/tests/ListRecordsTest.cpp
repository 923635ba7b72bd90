// The list object's record operations that need no window: counts, marks, removing and moving.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ListFixture.h"
#include "picturelist/core/PictSort.h"

namespace {
// Records named by the letters of names, in two folders ("a"-"c" in the first, the rest in the
// second) and two groups of three; upper case letters are album entries, '+' a folder entry.
// The letters of selected are selected.
void Fill(TMyPictList& l, const std::string& names, const std::string& selected, const std::string& root = "/x/") {
    // The names need at least three letters, because the first group has a fixed count of three
    // and the second takes the rest.
    TPicLS& d = l.Doc;
    d = TPicLS();
    d.Table.Dirs = {TDirMap{root + "one/", 0}, TDirMap{root + "two/", 0}};
    for (size_t i = 0; i < names.size(); ++i) {
        const char c = names[i];
        auto p = NewPictInfo();
        p->FileName = std::string(1, c) + (c >= 'A' && c <= 'Z' ? ".jpe" : ".jpg");
        if (c >= 'A' && c <= 'Z') p->Exif.Kind = pkListEntry;
        if (c == '+') p->FileName = "sub", p->Exif.Kind = pkFolder;
        p->DirIndex = i < 3 ? 0 : 1;
        p->Selected = selected.find(c) != std::string::npos;
        // The folder counts are raised along with the records, so the removal tests start from
        // matching numbers.
        ++d.Table.Dirs[p->DirIndex].Count;
        d.Table.Picts.push_back(std::move(p));
    }
    d.Groups.resize(2);
    d.Groups[0].Count = 3;
    d.Groups[1].Count = int(names.size()) - 3;
    // Just the counts are set above; First and Last are derived from them here.
    RecountGroups(d.Groups);
    // Cleared last, so that a test sees only the change made by the operation it calls.
    l.Changed = false;
}

// The list is written as the first letters of its names, which makes an expected order readable; a
// folder entry would show as "s" from "sub".
std::string Order(const TMyPictList& l) {
    std::string s;
    for (const auto& p : l.Doc.Table.Picts) s += p->FileName.substr(0, 1);
    return s;
}

std::vector<int> Counts(const TMyPictList& l) {
    std::vector<int> c;
    for (const auto& g : l.Doc.Groups) c.push_back(g.Count);
    return c;
}
}  // namespace

// Removing b and d leaves "ac" and "ef", so both groups and both folders drop from 3 to 2. A group
// that loses its last record disappears, while its folder stays in the table with count 0.
TEST(ListRecords, RemoveSelectedKeepsGroupsAndFolderCountsWhole) {
    struct TCase {
        const char* Name;
        std::string Selected;
        std::string Order;
        std::vector<int> Groups;
        int Dir0, Dir1;
    };
    const TCase cases[] = {
        {"one of each group", "bd", "acef", {2, 2}, 2, 2},
        {"a whole group goes with its header", "abc", "def", {3}, 0, 3},
        {"all", "abcdef", "", {}, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMyPictList l;
        Fill(l, "abcdef", c.Selected);
        std::string seen;
        const int removed = l.RemoveSelected([&](TPictInfo& p) { seen += p.FileName.substr(0, 1); });
        EXPECT_EQ(removed, int(c.Selected.size()));
        // The callback sees the records from front to back, before their names are gone.
        EXPECT_EQ(seen, c.Selected);
        EXPECT_EQ(Order(l), c.Order);
        EXPECT_EQ(Counts(l), c.Groups);
        // With everything removed there is no last group, and back() on an empty vector is
        // undefined.
        if (!c.Groups.empty()) {
            EXPECT_EQ(l.Doc.Groups.back().Last, int(c.Order.size()) - 1);
        }
        EXPECT_EQ(l.Doc.Table.Dirs[0].Count, c.Dir0);
        EXPECT_EQ(l.Doc.Table.Dirs[1].Count, c.Dir1);
        EXPECT_TRUE(l.Changed);
    }
}

// The unset Changed flag matters here: a call without effect must not mark the list for saving.
TEST(ListRecords, RemoveSelectedWithNothingSelectedChangesNothing) {
    TMyPictList l;
    Fill(l, "abcdef", "");
    int calls = 0;
    EXPECT_EQ(l.RemoveSelected([&](TPictInfo&) { ++calls; }), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Order(l), "abcdef");
    EXPECT_FALSE(l.Changed);
}

// The callback order "EA" shows that entries are removed from the back to the front, unlike
// RemoveSelected. The picture b is selected but stays in both cases, because it is no album entry.
TEST(ListRecords, RemoveListEntriesTakesOnlyEntries) {
    struct TCase {
        const char* Name;
        bool OnlySelected;
        std::string Order;
        std::vector<int> Groups;
        std::string Seen;
    };
    // "A" and "E" are entries, "A" and "b" selected.
    const TCase cases[] = {
        {"every entry", false, "bcdf", {2, 2}, "EA"},
        {"only the selected entry", true, "bcdEf", {2, 3}, "A"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMyPictList l;
        Fill(l, "AbcdEf", "Ab");
        std::string seen;
        EXPECT_EQ(l.RemoveListEntries(c.OnlySelected, [&](TPictInfo& p) { seen += p.FileName.substr(0, 1); }),
                  int(c.Seen.size()));
        EXPECT_EQ(seen, c.Seen);
        EXPECT_EQ(Order(l), c.Order);
        EXPECT_EQ(Counts(l), c.Groups);
        EXPECT_TRUE(l.Changed);
    }
    TMyPictList none;
    Fill(none, "abcdef", "");
    // No callback is needed when there is no entry to remove.
    EXPECT_EQ(none.RemoveListEntries(false, nullptr), 0);
    EXPECT_FALSE(none.Changed);
}

// The old selection is replaced, not extended: a and E start selected and must end unselected. E
// has no file in the folder either, but album entries are not looked for.
TEST(ListRecords, SelectGoneFilesSelectsExactlyTheMissingOnes) {
    TTempDir dir;
    TMyPictList l;
    // "a" and the folder entry "+" exist, "b", "c" and "f" do not; "E" is an album entry.
    Fill(l, "abc+Ef", "a+E", dir.Path);
    Touch(dir.Path + "one/a.jpg");
    std::filesystem::create_directories(dir.Path + "two/sub");
    EXPECT_EQ(l.SelectGoneFiles(), 3);
    std::string selected;
    for (const auto& p : l.Doc.Table.Picts)
        if (p->Selected) selected += p->FileName.substr(0, 1);
    EXPECT_EQ(selected, "bcf");
    // a folder entry whose folder is a plain file is gone too
    std::filesystem::remove_all(dir.Path + "two/sub");
    Touch(dir.Path + "two/sub");
    // The three missing pictures are counted again, and the folder entry makes four.
    EXPECT_EQ(l.SelectGoneFiles(), 4);
}

// The mark is the high bit of Rating and the value below it is kept: 3 becomes 0x83 and goes back
// to 3.
TEST(ListRecords, MarksToggleAndFollowTheSelection) {
    TMyPictList l;
    Fill(l, "abcdef", "bd");
    for (auto& p : l.Doc.Table.Picts) p->Rating = 0;
    l.Doc.Table.Picts[1]->Rating = 3;
    l.ToggleMark(1);
    EXPECT_EQ(l.Doc.Table.Picts[1]->Rating, 0x83);
    EXPECT_TRUE(l.Changed);
    l.ToggleMark(1);
    EXPECT_EQ(l.Doc.Table.Picts[1]->Rating, 3);
    l.Changed = false;
    // Index 6 is one past the last record; both it and -1 are ignored without setting Changed.
    l.ToggleMark(6);
    l.ToggleMark(-1);
    EXPECT_FALSE(l.Changed);
    // Just the selected b and d are touched; a keeps 0.
    l.SetMarkOfSelected(true);
    EXPECT_EQ(l.Doc.Table.Picts[1]->Rating, 0x83);
    EXPECT_EQ(l.Doc.Table.Picts[3]->Rating, 0x80);
    EXPECT_EQ(l.Doc.Table.Picts[0]->Rating, 0);
    l.SetMarkOfSelected(false);
    EXPECT_EQ(l.Doc.Table.Picts[1]->Rating, 3);
    EXPECT_EQ(l.Doc.Table.Picts[3]->Rating, 0);
    l.Changed = false;
    Fill(l, "abcdef", "");
    l.SetMarkOfSelected(true);
    EXPECT_FALSE(l.Changed);
}

// The position is passed by reference and follows its record: with e moved to the front, c goes
// from index 2 to 3.
TEST(ListRecords, MovingTheSelectionKeepsTheCurrentRecord) {
    TMyPictList l;
    Fill(l, "abcdef", "e");
    int current = 2;  // "c"
    EXPECT_TRUE(l.MoveSelected(0, false, current));
    EXPECT_EQ(Order(l), "eabcdf");
    EXPECT_EQ(current, 3);
    EXPECT_TRUE(l.Changed);
    l.Changed = false;
    // onto its own place: nothing moves and current stays
    EXPECT_FALSE(l.MoveSelected(0, false, current));
    EXPECT_EQ(current, 3);
    EXPECT_FALSE(l.Changed);
}

TEST(ListRecords, CountsAndPaths) {
    TMyPictList l;
    Fill(l, "AbcdEf", "");
    l.Doc.Folded.push_back(NewPictInfo());
    // Six records less the entries A and E make 4. The folded record is left out here but included
    // in the total of 7.
    EXPECT_EQ(l.PictCountNoAlbums(), 4);
    EXPECT_EQ(l.TotalCount(), 7);
    EXPECT_TRUE(l.HasPictures());
    EXPECT_EQ(l.GetDirList(), (std::vector<std::string>{"/x/one/", "/x/two/"}));
    // The name is matched without regard to case, and the path is built from the stored spelling.
    EXPECT_EQ(l.FullPathOfFileName("D.JPG"), "/x/two/d.jpg");
    EXPECT_EQ(l.FullPathOfFileName("z.jpg"), "");
    Fill(l, "ABC+EF", "");
    // The folder entry is no picture for HasPictures, yet PictCountNoAlbums counts it, as it is no
    // album either.
    EXPECT_FALSE(l.HasPictures());
    EXPECT_EQ(l.PictCountNoAlbums(), 1);
}

TEST(ListRecords, GroupHeaderTextCountsOrNamesTheFoldedPictures) {
    TMyPictList l;
    Fill(l, "Abcdef", "");
    l.Doc.Groups[0].Caption = "trip";
    l.Doc.Groups[1].Caption = "home";
    l.Doc.Groups[1].GroupKind = 1;
    EXPECT_EQ(l.GroupHeaderText(0), "trip [3]");
    EXPECT_EQ(l.GroupHeaderText(1), "home [3]");
    // An index outside the groups gives an empty text, also on the negative side.
    EXPECT_EQ(l.GroupHeaderText(2), "");
    EXPECT_EQ(l.GroupHeaderText(-1), "");
    // a group that is one folded entry counts the pictures folded into it
    Fill(l, "Abcd", "");
    // The first group is cut to the single entry A, so its header shows the EntryCount of 40 and
    // not the 1 record in the group.
    l.Doc.Groups[0].Count = 1;
    l.Doc.Groups[1].Count = 3;
    RecountGroups(l.Doc.Groups);
    l.Doc.Groups[0].Caption = "trip";
    l.Doc.Table.Picts[0]->EntryCount = 40;
    EXPECT_EQ(l.GroupHeaderText(0), "trip [40 Pictures Folded.]");
    // the master list's own group takes the list name of the current language
    l.Doc.Table.ListName = "_master";
    ASSERT_TRUE(l.IsMaster());
    l.Doc.Groups[1].GroupKind = 0;
    EXPECT_EQ(l.GroupHeaderText(1), SortWords().ListNames[0] + " [3]");
    l.Doc.Groups[1].GroupKind = 2;
    l.Doc.Groups[1].Caption = "home";
    EXPECT_EQ(l.GroupHeaderText(1), "home [3]");
}
