#pragma once
// Settings below throw-away folders and a picture of known colours for the
// dialog tests.
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "app/tests/SettingsFixture.h"
#include "imaging/core/DibBitmap.h"
#include "platform/vcl/Controls.h"

class DialogFixture : public SettingsFixture {
protected:
    static constexpr TColor kLeft = 0x2040E0, kRight = 0xC08010;  // 0x00BBGGRR

    // 240 x 160: the left half kLeft, the right half kRight.
    std::string WritePicture(const std::string& name) {
        TDibBitmap b(240, 160, 24);
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 240; ++x) b.SetPixelColor(x, y, x < 120 ? kLeft : kRight);
        const std::string path = Path(name);
        b.SaveToFile(path);
        return path;
    }

    static QWidget* Widget(TControl* c) { return dynamic_cast<QWidget*>(c); }

    // Runs action once the next modal loop is running.
    static void WhenShown(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }
};
