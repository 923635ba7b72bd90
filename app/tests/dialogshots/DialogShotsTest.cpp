// The colour-from-picture and title font dialogs and the publishing window in a real X window; the
// screenshots go to the build tree (screenshots/dialog-*.png) to be looked at.
#include <gtest/gtest.h>

#include "app/PickColor.h"
#include "app/TovPublish.h"
#include "app/TovSetFont.h"
#include "base/core/Messages.h"
#include "controls/qt/MacCustom.h"
#include "app/tests/dialogs/DialogFixture.h"
#include "controls/qt/MyColorBox.h"
#include "platform/vcl/tests/xvfb/RealX.h"

namespace {

// Each test fills a dialog by calling its members directly, then hands it to Save, which takes the
// picture of the shown window and checks it. The dialogs are built on the stack with no owner, so
// each one ends with its test or loop pass.
class DialogShots : public DialogFixture {
protected:
    static void Save(TForm& form, const QString& name) {
        const QImage shot = realx::ShownShot(form);
        EXPECT_TRUE(realx::SaveShot(shot, name));
        // A shot 300 pixels wide or less fails, so a window that came up collapsed doesn't pass
        // just because a file was written.
        EXPECT_GT(shot.width(), 300);
    }
};

TEST_F(DialogShots, PickColour) {
    TTovSettings settings = MakeSettings();
    TPickColor d(nullptr, settings);
    ASSERT_TRUE(d.NeoPBase0->LoadFile(WritePicture("pict.bmp")));
    d.Show();
    QTest::qWait(50);
    TControl* view = d.NeoPBase0->Control();
    const int y = view->Height() / 2;
    // The picture need not fill the view, so x walks along the middle row to the first column on
    // the picture. The click lands 10 pixels further in, away from the edge.
    int x = 0;
    while (x < view->Width() && !d.NeoPBase0->IsPointOnPicture(x, y)) ++x;
    QTest::mouseClick(Widget(view), Qt::LeftButton, {}, QPoint(x + 10, y));
    d.BtAddClick(d.BtAdd);
    // The second colour only joins the box; the picked colour must still be the one clicked in the
    // picture.
    d.MyColorBox1->AddColor(kRight);
    Save(d, "dialog-pickcolor.png");
    EXPECT_EQ(d.GetPickedColor(), kLeft);
}

TEST_F(DialogShots, TitleFont) {
    TTovSettings settings = MakeSettings();
    TTovSetFont d(nullptr, settings);
    d.SetFromFontText("24|1|FFFFFF|DejaVu Sans", 0x402010);
    Save(d, "dialog-titlefont.png");
    EXPECT_TRUE(d.LBSample->Font().Style().Contains(fsBold));
}

TEST_F(DialogShots, PublishProgressOfEachStage) {
    const int language = UILanguage();
    for (int lang : {0, 1}) {
        SetUILanguage(lang);
        const std::string tag = lang == 0 ? "jp" : "en";
        TTovPublish form(nullptr);
        form.Start(1, nullptr);
        // With the timer off, the stages change only through the calls below.
        form.InitTimer->SetEnabled(false);
        form.PicturesEmbedded = true;
        // The bar shows from each stage's first picture.
        form.ShowResizeProgress(1, 100);
        form.ShowResizeProgress(12, 100);
        Save(form, QString::fromStdString("dialog-publish-resize-" + tag + ".png"));
        form.ShowSaveProgress(1, 100);
        form.ShowSaveProgress(40, 100);
        EXPECT_TRUE(form.PicProg1->Visible());
        Save(form, QString::fromStdString("dialog-publish-pictures-" + tag + ".png"));
        // Reaching the total, 100 of 100, moves the window on to the writing stage: its message
        // changes and the count goes blank.
        form.ShowSaveProgress(100, 100);
        Save(form, QString::fromStdString("dialog-publish-write-" + tag + ".png"));
        EXPECT_EQ(form.LBMsg->Caption(), TTovPublish::StageText(TPublishStage::Write));
        EXPECT_EQ(form.LBCount->Caption(), "");
        form.Hide();
    }
    SetUILanguage(language);
}

}  // namespace
