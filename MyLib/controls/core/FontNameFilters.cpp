/*
 * Turns a font's code and name into a filter set and decides from it which fonts a list shows.
 * FontFilterSet builds the set, FontPassesFilters tests it, and FilterFontTable runs that test
 * over the table. The two name lists override the filters: a visible name is shown without a test,
 * an invisible one is left out, and the rest depend on the filters. Names are compared ignoring
 * case throughout.
 */
#include "controls/core/FontNameFilters.h"

#include <algorithm>
#include <strings.h>

namespace {
bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

bool ListHas(const std::vector<std::string>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& n) { return SameName(n, name); });
}

void RemoveNames(std::vector<std::string>& from, const std::vector<std::string>& names) {
    std::erase_if(from, [&](const std::string& n) { return ListHas(names, n); });
}

// The two groups are tested differently: one collected kind is enough for a font to pass, whereas
// every property it has must be collected.
constexpr TFontNameFilters Kinds{fnfDevice, fnfVector, fnfRaster, fnfTrueType};
constexpr TFontNameFilters Properties{fnfPrinter, fnfSymbolFont, fnfJapanese, fnfFixedPitch, fnfLyingFont};
}  // namespace

TFontNameFilters FontFilterSet(const TFontEntry& font) {
    using namespace FontCode;
    TFontNameFilters f;
    const uint32_t c = font.Code;
    if (c & Device) f.Include(fnfDevice);
    if (c & Vector) f.Include(fnfVector);
    if (c & Raster) f.Include(fnfRaster);
    if (c & TrueType) f.Include(fnfTrueType);
    if (c & Printer) f.Include(fnfPrinter);
    // The character set is a number, not a set of flags, so it is compared whole and a font gets
    // at most one of these two properties.
    const int charset = static_cast<int>((c >> 16) & 0xFF);
    if (charset == SymbolCharset) f.Include(fnfSymbolFont);
    if (charset == JapaneseCharset) f.Include(fnfJapanese);
    if (c & FixedPitch) f.Include(fnfFixedPitch);
    if (!font.Name.empty() && font.Name[0] == '@') f.Include(fnfLyingFont);
    return f;
}

TFontTypeIcon FontTypeIcon(uint32_t code, TFontNameFilters collect, TFontIconPriority priority) {
    const bool printer = (code & FontCode::Printer) && collect.Contains(fnfPrinter);
    const bool trueType = (code & FontCode::TrueType) && collect.Contains(fnfTrueType);
    if (priority == fipPrinter) return printer ? ftiPrinter : trueType ? ftiTrueType : ftiNone;
    return trueType ? ftiTrueType : printer ? ftiPrinter : ftiNone;
}

bool FontPassesFilters(const TFontEntry& font, TFontNameFilters collect, TFontNameFilters exclusive) {
    TFontNameFilters f = FontFilterSet(font);
    // Only fonts marked PrinterOnly keep the printer property. Without this, a font that the
    // printer merely knows as well would vanish when fnfPrinter is not collected.
    if (!(font.Code & FontCode::PrinterOnly)) f.Exclude(fnfPrinter);
    if (!collect.ContainsAll(f * Properties)) return false;
    // A font without any kind bit fails here, whatever is collected.
    if ((f * Kinds * collect).Empty()) return false;
    return f.ContainsAll(exclusive);
}

TFontNameFilters NormalizeExclusiveFilters(TFontNameFilters old, TFontNameFilters value) {
    // Kinds already in old are skipped so that the new one wins: old {fnfRaster} with value
    // {fnfRaster, fnfTrueType} gives {fnfTrueType}. When several are new, the first in this order
    // stays.
    for (TFontNameFilter k : {fnfDevice, fnfVector, fnfRaster, fnfTrueType})
        if (value.Contains(k) && !old.Contains(k)) return (value - Kinds).Include(k);
    return value;
}

TFontTable::TFontTable(std::vector<TFontEntry> families) {
    std::vector<TFontEntry> unique;
    // Only neighbours are compared, in the order given and before the sort; the first entry of a
    // run survives with its Code.
    for (TFontEntry& f : families)
        if (unique.empty() || !SameName(unique.back().Name, f.Name)) unique.push_back(std::move(f));
    std::stable_sort(unique.begin(), unique.end(), [](const TFontEntry& a, const TFontEntry& b) {
        return strcasecmp(a.Name.c_str(), b.Name.c_str()) < 0;
    });
    FEntries = std::move(unique);
}

void TFontNameLists::SetVisible(std::vector<std::string> names) {
    FVisible = std::move(names);
    RemoveNames(FInvisible, FVisible);
}

void TFontNameLists::SetInvisible(std::vector<std::string> names) {
    FInvisible = std::move(names);
    RemoveNames(FVisible, FInvisible);
}

bool TFontNameLists::IsVisible(const std::string& name) const { return ListHas(FVisible, name); }
bool TFontNameLists::IsInvisible(const std::string& name) const { return ListHas(FInvisible, name); }

std::vector<TFontEntry> FilterFontTable(const TFontTable& table, TFontNameFilters collect, TFontNameFilters exclusive,
                                        const TFontNameLists& names) {
    std::vector<TFontEntry> shown;
    for (const TFontEntry& f : table.Entries()) {
        if (names.IsVisible(f.Name) || (!names.IsInvisible(f.Name) && FontPassesFilters(f, collect, exclusive)))
            shown.push_back(f);
    }
    return shown;
}
