/*
 * Finds the mount that holds a path and, when it is removable, its kept icon number;
 * RefreshDriveIcons writes that number into the master entries where it differs.
 */
#include "picturelist/core/DriveIcons.h"

int RemovableDriveIcon(const std::string& path, const TDriveTable& drives, const std::vector<TDeviceIcon>& kept) {
    if (path.empty()) return -1;
    const TMountEntry* m = drives.MountOf(path);
    if (!m || drives.DriveTypeOf(m->MountPoint) != DRIVE_REMOVABLE) return -1;
    std::string root = m->MountPoint;
    if (root.empty() || root.back() != '/') root += '/';
    for (const TDeviceIcon& d : kept)
        if (d.Root == root) return d.IconIndex;
    return DRIVE_REMOVABLE;
}

int RefreshDriveIcons(TPicLS& master, const TDriveTable& drives, const std::vector<TDeviceIcon>& kept) {
    int changed = 0;
    for (auto& e : master.Table.Picts) {
        // The drive code is compared by its low seven bits; the next bit up is left out of the
        // test.
        if (!e || (e->EditWidth & 0x7F) != DRIVE_REMOVABLE) continue;
        int n = RemovableDriveIcon(e->EditText, drives, kept);
        if (n < 0 || e->EditHeight == uint16_t(n)) continue;
        e->EditHeight = uint16_t(n);
        ++changed;
    }
    return changed;
}
