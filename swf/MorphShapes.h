/*
 * Declares the data model of morph shape tags, in which every visual property comes as a start and
 * end pair. A tag owns its fill and line styles through unique_ptr lists and copies them with
 * Clone, so no style is shared between tags. Styles read and write themselves through virtual
 * methods, and a line style of the second kind may own a fill in turn. The second tag class
 * changes the first only through its code, its version and the edge bounds hooks.
 */
#pragma once
// DefineMorphShape and DefineMorphShape2 with their morph fill and line styles.
#include <memory>
#include <vector>

#include "swf/ShapeRecords.h"

class TSWFMorphFillStyle {
public:
    virtual ~TSWFMorphFillStyle() = default;
    // Written as the first byte of the fill and used on reading to pick the class, so it must suit
    // the object's concrete class.
    uint8_t SWFFillType = 0;
    virtual void WriteToStream(TBitsEngine& BE) = 0;
    virtual void ReadFromStream(TBitsEngine& BE) = 0;  // after the type byte
    // Every concrete class needs its own override, or a copy made through the base would lose the
    // derived fields.
    virtual std::unique_ptr<TSWFMorphFillStyle> Clone() const = 0;
};

// A morph fill of the class for the type byte, or none.
std::unique_ptr<TSWFMorphFillStyle> CreateMorphFillStyle(uint8_t type);

class TSWFMorphColorFill : public TSWFMorphFillStyle {
public:
    // Constructed with the alpha flag on, since morph colours are stored with four channels.
    TSWFRGBA StartColor{true}, EndColor{true};
    void WriteToStream(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
    std::unique_ptr<TSWFMorphFillStyle> Clone() const override { return std::make_unique<TSWFMorphColorFill>(*this); }
};

// One gradient stop: its position and colour at the start of the morph and at the end.
struct TSWFMorphGradientRecord {
    uint8_t StartRatio = 0, EndRatio = 0;
    TSWFRGBA StartColor{true}, EndColor{true};
};

class TSWFMorphGradientFill : public TSWFMorphFillStyle {
public:
    // A default for fills built in code; CreateMorphFillStyle overwrites it with the type actually
    // read.
    TSWFMorphGradientFill() { SWFFillType = 0x10; }
    TSWFMatrix StartMatrix, EndMatrix;
    std::vector<TSWFMorphGradientRecord> Records;  // at most 8
    void WriteToStream(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
    std::unique_ptr<TSWFMorphFillStyle> Clone() const override {
        return std::make_unique<TSWFMorphGradientFill>(*this);
    }
};

class TSWFMorphFocalGradientFill : public TSWFMorphGradientFill {
public:
    TSWFMorphFocalGradientFill() { SWFFillType = 0x13; }
    // Signed values, stored as plain words after the gradient records.
    int16_t StartFocalPoint = 0, EndFocalPoint = 0;
    void WriteToStream(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
    std::unique_ptr<TSWFMorphFillStyle> Clone() const override {
        return std::make_unique<TSWFMorphFocalGradientFill>(*this);
    }
};

class TSWFMorphImageFill : public TSWFMorphFillStyle {
public:
    TSWFMorphImageFill() { SWFFillType = 0x41; }
    // Id of the bitmap character, which has to be defined by another tag.
    uint16_t ImageID = 0;
    TSWFMatrix StartMatrix, EndMatrix;
    void WriteToStream(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
    std::unique_ptr<TSWFMorphFillStyle> Clone() const override { return std::make_unique<TSWFMorphImageFill>(*this); }
};

class TSWFMorphLineStyle {
public:
    virtual ~TSWFMorphLineStyle() = default;
    uint16_t StartWidth = 0, EndWidth = 0;
    TSWFRGBA StartColor{true}, EndColor{true};
    virtual void WriteToStream(TBitsEngine& BE);
    virtual void ReadFromStream(TBitsEngine& BE);
    virtual std::unique_ptr<TSWFMorphLineStyle> Clone() const { return std::make_unique<TSWFMorphLineStyle>(*this); }
};

class TSWFMorphLineStyle2 : public TSWFMorphLineStyle {
public:
    TSWFMorphLineStyle2() = default;
    TSWFMorphLineStyle2(const TSWFMorphLineStyle2& s);
    uint8_t StartCapStyle = 0, JoinStyle = 0, EndCapStyle = 0;
    // HasFillFlag tells whether a fill or the two inherited colours follow in the stream, so set
    // it together with FillStyle.
    bool HasFillFlag = false, NoHScaleFlag = false, NoVScaleFlag = false, PixelHintingFlag = false, NoClose = false;
    // Stored only when JoinStyle is 2, as a fixed-point word, so finer fractions are rounded off.
    double MiterLimitFactor = 0;
    std::unique_ptr<TSWFMorphFillStyle> FillStyle;
    void WriteToStream(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
    std::unique_ptr<TSWFMorphLineStyle> Clone() const override { return std::make_unique<TSWFMorphLineStyle2>(*this); }
};

class TSWFDefineMorphShape : public TSWFObject {
public:
    // TagID also steers the body code: 46 selects plain line styles and end edges without style
    // bits.
    TSWFDefineMorphShape() { TagID = 46; }
    uint16_t CharacterId = 0;
    TSWFRect StartBounds, EndBounds;
    std::vector<std::unique_ptr<TSWFMorphFillStyle>> MorphFillStyles;
    std::vector<std::unique_ptr<TSWFMorphLineStyle>> MorphLineStyles;
    // The end edges repeat the outline of the start edges at the end of the morph; both lists are
    // read with the same tag code.
    TSWFShapeRecordList StartEdges, EndEdges;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 3; }
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;

protected:
    // Called between the bounds and the offset field. The base version has nothing there, so both
    // hooks are empty and must stay a matching pair.
    virtual void WriteEdgeBounds(TBitsEngine& BE) {}
    virtual void ReadEdgeBounds(TBitsEngine& BE) {}
};

class TSWFDefineMorphShape2 : public TSWFDefineMorphShape {
public:
    TSWFDefineMorphShape2() { TagID = 84; }
    TSWFRect StartEdgeBounds, EndEdgeBounds;
    // Derived from the line styles during writing; setting them by hand has no lasting effect.
    bool UsesNonScalingStrokes = false, UsesScalingStrokes = false;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 8; }

protected:
    void WriteEdgeBounds(TBitsEngine& BE) override;
    void ReadEdgeBounds(TBitsEngine& BE) override;
};
