/*
 * Cuts the outline of a shape into dashes and gaps and emits it as a new record list.
 * MakeDashedOutline can first copy the figure without its lines; it then walks the source, handing
 * each edge to a TDashWriter and copying style records with the dash line selected. The writer
 * measures an edge in twips, spends it against what is left of the current pattern piece, and
 * emits an edge for a dash and an edge or a move for a gap. PathIsClosed stands apart and only
 * sums coordinates.
 */
#include "swf/DashedOutline.h"

#include <algorithm>
#include <cmath>

#include "base/core/Numbers.h"

namespace {

constexpr double kTwipsPerPixel = 20;
// Number of chords used to measure a curve; more of them place the cuts more exactly at more cost.
constexpr int kCurveSamples = 64;

struct TPointF {
    double X = 0, Y = 0;
};

// Walks the edges of an outline and writes them again cut into dashes and gaps. Pieces run on
// across edge ends; every move starts the pattern again with its first dash.
class TDashWriter {
public:
    TDashWriter(const TFlashLineStyle& pattern, const TDashStyles& styles, TSWFShapeRecordList& out)
        : FPattern(pattern), FStyles(styles), FOut(out) {}

    // Sets both positions but writes no move: the caller must add the record that carries it. A
    // pattern whose first length is 0 goes straight on to its next piece.
    void Restart(int32_t x, int32_t y) {
        FSrcX = FPenX = x;
        FSrcY = FPenY = y;
        FIndex = 0;
        FDash = true;
        FLeft = FPieceLength = FPattern[0] * kTwipsPerPixel;
        FGapStyleOn = false;
        if (FLeft <= 0) NextPiece();
    }

    // A style record of the source was copied: it selects the dash style.
    void StyleCopied() { FGapStyleOn = false; }

    // Example with the pattern {5, 3}, which is 100 and 60 twips: an edge of (200, 0) gives a dash
    // to 100, a gap to 160 and a dash to 200. That dash has 60 twips left, which the next edge
    // uses up.
    void Straight(int32_t dx, int32_t dy) {
        const double length = std::hypot(double(dx), double(dy));
        if (length == 0) return;
        const int32_t x0 = FSrcX, y0 = FSrcY;
        double pos = 0;
        while (pos < length) {
            const double take = std::min(FLeft, length - pos);
            pos += take;
            const bool last = pos >= length;
            // Each cut is computed from the start of the edge, so rounding errors do not add up,
            // and the last one takes the exact end so that the outline still meets its next point.
            const int32_t x = last ? x0 + dx : x0 + int32_t(Round(dx * pos / length));
            const int32_t y = last ? y0 + dy : y0 + int32_t(Round(dy * pos / length));
            Piece(x, y, nullptr);
            Used(take);
        }
        FSrcX = x0 + dx;
        FSrcY = y0 + dy;
    }

    // Takes the control point relative to the start and the anchor relative to the control point.
    // Equal steps of the parameter are not equal lengths on a curve, so the length is tabulated
    // first and each cut is turned back into a parameter.
    void Curve(int32_t cx, int32_t cy, int32_t ax, int32_t ay) {
        const TPointF p0{double(FSrcX), double(FSrcY)};
        const TPointF p1{p0.X + cx, p0.Y + cy};
        const TPointF p2{p1.X + ax, p1.Y + ay};
        auto at = [&](double t) {
            const double u = 1 - t;
            return TPointF{u * u * p0.X + 2 * u * t * p1.X + t * t * p2.X,
                           u * u * p0.Y + 2 * u * t * p1.Y + t * t * p2.Y};
        };
        // Arc length at each sample of the parameter.
        double lengths[kCurveSamples + 1] = {0};
        TPointF prev = p0;
        for (int i = 1; i <= kCurveSamples; ++i) {
            TPointF p = at(double(i) / kCurveSamples);
            lengths[i] = lengths[i - 1] + std::hypot(p.X - prev.X, p.Y - prev.Y);
            prev = p;
        }
        const double total = lengths[kCurveSamples];
        if (total == 0) return;
        auto paramAt = [&](double s) {
            // Finds the first sample at or beyond s and interpolates within the chord before it.
            // The clamp keeps i - 1 inside the table for s = 0 and i inside it when s passes the
            // last sample. A length halfway between samples 16 and 17 gives 16.5 / 64.
            const double* hi = std::lower_bound(lengths, lengths + kCurveSamples + 1, s);
            const int i = std::clamp(int(hi - lengths), 1, kCurveSamples);
            const double span = lengths[i] - lengths[i - 1];
            const double f = span > 0 ? (s - lengths[i - 1]) / span : 0;
            return (i - 1 + f) / kCurveSamples;
        };
        const int32_t endX = FSrcX + cx + ax, endY = FSrcY + cy + ay;
        double pos = 0, t0 = 0;
        while (pos < total) {
            const double take = std::min(FLeft, total - pos);
            // Judged by the whole length of the piece, not by what is left of it, so both parts of
            // a dash split by an edge end are treated alike. The limit of 100 twips is 5 pixels.
            const bool shortDash = FPieceLength < 100;
            pos += take;
            const bool last = pos >= total;
            const double t1 = last ? 1 : paramAt(pos);
            const TPointF start = at(t0), end = at(t1);
            const int32_t x = last ? endX : int32_t(Round(end.X)), y = last ? endY : int32_t(Round(end.Y));
            // The piece's control point: its start plus half the parameter step along the tangent there.
            const double h = (t1 - t0) / 2;
            const TPointF d{2 * ((1 - t0) * (p1.X - p0.X) + t0 * (p2.X - p1.X)),
                            2 * ((1 - t0) * (p1.Y - p0.Y) + t0 * (p2.Y - p1.Y))};
            const TPointF c{start.X + h * d.X, start.Y + h * d.Y};
            const double cross = (c.X - start.X) * (end.Y - start.Y) - (c.Y - start.Y) * (end.X - start.X);
            const bool tiny = std::abs(x - FPenX) < 20 && std::abs(y - FPenY) < 20;
            // A straight edge is enough when the dash is short, when the end lies within a pixel
            // of the pen on both axes, or when the control point is almost on the chord.
            if (shortDash || tiny || std::abs(cross) < 1) {
                Piece(x, y, nullptr);
            } else {
                const TPointF control{double(Round(c.X)), double(Round(c.Y))};
                Piece(x, y, &control);
            }
            Used(take);
            t0 = t1;
        }
        FSrcX = endX;
        FSrcY = endY;
    }

private:
    void Used(double take) {
        FLeft -= take;
        // The tolerance absorbs rounding left by the subtractions; a plain test against 0 could
        // leave a sliver of a piece behind.
        if (FLeft <= 1e-9) NextPiece();
    }

    // Lengths of 0 are skipped but still swap dash and gap: {5, 0, 3, 2} draws 5, then 3 as
    // another dash, then leaves a gap of 2. At least one length must be positive or the loop would
    // not end; MakeDashedOutline sees to that before it creates a writer.
    void NextPiece() {
        do {
            FIndex = (FIndex + 1) % FPattern.Count();
            FDash = !FDash;
            FLeft = FPattern[FIndex] * kTwipsPerPixel;
        } while (FLeft <= 0);
        FPieceLength = FLeft;
    }

    TSWFStyleChangeRecord* SelectLine(uint16_t style) {
        auto s = std::make_unique<TSWFStyleChangeRecord>();
        s->SetLineId(style);
        auto* raw = s.get();
        FOut.push_back(std::move(s));
        return raw;
    }

    void Edge(int32_t x, int32_t y, const TPointF* control) {
        // A straight edge without length is dropped. A curve is kept even when it ends where it
        // began, because it may swing out and back.
        if (x == FPenX && y == FPenY && !control) return;
        if (control) {
            const int32_t cx = int32_t(control->X), cy = int32_t(control->Y);
            FOut.push_back(std::make_unique<TSWFCurvedEdgeRecord>(cx - FPenX, cy - FPenY, x - cx, y - cy));
        } else {
            FOut.push_back(std::make_unique<TSWFStraightEdgeRecord>(x - FPenX, y - FPenY));
        }
        FPenX = x;
        FPenY = y;
    }

    // A piece of the current dash or gap, ending at (x, y).
    void Piece(int32_t x, int32_t y, const TPointF* control) {
        if (FDash) {
            if (FGapStyleOn) {
                SelectLine(FStyles.Dash);
                FGapStyleOn = false;
            }
            Edge(x, y, control);
            return;
        }
        if (FStyles.Gap != 0) {
            if (!FGapStyleOn) {
                SelectLine(FStyles.Gap);
                FGapStyleOn = true;
            }
            Edge(x, y, control);
            return;
        }
        // A transparent gap is a move; gaps that follow each other move once.
        auto* last = FOut.empty() ? nullptr : dynamic_cast<TSWFStyleChangeRecord*>(FOut.back().get());
        // The last record may also be a style record just copied from the source. Its move target
        // is then replaced by the end of the gap, so no drawing starts at the old point.
        if (!last) last = SelectLine(FStyles.Dash);
        last->SetMoveTo(x, y);
        FPenX = x;
        FPenY = y;
    }

    const TFlashLineStyle& FPattern;
    const TDashStyles FStyles;
    TSWFShapeRecordList& FOut;
    int32_t FSrcX = 0, FSrcY = 0;  // where the source outline stands
    int32_t FPenX = 0, FPenY = 0;  // where the written records stand
    size_t FIndex = 0;
    // Kept apart from FIndex because an odd pattern swaps roles each round: {4, 2, 1} gives dash
    // 4, gap 2, dash 1, gap 4, dash 2, gap 1.
    bool FDash = true;
    double FLeft = 0;         // twips left of the current piece
    double FPieceLength = 0;  // its whole length
    bool FGapStyleOn = false;
};

}  // namespace

bool PathIsClosed(const TSWFShapeRecordList& records) {
    // Edges are relative, so they are summed from the last move, in 64 bits to keep long outlines
    // from overflowing. A list without edges counts as closed.
    int64_t x = 0, y = 0, startX = 0, startY = 0;
    for (auto& r : records) {
        if (auto* s = dynamic_cast<const TSWFStyleChangeRecord*>(r.get())) {
            if (s->StateMoveTo) {
                x = startX = s->X;
                y = startY = s->Y;
            }
        } else if (auto* c = dynamic_cast<const TSWFCurvedEdgeRecord*>(r.get())) {
            x += c->ControlX + c->AnchorX;
            y += c->ControlY + c->AnchorY;
        } else if (auto* e = dynamic_cast<const TSWFStraightEdgeRecord*>(r.get())) {
            x += e->X;
            y += e->Y;
        }
    }
    return x == startX && y == startY;
}

void MakeDashedOutline(const TSWFShapeRecordList& source, const TFlashLineStyle& pattern, const TDashStyles& styles,
                       bool fillFirst, TSWFShapeRecordList& out) {
    // Cleared before source is read, so the two must be different lists.
    out.clear();
    int sum = 0;
    for (size_t i = 0; i < pattern.Count(); ++i) sum += pattern[i];
    if (sum == 0) {
        CopyShapeRecords(source, out);
        return;
    }
    if (fillFirst) {
        for (auto& r : source) {
            // The end record is left out here because the outline still has to follow; the second
            // pass copies it.
            if (r->ShapeRecType == TSWFShapeRecord::EndRec) continue;
            auto copy = r->Clone();
            if (auto* s = dynamic_cast<TSWFStyleChangeRecord*>(copy.get())) s->SetLineId(0);
            out.push_back(std::move(copy));
        }
    }
    TDashWriter writer(pattern, styles, out);
    writer.Restart(0, 0);
    bool first = true;
    for (auto& r : source) {
        if (auto* s = dynamic_cast<const TSWFStyleChangeRecord*>(r.get())) {
            auto copy = std::make_unique<TSWFStyleChangeRecord>(*s);
            if (fillFirst) {
                // Only fills the record really sets are cleared, so no record gains a fill change
                // it did not have.
                if (copy->StateFillStyle0) copy->SetFill0Id(0);
                if (copy->StateFillStyle1) copy->SetFill1Id(0);
            }
            copy->SetLineId(styles.Dash);
            // After the fill the outline starts again from its first point.
            if (first && !copy->StateMoveTo) copy->SetMoveTo(0, 0);
            if (copy->StateMoveTo) writer.Restart(copy->X, copy->Y);
            writer.StyleCopied();
            out.push_back(std::move(copy));
        } else if (auto* c = dynamic_cast<const TSWFCurvedEdgeRecord*>(r.get())) {
            writer.Curve(c->ControlX, c->ControlY, c->AnchorX, c->AnchorY);
        } else if (auto* e = dynamic_cast<const TSWFStraightEdgeRecord*>(r.get())) {
            writer.Straight(e->X, e->Y);
        } else {
            out.push_back(r->Clone());
        }
        first = false;
    }
}
