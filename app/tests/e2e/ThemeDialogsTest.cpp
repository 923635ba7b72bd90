// The theme page's dialogs as a user meets them: the title font dialog closed with OK, the colour
// pickers of the window and of the preferences opened twice each, the title edit in the title's
// colour, and the theme maker's snapshot and its Cancel during a long pass.
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/TovPref.h"
#include "app/TovSetFont.h"
#include "app/TovTheme.h"
#include "app/tests/AppTestSupport.h"
#include "controls/qt/ColorPicker.h"
#include "controls/qt/FontNameComboBox.h"
#include "controls/qt/MacShape.h"
#include "imaging/core/Colors.h"
#include "platform/web/WebView.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// The number of colours in a rectangle of an image, every third pixel.
int ColoursIn(const QImage& image, const QRect& area) {
    std::set<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); y += 3)
        for (int x = area.left(); x <= area.right(); x += 3)
            if (image.rect().contains(x, y)) colours.insert(image.pixel(x, y) & 0xFFFFFF);
    return static_cast<int>(colours.size());
}

// Runs what on the first visible top-level window of type T shown after this call, once.
template <class T>
void WhenShown(std::function<void(T&)> what) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, what] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* form = dynamic_cast<T*>(top);
            if (!form || !form->isVisible()) continue;
            timer->stop();
            timer->deleteLater();
            what(*form);
            return;
        }
    });
    timer->start(100);
}

struct TThemePageRun : TRunning {
    explicit TThemePageRun(int language) : TRunning((SetStoredLanguage(language), std::vector<std::string>{})) {
        if (!started) return;
        Click("LBtTheme");
    }
    TControl* Control(const char* name) { return dynamic_cast<TControl*>(window().FindComponent(name)); }
    void Save(const QImage& image, const std::string& name) {
        image.save(QString::fromStdString(ScreenshotFolder() + "/" + name));
    }
};

TEST(ThemeDialogs, TheFontDialogClosedWithOkKeepsTheTitleFontByteForByte) {
    NEED_DISPLAY();
    TThemePageRun run(0);
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    const char* const fonts[] = {"20|0|000000|ＭＳ Ｐゴシック", "24|1|FF0000|Century Gothic",
                                 "18|3|0080FF|ＭＳ ゴシック", "16|2|336699|Times New Roman", "30|0|FFFFFF|DejaVu Sans"};
    for (const char* font : fonts) {
        SCOPED_TRACE(font);
        w.Settings().Project.TitleFontAttr = font;
        w.Themes().ShowProjectSettings();
        std::string listed, sampleFace;
        WhenShown<TTovSetFont>([&](TTovSetFont& dialog) {
            Pause(200);
            listed = dialog.FontNameBox1->Value();
            sampleFace = dialog.LBSample->Font().Name();
            if (listed == "ＭＳ Ｐゴシック") run.Save(ShotOf(dialog), "e2e-theme-font-dialog-ja.png");
            QTest::mouseClick(dialog.BtOK->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
        });
        run.Click(run.Control("BtFont")->Widget());
        // The stored face is the list's value, not a foundry-tagged stand-in.
        TFontSpec spec;
        TextToFont(font, spec);
        EXPECT_EQ(listed, spec.Name);
        EXPECT_EQ(sampleFace, spec.Name);
        EXPECT_EQ(w.Settings().Project.TitleFontAttr, font);
        // And so in the project's settings file.
        const std::string pref = (Home() / "e2e-font.pref").string();
        ASSERT_TRUE(w.Settings().WritePrefFile(pref, pmProject));
        EXPECT_EQ(IniValue(pref, "TitleFontAttr"), font);
    }
    // No name of the list carries a foundry's tag.
    for (const std::string& name : w.Forms().SetFontForm()->FontNameBox1->ListedNames())
        EXPECT_EQ(name.find(" ["), std::string::npos) << name;
}

// Each owner of a picker: its custom colour and mode chosen at one opening are there at the next.
void CheckPickersKeepTheirColours(TThemePageRun& run, const std::string& suffix) {
    // Runs drive on the next picker shown, then presses its OK.
    auto whenPicker = [](std::function<void(TColorPickerForm&)> drive) {
        WhenShown<TColorPickerForm>([drive](TColorPickerForm& form) {
            Pause(150);
            drive(form);
            QTest::mouseClick(form.OKBtn->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
        });
    };
    auto clickSwatch = [&](const char* swatch) {
        auto* shape = dynamic_cast<TMacShape*>(run.Control(swatch));
        ASSERT_NE(shape, nullptr);
        QTest::mouseClick(shape->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
        QApplication::processEvents();
    };
    // The preferences opened from the page; their background label (kept hidden) takes a release.
    auto throughPreferences = [&] {
        WhenShown<TTovPref>([](TTovPref& pref) {
            Pause(150);
            auto* label = dynamic_cast<TControl*>(pref.FindComponent("LBgColor"));
            if (label && label->OnMouseUp) label->OnMouseUp(label, mbLeft, {}, 5, 5);
            pref.Close();
        });
        run.Click(run.Control("BtFlashPref")->Widget());
    };
    // How the owner's picker is opened the first and the second time; the mode (its item in the
    // mode buttons) and the cell chosen at the first opening.
    struct TOwner {
        const char* Name;
        std::function<void(int opening)> Open;
        int ModeItem;
        TColorSwitch Mode;
        int Cell;
        const char* Shot;
    };
    const TOwner owners[] = {
        {"main window", [&](int opening) { clickSwatch(opening == 0 ? "DLColorStage" : "DlColorShadow"); }, 0, csRed,
         20, "e2e-theme-picker"},
        {"preferences", [&](int) { throughPreferences(); }, 1, csGreen, 23, "e2e-pref-picker"}};
    for (const TOwner& owner : owners) {
        SCOPED_TRACE(owner.Name);
        TColor stored = 0;
        TColorSwitch mode = csHue;
        std::vector<TColor> cellsSeen;
        bool shown = false;
        // First opening: the mode, a colour from the field, stored in the cell with the right button.
        whenPicker([&](TColorPickerForm& form) {
            shown = true;
            const QList<QRadioButton*> modes = form.ColorRadioGroup->Widget()->findChildren<QRadioButton*>();
            if (modes.size() > owner.ModeItem) {
                QRadioButton* b = modes[owner.ModeItem];
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, b->height() / 2));
            }
            QTest::mouseClick(form.ColorListPaintBox->Widget(), Qt::LeftButton, {}, QPoint(180, 70));
            const QPoint cell((owner.Cell % 7) * 16 + 8, (owner.Cell / 7) * 16 + 8);
            QTest::mouseClick(form.ColCelPaintBox->Widget(), Qt::RightButton, {}, cell);
            stored = form.CurrentColor();
            mode = form.Mode();
            cellsSeen.assign(form.Cells().begin(), form.Cells().end());
            run.Save(ShotOf(form), owner.Shot + suffix);
        });
        owner.Open(0);
        ASSERT_TRUE(shown);
        EXPECT_EQ(mode, owner.Mode);
        ASSERT_EQ(cellsSeen.size(), 28u);
        ASSERT_EQ(cellsSeen[size_t(owner.Cell)], stored);
        // Second opening: the cell and the mode are still there.
        shown = false;
        cellsSeen.clear();
        whenPicker([&](TColorPickerForm& form) {
            shown = true;
            cellsSeen.assign(form.Cells().begin(), form.Cells().end());
            mode = form.Mode();
        });
        owner.Open(1);
        ASSERT_TRUE(shown);
        ASSERT_EQ(cellsSeen.size(), 28u);
        EXPECT_EQ(cellsSeen[size_t(owner.Cell)], stored);
        EXPECT_EQ(mode, owner.Mode);
    }
}

TEST(ThemeDialogs, ACustomColourStoredInThePickerIsThereAtTheNextOpening) {
    NEED_DISPLAY();
    for (int language : {1, 0}) {
        const std::string suffix = language ? "-en.png" : "-ja.png";
        SCOPED_TRACE(suffix);
        TThemePageRun run(language);
        ASSERT_TRUE(run.started);
        CheckPickersKeepTheirColours(run, suffix);
    }
}

TEST(ThemeDialogs, TheTitleEditShowsTheTitleColourOnItsContrastingBackground) {
    NEED_DISPLAY();
    TThemePageRun run(0);
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    struct TCase {
        const char* Font;
        TColor Stage;
    } cases[] = {{"20|0|0000FF|ＭＳ Ｐゴシック", RGB(255, 255, 255)},
                 {"20|0|FFFFFF|ＭＳ Ｐゴシック", RGB(20, 60, 20)},
                 {"20|0|000000|ＭＳ Ｐゴシック", RGB(0, 0, 0)}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Font);
        w.Settings().Project.TitleFontAttr = c.Font;
        w.Settings().Project.ColorStage = c.Stage;
        w.Settings().Project.FlashTitle = "WWWWWWWW";
        w.Themes().ShowProjectSettings();
        TControl* edit = run.Control("EdTitle");
        ASSERT_NE(edit, nullptr);
        TFontSpec spec;
        TextToFont(c.Font, spec);
        const QImage shot = ShotOf(w, 150);
        const QRect r(edit->Widget()->mapTo(&w, QPoint(0, 0)), edit->Widget()->size());
        // The field's colour fills most of it; the text is drawn in the title's colour.
        const QColor back = ColorToQColor(EnsureDistinctColor(spec.Color, c.Stage));
        const QColor text = ColorToQColor(spec.Color);
        int field = 0, letters = 0, all = 0;
        for (int y = r.top() + 3; y < r.bottom() - 3; ++y)
            for (int x = r.left() + 3; x < r.right() - 3; ++x) {
                const QColor p = shot.pixelColor(x, y);
                ++all;
                auto near = [&](const QColor& q) {
                    return std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                        std::abs(p.blue() - q.blue()) <
                        30;
                };
                if (near(back)) ++field;
                else if (near(text)) ++letters;
            }
        EXPECT_GT(field * 2, all);
        EXPECT_GT(letters, 10);
    }
    run.Save(ShotOf(w), "e2e-theme-title-colour-ja.png");
}

// A project of count pictures, the theme maker opened on it with "Yes" pressed; during is run on
// every picture of the resize pass.
struct TMakerRun : TThemePageRun {
    TMakerRun(const fs::path& userThemes, int count) : TThemePageRun(0) {
        if (!started) return;
        window().Settings().Form.UserThemeDir = userThemes.string() + "/";
        window().Themes().FillThemeList(true);
        const std::string pictures = PictureFolder("e2e-maker-pictures-" + std::to_string(count), count);
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            char file[32];
            std::snprintf(file, sizeof file, "/pic%03d.jpg", i);
            paths.push_back(pictures + file);
        }
        window().Photos().AddPathsToProject(paths);
    }
    // Presses Yes with the theme's name; returns when the maker's window has closed.
    void Make(const std::string& name, std::function<void(TTovTheme&, int ct)> during = nullptr) {
        WhenShown<TTovTheme>([this, name, during](TTovTheme& maker) {
            if (during) {
                auto resize = maker.Maker.FlashCompo1.OnResizeImage;
                maker.Maker.FlashCompo1.OnResizeImage = [&maker, resize, during](TFlashFrame* f, int ct, int total,
                                                                                 const TDibBitmap* photo,
                                                                                 const TDibBitmap* thumb, bool& stop) {
                    if (resize) resize(f, ct, total, photo, thumb, stop);
                    during(maker, ct);
                };
            }
            maker.EdCombo->SetText(name);
            QTest::mouseClick(maker.BtUser->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
        });
        // Ends a maker that never finishes.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [this] {
            if (TTovTheme* m = window().Themes().ThemeMaker(); m && m->isVisible()) m->Close();
        });
        guard.start(180000);
        window().Themes().MnMakeTemplateClick(nullptr);
    }
};

TEST(ThemeDialogs, TheMakersSnapshotHoldsTheMoviesPixelsAndItsCardShowsIt) {
    NEED_DISPLAY();
    const fs::path mine = Home() / "e2e-usertheme-snapshot";
    fs::remove_all(mine);
    TMakerRun run(mine, 6);
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    run.Make("Snapshot");
    const fs::path jpg = mine / "Snapshot.jpg";
    ASSERT_TRUE(fs::is_regular_file(jpg));
    const QImage snapshot(QString::fromStdString(jpg.string()));
    ASSERT_FALSE(snapshot.isNull());
    // The movie's pictures, not one colour.
    EXPECT_GT(ColoursIn(snapshot, snapshot.rect()), 40);
    EXPECT_EQ(w.CurrentPage(), pgTheme);

    // Its card in the theme list shows it.
    TMyPList& list = w.Themes().ThemeThumbs().List();
    const int index = IndexOfPath(list, jpg.string());
    ASSERT_GE(index, 0);
    list.ScrollToIndex(index, 1);
    list.Repaint();
    const QImage shot = ShotOf(w, 300);
    const QPoint centre = list.Widget()->mapTo(&w, EntryCentre(list, index));
    ASSERT_GE(centre.x(), 0);
    // A white card has one or two.
    EXPECT_GT(ColoursIn(shot, QRect(centre - QPoint(30, 20), QSize(60, 40))), 8);
    run.Save(shot, "e2e-theme-user-card-ja.png");
}

TEST(ThemeDialogs, CancelDuringTheResizePassOfAHundredPicturesEndsItEarly) {
    NEED_DISPLAY();
    const fs::path mine = Home() / "e2e-usertheme-cancel";
    fs::remove_all(mine);
    TMakerRun run(mine, 100);
    ASSERT_TRUE(run.started);
    int last = 0;
    bool cancelled = false;
    run.Make("Cancelled", [&](TTovTheme& maker, int ct) {
        last = ct;
        if (ct == 3 && !cancelled) {
            cancelled = true;
            QTest::mouseClick(maker.BtCancel->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
        }
    });
    ASSERT_TRUE(cancelled);
    EXPECT_LT(last, 100);
    TTovTheme* maker = run.window().Themes().ThemeMaker();
    ASSERT_NE(maker, nullptr);
    EXPECT_FALSE(maker->isVisible());
    EXPECT_TRUE(maker->Maker.Cancelled());
    // No half theme.
    for (const char* ext : {".swf", ".pref", ".jpg", ".html"})
        EXPECT_FALSE(fs::exists(mine / (std::string("Cancelled") + ext))) << ext;
    EXPECT_TRUE(run.boxes.Shown.empty());
}

}  // namespace
