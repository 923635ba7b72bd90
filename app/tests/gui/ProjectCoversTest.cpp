// The project list window: each saved project's entry shows the album picture with the project's
// first picture in it and its count, after a save, a change of the open project and a restart;
// its status bar names the project being edited after a save-as.
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ProjectCommands.h"
#include "app/TovListWindows.h"
#include "app/TovSaveAs.h"
#include "app/tests/AppTestSupport.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "imaging/core/PictureLoader.h"
#include "picturelist/core/ThumbProduction.h"
#include "picturelist/qt/MyPList.h"
#include "platform/vcl/Forms.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

struct TRgb {
    int R = 0, G = 0, B = 0;
};

TRgb RgbOf(uint32_t c) { return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)}; }

// The mean colour of a rectangle of a bitmap.
TRgb MeanColour(const TDibBitmap& b, const TRect& r) {
    int64_t n = 0, red = 0, green = 0, blue = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const TRgb c = RgbOf(b.PixelColor(x, y));
            red += c.R;
            green += c.G;
            blue += c.B;
            ++n;
        }
    if (n == 0) return {};
    return {int(red / n), int(green / n), int(blue / n)};
}

bool Near(const TRgb& a, const TRgb& b, int tolerance) {
    return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance;
}

std::string Show(const TRgb& c) {
    return "(" + std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B) + ")";
}

class ProjectCoversTest : public ::testing::Test {
protected:
    void Start() {
        FProgram = std::make_unique<TTovProgram>(std::vector<std::string>{});
        ASSERT_TRUE(FProgram->Start());
        FScope.emplace(&FBoxes);
        W().ProjectCommands().RunSaveAs = [this](TTovSaveAs& d) {
            d.Edit1->SetText(FSaveAsName);
            d.BtOKClick();
        };
        ASSERT_TRUE(WaitForListIdle(W().Forms().AlbumWindow()->List()));
    }
    void Quit() {
        WaitForStartTimer(W());
        W().Close();
        ASSERT_TRUE(WaitUntil([&] { return !W().isVisible(); }, 15000));
        FScope.reset();
        FProgram.reset();
    }
    void TearDown() override {
        FScope.reset();
        FProgram.reset();
    }
    TNeoTov& W() { return *FProgram->MainWindow(); }
    TMyPList& Entries() { return W().Forms().AlbumWindow()->Thumbs().List(); }
    // A new project of these pictures, saved under name.
    void MakeProject(const std::vector<std::string>& pictures, const std::string& name) {
        W().ProjectCommands().MnNewProjClick();
        W().Photos().AddPathsToProject(pictures);
        FSaveAsName = name;
        W().ProjectCommands().MnSavePrjAsClick();
        ASSERT_EQ(W().Photos().ProjectList().ListName(), name);
    }
    // The entry's picture as the window paints it.
    TDibBitmap* EntryPicture(const std::string& name, int* count = nullptr) {
        TMyPList& list = Entries();
        const auto& picts = list.Doc().Table.Picts;
        for (size_t i = 0; i < picts.size(); ++i)
            if (picts[i]->FileName == name + ".jpe") {
                if (count) *count = picts[i]->EntryCount;
                return list.Thumbs().EnsureThumbBitmap(*picts[i], static_cast<int>(i));
            }
        ADD_FAILURE() << "no entry " << name;
        return nullptr;
    }
    // The rectangle (34, 56)-(89, 99) of the entry holds the first picture, cut to cover it; the
    // count is written over its middle in blue, so its lower corners are compared.
    void ExpectCover(const std::string& name, const std::string& firstPicture, int pictureCount) {
        SCOPED_TRACE(name);
        int count = -1;
        TDibBitmap* entry = EntryPicture(name, &count);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(count, pictureCount);
        ASSERT_GE(entry->Width(), 89);
        ASSERT_GE(entry->Height(), 99);
        int w = 160, h = 160;
        std::unique_ptr<TDibBitmap> thumb = LoadPictureFitted(firstPicture, w, h);
        ASSERT_NE(thumb, nullptr);
        // The pictures are 160 x 120 with a dark band over their top quarter: the window shows the
        // whole height, so its lower part is the picture's light part.
        const TRgb light = MeanColour(*thumb, {10, thumb->Height() - 20, thumb->Width() - 10, thumb->Height() - 4});
        const TRgb band = MeanColour(*thumb, {10, 4, thumb->Width() - 10, thumb->Height() / 4 - 4});
        for (const TRect& corner : {TRect{36, 90, 46, 98}, TRect{77, 90, 87, 98}})
            EXPECT_TRUE(Near(MeanColour(*entry, corner), light, 40))
                << Show(MeanColour(*entry, corner)) << " for " << Show(light);
        EXPECT_TRUE(Near(MeanColour(*entry, {36, 57, 87, 60}), band, 40))
            << Show(MeanColour(*entry, {36, 57, 87, 60})) << " for " << Show(band);
        // Somewhere in the window the count is drawn in blue: bluer than the picture there and
        // of neither of its colours.
        int blue = 0;
        for (int y = 56; y < 99; ++y)
            for (int x = 34; x < 89; ++x) {
                const TRgb c = RgbOf(entry->PixelColor(x, y));
                if (c.B > c.R + 60 && c.B > c.G + 60 && !Near(c, light, 70) && !Near(c, band, 70)) ++blue;
            }
        EXPECT_GT(blue, 8) << "no blue count";
    }

    std::unique_ptr<TTovProgram> FProgram;
    TRecordingMessageBoxes FBoxes;
    std::optional<TMessageBoxesScope> FScope;
    std::string FSaveAsName;
};

TEST_F(ProjectCoversTest, EachProjectsEntryShowsItsFirstPictureAndCountAfterSavesChangesAndARestart) {
    const std::string folder = PictureFolder("covers", 8);
    auto pic = [&](int i) { return folder + "/pic00" + std::to_string(i) + ".jpg"; };
    Start();
    MakeProject({pic(0), pic(1)}, "Red");
    MakeProject({pic(3), pic(4), pic(5)}, "Green");
    MakeProject({pic(6)}, "Blue");
    // The status bar names the project saved last, the one being edited.
    EXPECT_EQ(W().Forms().AlbumWindow()->Status(), MessageTextWith(70, "Blue"));
    // The header names the projects in the window's language, whatever language stored the group.
    ASSERT_EQ(UILanguage(), 1);
    ASSERT_FALSE(Entries().Doc().Groups.empty());
    // (Pictures added to the empty project named it after their folder: entries of their own.)
    const std::string header = "Album [" + std::to_string(Entries().Doc().Table.Picts.size()) + "]";
    EXPECT_EQ(Entries().GroupHeaderText(0), header);
    Entries().Doc().Groups[0].Caption = "プロジェクト一覧";
    EXPECT_EQ(Entries().GroupHeaderText(0), header);
    TTovAlbum& album = *W().Forms().AlbumWindow();
    album.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&album));
    Pause(400);
    album.grab().save(QString::fromStdString(ScreenshotFolder() + "/project-covers.png"));
    ExpectCover("Red", pic(0), 2);
    ExpectCover("Green", pic(3), 3);
    ExpectCover("Blue", pic(6), 1);

    // The open project changes its first picture and count: its entry follows at the save.
    W().Photos().AddPathsToProject({pic(2)});
    auto& picts = W().Photos().ProjectThumbs().List().Doc().Table.Picts;
    ASSERT_EQ(picts.size(), 2u);
    ASSERT_TRUE(W().ProjectCommands().MnSavePrjClick());
    ExpectCover("Blue", pic(6), 2);
    album.Hide();

    // After a restart every entry still shows its own.
    Quit();
    Start();
    W().Forms().AlbumWindow()->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(W().Forms().AlbumWindow()));
    ExpectCover("Red", pic(0), 2);
    ExpectCover("Green", pic(3), 3);
    ExpectCover("Blue", pic(6), 2);
    W().Forms().AlbumWindow()->grab().save(QString::fromStdString(ScreenshotFolder() + "/project-covers-restart.png"));
}

TEST_F(ProjectCoversTest, AListsCoverThumbnailIsItsCoverPictureElseItsFirst) {
    const std::string folder = PictureFolder("cover-record", 3);
    TPicLS doc;
    EXPECT_EQ(ListCoverThumbnail(doc, 160, 160), nullptr);
    doc.Table.Dirs.push_back({});
    doc.Table.Dirs[0].Path = folder;
    for (int i = 0; i < 3; ++i) {
        auto p = NewPictInfo();
        p->Id = i + 1;
        p->FileName = "pic00" + std::to_string(i) + ".jpg";
        doc.Table.Picts.push_back(std::move(p));
    }
    auto centre = [](const TDibBitmap& b) { return RgbOf(b.PixelColor(b.Width() / 2, b.Height() - 10)); };
    for (const int coverId : {0, 3, 99}) {
        SCOPED_TRACE(coverId);
        doc.Header.CoverId = coverId;
        const int expected = coverId == 3 ? 2 : 0;  // a cover Id no picture has: the first
        int w = 160, h = 160;
        auto oracle = LoadPictureFitted(folder + "/pic00" + std::to_string(expected) + ".jpg", w, h);
        auto thumb = ListCoverThumbnail(doc, 160, 160);
        ASSERT_TRUE(thumb && oracle);
        EXPECT_TRUE(Near(centre(*thumb), centre(*oracle), 12)) << Show(centre(*thumb)) << Show(centre(*oracle));
    }
}

}  // namespace
