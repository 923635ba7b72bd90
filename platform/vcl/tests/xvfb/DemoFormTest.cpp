// A form of custom-painted controls shown as a real X window: the screen's pixels of the window
// equal the form painted offscreen into a bitmap.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "imaging/qt/CanvasPaint.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/DibImage.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

bool RealDisplay = false;

class TSwatch : public TCustomControl {
public:
  TSwatch(TComponent* owner, TColor c) : TCustomControl(owner), FColor(c) {}

protected:
  void Paint() override {
    TCanvas& c = Canvas();
    // The canvas keeps its pen between paints; the focus frame below leaves it 3 pixels wide.
    c.Pen().SetWidth(1);
    FillRectColor(c, ClientRect(), FColor);
    DrawEtchedFrame(c, ClientRect());
    DrawTriangleMark(c, Rect(4, 4, 14, 14), clBlack, 3, clYellow);
    c.Pen().SetColor(clNavy);
    c.MoveTo(0, Height() - 3);
    c.LineTo(Width(), 2);
    DrawFocusFrame(Rect(Width() - 14, Height() - 14, Width() - 2, Height() - 2), c);
  }

private:
  TColor FColor;
};

class TCaption : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;

protected:
  void Paint() override {
    TCanvas& c = Canvas();
    FillRectColor(c, ClientRect(), clSilver);
    TRect r = ClientRect();
    c.Font().SetColor(clBlack);
    DrawShadowTextCenter(c, r, "Demo", true, true);
  }
};

TEST(DemoForm, RealWindowMatchesOffscreenRendering) {
  if (!RealDisplay) GTEST_SKIP() << "no X display";
  ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
  TApplication app;
  TForm form(nullptr);
  form.SetColor(clTeal);
  form.SetBounds(40, 40, 160, 120);
  auto* a = new TSwatch(&form, clRed);
  a->SetParent(&form);
  a->SetBounds(8, 8, 60, 50);
  auto* b = new TSwatch(&form, clLime);
  b->SetParent(&form);
  b->SetBounds(80, 8, 70, 50);
  auto* cap = new TCaption(&form);
  cap->SetParent(&form);
  cap->SetBounds(8, 70, 142, 40);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::qWait(200);
  const QImage shot = form.windowHandle()->screen()->grabWindow(form.winId()).toImage();
  ASSERT_EQ(shot.width(), 160);
  ASSERT_EQ(shot.height(), 120);
  TBitmap offscreen(160, 120, 24);
  form.PaintTo(offscreen.Canvas(), 0, 0);
  offscreen.Dormant();
  // Probes on edges, frames, the line and the text area.
  const TPoint probes[] = {{0, 0},   {8, 8},   {9, 9},   {66, 56}, {67, 57}, {12, 9},  {30, 30},
                           {60, 45}, {85, 20}, {149, 57}, {150, 58}, {20, 80}, {79, 90}, {159, 119}};
  for (const TPoint& p : probes) {
    const QColor s = shot.pixelColor(p.X, p.Y);
    EXPECT_EQ(static_cast<uint32_t>(RGB(s.red(), s.green(), s.blue())), offscreen.PixelColor(p.X, p.Y))
        << p.X << "," << p.Y;
  }
  // And the whole picture, so that no probe hides a difference elsewhere.
  int differ = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      const QColor s = shot.pixelColor(x, y);
      differ += static_cast<uint32_t>(RGB(s.red(), s.green(), s.blue())) != offscreen.PixelColor(x, y);
    }
  EXPECT_EQ(differ, 0);
  if (differ && qEnvironmentVariableIsSet("TOVAREL_DUMP")) {
    shot.save("/tmp/shot.png");
    TDibImage(offscreen).Image().save("/tmp/off.png");
  }
}

}  // namespace

int main(int argc, char** argv) {
  RealDisplay = !qEnvironmentVariableIsEmpty("DISPLAY");
  // The label's default environment asks for offscreen; this test wants the X server when there is one.
  qputenv("QT_QPA_PLATFORM", RealDisplay ? "xcb" : "offscreen");
  TApplication::PrepareQt();
  QApplication qapp(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
