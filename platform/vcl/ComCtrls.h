/*
 * Puts a VCL-style face on Qt's tab, progress, slider, tree and scroll widgets, and declares the
 * tab sheet and status bar, which paint themselves. A class derived from TVclHost with a Qt widget
 * type is that widget, so its short accessors read and write Qt's own state and hold no second
 * copy. Pages and tree nodes are also recorded in vectors here, beside the Qt items, and friend
 * declarations let the two sides of each pair update each other.
 */
#pragma once
// Common controls: pages, status bar, progress and track bars, tree and list views, scroll box.
#include <QProgressBar>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

class TPageControl;

class TTabSheet : public TCustomControl {
public:
    explicit TTabSheet(TComponent* owner);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* p);
    void SetParent(TWinControl* parent) override;
    int PageIndex() const;
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool v);

protected:
    void Paint() override;
    void TextChanged() override;

private:
    friend class TPageControl;
    // Null until a page control takes the sheet, so callers of PageControl() must allow for null.
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
};

class TPageControl : public TVclHost<QTabWidget, TWinControl> {
public:
    explicit TPageControl(TComponent* owner);
    ~TPageControl() override;
    int PageCount() const { return static_cast<int>(FPages.size()); }
    // A bad index throws std::out_of_range: -1 becomes a huge size_t, so at() catches it as well.
    TTabSheet* Pages(int i) const { return FPages.at(static_cast<size_t>(i)); }
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* p);
    int ActivePageIndex() const;
    void SetActivePageIndex(int i);
    TNotifyEvent OnChange;

private:
    friend class TTabSheet;
    void AddPage(TTabSheet* p);
    void RemovePage(TTabSheet* p);
    void Retab();
    // Plain pointers: dropping an entry here does not free the sheet.
    std::vector<TTabSheet*> FPages;
    bool FChanging = false;
};

struct TStatusPanel {
    std::string Text;
    int Width = 50;
    TAlignment Alignment = taLeftJustify;
};

// Own-painted: panels side by side, or one simple text.
class TStatusBar : public TCustomControl {
public:
    explicit TStatusBar(TComponent* owner);
    // Gives out the stored vector itself. Edits through it count at once, but this accessor asks
    // for no repaint, and adding a panel can invalidate references to earlier ones.
    std::vector<TStatusPanel>& Panels() { return FPanels; }
    void SetPanelText(int i, const std::string& text);
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool v);
    const std::string& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const std::string& t);

protected:
    void Paint() override;

private:
    std::vector<TStatusPanel> FPanels;
    bool FSimplePanel = false;
    std::string FSimpleText;
};

class TProgressBar : public TVclHost<QProgressBar, TWinControl> {
public:
    explicit TProgressBar(TComponent* owner);
    int Min() const { return minimum(); }
    // Qt keeps the range in order: with 0 to 100, SetMin(200) gives 200 to 200, so the order in
    // which the two ends are set matters.
    void SetMin(int v) { setMinimum(v); }
    int Max() const { return maximum(); }
    void SetMax(int v) { setMaximum(v); }
    int Position() const { return value(); }
    // QProgressBar ignores a value outside its range, so it is clamped first: with 0 to 100,
    // setting 120 shows 100 instead of leaving the bar where it was.
    void SetPosition(int v) { setValue(std::clamp(v, minimum(), maximum())); }
    void StepBy(int d) { SetPosition(value() + d); }
};

enum TTrackBarOrientation { trHorizontal, trVertical };

class TTrackBar : public TVclHost<QSlider, TWinControl> {
public:
    explicit TTrackBar(TComponent* owner);
    int Min() const { return minimum(); }
    void SetMin(int v) { setMinimum(v); }
    int Max() const { return maximum(); }
    void SetMax(int v) { setMaximum(v); }
    int Position() const { return value(); }
    // No clamp needed here, as QSlider brings a value into its range itself.
    void SetPosition(int v) { setValue(v); }
    TTrackBarOrientation Orientation() const { return orientation() == Qt::Horizontal ? trHorizontal : trVertical; }
    void SetOrientation(TTrackBarOrientation o) { setOrientation(o == trHorizontal ? Qt::Horizontal : Qt::Vertical); }
    int Frequency() const { return tickInterval(); }
    void SetFrequency(int f) { setTickInterval(f); }
    TNotifyEvent OnChange;
};

class TTreeView;

// A node owns its children through unique_ptr, so destroying it destroys the whole branch below;
// the parent, the view and the Qt item are plain pointers.
class TTreeNode {
public:
    const std::string& Text() const { return FText; }
    void SetText(const std::string& t);
    // The node has no destructor to free this, so it stays the caller's to release.
    void* Data = nullptr;
    TTreeNode* Parent() const { return FParent; }
    int Count() const { return static_cast<int>(FChildren.size()); }
    TTreeNode* Item(int i) const { return FChildren.at(static_cast<size_t>(i)).get(); }
    int Index() const;
    bool Expanded() const;
    void SetExpanded(bool v);
    bool Selected() const;
    void Delete();
    // Overloaded with Item(int): without an argument this is the Qt item, with one a child node.
    QTreeWidgetItem* Item() const { return FItem; }

private:
    friend class TTreeView;
    TTreeView* FOwner = nullptr;
    TTreeNode* FParent = nullptr;
    std::string FText;
    QTreeWidgetItem* FItem = nullptr;
    std::vector<std::unique_ptr<TTreeNode>> FChildren;
};

class TTreeView : public TVclHost<QTreeWidget, TWinControl> {
public:
    explicit TTreeView(TComponent* owner);
    ~TTreeView() override;
    // A node under the parent (nullptr for a top-level node), after its last child.
    TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
    int TopCount() const { return static_cast<int>(FRoots.size()); }
    TTreeNode* TopItem(int i) const { return FRoots.at(static_cast<size_t>(i)).get(); }
    void Clear();
    TTreeNode* Selected() const;
    void SetSelected(TTreeNode* n);
    // Two separate handlers of one type; either may be empty, and calling an empty std::function
    // throws, so test before the call.
    std::function<void(TObject*Sender, TTreeNode*Node)> OnChange, OnExpanding;

private:
    friend class TTreeNode;
    TTreeNode* NodeOf(QTreeWidgetItem* item) const;
    void Remove(TTreeNode* n);
    std::vector<std::unique_ptr<TTreeNode>> FRoots;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

struct TListColumn {
    std::string Caption;
    int Width = 50;
};

class TListView : public TVclHost<QTreeWidget, TWinControl> {
public:
    explicit TListView(TComponent* owner);
    void SetColumns(const std::vector<TListColumn>& columns);
    // A row: its caption and the texts of the further columns.
    int AddItem(const std::string& caption, const std::vector<std::string>& subItems = {}, void* data = nullptr);
    int ItemCount() const { return topLevelItemCount(); }
    std::string ItemCaption(int i) const;
    std::string SubItem(int i, int column) const;
    void* ItemData(int i) const;
    void DeleteItem(int i);
    // QTreeWidget::clear() drops the rows but leaves the header, so the columns stay.
    void Clear() { clear(); }
    int ItemIndex() const;
    void SetItemIndex(int i);
    TViewStyle ViewStyle() const { return FStyle; }
    void SetViewStyle(TViewStyle s);
    std::function<void(TObject* Sender, int Item)> OnSelectItem;

private:
    TViewStyle FStyle = vsReport;
};

class TScrollBox : public TVclHost<QScrollArea, TWinControl> {
public:
    explicit TScrollBox(TComponent* owner);
    // Children of the box live on its scrolled area, which grows to hold them.
    QWidget* ClientWidget() const override { return FArea; }
    void UpdateArea();
    int HorzPosition() const;
    int VertPosition() const;
    void ScrollInView(TControl* c);

private:
    // Has no default, so the constructor must set it before a child is added: TControl::SetParent
    // puts child widgets on ClientWidget().
    QWidget* FArea;
};
