/*
 * Drives a modal folder dialog without a user. A zero timer queued before Execute fires in the
 * dialog's own event loop, notes the folder shown and then cancels or accepts. The tests compare
 * that folder and the Folder left after Execute with real temporary directories; the last one
 * places a plain widget and runs no dialog.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "base/qt/SelectFolder.h"

namespace {

// Answers the next folder dialog: notes where it opened, then picks `choice` (empty: cancel).
void AnswerDialog(QString& openedAt, const QString& choice) {
    // openedAt is captured by reference and must outlive the answer; choice is copied, as this
    // call returns before the timer fires.
    QTimer::singleShot(0, [&openedAt, choice] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Without a file dialog as the active modal widget the answer queues itself again, so it
        // polls until one is up.
        if (!d) return AnswerDialog(openedAt, choice);
        openedAt = d->directory().absolutePath();
        if (choice.isEmpty()) return d->reject();
        d->selectFile(choice);
        // QFileDialog::accept is protected, so it is called by name as a slot.
        QMetaObject::invokeMethod(d, "accept");
    });
}

}  // namespace

TEST(SelectFolder, OpensAtTheStartFolderOfItsOptions) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("init");
    QDir(dir.path()).mkpath("folder");
    struct TCase {
        bool UseInitial;
        QString Expected;
    } cases[] = {{true, dir.filePath("init")}, {false, dir.filePath("folder")}};
    for (const TCase& c : cases) {
        TSelectFolder s;
        s.InitialFolder = dir.filePath("init").toStdString();
        s.Folder = dir.filePath("folder").toStdString();
        // Both folders are set in both cases, so this option alone decides which one opens.
        if (!c.UseInitial) s.Options.Exclude(sfoUseInitialFolder);
        QString openedAt;
        AnswerDialog(openedAt, {});
        EXPECT_FALSE(s.Execute());
        EXPECT_EQ(openedAt, c.Expected);
        EXPECT_EQ(s.Folder, dir.filePath("folder").toStdString()) << "cancel keeps Folder";
    }
}

TEST(SelectFolder, ALinkIsFollowedToItsTarget) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("real/pics");
    ASSERT_TRUE(QFile::link(dir.filePath("real/pics"), dir.filePath("link")));
    TSelectFolder s;
    s.InitialFolder = dir.path().toStdString();
    QString openedAt;
    AnswerDialog(openedAt, dir.filePath("link"));
    ASSERT_TRUE(s.Execute());
    EXPECT_EQ(s.Folder, dir.filePath("real/pics").toStdString());
}

TEST(SelectFolder, TheDialogStandsInTheMiddleAThirdFromTheTop) {
    QWidget dialog;
    dialog.resize(300, 200);
    dialog.show();
    CenterBrowseDialog(dialog);
    QRect area = QApplication::primaryScreen()->availableGeometry();
    // In an area 1000 high, a dialog of 200 leaves 800 free and stands 266 below the area's top.
    EXPECT_EQ(dialog.pos(), QPoint(area.left() + (area.width() - 300) / 2, area.top() + (area.height() - 200) / 3));
    EXPECT_EQ(dialog.size(), QSize(300, 200));
}
