// Every form of the program in both languages, at its default size: each text whole, inside its
// control, drawn over no other, and in the window's language; a screenshot of each form.
#include <QApplication>
#include <QFileDialog>
#include <QListView>
#include <QRegularExpression>
#include <QToolButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>

#include "app/PListThumbs.h"
#include "app/PhotoPage.h"
#include "app/ProjectCommands.h"
#include "app/TovListWindows.h"
#include "app/TovSaveAs.h"
#include "app/PublishPage.h"
#include "app/ThemePage.h"
#include "app/TovMidi.h"
#include "app/TovPref.h"
#include "app/TovPublish.h"
#include "app/TovSmallForms.h"
#include "app/TovYN.h"
#include "controls/qt/MacPrime.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/e2e/FormTexts.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/qt/QtMessageBoxes.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Timers.h"

using namespace apptest;
using namespace formtexts;

namespace {

// Texts that stay Japanese in the English window: the developer menu's entries and the developer's
// tool window they open.
const TAllowed kAllowed{
    {"MnTester", "Viewer1", "PhotoLSVert", "MnNoSort", "MnBlurTest", "MnMaskTransit", "MnInitShellDB", "MnDebug",
     "MnTemplateMode", "BtSaveSWFAsTheme", "MnOpenPrjPref", "MnSavePrjPref", "MnTest", "MnTest1", "MC1", "MnMenuNo",
     "MnShowOrg", "MnSetStdPrjPref", "MnRestorePrjtd"},
    {"MyDebug"},
    // The system's own English captions of the Japanese window.
    {"Help", "Reset", "OK", "URL", "Tovarel", "Copyright (C) Zandozan Soft 2026",
     // The standard title, the user's text.
     "Photo Gallery"}};

// Cuts known and not yet mended, listed so that any other cut fails (none at present).
bool NotYetMended(const TProblem&) { return false; }

// Runs trigger; each modal window it opens is handed to look (while it shows) and then closed.
void WhileModal(const std::function<void()>& trigger, const std::function<void(QWidget&)>& look) {
    std::set<QWidget*> seen;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || seen.count(modal)) return;
        seen.insert(modal);
        look(*modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    poll.start();
    trigger();
    poll.stop();
}

// The texts of a window that is no form of ours (the file dialogs, the message boxes): each button
// and label whole, each column of a file list as wide as its title and its widest entry.
std::vector<TProblem> WalkWidgets(QWidget& window, const std::string& name, bool english) {
    std::vector<TProblem> problems;
    // The file dialog speaks the window's language too (its paths and patterns aside).
    const bool wantsJapanese = !english && qobject_cast<QFileDialog*>(&window);
    auto englishOnly = [&](const QString& text) {
        return wantsJapanese && !HasJapanese(text) && text.contains(QRegularExpression("[A-Za-z]{2}"));
    };
    if (english && HasJapanese(window.windowTitle()))
        problems.push_back({name, name, window.windowTitle().toStdString(), "Japanese window title"});
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->text().isEmpty()) continue;
        if (english && HasJapanese(b->text()))
            problems.push_back({name, "button", b->text().toStdString(), "Japanese"});
        if (englishOnly(b->text()) && !qobject_cast<QToolButton*>(b))
            problems.push_back({name, "button", b->text().toStdString(), "English in the Japanese window"});
        if (b->sizeHint().width() > b->width() + 1)
            problems.push_back(
                {name, "button", b->text().toStdString(),
                 "text " + std::to_string(b->sizeHint().width()) + " px wide in " + std::to_string(b->width())});
    }
    for (QLabel* l : window.findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty() || l->wordWrap()) continue;
        if (english && HasJapanese(l->text())) problems.push_back({name, "label", l->text().toStdString(), "Japanese"});
        if (englishOnly(l->text()))
            problems.push_back({name, "label", l->text().toStdString(), "English in the Japanese window"});
        if (l->sizeHint().width() > l->width() + 1) problems.push_back({name, "label", l->text().toStdString(), "cut"});
    }
    for (QTreeView* view : window.findChildren<QTreeView*>()) {
        if (!view->isVisible() || !view->model()) continue;
        QHeaderView* header = view->header();
        for (int col = 0; col < header->count(); ++col) {
            if (header->isSectionHidden(col)) continue;
            const QString title = view->model()->headerData(col, Qt::Horizontal).toString();
            if (englishOnly(title))
                problems.push_back({name, "column", title.toStdString(), "English in the Japanese window"});
            // The title with its margins, and the entries as the view measures them.
            int needed = QFontMetrics(header->font()).horizontalAdvance(title) + 12;
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                needed =
                    std::max(needed, view->sizeHintForIndex(view->model()->index(row, col, view->rootIndex())).width());
            if (header->sectionSize(col) < needed)
                problems.push_back(
                    {name, "column", title.toStdString(),
                     "column " + std::to_string(header->sectionSize(col)) + " px wide for " + std::to_string(needed)});
        }
    }
    // A list of places: each entry whole beside its icon.
    for (QListView* list : window.findChildren<QListView*>()) {
        if (!list->isVisible() || !list->model() || qobject_cast<QTreeView*>(list)) continue;
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
            const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
            if (list->sizeHintForIndex(index).width() > list->viewport()->width())
                problems.push_back({name, "list", index.data().toString().toStdString(),
                                    "entry " + std::to_string(list->sizeHintForIndex(index).width()) + " px wide in " +
                                        std::to_string(list->viewport()->width())});
        }
    }
    return problems;
}

TEST(FormTexts, EveryFormInBothLanguagesShowsItsTextsWholeInsideTheirControlsAndInTheirLanguage) {
    NEED_DISPLAY();
    const std::string folder = PictureFolder("walk", 3);
    for (const int language : {1, 0}) {
        SetStoredLanguage(language);
        TRunning run({folder});
        ASSERT_TRUE(run.started);
        TNeoTov& w = run.window();
        ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
        w.Photos().AddPathsToProject({folder + "/pic000.jpg", folder + "/pic001.jpg"});
        const bool english = language != 0;
        // Saved under a name, the project is an entry of the project list window, under its header.
        w.ProjectCommands().RunSaveAs = [english](TTovSaveAs& d) {
            d.Edit1->SetText(english ? "WalkEn" : "WalkJp");
            d.BtOKClick();
        };
        w.ProjectCommands().MnSavePrjAsClick();
        ASSERT_FALSE(w.Forms().AlbumWindow()->Thumbs().List().Doc().Groups.empty());
        const std::string tag = english ? "en" : "jp";
        std::vector<TProblem> problems;
        // By name: a modal form is gone after its walk, and a later form may take its address.
        std::set<std::string> walked;
        auto walk = [&](TForm& form, const std::string& shot) {
            const bool showHere = !form.isVisible();
            if (showHere) form.Show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&form)) << form.Name();
            Pause(150);
            for (const TProblem& p : WalkForm(form, english, kAllowed)) {
                if (!NotYetMended(p)) {
                    problems.push_back(p);
                    continue;
                }
                std::printf("[ known ] %s\n", Describe({p}).c_str());
            }
            EXPECT_TRUE(
                ShotOf(form).save(QString::fromStdString(ScreenshotFolder() + "/form-" + tag + "-" + shot + ".png")));
            if (showHere) form.Hide();
            walked.insert(form.Name().empty() ? shot : form.Name());
        };
        // The main window at its default size, page by page, each tab of the theme page.
        for (int page = 0; page < 3; ++page) {
            w.SetPage(page);
            walk(w, "NeoTov-page" + std::to_string(page));
        }
        w.SetPage(1);
        TMWinTab& themeTab = *dynamic_cast<TMWinTab*>(w.FindComponent("ThemeTab"));
        for (int tab = 1; tab < 4; ++tab) {
            w.Themes().ThemeTabTabSelect(&themeTab, tab);
            walk(w, "NeoTov-page1-tab" + std::to_string(tab));
        }
        w.Themes().ThemeTabTabSelect(&themeTab, 0);
        // The forms shown modally, walked where they are shown; the preferences tab by tab.
        w.Hooks.ShowModalForm = [&](TForm& form) {
            if (auto* pref = dynamic_cast<TTovPref*>(&form)) {
                for (int tab = 0; tab < 3; ++tab) {
                    pref->MWinTab1->SetItemIndex(tab);
                    pref->MWinTab1TabSelect(pref->MWinTab1, tab);
                    walk(form, form.Name() + "-tab" + std::to_string(tab));
                }
                return;
            }
            walk(form, form.Name());
        };
        w.OpenPreferences(true);
        w.PageHost().MenuRow("MnTestEnvironment")->Click();
        w.PageHost().MenuRow("MnAbout")->Click();
        w.PageHost().MenuRow("MnCheckNewVersion")->Click();
        w.Themes().MnMakeTemplateClick(nullptr);
        // The question window as it asks.
        ASSERT_NE(w.Forms().QuestionForm(), nullptr);
        w.Forms().QuestionForm()->Ask(&w, 104, "");
        walk(*w.Forms().QuestionForm(), "TovYN");
        // The publishing window as the movie button makes it.
        auto* publish = new TTovPublish(&w);
        w.PageHost().PrepareForm(*publish);
        publish->Start(1, &w);
        publish->InitTimer->SetEnabled(false);
        walk(*publish, "TovPublish");
        // The windows that run their own modal loop: the colour picker, the colour from a picture,
        // the file and folder dialogs, a message box.
        auto lookAtModal = [&](const std::string& shot) {
            return [&, shot](QWidget& modal) {
                if (auto* form = dynamic_cast<TForm*>(&modal)) {
                    walk(*form, shot);
                    return;
                }
                Pause(600);  // the file list fills
                for (const TProblem& p : WalkWidgets(modal, shot, english)) problems.push_back(p);
                EXPECT_TRUE(modal.grab().save(
                    QString::fromStdString(ScreenshotFolder() + "/form-" + tag + "-" + shot + ".png")));
            };
        };
        TObject* swatch = w.FindComponent("DLColorStage");
        WhileModal([&] { w.Themes().DLColorStageMouseUp(swatch); }, lookAtModal("ColorPicker"));
        TColor colour = clWhite;
        WhileModal([&] { w.Forms().PickColourFromPicture(colour); }, lookAtModal("PickColor"));
        w.Hooks.RunFolderDialog = nullptr;
        WhileModal([&] { w.Publish().MtOutFolderClick(nullptr); }, lookAtModal("SelectFolder"));
        WhileModal([&] { w.Forms().Preferences()->BtAddMusicClick(nullptr); }, lookAtModal("OpenMusic"));
        {
            // The program's own message boxes, not the test's recorder.
            TQtMessageBoxes shown(&w);
            TMessageBoxesScope useShown(&shown);
            WhileModal([&] { ShowMessageText(&w, 38, ""); }, lookAtModal("MessageBox"));
            WhileModal([&] { ConfirmMessage(&w, 40, ""); }, lookAtModal("Question"));
        }
        // The drag window as it shows over the project list, a thumbnail's copy with its plus.
        TBitmap thumb(120, 90);
        thumb.Canvas().Brush().SetColor(RGB(200, 120, 60));
        thumb.Canvas().FillRect(Rect(0, 0, 120, 90));
        TDragForm& drag = *w.Forms().DragWindow();
        drag.DragStart(&thumb);
        QWidget* project = w.Photos().ProjectThumbs().Control()->Widget();
        const QPoint topLeft = project->mapToGlobal(QPoint(0, 0));
        const TRect over = Bounds(topLeft.x(), topLeft.y(), project->width(), project->height());
        drag.DragMove({topLeft.x() + project->width() / 2, topLeft.y() + project->height() / 2}, true, over);
        walk(drag, "DragForm");
        drag.DragEnd();
        // The read-ahead window of a sort, and the developer's tool window.
        w.Photos().MnReadClick(nullptr);
        w.PageHost().MenuRow("MnDebug")->Click();
        // Every other form the program has made; the music player is a hidden form, never shown.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* form = dynamic_cast<TForm*>(top);
            if (!form || walked.count(form->Name()) || dynamic_cast<TTovMidi*>(form)) continue;
            walk(*form, form->Name().empty() ? "unnamed" : form->Name());
        }
        // The main window larger than its default size; the next start comes back to the default.
        const TRect defaultBounds = w.BoundsRect();
        EXPECT_EQ(defaultBounds.Width(), 720);
        EXPECT_EQ(defaultBounds.Height(), 640);
        w.SetBounds(w.Left(), w.Top(), 1024, 768);
        Pause(200);
        for (int page = 0; page < 3; ++page) {
            w.SetPage(page);
            walk(w, "NeoTov-large-page" + std::to_string(page));
        }
        w.SetBoundsRect(defaultBounds);
        std::string names;
        for (const std::string& name : walked) names += " " + name;
        EXPECT_GE(walked.size(), 20u) << "forms walked:" << names;
        EXPECT_TRUE(problems.empty()) << tag << ": " << problems.size() << " problems\n" << Describe(problems);
    }
    SetStoredLanguage(1);
}

}  // namespace
