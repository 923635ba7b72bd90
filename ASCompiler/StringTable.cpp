/*
 * Gives each distinct text a small integer id, and gives each id used by a constant pool a second,
 * pool-local index. Both tables pair a map for lookup with a list in order of arrival, and the two
 * halves must grow together, since a new number is taken from the current count. Texts therefore
 * go through Intern first, and the resulting id is what a pool accepts. A separate test tells
 * whether a class name belongs to a fixed list, ignoring case.
 */
#include "ASCompiler/StringTable.h"

#include "ASCompiler/CompileErrors.h"

#include <algorithm>
#include <array>
#include <cctype>

TStringTable::TStringTable() {
    // These are interned before anything else, so their ids follow their order here: "this" gets
    // 1, "prototype" 2 and "Object" 6. Inserting or reordering names shifts those ids.
    for (const char* s : {"", "this", "prototype", "super", "arguments", "_global", "Object"}) Intern(s);
}

TStrId TStringTable::Intern(const std::string& text) {
    // The size before the push is the position the new text will take. With only the seven
    // starting names present, a new text gets id 7; interning it again finds the entry, ignores
    // the proposed id and returns 7.
    auto [it, added] = FIds.try_emplace(text, static_cast<TStrId>(FStrings.size()));
    // Pushing on a repeat as well would make the list outgrow the map, and a text would no longer
    // sit at the position its id names.
    if (added) FStrings.push_back(text);
    return it->second;
}

const std::string& TStringTable::GetString(TStrId id) const {
    // Ids run from 0 to Count() - 1, so a negative id and Count() itself both raise instead of
    // indexing outside the list. The result is a reference into the table, not a copy.
    if (id < 0 || id >= Count()) throw EVectorRangeError("TStrVector", id);
    return FStrings[id];
}

// Only looks, and never adds. Indexes start at 0, so -1 cannot be mistaken for an entry.
int TConstantPool::Find(TStrId id) const {
    auto it = FIndex.find(id);
    return it == FIndex.end() ? -1 : it->second;
}

// Adding ids 12, 5 and 12 to an empty pool returns 0, 1 and 0, and the list holds 12, 5. An index
// stays valid as the pool grows, because new ids go to the end.
int TConstantPool::Add(TStrId id) {
    auto [it, added] = FIndex.try_emplace(id, Count());
    if (added) FIds.push_back(id);
    return it->second;
}

namespace {
// The size must match the number of names. A larger size would leave null pointers at the end,
// which the length call in IsStdClassName cannot take; a smaller one does not compile.
const std::array<const char*, 75> StdClassNames = {"toplevel",
                                                   "Accessibility",
                                                   "Array",
                                                   "AsBroadcaster",
                                                   "Boolean",
                                                   "Button",
                                                   "Camera",
                                                   "Color",
                                                   "ContextMenu",
                                                   "ContextMenuItem",
                                                   "CustomActions",
                                                   "Date",
                                                   "Enumeration",
                                                   "Error",
                                                   "File",
                                                   "FontName",
                                                   "Function",
                                                   "FunctionArguments",
                                                   "Key",
                                                   "LoadVars",
                                                   "LocalConnection",
                                                   "Math",
                                                   "Microphone",
                                                   "Mouse",
                                                   "MovieClip",
                                                   "MovieClipLoader",
                                                   "NetConnection",
                                                   "NetStream",
                                                   "Number",
                                                   "Object",
                                                   "ObjectID",
                                                   "PrintJob",
                                                   "Selection",
                                                   "SharedObject",
                                                   "Sound",
                                                   "Stage",
                                                   "String",
                                                   "System",
                                                   "System.capabilities",
                                                   "System.security",
                                                   "TextField",
                                                   "TextField.StyleSheet",
                                                   "TextFormat",
                                                   "TextSnapshot",
                                                   "URI",
                                                   "Video",
                                                   "XML",
                                                   "XMLNode",
                                                   "XMLSocket",
                                                   "XMLUI",
                                                   "flash.display.BitmapData",
                                                   "flash.external.ExternalInterface",
                                                   "flash.filters.BevelFilter",
                                                   "flash.filters.BitmapFilter",
                                                   "flash.filters.BlurFilter",
                                                   "flash.filters.ColorMatrixFilter",
                                                   "flash.filters.ConvolutionFilter",
                                                   "flash.filters.DisplacementMapFilter",
                                                   "flash.filters.DropShadowFilter",
                                                   "flash.filters.GlowFilter",
                                                   "flash.filters.GradientBevelFilter",
                                                   "flash.filters.GradientGlowFilter",
                                                   "flash.geom.ColorTransform",
                                                   "flash.geom.Matrix",
                                                   "flash.geom.Point",
                                                   "flash.geom.Rectangle",
                                                   "flash.geom.Transform",
                                                   "flash.net.FileReference",
                                                   "flash.net.FileReferenceList",
                                                   "flash.text.TextRenderer",
                                                   "System.IME",
                                                   "mx.core.ComponentVersion",
                                                   "mx.video.ComponentVersion",
                                                   "mx.video.MediaComponentVersion",
                                                   "mx.transitions.Version"};
}  // namespace

// Matches the whole dotted name: "movieclip" and "FLASH.GEOM.POINT" are found, but "Point" without
// its package is not. The search goes through the names one by one, as the list is not sorted to
// its end.
bool IsStdClassName(const std::string& name) {
    return std::any_of(StdClassNames.begin(), StdClassNames.end(), [&](const char* s) {
        // Passing both ends makes std::equal require equal lengths, so "Text" does not match
        // "TextField" and neither string is read past its end.
        return std::equal(name.begin(), name.end(), s, s + std::char_traits<char>::length(s), [](char a, char b) {
            // tolower takes only unsigned char values and EOF; without the cast, a byte of 0x80 or
            // more would be negative where char is signed.
            return std::tolower((unsigned char)a) == std::tolower((unsigned char)b);
        });
    });
}
