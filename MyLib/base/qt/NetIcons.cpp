/*
 * Paints the folder tree's pictures in code, with no image files. NetIconStrip lays out one cell
 * per TNetIcon value, and the value is the cell's position, so a new icon needs its enum entry and
 * its case in DrawIcon at once. CutIconStrip turns such a strip into separate pixmaps, with pure
 * white standing for transparent.
 */
#include "base/qt/NetIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The drawing coordinates below are fixed for 16 pixels, so a change here resizes the cells but
// not the pictures in them.
constexpr int kSize = 16;

// With a one-pixel pen drawRect covers one pixel more than its width and height: the body at 1, 4
// sized 13 x 9 fills columns 1 to 14 and rows 4 to 13.
void Folder(QPainter& p, QColor body) {
    p.setPen(QColor(120, 90, 20));
    p.setBrush(body);
    p.drawRect(1, 4, 13, 9);
    p.drawRect(1, 2, 5, 2);
}

void Monitor(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(QColor(40, 90, 180));
    p.drawRect(2, 2, 11, 8);
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(5, 11, 5, 2);
}

void Globe(QPainter& p, QColor c) {
    p.setPen(QColor(0, 60, 120));
    p.setBrush(c);
    p.drawEllipse(2, 2, 11, 11);
    p.drawLine(2, 7, 13, 7);
    p.drawLine(7, 2, 7, 13);
}

void Drive(QPainter& p, QColor body) {
    p.setPen(Qt::black);
    p.setBrush(body);
    p.drawRect(1, 5, 13, 6);
    p.setPen(QColor(0, 160, 0));
    p.drawPoint(12, 9);
}

// An index with no case draws nothing, which leaves its cell white and therefore wholly
// transparent once cut.
void DrawIcon(QPainter& p, int index) {
    switch (index) {
    case niDesktop:
        Monitor(p);
        break;
    case niDocuments:
        Folder(p, QColor(250, 220, 120));
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(6, 6, 5, 6);
        break;
    case niComputer:
        Monitor(p);
        // The black pen left by Monitor also outlines the base.
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(1, 13, 13, 2);
        break;
    case niPlaces:
        Globe(p, QColor(110, 170, 230));
        break;
    case niEntireNetwork:
        Globe(p, QColor(60, 180, 90));
        break;
    case niProvider:
        p.setPen(Qt::black);
        p.setBrush(QColor(200, 60, 60));
        p.drawRect(3, 3, 9, 9);
        break;
    case niDomain:
        p.setPen(Qt::black);
        p.setBrush(QColor(90, 160, 90));
        p.drawRect(1, 6, 5, 5);
        p.drawRect(9, 6, 5, 5);
        p.drawLine(6, 8, 9, 8);
        break;
    case niServer:
        p.setPen(Qt::black);
        p.setBrush(QColor(170, 170, 190));
        p.drawRect(4, 1, 7, 13);
        p.drawLine(5, 4, 9, 4);
        p.drawLine(5, 7, 9, 7);
        break;
    case niRemovable:
        Drive(p, QColor(230, 200, 80));
        break;
    case niFixed:
        Drive(p, QColor(170, 170, 170));
        break;
    case niCdRom:
        p.setPen(Qt::black);
        p.setBrush(QColor(200, 200, 230));
        p.drawEllipse(1, 1, 13, 13);
        // One step off white, so that CutIconStrip keeps the hub opaque.
        p.setBrush(QColor(255, 255, 254));
        p.drawEllipse(6, 6, 3, 3);
        break;
    case niNetDrive:
        Drive(p, QColor(170, 170, 170));
        p.setPen(QColor(0, 60, 160));
        p.drawLine(7, 11, 7, 14);
        p.drawLine(3, 14, 11, 14);
        break;
    case niFolder:
        Folder(p, QColor(250, 210, 90));
        break;
    case niFloppy:
        p.setPen(Qt::black);
        p.setBrush(QColor(60, 60, 70));
        p.drawRect(2, 2, 11, 11);
        p.setBrush(QColor(220, 220, 220));
        p.drawRect(5, 2, 5, 4);
        break;
    }
}

QImage Glyph(bool plus) {
    QImage g(9, 9, QImage::Format_RGB32);
    g.fill(Qt::white);
    QPainter p(&g);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(0, 0, 8, 8);
    p.setPen(Qt::black);
    p.drawLine(2, 4, 6, 4);
    if (plus) p.drawLine(4, 2, 4, 6);
    return g;
}

}  // namespace

QImage NetIconStrip() {
    QImage strip(kSize * niIconCount, kSize, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter p(&strip);
    for (int i = 0; i < niIconCount; ++i) {
        p.save();
        p.translate(i * kSize, 0);
        // Set after the translation, so the clip is relative to the cell: icon 3 can touch only
        // columns 48 to 63. The restore drops offset, clip, pen and brush before the next icon.
        p.setClipRect(0, 0, kSize, kSize);
        DrawIcon(p, i);
        p.restore();
    }
    return strip;
}

std::vector<QPixmap> CutIconStrip(const QImage& strip, int size) {
    std::vector<QPixmap> icons;
    // A size of zero would never advance the loop below.
    if (size <= 0) return icons;
    // A remainder narrower than size is dropped; 224 columns at size 16 give 14 icons.
    for (int x = 0; x + size <= strip.width(); x += size) {
        // The strip's format has no usable alpha, so the conversion must come before pixels are
        // cleared.
        QImage icon = strip.copy(x, 0, size, size).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < icon.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(icon.scanLine(y));
            for (int i = 0; i < icon.width(); ++i)
                if ((row[i] & 0xFFFFFF) == 0xFFFFFF) row[i] = 0;
        }
        icons.push_back(QPixmap::fromImage(icon));
    }
    return icons;
}

QImage ExpandGlyph() { return Glyph(true); }
QImage CollapseGlyph() { return Glyph(false); }
