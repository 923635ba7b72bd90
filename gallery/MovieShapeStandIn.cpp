/*
 * Adds vector shapes to a Flash movie, each by one call. GAddShape makes and registers the empty
 * character; the other functions set its bounds, draw the outline through Edges and finish with
 * EndEdges. Polygons, polylines and lines share PolyShape, which works out the bounds from the
 * points.
 */
#include "gallery/MovieShapeStandIn.h"

#include <algorithm>

TFlashShape* GAddShape(TFlashMovie& m) {
    // Ownership passes to the movie; the pointer returned is only for further styling.
    TFlashShape* s = m.AddCharacter(std::make_unique<TFlashShape>(&m));
    m.ShapeList().Add(s);
    return s;
}

TFlashShape* GAddRectangle(TFlashMovie& m, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    TFlashShape* s = GAddShape(m);
    s->SetShapeBound(x1, y1, x2, y2);
    s->Edges().MoveTo(x1, y1);
    // The edge calls take a width and height, not the second corner: x from 10 to 110 is passed as
    // 100.
    s->Edges().MakeRectangle(x2 - x1, y2 - y1);
    s->Edges().EndEdges();
    return s;
}

TFlashShape* GAddRoundRect(TFlashMovie& m, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t radius) {
    TFlashShape* s = GAddShape(m);
    s->SetShapeBound(x1, y1, x2, y2);
    s->Edges().MoveTo(x1, y1);
    s->Edges().MakeRoundRect(x2 - x1, y2 - y1, radius);
    s->Edges().EndEdges();
    return s;
}

TFlashShape* GAddCircle(TFlashMovie& m, int32_t x, int32_t y, int32_t r) {
    TFlashShape* s = GAddShape(m);
    s->SetShapeBound(x - r, y - r, x + r, y + r);
    // The ellipse is placed by the corner of its box, not by its centre, hence the start at minus
    // r and the size of 2 * r.
    s->Edges().MoveTo(x - r, y - r);
    s->Edges().MakeEllipse(2 * r, 2 * r);
    s->Edges().EndEdges();
    return s;
}

TFlashShape* GAddDiamond(TFlashMovie& m, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    TFlashShape* s = GAddShape(m);
    s->SetShapeBound(x1, y1, x2, y2);
    // The outline starts at the top tip, the middle of the upper side: x from 10 to 31 gives 10 +
    // 21 / 2 = 20.
    s->Edges().MoveTo(x1 + (x2 - x1) / 2, y1);
    s->Edges().MakeDiamond(x2 - x1, y2 - y1);
    s->Edges().EndEdges();
    return s;
}

namespace {

TFlashShape* PolyShape(TFlashMovie& m, const std::vector<TFlashPoint>& pts, bool close) {
    TFlashShape* s = GAddShape(m);
    // Without points minmax_element returns the end, which must not be read; the shape is still
    // added, only without bounds.
    if (!pts.empty()) {
        auto [minX, maxX] = std::minmax_element(pts.begin(), pts.end(), [](auto& a, auto& b) { return a.X < b.X; });
        auto [minY, maxY] = std::minmax_element(pts.begin(), pts.end(), [](auto& a, auto& b) { return a.Y < b.Y; });
        s->SetShapeBound(minX->X, minY->Y, maxX->X, maxY->Y);
    }
    s->Edges().MakePolyline(pts);
    if (close) s->Edges().CloseShape();
    s->Edges().EndEdges();
    return s;
}

}  // namespace

TFlashShape* GAddPolygon(TFlashMovie& m, const std::vector<TFlashPoint>& points) { return PolyShape(m, points, true); }
TFlashShape* GAddPolyline(TFlashMovie& m, const std::vector<TFlashPoint>& points) {
    return PolyShape(m, points, false);
}
TFlashShape* GAddLine(TFlashMovie& m, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The ends may come in either order, as PolyShape sorts out the bounds: (50,10) to (20,40) is
    // bounded by 20, 10, 50, 40.
    return PolyShape(m, {{x1, y1}, {x2, y2}}, false);
}

TFlashShape* GAddStar(TFlashMovie& m, int32_t x, int32_t y, int32_t r1, int32_t r2, int n) {
    TFlashShape* s = GAddShape(m);
    // Either radius may be the outer one, so the bounds follow the larger.
    int32_t r = std::max(r1, r2);
    s->SetShapeBound(x - r, y - r, x + r, y + r);
    s->Edges().MakeStar(x, y, r1, r2, n, false);
    s->Edges().EndEdges();
    return s;
}
