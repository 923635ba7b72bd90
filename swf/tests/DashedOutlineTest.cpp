/*
 * Tests how an outline is cut into dashes and gaps, in twips, 20 to the pixel. Small figures are
 * built with Style and Line, passed through MakeDashedOutline and compared as text made by
 * Summary. The curve test instead follows the pen through the output and measures distances, since
 * rounded curve pieces are awkward to list by hand. The last test goes through TFlashShape,
 * writing the tag and reading it back to count the records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "SWFTestUtil.h"
#include "swf/DashedOutline.h"
#include "swf/FlashMovie.h"
#include "swf/FlashShape.h"
#include "swf/TagFactory.h"

namespace {

// Records as text: S for a style change (f fill 1, l line, @ move), E straight, C curved, End.
std::string Summary(const TSWFShapeRecordList& records) {
    // Edges are printed as offsets from the pen and moves as absolute positions, as the records
    // hold them. For a curve the anchor is an offset from the control point. A record of another
    // kind falls through to End.
    std::string out;
    for (auto& r : records) {
        if (!out.empty()) out += ' ';
        if (auto* s = dynamic_cast<const TSWFStyleChangeRecord*>(r.get())) {
            out += 'S';
            if (s->StateFillStyle1) out += "f" + std::to_string(s->Fill1Id);
            if (s->StateLineStyle) out += "l" + std::to_string(s->LineId);
            if (s->StateMoveTo) out += "@" + std::to_string(s->X) + "," + std::to_string(s->Y);
        } else if (auto* c = dynamic_cast<const TSWFCurvedEdgeRecord*>(r.get())) {
            out += "C" + std::to_string(c->ControlX) + "," + std::to_string(c->ControlY) + "," +
                std::to_string(c->AnchorX) + "," + std::to_string(c->AnchorY);
        } else if (auto* e = dynamic_cast<const TSWFStraightEdgeRecord*>(r.get())) {
            out += "E" + std::to_string(e->X) + "," + std::to_string(e->Y);
        } else {
            out += "End";
        }
    }
    return out;
}

// The list owns the record; the returned pointer is for setting its fields and is good while the
// record stays in the list.
TSWFStyleChangeRecord* Style(TSWFShapeRecordList& list) {
    list.push_back(std::make_unique<TSWFStyleChangeRecord>());
    return static_cast<TSWFStyleChangeRecord*>(list.back().get());
}

void Line(TSWFShapeRecordList& list, int32_t dx, int32_t dy) {
    list.push_back(std::make_unique<TSWFStraightEdgeRecord>(dx, dy));
}

TFlashLineStyle Pattern(std::initializer_list<uint8_t> lengths) {
    TFlashLineStyle p;
    for (uint8_t l : lengths) p.Add(l);
    return p;
}

// Pattern holds lengths in pixels, by turns dash and gap. Styles gives the line style of the
// dashes and then of the gaps, where 0 means that gaps are not drawn and become moves. Records is
// the expected Summary text.
struct TDashCase {
    const char* Name;
    std::function<void(TSWFShapeRecordList&)> Figure;
    std::vector<uint8_t> Pattern;
    TDashStyles Styles;
    bool FillFirst;
    const char* Records;
};

TEST(DashedOutline, StraightEdges) {
    const TDashCase cases[] = {
        {"transparent gaps are moves",
         [](TSWFShapeRecordList& l) {
             // A single length serves for dash and gap alike, 200 twips each. The last gap runs
             // from 1800 to 2000, and the dash due there has no length left, so just its move
             // remains.
             Style(l)->SetLineId(1);
             static_cast<TSWFStyleChangeRecord*>(l.back().get())->SetMoveTo(0, 0);
             Line(l, 2000, 0);
             l.push_back(std::make_unique<TSWFEndShapeRecord>());
         },
         {10},
         {1, 0},
         false,
         "Sl1@0,0 E200,0 Sl1@400,0 E200,0 Sl1@800,0 E200,0 Sl1@1200,0 E200,0 Sl1@1600,0 E200,0 Sl1@2000,0 End"},
        {"drawn gaps switch the line style and run on round a corner",
         [](TSWFShapeRecordList& l) {
             // Dashes are 200 and gaps 100. Three rounds use 900 of the first side, so the fourth
             // dash draws 100 before the corner and its other 100 after it, with no style record
             // between the two edges.
             Style(l)->SetMoveTo(0, 0);
             Line(l, 1000, 0);
             Line(l, 0, 300);
         },
         {10, 5},
         {1, 2},
         false,
         "Sl1@0,0 E200,0 Sl2 E100,0 Sl1 E200,0 Sl2 E100,0 Sl1 E200,0 Sl2 E100,0 Sl1 E100,0 E0,100 Sl2 E0,100 Sl1 "
         "E0,100"},
        {"a closed filled figure is filled whole first, then outlined without fill",
         [](TSWFShapeRecordList& l) {
             auto* s = Style(l);
             // The fill pass sets the line style to 0 so that the solid outline does not show
             // under the dashes. The second pass sets the fill to 0 and moves back to the start.
             s->SetFill1Id(1);
             s->SetLineId(1);
             Line(l, 400, 0);
             Line(l, 0, 400);
             Line(l, -400, 0);
             Line(l, 0, -400);
             l.push_back(std::make_unique<TSWFEndShapeRecord>());
         },
         {10},
         {1, 0},
         true,
         "Sf1l0 E400,0 E0,400 E-400,0 E0,-400 Sf0l1@0,0 E200,0 Sl1@400,0 E0,200 Sl1@400,400 E-200,0 Sl1@0,400 "
         "E0,-200 Sl1@0,0 End"},
        {"a pattern of zero lengths draws solid",
         [](TSWFShapeRecordList& l) {
             // Lengths that add up to zero would never advance along the edge, so the source line
             // comes out whole.
             Style(l)->SetLineId(1);
             Line(l, 500, 0);
         },
         {0, 0},
         {1, 0},
         false,
         "Sl1 E500,0"},
        {"a zero gap joins two dashes",
         [](TSWFShapeRecordList& l) {
             // Three lengths make the roles swap on the second round: dash 200, gap 0, dash 100,
             // then gap 200, dash 0, gap 100. That ends at 600, and the empty dash leaves no
             // record, so one move covers both later gaps.
             Style(l)->SetLineId(1);
             Line(l, 600, 0);
         },
         {10, 0, 5},
         {1, 0},
         false,
         "Sl1@0,0 E200,0 E100,0 Sl1@600,0"},
    };
    for (const auto& c : cases) {
        TSWFShapeRecordList source, out;
        c.Figure(source);
        TFlashLineStyle pattern;
        // Pattern() takes an initializer list, so a vector has to be added length by length.
        for (uint8_t l : c.Pattern) pattern.Add(l);
        MakeDashedOutline(source, pattern, c.Styles, c.FillFirst, out);
        EXPECT_EQ(Summary(out), c.Records) << c.Name;
    }
}

// Curve pieces follow the curve: each ends on it, its own middle lies on it, the dashes keep their
// length, and the last piece ends exactly at the anchor.
TEST(DashedOutline, CurvedEdgeIsCutAlongItsLength) {
    TSWFShapeRecordList source, out;
    Style(source)->SetMoveTo(0, 0);
    source.push_back(std::make_unique<TSWFCurvedEdgeRecord>(1000, 0, 0, 1000));
    MakeDashedOutline(source, Pattern({5, 5}), {1, 0}, false, out);
    // Distance to the nearest of 20001 points on the source curve. Neighbouring points are at most
    // about 0.1 twips apart, far finer than the limits of 1 and 2 that allow for whole-twip
    // rounding.
    auto onCurve = [](double x, double y) {
        double best = 1e9;
        for (int i = 0; i <= 20000; ++i) {
            double t = i / 20000.0, u = 1 - t;
            double cx = 2 * u * t * 1000 + t * t * 1000, cy = t * t * 1000;
            best = std::min(best, std::hypot(x - cx, y - cy));
        }
        return best;
    };
    double x = 0, y = 0;
    int curves = 0, dashes = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        auto* r = out[i].get();
        if (auto* s = dynamic_cast<TSWFStyleChangeRecord*>(r)) {
            if (s->StateMoveTo) x = s->X, y = s->Y;
            continue;
        }
        // The source has no end record, so the last record of the output is the last dash. It may
        // be short: 8 rounds of 200 use 1600 of about 1623 twips and leave 23.
        const bool lastPiece = i + 1 == out.size();
        ++dashes;
        double x0 = x, y0 = y;
        if (auto* c = dynamic_cast<TSWFCurvedEdgeRecord*>(r)) {
            ++curves;
            double cx = x + c->ControlX, cy = y + c->ControlY;
            x = cx + c->AnchorX;
            y = cy + c->AnchorY;
            // A quarter of each end plus half the control point is the curve piece at its middle,
            // t = 0.5.
            EXPECT_LT(onCurve(0.25 * x0 + 0.5 * cx + 0.25 * x, 0.25 * y0 + 0.5 * cy + 0.25 * y), 2.0) << i;
        } else if (auto* e = dynamic_cast<TSWFStraightEdgeRecord*>(r)) {
            x += e->X;
            y += e->Y;
        }
        EXPECT_LT(onCurve(x, y), 1.0) << i;
        if (!lastPiece) {
            EXPECT_NEAR(std::hypot(x - x0, y - y0), 100, 3) << i;
        }
    }
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, 1000);
    EXPECT_GT(curves, 0);
    EXPECT_EQ(dashes, 9);  // the curve is about 1623 twips long: 8 whole dashes and a last piece
}

TEST(DashedOutline, ClosedPath) {
    TSWFShapeRecordList open, closed;
    Style(open)->SetMoveTo(10, 10);
    Line(open, 100, 0);
    Style(closed)->SetMoveTo(10, 10);
    Line(closed, 100, 0);
    // Control and anchor offsets both count: from 110,10 the curve goes by 0,50 and then -100,-50
    // back to 10,10.
    closed.push_back(std::make_unique<TSWFCurvedEdgeRecord>(0, 50, -100, -50));
    EXPECT_FALSE(PathIsClosed(open));
    EXPECT_TRUE(PathIsClosed(closed));
}

// Through the shape: drawn gaps add one gap line style as wide as the first, once, and a gap
// colour with alpha makes the shape a DefineShape3.
TEST(DashedOutline, ShapeWritesItsDashedOutline) {
    TFlashMovie m(0, 0, 400, 300, 12, true);
    TFlashShape* s = m.AddRectangle(0, 0, 100, 50);
    s->SetLineStyle(2, 0xFF0000FF);
    s->DashPattern().Add(10);
    s->GapColor().SetRGBA(0x8000FF00);
    TBytes first = Written(*s);
    // Writing adds the gap line style to the shape, so a second write must find it there and give
    // the same bytes.
    EXPECT_EQ(ToHex(Written(*s)), ToHex(first));
    ASSERT_EQ(s->LineStyles().size(), 2u);
    EXPECT_EQ(s->LineStyles()[1]->Width, 40);
    EXPECT_EQ(s->LineStyleIndex(), 1);
    EXPECT_EQ(s->Records().size(), 6u);  // the shape's own records are kept as drawn

    TMemoryStream ms(first);
    TBitsEngine be(&ms);
    auto tag = ReadTag(be, TSWFReadSettings());
    auto* shape = dynamic_cast<TSWFDefineShape*>(tag.get());
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->TagID, 32);
    ASSERT_EQ(shape->LineStyles().size(), 2u);
    EXPECT_EQ(shape->LineStyles()[1]->Color.RGBA(), 0x8000FF00u);
    // 6000 twips of outline in pieces of 200: 15 dashes and 15 gaps, each piece after the first
    // behind a style record that selects its line style.
    int edges = 0, styles = 0;
    for (auto& r : shape->Records()) {
        // The comparison adds 1 or 0. Sides of 2000 and 1000 are whole multiples of 200, so no
        // piece is split at a corner and the edge count equals the piece count.
        edges += r->ShapeRecType == TSWFShapeRecord::StraightEdgeRec;
        styles += r->ShapeRecType == TSWFShapeRecord::StyleChangeRec;
    }
    EXPECT_EQ(edges, 30);
    EXPECT_EQ(styles, 30);
}

}  // namespace
