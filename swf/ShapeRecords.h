/*
 * Models vector shapes as polymorphic styles and records that write and clone themselves. Lists
 * own their elements through unique pointers, so copying a list means cloning each element.
 * Reading picks the classes from type bytes, flag bits and the tag code, while writing asks the
 * objects, so what a list holds decides the layout that goes out. A shape tag works on one fill,
 * one line and one record list, each either its own or a lent one. Writing has side effects: it
 * can set alpha flags, id widths and style flags in the objects.
 */
#pragma once
// Line and fill styles, shape records and the DefineShape tags.
#include <cstdint>
#include <memory>
#include <vector>

#include "swf/SWFObjects.h"

// Signed bit count of a magnitude (0 for 0, at most 32); unsigned bit count of a count.
uint32_t SignedBitCount(uint64_t magnitude);
uint32_t UnsignedBitCount(uint32_t count);

class TSWFFillStyle {
public:
    virtual ~TSWFFillStyle() = default;
    // Not part of the stream: the code that owns the fill sets it before reading or writing, and
    // it decides between RGB and RGBA colours.
    bool HasAlpha = false;
    uint8_t SWFFillType = 0;
    virtual void WriteToStream(TBitsEngine& BE) const = 0;
    virtual void ReadFromStream(TBitsEngine& BE) = 0;  // after the type byte
    virtual std::unique_ptr<TSWFFillStyle> Clone() const = 0;
};

// A fill of the class for the type byte (0x00, 0x10, 0x12, 0x13, 0x40-0x43), or none.
std::unique_ptr<TSWFFillStyle> CreateFillStyle(uint8_t type);

class TSWFColorFill : public TSWFFillStyle {
public:
    TSWFColorFill() { SWFFillType = 0x00; }
    TSWFRGBA Color{true};
    void WriteToStream(TBitsEngine& BE) const override;
    void ReadFromStream(TBitsEngine& BE) override;
    std::unique_ptr<TSWFFillStyle> Clone() const override { return std::make_unique<TSWFColorFill>(*this); }
};

class TSWFImageFill : public TSWFFillStyle {
public:
    TSWFImageFill() { SWFFillType = 0x41; }
    uint16_t ImageID = 0;
    TSWFMatrix Matrix;
    void WriteToStream(TBitsEngine& BE) const override;
    void ReadFromStream(TBitsEngine& BE) override;
    std::unique_ptr<TSWFFillStyle> Clone() const override { return std::make_unique<TSWFImageFill>(*this); }
};

class TSWFBaseGradientFill : public TSWFFillStyle {
public:
    TSWFBaseGradientFill() { SWFFillType = 0x10; }
    // Needed because the array of unique pointers cannot be copied by default; Clone in the
    // derived classes relies on it.
    TSWFBaseGradientFill(const TSWFBaseGradientFill& s);
    uint8_t SpreadMode = 0;
    uint8_t InterpolationMode = 0;
    uint8_t Count = 0;  // 1..15
    uint8_t Ratio[15] = {};
    TSWFRGBA& GradientColor(int index);  // 0-based, created on first access
    // Null for a colour that was never created, unlike GradientColor, which would make one. The
    // index has to be 0 to 14.
    const TSWFRGBA* GradientColorPeek(int index) const { return FColors[index].get(); }

protected:
    void WriteGradient(TBitsEngine& BE) const;
    void ReadGradient(TBitsEngine& BE);
    std::unique_ptr<TSWFRGBA> FColors[15];
};

class TSWFGradientFill : public TSWFBaseGradientFill {
public:
    TSWFGradientFill() = default;
    TSWFMatrix Matrix;
    void WriteToStream(TBitsEngine& BE) const override;
    void ReadFromStream(TBitsEngine& BE) override;
    std::unique_ptr<TSWFFillStyle> Clone() const override { return std::make_unique<TSWFGradientFill>(*this); }
};

class TSWFFocalGradientFill : public TSWFGradientFill {
public:
    TSWFFocalGradientFill() { SWFFillType = 0x13; }
    // In steps of 1/255, so 255 stands for a ratio of 1 and -255 for -1.
    int16_t FocalPoint = 0;
    double FocalPointRatio() const;
    void SetFocalPointRatio(double r);
    void WriteToStream(TBitsEngine& BE) const override;
    void ReadFromStream(TBitsEngine& BE) override;
    std::unique_ptr<TSWFFillStyle> Clone() const override { return std::make_unique<TSWFFocalGradientFill>(*this); }
};

class TSWFLineStyle {
public:
    TSWFLineStyle() = default;
    TSWFLineStyle(const TSWFLineStyle&) = default;
    virtual ~TSWFLineStyle() = default;
    uint16_t Width = 0;
    TSWFRGBA Color{false};
    virtual void WriteToStream(TBitsEngine& BE);
    virtual void ReadFromStream(TBitsEngine& BE);
    virtual std::unique_ptr<TSWFLineStyle> Clone() const { return std::make_unique<TSWFLineStyle>(*this); }
};

class TSWFLineStyle2 : public TSWFLineStyle {
public:
    // This kind stores its colour as RGBA in every tag, so alpha is on from the start.
    TSWFLineStyle2() { Color.SetHasAlpha(true); }
    TSWFLineStyle2(const TSWFLineStyle2& s);
    uint8_t StartCapStyle = 0, JoinStyle = 0, EndCapStyle = 0;
    bool HasFillFlag = false, NoHScaleFlag = false, NoVScaleFlag = false, PixelHintingFlag = false, NoClose = false;
    double MiterLimitFactor = 0;
    // A negative type answers the current fill; a fill type makes (or keeps) a fill of that class.
    TSWFFillStyle* Fill(int type);
    void WriteToStream(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
    std::unique_ptr<TSWFLineStyle> Clone() const override { return std::make_unique<TSWFLineStyle2>(*this); }

private:
    std::unique_ptr<TSWFFillStyle> FFill;
};

using TSWFFillStyleList = std::vector<std::unique_ptr<TSWFFillStyle>>;
using TSWFLineStyleList = std::vector<std::unique_ptr<TSWFLineStyle>>;

class TSWFShapeRecord {
public:
    enum : uint8_t { EndRec = 0, StyleChangeRec = 1, StraightEdgeRec = 2, CurvedEdgeRec = 3 };
    explicit TSWFShapeRecord(uint8_t kind) : ShapeRecType(kind) {}
    virtual ~TSWFShapeRecord() = default;
    // WriteShapeRecords spots end records by this value but finds style changes by class, so kind
    // and class have to agree.
    uint8_t ShapeRecType;
    virtual void WriteToStream(TBitsEngine& BE) = 0;
    virtual std::unique_ptr<TSWFShapeRecord> Clone() const = 0;
};

using TSWFShapeRecordList = std::vector<std::unique_ptr<TSWFShapeRecord>>;

class TSWFEndShapeRecord : public TSWFShapeRecord {
public:
    TSWFEndShapeRecord() : TSWFShapeRecord(EndRec) {}
    void WriteToStream(TBitsEngine& BE) override { BE.WriteBits(0, 6); }
    std::unique_ptr<TSWFShapeRecord> Clone() const override { return std::make_unique<TSWFEndShapeRecord>(); }
};

class TSWFStraightEdgeRecord : public TSWFShapeRecord {
public:
    TSWFStraightEdgeRecord(int32_t x = 0, int32_t y = 0) : TSWFShapeRecord(StraightEdgeRec), X(x), Y(y) {}
    int32_t X, Y;
    void WriteToStream(TBitsEngine& BE) override;
    std::unique_ptr<TSWFShapeRecord> Clone() const override { return std::make_unique<TSWFStraightEdgeRecord>(*this); }

protected:
    explicit TSWFStraightEdgeRecord(uint8_t kind) : TSWFShapeRecord(kind), X(0), Y(0) {}
};

// X and Y are the target of the move here, not an edge. A dynamic_cast to TSWFStraightEdgeRecord
// matches this class too, so check ShapeRecType to tell the two apart.
class TSWFStyleChangeRecord : public TSWFStraightEdgeRecord {
public:
    TSWFStyleChangeRecord() : TSWFStraightEdgeRecord(StyleChangeRec) {}
    TSWFStyleChangeRecord(const TSWFStyleChangeRecord& s);
    // Widths in bits of the ids in the stream. WriteShapeRecords fills them in just before
    // writing, so values set by hand do not survive it.
    uint8_t FillBits = 0, LineBits = 0;
    uint16_t Fill0Id = 0, Fill1Id = 0, LineId = 0;
    // A fill or line id is written only when its flag is on, so an id assigned directly is not
    // saved; the setters handle both.
    bool StateFillStyle0 = false, StateFillStyle1 = false, StateLineStyle = false, StateMoveTo = false,
         StateNewStyles = false;
    bool HasAlpha = false;
    void SetFill0Id(uint16_t v);
    void SetFill1Id(uint16_t v);
    void SetLineId(uint16_t v);
    void SetMoveTo(int32_t x, int32_t y) {
        X = x;
        Y = y;
        StateMoveTo = true;
    }
    // Calling this is a change in itself: it turns StateNewStyles on even if nothing is added, and
    // the record then writes style lists. Use HasNewFillStyles to look without touching.
    TSWFFillStyleList& NewFillStyles();
    TSWFLineStyleList& NewLineStyles();
    bool HasNewFillStyles() const { return FNewFills != nullptr; }
    bool HasNewLineStyles() const { return FNewLines != nullptr; }
    void WriteToStream(TBitsEngine& BE) override;
    std::unique_ptr<TSWFShapeRecord> Clone() const override { return std::make_unique<TSWFStyleChangeRecord>(*this); }

private:
    std::unique_ptr<TSWFFillStyleList> FNewFills;
    std::unique_ptr<TSWFLineStyleList> FNewLines;
};

class TSWFCurvedEdgeRecord : public TSWFShapeRecord {
public:
    TSWFCurvedEdgeRecord(int32_t cx = 0, int32_t cy = 0, int32_t ax = 0, int32_t ay = 0)
        : TSWFShapeRecord(CurvedEdgeRec), ControlX(cx), ControlY(cy), AnchorX(ax), AnchorY(ay) {}
    int32_t ControlX, ControlY, AnchorX, AnchorY;
    void WriteToStream(TBitsEngine& BE) override;
    std::unique_ptr<TSWFShapeRecord> Clone() const override { return std::make_unique<TSWFCurvedEdgeRecord>(*this); }
};

void CopyShapeRecords(const TSWFShapeRecordList& source, TSWFShapeRecordList& target);
// Reads records up to and including the end record; owner code 83 reads second-kind line styles.
void ReadShapeRecords(TBitsEngine& BE, TSWFShapeRecordList& target, uint32_t fillBits, uint32_t lineBits, bool hasAlpha,
                      uint16_t ownerCode);

// Style arrays: count byte, or FF and a UI16 from 255 on.
void WriteStyleCount(TBitsEngine& BE, size_t count);
void WriteFillStyles(TBitsEngine& BE, const TSWFFillStyleList& fills, bool hasAlpha);
// Each style writes its own layout, while the reader of tag 83 expects TSWFLineStyle2, so a list
// written for that tag has to hold only that class.
void WriteLineStyles(TBitsEngine& BE, const TSWFLineStyleList& lines, bool hasAlpha);
void ReadFillStyles(TBitsEngine& BE, TSWFFillStyleList& fills, bool hasAlpha);
void ReadLineStyles(TBitsEngine& BE, TSWFLineStyleList& lines, bool hasAlpha, bool second);

// How a record list is written: shape tags drop inner end records and follow new styles;
// glyphs and morph edges write every record with fixed bit counts.
struct TShapeWriteRules {
    // Starting widths; with DropInnerEnds on, a record with new styles replaces them for those
    // after it.
    uint32_t FillBits = 0, LineBits = 0;
    bool HasAlpha = false;
    bool DropInnerEnds = true;
    bool ClearUnusedFlags = true;  // clear style flags when their bit count is 0
};
// The list is not const because writing changes style flags, widths and alpha in the records.
void WriteShapeRecords(TBitsEngine& BE, TSWFShapeRecordList& records, const TShapeWriteRules& rules);

class TSWFDefineShape : public TSWFObject {
public:
    TSWFDefineShape();
    ~TSWFDefineShape() override;
    uint16_t ShapeId = 0;
    TSWFRect ShapeBounds;
    // Decides the colour format of fills and plain lines. The stream does not tell it, so it has
    // to be right before ReadFromStream runs.
    bool HasAlpha = false;
    TSWFFillStyleList& FillStyles() { return *FFills; }
    TSWFLineStyleList& LineStyles() { return *FLines; }
    TSWFShapeRecordList& Records() { return *FRecords; }
    // Lists lent by the object layer (not owned).
    void LendFillStyles(TSWFFillStyleList* l) { FFills = l; }
    // The lender has to keep the list alive while the tag uses it. Assign and ReadFromStream
    // switch the tag back to its own lists.
    void LendLineStyles(TSWFLineStyleList* l) { FLines = l; }
    void LendRecords(TSWFShapeRecordList* l) { FRecords = l; }

    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 1; }
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;

protected:
    // Hooks for data between the bounds and the fill list; the base tag has none. An override of
    // one needs a matching override of the other.
    virtual void ReadAddData(TBitsEngine& BE) {}
    virtual void WriteAddData(TBitsEngine& BE) {}

private:
    TSWFFillStyleList FOwnFills;
    TSWFLineStyleList FOwnLines;
    TSWFShapeRecordList FOwnRecords;
    TSWFFillStyleList* FFills;
    TSWFLineStyleList* FLines;
    TSWFShapeRecordList* FRecords;
};

class TSWFDefineShape2 : public TSWFDefineShape {
public:
    TSWFDefineShape2() { TagID = 22; }
    int MinVersion() const override { return 2; }
};

class TSWFDefineShape3 : public TSWFDefineShape2 {
public:
    // Base constructors run first, so code 32 replaces 22. TSWFDefineShape4 derives from this
    // class and inherits the alpha setting.
    TSWFDefineShape3() {
        TagID = 32;
        HasAlpha = true;
    }
    int MinVersion() const override { return 3; }
};

class TSWFDefineShape4 : public TSWFDefineShape3 {
public:
    TSWFDefineShape4() { TagID = 83; }
    TSWFRect EdgeBounds;
    // Recomputed from the line styles on each write, so values set by hand are lost.
    bool UsesNonScalingStrokes = false, UsesScalingStrokes = false;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 8; }

protected:
    void ReadAddData(TBitsEngine& BE) override;
    void WriteAddData(TBitsEngine& BE) override;
};
