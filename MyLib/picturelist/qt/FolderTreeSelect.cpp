// Finding a folder's node, selecting folders, and the history of opened folders.
#include "picturelist/qt/FolderTree.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/core/AtomicFile.h"
#include "base/core/Paths.h"
#include "base/core/TextUtils.h"
#include "base/core/UserFolders.h"
#include "picturelist/qt/FolderTreeInner.h"

using namespace FolderTreePaths;

// Chooses the node to descend from and fills levels with the steps below it. The documents folder
// is tried before the desktop and the drives, so a path inside it is reached through its own node.
// GotoFolder deals with the two folders themselves beforehand.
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
    // With mounts "/" and "/media/disk", the path "/media/disk/a" matches both, and the longer one
    // wins whatever the order of the children.
    for (int i = 0; i < FComputer->childCount(); ++i)
        if (TNodeEntry* e = Entry(FComputer->child(i)); e && IsBelow(path, e->Path) && e->Path.size() > drive.size())
            drive = e->Path;
    if (drive.empty()) return nullptr;
    // The first level is a full path and the later ones are bare names, as FindFromStartNode and
    // DescendByNames compare them: "/media/disk/a/b" gives "/media/disk", "a", "b".
    levels = {drive};
    if (path != drive)
        for (std::string& name : LevelsBelow(path, drive)) levels.push_back(std::move(name));
    return FComputer;
}

// Finds the first level by its full path among the children of start, then goes on by name. A null
// result comes with matched at 0.
TFolderNode* TMyShell::FindFromStartNode(TFolderNode* start, const std::vector<std::string>& levels, size_t& matched) {
    matched = 0;
    if (levels.empty()) return nullptr;
    TFolderNode* node = nullptr;
    for (int i = 0; i < start->childCount() && !node; ++i)
        if (TNodeEntry* e = Entry(start->child(i)); e && e->Path == levels[0]) node = start->child(i);
    if (!node) return nullptr;
    matched = 1;
    return DescendByNames(node, levels, matched);
}

TFolderNode* TMyShell::DescendByNames(TFolderNode* node, const std::vector<std::string>& levels,
                                      size_t& matched) const {
    // Stops at the deepest node present in the tree and returns that, not null. With four levels
    // of which two are there, it returns the second node with matched at 2, so callers must
    // compare matched with the number of levels.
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
    // Refused while FNetThread is set, before the tree has a root, and while another walk is under
    // way.
    if (FNetThread || !FRoot || FWalking) return nullptr;
    std::string target = WithoutDelimiter(path);
    if (target.empty() || !QFileInfo(QString::fromStdString(target)).isDir()) return nullptr;
    // The desktop is selected, yet the result is null; SetFolder tests for this folder itself so
    // as to report success.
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
    // Handlers run during the walk may rebuild the tree and leave the node pointers dangling, so
    // the generation is compared after each step that can run them, before a node is used again.
    const uint64_t generation = FTreeGeneration;
    // The owner's handlers run on the way; a walk of theirs is refused, a rebuilt tree ends this one.
    FWalking = true;
    // Clears the flag on the early returns too; left set, it would block later walks.
    struct TWalkEnd {
        bool& Flag;
        ~TWalkEnd() { Flag = false; }
    } walkEnd{FWalking};
    // Each pass searches again from the start node, because expanding may have added children. If
    // expanding brings in one level at a time, three levels take three passes: the drive, its
    // folder, then the folder below.
    for (size_t i = 0; i < levels.size(); ++i) {
        size_t matched = 0;
        TFolderNode* node = FindFromStartNode(start, levels, matched);
        // The same node as in the pass before means that expanding it led no deeper, so the walk
        // ends at the nearest folder found.
        if (!node || node == last) break;
        SelectNode(node);
        if (generation != FTreeGeneration) return nullptr;
        node->setExpanded(true);
        if (generation != FTreeGeneration) return nullptr;
        QCoreApplication::processEvents();
        if (generation != FTreeGeneration) return nullptr;
        last = node;
        if (matched == levels.size()) break;
    }
    if (last) {
        // Events processed in the loop may have moved the selection, so the final node is selected
        // once more.
        SelectNode(last);
        if (generation != FTreeGeneration) return nullptr;
        last->setExpanded(true);
    }
    return last;
}

bool TMyShell::SetFolder(const std::string& path) {
    if (!path.empty() && IncludeTrailingPathDelimiter(WithoutDelimiter(path)) == GetDesktopFolder() &&
        QFileInfo(QString::fromStdString(path)).isDir()) {
        GotoFolder(path);
        return true;
    }
    TFolderNode* node = GotoFolder(path);
    // GotoFolder may stop at a parent of the wanted folder, so a node alone is no success; its
    // path must match too.
    return node && NodePath(node) == WithoutDelimiter(path);
}

void TMyShell::SelectFolders(const std::vector<std::string>& list) {
    bool saved = FSuppressEvents;
    FSuppressEvents = true;
    std::vector<TFolderNode*> nodes;
    // Each walk replaces the selection, so the nodes are collected first and selected together
    // afterwards. A path that is not fully reached contributes the deepest folder found.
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
        n->setExpanded(expand);
        // The child count is read after expanding, so children added by that are walked too.
        for (int i = 0; i < n->childCount(); ++i)
            if (!IsPlaceholder(n->child(i))) walk(n->child(i));
    };
    walk(node);
    if (expand) FTree->scrollToItem(node, QAbstractItemView::PositionAtTop);
}

void TMyShell::PickNodeAt(int x, int y) {
    FPickedNode = FTree->itemAt(x, y);
    // A row without an entry counts as no pick, and the path is then taken from a null node.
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
        // Ids already set are kept, so a repeated call fills in just those still at 0. Where the
        // list has a name twice, the first pair wins.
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
    // Higher positions are older: after an add, HistoryOlder returns entry 1.
    FHistoryPos = 0;
}

std::string TMyShell::HistoryOlder() {
    // A position of -1, as left by LoadHistory, means nothing has been visited yet, so the first
    // step returns entry 0 and not entry 1.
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

// False with an empty error means that the file does not exist; false with a reason means that it
// could not be used. In both cases the present history is left as it was.
bool TMyShell::LoadHistory(const std::string& file, std::string* error) {
    if (error) error->clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return false;
    std::string text, reason;
    if (!std::filesystem::is_regular_file(file, ec)) reason = "not a file";
    else ReadWholeFile(file, text, &reason);
    std::vector<std::string> lines;
    for (const std::string& line : reason.empty() ? TextToLines(text) : std::vector<std::string>{}) {
        if (line.empty()) continue;
        // The cast matters: where char is signed, the bytes of non-ASCII names are negative and
        // would otherwise count as control characters.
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
    FHistory = std::move(lines);
    FHistoryPos = -1;
    return true;
}

bool TMyShell::SaveHistory(const std::string& file) const {
    std::string text;
    for (const std::string& line : FHistory) text += line + "\n";
    return SaveFileAtomic(file, text);
}
