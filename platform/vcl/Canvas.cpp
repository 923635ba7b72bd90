/*
 * Draws lines, shapes and fills on an image, or on a painter lent by the caller. Outlines made of
 * lines are first collected as a region of whole pixels; PenMode then turns the pen into a colour
 * and a raster operation, and FillWithMode paints the region. Brush areas go through
 * FillBrushRect, while rounded shapes and polygon interiors are left to Qt. Each call fetches the
 * painter, saves its state, applies clip and origin, and restores it. Coordinates passed in are
 * relative to the movable origin, whereas the clip is kept in device terms.
 */
#include "platform/vcl/Canvas.h"

#include <QPolygon>
#include <algorithm>
#include <cstdlib>

namespace {

// Dash patterns of the cosmetic pens, in pixels on and off.
std::vector<int> DashPattern(TPenStyle s) {
    switch (s) {
    case psDash:
        return {18, 6};
    case psDot:
        return {3, 3};
    case psDashDot:
        return {9, 6, 3, 6};
    case psDashDotDot:
        // An empty pattern stands for an unbroken line.
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

// Tells whether the pixel at this distance along the line is drawn; even entries are on, odd ones
// off. With {18, 6} the period is 24: phase 20 leaves 2 after the first entry and falls in the
// gap, phase 25 wraps to 1 and is drawn. The pattern must not be empty, as the period would be 0
// and the remainder undefined.
bool PatternOn(const std::vector<int>& pattern, int phase) {
    int period = 0;
    for (int v : pattern) period += v;
    int p = phase % period;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (p < pattern[i]) return i % 2 == 0;
        p -= pattern[i];
    }
    return true;
}

}  // namespace

// Source is the picture being copied, destination what the canvas already shows. A mode without
// its own case copies the source unchanged.
QPainter::CompositionMode CopyModeToComposition(TCopyMode mode) {
    switch (mode) {
    case cmSrcPaint:
        return QPainter::RasterOp_SourceOrDestination;
    case cmSrcAnd:
        return QPainter::RasterOp_SourceAndDestination;
    case cmSrcInvert:
        return QPainter::RasterOp_SourceXorDestination;
    case cmSrcErase:
        return QPainter::RasterOp_SourceAndNotDestination;
    case cmNotSrcCopy:
        return QPainter::RasterOp_NotSource;
    case cmNotSrcErase:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case cmMergePaint:
        return QPainter::RasterOp_NotSourceOrDestination;
    case cmDstInvert:
        return QPainter::RasterOp_NotDestination;
    default:
        return QPainter::CompositionMode_Source;
    }
}

TCanvas::TCanvas() = default;

TCanvas::TCanvas(QImage* image) : FImage(image) {}

TCanvas::~TCanvas() { Release(); }

void TCanvas::SetImage(QImage* image) {
    // A painter must end before its image is exchanged or destroyed, so callers set the new image,
    // or null, before they drop the old one.
    Release();
    FImage = image;
}

// An attached painter takes precedence over the image. The canvas's own painter is started at the
// first drawing call and kept until Release. Null means that there is nothing to draw on, and the
// drawing methods then leave without effect.
QPainter* TCanvas::Painter() {
    if (FExternal) return FExternal;
    if (!FImage || FImage->isNull()) return nullptr;
    if (!FOwn) {
        FOwn = std::make_unique<QPainter>();
        // Qt cannot paint on every image format; a failed start leaves no painter behind, so the
        // next call tries again.
        if (!FOwn->begin(FImage)) {
            FOwn.reset();
            return nullptr;
        }
        // Without smoothing a pixel is either painted or left alone, which the pixel-exact
        // outlines and raster operations build on.
        FOwn->setRenderHint(QPainter::Antialiasing, false);
        FOwn->setRenderHint(QPainter::TextAntialiasing, false);
        FOwn->setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    return FOwn.get();
}

// Ends only the canvas's own painter; an attached one stays active and belongs to the caller.
void TCanvas::Release() {
    if (FOwn) {
        if (FOwn->isActive()) FOwn->end();
        FOwn.reset();
    }
}

// The painter is borrowed and must stay valid until it is detached; passing null detaches it and
// returns to the image. The bounds are stored because DeviceRect reports them in place of an
// image's size.
void TCanvas::AttachPainter(QPainter* painter, const QRect& bounds) {
    Release();
    FExternal = painter;
    FExternalBounds = bounds;
    if (painter) {
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setRenderHint(QPainter::TextAntialiasing, false);
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
}

TRect TCanvas::DeviceRect() const {
    QRect r;
    if (FExternal) r = FExternalBounds;
    else if (FImage) r = FImage->rect();
    // The result is relative to the origin, with right and bottom exclusive: an image 100 wide
    // with the origin at 10 gives left -10 and right 90. QRect's own right() would be one too
    // small, hence left plus width.
    return TRect{r.left() - FOrigin.X, r.top() - FOrigin.Y, r.left() + r.width() - FOrigin.X,
                 r.top() + r.height() - FOrigin.Y};
}

// Each drawing call starts from the saved painter state: clip in device terms, then the origin.
void TCanvas::ApplyState(QPainter* p) {
    // Each caller must balance this with restore. The clip is set before the translation because
    // it is stored in device terms and would otherwise be shifted by the origin. Intersecting
    // keeps a clip that an attached painter already has.
    p->save();
    if (FClip) p->setClipRegion(*FClip, Qt::IntersectClip);
    p->translate(FOrigin.X, FOrigin.Y);
}

TRect TCanvas::ClipRect() const {
    if (!FClip) return DeviceRect();
    const QRect b = FClip->boundingRect();
    return TRect{b.left() - FOrigin.X, b.top() - FOrigin.Y, b.left() + b.width() - FOrigin.X,
                 b.top() + b.height() - FOrigin.Y};
}

// Converted to device terms at once, so a later MoveOrigin leaves the clipped area in place. With
// the origin at 10 a left edge of 5 is stored as 15; after a further move by 20, ClipRect reports
// it as -15.
void TCanvas::SetClipRect(const TRect& r) { FClip = QRegion(ToQRect(r).translated(FOrigin.X, FOrigin.Y)); }

void TCanvas::SetClipRegion(const QRegion& r) { FClip = r.translated(FOrigin.X, FOrigin.Y); }

void TCanvas::ResetClip() { FClip.reset(); }

// Moves add up; the opposite move undoes one.
void TCanvas::MoveOrigin(int dx, int dy) {
    FOrigin.X += dx;
    FOrigin.Y += dy;
}

// False means that the pen draws nothing. For a clear pen both outputs are then left as they were,
// so a caller that uses them anyway must set them beforehand.
bool TCanvas::PenMode(QColor& color, QPainter::CompositionMode& mode) {
    if (FPen.Style() == psClear) return false;
    color = ColorToQColor(FPen.Color());
    mode = QPainter::CompositionMode_Source;
    switch (FPen.Mode()) {
    case pmNop:
        return false;
    // Black and white replace the pen's colour; pmNot looks only at what is already there, so the
    // colour has no effect.
    case pmBlack:
        color = Qt::black;
        break;
    case pmWhite:
        color = Qt::white;
        break;
    case pmNot:
        mode = QPainter::RasterOp_NotDestination;
        break;
    case pmCopy:
        break;
    case pmNotCopy:
        mode = QPainter::RasterOp_NotSource;
        break;
    case pmMergePenNot:
        mode = QPainter::RasterOp_SourceOrNotDestination;
        break;
    case pmMaskPenNot:
        mode = QPainter::RasterOp_SourceAndNotDestination;
        break;
    case pmMergeNotPen:
        mode = QPainter::RasterOp_NotSourceOrDestination;
        break;
    case pmMaskNotPen:
        mode = QPainter::RasterOp_NotSourceAndDestination;
        break;
    case pmMerge:
        mode = QPainter::RasterOp_SourceOrDestination;
        break;
    case pmNotMerge:
        mode = QPainter::RasterOp_NotSourceAndNotDestination;
        break;
    case pmMask:
        mode = QPainter::RasterOp_SourceAndDestination;
        break;
    case pmNotMask:
        mode = QPainter::RasterOp_NotSourceOrNotDestination;
        break;
    case pmXor:
        mode = QPainter::RasterOp_SourceXorDestination;
        break;
    case pmNotXor:
        mode = QPainter::RasterOp_NotSourceXorDestination;
        break;
    }
    return true;
}

void TCanvas::FillWithMode(const QRegion& region, const QColor& color, QPainter::CompositionMode mode) {
    QPainter* p = Painter();
    if (!p || region.isEmpty()) return;
    ApplyState(p);
    p->setCompositionMode(mode);
    // The rectangles of a region never overlap, so each pixel is touched once. This matters for
    // inverting and XOR pens, where a second pass over a corner would undo the first.
    for (const QRect& r : region) p->fillRect(r, color);
    p->restore();
}

void TCanvas::FillRegionPen(const QRegion& region) {
    QColor c;
    QPainter::CompositionMode m;
    if (PenMode(c, m)) FillWithMode(region, c, m);
}

void TCanvas::FillBrushRect(const QRect& r) {
    // An empty rectangle ends here, so callers may pass sizes that have shrunk to zero or below.
    if (FBrush.Style() == bsClear || r.isEmpty()) return;
    QPainter* p = Painter();
    if (!p) return;
    ApplyState(p);
    p->setCompositionMode(QPainter::CompositionMode_Source);
    const QColor c = ColorToQColor(FBrush.Color());
    switch (FBrush.Style()) {
    case bsHorizontal:
        p->fillRect(r, QBrush(c, Qt::HorPattern));
        break;
    case bsVertical:
        p->fillRect(r, QBrush(c, Qt::VerPattern));
        break;
    case bsFDiagonal:
        p->fillRect(r, QBrush(c, Qt::FDiagPattern));
        break;
    case bsBDiagonal:
        p->fillRect(r, QBrush(c, Qt::BDiagPattern));
        break;
    case bsCross:
        p->fillRect(r, QBrush(c, Qt::CrossPattern));
        break;
    case bsDiagCross:
        p->fillRect(r, QBrush(c, Qt::DiagCrossPattern));
        break;
    default:
        p->fillRect(r, c);
        break;
    }
    p->restore();
}

void TCanvas::FillRect(const TRect& r) { FillBrushRect(ToQRect(r)); }

void TCanvas::FrameRect(const TRect& r) {
    if (FBrush.Style() == bsClear || r.Right <= r.Left || r.Bottom <= r.Top) return;
    QRegion outer(ToQRect(r));
    // The frame is one pixel wide and drawn with the brush, not the pen. For a rectangle up to two
    // pixels wide or high the inner part is empty and the whole area is filled.
    QRegion inner(QRect(r.Left + 1, r.Top + 1, r.Width() - 2, r.Height() - 2));
    FillWithMode(outer.subtracted(inner), ColorToQColor(FBrush.Color()), QPainter::CompositionMode_Source);
}

// Bresenham from a to b; the end point only when asked for.
void TCanvas::AddLinePixels(QRegion& region, TPoint a, TPoint b, int& dotPhase, bool lastPoint) {
    // Widths of 0 and 1 both mean one pixel. Dashes apply only to these; a wider pen draws an
    // unbroken line.
    const int w = FPen.Width() <= 1 ? 1 : FPen.Width();
    const std::vector<int> pattern = w == 1 ? DashPattern(FPen.Style()) : std::vector<int>{};
    // The pen is a square around the point: width 3 covers -1 to +1, width 4 covers -2 to +1.
    const int off = w / 2;
    auto plot = [&](int x, int y) {
        if (pattern.empty() || PatternOn(pattern, dotPhase)) region += QRect(x - off, y - off, w, w);
        // Counts gaps as well as drawn pixels, otherwise the pattern would stop at its first gap.
        // The caller holds the counter, so dashes run on through a corner.
        ++dotPhase;
    };
    int x = a.X, y = a.Y;
    const int dx = std::abs(b.X - a.X), dy = std::abs(b.Y - a.Y);
    const int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    if (pattern.empty() && w == 1 && (dx == 0 || dy == 0)) {
        // Straight runs as one rectangle.
        if (dx == 0 && dy == 0) {
            if (lastPoint) region += QRect(x, y, 1, 1);
            return;
        }
        const int len = (dx ? dx : dy) + (lastPoint ? 1 : 0);
        // The end point is left out in either direction: from 2 to 6 the run covers 2 to 5, from 6
        // to 2 it starts at 6 - 4 + 1 = 3 and covers 3 to 6.
        if (dy == 0) region += QRect(sx > 0 ? x : x - len + 1, y, len, 1);
        else region += QRect(x, sy > 0 ? y : y - len + 1, 1, len);
        // Moves the phase on by as many pixels as the loop below would have plotted.
        dotPhase += len;
        return;
    }
    // The error term decides which axis moves. From (0,0) to (3,1) it starts at 2: the first step
    // moves x only, the second moves x and y, the third x only. This plots (0,0), (1,0) and (2,1)
    // and leaves out the end point.
    int err = dx - dy;
    while (x != b.X || y != b.Y) {
        plot(x, y);
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
    if (lastPoint) plot(x, y);
}

void TCanvas::LineTo(int x, int y) {
    QRegion region;
    int phase = 0;
    AddLinePixels(region, FPenPos, {x, y}, phase, false);
    // The pen moves even when its style or mode draws nothing. As the end pixel is left out, a
    // following LineTo starts on it and does not paint it twice.
    FPenPos = {x, y};
    FillRegionPen(region);
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    if (points.empty()) return;
    QRegion region;
    int phase = 0;
    // The dashes continue from one segment to the next. The very last point stays unpainted, and
    // the pen position is neither used nor changed.
    for (size_t i = 1; i < points.size(); ++i) AddLinePixels(region, points[i - 1], points[i], phase, false);
    FillRegionPen(region);
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    if (points.size() < 2) return;
    // Two points enclose no area and give only the outline. The interior is painted first so that
    // the pen ends up on top.
    if (FBrush.Style() != bsClear && points.size() >= 3) {
        if (QPainter* p = Painter()) {
            ApplyState(p);
            QPolygon poly;
            for (const TPoint& pt : points) poly << QPoint(pt.X, pt.Y);
            p->setPen(Qt::NoPen);
            p->setBrush(ColorToQColor(FBrush.Color()));
            p->setCompositionMode(QPainter::CompositionMode_Source);
            // By the odd-even rule an area enclosed twice, like the middle of a five-pointed star
            // drawn in one stroke, stays unfilled.
            p->drawPolygon(poly, Qt::OddEvenFill);
            p->restore();
        }
    }
    QRegion region;
    int phase = 0;
    // The remainder joins the last point to the first. Each edge omits its end point, which the
    // next edge supplies as its start.
    for (size_t i = 0; i < points.size(); ++i)
        AddLinePixels(region, points[i], points[(i + 1) % points.size()], phase, false);
    FillRegionPen(region);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    QColor pc;
    QPainter::CompositionMode pm;
    const bool pen = PenMode(pc, pm);
    if (!pen) {
        // Without a pen the filled area loses its right and bottom line.
        FillBrushRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
        return;
    }
    const int w = FPen.Width() <= 1 ? 1 : FPen.Width();
    // The interior leaves out the one-pixel border line, so a thin pen never mixes with the brush
    // colour. It has to come before the outline, because a wider pen reaches into it.
    FillBrushRect(QRect(x1 + 1, y1 + 1, x2 - x1 - 2, y2 - y1 - 2));
    if (x2 <= x1 || y2 <= y1) return;
    QRegion region;
    if (FPen.Style() == psSolid || FPen.Style() == psInsideFrame || w > 1) {
        // An inside frame keeps a wide pen within the rectangle, other styles centre it on the
        // border. For x from 0 to 10 and width 3, the inside frame covers columns 0 to 2 and 7 to
        // 9; the centred pen covers -1 to 1 and 8 to 10.
        const int a = FPen.Style() == psInsideFrame ? 0 : w / 2;
        const int r1 = FPen.Style() == psInsideFrame ? x2 - w : x2 - 1 - a;
        const int b1 = FPen.Style() == psInsideFrame ? y2 - w : y2 - 1 - a;
        const int l0 = x1 - a, t0 = y1 - a;
        region += QRect(l0, t0, r1 + w - l0, w);      // top
        region += QRect(l0, b1, r1 + w - l0, w);      // bottom
        region += QRect(l0, t0 + w, w, b1 - t0 - w);  // left
        region += QRect(r1, t0 + w, w, b1 - t0 - w);  // right
    } else {
        int phase = 0;
        // Right and bottom are exclusive, so the corners lie at x2 - 1 and y2 - 1. One phase runs
        // round all four sides.
        const TPoint c[4] = {{x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}};
        for (int i = 0; i < 4; ++i) AddLinePixels(region, c[i], c[(i + 1) % 4], phase, false);
    }
    FillWithMode(region, pc, pm);
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    QPainter* p = Painter();
    if (!p) return;
    ApplyState(p);
    QColor pc;
    // Needs a starting value, because PenMode leaves it alone for a clear pen and the fill still
    // uses it.
    QPainter::CompositionMode pm = QPainter::CompositionMode_Source;
    // Width 0 is Qt's cosmetic pen, which stays one pixel wide under any scaling of the painter.
    if (PenMode(pc, pm)) p->setPen(QPen(pc, FPen.Width() <= 1 ? 0 : FPen.Width()));
    else p->setPen(Qt::NoPen);
    p->setBrush(FBrush.Style() == bsClear ? QBrush(Qt::NoBrush) : QBrush(ColorToQColor(FBrush.Color())));
    p->setCompositionMode(pm);
    // Qt's thin outline reaches one pixel beyond the rectangle's size, so x from 0 to 10 is passed
    // as width 9 and covers columns 0 to 9. x3 and y3 are the full width and height of the corner
    // ellipse, and Qt expects radii, hence the halves.
    p->drawRoundedRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1), x3 / 2.0, y3 / 2.0);
    p->restore();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    QPainter* p = Painter();
    if (!p) return;
    ApplyState(p);
    QColor pc;
    QPainter::CompositionMode pm = QPainter::CompositionMode_Source;
    if (PenMode(pc, pm)) p->setPen(QPen(pc, FPen.Width() <= 1 ? 0 : FPen.Width()));
    else p->setPen(Qt::NoPen);
    p->setBrush(FBrush.Style() == bsClear ? QBrush(Qt::NoBrush) : QBrush(ColorToQColor(FBrush.Color())));
    // Outline and fill share this one mode, as Qt draws both in a single call.
    p->setCompositionMode(pm);
    // One less in each direction for the same reason as in RoundRect.
    p->drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    p->restore();
}

// Uses neither pen nor brush. Since the pixels are inverted, a second call with the same rectangle
// removes the first one's marks.
void TCanvas::FocusRect(const TRect& r) {
    // Every other pixel inverted, as the system draws a focus rectangle.
    QRegion region;
    for (int x = r.Left; x < r.Right; ++x) {
        if ((x - r.Left) % 2 == 0) {
            region += QRect(x, r.Top, 1, 1);
            // Skipped when the rectangle is one pixel high, because the top row is then also the
            // bottom row.
            if (r.Bottom - 1 > r.Top) region += QRect(x, r.Bottom - 1, 1, 1);
        }
    }
    // The corners belong to the rows above, so the columns leave out the first and last line.
    for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
        if ((y - r.Top) % 2 == 0) {
            region += QRect(r.Left, y, 1, 1);
            if (r.Right - 1 > r.Left) region += QRect(r.Right - 1, y, 1, 1);
        }
    }
    // The operation looks only at the destination, so the colour given here has no influence.
    FillWithMode(region, Qt::black, QPainter::RasterOp_NotDestination);
}
