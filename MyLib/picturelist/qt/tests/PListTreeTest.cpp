// The list opening the folders of the folder tree: one level, through the folder's list set.
#include "PListFixture.h"

namespace fs = std::filesystem;

namespace {
class PListTreeTest : public PListTest {
protected:
    void SetUp() override {
        PListTest::SetUp();
        list->Data().BrowseMode = true;
        list->EnableSubFolderImage = true;
        // the host opens a chosen folder entry's folder, as the main window does
        list->OnFolderSelect = [this](TObject*, int, const std::string& file, const std::string& dir, PPictInfo&) {
            opened.push_back(dir + file);
            list->OpenTreeFolder(dir + file);
        };
        list->OnDblClick = [this](TObject*) { ++doubleClicks; };
        list->Workers().OnShowNewList = [this](void*) { ++shown; };
    }
    int IndexOf(const std::string& name) {
        const auto& picts = list->Doc().Table.Picts;
        for (size_t i = 0; i < picts.size(); ++i)
            if (picts[i]->FileName == name) return int(i);
        return -1;
    }
    std::vector<std::string> opened;
    int doubleClicks = 0, shown = 0;
};

TEST_F(PListTreeTest, AFolderEntryDoubleClickedOpensItsFolderOnly) {
    const std::string top = Folder("top", 2);
    const std::string sub = Folder("top/sub", 3);
    ASSERT_TRUE(list->OpenTreeFolder(top));
    EXPECT_EQ(shown, 1);
    std::vector<std::string> names = Names(*list);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"p000.jpg", "p001.jpg", "sub"}));
    // the entry shows a picture made of its folder's pictures
    const int entry = IndexOf("sub");
    ASSERT_GE(entry, 0);
    EXPECT_FALSE(list->Doc().Table.Picts[size_t(entry)]->Thumb.empty());
    list->Repaint();
    QTest::mouseDClick(list->Widget(), Qt::LeftButton, {}, PictCentre(*list, entry));
    EXPECT_EQ(opened, std::vector<std::string>{sub});
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"p000.jpg", "p001.jpg", "p002.jpg"}));
    EXPECT_EQ(list->Data().Doc.Header.BaseFolder, sub);
    // the double click belonged to the folder entry, not to the list it opened
    EXPECT_EQ(doubleClicks, 0);
    list->Repaint();
    QTest::mouseDClick(list->Widget(), Qt::LeftButton, {}, PictCentre(*list, 1));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(PListTreeTest, TheShownListIsSavedBeforeTheNextFolderAndReopenedWithItsEdits) {
    const std::string a = Folder("a", 3), b = Folder("b", 1);
    ASSERT_TRUE(list->OpenTreeFolder(a));
    const std::string fileA = list->Data().GetListFilePath();
    list->ToggleMark(1);
    ASSERT_TRUE(list->Data().Changed);
    ASSERT_TRUE(list->OpenTreeFolder(b));
    EXPECT_NE(list->Data().GetListFilePath(), fileA);
    // a picture added meanwhile is the first new one: it becomes current
    WriteBytes(a + "/p009.jpg", plfixture::Picture(9));
    ASSERT_TRUE(list->OpenTreeFolder(a));
    EXPECT_EQ(list->Data().GetListFilePath(), fileA);
    EXPECT_NE(list->Doc().Table.Picts[size_t(IndexOf("p001.jpg"))]->Rating & 0x80, 0);
    EXPECT_EQ(list->CurrentIndex(), IndexOf("p009.jpg"));
}

TEST_F(PListTreeTest, AFolderIsRefusedWhileAScanRunsOrWhenItIsGone) {
    const std::string a = Folder("a", 2);
    EXPECT_FALSE(list->OpenTreeFolder(dir / "pics/none"));
    EXPECT_EQ(shown, 0);
    list->Workers().StartPathScan({a});
    if (list->WorkerState() != wsNone) {
        EXPECT_FALSE(list->OpenTreeFolder(a));
    }
    ASSERT_TRUE(
        plfixture::WaitFor([&] { return list->WorkerState() == wsNone && !list->Workers().ScanEnding(); }, 20000));
    EXPECT_TRUE(list->OpenTreeFolder(a));
}

// A sub-folder chosen from its entry gives the entry its picture once the folder's list is saved;
// back in the folder above, the entry takes it and the file goes.
TEST_F(PListTreeTest, AChosenSubFoldersPictureGoesToItsEntryOnTheWayBack) {
    const std::string top = Folder("up", 1);
    const std::string sub = Folder("up/sub", 4);
    for (int i = 0; i < 4; ++i) {
        char name[32];
        snprintf(name, sizeof name, "/p%03d.jpg", i);
        WriteBytes(sub + name, ExifFixture::Camera(false).Into(plfixture::Picture(i)));
    }
    ASSERT_TRUE(list->OpenTreeFolder(top));
    const int entry = IndexOf("sub");
    ASSERT_GE(entry, 0);
    const int32_t id = list->Doc().Table.Picts[size_t(entry)]->Id;
    const std::string picture = list->Data().GetCacheRoot() + "@@SubImg/" + std::to_string(id) + ".jpg";
    ASSERT_TRUE(list->SelectPict(entry));
    ASSERT_EQ(opened, std::vector<std::string>{sub});
    EXPECT_TRUE(fs::exists(picture));
    ASSERT_TRUE(list->OpenTreeFolder(top));
    EXPECT_FALSE(fs::exists(picture));
    EXPECT_FALSE(list->Doc().Table.Picts[size_t(IndexOf("sub"))]->Thumb.empty());
}

}  // namespace
