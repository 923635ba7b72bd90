/*
 * Turns shapes into a packed bit stream and back: fills, lines, edge records and the tags that
 * hold them. A tag body goes out as id, bounds, class-specific data, fill list, line list, id
 * widths and then the records, and reading follows the same order. The id widths are shared state:
 * a style change record uses the widths in force, and one that brings new styles can replace them
 * for the records after it. Alpha is not stored in the stream, so the tag hands its flag down to
 * fills and plain lines before they are read or written.
 */
#include "swf/ShapeRecords.h"

#include <algorithm>

#include "base/core/Numbers.h"

// Counts the bits up to the highest set one and adds a sign bit: 5 needs 3 bits, so the answer is
// 4. Zero answers 0, which lets a move to 0, 0 be written without coordinates; the edge writers
// raise it to their own minimum of 2.
uint32_t SignedBitCount(uint64_t m) {
    if (m == 0) return 0;
    uint32_t n = 0;
    while (n < 32 && (m >> n) != 0) ++n;
    return std::min<uint32_t>(n + 1, 32);
}

uint32_t UnsignedBitCount(uint32_t c) { return BitsFor(c); }

static uint64_t Mag(int64_t v) { return uint64_t(v < 0 ? -v : v); }

static void WriteColor(TBitsEngine& BE, const TSWFRGBA& c, bool alpha) {
    if (alpha) BE.WriteRGBA(c.RGBA());
    else BE.WriteRGB(c.RGB());
}

static void ReadColor(TBitsEngine& BE, TSWFRGBA& c, bool alpha) {
    if (alpha) c.SetRGBA(BE.ReadRGBA());
    else c.SetRGB(BE.ReadRGB());
}

// ---------------------------------------------------------------- fills

std::unique_ptr<TSWFFillStyle> CreateFillStyle(uint8_t type) {
    std::unique_ptr<TSWFFillStyle> f;
    switch (type) {
    case 0x00:
        f = std::make_unique<TSWFColorFill>();
        break;
    case 0x10:
    case 0x12:
        f = std::make_unique<TSWFGradientFill>();
        break;
    case 0x13:
        f = std::make_unique<TSWFFocalGradientFill>();
        break;
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
        f = std::make_unique<TSWFImageFill>();
        break;
    // An unknown type gives null and leaves the reaction to the caller: ReadFillStyles raises,
    // while TSWFLineStyle2::Fill answers null and keeps its old fill.
    default:
        return nullptr;
    }
    // One class serves several type bytes, so the constructor's default is replaced; a gradient
    // made for 0x12 would otherwise be written back as 0x10.
    f->SWFFillType = type;
    return f;
}

void TSWFColorFill::WriteToStream(TBitsEngine& BE) const {
    BE.WriteByte(SWFFillType);
    WriteColor(BE, Color, HasAlpha);
}

void TSWFColorFill::ReadFromStream(TBitsEngine& BE) { ReadColor(BE, Color, HasAlpha); }

void TSWFImageFill::WriteToStream(TBitsEngine& BE) const {
    BE.WriteByte(SWFFillType);
    BE.WriteWord(ImageID);
    BE.WriteMatrix(Matrix.Rec());
}

void TSWFImageFill::ReadFromStream(TBitsEngine& BE) {
    ImageID = BE.ReadWord();
    Matrix.SetRec(BE.ReadMatrix());
}

TSWFBaseGradientFill::TSWFBaseGradientFill(const TSWFBaseGradientFill& s)
    : TSWFFillStyle(s), SpreadMode(s.SpreadMode), InterpolationMode(s.InterpolationMode), Count(s.Count) {
    std::copy(std::begin(s.Ratio), std::end(s.Ratio), Ratio);
    for (int i = 0; i < 15; ++i)
        if (s.FColors[i]) FColors[i] = std::make_unique<TSWFRGBA>(*s.FColors[i]);
}

TSWFRGBA& TSWFBaseGradientFill::GradientColor(int i) {
    if (!FColors[i]) FColors[i] = std::make_unique<TSWFRGBA>(false);
    return *FColors[i];
}

void TSWFBaseGradientFill::WriteGradient(TBitsEngine& BE) const {
    // Packs three fields into one byte: spread 1, interpolation 1 and count 3 give 64 + 16 + 3 =
    // 83, which ReadGradient splits back into 1, 1 and 3.
    BE.WriteByte(uint8_t(SpreadMode * 64 + InterpolationMode * 16 + Count));
    for (int i = 0; i < Count && i < 15; ++i) {
        BE.WriteByte(Ratio[i]);
        TSWFRGBA black(false);
        WriteColor(BE, FColors[i] ? *FColors[i] : black, HasAlpha);
    }
}

void TSWFBaseGradientFill::ReadGradient(TBitsEngine& BE) {
    uint8_t b = BE.ReadByte();
    SpreadMode = b >> 6;
    InterpolationMode = (b >> 4) & 3;
    Count = std::min<uint8_t>(b & 15, 15);
    for (int i = 0; i < Count; ++i) {
        Ratio[i] = BE.ReadByte();
        ReadColor(BE, GradientColor(i), HasAlpha);
    }
}

void TSWFGradientFill::WriteToStream(TBitsEngine& BE) const {
    BE.WriteByte(SWFFillType);
    BE.WriteMatrix(Matrix.Rec());
    WriteGradient(BE);
}

void TSWFGradientFill::ReadFromStream(TBitsEngine& BE) {
    Matrix.SetRec(BE.ReadMatrix());
    ReadGradient(BE);
}

double TSWFFocalGradientFill::FocalPointRatio() const { return std::clamp(FocalPoint / 255.0, -1.0, 1.0); }

// The ratio is kept as a number of 1/255 steps: 0.2 is stored as 51, and 2.0 gives 510, which is
// clamped to 255.
void TSWFFocalGradientFill::SetFocalPointRatio(double r) {
    int64_t v = Round(r * 255);
    FocalPoint = int16_t(std::clamp<int64_t>(v, -255, 255));
}

void TSWFFocalGradientFill::WriteToStream(TBitsEngine& BE) const {
    // The inherited part writes type byte, matrix and colour stops, with SWFFillType supplying
    // this class's type; the focal point has to come last because the reader takes it after the
    // stops.
    TSWFGradientFill::WriteToStream(BE);
    BE.WriteWord(uint16_t(FocalPoint));
}

void TSWFFocalGradientFill::ReadFromStream(TBitsEngine& BE) {
    TSWFGradientFill::ReadFromStream(BE);
    FocalPoint = int16_t(BE.ReadWord());
}

// ---------------------------------------------------------------- lines

void TSWFLineStyle::WriteToStream(TBitsEngine& BE) {
    BE.WriteWord(Width);
    WriteColor(BE, Color, Color.HasAlpha());
}

void TSWFLineStyle::ReadFromStream(TBitsEngine& BE) {
    Width = BE.ReadWord();
    ReadColor(BE, Color, Color.HasAlpha());
}

TSWFLineStyle2::TSWFLineStyle2(const TSWFLineStyle2& s)
    : TSWFLineStyle(s),
      StartCapStyle(s.StartCapStyle),
      JoinStyle(s.JoinStyle),
      EndCapStyle(s.EndCapStyle),
      HasFillFlag(s.HasFillFlag),
      NoHScaleFlag(s.NoHScaleFlag),
      NoVScaleFlag(s.NoVScaleFlag),
      PixelHintingFlag(s.PixelHintingFlag),
      NoClose(s.NoClose),
      MiterLimitFactor(s.MiterLimitFactor) {
    if (s.FFill) FFill = s.FFill->Clone();
}

TSWFFillStyle* TSWFLineStyle2::Fill(int type) {
    if (type < 0) return FFill.get();
    // A fill of the same type keeps its settings; another type, even one of the same class such as
    // 0x41 after 0x40, starts from a new object.
    if (!FFill || FFill->SWFFillType != type) {
        auto f = CreateFillStyle(uint8_t(type));
        if (!f) return nullptr;
        FFill = std::move(f);
    }
    FFill->HasAlpha = true;
    FFill->SWFFillType = uint8_t(type);
    return FFill.get();
}

void TSWFLineStyle2::WriteToStream(TBitsEngine& BE) {
    BE.WriteWord(Width);
    // The fields from here to the end cap add up to 16 bits (2+2+1+1+1+1+5+1+2), so they fill a
    // whole word before the optional miter limit. Their order must match ReadFromStream.
    BE.WriteBits(StartCapStyle, 2);
    BE.WriteBits(JoinStyle, 2);
    BE.WriteBit(HasFillFlag);
    BE.WriteBit(NoHScaleFlag);
    BE.WriteBit(NoVScaleFlag);
    BE.WriteBit(PixelHintingFlag);
    BE.WriteBits(0, 5);
    BE.WriteBit(NoClose);
    BE.WriteBits(EndCapStyle, 2);
    if (JoinStyle == 2) BE.WriteWord(FloatToWordFixed(MiterLimitFactor));
    if (HasFillFlag && FFill) {
        FFill->HasAlpha = true;
        FFill->WriteToStream(BE);
    } else {
        BE.WriteRGBA(Color.RGBA());
    }
}

void TSWFLineStyle2::ReadFromStream(TBitsEngine& BE) {
    Width = BE.ReadWord();
    StartCapStyle = uint8_t(BE.GetBits(2));
    JoinStyle = uint8_t(BE.GetBits(2));
    HasFillFlag = BE.GetBits(1);
    NoHScaleFlag = BE.GetBits(1);
    NoVScaleFlag = BE.GetBits(1);
    PixelHintingFlag = BE.GetBits(1);
    BE.GetBits(5);
    NoClose = BE.GetBits(1);
    EndCapStyle = uint8_t(BE.GetBits(2));
    if (JoinStyle == 2) MiterLimitFactor = WordFixedToFloat(BE.ReadWord());
    if (HasFillFlag) {
        uint8_t type = BE.ReadByte();
        if (TSWFFillStyle* f = Fill(type)) f->ReadFromStream(BE);
    } else {
        Color.SetRGBA(BE.ReadRGBA());
    }
}

// ---------------------------------------------------------------- records

void TSWFStraightEdgeRecord::WriteToStream(TBitsEngine& BE) {
    BE.WriteBits(3, 2);
    // One width serves both deltas. It is stored as n - 2 in 4 bits, so the field spans widths 2
    // to 17, enough for magnitudes up to 65535.
    uint32_t n = SignedBitCount(std::max(Mag(X), Mag(Y)));
    if (n == 0) n = 2;
    n = std::max<uint32_t>(n, 2);
    BE.WriteBits(n - 2, 4);
    // A slanted line stores both deltas. A horizontal or vertical one stores a direction bit and a
    // single delta: X = 5, Y = 0 takes width 4, puts 2 in the width field, then writes bits 0 and
    // 0, then 5 in 4 bits.
    if (X != 0 && Y != 0) {
        BE.WriteBit(true);
        BE.WriteBits(uint32_t(X), n);
        BE.WriteBits(uint32_t(Y), n);
    } else {
        BE.WriteBit(false);
        BE.WriteBit(X == 0);
        BE.WriteBits(uint32_t(X != 0 ? X : Y), n);
    }
}

void TSWFCurvedEdgeRecord::WriteToStream(TBitsEngine& BE) {
    // A curve with no extent produces no bits at all, so it is gone after a write and a read.
    if (!ControlX && !ControlY && !AnchorX && !AnchorY) return;
    BE.WriteBits(2, 2);
    uint32_t n = SignedBitCount(std::max({Mag(ControlX), Mag(ControlY), Mag(AnchorX), Mag(AnchorY)}));
    n = std::max<uint32_t>(n, 2);
    BE.WriteBits(n - 2, 4);
    BE.WriteBits(uint32_t(ControlX), n);
    BE.WriteBits(uint32_t(ControlY), n);
    BE.WriteBits(uint32_t(AnchorX), n);
    BE.WriteBits(uint32_t(AnchorY), n);
}

TSWFStyleChangeRecord::TSWFStyleChangeRecord(const TSWFStyleChangeRecord& s)
    : TSWFStraightEdgeRecord(s),
      FillBits(s.FillBits),
      LineBits(s.LineBits),
      Fill0Id(s.Fill0Id),
      Fill1Id(s.Fill1Id),
      LineId(s.LineId),
      StateFillStyle0(s.StateFillStyle0),
      StateFillStyle1(s.StateFillStyle1),
      StateLineStyle(s.StateLineStyle),
      StateMoveTo(s.StateMoveTo),
      StateNewStyles(s.StateNewStyles),
      HasAlpha(s.HasAlpha) {
    if (s.FNewFills) {
        auto& f = NewFillStyles();
        for (auto& x : *s.FNewFills) f.push_back(x->Clone());
    }
    if (s.FNewLines) {
        auto& l = NewLineStyles();
        for (auto& x : *s.FNewLines) l.push_back(x->Clone());
    }
    // The list getters above switched this flag on, so the source's value is restored; a source
    // may own lists while its flag is off.
    StateNewStyles = s.StateNewStyles;
}

// Id 0 is a real choice too: on a fresh record the first call with 0 gets past the test, because
// the flag is still off, and marks the id for writing.
void TSWFStyleChangeRecord::SetFill0Id(uint16_t v) {
    if (StateFillStyle0 && Fill0Id == v) return;
    Fill0Id = v;
    StateFillStyle0 = true;
}

void TSWFStyleChangeRecord::SetFill1Id(uint16_t v) {
    if (StateFillStyle1 && Fill1Id == v) return;
    Fill1Id = v;
    StateFillStyle1 = true;
}

void TSWFStyleChangeRecord::SetLineId(uint16_t v) {
    if (StateLineStyle && LineId == v) return;
    LineId = v;
    StateLineStyle = true;
}

TSWFFillStyleList& TSWFStyleChangeRecord::NewFillStyles() {
    if (!FNewFills) FNewFills = std::make_unique<TSWFFillStyleList>();
    StateNewStyles = true;
    return *FNewFills;
}

TSWFLineStyleList& TSWFStyleChangeRecord::NewLineStyles() {
    if (!FNewLines) FNewLines = std::make_unique<TSWFLineStyleList>();
    StateNewStyles = true;
    return *FNewLines;
}

void WriteStyleCount(TBitsEngine& BE, size_t count) {
    // 255 itself needs the long form, because a byte of FF announces the word: 254 becomes FE, 255
    // becomes FF followed by 255 as a word.
    if (count >= 255) {
        BE.WriteByte(0xFF);
        BE.WriteWord(uint16_t(count));
    } else {
        BE.WriteByte(uint8_t(count));
    }
}

void WriteFillStyles(TBitsEngine& BE, const TSWFFillStyleList& fills, bool hasAlpha) {
    WriteStyleCount(BE, fills.size());
    for (auto& f : fills) {
        f->HasAlpha = hasAlpha;
        f->WriteToStream(BE);
    }
}

void WriteLineStyles(TBitsEngine& BE, const TSWFLineStyleList& lines, bool hasAlpha) {
    WriteStyleCount(BE, lines.size());
    for (auto& l : lines) {
        // Second-kind lines write their own colour as RGBA whatever the flag says, so only plain
        // ones take over the tag's alpha.
        if (!dynamic_cast<TSWFLineStyle2*>(l.get())) l->Color.SetHasAlpha(hasAlpha);
        l->WriteToStream(BE);
    }
}

void TSWFStyleChangeRecord::WriteToStream(TBitsEngine& BE) {
    // The leading 0 marks a record that is not an edge. The five flags follow with the highest
    // first, so ReadShapeRecords sees them as 16, 8, 4, 2 and 1.
    BE.WriteBit(false);
    BE.WriteBit(StateNewStyles);
    BE.WriteBit(StateLineStyle);
    BE.WriteBit(StateFillStyle1);
    BE.WriteBit(StateFillStyle0);
    // With no line or fill flag a move is forced, since five zero flags would read back as the end
    // record.
    bool move = (StateLineStyle || StateFillStyle1 || StateFillStyle0) ? StateMoveTo : true;
    BE.WriteBit(move);
    if (move) {
        uint32_t n = SignedBitCount(std::max(Mag(X), Mag(Y)));
        BE.WriteBits(n, 5);
        BE.WriteBits(uint32_t(X), n);
        BE.WriteBits(uint32_t(Y), n);
    }
    // The ids use the widths that were in force before this record; the new widths are worked out
    // further down, after the new lists.
    if (StateFillStyle0) BE.WriteBits(Fill0Id, FillBits);
    if (StateFillStyle1) BE.WriteBits(Fill1Id, FillBits);
    if (StateLineStyle) BE.WriteBits(LineId, LineBits);
    if (StateNewStyles) {
        // Style lists start on a whole byte, so the bits written so far are padded; the reader
        // realigns at the same place.
        BE.FlushLastByte();
        static const TSWFFillStyleList noFills;
        static const TSWFLineStyleList noLines;
        WriteFillStyles(BE, FNewFills ? *FNewFills : noFills, HasAlpha);
        WriteLineStyles(BE, FNewLines ? *FNewLines : noLines, HasAlpha);
        BE.FlushLastByte();
        // From here on these fields hold the widths for the records that follow, and
        // WriteShapeRecords picks them up. They no longer belong to this record's own ids, so they
        // have to be set again before another write.
        FillBits = uint8_t(UnsignedBitCount(uint32_t(FNewFills ? FNewFills->size() : 0)));
        LineBits = uint8_t(UnsignedBitCount(uint32_t(FNewLines ? FNewLines->size() : 0)));
        BE.WriteBits(FillBits, 4);
        BE.WriteBits(LineBits, 4);
    }
}

void WriteShapeRecords(TBitsEngine& BE, TSWFShapeRecordList& records, const TShapeWriteRules& rules) {
    uint32_t fillBits = rules.FillBits, lineBits = rules.LineBits;
    // Even an empty list needs its end mark: six zero bits, one for the record kind and five for
    // the flags.
    if (records.empty()) {
        BE.WriteBits(0, 6);
        return;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        TSWFShapeRecord* r = records[i].get();
        bool last = i + 1 == records.size();
        if (r->ShapeRecType == TSWFShapeRecord::EndRec) {
            // An end record in the middle would stop the reader early, so it is skipped for shape
            // tags; with DropInnerEnds off each one is written.
            if (last || !rules.DropInnerEnds) r->WriteToStream(BE);
            continue;
        }
        if (auto* sc = dynamic_cast<TSWFStyleChangeRecord*>(r)) {
            sc->HasAlpha = rules.HasAlpha;
            sc->FillBits = uint8_t(fillBits);
            sc->LineBits = uint8_t(lineBits);
            // An id of width 0 carries no information, so its flag is cleared, in the record
            // itself and not just in the output. Records with new styles are left alone.
            if (rules.ClearUnusedFlags && !sc->StateNewStyles) {
                if (fillBits == 0) sc->StateFillStyle0 = sc->StateFillStyle1 = false;
                if (lineBits == 0) sc->StateLineStyle = false;
            }
            sc->WriteToStream(BE);
            // The widths change for later records only when inner ends are dropped; otherwise the
            // starting widths hold to the end of the list.
            if (sc->StateNewStyles && rules.DropInnerEnds) {
                fillBits = sc->FillBits;
                lineBits = sc->LineBits;
            }
        } else {
            r->WriteToStream(BE);
        }
    }
    if (records.back()->ShapeRecType != TSWFShapeRecord::EndRec) BE.WriteBits(0, 6);
}

void CopyShapeRecords(const TSWFShapeRecordList& source, TSWFShapeRecordList& target) {
    // An empty source clears the target, while a non-empty one is appended to it; a caller that
    // wants a plain copy empties the target first, as TSWFDefineShape::Assign does.
    if (source.empty()) {
        target.clear();
        return;
    }
    for (auto& r : source) target.push_back(r->Clone());
}

void ReadFillStyles(TBitsEngine& BE, TSWFFillStyleList& fills, bool hasAlpha) {
    size_t n = BE.ReadByte();
    if (n == 255) n = BE.ReadWord();
    for (size_t i = 0; i < n; ++i) {
        uint8_t type = BE.ReadByte();
        auto f = CreateFillStyle(type);
        if (!f) throw ESWFError("Unknown fill style type");
        f->HasAlpha = hasAlpha;
        f->ReadFromStream(BE);
        fills.push_back(std::move(f));
    }
}

void ReadLineStyles(TBitsEngine& BE, TSWFLineStyleList& lines, bool hasAlpha, bool second) {
    size_t n = BE.ReadByte();
    if (n == 255) n = BE.ReadWord();
    for (size_t i = 0; i < n; ++i) {
        std::unique_ptr<TSWFLineStyle> l;
        if (second) l = std::make_unique<TSWFLineStyle2>();
        else l = std::make_unique<TSWFLineStyle>();
        if (!second) l->Color.SetHasAlpha(hasAlpha);
        l->ReadFromStream(BE);
        lines.push_back(std::move(l));
    }
}

void ReadShapeRecords(TBitsEngine& BE, TSWFShapeRecordList& target, uint32_t fillBits, uint32_t lineBits, bool hasAlpha,
                      uint16_t ownerCode) {
    for (;;) {
        if (BE.GetBits(1)) {
            if (BE.GetBits(1)) {
                uint32_t n = BE.GetBits(4) + 2;
                auto e = std::make_unique<TSWFStraightEdgeRecord>();
                if (BE.GetBits(1)) {
                    e->X = BE.GetSBits(n);
                    e->Y = BE.GetSBits(n);
                } else if (BE.GetBits(1)) {
                    e->Y = BE.GetSBits(n);
                } else {
                    e->X = BE.GetSBits(n);
                }
                target.push_back(std::move(e));
            } else {
                uint32_t n = BE.GetBits(4) + 2;
                auto c = std::make_unique<TSWFCurvedEdgeRecord>();
                c->ControlX = BE.GetSBits(n);
                c->ControlY = BE.GetSBits(n);
                c->AnchorX = BE.GetSBits(n);
                c->AnchorY = BE.GetSBits(n);
                target.push_back(std::move(c));
            }
            continue;
        }
        uint32_t flags = BE.GetBits(5);
        if (flags == 0) {
            target.push_back(std::make_unique<TSWFEndShapeRecord>());
            break;
        }
        auto s = std::make_unique<TSWFStyleChangeRecord>();
        s->HasAlpha = hasAlpha;
        s->FillBits = uint8_t(fillBits);
        s->LineBits = uint8_t(lineBits);
        if (flags & 1) {
            uint32_t n = BE.GetBits(5);
            s->SetMoveTo(BE.GetSBits(n), BE.GetSBits(n));
        }
        if (flags & 2) s->SetFill0Id(uint16_t(BE.GetBits(fillBits)));
        if (flags & 4) s->SetFill1Id(uint16_t(BE.GetBits(fillBits)));
        if (flags & 8) s->SetLineId(uint16_t(BE.GetBits(lineBits)));
        if (flags & 16) {
            BE.FlushLastByte(false);
            ReadFillStyles(BE, s->NewFillStyles(), hasAlpha);
            ReadLineStyles(BE, s->NewLineStyles(), hasAlpha, ownerCode == 83);
            uint8_t b = BE.ReadByte();
            // Later records use these widths, while s keeps the ones its own ids were read with. A
            // byte of 0x21 means 2 bits per fill id and 1 bit per line id.
            fillBits = b >> 4;
            lineBits = b & 15;
        }
        target.push_back(std::move(s));
    }
    BE.FlushLastByte(false);
}

// ---------------------------------------------------------------- tags

TSWFDefineShape::TSWFDefineShape() : FFills(&FOwnFills), FLines(&FOwnLines), FRecords(&FOwnRecords) { TagID = 2; }
TSWFDefineShape::~TSWFDefineShape() = default;

void TSWFDefineShape::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto* s = dynamic_cast<const TSWFDefineShape*>(&Source);
    if (!s) return;
    ShapeId = s->ShapeId;
    ShapeBounds.Assign(s->ShapeBounds);
    HasAlpha = s->HasAlpha;
    FOwnRecords.clear();
    FOwnFills.clear();
    FOwnLines.clear();
    // Lent lists are let go here, so the clones land in lists this tag owns and the lender's data
    // stays untouched.
    FRecords = &FOwnRecords;
    FFills = &FOwnFills;
    FLines = &FOwnLines;
    CopyShapeRecords(*s->FRecords, FOwnRecords);
    for (auto& f : *s->FFills) FOwnFills.push_back(f->Clone());
    for (auto& l : *s->FLines) FOwnLines.push_back(l->Clone());
}

void TSWFDefineShape::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(ShapeId);
    BE.WriteRect(ShapeBounds.Rec());
    WriteAddData(BE);
    WriteFillStyles(BE, *FFills, HasAlpha);
    WriteLineStyles(BE, *FLines, HasAlpha);
    TShapeWriteRules rules;
    // The widths come from the list sizes at this moment, so the styles have to be complete before
    // writing; WriteShapeRecords starts from the same values.
    rules.FillBits = UnsignedBitCount(uint32_t(FFills->size()));
    rules.LineBits = UnsignedBitCount(uint32_t(FLines->size()));
    rules.HasAlpha = HasAlpha;
    BE.WriteBits(rules.FillBits, 4);
    BE.WriteBits(rules.LineBits, 4);
    WriteShapeRecords(BE, *FRecords, rules);
    BE.FlushLastByte();
}

void TSWFDefineShape::ReadFromStream(TBitsEngine& BE) {
    ShapeId = BE.ReadWord();
    ShapeBounds.SetRec(BE.ReadRect());
    ReadAddData(BE);
    // Reading fills the tag's own lists, never lent ones. The list readers append, so the own
    // lists are expected to be empty, as in a new tag.
    FFills = &FOwnFills;
    FLines = &FOwnLines;
    FRecords = &FOwnRecords;
    ReadFillStyles(BE, FOwnFills, HasAlpha);
    ReadLineStyles(BE, FOwnLines, HasAlpha, TagID == 83);
    uint8_t b = BE.ReadByte();
    ReadShapeRecords(BE, FOwnRecords, b >> 4, b & 15, HasAlpha, TagID);
}

void TSWFDefineShape4::Assign(const TBasedSWFObject& Source) {
    TSWFDefineShape3::Assign(Source);
    if (auto* s = dynamic_cast<const TSWFDefineShape4*>(&Source)) {
        EdgeBounds.Assign(s->EdgeBounds);
        UsesNonScalingStrokes = s->UsesNonScalingStrokes;
        UsesScalingStrokes = s->UsesScalingStrokes;
    }
}

void TSWFDefineShape4::WriteAddData(TBitsEngine& BE) {
    BE.WriteRect(EdgeBounds.Rec());
    // Both flags are worked out from the current lines, replacing whatever was read or assigned. A
    // line with either no-scale flag counts as non-scaling, every other one, also a plain
    // TSWFLineStyle, as scaling; with no lines both stay false.
    UsesNonScalingStrokes = UsesScalingStrokes = false;
    for (auto& l : LineStyles()) {
        auto* l2 = dynamic_cast<TSWFLineStyle2*>(l.get());
        if (l2 && (l2->NoHScaleFlag || l2->NoVScaleFlag)) UsesNonScalingStrokes = true;
        else UsesScalingStrokes = true;
    }
    // Six zero bits and two flags make one byte, which ReadAddData takes apart with masks 2 and 1.
    BE.WriteBits(0, 6);
    BE.WriteBit(UsesNonScalingStrokes);
    BE.WriteBit(UsesScalingStrokes);
}

void TSWFDefineShape4::ReadAddData(TBitsEngine& BE) {
    EdgeBounds.SetRec(BE.ReadRect());
    uint8_t b = BE.ReadByte();
    UsesNonScalingStrokes = b & 2;
    UsesScalingStrokes = b & 1;
}
