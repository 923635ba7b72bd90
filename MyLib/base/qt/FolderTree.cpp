#include "base/qt/FolderTree.h"

#include <QDateTime>
#include <algorithm>
#include <QDir>
#include <QStorageInfo>
#include <QCoreApplication>

#include "base/core/Dates.h"
#include "base/core/UserFolders.h"

namespace {

struct TNames {
  const char *Root, *Computer, *Places, *Entire, *Documents;
};

const TNames& NodeNames() {
  static const TNames japanese{"デスクトップ", "マイコンピュータ", "マイネットワーク", "ネットワーク全体", "マイドキュメント"};
  static const TNames english{"Desktop", "My Computer", "My Network Places", "Entire Network", "My Documents"};
  return UserPrimaryLanguage() == 17 ? japanese : english;
}

std::string WithoutDelimiter(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

bool HasSubFolders(const std::string& folder) {
  return !QDir(QString::fromStdString(folder)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
}

bool IsBelow(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  if (path == folder) return true;
  std::string f = folder == "/" ? folder : folder + "/";
  return path.compare(0, f.size(), f) == 0;
}

}  // namespace

void TPlainNetProgress::SetRange(int minimum, int maximum) {
  FBar->setRange(minimum, maximum);
  FBar->setValue(minimum);
}

void TPlainNetProgress::StepBusy(int) {
  FBar->setVisible(true);
  FBar->setRange(0, 0);  // Qt's busy pattern
}

void TPlainNetProgress::SetVisible(bool visible) { FBar->setVisible(visible); }

TMyShell::TMyShell(QWidget* parent, bool makeTreeOnInit) : QWidget(parent), FTree(new QTreeWidget(this)) {
  resize(100, 100);
  FTree->setGeometry(13, 0, 87, 100);
  FTree->setHeaderHidden(true);
  FTree->setFrameShape(QFrame::NoFrame);
  FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QObject::connect(FTree, &QTreeWidget::itemExpanded, this, [this](TTreeNode* n) {
    if (!FNetThread) FillNode(n);
  });
  QObject::connect(FTree, &QTreeWidget::currentItemChanged, this, [this](TTreeNode* n, TTreeNode*) { Changed(n); });
  FProgressTimer.setInterval(30);
  QObject::connect(&FProgressTimer, &QTimer::timeout, [this] {
    if (!FNetProgress) return;
    if (QDateTime::currentMSecsSinceEpoch() - FProgressStart >= 500) FNetProgress->SetVisible(true);
    FNetProgress->StepBusy(1);
  });
  if (makeTreeOnInit) MakeTree();
}

TMyShell::~TMyShell() { FreeTree(); }

TNodeEntry* TMyShell::Entry(TTreeNode* node) const {
  return node ? static_cast<TNodeEntry*>(node->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

void TMyShell::DeleteChildren(TTreeNode* node) { qDeleteAll(node->takeChildren()); }

TTreeNode* TMyShell::AddNode(TTreeNode* parent, const std::string& text, uint8_t kind, const std::string& path,
                             bool placeholder) {
  auto* n = parent ? new TTreeNode(parent) : new TTreeNode(FTree);
  n->setText(0, QString::fromStdString(text));
  FEntries.push_back(std::make_unique<TNodeEntry>(TNodeEntry{kind, 0, path}));
  n->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(FEntries.back().get())));
  if (placeholder) new TTreeNode(n);
  return n;
}

bool TMyShell::IsPlaceholder(TTreeNode* node) { return node && node->text(0).isEmpty() && !node->data(0, Qt::UserRole).isValid(); }

void TMyShell::MakeTree() {
  if (FNetThread) return;
  FreeTree();
  const TNames& names = NodeNames();
  std::string desktop = WithoutDelimiter(GetDesktopFolder());
  TTreeNode* root = AddNode(nullptr, names.Root, nkSpecial, desktop, false);
  std::string documents = WithoutDelimiter(GetPersonalFolder());
  AddNode(root, names.Documents, nkFolder, documents, HasSubFolders(documents));
  TTreeNode* computer = AddNode(root, names.Computer, nkSpecial, "", false);
  AddMounts(computer);
  TTreeNode* places = AddNode(root, names.Places, nkSpecial, "", false);
  FEntireNetwork = AddNode(places, names.Entire, nkSpecial, "", false);
  if (HasSubFolders(desktop))
    for (const QString& d : QDir(QString::fromStdString(desktop)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      std::string p = desktop + "/" + d.toStdString();
      AddNode(root, d.toStdString(), nkFolder, p, HasSubFolders(p));
    }
  root->setExpanded(true);
}

void TMyShell::AddMounts(TTreeNode* computer) {
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    if (!v.isValid() || !v.isReady()) continue;
    QByteArray type = v.fileSystemType();
    // Kernel and virtual file systems are not places for pictures.
    static const QList<QByteArray> skipped = {"proc", "sysfs", "tmpfs", "devtmpfs", "devpts", "cgroup", "cgroup2",
                                              "overlay", "squashfs", "mqueue", "debugfs", "tracefs", "securityfs",
                                              "pstore", "bpf", "autofs", "fusectl", "configfs", "hugetlbfs"};
    if (skipped.contains(type) && v.rootPath() != "/") continue;
    std::string path = v.rootPath().toStdString();
    std::string name = v.rootPath() == "/" ? std::string("/") : v.displayName().toStdString();
    AddNode(computer, name, nkFolder, path, HasSubFolders(path));
  }
}

void TMyShell::FreeTree() {
  FNetThread.reset();  // requests stop and joins
  StopProgress();
  FTree->clear();
  FEntries.clear();
  FEntireNetwork = nullptr;
}

int TMyShell::FillNode(TTreeNode* node) {
  TNodeEntry* e = Entry(node);
  if (!e || node->childCount() != 1 || !IsPlaceholder(node->child(0))) return 0;
  delete node->takeChild(0);
  if (e->Kind != nkFolder) return 0;
  int count = 0;
  QDir dir(QString::fromStdString(e->Path));
  for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
    std::string p = (e->Path == "/" ? std::string() : e->Path) + "/" + name.toStdString();
    AddNode(node, name.toStdString(), nkFolder, p, HasSubFolders(p));
    ++count;
  }
  return count;
}

void TMyShell::Changed(TTreeNode* node) {
  TNodeEntry* e = Entry(node);
  if (!e || e->Kind != nkFolder || FNetThread) return;
  FFolder = e->Path;
  History.erase(std::remove(History.begin(), History.end(), FFolder), History.end());
  History.insert(History.begin(), FFolder);
  if (MaxHist > 0 && static_cast<int>(History.size()) > MaxHist) History.resize(static_cast<size_t>(MaxHist));
  if (OnSelectFolder) OnSelectFolder(this, FFolder, node);
}

bool TMyShell::SetFolder(const std::string& path) {
  std::string target = WithoutDelimiter(path);
  TTreeNode* best = nullptr;
  // The deepest top-level folder node that holds the path.
  std::function<void(TTreeNode*)> scan = [&](TTreeNode* n) {
    TNodeEntry* e = Entry(n);
    if (e && e->Kind == nkFolder && IsBelow(target, e->Path) &&
        (!best || Entry(best)->Path.size() < e->Path.size()))
      best = n;
    if (!e || e->Kind == nkSpecial)
      for (int i = 0; i < n->childCount(); ++i) scan(n->child(i));
  };
  for (int i = 0; i < FTree->topLevelItemCount(); ++i) scan(FTree->topLevelItem(i));
  if (!best) return false;
  TTreeNode* node = best;
  while (Entry(node)->Path != target) {
    FillNode(node);
    TTreeNode* next = nullptr;
    for (int i = 0; i < node->childCount() && !next; ++i)
      if (TNodeEntry* e = Entry(node->child(i)); e && IsBelow(target, e->Path)) next = node->child(i);
    if (!next) return false;
    node->setExpanded(true);
    node = next;
  }
  FTree->setCurrentItem(node);
  return true;
}

bool TMyShell::RefreshNetwork() {
  if (FNetThread || !FEntireNetwork) return false;
  DeleteChildren(FEntireNetwork);
  if (FNetProgress) FNetProgress->SetRange(0, 50);
  FProgressStart = QDateTime::currentMSecsSinceEpoch();
  FProgressTimer.start();
  FNetThread = std::make_unique<TNetThread>(FProvider, nullptr, 1, this,
                                            [this](std::vector<TNetResource> found) { NetworkDone(std::move(found)); });
  return true;
}

void TMyShell::StopProgress() {
  FProgressTimer.stop();
  if (FNetProgress) FNetProgress->SetVisible(false);
}

void TMyShell::AddNetNodes(TTreeNode* parent, const std::vector<TNetResource>& list) {
  for (const TNetResource& r : list) {
    bool opens = r.Kind == nkServer || r.Kind == nkDiskShare;
    TTreeNode* n = AddNode(parent, r.Name, r.Kind, r.Path, opens && r.Children.empty());
    AddNetNodes(n, r.Children);
  }
}

void TMyShell::NetworkDone(std::vector<TNetResource> found) {
  FNetThread.reset();
  StopProgress();
  if (FEntireNetwork) AddNetNodes(FEntireNetwork, found);
  if (OnNetworkDone) OnNetworkDone(this);
}
