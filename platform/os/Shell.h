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

// Finds the window of a started program where the desktop tells which process owns a window.
class IProgramWindowFinder {
public:
    virtual ~IProgramWindowFinder() = default;
    // The first visible top-level window without owner that belongs to the process, or 0.
    virtual unsigned long long FindProgramWindow(long long pid) = 0;
};

// X11: the windows of the window manager's client list (else the root's children) by their
// _NET_WM_PID. Finds nothing without an X display (Wayland-only, offscreen) or for programs
// that do not set the property.
class TX11WindowFinder : public IProgramWindowFinder {
public:
    unsigned long long FindProgramWindow(long long pid) override;
    // True when an X display answers.
    static bool Available();
};

// Starts the program (argument vector, not waiting) and looks for its window until it shows,
// the program ends or timeoutMs pass; 0 when none was found or finder is nullptr.
unsigned long long RunAndFindWindow(const std::string& program, const std::vector<std::string>& arguments,
                                    IProgramWindowFinder* finder, int timeoutMs = 10000);
// Opens a folder in the file manager (the freedesktop call, else xdg-open); false for a path
// that is no folder or when nothing could be started. The file manager is often another
// process already running, so its window is not looked for.
bool OpenInExplorer(const std::string& folder);
