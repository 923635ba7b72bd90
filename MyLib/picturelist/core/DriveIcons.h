#pragma once
// Drive icon numbers of master-list entries whose lists lie on removable drives.
#include <string>
#include <vector>

#include "base/core/Drives.h"
#include "base/core/ProtectedFolders.h"
#include "picturelist/core/PictListTypes.h"

// The icon number of the removable drive holding path: the number kept for its mount root, else
// the removable slot of the device strip; -1 when path lies on no mounted removable drive.
int RemovableDriveIcon(const std::string& path, const TDriveTable& drives, const std::vector<TDeviceIcon>& kept);

// Entries whose drive code names a removable drive get the icon number of the drive of their
// folder again; entries whose drive is not mounted keep theirs. The number of entries changed.
int RefreshDriveIcons(TPicLS& master, const TDriveTable& drives, const std::vector<TDeviceIcon>& kept);
