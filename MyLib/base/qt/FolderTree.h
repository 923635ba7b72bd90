#pragma once
// TMyShell: the folder pane. The desktop, the documents, the computer with its mounts and the
// network; folder levels are filled when they are opened; the network is enumerated on a worker.
#include <QProgressBar>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QTreeWidget>
#include <QWidget>

#include "base/qt/NetThread.h"

// What the tree needs of a progress bar while the network is enumerated.
class INetProgress {
public:
  virtual ~INetProgress() = default;
  virtual void SetRange(int minimum, int maximum) = 0;
  virtual void StepBusy(int delta) = 0;
  virtual void SetVisible(bool visible) = 0;
};

// A plain Qt bar in busy mode.
class TPlainNetProgress : public INetProgress {
public:
  explicit TPlainNetProgress(QProgressBar* bar) : FBar(bar) {}
  void SetRange(int minimum, int maximum) override;
  void StepBusy(int delta) override;
  void SetVisible(bool visible) override;

private:
  QProgressBar* FBar;
};

enum TNodeKind : uint8_t { nkFolder = 1, nkSpecial = 2, nkCopied = 10 };

struct TNodeEntry {
  uint8_t Kind = nkFolder;
  int32_t Id = 0;
  std::string Path;
};

class TMyShell;
using TTreeNode = QTreeWidgetItem;
using TOnMSHSelectFolder = std::function<void(TMyShell* Sender, const std::string& SelFolder, TTreeNode* Node)>;

class TMyShell : public QWidget {
public:
  explicit TMyShell(QWidget* parent = nullptr, bool makeTreeOnInit = true);
  ~TMyShell() override;

  // Builds the top nodes (MakeTreeOnInit does it at creation).
  void MakeTree();
  // Stops a running network enumeration and removes every node.
  void FreeTree();
  QTreeWidget& Tree() { return *FTree; }
  TNodeEntry* Entry(TTreeNode* node) const;

  const std::string& Folder() const { return FFolder; }
  // Opens and selects the node of a folder below one of the top nodes; false when none holds it.
  bool SetFolder(const std::string& path);

  // The network: no provider finds nothing.
  void SetNetworkProvider(INetworkProvider* provider) { FProvider = provider; }
  void SetNetProgress(INetProgress* progress) { FNetProgress = progress; }
  // Lists the providers under "Entire Network" on the worker; false while one runs.
  bool RefreshNetwork();
  bool NetworkBusy() const { return FNetThread != nullptr; }
  TTreeNode* EntireNetworkNode() const { return FEntireNetwork; }

  int ColorAlpha = 50;
  uint32_t ColorInvert = 0xFF0000;
  int MaxHist = 16;
  std::vector<std::string> History;
  TOnMSHSelectFolder OnSelectFolder;
  std::function<void(TMyShell* Sender)> OnNetworkDone;

private:
  TTreeNode* AddNode(TTreeNode* parent, const std::string& text, uint8_t kind, const std::string& path,
                     bool placeholder);
  static bool IsPlaceholder(TTreeNode* node);
  // Fills a node holding a placeholder; the count of sub-folders.
  int FillNode(TTreeNode* node);
  void Changed(TTreeNode* node);
  static void DeleteChildren(TTreeNode* node);
  void AddMounts(TTreeNode* computer);
  void NetworkDone(std::vector<TNetResource> found);
  void AddNetNodes(TTreeNode* parent, const std::vector<TNetResource>& list);
  void StopProgress();

  QTreeWidget* FTree;
  std::vector<std::unique_ptr<TNodeEntry>> FEntries;
  std::string FFolder;
  TTreeNode* FEntireNetwork = nullptr;
  INetworkProvider* FProvider = nullptr;
  INetProgress* FNetProgress = nullptr;
  std::unique_ptr<TNetThread> FNetThread;
  QTimer FProgressTimer;
  qint64 FProgressStart = 0;
};
