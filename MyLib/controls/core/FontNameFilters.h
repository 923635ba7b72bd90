#pragma once
// The font table of the font name list and its filters: each family name with a
// 32-bit code (font type bits 1 raster, 2 device, 4 TrueType; $200 vector; $400
// fixed pitch; the character set in bits 16..23; $800 printer only; bit 31
// known to the printer), the kinds and properties a code stands for, and which
// names a list with given filters and name lists shows.
#include <cstdint>
#include <string>
#include <vector>

#include "base/core/Set.h"

enum TFontNameFilter {
    fnfDevice,
    fnfVector,
    fnfRaster,
    fnfTrueType,
    fnfPrinter,
    fnfSymbolFont,
    fnfJapanese,
    fnfFixedPitch,
    fnfLyingFont
};
using TFontNameFilters = TSet<TFontNameFilter>;
enum TFontIconPriority { fipTrueType, fipPrinter };

namespace FontCode {
constexpr uint32_t Raster = 0x1, Device = 0x2, TrueType = 0x4, Vector = 0x200, FixedPitch = 0x400, PrinterOnly = 0x800,
                   Printer = 0x80000000u;
constexpr int SymbolCharset = 2, JapaneseCharset = 128;
constexpr uint32_t Charset(int charset) { return static_cast<uint32_t>(charset & 0xFF) << 16; }
}  // namespace FontCode

// Every kind and property, as the list starts.
constexpr TFontNameFilters DefaultCollectFilters = TFontNameFilters::FromBits(255);

struct TFontEntry {
    std::string Name;
    uint32_t Code = 0;
    bool operator==(const TFontEntry&) const = default;
};

TFontNameFilters FontFilterSet(const TFontEntry& font);
// Whether a font passes the kind and property filters.
bool FontPassesFilters(const TFontEntry& font, TFontNameFilters collect, TFontNameFilters exclusive);
// The type icon an item shows: the printer icon for a printer font and the
// TrueType icon for a TrueType font, each only while the collected filters hold
// that kind, the priority deciding for a font that is both.
enum TFontTypeIcon { ftiNone, ftiTrueType, ftiPrinter };
TFontTypeIcon FontTypeIcon(uint32_t code, TFontNameFilters collect, TFontIconPriority priority);
// A newly required kind replaces every kind of the new set: at most one kind is
// required.
TFontNameFilters NormalizeExclusiveFilters(TFontNameFilters old, TFontNameFilters value);

// The table of one program run: sorted by name, a name that repeats the one
// before (ignoring case) left out, as families come once for every character
// set.
class TFontTable {
public:
    TFontTable() = default;
    explicit TFontTable(std::vector<TFontEntry> families);
    const std::vector<TFontEntry>& Entries() const { return FEntries; }

private:
    std::vector<TFontEntry> FEntries;
};

// The two name lists of a font list: a name is in at most one of them, the last
// assignment winning.
class TFontNameLists {
public:
    const std::vector<std::string>& Visible() const { return FVisible; }
    const std::vector<std::string>& Invisible() const { return FInvisible; }
    void SetVisible(std::vector<std::string> names);
    void SetInvisible(std::vector<std::string> names);
    bool IsVisible(const std::string& name) const;
    bool IsInvisible(const std::string& name) const;

private:
    std::vector<std::string> FVisible, FInvisible;
};

// The entries a list shows, in table order.
std::vector<TFontEntry> FilterFontTable(const TFontTable& table, TFontNameFilters collect, TFontNameFilters exclusive,
                                        const TFontNameLists& names);
