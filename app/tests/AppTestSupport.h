#pragma once
// What the window tests share: a private home for the program's folders, a folder of small pictures,
// and running the program as its main does.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <QMouseEvent>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <signal.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/NeoTov.h"
#include "app/NeoTovTexts.h"
#include "app/PListThumbs.h"
#include "app/PhotoPage.h"
#include "app/PublishPage.h"
#include "app/ThemePage.h"
#include "app/TovProgram.h"
#include "app/core/TovSettings.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "picturelist/qt/MyPList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/tests/xvfb/RealX.h"

namespace apptest {

// The waits, screenshots and browser set-up of the real-window tests.
using realx::AllowBrowserAsRoot;
using realx::Pause;
using realx::ScreenshotFolder;
using realx::ShotOf;
using realx::WaitUntil;

inline std::filesystem::path& Home() {
    static std::filesystem::path home;
    return home;
}

// Removes the private homes of this tag's test programs that ended without removing theirs (stopped
// at their time limit, or crashed): folders TAG_PID of processes that are gone.
inline void RemoveStaleHomes(const std::string& tag) {
    std::vector<std::filesystem::path> stale;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(tag + "_", 0) != 0) continue;
        const std::string pid = name.substr(tag.size() + 1);
        if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        if (::kill(std::stoi(pid), 0) != 0 && errno == ESRCH) stale.push_back(e.path());
    }
    for (const auto& path : stale) std::filesystem::remove_all(path, ec);
}

// Points HOME, TMPDIR and the XDG folders into a fresh folder; call before the QApplication exists.
inline void UsePrivateHome(const char* tag) {
    RemoveStaleHomes(tag);
    Home() = std::filesystem::temp_directory_path() / (std::string(tag) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(Home());
    for (const char* sub : {"config", "data", "run", "tmp", "Documents", "Pictures"})
        std::filesystem::create_directories(Home() / sub);
    std::filesystem::permissions(Home() / "run", std::filesystem::perms::owner_all);
    setenv("HOME", Home().c_str(), 1);
    // The programs and tools the tests start keep their temporary files here too.
    setenv("TMPDIR", (Home() / "tmp").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (Home() / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (Home() / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (Home() / "run").c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
}

// count small pictures named pic000.jpg ... in folder (made when missing).
inline std::string PictureFolder(const std::string& name, int count) {
    const std::filesystem::path folder = Home() / name;
    std::filesystem::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "pic%03d.jpg", i);
        if (std::filesystem::exists(folder / file)) continue;
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 37) % 360, 160, 220));
        // A darker band tells the picture's top from its bottom.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 160; ++x) image.setPixelColor(x, y, QColor::fromHsv((i * 37) % 360, 200, 120));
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

// Writes the settings file as a run of the program leaves it, so that the tests start as a later
// session does (a first session opens the sample pictures).
inline void StartAsALaterSession() {
    TTovSettings settings(TTovFolders::ForProgram(), Messages());
    settings.Folders.Create();
    settings.ReadSettings(false);
    settings.WriteSettings();
}

// Lets the first-paint timer run out so that the window may close.
inline void WaitForStartTimer(TNeoTov& window) {
    WaitUntil([&] { return !window.StartTimer()->Enabled(); }, 20000);
}

// Runs events until the list's scan and pre-read have ended and their reports are handled.
inline bool WaitForListIdle(IThumbList& list, int ms = 120000) {
    QElapsedTimer clock;
    clock.start();
    // A scan's end report may start the pre-read: idle counts once it lasts.
    while (clock.elapsed() < ms) {
        // The wait may end as a thread starts again between its last look and its answer: look on.
        WaitUntil([&] { return !list.ThreadsRunning(false); }, int(ms - clock.elapsed()));
        Pause(60);
        if (!list.ThreadsRunning(false)) return true;
    }
    return false;
}

// The centre of the visible entry's picture in the list's client coordinates, or (-1, -1).
inline QPoint EntryCentre(TMyPList& list, int index) {
    for (const TGridCell& c : list.Grid().Cells)
        if (c.Index == index) {
            const TRect& g = list.Grid().GridRect;
            return QPoint(g.Left + (c.Pict.Left + c.Pict.Right) / 2, g.Top + (c.Pict.Top + c.Pict.Bottom) / 2);
        }
    return QPoint(-1, -1);
}

// A left-button drag in the list's widget from one of its points to a point of another widget;
// atEnd runs over the end point, before the button is released.
inline void DragInList(TMyPList& list, QPoint from, QWidget* over, QPoint to,
                       const std::function<void()>& atEnd = nullptr) {
    QWidget* w = list.Widget();
    auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), Qt::LeftButton, buttons, {});
        QApplication::sendEvent(w, &e);
        QApplication::processEvents();
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    const QPoint end = w->mapFromGlobal(over->mapToGlobal(to));
    for (int i = 1; i <= 10; ++i) send(QEvent::MouseMove, from + (end - from) * i / 10, Qt::LeftButton);
    if (atEnd) atEnd();
    send(QEvent::MouseButtonRelease, end, Qt::NoButton);
}

// Movies keep their pictures beside them, so the output folder holds photo/ and thumb/; English
// captions. Written into the settings of folders (the program's own by default).
inline void StorePicturesBesideTheMovie(const TTovFolders& folders = TTovFolders::ForProgram()) {
    TTovSettings settings(folders, Messages());
    settings.Folders.Create();
    settings.ReadSettings(false);
    settings.Tov.ImageSavedInSWF = false;
    settings.Tov.Language = 1;
    settings.WriteSettings();
}

// A started program with its window shown and active and the message boxes recorded; with
// waitForStart, also past its first-paint timer (so that it may close).
struct TRunning {
    explicit TRunning(std::vector<std::string> args, bool waitForStart = true) : program(std::move(args)) {
        started = program.Start();
        if (!started) return;
        scope.emplace(&boxes);
        window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window()));
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
        if (waitForStart) WaitForStartTimer(window());
    }
    TNeoTov& window() { return *program.MainWindow(); }
    template <class T = QWidget>
    T* Find(const char* name) {
        T* w = window().findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Click(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    }
    void Click(const char* name) { Click(Find(name)); }
    void Keys(int key, Qt::KeyboardModifiers mods) {
        QTest::keyClick(&window(), static_cast<Qt::Key>(key), mods);
        QApplication::processEvents();
    }
    void SetText(const char* name, const std::string& text) {
        auto* edit = Find<QLineEdit>(name);
        edit->selectAll();
        if (text.empty()) QTest::keyClick(edit, Qt::Key_Delete);
        else QTest::keyClicks(edit, QString::fromStdString(text));
    }
    std::string Text(const char* name) { return Find<QLineEdit>(name)->text().toStdString(); }
    QImage Shot() {
        Pause(120);
        return ShotOf(window());
    }
    TTovProgram program;
    bool started = false;
    TRecordingMessageBoxes boxes;
    std::optional<TMessageBoxesScope> scope;
};

// The entry of the file in a thumbnail list (the theme list), or -1.
inline int IndexOfPath(TMyPList& list, const std::string& path) {
    const auto& picts = list.Doc().Table.Picts;
    for (size_t i = 0; i < picts.size(); ++i)
        if (list.GetPictPath(picts[i].get()) == path) return static_cast<int>(i);
    return -1;
}

// Scrolls the file's entry into view and clicks its picture, as a user picks it; false when the
// list has no such entry or it cannot be shown.
inline bool ClickEntryOf(TMyPList& list, const std::string& path) {
    const int index = IndexOfPath(list, path);
    if (index < 0) return false;
    list.ScrollToIndex(index, 1);
    list.Repaint();
    Pause(100);
    const QPoint at = EntryCentre(list, index);
    if (at.x() < 0 || at.y() >= list.Height()) return false;
    QTest::mouseClick(list.Widget(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    return true;
}

// The value of a key in a settings file (the first of that name in any section), or "".
inline std::string IniValue(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return {};
}

}  // namespace apptest
