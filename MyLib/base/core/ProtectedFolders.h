#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Folders the program must not clean or write into: hidden or unwritable folders, the desktop
// folder, "/", the system trees /usr, /etc, /var and /opt, the program's own folders, and the
// user's home, documents and pictures folders themselves (not what lies below them).
class TProtectedFolders {
public:
    // The system's folders, computed once.
    TProtectedFolders();
    TProtectedFolders(std::string desktop, std::vector<std::string> trees, std::vector<std::string> exact = {});
    bool IsProtected(const std::string& path) const;

private:
    std::string FDesktop;
    std::vector<std::string> FTrees;  // each with a trailing "/"
    std::vector<std::string> FExact;  // each with a trailing "/"
};

bool IsProtectedFolder(const std::string& path);

// The icon number remembered per drive (the mount root a path lies on).
struct TDeviceIcon {
    std::string Text;
    std::string Root;
    uint8_t IconIndex = 0;
};
// index >= 0: stores its low 8 bits for the path's drive and answers index; index < 0: the stored
// number, -1 when none. -1 for an empty path.
int KeepDriveIcon(int index, const std::string& path, std::vector<TDeviceIcon>& list);
