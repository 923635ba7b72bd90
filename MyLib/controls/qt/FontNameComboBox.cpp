/*
 * Keeps one font table for the whole run and lets each combo box show a filtered view of it.
 * Refill passes the table through the box's filters into FListed and adds the names to Items in
 * the same order, so an item index also finds its code in FListed. A choice by the user and a call
 * of SetValue both end in ChangeStep, which writes the face to the linked control and then calls
 * OnChange. A box reads the table only in Refill, so one that already exists keeps its old list
 * after SetFontTable until a setter refills it.
 */
#include "controls/qt/FontNameComboBox.h"

#include <QFontDatabase>
#include <QSet>
#include <memory>

#include "imaging/core/PictureLoader.h"

namespace {
// Empty until FontTable or SetFontTable fills it. Filling it again destroys the former table, so a
// reference taken from FontTable must not be kept across SetFontTable.
std::unique_ptr<TFontTable>& TableSlot() {
    static std::unique_ptr<TFontTable> table;
    return table;
}

// The face names that settings and themes store. The Windows faces they name are not installed
// here, so the list holds them beside the installed families: a stored name stays the list's value.
const struct {
    const char* Name;
    bool Japanese;
} kStoredFaces[] = {{"ＭＳ ゴシック", true},    {"ＭＳ Ｐゴシック", true}, {"ＭＳ 明朝", true},
                    {"ＭＳ Ｐ明朝", true},      {"MS UI Gothic", true},    {"メイリオ", true},
                    {"MS Gothic", true},        {"MS PGothic", true},      {"Meiryo", true},
                    {"Century Gothic", false},  {"Century", false},        {"Arial", false},
                    {"Tahoma", false},          {"Verdana", false},        {"MS Sans Serif", false},
                    {"Times New Roman", false}, {"Courier New", false}};

// "C059 [UKWN]": a family offered by two foundries carries the foundry's tag, which no setting knows.
QString WithoutFoundry(const QString& family) {
    // For "C059 [UKWN]" open is 4 and the result is "C059". A name that starts with the bracket is
    // kept whole, as cutting it would leave nothing.
    const qsizetype open = family.lastIndexOf(QStringLiteral(" ["));
    return open > 0 && family.endsWith(']') ? family.left(open) : family;
}

// The families the system offers: scalable faces count as TrueType, the others
// as raster; Japanese and symbol faces carry those character sets. There are no
// printer or vertical fonts here.
TFontTable SystemFontTable() {
    std::vector<TFontEntry> families;
    QSet<QString> seen;
    for (const QString& family : QFontDatabase::families()) {
        const QString name = WithoutFoundry(family);
        // Names are compared without case and after the tag is cut, so of two foundries' versions
        // the first one listed decides the code.
        if (seen.contains(name.toLower())) continue;
        seen.insert(name.toLower());
        // The database is asked with the full family name, tag included; only the stored entry
        // uses the short one.
        uint32_t code = QFontDatabase::isSmoothlyScalable(family) ? FontCode::TrueType : FontCode::Raster;
        if (QFontDatabase::isFixedPitch(family)) code |= FontCode::FixedPitch;
        const auto systems = QFontDatabase::writingSystems(family);
        // Japanese is tested first, so a family that has both systems gets the Japanese character
        // set alone.
        if (systems.contains(QFontDatabase::Japanese)) code |= FontCode::Charset(FontCode::JapaneseCharset);
        else if (systems.contains(QFontDatabase::Symbol)) code |= FontCode::Charset(FontCode::SymbolCharset);
        families.push_back({name.toStdString(), code});
    }
    // The stored names come last so that a face which really is installed keeps the code read from
    // the system.
    for (const auto& stored : kStoredFaces) {
        const QString name = QString::fromUtf8(stored.Name);
        if (seen.contains(name.toLower())) continue;
        seen.insert(name.toLower());
        uint32_t code = FontCode::TrueType;
        if (stored.Japanese) code |= FontCode::Charset(FontCode::JapaneseCharset);
        families.push_back({name.toStdString(), code});
    }
    return TFontTable(std::move(families));
}

// The two type icons, decoded once for the run.
const TDibBitmap* TypeIconPicture(TFontTypeIcon icon) {
    // Both pictures load on the first call, whichever icon is asked for. An icon of another kind
    // gives nullptr, and DrawFontItem then draws none.
    static const std::unique_ptr<TDibBitmap> trueType = LoadResourceBitmap("TrueTypeIcon", ".png");
    static const std::unique_ptr<TDibBitmap> device = LoadResourceBitmap("DeviceTypeIcon", ".png");
    return icon == ftiTrueType ? trueType.get() : icon == ftiPrinter ? device.get() : nullptr;
}
}  // namespace

TFontTable TFontNameComboBox::InstalledFontTable() { return SystemFontTable(); }

const TFontTable& TFontNameComboBox::FontTable() {
    if (!TableSlot()) TableSlot() = std::make_unique<TFontTable>(SystemFontTable());
    return *TableSlot();
}

void TFontNameComboBox::SetFontTable(TFontTable table) { TableSlot() = std::make_unique<TFontTable>(std::move(table)); }

TFontNameComboBox::TFontNameComboBox(TComponent* owner) : TComboBox(owner) {
    SetStyle(csOwnerDrawFixed);
    OnSelect = [this](TObject*) { ChangeStep(); };
    OnDrawItem = [this](TWinControl*, int index, TRect rect, TOwnerDrawState) { DrawFontItem(index, rect); };
    Refill();
}

void TFontNameComboBox::Refill() {
    // The name is read before Clear, because the index alone would mean another font once the
    // filters have changed.
    const std::string kept = Value();
    FListed = FilterFontTable(FontTable(), FCollect, FExclusive, FNames);
    Items().Clear();
    for (const TFontEntry& f : FListed) Items().Add(f.Name);
    // Each name in the installed face that stands in for it.
    if (FTextFontFace)
        for (int i = 0; i < count(); ++i)
            setItemData(i, QFont(QString::fromStdString(MapFontFace(itemText(i).toStdString()))), Qt::FontRole);
    const int at = Items().IndexOf(kept);
    // A name that the filters removed falls back to the first item, and an empty list to -1.
    SetItemIndex(at >= 0 ? at : (count() ? 0 : -1));
}

void TFontNameComboBox::DrawFontItem(int index, const TRect& rect) {
    TCanvas& c = Canvas();
    c.FillRect(rect);
    // The fill comes before this test, so the background is painted even when there is no item to
    // draw.
    if (index < 0 || index >= count()) return;
    const std::string name = itemText(index).toStdString();
    if (FTextFontFace) {
        c.Font().SetName(name);
        c.Font().SetCharset(1);  // DEFAULT_CHARSET
    }
    if (FIconVisible) {
        if (const TDibBitmap* icon = TypeIconPicture(FontTypeIcon(ItemCode(index), FCollect, FIconPriority))) {
            c.SetCopyMode(cmSrcInvert);
            // Centres the icon in the row: a row 16 high and an icon 12 high leave 2 pixels above
            // it.
            c.Draw(rect.Left + 2, rect.Top + (rect.Height() - icon->Height()) / 2, icon);
            // The copy mode belongs to the canvas and would otherwise stay inverted for later
            // drawing.
            c.SetCopyMode(cmSrcCopy);
        }
    }
    if (!Enabled()) c.Font().SetColor(clGrayText);
    // The left edge depends on FIconVisible and not on whether this item has an icon, so all names
    // in the list line up.
    TRect text{rect.Left + (FIconVisible ? 20 : 2), rect.Top, rect.Right, rect.Bottom};
    c.Brush().SetStyle(bsClear);
    c.DrawText(name, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    c.Brush().SetStyle(bsSolid);
}

void TFontNameComboBox::SetCollectFilters(TFontNameFilters f) {
    if (f == FCollect) return;
    FCollect = f;
    Refill();
}

void TFontNameComboBox::SetExclusiveFilters(TFontNameFilters f) {
    // The new set is settled against the current one first, so a request that comes out as the
    // current set causes no refill.
    f = NormalizeExclusiveFilters(FExclusive, f);
    if (f == FExclusive) return;
    FExclusive = f;
    Refill();
}

void TFontNameComboBox::SetInvisibleFontNames(std::vector<std::string> names) {
    FNames.SetInvisible(std::move(names));
    Refill();
}

void TFontNameComboBox::SetVisibleFontNames(std::vector<std::string> names) {
    FNames.SetVisible(std::move(names));
    Refill();
}

void TFontNameComboBox::SetTextFontFace(bool v) {
    FTextFontFace = v;
    Refill();
}

// The list takes over the control's present face. If that face is not listed, SetValue falls back
// to the first item and ChangeStep writes that name to the control, so linking can change its
// font. The box does not own the control and holds a plain pointer, which must be reset before the
// control goes.
void TFontNameComboBox::SetChangeControl(TControl* c) {
    FChangeControl = c;
    if (c) SetValue(c->Font().Name());
}

std::string TFontNameComboBox::Value() const { return ItemIndex() >= 0 ? itemText(ItemIndex()).toStdString() : ""; }

void TFontNameComboBox::SetValue(const std::string& name) {
    int at = Items().IndexOf(name);
    if (at < 0) at = count() ? 0 : -1;
    if (at != ItemIndex()) SetItemIndex(at);
    // Runs even when the index stays the same, so the linked control is brought into line on every
    // call.
    ChangeStep();
}

void TFontNameComboBox::ChangeStep() {
    // The control gets its face before OnChange runs, so a handler already sees the new font
    // there.
    if (FChangeControl) FChangeControl->Font().SetName(Value());
    if (OnChange) OnChange(this);
}

std::vector<std::string> TFontNameComboBox::ListedNames() const {
    std::vector<std::string> names;
    for (const TFontEntry& f : FListed) names.push_back(f.Name);
    return names;
}

uint32_t TFontNameComboBox::ItemCode(int index) const {
    return index >= 0 && static_cast<size_t>(index) < FListed.size() ? FListed[static_cast<size_t>(index)].Code : 0;
}
