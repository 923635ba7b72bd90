// Folders of the folder tree opened again and again: one list set per folder, reopened and merged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ListFixture.h"

namespace fs = std::filesystem;

namespace {
const std::string kMissingMark(1, '\x19');

TPictInfo* Named(TMyPictList& l, const std::string& name) {
    for (auto& p : l.Doc.Table.Picts)
        if (p->FileName == name) return p.get();
    return nullptr;
}

std::vector<std::string> ListFiles(const std::string& album) {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(album))
        if (e.path().extension() == ".jpe" && e.path().filename() != "_master.jpe") n.push_back(e.path().filename());
    std::sort(n.begin(), n.end());
    return n;
}

// Leaving a folder: the list is saved when changed, as the list control does before the next one.
void Leave(TMyPictList& l) {
    if (l.Changed && !l.GetListName().empty()) l.SaveList();
}
}  // namespace

TEST(TreeFolderList, VisitsReopenTheFolderListAndMergeItsContents) {
    TAlbum a;
    a.List.BrowseMode = true;
    const std::string folderA = a.Folder("A", {"1.jpg", "2.jpg", "3.jpg"});
    const std::string folderB = a.Folder("B", {"x.jpg"});
    fs::create_directories(folderA + "/sub");
    ASSERT_TRUE(a.List.OpenTreeFolder(folderA));
    // the user's edits of a record outlive the visits
    Named(a.List, "2.jpg")->Keyword = "beach";
    Named(a.List, "2.jpg")->Rating = 4;
    const int32_t idOf1 = Named(a.List, "1.jpg")->Id;
    a.List.Changed = true;
    for (int visit = 0; visit < 5; ++visit) {
        SCOPED_TRACE(visit);
        Leave(a.List);
        ASSERT_TRUE(a.List.OpenTreeFolder(folderB));
        EXPECT_EQ(a.List.GetListName(), "B");
        Leave(a.List);
        if (visit == 1) Touch(folderA + "/4.jpg");
        if (visit == 2) fs::remove(folderA + "/3.jpg");
        PPictInfo first = nullptr;
        ASSERT_TRUE(a.List.OpenTreeFolder(folderA, &first));
        EXPECT_EQ(a.List.GetListName(), "A");
        EXPECT_EQ(ListFiles(a.Album()), (std::vector<std::string>{"A.jpe", "B.jpe"}));
        EXPECT_EQ(a.Entries().size(), 2u);
        EXPECT_EQ(Named(a.List, "2.jpg")->Keyword, "beach");
        EXPECT_EQ(Named(a.List, "2.jpg")->Rating, 4);
        EXPECT_EQ(Named(a.List, "1.jpg")->Id, idOf1);
        ASSERT_NE(Named(a.List, "sub"), nullptr);
        EXPECT_EQ(Named(a.List, "sub")->Exif.Kind, pkFolder);
        // the picture added between visits is in from then on; its visit makes it the first new one
        EXPECT_EQ(Named(a.List, "4.jpg") != nullptr, visit >= 1);
        EXPECT_EQ(first, visit == 1 ? Named(a.List, "4.jpg") : nullptr);
        // the removed one stays, marked missing and selected
        ASSERT_NE(Named(a.List, "3.jpg"), nullptr);
        EXPECT_EQ(Named(a.List, "3.jpg")->EditText == kMissingMark, visit >= 2);
        EXPECT_EQ(Named(a.List, "3.jpg")->Selected, visit >= 2 ? 1 : 0);
        EXPECT_EQ(Named(a.List, "1.jpg")->Selected, 0);
        EXPECT_EQ(a.List.Doc.Table.Picts.size(), visit >= 1 ? 5u : 4u);
    }
    // browse mode: ids from the album's counter, no cache sub-folder of the lists
    EXPECT_EQ(a.List.Doc.Header.CacheName, "");
    for (const auto& e : fs::directory_iterator(a.List.GetCacheRoot()))
        EXPECT_TRUE(e.path().filename() == "_master" || e.path().filename() == "@@SubImg") << e.path();
    EXPECT_EQ(a.Master.Doc.Header.IdCounter, 6);  // A: sub and 1-3, B: x, and 4 later
    EXPECT_EQ(Named(a.List, "4.jpg")->Id, 6);
}

TEST(TreeFolderList, OldPilesOpenTheNewestListTheirEntriesName) {
    struct Case {
        const char* Name;
        bool NewestGone, NewestUnreadable;
        const char* Opened;
    };
    for (const Case& c : {Case{"newest", false, false, "A_2"}, Case{"newest gone", true, false, "A_1"},
                          Case{"newest unreadable", false, true, "A_3"}}) {
        SCOPED_TRACE(c.Name);
        TAlbum a;
        a.List.BrowseMode = true;
        const std::string folder = a.Folder("A", {"1.jpg"});
        // three earlier visits, each with a list set and an entry of its own
        for (const char* name : {"A", "A_1", "A_2"}) {
            ASSERT_TRUE(a.List.OpenFolderAsList(folder));
            ASSERT_EQ(a.List.GetListName(), name);
            a.List.Doc.Table.Picts[0]->Keyword = name;
            ASSERT_TRUE(a.List.SaveList());
        }
        ASSERT_EQ(a.Entries(), (std::vector<std::string>{"A_2.jpe", "A_1.jpe", "A.jpe"}));
        if (c.NewestGone) fs::remove(a.Album("A_2.jpe"));
        if (c.NewestUnreadable) WriteBytes(a.Album("A_2.jpe"), std::vector<uint8_t>(40, 'z'));
        ASSERT_TRUE(a.List.OpenTreeFolder(folder));
        EXPECT_EQ(a.List.GetListName(), c.Opened);
        if (!c.NewestUnreadable) {
            EXPECT_EQ(Named(a.List, "1.jpg")->Keyword, c.Opened);
        }
        // nothing of the pile is deleted
        EXPECT_TRUE(fs::exists(a.Album("A.jpe")));
        EXPECT_TRUE(fs::exists(a.Album("A_1.jpe")));
        EXPECT_EQ(fs::exists(a.Album("A_2.jpe")), !c.NewestGone);
    }
}

TEST(TreeFolderList, AnEmptiedFolderMarksAllItsPicturesMissing) {
    TAlbum a;
    a.List.BrowseMode = true;
    const std::string folder = a.Folder("A", {"1.jpg", "2.jpg"});
    ASSERT_TRUE(a.List.OpenTreeFolder(folder));
    Leave(a.List);
    fs::remove(folder + "/1.jpg");
    fs::remove(folder + "/2.jpg");
    ASSERT_TRUE(a.List.OpenTreeFolder(folder));
    ASSERT_EQ(a.List.Doc.Table.Picts.size(), 2u);
    for (const auto& p : a.List.Doc.Table.Picts) {
        EXPECT_EQ(p->EditText, kMissingMark) << p->FileName;
        EXPECT_EQ(p->Selected, 1) << p->FileName;
    }
    // back on disk, a picture is no longer missing
    Leave(a.List);
    Touch(folder + "/2.jpg");
    ASSERT_TRUE(a.List.OpenTreeFolder(folder));
    EXPECT_EQ(Named(a.List, "1.jpg")->EditText, kMissingMark);
    EXPECT_EQ(Named(a.List, "2.jpg")->EditText, "");
    EXPECT_EQ(Named(a.List, "2.jpg")->Selected, 0);
}
