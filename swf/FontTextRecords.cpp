/*
 * Reads, writes and copies the SWF font tags, from glyph outlines and code tables to alignment
 * zones and font names. A reader takes the fields in the order its writer puts them, so a change
 * of layout has to be made on both sides. Glyphs go to a side buffer first, because the offset
 * table ahead of them depends on their sizes. Some tables carry no count and run to the end of the
 * stream, so their readers need a stream that ends with the tag.
 */
#include "swf/FontTextRecords.h"

#include <algorithm>
#include <cstring>

// FOwned keeps the new list alive, and FItems gives its place in the order. The list sits behind a
// pointer, so the returned reference stays good when more glyphs are added.
TSWFShapeRecordList& TSWFGlyphList::Add() {
    FOwned.push_back(std::make_unique<TSWFShapeRecordList>());
    FItems.push_back(FOwned.back().get());
    return *FItems.back();
}

void TSWFGlyphList::Clear() {
    // The plain pointers go first, so that none is left pointing at a deleted list. Outlines lent
    // by a font are not in FOwned and survive this.
    FItems.clear();
    FOwned.clear();
}

// Changes only the order in which the glyphs are seen; ownership stays as it was. Indices must be
// below the current size: with order 2, 0 a list of three shows its third and first glyph, and the
// second drops out of view.
void TSWFGlyphList::Reorder(const std::vector<size_t>& order) {
    std::vector<TSWFShapeRecordList*> items;
    for (size_t i : order) items.push_back(FItems[i]);
    FItems = std::move(items);
}

// A name of a length byte and that many bytes.
static std::string ReadNameBytes(TBitsEngine& BE) {
    uint8_t n = BE.ReadByte();
    return n ? BE.ReadString(n) : std::string();
}

static void CopyGlyphs(const TSWFGlyphList& from, TSWFGlyphList& to) {
    // Old glyphs are dropped first, then each outline is copied into a list owned by the target,
    // even if the source only borrowed it.
    to.Clear();
    for (size_t i = 0; i < from.size(); ++i) CopyShapeRecords(from[i], to.Add());
}

// One glyph: 1 fill bit and 0 line bits, every record written; with forceFill the first
// record selects fill style 1.
static void WriteGlyph(TBitsEngine& BE, TSWFShapeRecordList& glyph, bool forceFill) {
    // The high four bits give the fill bits and the low four the line bits, so 0x10 is one and
    // zero.
    BE.WriteByte(0x10);
    if (forceFill && !glyph.empty()) {
        if (auto* sc = dynamic_cast<TSWFStyleChangeRecord*>(glyph.front().get())) {
            // Applies when the first record selects no fill, or selects fill 1 with index 0. The
            // change is made in the caller's record, which for a lent outline belongs to the
            // font's character; a second write finds fill 1 selected and leaves it.
            if ((!sc->StateFillStyle0 && !sc->StateFillStyle1) || (sc->StateFillStyle1 && sc->Fill1Id == 0)) {
                sc->StateFillStyle0 = false;
                sc->Fill1Id = 1;
                sc->StateFillStyle1 = true;
                sc->StateLineStyle = true;
                sc->LineId = 0;
            }
        }
    }
    TShapeWriteRules rules;
    rules.FillBits = 1;
    rules.LineBits = 0;
    // Both switches are off so that the records go out as they stand in the list.
    rules.DropInnerEnds = false;
    rules.ClearUnusedFlags = false;
    WriteShapeRecords(BE, glyph, rules);
    // Offsets count whole bytes, so the next glyph has to start on a byte boundary.
    BE.FlushLastByte();
}

static void ReadGlyph(TBitsEngine& BE, TSWFShapeRecordList& glyph) {
    // The first byte holds both bit widths that the records are read with: 0x10 means one fill bit
    // and no line bits.
    uint8_t b = BE.ReadByte();
    ReadShapeRecords(BE, glyph, b >> 4, b & 15, false, 10);
}

// ---------------------------------------------------------------- DefineFont

void TSWFDefineFont::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    if (auto* s = dynamic_cast<const TSWFDefineFont*>(&Source)) {
        FontId = s->FontId;
        CopyGlyphs(s->GlyphShapeTable, GlyphShapeTable);
    }
}

// Offsets count from the start of the offset table, so the first one equals the table's length: 3
// glyphs give 6. ReadFromStream relies on this to find the number of glyphs.
void TSWFDefineFont::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(FontId);
    size_t n = GlyphShapeTable.size();
    if (n == 0) {
        BE.WriteWord(0);
        return;
    }
    TMemoryStream glyphs;
    TBitsEngine gb(&glyphs);
    std::vector<uint32_t> offsets;
    for (size_t i = 0; i < n; ++i) {
        // Taken before the glyph is written, when the buffer's size is still the glyph's start.
        // Offsets are stored in 16 bits, so table and glyphs together have to stay within 65535
        // bytes.
        offsets.push_back(uint32_t(2 * n + glyphs.Size()));
        WriteGlyph(gb, GlyphShapeTable[i], false);
    }
    for (uint32_t o : offsets) BE.WriteWord(uint16_t(o));
    BE.WriteBytes(glyphs.Memory(), size_t(glyphs.Size()));
}

void TSWFDefineFont::ReadFromStream(TBitsEngine& BE) {
    FontId = BE.ReadWord();
    GlyphShapeTable.Clear();
    // A body that ends after the ID is read as a font without glyphs.
    if (BE.BitsStream->Remaining() < 2) return;
    int64_t start = BE.BitsStream->Position();
    uint16_t first = BE.ReadWord();
    // No count is stored; the first offset is the size of a table of 2-byte entries, so 6 means
    // three glyphs. The word 0 written for an empty font gives none.
    size_t n = first / 2;
    std::vector<uint16_t> offsets = {first};
    for (size_t i = 1; i < n; ++i) offsets.push_back(BE.ReadWord());
    for (size_t i = 0; i < n && offsets[0] > 0; ++i) {
        // Each glyph is reached through its offset, not by where the previous one ended, so gaps
        // or another order do no harm.
        BE.BitsStream->SetPosition(start + offsets[i]);
        ReadGlyph(BE, GlyphShapeTable.Add());
    }
}

// ---------------------------------------------------------------- font infos

void TSWFDefineFontInfo::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    if (auto* s = dynamic_cast<const TSWFDefineFontInfo*>(&Source)) {
        FontId = s->FontId;
        SWFVersion = s->SWFVersion;
        FontName = s->FontName;
        FontFlagsSmallText = s->FontFlagsSmallText;
        FontFlagsShiftJIS = s->FontFlagsShiftJIS;
        FontFlagsANSI = s->FontFlagsANSI;
        FontFlagsItalic = s->FontFlagsItalic;
        FontFlagsBold = s->FontFlagsBold;
        FontFlagsWideCodes = s->FontFlagsWideCodes;
        CodeTable = s->CodeTable;
    }
}

void TSWFDefineFontInfo::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(FontId);
    // The name's length is held in one byte, so it must not exceed 255 bytes; the name itself
    // follows without a terminator.
    BE.WriteByte(uint8_t(FontName.size()));
    BE.WriteString(FontName, false);
    // Two unused bits fill the byte ahead of the six flags, which puts them at 0x20 down to 0x01,
    // where the reader looks for them.
    BE.WriteBits(0, 2);
    BE.WriteBit(FontFlagsSmallText);
    BE.WriteBit(FontFlagsShiftJIS);
    BE.WriteBit(FontFlagsANSI);
    BE.WriteBit(FontFlagsItalic);
    BE.WriteBit(FontFlagsBold);
    BE.WriteBit(FontFlagsWideCodes);
    // The table has no count of its own. In narrow form only the low byte of a code is kept, so
    // codes above 255 need the wide flag.
    for (uint16_t c : CodeTable)
        if (FontFlagsWideCodes) BE.WriteWord(c);
        else BE.WriteByte(uint8_t(c));
}

void TSWFDefineFontInfo::ReadFromStream(TBitsEngine& BE) {
    FontId = BE.ReadWord();
    FontName = ReadNameBytes(BE);
    uint8_t f = BE.ReadByte();
    FontFlagsSmallText = f & 0x20;
    FontFlagsShiftJIS = f & 0x10;
    FontFlagsANSI = f & 0x08;
    FontFlagsItalic = f & 0x04;
    FontFlagsBold = f & 0x02;
    FontFlagsWideCodes = f & 0x01;
    CodeTable.clear();
    // Stops when less than a whole entry is left, so an odd last byte in a wide table is ignored.
    while (BE.BitsStream->Remaining() >= (FontFlagsWideCodes ? 2 : 1))
        CodeTable.push_back(FontFlagsWideCodes ? BE.ReadWord() : BE.ReadByte());
}

void TSWFDefineFontInfo2::Assign(const TBasedSWFObject& Source) {
    TSWFDefineFontInfo::Assign(Source);
    if (auto* s = dynamic_cast<const TSWFDefineFontInfo2*>(&Source)) LanguageCode = s->LanguageCode;
}

void TSWFDefineFontInfo2::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(FontId);
    BE.WriteByte(uint8_t(FontName.size()));
    BE.WriteString(FontName, false);
    BE.WriteBits(0, 2);
    BE.WriteBit(FontFlagsSmallText);
    BE.WriteBit(FontFlagsShiftJIS);
    BE.WriteBit(FontFlagsANSI);
    BE.WriteBit(FontFlagsItalic);
    BE.WriteBit(FontFlagsBold);
    // This tag has 2-byte codes in any case, so the flag is written as set whatever the field
    // says, and the reader sets it likewise.
    BE.WriteBit(true);
    BE.WriteByte(LanguageCode);
    for (uint16_t c : CodeTable) BE.WriteWord(c);
}

void TSWFDefineFontInfo2::ReadFromStream(TBitsEngine& BE) {
    FontId = BE.ReadWord();
    FontName = ReadNameBytes(BE);
    uint8_t f = BE.ReadByte();
    FontFlagsSmallText = f & 0x20;
    FontFlagsShiftJIS = f & 0x10;
    FontFlagsANSI = f & 0x08;
    FontFlagsItalic = f & 0x04;
    FontFlagsBold = f & 0x02;
    FontFlagsWideCodes = true;
    // The language byte stands between the flags and the codes; this is what sets the layout apart
    // from the base class.
    LanguageCode = BE.ReadByte();
    CodeTable.clear();
    while (BE.BitsStream->Remaining() >= 2) CodeTable.push_back(BE.ReadWord());
}

// ---------------------------------------------------------------- DefineFont2

void TSWFDefineFont2::Assign(const TBasedSWFObject& Source) {
    TSWFDefineFont::Assign(Source);
    auto* s = dynamic_cast<const TSWFDefineFont2*>(&Source);
    if (!s) return;
    SWFVersion = s->SWFVersion;
    FontFlagsHasLayout = s->FontFlagsHasLayout;
    FontFlagsShiftJIS = s->FontFlagsShiftJIS;
    FontFlagsSmallText = s->FontFlagsSmallText;
    FontFlagsANSI = s->FontFlagsANSI;
    FontFlagsWideOffsets = s->FontFlagsWideOffsets;
    FontFlagsWideCodes = s->FontFlagsWideCodes;
    FontFlagsItalic = s->FontFlagsItalic;
    FontFlagsBold = s->FontFlagsBold;
    LanguageCode = s->LanguageCode;
    FontName = s->FontName;
    CodeTable = s->CodeTable;
    // Layout values are taken over only from a source that has layout; otherwise those already
    // here remain, unused while the flag is off.
    if (s->FontFlagsHasLayout) {
        FontAscent = s->FontAscent;
        FontDescent = s->FontDescent;
        FontLeading = s->FontLeading;
        FontAdvanceTable = s->FontAdvanceTable;
        FontBoundsTable = s->FontBoundsTable;
        FKerning = s->FKerning;
    }
}

void TSWFDefineFont2::WriteTagBody(TBitsEngine& BE) {
    // The code table decides the number of glyphs. Outlines beyond it are not written, and a code
    // without an outline gets an empty glyph, so that the tables keep the same length.
    const size_t n = CodeTable.size();
    // Glyphs first: their size decides the offset width.
    TMemoryStream glyphs;
    TBitsEngine gb(&glyphs);
    std::vector<uint32_t> at;
    for (size_t i = 0; i < n; ++i) {
        at.push_back(uint32_t(glyphs.Size()));
        if (i < GlyphShapeTable.size()) {
            WriteGlyph(gb, GlyphShapeTable[i], true);
        } else {
            TSWFShapeRecordList none;
            WriteGlyph(gb, none, true);
        }
    }
    // Wide offsets above 128 codes, or whenever a 16-bit offset would overflow.
    FontFlagsWideOffsets = n > 128 || (n + 1) * 2 + uint64_t(glyphs.Size()) > 0xFFFF;
    const uint32_t entry = FontFlagsWideOffsets ? 4 : 2, table = uint32_t(n + 1) * entry;
    // Without codes there is nothing to lay out, so the flag is written as off and the method
    // stops after the code table.
    bool layout = FontFlagsHasLayout && n > 0;

    BE.WriteWord(FontId);
    BE.WriteBit(layout);
    BE.WriteBit(FontFlagsShiftJIS);
    BE.WriteBit(FontFlagsSmallText);
    BE.WriteBit(FontFlagsANSI || n == 0);
    BE.WriteBit(FontFlagsWideOffsets);
    BE.WriteBit(FontFlagsWideCodes);
    BE.WriteBit(FontFlagsItalic);
    BE.WriteBit(FontFlagsBold);
    BE.WriteByte(LanguageCode);
    BE.WriteByte(uint8_t(FontName.size()));
    BE.WriteString(FontName, false, SWFVersion >= 6);
    BE.WriteWord(uint16_t(n));
    auto put = [&](uint32_t v) {
        if (FontFlagsWideOffsets) BE.WriteDWord(v);
        else BE.WriteWord(uint16_t(v));
    };
    // Offsets count from the start of the table, so its own size is added: two glyphs with narrow
    // offsets make a table of 6 bytes, and the first glyph lies at 6.
    for (uint32_t a : at) put(table + a);
    // The last offset points just past the glyphs, where the code table begins; the reader jumps
    // there by it.
    put(table + uint32_t(glyphs.Size()));
    BE.WriteBytes(glyphs.Memory(), size_t(glyphs.Size()));
    for (uint16_t c : CodeTable)
        if (FontFlagsWideCodes) BE.WriteWord(c);
        else BE.WriteByte(uint8_t(c));
    if (!layout) return;
    BE.WriteWord(uint16_t(FontAscent));
    BE.WriteWord(uint16_t(FontDescent));
    BE.WriteWord(uint16_t(FontLeading));
    // Advances and bounds have no count and must have n entries each, so missing ones are filled
    // with zero and an empty rectangle.
    for (size_t i = 0; i < n; ++i) BE.WriteWord(uint16_t(i < FontAdvanceTable.size() ? FontAdvanceTable[i] : 0));
    for (size_t i = 0; i < n; ++i) BE.WriteRect(i < FontBoundsTable.size() ? FontBoundsTable[i].Rec() : TSWFRectRec());
    BE.WriteWord(uint16_t(FKerning.size()));
    for (auto& k : FKerning) {
        // Kerning codes have the same width as those of the code table.
        if (FontFlagsWideCodes) {
            BE.WriteWord(k.FontKerningCode1);
            BE.WriteWord(k.FontKerningCode2);
        } else {
            BE.WriteByte(uint8_t(k.FontKerningCode1));
            BE.WriteByte(uint8_t(k.FontKerningCode2));
        }
        BE.WriteWord(uint16_t(k.FontKerningAdjustment));
    }
}

void TSWFDefineFont2::ReadFromStream(TBitsEngine& BE) {
    FontId = BE.ReadWord();
    uint8_t f = BE.ReadByte();
    FontFlagsHasLayout = f & 0x80;
    FontFlagsShiftJIS = f & 0x40;
    FontFlagsSmallText = f & 0x20;
    FontFlagsANSI = f & 0x10;
    FontFlagsWideOffsets = f & 0x08;
    FontFlagsWideCodes = f & 0x04;
    FontFlagsItalic = f & 0x02;
    FontFlagsBold = f & 0x01;
    LanguageCode = BE.ReadByte();
    FontName = ReadNameBytes(BE);
    size_t n = BE.ReadWord();
    int64_t start = BE.BitsStream->Position();
    std::vector<uint32_t> offsets;
    // Reads one offset more than there are glyphs; the extra one leads to the code table.
    for (size_t i = 0; i <= n; ++i) offsets.push_back(FontFlagsWideOffsets ? BE.ReadDWord() : BE.ReadWord());
    GlyphShapeTable.Clear();
    for (size_t i = 0; i < n; ++i) {
        BE.BitsStream->SetPosition(start + offsets[i]);
        ReadGlyph(BE, GlyphShapeTable.Add());
    }
    // Goes to the code table by its offset, so the position after the last glyph does not matter.
    BE.BitsStream->SetPosition(start + offsets[n]);
    CodeTable.clear();
    for (size_t i = 0; i < n; ++i) CodeTable.push_back(FontFlagsWideCodes ? BE.ReadWord() : BE.ReadByte());
    // Without layout the metrics, advances, bounds and kerning of an earlier read are left as they
    // were.
    if (!FontFlagsHasLayout) return;
    FontAscent = int16_t(BE.ReadWord());
    FontDescent = int16_t(BE.ReadWord());
    FontLeading = int16_t(BE.ReadWord());
    FontAdvanceTable.clear();
    for (size_t i = 0; i < n; ++i) FontAdvanceTable.push_back(int16_t(BE.ReadWord()));
    FontBoundsTable.clear();
    for (size_t i = 0; i < n; ++i) {
        TSWFRect r;
        r.SetRec(BE.ReadRect());
        FontBoundsTable.push_back(r);
    }
    FKerning.clear();
    size_t k = BE.ReadWord();
    for (size_t i = 0; i < k; ++i) {
        TSWFKerningRecord r;
        r.FontKerningCode1 = FontFlagsWideCodes ? BE.ReadWord() : BE.ReadByte();
        r.FontKerningCode2 = FontFlagsWideCodes ? BE.ReadWord() : BE.ReadByte();
        r.FontKerningAdjustment = int16_t(BE.ReadWord());
        FKerning.push_back(r);
    }
}

// ---------------------------------------------------------------- zones and names

void TSWFDefineFontAlignZones::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    if (auto* s = dynamic_cast<const TSWFDefineFontAlignZones*>(&Source)) {
        FontId = s->FontId;
        CSMTableHint = s->CSMTableHint;
        ZoneTable = s->ZoneTable;
    }
}

void TSWFZoneRecord::Write(TBitsEngine& BE) const {
    // The number of zone entries has to fit one byte. The two masks take the top bits of the
    // closing byte: Y alone gives 0x80, both give 0xC0.
    BE.WriteByte(uint8_t(ZoneData.size()));
    for (auto& d : ZoneData) {
        BE.WriteWord(d.AlignmentCoordinate);
        BE.WriteWord(d.Range);
    }
    BE.WriteByte(uint8_t((ZoneMaskY ? 0x80 : 0) | (ZoneMaskX ? 0x40 : 0)));
}

void TSWFZoneRecord::Read(TBitsEngine& BE) {
    // The stored count sets the size first, and the entries are then filled in place.
    ZoneData.resize(BE.ReadByte());
    for (auto& d : ZoneData) {
        d.AlignmentCoordinate = BE.ReadWord();
        d.Range = BE.ReadWord();
    }
    uint8_t m = BE.ReadByte();
    ZoneMaskY = m & 0x80;
    ZoneMaskX = m & 0x40;
}

void TSWFZoneTable::Write(TBitsEngine& BE) const {
    for (auto& z : FRecords) z.Write(BE);
}

void TSWFZoneTable::Read(TBitsEngine& BE) {
    // Records follow each other without a count, so reading goes on to the end of the stream, and
    // the table must be the last thing in its tag.
    FRecords.clear();
    while (BE.BitsStream->Remaining() > 0) FRecords.emplace_back().Read(BE);
}

void TSWFDefineFontAlignZones::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(FontId);
    // The hint sits in the top two bits and can range from 0 to 3: 2 is written as 0x80, and the
    // reader's shift brings back 2.
    BE.WriteByte(uint8_t(CSMTableHint << 6));
    ZoneTable.Write(BE);
}

void TSWFDefineFontAlignZones::ReadFromStream(TBitsEngine& BE) {
    FontId = BE.ReadWord();
    CSMTableHint = BE.ReadByte() >> 6;
    ZoneTable.Read(BE);
}

void TSWFDefineFontName::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    if (auto* s = dynamic_cast<const TSWFDefineFontName*>(&Source)) {
        FontId = s->FontId;
        FontName = s->FontName;
        FontCopyright = s->FontCopyright;
    }
}

void TSWFDefineFontName::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(FontId);
    // Both strings are written without a length byte, unlike the names in the other font tags, and
    // are read back with the matching ReadString.
    BE.WriteString(FontName);
    BE.WriteString(FontCopyright);
}

void TSWFDefineFontName::ReadFromStream(TBitsEngine& BE) {
    FontId = BE.ReadWord();
    FontName = BE.ReadString();
    FontCopyright = BE.ReadString();
}
