// The levels and tone-curve editors in a real X window; screenshots go to the
// build tree (screenshots/pictureview-editors-*.png) to be looked at.
#include <QImage>

#include "../qt/EditorsFixture.h"
#include "platform/vcl/tests/xvfb/RealX.h"

namespace {

void Save(const QImage& image, const char* name) {
    ASSERT_TRUE(realx::SaveShot(image, QString("pictureview-editors-%1.png").arg(name)));
}

TEST_F(EditorsTest, Screenshots) {
    Save(form->grab().toImage(), "neutral");
    Drag(tone, {2 + 127, 2 + 255 - 127}, {2 + 127, 2 + 255 - 200});
    const int y200 = tone->Tone().Curve()[200];
    Drag(tone, {2 + 200, 2 + 255 - y200}, {2 + 200, 2 + 255 - y200 + 25});
    EXPECT_EQ(tone->Tone().Knots().size(), 4u);
    Drag(level, {5, 5}, {40, 5});
    Drag(level, {258, 5}, {220, 5});
    const QImage edited = form->grab().toImage();
    Save(edited, "edited");
    // The level editor's frame is black and its inside white; the tone plot has a
    // knot square.
    const QPoint lv = level->Widget()->pos();
    EXPECT_EQ(edited.pixelColor(lv + QPoint(0, 50)), QColor(Qt::black));
    EXPECT_EQ(edited.pixelColor(lv + QPoint(268, 100)), QColor(Qt::white));
    const QPoint tp = tone->Widget()->pos();
    EXPECT_EQ(edited.pixelColor(tp + QPoint(2 + 127 - 3, 2 + 255 - 200)), QColor(Qt::black));
    EXPECT_EQ(edited.pixelColor(tp + QPoint(2 + 127, 2 + 255 - 200)), QColor(Qt::white));
}

}  // namespace
