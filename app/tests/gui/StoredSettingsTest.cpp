// The program started over settings files that were damaged or hold hostile numbers: it starts,
// keeps its window on the desktop and names a file it could not read once.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/tests/AppTestSupport.h"
#include "base/core/AtomicFile.h"
#include "base/core/MacIni.h"

using namespace apptest;

namespace {

class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FFile = TTovFolders::ForProgram().SettingsFile;
        FHad = ReadWholeFile(FFile, FSaved);
    }
    void TearDown() override {
        FProgram.reset();
        std::filesystem::remove_all(FFile);
        if (FHad) SaveFileAtomic(FFile, FSaved);
    }
    void Write(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(FFile).parent_path());
        std::filesystem::remove_all(FFile);
        SaveFileAtomic(FFile, text);
    }
    // Starts the program; the message boxes shown meanwhile are read and closed as a user would.
    // The start's messages come from the shown window, once its first paint's timer has run.
    void Start() {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                FShown.push_back(box->text().toStdString());
                if (!FShotName.empty())
                    realx::SaveShot(box->grab().toImage(),
                                    QString::fromStdString(FShotName + std::to_string(FShown.size()) + ".png"));
                FOverWindow.push_back(FProgram && FProgram->MainWindow() && FProgram->MainWindow()->isVisible());
                box->accept();
            }
        });
        closer.start(20);
        FProgram = std::make_unique<TTovProgram>(std::vector<std::string>{});
        ASSERT_TRUE(FProgram->Start());
        TNeoTov& window = *FProgram->MainWindow();
        WaitUntil([&] { return window.StartTimer()->Enabled(); }, 20000);
        WaitForStartTimer(window);
        QApplication::processEvents();
    }
    TNeoTov& W() { return *FProgram->MainWindow(); }

    std::string FFile, FSaved;
    bool FHad = false;
    std::unique_ptr<TTovProgram> FProgram;
    std::vector<std::string> FShown;
    std::vector<bool> FOverWindow;  // the main window was up when the box came
    std::string FShotName;          // set: each box is saved as a screenshot of that name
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
            TMacIni ini(FFile);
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
        FProgram.reset();
    }
    EXPECT_TRUE(FShown.empty());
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
    ASSERT_EQ(FShown.size(), 1u);
    EXPECT_NE(FShown[0].find(FFile), std::string::npos) << FShown[0];
    FProgram.reset();  // the settings are written at the end

    Start();
    EXPECT_EQ(FShown.size(), 1u);
    EXPECT_TRUE(TMacIni(FFile).ReadError().empty());
}

// The music list, the folder history and the picture editor's link history as damaged files: each
// is named in a box over the shown window in the interface language, kept aside whole, and not
// written over by the end of the run.
TEST_F(StoredSettingsTest, ADamagedMusicListAndHistoryAreNamedOverTheShownWindowAndKept) {
    const TTovFolders folders = TTovFolders::ForProgram();
    const std::string music = std::string("/m/0.mp3\r\n/m/") + '\0' + "1.mp3\r\n";
    const std::string history = std::string("/home\n\x01\x02") + '\0' + "\n";
    const std::string links = std::string("http://a.example/\n") + '\0' + "\x01\n";
    const struct {
        const std::string* file;
        const std::string* text;
    } damaged[] = {
        {&folders.MusicListFile, &music}, {&folders.HistShellFile, &history}, {&folders.HistURLFile, &links}};
    for (const int language : {1, 0}) {
        SCOPED_TRACE(language);
        Write("[System]\r\nLanguage=" + std::to_string(language) + "\r\nFirstSession=0\r\n");
        for (const auto& d : damaged) {
            std::filesystem::create_directories(std::filesystem::path(*d.file).parent_path());
            std::filesystem::remove(*d.file + ".damaged");
            SaveFileAtomic(*d.file, *d.text);
        }
        FShown.clear();
        FOverWindow.clear();
        FShotName = std::string("damaged_music_and_history_") + (language == 0 ? "jp_" : "us_");
        Start();
        FProgram.reset();
        ASSERT_EQ(FShown.size(), std::size(damaged));
        for (const auto& d : damaged) {
            int named = 0;
            for (const std::string& text : FShown) named += text.find(*d.file + ".damaged") != std::string::npos;
            EXPECT_EQ(named, 1) << *d.file;
            std::string kept;
            EXPECT_TRUE(ReadWholeFile(*d.file + ".damaged", kept));
            EXPECT_EQ(kept, *d.text) << *d.file;
            std::filesystem::remove(*d.file + ".damaged");
        }
        for (bool over : FOverWindow) EXPECT_TRUE(over) << "a box came before the window";
        // A Japanese box gives its reasons in Japanese too: no English word outside the names.
        for (std::string text : FShown) {
            for (const auto& d : damaged)
                for (const std::string& name : {*d.file + ".damaged", *d.file})
                    for (size_t at; (at = text.find(name)) != std::string::npos;) text.erase(at, name.size());
            const bool latin =
                std::any_of(text.begin(), text.end(), [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; });
            EXPECT_EQ(latin, language != 0) << text;
        }
    }
}

// A quit that cannot write the settings (a folder stands in the settings file's place) says so in
// a box naming the file, and the window still closes.
TEST_F(StoredSettingsTest, AQuitThatCannotSaveTheSettingsSaysSoAndTheWindowCloses) {
    Start();
    ASSERT_TRUE(FShown.empty());
    std::filesystem::remove_all(FFile);
    std::filesystem::create_directories(FFile);
    TRecordingMessageBoxes boxes;
    {
        TMessageBoxesScope scope(&boxes);
        W().Close();
        EXPECT_TRUE(WaitUntil([&] { return !W().isVisible(); }, 30000));
        FProgram.reset();
    }
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_NE(boxes.Shown[0].Text.find(FFile), std::string::npos) << boxes.Shown[0].Text;
    EXPECT_NE(boxes.Shown[0].Text.find("could not be saved"), std::string::npos) << boxes.Shown[0].Text;
}

}  // namespace
