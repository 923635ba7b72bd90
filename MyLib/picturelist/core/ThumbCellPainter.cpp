/*
 * Paints one thumbnail cell by writing pixels into the list's bitmap. PaintCellPicture turns the
 * picture, adds the badge, asks CellTargetRect for the place and lets Stretch copy it there.
 * PaintCaptionText does the same for text, with FitCaptionLines cutting the lines first.
 * DragBitmap repeats the turning and shrinking but returns a separate bitmap. The source bitmaps
 * are left unchanged, so turning and badges work on copies.
 */
#include "picturelist/core/ThumbCellPainter.h"

#include <algorithm>

#include "base/core/FitRects.h"
#include "imaging/core/Orientation.h"
#include "imaging/core/Resample.h"
#include "picturelist/core/Placeholders.h"
#include "picturelist/core/ThumbCaption.h"

TRect CellTargetRect(const TDibBitmap& bitmap, const TPictInfo& p, const TRect& box, bool smoothEnlarge) {
    if (!smoothEnlarge) return FitBoxInRectShrinkOnly(bitmap.Width(), bitmap.Height(), box);
    // Uses the size from the record, not from the bitmap, so a small thumbnail of a large picture
    // still fills the box.
    int w = p.Exif.PixelWidth, h = p.Exif.PixelHeight;
    // Without a known size the rectangle is empty and Stretch then draws nothing.
    if (w <= 0 || h <= 0) return TRect{box.Left, box.Top, box.Left, box.Top};
    // The recorded size is that of the unturned picture; codes above 4 exchange width and height.
    if (OrientCodeOfInfo(&p) > 4) std::swap(w, h);
    if (w < box.Width() && h < box.Height()) {
        // A 100x50 picture in a 200x150 box at 0,0 lands at 50,50 to 150,100.
        const int l = box.Left + (box.Width() - w) / 2, t = box.Top + (box.Height() - h) / 2;
        return TRect{l, t, l + w, t + h};
    }
    TRect r = FitBoxCentered(w, h, box.Width(), box.Height());
    // FitBoxCentered gets only the box's size, so its result is relative to 0,0 and must be moved
    // to the box.
    OffsetRectInPlace(r, box.Left, box.Top);
    return r;
}

static void Stretch(const TDibBitmap& b, TDibBitmap& target, const TRect& r) {
    if (r.Width() <= 0 || r.Height() <= 0) return;
    const TRect whole{0, 0, b.Width(), b.Height()};
    // When widening, the bitmap is first resized bilinearly to the target size and then copied at
    // that size. If the resize yields nothing, the direct stretch below is used.
    if (r.Width() > b.Width()) {
        std::unique_ptr<TDibBitmap> big = ResizeBitmapBilinear(&b, r.Width(), r.Height());
        if (big) {
            StretchCopyBitmapRect(big.get(), &target, TRect{0, 0, big->Width(), big->Height()}, r);
            return;
        }
    }
    StretchCopyBitmapRect(&b, &target, whole, r);
}

const TDibBitmap* EntryKindBadge(const TPictInfo& entry) {
    const auto& icons = Placeholders().DeviceIcons;
    // The EditHeight number is tried first, then the low seven bits of EditWidth, so 0x83 means
    // icon 3. Zero, a number out of range or an empty slot moves on to the next candidate. The
    // icon stays owned by the placeholders.
    for (int n : {int(entry.EditHeight), entry.EditWidth & 0x7F})
        if (n > 0 && n < int(icons.size()) && icons[size_t(n)]) return icons[size_t(n)].get();
    return nullptr;
}

void DrawBadgeKeyed(TDibBitmap& picture, const TDibBitmap& badge, int x0, int y0) {
    constexpr uint32_t kBlue = 0x00FF0000;
    for (int y = 0; y < badge.Height(); ++y) {
        if (y0 + y < 0 || y0 + y >= picture.Height()) continue;
        for (int x = 0; x < badge.Width(); ++x) {
            if (x0 + x < 0 || x0 + x >= picture.Width()) continue;
            const uint32_t c = badge.PixelColor(x, y);
            // Only the exact key colour is left out; pixels outside the picture were skipped
            // above.
            if (c != kBlue) picture.SetPixelColor(x0 + x, y0 + y, c);
        }
    }
}

TRect PaintCellPicture(TDibBitmap& target, const TRect& box, const TDibBitmap* bitmap, const TPictInfo& p,
                       bool smoothEnlarge, const TDibBitmap* badge) {
    if (bitmap && bitmap->Width() > 0 && bitmap->Height() > 0 && !p.LoadFailed) {
        const int code = OrientCodeOfInfo(&p);
        std::unique_ptr<TDibBitmap> turned = code >= 2 ? OrientBitmap(bitmap, code) : nullptr;
        if (badge) {
            // The badge must not be drawn into the caller's bitmap, so an unturned picture is
            // cloned first. As the badge goes on before scaling, it shrinks and grows with the
            // picture.
            if (!turned) turned = bitmap->Clone();
            if (turned) DrawBadgeKeyed(*turned, *badge, 13, turned->Height() - 4 - badge->Height());
        }
        const TDibBitmap& shown = turned ? *turned : *bitmap;
        const TRect r = CellTargetRect(shown, p, box, smoothEnlarge);
        Stretch(shown, target, r);
        return r;
    }
    TRscBmp& rsc = Placeholders();
    const TDibBitmap* ph = p.Exif.Kind == pkRaw ? rsc.Raw.get() : rsc.NoPhoto.get();
    if (!ph) return TRect{box.Left, box.Top, box.Left, box.Top};
    const TRect r = FitBoxInRectShrinkOnly(ph->Width(), ph->Height(), box);
    Stretch(*ph, target, r);
    return r;
}

std::vector<std::string> FitCaptionLines(const std::string& text, const TTextPainter& font, int width) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (;;) {
        size_t end = text.find('\r', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (font.TextWidth(line) > width) {
            // Drops one character at a time until the text with its dots fits. At zero characters
            // the dots remain, even if they are wider than the width.
            size_t n = Utf8Length(line);
            while (n > 0 && font.TextWidth(Utf8Prefix(line, n) + "...") > width) --n;
            line = Utf8Prefix(line, n) + "...";
        }
        lines.push_back(std::move(line));
        // The last line has no carriage return after it; an empty text still yields one empty
        // line.
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

TRect CaptionRect(const TRect& cell, int insetBottom) {
    return TRect{cell.Left + 3, cell.Bottom - insetBottom, cell.Right - 3, cell.Bottom + 4};
}

void PaintCaptionText(TDibBitmap& target, const TRect& r, const std::string& text, const TTextPainter& font,
                      uint32_t color) {
    const std::vector<std::string> lines = FitCaptionLines(text, font, r.Width());
    const int lh = font.LineHeight();
    // Two lines of 12 pixels in a 34 pixel high rectangle start 5 pixels below its top. A block
    // higher than the rectangle starts above it.
    int y = r.Top + (r.Height() - lh * static_cast<int>(lines.size())) / 2;
    for (const std::string& line : lines) {
        font.DrawAt(target, r.Left + (r.Width() - font.TextWidth(line)) / 2, y, line, color, r);
        y += lh;
    }
}

void PaintMarkGlyph(TDibBitmap& target, const TRect& pictRect, const TDibBitmap& mark) {
    const int x0 = pictRect.Left + 2, y0 = pictRect.Top + 2;
    for (int y = 0; y < mark.Height(); ++y) {
        if (y0 + y < 0 || y0 + y >= target.Height()) continue;
        for (int x = 0; x < mark.Width(); ++x) {
            if (x0 + x < 0 || x0 + x >= target.Width()) continue;
            const uint32_t c = mark.PixelColor(x, y);
            if (c != 0x00FFFFFF) target.SetPixelColor(x0 + x, y0 + y, c);
        }
    }
}

std::unique_ptr<TDibBitmap> DragBitmap(const TDibBitmap* bitmap, const TPictInfo& p, const TRect& pictBox, TRect& r) {
    // Cleared first, so the caller gets an empty rectangle along with a null bitmap.
    r = TRect{};
    if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0) return nullptr;
    const int code = OrientCodeOfInfo(&p);
    std::unique_ptr<TDibBitmap> turned = code >= 2 ? OrientBitmap(bitmap, code) : nullptr;
    const TDibBitmap& shown = turned ? *turned : *bitmap;
    r = FitBoxInRectShrinkOnly(shown.Width(), shown.Height(), pictBox);
    // The caller owns the result in each case: the turned copy is handed over, while an unturned
    // bitmap is cloned.
    if (r.Width() == shown.Width() && r.Height() == shown.Height()) return turned ? std::move(turned) : shown.Clone();
    return FitBitmapToBox(&shown, r.Width(), r.Height(), true);
}
