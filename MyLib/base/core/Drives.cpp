/*
 * Answers questions about drives from the Linux mount table, a mount point playing the part of a
 * drive root. ParseMountInfo reduces the kernel's text to the mounts that count as drives, and a
 * TDriveTable keeps them as a snapshot in mount order. Its methods first find the mount of a path
 * or root, then judge its type from file system, source and place, or look up label and serial
 * through the links below /dev/disk. The free functions at the end build a fresh table per call.
 */
#include "base/core/Drives.h"
#include "base/core/AtomicFile.h"
#include "base/core/IntParse.h"
#include "base/core/Paths.h"
#include "base/core/TextUtils.h"
#include <sys/statvfs.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

void CopyDriveData(const TDriveData& source, TDriveData& target) { target = source; }

namespace {

// mountinfo escapes blanks, tabs, newlines and backslashes as \ooo.
std::string UnescapeOctal(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Only a backslash with three octal digits after it is decoded: \040 is 4 * 8 = 32, a
        // blank. Anything else is copied as it stands.
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7' && s[i + 2] >= '0' &&
            s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
            out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// udev escapes characters of labels in /dev/disk/by-label as \xNN.
std::string UnescapeHex(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // "My\x20Disk" becomes "My Disk"; a backslash without two hex digits after the x stays in
        // the label.
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
            std::string hex = s.substr(i + 2, 2);
            if (std::all_of(hex.begin(), hex.end(),
                            [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
                out += static_cast<char>(HexToInt(hex));
                i += 3;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

const std::set<std::string>& PseudoFsTypes() {
    // Mounts of these types are dropped by ParseMountInfo. Plain tmpfs and ramfs are not listed,
    // so DriveTypeOf can still report them as RAM disks.
    static const std::set<std::string> types = {
        "proc",        "sysfs",    "cgroup",     "cgroup2",     "devpts",
        "mqueue",      "debugfs",  "tracefs",    "securityfs",  "pstore",
        "bpf",         "autofs",   "configfs",   "fusectl",     "hugetlbfs",
        "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs",        "devtmpfs",
        "squashfs",    "ramfs_ns", "selinuxfs",  "fuse.portal", "fuse.gvfsd-fuse",
        "nfsd",        "tmpfs_ns"};
    return types;
}

std::string WithoutDelimiter(std::string s) { return ExcludeTrailingPathDelimiter(std::move(s)); }

// The kernel's and the session's own folders (/dev/shm, /sys/fs/cgroup, /run/user/1000 and the
// like) hold no drive whatever is mounted there; removable media below /run/media do.
bool IsSystemMountPoint(const std::string& mountPoint) {
    auto below = [&](const char* folder) {
        std::string f = folder;
        // The slash is part of the comparison, so "/device" does not count as below "/dev".
        return mountPoint == f || mountPoint.compare(0, f.size() + 1, f + "/") == 0;
    };
    // Must come before the test of "/run", which would take in "/run/media" as well.
    if (below("/run/media")) return false;
    return below("/proc") || below("/sys") || below("/dev") || below("/run");
}

// A block device node (or a fixture's stand-in), not a network source.
bool IsDevicePath(const std::string& source) { return source.size() > 1 && source[0] == '/' && source[1] != '/'; }

bool IsUnder(const std::string& path, const std::string& mount) {
    // The root needs its own case: the general test looks for a slash right after the mount's
    // name, and "/home" has an "h" there.
    if (mount == "/") return !path.empty() && path[0] == '/';
    // The character after the prefix must be a slash, or "/mnt/ab" would count as under "/mnt/a".
    return path == mount ||
        (path.size() > mount.size() && path.compare(0, mount.size(), mount) == 0 && path[mount.size()] == '/');
}

}  // namespace

std::vector<TMountEntry> ParseMountInfo(std::string_view text) {
    std::vector<TMountEntry> out;
    for (const std::string& line : TextToLines(text)) {
        // id parent major:minor root mount-point options [optional...] - fstype source super-options
        std::vector<std::string> f;
        for (std::string& piece : SplitToList(line, " "))
            if (!piece.empty()) f.push_back(std::move(piece));
        // Six fixed fields, the dash and the type make eight; the source may be missing and is
        // then "".
        if (f.size() < 8) continue;
        // The number of optional fields varies from line to line, so the dash that ends them is
        // searched for, starting behind the six fixed fields.
        auto dash = std::find(f.begin() + 6, f.end(), "-");
        if (dash == f.end() || dash + 1 == f.end()) continue;
        TMountEntry e;
        // Unescaped only after the split at blanks, so a mount point with a blank in its name
        // stays one field.
        e.MountPoint = WithoutDelimiter(UnescapeOctal(f[4]));
        e.FsType = *(dash + 1);
        e.Source = dash + 2 < f.end() ? UnescapeOctal(*(dash + 2)) : std::string();
        if (e.MountPoint.empty() || e.MountPoint[0] != '/' || PseudoFsTypes().count(e.FsType) ||
            IsSystemMountPoint(e.MountPoint))
            continue;
        out.push_back(std::move(e));
    }
    return out;
}

bool IsRemoteFsType(const std::string& t) {
    // The prefix test takes in nfs4 as well.
    return StartsWithText("nfs", t) || t == "cifs" || t == "smb3" || t == "smbfs" || t == "fuse.sshfs" ||
        t == "sshfs" || t == "davfs" || t == "fuse.davfs2" || t == "9p" || t == "afs" || t == "ceph" ||
        t == "glusterfs" || t == "fuse.glusterfs";
}

// Takes the first eight hex digits and skips the dashes: "1A2B-3C4D" gives 0x1A2B3C4D. Fewer
// digits are used as they are, and none gives 0.
uint32_t SerialFromUuid(const std::string& uuid) {
    std::string hex;
    for (char c : uuid)
        if (std::isxdigit(static_cast<unsigned char>(c))) hex += c;
    if (hex.empty()) return 0;
    return static_cast<uint32_t>(HexToInt64(hex.substr(0, 8)));
}

// The mounts are read once, here; later mounts do not show up in this table. If mountinfo cannot
// be read the table is empty, and lookups find no drive.
TDriveTable::TDriveTable() : FSysBlock("/sys/class/block"), FDevDisk("/dev/disk") {
    std::string text;
    if (ReadWholeFile("/proc/self/mountinfo", text)) FMounts = ParseMountInfo(text);
}

TDriveTable::TDriveTable(std::vector<TMountEntry> mounts, std::string sysBlockFolder, std::string devDiskFolder)
    : FMounts(std::move(mounts)), FSysBlock(std::move(sysBlockFolder)), FDevDisk(std::move(devDiskFolder)) {}

// The longest mount point containing the path wins: with "/" and "/media/u/stick" mounted,
// "/media/u/stick/a.jpg" belongs to the second. Paths are compared as text, so links must be
// resolved beforehand. The pointer leads into FMounts and lasts no longer than the table.
const TMountEntry* TDriveTable::MountOf(const std::string& path) const {
    const TMountEntry* best = nullptr;
    std::string p = WithoutDelimiter(path);
    for (const TMountEntry& m : FMounts)  // later mounts over the same point win
        if (IsUnder(p, m.MountPoint) && (!best || m.MountPoint.size() >= best->MountPoint.size())) best = &m;
    return best;
}

// Unlike MountOf, this wants the mount point itself. The loop runs to the end because the last
// mount over a point hides the earlier ones.
const TMountEntry* TDriveTable::MountAt(const std::string& root) const {
    std::string r = WithoutDelimiter(root);
    const TMountEntry* found = nullptr;
    for (const TMountEntry& m : FMounts)
        if (m.MountPoint == r) found = &m;
    return found;
}

bool TDriveTable::RemovableDevice(const std::string& source) const {
    if (!IsDevicePath(source)) return false;
    std::error_code ec;
    // The source may itself be a link, such as one below /dev/disk; sysfs knows the device by its
    // real name.
    fs::path dev = fs::weakly_canonical(source, ec);
    std::string name = (ec ? fs::path(source) : dev).filename().string();
    fs::path block = fs::path(FSysBlock) / name;
    // A whole disk has its own "removable" file, a partition does not. The sysfs entry of sdb1
    // links into the folder of sdb, so ".." from there reaches the disk's file.
    for (const fs::path& p : {block / "removable", block / ".." / "removable"}) {
        std::string v;
        if (ReadWholeFile(fs::weakly_canonical(p, ec).string(), v) || ReadWholeFile(p.string(), v))
            return !v.empty() && v[0] == '1';
    }
    return false;
}

// The order of the tests matters: a network share or a disc mounted below /media must be
// recognised before the test of the place calls it removable. What matches nothing counts as
// fixed.
int32_t TDriveTable::DriveTypeOf(const std::string& root) const {
    const TMountEntry* m = MountAt(root);
    if (!m) return DRIVE_NO_ROOT_DIR;
    const std::string& t = m->FsType;
    if (IsRemoteFsType(t) || StartsWithText("//", m->Source)) return DRIVE_REMOTE;
    if (t == "iso9660" || t == "udf" || StartsWithText("/dev/sr", m->Source)) return DRIVE_CDROM;
    if (t == "tmpfs" || t == "ramfs") return DRIVE_RAMDISK;
    if (StartsWithText("/media/", m->MountPoint) || StartsWithText("/run/media/", m->MountPoint) ||
        RemovableDevice(m->Source))
        return DRIVE_REMOVABLE;
    return DRIVE_FIXED;
}

// Looks for the links in by-label and by-uuid that lead to the mount's device. True when either is
// found, so the label may be "" and the serial 0 even then.
bool TDriveTable::GetVolumeInfo(const std::string& root, std::string& label, uint32_t& serial) const {
    label.clear();
    serial = 0;
    const TMountEntry* m = MountAt(root);
    if (!m || !IsDevicePath(m->Source)) return false;
    std::error_code ec;
    fs::path dev = fs::weakly_canonical(m->Source, ec);
    if (ec) return false;
    bool found = false;
    auto scan = [&](const char* sub, auto&& take) {
        fs::directory_iterator it(fs::path(FDevDisk) / sub, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            std::error_code e2;
            fs::path target = fs::read_symlink(it->path(), e2);
            if (e2) continue;
            // A relative target counts from the folder holding the link, not from the current
            // folder.
            if (target.is_relative()) target = it->path().parent_path() / target;
            if (fs::weakly_canonical(target, e2) == dev) {
                take(it->path().filename().string());
                found = true;
                break;
            }
        }
        ec.clear();
    };
    scan("by-label", [&](const std::string& n) { label = UnescapeHex(n); });
    scan("by-uuid", [&](const std::string& n) { serial = SerialFromUuid(n); });
    return found;
}

bool TDriveTable::ReadDriveEntry(const std::string& root, TDriveData& entry) const {
    entry.Root = WithoutDelimiter(root);
    // Root ends in exactly one slash, the form DriveRoots gives too.
    if (entry.Root != "/") entry.Root += "/";
    entry.DriveType = DriveTypeOf(root);
    if (entry.DriveType == DRIVE_REMOTE) {  // never ask a network mount, it may hang
        entry.VolumeLabel.clear();
        entry.Serial = 0;
    } else {
        // The result is ignored: a drive without label or UUID is still a valid entry, with "" and
        // 0.
        GetVolumeInfo(root, entry.VolumeLabel, entry.Serial);
    }
    return true;
}

bool TDriveTable::DriveReady(const std::string& root) const {
    const TMountEntry* m = MountAt(root);
    if (!m) return false;
    struct statvfs st {};
    // Asks the file system itself, since a mount can still be listed when it no longer answers.
    return ::statvfs(m->MountPoint.c_str(), &st) == 0;
}

bool TDriveTable::DriveReadyForPath(const std::string& path) const {
    if (path.empty()) return true;
    std::error_code ec;
    // The drive of the path's real place: a link may lead onto another drive.
    const fs::path abs = fs::weakly_canonical(fs::absolute(path, ec), ec);
    // A path that cannot be resolved counts as not ready. Its last parts need not exist, so the
    // target of a coming write can be asked about.
    const TMountEntry* m = ec ? nullptr : MountOf(abs.string());
    return m && DriveReady(m->MountPoint);
}

bool TDriveTable::GetDriveData(const std::string& path, TDriveData& rec) const {
    std::error_code ec;
    // The drive first: a path on a drive that does not answer is not looked at.
    if (path.empty() || !DriveReadyForPath(path) || !fs::exists(path, ec)) return false;
    fs::path abs = fs::weakly_canonical(fs::absolute(path, ec), ec);
    const TMountEntry* m = MountOf(abs.string());
    if (!m) return false;
    return ReadDriveEntry(m->MountPoint, rec);
}

std::vector<std::string> TDriveTable::DriveRoots() const {
    std::vector<std::string> roots;
    for (const TMountEntry& m : FMounts) {
        std::string r = m.MountPoint == "/" ? "/" : m.MountPoint + "/";
        // Mounts stacked on one point give a single root, at the place of the first.
        if (std::find(roots.begin(), roots.end(), r) == roots.end()) roots.push_back(r);
    }
    return roots;
}

// This and the functions below read the mount table anew on each call, so they see the current
// mounts; for many questions at once, one TDriveTable saves the repeated reading.
bool GetDriveData(const std::string& path, TDriveData& rec) { return TDriveTable().GetDriveData(path, rec); }
int32_t DriveTypeOf(const std::string& root) { return TDriveTable().DriveTypeOf(root); }
bool GetVolumeInfo(const std::string& root, std::string& label, uint32_t& serial) {
    return TDriveTable().GetVolumeInfo(root, label, serial);
}
bool DriveReady(const std::string& root) { return TDriveTable().DriveReady(root); }
bool DriveReadyForPath(const std::string& path) { return TDriveTable().DriveReadyForPath(path); }
bool IsOnFixedDrive(const std::string& path) {
    // The table needs a name here: m points into it, and a temporary would be gone before
    // DriveTypeOf is asked.
    TDriveTable t;
    const TMountEntry* m = t.MountOf(path);
    return m && t.DriveTypeOf(m->MountPoint) == DRIVE_FIXED;
}
bool IsOnRemovableDrive(const std::string& path) {
    TDriveTable t;
    const TMountEntry* m = t.MountOf(path);
    return m && t.DriveTypeOf(m->MountPoint) == DRIVE_REMOVABLE;
}
bool ReadDriveEntry(const std::string& root, TDriveData& entry) { return TDriveTable().ReadDriveEntry(root, entry); }
std::string MapDriveToUnc(const std::string& path) { return path; }
std::string GetNetConnection(const std::string&) { return ""; }
