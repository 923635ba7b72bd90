/*
 * Measures and draws text in the canvas font. TextOut and TextRect draw one string at a point,
 * while DrawText sends its text through Prepare, splits it into lines, shortens them if asked, and
 * then either measures or draws. Each drawing method fills the background with the brush before
 * the glyphs, and only TextOut moves the pen position.
 */
#include "platform/vcl/Canvas.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The height is that of one line of the font, whatever the text holds, even when it is empty.
TSize TCanvas::TextExtent(const std::string& text) {
    QFontMetrics fm(FFont.ToQFont());
    return TSize{fm.horizontalAdvance(Q(text)), fm.height()};
}

int TCanvas::CharWidth(char32_t ch) {
    QFontMetrics fm(FFont.ToQFont());
    return fm.horizontalAdvance(QString::fromUcs4(&ch, 1));
}

TTextMetric TCanvas::TextMetrics() {
    const QFont f = FFont.ToQFont();
    QFontMetrics fm(f);
    TTextMetric m;
    m.Ascent = fm.ascent();
    m.Descent = fm.descent();
    m.Height = m.Ascent + m.Descent;
    // pixelSize() is -1 for a font sized in points; the full height then stands in and the
    // internal leading is 0. With a pixel size of 12, ascent 11 and descent 3, Height is 14 and
    // InternalLeading 2.
    const int em = f.pixelSize() > 0 ? f.pixelSize() : m.Height;
    m.InternalLeading = std::max(0, m.Height - em);
    m.ExternalLeading = std::max(0, fm.leading());
    m.AveCharWidth = fm.averageCharWidth();
    m.MaxCharWidth = fm.maxWidth();
    return m;
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    QPainter* p = Painter();
    if (!p) return;
    const QFont f = FFont.ToQFont();
    QFontMetrics fm(f);
    const QString s = Q(text);
    const int w = fm.horizontalAdvance(s);
    FillBrushRect(QRect(x, y, w, fm.height()));
    ApplyState(p);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setFont(f);
    p->setPen(ColorToQColor(FFont.Color()));
    // Qt places text by its baseline, while y is the top of the line, hence the added ascent.
    p->drawText(QPoint(x, y + fm.ascent()), s);
    p->restore();
    FPenPos = {x + w, y};
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
    QPainter* p = Painter();
    if (!p) return;
    const QFont f = FFont.ToQFont();
    QFontMetrics fm(f);
    FillBrushRect(ToQRect(r));
    ApplyState(p);
    // Intersecting keeps a clip that is already set; replacing it would let the text out of that
    // clip.
    p->setClipRect(ToQRect(r), Qt::IntersectClip);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setFont(f);
    p->setPen(ColorToQColor(FFont.Color()));
    p->drawText(QPoint(x, y + fm.ascent()), Q(text));
    p->restore();
}

// Works on UTF-8 bytes, which is sound because the characters tested are ASCII and never occur
// inside a longer sequence. A lone CR, a lone LF and a CR LF pair each count as one break; with
// DT_SINGLELINE the break vanishes, so "a\r\nb" becomes "ab".
std::string TCanvas::Prepare(const std::string& text, unsigned flags, bool& underlineFirst) const {
    underlineFirst = false;
    std::string out;
    out.reserve(text.size());
    int column = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (!(flags & DT_SINGLELINE)) out += '\n';
            column = 0;
            continue;
        }
        if (c == '\n') {
            if (!(flags & DT_SINGLELINE)) out += '\n';
            column = 0;
            continue;
        }
        // "&&" yields one ampersand and a single one is dropped: "&Save && Exit" becomes "Save &
        // Exit".
        if (c == '&' && !(flags & DT_NOPREFIX)) {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
                ++column;
            }
            continue;
        }
        if (c == '\t' && (flags & DT_EXPANDTABS)) {
            // Tab stops lie every 8 characters, not pixels. At column 3 the next stop is 8, which
            // adds 5 spaces; at column 8 it is 16, so a tab adds at least one space.
            const int next = (column / 8 + 1) * 8;
            out.append(static_cast<size_t>(next - column), ' ');
            column = next;
            continue;
        }
        out += c;
        // UTF-8 continuation bytes do not advance the column, so a character of several bytes
        // counts once.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
    }
    return out;
}

int TCanvas::DrawText(const std::string& text, TRect& r, unsigned flags) {
    bool underline = false;
    const std::string prepared = Prepare(text, flags, underline);
    if (prepared.empty()) {
        if (flags & DT_CALCRECT) {
            r.Right = r.Left;
            r.Bottom = r.Top;
        }
        return 0;
    }
    const QFont f = FFont.ToQFont();
    QFontMetrics fm(f);
    const int boxW = r.Right - r.Left;
    std::vector<QString> lines;
    for (const QString& para : Q(prepared).split(QLatin1Char('\n'))) {
        if ((flags & DT_WORDBREAK) && !(flags & DT_SINGLELINE) && boxW > 0) {
            // Greedy breaking where the text may break: at spaces, and between Japanese characters
            // (not before "、" or "。"); a word wider than the box stays whole. The spaces at a
            // break are dropped.
            QTextBoundaryFinder finder(QTextBoundaryFinder::Line, para);
            const auto trimmed = [](QString t) {
                while (t.endsWith(QLatin1Char(' '))) t.chop(1);
                return t;
            };
            QString line;
            int from = 0;
            // The finder returns -1 past the end, which stops the loop. An empty paragraph skips
            // the loop and still adds one empty line below, so blank lines keep their height.
            for (int at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
                const QString piece = para.mid(from, at - from);
                from = at;
                const QString candidate = line + piece;
                // Trailing spaces are left out of the measurement, so a word that just fits is not
                // pushed down by the space after it. The first piece of a line is taken whatever
                // its width.
                if (!line.isEmpty() && fm.horizontalAdvance(trimmed(candidate)) > boxW) {
                    lines.push_back(trimmed(line));
                    line = piece;
                } else {
                    line = candidate;
                }
            }
            lines.push_back(line);
        } else {
            lines.push_back(para);
        }
    }
    if (flags & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
        const Qt::TextElideMode mode = (flags & DT_PATH_ELLIPSIS) ? Qt::ElideMiddle : Qt::ElideRight;
        for (QString& l : lines)
            if (fm.horizontalAdvance(l) > boxW) l = fm.elidedText(l, mode, std::max(0, boxW));
    }
    const int lineH = fm.height();
    const int total = lineH * static_cast<int>(lines.size());
    int maxW = 0;
    for (const QString& l : lines) maxW = std::max(maxW, fm.horizontalAdvance(l));
    // Left and Top stay as they are. Two lines of height 14 set Bottom to Top + 28; breaking and
    // shortening have already been done against the old width.
    if (flags & DT_CALCRECT) {
        r.Right = r.Left + maxW;
        r.Bottom = r.Top + total;
        return total;
    }
    int y = r.Top;
    // Vertical alignment applies to single-line text only. In a box 20 high, a line of 14 starts 3
    // below Top with DT_VCENTER and 6 below with DT_BOTTOM.
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER) y = r.Top + (r.Bottom - r.Top - lineH) / 2;
        else if (flags & DT_BOTTOM) y = r.Bottom - lineH;
    }
    const int top = y;
    QPainter* p = Painter();
    if (!p) return total;
    for (const QString& l : lines) {
        const int w = fm.horizontalAdvance(l);
        int x = r.Left;
        if (flags & DT_CENTER) x = r.Left + (boxW - w) / 2;
        else if (flags & DT_RIGHT) x = r.Right - w;
        QRect cell(x, y, w, lineH);
        if (!(flags & DT_NOCLIP)) cell = cell.intersected(ToQRect(r));
        FillBrushRect(cell);
        ApplyState(p);
        if (!(flags & DT_NOCLIP)) p->setClipRect(ToQRect(r), Qt::IntersectClip);
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->setFont(f);
        p->setPen(ColorToQColor(FFont.Color()));
        p->drawText(QPoint(x, y + fm.ascent()), l);
        p->restore();
        y += lineH;
    }
    // The result runs from r.Top to the bottom of the last line, so the centred line above gives 3
    // + 14 = 17.
    return top - r.Top + total;
}
