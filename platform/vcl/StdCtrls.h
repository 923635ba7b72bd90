#pragma once
// Standard controls: Qt widgets with their class library side.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

// Items of a list or combo box: texts with an object pointer each.
class TStrings {
public:
    virtual ~TStrings() = default;
    virtual int Count() const = 0;
    virtual std::string Strings(int i) const = 0;
    virtual void SetStrings(int i, const std::string& s) = 0;
    virtual int Add(const std::string& s) = 0;
    virtual void Insert(int i, const std::string& s) = 0;
    virtual void Delete(int i) = 0;
    virtual void Clear() = 0;
    int IndexOf(const std::string& s) const;
    std::vector<std::string> ToVector() const;
    void Assign(const std::vector<std::string>& lines);
};

enum TOwnerDrawStateItem {
    odSelected,
    odGrayed,
    odDisabled,
    odChecked,
    odFocused,
    odDefault,
    odHotLight,
    odInactive,
    odNoAccel,
    odNoFocusRect,
    odReserved1,
    odReserved2,
    odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;
using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;

// The owner-drawn items of a list or combo box. During OnDrawItem the control's Canvas paints the
// item: its font is the control's, its brush the control's colour, or clHighlight with the font in
// clHighlightText for a selected item. Without OnDrawItem the item is filled and its text drawn.
class TOwnerDrawItems {
public:
    explicit TOwnerDrawItems(TWinControl& control) : FControl(control) {}
    virtual ~TOwnerDrawItems() = default;
    TCanvas& Canvas() { return FCanvas; }
    int ItemHeight() const { return FItemHeight; }
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    // Used by the delegate: whether items are owner-drawn, the height of one, and the drawing.
    virtual bool OwnerDraws() const = 0;
    virtual bool VariableHeight() const = 0;
    virtual std::string ItemText(int index) const = 0;
    int MeasureItem(int index);
    void DrawItemOn(QPainter& painter, const QRect& rect, int index, TOwnerDrawState state);

protected:
    void StoreItemHeight(int h) { FItemHeight = h; }

private:
    TWinControl& FControl;
    TCanvas FCanvas;
    int FItemHeight = 16;
};

// Hands the painting of a view's items to an owner-draw host.
class TOwnerDrawDelegate : public QStyledItemDelegate {
public:
    TOwnerDrawDelegate(TOwnerDrawItems& host, bool checkBoxes, QObject* parent)
        : QStyledItemDelegate(parent), FHost(host), FCheckBoxes(checkBoxes) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TOwnerDrawItems& FHost;
    bool FCheckBoxes;
};

class TButton : public TVclHost<QPushButton, TWinControl> {
public:
    explicit TButton(TComponent* owner);
    bool Default() const { return FDefault; }
    void SetDefault(bool v) { FDefault = v; }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool v) { FCancel = v; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult r) { FModalResult = r; }
    void Click() override;
    bool DialogKey(std::uint16_t key, TShiftState shift) override;
    bool WantsKey(std::uint16_t key) const override { return key == VK_RETURN && hasFocus(); }

protected:
    void TextChanged() override;

private:
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
};

class TCheckBox : public TVclHost<QCheckBox, TWinControl> {
public:
    explicit TCheckBox(TComponent* owner);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool v);

protected:
    void TextChanged() override;
};

class TRadioButton : public TVclHost<QRadioButton, TWinControl> {
public:
    explicit TRadioButton(TComponent* owner);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool v);

protected:
    void TextChanged() override;
};

class TGroupBox : public TVclHost<QGroupBox, TWinControl> {
public:
    explicit TGroupBox(TComponent* owner);
    void AdjustClientRect(TRect& r) const override {
        r.Top += 16;
        r.Left += 2;
        r.Right -= 2;
        r.Bottom -= 2;
    }

protected:
    void TextChanged() override;
};

// A group box of radio buttons, one per item.
class TRadioGroup : public TGroupBox {
public:
    explicit TRadioGroup(TComponent* owner);
    void SetItems(const std::vector<std::string>& items);
    int ItemCount() const { return static_cast<int>(FButtons.size()); }
    int ItemIndex() const { return FIndex; }
    void SetItemIndex(int i);
    int Columns() const { return FColumns; }
    void SetColumns(int c);

protected:
    void Resize() override;

private:
    void Arrange();
    std::vector<QRadioButton*> FButtons;
    int FIndex = -1;
    int FColumns = 1;
};

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

// An own-painted caption.
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout l);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool v);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v);

protected:
    void Paint() override;
    void TextChanged() override { AdjustBounds(); }
    void FontChanged() override { AdjustBounds(); }
    virtual void DoDrawText(TRect& r, unsigned flags);
    void AdjustBounds();
    unsigned DrawFlags() const;

private:
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FTransparent = false;
    bool FWordWrap = false;
    bool FAutoSize = true;
};

class TEdit : public TVclHost<QLineEdit, TWinControl> {
public:
    explicit TEdit(TComponent* owner);
    // The text typed so far, read from the widget.
    std::string EditText() const { return text().toStdString(); }
    int MaxLength() const { return maxLength(); }
    void SetMaxLength(int n) { setMaxLength(n > 0 ? n : 32767); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool v) { setReadOnly(v); }
    void SelectAll() { selectAll(); }
    TNotifyEvent OnChange;

protected:
    void TextChanged() override;
};

// Text holds the lines joined by "\n" and is read from and written to the widget.
class TMemo : public TVclHost<QPlainTextEdit, TWinControl> {
public:
    explicit TMemo(TComponent* owner);
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines);
    void Append(const std::string& line);
    bool WantsKey(std::uint16_t key) const override { return key == VK_RETURN; }
    TNotifyEvent OnChange;

protected:
    void TextChanged() override;
    void ReadWidgetText(std::string& text) const override;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// Text is the edit field's text (the selected item's for a drop-down list), read from the widget;
// setting it selects the item of that text in a drop-down list. The owner-draw styles draw the
// items of the list and the closed box (with odComboBoxEdit) through OnDrawItem.
class TComboBox : public TVclHost<QComboBox, TWinControl>, public TOwnerDrawItems {
public:
    explicit TComboBox(TComponent* owner);
    TStrings& Items() { return *FItems; }
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int i) { setCurrentIndex(i); }
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle s);
    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int n) { setMaxVisibleItems(n); }
    void SetItemHeight(int h);
    using TOwnerDrawItems::Canvas;
    TNotifyEvent OnChange, OnSelect;

    bool OwnerDraws() const override { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }
    bool VariableHeight() const override { return FStyle == csOwnerDrawVariable; }
    std::string ItemText(int index) const override { return itemText(index).toStdString(); }

protected:
    void TextChanged() override;
    void ReadWidgetText(std::string& text) const override;
    void paintEvent(QPaintEvent* e) override;

private:
    std::unique_ptr<TStrings> FItems;
    TComboBoxStyle FStyle = csDropDown;
};

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

// OnClick fires when the user selects an item, by mouse or by keyboard, not when ItemIndex is set.
class TListBox : public TVclHost<QListWidget, TWinControl>, public TOwnerDrawItems {
public:
    explicit TListBox(TComponent* owner);
    TStrings& Items() { return *FItems; }
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int i);
    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle s);
    void SetItemHeight(int h);
    using TOwnerDrawItems::Canvas;
    bool OwnerDraws() const override { return FStyle != lbStandard; }
    bool VariableHeight() const override { return FStyle == lbOwnerDrawVariable; }
    std::string ItemText(int index) const override { return item(index) ? item(index)->text().toStdString() : ""; }
    bool MultiSelect() const { return selectionMode() != QAbstractItemView::SingleSelection; }
    void SetMultiSelect(bool v);
    bool Selected(int i) const;
    void SetSelected(int i, bool v);
    int ItemAtPos(TPoint p, bool existing) const;
    int TopIndex() const;
    void SetTopIndex(int i);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void Relayout();
    std::unique_ptr<TStrings> FItems;
    TListBoxStyle FStyle = lbStandard;
    bool FKeySelecting = false;
};

class TCheckListBox : public TListBox {
public:
    explicit TCheckListBox(TComponent* owner);
    bool Checked(int i) const;
    void SetChecked(int i, bool v);
    TNotifyEvent OnClickCheck;
};
