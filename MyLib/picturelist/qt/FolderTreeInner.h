/*
 * Handles slash-separated paths as plain text, without touching the disk, and turns the tree
 * widget's input into single reports to the owning TMyShell. The mouse and key handlers drop their
 * events while the network is enumerated. Otherwise they go through Input, which lets Qt change
 * the current item and the selection first and then tells the owner the outcome. Painting goes to
 * the owner's DrawItem unless lines are shown.
 */
#pragma once
// The parts of the folder tree its files share: the inner tree widget and the path helpers.
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "picturelist/qt/FolderTree.h"

namespace FolderTreePaths {

// The root stays "/", while "/a//" becomes "/a".
inline std::string WithoutDelimiter(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// The root adds no slash of its own: "/" and "usr" give "/usr", not "//usr".
inline std::string JoinPath(const std::string& folder, const std::string& name) {
    return (folder == "/" ? std::string() : folder) + "/" + name;
}

inline bool IsBelow(const std::string& path, const std::string& folder) {
    if (folder.empty()) return false;
    if (path == folder) return true;
    // The closing slash keeps siblings apart: "/home/ab" is not below "/home/a".
    std::string f = folder == "/" ? folder : folder + "/";
    return path.compare(0, f.size(), f) == 0;
}

// The names of the levels of path below folder.
inline std::vector<std::string> LevelsBelow(const std::string& path, const std::string& folder) {
    // The path must lie below the folder and be longer: if both are equal and not the root, substr
    // starts past the end and throws. Empty names are skipped, so "/h/a//b" below "/h" gives "a"
    // and "b".
    std::vector<std::string> names;
    std::string rest = path.substr(folder == "/" ? 1 : folder.size() + 1);
    size_t pos = 0;
    while (pos <= rest.size()) {
        size_t end = rest.find('/', pos);
        if (end == std::string::npos) end = rest.size();
        if (end > pos) names.push_back(rest.substr(pos, end - pos));
        pos = end + 1;
    }
    return names;
}

}  // namespace FolderTreePaths

// The inner tree: draws its items through the owner and refuses input while the network is
// enumerated. A change made by the user is reported once, after the view has settled it.
class TShellTree : public QTreeWidget {
public:
    explicit TShellTree(TMyShell* owner) : QTreeWidget(owner), FOwner(owner) {}
    bool InInput() const { return FInInput; }
    int SelectionChanges = 0;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Qt's drawRow draws the branches too, so without lines the owner paints the whole row.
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
        // The keyboard state is only the fallback; a mouse or key event carries the modifiers held
        // when it happened, which may have changed since.
        Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
        if (event &&
            (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
             event->type() == QEvent::MouseMove))
            mods = static_cast<const QMouseEvent*>(event)->modifiers();
        else if (event && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
            mods = static_cast<const QKeyEvent*>(event)->modifiers();
        TMultiSelectStyles style = FOwner->MultiSelectStyle();
        // A refused modifier turns the input into a plain one that selects this row alone.
        // NoUpdate is passed on, so an event that Qt lets leave the selection as it is still does.
        bool refused = ((mods & Qt::ShiftModifier) && !style.Contains(msShiftSelect)) ||
            ((mods & Qt::ControlModifier) && !style.Contains(msControlSelect));
        if (refused && index.isValid() && flags != QItemSelectionModel::NoUpdate)
            return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        return flags;
    }
    void mousePressEvent(QMouseEvent* e) override {
        QPoint at = e->position().toPoint();
        // Comes before the busy check, so the handler also hears presses made during an
        // enumeration.
        if (FOwner->OnMouseDown)
            FOwner->OnMouseDown(FOwner, MouseButtonOf(e->button()),
                                ShiftStateFromModifiers(e->modifiers(), e->buttons()), at.x(), at.y());
        if (FOwner->NetworkBusy()) return e->accept();
        TFolderNode* item = itemAt(at);
        bool left = e->button() == Qt::LeftButton;
        if (item && left && FOwner->TreeChanging(item)) return e->accept();
        // Read before Qt handles the press, which may change it; ReportDeselection needs the
        // earlier state.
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
        const bool wasSelected = item && item->isSelected();
        Input([&] { QTreeWidget::mouseReleaseEvent(e); });
        // Qt may leave a selection change to the release, so a deselection is looked for here as
        // well.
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
    // Qt can call one handler from another, as when a double click calls mousePressEvent, so calls
    // may nest. Only the outermost compares the current item and the change count with their
    // earlier values, and it reports only a current item that ends up selected. Deselections are
    // left to ReportDeselection.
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
