// The program as its user meets it: started with a folder, driven by clicks and keys on the
// controls' names, its pages photographed in both languages.
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/TovListWindows.h"
#include "app/TovSmallForms.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/e2e/XInput.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "imaging/core/Orientation.h"
#include "platform/os/Shell.h"
#include "platform/os/SingleInstance.h"

using namespace apptest;

namespace {

// One program run carries its state from step to step, so the order matters: the project goes from
// 0 pictures to 1, 4, 3 and back to 0, and later steps rely on the counts left by earlier ones.
TEST(Program, FolderOnTheCommandLineFillsTheListAndAddPutsPicturesIntoTheProject) {
    NEED_DISPLAY();
    const std::string folder = PictureFolder("trip", 4);
    TRunning run({folder}, false);
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    // The list fills after the start has returned, so the count is read once the list is idle. A
    // failed wait ends the test here, before the clicks below meet a half-filled list.
    ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
    EXPECT_EQ(w.Photos().FolderList().Count(), 4);
    EXPECT_EQ(w.CurrentFolder(), folder + "/");
    // While the project is empty SubPhotoLS shows and BtDel is disabled. Both flip with the first
    // added picture and flip back when the last one is cut at the end.
    EXPECT_FALSE(run.Find("SubMacThumb")->isVisible());
    EXPECT_TRUE(run.Find("SubPhotoLS")->isVisible());
    EXPECT_FALSE(run.Find("BtDel")->isEnabled());
    EXPECT_TRUE(run.Find("BtAdd")->isEnabled());
    // The thumbnails are drawn: the first cell is not the list's white background.
    TMyPList& folderList = dynamic_cast<TPListThumbs&>(w.Photos().FolderList()).List();
    // EntryCentre answers in the list widget's own coordinates, and (-1, -1) stands for an entry
    // that has no place on the screen.
    const QPoint first = EntryCentre(folderList, 0);
    ASSERT_NE(first, QPoint(-1, -1));
    const QImage shot = run.Shot();
    // The shot covers the whole window, so the point is moved from the list widget's coordinates
    // to the window's before a pixel is read there.
    const QPoint onShot = folderList.Widget()->mapTo(folderList.Widget()->window(), first);
    // The mask drops the alpha byte that rgb() carries: opaque white reads 0xFFFFFFFF and compares
    // as 0xFFFFFF.
    EXPECT_NE(shot.pixelColor(onShot).rgb() & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_TRUE(shot.save(QString::fromStdString(ScreenshotFolder() + "/tovarel-folder-list.png")));

    // Add puts the clicked picture in; the second time it is there already.
    QTest::mouseClick(folderList.Widget(), Qt::LeftButton, {}, first);
    QApplication::processEvents();
    run.Click("BtAdd");
    EXPECT_EQ(w.Photos().ProjectList().Count(), 1);
    EXPECT_EQ(w.StatusText(1), GetMessageText(54));
    EXPECT_FALSE(run.Find("SubPhotoLS")->isVisible());
    EXPECT_TRUE(run.Find("BtDel")->isEnabled());
    // The same picture is still selected, so this click tries a duplicate: the count stays 1 and
    // the status changes from message 54 to 55.
    run.Click("BtAdd");
    EXPECT_EQ(w.Photos().ProjectList().Count(), 1);
    EXPECT_EQ(w.StatusText(1), GetMessageText(55));

    // One of the four folder pictures is in the project already, so three are added and the count
    // is 4, not 5.
    run.Click("BtAddAll");
    EXPECT_EQ(w.Photos().ProjectList().Count(), 4);
    EXPECT_EQ(w.StatusText(1), GetMessageText(54));
    EXPECT_TRUE(run.Shot().save(QString::fromStdString(ScreenshotFolder() + "/tovarel-project-list.png")));

    // Turning left and right acts on the project's current picture.
    TMyPList& project = dynamic_cast<TPListThumbs&>(w.Photos().ProjectList()).List();
    // Looks the picture up in the table at every call, so it reads the code as it is after a turn,
    // not a copy taken earlier.
    auto orientation = [&](int i) { return OrientCodeOfInfo(project.Doc().Table.Picts[size_t(i)].get()); };
    ASSERT_EQ(orientation(2), 1);
    // Drops the selection left by the adds, so that picture 2 alone is the target. The neighbour's
    // code is checked after each turn to show that the turn reached no further.
    project.ClearSelection();
    project.SetCurrent(2, true);
    run.Click("MtRotR");
    EXPECT_EQ(orientation(2), 8);
    EXPECT_EQ(orientation(1), 1);
    project.ClearSelection();
    project.SetCurrent(1, true);
    run.Click("MtRotL");
    // Both turns start from code 1: MtRotR leads to 8 and MtRotL to 6. Picture 2 must keep the 8
    // of the turn before.
    EXPECT_EQ(orientation(1), 6);
    EXPECT_EQ(orientation(2), 8);

    // Sorting by name is key 22, ungrouped; "not sorted" is key 0.
    w.Photos().MtSortPopClick(w.FindComponent("MtSortPop"));
    QApplication::processEvents();
    TMenuItem* byName = nullptr;
    TMenuItem* none = nullptr;
    // The entries are found by Tag rather than by caption, so the search does not depend on the
    // language.
    for (int i = 0; i < w.Photos().SortMenu()->Items().Count(); ++i) {
        TMenuItem* item = w.Photos().SortMenu()->Items().Items(i);
        if (item->Tag == 6) byName = item;
        // Tag 0 alone is not enough to know the "not sorted" entry; it must be a radio item as
        // well, so a plain entry with Tag 0 is passed over.
        if (item->Tag == 0 && item->RadioItem()) none = item;
    }
    // An open popup takes the mouse and keyboard input of the program, so it is hidden before the
    // test goes on. The entries are then clicked through their objects, which needs no visible
    // menu.
    w.Photos().SortMenu()->Items().SubMenu()->hide();
    ASSERT_NE(byName, nullptr);
    ASSERT_NE(none, nullptr);
    byName->Click();
    // The entry's Tag is not the sort key: Tag 6 leads to key 22 here.
    EXPECT_EQ(w.Photos().FolderList().SortKey(), 22);
    EXPECT_FALSE(w.Photos().FolderList().SortGrouped());
    none->Click();
    EXPECT_EQ(w.Photos().FolderList().SortKey(), 0);

    // The calendar comes with the list sorted by date, grouped, and goes again.
    run.Click("MtCalendarOn");
    EXPECT_TRUE(folderList.CalendarShown());
    // The list was left unsorted with key 0 just above, so key 1 and the grouping can only come
    // from turning the calendar on.
    EXPECT_EQ(w.Photos().FolderList().SortKey(), 1);
    EXPECT_TRUE(w.Photos().FolderList().SortGrouped());
    EXPECT_TRUE(run.Shot().save(QString::fromStdString(ScreenshotFolder() + "/tovarel-calendar.png")));
    run.Click("MtCalendarOn");
    EXPECT_FALSE(folderList.CalendarShown());
    EXPECT_FALSE(w.Photos().CalendarOn());

    // Delete removes the current picture of the project.
    project.ClearSelection();
    project.SetCurrent(0, true);
    // The path is taken before the deletion, because afterwards the current picture is no longer
    // this one and the name could not be asked for.
    const std::string gone = project.GetCurrentPictPath();
    run.Click("BtDel");
    EXPECT_EQ(w.Photos().ProjectList().Count(), 3);
    EXPECT_EQ(project.FindPictByFileName(gone), nullptr);
    // Ctrl+Shift+A selects all in the project and Ctrl+X cuts the selection, which takes the three
    // remaining pictures out at once.
    run.Keys(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    run.Keys(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(w.Photos().ProjectList().Count(), 0);
    EXPECT_TRUE(run.Find("SubPhotoLS")->isVisible());
    EXPECT_FALSE(run.Find("BtDel")->isEnabled());
    // Covers the whole test: none of the steps above, the deletions included, may have brought up
    // a message box.
    EXPECT_TRUE(run.boxes.Shown.empty());
}

TEST(Program, CtrlDigitsSwitchPagesWithTheirStatusTextsInBothLanguages) {
    NEED_DISPLAY();
    const std::string folder = PictureFolder("trip", 4);
    for (int language : {0, 1}) {
        // The language is stored before the program is started, since the run is expected to come
        // up in it; each pass therefore makes a run of its own.
        SetStoredLanguage(language);
        TRunning run({folder}, false);
        ASSERT_TRUE(run.started);
        TNeoTov& w = run.window();
        EXPECT_EQ(UILanguage(), language);
        // The step's text, until the scanned list names its folder there.
        EXPECT_TRUE(w.StatusText(1) == GetMessageText(32) || w.StatusText(1) == folder + "/")
            << "page 0 after start: " << w.StatusText(1);
        // The folder of the command line is shown once the list is idle; a page chosen before would
        // see its step's text replaced by the folder's name.
        ASSERT_TRUE(WaitUntil([&] { return w.StatusText(1) == folder + "/"; }, 20000)) << w.StatusText(1);
        ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
        const char* tag = language == 0 ? "jp" : "en";
        const struct {
            Qt::Key key;
            int page;
            int message;
            const char* pageName;
        } steps[] = {{Qt::Key_2, 1, 33, "PnlTheme"}, {Qt::Key_3, 2, 34, "PnlPublish"}, {Qt::Key_1, 0, 32, "PnlPhoto"}};
        // Page 0 is current at the start and comes last in the table, so every step is a real
        // change of page. Going back to it must also bring back message 32 in place of the
        // folder's name.
        for (const auto& s : steps) {
            run.Keys(s.key, Qt::ControlModifier);
            EXPECT_EQ(w.CurrentPage(), s.page) << tag;
            EXPECT_EQ(w.StatusText(1), GetMessageText(s.message)) << tag;
            EXPECT_TRUE(run.Find(s.pageName)->isVisible());
            const QImage shot = run.Shot();
            EXPECT_EQ(shot.width(), w.Width());
            // Page and language are both in the name, so the six pictures do not overwrite each
            // other: page 1 in English becomes tovarel-page1-en.png.
            const std::string file = ScreenshotFolder() + "/tovarel-page" + std::to_string(s.page) + "-" + tag + ".png";
            EXPECT_TRUE(shot.save(QString::fromStdString(file)));
        }
        // The captions follow the language.
        auto* file = w.findChild<QMenuBar*>()->actions().at(0);
        EXPECT_EQ(file->text().toStdString(), language == 0 ? "ファイル(&F)" : "File(&F)");
        // The window refuses to close until its start timer has run, so the pass waits for that
        // before the run is torn down at the end of the block.
        WaitForStartTimer(w);
    }
    SetStoredLanguage(1);
}

TEST(Program, MenuTreeAndShortCuts) {
    NEED_DISPLAY();
    TRunning run({}, false);
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    std::vector<std::string> menus;
    for (QAction* a : w.findChild<QMenuBar*>()->actions())
        if (a->isVisible()) menus.push_back(a->text().toStdString());
    // Advanced and the developer menu are hidden without ShowExtra and Debug.
    EXPECT_EQ(menus, (std::vector<std::string>{"File(&F)", "Edit(&E)", "View(&V)", "Help(&H)"}));

    // The right-hand texts are parsed into key sequences for the comparison, so it is the keys
    // that must match and not their spelling.
    const std::pair<const char*, const char*> keys[] = {
        {"MnNewProj", "Ctrl+N"},    {"MnOpenPrj", "Ctrl+O"}, {"MnSavePrj", "Ctrl+S"},
        {"MnOpenOutDir", "Ctrl+L"}, {"MnQuit", "Ctrl+Q"},    {"MnSelAll", "Ctrl+A"},
        {"MnAdd", "Ctrl+V"},        {"MnCut", "Ctrl+X"},     {"MnSelPrjAll", "Ctrl+Shift+A"},
        {"MnSetting", "Ctrl+E"},    {"MnPhoto", "Ctrl+1"},   {"MnTheme", "Ctrl+2"},
        {"MnFlash", "Ctrl+3"},      {"MnHelp", "F1"},        {"MnTest", "Ctrl+Alt+Z"}};
    for (const auto& [name, key] : keys) {
        // The cast gives null both for a missing name and for a component that is not a menu item;
        // the assertion stops the test before the pointer is used.
        auto* item = dynamic_cast<TMenuItem*>(w.FindComponent(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->Action()->shortcut(), QKeySequence(key)) << name;
    }
    // Hidden entries of the table.
    for (const char* name : {"MnRecentPrj", "MnForum", "MnAddAsNew", "MnAddAllAsNew"})
        EXPECT_FALSE(dynamic_cast<TMenuItem*>(w.FindComponent(name))->Visible()) << name;

    // Ctrl+E opens the preferences; F1 opens the help page of the current page.
    std::vector<std::string> opened, forms;
    // Stands in for opening the page outside the program: the target is recorded and success
    // reported, so that no browser starts.
    w.Hooks.ShellOpen = [&](const std::string& t) {
        opened.push_back(t);
        return true;
    };
    // Takes the place of showing the form modally, which would hold up the key press below until
    // somebody closed the form.
    w.Hooks.ShowModalForm = [&](TForm& form) { forms.push_back(form.Name()); };
    run.Keys(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(forms, std::vector<std::string>{"TovPref"});
    // The help page follows the current page, so the theme page is chosen first; F1 must then open
    // 2theme.html, and just once.
    run.Keys(Qt::Key_2, Qt::ControlModifier);
    run.Keys(Qt::Key_F1, {});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], w.Settings().Folders.HelpFolder + "2theme.html");

    // Show advanced: the menu appears; clearing the cache at exit asks once it is turned on.
    dynamic_cast<TMenuItem*>(w.FindComponent("MnShowExtra"))->Click();
    EXPECT_TRUE(dynamic_cast<TMenuItem*>(w.FindComponent("MnAdvanced"))->Visible());
    auto* clearCache = dynamic_cast<TMenuItem*>(w.FindComponent("MnClearCache"));
    // The entry is a toggle. This click turns it on and brings up message 97; the next turns it
    // off without a question, so the box count stays 1 and the setting ends up false.
    clearCache->Click();
    ASSERT_EQ(run.boxes.Shown.size(), 1u);
    EXPECT_EQ(run.boxes.Shown[0].Text, GetMessageText(97));
    clearCache->Click();
    EXPECT_EQ(run.boxes.Shown.size(), 1u);
    EXPECT_FALSE(w.Settings().Tov.FClearCache);

    // Ctrl+Q during the first second is refused and retried until the start timer has run.
    const bool early = w.StartTimer()->Enabled();
    // Whether the start timer was still running is read before the key is sent. On a slow machine
    // it may have fired already, and then there is no refusal to check; in both cases the window
    // must be gone in the end.
    run.Keys(Qt::Key_Q, Qt::ControlModifier);
    if (early) {
        EXPECT_TRUE(w.isVisible() && w.CloseTimer()->Enabled());
    }
    EXPECT_TRUE(WaitUntil([&] { return !w.isVisible(); }, 30000));
}

TEST(Program, ASecondStartEndsAtOnceAndTheFirstIsTold) {
    NEED_DISPLAY();
    const std::string first = PictureFolder("trip", 4);
    const std::string second = PictureFolder("party", 2);
    // This run holds the guard, so it has to stay alive for the whole test; the later starts are
    // turned away because of it.
    TRunning run({first}, false);
    ASSERT_TRUE(run.started);
    // The same start in this process finds the guard taken and hands over its paths.
    TTovProgram again({second});
    EXPECT_FALSE(again.Start());
    EXPECT_EQ(again.MainWindow(), nullptr);
    // The paths reach the first program through its event loop, which the wait keeps running until
    // the new folder is shown.
    EXPECT_TRUE(WaitUntil([&] { return run.window().CurrentFolder() == second + "/"; }, 30000));
    ASSERT_TRUE(WaitForListIdle(run.window().Photos().FolderList()));
    EXPECT_EQ(run.window().Photos().FolderList().Count(), 2);

    // The program itself, started as a process, ends at once with status 0.
    QProcess process;
    // Started with the first folder again while the second is shown, so the change of folder below
    // can only be the work of this process.
    process.start(QString(TOVAREL_BINARY_DIR) + "/bin/tovarel", {QString::fromStdString(first)});
    // This wait blocks without running the event loop here, so the new process must be able to end
    // without an answer from this window's loop.
    ASSERT_TRUE(process.waitForFinished(30000));
    // The exit code has a meaning only after a normal exit, so the way the process ended is
    // checked along with it.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(WaitUntil([&] { return run.window().CurrentFolder() == first + "/"; }, 30000));
}

TEST(Program, AnInvalidPhotoSizeBlocksClosingAndShowsTheThemePage) {
    NEED_DISPLAY();
    TRunning run({}, false);
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    // Before the start timer has run a close is refused anyway. Waiting for it makes sure that the
    // refusal below is due to the size.
    WaitForStartTimer(w);
    auto* box = run.Find<QComboBox>("PhotoSize");
    // 10x10 lies under the lower limit of 64x64 that the message names.
    box->setEditText("10x10");
    w.Close();
    QApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.CurrentPage(), pgTheme);
    ASSERT_EQ(run.boxes.Shown.size(), 1u);
    EXPECT_NE(run.boxes.Shown[0].Text.find("画像サイズ"), std::string::npos);
    EXPECT_NE(run.boxes.Shown[0].Text.find("(64x64)-(3000x3000)"), std::string::npos);
    // The refused text was replaced by a valid size, which is why the second close, with nothing
    // else changed, goes through.
    EXPECT_EQ(box->currentText().toStdString(), "640x480");
    w.Close();
    QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
}

TEST(Program, TheMasterAndProjectListWindows) {
    NEED_DISPLAY();
    TRunning run({}, false);
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    run.Keys(Qt::Key_O, Qt::ControlModifier);
    TTovAlbum* album = w.Forms().AlbumWindow();
    ASSERT_NE(album, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return album->isVisible(); }, 30000));
    EXPECT_EQ(album->Caption(), UILanguage() == 0 ? "プロジェクト一覧" : "Projects");
    EXPECT_NE(album->findChild<QWidget*>("MamaThumb"), nullptr);
    album->Hide();
    EXPECT_NE(w.Forms().MasterWindow()->findChild<QWidget*>("MasterThumb"), nullptr);
    // The master window and its list exist without having been shown; asking for the window must
    // not bring it up.
    EXPECT_FALSE(w.Forms().MasterWindow()->isVisible());
    // The size entries set the list's ratio from their Tags.
    auto* small = dynamic_cast<TMenuItem*>(album->FindComponent("MnSmall"));
    small->Click();
    EXPECT_EQ(album->List().ThumbRatio(), 1);
    EXPECT_TRUE(small->Checked());
}

TEST(Program, DraggingAThumbnailOntoTheProjectListAddsItWithTheDragWindowOverIt) {
    NEED_DISPLAY();
    const std::string folder = PictureFolder("trip", 4);
    TRunning run({folder}, false);
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
    TMyPList& from = dynamic_cast<TPListThumbs&>(w.Photos().FolderList()).List();
    TMyPList& project = dynamic_cast<TPListThumbs&>(w.Photos().ProjectList()).List();
    const QPoint start = EntryCentre(from, 2);
    ASSERT_NE(start, QPoint(-1, -1));
    QWidget* target = project.Widget();
    TDragForm* drag = w.Forms().DragWindow();
    ASSERT_NE(drag, nullptr);
    // The checks run in the middle of the drag, with the pointer over the project list and the
    // button not yet released. Once DragInList returns the drop has happened and the drag window
    // is gone.
    DragInList(from, start, target, target->rect().center(), [&] {
        // Over the project list the drag window is opaque and shows its plus: a window of its own
        // above the main window, centred on the pointer.
        EXPECT_TRUE(drag->Visible());
        EXPECT_EQ(drag->AlphaBlendValue(), 200);
        EXPECT_TRUE(drag->ImgPlus->Visible());
        EXPECT_TRUE(drag->isWindow());
        EXPECT_TRUE(drag->isVisible());
        // The drag window is a top-level window placed in screen coordinates, so the target's
        // centre is converted to those as well.
        const QPoint pointer = target->mapToGlobal(target->rect().center());
        // The half width is rounded down as in the program: with a width of 101 and the pointer at
        // 500 the left edge is 500 - 50 = 450.
        EXPECT_EQ(drag->Left(), pointer.x() - drag->Width() / 2);
        EXPECT_EQ(drag->Top(), pointer.y() - drag->Height() / 2);
        // Gives the window time to appear on the screen, since the grab below takes what is really
        // displayed.
        Pause(150);
        // The whole screen is grabbed because the drag window is a window of its own, and a shot
        // of the main window would not contain it.
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        EXPECT_TRUE(screen.save(QString::fromStdString(ScreenshotFolder() + "/tovarel-drag.png")));
    });
    EXPECT_FALSE(drag->Visible());
    ASSERT_EQ(w.Photos().ProjectList().Count(), 1);
    // The file names count from 000, so the entry at index 2 is pic002.jpg.
    EXPECT_EQ(project.Doc().Table.Picts[0]->FileName, "pic002.jpg");
    EXPECT_EQ(w.StatusText(1), GetMessageText(54));
    EXPECT_FALSE(run.Find("SubPhotoLS")->isVisible());
    EXPECT_TRUE(run.boxes.Shown.empty());
}

TEST(Program, TheMasterListOpensTheListSetOfAFolderShownBefore) {
    NEED_DISPLAY();
    const std::string first = PictureFolder("trip", 4);
    const std::string second = PictureFolder("party", 2);
    TRunning run({first}, false);
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
    // Replaces the four pictures by the second folder's two, so that the return to four at the end
    // shows that the first folder's list was opened.
    w.OpenPathList({second});
    ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
    EXPECT_EQ(w.Photos().FolderList().Count(), 2);
    TTovMaster& master = *w.Forms().MasterWindow();
    TMyPList& entries = master.Thumbs().List();
    int index = -1;
    // An entry is known by its folder's path, which is stored without the trailing slash that
    // CurrentFolder adds. With no match the index stays -1 and the assertion below ends the test.
    for (size_t i = 0; i < entries.Doc().Table.Picts.size(); ++i)
        if (entries.Doc().Table.Picts[i]->EditText == first) index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    master.Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&master));
    // Its menus follow the program's language.
    const char* size = UILanguage() == 0 ? "表示サイズ" : "Size";
    EXPECT_EQ(dynamic_cast<TMenuItem*>(master.FindComponent("MnDisplay"))->Caption(), size);
    master.SelectEntry(index);
    ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
    EXPECT_EQ(w.Photos().FolderList().Count(), 4);
    Pause(120);
    EXPECT_TRUE(master.grab().save(QString::fromStdString(ScreenshotFolder() + "/tovarel-master-list.png")));
    master.Hide();
}

TEST(Program, TheInstalledProgramStartsWithAFolderShowsItsWindowAndCloses) {
    NEED_DISPLAY();
    const std::string folder = PictureFolder("trip", 4);
    // The program runs in a process of its own here, so its controls are out of reach; the test
    // sees its window on the X server and its exit code.
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(QString(TOVAREL_BINARY_DIR) + "/bin/tovarel", {QString::fromStdString(folder)});
    ASSERT_TRUE(process.waitForStarted(3000));
    TX11WindowFinder finder;
    unsigned long long window = 0;
    // Each poll stores what the finder returns, with 0 for a window not found yet. The result of
    // the wait itself is not used: the time is printed either way and the assertion then checks
    // the window.
    WaitUntil([&] { return (window = finder.FindProgramWindow(process.processId())) != 0; }, 120000);
    std::printf("[ perf ] tovarel process: window on the X server after %lld ms\n",
                static_cast<long long>(clock.elapsed()));
    ASSERT_NE(window, 0u);
    // Closing is refused until the start timer has run, then the retry closes it.
    Pause(1300);
    TXInput().Close(window);
    // A process whose end was seen already (the close pumps events) answers false to a wait.
    EXPECT_TRUE(process.state() == QProcess::NotRunning || process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
}

TEST(Program, StartsToItsWindowQuicklyWithAThousandPictures) {
    NEED_DISPLAY();
    const std::string folder = PictureFolder("thousand", 1000);
    QElapsedTimer clock;
    clock.start();
    TRunning run({folder}, false);
    ASSERT_TRUE(run.started);
    // Read right after the start returns, before any thumbnail is waited for. The same clock runs
    // on, so the thumbnail figure below includes this time.
    const qint64 drawn = clock.elapsed();
    // The figures are for benchmarks/startup_bench.sh, which holds their goals.
    std::printf("[ perf ] start to main window drawn with 1000 pictures: %lld ms\n", static_cast<long long>(drawn));
    // The first screenful: every visible cell shows its thumbnail.
    TMyPList& list = dynamic_cast<TPListThumbs&>(run.window().Photos().FolderList()).List();
    // True once every cell that holds a picture has its bitmap; the first one without ends the
    // check.
    auto screenful = [&] {
        int shown = 0;
        for (const TGridCell& c : list.Grid().Cells) {
            // Cells without a picture are skipped: a negative index, or one past the end of the
            // table, as when the grid has more cells than pictures.
            if (c.Index < 0 || c.Index >= int(list.Doc().Table.Picts.size())) continue;
            if (!list.Thumbs().Ring.BitmapOf(*list.Doc().Table.Picts[size_t(c.Index)])) return false;
            ++shown;
        }
        // Before the folder is scanned the table is empty, all cells are skipped and nothing is
        // missing. Asking for at least one shown cell keeps that state from counting as a full
        // screen.
        return shown > 0;
    };
    ASSERT_TRUE(WaitUntil(screenful, 120000));
    const qint64 thumbs = clock.elapsed();
    std::printf(
        "[ perf ] start to first screenful of thumbnails with 1000 "
        "pictures: %lld ms\n",
        static_cast<long long>(thumbs));
    // A thousand pictures take longer than a screenful, so the wait for the whole list gets a
    // limit of 180 seconds of its own.
    ASSERT_TRUE(WaitForListIdle(run.window().Photos().FolderList(), 180000));
    EXPECT_EQ(run.window().Photos().FolderList().Count(), 1000);
}

}  // namespace
