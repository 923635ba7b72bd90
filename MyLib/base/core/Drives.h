#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Drives are the mount points of real file systems; the root of a drive is its mount point with
// a trailing "/".
enum : int32_t {
    DRIVE_UNKNOWN = 0,
    DRIVE_NO_ROOT_DIR = 1,
    DRIVE_REMOVABLE = 2,
    DRIVE_FIXED = 3,
    DRIVE_REMOTE = 4,
    DRIVE_CDROM = 5,
    DRIVE_RAMDISK = 6,
};

struct TDriveData {
    int32_t DriveType = DRIVE_UNKNOWN;
    uint32_t Serial = 0;
    std::string Root;
    std::string VolumeLabel;
};

void CopyDriveData(const TDriveData& source, TDriveData& target);

struct TMountEntry {
    std::string MountPoint;  // unescaped, no trailing "/" except the root itself
    std::string FsType;
    std::string Source;  // e.g. /dev/sda1, //server/share
};

// The lines of a mountinfo file, pseudo file systems and whatever is mounted below /proc, /sys,
// /dev and /run (but /run/media) left out.
std::vector<TMountEntry> ParseMountInfo(std::string_view text);
bool IsRemoteFsType(const std::string& fsType);

// The system's drives, or those of a fixture (mountinfo text, a /sys and a /dev/disk folder).
class TDriveTable {
public:
    TDriveTable();
    TDriveTable(std::vector<TMountEntry> mounts, std::string sysBlockFolder, std::string devDiskFolder);

    const std::vector<TMountEntry>& Mounts() const { return FMounts; }
    // The mount holding path (the longest mount point that is a prefix), or nullptr.
    const TMountEntry* MountOf(const std::string& path) const;
    int32_t DriveTypeOf(const std::string& root) const;
    // Label and serial of the file system mounted at root; false, empty and 0 when unknown.
    bool GetVolumeInfo(const std::string& root, std::string& label, uint32_t& serial) const;
    // False when path names nothing; otherwise the drive of its (resolved) location.
    bool GetDriveData(const std::string& path, TDriveData& rec) const;
    // Root, label, serial and type of the drive mounted at root.
    bool ReadDriveEntry(const std::string& root, TDriveData& entry) const;
    // A file system is mounted at root and tells its size (a gone disk or a dead mount does not).
    bool DriveReady(const std::string& root) const;
    // True for an empty path; otherwise whether the drive holding path is ready.
    bool DriveReadyForPath(const std::string& path) const;
    // The roots of all drives, in mount order.
    std::vector<std::string> DriveRoots() const;

private:
    const TMountEntry* MountAt(const std::string& root) const;
    bool RemovableDevice(const std::string& source) const;

    std::vector<TMountEntry> FMounts;
    std::string FSysBlock;
    std::string FDevDisk;
};

// "1234-ABCD" (FAT) is the serial itself; any other UUID gives its first 32 bits.
uint32_t SerialFromUuid(const std::string& uuid);

// The same on the system's drives.
bool GetDriveData(const std::string& path, TDriveData& rec);
int32_t DriveTypeOf(const std::string& root);
bool GetVolumeInfo(const std::string& root, std::string& label, uint32_t& serial);
bool DriveReady(const std::string& root);
bool DriveReadyForPath(const std::string& path);
bool IsOnFixedDrive(const std::string& path);
bool IsOnRemovableDrive(const std::string& path);
bool ReadDriveEntry(const std::string& root, TDriveData& entry);
// No mapped drive letters here: paths come back unchanged.
std::string MapDriveToUnc(const std::string& path);
std::string GetNetConnection(const std::string& root);
