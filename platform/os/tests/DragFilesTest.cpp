/*
 * Checks both directions of file dragging: a drop source's path list becomes MIME data with file
 * URLs, and MIME data or a form's WM_DROPFILES message becomes a path list again. The first test
 * joins both halves in a round trip, the others feed hand-built data. No mouse is needed, because
 * the form test sends the enter and drop events itself.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "platform/os/DragFiles.h"
#include "platform/vcl/Forms.h"

#include <QCoreApplication>
#include <QDropEvent>

TEST(DragFiles, FilesTravelAsFileUrls) {
    QTemporaryDir dir;
    // The blank and the # must survive the trip through a URL: an unescaped # would start the
    // fragment and cut "c#1.jpg" to "c".
    std::string a = dir.filePath("a b.jpg").toStdString(), c = dir.filePath("c#1.jpg").toStdString();
    // Opening for writing creates the file, which has to exist because a list with a missing file
    // yields no drag data.
    QFile(QString::fromStdString(a)).open(QIODevice::WriteOnly);
    QFile(QString::fromStdString(c)).open(QIODevice::WriteOnly);
    TDropSourceEx source;
    source.DSFileName = {a, c};
    auto data = source.BuildDragData();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->urls().size(), 2);
    EXPECT_EQ(data->urls()[0].scheme(), "file");
    EXPECT_EQ(GetDroppedFiles(data.get()), (std::vector<std::string>{a, c}));
}

TEST(DragFiles, NoDragForNoneTooManyOrMissingFiles) {
    QTemporaryDir dir;
    std::string a = dir.filePath("a.jpg").toStdString();
    QFile(QString::fromStdString(a)).open(QIODevice::WriteOnly);
    // One missing file spoils the whole list, even beside a good one; 1025 entries are one more
    // than the 1024 accepted below.
    std::vector<std::vector<std::string>> lists = {
        {}, std::vector<std::string>(1025, a), {a, dir.filePath("missing.jpg").toStdString()}};
    QWidget window;
    for (const auto& list : lists) {
        TDropSourceEx source;
        source.DSFileName = list;
        int dropped = 0;
        source.OnDropped = [&](TDropSourceEx*) { ++dropped; };
        EXPECT_FALSE(source.BuildDragData()) << list.size();
        // Without drag data DoDrag has to return without reporting a drop.
        source.DoDrag(&window);
        EXPECT_EQ(dropped, 0) << list.size();
    }
    TDropSourceEx source;
    source.DSFileName = std::vector<std::string>(1024, a);
    EXPECT_TRUE(source.BuildDragData());
}

TEST(DragFiles, DroppedAddressesThatAreNoFilesAreSkipped) {
    QMimeData data;
    data.setUrls({QUrl("https://example.org/x.jpg"), QUrl::fromLocalFile("/pics/x.jpg")});
    EXPECT_EQ(GetDroppedFiles(&data), (std::vector<std::string>{"/pics/x.jpg"}));
    EXPECT_TRUE(GetDroppedFiles(nullptr).empty());
}

// Files dropped on a form reach its WM_DROPFILES handler with the drop point.
TEST(DragFiles, FilesDroppedOnAFormArriveAsItsMessage) {
    TApplication application;
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 150);
    std::vector<std::string> got;
    // Starts outside the form, so 30 and 40 can only come from the message.
    TPoint at{-1, -1};
    int messages = 0;
    form.SetMessageHandler(WM_DROPFILES, [&](TMessage& msg) {
        ++messages;
        got = GetDroppedFiles(msg, at);
    });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/pics/a.jpg"), QUrl::fromLocalFile("/pics/sub")});
    auto drop = [&] {
        QDragEnterEvent enter(QPoint(30, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &enter);
        const bool accepted = enter.isAccepted();
        QDropEvent dropped(QPointF(30, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent would deliver the drop regardless, so the lambda itself withholds it when the
        // enter event was refused.
        if (accepted) QCoreApplication::sendEvent(&form, &dropped);
    };
    drop();
    EXPECT_EQ(messages, 0);  // a form takes files only when it accepts them
    form.SetAcceptFiles(true);
    drop();
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(got, (std::vector<std::string>{"/pics/a.jpg", "/pics/sub"}));
    EXPECT_EQ(at.X, 30);
    EXPECT_EQ(at.Y, 40);
    // A message of another kind yields an empty list.
    TMessage other{WM_USER, 0, 0, 0};
    EXPECT_TRUE(GetDroppedFiles(other, at).empty());
}
