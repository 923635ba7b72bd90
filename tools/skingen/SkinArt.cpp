/*
 * Draws the skin pictures of the controls pixel by pixel from formulas; no picture file is read.
 * DrawSkinPictures runs one function per picture and pairs each result with its resource name. The
 * functions build on a few shared helpers: Mix for gradients, Put for clipped pixels, Panel and
 * Disc for whole shapes, and the TLook constants keep related controls in the same colours. Many
 * pictures hold several states of a control in one bitmap, so cell sizes and offsets are part of
 * their layout. Pixels outside a shape are not written and keep what a new bitmap holds.
 */
#include "SkinArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

struct TRgb {
    int R, G, B;
};

// t of 0 gives a and t of 1 gives b. It is not limited here, so a t outside that range runs past
// the two colours.
TRgb Mix(TRgb a, TRgb b, double t) {
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return {m(a.R, b.R), m(a.G, b.G), m(a.B, b.B)};
}

// Visible pixels never reach 255 in any channel.
void Put(TDibBitmap& b, int x, int y, TRgb c) {
    // Points outside the bitmap are dropped, so shapes may reach over the edge. The row address
    // below assumes a 24-bit bitmap with bytes in the order B, G, R.
    if (x < 0 || y < 0 || x >= b.Width() || y >= b.Height()) return;
    uint8_t* p = b.ScanLine(y) + 3 * x;
    p[0] = static_cast<uint8_t>(std::clamp(c.B, 0, 254));
    p[1] = static_cast<uint8_t>(std::clamp(c.G, 0, 254));
    p[2] = static_cast<uint8_t>(std::clamp(c.R, 0, 254));
}

std::unique_ptr<TDibBitmap> Blank(int w, int h) { return std::make_unique<TDibBitmap>(w, h, 24); }

// The look of one family of surfaces: border, gradient top and bottom, a highlight row.
struct TLook {
    // Tables fill these fields by position, so their order matters. Panel uses all four; Disc
    // ignores Shine.
    TRgb Border, Top, Bottom, Shine;
};

const TLook BaseLook{{134, 150, 176}, {250, 251, 253}, {212, 220, 233}, {254, 254, 254}};
const TLook AccentLook{{40, 92, 176}, {206, 226, 252}, {132, 178, 240}, {232, 242, 254}};
const TLook GreyLook{{160, 164, 172}, {236, 237, 240}, {206, 208, 214}, {246, 246, 248}};
const TRgb Ink{52, 64, 88};
const TRgb DarkBlue{26, 66, 148};

// Inside test of a w x h rounded rectangle with corner radius r, by pixel centre.
bool InsideRound(int x, int y, int w, int h, double r) {
    // Gives how far the pixel centre lies beyond the corner arc's centre along one axis, and 0 in
    // the straight part. With r = 3.5, pixel (0, 0) gives 3 and 3, and 18 is over the limit of
    // 12.5, so it is outside; pixel (2, 0) gives 1 and 3, and 10 is inside.
    auto axis = [r](int p, int size) {
        const double c = p + 0.5;
        if (c < r) return r - c;
        if (c > size - r) return c - (size - r);
        return 0.0;
    };
    const double dx = axis(x, w), dy = axis(y, h);
    return dx * dx + dy * dy <= r * r + 0.25;
}

// A rounded panel with a one-pixel border, a vertical gradient and a highlight row under the top.
// openBottom leaves the bottom corners square and the bottom row unbordered (a selected tab).
void Panel(TDibBitmap& b, int x0, int y0, int w, int h, double radius, const TLook& look, bool openBottom = false) {
    // The shape is made taller so that its lower arcs fall below the last row drawn. With h = 18
    // and radius 3.5, hh is 22 and the arcs start at 18.5, past the last pixel centre at 17.5.
    const int hh = openBottom ? h + static_cast<int>(radius) + 1 : h;
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && InsideRound(x, y, w, hh, radius); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!inside(x, y)) continue;
            // An inside pixel belongs to the border when a direct neighbour is outside; with
            // openBottom the neighbour below is not asked.
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || (!openBottom && !inside(x, y + 1));
            // The first row gets Top and the last row Bottom; a panel one row high would otherwise
            // divide by zero. The highlight and then the border overwrite this colour, so the
            // border wins where they meet.
            TRgb c = Mix(look.Top, look.Bottom, h > 1 ? double(y) / (h - 1) : 0.0);
            if (y == 1) c = look.Shine;
            if (edge) c = look.Border;
            Put(b, x0 + x, y0 + y, c);
        }
}

// Distance from point (px, py) to the segment a-b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double vx = bx - ax, vy = by - ay;
    // Places the nearest point along the segment, held between its two ends, which gives strokes
    // round ends. The ends a and b must differ, or this divides zero by zero.
    const double t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    const double dx = px - (ax + t * vx), dy = py - (ay + t * vy);
    return std::sqrt(dx * dx + dy * dy);
}

// A filled triangle of size + 1 steps with its apex toward the direction (0 left, 1 right).
void Triangle(TDibBitmap& b, int cx, int cy, int size, int direction, TRgb c) {
    // Column i is 2i + 1 pixels high, starting from the apex. For size 3 pointing left, columns cx
    // - 2 to cx + 1 hold 1, 3, 5 and 7 pixels.
    for (int i = 0; i <= size; ++i) {
        const int x = direction == 0 ? cx - size / 2 - 1 + i : cx + size / 2 + 1 - i;
        for (int j = -i; j <= i; ++j) Put(b, x, cy + j, c);
    }
}

// Works on pixel centres over the whole bitmap, and the outermost pixel of the radius takes the
// border colour. The gradient runs over the disc's own height, not the bitmap's.
void Disc(TDibBitmap& b, double cx, double cy, double r, const TLook& look) {
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d > r) continue;
            const double t = (y + 0.5 - (cy - r)) / (2 * r);
            TRgb c = Mix(look.Top, look.Bottom, std::clamp(t, 0.0, 1.0));
            if (d > r - 1.0) c = look.Border;
            Put(b, x, y, c);
        }
}

// Two states of 21 rows each, the accent look above the base look; CheckBox and Radio stack theirs
// in the same order.
std::unique_ptr<TDibBitmap> Button() {
    auto b = Blank(90, 42);
    Panel(*b, 0, 0, 90, 21, 3.5, AccentLook);
    Panel(*b, 0, 21, 90, 21, 3.5, BaseLook);
    return b;
}

std::unique_ptr<TDibBitmap> CheckBox() {
    auto b = Blank(20, 40);
    // Each state is a 20 x 20 cell with the box 3 pixels in. The box covers 3 to 16 and the well
    // drawn later 5 to 14, which leaves the border and one ring of the panel in view.
    Panel(*b, 3, 3, 14, 14, 2.5, AccentLook);
    Panel(*b, 3, 23, 14, 14, 2.5, BaseLook);
    // The accent box shows a white well so that the mark reads on it.
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x) Put(*b, x, y, Mix({250, 252, 254}, {222, 234, 252}, (y - 5) / 9.0));
    return b;
}

std::unique_ptr<TDibBitmap> CheckMark() {
    auto b = Blank(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double d =
                std::min(SegmentDistance(px, py, 6.0, 10.0, 9.0, 13.5), SegmentDistance(px, py, 9.0, 13.5, 14.5, 6.0));
            // The smaller of the two distances joins both strokes into one shape with a round
            // elbow at (9, 13.5). A limit of 1.1 makes the stroke about 2.2 pixels wide.
            if (d <= 1.1) Put(*b, x, y, DarkBlue);
        }
    return b;
}

std::unique_ptr<TDibBitmap> Radio() {
    auto b = Blank(14, 30);
    // Each state gets a bitmap of its own, and its rows are then copied as raw bytes: 14 pixels of
    // 3 bytes make 42. All bitmaps must therefore stay 24-bit and 14 wide.
    TDibBitmap accent(14, 15, 24), base(14, 15, 24);
    Disc(accent, 7.0, 7.5, 6.0, AccentLook);
    Disc(base, 7.0, 7.5, 6.0, BaseLook);
    for (int y = 0; y < 15; ++y) {
        std::copy_n(accent.ScanLine(y), 42, b->ScanLine(y));
        std::copy_n(base.ScanLine(y), 42, b->ScanLine(y + 15));
    }
    return b;
}

std::unique_ptr<TDibBitmap> RadioDot() {
    auto b = Blank(14, 15);
    // The cell size and centre are those of one Radio state, so the dot falls in the middle of the
    // ring. Changing one means changing the other.
    Disc(*b, 7.0, 7.5, 2.6, {DarkBlue, {70, 120, 210}, DarkBlue, DarkBlue});
    return b;
}

// Two knob cells side by side: normal and the inactive look.
std::unique_ptr<TDibBitmap> Knob(int cellWidth, int height) {
    auto b = Blank(cellWidth * 2, height);
    Panel(*b, 0, 0, cellWidth, height, 3.0, AccentLook);
    Panel(*b, cellWidth, 0, cellWidth, height, 3.0, GreyLook);
    // Grip lines down the middle.
    for (int cell = 0; cell < 2; ++cell)
        for (int k = -1; k <= 1; ++k) {
            // The three lines stand 2 pixels apart round the middle of the cell. For a width of 15
            // they are columns 5, 7 and 9, and 20, 22 and 24 in the second cell.
            const int x = cell * cellWidth + cellWidth / 2 + 2 * k;
            for (int y = 3; y < height - 3; ++y) Put(*b, x, y, cell ? GreyLook.Border : AccentLook.Border);
        }
    return b;
}

// A groove of the given length and thickness, horizontal, with 2-pixel rounded caps.
std::unique_ptr<TDibBitmap> Groove(int length, int thickness, bool vertical) {
    auto b = vertical ? Blank(thickness, length) : Blank(length, thickness);
    // Colours from one long side to the other, starting with the dark one. A groove thicker than 5
    // repeats the last colour for the rest.
    const TRgb rows[5] = {{120, 134, 158}, {178, 188, 204}, {204, 212, 224}, {224, 230, 238}, {238, 242, 247}};
    for (int along = 0; along < length; ++along)
        for (int across = 0; across < thickness; ++across) {
            const bool cap = along < 2 || along >= length - 2;
            const bool outerCorner =
                cap && (across == 0 || across == thickness - 1) && (along == 0 || along == length - 1);
            // Only the four corner pixels of the picture are left undrawn.
            if (outerCorner) continue;
            const TRgb c = rows[std::min(across, 4)];
            // Swapping the coordinates puts the dark side at the top of a horizontal groove and at
            // the left of a vertical one.
            if (vertical) Put(*b, across, along, c);
            else Put(*b, along, across, c);
        }
    return b;
}

// Tab cells: the base row unselected (bordered all round), the accent row selected (open below).
void TabCell(TDibBitmap& b, int x0, int y0, int w, int h, bool selected) {
    if (selected) {
        Panel(b, x0, y0, w, h, 3.5, {AccentLook.Border, {236, 244, 254}, {250, 252, 254}, {250, 252, 254}}, true);
        // Recolours the highlight row after Panel has drawn it, and leaves out 2 pixels at each
        // end to spare the border.
        for (int x = 2; x < w - 2; ++x) Put(b, x0 + x, y0 + 1, {84, 140, 224});
    } else {
        Panel(b, x0, y0, w, h, 3.5, {BaseLook.Border, {240, 243, 248}, {210, 218, 230}, {248, 250, 252}}, true);
        // Both kinds are drawn with an open bottom, so this row is what closes the unselected tab,
        // across its full width with square corners.
        for (int x = 0; x < w; ++x) Put(b, x0 + x, y0 + h - 1, BaseLook.Border);
    }
}

std::unique_ptr<TDibBitmap> NewTab() {
    auto b = Blank(30, 36);
    TabCell(*b, 0, 0, 30, 18, true);
    TabCell(*b, 0, 18, 30, 18, false);
    return b;
}

std::unique_ptr<TDibBitmap> ListTab() {
    // The tabs take 40 of the 42 columns. The line in the last two columns lies in rows 20 and 41,
    // the bottom row of each cell, so it carries on the unselected tab's lower border.
    auto b = Blank(42, 42);
    TabCell(*b, 0, 0, 40, 21, true);
    TabCell(*b, 0, 21, 40, 21, false);
    // The two-pixel edge after the tabs: the base line.
    for (int row = 0; row < 2; ++row)
        for (int x = 40; x < 42; ++x) Put(*b, x, row * 21 + 20, BaseLook.Border);
    return b;
}

// Diagonal stripes with a period of 12 columns, so the 36-column tile repeats seamlessly.
std::unique_ptr<TDibBitmap> ProgressPattern() {
    auto b = Blank(36, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 36; ++x) {
            // Adding x and y makes the stripes lean, each row moving them one column to the left.
            const bool stripe = ((x + y) % 12) < 6;
            TRgb c = stripe ? TRgb{92, 150, 232} : TRgb{60, 118, 212};
            // The gloss fades from row 0 down and is gone at row 6; row 1 gets about 0.29. Row 0
            // itself is covered by the border colour below.
            const double gloss = y < 6 ? 0.35 * (1.0 - y / 6.0) : 0.0;
            c = Mix(c, {236, 244, 254}, gloss);
            if (y == 0 || y == 11) c = {36, 86, 168};
            Put(*b, x, y, c);
        }
    return b;
}

// Uniform columns: the background is stretched over the whole bar.
std::unique_ptr<TDibBitmap> ProgressBase() {
    auto b = Blank(36, 13);
    for (int y = 0; y < 13; ++y) {
        // Runs from 0 at row 1 to 1 at row 11. Rows 0 and 12 fall outside that range, but both are
        // replaced by fixed border colours before anything is drawn.
        TRgb c = Mix({222, 228, 236}, {248, 249, 251}, (y - 1) / 10.0);
        if (y == 0) c = {140, 154, 178};
        if (y == 12) c = {186, 196, 212};
        for (int x = 0; x < 36; ++x) Put(*b, x, y, c);
    }
    return b;
}

// One band of 16 rows of a scroll-bar skin.
void ScrollTrack(TDibBitmap& b, int y0, int from, int to, const TLook& look) {
    for (int x = from; x < to; ++x)
        for (int y = 0; y < 16; ++y) {
            // Light from top to bottom over the 16 rows, with the first and last row as a softened
            // border. Columns run from "from" up to, but not including, "to".
            TRgb c = Mix({226, 231, 238}, {242, 245, 249}, y / 15.0);
            if (y == 0 || y == 15) c = Mix(look.Border, {226, 231, 238}, 0.45);
            Put(b, x, y0 + y, c);
        }
}

void ScrollArrow(TDibBitmap& b, int y0, int from, int to, int direction, const TLook& look, TRgb ink) {
    Panel(b, from, y0, to - from, 16, 2.5, look);
    Triangle(b, (from + to) / 2, y0 + 8, 3, direction, ink);
}

void ScrollThumb(TDibBitmap& b, int y0, const TLook& look) {
    // Caps of 6 columns, a middle that is the same in every column.
    Panel(b, 0, y0, 100, 16, 4.0, look);
}

std::unique_ptr<TDibBitmap> ScrollBar(bool bound) {
    // Five bands of 16 rows: 0, 2 and 3 hold arrows and track in the normal, pressed and grey
    // looks, while 1 and 4 hold the normal and grey thumbs.
    auto b = Blank(100, 80);
    // Column limits of the parts. Unbound, the arrows take 0 to 21 and 78 to 99 with the track
    // between them; bound, the track starts at column 0, both arrows follow it on the right, and s
    // is not used.
    const int s = bound ? 13 : 22, e = bound ? 62 : 78;
    // The accent look with its gradient turned over, which makes the arrow button look pushed in.
    const TLook pressed{AccentLook.Border, AccentLook.Bottom, AccentLook.Top, AccentLook.Shine};
    const TLook thumb{{44, 96, 178}, {168, 200, 246}, {104, 156, 230}, {206, 226, 252}};
    for (int band : {0, 2, 3}) {
        const int y0 = band * 16;
        const TLook& look = band == 3 ? GreyLook : band == 2 ? pressed : BaseLook;
        const TRgb ink = band == 3 ? TRgb{150, 154, 162} : Ink;
        if (bound) {
            // In the pressed band only the arrows change and the track keeps the base look. The
            // corner pixels cut next are set straight to white, because Put would stop at 254; the
            // width of 40 just keeps the right-hand arcs away from these 3 columns.
            ScrollTrack(*b, y0, 0, e, band == 3 ? GreyLook : BaseLook);
            // Rounded start of the track.
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 3; ++x)
                    if (!InsideRound(x, y, 40, 16, 3.0)) b->SetPixelColor(x, y0 + y, 0xFFFFFF);
            ScrollArrow(*b, y0, 62, 83, 0, look, ink);
            ScrollArrow(*b, y0, 83, 100, 1, look, ink);
        } else {
            ScrollArrow(*b, y0, 0, s, 0, look, ink);
            ScrollTrack(*b, y0, s, e, band == 3 ? GreyLook : BaseLook);
            ScrollArrow(*b, y0, e, 100, 1, look, ink);
        }
    }
    // Bands 1 and 4, which the loop above leaves out.
    ScrollThumb(*b, 16, thumb);
    ScrollThumb(*b, 64, GreyLook);
    return b;
}

std::unique_ptr<TDibBitmap> BlueMark() {
    auto b = Blank(11, 12);
    Disc(*b, 5.5, 6.0, 5.0, {DarkBlue, {150, 190, 246}, {50, 110, 210}, DarkBlue});
    return b;
}

// The black caption bars: a dark gloss, the same in every column.
std::unique_ptr<TDibBitmap> BlackBar(int w, int h) {
    auto b = Blank(w, h);
    for (int y = 0; y < h; ++y) {
        // Needs h of at least 2. The two halves have separate gradients that do not meet: the
        // upper one ends near {44, 46, 54} and the lower starts near {30, 31, 37}, which gives the
        // hard edge of the gloss.
        const double t = double(y) / (h - 1);
        TRgb c = t < 0.5 ? Mix({84, 88, 98}, {44, 46, 54}, t * 2) : Mix({30, 31, 37}, {16, 16, 20}, (t - 0.5) * 2);
        if (y == 0) c = {58, 60, 68};
        if (y == 1) c = {118, 122, 132};
        for (int x = 0; x < w; ++x) Put(*b, x, y, c);
    }
    return b;
}

// The inner-shadow mask: 255 (no shadow) inside, darker toward the edges over 12 pixels.
std::unique_ptr<TDibBitmap> InnerShadow() {
    auto b = Blank(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double dx = std::min(x, 31 - x), dy = std::min(y, 31 - y);
            // The nearest edge alone decides the shade, so the corners are no darker than the
            // sides.
            const double d = std::min(dx, dy);
            const double f = d < 12 ? (1.0 - d / 12.0) : 0.0;
            // Gives 159 at the edge, 231 at 6 pixels in and 255 from 12 pixels on. The bytes are
            // written directly because Put would turn 255 into 254.
            const int m = static_cast<int>(std::lround(255.0 - 96.0 * f * f));
            uint8_t* p = b->ScanLine(y) + 3 * x;
            p[0] = p[1] = p[2] = static_cast<uint8_t>(m);
        }
    return b;
}

// A soft shadow round a square: grey levels in an 8-bit picture (written as GIF).
std::unique_ptr<TDibBitmap> OuterShadow() {
    auto b = std::make_unique<TDibBitmap>(64, 64, 8);
    b->Palette().resize(256);
    // Entry i is grey level i, so the index written for a pixel is also its brightness.
    for (int i = 0; i < 256; ++i) b->Palette()[size_t(i)] = TRGBQuad{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Both are 0 inside the square from 12 to 51, and outside it they measure the way to
            // its nearest side. Taken together they round the shadow's corners.
            const double dx = std::max({0.0, 12.0 - x, x - 51.0}), dy = std::max({0.0, 12.0 - y, y - 51.0});
            const double d = std::min(1.0, std::sqrt(dx * dx + dy * dy) / 12.0);
            // 160 at the square, 184 at 6 pixels out and 255 at 12 pixels, which is reached at the
            // middle of each outer edge.
            b->ScanLine(y)[x] = static_cast<uint8_t>(std::lround(160.0 + 95.0 * d * d));
        }
    return b;
}

std::unique_ptr<TDibBitmap> SplitterGrip(bool vertical) {
    auto b = vertical ? Blank(7, 57) : Blank(57, 7);
    // Fourteen dots, one every 4 pixels from 2 to 54. Each is 2 x 2, with a dark pixel, a light
    // one diagonally opposite and two medium ones, so it looks raised or sunk in either direction.
    for (int along = 2; along < 55; along += 4)
        for (int across : {2}) {
            // Takes the position along the strip first and swaps the two for a vertical grip, so
            // one set of offsets serves both.
            auto dot = [&](int a, int c, TRgb colour) { vertical ? Put(*b, c, a, colour) : Put(*b, a, c, colour); };
            dot(along + 1, across + 1, {250, 250, 252});
            dot(along, across, {112, 124, 148});
            dot(along + 1, across, {150, 160, 180});
            dot(along, across + 1, {150, 160, 180});
        }
    return b;
}

}  // namespace

std::vector<TSkinPicture> DrawSkinPictures() {
    std::vector<TSkinPicture> out;
    // Moves the bitmap into the list and leaves the file ending at its default; the last picture
    // is added without it, since it needs ".gif".
    auto add = [&out](const char* name, std::unique_ptr<TDibBitmap> b) { out.push_back({name, std::move(b)}); };
    add("PNG_BUTTON", Button());
    add("PNG_CHECK", CheckBox());
    add("PNG_CHECKER", CheckMark());
    add("PNG_RADIO", Radio());
    add("PNG_POTCH", RadioDot());
    add("PNG_KNOB", Knob(15, 13));
    add("PNG_MINIKNOB", Knob(13, 12));
    add("PNG_VIDEOKNOB", Knob(21, 13));
    add("PNG_KNOBBASE", Groove(40, 5, false));
    add("PNG_KNOBBASEV", Groove(46, 5, true));
    add("PNG_TAB", ListTab());
    add("PNG_NEWTAB", NewTab());
    add("PNG_PROG", ProgressPattern());
    add("PNG_PROGBASE", ProgressBase());
    add("PNG_SCRL", ScrollBar(false));
    add("PNG_BINDSCRL", ScrollBar(true));
    add("PNG_BLUEMARK", BlueMark());
    add("PNG_BLACK18", BlackBar(24, 18));
    add("PNG_BLACK32", BlackBar(16, 32));
    add("INNERSHADOW32", InnerShadow());
    add("PNG_SPLITH", SplitterGrip(false));
    add("PNG_SPLITV", SplitterGrip(true));
    out.push_back({"QVSHADOW64", OuterShadow(), ".gif"});
    return out;
}
