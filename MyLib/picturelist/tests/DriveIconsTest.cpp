/*
 * Checks how removable drives get their icon numbers in album records, using an invented mount
 * table instead of the machine's own drives. A path is first matched to its mount point, then to
 * the icon numbers kept per drive, and the result is written into the EditHeight of the record.
 * The tests go from the single path lookup, through the refresh of a whole record table, to a
 * master list that is updated, saved and loaded again. The drive table and the kept icons are
 * passed by pointer to the list objects, so they have to outlive them.
 */
#include <gtest/gtest.h>

#include "pictinfo/tests/ExifFixture.h"
#include "picturelist/core/DriveIcons.h"
#include "picturelist/core/MyPictList.h"

namespace {
// The two folders at the end do not exist, so removable, fixed and remote must be told apart from
// the mount entries alone.
TDriveTable FakeDrives() {
    return TDriveTable({{"/", "ext4", "/dev/sda1"},
                        {"/media/u/STICK", "vfat", "/dev/sdb1"},
                        {"/run/media/u/CARD", "exfat", "/dev/mmcblk0p1"},
                        {"/mnt/net", "nfs", "srv:/x"}},
                       "/nonexistent/sys/block", "/nonexistent/dev/disk");
}

// An album entry keeps its source folder in EditText, the drive code in EditWidth and the icon
// number in EditHeight.
UPictInfo Entry(const std::string& file, const std::string& folder, uint16_t code, uint16_t icon) {
    auto e = NewPictInfo();
    e->FileName = file;
    e->EditText = folder;
    e->EditWidth = code;
    e->EditHeight = icon;
    e->Exif.Kind = pkListEntry;
    return e;
}
}  // namespace

TEST(DriveIcons, IconOfTheRemovableDriveOfAPath) {
    const TDriveTable drives = FakeDrives();
    // The kept mount point ends in a slash while the one in the drive table does not; both
    // spellings must meet.
    const std::vector<TDeviceIcon> kept = {{"", "/media/u/STICK/", 9}};
    struct Case {
        const char* Path;
        int Icon;
    } cases[] = {
        {"/media/u/STICK/pics", 9},      // the number kept for its drive
        {"/media/u/STICK", 9},           // the mount point itself
        {"/run/media/u/CARD/DCIM/", 2},  // removable, nothing kept: the removable slot
        {"/media/u/GONE/pics", -1},      // not mounted: lies on the root drive
        {"/home/u/pics", -1},            // fixed
        {"/mnt/net/pics", -1},           // remote
        {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(RemovableDriveIcon(c.Path, drives, kept), c.Icon) << c.Path;
}

TEST(DriveIcons, RefreshTouchesOnlyRemovableEntriesOnMountedDrives) {
    TPicLS master;
    master.Table.Picts.push_back(Entry("a.jpe", "/media/u/STICK/a", 2, 0));
    // 0x82 is 0x80 + 2, so the removable code 2 has to be found with the high bit set.
    master.Table.Picts.push_back(Entry("b.jpe", "/media/u/STICK/b", 0x82, 4));  // album kind 128 on the stick
    master.Table.Picts.push_back(Entry("c.jpe", "/media/u/GONE/c", 2, 6));      // unplugged: kept as it is
    master.Table.Picts.push_back(Entry("d.jpe", "/media/u/STICK/d", 3, 5));     // stored as fixed: not looked up
    master.Table.Picts.push_back(Entry("e.jpe", "/run/media/u/CARD", 2, 2));    // already right
    const std::vector<TDeviceIcon> kept = {{"", "/media/u/STICK/", 9}};
    // The result counts changed records: a goes from 0 to 9 and b from 4 to 9, while e already
    // holds 2 and is not counted.
    EXPECT_EQ(RefreshDriveIcons(master, FakeDrives(), kept), 2);
    const uint16_t want[] = {9, 9, 6, 5, 2};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(master.Table.Picts[i]->EditHeight, want[i]) << i;
}

TEST(DriveIcons, MasterListFollowsTheDrivesOnUpdateAndLoad) {
    TTempDir dir;
    const TDriveTable drives = FakeDrives();
    std::vector<TDeviceIcon> kept = {{"", "/media/u/STICK/", 9}};
    TMyPictList master;
    master.SetAlbumFolders("tovarel", dir.Path, "", "Trip");
    master.OpenMasterList();
    master.Drives = &drives;
    master.DeviceIcons = &kept;
    const std::string album = master.GetAlbumFolder();

    TPickedKeyData onStick;
    onStick.BaseFolder = "/media/u/STICK/pics/";
    onStick.DriveCode = DRIVE_REMOVABLE;
    onStick.DriveIcon = 1;
    // The key is changed too: its icon 1 is replaced by the kept 9, as the check of onStick below
    // shows.
    master.UpdateMasterEntry(mcNew, album + "Stick.jpe", onStick);
    TPickedKeyData fixed;
    fixed.BaseFolder = "/home/u/pics";
    fixed.DriveCode = DRIVE_FIXED;
    fixed.DriveIcon = 5;
    // A fixed drive is not looked up, so the 5 given by the caller goes into the entry unchanged.
    master.UpdateMasterEntry(mcNew, album + "Home.jpe", fixed);
    ASSERT_EQ(master.Doc.Table.Picts.size(), 2u);
    PPictInfo stick = FindPictByName(master.Doc, "Stick.jpe");
    PPictInfo home = FindPictByName(master.Doc, "Home.jpe");
    ASSERT_TRUE(stick && home);
    EXPECT_EQ(stick->EditHeight, 9);
    EXPECT_EQ(onStick.DriveIcon, 9);
    EXPECT_EQ(stick->EditText, "/media/u/STICK/pics");
    EXPECT_EQ(home->EditHeight, 5);
    ASSERT_TRUE(master.SaveMasterList());

    // the drive got another icon since: loading the master list looks it up again
    kept[0].IconIndex = 11;
    TMyPictList again;
    again.SetAlbumFolders("tovarel", dir.Path, "", "Trip");
    // Both pointers are set before opening, because the icons are looked up while the master list
    // is loaded.
    again.Drives = &drives;
    again.DeviceIcons = &kept;
    ASSERT_TRUE(again.OpenMasterList());
    ASSERT_TRUE(again.MasterLoaded());
    stick = FindPictByName(again.Doc, "Stick.jpe");
    home = FindPictByName(again.Doc, "Home.jpe");
    ASSERT_TRUE(stick && home);
    EXPECT_EQ(stick->EditHeight, 11);
    EXPECT_EQ(home->EditHeight, 5);

    // an ordinary list of that name is no master list: its records keep their numbers
    TPicLS plain;
    plain.Table.Dirs.push_back({"/media/u/STICK/", 1});
    // Code 2 and a path on the stick would turn the 3 into 11 if this list were treated as a
    // master list.
    plain.Table.Picts.push_back(Entry("x.jpg", "/media/u/STICK/x", 2, 3));
    plain.Table.Picts[0]->Exif.Kind = 1;
    plain.Table.Picts[0]->Id = 1;
    ASSERT_TRUE(WriteListFile(plain, album + "Plain.jpe", TCoverMaker(), nullptr));
    TMyPictList list;
    list.SetAlbumFolders("tovarel", dir.Path, "", "Trip");
    list.Drives = &drives;
    list.DeviceIcons = &kept;
    ASSERT_TRUE(list.LoadListFile(album + "Plain.jpe"));
    EXPECT_EQ(list.Doc.Table.Picts[0]->EditHeight, 3);
}
