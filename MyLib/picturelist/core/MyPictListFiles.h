/*
 * Small inline helpers over paths, stat results and record kinds. They hold no state, and both
 * existence checks follow symbolic links because they use stat.
 */
#pragma once
// File checks and names shared by the list object's files.
#include <sys/stat.h>

#include <string>

#include "base/core/Drives.h"
#include "base/core/Paths.h"
#include "picturelist/core/PictListTypes.h"

namespace ListFiles {

// Cuts at the last dot only: "/a/trip.2.jpe" gives "trip.2", and a name without a dot comes back
// whole.
inline std::string Stem(const std::string& path) {
    std::string n = ExtractFileName(path);
    size_t d = n.find_last_of('.');
    return d == std::string::npos ? n : n.substr(0, d);
}

inline bool Exists(const std::string& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0;
}

inline bool IsPicture(const TPictInfo& p) { return p.Exif.Kind != pkFolder && p.Exif.Kind != pkListEntry; }

inline bool IsDir(const std::string& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

inline void SetDriveOf(TMasterKey& h, const std::string& folder) {
    h.FixedDrive = IsOnFixedDrive(folder);
    TDriveData dd;
    if (GetDriveData(folder, dd)) h.Drive1 = dd;
}
}  // namespace ListFiles
