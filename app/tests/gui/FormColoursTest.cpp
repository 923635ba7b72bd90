// The program's forms walked control by control: every control that Qt draws and that its form
// gives a colour shows that colour in its drawn pixels.
#include <QImage>
#include <gtest/gtest.h>

#include "app/TovPref.h"
#include "app/TovSetFont.h"
#include "app/tests/AppTestSupport.h"

using namespace apptest;

namespace {

// The share (0..1) of the widget's drawn pixels near the colour.
double ShareOf(QWidget* w, TColor colour) {
    const QImage image = w->grab().toImage();
    const QColor c = ColorToQColor(colour);
    int near = 0, all = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x, ++all) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) <= 12 && std::abs(p.green() - c.green()) <= 12 &&
                std::abs(p.blue() - c.blue()) <= 12)
                ++near;
        }
    return all ? double(near) / all : 0;
}

void CollectControls(TComponent* owner, std::vector<TControl*>& out) {
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* c = owner->Components(i);
        if (auto* control = dynamic_cast<TControl*>(c)) out.push_back(control);
        if (dynamic_cast<TForm*>(c)) CollectControls(c, out);
    }
}

TEST(FormColours, EveryQtDrawnControlWithAColourShowsIt) {
    TTovProgram program({});
    ASSERT_TRUE(program.Start());
    TNeoTov& w = *program.MainWindow();
    WaitForStartTimer(w);
    std::vector<TControl*> controls;
    CollectControls(&w, controls);
    int checked = 0;
    for (TControl* c : controls) {
        if (c->OwnPaint() || !c->ColorGiven() || c->Widget()->width() < 10 || c->Widget()->height() < 10) continue;
        if (dynamic_cast<TForm*>(c)) continue;
        EXPECT_GT(ShareOf(c->Widget(), c->Color()), 0.3) << c->Name();
        ++checked;
    }
    // The title edit at least, and the lists and boxes of the dialogs.
    EXPECT_GT(checked, 3);
}

}  // namespace
