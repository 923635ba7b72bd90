// Cursors from our pictures with their hot spots, registered by number.
#include <QImage>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/services/Cursors.h"
#include "platform/vcl/Forms.h"

namespace {

// The test framework builds a new fixture for each test, so each one gets its own application
// object and its own temporary directory.
class Cursors : public ::testing::Test {
protected:
    void SetUp() override { app = std::make_unique<TApplication>(); }
    void TearDown() override { app.reset(); }
    std::unique_ptr<TApplication> app;
    QTemporaryDir dir;
};

// The values are width, height, number of colours and characters per pixel, optionally followed by
// the hot spot. "4 4 2 1 3 1" is a picture of 4 by 4 pixels with two colours and the hot spot at
// column 3, row 1.
void WriteXpm(const QString& path, const char* values) {
    std::ofstream(path.toStdString())
        << "/* XPM */\nstatic const char* x[] = {\n\"" << values
        << "\",\n\"  c None\",\n\"X c #000000\",\n\"X   \",\n\" X  \",\n\"  X \",\n\"   X\"\n};\n";
}

TEST_F(Cursors, TheHotSpotOfAnXpmPicture) {
    WriteXpm(dir.filePath("with.xpm"), "4 4 2 1 3 1");
    WriteXpm(dir.filePath("without.xpm"), "4 4 2 1");
    // Columns run from 0 to 3 here, so a hot spot at column 4 lies just outside and counts as
    // none.
    WriteXpm(dir.filePath("outside.xpm"), "4 4 2 1 4 0");
    QImage(4, 4, QImage::Format_ARGB32).save(dir.filePath("plain.png"));
    EXPECT_EQ(XpmHotSpot(dir.filePath("with.xpm")), QPoint(3, 1));
    // The point (-1, -1) means "no hot spot"; a picture of another format and a missing file give
    // the same answer.
    EXPECT_EQ(XpmHotSpot(dir.filePath("without.xpm")), QPoint(-1, -1));
    EXPECT_EQ(XpmHotSpot(dir.filePath("outside.xpm")), QPoint(-1, -1));
    EXPECT_EQ(XpmHotSpot(dir.filePath("plain.png")), QPoint(-1, -1));
    EXPECT_EQ(XpmHotSpot(dir.filePath("missing.xpm")), QPoint(-1, -1));

    EXPECT_EQ(LoadCursorPicture(dir.filePath("with.xpm")).hotSpot(), QPoint(3, 1));
    // A point passed by the caller wins over the one in the file, which would be (3, 1).
    EXPECT_EQ(LoadCursorPicture(dir.filePath("with.xpm"), QPoint(0, 2)).hotSpot(), QPoint(0, 2));
    EXPECT_EQ(LoadCursorPicture(dir.filePath("plain.png")).hotSpot(), QPoint(2, 2));  // the centre
    EXPECT_TRUE(LoadCursorPicture(dir.filePath("missing.xpm")).pixmap().isNull());
}

TEST_F(Cursors, TheProgramsCursorsAreNumberedOneToFive) {
    ASSERT_TRUE(RegisterProgramCursors());
    const struct {
        TCursor number;
        QPoint hotSpot;
    } expected[] = {{1, {8, 8}}, {2, {8, 8}}, {3, {5, 0}}, {4, {0, 15}}, {5, {7, 7}}};
    for (const auto& e : expected) {
        const QCursor c = Screen->CursorShape(e.number);
        EXPECT_EQ(c.hotSpot(), e.hotSpot) << e.number;
        EXPECT_EQ(c.pixmap().size(), QSize(16, 16)) << e.number;
    }
    // A control shows a registered cursor by its number.
    TForm form(nullptr);
    // Number 3 has its hot spot at (5, 0) in the table above, which tells it apart from the other
    // four.
    form.SetCursor(3);
    EXPECT_EQ(form.Widget()->cursor().hotSpot(), QPoint(5, 0));
}

TEST_F(Cursors, APictureThatDoesNotLoadRegistersNothing) {
    // A good picture is registered first, so that the failed second call can be seen to leave the
    // earlier entry under the same number.
    ASSERT_TRUE(RegisterCursor(7, CursorResource("CUR_FINGER")));
    EXPECT_FALSE(RegisterCursor(7, dir.filePath("missing.png")));
    EXPECT_EQ(Screen->CursorShape(7).hotSpot(), QPoint(5, 0));
}

}  // namespace
