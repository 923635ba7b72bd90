#pragma once
// Vector figures of a movie: the pen that draws shape records and the shape character.
#include <cstdint>
#include <memory>
#include <vector>

#include "swf/DashedOutline.h"
#include "swf/FlashObjects.h"
#include "swf/ShapeRecords.h"

class TFlashMovie;
class TFlashImage;

struct TFlashPoint {
    int32_t X = 0, Y = 0;
};

// Turns drawing operations into shape records appended to a list it does not own.
class TFlashEdges {
public:
    TFlashEdges(TSWFShapeRecordList* records, TFlashMovie* movie);
    int32_t PenX = 0, PenY = 0;
    bool RawValues = false;
    int32_t StartX = 0, StartY = 0;
    bool MergeLines = false;
    TFlashMovie* Movie;

    int32_t UnitFactor() const;
    TSWFStyleChangeRecord* CurrentStyleRecord();
    TSWFStyleChangeRecord* MoveTo(int32_t x, int32_t y);
    TSWFStyleChangeRecord* MoveDelta(int32_t dx, int32_t dy);
    TSWFStraightEdgeRecord* LineTo(int32_t x, int32_t y);
    TSWFStraightEdgeRecord* LineDelta(int32_t dx, int32_t dy);
    void CurveTo(int32_t cx, int32_t cy, int32_t ax, int32_t ay);
    void CurveDelta(int32_t cdx, int32_t cdy, int32_t adx, int32_t ady);
    void CloseShape();
    void EndEdges();
    void MakeRectangle(int32_t w, int32_t h);
    void MakeDiamond(int32_t w, int32_t h);
    void MakeEllipse(int32_t w, int32_t h);
    void MakeRoundRect(int32_t w, int32_t h, int32_t r);
    void MakeStar(int32_t x, int32_t y, int32_t r1, int32_t r2, int n, bool curved);
    void MakePolyline(const std::vector<TFlashPoint>& points);
    void MirrorEdges(bool horizontal, bool vertical);

private:
    TSWFShapeRecordList* FRecords;
    // A straight edge in twips, split into pieces that fit the edge field.
    TSWFStraightEdgeRecord* AddLine(int64_t dx, int64_t dy);
    void AddCurve(int64_t cx, int64_t cy, int64_t ax, int64_t ay);
    void ArcSegment(int s, int32_t w, int32_t h);
    // Figures work in twips: pixel arguments are scaled and the raw switch set meanwhile.
    int32_t BeginFigure();
    void EndFigure() { RawValues = false; }
};

class TFlashShape : public TFlashVisualObject {
public:
    explicit TFlashShape(TFlashMovie* owner);
    ~TFlashShape() override;

    TSWFShapeRecordList& Records() { return FRecords; }
    TSWFRect& Bounds() { return FBounds; }
    TFlashEdges& Edges() { return *FEdges; }
    TSWFFillStyleList& FillStyles() { return FFills; }
    TSWFLineStyleList& LineStyles() { return FLines; }
    bool HasAlpha = false;
    bool LineStyles2 = false;  // write DefineShape4
    bool StyleToLastRecord = false;
    uint16_t FillStyle0() const { return FFill0; }
    uint16_t FillStyle1() const { return FFill1; }
    uint16_t LineStyleIndex() const { return FLine; }

    void SetShapeBound(int32_t l, int32_t t, int32_t r, int32_t b);
    void AddFillStyle(std::unique_ptr<TSWFFillStyle> fill);
    TSWFLineStyle* AddLineStyle(std::unique_ptr<TSWFLineStyle> line = nullptr);
    void SetFillStyle0(uint16_t i);
    void SetFillStyle1(uint16_t i);
    void SetLineStyleIndex(uint16_t i);
    TSWFColorFill* SetSolidColor(uint32_t rgba);
    TSWFColorFill* SetSolidColorRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    TSWFLineStyle* SetLineStyle(int32_t width, uint32_t rgba);
    TSWFGradientFill* SetLinearGradient(const std::vector<uint32_t>& colors, double angle);
    TSWFGradientFill* SetLinearGradient(uint32_t c1, uint32_t c2, double angle) {
        return SetLinearGradient(std::vector<uint32_t>{c1, c2}, angle);
    }
    TSWFGradientFill* SetRadialGradient(const std::vector<uint32_t>& colors, int cx, int cy);
    TSWFGradientFill* SetRadialGradient(uint32_t c1, uint32_t c2, int cx, int cy) {
        return SetRadialGradient(std::vector<uint32_t>{c1, c2}, cx, cy);
    }
    TSWFImageFill* SetImageFill(TFlashImage* image, int mode, double scaleX = 1, double scaleY = 1);
    int32_t Width(bool twips = false) const;
    int32_t Height(bool twips = false) const;
    // Asking for the dash pattern makes the outline dashed; asking for the gap colour draws the gaps.
    TFlashLineStyle& DashPattern();
    TSWFRGBA& GapColor();

    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return HasAlpha ? 3 : 2; }
    void WriteToStream(TBitsEngine& BE) override;
    void OwnerChanged() override;
    void CollectReferences(std::vector<TFlashObject*>& Out) const override;

private:
    TSWFShapeRecordList FRecords;
    TSWFRect FBounds;
    std::unique_ptr<TFlashEdges> FEdges;
    TSWFFillStyleList FFills;
    TSWFLineStyleList FLines;
    uint16_t FFill0 = 0, FFill1 = 0, FLine = 0;
    std::vector<TFlashImage*> FFillImages;
    std::unique_ptr<TFlashLineStyle> FDashPattern;
    std::unique_ptr<TSWFRGBA> FGapColor;
    bool FDashed = false, FTransparentGaps = true;
    TSWFLineStyle* FGapStyle = nullptr;  // added once, at the first write with drawn gaps
    TSWFStyleChangeRecord* StyleTarget();
    // The records to write: the shape's own, or its dashed outline built into dashed.
    TSWFShapeRecordList* OutlineRecords(TSWFShapeRecordList& dashed);
};
