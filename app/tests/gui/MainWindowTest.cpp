// The main window offscreen: closing while work runs, paths that wait, folder deletion, the
// question window and the top bar's layout.
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/TovYN.h"
#include "app/tests/AppTestSupport.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/UserFolders.h"
#include "controls/qt/MacCustom.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> args = {}) {
        program_ = std::make_unique<TTovProgram>(std::move(args));
        ASSERT_TRUE(program_->Start());
        scope_.emplace(&boxes_);
    }
    void TearDown() override {
        scope_.reset();
        program_.reset();
    }
    TNeoTov& W() { return *program_->MainWindow(); }
    TPListThumbs& Folders() { return dynamic_cast<TPListThumbs&>(W().FolderList()); }

    std::unique_ptr<TTovProgram> program_;
    TRecordingMessageBoxes boxes_;
    std::optional<TMessageBoxesScope> scope_;
};

TEST_F(MainWindowTest, StartsInOrderOnThePicturesPageAndOpensTheLastQualifyingArgument) {
    const std::string a = PictureFolder("a", 2), b = PictureFolder("b", 3);
    // A picture file first and a folder second: the folder (the last qualifying path) opens.
    Start({a + "/pic000.jpg", b, "/no/such/path"});
    EXPECT_EQ(W().CurrentFolder(), b + "/");
    ASSERT_TRUE(WaitForListIdle(W().FolderList()));
    EXPECT_EQ(W().FolderList().Count(), 3);
    EXPECT_EQ(W().CurrentPage(), pgPhoto);
    EXPECT_EQ(W().StatusText(1), GetMessageText(32));
    EXPECT_EQ(W().CreatedForms, (std::vector<std::string>{"NeoTov", "CamView", "DragForm", "TovSaveAs", "TovSetFont",
                                                          "TovTheme", "TovYN", "TovShowPict"}));
    EXPECT_EQ(W().Caption(), "Tovarel");
}

TEST_F(MainWindowTest, ClosingWhileTheListsThreadsRunIsRefusedAndRetried) {
    Start();
    W().Show();
    WaitForStartTimer(W());
    Folders().SimulatedThreads = true;
    W().Close();
    QApplication::processEvents();
    EXPECT_TRUE(W().isVisible());
    EXPECT_TRUE(W().CloseTimer()->Enabled());
    // Still running at the first retry: the window stays.
    QTest::qWait(1100);
    EXPECT_TRUE(W().isVisible());
    Folders().SimulatedThreads = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !W().isVisible(); }, 2500));
    EXPECT_FALSE(W().CloseTimer()->Enabled());
}

TEST_F(MainWindowTest, PathsWaitForTheThreadsAndForAPassThatPumpsEvents) {
    const std::string a = PictureFolder("a", 2), b = PictureFolder("b", 3);
    Start();
    // While the scan runs the list waits and is opened when the threads end.
    Folders().SimulatedThreads = true;
    W().OpenPathList({a});
    EXPECT_TRUE(W().HasPendingPaths());
    EXPECT_EQ(W().FolderList().Count(), 0);
    Folders().SimulatedThreads = false;
    // Only the folder list's own report of its ended threads counts.
    const WPARAM handle = static_cast<WPARAM>(W().FolderList().Control()->Handle());
    W().Perform(WM_USER + 19, handle + 1, 0);
    EXPECT_TRUE(W().HasPendingPaths());
    W().Perform(WM_USER + 19, handle, 0);
    EXPECT_FALSE(W().HasPendingPaths());
    EXPECT_EQ(W().CurrentFolder(), a + "/");
    ASSERT_TRUE(WaitForListIdle(W().FolderList()));
    EXPECT_EQ(W().FolderList().Count(), 2);

    // A request that arrives while an opening pumps events does not run inside it; it waits.
    QMetaObject::invokeMethod(qApp, [&] { W().OpenPathList({b}); }, Qt::QueuedConnection);
    W().OpenPathList({a});
    EXPECT_EQ(W().CurrentFolder(), a + "/");
    EXPECT_TRUE(W().HasPendingPaths());
    // The scan's end opens what waited.
    EXPECT_TRUE(QTest::qWaitFor([&] { return W().CurrentFolder() == b + "/"; }, 20000));
    ASSERT_TRUE(WaitForListIdle(W().FolderList()));
    EXPECT_FALSE(W().HasPendingPaths());
    EXPECT_EQ(W().FolderList().Count(), 3);
}

TEST_F(MainWindowTest, DeletingAFolderRefusesProtectedOnesAndReportsAFailedMove) {
    Start();
    const std::string parent = PictureFolder("del", 0);
    const std::string doomed = PictureFolder("del/old", 1);

    // The home, documents and pictures folders themselves are refused without a question.
    for (const std::string& folder : {HomeFolder(), GetPersonalFolder(), (Home() / "Pictures").string()}) {
        boxes_.Shown.clear();
        W().DeleteFolder(folder);
        ASSERT_EQ(boxes_.Shown.size(), 1u) << folder;
        EXPECT_FALSE(boxes_.Shown[0].Confirmation);
        EXPECT_NE(boxes_.Shown[0].Text.find("cannot be deleted"), std::string::npos) << folder;
        EXPECT_TRUE(fs::exists(folder));
    }

    // No, and nothing happens.
    boxes_.Shown.clear();
    boxes_.Answers = {false};
    W().DeleteFolder(doomed);
    EXPECT_TRUE(fs::exists(doomed));

    // A trash that cannot take the folder: one message naming it, the folder stays shown.
    const fs::path trash = Home() / "data" / "Trash";
    fs::remove_all(trash);
    std::ofstream(trash) << "not a folder";
    W().ShowFolder(doomed);
    boxes_.Shown.clear();
    boxes_.Answers = {true};
    W().DeleteFolder(doomed);
    ASSERT_EQ(boxes_.Shown.size(), 2u);
    EXPECT_TRUE(boxes_.Shown[0].Confirmation);
    EXPECT_FALSE(boxes_.Shown[1].Confirmation);
    EXPECT_NE(boxes_.Shown[1].Text.find(doomed), std::string::npos);
    EXPECT_NE(boxes_.Shown[1].Text.find("trash"), std::string::npos);
    EXPECT_TRUE(fs::exists(doomed));
    EXPECT_EQ(W().CurrentFolder(), doomed + "/");

    // With a working trash the folder goes and its parent is shown.
    fs::remove(trash);
    boxes_.Shown.clear();
    boxes_.Answers = {true};
    W().DeleteFolder(doomed);
    EXPECT_EQ(boxes_.Shown.size(), 1u);
    EXPECT_FALSE(fs::exists(doomed));
    EXPECT_EQ(W().CurrentFolder(), parent + "/");
}

TEST_F(MainWindowTest, ClearingTheCacheAtExitStaysInsideTheDataFolder) {
    Start();
    const fs::path cache = W().ProjectList().CacheRoot();
    fs::create_directories(cache / "12");
    std::ofstream(cache / "12" / "1.jpe") << "x";
    W().Settings().Tov.FClearCache = true;
    program_.reset();
    EXPECT_TRUE(fs::exists(cache));
    EXPECT_TRUE(fs::is_empty(cache));
}

TEST_F(MainWindowTest, TheQuestionWindowKnowsTwoQuestionsAndKeepsTheirHideFlag) {
    Start();
    TTovYN& yn = *W().QuestionForm();
    EXPECT_FALSE(yn.Ask(&W(), 7, ""));
    EXPECT_EQ(yn.Slot(), -1);
    ASSERT_TRUE(yn.Ask(&W(), 104, ""));
    EXPECT_EQ(yn.Slot(), 1);
    yn.HideLater()->SetChecked(true);
    yn.BtYesClick(nullptr);
    EXPECT_TRUE(yn.Answer());
    EXPECT_EQ(W().Settings().Form.MsgNo1, 1);
    EXPECT_FALSE(yn.Ask(&W(), 104, ""));
    EXPECT_TRUE(yn.Ask(&W(), 92, ""));
    EXPECT_FALSE(yn.Answer());
}

TEST_F(MainWindowTest, TheTopBarCentresTheStepButtons) {
    Start();
    W().SetBounds(0, 0, 1057, 600);
    QApplication::processEvents();
    auto left = [&](const char* name) { return dynamic_cast<TControl*>(W().FindComponent(name))->Left(); };
    ASSERT_EQ(dynamic_cast<TControl*>(W().FindComponent("TopPnl"))->Width(), 1057);
    EXPECT_EQ(left("LBtPhoto"), 259);
    EXPECT_EQ(left("LBtTheme"), 448);
    EXPECT_EQ(left("LBtPublish"), 637);
    EXPECT_EQ(left("MtSkima0"), 425);
    EXPECT_EQ(left("MtSkima1"), 614);
}

}  // namespace
