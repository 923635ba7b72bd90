/*
 * Gives VCL-style controls a Qt widget underneath and forwards Qt signals to their On... events.
 * The page control lists its pages without owning them and rebuilds its tabs from that list. The
 * tree view owns its nodes, and each Qt item carries a pointer back to its node, so nodes and
 * items must be added and removed together. The status bar paints itself through the canvas, and
 * the scroll box sizes an inner widget to fit its controls.
 */
#include "platform/vcl/ComCtrls.h"

#include <QHeaderView>
#include <QScrollBar>

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// ---- pages

TTabSheet::TTabSheet(TComponent* owner) : TCustomControl(owner) {}

// Leaves the page control first, or its page list would keep a pointer to a destroyed sheet.
TTabSheet::~TTabSheet() {
    if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetParent(TWinControl* parent) {
    if (auto* pc = dynamic_cast<TPageControl*>(parent)) SetPageControl(pc);
    else TCustomControl::SetParent(parent);
}

// The old control lets go of the page before the new one takes it, so a page is never listed in
// both. FPageControl is set before AddPage, whose Retab puts the page among the tabs.
void TTabSheet::SetPageControl(TPageControl* p) {
    if (p == FPageControl) return;
    if (FPageControl) FPageControl->RemovePage(this);
    FPageControl = p;
    if (p) {
        TControl::SetParent(nullptr);
        LinkParent(p);
        p->AddPage(this);
    }
}

// Counts hidden pages too, so it can differ from Qt's tab index: with the first page hidden, the
// second has index 1 here but is tab 0.
int TTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    for (int i = 0; i < FPageControl->PageCount(); ++i)
        if (FPageControl->Pages(i) == this) return i;
    return -1;
}

void TTabSheet::SetTabVisible(bool v) {
    FTabVisible = v;
    if (FPageControl) FPageControl->Retab();
}

void TTabSheet::Paint() {
    Canvas().Brush().SetColor(Color());
    Canvas().FillRect(ClientRect());
}

void TTabSheet::TextChanged() {
    if (FPageControl) FPageControl->Retab();
}

TPageControl::TPageControl(TComponent* owner) : TVclHost<QTabWidget, TWinControl>(owner) {
    SetTabStop(true);
    QObject::connect(this, &QTabWidget::currentChanged, [this](int) {
        // FChanging is set while Retab or SetActivePage switches pages, which keeps those switches
        // from raising OnChange.
        if (!FChanging && OnChange) OnChange(this);
    });
}

// Without this, the destructor of a remaining page would call RemovePage on a control that is
// gone.
TPageControl::~TPageControl() {
    // Pages that outlive the control forget it.
    for (TTabSheet* p : FPages) p->FPageControl = nullptr;
}

void TPageControl::AddPage(TTabSheet* p) {
    FPages.push_back(p);
    Retab();
}

void TPageControl::RemovePage(TTabSheet* p) {
    FPages.erase(std::remove(FPages.begin(), FPages.end(), p), FPages.end());
    RemoveControl(p);
    // A hidden page has no tab, so indexOf gives -1 and there is nothing to remove. removeTab does
    // not delete the page widget.
    const int i = indexOf(p);
    if (i >= 0) removeTab(i);
}

// Rebuilds the tabs from the pages that show one, keeping the active page.
void TPageControl::Retab() {
    FChanging = true;
    // Read before the tabs go, as the current widget is lost with them. If the active page is now
    // hidden, the choice is left to Qt.
    TTabSheet* active = ActivePage();
    while (count() > 0) removeTab(0);
    for (TTabSheet* p : FPages)
        if (p->TabVisible()) addTab(p, Q(p->Caption()));
    if (active && indexOf(active) >= 0) setCurrentWidget(active);
    FChanging = false;
}

TTabSheet* TPageControl::ActivePage() const { return dynamic_cast<TTabSheet*>(currentWidget()); }

// Does nothing for a null page or one without a tab, which includes hidden pages.
void TPageControl::SetActivePage(TTabSheet* p) {
    if (p && indexOf(p) >= 0) {
        FChanging = true;
        setCurrentWidget(p);
        FChanging = false;
    }
}

int TPageControl::ActivePageIndex() const {
    TTabSheet* a = ActivePage();
    return a ? a->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int i) {
    if (i >= 0 && i < PageCount()) SetActivePage(Pages(i));
}

// ---- status bar

TStatusBar::TStatusBar(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 200, 19);
    SetAlign(alBottom);
}

void TStatusBar::SetPanelText(int i, const std::string& text) {
    if (i < 0 || i >= static_cast<int>(FPanels.size())) return;
    FPanels[static_cast<size_t>(i)].Text = text;
    Invalidate();
}

void TStatusBar::SetSimplePanel(bool v) {
    FSimplePanel = v;
    Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& t) {
    FSimpleText = t;
    Invalidate();
}

void TStatusBar::Paint() {
    TCanvas& c = Canvas();
    c.Brush().SetColor(Color());
    c.FillRect(ClientRect());
    c.Font().Assign(Font());
    // The brush goes clear only after the bar is filled, so the text drawn next leaves that
    // background alone.
    c.Brush().SetStyle(bsClear);
    // Draws one cell with a separator on its right edge. LineTo leaves out its end point, so in a
    // bar 19 high the line covers rows 1 to 17. A cell from 0 to 100 has its line at 99 and its
    // text between 2 and 97.
    auto cell = [&](TRect r, const std::string& text, TAlignment a) {
        c.Pen().SetColor(clBtnShadow);
        c.MoveTo(r.Right - 1, r.Top + 1);
        c.LineTo(r.Right - 1, r.Bottom - 1);
        TRect t = Rect(r.Left + 2, r.Top, r.Right - 3, r.Bottom);
        const unsigned align = a == taCenter ? DT_CENTER : a == taRightJustify ? DT_RIGHT : DT_LEFT;
        c.DrawText(text, t, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | align);
    };
    if (FSimplePanel || FPanels.empty()) {
        cell(ClientRect(), FSimpleText, taLeftJustify);
        return;
    }
    int x = 0;
    for (size_t i = 0; i < FPanels.size(); ++i) {
        const bool last = i + 1 == FPanels.size();
        // The last panel takes the remaining width whatever its own says: in a bar 200 wide,
        // panels of 50 and 60 leave it 90. If the others already fill the bar it gets 0, not a
        // negative width.
        const int w = last ? std::max(0, Width() - x) : FPanels[i].Width;
        cell(Rect(x, 0, x + w, Height()), FPanels[i].Text, FPanels[i].Alignment);
        x += w;
    }
}

// ---- bars

TProgressBar::TProgressBar(TComponent* owner) : TVclHost<QProgressBar, TWinControl>(owner) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

TTrackBar::TTrackBar(TComponent* owner) : TVclHost<QSlider, TWinControl>(owner) {
    setOrientation(Qt::Horizontal);
    setRange(0, 10);
    setTickPosition(QSlider::TicksBelow);
    SetTabStop(true);
    // valueChanged also fires when code sets the value, so OnChange is not limited to moves by the
    // user.
    QObject::connect(this, &QSlider::valueChanged, [this](int) {
        if (OnChange) OnChange(this);
    });
}

// ---- tree view

void TTreeNode::SetText(const std::string& t) {
    FText = t;
    FItem->setText(0, Q(t));
}

// Searches the list that owns the node: the parent's children, or the view's roots for a top-level
// node.
int TTreeNode::Index() const {
    const auto& list = FParent ? FParent->FChildren : FOwner->FRoots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

bool TTreeNode::Expanded() const { return FItem->isExpanded(); }
void TTreeNode::SetExpanded(bool v) { FItem->setExpanded(v); }
bool TTreeNode::Selected() const { return FItem->isSelected(); }
// Destroys this node, so neither it nor its children may be used after the call.
void TTreeNode::Delete() { FOwner->Remove(this); }

TTreeView::TTreeView(TComponent* owner) : TVclHost<QTreeWidget, TWinControl>(owner) {
    setHeaderHidden(true);
    setColumnCount(1);
    SetTabStop(true);
    // The node passed on is null when no item is current any more.
    QObject::connect(this, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
        if (OnChange) OnChange(this, NodeOf(item));
    });
    // Qt sends this signal once the item is expanded, so the handler cannot stop it from opening.
    QObject::connect(this, &QTreeWidget::itemExpanded, [this](QTreeWidgetItem* item) {
        if (OnExpanding) OnExpanding(this, NodeOf(item));
    });
}

TTreeView::~TTreeView() {
    BeginDestroy();
    // Only the nodes are freed here; the Qt items go with the QTreeWidget base afterwards.
    FRoots.clear();
}

// The item's constructor already inserts it into the tree. The returned pointer stays valid until
// the node is removed or the view cleared, because growing the list moves only the unique_ptr and
// not the node; the pointer stored under Qt::UserRole for NodeOf relies on this too.
TTreeNode* TTreeView::AddChild(TTreeNode* parent, const std::string& text) {
    auto node = std::make_unique<TTreeNode>();
    node->FOwner = this;
    node->FParent = parent;
    node->FText = text;
    node->FItem = parent ? new QTreeWidgetItem(parent->FItem) : new QTreeWidgetItem(this);
    node->FItem->setText(0, Q(text));
    node->FItem->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(node.get())));
    TTreeNode* raw = node.get();
    (parent ? parent->FChildren : FRoots).push_back(std::move(node));
    return raw;
}

void TTreeView::Clear() {
    // The Qt items go first, so that a signal sent while they are cleared finds no item pointing
    // to a freed node.
    clear();
    FRoots.clear();
}

TTreeNode* TTreeView::NodeOf(QTreeWidgetItem* item) const {
    return item ? static_cast<TTreeNode*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

TTreeNode* TTreeView::Selected() const { return NodeOf(currentItem()); }

// Null clears the current item. A change raises OnChange through the signal, since nothing mutes
// it here.
void TTreeView::SetSelected(TTreeNode* n) { setCurrentItem(n ? n->FItem : nullptr); }

void TTreeView::Remove(TTreeNode* n) {
    auto& list = n->FParent ? n->FParent->FChildren : FRoots;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == n) {
            // The item pointer is saved because erase frees n along with its child nodes; deleting
            // the item then takes its child items with it.
            QTreeWidgetItem* item = n->FItem;
            list.erase(it);
            delete item;
            return;
        }
}

// ---- list view

TListView::TListView(TComponent* owner) : TVclHost<QTreeWidget, TWinControl>(owner) {
    setRootIsDecorated(false);
    setColumnCount(1);
    SetTabStop(true);
    QObject::connect(this, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
        if (OnSelectItem) OnSelectItem(this, item ? indexOfTopLevelItem(item) : -1);
    });
}

void TListView::SetColumns(const std::vector<TListColumn>& columns) {
    // At least one column stays, as column 0 holds the caption.
    setColumnCount(std::max<int>(1, static_cast<int>(columns.size())));
    QStringList labels;
    for (size_t i = 0; i < columns.size(); ++i) {
        labels << Q(columns[i].Caption);
        setColumnWidth(static_cast<int>(i), columns[i].Width);
    }
    setHeaderLabels(labels);
}

// Sub-items start at column 1, so subItems[0] is what SubItem(i, 0) reads back. The data pointer
// is only stored; DeleteItem does not free what it points to.
int TListView::AddItem(const std::string& caption, const std::vector<std::string>& subItems, void* data) {
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, Q(caption));
    for (size_t i = 0; i < subItems.size(); ++i) item->setText(static_cast<int>(i) + 1, Q(subItems[i]));
    item->setData(0, Qt::UserRole, QVariant::fromValue(data));
    return topLevelItemCount() - 1;
}

std::string TListView::ItemCaption(int i) const {
    QTreeWidgetItem* it = topLevelItem(i);
    return it ? it->text(0).toStdString() : std::string();
}

std::string TListView::SubItem(int i, int column) const {
    QTreeWidgetItem* it = topLevelItem(i);
    return it ? it->text(column + 1).toStdString() : std::string();
}

void* TListView::ItemData(int i) const {
    QTreeWidgetItem* it = topLevelItem(i);
    return it ? it->data(0, Qt::UserRole).value<void*>() : nullptr;
}

// takeTopLevelItem gives null for an index out of range, and deleting null does nothing.
void TListView::DeleteItem(int i) { delete takeTopLevelItem(i); }

int TListView::ItemIndex() const { return currentItem() ? indexOfTopLevelItem(currentItem()) : -1; }

// An index out of range, such as -1, gives a null item and so clears the current row.
void TListView::SetItemIndex(int i) { setCurrentItem(topLevelItem(i)); }

void TListView::SetViewStyle(TViewStyle s) {
    FStyle = s;
    setHeaderHidden(s != vsReport);
}

// ---- scroll box

TScrollBox::TScrollBox(TComponent* owner) : TVclHost<QScrollArea, TWinControl>(owner), FArea(new QWidget) {
    // The scroll area takes ownership of FArea, so it is not deleted by hand. With resizing off,
    // its size is whatever UpdateArea sets.
    setWidget(FArea);
    setWidgetResizable(false);
    FArea->resize(1, 1);
}

// The area is at least as large as the viewport and reaches the furthest right and bottom edges of
// the visible controls. In a viewport 200 wide, a control at Left 150 with width 80 makes it 230
// wide. It must run again after controls move, resize, or change visibility.
void TScrollBox::UpdateArea() {
    int w = viewport()->width(), h = viewport()->height();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible()) continue;
        w = std::max(w, c->Left() + c->Width());
        h = std::max(h, c->Top() + c->Height());
    }
    FArea->resize(w, h);
}

int TScrollBox::HorzPosition() const { return horizontalScrollBar()->value(); }
int TScrollBox::VertPosition() const { return verticalScrollBar()->value(); }

void TScrollBox::ScrollInView(TControl* c) {
    // Scrolls only as far as needed, with no margin. Qt requires the widget to be a descendant of
    // the scrolled area.
    if (c) ensureWidgetVisible(c->Widget(), 0, 0);
}
