// The folder list's hint over an empty folder never stands over thumbnails: a folder of pictures
// opened after an empty one is never painted while the hint is up, and an empty folder opened
// after it shows the hint again.
#include <QEvent>
#include <QObject>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/tests/AppTestSupport.h"

using namespace apptest;

namespace {

// Counts the paints of a widget, and those while the hint is shown over entries of the list.
class TPaintWatch : public QObject {
public:
    TPaintWatch(QWidget* hint, IThumbList& list) : FHint(hint), FList(list) {}
    int Paints = 0, Covered = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++Paints;
            if (FHint->isVisible() && FList.Count() > 0) ++Covered;
        }
        return false;
    }

private:
    QWidget* FHint;
    IThumbList& FList;
};

bool OpenFolder(TNeoTov& w, const std::string& folder) {
    w.ShowFolder(folder);
    return WaitUntil([&] { return w.CurrentFolder() == folder + "/"; }, 20000) &&
        WaitForListIdle(w.Photos().FolderList());
}

TEST(EmptyFolderHint, NeverCoversTheThumbnailsOfAFolderOpenedAfterAnEmptyOne) {
    NEED_DISPLAY();
    SetStoredLanguage(1);
    const std::string empty = (Home() / "hint-empty").string();
    std::filesystem::create_directories(empty);
    const std::string pictures = PictureFolder("hint-pictures", 24);
    TRunning run({});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    IThumbList& list = w.Photos().FolderList();
    QWidget* hint = run.Find("SubMacThumb");
    QWidget* listWidget = dynamic_cast<TPListThumbs&>(list).List().Widget();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(OpenFolder(w, empty));
        EXPECT_TRUE(hint->isVisible()) << "the empty folder shows no hint";
        EXPECT_EQ(list.Count(), 0);
        if (round == 0) run.Shot().save(QString::fromStdString(ScreenshotFolder() + "/e2e-empty-folder-hint.png"));

        TPaintWatch watch(hint, list);
        listWidget->installEventFilter(&watch);
        ASSERT_TRUE(OpenFolder(w, pictures));
        Pause(200);
        listWidget->removeEventFilter(&watch);
        EXPECT_EQ(list.PictureCount(), 24);
        EXPECT_GT(watch.Paints, 0) << "the list was never painted";
        EXPECT_EQ(watch.Covered, 0) << "of " << watch.Paints << " paints, " << watch.Covered
                                    << " came while the hint stood over the entries";
        EXPECT_FALSE(hint->isVisible());
        if (round == 0) run.Shot().save(QString::fromStdString(ScreenshotFolder() + "/e2e-folder-after-empty.png"));
    }
    ASSERT_TRUE(OpenFolder(w, empty));
    EXPECT_TRUE(hint->isVisible()) << "the hint did not come back over the empty folder";
}

}  // namespace
