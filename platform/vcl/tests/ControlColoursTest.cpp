// Color and Font.Color of the standard controls that Qt draws: the drawn pixels show them, a
// container's colour does not leak into its children's fields, and a font colour set back to the
// system's shows the style's text colour again.
#include <QImage>
#include <QWidget>

#include "VclFixture.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using ControlColours = VclTest;

// Compares channel by channel, the tolerance included: with 12, a difference of 12 still counts as
// near and 13 does not.
bool Near(const QColor& a, const QColor& b, int tolerance = 12) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
        std::abs(a.blue() - b.blue()) <= tolerance;
}

// The share (0..1) of the widget's drawn pixels near the colour.
double ShareOf(QWidget* w, TColor colour) {
    // grab() renders the widget together with its children, so a container's share also counts the
    // pixels of the controls on it.
    const QImage image = w->grab().toImage();
    const QColor c = ColorToQColor(colour);
    int near = 0, all = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x, ++all)
            if (Near(image.pixelColor(x, y), c)) ++near;
    // An empty picture gives 0 instead of a division by zero. That fails a check for a minimum
    // share but passes one for a maximum.
    return all ? double(near) / all : 0;
}

TEST_F(ControlColours, EachStandardControlShowsItsColourAndItsFontColour) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 500);
    // The two colours lie much further apart than the tolerance, so no pixel can count for both.
    const TColor back = RGB(200, 40, 40), text = RGB(20, 20, 220);
    struct TCase {
        const char* Name;
        TControl* Control;
        bool ShowsText;
    } cases[] = {
        {"edit", AddControl<TEdit>(form, Bounds(10, 10, 200, 28)), true},
        {"memo", AddControl<TMemo>(form, Bounds(10, 50, 200, 60)), true},
        {"list", AddControl<TListBox>(form, Bounds(10, 120, 200, 60)), true},
        {"check box", AddControl<TCheckBox>(form, Bounds(10, 190, 200, 24)), true},
        {"radio button", AddControl<TRadioButton>(form, Bounds(10, 220, 200, 24)), true},
        {"group box", AddControl<TGroupBox>(form, Bounds(10, 250, 200, 60)), true},
        {"combo box", AddControl<TComboBox>(form, Bounds(10, 320, 200, 28)), true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Control->SetText("WWWWWWWWWW");
        // A list and a combo box also get the text as an item, so that there is something to draw
        // in the font colour.
        if (auto* list = dynamic_cast<TListBox*>(c.Control)) list->Items().Assign({"WWWWWWWWWW"});
        if (auto* combo = dynamic_cast<TComboBox*>(c.Control)) combo->Items().Assign({"WWWWWWWWWW"});
        c.Control->SetColor(back);
        c.Control->Font().SetColor(text);
        // Wide letters at a large size give enough ink for the small share asked of the text
        // below.
        c.Control->Font().SetSize(14);
        EXPECT_TRUE(c.Control->ColorGiven());
        // Frames, indicators and the text itself take their part, so well under the whole area is
        // asked for.
        EXPECT_GT(ShareOf(c.Control->Widget(), back), 0.3);
        if (c.ShowsText) {
            EXPECT_GT(ShareOf(c.Control->Widget(), text), 0.005);
        }
    }
}

TEST_F(ControlColours, AContainersColourFillsItAndLeavesItsChildrensFields) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* group = AddControl<TGroupBox>(form, Bounds(0, 0, 300, 200));
    group->SetColor(RGB(30, 160, 30));
    auto* edit = AddControl<TEdit>(form, *group, Bounds(20, 30, 200, 28));
    // The edit covers 200 x 28 of 300 x 200 pixels, less than a tenth, so the group's colour must
    // still fill more than half.
    EXPECT_GT(ShareOf(group->Widget(), RGB(30, 160, 30)), 0.5);
    // The edit's field keeps the style's base colour.
    EXPECT_LT(ShareOf(edit->Widget(), RGB(30, 160, 30)), 0.2);
}

TEST_F(ControlColours, TheSystemTextColourGivesTheStylesTextBack) {
    TEdit edit(nullptr);
    // Taken before any colour is set, as the reference for the way back.
    const QColor standard = edit.palette().color(QPalette::Text);
    edit.Font().SetColor(RGB(250, 0, 0));
    EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(250, 0, 0));
    // clWindowText must act as a return to the style's colour, so the result is compared with the
    // saved one and not with a fixed colour.
    edit.Font().SetColor(clWindowText);
    EXPECT_EQ(edit.palette().color(QPalette::Text), standard);
    // Own-painted controls keep drawing their colours themselves.
    TPanel panel(nullptr);
    const QPalette before = panel.Widget()->palette();
    panel.SetColor(RGB(1, 2, 3));
    // The panel's colour must not reach the Qt palette, so the Window role stays what it was
    // before SetColor.
    EXPECT_EQ(panel.Widget()->palette().color(QPalette::Window), before.color(QPalette::Window));
}

}  // namespace
