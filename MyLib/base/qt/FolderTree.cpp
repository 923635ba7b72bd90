/*
 * Shows desktop, documents, drives and network places as a tree whose folders are read when they
 * are first needed. BuildTree creates the fixed nodes and one level of folders; an empty
 * placeholder child marks a node that still has something to read, and selecting or expanding the
 * node replaces it through FillFolderNode. User input passes through TShellTree, which lets Qt
 * finish and then reports the result to TMyShell once, while changes made by code are reported
 * from the tree's signals. While FNetThread exists, the tree is neither rebuilt nor expanded.
 * FTreeGeneration tells a running GotoFolder that its nodes are gone.
 */
#include "base/qt/FolderTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPainter>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/core/AtomicFile.h"
#include "base/core/Dates.h"
#include "base/core/Paths.h"
#include "base/core/TextUtils.h"
#include "base/core/UserFolders.h"
#include "base/qt/NetIcons.h"
#include "base/qt/NetPlaces.h"

namespace {

// Tells nodes that carry an entry from the plain items used as placeholders; Entry casts on the
// strength of this type.
constexpr int kNodeType = QTreeWidgetItem::UserType + 1;
constexpr int kIconRole = Qt::UserRole + 1;

// A node and the entry it owns.
class TShellNode : public QTreeWidgetItem {
public:
    explicit TShellNode(TFolderNode* parent) : QTreeWidgetItem(parent, kNodeType) {}
    explicit TShellNode(QTreeWidget* tree) : QTreeWidgetItem(tree, kNodeType) {}
    TNodeEntry Entry;
};

struct TNames {
    const char *Root, *Computer, *Places, *Entire, *Documents;
    // Indexed by the drive type itself, 0 to 7, so the order of the texts matters.
    const char* DriveTypes[8];
};

const TNames& NodeNames() {
    static const TNames japanese{
        "デスクトップ",
        "マイコンピュータ",
        "マイネットワーク",
        "ネットワーク全体",
        "マイドキュメント",
        {"Unknown", "NoRoot", "リムーバブル ディスク", "HD", "Remote", "CDROM", "RAMDISK", "フロッピィ ドライブ"}};
    static const TNames english{
        "Desktop",           "My Computer",
        "My Network Places", "Entire Network",
        "My Documents",      {"Unknown", "NoRoot", "Removable Disk", "HD", "Remote", "CDROM", "RAMDISK", "Floppy"}};
    // Both tables are static, so the pointers handed out stay valid.
    return UserPrimaryLanguage() == 17 ? japanese : english;
}

// Extends the system's drive types by one; it is also the index of the floppy text, the last in
// DriveTypes.
constexpr int32_t kDriveFloppy = 7;

// "/" alone is kept, so the root folder never turns into an empty path.
std::string WithoutDelimiter(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    // The root already is the delimiter: "/" and "usr" give "/usr", not "//usr".
    return (folder == "/" ? std::string() : folder) + "/" + name;
}

bool HasSubFolders(const std::string& folder) {
    // Uses the same filter as AddSubFolders, so a node gets an expander just when reading it would
    // yield children. Links and hidden folders don't count, and the search stops at the first hit.
    QDirIterator it(QString::fromStdString(folder), QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    return it.hasNext();
}

bool IsBelow(const std::string& path, const std::string& folder) {
    if (folder.empty()) return false;
    if (path == folder) return true;
    // The closing "/" keeps neighbours apart: /home/ab is not below /home/a, though the text
    // starts the same.
    std::string f = folder == "/" ? folder : folder + "/";
    return path.compare(0, f.size(), f) == 0;
}

// The names of the levels of path below folder.
std::vector<std::string> LevelsBelow(const std::string& path, const std::string& folder) {
    std::vector<std::string> names;
    // Skips the folder and its "/": /mnt/a/b below /mnt starts at position 5 and leaves "a/b". The
    // path must lie strictly below the folder, since for an equal path other than "/" substr would
    // throw; the callers rule that out.
    std::string rest = path.substr(folder == "/" ? 1 : folder.size() + 1);
    size_t pos = 0;
    while (pos <= rest.size()) {
        size_t end = rest.find('/', pos);
        if (end == std::string::npos) end = rest.size();
        // Doubled delimiters give empty names, which are dropped.
        if (end > pos) names.push_back(rest.substr(pos, end - pos));
        pos = end + 1;
    }
    return names;
}

}  // namespace

std::vector<std::string> RelativeToBaseFolder(const std::string& path, const std::string& base) {
    if (base.empty() || path == base || !IsBelow(path, base)) return {};
    std::vector<std::string> levels = LevelsBelow(path, base);
    // The first level becomes a full path and the others stay names: /home/u/a/b on base /home/u
    // gives {/home/u/a, b}. FindFromStartNode needs this form, as it looks up the first level by
    // path and the rest by node text.
    if (!levels.empty()) levels[0] = JoinPath(base, levels[0]);
    return levels;
}

std::string DriveTypeName(int32_t driveType) {
    // Keeps the index inside the table of eight texts.
    if (driveType < 0 || driveType > 7) driveType = DRIVE_UNKNOWN;
    return NodeNames().DriveTypes[driveType];
}

std::string DriveCaption(const TDriveData& drive) {
    std::string root = WithoutDelimiter(drive.Root);
    std::string label = drive.VolumeLabel;
    switch (drive.DriveType) {
    case DRIVE_REMOVABLE:
    case DRIVE_CDROM:
    case kDriveFloppy:
        // A drive without a label is named by its type, so a removable one at /media/x reads
        // "Removable Disk (/media/x)". Types outside this switch get the type after the root
        // instead.
        if (label.empty()) label = DriveTypeName(drive.DriveType);
        [[fallthrough]];
    case DRIVE_FIXED:
        return label + " (" + root + ")";
    default:
        return label + " (" + root + ") " + DriveTypeName(drive.DriveType);
    }
}

int DriveIcon(int32_t driveType) {
    switch (driveType) {
    case DRIVE_REMOVABLE:
        return niRemovable;
    case DRIVE_CDROM:
        return niCdRom;
    case DRIVE_REMOTE:
        return niNetDrive;
    case kDriveFloppy:
        return niFloppy;
    default:
        return niFixed;
    }
}

void TPlainNetProgress::SetRange(int minimum, int maximum) {
    // Setting a range also ends the busy pattern that StepBusy starts with an empty one.
    FBar->setRange(minimum, maximum);
    FBar->setValue(minimum);
}

void TPlainNetProgress::StepBusy(int) {
    FBar->setVisible(true);
    FBar->setRange(0, 0);  // Qt's busy pattern
}

void TPlainNetProgress::SetVisible(bool visible) { FBar->setVisible(visible); }

// The inner tree: draws its items through the owner and refuses input while the network is
// enumerated. A change made by the user is reported once, after the view has settled it.
class TShellTree : public QTreeWidget {
public:
    explicit TShellTree(TMyShell* owner) : QTreeWidget(owner), FOwner(owner) {}
    bool InInput() const { return FInInput; }
    // Counted up by the owner's selectionChanged handler; Input compares it before and after an
    // event to notice a change that leaves the current item the same.
    int SelectionChanges = 0;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (FOwner->ShowLines()) QTreeWidget::drawRow(painter, option, index);
        else FOwner->DrawItem(*painter, option.rect, itemFromIndex(index));
    }
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override {
        if (FOwner->ShowLines()) QTreeWidget::drawBranches(painter, rect, index);
    }
    // Ctrl and Shift add to the selection only as the multi-select style allows.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override {
        QItemSelectionModel::SelectionFlags flags = QTreeWidget::selectionCommand(index, event);
        if (selectionMode() != ExtendedSelection) return flags;
        // The live keyboard state is just the fallback; a mouse or key event carries the modifiers
        // that held when it happened, which can differ by the time it is handled.
        Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
        if (event &&
            (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
             event->type() == QEvent::MouseMove))
            mods = static_cast<const QMouseEvent*>(event)->modifiers();
        else if (event && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
            mods = static_cast<const QKeyEvent*>(event)->modifiers();
        TMultiSelectStyles style = FOwner->MultiSelectStyle();
        bool refused = ((mods & Qt::ShiftModifier) && !style.Contains(msShiftSelect)) ||
            ((mods & Qt::ControlModifier) && !style.Contains(msControlSelect));
        // A modifier the style does not allow turns the action into a plain single selection.
        // NoUpdate is left alone, or events that should select nothing would start to select.
        if (refused && index.isValid() && flags != QItemSelectionModel::NoUpdate)
            return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        return flags;
    }
    void mousePressEvent(QMouseEvent* e) override {
        QPoint at = e->position().toPoint();
        // Runs before the busy test, so the owner hears of presses even while the network is
        // enumerated.
        if (FOwner->OnMouseDown)
            FOwner->OnMouseDown(FOwner, MouseButtonOf(e->button()),
                                ShiftStateFromModifiers(e->modifiers(), e->buttons()), at.x(), at.y());
        if (FOwner->NetworkBusy()) return e->accept();
        TFolderNode* item = itemAt(at);
        bool left = e->button() == Qt::LeftButton;
        // True means an enumeration has just started for this domain; the press is swallowed and
        // the selection stays as it was.
        if (item && left && FOwner->TreeChanging(item)) return e->accept();
        // Must be read before Qt handles the press, because ReportDeselection needs the old state
        // to see that the click removed the item from the selection.
        const bool wasSelected = item && item->isSelected();
        Input([&] { QTreeWidget::mousePressEvent(e); });
        if (left) FOwner->ReportDeselection(item, wasSelected);
        // A click on the label opens the item.
        if (item && left && e->position().x() >= TMyShell::NodeLevel(item) * indentation() + 18)
            item->setExpanded(true);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (FOwner->NetworkBusy()) return e->accept();
        TFolderNode* item = itemAt(e->position().toPoint());
        // Qt can also change the selection on release, so the same comparison is made here.
        const bool wasSelected = item && item->isSelected();
        Input([&] { QTreeWidget::mouseReleaseEvent(e); });
        if (e->button() == Qt::LeftButton) FOwner->ReportDeselection(item, wasSelected);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (FOwner->NetworkBusy()) return e->accept();
        Input([&] { QTreeWidget::mouseDoubleClickEvent(e); });
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (FOwner->NetworkBusy()) return e->accept();
        Input([&] { QTreeWidget::keyPressEvent(e); });
    }

private:
    // Runs Qt's handler and reports at most one selection for it, however many signals it raised.
    // Handlers can nest, so the outermost call alone compares and reports. A current item that
    // ended up unselected is left to ReportDeselection.
    template <class F>
    void Input(F&& handle) {
        TFolderNode* before = currentItem();
        int changes = SelectionChanges;
        bool outer = !FInInput;
        FInInput = true;
        handle();
        if (!outer) return;
        FInInput = false;
        TFolderNode* now = currentItem();
        if ((now != before || SelectionChanges != changes) && now && now->isSelected()) FOwner->ReportSelection(now);
    }

    TMyShell* FOwner;
    bool FInInput = false;
};

TMyShell::TMyShell(TComponent* owner, bool makeTreeOnInit, const TDriveTable* drives)
    : TCustomControl(owner), FTree(new TShellTree(this)), FDrives(drives), FMakeTreeOnInit(makeTreeOnInit) {
    // Without a table from the caller the control makes and owns one; a table passed in must
    // outlive it, since just the pointer is kept.
    if (!FDrives) {
        FOwnDrives = std::make_unique<TDriveTable>();
        FDrives = FOwnDrives.get();
    }
    FIcons = CutIconStrip(NetIconStrip(), 16);
    FExpandGlyph = ExpandGlyph();
    FCollapseGlyph = CollapseGlyph();
    SetDoubleBuffered(true);
    SetBounds(0, 0, 100, 100);
    // The tree starts at x 13 and takes the remaining 87 of the 100 pixels; the strip on its left
    // is the control's own band.
    FTree->setGeometry(13, 0, 87, 100);
    FTree->setHeaderHidden(true);
    FTree->setFrameShape(QFrame::NoFrame);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A press on a label already expands the node, and Qt's toggle on the second click would close
    // it again.
    FTree->setExpandsOnDoubleClick(false);
    FTree->setIconSize(QSize(16, 16));
    FTree->setIndentation(19);
    FTree->viewport()->installEventFilter(this);
    QObject::connect(FTree, &QTreeWidget::itemExpanded, this, [this](TFolderNode* n) {
        // Qt signals after it has expanded the node, so a refusal has to be undone. The tree's
        // signals are blocked meanwhile, so that the collapse isn't announced as one.
        if (!TreeExpanding(n)) {
            QSignalBlocker block(FTree);
            n->setExpanded(false);
        }
    });
    QObject::connect(FTree, &QTreeWidget::currentItemChanged, this,
                     [this](TFolderNode* n, TFolderNode*) { TreeCurrentChanged(n); });
    QObject::connect(
        FTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this](const QItemSelection& selected, const QItemSelection&) {
            // Counted before the report below, so that Input sees the change whichever way it is
            // reported.
            ++FTree->SelectionChanges;
            // A new current item is reported by its change; this serves a current item
            // selected again.
            TFolderNode* cur = FTree->currentItem();
            if (!FTree->InInput() && cur && cur == FLastCurrent && selected.contains(FTree->currentIndex()))
                ReportSelection(cur);
            // The band shows the selection too, and it lies outside the tree, which repaints
            // itself alone.
            update(0, 0, BandWidth, height());
        });
    FProgressTimer.setInterval(30);
    QObject::connect(&FProgressTimer, &QTimer::timeout, this, [this] { NetProgressTick(); });
    ResetTreeState();
    if (makeTreeOnInit) MakeTree();
}

TMyShell::~TMyShell() { FreeTree(); }

QTreeWidget& TMyShell::Tree() { return *FTree; }

TNodeEntry* TMyShell::Entry(TFolderNode* node) const {
    // Null for a null node and for plain placeholder items, so callers can use the result as their
    // test for a real node.
    return node && node->type() == kNodeType ? &static_cast<TShellNode*>(node)->Entry : nullptr;
}

int TMyShell::NodeLevel(TFolderNode* node) {
    int level = 0;
    // Counts the ancestors: the desktop root is level 0, the documents node level 1. The node must
    // not be null.
    for (TFolderNode* p = node->parent(); p; p = p->parent()) ++level;
    return level;
}

bool TMyShell::IsPlaceholder(TFolderNode* node) {
    if (!node) return false;
    // Placeholders come in two forms: plain items without an entry, and nodes whose entry is
    // marked nkCopied.
    if (node->type() != kNodeType) return true;
    return static_cast<TShellNode*>(node)->Entry.Kind == nkCopied;
}

int TMyShell::IconIndex(TFolderNode* node) const {
    QVariant v = node ? node->data(0, kIconRole) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

std::string TMyShell::NodePath(TFolderNode* node) const {
    // The root's entry has an empty path, so its folder is worked out here. That empty path also
    // makes FillFolderNode pass the root by; BuildTree fills it itself.
    if (node && node == FRoot) return WithoutDelimiter(GetDesktopFolder());
    TNodeEntry* e = Entry(node);
    return e ? e->Path : std::string();
}

int TMyShell::SelectCount() const { return static_cast<int>(FTree->selectedItems().size()); }

void TMyShell::SetMultiSelect(bool value) {
    FMultiSelect = value;
    FTree->setSelectionMode(value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TMyShell::SetShowLines(bool value) {
    FShowLines = value;
    FTree->setMouseTracking(value);
    FTree->viewport()->update();
}

void TMyShell::SetMakeTreeOnInit(bool value) {
    FMakeTreeOnInit = value;
    // An existing tree is left as it is, and network results already held are not dropped.
    if (value && !FTreeBuilt) MakeTree(false);
}

// The new node belongs to its parent, or to the tree when the parent is null. The placeholder
// child makes Qt draw an expander before the contents are read. The icon index is stored even when
// FIcons has no picture for it, so IconIndex still returns it.
TFolderNode* TMyShell::AddNode(TFolderNode* parent, const std::string& text, uint8_t kind, const std::string& path,
                               int icon, bool placeholder) {
    auto* n = parent ? new TShellNode(parent) : new TShellNode(FTree);
    n->setText(0, QString::fromStdString(text));
    n->Entry.Kind = kind;
    n->Entry.Path = path;
    n->setData(0, kIconRole, icon);
    if (icon >= 0 && icon < static_cast<int>(FIcons.size())) n->setIcon(0, QIcon(FIcons[static_cast<size_t>(icon)]));
    if (placeholder) new QTreeWidgetItem(n);
    return n;
}

void TMyShell::DeleteChildren(TFolderNode* node) {
    // Climbs from the picked node; if the way up passes a child of this node, the picked node is
    // about to be deleted and must be forgotten first. Picking the node itself does no harm, as it
    // stays.
    for (TFolderNode* p = FPickedNode; p; p = p->parent())
        if (p->parent() == node) {
            ClearPickedNode();
            break;
        }
    qDeleteAll(node->takeChildren());
}

void TMyShell::RemovePlaceholder(TFolderNode* node) {
    // takeChild hands the item over to the caller, hence the delete.
    if (node->childCount() > 0 && IsPlaceholder(node->child(0))) delete node->takeChild(0);
}

void TMyShell::MakeTree(bool renewNetwork) {
    // A running enumeration was started for a node of the present tree, which a rebuild would
    // delete.
    if (FNetThread) return;
    ClearPickedNode();
    if (renewNetwork) {
        // Dropped before BuildTree, which would otherwise copy the old results into the new tree.
        FNetRoot.clear();
        FNetEnumerated = false;
    }
    BuildTree();
    if (renewNetwork) RefreshNetwork();
    if (!FInitialFolder.empty()) GotoFolder(FInitialFolder);
    update();
}

void TMyShell::BuildTree() {
    if (FNetThread) return;
    ClearPickedNode();
    FTree->clear();
    FLastCurrent = nullptr;
    // Tells a GotoFolder further up the call stack that its node pointers are no longer valid.
    ++FTreeGeneration;
    const TNames& names = NodeNames();
    std::string desktop = WithoutDelimiter(GetDesktopFolder());
    std::string documents = WithoutDelimiter(GetPersonalFolder());
    FRoot = AddNode(nullptr, names.Root, nkSpecial, "", niDesktop, false);
    FDocuments = AddNode(FRoot, names.Documents, nkSpecial, documents, niDocuments, false);
    AddSubFolders(FDocuments, true, 1, documents);
    FComputer = AddNode(FRoot, names.Computer, nkSpecial, "", niComputer, false);
    AddDrives(FComputer);
    FPlaces = AddNode(FRoot, names.Places, nkSpecial, "", niPlaces, false);
    // The placeholder is needed just until a first enumeration has succeeded; after that, the held
    // results are copied in on each rebuild.
    FEntireNetwork = AddNode(FPlaces, names.Entire, nkSpecial, "", niEntireNetwork, !FNetEnumerated);
    if (FNetEnumerated) CopySubtree(FNetRoot, FEntireNetwork);
    AddNetHoodNodes(FPlaces);
    // Comes after the fixed nodes, so the desktop's folders are listed below them. AddSubFolders
    // matches by path, so a documents folder that lies on the desktop is not added twice.
    AddSubFolders(FRoot, true, 1, desktop);
    FRoot->setExpanded(true);
    FTreeBuilt = true;
}

void TMyShell::AddDrives(TFolderNode* computer) {
    for (const std::string& root : FDrives->DriveRoots()) {
        std::string path = WithoutDelimiter(root);
        if (!QFileInfo(QString::fromStdString(path)).isDir()) continue;  // files mounted over files
        TDriveData d;
        if (!FDrives->ReadDriveEntry(root, d)) continue;
        // The placeholder is set without looking into the drive, so its contents are read when the
        // user opens it.
        AddNode(computer, DriveCaption(d), nkFolder, path, DriveIcon(d.DriveType), true);
    }
}

void TMyShell::AddNetHoodNodes(TFolderNode* parent) {
    for (const TNetPlace& place : ReadNetHood())
        AddNode(parent, place.Name, nkFolder, place.Target, NetPlaceIcon(place.Target), true);
}

// Returns the number of folders found, deeper levels included. A child that already has the path
// is reused, so a repeated call adds no duplicates. Depth 1 reads the folder's direct children; an
// empty folder text or a depth below 1 does nothing.
int TMyShell::AddSubFolders(TFolderNode* node, bool placeholders, int depth, const std::string& folder) {
    if (depth < 1 || folder.empty()) return 0;
    int count = 0;
    QDir dir(QString::fromStdString(folder));
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        std::string full = JoinPath(folder, name.toStdString());
        TFolderNode* child = nullptr;
        for (int i = 0; i < node->childCount() && !child; ++i)
            if (TNodeEntry* e = Entry(node->child(i)); e && e->Path == full) child = node->child(i);
        if (!child) child = AddNode(node, name.toStdString(), nkFolder, full, niFolder, false);
        // The child's own folders are probed but not added, which keeps each step to one level of
        // nodes.
        if (placeholders && child->childCount() == 0 && HasSubFolders(full)) new QTreeWidgetItem(child);
        ++count;
        if (depth - 1 > 0) count += AddSubFolders(child, placeholders, depth - 1, full);
    }
    return count;
}

void TMyShell::FillFolderNode(TFolderNode* node) {
    TNodeEntry* e = Entry(node);
    if (!e || (e->Kind != nkFolder && e->Kind != nkSpecial && e->Kind != nkDiskShare) || e->Path.empty()) return;
    // A lone placeholder means the folder was never read. A node with no children is probed again,
    // since folders may have appeared since. Any other node counts as filled and isn't compared
    // with the disk.
    if (node->childCount() == 1 && IsPlaceholder(node->child(0))) {
        RemovePlaceholder(node);
        AddSubFolders(node, true, 1, e->Path);
    } else if (node->childCount() == 0 && HasSubFolders(e->Path)) {
        AddSubFolders(node, true, 1, e->Path);
    }
}

void TMyShell::FreeTree() {
    // Has to come first: ResetTreeState returns without doing anything while the thread object
    // exists.
    FNetThread.reset();  // requests stop and joins
    StopNetProgress();
    ResetTreeState();
    FNetRoot.clear();
    FNetEnumerated = false;
    FreeScan(FItemBuffer);
    FreeScan(FBandBuffer);
}

void TMyShell::ResetTreeState() {
    if (FNetThread) return;
    ClearPickedNode();
    FTree->clear();
    FLastCurrent = nullptr;
    ++FTreeGeneration;
    // These pointed into the tree just cleared; GotoFolder and StartNodeFor test them for null
    // before use.
    FRoot = FDocuments = FComputer = FPlaces = FEntireNetwork = nullptr;
    FNetSource = nullptr;
    FNetTarget = nullptr;
    FNetPath.clear();
    FTreeBuilt = false;
    QPalette palette = FTree->palette();
    palette.setColor(QPalette::Base, QColor(GetRValue(ColorBase), GetGValue(ColorBase), GetBValue(ColorBase)));
    FTree->setPalette(palette);
}

// Selection.

void TMyShell::ReportSelection(TFolderNode* node) {
    if (FSuppressEvents || !node || !node->isSelected()) return;
    TNodeEntry* e = Entry(node);
    // Network levels such as domains and servers are no folders and raise no event.
    if (!e || (e->Kind != nkFolder && e->Kind != nkSpecial && e->Kind != nkDiskShare)) return;
    std::string path = NodePath(node);
    // "My Computer" and the network nodes are nkSpecial but have no path, so they end here.
    if (path.empty()) return;
    // Set before the handlers run, so they already see the new folder.
    FFolder = path;
    // With several nodes selected but no OnMultiSelect handler, the event goes to OnSelectFolder.
    if (SelectCount() > 1 && OnMultiSelect) OnMultiSelect(this, path, node);
    else if (OnSelectFolder) OnSelectFolder(this, path, node);
}

void TMyShell::ReportDeselection(TFolderNode* node, bool wasSelected) {
    if (!wasSelected || !node || node->isSelected() || FSuppressEvents || !Entry(node)) return;
    // The last selected node can't be deselected by a click: it is selected again, with events
    // suppressed so that the repair isn't reported as a new selection. The old flag is put back,
    // as the caller may have set it already.
    if (SelectCount() == 0) {
        const bool saved = FSuppressEvents;
        FSuppressEvents = true;
        node->setSelected(true);
        FSuppressEvents = saved;
        return;
    }
    if (OnMultiDeSelect) OnMultiDeSelect(this, NodePath(node), node);
    update(0, 0, BandWidth, height());
}

void TMyShell::TreeCurrentChanged(TFolderNode* node) {
    // Recorded even for null and while the network is busy, because the selectionChanged handler
    // compares against it.
    FLastCurrent = node;
    if (!node || FNetThread || FTree->topLevelItemCount() == 0) return;
    FillFolderNode(node);
    // During user input the report is left to Input, which sends it once the view has settled;
    // reporting here as well would double it.
    if (!FTree->InInput() && node->isSelected()) ReportSelection(node);
}

bool TMyShell::TreeChanging(TFolderNode* node) {
    TNodeEntry* e = Entry(node);
    // An empty mirror means the domain has not been enumerated yet.
    if (e && e->Kind == nkDomain && e->Mirror && e->Mirror->Children.empty())
        return StartNetThread(nrDomain, e->Mirror, node, node->text(0).toStdString());
    return false;
}

// Returning false makes the itemExpanded handler close the node again. That happens for any node
// while the thread runs, and for a provider or domain whose contents are still to be fetched by
// it. Folders and servers are filled before this returns, so they open at once.
bool TMyShell::TreeExpanding(TFolderNode* node) {
    if (FNetThread) return false;
    if (node == FEntireNetwork && node->childCount() == 1 && IsPlaceholder(node->child(0))) {
        RefreshNetwork();
        return false;
    }
    TNodeEntry* e = Entry(node);
    if (!e) return true;
    switch (e->Kind) {
    case nkProvider:
        if (e->Mirror && e->Mirror->Children.empty()) {
            StartNetThread(nrRoot, nullptr, node, node->text(0).toStdString());
            return false;
        }
        return true;
    case nkDomain:
        if (e->Mirror && e->Mirror->Children.empty()) {
            StartNetThread(nrDomain, e->Mirror, node, node->text(0).toStdString());
            return false;
        }
        return true;
    case nkServer:
        if (e->Mirror && e->Mirror->Children.empty()) EnumerateServer(node);
        return true;
    case nkDiskShare:
        // A share whose path is not a folder at the moment stays closed and keeps its placeholder
        // for a later try.
        if (!QFileInfo(QString::fromStdString(e->Path)).isDir()) return false;
        FillFolderNode(node);
        return true;
    case nkFolder:
    case nkSpecial:
        FillFolderNode(node);
        return true;
    default:
        return true;
    }
}

// Chooses the branch to search and fills levels to match it. Documents are tried first, so a
// documents folder on the desktop is entered through its own node. A path equal to either folder
// is excluded, because GotoFolder selects those two nodes directly.
TFolderNode* TMyShell::StartNodeFor(const std::string& path, std::vector<std::string>& levels) {
    std::string documents = WithoutDelimiter(GetPersonalFolder());
    std::string desktop = WithoutDelimiter(GetDesktopFolder());
    if (FDocuments && path != documents && IsBelow(path, documents)) {
        levels = RelativeToBaseFolder(path, documents);
        return FDocuments;
    }
    if (FRoot && path != desktop && IsBelow(path, desktop)) {
        levels = RelativeToBaseFolder(path, desktop);
        return FRoot;
    }
    if (!FComputer) return nullptr;
    // The drive is the deepest mount that holds the path.
    std::string drive;
    // With mounts / and /mnt/usb, the path /mnt/usb/a/b is below both; the longer one wins and
    // levels become {/mnt/usb, a, b}.
    for (int i = 0; i < FComputer->childCount(); ++i)
        if (TNodeEntry* e = Entry(FComputer->child(i)); e && IsBelow(path, e->Path) && e->Path.size() > drive.size())
            drive = e->Path;
    if (drive.empty()) return nullptr;
    levels = {drive};
    if (path != drive)
        for (std::string& name : LevelsBelow(path, drive)) levels.push_back(std::move(name));
    return FComputer;
}

TFolderNode* TMyShell::FindFromStartNode(TFolderNode* start, const std::vector<std::string>& levels, size_t& matched) {
    matched = 0;
    if (levels.empty()) return nullptr;
    TFolderNode* node = nullptr;
    // The first level is compared by path, since the text of a drive node is a caption such as
    // "Disk (/mnt/usb)".
    for (int i = 0; i < start->childCount() && !node; ++i)
        if (TNodeEntry* e = Entry(start->child(i)); e && e->Path == levels[0]) node = start->child(i);
    if (!node) return nullptr;
    matched = 1;
    return DescendByNames(node, levels, matched);
}

TFolderNode* TMyShell::DescendByNames(TFolderNode* node, const std::vector<std::string>& levels,
                                      size_t& matched) const {
    // Goes down as far as nodes exist and returns the deepest one. A matched smaller than the
    // number of levels tells the caller that the rest isn't loaded or doesn't exist.
    while (node && matched < levels.size()) {
        TFolderNode* next = nullptr;
        QString name = QString::fromStdString(levels[matched]);
        for (int i = 0; i < node->childCount() && !next; ++i)
            if (Entry(node->child(i)) && node->child(i)->text(0) == name) next = node->child(i);
        if (!next) break;
        node = next;
        ++matched;
    }
    return node;
}

TFolderNode* TMyShell::GotoFolder(const std::string& path) {
    if (FNetThread || !FRoot || FWalking) return nullptr;
    std::string target = WithoutDelimiter(path);
    if (target.empty() || !QFileInfo(QString::fromStdString(target)).isDir()) return nullptr;
    // The desktop is selected but null is returned, the same as on failure; SetFolder tests for
    // this folder beforehand.
    if (IncludeTrailingPathDelimiter(target) == GetDesktopFolder()) {
        SelectNode(FRoot);
        return nullptr;
    }
    if (target == WithoutDelimiter(GetPersonalFolder()) && FDocuments) {
        SelectNode(FDocuments);
        FDocuments->setExpanded(true);
        return FDocuments;
    }
    std::vector<std::string> levels;
    TFolderNode* start = StartNodeFor(target, levels);
    if (!start) return nullptr;
    TFolderNode* last = nullptr;
    const uint64_t generation = FTreeGeneration;
    // The owner's handlers run on the way; a walk of theirs is refused, a rebuilt tree ends this one.
    FWalking = true;
    // Clears the flag on every way out, including the early returns after a rebuild.
    struct TWalkEnd {
        bool& Flag;
        ~TWalkEnd() { Flag = false; }
    } walkEnd{FWalking};
    // Each pass selects the deepest node present, which loads its children, so the next pass gets
    // further. With {/mnt/usb, a, b} and nothing loaded, the passes reach the drive, then a, then
    // b. Reaching the same node twice means a level is missing, and the walk ends.
    for (size_t i = 0; i < levels.size(); ++i) {
        size_t matched = 0;
        TFolderNode* node = FindFromStartNode(start, levels, matched);
        if (!node || node == last) break;
        SelectNode(node);
        if (generation != FTreeGeneration) return nullptr;
        node->setExpanded(true);
        if (generation != FTreeGeneration) return nullptr;
        // Lets pending events run between the levels; their handlers may rebuild the tree, hence
        // the generation test that follows.
        QCoreApplication::processEvents();
        if (generation != FTreeGeneration) return nullptr;
        last = node;
        if (matched == levels.size()) break;
    }
    if (last) {
        SelectNode(last);
        if (generation != FTreeGeneration) return nullptr;
        last->setExpanded(true);
    }
    // May be an ancestor of the wanted folder when the walk stopped early.
    return last;
}

bool TMyShell::SetFolder(const std::string& path) {
    if (!path.empty() && IncludeTrailingPathDelimiter(WithoutDelimiter(path)) == GetDesktopFolder() &&
        QFileInfo(QString::fromStdString(path)).isDir()) {
        GotoFolder(path);
        return true;
    }
    TFolderNode* node = GotoFolder(path);
    // GotoFolder can stop at an ancestor, so success needs the path of the node reached to be the
    // one asked for.
    return node && NodePath(node) == WithoutDelimiter(path);
}

void TMyShell::SelectFolders(const std::vector<std::string>& list) {
    bool saved = FSuppressEvents;
    FSuppressEvents = true;
    std::vector<TFolderNode*> nodes;
    // Every GotoFolder clears the previous selection, so the nodes are collected first and
    // selected together afterwards.
    for (const std::string& path : list)
        if (TFolderNode* node = GotoFolder(path)) nodes.push_back(node);
    for (TFolderNode* node : nodes) node->setSelected(true);
    FSuppressEvents = saved;
}

void TMyShell::SelectNode(TFolderNode* node) {
    // Explicit: held modifier keys must not turn this into a toggle.
    FTree->setCurrentItem(node, 0, QItemSelectionModel::ClearAndSelect);
}

void TMyShell::ClearSelection() { FTree->clearSelection(); }

void TMyShell::ExpandAll(TFolderNode* node, bool expand) {
    if (!node) return;
    std::function<void(TFolderNode*)> walk = [&](TFolderNode* n) {
        // Expanding loads the node's folders before the loop below counts its children, so this
        // reads the disk all the way down.
        n->setExpanded(expand);
        for (int i = 0; i < n->childCount(); ++i)
            if (!IsPlaceholder(n->child(i))) walk(n->child(i));
    };
    walk(node);
    if (expand) FTree->scrollToItem(node, QAbstractItemView::PositionAtTop);
}

void TMyShell::PickNodeAt(int x, int y) {
    FPickedNode = FTree->itemAt(x, y);
    // A placeholder is not a pick. The path is stored beside the node, and both are cleared
    // together.
    if (FPickedNode && !Entry(FPickedNode)) FPickedNode = nullptr;
    FPickedPath = NodePath(FPickedNode);
}

void TMyShell::ClearPickedNode() {
    FPickedNode = nullptr;
    FPickedPath.clear();
}

void TMyShell::AssignSubFolderIds(TFolderNode* node, const std::vector<std::pair<std::string, int32_t>>& list) {
    if (!node) return;
    for (int i = 0; i < node->childCount(); ++i) {
        TNodeEntry* e = Entry(node->child(i));
        // An id once given is kept. Among equal names in the list the first wins, and just the
        // direct children are looked at.
        if (!e || e->Path.empty() || e->Id != 0) continue;
        std::string text = node->child(i)->text(0).toStdString();
        for (const auto& [name, id] : list)
            if (name == text) {
                e->Id = id;
                break;
            }
    }
}

// History.

void TMyShell::AddHistory(const std::string& path) {
    AddToRecentList(FHistory, path, MaxHist);
    // Position 0 is the newest entry, so the next HistoryOlder gives entry 1.
    FHistoryPos = 0;
}

std::string TMyShell::HistoryOlder() {
    // After LoadHistory the position is -1, so the first step back gives entry 0. At the oldest
    // entry the answer is "" and the position stays.
    int pos = FHistoryPos < 0 ? -1 : FHistoryPos;
    if (pos + 1 >= static_cast<int>(FHistory.size())) return "";
    FHistoryPos = pos + 1;
    return FHistory[static_cast<size_t>(FHistoryPos)];
}

std::string TMyShell::HistoryNewer() {
    if (FHistoryPos <= 0 || FHistoryPos >= static_cast<int>(FHistory.size())) return "";
    --FHistoryPos;
    return FHistory[static_cast<size_t>(FHistoryPos)];
}

bool TMyShell::LoadHistory(const std::string& file, std::string* error) {
    if (error) error->clear();
    std::error_code ec;
    // A missing file gives false with an empty error, which lets the caller tell it from a file
    // that can't be used.
    if (!std::filesystem::exists(file, ec)) return false;
    std::string text, reason;
    if (!std::filesystem::is_regular_file(file, ec)) reason = "not a file";
    else ReadWholeFile(file, text, &reason);
    std::vector<std::string> lines;
    for (const std::string& line : reason.empty() ? TextToLines(text) : std::vector<std::string>{}) {
        if (line.empty()) continue;
        // The cast matters where char is signed: bytes of UTF-8 letters would be negative there
        // and count as control characters.
        const bool control = std::any_of(line.begin(), line.end(),
                                         [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; });
        if (control) {
            reason = "not a text file";
            break;
        }
        lines.push_back(line);
    }
    if (!reason.empty()) {
        if (error) *error = reason;
        return false;
    }
    // Replaced after the whole file has passed, so a failed load leaves the present history as it
    // was.
    FHistory = std::move(lines);
    FHistoryPos = -1;
    return true;
}

bool TMyShell::SaveHistory(const std::string& file) const {
    std::string text;
    // Each line ends in LF, and TextToLines adds no empty line for the last one, so a saved list
    // loads back unchanged if it has no empty lines or control characters.
    for (const std::string& line : FHistory) text += line + "\n";
    return SaveFileAtomic(file, text);
}
