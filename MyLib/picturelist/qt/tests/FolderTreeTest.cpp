/*
 * Drives TMyShell through its public calls and simulated mouse clicks: building the tree, filling
 * levels as they open, walking to a path, selecting, keeping a history and enumerating the
 * network. Callbacks are recorded in vectors or counted, since which events fire, and in what
 * order, matters as much as the resulting tree. The network tests rest on one rule: a worker only
 * posts its report, and nothing reaches the tree until the test runs the event loop. That gap is
 * used to free or rebuild the tree between the posting and the delivery.
 */
#include <QFile>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <fstream>

#include "base/qt/NetIcons.h"
#include "picturelist/qt/tests/FolderTreeFixture.h"

namespace {

using FolderTree = FolderTreeHome;

// A network source under the test's control, called on a worker thread. Result and Endless are
// plain fields and have to be set before RefreshNetwork starts the worker; Started is atomic
// because the test polls it while the worker runs.
class TFakeProvider : public INetworkProvider {
public:
    // Ignores the resource it is asked about and hands out the whole prepared tree at once.
    std::vector<TNetResource> Enumerate(const TNetResource*, int, std::stop_token stop) override {
        Started = true;
        // Returns only when a stop is requested, which imitates an enumeration that hangs.
        if (Endless)
            while (!stop.stop_requested()) QThread::msleep(5);
        return Result;
    }
    bool Endless = false;
    std::atomic<bool> Started{false};
    std::vector<TNetResource> Result;
};

}  // namespace

// The whole upper part of the tree exists right after construction, with the first level below the
// documents already filled. Deeper levels are only hinted at by a placeholder.
TEST_F(FolderTree, TopNodesHoldTheDocumentsAndTheirFirstLevel) {
    TMyShell shell;
    TFolderNode* root = Root(shell);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(0), "Desktop");
    std::vector<std::pair<std::string, int>> top;
    // Caption and icon are collected as pairs, so one comparison covers the order, the number of
    // nodes and their icons.
    for (int i = 0; i < root->childCount(); ++i)
        top.push_back({root->child(i)->text(0).toStdString(), shell.IconIndex(root->child(i))});
    EXPECT_EQ(top,
              (std::vector<std::pair<std::string, int>>{
                  {"My Documents", niDocuments}, {"My Computer", niComputer}, {"My Network Places", niPlaces}}));
    EXPECT_EQ(shell.IconIndex(root), niDesktop);
    EXPECT_EQ(shell.IconIndex(shell.EntireNetworkNode()), niEntireNetwork);
    TFolderNode* docs = Documents(shell);
    EXPECT_EQ(shell.Entry(docs)->Kind, nkSpecial);
    EXPECT_EQ(shell.Entry(docs)->Path, FDocs);
    TFolderNode* a = Child(docs, "a");
    TFolderNode* e = Child(docs, "e");
    ASSERT_TRUE(a && e);
    EXPECT_EQ(shell.Entry(a)->Path, FDocs + "/a");
    EXPECT_EQ(shell.IconIndex(a), niFolder);
    EXPECT_TRUE(a->childCount() == 1 && TMyShell::IsPlaceholder(a->child(0))) << "a has sub-folders: placeholder";
    EXPECT_EQ(e->childCount(), 0) << "e has none: no placeholder";
}

TEST_F(FolderTree, NodeNamesFollowTheUsersLanguage) {
    // Replaces the C locale of the fixture before the shell is built, as the nodes get their
    // captions during construction. TearDown puts the old value back.
    qputenv("LC_ALL", "ja_JP.UTF-8");
    TMyShell shell;
    TFolderNode* root = Root(shell);
    EXPECT_EQ(root->text(0).toStdString(), "デスクトップ");
    std::vector<std::string> names;
    for (int i = 0; i < root->childCount(); ++i) names.push_back(root->child(i)->text(0).toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"マイドキュメント", "マイコンピュータ", "マイネットワーク"}));
    EXPECT_EQ(shell.EntireNetworkNode()->text(0).toStdString(), "ネットワーク全体");
}

TEST_F(FolderTree, LevelsAreFilledWhenOpened) {
    TMyShell shell;
    TFolderNode* a = Child(Documents(shell), "a");
    ASSERT_TRUE(a);
    // Opening a swaps its placeholder for the real folders b and d. Folder b holds c and so gets a
    // placeholder of its own, hence its child count of 1.
    a->setExpanded(true);
    ASSERT_EQ(a->childCount(), 2);
    EXPECT_TRUE(Child(a, "b") && Child(a, "d"));
    EXPECT_EQ(Child(a, "b")->childCount(), 1);
    a->setExpanded(false);
    // A folder made while the node is closed does not show up on the second opening: a level is
    // read from disk once, and the count stays at 2.
    QDir(FDir.path()).mkpath("Documents/a/f");
    a->setExpanded(true);
    EXPECT_EQ(a->childCount(), 2) << "opening again does not fill twice";
}

TEST_F(FolderTree, GotoFolderReportsEveryLevelOnTheWay) {
    TMyShell shell;
    std::vector<std::string> selected;
    shell.OnSelectFolder = [&](TMyShell* sender, const std::string& folder, TFolderNode* node) {
        EXPECT_EQ(sender, &shell);
        EXPECT_EQ(shell.NodePath(node), folder);
        selected.push_back(folder);
    };
    // The trailing slash is dropped, and the walk reports a, then a/b, then a/b/c. The handler
    // also checks that each reported path belongs to the node passed with it.
    TFolderNode* c = shell.GotoFolder(FDocs + "/a/b/c/");
    ASSERT_TRUE(c);
    EXPECT_EQ(shell.Entry(c)->Path, FDocs + "/a/b/c");
    EXPECT_EQ(c->parent()->parent()->parent(), Documents(shell)) << "found below the documents, not the drive";
    EXPECT_EQ(selected, (std::vector<std::string>{FDocs + "/a", FDocs + "/a/b", FDocs + "/a/b/c"}));
    selected.clear();
    // Unlike the walk above, SetFolder gives one report for each call, for the target alone. Both
    // targets lie in levels that are already filled at this point.
    ASSERT_TRUE(shell.SetFolder(FDocs + "/e"));
    ASSERT_TRUE(shell.SetFolder(FDocs + "/a/b/c"));
    EXPECT_EQ(selected, (std::vector<std::string>{FDocs + "/e", FDocs + "/a/b/c"}));
    EXPECT_EQ(shell.Folder(), FDocs + "/a/b/c");
    EXPECT_EQ(shell.SelectCount(), 1);
}

TEST_F(FolderTree, GotoFolderOfTheDesktopOrAMissingFolder) {
    TMyShell shell;
    std::vector<std::string> selected;
    shell.OnSelectFolder = [&](TMyShell*, const std::string& folder, TFolderNode*) { selected.push_back(folder); };
    ASSERT_TRUE(shell.GotoFolder(FDocs + "/e"));
    selected.clear();
    // A missing or empty path returns null, fires no event and leaves the current folder as it
    // was.
    EXPECT_EQ(shell.GotoFolder(FDocs + "/missing"), nullptr);
    EXPECT_EQ(shell.GotoFolder(""), nullptr);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(shell.Folder(), FDocs + "/e");
    // Null does not mean that nothing happened here: the current item moves to the root and the
    // desktop folder is reported. A caller cannot tell the two cases apart by the result alone.
    EXPECT_EQ(shell.GotoFolder(FDir.filePath("Desktop").toStdString()), nullptr);
    EXPECT_EQ(shell.Tree().currentItem(), Root(shell));
    EXPECT_EQ(selected, std::vector<std::string>{FDir.filePath("Desktop").toStdString()}) << "the root is the desktop";
    selected.clear();
    shell.Tree().setCurrentItem(Child(Root(shell), "My Computer"));
    EXPECT_TRUE(selected.empty()) << "a node without a folder reports nothing";
}

// A handler may rebuild the tree in the middle of a walk, which destroys the nodes the walk stands
// on. The walk has to notice this and stop: one event arrives instead of three, and the result is
// null.
TEST_F(FolderTree, AHandlerThatRebuildsTheTreeEndsTheWalk) {
    TMyShell shell;
    int events = 0;
    shell.OnSelectFolder = [&](TMyShell* sender, const std::string&, TFolderNode*) {
        ++events;
        EXPECT_EQ(sender->GotoFolder(FDocs + "/e"), nullptr) << "no walk inside a walk";
        if (events == 1) sender->MakeTree();
    };
    EXPECT_EQ(shell.GotoFolder(FDocs + "/a/b/c"), nullptr);
    EXPECT_EQ(events, 1);
    // Without the handler the second walk runs undisturbed and shows that the refusal of nested
    // walks has been lifted again.
    shell.OnSelectFolder = nullptr;
    EXPECT_TRUE(shell.GotoFolder(FDocs + "/a/b/c")) << "the rebuilt tree serves";
}

// The first entry is the full path of the level right below the base, the later ones are bare
// names. The base itself, an empty base and a path outside it all give an empty list. A base of
// "/" already ends in a slash, so "/a/b" still splits into "/a" and "b".
TEST(FolderTreeLevels, RelativeToBaseFolder) {
    using Levels = std::vector<std::string>;
    struct {
        std::string path, base;
        Levels want;
    } cases[] = {
        {"/h/Documents/a/b/c", "/h/Documents", {"/h/Documents/a", "b", "c"}},
        {"/h/Documents/a", "/h/Documents", {"/h/Documents/a"}},
        {"/h/Documents", "/h/Documents", {}},
        {"/h/Documentsx/a", "/h/Documents", {}},  // only begins like the base
        {"/elsewhere/a", "/h/Documents", {}},
        {"/a/b", "/", {"/a", "b"}},
        {"/a", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RelativeToBaseFolder(c.path, c.base), c.want) << c.path << " below " << c.base;
}

TEST_F(FolderTree, DescendByNamesFollowsTheFilledLevels) {
    TMyShell shell;
    TFolderNode* a = Child(Documents(shell), "a");
    ASSERT_TRUE(a);
    // The counter goes in and out: it says how many entries are already matched, and so which name
    // is looked for next. Starting at 1 on node a means that entry 0 is done and "b" comes next.
    size_t matched = 1;
    EXPECT_EQ(shell.DescendByNames(a, {FDocs + "/a", "b", "c"}, matched), a) << "b is not filled yet";
    EXPECT_EQ(matched, 1u);
    a->setExpanded(true);
    TFolderNode* b = Child(a, "b");
    ASSERT_TRUE(b);
    matched = 1;
    // With a filled but b still closed, the descent gets one level further and stops at b with a
    // count of 2. The call itself opens nothing, so a caller has to fill the next level and
    // continue from there.
    EXPECT_EQ(shell.DescendByNames(a, {FDocs + "/a", "b", "c"}, matched), b) << "as far as the tree is filled";
    EXPECT_EQ(matched, 2u);
    b->setExpanded(true);
    matched = 1;
    TFolderNode* c = shell.DescendByNames(a, {FDocs + "/a", "b", "c"}, matched);
    ASSERT_TRUE(c);
    EXPECT_EQ(shell.Entry(c)->Path, FDocs + "/a/b/c");
    EXPECT_EQ(matched, 3u);
    matched = 1;
    EXPECT_EQ(shell.DescendByNames(a, {FDocs + "/a", "B"}, matched), a) << "names are matched exactly";
    // A null start node is accepted and gives null.
    matched = 0;
    EXPECT_EQ(shell.DescendByNames(nullptr, {"x"}, matched), nullptr);
}

TEST_F(FolderTree, ResetTreeStateForgetsTheTreeAndTakesTheBaseColour) {
    TMyShell shell;
    shell.resize(300, 400);
    shell.show();
    ASSERT_TRUE(shell.GotoFolder(FDocs + "/e"));
    QPoint at = shell.Tree().visualItemRect(Child(Documents(shell), "e")).center();
    // A node is picked first, to show that the reset drops this pointer along with the tree it
    // points into.
    shell.PickNodeAt(at.x(), at.y());
    ASSERT_TRUE(shell.PickedNode());
    shell.ColorBase = 0x00FFFF;  // yellow
    // The palette takes the new base colour at the reset. Red is the lowest byte, so 0x00FFFF
    // becomes QColor(255, 255, 0).
    shell.ResetTreeState();
    EXPECT_EQ(shell.Tree().topLevelItemCount(), 0);
    EXPECT_EQ(shell.PickedNode(), nullptr);
    EXPECT_EQ(shell.GotoFolder(FDocs + "/e"), nullptr) << "no tree to walk";
    EXPECT_EQ(shell.Tree().palette().color(QPalette::Base), QColor(255, 255, 0));
    // Setting the flag while the tree is empty builds it at once; no separate MakeTree is needed.
    shell.SetMakeTreeOnInit(true);
    ASSERT_EQ(shell.Tree().topLevelItemCount(), 1) << "a reset tree is built again";
    EXPECT_TRUE(shell.GotoFolder(FDocs + "/a/b"));
}

TEST_F(FolderTree, StoredPropertiesAreKeptAndNeverFired) {
    TMyShell shell;
    int forced = 0;
    shell.OnDoForceSelectFolder = [&](TMyShell*, const std::string&, TFolderNode*) { ++forced; };
    shell.CurFolder = "/cur";
    shell.LastFolder = "/last";
    shell.Ctrl3DTree = true;
    std::vector<std::string> selected;
    shell.OnSelectFolder = [&](TMyShell*, const std::string& f, TFolderNode*) { selected.push_back(f); };
    ASSERT_TRUE(shell.GotoFolder(FDocs + "/a/b"));
    shell.SelectFolders({FDocs + "/e", FDocs + "/a"});
    // Both reports come from GotoFolder, for a and a/b. SelectFolders adds none, and neither call
    // touches the stored folder values.
    EXPECT_EQ(selected.size(), 2u);
    EXPECT_EQ(forced, 0);
    EXPECT_EQ(shell.CurFolder, "/cur");
    EXPECT_EQ(shell.LastFolder, "/last");
    EXPECT_TRUE(shell.Ctrl3DTree);
}

TEST_F(FolderTree, AFolderOutsideTheUserFoldersIsFoundBelowItsDrive) {
    QTemporaryDir other;
    QDir(other.path()).mkpath("x/y");
    // The table knows just one drive, "/", so every absolute path has a drive that holds it. The
    // second temporary directory lies outside the fixture's home and cannot be found below the
    // documents.
    TDriveTable drives({{"/", "ext4", "/dev/sda1"}}, "/nonexistent", "/nonexistent");
    TMyShell shell(nullptr, true, &drives);
    TFolderNode* y = shell.GotoFolder(other.filePath("x/y").toStdString());
    ASSERT_TRUE(y);
    // Climbs until the parent is My Computer. Had the folder been opened elsewhere, the climb
    // would end at the root with no parent, and the assertion below would fail.
    TFolderNode* top = y;
    while (top->parent() && top->parent() != Child(Root(shell), "My Computer")) top = top->parent();
    ASSERT_TRUE(top->parent()) << "below My Computer";
    EXPECT_EQ(shell.Entry(y)->Path, other.filePath("x/y").toStdString());
}

TEST_F(FolderTree, SelectFoldersSelectsAllWithoutEvents) {
    TMyShell shell;
    int events = 0;
    shell.OnSelectFolder = shell.OnMultiSelect = [&](TMyShell*, const std::string&, TFolderNode*) { ++events; };
    // Three paths go in and two are selected, as the missing one is skipped. To reach a/b the call
    // has to fill a first, which must also happen silently; both handlers share one counter to
    // prove it.
    shell.SelectFolders({FDocs + "/a/b", FDocs + "/e", FDocs + "/missing"});
    EXPECT_EQ(events, 0);
    EXPECT_EQ(shell.SelectCount(), 2);
    TFolderNode* b = Child(Child(Documents(shell), "a"), "b");
    EXPECT_TRUE(b && b->isSelected());
    EXPECT_TRUE(Child(Documents(shell), "e")->isSelected());
    shell.ClearSelection();
    EXPECT_EQ(shell.SelectCount(), 0);
}

TEST_F(FolderTree, CtrlClickAddsToTheSelectionAndReportsAMultiSelect) {
    TMyShell shell;
    shell.resize(300, 400);
    shell.show();
    std::vector<std::string> single, multi;
    shell.OnSelectFolder = [&](TMyShell*, const std::string& f, TFolderNode*) { single.push_back(f); };
    shell.OnMultiSelect = [&](TMyShell*, const std::string& f, TFolderNode*) { multi.push_back(f); };
    Documents(shell)->setExpanded(true);
    QWidget* view = shell.Tree().viewport();
    // Aims ten pixels inside the right end of the item, so the click hits neither the glyph nor
    // the band. The rectangle is worked out at every click because opening a pushes e further
    // down.
    auto labelOf = [&](TFolderNode* n) {
        QRect r = shell.Tree().visualItemRect(n);
        return QPoint(r.right() - 10, r.center().y());
    };
    TFolderNode* a = Child(Documents(shell), "a");
    TFolderNode* e = Child(Documents(shell), "e");
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, labelOf(e));
    // The plain click is reported through OnSelectFolder, the one that joins e through
    // OnMultiSelect, each with the path of the clicked item only.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, labelOf(a));
    EXPECT_EQ(single, std::vector<std::string>{FDocs + "/e"});
    EXPECT_EQ(multi, std::vector<std::string>{FDocs + "/a"});
    EXPECT_EQ(shell.SelectCount(), 2);
    EXPECT_TRUE(a->isExpanded()) << "a click on the label opens the item";
    // Ctrl-click on a selected item takes it out without a report.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, labelOf(e));
    EXPECT_EQ(shell.SelectCount(), 1);
    EXPECT_EQ(single.size() + multi.size(), 2u);
}

TEST_F(FolderTree, TheMultiSelectStyleDecidesWhichKeysAddToTheSelection) {
    TMyShell shell;
    shell.resize(300, 400);
    shell.show();
    Documents(shell)->setExpanded(true);
    QWidget* view = shell.Tree().viewport();
    TFolderNode* a = Child(Documents(shell), "a");
    TFolderNode* e = Child(Documents(shell), "e");
    // The position is looked up at each click, since a click on a label also opens the item and
    // shifts the rows below it.
    auto click = [&](TFolderNode* n, Qt::KeyboardModifiers mods) {
        QRect r = shell.Tree().visualItemRect(n);
        QTest::mouseClick(view, Qt::LeftButton, mods, QPoint(r.right() - 10, r.center().y()));
    };
    EXPECT_EQ(shell.MultiSelectStyle(), TMultiSelectStyles{msControlSelect});
    struct {
        TMultiSelectStyles style;
        Qt::KeyboardModifiers mods;
        bool adds;
    } cases[] = {
        {{msControlSelect}, Qt::ControlModifier, true},
        {{msControlSelect}, Qt::ShiftModifier, false},
        {{msShiftSelect}, Qt::ControlModifier, false},
        {{msShiftSelect}, Qt::ShiftModifier, true},  // the range from e up to a
    };
    // Each round begins with a plain click on e, which clears what the round before left selected.
    // A modifier outside the style then acts like a plain click, so e loses its selection and only
    // a remains. With Shift the range can also include the opened folders between a and e, which
    // is why the count is tested as more than one.
    for (const auto& c : cases) {
        shell.SetMultiSelectStyle(c.style);
        click(e, Qt::NoModifier);
        click(a, c.mods);
        EXPECT_EQ(e->isSelected(), c.adds) << c.mods;
        EXPECT_EQ(shell.SelectCount() > 1, c.adds) << c.mods;
        EXPECT_TRUE(a->isSelected());
    }
    // Switching multi-select off outweighs the style: Ctrl is still allowed by it, yet the second
    // click replaces the first.
    shell.SetMultiSelect(false);
    shell.SetMultiSelectStyle({msControlSelect});
    click(e, Qt::NoModifier);
    click(a, Qt::ControlModifier);
    EXPECT_EQ(shell.SelectCount(), 1);
    QPoint band = view->mapTo(&shell, shell.Tree().visualItemRect(e).center());
    shell.BandClick(5, band.y());
    EXPECT_EQ(shell.SelectCount(), 1) << "the band adds nothing without multi-select";
}

TEST_F(FolderTree, TheBandTogglesItemsInASelectionOfSeveral) {
    TMyShell shell;
    shell.resize(300, 400);
    shell.show();
    std::vector<std::string> events;
    // Makes a handler that puts its kind before the path. With all three events in one list, their
    // order across kinds can be compared as well.
    auto record = [&](const char* kind) {
        return [&events, kind](TMyShell*, const std::string& f, TFolderNode*) { events.push_back(kind + f); };
    };
    shell.OnSelectFolder = record("select:");
    shell.OnMultiSelect = record("multi:");
    shell.OnMultiDeSelect = record("deselect:");
    TFolderNode* a = Child(Documents(shell), "a");
    TFolderNode* e = Child(Documents(shell), "e");
    ASSERT_TRUE(shell.GotoFolder(FDocs + "/e"));
    // The walk to e has already reported itself; the list is emptied so that only the band's
    // events remain.
    events.clear();
    auto bandY = [&](TFolderNode* n) {
        return shell.Tree().viewport()->mapTo(&shell, shell.Tree().visualItemRect(n).center()).y();
    };
    ASSERT_EQ(shell.SelectCount(), 1);
    ASSERT_TRUE(e->isSelected());
    // Three band clicks, three entries. On e, the only selected item, the selection cannot become
    // empty; on a, the item joins; on e again, it now leaves because a stays behind.
    shell.BandClick(5, bandY(e));
    EXPECT_TRUE(e->isSelected()) << "the only selected item stays";
    shell.BandClick(5, bandY(a));
    EXPECT_TRUE(a->isSelected() && e->isSelected());
    shell.BandClick(5, bandY(e));
    EXPECT_FALSE(e->isSelected());
    EXPECT_EQ(
        events,
        (std::vector<std::string>{"select:" + FDocs + "/e", "multi:" + FDocs + "/a", "deselect:" + FDocs + "/e"}));
    // Without OnMultiSelect a join is reported as a selection.
    shell.OnMultiSelect = nullptr;
    events.clear();
    // At this point only a is selected, so the click lets e join again and leaves two selected.
    shell.BandClick(5, bandY(e));
    EXPECT_EQ(events, std::vector<std::string>{"select:" + FDocs + "/e"});
    // A click beside the band toggles nothing.
    shell.BandClick(TMyShell::BandWidth, bandY(e));
    EXPECT_EQ(shell.SelectCount(), 2);
}

TEST_F(FolderTree, ExpandAllOpensEveryLevel) {
    TMyShell shell;
    TFolderNode* docs = Documents(shell);
    // Goes through levels that have never been opened, so each has to be filled before its
    // children can be expanded in turn.
    shell.ExpandAll(docs, true);
    TFolderNode* b = Child(Child(docs, "a"), "b");
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isExpanded());
    EXPECT_TRUE(Child(b, "c"));
    // Closing works on the whole branch too: b is closed, not just hidden below a closed parent.
    shell.ExpandAll(docs, false);
    EXPECT_FALSE(docs->isExpanded() || b->isExpanded());
    shell.ExpandAll(nullptr, true);
}

TEST_F(FolderTree, PickNodeAtRemembersTheNodeAndItsPath) {
    TMyShell shell;
    shell.resize(300, 400);
    shell.show();
    Documents(shell)->setExpanded(true);
    TFolderNode* e = Child(Documents(shell), "e");
    QPoint at = shell.Tree().visualItemRect(e).center();
    // Takes viewport coordinates, the same ones visualItemRect works in.
    shell.PickNodeAt(at.x(), at.y());
    EXPECT_EQ(shell.PickedNode(), e);
    EXPECT_EQ(shell.PickedPath(), FDocs + "/e");
    // Far below the last row there is no item, which clears both the node and its path instead of
    // keeping the last pick.
    shell.PickNodeAt(at.x(), 5000);
    EXPECT_EQ(shell.PickedNode(), nullptr);
    EXPECT_EQ(shell.PickedPath(), "");
    shell.PickNodeAt(at.x(), at.y());
    // The rebuild destroys the old items, so a remembered pointer would be left dangling.
    shell.MakeTree();
    EXPECT_EQ(shell.PickedNode(), nullptr) << "a rebuilt tree forgets the picked node";
}

TEST_F(FolderTree, PressesInTheTreeReachTheOwnerInTreeCoordinates) {
    TMyShell shell;
    shell.resize(300, 400);
    shell.show();
    std::vector<std::string> presses;
    shell.OnMouseDown = [&](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        EXPECT_EQ(sender, &shell);
        presses.push_back(std::string(button == mbRight ? "right" : "left") + (shift.Contains(ssCtrl) ? " ctrl" : "") +
                          "@" + std::to_string(x) + "," + std::to_string(y));
    };
    // A press inside the tree keeps the tree's own coordinates, without the band's width added. A
    // press on the control itself comes in the control's coordinates. In both cases the sender is
    // the shell, not the inner tree.
    QTest::mousePress(shell.Tree().viewport(), Qt::RightButton, Qt::NoModifier, QPoint(40, 7));
    QTest::mousePress(&shell, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 300));
    EXPECT_EQ(presses, (std::vector<std::string>{"right@40,7", "left ctrl@5,300"}));
}

TEST_F(FolderTree, AssignSubFolderIdsTakesTheFirstMatchingName) {
    TMyShell shell;
    TFolderNode* docs = Documents(shell);
    shell.Entry(Child(docs, "e"))->Id = 3;
    // Folder a gets 7 from the first entry of its name, and the later 9 is ignored. The name x
    // matches no folder and has no effect, while e keeps the 3 it was given before.
    shell.AssignSubFolderIds(docs, {{"a", 7}, {"x", 8}, {"a", 9}, {"e", 5}});
    EXPECT_EQ(shell.Entry(Child(docs, "a"))->Id, 7);
    EXPECT_EQ(shell.Entry(Child(docs, "e"))->Id, 3) << "an Id already set stays";
}

TEST_F(FolderTree, HistoryKeepsRecentFoldersAndMovesThroughThem) {
    TMyShell shell;
    EXPECT_FALSE(shell.HistoryLock);
    EXPECT_EQ(shell.HistoryOlder(), "");
    // Both spellings name one folder once the trailing slash is gone, so the list holds a single
    // entry.
    shell.AddHistory("/a/");
    shell.AddHistory("/a");
    EXPECT_EQ(shell.History(), std::vector<std::string>{"/a"});
    shell.AddHistory("/b");
    shell.AddHistory("/c");
    EXPECT_EQ(shell.HistoryPosition(), 0);
    // The newest folder is at the front, giving /c, /b, /a with the position at 0. Going older
    // steps to 1 and 2; a further step returns an empty string and leaves the position at 2, so
    // the way back starts with /b.
    EXPECT_EQ(shell.HistoryOlder(), "/b");
    EXPECT_EQ(shell.HistoryOlder(), "/a");
    EXPECT_EQ(shell.HistoryOlder(), "") << "the end";
    EXPECT_EQ(shell.HistoryPosition(), 2);
    EXPECT_EQ(shell.HistoryNewer(), "/b");
    EXPECT_EQ(shell.HistoryNewer(), "/c");
    EXPECT_EQ(shell.HistoryNewer(), "") << "position 0";
    // The list holds at most 16 folders. After 17 more, /f16 to /f1 fill it, and /f0 has dropped
    // out together with the three from before.
    for (int i = 0; i < 17; ++i) shell.AddHistory("/f" + std::to_string(i));
    ASSERT_EQ(shell.History().size(), 16u);
    EXPECT_EQ(shell.History().front(), "/f16");
    EXPECT_EQ(shell.History().back(), "/f1");
}

TEST_F(FolderTree, HistoryIsSavedAndLoadedAsLines) {
    std::string file = FDir.filePath("HistShell.ini").toStdString();
    TMyShell shell;
    // The file does not exist yet, so loading reports failure.
    EXPECT_FALSE(shell.LoadHistory(file));
    shell.AddHistory("/x y");
    shell.AddHistory("/z");
    ASSERT_TRUE(shell.SaveHistory(file));
    TMyShell other;
    other.AddHistory("/old");
    // Loading replaces the list instead of adding to it: /old is gone. The order in the file is
    // newest first, and a blank inside a path survives.
    ASSERT_TRUE(other.LoadHistory(file));
    EXPECT_EQ(other.History(), (std::vector<std::string>{"/z", "/x y"}));
    // After a load the first step back gives the front entry itself. After AddHistory it would
    // give the one behind, since the front then counts as the current folder.
    EXPECT_EQ(other.HistoryOlder(), "/z");
}

// A history that is no list of folders is not taken: the reason comes back, and the history
// stays as it was.
TEST_F(FolderTree, ADamagedHistoryIsRefusedWithItsReason) {
    const std::string file = FDir.filePath("HistShell.ini").toStdString();
    // The NUL is joined on as a string of its own because a literal converted to std::string ends
    // at its first NUL.
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"a NUL byte", "/a\n/b" + std::string(1, '\0') + "c\n", "not a text file"},
        {"binary bytes", "\x89PNG\r\n\x1a\n\x00\x00", "not a text file"},
    };
    for (const Case& c : cases) {
        // The stream is a temporary and is closed at the end of this statement, so the whole text
        // is on disk before it is loaded. Binary mode keeps the bytes unchanged.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        TMyShell shell;
        // One known entry shows afterwards whether a refused load has left the list alone.
        shell.AddHistory("/old");
        std::string error;
        EXPECT_FALSE(shell.LoadHistory(file, &error)) << c.what;
        EXPECT_EQ(error, c.reason) << c.what;
        EXPECT_EQ(shell.History(), std::vector<std::string>{"/old"}) << c.what;
    }
    // Puts a directory under the same name to get the third reason.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    TMyShell shell;
    std::string error;
    EXPECT_FALSE(shell.LoadHistory(file, &error));
    EXPECT_EQ(error, "not a file");
    std::filesystem::remove(file);
    // A missing file also returns false but with an empty reason, which is how a caller tells a
    // first start from damage. The old text is still in the variable, so the call has to clear it.
    EXPECT_FALSE(shell.LoadHistory(file, &error));
    EXPECT_EQ(error, "") << "no history is no damage";
}

TEST_F(FolderTree, WithoutProviderTheNetworkStaysEmptyAndTheEndIsReported) {
    TMyShell shell;
    int done = 0;
    shell.OnNetworkDone = [&](TMyShell*) { ++done; };
    ASSERT_TRUE(shell.RefreshNetwork());
    // No events have run since the first call, so the shell still counts as busy, however quickly
    // the worker may have finished.
    EXPECT_FALSE(shell.RefreshNetwork()) << "one enumeration at a time";
    // The end is reported from the event loop, so the counter stays at 0 until events run.
    RunEventsFor(300);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(shell.NetworkBusy());
    EXPECT_EQ(shell.EntireNetworkNode()->childCount(), 0);
}

TEST_F(FolderTree, NetworkResultsAreCopiedOnTheGuiThread) {
    TFakeProvider provider;
    // The nesting is provider, domain, server, and the nodes below Entire Network take the same
    // shape.
    provider.Result = {
        {nkProvider, "Samba", "", {{nkDomain, "WORKGROUP", "WORKGROUP", {{nkServer, "nas", "\\\\nas", {}}}}}}};
    TMyShell shell;
    shell.SetNetworkProvider(&provider);
    ASSERT_TRUE(shell.RefreshNetwork());
    RunEventsFor(300);
    TFolderNode* net = shell.EntireNetworkNode();
    ASSERT_EQ(net->childCount(), 1);
    // The three steps go through Samba and WORKGROUP to nas. The server was given no children, yet
    // its node has one, so that it can be opened.
    TFolderNode* server = net->child(0)->child(0)->child(0);
    EXPECT_EQ(server->text(0), "nas");
    EXPECT_EQ(shell.Entry(server)->Kind, nkServer);
    EXPECT_EQ(server->childCount(), 1) << "a server opens later";
}

TEST_F(FolderTree, WhileTheNetworkIsEnumeratedTheTreeRefusesChanges) {
    TFakeProvider provider;
    // Keeps the enumeration running for the whole test, so each call below meets a busy tree.
    provider.Endless = true;
    TMyShell shell;
    shell.SetNetworkProvider(&provider);
    std::vector<std::string> selected;
    shell.OnSelectFolder = [&](TMyShell*, const std::string& f, TFolderNode*) { selected.push_back(f); };
    TFolderNode* a = Child(Documents(shell), "a");
    ASSERT_TRUE(shell.RefreshNetwork());
    // The request to open is turned down and the placeholder stays, so no level is filled while
    // the worker runs.
    a->setExpanded(true);
    EXPECT_FALSE(a->isExpanded());
    EXPECT_TRUE(TMyShell::IsPlaceholder(a->child(0))) << "not filled";
    EXPECT_EQ(shell.GotoFolder(FDocs + "/e"), nullptr);
    shell.MakeTree();
    // The same node pointer as before shows that MakeTree left the tree alone instead of building
    // an equal one.
    EXPECT_EQ(Child(Documents(shell), "a"), a) << "no rebuild";
    EXPECT_TRUE(selected.empty());
    // The endless enumeration ends only on a stop request, so the tree is freed here while the
    // provider still exists.
    shell.FreeTree();
}

// Covers both ways of ending a running enumeration: FreeTree on a living shell, and the
// destructor.
TEST_F(FolderTree, FreeingWhileTheProviderEnumeratesReturnsAtOnce) {
    TFakeProvider provider;
    provider.Endless = true;
    auto shell = std::make_unique<TMyShell>();
    shell->SetNetworkProvider(&provider);
    ASSERT_TRUE(shell->RefreshNetwork());
    while (!provider.Started) QThread::msleep(1);
    QElapsedTimer t;
    t.start();
    shell->FreeTree();
    // The provider never ends by itself: a wait for it would not return at all.
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_FALSE(shell->NetworkBusy());
    shell->MakeTree();
    // Cleared before the second start; otherwise the wait below would pass at once on the value
    // left by the first run, and the shell could be destroyed before the worker has entered
    // Enumerate.
    provider.Started = false;
    ASSERT_TRUE(shell->RefreshNetwork());
    while (!provider.Started) QThread::msleep(1);
    t.restart();
    // The destructor has to request the stop by itself, as no FreeTree comes before it.
    shell.reset();
    EXPECT_LT(t.elapsed(), 10000);
}

TEST_F(FolderTree, AReportAfterTheTreeIsGoneIsDropped) {
    TFakeProvider provider;
    // Lives outside the inner block, so it can still be read after the shell is gone.
    int done = 0;
    {
        TMyShell shell;
        shell.SetNetworkProvider(&provider);
        shell.OnNetworkDone = [&](TMyShell*) { ++done; };
        ASSERT_TRUE(shell.RefreshNetwork());
        // Sleeps without running events, so the report stays in the queue while the shell is
        // destroyed at the end of the block. Running events here would deliver it and defeat the
        // test.
        QThread::msleep(100);  // the worker has posted its report by now
    }
    RunEventsFor(100);
    EXPECT_EQ(done, 0);
}

TEST_F(FolderTree, AReportArrivingAfterFreeTreeIsDropped) {
    TFakeProvider provider;
    provider.Result = {{nkProvider, "Samba", "", {}}};
    TMyShell shell;
    shell.SetNetworkProvider(&provider);
    int done = 0;
    shell.OnNetworkDone = [&](TMyShell*) { ++done; };
    ASSERT_TRUE(shell.RefreshNetwork());
    QThread::msleep(100);  // posted, not yet delivered
    // The shell lives on this time, so the report still finds a receiver. It belongs to the freed
    // tree, though, and has to be recognised as outdated; otherwise Samba would appear in the new
    // tree in place of the placeholder.
    shell.FreeTree();
    shell.MakeTree();
    RunEventsFor(100);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(TMyShell::IsPlaceholder(shell.EntireNetworkNode()->child(0))) << "the new tree is untouched";
}
