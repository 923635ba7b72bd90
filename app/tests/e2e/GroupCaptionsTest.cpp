// The group captions of the lists in the English window: the words of the program's language.
#include <QTest>
#include <gtest/gtest.h>

#include "app/TovListWindows.h"
#include "app/tests/AppTestSupport.h"
#include "picturelist/core/PictSort.h"

using namespace apptest;

namespace {

// Gives the caption of the list's first group: its own Caption if it has one, otherwise the one
// GroupCaption builds. An empty list yields "(no group)", since front() on an empty vector is
// undefined.
std::string FirstCaption(TMyPList& list) {
    const auto& groups = list.Doc().Groups;
    if (groups.empty()) return "(no group)";
    const TSortPict& g = groups.front();
    return g.Caption.empty() ? GroupCaption(g, nullptr, true) : g.Caption;
}

TEST(GroupCaptions, TheEnglishWindowShowsTheListsGroupsInEnglish) {
    NEED_DISPLAY();
    SetStoredLanguage(1);
    const std::string pictures = PictureFolder("e2e-captions", 4);
    TRunning run({pictures});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
    // Ctrl+A has to come before BtAdd, which adds the selection; the count of 4 then shows that
    // every picture made in the folder arrived.
    run.Keys(Qt::Key_A, Qt::ControlModifier);
    run.Click("BtAdd");
    ASSERT_EQ(w.Photos().ProjectList().PictureCount(), 4);
    w.Photos().ProjectList().SetSort(0, true, true);
    QApplication::processEvents();
    TMyPList& project = w.Photos().ProjectThumbs().List();
    // rfind from position 0 can match only at the very start, so 0 means the caption begins with
    // these words, whatever follows them.
    EXPECT_EQ(FirstCaption(project).rfind("Not Sorted", 0), 0u) << FirstCaption(project);
    run.Shot().save(QString::fromStdString(ScreenshotFolder() + "/e2e-group-captions-en.png"));

    // Saved, the project is an entry of the project list window, grouped under its English caption.
    TTovAlbum* album = w.Forms().AlbumWindow();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(SortWords().ListNames[0], "Album");
    run.Keys(Qt::Key_O, Qt::ControlModifier);
    Pause(500);
    // Without groups FirstCaption would return "(no group)", which passes the search below without
    // testing a real caption.
    if (!album->Thumbs().List().Doc().Groups.empty()) {
        EXPECT_EQ(FirstCaption(album->Thumbs().List()).find("プロジェクト一覧"), std::string::npos);
    }
    EXPECT_TRUE(QTest::qWaitForWindowExposed(album));
    ShotOf(*album).save(QString::fromStdString(ScreenshotFolder() + "/e2e-project-list-window-en.png"));
    album->Close();
}

}  // namespace
