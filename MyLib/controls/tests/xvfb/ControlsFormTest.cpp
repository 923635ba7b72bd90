// A form of the scroll bars, sliders, spin edits, gradient panels, splitter,
// scrambled edit and log list in a real X window, in English; the screenshot
// goes to the build tree (screenshots/controls-form-en.png) to be looked at.
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "controls/qt/AngoEdit.h"
#include "controls/qt/ColorPicker.h"
#include "controls/qt/ControlToolkit.h"
#include "controls/qt/FontNameComboBox.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/GradSpin.h"
#include "controls/qt/MacSlider.h"
#include "controls/qt/MyPanel.h"
#include "controls/qt/MyScrollBar.h"
#include "controls/qt/NeoBlue.h"
#include "controls/qt/NeoCustomPage.h"
#include "controls/qt/NeoGradPanel.h"
#include "controls/qt/ShadowLabel.h"
#include "platform/vcl/tests/xvfb/RealX.h"

namespace {

// Builds the whole form in its constructor. The controls are made with new, given the form as
// owner and never deleted here, so the local pointers are handles for setting them up, not owners.
struct TControlsForm {
    TForm form{nullptr};

    template <class T>
    T* Add(TWinControl* parent, int l, int t, int w, int h) {
        // The owner is always the form, while the parent decides the place: a slider at (130, 12)
        // on the page at (12, 12) appears at (142, 24) on the form.
        auto* c = new T(&form);
        c->SetParent(parent);
        c->SetBounds(l, t, w, h);
        return c;
    }
    TShadowLabel* Label(TWinControl* parent, int l, int t, const char* jp, const char* us) {
        auto* label = Add<TShadowLabel>(parent, l, t, 120, 18);
        label->SetCaption(jp);
        label->SetCaption_US(us);
        return label;
    }

    // The columns are laid out by hand: the page ends at x = 342, the splitter takes 345 to 352
    // and the panels start at 354, within a form 560 wide. Changing one width means moving its
    // neighbours.
    explicit TControlsForm(TNeoBlue& skins) {
        form.SetBounds(0, 0, 560, 360);
        form.SetColor(RGB(232, 236, 242));
        auto* page = Add<TMyPanel>(&form, 12, 12, 330, 336);
        Label(page, 16, 16, "サムネイル", "Thumbnails");
        auto* size = Add<TMacSlider>(page, 130, 12, 180, 26);
        size->SetName("LThumbSize");
        size->SetMin(40);
        size->SetMax(160);
        size->SetPosition(96);
        size->SetShowValueOffsetX(30);
        size->SetShowValueAlign(svRight);
        Label(page, 16, 50, "速さ", "Fade speed");
        auto* speed = Add<TMacSlider>(page, 130, 46, 180, 26);
        speed->SetName("FadeSpeed");
        speed->SetPosition(30);
        speed->SetMeasureOffset(-4);
        speed->SetMeasureColor(RGB(90, 100, 130));
        Label(page, 16, 84, "動画", "Video");
        auto* video = Add<TMacSlider>(page, 130, 80, 180, 26);
        video->SetName("VPlay");
        video->SetPosition(70);

        Label(page, 16, 122, "画質", "JPEG quality");
        auto* quality = Add<TGradSpin>(page, 130, 120, 70, 20);
        quality->SetMin(10);
        quality->SetMax(100);
        quality->SetValue(85);
        Label(page, 16, 150, "フレーム", "Frames a second");
        auto* rate = Add<TGradSpin>(page, 130, 148, 70, 20);
        rate->SetMin(10);
        rate->SetMax(60);
        rate->SetValue(24);
        Label(page, 16, 178, "パスワード", "Password");
        auto* password = Add<TAngoEdit>(page, 130, 176, 120, 21);
        password->SetText("secret");

        auto* hbar = Add<TMyScrollBar>(page, 16, 214, 296, 16);
        hbar->SetSkinSlot(skins.Record().HScrollBar);
        hbar->SetMax(200);
        hbar->SetPageStep(40);
        hbar->SetPosition(60);
        auto* log = Add<TLogLS>(page, 16, 240, 296, 80);
        // The arguments are formatted by type: a std::string goes straight to %s, which plain
        // printf could not take.
        log->AddLine("%s: %d", std::string("Pictures"), 24);
        log->AddLine("%s: %d", std::string("Made"), 1);

        auto* grad = Add<TNeoGradPanel>(&form, 354, 12, 190, 150);
        grad->SetInitColorType(plSkyBlue);
        auto* vbar = Add<TMyVScrollBar>(grad, 166, 8, 16, 134);
        vbar->SetMax(50);
        vbar->SetPageStep(10);
        vbar->SetPosition(20);
        auto* white = Add<TNeoGradPanel>(&form, 354, 180, 190, 60);
        white->SetInitColorType(plWhite);
        white->SetCtl3D(true);
        auto* shadow = Add<TNeoGradPanel>(&form, 354, 252, 190, 96);
        shadow->SetGradientDirection(gdShadow);
        shadow->SetGradientStartColor(RGB(250, 250, 250));
        auto* split = new TNeoSplitter(&form);
        split->SetParent(&form);
        // An aligned splitter takes its place from its parent's edge, so alNone is needed for the
        // bounds below to hold.
        split->SetAlign(alNone);
        split->SetBounds(345, 12, 7, 336);

        // Both calls wait until the controls exist: the page hands its background to the children
        // it has at this moment, and the skin is applied to the finished form.
        page->SetUseMyOwnScan(true);
        skins.ApplyToForm(&form);
    }
};

}  // namespace

// The skins are declared before the form that uses them, so at the end of the test the form goes
// first and the skins, toolkit and application after it.
TEST(ControlsForm, English) {
    NEED_DISPLAY();
    TApplication app;
    TControlToolkit toolkit;
    TNeoBlue skins(nullptr);
    skins.SetArrowBind(true);
    TControlsForm demo(skins);
    SetFormLanguage(&demo.form, 1);
    SetFormFontName(&demo.form, "DejaVu Sans", 0);
    const QImage shot = realx::ShownShot(demo.form);
    ASSERT_EQ(shot.width(), 560);
    EXPECT_TRUE(realx::SaveShot(shot, "controls-form-en.png"));
    demo.form.Hide();
}

TEST(ControlsForm, ColourPickerInEnglish) {
    NEED_DISPLAY();
    TApplication app;
    TControlToolkit toolkit;
    // A new picker is made for each mode, so nothing set for the hue picture can carry over into
    // the green one.
    for (TColorSwitch mode : {csHue, csGreen}) {
        TColorPickerForm picker(nullptr);
        picker.Setup(csHex, DefaultCustomColors(), RGBToColor(230, 120, 40), mode);
        picker.SetEnglishTexts();
        const QImage shot = realx::ShownShot(picker);
        ASSERT_EQ(shot.width(), 492);
        EXPECT_TRUE(realx::SaveShot(shot, mode == csHue ? "colour-picker-hue.png" : "colour-picker-green.png"));
        picker.Hide();
    }
}

// Pages with vertical sliders on one, the font list dropped down and a pop-up
// panel with its shadows: the screen around the form is taken, as the list and
// the pop-up are windows of their own.
TEST(ControlsForm, PagesFontListAndPopUpInEnglish) {
    NEED_DISPLAY();
    TApplication app;
    TControlToolkit toolkit;
    TNeoBlue skins(nullptr);
    using namespace FontCode;
    // The table belongs to the class, not to one combo box, and is set before the box is made. A
    // fixed list keeps the entries the same whatever fonts the machine has, and it mixes several
    // flag combinations.
    TFontNameComboBox::SetFontTable(TFontTable({{"DejaVu Sans", TrueType},
                                                {"DejaVu Sans Mono", TrueType | FixedPitch},
                                                {"DejaVu Serif", TrueType},
                                                {"Fixed", Raster | FixedPitch},
                                                {"Printer Gothic", Device | Printer | PrinterOnly},
                                                {"Printer Roman", TrueType | Printer}}));
    TForm form(nullptr);
    form.SetBounds(0, 0, 420, 300);
    form.SetColor(RGB(232, 236, 242));
    auto* pages = new TNeoCustomPage(&form);
    pages->SetParent(&form);
    pages->SetBounds(10, 10, 230, 280);
    pages->SetPageGradEndColor(RGB(200, 210, 228));
    pages->SetPageCount(3);
    // The sliders go on the page that SetActivePage(1) shows later; the two indexes must agree or
    // the picture has none of them.
    TNeoPageBody* body = pages->Pages(1);
    auto slider = [&](int left, int measure, const char* name, int position) {
        auto* s = new TMacSlider(&form);
        s->SetName(name);
        s->SetParent(body);
        s->SetVertical(true);
        s->SetBounds(left, 16, 36, 200);
        s->SetMeasureOffset(measure);
        s->SetMeasureColor(RGB(60, 70, 110));
        s->SetPosition(position);
        return s;
    };
    slider(20, 0, "LTall", 30);
    slider(80, 8, "LScaled", 60);
    slider(140, -8, "mScaled", 85);
    pages->SetActivePage(1);
    auto* fonts = new TFontNameComboBox(&form);
    fonts->SetParent(&form);
    fonts->SetBounds(256, 10, 150, 22);
    fonts->SetValue("DejaVu Serif");
    skins.ApplyToForm(&form);
    SetFormFontName(&form, "DejaVu Sans", 0);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Asked for after the window is exposed, because a window manager may place the form somewhere
    // other than (0, 0).
    const TPoint origin = form.ClientToScreen({0, 0});
    TNeoPopGradPanel pop(nullptr);
    pop.SetInitColorType(plWhite);
    // Lines up with the font box, which also starts at x = 256 and is 150 wide, and ends at y =
    // 258, still inside the form's 300.
    pop.PlaceOnScreen(origin.X + 256, origin.Y + 240, 150, 18);
    pop.Show();
    fonts->showPopup();
    // Keeps the event loop running so that the pop-ups can be painted before the grab.
    QTest::qWait(300);
    // Window 0 means the whole screen, from which 440 x 320 is cut: 20 pixels more than the form
    // each way, for what hangs over its edge.
    const QImage shot = form.windowHandle()->screen()->grabWindow(0, origin.X, origin.Y, 440, 320).toImage();
    ASSERT_EQ(shot.width(), 440);
    EXPECT_TRUE(realx::SaveShot(shot, "controls-pages-fonts-en.png"));
    fonts->hidePopup();
    pop.Hide();
    form.Hide();
}
