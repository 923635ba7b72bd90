/*
 * Checks how mount table text becomes a list of drives, and how a drive's type, label, serial
 * number and readiness are found. Most tests parse a fixed text with ParseMountInfo, or list
 * entries by hand, and give them to a TDriveTable together with two folders standing in for
 * /sys/class/block and /dev/disk. That keeps the results independent of the machine's own disks.
 * SystemDrives and a few closing checks call the free functions, which work on the real system.
 */
#include "TestFolder.h"
#include "base/core/Drives.h"
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
// Lines follow /proc/self/mountinfo. The optional fields such as "shared:1" are absent in some
// lines, so the file system type can only be found by looking for the lone "-". A space in a mount
// point is written as the octal escape \040.
const char* kMountInfo =
    "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "23 22 0:5 / /proc rw - proc proc rw\n"
    "24 22 0:20 / /sys rw shared:2 - sysfs sysfs rw\n"
    "30 22 8:17 / /media/u/CAM rw,nosuid shared:9 - vfat /dev/sdb1 rw\n"
    "31 22 0:40 / /mnt/s rw - cifs //srv/share rw\n"
    "32 22 11:0 / /media/cd ro - iso9660 /dev/sr0 ro\n"
    "33 22 0:41 / /tmp rw - tmpfs tmpfs rw\n"
    "34 22 8:3 / /data/My\\040Photos rw - ext4 /dev/sda3 rw\n"
    "35 22 8:33 / /mnt/stick rw - exfat /dev/sdc1 rw\n"
    "broken line\n";
}  // namespace

TEST(Drives, MountInfoParsing) {
    auto mounts = ParseMountInfo(kMountInfo);
    ASSERT_EQ(mounts.size(), 7u);  // proc and sysfs left out, the broken line ignored
    EXPECT_EQ(mounts[0].MountPoint, "/");
    EXPECT_EQ(mounts[0].FsType, "ext4");
    EXPECT_EQ(mounts[0].Source, "/dev/sda2");
    EXPECT_EQ(mounts[5].MountPoint, "/data/My Photos");
    // a container's root file system is a drive like any other
    auto root = ParseMountInfo("600 500 0:50 / / rw,relatime - overlay overlay rw,lowerdir=/l\n");
    // The source "overlay" is no device path, and both lookup folders are missing, yet the root
    // still has to come out as a fixed drive.
    ASSERT_EQ(root.size(), 1u);
    EXPECT_EQ(TDriveTable(root, "/nonexistent", "/nonexistent").DriveTypeOf("/"), DRIVE_FIXED);
}

TEST(Drives, SystemFoldersHoldNoDrives) {
    // as a container lists them: tmpfs over /dev/shm and /sys/fs/cgroup, the session's runtime folder
    const char* mountInfo =
        "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
        "24 28 0:6 / /dev rw,relatime - devtmpfs devtmpfs rw\n"
        "26 24 0:24 / /dev/shm rw,relatime - tmpfs tmpfs rw,size=24682116k\n"
        "32 23 0:29 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
        "33 32 0:30 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
        "42 32 0:39 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n"
        "50 28 0:45 / /run rw,nosuid - tmpfs tmpfs rw\n"
        "51 50 0:46 / /run/user/1000 rw,nosuid - tmpfs tmpfs rw\n"
        "52 50 0:47 / /run/lock rw,nosuid - tmpfs tmpfs rw\n"
        "53 28 0:48 / /proc/sys/fs/binfmt_misc rw - autofs systemd-1 rw\n"
        "54 28 0:49 / /devices rw - ext4 /dev/vdb rw\n"
        "60 50 8:17 / /run/media/u/CAM rw,nosuid - vfat /dev/sdb1 rw\n"
        "61 28 0:41 / /tmp rw - tmpfs tmpfs rw\n"
        "62 28 0:50 / /home rw - ext4 /dev/vdc rw\n";
    std::vector<std::string> points;
    for (const TMountEntry& m : ParseMountInfo(mountInfo)) points.push_back(m.MountPoint);
    // Mounts below /dev, /sys, /proc and /run drop out, except those below /run/media. "/devices"
    // stays: the match is on whole path parts, not on the leading letters "/dev".
    EXPECT_EQ(points, (std::vector<std::string>{"/", "/devices", "/run/media/u/CAM", "/tmp", "/home"}));
    TDriveTable t(ParseMountInfo(mountInfo), "/nonexistent", "/nonexistent");
    EXPECT_EQ(t.DriveRoots(), (std::vector<std::string>{"/", "/devices/", "/run/media/u/CAM/", "/tmp/", "/home/"}));
    // With no block device folder to ask, the type has to come from the mount entry itself.
    EXPECT_EQ(t.DriveTypeOf("/run/media/u/CAM"), DRIVE_REMOVABLE);
    // /dev/shm is not in the table, so a file below it belongs to the next mount up, the root.
    EXPECT_EQ(t.MountOf("/dev/shm/x.jpg")->MountPoint, "/");
}

TEST(Drives, TypesLabelsAndSerials) {
    TTestFolder dir;
    // /sys/class/block: sdc1 is a partition of a removable disk
    fs::create_directories(dir / "sys/sdc/sdc1");
    dir.Write("sys/sdc/removable", "1\n");
    // As in sysfs, only the disk's folder holds "removable". The flag of partition sdc1 is reached
    // by following this link and looking in the parent folder, sdc.
    fs::create_directory_symlink(dir / "sys/sdc/sdc1", dir / "sys/sdc1");
    dir.Write("sys/sda/removable", "0\n");
    // /dev with the disk links
    dir.Write("dev/sda3", "");
    dir.Write("dev/sdc1", "");
    fs::create_directories(dir / "disk/by-label");
    fs::create_directories(dir / "disk/by-uuid");
    // Label links spell a space as \x20, which has to be decoded to give "My Pictures".
    fs::create_symlink("../../dev/sda3", dir / "disk/by-label/My\\x20Pictures");
    fs::create_symlink("../../dev/sda3", dir / "disk/by-uuid/0f3c9a2e-1111-2222-3333-444455556666");
    fs::create_symlink("../../dev/sdc1", dir / "disk/by-uuid/1234-ABCD");
    auto mounts = ParseMountInfo(kMountInfo);
    // Points the two sources at the files in the test folder, because the label and UUID links
    // lead there and a device is recognised by where its link ends. "/dev/sda3" becomes the test
    // folder's dev/sda3.
    for (auto& m : mounts)
        if (m.Source == "/dev/sda3" || m.Source == "/dev/sdc1") m.Source = dir.Path() + "dev" + m.Source.substr(4);
    TDriveTable t(mounts, dir / "sys", dir / "disk");
    struct {
        const char* root;
        int32_t type;
    } types[] = {{"/", DRIVE_FIXED},           {"/media/u/CAM/", DRIVE_REMOVABLE}, {"/mnt/s", DRIVE_REMOTE},
                 {"/media/cd", DRIVE_CDROM},   {"/tmp/", DRIVE_RAMDISK},           {"/mnt/stick", DRIVE_REMOVABLE},
                 {"/proc", DRIVE_NO_ROOT_DIR}, {"/data/My Photos", DRIVE_FIXED}};
    for (auto& c : types) EXPECT_EQ(t.DriveTypeOf(c.root), c.type) << c.root;
    std::string label;
    uint32_t serial = 7;
    EXPECT_TRUE(t.GetVolumeInfo("/data/My Photos/", label, serial));
    EXPECT_EQ(label, "My Pictures");
    // The serial is the first eight hex digits of the UUID, 0f3c9a2e; in the short form 1234-ABCD
    // the hyphen is skipped.
    EXPECT_EQ(serial, 0x0F3C9A2Eu);
    EXPECT_TRUE(t.GetVolumeInfo("/mnt/stick", label, serial));
    // No label link leads to sdc1, so the text left from the previous call must be cleared.
    EXPECT_EQ(label, "");
    EXPECT_EQ(serial, 0x1234ABCDu);
    // A network share has no volume data: the call fails and also sets the serial to 0 instead of
    // leaving the old one.
    EXPECT_FALSE(t.GetVolumeInfo("/mnt/s", label, serial));
    EXPECT_EQ(serial, 0u);
    // The deepest mount containing the path wins, and only at a folder boundary: "My Photosx"
    // begins like "My Photos" but belongs to the root.
    EXPECT_EQ(t.MountOf("/data/My Photos/2009/a.jpg")->MountPoint, "/data/My Photos");
    EXPECT_EQ(t.MountOf("/data/My Photosx")->MountPoint, "/");
    EXPECT_EQ(t.MountOf("/media/u/CAM")->MountPoint, "/media/u/CAM");
    TDriveData e;
    EXPECT_TRUE(t.ReadDriveEntry("/mnt/s", e));
    EXPECT_EQ(e.Root, "/mnt/s/");
    EXPECT_EQ(e.DriveType, DRIVE_REMOTE);
    EXPECT_EQ(t.DriveRoots().front(), "/");
    EXPECT_EQ(SerialFromUuid("1234-ABCD"), 0x1234ABCDu);
    EXPECT_EQ(SerialFromUuid(""), 0u);
}

TEST(Drives, SystemDrives) {
    TTestFolder dir;
    std::string f = dir.Write("a.jpg", "x");
    TDriveData d;
    EXPECT_FALSE(GetDriveData(dir / "missing", d));
    ASSERT_TRUE(GetDriveData(f, d));
    EXPECT_EQ(d.Root.back(), '/');
    // The root must be the beginning of the path it was found for, whatever file system holds the
    // test folder.
    EXPECT_EQ(f.compare(0, d.Root.size(), d.Root) == 0 || d.Root == "/", true);
    TDriveData copy;
    CopyDriveData(d, copy);
    EXPECT_EQ(copy.Root, d.Root);
    EXPECT_EQ(MapDriveToUnc("/mnt/s/a.jpg"), "/mnt/s/a.jpg");
    EXPECT_TRUE(DriveReadyForPath(""));
    EXPECT_TRUE(DriveReadyForPath("/x"));
}

TEST(Drives, ADriveIsReadyWhenItsFileSystemAnswers) {
    TTestFolder dir;
    fs::create_directories(dir / "stick/photos");
    // "gone" is deliberately not created, so its mount entry exists while the folder does not
    // answer.
    const std::string stick = dir / "stick", gone = dir / "gone";
    // a stick whose mount point answers, a disk taken out while its mount stayed listed
    std::vector<TMountEntry> mounts = {
        {"/", "ext4", "/dev/sda1"}, {stick, "vfat", "/dev/sdc1"}, {gone, "vfat", "/dev/sdd1"}};
    TDriveTable t(mounts, "/nonexistent", "/nonexistent");
    // "drive" is the answer when the path must itself be a mount point; "forPath" asks about the
    // drive that holds the path. An empty path is no drive, yet nothing stops work on it.
    struct {
        std::string path;
        bool drive, forPath;
    } cases[] = {{"/", true, true},
                 {stick + "/", true, true},
                 {gone, false, false},
                 {stick + "/photos", false, true},  // a folder on the stick, not a drive of its own
                 {gone + "/photos/a.jpg", false, false},
                 {"", false, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(t.DriveReady(c.path), c.drive) << c.path;
        EXPECT_EQ(t.DriveReadyForPath(c.path), c.forPath) << c.path;
    }
    TDriveData d;
    EXPECT_FALSE(t.GetDriveData(gone + "/photos", d));
    EXPECT_TRUE(DriveReady("/"));
}
