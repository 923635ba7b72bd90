#pragma once
// Pages printed to the PDF printer (300 dpi), rendered back with pdftoppm and
// probed. The files stay in the build tree to be looked at.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <cstdlib>

#include "base/core/Geometry.h"

namespace pdfprobe {

constexpr int kRenderDpi = 60;  // the printer's 300 dpi scaled by 1 / 5

inline QString OutDir() {
    const QString dir = QStringLiteral(TOVAREL_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    return dir;
}

// The program's standard output; empty when it fails.
inline QString Tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline bool HaveTools() {
    QProcess probe;
    probe.start("pdfinfo", {"-v"});
    return probe.waitForFinished(10000);
}

inline QImage Render(const QString& pdf, int dpi = kRenderDpi) {
    const QString base = pdf.left(pdf.size() - 4);
    Tool("pdftoppm", {"-r", QString::number(dpi), "-singlefile", "-png", pdf, base});
    return QImage(base + ".png");
}

// Printer pixels (300 dpi) to rendered pixels.
inline QPoint Rendered(int x, int y, int dpi = kRenderDpi) { return {x * dpi / 300, y * dpi / 300}; }

inline bool Near(QColor c, QColor want) {
    return std::abs(c.red() - want.red()) < 40 && std::abs(c.green() - want.green()) < 40 &&
        std::abs(c.blue() - want.blue()) < 40;
}

// A picture red on its left half and blue on its right, printed into r
// (printer pixels), with white paper above and below it.
inline void ExpectRedBlueIn(const QImage& page, const TRect& r) {
    const int midY = (r.Top + r.Bottom) / 2;
    EXPECT_TRUE(Near(page.pixelColor(Rendered(r.Left + r.Width() / 4, midY)), Qt::red));
    EXPECT_TRUE(Near(page.pixelColor(Rendered(r.Right - r.Width() / 4, midY)), Qt::blue));
    EXPECT_TRUE(Near(page.pixelColor(Rendered(r.Left + 40, r.Top + 40)), Qt::red));
    EXPECT_TRUE(Near(page.pixelColor(Rendered(r.Right - 40, r.Bottom - 40)), Qt::blue));
    EXPECT_TRUE(Near(page.pixelColor(Rendered(r.Left + 40, r.Top - 60)), Qt::white));
    EXPECT_TRUE(Near(page.pixelColor(Rendered(r.Left + 40, r.Bottom + 60)), Qt::white));
}

}  // namespace pdfprobe
