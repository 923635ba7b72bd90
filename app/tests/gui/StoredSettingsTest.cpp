// The program started over settings files that were damaged or hold hostile numbers: it starts,
// keeps its window on the desktop and names a file it could not read once.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/tests/AppTestSupport.h"
#include "base/core/AtomicFile.h"
#include "base/core/MacIni.h"

using namespace apptest;

namespace {

class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = TTovFolders::ForProgram().SettingsFile;
        had_ = ReadWholeFile(file_, saved_);
    }
    void TearDown() override {
        program_.reset();
        std::filesystem::remove_all(file_);
        if (had_) SaveFileAtomic(file_, saved_);
    }
    void Write(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(file_).parent_path());
        std::filesystem::remove_all(file_);
        SaveFileAtomic(file_, text);
    }
    // Starts the program; the message boxes shown meanwhile are read and closed as a user would.
    void Start() {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown_.push_back(box->text().toStdString());
                box->accept();
            }
        });
        closer.start(20);
        program_ = std::make_unique<TTovProgram>(std::vector<std::string>{});
        ASSERT_TRUE(program_->Start());
        QApplication::processEvents();
    }
    TNeoTov& W() { return *program_->MainWindow(); }

    std::string file_, saved_;
    bool had_ = false;
    std::unique_ptr<TTovProgram> program_;
    std::vector<std::string> shown_;
};

TEST_F(StoredSettingsTest, HugeOrOverflowingGeometryKeepsTheWindowOnTheDesktop) {
    // The desktop, grown to hold the default window.
    const TRect fallback = TTovFormSettings{}.Bounds;
    const QRect area = QGuiApplication::primaryScreen()->virtualGeometry().united(
        QRect(fallback.Left, fallback.Top, fallback.Width(), fallback.Height()));
    struct Case {
        TRect stored;
    } cases[] = {
        {{0, 0, 100000, 100000}},
        {{30, 40, 2147483647, 2147483647}},
        {{-2147483647 - 1, -2147483647 - 1, 800, 600}},
        {{100000, 100000, 100800, 100600}},
    };
    for (const Case& c : cases) {
        {
            TMacIni ini(file_);
            ini.WriteRect("Geometry", "NeoTov", c.stored);
        }
        Start();
        const TRect b = W().BoundsRect();
        SCOPED_TRACE(std::to_string(c.stored.Left) + " " + std::to_string(c.stored.Right));
        EXPECT_GE(b.Left, area.left());
        EXPECT_GE(b.Top, area.top());
        EXPECT_LE(b.Right, area.left() + area.width());
        EXPECT_LE(b.Bottom, area.top() + area.height());
        EXPECT_GT(b.Width(), 0);
        EXPECT_GT(b.Height(), 0);
        program_.reset();
    }
    EXPECT_TRUE(shown_.empty());
}

TEST_F(StoredSettingsTest, AListOfAHugeSizeLivesOn) {
    Start();
    QWidget* list = W().findChild<QWidget*>("MacThumb");
    ASSERT_NE(list, nullptr);
    const QSize size = list->size();
    // More pixels than a bitmap may hold: the list paints its plain background meanwhile.
    list->resize(100000, 100000);
    QApplication::processEvents();
    list->resize(size);
    QApplication::processEvents();
    EXPECT_FALSE(list->grab().isNull());
}

TEST_F(StoredSettingsTest, ADamagedFileIsNamedOnceAndThenWrittenAnew) {
    Write(std::string("[System]\r\nLanguage=1\r\n") + '\0' + "\x01\xff garbage\r\n");
    Start();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].find(file_), std::string::npos) << shown_[0];
    program_.reset();  // the settings are written at the end

    Start();
    EXPECT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(TMacIni(file_).ReadError().empty());
}

}  // namespace
