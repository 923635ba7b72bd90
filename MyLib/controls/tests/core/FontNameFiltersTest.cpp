/*
 * Checks which font families a name list shows, using an injected table so the results don't
 * depend on installed fonts. The table is sorted and reduced to one entry per family, each code is
 * translated into filters, and the collect filters, exclusive filters and name lists then decide
 * what remains. The last test covers the icon beside a name, which depends on the same collect
 * filters plus a priority. Family names compare without regard to case.
 */
#include "controls/core/FontNameFilters.h"

#include <gtest/gtest.h>

namespace {
using namespace FontCode;
// An injected table, standing for what the font enumeration found.
TFontTable SampleTable() {
    // The first Sans entry wins with its spelling and its code: the Japanese charset of the second
    // is not merged in, so a later case requiring Japanese lists only Gothic.
    return TFontTable({
        {"Sans", TrueType},
        {"sans", TrueType | Charset(JapaneseCharset)},  // the same family again for
                                                        // another character set
        {"@Gothic", TrueType | Charset(JapaneseCharset)},
        {"Gothic", TrueType | Charset(JapaneseCharset)},
        {"Fixed", Raster | FixedPitch},
        {"Symbols", TrueType | Charset(SymbolCharset)},
        {"Mono", TrueType | FixedPitch},
        {"Plotter", Vector},
        {"PrinterOnly", Device | PrinterOnly | Printer},
    });
}

std::vector<std::string> Names(const std::vector<TFontEntry>& entries) {
    std::vector<std::string> names;
    for (const TFontEntry& e : entries) names.push_back(e.Name);
    return names;
}

// Returns names only, in table order, so a comparison checks sorting as well as selection.
std::vector<std::string> Shown(TFontNameFilters collect, TFontNameFilters exclusive = {},
                               const TFontNameLists& lists = {}) {
    return Names(FilterFontTable(SampleTable(), collect, exclusive, lists));
}
}  // namespace

TEST(FontNameFilters, TableIsSortedWithoutRepeats) {
    EXPECT_EQ(
        Names(SampleTable().Entries()),
        (std::vector<std::string>{"@Gothic", "Fixed", "Gothic", "Mono", "Plotter", "PrinterOnly", "Sans", "Symbols"}));
}

TEST(FontNameFilters, FilterSetOfACode) {
    // The leading @ of the name supplies fnfLyingFont; Gothic has the same code and is not treated
    // as vertical.
    EXPECT_EQ(FontFilterSet({"@Gothic", TrueType | Charset(JapaneseCharset)}),
              (TFontNameFilters{fnfTrueType, fnfJapanese, fnfLyingFont}));
    EXPECT_EQ(FontFilterSet({"Fixed", Raster | FixedPitch}), (TFontNameFilters{fnfRaster, fnfFixedPitch}));
    EXPECT_EQ(FontFilterSet({"P", Device | Printer}), (TFontNameFilters{fnfDevice, fnfPrinter}));
}

TEST(FontNameFilters, ListedByKindsAndProperties) {
    struct Case {
        TFontNameFilters collect, exclusive;
        std::vector<std::string> shown;
    };
    // Collect filters work in two ways. A font needs one of its kinds among them, and its special
    // properties must be collected too: with TrueType, Japanese and fixed pitch, Symbols is
    // dropped for its symbol charset and @Gothic for being vertical.
    const Case cases[] = {
        // The default filters hide only the vertical family.
        {DefaultCollectFilters, {}, {"Fixed", "Gothic", "Mono", "Plotter", "PrinterOnly", "Sans", "Symbols"}},
        {DefaultCollectFilters + TFontNameFilters{fnfLyingFont},
         {},
         {"@Gothic", "Fixed", "Gothic", "Mono", "Plotter", "PrinterOnly", "Sans", "Symbols"}},
        // The title-font dialog's filters: no symbol and no vertical fonts.
        {DefaultCollectFilters - TFontNameFilters{fnfSymbolFont},
         {},
         {"Fixed", "Gothic", "Mono", "Plotter", "PrinterOnly", "Sans"}},
        // Without the printer property a printer-only font goes.
        {DefaultCollectFilters - TFontNameFilters{fnfPrinter},
         {},
         {"Fixed", "Gothic", "Mono", "Plotter", "Sans", "Symbols"}},
        // At least one kind must be collected.
        {TFontNameFilters{fnfRaster, fnfFixedPitch}, {}, {"Fixed"}},
        {TFontNameFilters{fnfTrueType, fnfJapanese, fnfFixedPitch}, {}, {"Gothic", "Mono", "Sans"}},
        // Every exclusive filter is required.
        {DefaultCollectFilters, {fnfFixedPitch}, {"Fixed", "Mono"}},
        {DefaultCollectFilters, {fnfTrueType, fnfJapanese}, {"Gothic"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(c.collect, c.exclusive), c.shown) << c.collect.Bits();
}

TEST(FontNameFilters, OneNewKindReplacesTheKindsOfExclusiveFilters) {
    // Of two kinds added at once only one survives, here raster.
    EXPECT_EQ(NormalizeExclusiveFilters({}, {fnfTrueType, fnfRaster}), TFontNameFilters{fnfRaster});
    // Device is new compared with the old set, so it displaces raster; Japanese is a property, not
    // a kind, and stays.
    EXPECT_EQ(NormalizeExclusiveFilters({fnfRaster}, {fnfRaster, fnfDevice, fnfJapanese}),
              (TFontNameFilters{fnfDevice, fnfJapanese}));
    // No new kind was added, so the existing raster remains beside the new property.
    EXPECT_EQ(NormalizeExclusiveFilters({fnfRaster}, {fnfRaster, fnfFixedPitch}),
              (TFontNameFilters{fnfRaster, fnfFixedPitch}));
}

TEST(FontNameFilters, NameListsLastAssignedWins) {
    TFontNameLists lists;
    lists.SetInvisible({"Sans", "Mono"});
    // Naming a family in one list removes it from the other, whatever its case: sans takes Sans
    // out of the invisible list and leaves Mono there.
    lists.SetVisible({"sans", "@Gothic"});
    EXPECT_EQ(lists.Invisible(), std::vector<std::string>{"Mono"});
    // A visible name overrides the filters, so @Gothic appears although the default set hides
    // vertical fonts.
    EXPECT_EQ(Shown(DefaultCollectFilters, {}, lists),
              (std::vector<std::string>{"@Gothic", "Fixed", "Gothic", "Plotter", "PrinterOnly", "Sans", "Symbols"}));
    lists.SetInvisible({"SANS"});
    EXPECT_EQ(lists.Visible(), std::vector<std::string>{"@Gothic"});
    // Fixed is raster but also fixed pitch, which is not collected here, so only the family made
    // visible by name is left.
    EXPECT_EQ(Shown(TFontNameFilters{fnfRaster}, {}, lists), (std::vector<std::string>{"@Gothic"}));
}

TEST(FontNameFilters, TypeIconByKindFilterAndPriority) {
    using namespace FontCode;
    // Priority matters only when both icons are possible. A TrueType printer font shows the
    // printer icon if printers are preferred and collected; without fnfPrinter it falls back to
    // the TrueType icon, and a device font gets none.
    const TFontNameFilters all = DefaultCollectFilters, noPrinter = all - TFontNameFilters{fnfPrinter};
    struct Case {
        uint32_t code;
        TFontNameFilters collect;
        TFontIconPriority priority;
        TFontTypeIcon icon;
    } cases[] = {
        {TrueType | Printer, all, fipTrueType, ftiTrueType},
        {TrueType | Printer, all, fipPrinter, ftiPrinter},
        {TrueType | Printer, noPrinter, fipPrinter, ftiTrueType},
        {Device | Printer, all, fipTrueType, ftiPrinter},
        {Device | Printer, noPrinter, fipTrueType, ftiNone},
        {Raster, all, fipTrueType, ftiNone},
        {TrueType, all - TFontNameFilters{fnfTrueType}, fipTrueType, ftiNone},
    };
    for (const Case& c : cases) EXPECT_EQ(FontTypeIcon(c.code, c.collect, c.priority), c.icon) << std::hex << c.code;
}
