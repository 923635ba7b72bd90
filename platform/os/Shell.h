#pragma once
// Shell calls: programs are started with an argument vector, never through a shell.
#include <string>
#include <vector>

// Starts program with its arguments in the current folder. wait: until it ends. The process id,
// or -1 when it could not be started.
long long StartProgram(const std::string& program, const std::vector<std::string>& arguments, bool wait);
// Opens a file or an address with the desktop's handler (xdg-open); false for an empty target
// or when the handler cannot be started.
bool ShellOpen(const std::string& target);
// Shows an existing file selected in the file manager (the freedesktop FileManager1 call), else
// opens its folder; a folder is opened itself.
bool ShowInExplorer(const std::string& path);
bool ExploreFolder(const std::string& path);
// The freedesktop call alone; false when no file manager answers it.
bool ShowItemsInFileManager(const std::vector<std::string>& paths);
