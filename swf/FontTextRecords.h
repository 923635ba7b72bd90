/*
 * Declares the in-memory form of the font and text tags of a movie. Each tag class sets its TagID
 * in its constructor and overrides Assign, WriteTagBody and ReadFromStream, so tags can be copied,
 * written and read through TSWFObject. Later variants derive from earlier ones and replace the id
 * set by the base constructor. Glyph outlines sit in TSWFGlyphList, which mixes owned and borrowed
 * lists, while text records carry style flags that their setters raise as values are stored.
 */
#pragma once
// Font and text tags: DefineFont(2/3), font infos, align zones, font names, static texts,
// edit texts and CSM text settings. Texts and names are UTF-8.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "swf/ShapeRecords.h"

// An owning or lending list of glyph outlines.
class TSWFGlyphList {
public:
    size_t size() const { return FItems.size(); }
    bool empty() const { return FItems.empty(); }
    // The index is not checked, so i must be below size(). Owned and lent outlines are reached the
    // same way.
    TSWFShapeRecordList& operator[](size_t i) { return *FItems[i]; }
    const TSWFShapeRecordList& operator[](size_t i) const { return *FItems[i]; }
    TSWFShapeRecordList& Add();
    // Stores the pointer in FItems without taking ownership: the caller must keep the outline list
    // alive for as long as this list may use it.
    void Lend(TSWFShapeRecordList* list) { FItems.push_back(list); }
    void Clear();
    // Moves glyph i to position j (keeps ownership).
    void Reorder(const std::vector<size_t>& order);

private:
    // Glyph order as seen by callers, for owned and lent lists alike.
    std::vector<TSWFShapeRecordList*> FItems;
    // Keeps owned outlines alive. Each one has its own heap allocation, so its address in FItems
    // stays valid when this vector grows. The unique_ptr elements also mean that the class cannot
    // be copied member by member.
    std::vector<std::unique_ptr<TSWFShapeRecordList>> FOwned;
};

class TSWFDefineFont : public TSWFObject {
public:
    TSWFDefineFont() { TagID = 10; }
    uint16_t FontId = 0;
    TSWFGlyphList GlyphShapeTable;
    void Assign(const TBasedSWFObject& Source) override;
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
};

class TSWFDefineFontInfo : public TSWFObject {
public:
    TSWFDefineFontInfo() { TagID = 13; }
    uint16_t FontId = 0;
    uint8_t SWFVersion = 0;
    std::string FontName;
    bool FontFlagsSmallText = false, FontFlagsShiftJIS = false, FontFlagsANSI = false, FontFlagsItalic = false,
         FontFlagsBold = false, FontFlagsWideCodes = false;
    std::vector<uint16_t> CodeTable;
    void Assign(const TBasedSWFObject& Source) override;
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
};

// Adds a language code to the font info fields. The base constructor runs first and sets TagID to
// 13, then this one replaces it with 62.
class TSWFDefineFontInfo2 : public TSWFDefineFontInfo {
public:
    TSWFDefineFontInfo2() { TagID = 62; }
    uint8_t LanguageCode = 0;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 6; }
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
};

struct TSWFKerningRecord {
    uint16_t FontKerningCode1 = 0, FontKerningCode2 = 0;
    int16_t FontKerningAdjustment = 0;
};

class TSWFDefineFont2 : public TSWFDefineFont {
public:
    TSWFDefineFont2() { TagID = 48; }
    uint8_t SWFVersion = 0;
    bool FontFlagsHasLayout = false, FontFlagsShiftJIS = false, FontFlagsSmallText = false, FontFlagsANSI = false,
         FontFlagsWideOffsets = false, FontFlagsWideCodes = false, FontFlagsItalic = false, FontFlagsBold = false;
    uint8_t LanguageCode = 0;
    std::string FontName;
    // In SWF, entry i is the character code of glyph i in GlyphShapeTable. FontAdvanceTable and
    // FontBoundsTable follow the same glyph order when layout is present, so reordering glyphs
    // means reordering these tables too.
    std::vector<uint16_t> CodeTable;
    int16_t FontAscent = 0, FontDescent = 0, FontLeading = 0;
    std::vector<int16_t> FontAdvanceTable;
    std::vector<TSWFRect> FontBoundsTable;
    // Hands out the private vector itself, so callers add and remove pairs directly.
    // FontFlagsHasLayout is not touched by this and has to be set separately.
    std::vector<TSWFKerningRecord>& KerningTable() { return FKerning; }
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 3; }
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;

private:
    std::vector<TSWFKerningRecord> FKerning;
};

// Inherits reading, writing and copying from TSWFDefineFont2 unchanged, so changes to those
// methods affect both tags. What differs here is the id, the wide code default and the minimum
// version.
class TSWFDefineFont3 : public TSWFDefineFont2 {
public:
    TSWFDefineFont3() {
        TagID = 75;
        // A starting value only: the flag stays an ordinary public field that later code can
        // overwrite.
        FontFlagsWideCodes = true;
    }
    int MinVersion() const override { return 8; }
};

struct TSWFZoneData {
    uint16_t AlignmentCoordinate = 0, Range = 0;  // 16-bit floating values as held
};

struct TSWFZoneRecord {
    std::vector<TSWFZoneData> ZoneData;
    bool ZoneMaskY = false, ZoneMaskX = false;
    void Write(TBitsEngine& BE) const;
    void Read(TBitsEngine& BE);
};

// The zone records of a font, one per glyph; they run to the end of the tag.
class TSWFZoneTable {
public:
    // The returned reference is good until the next Add, which may move the records when the
    // vector grows.
    TSWFZoneRecord& Add() { return FRecords.emplace_back(); }
    // Throws std::out_of_range for a bad index, unlike the unchecked access of TSWFGlyphList.
    TSWFZoneRecord& operator[](size_t i) { return FRecords.at(i); }
    const TSWFZoneRecord& operator[](size_t i) const { return FRecords.at(i); }
    size_t Count() const { return FRecords.size(); }
    void Write(TBitsEngine& BE) const;
    void Read(TBitsEngine& BE);

private:
    std::vector<TSWFZoneRecord> FRecords;
};

class TSWFDefineFontAlignZones : public TSWFObject {
public:
    TSWFDefineFontAlignZones() { TagID = 73; }
    uint16_t FontId = 0;
    uint8_t CSMTableHint = 0;
    TSWFZoneTable ZoneTable;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 8; }
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
};

class TSWFDefineFontName : public TSWFObject {
public:
    TSWFDefineFontName() { TagID = 88; }
    uint16_t FontId = 0;
    std::string FontName, FontCopyright;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 9; }
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
};

struct TSWFGlyphEntry {
    uint16_t GlyphIndex = 0;
    int32_t GlyphAdvance = 0;
};

class TSWFTextRecord {
public:
    // These flags state which style values the record carries. A record without a flag holds zero
    // in the matching fields by default, so test the flag before relying on the value.
    bool StyleFlagsHasFont = false, StyleFlagsHasColor = false, StyleFlagsHasYOffset = false,
         StyleFlagsHasXOffset = false;
    uint16_t FontId() const { return FFontId; }
    // Font and height share StyleFlagsHasFont. Calling SetFontId(5) alone therefore yields a
    // record that claims a font with height 0, so set both.
    void SetFontId(uint16_t v) {
        FFontId = v;
        StyleFlagsHasFont = true;
    }
    uint16_t TextHeight() const { return FTextHeight; }
    void SetTextHeight(uint16_t v) {
        FTextHeight = v;
        StyleFlagsHasFont = true;
    }
    int16_t XOffset() const { return FX; }
    int16_t YOffset() const { return FY; }
    // Raises the flag for any value, zero included, so an explicit offset of 0 differs from having
    // no offset.
    void SetXOffset(int16_t v) {
        FX = v;
        StyleFlagsHasXOffset = true;
    }
    void SetYOffset(int16_t v) {
        FY = v;
        StyleFlagsHasYOffset = true;
    }
    // Raises the color flag even if the caller just wants to look at the color. Check
    // StyleFlagsHasColor first when merely inspecting a record.
    TSWFRGBA& TextColor() {
        StyleFlagsHasColor = true;
        return FColor;
    }
    bool HasAlpha = false;
    std::vector<TSWFGlyphEntry> GlyphEntries;
    // The record does not store its bit widths, so the caller supplies them. Reading must use the
    // same two widths as writing, or the glyph entries are split at the wrong bits.
    void WriteToStream(TBitsEngine& BE, uint32_t glyphBits, uint32_t advanceBits);
    // False at the end-of-records byte.
    bool ReadFromStream(TBitsEngine& BE, uint32_t glyphBits, uint32_t advanceBits);

private:
    uint16_t FFontId = 0, FTextHeight = 0;
    int16_t FX = 0, FY = 0;
    TSWFRGBA FColor{false};
};

class TSWFDefineText : public TSWFObject {
public:
    TSWFDefineText() { TagID = 11; }
    uint16_t CharacterId = 0;
    TSWFRect TextBounds;
    TSWFMatrix TextMatrix;
    uint8_t GlyphBits = 0, AdvanceBits = 0;
    bool HasAlpha = false;
    std::vector<TSWFTextRecord> TextRecords;
    void Assign(const TBasedSWFObject& Source) override;
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
};

// Shares all storage and stream code with TSWFDefineText. HasAlpha is set here on the text, and is
// a separate field from the HasAlpha of each record.
class TSWFDefineText2 : public TSWFDefineText {
public:
    TSWFDefineText2() {
        TagID = 33;
        HasAlpha = true;
    }
    int MinVersion() const override { return 3; }
};

class TSWFDefineEditText : public TSWFObject {
public:
    TSWFDefineEditText() { TagID = 37; }
    uint16_t CharacterId = 0;
    TSWFRect Bounds;
    uint8_t SWFVersion = 0;
    bool HasText = false, WordWrap = false, Multiline = false, Password = false, ReadOnly = false, HasTextColor = false,
         HasMaxLength = false, HasFont = false, HasFontClass = false, AutoSize = false, HasLayout = false,
         NoSelect = false, Border = false, HTML = false, UseOutlines = false;
    uint16_t FontId = 0, FontHeight = 0;
    std::string FontClass;
    // As with text records, asking for the color marks it as present.
    TSWFRGBA& TextColor() {
        HasTextColor = true;
        return FColor;
    }
    uint16_t MaxLength = 0;
    uint8_t Align = 0;
    uint16_t LeftMargin = 0, RightMargin = 0, Indent = 0;
    int16_t Leading = 0;
    std::string VariableName;
    std::string InitialText;      // UTF-8
    std::string WideInitialText;  // UTF-8; written in preference to InitialText
    void Assign(const TBasedSWFObject& Source) override;
    // The newest feature decides: a field with both a font class and auto size needs 9, auto size
    // alone needs 6, and neither gives 4. The result changes as the flags are set.
    int MinVersion() const override { return HasFontClass ? 9 : AutoSize ? 6 : 4; }
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;

private:
    TSWFRGBA FColor{true};
};

class TSWFCSMTextSettings : public TSWFObject {
public:
    TSWFCSMTextSettings() { TagID = 74; }
    uint16_t TextId = 0;
    uint8_t UseFlashType = 0, GridFit = 0;
    float Thickness = 0, Sharpness = 0;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 8; }
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
};
