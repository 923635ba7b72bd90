/*
 * Gives Qt widgets the behaviour of the class library's standard controls: buttons, check and
 * radio buttons, labels, edits and lists. Widget signals are turned into Click or the change
 * events, while a caption or text set in code travels the other way, through TextChanged into the
 * widget. Item lists keep no copy of their own; their string adapters read and write the widget's
 * rows directly. For owner-drawn rows the delegate asks the shared drawing base for size and
 * painting, and that base lends Qt's painter to a TCanvas for one row at a time.
 */
#include "platform/vcl/StdCtrls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStylePainter>

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// VCL captions mark accelerators with "&", as Qt does; "&&" is a plain "&" in both.
QString QCaption(const std::string& s) { return Q(s); }

// A view of the combo box's rows as a string list. It does not own the box, which must outlive it.
class TComboStrings : public TStrings {
public:
    explicit TComboStrings(QComboBox* c) : FBox(c) {}
    int Count() const override { return FBox->count(); }
    std::string Strings(int i) const override { return FBox->itemText(i).toStdString(); }
    void SetStrings(int i, const std::string& s) override { FBox->setItemText(i, Q(s)); }
    int Add(const std::string& s) override {
        FBox->addItem(Q(s));
        return FBox->count() - 1;
    }
    void Insert(int i, const std::string& s) override { FBox->insertItem(i, Q(s)); }
    void Delete(int i) override { FBox->removeItem(i); }
    void Clear() override { FBox->clear(); }

private:
    QComboBox* FBox;
};

class TListStrings : public TStrings {
public:
    TListStrings(QListWidget* l, bool checkable) : FList(l), FCheckable(checkable) {}
    int Count() const override { return FList->count(); }
    // The index must name an existing row, because item() gives null for others.
    std::string Strings(int i) const override { return FList->item(i)->text().toStdString(); }
    void SetStrings(int i, const std::string& s) override { FList->item(i)->setText(Q(s)); }
    int Add(const std::string& s) override {
        Insert(FList->count(), s);
        return FList->count() - 1;
    }
    void Insert(int i, const std::string& s) override {
        auto* item = new QListWidgetItem(Q(s));
        if (FCheckable) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Qt shows a check box only once a state has been set; the flag alone is not enough.
            // Setting it before the insertion also keeps the list from sending itemChanged for the
            // new row.
            item->setCheckState(Qt::Unchecked);
        }
        FList->insertItem(i, item);
    }
    // takeItem hands the row over to the caller, so it has to be deleted here.
    void Delete(int i) override { delete FList->takeItem(i); }
    void Clear() override { FList->clear(); }

private:
    QListWidget* FList;
    bool FCheckable;
};

}  // namespace

// ---- owner-drawn items

int TOwnerDrawItems::MeasureItem(int index) {
    // The handler is asked only in styles with variable height; the others use the stored height.
    // A result below 1 becomes 1, so a row still takes up space.
    int h = FItemHeight;
    if (VariableHeight() && OnMeasureItem) OnMeasureItem(&FControl, index, h);
    return std::max(1, h);
}

void TOwnerDrawItems::DrawItemOn(QPainter& painter, const QRect& rect, int index, TOwnerDrawState state) {
    TCanvas& c = FCanvas;
    c.AttachPainter(&painter,
                    painter.device() ? QRect(0, 0, painter.device()->width(), painter.device()->height()) : rect);
    c.ResetClip();
    c.SetClipRect(Bounds(rect.x(), rect.y(), rect.width(), rect.height()));
    // Font, pen and brush are set afresh for each row, so that what a handler changed for one row
    // does not carry over to the next.
    c.Font().Assign(FControl.Font());
    c.Pen().SetColor(clBlack);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(FControl.Color());
    if (state.Contains(odSelected)) {
        c.Brush().SetColor(clHighlight);
        c.Font().SetColor(clHighlightText);
    }
    const TRect r = Bounds(rect.x(), rect.y(), rect.width(), rect.height());
    // A handler replaces the default drawing altogether, background included. It can get index -1,
    // for instance from a combo box with nothing selected; the default drawing then fills the
    // background and writes no text.
    if (OnDrawItem) {
        OnDrawItem(&FControl, index, r, state);
    } else {
        c.FillRect(r);
        if (index >= 0) c.TextOut(r.Left + 2, r.Top, ItemText(index));
    }
    if (state.Contains(odFocused) && !state.Contains(odNoFocusRect)) c.FocusRect(r);
    // The painter belongs to the caller and is gone after painting, so the canvas must let go of
    // it here.
    c.AttachPainter(nullptr, QRect());
}

void TOwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!FHost.OwnerDraws()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    TOwnerDrawState state;
    if (option.state & QStyle::State_Selected) state.Include(odSelected);
    if (option.state & QStyle::State_HasFocus) state.Include(odFocused);
    if (!(option.state & QStyle::State_Enabled)) state.Include(odDisabled).Include(odGrayed);
    QRect rect = option.rect;
    if (FCheckBoxes) {
        // The check box stays the list's own, where the view takes its clicks.
        QStyleOptionViewItem opt = option;
        // The option passed in does not yet hold the row's check state and features; the style
        // needs them to place the check box.
        initStyleOption(&opt, index);
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        const QRect check = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, w);
        // The fill and the row's new left edge meet without a gap: with the row at 0 and the check
        // box ending at 15, the fill is 18 wide and covers 0 to 17, and the item is drawn from 18.
        painter->fillRect(QRect(rect.left(), rect.top(), check.right() + 3 - rect.left(), rect.height()),
                          opt.palette.base());
        QStyleOptionViewItem box = opt;
        box.rect = check;
        box.state = box.state & ~QStyle::State_HasFocus;
        box.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, w);
        if (opt.checkState == Qt::Checked) state.Include(odChecked);
        rect.setLeft(check.right() + 3);
    }
    // The view goes on to paint other rows with this painter, so the clip and other settings
    // changed by DrawItemOn must be undone.
    painter->save();
    FHost.DrawItemOn(*painter, rect, index.row(), state);
    painter->restore();
}

QSize TOwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!FHost.OwnerDraws()) return QStyledItemDelegate::sizeHint(option, index);
    // A width of 100 stands in when the view gives no rectangle yet; the height comes from the
    // host.
    return QSize(option.rect.width() > 0 ? option.rect.width() : 100, FHost.MeasureItem(index.row()));
}

int TStrings::IndexOf(const std::string& s) const {
    // Works through the virtual Count and Strings, so it serves each adapter. With duplicates the
    // first match wins.
    for (int i = 0; i < Count(); ++i)
        if (SameText(Strings(i), s)) return i;
    return -1;
}

std::vector<std::string> TStrings::ToVector() const {
    std::vector<std::string> v;
    for (int i = 0; i < Count(); ++i) v.push_back(Strings(i));
    return v;
}

void TStrings::Assign(const std::vector<std::string>& lines) {
    // Old rows go first, so nothing tied to them survives: in a check list, the rows added here
    // start unchecked.
    Clear();
    for (const std::string& s : lines) Add(s);
}

// ---- TButton

TButton::TButton(TComponent* owner) : TVclHost<QPushButton, TWinControl>(owner) {
    // Qt's own default-button handling is switched off, because DialogKey decides which button
    // answers Enter.
    setAutoDefault(false);
    SetTabStop(true);
    QObject::connect(this, &QPushButton::clicked, [this] { Click(); });
}

void TButton::TextChanged() { setText(QCaption(TControl::Caption())); }

void TButton::Click() {
    // The modal result is set before the base click, so code run by that click sees it and may
    // still change it.
    if (TForm* f = GetParentForm(this))
        if (FModalResult != mrNone) f->SetModalResult(FModalResult);
    TControl::Click();
}

bool TButton::DialogKey(std::uint16_t key, TShiftState) {
    if ((key == VK_RETURN && FDefault) || (key == VK_ESCAPE && FCancel)) {
        // A button that cannot take the focus leaves the key unhandled, so the caller can offer it
        // elsewhere.
        if (!CanFocus()) return false;
        Click();
        return true;
    }
    return false;
}

// ---- check and radio buttons

TCheckBox::TCheckBox(TComponent* owner) : TVclHost<QCheckBox, TWinControl>(owner) {
    SetTabStop(true);
    QObject::connect(this, &QCheckBox::clicked, [this] { Click(); });
}

void TCheckBox::SetChecked(bool v) {
    // Qt sends clicked for user clicks but not for setChecked, so the Click below is the only one.
    // Leaving early on an equal value also ends the recursion when a handler sets the same state
    // again.
    if (v == isChecked()) return;
    setChecked(v);
    Click();  // as in the class library, a change of state clicks
}

void TCheckBox::TextChanged() { setText(QCaption(TControl::Caption())); }

TRadioButton::TRadioButton(TComponent* owner) : TVclHost<QRadioButton, TWinControl>(owner) {
    SetTabStop(true);
    QObject::connect(this, &QRadioButton::clicked, [this] { Click(); });
}

void TRadioButton::SetChecked(bool v) {
    if (v == isChecked()) return;
    setChecked(v);
    // Only gaining the mark clicks; losing it is silent.
    if (v) Click();
}

void TRadioButton::TextChanged() { setText(QCaption(TControl::Caption())); }

TGroupBox::TGroupBox(TComponent* owner) : TVclHost<QGroupBox, TWinControl>(owner) {}

void TGroupBox::TextChanged() { setTitle(QCaption(TControl::Caption())); }

TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner) {}

void TRadioGroup::SetItems(const std::vector<std::string>& items) {
    for (QRadioButton* b : FButtons) delete b;
    FButtons.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(Q(items[i]), this);
        b->setFont(font());
        // Each button's handler keeps its own copy of the index. Qt has already moved the mark by
        // then, so the handler only records it and clicks.
        const int index = static_cast<int>(i);
        QObject::connect(b, &QRadioButton::clicked, [this, index] {
            FIndex = index;
            Click();
        });
        // A child added to a parent that is already visible stays hidden until it is shown.
        b->show();
        FButtons.push_back(b);
    }
    // The selection is kept by position where it still fits: with two new items, index 1 stays and
    // index 2 becomes -1. SetItemIndex then sees no change, so it marks the button without a
    // Click.
    if (FIndex >= static_cast<int>(FButtons.size())) FIndex = -1;
    SetItemIndex(FIndex);
    Arrange();
}

void TRadioGroup::SetItemIndex(int i) {
    if (i < -1 || i >= static_cast<int>(FButtons.size())) i = -1;
    const bool changed = i != FIndex;
    FIndex = i;
    for (size_t k = 0; k < FButtons.size(); ++k) {
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted
        // while each mark is set. Without this, -1 could not clear the group.
        FButtons[k]->setAutoExclusive(false);
        FButtons[k]->setChecked(static_cast<int>(k) == i);
        FButtons[k]->setAutoExclusive(true);
    }
    if (changed && i >= 0) Click();
}

void TRadioGroup::SetColumns(int c) {
    FColumns = std::max(1, c);
    Arrange();
}

void TRadioGroup::Resize() {
    TGroupBox::Resize();
    Arrange();
}

void TRadioGroup::Arrange() {
    if (FButtons.empty()) return;
    TRect r = ClientRect();
    AdjustClientRect(r);
    // Rows are rounded up and the columns filled from top to bottom. Five buttons in two columns
    // give (5 + 2 - 1) / 2 = 3 rows, so button 4 lands in column 1, row 1. The early return for an
    // empty group keeps rows above zero for the divisions below.
    const int rows = (static_cast<int>(FButtons.size()) + FColumns - 1) / FColumns;
    const int cw = r.Width() / FColumns, rh = std::max(1, r.Height() / std::max(1, rows));
    for (size_t i = 0; i < FButtons.size(); ++i) {
        const int col = static_cast<int>(i) / rows, row = static_cast<int>(i) % rows;
        FButtons[i]->setGeometry(r.Left + 4 + col * cw, r.Top + row * rh, cw - 4, rh);
    }
}

// ---- TLabel

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 65, 17); }

// Left alignment needs no flag. The vertical layout is not covered here; Paint works it out by
// measuring.
unsigned TLabel::DrawFlags() const {
    unsigned f = DT_EXPANDTABS;
    if (FWordWrap) f |= DT_WORDBREAK;
    if (FAlignment == taCenter) f |= DT_CENTER;
    if (FAlignment == taRightJustify) f |= DT_RIGHT;
    return f;
}

void TLabel::SetAlignment(TAlignment a) {
    FAlignment = a;
    Invalidate();
}
void TLabel::SetLayout(TTextLayout l) {
    FLayout = l;
    Invalidate();
}
void TLabel::SetTransparent(bool v) {
    FTransparent = v;
    Invalidate();
}
void TLabel::SetWordWrap(bool v) {
    FWordWrap = v;
    AdjustBounds();
    Invalidate();
}
void TLabel::SetAutoSize(bool v) {
    FAutoSize = v;
    AdjustBounds();
}

void TLabel::DoDrawText(TRect& r, unsigned flags) {
    TCanvas& c = Canvas();
    // Assigning the font on each call also removes the grey left from a time when the label was
    // disabled.
    c.Font().Assign(Font());
    if (!Enabled()) {
        c.Font().SetColor(clBtnShadow);
    }
    c.DrawText(Caption(), r, flags);
}

void TLabel::AdjustBounds() {
    if (!FAutoSize || Destroying()) return;
    TCanvas measure;
    measure.Font().Assign(Font());
    // A wrapped label is measured within its present width and a plain one within a roomy 2000
    // pixels. An empty caption is measured as a space, so the label keeps the height of a line.
    TRect r = Rect(0, 0, FWordWrap ? Width() : 2000, 2000);
    measure.DrawText(Caption().empty() ? " " : Caption(), r, DrawFlags() | DT_CALCRECT);
    SetBounds(Left(), Top(), r.Width(), r.Height());
}

void TLabel::Paint() {
    TCanvas& c = Canvas();
    const TRect client = ClientRect();
    if (!FTransparent) {
        c.Brush().SetColor(Color());
        c.FillRect(client);
    }
    c.Brush().SetStyle(bsClear);
    TRect r = client;
    if (FLayout != tlTop) {
        // Measuring overwrites its rectangle, so it works on a copy. For a client height of 40 and
        // text of 16, the top moves down by 12 when centred and by 24 at the bottom.
        TRect calc = r;
        c.Font().Assign(Font());
        c.DrawText(Caption(), calc, DrawFlags() | DT_CALCRECT);
        const int dy = FLayout == tlCenter ? (r.Height() - calc.Height()) / 2 : r.Height() - calc.Height();
        r.Top += dy;
    }
    DoDrawText(r, DrawFlags());
}

// ---- edits

TEdit::TEdit(TComponent* owner) : TVclHost<QLineEdit, TWinControl>(owner) {
    SetTabStop(true);
    QObject::connect(this, &QLineEdit::textChanged, [this](const QString& t) {
        const std::string s = t.toStdString();
        // The comparison here and the one in TextChanged stop the widget and the stored text from
        // setting each other in circles.
        if (s != TControl::Text()) TControl::SetText(s);
        if (OnChange) OnChange(this);
    });
}

void TEdit::TextChanged() {
    const QString q = Q(TControl::Text());
    // Setting equal text again would move the cursor and drop the selection while the user types.
    if (q != text()) setText(q);
}

TMemo::TMemo(TComponent* owner) : TVclHost<QPlainTextEdit, TWinControl>(owner) {
    SetTabStop(true);
    QObject::connect(this, &QPlainTextEdit::textChanged, [this] {
        if (OnChange) OnChange(this);
    });
}

std::vector<std::string> TMemo::Lines() const {
    std::vector<std::string> out;
    const QString t = toPlainText();
    // Splitting an empty text would give one empty line, where an empty memo should have none. A
    // trailing break does count: "a\n" gives "a" and an empty line.
    if (t.isEmpty()) return out;
    for (const QString& l : t.split(QLatin1Char('\n'))) out.push_back(l.toStdString());
    return out;
}

void TMemo::SetLines(const std::vector<std::string>& lines) {
    QStringList l;
    for (const std::string& s : lines) l << Q(s);
    setPlainText(l.join(QLatin1Char('\n')));
}

void TMemo::Append(const std::string& line) { appendPlainText(Q(line)); }

// Typing is not copied into the stored text, so the text is fetched from the widget when it is
// asked for.
void TMemo::ReadWidgetText(std::string& text) const { text = toPlainText().toStdString(); }

void TMemo::TextChanged() {
    // Line breaks of any kind become one "\n".
    QString t = Q(StoredText());
    // The pair is replaced first; otherwise "a\r\nb" would end up with two breaks instead of one.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t != toPlainText()) setPlainText(t);
}

// ---- lists

TComboBox::TComboBox(TComponent* owner)
    : TVclHost<QComboBox, TWinControl>(owner),
      TOwnerDrawItems(static_cast<TWinControl&>(*this)),
      FItems(std::make_unique<TComboStrings>(this)) {
    SetTabStop(true);
    SetColor(clWindow);
    setEditable(true);
    // Qt sends activated only for a choice by the user, so setting the index in code does not
    // reach OnSelect.
    QObject::connect(this, qOverload<int>(&QComboBox::activated), [this](int) {
        if (OnSelect) OnSelect(this);
        if (OnChange) OnChange(this);
    });
    QObject::connect(this, &QComboBox::editTextChanged, [this](const QString&) {
        if (OnChange && isEditable()) OnChange(this);
    });
}

// The owner-drawing delegate is put in once, when a style first needs it. It can stay through
// later styles, because it falls back to Qt's painting whenever the host does not draw its own
// items.
void TComboBox::SetStyle(TComboBoxStyle s) {
    FStyle = s;
    setEditable(s == csDropDown || s == csSimple);
    // The style's own item look stays until items are owner-drawn.
    if (OwnerDraws() && !dynamic_cast<TOwnerDrawDelegate*>(itemDelegate()))
        setItemDelegate(new TOwnerDrawDelegate(*this, false, this));
    update();
}

void TComboBox::SetItemHeight(int h) {
    if (h < 1 || h == ItemHeight()) return;
    StoreItemHeight(h);
    if (view()) view()->doItemsLayout();
}

void TComboBox::ReadWidgetText(std::string& text) const { text = currentText().toStdString(); }

void TComboBox::TextChanged() {
    const QString t = Q(StoredText());
    if (isEditable()) {
        if (currentText() != t) setEditText(t);
    } else {
        // Without an edit field the text can only select a row, matched whole and by case. If no
        // row matches, findText gives -1 and the selection is cleared.
        setCurrentIndex(findText(t, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    }
}

void TComboBox::paintEvent(QPaintEvent* e) {
    // An editable box shows its text in its own line edit, so only the closed field of a fixed
    // list is drawn here.
    if (!OwnerDraws() || isEditable()) {
        TVclHost<QComboBox, TWinControl>::paintEvent(e);
        return;
    }
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect edit = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    TOwnerDrawState state{odComboBoxEdit};
    if (hasFocus()) state.Include(odSelected).Include(odFocused);
    if (!isEnabled()) state.Include(odDisabled).Include(odGrayed);
    DrawItemOn(p, edit, currentIndex(), state);
}

TListBox::TListBox(TComponent* owner)
    : TVclHost<QListWidget, TWinControl>(owner),
      TOwnerDrawItems(static_cast<TWinControl&>(*this)),
      FItems(std::make_unique<TListStrings>(this, false)) {
    SetTabStop(true);
    SetColor(clWindow);
    setItemDelegate(new TOwnerDrawDelegate(*this, false, this));
    QObject::connect(this, &QListWidget::itemClicked, [this](QListWidgetItem*) { Click(); });
    QObject::connect(this, &QListWidget::currentRowChanged, [this](int) {
        // Mouse clicks already arrive through itemClicked, so a row change clicks only while a key
        // is being handled. This avoids a double Click and keeps changes made in code silent.
        if (FKeySelecting) Click();
    });
}

void TListBox::SetItemIndex(int i) {
    // Also covers a call made from a handler during a key press, when the flag would still be set.
    FKeySelecting = false;
    setCurrentRow(i);
}

void TListBox::keyPressEvent(QKeyEvent* e) {
    FKeySelecting = true;
    QListWidget::keyPressEvent(e);
    FKeySelecting = false;
}

void TListBox::Relayout() {
    // With uniform sizes Qt measures one row and uses it for all, which holds only for the fixed
    // owner-drawn style.
    setUniformItemSizes(FStyle == lbOwnerDrawFixed);
    doItemsLayout();
    viewport()->update();
}

void TListBox::SetStyle(TListBoxStyle s) {
    FStyle = s;
    Relayout();
}

void TListBox::SetItemHeight(int h) {
    if (h < 1 || h == ItemHeight()) return;
    StoreItemHeight(h);
    Relayout();
}

void TListBox::SetMultiSelect(bool v) {
    setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool TListBox::Selected(int i) const { return item(i) && item(i)->isSelected(); }

void TListBox::SetSelected(int i, bool v) {
    if (item(i)) item(i)->setSelected(v);
}

int TListBox::ItemAtPos(TPoint p, bool existing) const {
    QListWidgetItem* it = itemAt(QPoint(p.X, p.Y));
    if (it) return row(it);
    // With five rows, a point on none of them gives -1, or 5 when the caller accepts the place
    // after the last row.
    return existing ? -1 : count();
}

int TListBox::TopIndex() const {
    // The row under a point just inside the viewport's corner counts as the top one; an empty list
    // gives 0.
    QListWidgetItem* it = itemAt(QPoint(1, 1));
    return it ? row(it) : 0;
}

void TListBox::SetTopIndex(int i) {
    if (item(i)) scrollToItem(item(i), QAbstractItemView::PositionAtTop);
}

TCheckListBox::TCheckListBox(TComponent* owner) : TListBox(owner) {
    // Replaces the adapter and delegate made by the base constructor. This has to happen before
    // rows are added, since the adapter gives a check box only to the rows it inserts itself.
    FItems = std::make_unique<TListStrings>(this, true);
    setItemDelegate(new TOwnerDrawDelegate(*this, true, this));
    QObject::connect(this, &QListWidget::itemChanged, [this](QListWidgetItem*) {
        if (OnClickCheck) OnClickCheck(this);
    });
}

bool TCheckListBox::Checked(int i) const { return item(i) && item(i)->checkState() == Qt::Checked; }

void TCheckListBox::SetChecked(int i, bool v) {
    if (item(i)) item(i)->setCheckState(v ? Qt::Checked : Qt::Unchecked);
}
