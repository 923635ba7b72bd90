#include "controls/qt/FontNameComboBox.h"

#include <QFontDatabase>
#include <memory>

namespace {
std::unique_ptr<TFontTable>& TableSlot() {
    static std::unique_ptr<TFontTable> table;
    return table;
}

// The families the system offers: scalable faces count as TrueType, the others
// as raster; Japanese and symbol faces carry those character sets. There are no
// printer or vertical fonts here.
TFontTable SystemFontTable() {
    std::vector<TFontEntry> families;
    for (const QString& family : QFontDatabase::families()) {
        uint32_t code = QFontDatabase::isSmoothlyScalable(family) ? FontCode::TrueType : FontCode::Raster;
        if (QFontDatabase::isFixedPitch(family)) code |= FontCode::FixedPitch;
        const auto systems = QFontDatabase::writingSystems(family);
        if (systems.contains(QFontDatabase::Japanese))
            code |= FontCode::Charset(FontCode::JapaneseCharset);
        else if (systems.contains(QFontDatabase::Symbol))
            code |= FontCode::Charset(FontCode::SymbolCharset);
        families.push_back({family.toStdString(), code});
    }
    return TFontTable(std::move(families));
}
}  // namespace

const TFontTable& TFontNameComboBox::FontTable() {
    if (!TableSlot()) TableSlot() = std::make_unique<TFontTable>(SystemFontTable());
    return *TableSlot();
}

void TFontNameComboBox::SetFontTable(TFontTable table) { TableSlot() = std::make_unique<TFontTable>(std::move(table)); }

TFontNameComboBox::TFontNameComboBox(TComponent* owner) : TComboBox(owner) {
    SetStyle(csDropDownList);
    OnSelect = [this](TObject*) { ChangeStep(); };
    Refill();
}

void TFontNameComboBox::Refill() {
    const std::string kept = Value();
    FListed = FilterFontTable(FontTable(), FCollect, FExclusive, FNames);
    Items().Clear();
    for (const TFontEntry& f : FListed) Items().Add(f.Name);
    if (FTextFontFace)
        for (int i = 0; i < count(); ++i) setItemData(i, QFont(itemText(i)), Qt::FontRole);
    const int at = Items().IndexOf(kept);
    SetItemIndex(at >= 0 ? at : (count() ? 0 : -1));
}

void TFontNameComboBox::SetCollectFilters(TFontNameFilters f) {
    if (f == FCollect) return;
    FCollect = f;
    Refill();
}

void TFontNameComboBox::SetExclusiveFilters(TFontNameFilters f) {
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

void TFontNameComboBox::SetChangeControl(TControl* c) {
    FChangeControl = c;
    if (c) SetValue(c->Font().Name());
}

std::string TFontNameComboBox::Value() const { return ItemIndex() >= 0 ? itemText(ItemIndex()).toStdString() : ""; }

void TFontNameComboBox::SetValue(const std::string& name) {
    int at = Items().IndexOf(name);
    if (at < 0) at = count() ? 0 : -1;
    if (at != ItemIndex()) SetItemIndex(at);
    ChangeStep();
}

void TFontNameComboBox::ChangeStep() {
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
