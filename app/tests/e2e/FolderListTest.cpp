// The folder list as the folder tree opens it, in the real window: one list set per folder,
// reopened and merged on every visit; sub-folders as folder entries that open their folder.
#include <QTest>
#include <gtest/gtest.h>

#include "app/TovListWindows.h"
#include "app/tests/AppTestSupport.h"
#include "base/core/Paths.h"
#include "picturelist/qt/FolderTree.h"
#include "picturelist/core/AlbumFile.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

TMyPList& FolderListOf(TNeoTov& w) { return dynamic_cast<TPListThumbs&>(w.Photos().FolderList()).List(); }

// Clicks the tree node of the folder (its parent's node opened first), as the user does, and
// waits until the folder list shows it.
bool ClickTreeFolder(TNeoTov& w, const std::string& folder) {
    TMyShell& tree = *w.Photos().FolderTree();
    TFolderNode* parent = tree.GotoFolder(GetParentFolder(folder));
    if (!parent) return false;
    parent->setExpanded(true);
    TFolderNode* node = nullptr;
    for (int i = 0; i < parent->childCount(); ++i)
        if (ExcludeTrailingPathDelimiter(tree.NodePath(parent->child(i))) == folder) node = parent->child(i);
    if (!node) return false;
    tree.Tree().scrollToItem(node);
    QApplication::processEvents();
    QTest::mouseClick(tree.Tree().viewport(), Qt::LeftButton, {}, tree.Tree().visualItemRect(node).center());
    return WaitUntil([&] { return w.CurrentFolder() == folder + "/"; }, 20000) &&
        WaitForListIdle(w.Photos().FolderList());
}

// The list-set files of the album named after the folder's last name (with "_n" when repeated).
std::vector<std::string> ListFilesOf(const std::string& album, const std::string& name) {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(album)) {
        const std::string n = e.path().filename().string();
        if (e.path().extension() == ".jpe" && n.rfind(name, 0) == 0) files.push_back(n);
    }
    return files;
}

int MasterEntriesOf(TNeoTov& w, const std::string& folder) {
    int n = 0;
    for (const auto& p : w.Forms().MasterWindow()->Thumbs().List().Doc().Table.Picts) n += p->EditText == folder;
    return n;
}

const TPictInfo* Named(TMyPList& list, const std::string& name) {
    for (const auto& p : list.Doc().Table.Picts)
        if (p->FileName == name) return p.get();
    return nullptr;
}

TEST(FolderList, TreeVisitsKeepOneListPerFolderAndMergeWhatChangedOnDisk) {
    NEED_DISPLAY();
    const std::string top = (Home() / "visits51").string();
    const std::string alpha = PictureFolder("visits51/Alpha", 4), beta = PictureFolder("visits51/Beta", 2);
    TRunning run({});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    TMyPList& list = FolderListOf(w);
    const std::string album = list.Data().GetAlbumFolder();
    ASSERT_TRUE(ClickTreeFolder(w, alpha));
    for (int visit = 1; visit <= 5; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(ClickTreeFolder(w, beta));
        EXPECT_EQ(w.Photos().FolderList().PictureCount(), 2);
        // between the visits a picture comes and another goes
        if (visit == 2) PictureFolder("visits51/Alpha", 5);
        if (visit == 3) fs::remove(alpha + "/pic001.jpg");
        ASSERT_TRUE(ClickTreeFolder(w, alpha));
        EXPECT_EQ(ListFilesOf(album, "Alpha"), std::vector<std::string>{"Alpha.jpe"});
        EXPECT_EQ(ListFilesOf(album, "Beta"), std::vector<std::string>{"Beta.jpe"});
        EXPECT_EQ(MasterEntriesOf(w, alpha), 1);
        EXPECT_EQ(MasterEntriesOf(w, beta), 1);
        EXPECT_EQ(Named(list, "pic004.jpg") != nullptr, visit >= 2);
        const TPictInfo* gone = Named(list, "pic001.jpg");
        ASSERT_NE(gone, nullptr);
        EXPECT_EQ(gone->EditText == "\x19", visit >= 3);
        EXPECT_EQ(gone->Selected != 0, visit >= 3);
        EXPECT_EQ(w.Photos().FolderList().Count(), visit >= 2 ? 5 : 4);
    }
    // browse mode: no cache folder of the lists
    EXPECT_TRUE(list.Doc().Header.CacheName.empty());
    EXPECT_FALSE(fs::exists(list.Data().GetCacheRoot() + "Alpha"));
    EXPECT_TRUE(run.Shot().save(QString::fromStdString(ScreenshotFolder() + "/e2e-folder-list-merged.png")));

    // The folder above: its two sub-folders are folder entries with pictures made of their pictures.
    ASSERT_TRUE(ClickTreeFolder(w, top));
    ASSERT_EQ(list.Doc().Table.Picts.size(), 2u);
    for (const auto& p : list.Doc().Table.Picts) {
        EXPECT_EQ(p->Exif.Kind, pkFolder) << p->FileName;
        EXPECT_FALSE(p->Thumb.empty()) << p->FileName;
        EXPECT_TRUE(p->ToneText.empty()) << p->FileName;
    }
    EXPECT_FALSE(run.Find("SubMacThumb")->isVisible());
    list.Repaint();
    EXPECT_TRUE(run.Shot().save(QString::fromStdString(ScreenshotFolder() + "/e2e-folder-list-entries.png")));
    // A double click on the entry opens its folder and takes the tree there.
    const int project = w.Photos().ProjectList().Count();
    const int index = IndexOfPath(list, beta);
    ASSERT_GE(index, 0);
    const QPoint at = EntryCentre(list, index);
    ASSERT_GE(at.x(), 0);
    QTest::mouseDClick(list.Widget(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(WaitUntil([&] { return w.CurrentFolder() == beta + "/"; }, 20000)) << w.CurrentFolder();
    ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
    EXPECT_EQ(w.Photos().FolderList().PictureCount(), 2);
    TMyShell& tree = *w.Photos().FolderTree();
    ASSERT_NE(tree.Tree().currentItem(), nullptr);
    EXPECT_EQ(ExcludeTrailingPathDelimiter(tree.NodePath(tree.Tree().currentItem())), beta);
    // the double click opened the folder only: nothing went into the project
    EXPECT_EQ(w.Photos().ProjectList().Count(), project);
    EXPECT_EQ(ListFilesOf(album, "Beta"), std::vector<std::string>{"Beta.jpe"});
    // Enter on a folder entry does the same.
    ASSERT_TRUE(ClickTreeFolder(w, top));
    const int alphaIndex = IndexOfPath(list, alpha);
    ASSERT_GE(alphaIndex, 0);
    list.SelectIndex(alphaIndex);
    list.SetFocus();
    QTest::keyClick(list.Widget(), Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return w.CurrentFolder() == alpha + "/"; }, 20000)) << w.CurrentFolder();
    EXPECT_EQ(ListFilesOf(album, "Alpha"), std::vector<std::string>{"Alpha.jpe"});
    EXPECT_TRUE(run.boxes.Shown.empty());
    run.Keys(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(WaitUntil([&] { return !w.isVisible(); }, 30000));
}

// A folder chosen beside the first joins the list; on the next folder each goes back to its own
// list set, never into the first one's.
TEST(FolderList, FoldersListedTogetherGoBackToTheirOwnListSets) {
    NEED_DISPLAY();
    const std::string one = PictureFolder("together51/One", 3), two = PictureFolder("together51/Two", 2);
    const std::string other = PictureFolder("together51/Other", 1);
    TRunning run({});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    TPListThumbs& folders = dynamic_cast<TPListThumbs&>(w.Photos().FolderList());
    const std::string album = folders.List().Data().GetAlbumFolder();
    ASSERT_TRUE(ClickTreeFolder(w, one));
    ASSERT_TRUE(folders.AddFolder(two));
    ASSERT_EQ(folders.PictureCount(), 5);
    ASSERT_TRUE(ClickTreeFolder(w, other));
    const auto picturesOf = [&](const std::string& file) {
        TPicLS saved;
        std::vector<std::string> names;
        if (!ReadListFile(saved, album + file)) return names;
        for (const auto& p : saved.Table.Picts) names.push_back(GetPictFullPath(saved.Table, *p));
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(picturesOf("One.jpe"),
              (std::vector<std::string>{one + "/pic000.jpg", one + "/pic001.jpg", one + "/pic002.jpg"}));
    EXPECT_EQ(picturesOf("Two.jpe"), (std::vector<std::string>{two + "/pic000.jpg", two + "/pic001.jpg"}));
    EXPECT_EQ(MasterEntriesOf(w, two), 1);
    // and each comes back alone
    ASSERT_TRUE(ClickTreeFolder(w, two));
    EXPECT_EQ(folders.PictureCount(), 2);
    EXPECT_EQ(ListFilesOf(album, "Two"), std::vector<std::string>{"Two.jpe"});
    run.Keys(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(WaitUntil([&] { return !w.isVisible(); }, 30000));
}

}  // namespace
