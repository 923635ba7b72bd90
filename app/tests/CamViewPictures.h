#pragma once
// Pictures for the picture editor's tests: 800 x 600 with a colour to each quarter (red top-left,
// green top-right, blue bottom-left, yellow bottom-right), so that a cut or a turn shows in the
// pixels; and the pixel test that reads them.
#include <QImage>

#include <filesystem>
#include <string>

#include "app/tests/AppTestSupport.h"
#include "imaging/core/DibBitmap.h"

namespace apptest {

inline std::string QuarterPictures(const std::string& name, int count) {
    const std::filesystem::path folder = Home() / name;
    std::filesystem::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        const std::filesystem::path file = folder / ("q" + std::to_string(i) + ".jpg");
        if (std::filesystem::exists(file)) continue;
        QImage image(800, 600, QImage::Format_RGB32);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                image.setPixelColor(x, y,
                                    y < 300 ? (x < 400 ? QColor(220, 0, 0) : QColor(0, 200, 0))
                                            : (x < 400 ? QColor(0, 0, 220) : QColor(230, 230, 0)));
        image.save(QString::fromStdString(file.string()), "JPG", 95);
    }
    return folder.string();
}

// Which channels of the pixel are lit: "r", "g", "b" or "-" in that order.
inline std::string Lit(const TDibBitmap* b, int x, int y) {
    const uint32_t c = b->PixelColor(x, y);
    std::string s;
    s += (c & 0xFF) > 128 ? 'r' : '-';
    s += ((c >> 8) & 0xFF) > 128 ? 'g' : '-';
    s += ((c >> 16) & 0xFF) > 128 ? 'b' : '-';
    return s;
}

}  // namespace apptest
