#pragma once
// A thumbnail list on a form over an album below a temporary folder, and folders of coloured
// JPEG pictures to fill it from.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

#include "controls/core/ShadowPainters.h"
#include "controls/qt/NeoBlue.h"
#include "imaging/core/JpegImage.h"
#include "pictinfo/tests/ExifFixture.h"
#include "picturelist/qt/MyPList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/tests/VclFixture.h"

namespace plfixture {

// A picture of w x h: a colour from the index, a lighter diagonal band and a dark corner block.
inline std::vector<uint8_t> Picture(int index, int w = 320, int h = 240) {
    static const uint32_t kColours[] = {0x3060C0, 0x20A020, 0x2040E0, 0xC0C000, 0x00A0F0,
                                        0xD03070, 0x208040, 0x8050B0, 0x4090D0, 0x606060};
    const uint32_t c = kColours[index % 10];
    TDibBitmap b(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool band = ((x + y + index * 7) / 20) % 5 == 0;
            const bool corner = x < w / 5 && y < h / 5;
            b.SetPixelColor(x, y, corner ? 0x202020 : band ? 0xF0F0F0 : c);
        }
    std::vector<uint8_t> out;
    EncodeJpeg(b, 85, out);
    return out;
}

// n pictures "p000.jpg", ... in folder; every third one upright (240 x 320).
inline std::string Pictures(const std::string& folder, int n, int first = 0) {
    std::filesystem::create_directories(folder);
    for (int i = first; i < first + n; ++i) {
        char name[32];
        snprintf(name, sizeof name, "/p%03d.jpg", i);
        WriteBytes(folder + name, i % 3 == 2 ? Picture(i, 240, 320) : Picture(i));
    }
    return folder;
}

// Runs the event loop until the condition holds; false after the time limit.
inline bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(5);
    }
    return true;
}

}  // namespace plfixture

class PListTest : public VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        shadows = std::make_unique<TShadowToolkit>();
        skins = std::make_unique<TNeoBlue>(nullptr);
        master.SetAlbumFolders("tovarel", dir.Path, "", "Trip");
        master.OpenMasterList();
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 820, 620);
        list = NewList(TRect{0, 0, 800, 600});
    }
    void TearDown() override {
        form.reset();
        skins.reset();
        shadows.reset();
        VclTest::TearDown();
    }

    // A list with the hosts' settings: 160 x 120 thumbnails, names below them.
    TMyPList* NewList(const TRect& bounds) {
        auto* l = new TMyPList(form.get());
        l->SetParent(form.get());
        l->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        l->BgColorEnable = true;
        l->BgColor = 0xFFFFFF;
        l->FrameShadowEnabled = true;
        l->WallRetain = true;
        l->SetThumbSize(160, 120);
        l->SetMargins(4, 10, 3, 14);
        l->SetMaxBitmapNum(60);
        l->SetColumnType(1);
        l->Data().MasterList = &master;
        l->Data().SetAlbumFolders("tovarel", dir.Path, "", "Trip");
        l->InitView();
        ApplySkinToPList(*l, skins->Record(), 1);
        return l;
    }
    std::string Folder(const std::string& name, int n, int first = 0) {
        return plfixture::Pictures(dir / ("pics/" + name), n, first);
    }
    // Fills the list at once from the folders (one list set named after the first).
    void Fill(TMyPList& l, const std::vector<std::string>& folders, const std::string& name) {
        ASSERT_TRUE(l.Data().MakeListFromFolders(folders, name));
        l.ResetView();
        l.ShowDocument();
    }
    std::vector<std::string> Names(TMyPList& l) {
        std::vector<std::string> n;
        for (const auto& p : l.Doc().Table.Picts) n.push_back(p->FileName);
        return n;
    }
    std::vector<int> Selected(TMyPList& l) {
        std::vector<int> s;
        for (int i = 0; i < int(l.Doc().Table.Picts.size()); ++i)
            if (l.Doc().Table.Picts[size_t(i)]->Selected) s.push_back(i);
        return s;
    }
    // The centre of the picture of the visible index, in the list's client coordinates.
    QPoint PictCentre(TMyPList& l, int index) {
        for (const TGridCell& c : l.Grid().Cells)
            if (c.Index == index) {
                const TRect& g = l.Grid().GridRect;
                return QPoint(g.Left + (c.Pict.Left + c.Pict.Right) / 2, g.Top + (c.Pict.Top + c.Pict.Bottom) / 2);
            }
        ADD_FAILURE() << "index " << index << " is not visible";
        return QPoint(-1, -1);
    }
    void Click(TMyPList& l, QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mouseClick(l.Widget(), Qt::LeftButton, m, p);
    }
    void Key(TMyPList& l, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(l.Widget(), k, m); }

    TTempDir dir;
    TMyPictList master;
    std::unique_ptr<TShadowToolkit> shadows;
    std::unique_ptr<TNeoBlue> skins;
    std::unique_ptr<TForm> form;
    TMyPList* list = nullptr;
};
