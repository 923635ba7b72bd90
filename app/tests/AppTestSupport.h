#pragma once
// What the window tests share: a private home for the program's folders, a folder of small pictures,
// and running the program as its main does.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/NeoTov.h"
#include "app/TovProgram.h"
#include "app/core/TovSettings.h"
#include "base/core/Messages.h"

namespace apptest {

inline std::filesystem::path& Home() {
    static std::filesystem::path home;
    return home;
}

// Points HOME and the XDG folders into a fresh folder; call before the QApplication exists.
inline void UsePrivateHome(const char* tag) {
    Home() = std::filesystem::temp_directory_path() / (std::string(tag) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(Home());
    for (const char* sub : {"config", "data", "run", "Documents", "Pictures"}) std::filesystem::create_directories(Home() / sub);
    std::filesystem::permissions(Home() / "run", std::filesystem::perms::owner_all);
    setenv("HOME", Home().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (Home() / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (Home() / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (Home() / "run").c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
}

// count pictures of a few pixels named pic000.jpg ... in folder (made when missing).
inline std::string PictureFolder(const std::string& name, int count) {
    const std::filesystem::path folder = Home() / name;
    std::filesystem::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "pic%03d.jpg", i);
        if (std::filesystem::exists(folder / file)) continue;
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 37) % 360, 160, 220));
        image.save(QString::fromStdString((folder / file).string()), "JPG");
    }
    return folder.string();
}

// Writes the interface language into the settings file the program reads at start.
inline void SetStoredLanguage(int language) {
    TTovSettings settings(TTovFolders::ForProgram(), Messages());
    settings.Folders.Create();
    settings.ReadSettings(false);
    settings.Tov.Language = static_cast<uint8_t>(language);
    settings.WriteSettings();
}

// Lets the first-paint timer run out so that the window may close.
inline void WaitForStartTimer(TNeoTov& window) {
    QTest::qWaitFor([&] { return !window.StartTimer()->Enabled(); }, 4000);
}

inline std::string ScreenshotFolder() {
    const std::string dir = std::string(TOVAREL_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

}  // namespace apptest
