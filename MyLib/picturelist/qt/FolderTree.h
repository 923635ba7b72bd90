#pragma once
// TMyShell: the folder pane. The desktop, the documents, the computer with its mounts and the
// network; folder levels are filled when they are opened; the network is enumerated on a worker.
// A band along the left edge holds one check box per visible item for selecting several folders.
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/core/Drives.h"
#include "base/core/Set.h"
#include "base/qt/ChildSkinHooks.h"
#include "base/qt/NetThread.h"
#include "imaging/core/BmpScan.h"
#include "imaging/core/Colors.h"
#include "picturelist/qt/FolderNode.h"
#include "platform/vcl/Controls.h"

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
    TNetResource* Mirror = nullptr;  // the enumerated resource a network node copies
    std::string Path;
};

enum TMultiSelectStyle { msControlSelect, msShiftSelect, msVisibleOnly, msSiblingOnly };
using TMultiSelectStyles = TSet<TMultiSelectStyle>;

class TMyShell;
class TShellTree;
using TOnMSHSelectFolder = std::function<void(TMyShell* Sender, const std::string& SelFolder, TFolderNode* Node)>;

// The caption of a drive in the tree: "label (root)", the type name standing in for an empty
// label of removable, CD and floppy drives; other types add the type name.
std::string DriveCaption(const TDriveData& drive);
// Drive-type names 0 to 7 in the user's language.
std::string DriveTypeName(int32_t driveType);
int DriveIcon(int32_t driveType);
// The levels of a path below a base folder, the first of them as the full path of the base's
// sub-folder: ("/h/Documents/a/b", "/h/Documents") gives "/h/Documents/a", "b". Empty when the
// path does not lie below the base.
std::vector<std::string> RelativeToBaseFolder(const std::string& path, const std::string& base);

// A control of the layer: it joins its parent's controls, so the language switch, the font and the
// activity walks of a form reach it. OnMouseDown (TControl's) also fires for presses in the inner
// tree, with the inner tree's coordinates.
class TMyShell : public TCustomControl {
public:
    static constexpr int BandWidth = 14;

    // drives: the mounts shown under the computer (nullptr: the system's).
    explicit TMyShell(TComponent* owner = nullptr, bool makeTreeOnInit = true, const TDriveTable* drives = nullptr);
    ~TMyShell() override;

    // Builds the nodes; renewNetwork also lists the network again. Nothing while the network is enumerated.
    void MakeTree(bool renewNetwork = false);
    // Stops a running network enumeration and removes every node.
    void FreeTree();
    // Removes the nodes and forgets the picked node and the network request (not what the network
    // enumeration found), and gives the inner tree the base colour; the next MakeTree builds anew.
    // Nothing while the network is enumerated.
    void ResetTreeState();
    // Opens each level down to the folder and selects it; nullptr for the desktop (the root is
    // selected) and for a missing folder.
    TFolderNode* GotoFolder(const std::string& path);
    // Selects the nodes of all the folders, without selection events.
    void SelectFolders(const std::vector<std::string>& list);
    void ClearSelection();
    void ExpandAll(TFolderNode* node, bool expand);
    // Remembers the node at a point of the inner tree, and its path.
    void PickNodeAt(int x, int y);
    void ClearPickedNode();
    TFolderNode* PickedNode() const { return FPickedNode; }
    const std::string& PickedPath() const { return FPickedPath; }

    void AddHistory(const std::string& path);
    std::string HistoryOlder();
    std::string HistoryNewer();
    const std::vector<std::string>& History() const { return FHistory; }
    int HistoryPosition() const { return FHistoryPos; }
    // One folder a line; loaded only when the file exists. A file that cannot be read whole, or
    // holds control bytes no folder name has, is not taken: false with the reason in *error, the
    // history as it was.
    bool LoadHistory(const std::string& file, std::string* error = nullptr);
    bool SaveHistory(const std::string& file) const;

    // Gives each child holding a path and no Id the Id of the first named item matching its text.
    void AssignSubFolderIds(TFolderNode* node, const std::vector<std::pair<std::string, int32_t>>& list);

    QTreeWidget& Tree();
    TNodeEntry* Entry(TFolderNode* node) const;
    // The folder of a node: its path, the desktop folder for the root.
    std::string NodePath(TFolderNode* node) const;
    int IconIndex(TFolderNode* node) const;
    const std::vector<QPixmap>& Icons() const { return FIcons; }
    static bool IsPlaceholder(TFolderNode* node);
    static int NodeLevel(TFolderNode* node);
    // From node down by display texts, one level per name from levels[matched] on, as far as the
    // tree is filled; the node reached, matched counting the names followed.
    TFolderNode* DescendByNames(TFolderNode* node, const std::vector<std::string>& levels, size_t& matched) const;

    const std::string& Folder() const { return FFolder; }
    // Opens the folder when it exists; false when no node was found for it.
    bool SetFolder(const std::string& path);
    const std::string& InitialFolder() const { return FInitialFolder; }
    void SetInitialFolder(const std::string& path) { FInitialFolder = path; }
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value);
    TMultiSelectStyles MultiSelectStyle() const { return FMultiSelectStyle; }
    void SetMultiSelectStyle(TMultiSelectStyles value) { FMultiSelectStyle = value; }
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool value);
    bool MakeTreeOnInit() const { return FMakeTreeOnInit; }
    void SetMakeTreeOnInit(bool value);
    int SelectCount() const;

    // The network: no provider finds nothing.
    void SetNetworkProvider(INetworkProvider* provider) { FProvider = provider; }
    void SetNetProgress(INetProgress* progress) { FNetProgress = progress; }
    INetProgress* NetProgress() const { return FNetProgress; }
    // Lists the providers under "Entire Network" on the worker; false while one runs.
    bool RefreshNetwork();
    bool NetworkBusy() const { return FNetThread != nullptr; }
    TFolderNode* EntireNetworkNode() const { return FEntireNetwork; }
    TFolderNode* PlacesNode() const { return FPlaces; }
    // The network as enumerated so far: the providers.
    std::vector<TNetResource>& NetRoot() { return FNetRoot; }
    // Replaces the children of target by copies of the children of source (and theirs).
    void CopySubtree(std::vector<TNetResource>& source, TFolderNode* target);

    // A background (a part of the bitmap in the slot at the control's position plus offset) and
    // skins; nothing uses them unless attached. The slot is read at each paint.
    void SetChildSkinHooks(IChildSkinHooks* services) { FChildSkins = services; }
    void AttachBackground(TBackgroundSlot slot, TPoint offset);
    void AttachSkins(const TMainRsc* skins) { FSkins = skins; }
    T3DFrameType DrawFrameType() const { return FDrawFrameType; }
    void SetDrawFrameType(T3DFrameType sides);
    // Repaints the frame, skins the child controls and refreshes them.
    void UpdateSkin();

    // The band: a click at (x, y) of this control toggles the item beside it.
    void BandClick(int x, int y);
    // Toggles a node in the selection: a selected node leaves it only when more are selected, an
    // unselected one joins only a selection that is not empty; true when the node is selected now.
    bool SetNodeSelected(TFolderNode* node);
    // Item drawing, used by the inner tree.
    void DrawItem(QPainter& painter, const QRect& rect, TFolderNode* node);

    TColor ColorChecker = 0xFF0000;
    TColor ColorBand = 0x808080;
    TColor ColorBase = 0xFFFFFF;
    TColor ColorFont = 0x000000;
    TColor ColorInvert = 0xFF0000;
    int ColorAlpha = 50;
    int MaxHist = 16;
    // Set by the owner while it opens a folder from the history.
    bool HistoryLock = false;
    TOnMSHSelectFolder OnSelectFolder;
    TOnMSHSelectFolder OnMultiSelect;
    TOnMSHSelectFolder OnMultiDeSelect;
    // Kept for the owner; the tree itself neither fires nor reads these.
    TOnMSHSelectFolder OnDoForceSelectFolder;
    bool Ctrl3DTree = false;
    std::string CurFolder, LastFolder;
    std::function<void(TMyShell* Sender)> OnNetworkDone;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TShellTree;
    enum TNetRequest { nrRoot = 16, nrDomain = 17 };

    TFolderNode* AddNode(TFolderNode* parent, const std::string& text, uint8_t kind, const std::string& path, int icon,
                         bool placeholder);
    void BuildTree();
    // Adds the sub-folders of folder below node (reusing children of the same path); the count.
    int AddSubFolders(TFolderNode* node, bool placeholders, int depth, const std::string& folder);
    // Fills a folder or special node holding a placeholder (or nothing) one level.
    void FillFolderNode(TFolderNode* node);
    void RemovePlaceholder(TFolderNode* node);
    void AddDrives(TFolderNode* computer);
    void AddNetHoodNodes(TFolderNode* parent);
    void DeleteChildren(TFolderNode* node);

    void TreeCurrentChanged(TFolderNode* node);
    void TreeSelectionChanged();
    // False when the expansion is refused.
    bool TreeExpanding(TFolderNode* node);
    void ReportSelection(TFolderNode* node);
    // A click in the tree took a selected node out of the selection: reported as the band does; the
    // last selected node stays selected.
    void ReportDeselection(TFolderNode* node, bool wasSelected);
    void SelectNode(TFolderNode* node);
    // True when the click was taken (a domain starting its enumeration).
    bool TreeChanging(TFolderNode* node);

    TFolderNode* StartNodeFor(const std::string& path, std::vector<std::string>& levels);
    TFolderNode* FindFromStartNode(TFolderNode* start, const std::vector<std::string>& levels, size_t& matched);

    bool StartNetThread(TNetRequest kind, TNetResource* source, TFolderNode* target, const std::string& path);
    // The end of an enumeration, on the GUI thread: the result copied into the visible tree.
    void OnNetThreadDone(std::vector<TNetResource> found);
    void EnumerateServer(TFolderNode* node);
    void StartNetProgress();
    void NetProgressTick();
    void StopNetProgress();

    void ShareBackground();
    void LayoutTree();
    void PaintFrame(QPainter& painter);
    void PrepareBand();
    void PaintBand();

    TShellTree* FTree;
    const TDriveTable* FDrives;
    std::unique_ptr<TDriveTable> FOwnDrives;
    std::vector<QPixmap> FIcons;
    QImage FExpandGlyph, FCollapseGlyph;
    std::string FFolder, FInitialFolder;
    bool FMultiSelect = true;
    TMultiSelectStyles FMultiSelectStyle{msControlSelect};
    bool FShowLines = false;
    bool FMakeTreeOnInit = true;
    bool FTreeBuilt = false;
    bool FSuppressEvents = false;
    bool FWalking = false;
    uint64_t FTreeGeneration = 0;
    TFolderNode* FRoot = nullptr;
    TFolderNode* FDocuments = nullptr;
    TFolderNode* FComputer = nullptr;
    TFolderNode* FPlaces = nullptr;
    TFolderNode* FEntireNetwork = nullptr;
    TFolderNode* FPickedNode = nullptr;
    TFolderNode* FLastCurrent = nullptr;
    std::string FPickedPath;
    std::vector<std::string> FHistory;
    int FHistoryPos = -1;

    INetworkProvider* FProvider = nullptr;
    INetProgress* FNetProgress = nullptr;
    std::vector<TNetResource> FNetRoot;
    bool FNetEnumerated = false;
    std::unique_ptr<TNetThread> FNetThread;
    TNetRequest FNetRequest = nrRoot;
    TNetResource* FNetSource = nullptr;
    TFolderNode* FNetTarget = nullptr;
    std::string FNetPath;
    uint64_t FNetSerial = 0;
    QTimer FProgressTimer;
    qint64 FProgressStart = 0;

    IChildSkinHooks* FChildSkins = nullptr;
    TBackgroundSlot FBackground = nullptr;
    TPoint FBackgroundOffset;
    const TMainRsc* FSkins = nullptr;
    T3DFrameType FDrawFrameType = 0;

    TBmpScan FItemBuffer;
    TBmpScan FBandBuffer;
};
