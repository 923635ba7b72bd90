/*
 * Draws vector figures as shape records and writes them with their fills and lines as a shape
 * definition. The pen scales its arguments to twips, keeps an absolute position and appends edges
 * to the record list that the shape owns. The style setters add a style and put its index on a
 * style change record in that same list. Gradients and stretched images are fitted to the bounds,
 * so the bounds must be set before them. On writing, a dashed outline may replace the plain
 * records, and the tag is then chosen from the line style and alpha switches.
 */
#include "swf/FlashShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/core/Numbers.h"
#include "swf/FlashImage.h"
#include "swf/FlashMovie.h"

// ---------------------------------------------------------------- pen

TFlashEdges::TFlashEdges(TSWFShapeRecordList* records, TFlashMovie* movie) : Movie(movie), FRecords(records) {
    // Starts an empty list with a style change record, so that the shape's style setters have
    // something to write to.
    CurrentStyleRecord()->StateFillStyle1 = true;
}

int32_t TFlashEdges::UnitFactor() const { return (RawValues || !Movie) ? 1 : Movie->UnitFactor(); }

// Reuses the last record only when it is a style change, so a move and the styles set with it
// share one record; after an edge a new one is appended.
TSWFStyleChangeRecord* TFlashEdges::CurrentStyleRecord() {
    if (!FRecords->empty())
        if (auto* s = dynamic_cast<TSWFStyleChangeRecord*>(FRecords->back().get())) return s;
    FRecords->push_back(std::make_unique<TSWFStyleChangeRecord>());
    return static_cast<TSWFStyleChangeRecord*>(FRecords->back().get());
}

TSWFStyleChangeRecord* TFlashEdges::MoveTo(int32_t x, int32_t y) {
    int32_t u = UnitFactor();
    int32_t X = x * u, Y = y * u;
    if (X == PenX && Y == PenY && FRecords->size() <= 1)
        return FRecords->empty() ? nullptr : dynamic_cast<TSWFStyleChangeRecord*>(FRecords->back().get());
    PenX = StartX = X;
    PenY = StartY = Y;
    TSWFStyleChangeRecord* s = CurrentStyleRecord();
    s->SetMoveTo(X, Y);
    return s;
}

TSWFStyleChangeRecord* TFlashEdges::MoveDelta(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) return nullptr;
    int32_t u = UnitFactor();
    PenX += dx * u;
    PenY += dy * u;
    StartX = PenX;
    StartY = PenY;
    TSWFStyleChangeRecord* s = CurrentStyleRecord();
    s->SetMoveTo(PenX, PenY);
    return s;
}

// Takes deltas that are already scaled and returns the last edge it appended, or null when the
// line was empty or was merged into the previous edge.
TSWFStraightEdgeRecord* TFlashEdges::AddLine(int64_t dx, int64_t dy) {
    if (dx == 0 && dy == 0) return nullptr;
    TSWFStraightEdgeRecord* result = nullptr;
    auto* last = FRecords->empty() ? nullptr : FRecords->back().get();
    auto* lastEdge = last && last->ShapeRecType == TSWFShapeRecord::StraightEdgeRec
        ? static_cast<TSWFStraightEdgeRecord*>(last)
        : nullptr;
    bool merged = false;
    // Merging needs an edge as the last record, so a move in between keeps subpaths apart. The
    // last edge grows when both run the same way along one axis, or doubles when the new delta
    // equals it: (30, 40) twice becomes (60, 80).
    if (MergeLines && lastEdge) {
        int64_t x0 = lastEdge->X, y0 = lastEdge->Y;
        if (x0 == 0 && dx == 0 && y0 != 0 && dy != 0 && (y0 > 0) == (dy > 0) && std::llabs(y0 + dy) <= 65534) {
            lastEdge->Y = int32_t(y0 + dy);
            merged = true;
        } else if (y0 == 0 && dy == 0 && x0 != 0 && dx != 0 && (x0 > 0) == (dx > 0) && std::llabs(x0 + dx) < 65535) {
            lastEdge->X = int32_t(x0 + dx);
            merged = true;
        } else if (dx == x0 && dy == y0 && Round(std::hypot(2.0 * dx, 2.0 * dy)) <= 65534) {
            lastEdge->X = int32_t(2 * x0);
            lastEdge->Y = int32_t(2 * y0);
            merged = true;
        }
    }
    if (!merged) {
        // Rounds up the number of pieces of at most 65535: a dx of 131071 needs 3. Each piece is
        // the difference of two rounded running positions, here 43690, 43691 and 43690, so
        // rounding errors don't add up and the last piece ends on the target.
        int64_t k = std::max<int64_t>({(std::llabs(dx) + 65534) / 65535, (std::llabs(dy) + 65534) / 65535, 1});
        for (int64_t i = 1; i <= k; ++i) {
            int64_t px = Round(double(dx) / k * i) - Round(double(dx) / k * (i - 1));
            int64_t py = Round(double(dy) / k * i) - Round(double(dy) / k * (i - 1));
            FRecords->push_back(std::make_unique<TSWFStraightEdgeRecord>(int32_t(px), int32_t(py)));
            result = static_cast<TSWFStraightEdgeRecord*>(FRecords->back().get());
        }
    }
    PenX += int32_t(dx);
    PenY += int32_t(dy);
    return result;
}

TSWFStraightEdgeRecord* TFlashEdges::LineTo(int32_t x, int32_t y) {
    int32_t u = UnitFactor();
    int64_t X = int64_t(x) * u, Y = int64_t(y) * u;
    if (X == PenX && Y == PenY) return nullptr;
    return AddLine(X - PenX, Y - PenY);
}

TSWFStraightEdgeRecord* TFlashEdges::LineDelta(int32_t dx, int32_t dy) {
    int32_t u = UnitFactor();
    return AddLine(int64_t(dx) * u, int64_t(dy) * u);
}

void TFlashEdges::AddCurve(int64_t cx, int64_t cy, int64_t ax, int64_t ay) {
    // A curve whose control or anchor offset is zero, or that stays on one axis, is drawn as a
    // straight line, so AddLine can merge or split it.
    if (cx == 0 && cy == 0) {
        AddLine(ax, ay);
    } else if (ax == 0 && ay == 0) {
        AddLine(cx, cy);
    } else if (cy == 0 && ay == 0) {
        AddLine(cx + ax, 0);
    } else if (cx == 0 && ax == 0) {
        AddLine(0, cy + ay);
    } else {
        FRecords->push_back(std::make_unique<TSWFCurvedEdgeRecord>(int32_t(cx), int32_t(cy), int32_t(ax), int32_t(ay)));
        PenX += int32_t(cx + ax);
        PenY += int32_t(cy + ay);
    }
}

void TFlashEdges::CurveTo(int32_t cx, int32_t cy, int32_t ax, int32_t ay) {
    int32_t u = UnitFactor();
    if (int64_t(ax) * u == PenX && int64_t(ay) * u == PenY) return;
    // The anchor is stored relative to the control point, not to the pen. From pen (0, 0) with
    // factor 20, CurveTo(10, 0, 10, 10) stores control (200, 0) and anchor (0, 200).
    AddCurve(int64_t(cx) * u - PenX, int64_t(cy) * u - PenY, int64_t(ax - cx) * u, int64_t(ay - cy) * u);
}

void TFlashEdges::CurveDelta(int32_t cdx, int32_t cdy, int32_t adx, int32_t ady) {
    int32_t u = UnitFactor();
    AddCurve(int64_t(cdx) * u, int64_t(cdy) * u, int64_t(adx) * u, int64_t(ady) * u);
}

// Start and pen are already scaled, so this calls AddLine directly; LineTo would scale them again.
void TFlashEdges::CloseShape() {
    if (PenX != StartX || PenY != StartY) AddLine(int64_t(StartX) - PenX, int64_t(StartY) - PenY);
}

void TFlashEdges::EndEdges() { FRecords->push_back(std::make_unique<TSWFEndShapeRecord>()); }

void TFlashEdges::MakeRectangle(int32_t w, int32_t h) {
    LineDelta(w, 0);
    LineDelta(0, h);
    LineDelta(-w, 0);
    LineDelta(0, -h);
}

// Switching to twips before the figure is divided keeps fractions of a pixel: a diamond 5 pixels
// wide gets halves of 50 twips, where 5 / 2 would give 2 pixels.
int32_t TFlashEdges::BeginFigure() {
    if (UnitFactor() == 20) {
        RawValues = true;
        return 20;
    }
    return 1;
}

void TFlashEdges::MakeDiamond(int32_t w, int32_t h) {
    int32_t f = BeginFigure();
    w *= f;
    h *= f;
    LineDelta(w / 2, h / 2);
    LineDelta(-w / 2, h / 2);
    LineDelta(-w / 2, -h / 2);
    LineDelta(w / 2, -h / 2);
    EndFigure();
}

// One 45-degree arc of the ellipse of size w x h, clockwise from the right end of its axis.
void TFlashEdges::ArcSegment(int s, int32_t w, int32_t h) {
    static const int t[8][4] = {{0, 1, -1, 1},  {-1, 1, -1, 0}, {-1, 0, -1, -1}, {-1, -1, 0, -1},
                                {0, -1, 1, -1}, {1, -1, 1, 0},  {1, 0, 1, 1},    {1, 1, 0, 1}};
    // 0.207 is half the tangent of 22.5 degrees and 0.1465 half of 1 - cos 45, as parts of the
    // full size. For w = h = 1010, arc 0 has control (0, 209) and anchor (-147, 147). Truncation
    // treats both signs alike, so opposite arcs cancel and the eight close exactly.
    double c = (s % 2 == 0) ? 0.207 : 0.1465, e = (s % 2 == 0) ? 0.1465 : 0.207;
    CurveDelta(int32_t(std::trunc(w * t[s][0] * c)), int32_t(std::trunc(h * t[s][1] * c)),
               int32_t(std::trunc(w * t[s][2] * e)), int32_t(std::trunc(h * t[s][3] * e)));
}

void TFlashEdges::MakeEllipse(int32_t w, int32_t h) {
    int32_t f = BeginFigure();
    w *= f;
    h *= f;
    // The pen counts as the top left corner of the box; the arcs begin at the middle of its right
    // side.
    MoveDelta(w, h / 2);
    for (int s = 0; s < 8; ++s) ArcSegment(s, w, h);
    EndFigure();
}

void TFlashEdges::MakeRoundRect(int32_t w, int32_t h, int32_t r) {
    int32_t f = BeginFigure();
    w *= f;
    h *= f;
    r *= f;
    // Starts on the right side, just below the top right corner. A straight side comes before each
    // pair of arcs that makes a corner. For 100 x 60 pixels with radius 10 the right side is 1200
    // - 400 = 800 twips; a side of length zero is dropped by AddLine.
    MoveDelta(w, r);
    for (int s = 0; s < 8; ++s) {
        if (s == 0) LineDelta(0, h - 2 * r);
        if (s == 2) LineDelta(2 * r - w, 0);
        if (s == 4) LineDelta(0, 2 * r - h);
        if (s == 6) LineDelta(w - 2 * r, 0);
        ArcSegment(s, 2 * r, 2 * r);
    }
    EndFigure();
}

void TFlashEdges::MakeStar(int32_t x, int32_t y, int32_t r1, int32_t r2, int n, bool curved) {
    int32_t f = BeginFigure();
    x *= f;
    y *= f;
    r1 *= f;
    r2 *= f;
    n = std::clamp(n, 2, 360);
    const double pi = std::numbers::pi;
    MoveTo(x + int32_t(Round(r1 * std::cos(-pi / 2))), y + int32_t(Round(r1 * std::sin(-pi / 2))));
    double a = -pi / 2, step = 2 * pi / n;
    for (int i = 0; i < n; ++i) {
        // The r2 point lies half a step after the tip: with n = 5 the step is 72 degrees, so it is
        // 36 degrees on. When curved, it serves only as the control point, so the outline bends
        // towards it.
        double m = a + step / 2;
        a = a + step;
        int32_t px = x + int32_t(Round(r2 * std::cos(m))), py = y + int32_t(Round(r2 * std::sin(m)));
        int32_t qx = x + int32_t(Round(r1 * std::cos(a))), qy = y + int32_t(Round(r1 * std::sin(a)));
        if (curved) {
            CurveTo(px, py, qx, qy);
        } else {
            LineTo(px, py);
            LineTo(qx, qy);
        }
    }
    EndFigure();
}

void TFlashEdges::MakePolyline(const std::vector<TFlashPoint>& points) {
    if (points.empty()) return;
    MoveTo(points[0].X, points[0].Y);
    for (size_t i = 1; i < points.size(); ++i) LineTo(points[i].X, points[i].Y);
}

void TFlashEdges::MirrorEdges(bool horizontal, bool vertical) {
    // Edges hold offsets, so changing signs mirrors each subpath about its own start; the absolute
    // moves in the style change records stay as they are.
    for (auto& r : *FRecords) {
        if (auto* c = dynamic_cast<TSWFCurvedEdgeRecord*>(r.get())) {
            if (horizontal) {
                c->ControlX = -c->ControlX;
                c->AnchorX = -c->AnchorX;
            }
            if (vertical) {
                c->ControlY = -c->ControlY;
                c->AnchorY = -c->AnchorY;
            }
        } else if (auto* e = dynamic_cast<TSWFStraightEdgeRecord*>(r.get())) {
            if (horizontal) e->X = -e->X;
            if (vertical) e->Y = -e->Y;
        }
    }
}

// ---------------------------------------------------------------- shape

TFlashShape::TFlashShape(TFlashMovie* owner) : TFlashVisualObject(owner) {
    FEdges = std::make_unique<TFlashEdges>(&FRecords, owner);
}

TFlashShape::~TFlashShape() = default;

// The pen reads the unit factor through its own movie pointer, which therefore has to follow the
// owner.
void TFlashShape::OwnerChanged() { FEdges->Movie = Owner(); }

void TFlashShape::SetShapeBound(int32_t l, int32_t t, int32_t r, int32_t b) {
    int32_t u = UnitFactor();
    // SetRect takes both x values first: (0, 0, 100, 50) at factor 20 becomes SetRect(0, 2000, 0,
    // 1000).
    FBounds.SetRect(l * u, r * u, t * u, b * u);
}

// Picks the record that takes the style indices: the first one or, with StyleToLastRecord, the
// latest style change, so that subpaths can differ in style. Null means there is none.
TSWFStyleChangeRecord* TFlashShape::StyleTarget() {
    if (FRecords.empty()) return nullptr;
    if (StyleToLastRecord) {
        for (auto it = FRecords.rbegin(); it != FRecords.rend(); ++it)
            if (auto* s = dynamic_cast<TSWFStyleChangeRecord*>(it->get())) return s;
        return nullptr;
    }
    return dynamic_cast<TSWFStyleChangeRecord*>(FRecords.front().get());
}

// When no record can take the index, the field falls back to 0, so it doesn't claim a style that
// the records lack. The other two index setters do the same.
void TFlashShape::SetFillStyle0(uint16_t i) {
    FFill0 = i;
    if (auto* s = StyleTarget()) s->SetFill0Id(i);
    else FFill0 = 0;
}

void TFlashShape::SetFillStyle1(uint16_t i) {
    FFill1 = i;
    if (auto* s = StyleTarget()) s->SetFill1Id(i);
    else FFill1 = 0;
}

void TFlashShape::SetLineStyleIndex(uint16_t i) {
    FLine = i;
    if (auto* s = StyleTarget()) s->SetLineId(i);
    else FLine = 0;
}

void TFlashShape::AddFillStyle(std::unique_ptr<TSWFFillStyle> fill) {
    TSWFFillStyle* p = fill.get();
    auto it = std::find_if(FFills.begin(), FFills.end(), [p](auto& f) { return f.get() == p; });
    if (it == FFills.end()) {
        FFills.push_back(std::move(fill));
        it = FFills.end() - 1;
    }
    // Records count styles from 1, because index 0 means no style.
    SetFillStyle1(uint16_t(it - FFills.begin() + 1));
}

TSWFLineStyle* TFlashShape::AddLineStyle(std::unique_ptr<TSWFLineStyle> line) {
    if (!line) line = std::make_unique<TSWFLineStyle>();
    TSWFLineStyle* p = line.get();
    auto it = std::find_if(FLines.begin(), FLines.end(), [p](auto& l) { return l.get() == p; });
    if (it == FLines.end()) {
        FLines.push_back(std::move(line));
        it = FLines.end() - 1;
    }
    SetLineStyleIndex(uint16_t(it - FLines.begin() + 1));
    return p;
}

TSWFColorFill* TFlashShape::SetSolidColor(uint32_t rgba) {
    auto f = std::make_unique<TSWFColorFill>();
    f->Color.SetRGBA(rgba);
    // The alpha is in the top byte, so 0x80FF0000 raises HasAlpha. Adding an opaque colour later
    // doesn't lower it again.
    if ((rgba >> 24) < 255) HasAlpha = true;
    TSWFColorFill* p = f.get();
    AddFillStyle(std::move(f));
    return p;
}

TSWFColorFill* TFlashShape::SetSolidColorRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return SetSolidColor(MakeSWFRGBA(r, g, b, a));
}

TSWFLineStyle* TFlashShape::SetLineStyle(int32_t width, uint32_t rgba) {
    auto l = std::make_unique<TSWFLineStyle>();
    l->Width = uint16_t(width * UnitFactor());
    l->Color.SetRGBA(rgba);
    if ((rgba >> 24) < 255) HasAlpha = true;
    return AddLineStyle(std::move(l));
}

static void SetGradientColors(TSWFGradientFill& g, const std::vector<uint32_t>& colors, size_t most, bool& alpha) {
    size_t n = std::min(colors.size(), most);
    g.Count = uint8_t(n);
    for (size_t i = 0; i < n; ++i) {
        // Spreads the stops evenly, so four colours get 0, 85, 170 and 255; a single colour gets
        // 0, which avoids dividing by n - 1 = 0.
        g.Ratio[i] = uint8_t(n > 1 ? Round(double(i) / double(n - 1) * 255) : 0);
        g.GradientColor(int(i)).SetRGBA(colors[i]);
        if ((colors[i] >> 24) != 255) alpha = true;
    }
}

TSWFGradientFill* TFlashShape::SetLinearGradient(const std::vector<uint32_t>& colors, double angle) {
    auto g = std::make_unique<TSWFGradientFill>();
    g->SWFFillType = 0x10;
    SetGradientColors(*g, colors, 15, HasAlpha);
    double w = FBounds.XMax() - FBounds.XMin(), h = FBounds.YMax() - FBounds.YMin();
    double t = angle * std::numbers::pi / 180;
    TSWFMatrix& m = g->Matrix;
    m.HasScale = true;
    // The gradient square is 32768 units wide, and the matrix shrinks it to the bounds: a width of
    // 2000 at angle 0 gives a scale of about 0.061. At 90 degrees the scales vanish and the skew
    // terms carry the size.
    m.ScaleX = FloatToFixed(std::cos(t) * w / 32768);
    m.ScaleY = FloatToFixed(std::cos(t) * h / 32768);
    m.RotateSkew0 = FloatToFixed(-std::sin(t) * h / 32768);
    m.RotateSkew1 = FloatToFixed(std::sin(t) * w / 32768);
    m.HasRotate = m.RotateSkew0 != 0 || m.RotateSkew1 != 0;
    m.SetTranslate(FBounds.XMin() + int32_t(w) / 2, FBounds.YMin() + int32_t(h) / 2);
    TSWFGradientFill* p = g.get();
    AddFillStyle(std::move(g));
    return p;
}

TSWFGradientFill* TFlashShape::SetRadialGradient(const std::vector<uint32_t>& colors, int cx, int cy) {
    auto g = std::make_unique<TSWFGradientFill>();
    g->SWFFillType = 0x12;
    SetGradientColors(*g, colors, 8, HasAlpha);
    double w = FBounds.XMax() - FBounds.XMin(), h = FBounds.YMax() - FBounds.YMin();
    // Width and height scale separately, so bounds that are not square give an ellipse. The centre
    // is in percent of the bounds: cx = 25 on a width of 2000 lies 500 from the left.
    g->Matrix.SetScale(w / 32768, h / 32768);
    g->Matrix.SetTranslate(FBounds.XMin() + int32_t(Round(w / 100 * cx)),
                           FBounds.YMin() + int32_t(Round(h / 100 * cy)));
    TSWFGradientFill* p = g.get();
    AddFillStyle(std::move(g));
    return p;
}

TSWFImageFill* TFlashShape::SetImageFill(TFlashImage* image, int mode, double sx, double sy) {
    auto f = std::make_unique<TSWFImageFill>();
    f->ImageID = image->GetCharacterId();
    bool correct = Owner() && Owner()->CorrectImageFill();
    int32_t shift = correct ? 5 : 0;
    double addend = correct ? 15.0 / 4096 : 0;
    f->SWFFillType = mode == 2 ? 0x40 : 0x41;
    f->Matrix.SetTranslate(FBounds.XMin() - shift, FBounds.YMin() - shift);
    if (mode == 1) {
        double w = FBounds.XMax() - FBounds.XMin(), h = FBounds.YMax() - FBounds.YMin();
        // Mode 1 stretches the image to the bounds: 100 pixels over 2000 twips give a scale of 20.
        // An image size of zero counts as 1 to avoid dividing by zero.
        double iw = std::max(1, int(image->GetWidth())), ih = std::max(1, int(image->GetHeight()));
        f->Matrix.SetScale(std::min(w / iw + addend, 16383.0), std::min(h / ih + addend, 16383.0));
    } else {
        f->Matrix.SetScale(sx * 20, sy * 20);
    }
    TSWFImageFill* p = f.get();
    AddFillStyle(std::move(f));
    if (std::find(FFillImages.begin(), FFillImages.end(), image) == FFillImages.end()) FFillImages.push_back(image);
    // A character has to be defined before another one uses it, so the image goes ahead of this
    // shape.
    if (Owner()) Owner()->MoveDefinitionBefore(image, this);
    return p;
}

int32_t TFlashShape::Width(bool twips) const {
    int32_t w = FBounds.XMax() - FBounds.XMin();
    return twips ? w : w / UnitFactor();
}

int32_t TFlashShape::Height(bool twips) const {
    int32_t h = FBounds.YMax() - FBounds.YMin();
    return twips ? h : h / UnitFactor();
}

void TFlashShape::Assign(const TBasedSWFObject& Source) {
    TFlashVisualObject::Assign(Source);
    if (auto* s = dynamic_cast<const TFlashShape*>(&Source)) {
        SetFillStyle0(s->FFill0);
        SetFillStyle1(s->FFill1);
        SetLineStyleIndex(s->FLine);
        HasAlpha = s->HasAlpha;
    }
}

void TFlashShape::CollectReferences(std::vector<TFlashObject*>& Out) const {
    for (auto* i : FFillImages) Out.push_back(i);
}

TFlashLineStyle& TFlashShape::DashPattern() {
    if (!FDashPattern) FDashPattern = std::make_unique<TFlashLineStyle>();
    FDashed = true;
    return *FDashPattern;
}

// The colour takes effect only when DashPattern was asked for too, since OutlineRecords otherwise
// returns the plain records.
TSWFRGBA& TFlashShape::GapColor() {
    if (!FGapColor) FGapColor = std::make_unique<TSWFRGBA>(true);
    FTransparentGaps = false;
    return *FGapColor;
}

TSWFShapeRecordList* TFlashShape::OutlineRecords(TSWFShapeRecordList& dashed) {
    if (!FDashed || FLines.empty()) return &FRecords;
    if (!FTransparentGaps && !FGapStyle) {
        auto gap = std::make_unique<TSWFLineStyle>();
        gap->Width = FLines.front()->Width;
        gap->Color.SetRGBA(FGapColor->RGBA());
        FGapStyle = gap.get();
        FLines.push_back(std::move(gap));
        // The gap style now sits last, so size - 1 is the 1-based index of the style before it:
        // with one line style and the gap, that is 1.
        SetLineStyleIndex(uint16_t(FLines.size() - 1));
    }
    if (FGapStyle && FGapStyle->Color.A() < 255) HasAlpha = true;
    TDashStyles styles;
    styles.Dash = FLine;
    for (size_t i = 0; i < FLines.size(); ++i)
        if (FLines[i].get() == FGapStyle) styles.Gap = uint16_t(i + 1);
    MakeDashedOutline(FRecords, *FDashPattern, styles, !FFills.empty() && PathIsClosed(FRecords), dashed);
    return &dashed;
}

void TFlashShape::WriteToStream(TBitsEngine& BE) {
    TSWFShapeRecordList dashed;
    // Has to run first: it can add the gap style and raise HasAlpha, which the widest line and the
    // tag depend on. The dashed list is declared here so that the records stay valid until the tag
    // is written.
    TSWFShapeRecordList* records = OutlineRecords(dashed);
    int32_t w = 0;
    for (auto& l : FLines) w = std::max<int32_t>(w, l->Width);
    std::unique_ptr<TSWFDefineShape> tag;
    if (LineStyles2) {
        auto t4 = std::make_unique<TSWFDefineShape4>();
        for (auto& l : FLines) {
            if (auto* l2 = dynamic_cast<TSWFLineStyle2*>(l.get())) {
                t4->LineStyles().push_back(l2->Clone());
            } else {
                auto n = std::make_unique<TSWFLineStyle2>();
                n->Width = l->Width;
                n->Color.SetRGBA(l->Color.RGBA());
                t4->LineStyles().push_back(std::move(n));
            }
        }
        t4->EdgeBounds.Assign(FBounds);
        tag = std::move(t4);
    } else {
        tag = std::make_unique<TSWFDefineShape3>();
        // Tag 32 stores colours with alpha, tag 22 without.
        tag->TagID = HasAlpha ? 32 : 22;
        tag->LendLineStyles(&FLines);
    }
    tag->ShapeId = GetCharacterId();
    tag->HasAlpha = HasAlpha;
    tag->LendFillStyles(&FFills);
    // A line is centred on its edge, so the bounds grow by half the widest one: 40 twips add 20 on
    // every side.
    tag->ShapeBounds.SetRect(FBounds.XMin() - w / 2, FBounds.XMax() + w / 2, FBounds.YMin() - w / 2,
                             FBounds.YMax() + w / 2);
    tag->LendRecords(records);
    tag->WriteToStream(BE);
}
