/*
 * Puts pictures on the canvas and reads or writes single pixels. Draw hands over to StretchDraw,
 * and StretchDraw and CopyRect both end in DrawImage, where the copy mode takes effect. Code that
 * reads FImage directly adds FOrigin itself, because the painter takes no part in the read.
 */
#include "platform/vcl/Canvas.h"

#include <cstring>

#include "imaging/core/DibBitmap.h"
#include "platform/vcl/DibImage.h"

void TCanvas::Draw(int x, int y, const TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    StretchDraw(Bounds(x, y, graphic->Width(), graphic->Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& r, const TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    if (auto* dib = dynamic_cast<const TDibBitmap*>(graphic)) {
        const TDibImage view(*dib);
        DrawImage(r, view.Image(), TRect{0, 0, dib->Width(), dib->Height()});
        return;
    }
    // Other pictures draw themselves over a copy of what lies under them (white on a window canvas),
    // so that transparent pictures and icons keep their background.
    TDibBitmap tmp(graphic->Width(), graphic->Height(), 24);
    if (FImage && Painter()) {
        const QRect under = ToQRect(r).translated(FOrigin.X, FOrigin.Y);
        // The background is scaled to the picture's own size because DrawImage later stretches tmp
        // to r: a 16x16 icon drawn into 32x32 gets its 32x32 background shrunk to 16x16 first.
        QImage part = FImage->copy(under).scaled(tmp.Width(), tmp.Height()).convertToFormat(QImage::Format_BGR888);
        for (int y = 0; y < tmp.Height(); ++y)
            std::memcpy(tmp.ScanLine(y), part.constScanLine(y), static_cast<size_t>(tmp.Width()) * 3);
    }
    graphic->Draw(tmp, 0, 0);
    const TDibImage view(tmp);
    DrawImage(r, view.Image(), TRect{0, 0, tmp.Width(), tmp.Height()});
}

namespace {
// Rows of 24-bit pixels widened to 32 bits on this thread. Qt converts them while painting with
// its own pool of threads, which waits behind busy workers and stalls the paint.
QImage WidenedRows(const QImage& image, const QRect& src) {
    // The caller must pass a 24-bit image and a src inside it, since nothing is checked here. In
    // BGR order the bytes 10 20 30 (hex) become 0xFF302010.
    QImage out(src.size(), QImage::Format_RGB32);
    const bool bgr = image.format() == QImage::Format_BGR888;
    for (int y = 0; y < src.height(); ++y) {
        const uchar* in = image.constScanLine(src.top() + y) + static_cast<qsizetype>(src.left()) * 3;
        auto* row = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x, in += 3) {
            const quint32 r = bgr ? in[2] : in[0], g = in[1], b = bgr ? in[0] : in[2];
            row[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
    return out;
}
}  // namespace

void TCanvas::DrawImage(const TRect& dest, const QImage& image, const TRect& src) {
    if (dest.Right <= dest.Left || dest.Bottom <= dest.Top) return;
    QPainter* p = Painter();
    if (!p) return;
    ApplyState(p);
    // The first three modes need no source pixels, so they work even when src is empty.
    switch (FCopyMode) {
    case cmBlackness:
        p->fillRect(ToQRect(dest), Qt::black);
        break;
    case cmWhiteness:
        p->fillRect(ToQRect(dest), Qt::white);
        break;
    case cmDstInvert:
        p->setCompositionMode(QPainter::RasterOp_NotDestination);
        p->fillRect(ToQRect(dest), Qt::black);
        break;
    default:
        if (src.Right > src.Left && src.Bottom > src.Top) {
            p->setCompositionMode(CopyModeToComposition(FCopyMode));
            const QRect from = ToQRect(src), to = ToQRect(dest);
            // The direct path needs equal sizes and a painter that at most translates, so that
            // pixels map one to one, and a source rectangle inside the image for WidenedRows.
            // Anything else goes through Qt's own stretch.
            const bool rgb24 = image.format() == QImage::Format_BGR888 || image.format() == QImage::Format_RGB888;
            if (rgb24 && from.size() == to.size() && image.rect().contains(from) &&
                p->transform().type() <= QTransform::TxTranslate)
                p->drawImage(to.topLeft(), WidenedRows(image, from));
            else p->drawImage(to, image, from);
        }
    }
    p->restore();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& src) {
    QImage* img = source.Image();
    if (!img || src.Right <= src.Left || src.Bottom <= src.Top) return;
    // A copy first: the source may be this very surface.
    const QRect s = ToQRect(src).translated(source.FOrigin.X, source.FOrigin.Y);
    // Parts of s outside the image are filled with zero pixels, so the copy has the full size of s
    // and starts at 0,0.
    const QImage part = img->copy(s);
    DrawImage(dest, part, TRect{0, 0, s.width(), s.height()});
}

// Gives -1 when there is no image or the point lies outside it.
TColor TCanvas::Pixel(int x, int y) {
    Painter();
    if (!FImage) return -1;
    const int dx = x + FOrigin.X, dy = y + FOrigin.Y;
    if (!FImage->valid(dx, dy)) return -1;
    return QColorToColor(FImage->pixelColor(dx, dy));
}

void TCanvas::SetPixel(int x, int y, TColor c) {
    FillWithMode(QRegion(QRect(x, y, 1, 1)), ColorToQColor(c), QPainter::CompositionMode_Source);
}
