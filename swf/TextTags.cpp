/*
 * Reads and writes the bodies of static texts, edit fields and text rendering settings. Flag bits
 * at the head of a record or tag decide which optional fields follow, so a reader and its writer
 * must test the same flags in the same order. TSWFDefineText owns the bit widths and the alpha
 * setting that its records need and hands them over before a record is read or written.
 */
#include "swf/FontTextRecords.h"

// ---------------------------------------------------------------- texts

void TSWFTextRecord::WriteToStream(TBitsEngine& BE, uint32_t glyphBits, uint32_t advanceBits) {
    // The leading 1 keeps the style byte from being zero, which the reader takes as the end of the
    // records. A record with font and x offset starts with 1000 1001, or 0x89.
    BE.WriteBit(true);
    BE.WriteBits(0, 3);
    BE.WriteBit(StyleFlagsHasFont);
    BE.WriteBit(StyleFlagsHasColor);
    BE.WriteBit(StyleFlagsHasYOffset);
    BE.WriteBit(StyleFlagsHasXOffset);
    if (StyleFlagsHasFont) BE.WriteWord(FFontId);
    if (StyleFlagsHasColor) {
        if (HasAlpha) BE.WriteRGBA(FColor.RGBA());
        else BE.WriteRGB(FColor.RGB());
    }
    // X goes before Y although its flag bit is the lower one, and the height, which shares the
    // font flag, follows both. Negative offsets are stored as two's complement: -20 becomes
    // 0xFFEC.
    if (StyleFlagsHasXOffset) BE.WriteWord(uint16_t(FX));
    if (StyleFlagsHasYOffset) BE.WriteWord(uint16_t(FY));
    if (StyleFlagsHasFont) BE.WriteWord(FTextHeight);
    BE.WriteByte(uint8_t(GlyphEntries.size()));
    for (auto& g : GlyphEntries) {
        BE.WriteBits(g.GlyphIndex, glyphBits);
        BE.WriteBits(uint32_t(g.GlyphAdvance), advanceBits);
    }
    // Entries are packed without gaps: three of 5 + 9 bits take 42 bits, so six bytes. What
    // follows must start on a byte boundary.
    BE.FlushLastByte();
}

// Answers false at the zero byte that ends the records. A field whose flag is clear is not in the
// data and keeps the value it had.
bool TSWFTextRecord::ReadFromStream(TBitsEngine& BE, uint32_t glyphBits, uint32_t advanceBits) {
    uint8_t f = BE.ReadByte();
    if (f == 0) return false;
    StyleFlagsHasFont = f & 0x08;
    StyleFlagsHasColor = f & 0x04;
    StyleFlagsHasYOffset = f & 0x02;
    StyleFlagsHasXOffset = f & 0x01;
    if (StyleFlagsHasFont) FFontId = BE.ReadWord();
    if (StyleFlagsHasColor) {
        if (HasAlpha) FColor.SetRGBA(BE.ReadRGBA());
        else FColor.SetRGB(BE.ReadRGB());
    }
    if (StyleFlagsHasXOffset) FX = int16_t(BE.ReadWord());
    if (StyleFlagsHasYOffset) FY = int16_t(BE.ReadWord());
    if (StyleFlagsHasFont) FTextHeight = BE.ReadWord();
    int n = BE.ReadByte();
    GlyphEntries.clear();
    for (int i = 0; i < n; ++i) {
        TSWFGlyphEntry g;
        g.GlyphIndex = uint16_t(BE.GetBits(glyphBits));
        // The advance is signed, unlike the index: nine set bits mean -1, not 511.
        g.GlyphAdvance = BE.GetSBits(advanceBits);
        GlyphEntries.push_back(g);
    }
    BE.FlushLastByte(false);
    return true;
}

// A source of another class passes on just the base part. HasAlpha is not taken over; the target's
// own setting is pushed into the copied records when they are written.
void TSWFDefineText::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    if (auto* s = dynamic_cast<const TSWFDefineText*>(&Source)) {
        CharacterId = s->CharacterId;
        TextBounds.Assign(s->TextBounds);
        TextMatrix.Assign(s->TextMatrix);
        GlyphBits = s->GlyphBits;
        AdvanceBits = s->AdvanceBits;
        TextRecords = s->TextRecords;
    }
}

void TSWFDefineText::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(CharacterId);
    BE.WriteRect(TextBounds.Rec());
    BE.WriteMatrix(TextMatrix.Rec());
    // The widths are written as stored, not worked out from the entries here, so they must already
    // be wide enough for the largest index and advance.
    BE.WriteByte(GlyphBits);
    BE.WriteByte(AdvanceBits);
    for (auto& r : TextRecords) {
        // The color takes four bytes with alpha and three without, so the record has to follow the
        // tag that writes it.
        r.HasAlpha = HasAlpha;
        r.WriteToStream(BE, GlyphBits, AdvanceBits);
    }
    BE.WriteByte(0);
}

void TSWFDefineText::ReadFromStream(TBitsEngine& BE) {
    CharacterId = BE.ReadWord();
    TextBounds.SetRec(BE.ReadRect());
    TextMatrix.SetRec(BE.ReadMatrix());
    GlyphBits = BE.ReadByte();
    AdvanceBits = BE.ReadByte();
    TextRecords.clear();
    // Ends at the zero byte, or at the end of the stream if that is missing. The stream must
    // therefore hold this tag's body alone, as ReadTag arranges.
    while (BE.BitsStream->Remaining() > 0) {
        TSWFTextRecord r;
        r.HasAlpha = HasAlpha;
        if (!r.ReadFromStream(BE, GlyphBits, AdvanceBits)) break;
        TextRecords.push_back(r);
    }
}

void TSWFDefineEditText::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto* s = dynamic_cast<const TSWFDefineEditText*>(&Source);
    if (!s) return;
    // The assignment of the whole object below would overwrite these three, which stay the
    // target's own. A version 8 target copied from a version 9 source remains version 8 and so
    // writes no font class.
    uint8_t version = SWFVersion;
    std::string wide = WideInitialText;
    uint16_t id = TagID;
    *this = *s;
    TagID = id;
    SWFVersion = version;
    WideInitialText = wide;
}

void TSWFDefineEditText::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(CharacterId);
    BE.WriteRect(Bounds.Rec());
    BE.WriteBit(HasText);
    BE.WriteBit(WordWrap);
    BE.WriteBit(Multiline);
    BE.WriteBit(Password);
    BE.WriteBit(ReadOnly);
    BE.WriteBit(HasTextColor);
    BE.WriteBit(HasMaxLength);
    BE.WriteBit(HasFont);
    // Flag and string must agree, so the flag is derived afresh on each write: version 9 or later
    // and a name that is not empty.
    HasFontClass = SWFVersion > 8 && !FontClass.empty();
    BE.WriteBit(HasFontClass);
    BE.WriteBit(AutoSize);
    BE.WriteBit(HasLayout);
    BE.WriteBit(NoSelect);
    BE.WriteBit(Border);
    BE.WriteBit(false);
    BE.WriteBit(HTML);
    BE.WriteBit(UseOutlines);
    if (HasFont) BE.WriteWord(FontId);
    if (HasFontClass) BE.WriteString(FontClass);
    if (HasFont) BE.WriteWord(FontHeight);
    if (HasTextColor) BE.WriteRGBA(FColor.RGBA());
    if (HasMaxLength) BE.WriteWord(MaxLength);
    if (HasLayout) {
        BE.WriteByte(Align);
        BE.WriteWord(LeftMargin);
        BE.WriteWord(RightMargin);
        BE.WriteWord(Indent);
        BE.WriteWord(uint16_t(Leading));
    }
    BE.WriteString(VariableName, true, SWFVersion >= 6);
    // Texts are held as UTF-8, so HTML and plain texts alike reach the player as UTF-8.
    if (HasText) BE.WriteString(WideInitialText.empty() ? InitialText : WideInitialText, true, true);
}

void TSWFDefineEditText::ReadFromStream(TBitsEngine& BE) {
    CharacterId = BE.ReadWord();
    Bounds.SetRec(BE.ReadRect());
    // The first flag byte goes to a, the second to b; the masks below run from the high bit down
    // in the order the writer puts the bits. Bit 0x04 of b is the one written as a constant false.
    uint8_t a = BE.ReadByte(), b = BE.ReadByte();
    HasText = a & 0x80;
    WordWrap = a & 0x40;
    Multiline = a & 0x20;
    Password = a & 0x10;
    ReadOnly = a & 0x08;
    HasTextColor = a & 0x04;
    HasMaxLength = a & 0x02;
    HasFont = a & 0x01;
    HasFontClass = b & 0x80;
    AutoSize = b & 0x40;
    HasLayout = b & 0x20;
    NoSelect = b & 0x10;
    Border = b & 0x08;
    HTML = b & 0x02;
    UseOutlines = b & 0x01;
    if (HasFont) FontId = BE.ReadWord();
    if (HasFontClass) FontClass = BE.ReadString();
    // The height depends on the same flag as the font id, but stands after the class name.
    if (HasFont) FontHeight = BE.ReadWord();
    if (HasTextColor) FColor.SetRGBA(BE.ReadRGBA());
    if (HasMaxLength) MaxLength = BE.ReadWord();
    if (HasLayout) {
        Align = BE.ReadByte();
        LeftMargin = BE.ReadWord();
        RightMargin = BE.ReadWord();
        Indent = BE.ReadWord();
        Leading = int16_t(BE.ReadWord());
    }
    VariableName = BE.ReadString();
    // WideInitialText stays untouched here; WriteTagBody prefers it over this text when it is not
    // empty.
    if (HasText) InitialText = BE.ReadString();
}

void TSWFCSMTextSettings::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    if (auto* s = dynamic_cast<const TSWFCSMTextSettings*>(&Source)) {
        TextId = s->TextId;
        UseFlashType = s->UseFlashType;
        GridFit = s->GridFit;
        Thickness = s->Thickness;
        Sharpness = s->Sharpness;
    }
}

void TSWFCSMTextSettings::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(TextId);
    // Five bits, then three of padding: UseFlashType 1 and GridFit 2 give 01 010 000, or 0x50,
    // which the shifts in ReadFromStream take apart again.
    BE.WriteBits(UseFlashType, 2);
    BE.WriteBits(GridFit, 3);
    BE.FlushLastByte();
    BE.WriteSingle(Thickness);
    BE.WriteSingle(Sharpness);
    BE.WriteByte(0);
}

void TSWFCSMTextSettings::ReadFromStream(TBitsEngine& BE) {
    TextId = BE.ReadWord();
    uint8_t b = BE.ReadByte();
    UseFlashType = b >> 6;
    GridFit = (b >> 3) & 7;
    Thickness = BE.ReadSingle();
    Sharpness = BE.ReadSingle();
}
