/*
 * Cuts a caption into tabs, decides which of them fit a width, paints them on a strip bitmap and
 * maps clicks back to tabs. SetCaption fills FTabs and the total width; SetSkin then sizes the
 * strip from that width, so the caption has to be set first. Render runs Layout, which writes the
 * State and Rect that both DrawCell's caller and HitTest read. A click on an arrow moves just
 * FFirst, and the rectangles follow at the next Layout.
 */
#include "controls/core/WinTabModel.h"

#include <algorithm>

#include "base/core/TextUtils.h"
#include "imaging/core/Resample.h"

void TWinTab::SetCaption(const std::string& text, const TMeasure& measure) {
    FCaption = text;
    std::vector<std::string> pieces = SplitToList(text, "+");
    // A lone empty piece is named Tab0, while empty pieces among several keep their empty caption
    // and still get a tab.
    if (pieces.size() == 1 && pieces[0].empty()) pieces[0] = "Tab0";
    FTabs.clear();
    FTotalWidth = 0;
    FTextHeight = 0;
    for (auto& piece : pieces) {
        const TSize size = measure ? measure(piece) : TSize{0, 0};
        TWinTabEntry e;
        e.Caption = piece;
        // With the default caps of 3, a text 40 wide gives 40 + 3 + 3 + 6 = 52; one 10 wide gives
        // 22 and is raised to 28.
        e.Width = static_cast<uint16_t>(std::max(size.cx + FLeftCap + FRightCap + 6, MinTabWidth));
        FTotalWidth += e.Width;
        FTextHeight = std::max(FTextHeight, static_cast<int>(size.cy));
        FTabs.push_back(std::move(e));
    }
    FFirst = 0;
    FLast = TabCount() - 1;
}

void TWinTab::SetSkin(TBmpScan* scan) {
    FSkin = scan;
    if (scan && scan->Bitmap) {
        // The skin holds four cells side by side, so a bitmap 80 wide has cells of 20.
        FCellWidth = scan->Bitmap->Width() / 4;
        FStripHeight = scan->Bitmap->Height();
    }
    if (FTotalWidth > 0 && FStripHeight > 0) CreateScan(FStrip, FTotalWidth, FStripHeight, 24);
}

void TWinTab::Layout(int available) {
    FAvailable = available;
    const int n = TabCount();
    if (n == 0) return;
    std::vector<int> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));
    // Natural positions, with every tab shown. This stands as the result when the whole row fits;
    // otherwise the arrays serve the scrolling below.
    for (int i = 0, x = 0; i < n; ++i) {
        left[i] = x;
        x += FTabs[i].Width;
        right[i] = x;
        FTabs[i].Rect = TRect{left[i], 0, right[i], FStripHeight};
        FTabs[i].State = TWinTabEntry::Tab;
    }
    FFirst = std::clamp(FFirst, 0, n - 1);
    if (available >= FTotalWidth) {
        FFirst = 0;
        FLast = n - 1;
        return;
    }
    // Room for the right arrow is kept in every case, and for the left one once tabs are hidden
    // there: 200 available leaves 184 or 168.
    auto roomFor = [&](int first) { return available - (first == 0 ? ArrowWidth : 2 * ArrowWidth); };
    int room = roomFor(FFirst);
    // Scrolls back while the tabs from i to the end still fit, so no gap is left after the last
    // tab. Five tabs of 60 in 200 with FFirst 4: from tab 3 on they take 120 of 168, from tab 2 on
    // 180, so FFirst becomes 3.
    for (int i = FFirst - 1; i >= 0 && FTotalWidth - left[i] <= room; --i) FFirst = i;
    room = roomFor(FFirst);
    // At least the first visible tab stays, clipped when it is wider than the room.
    FLast = FFirst;
    for (int i = FFirst; i < n; ++i)
        if (right[i] - left[FFirst] <= room) FLast = i;
    // Negative when a single tab is wider than its room; the share added below then shrinks that
    // tab to fit between the arrows.
    int spare = available - (right[FLast] - left[FFirst]);
    if (FFirst != 0) spare -= ArrowWidth;
    if (FLast != n - 1) spare -= ArrowWidth;
    const int count = FLast - FFirst + 1;
    // Starts far enough left that the hidden tabs end exactly where the left arrow does, at 16.
    int x = FFirst == 0 ? 0 : ArrowWidth - left[FFirst];
    for (int i = 0; i < n; ++i) {
        int w = FTabs[i].Width;
        // The first tabs take the remainder: 10 spare pixels over 3 tabs become 4, 3 and 3.
        if (i >= FFirst && i <= FLast) w += spare / count + (i - FFirst < spare % count ? 1 : 0);
        FTabs[i].Rect = TRect{x, 0, x + w, FStripHeight};
        FTabs[i].State = i >= FFirst && i <= FLast ? TWinTabEntry::Tab : TWinTabEntry::Hidden;
        x += w;
    }
    // The hidden neighbour already ends at 16, so moving its left edge to 0 makes it exactly one
    // arrow wide. The right arrow works the same way, from available - 16 to available.
    if (FFirst > 0) {
        auto& arrow = FTabs[FFirst - 1];
        arrow.State = TWinTabEntry::LeftArrow;
        arrow.Rect.Left = 0;
    }
    if (FLast < n - 1) {
        auto& arrow = FTabs[FLast + 1];
        arrow.State = TWinTabEntry::RightArrow;
        arrow.Rect.Right = available;
    }
}

void TWinTab::DrawCell(TDibBitmap& strip, const TBmpScan& skin, int cell, const TRect& r) const {
    if (r.Width() <= 0) return;
    TDibBitmap* src = skin.Bitmap;
    const int sx = cell * FCellWidth, sh = src->Height();
    const int caps = FLeftCap + FRightCap;
    // Caps 1:1 with white see-through.
    auto cap = [&](int fromX, int toX, int width) {
        for (int y = 0; y < std::min(sh, strip.Height()); ++y) {
            const uint8_t* s = skin.Rows[static_cast<size_t>(y)] + 3 * fromX;
            for (int i = 0; i < width; ++i) {
                const int dx = toX + i;
                if (dx < 0 || dx >= strip.Width()) continue;
                const uint8_t* p = s + 3 * i;
                if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;
                uint8_t* d = strip.ScanLine(y) + 3 * dx;
                d[0] = p[0], d[1] = p[1], d[2] = p[2];
            }
        }
    };
    // In a narrow rectangle the left cap goes first and the right cap gets what remains, cut from
    // its outer edge. With caps of 10 and a width of 16 they take 10 and 6, and no middle is
    // stretched.
    const int leftW = std::min<int>(FLeftCap, r.Width());
    cap(sx, r.Left, leftW);
    if (r.Width() > caps)
        StretchBitmapRectNearest(src, &strip, TRect{sx + FLeftCap, 0, sx + FCellWidth - FRightCap, sh},
                                 TRect{r.Left + FLeftCap, 0, r.Right - FRightCap, strip.Height()});
    if (r.Width() > FLeftCap) {
        const int rightW = std::min<int>(FRightCap, r.Width() - leftW);
        cap(sx + FCellWidth - rightW, r.Right - rightW, rightW);
    }
}

// Layout comes before the bitmap checks, so HitTest has current rectangles even when nothing can
// be painted.
void TWinTab::Render(int available, int selected, bool active, const TDrawText& drawText) {
    Layout(available);
    if (!FStrip.Bitmap || !FSkin || !FSkin->Bitmap || FCellWidth <= 0) return;
    TBmpScan skin;
    if (FPosition == LTAB_BOT) FlipScanView(*FSkin, skin);
    else skin = *FSkin;
    TDibBitmap& strip = *FStrip.Bitmap;
    const int stripWidth = strip.Width();
    for (int i = 0; i < TabCount(); ++i) {
        const auto& tab = FTabs[i];
        if (tab.State == TWinTabEntry::Hidden) continue;
        std::string text = tab.Caption;
        if (tab.State == TWinTabEntry::LeftArrow) text = FPosition == LTAB_LEFT ? ">" : "<";
        if (tab.State == TWinTabEntry::RightArrow) text = FPosition == LTAB_LEFT ? "<" : ">";
        TRect r = tab.Rect;
        // The strip runs from right to left here, which is why the arrow signs are swapped too: on
        // a strip 300 wide, a tab at 0..60 is drawn at 240..300.
        if (FPosition == LTAB_LEFT) r = TRect{stripWidth - tab.Rect.Right, r.Top, stripWidth - tab.Rect.Left, r.Bottom};
        const bool isSelected = i == selected;
        const int cell = isSelected ? (active ? 1 : 3) : 0;
        DrawCell(strip, skin, cell, r);
        TColor colour = clBlack;
        // White counts as no usable text colour and falls back to black; the mask leaves the high
        // byte out of the comparison.
        if (isSelected && FHasFont) colour = (FFontColor & 0xFFFFFF) == clWhite ? clBlack : FFontColor;
        if (drawText) drawText(strip, r, text, colour, FShadow && active);
    }
}

// Expects p in Layout's coordinates, not the mirrored ones used for drawing. Right and bottom
// edges are exclusive, so a point on a shared edge belongs to the later tab. An arrow or a miss
// returns the old selection.
int TWinTab::HitTest(TPoint p) {
    for (int i = 0; i < TabCount(); ++i) {
        const auto& tab = FTabs[i];
        if (tab.State == TWinTabEntry::Hidden) continue;
        const TRect& r = tab.Rect;
        if (p.X < r.Left || p.X >= r.Right || p.Y < r.Top || p.Y >= r.Bottom) continue;
        if (tab.State == TWinTabEntry::Tab) FSelected = i;
        else if (tab.State == TWinTabEntry::LeftArrow && FFirst > 0) --FFirst;
        else if (tab.State == TWinTabEntry::RightArrow && FFirst < TabCount() - 1) ++FFirst;
        break;
    }
    return FSelected;
}
