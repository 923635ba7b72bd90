/*
 * Renders the folder tree and its neighbours and compares single pixels, captions, icons and
 * recorded calls with worked-out values. The first two tests need no tree: they cut icon strips
 * and name drives. The others build a TMyShell in the fixture's temporary home, bring it into a
 * known state, grab the widget to an image and probe points derived from item rectangles. For
 * backgrounds, a recorder stands in for the skin hooks, so the order of the calls is checked as
 * well as the painted result.
 */
#include <QTest>
#include <QPainter>

#include "base/core/Drives.h"
#include "base/qt/NetIcons.h"
#include "picturelist/qt/tests/FolderTreeFixture.h"
#include "platform/vcl/Forms.h"

namespace {

using FolderTreeDraw = FolderTreeHome;

// Grabs the widget anew on each call, so the pixel shows the state at that moment. The point
// counts in image pixels, which equal widget coordinates only at a device pixel ratio of 1. Tests
// that probe many points of one state keep a single image instead.
QRgb PixelAt(QWidget* w, QPoint p) { return w->grab().toImage().pixel(p); }

}  // namespace

TEST(NetIconStrip, IsCutIntoIconsWithWhiteTransparent) {
    // Five columns at an icon size of 2 give columns 0-1 and 2-3; column 4 is left over. The pixel
    // set at (3, 1) therefore lands at (1, 1) of the second icon. It is one step of red away from
    // white, enough to keep it opaque.
    QImage strip(5, 2, QImage::Format_RGB32);
    strip.fill(Qt::white);
    strip.setPixel(0, 0, qRgb(255, 0, 0));
    strip.setPixel(3, 1, qRgb(254, 255, 255));
    std::vector<QPixmap> icons = CutIconStrip(strip, 2);
    ASSERT_EQ(icons.size(), 2u) << "the last odd column is no icon";
    QImage first = icons[0].toImage(), second = icons[1].toImage();
    EXPECT_EQ(first.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(first.pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(second.pixel(0, 1)), 0);
    EXPECT_EQ(second.pixel(1, 1), qRgb(254, 255, 255)) << "only pure white is transparent";
    // An icon size of zero yields an empty list rather than a division by zero.
    EXPECT_TRUE(CutIconStrip(strip, 0).empty());

    // The built-in strip must hold exactly niIconCount icons of 16 pixels, because the ni
    // constants are compared with icon indexes elsewhere. Adding a constant means adding a
    // picture.
    std::vector<QPixmap> carried = CutIconStrip(NetIconStrip(), 16);
    ASSERT_EQ(carried.size(), static_cast<size_t>(niIconCount));
    for (const QPixmap& icon : carried) {
        QImage i = icon.toImage();
        // Counts the pixels that are not fully transparent; an icon cut from a white part of the
        // strip would count 0.
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) opaque += qAlpha(i.pixel(x, y)) != 0;
        EXPECT_GT(opaque, 10) << "every icon shows something";
    }
    EXPECT_EQ(ExpandGlyph().size(), QSize(9, 9));
    EXPECT_NE(ExpandGlyph(), CollapseGlyph());
}

TEST(DriveNames, CaptionsAndIconsFollowTheDriveType) {
    // The captions depend on the locale, so it is set before the first one is asked for. This test
    // has no fixture to restore the environment and removes the variable itself at the end.
    qputenv("LC_ALL", "C");
    struct {
        int32_t type;
        const char* label;
        const char* caption;
        int icon;
    } cases[] = {
        {DRIVE_FIXED, "", " (/)", niFixed},
        {DRIVE_FIXED, "Data", "Data (/)", niFixed},
        {DRIVE_REMOVABLE, "", "Removable Disk (/)", niRemovable},
        {DRIVE_REMOVABLE, "USB", "USB (/)", niRemovable},
        {DRIVE_CDROM, "", "CDROM (/)", niCdRom},
        {7, "", "Floppy (/)", niFloppy},
        {DRIVE_REMOTE, "", " (/) Remote", niNetDrive},
        {DRIVE_RAMDISK, "r", "r (/) RAMDISK", niFixed},
        {DRIVE_UNKNOWN, "", " (/) Unknown", niFixed},
        {DRIVE_NO_ROOT_DIR, "", " (/) NoRoot", niFixed},
    };
    // A fixed drive without a label keeps the leading blank, as in " (/)", while a removable or CD
    // drive puts its type name where the label would be. Remote, RAM, unknown and rootless drives
    // carry their type behind the root instead. The type number is printed on failure to tell the
    // cases apart.
    for (const auto& c : cases) {
        TDriveData d;
        d.DriveType = c.type;
        d.VolumeLabel = c.label;
        d.Root = "/";
        EXPECT_EQ(DriveCaption(d), c.caption) << c.type;
        EXPECT_EQ(DriveIcon(c.type), c.icon) << c.type;
    }
    qputenv("LC_ALL", "ja_JP.UTF-8");
    // Only the type names are compared here, without label or root. A fixed drive is "HD" by name
    // although its caption above shows no type at all.
    EXPECT_EQ(DriveTypeName(DRIVE_REMOVABLE), "リムーバブル ディスク");
    EXPECT_EQ(DriveTypeName(7), "フロッピィ ドライブ");
    EXPECT_EQ(DriveTypeName(DRIVE_FIXED), "HD");
    qunsetenv("LC_ALL");
}

TEST_F(FolderTreeDraw, TheComputerShowsTheDrivesByType) {
    QTemporaryDir sys;
    // Imitates the system's block device directory: the file removable with a 1 in it is what
    // makes sdz1 a removable disk. The table gets this directory as an argument, so the real
    // devices of the machine play no part.
    QDir(sys.path()).mkpath("block/sdz1");
    QFile removable(sys.filePath("block/sdz1/removable"));
    ASSERT_TRUE(removable.open(QIODevice::WriteOnly));
    removable.write("1\n");
    removable.close();
    QDir(FDir.path()).mkpath("mnt/usb");
    QDir(FDir.path()).mkpath("mnt/cd");
    QDir(FDir.path()).mkpath("mnt/nfs");
    // The file entry among the mounts below is never created on disk. Five rows go into the table
    // and four nodes must come out.
    std::string mnt = FDir.filePath("mnt").toStdString();
    TDriveTable drives({{"/", "ext4", "/dev/sda1"},
                        {mnt + "/usb", "vfat", "/dev/sdz1"},
                        {mnt + "/cd", "iso9660", "/dev/sr0"},
                        {mnt + "/nfs", "nfs", "srv:/export"},
                        {mnt + "/file", "ext4", "/dev/sda1"}},
                       sys.filePath("block").toStdString(), sys.filePath("disk").toStdString());
    // The table is handed over by address and declared first, so it outlives the shell.
    TMyShell shell(nullptr, true, &drives);
    TFolderNode* computer = Child(Root(shell), "My Computer");
    ASSERT_EQ(computer->childCount(), 4) << "a mount point that is no folder is left out";
    std::vector<std::tuple<std::string, std::string, int>> got;
    for (int i = 0; i < computer->childCount(); ++i) {
        TFolderNode* n = computer->child(i);
        got.emplace_back(n->text(0).toStdString(), shell.Entry(n)->Path, shell.IconIndex(n));
        // Each drive starts with a placeholder child, so its folders need not be read until it is
        // opened.
        EXPECT_TRUE(TMyShell::IsPlaceholder(n->child(0)));
    }
    EXPECT_EQ(got,
              (std::vector<std::tuple<std::string, std::string, int>>{
                  {" (/)", "/", niFixed},
                  {"Removable Disk (" + mnt + "/usb)", mnt + "/usb", niRemovable},
                  {"CDROM (" + mnt + "/cd)", mnt + "/cd", niCdRom},
                  {" (" + mnt + "/nfs) Remote", mnt + "/nfs", niNetDrive}}));
    // A folder outside the user's folders opens below the deepest drive that holds it.
    QDir(FDir.path()).mkpath("mnt/usb/DCIM");
    // Both "/" and the usb mount hold this path. The usb mount is the deeper one, and as the
    // second row of the table it is child 1 of the computer.
    TFolderNode* dcim = shell.GotoFolder(mnt + "/usb/DCIM");
    ASSERT_TRUE(dcim);
    EXPECT_EQ(dcim->parent(), computer->child(1));
}

TEST_F(FolderTreeDraw, SelectedItemsAreTintedAndCheckedInTheBand) {
    TMyShell shell;
    shell.resize(300, 400);
    shell.show();
    TFolderNode* docs = Documents(shell);
    TFolderNode* a = Child(docs, "a");
    TFolderNode* e = Child(docs, "e");
    // The items must be showing before their rectangles are asked for, as Qt returns an empty
    // rectangle for an item below a closed parent.
    docs->setExpanded(true);
    shell.SelectFolders({FDocs + "/e"});
    ASSERT_TRUE(e->isSelected() && !a->isSelected());
    QWidget* view = shell.Tree().viewport();
    QRect ra = shell.Tree().visualItemRect(a), re = shell.Tree().visualItemRect(e);
    // One image serves all the probes in the tree. The x used for the tint, three pixels from the
    // right edge, lies beyond the short captions, so only the row's ground is seen there.
    QImage tree = view->grab().toImage();
    // White blended toward blue by 50/256: (255 * 206) >> 8 = 205 for red and green.
    EXPECT_EQ(tree.pixel(view->width() - 3, re.center().y()), qRgb(205, 205, 255));
    EXPECT_EQ(tree.pixel(view->width() - 3, ra.center().y()), qRgb(255, 255, 255));
    // The closed glyph of a (it has sub-folders) at level * indent + 2; e has none.
    const int level = 2, x = level * shell.Tree().indentation() + 2;
    // The glyph is 9 pixels high, so its first row starts (height - 8) / 2 below the top of the
    // item. The probe hits the grey border at that spot.
    EXPECT_EQ(tree.pixel(x, ra.top() + (ra.height() - 8) / 2), qRgb(128, 128, 128));
    // At the same place in its own row, e shows the tint, so the tint also covers the part left of
    // the caption.
    EXPECT_EQ(tree.pixel(x, re.top() + (re.height() - 8) / 2), qRgb(205, 205, 255));
    // The band: a check box per item, filled when selected, on a grey ground with a black edge.
    QImage band = shell.grab().toImage();
    // Item rectangles are in viewport coordinates, while the band belongs to the control around
    // it. The row's middle has to be mapped before the control's image is probed.
    auto bandY = [&](const QRect& r) { return view->mapTo(&shell, r.center()).y(); };
    // From the outside in, x = 0 is the edge, 1 the ground, 2 the frame of the check box and 6 its
    // inside. Moving or resizing the box shifts these numbers.
    EXPECT_EQ(band.pixel(6, bandY(re)), qRgb(0, 0, 255));
    EXPECT_EQ(band.pixel(6, bandY(ra)), qRgb(255, 255, 255));
    EXPECT_EQ(band.pixel(2, bandY(ra)), qRgb(0, 0, 0));
    EXPECT_EQ(band.pixel(1, bandY(ra)), qRgb(128, 128, 128));
    EXPECT_EQ(band.pixel(0, bandY(ra)), qRgb(0, 0, 0));
    // Colours are the control's.
    shell.ColorAlpha = 256;  // a = 0: no tint
    // Red sits in the lowest byte of this colour, so 0x0000FF must show as qRgb(255, 0, 0).
    shell.ColorChecker = 0x0000FF;
    shell.update();
    EXPECT_EQ(PixelAt(view, QPoint(view->width() - 3, re.center().y())), qRgb(255, 255, 255));
    EXPECT_EQ(PixelAt(&shell, QPoint(6, bandY(re))), qRgb(255, 0, 0));
}

// Showing lines takes the tinted row away, but the check boxes do not depend on that setting.
TEST_F(FolderTreeDraw, WithLinesTheTreeDrawsItsOwnItems) {
    TMyShell shell;
    shell.resize(300, 400);
    shell.show();
    shell.SelectFolders({FDocs + "/e"});
    shell.SetShowLines(true);
    QWidget* view = shell.Tree().viewport();
    QRect re = shell.Tree().visualItemRect(Child(Documents(shell), "e"));
    EXPECT_NE(view->grab().toImage().pixel(view->width() - 3, re.center().y()), qRgb(205, 205, 255));
    EXPECT_EQ(PixelAt(&shell, QPoint(6, view->mapTo(&shell, re.center()).y())), qRgb(0, 0, 255)) << "the band stays";
}

namespace {

// Writes each hook call down as text, in the order received. Wrong arguments add " wrong" to the
// entry, so comparing one list of strings checks order, offsets and pointers together.
class TRecordingSkins : public IChildSkinHooks {
public:
    void ShareBackgroundWithChildren(TWinControl* parent, TBackgroundSlot cell, TPoint offset) override {
        Calls.push_back("children " + Where(parent, cell, offset));
    }
    void ShareBackgroundWithIcons(TWinControl* parent, TBackgroundSlot cell, TPoint offset) override {
        Calls.push_back("icons " + Where(parent, cell, offset));
    }
    void ApplySkinToChildren(TWinControl* container, const TMainRsc* skins) override {
        Calls.push_back(std::string("apply") + (skins == Skins && container == Expected ? "" : " wrong"));
    }
    void RefreshSkinnedControls(TWinControl* parent) override {
        Calls.push_back(std::string("refresh") + (parent == Expected ? "" : " wrong"));
    }
    // Compares the address of the slot, not the bitmap in it, as the owner may exchange the bitmap
    // while the slot stays the same.
    std::string Where(TWinControl* parent, TBackgroundSlot cell, TPoint offset) {
        return std::to_string(offset.X) + "," + std::to_string(offset.Y) +
            (parent == Expected && cell == Cell ? "" : " wrong");
    }
    std::vector<std::string> Calls;
    // The expected values have to be set before the calls they belong to; a call made earlier is
    // recorded as wrong.
    TWinControl* Expected = nullptr;
    TBackgroundSlot Cell = nullptr;
    const TMainRsc* Skins = nullptr;
};

}  // namespace

TEST_F(FolderTreeDraw, AnAttachedBackgroundIsSharedAndPaintedBehindTheFrame) {
    TApplication application;
    TForm parent(nullptr);
    parent.SetBounds(0, 0, 400, 400);
    TMyShell shell(nullptr);
    shell.SetParent(&parent);
    shell.SetBounds(30, 40, 200, 150);
    parent.Show();
    TRecordingSkins skins;
    skins.Expected = &shell;
    shell.SetChildSkinHooks(&skins);
    // Without a background or skins only the refresh goes through, and the resize after it adds no
    // call either.
    shell.UpdateSkin();
    shell.resize(210, 150);
    EXPECT_EQ(skins.Calls, std::vector<std::string>{"refresh"}) << "no background, no skins: nothing shared or applied";
    auto back = std::make_unique<TDibBitmap>(400, 400, 24);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            // Three bytes per pixel in the order blue, green, red. Blue carries x / 2 and green y
            // / 2, so a pixel tells where in the background it was taken from; the highest value,
            // 399 / 2 = 199, fits a byte.
            uint8_t* p = back->ScanLine(y) + 3 * x;
            p[0] = static_cast<uint8_t>(x / 2), p[1] = static_cast<uint8_t>(y / 2), p[2] = 77;
        }
    // The owner's slot: what the control paints is whatever bitmap the slot holds then.
    const TDibBitmap* slot = back.get();
    skins.Cell = &slot;
    skins.Calls.clear();
    shell.AttachBackground(&slot, Point(5, 6));
    // The control moves after the background is attached, yet the hooks are still given 5,6: the
    // offset passed on does not include the control's own position.
    shell.move(31, 40);
    // The recorder only compares this pointer, so any distinct address will do. It must not be
    // read as a TMainRsc.
    auto fake = reinterpret_cast<const TMainRsc*>(&skins);
    skins.Skins = fake;
    shell.AttachSkins(fake);
    shell.UpdateSkin();
    EXPECT_EQ(skins.Calls,
              (std::vector<std::string>{"children 5,6", "icons 5,6", "children 5,6", "icons 5,6", "apply", "refresh"}));
    // The part of the background at the control's place plus the offset, under the frame's sides.
    shell.Tree().hide();
    shell.SetDrawFrameType(Frame3DSet(c3dfTop));
    // With the inner tree hidden, the grab shows what the control itself paints.
    QImage image = shell.grab().toImage();
    // The control is at 31,40 and the offset is 5,6, so its pixel (100, 80) shows the background
    // at (136, 126): blue 68, green 63, red 77.
    const int x = 100, y = 80, bx = 31 + 5 + x, by = 40 + 6 + y;
    EXPECT_EQ(image.pixel(x, y), qRgb(77, by / 2, bx / 2));
    EXPECT_NE(image.pixel(x, 0), qRgb(77, (40 + 6) / 2, bx / 2)) << "the top side is drawn";
    EXPECT_EQ(image.pixel(x, 149), qRgb(77, (40 + 6 + 149) / 2, bx / 2)) << "the bottom side is not";
    // The owner rebuilds its base: the new bitmap is painted, and a cleared slot paints none.
    auto rebuilt = std::make_unique<TDibBitmap>(400, 400, 24);
    for (int y = 0; y < 400; ++y)
        for (int x2 = 0; x2 < 400; ++x2) rebuilt->SetPixelColor(x2, y, 0x00FF00);
    back.reset();
    // Only the pointer in the slot changes and the shell is not told. The next grab has to read
    // the slot again to come out green.
    slot = rebuilt.get();
    EXPECT_EQ(shell.grab().toImage().pixel(x, y), qRgb(0, 255, 0));
    // The slot is cleared before the bitmap is freed, so that no paint finds a freed bitmap
    // through it.
    slot = nullptr;
    rebuilt.reset();
    EXPECT_NE(shell.grab().toImage().pixel(x, y), qRgb(0, 255, 0));
}

TEST_F(FolderTreeDraw, TheTreeIsAControlOfItsForm) {
    TApplication application;
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 300);
    form.Font().SetName("DejaVu Serif");
    form.Font().SetSize(13);
    // The form is passed as owner, so the test does not delete the shell.
    auto* shell = new TMyShell(&form);
    shell->SetParent(&form);
    shell->SetAlign(alClient);
    ASSERT_EQ(form.ControlCount(), 1);
    EXPECT_EQ(form.Controls(0), shell);
    EXPECT_EQ(shell->BoundsRect(), Rect(0, 0, 300, 300));
    // The font walk reaches the inner tree.
    EXPECT_EQ(shell->Font().Name(), "DejaVu Serif");
    EXPECT_EQ(shell->Tree().font().family(), "DejaVu Serif");
    // The size changes after the tree has taken its font, so the change must be passed on too.
    // Comparing pixel sizes with the form's own font avoids assuming a screen resolution.
    form.Font().SetSize(15);
    EXPECT_EQ(shell->Tree().font().pixelSize(), form.font().pixelSize());
}
