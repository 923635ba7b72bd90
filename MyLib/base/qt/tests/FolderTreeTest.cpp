/*
 * Tests the folder tree on a temporary home folder and its network part with a made-up provider.
 * The fixture redirects the environment before a test creates its TMyShell, so the tree shows the
 * prepared folders. Network results come from a worker and reach the shell through the event loop,
 * which is why those tests run events for a while before they look. The last two tests free the
 * tree while work is still going on or a report is waiting.
 */
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

#include "base/qt/FolderTree.h"

namespace {

// Points the user's folders at a made tree: Documents/a/b/c, Documents/a/d, Documents/e.
class FolderTree : public ::testing::Test {
protected:
  // Qt derives the user's folders from HOME and the XDG configuration, so both have to point into
  // the temporary folder before a shell is made.
  void SetUp() override {
    savedHome_ = qgetenv("HOME");
    savedConfig_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", dir_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", dir_.filePath("config").toUtf8());
    QDir d(dir_.path());
    d.mkpath("Documents/a/b/c");
    d.mkpath("Documents/a/d");
    d.mkpath("Documents/e");
    d.mkpath("Desktop");
    docs_ = dir_.filePath("Documents").toStdString();
  }
  void TearDown() override {
    qputenv("HOME", savedHome_);
    // qgetenv gives an empty value for a variable that was not set, and such a one is removed
    // again instead of being left set but empty.
    if (savedConfig_.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", savedConfig_);
  }
  static TTreeNode* Child(TTreeNode* n, const std::string& text) {
    for (int i = 0; i < n->childCount(); ++i)
      if (n->child(i)->text(0).toStdString() == text) return n->child(i);
    return nullptr;
  }
  TTreeNode* Documents(TMyShell& shell) {
    TTreeNode* root = shell.Tree().topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
      if (shell.Entry(root->child(i))->Path == docs_) return root->child(i);
    return nullptr;
  }
  QTemporaryDir dir_;
  QByteArray savedHome_, savedConfig_;
  std::string docs_;
};

// Returns a fixed result at once or, with Endless, keeps going until a stop is requested. Started
// is atomic because the worker sets it while the test thread waits for it.
class TFakeProvider : public INetworkProvider {
public:
  std::vector<TNetResource> Enumerate(const TNetResource*, int, std::stop_token stop) override {
    Started = true;
    if (Endless)
      while (!stop.stop_requested()) QThread::msleep(5);
    return Result;
  }
  bool Endless = false;
  std::atomic<bool> Started{false};
  std::vector<TNetResource> Result;
};

// Processes events for the given time, as a report posted by the worker is delivered only while
// this thread runs its event loop.
void RunEventsFor(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
}

}  // namespace

TEST_F(FolderTree, LevelsAreFilledWhenOpened) {
  TMyShell shell;
  TTreeNode* docs = Documents(shell);
  ASSERT_TRUE(docs);
  // Documents has two sub-folders but one child so far: the placeholder, which makes it possible
  // to open the node.
  ASSERT_EQ(docs->childCount(), 1);
  EXPECT_EQ(docs->child(0)->text(0), "") << "a placeholder until opened";
  docs->setExpanded(true);
  ASSERT_EQ(docs->childCount(), 2);
  TTreeNode* a = Child(docs, "a");
  TTreeNode* e = Child(docs, "e");
  ASSERT_TRUE(a && e);
  EXPECT_EQ(shell.Entry(a)->Path, docs_ + "/a");
  EXPECT_EQ(a->childCount(), 1) << "a has sub-folders: placeholder";
  EXPECT_EQ(e->childCount(), 0) << "e has none: no placeholder";
  a->setExpanded(true);
  EXPECT_TRUE(Child(a, "b") && Child(a, "d"));
  a->setExpanded(false);
  a->setExpanded(true);
  EXPECT_EQ(a->childCount(), 2) << "opening again does not fill twice";
}

TEST_F(FolderTree, SelectingAFolderReportsItAndKeepsHistory) {
  TMyShell shell;
  std::vector<std::string> selected;
  shell.OnSelectFolder = [&](TMyShell* sender, const std::string& folder, TTreeNode* node) {
    EXPECT_EQ(sender, &shell);
    EXPECT_EQ(shell.Entry(node)->Path, folder);
    selected.push_back(folder);
  };
  // The slash at the end is dropped: the folder is reported, and kept in the history, without it.
  ASSERT_TRUE(shell.SetFolder(docs_ + "/a/b/c/"));
  ASSERT_TRUE(shell.SetFolder(docs_ + "/e"));
  ASSERT_TRUE(shell.SetFolder(docs_ + "/a/b/c"));
  EXPECT_EQ(selected, (std::vector<std::string>{docs_ + "/a/b/c", docs_ + "/e", docs_ + "/a/b/c"}));
  EXPECT_EQ(shell.Folder(), docs_ + "/a/b/c");
  // Three selections leave two entries, because a folder selected again is not stored twice.
  EXPECT_EQ(shell.History, (std::vector<std::string>{docs_ + "/a/b/c", docs_ + "/e"}));
  EXPECT_FALSE(shell.SetFolder(docs_ + "/missing"));
  EXPECT_EQ(shell.Folder(), docs_ + "/a/b/c");
  // Special nodes select nothing.
  selected.clear();
  shell.Tree().setCurrentItem(shell.Tree().topLevelItem(0));
  EXPECT_TRUE(selected.empty());
}

TEST_F(FolderTree, WithoutProviderTheNetworkStaysEmptyAndTheEndIsReported) {
  TMyShell shell;
  int done = 0;
  shell.OnNetworkDone = [&](TMyShell*) { ++done; };
  // The second call comes before any event is processed, so the first enumeration still counts as
  // running and the new one is refused.
  ASSERT_TRUE(shell.RefreshNetwork());
  EXPECT_FALSE(shell.RefreshNetwork()) << "one enumeration at a time";
  RunEventsFor(300);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(shell.NetworkBusy());
  EXPECT_EQ(shell.EntireNetworkNode()->childCount(), 0);
}

TEST_F(FolderTree, NetworkResultsAreCopiedOnTheGuiThread) {
  TFakeProvider provider;
  // Provider, domain and server are nested three deep. The server comes without children of its
  // own, so the single child found under it below is a placeholder.
  provider.Result = {{nkProvider, "Samba", "", {{nkDomain, "WORKGROUP", "WORKGROUP", {{nkServer, "nas", "\\\\nas", {}}}}}}};
  TMyShell shell;
  shell.SetNetworkProvider(&provider);
  ASSERT_TRUE(shell.RefreshNetwork());
  RunEventsFor(300);
  TTreeNode* net = shell.EntireNetworkNode();
  ASSERT_EQ(net->childCount(), 1);
  TTreeNode* server = net->child(0)->child(0)->child(0);
  EXPECT_EQ(server->text(0), "nas");
  EXPECT_EQ(shell.Entry(server)->Kind, nkServer);
  EXPECT_EQ(server->childCount(), 1) << "a server opens later";
}

TEST_F(FolderTree, FreeingWhileTheProviderEnumeratesReturnsAtOnce) {
  // The provider is declared before the shell and so outlives it, which the worker needs as it may
  // still be inside Enumerate.
  TFakeProvider provider;
  provider.Endless = true;
  auto shell = std::make_unique<TMyShell>();
  shell->SetNetworkProvider(&provider);
  ASSERT_TRUE(shell->RefreshNetwork());
  while (!provider.Started) QThread::msleep(1);
  QElapsedTimer t;
  t.start();
  // This provider returns only on a stop request, so FreeTree would hang here if it waited for the
  // worker without asking it to stop.
  shell->FreeTree();
  EXPECT_LT(t.elapsed(), 1000);
  EXPECT_FALSE(shell->NetworkBusy());
  shell->MakeTree();
  // Reset so that the wait below is for the second enumeration and does not pass on the flag left
  // by the first.
  provider.Started = false;
  ASSERT_TRUE(shell->RefreshNetwork());
  while (!provider.Started) QThread::msleep(1);
  t.restart();
  shell.reset();
  EXPECT_LT(t.elapsed(), 1000);
}

TEST_F(FolderTree, AReportAfterTheTreeIsGoneIsDropped) {
  TFakeProvider provider;
  int done = 0;
  {
    TMyShell shell;
    shell.SetNetworkProvider(&provider);
    shell.OnNetworkDone = [&](TMyShell*) { ++done; };
    ASSERT_TRUE(shell.RefreshNetwork());
    // Sleeping processes no events, so the report is still in the queue when the shell is
    // destroyed at the end of the block.
    QThread::msleep(100);  // the worker has posted its report by now
  }
  // Now the queue is worked off; a report that still reached the callback would raise done to 1.
  RunEventsFor(100);
  EXPECT_EQ(done, 0);
}
