/*
 * Checks the network branch of the folder tree: resource trees copied into nodes, levels fetched
 * from a provider as nodes are opened, and network bookmarks shown as places. A scripted provider
 * answers in place of a real network and logs its calls, so the tests can check both what the tree
 * shows and how often it asked. Opening the network, a provider or a domain only starts the work,
 * so the tests wait for NetworkBusy() to turn false before they read children; a server's shares
 * are there at once. A node whose content is not yet known holds one placeholder child.
 */
#include <QMouseEvent>
#include <QFile>
#include <mutex>

#include "base/qt/NetIcons.h"
#include "base/qt/NetPlaces.h"
#include "picturelist/qt/tests/FolderTreeFixture.h"

namespace {

using NetworkTree = FolderTreeHome;

// Answers each level as a real network would: the providers, then per container one level.
class TLevelProvider : public INetworkProvider {
public:
    // A null container means the top of the network. Only there does depth matter: depth 1 returns
    // the bare provider, depth 2 adds its two domains. The stop token is ignored because every
    // answer is immediate.
    std::vector<TNetResource> Enumerate(const TNetResource* container, int depth, std::stop_token) override {
        std::lock_guard<std::mutex> lock(FMutex);
        // Logged as name/depth, so opening WORKGROUP one level deep gives "WORKGROUP/1" and a call
        // without a container gives "top/1" or "top/2".
        Calls.push_back((container ? container->Name : std::string("top")) + "/" + std::to_string(depth));
        if (!container) {
            TNetResource provider{nkProvider, "Windows Network (SMB)", "Windows Network (SMB)", {}};
            if (depth >= 2)
                provider.Children = {{nkDomain, "WORKGROUP", "WORKGROUP", {}}, {nkDomain, "HOME", "HOME", {}}};
            return {provider};
        }
        if (container->Kind == nkDomain) return {{nkServer, "nas", "//nas", {}}, {nkServer, "pc", "//pc", {}}};
        if (container->Kind == nkServer)
            return {{nkDiskShare, "photos", "//nas/photos", {}}, {nkPrinterShare, "laser", "laser", {}}};
        // Providers and shares end here with nothing below them; a provider's domains come only
        // from a top call with depth 2.
        return {};
    }
    // Returns a copy made under the lock, so the caller can compare it while a worker may still be
    // adding calls.
    std::vector<std::string> CallList() {
        std::lock_guard<std::mutex> lock(FMutex);
        return Calls;
    }

private:
    // Guards Calls, which is written on the enumerating thread and read by the test.
    std::mutex FMutex;
    std::vector<std::string> Calls;
};

}  // namespace

TEST_F(NetworkTree, CopySubtreeCopiesTextsKindsPathsAndIcons) {
    TMyShell shell;
    // The entries' Mirror pointers lead into this vector and its nested Children, so it must stay
    // alive and unchanged while the rows below are checked.
    std::vector<TNetResource> source = {
        {nkProvider, "Prov", "Prov", {}},
        {nkProvider,
         "Other",
         "Other",
         {{nkDomain, "EMPTY", "EMPTY", {}}, {nkDomain, "WG", "WG", {{nkServer, "srv", "//srv", {}}}}}},
        {nkDiskShare, "share", "//srv/share", {}},
        {nkPrinterShare, "lp", "lp", {}}};
    TFolderNode* target = shell.EntireNetworkNode();
    shell.CopySubtree(source, target);
    ASSERT_EQ(target->childCount(), 4);
    struct TRow {
        TFolderNode* node;
        const char* text;
        uint8_t kind;
        const char* path;
        int icon;
        bool placeholder;
        TNetResource* mirror;
    };
    TFolderNode* other = target->child(1);
    TFolderNode* wg = other->child(1);
    // An empty domain, server or disk share still gets a placeholder so that it can be opened
    // later. WG has a real child and needs none, and a printer has nothing to open.
    TRow rows[] = {
        {target->child(0), "Prov", nkProvider, "Prov", niProvider, true, &source[0]},
        {other->child(0), "EMPTY", nkDomain, "EMPTY", niDomain, true, &source[1].Children[0]},
        {wg, "WG", nkDomain, "WG", niDomain, false, &source[1].Children[1]},
        {wg->child(0), "srv", nkServer, "//srv", niServer, true, &source[1].Children[1].Children[0]},
        {target->child(2), "share", nkDiskShare, "//srv/share", niNetDrive, true, &source[2]},
        {target->child(3), "lp", nkPrinterShare, "lp", niCdRom, false, &source[3]},
    };
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(r.node->text(0).toStdString(), r.text);
        TNodeEntry* e = shell.Entry(r.node);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Kind, r.kind);
        EXPECT_EQ(e->Path, r.path);
        EXPECT_EQ(e->Mirror, r.mirror);
        EXPECT_EQ(shell.IconIndex(r.node), r.icon);
        // Both parts count: WG also has exactly one child, but that is the real server "srv", so
        // the expression is false for it.
        EXPECT_EQ(r.node->childCount() == 1 && TMyShell::IsPlaceholder(r.node->child(0)), r.placeholder);
    }
    // Copying again replaces what was there.
    std::vector<TNetResource> one = {{nkProvider, "Only", "Only", {}}};
    shell.CopySubtree(one, target);
    ASSERT_EQ(target->childCount(), 1);
    EXPECT_EQ(target->child(0)->text(0), "Only");
}

TEST_F(NetworkTree, EachLevelIsEnumeratedWhenItIsOpened) {
    // Declared before the shell and so destroyed after it, since the shell is given only its
    // address.
    TLevelProvider provider;
    TMyShell shell;
    shell.SetNetworkProvider(&provider);
    TFolderNode* net = shell.EntireNetworkNode();
    ASSERT_TRUE(TMyShell::IsPlaceholder(net->child(0)));
    // Opening the whole network lists the providers.
    net->setExpanded(true);
    ASSERT_TRUE(WaitFor([&] { return !shell.NetworkBusy(); }));
    ASSERT_EQ(net->childCount(), 1);
    TFolderNode* provNode = net->child(0);
    EXPECT_TRUE(TMyShell::IsPlaceholder(provNode->child(0)));
    // Opening the provider lists it again with its domains, on the worker; it ends selected and open.
    provNode->setExpanded(true);
    EXPECT_TRUE(shell.NetworkBusy());
    ASSERT_TRUE(WaitFor([&] { return !shell.NetworkBusy(); }));
    // Read from the tree again, because this enumeration listed the top level anew and the old
    // node may not have survived it.
    provNode = net->child(0);
    EXPECT_EQ(shell.Tree().currentItem(), provNode);
    EXPECT_TRUE(provNode->isExpanded());
    ASSERT_EQ(provNode->childCount(), 2);
    TFolderNode* wg = provNode->child(0);
    EXPECT_EQ(wg->text(0), "WORKGROUP");
    // A domain's servers come from the worker too.
    wg->setExpanded(true);
    ASSERT_TRUE(WaitFor([&] { return !shell.NetworkBusy(); }));
    EXPECT_TRUE(wg->isExpanded());
    ASSERT_EQ(wg->childCount(), 2);
    TFolderNode* nas = wg->child(0);
    EXPECT_EQ(shell.Entry(nas)->Kind, nkServer);
    // A server's shares are read at once, and only the first time.
    nas->setExpanded(true);
    // No wait here: the shares must be present when setExpanded returns.
    ASSERT_EQ(nas->childCount(), 2);
    EXPECT_EQ(shell.Entry(nas->child(0))->Path, "//nas/photos");
    EXPECT_EQ(shell.Entry(nas->child(1))->Kind, nkPrinterShare);
    nas->setExpanded(false);
    nas->setExpanded(true);
    // One call for each of the four openings. The second opening of nas adds none, or "nas/1"
    // would appear twice.
    EXPECT_EQ(provider.CallList(), (std::vector<std::string>{"top/1", "top/2", "WORKGROUP/1", "nas/1"}));
    // A disk share that is no folder here does not open.
    TFolderNode* photos = nas->child(0);
    photos->setExpanded(true);
    EXPECT_FALSE(photos->isExpanded());
    // The enumerated network is kept when the tree is rebuilt.
    shell.MakeTree();
    ASSERT_EQ(shell.EntireNetworkNode()->childCount(), 1);
    // Walked from the root again after the rebuild: provider, WORKGROUP, then its first server.
    EXPECT_EQ(shell.EntireNetworkNode()->child(0)->child(0)->child(0)->text(0), "nas");
    shell.MakeTree(true);
    ASSERT_TRUE(WaitFor([&] { return !shell.NetworkBusy(); }));
    // The provider had two domains before; a fresh listing one level deep brings none, which
    // leaves a single child.
    EXPECT_EQ(shell.EntireNetworkNode()->child(0)->childCount(), 1) << "renewed: the providers only";
}

TEST_F(NetworkTree, ClickingADomainNotYetEnumeratedStartsItsEnumeration) {
    TLevelProvider provider;
    TMyShell shell;
    shell.resize(300, 500);
    shell.show();
    shell.SetNetworkProvider(&provider);
    std::vector<TNetResource> source = {{nkProvider, "P", "P", {{nkDomain, "WORKGROUP", "WORKGROUP", {}}}}};
    // The nodes are copied from the shell's own tree, not from the local source, so their mirrors
    // point at data the shell keeps.
    shell.NetRoot() = source;
    shell.CopySubtree(shell.NetRoot(), shell.EntireNetworkNode());
    shell.PlacesNode()->setExpanded(true);
    shell.EntireNetworkNode()->setExpanded(true);
    shell.EntireNetworkNode()->child(0)->setExpanded(true);
    // Opening levels whose children are already known must not start an enumeration; otherwise the
    // call list at the end would hold more than the click's call.
    ASSERT_FALSE(shell.NetworkBusy());
    TFolderNode* wg = shell.EntireNetworkNode()->child(0)->child(0);
    TFolderNode* before = shell.Tree().currentItem();
    // The press lands 5 pixels inside the row's right edge at mid height. The row has a usable
    // rectangle only because the shell is shown and the parents are expanded.
    QRect r = shell.Tree().visualItemRect(wg);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(r.right() - 5, r.center().y()), QPointF(), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(shell.Tree().viewport(), &press);
    EXPECT_EQ(shell.Tree().currentItem(), before) << "the change waits for the enumeration";
    ASSERT_TRUE(WaitFor([&] { return !shell.NetworkBusy(); }));
    EXPECT_EQ(wg->childCount(), 2);
    EXPECT_EQ(provider.CallList(), std::vector<std::string>{"WORKGROUP/1"});
}

TEST_F(NetworkTree, NetPlacesAreTheNetworkBookmarks) {
    // Two of the six lines survive: the local file, the blank line, the text without a scheme and
    // the address without a host are dropped. A missing label falls back to the last path part,
    // "photos"; %20 is decoded and the carriage return stripped.
    auto places = ParseNetPlaces(
        "file:///home/u/Pictures Pictures\n"
        "smb://nas/photos\n"
        "sftp://host.example/srv/a%20b Holiday pictures\r\n"
        "\n"
        "not a uri\n"
        "smb:///nohost\n");
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].Name, "photos");
    EXPECT_EQ(places[0].Target, "smb://nas/photos");
    EXPECT_EQ(places[1].Name, "Holiday pictures");
    EXPECT_EQ(places[1].Target, "sftp://host.example/srv/a b");
    // One leading slash gives a folder, two give a network drive. "x" and the empty target also
    // count as network drives, while "C:x" and "relative/x" are fixed drives.
    struct {
        const char* target;
        int icon;
    } icons[] = {{"//srv/share", niNetDrive}, {"smb://nas/x", niNetDrive},
                 {"x", niNetDrive},           {"", niNetDrive},
                 {"/srv/share", niFolder},    {"C:x", niFixed},
                 {"relative/x", niFixed}};
    for (const auto& c : icons) EXPECT_EQ(NetPlaceIcon(c.target), c.icon) << c.target;
}

TEST_F(NetworkTree, NetPlacesAreShownUnderMyNetworkPlaces) {
    QDir(FDir.path()).mkpath("config/gtk-3.0");
    QFile f(FDir.filePath("config/gtk-3.0/bookmarks"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("smb://nas/photos Photos\nfile:///tmp Temp\n");
    f.close();
    // Built only after the bookmarks file is written and closed, so the places are there to be
    // read.
    TMyShell shell;
    TFolderNode* places = shell.PlacesNode();
    ASSERT_EQ(places->childCount(), 2);
    EXPECT_EQ(places->child(0), shell.EntireNetworkNode());
    TFolderNode* photos = places->child(1);
    EXPECT_EQ(photos->text(0), "Photos");
    EXPECT_EQ(shell.Entry(photos)->Path, "smb://nas/photos");
    EXPECT_EQ(shell.IconIndex(photos), niNetDrive);
    EXPECT_TRUE(TMyShell::IsPlaceholder(photos->child(0)));
}
