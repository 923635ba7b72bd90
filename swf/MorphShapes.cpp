/*
 * Reads, writes and deep-copies morph shape tags, each holding a start shape and an end shape with
 * paired fill and line styles. Reading takes bounds, an offset to the end edges, the style tables
 * and then both edge lists; writing goes through the same layout and patches the offset once the
 * start edges are out. Fill styles are made by type byte in one factory, which the tag and the
 * second kind of line style share. The second tag version reuses the whole body and adds its own
 * data through the two edge bounds hooks. Each read method must mirror its write method field by
 * field, since little in the stream marks where a field begins.
 */
#include "swf/MorphShapes.h"

// Returns nullptr for an unknown type, and both callers turn that into an ESWFError, because
// without a known layout the rest of the stream cannot be located.
std::unique_ptr<TSWFMorphFillStyle> CreateMorphFillStyle(uint8_t type) {
    std::unique_ptr<TSWFMorphFillStyle> f;
    switch (type) {
    case 0x00:
        f = std::make_unique<TSWFMorphColorFill>();
        break;
    case 0x10:
    case 0x12:
        f = std::make_unique<TSWFMorphGradientFill>();
        break;
    case 0x13:
        f = std::make_unique<TSWFMorphFocalGradientFill>();
        break;
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
        f = std::make_unique<TSWFMorphImageFill>();
        break;
    default:
        return nullptr;
    }
    // Set after construction because one class serves several types and its constructor picks a
    // single default. A 0x12 gradient would otherwise keep 0x10, and a 0x43 image 0x41, and be
    // written back as a different fill.
    f->SWFFillType = type;
    return f;
}

// Writes the type byte itself, while ReadFromStream starts after it, since the caller has already
// consumed that byte to choose the class.
void TSWFMorphColorFill::WriteToStream(TBitsEngine& BE) {
    BE.WriteByte(SWFFillType);
    BE.WriteRGBA(StartColor.RGBA());
    BE.WriteRGBA(EndColor.RGBA());
}

void TSWFMorphColorFill::ReadFromStream(TBitsEngine& BE) {
    StartColor.SetRGBA(BE.ReadRGBA());
    EndColor.SetRGBA(BE.ReadRGBA());
}

void TSWFMorphGradientFill::WriteToStream(TBitsEngine& BE) {
    BE.WriteByte(SWFFillType);
    BE.WriteMatrix(StartMatrix.Rec());
    BE.WriteMatrix(EndMatrix.Rec());
    // The count is a single byte and the records follow with no terminator, so it has to match the
    // number of records written by the loop.
    BE.WriteByte(uint8_t(Records.size()));
    for (auto& r : Records) {
        BE.WriteByte(r.StartRatio);
        BE.WriteRGBA(r.StartColor.RGBA());
        BE.WriteByte(r.EndRatio);
        BE.WriteRGBA(r.EndColor.RGBA());
    }
}

void TSWFMorphGradientFill::ReadFromStream(TBitsEngine& BE) {
    StartMatrix.SetRec(BE.ReadMatrix());
    EndMatrix.SetRec(BE.ReadMatrix());
    int n = BE.ReadByte();
    // Cleared so that reading into a used object replaces the old records instead of adding to
    // them.
    Records.clear();
    for (int i = 0; i < n; ++i) {
        TSWFMorphGradientRecord r;
        r.StartRatio = BE.ReadByte();
        r.StartColor.SetRGBA(BE.ReadRGBA());
        r.EndRatio = BE.ReadByte();
        r.EndColor.SetRGBA(BE.ReadRGBA());
        Records.push_back(r);
    }
}

// The base method writes the type byte from SWFFillType, so the focal form needs only its two
// extra words after the gradient records.
void TSWFMorphFocalGradientFill::WriteToStream(TBitsEngine& BE) {
    TSWFMorphGradientFill::WriteToStream(BE);
    BE.WriteWord(uint16_t(StartFocalPoint));
    BE.WriteWord(uint16_t(EndFocalPoint));
}

void TSWFMorphFocalGradientFill::ReadFromStream(TBitsEngine& BE) {
    TSWFMorphGradientFill::ReadFromStream(BE);
    // The word is reinterpreted as signed: 0xFF00 becomes -256, which is -1.0 if taken as 8.8
    // fixed point.
    StartFocalPoint = int16_t(BE.ReadWord());
    EndFocalPoint = int16_t(BE.ReadWord());
}

void TSWFMorphImageFill::WriteToStream(TBitsEngine& BE) {
    BE.WriteByte(SWFFillType);
    BE.WriteWord(ImageID);
    BE.WriteMatrix(StartMatrix.Rec());
    BE.WriteMatrix(EndMatrix.Rec());
}

void TSWFMorphImageFill::ReadFromStream(TBitsEngine& BE) {
    ImageID = BE.ReadWord();
    StartMatrix.SetRec(BE.ReadMatrix());
    EndMatrix.SetRec(BE.ReadMatrix());
}

void TSWFMorphLineStyle::WriteToStream(TBitsEngine& BE) {
    BE.WriteWord(StartWidth);
    BE.WriteWord(EndWidth);
    BE.WriteRGBA(StartColor.RGBA());
    BE.WriteRGBA(EndColor.RGBA());
}

void TSWFMorphLineStyle::ReadFromStream(TBitsEngine& BE) {
    StartWidth = BE.ReadWord();
    EndWidth = BE.ReadWord();
    StartColor.SetRGBA(BE.ReadRGBA());
    EndColor.SetRGBA(BE.ReadRGBA());
}

// Written by hand because the unique_ptr member rules out an implicit copy, and Clone relies on
// this constructor. A field added to the class must be listed here too, or clones silently get its
// default.
TSWFMorphLineStyle2::TSWFMorphLineStyle2(const TSWFMorphLineStyle2& s)
    : TSWFMorphLineStyle(s),
      StartCapStyle(s.StartCapStyle),
      JoinStyle(s.JoinStyle),
      EndCapStyle(s.EndCapStyle),
      HasFillFlag(s.HasFillFlag),
      NoHScaleFlag(s.NoHScaleFlag),
      NoVScaleFlag(s.NoVScaleFlag),
      PixelHintingFlag(s.PixelHintingFlag),
      NoClose(s.NoClose),
      MiterLimitFactor(s.MiterLimitFactor) {
    // The fill is cloned through its virtual method, so the copy keeps the concrete class and
    // shares nothing with the source.
    if (s.FillStyle) FillStyle = s.FillStyle->Clone();
}

void TSWFMorphLineStyle2::WriteToStream(TBitsEngine& BE) {
    BE.WriteWord(StartWidth);
    BE.WriteWord(EndWidth);
    // The flags from here to EndCapStyle fill exactly two bytes: 2+2+1+1+1+1 bits, then 5 unused,
    // 1 and 2. Adding or dropping a bit would shift everything after them.
    BE.WriteBits(StartCapStyle, 2);
    BE.WriteBits(JoinStyle, 2);
    BE.WriteBit(HasFillFlag);
    BE.WriteBit(NoHScaleFlag);
    BE.WriteBit(NoVScaleFlag);
    BE.WriteBit(PixelHintingFlag);
    BE.WriteBits(0, 5);
    BE.WriteBit(NoClose);
    BE.WriteBits(EndCapStyle, 2);
    // The miter limit exists in the stream only for join style 2; the reader tests the same value,
    // so both conditions must change together.
    if (JoinStyle == 2) BE.WriteWord(FloatToWordFixed(MiterLimitFactor));
    if (HasFillFlag && FillStyle) {
        FillStyle->WriteToStream(BE);
    } else {
        BE.WriteRGBA(StartColor.RGBA());
        BE.WriteRGBA(EndColor.RGBA());
    }
}

// Fields that the stream leaves out keep their former values: the miter limit for other joins, the
// two colours when a fill is present.
void TSWFMorphLineStyle2::ReadFromStream(TBitsEngine& BE) {
    StartWidth = BE.ReadWord();
    EndWidth = BE.ReadWord();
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
        // ReadByte takes the type that the fill's own WriteToStream put first, and the fill then
        // reads the rest.
        FillStyle = CreateMorphFillStyle(BE.ReadByte());
        if (!FillStyle) throw ESWFError("Unknown morph fill style type");
        FillStyle->ReadFromStream(BE);
    } else {
        StartColor.SetRGBA(BE.ReadRGBA());
        EndColor.SetRGBA(BE.ReadRGBA());
    }
}

// Copies contents but not TagID, so the target keeps its own tag version. Styles are cloned
// because the lists own their elements. A source of another class leaves all but the base part
// untouched.
void TSWFDefineMorphShape::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto* s = dynamic_cast<const TSWFDefineMorphShape*>(&Source);
    if (!s) return;
    CharacterId = s->CharacterId;
    StartBounds.Assign(s->StartBounds);
    EndBounds.Assign(s->EndBounds);
    StartEdges.clear();
    EndEdges.clear();
    CopyShapeRecords(s->StartEdges, StartEdges);
    CopyShapeRecords(s->EndEdges, EndEdges);
    MorphFillStyles.clear();
    for (auto& f : s->MorphFillStyles) MorphFillStyles.push_back(f->Clone());
    MorphLineStyles.clear();
    for (auto& l : s->MorphLineStyles) MorphLineStyles.push_back(l->Clone());
}

void TSWFDefineMorphShape::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(CharacterId);
    BE.WriteRect(StartBounds.Rec());
    BE.WriteRect(EndBounds.Rec());
    WriteEdgeBounds(BE);
    TStream& out = *BE.BitsStream;
    int64_t at = out.Position();
    // Placeholder for the distance to the end edges, unknown until the styles and start edges are
    // written.
    BE.WriteDWord(0);
    WriteStyleCount(BE, MorphFillStyles.size());
    for (auto& f : MorphFillStyles) f->WriteToStream(BE);
    WriteStyleCount(BE, MorphLineStyles.size());
    for (auto& l : MorphLineStyles) l->WriteToStream(BE);
    TShapeWriteRules rules;
    // Edge records refer to styles by 1-based index, with 0 for none, so the largest index equals
    // the count. Four fills need three bits, because 4 itself must fit.
    rules.FillBits = UnsignedBitCount(uint32_t(MorphFillStyles.size()));
    rules.LineBits = UnsignedBitCount(uint32_t(MorphLineStyles.size()));
    rules.HasAlpha = true;
    rules.DropInnerEnds = false;
    BE.WriteBits(rules.FillBits, 4);
    BE.WriteBits(rules.LineBits, 4);
    WriteShapeRecords(BE, StartEdges, rules);
    // Pending bits must reach the stream before its position is taken, or the offset would point
    // one byte short.
    BE.FlushLastByte();
    int64_t end = out.Position();
    out.SetPosition(at);
    // The offset counts from just after its own four bytes. With the field at 100 and the start
    // edges ending at 160, 56 is stored, and the reader at 104 gets back to 160.
    BE.WriteDWord(uint32_t(end - at - 4));
    out.SetPosition(end);
    if (TagID == 46) {  // end edges carry no styles of their own
        rules.FillBits = rules.LineBits = 0;
        rules.ClearUnusedFlags = false;
    }
    // For tag 84 the widths of the start edges are repeated here; for 46 both are zero.
    BE.WriteBits(rules.FillBits, 4);
    BE.WriteBits(rules.LineBits, 4);
    WriteShapeRecords(BE, EndEdges, rules);
    BE.FlushLastByte();
}

void TSWFDefineMorphShape::ReadFromStream(TBitsEngine& BE) {
    CharacterId = BE.ReadWord();
    StartBounds.SetRec(BE.ReadRect());
    EndBounds.SetRec(BE.ReadRect());
    ReadEdgeBounds(BE);
    uint32_t offset = BE.ReadDWord();
    // Must be computed right after the offset is read, as the stream position is the base it
    // counts from.
    int64_t endEdges = BE.BitsStream->Position() + offset;
    size_t n = BE.ReadByte();
    // A count byte of 255 announces a word with the real count, so 300 styles arrive as 255 and
    // then 300.
    if (n == 255) n = BE.ReadWord();
    MorphFillStyles.clear();
    for (size_t i = 0; i < n; ++i) {
        auto f = CreateMorphFillStyle(BE.ReadByte());
        if (!f) throw ESWFError("Unknown morph fill style type");
        f->ReadFromStream(BE);
        MorphFillStyles.push_back(std::move(f));
    }
    n = BE.ReadByte();
    if (n == 255) n = BE.ReadWord();
    MorphLineStyles.clear();
    for (size_t i = 0; i < n; ++i) {
        std::unique_ptr<TSWFMorphLineStyle> l;
        // The two line layouts differ in length and carry no marker, so the tag code alone decides
        // which one to read.
        if (TagID == 84) l = std::make_unique<TSWFMorphLineStyle2>();
        else l = std::make_unique<TSWFMorphLineStyle>();
        l->ReadFromStream(BE);
        MorphLineStyles.push_back(std::move(l));
    }
    uint8_t b = BE.ReadByte();
    StartEdges.clear();
    // The high four bits give the fill index width and the low four the line index width: 0x21
    // means two bits and one bit.
    ReadShapeRecords(BE, StartEdges, b >> 4, b & 15, true, TagID);
    if (endEdges > BE.BitsStream->Size()) throw ESWFError("Morph end edges past the end of the tag");
    // Jumps to the stored position instead of reading on, so any bytes left between the two edge
    // lists are skipped.
    BE.BitsStream->SetPosition(endEdges);
    b = BE.ReadByte();
    EndEdges.clear();
    ReadShapeRecords(BE, EndEdges, b >> 4, b & 15, true, TagID);
}

void TSWFDefineMorphShape2::Assign(const TBasedSWFObject& Source) {
    TSWFDefineMorphShape::Assign(Source);
    if (auto* s = dynamic_cast<const TSWFDefineMorphShape2*>(&Source)) {
        StartEdgeBounds.Assign(s->StartEdgeBounds);
        EndEdgeBounds.Assign(s->EndEdgeBounds);
        UsesNonScalingStrokes = s->UsesNonScalingStrokes;
        UsesScalingStrokes = s->UsesScalingStrokes;
    } else if (dynamic_cast<const TSWFDefineMorphShape*>(&Source)) {
        StartEdgeBounds.Assign(StartBounds);
        EndEdgeBounds.Assign(EndBounds);
        for (auto& l : MorphLineStyles)
            if (!dynamic_cast<TSWFMorphLineStyle2*>(l.get())) {
                auto l2 = std::make_unique<TSWFMorphLineStyle2>();
                l2->StartWidth = l->StartWidth;
                l2->EndWidth = l->EndWidth;
                l2->StartColor.Assign(l->StartColor);
                l2->EndColor.Assign(l->EndColor);
                l = std::move(l2);
            }
    }
}

void TSWFDefineMorphShape2::WriteEdgeBounds(TBitsEngine& BE) {
    BE.WriteRect(StartEdgeBounds.Rec());
    BE.WriteRect(EndEdgeBounds.Rec());
    // Recomputed from the line styles at each write, so values set by hand or loaded do not
    // survive. One line with NoHScaleFlag and one without set both, giving a byte of 3.
    UsesNonScalingStrokes = UsesScalingStrokes = false;
    for (auto& l : MorphLineStyles) {
        auto* l2 = dynamic_cast<TSWFMorphLineStyle2*>(l.get());
        if (l2 && (l2->NoHScaleFlag || l2->NoVScaleFlag)) UsesNonScalingStrokes = true;
        else UsesScalingStrokes = true;
    }
    BE.WriteBits(0, 6);
    BE.WriteBit(UsesNonScalingStrokes);
    BE.WriteBit(UsesScalingStrokes);
}

void TSWFDefineMorphShape2::ReadEdgeBounds(TBitsEngine& BE) {
    StartEdgeBounds.SetRec(BE.ReadRect());
    EndEdgeBounds.SetRec(BE.ReadRect());
    uint8_t b = BE.ReadByte();
    // Mirrors the written order: six zero bits, then non-scaling as bit 1 and scaling as bit 0.
    UsesNonScalingStrokes = b & 2;
    UsesScalingStrokes = b & 1;
}
