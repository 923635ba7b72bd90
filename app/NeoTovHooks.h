#pragma once
// The main window's test seams.
#include <functional>
#include <string>
#include <vector>

class TForm;

// What tests put in place of the modal runs, the shell, the file manager, the folder dialogs and
// the theme browser; each empty one leaves the real call.
struct TNeoTovHooks {
    std::function<void(TForm& form)> ShowModalForm;
    std::function<bool(const std::string& target)> ShellOpen;
    std::function<bool(const std::string& folder)> OpenFolder;
    // Shows a file selected in the file manager.
    std::function<bool(const std::string& file)> ShowInFileManager;
    // true with the output folder chosen.
    std::function<bool(std::string& folder)> RunFolderDialog;
    // The user theme folder chosen ("" to keep).
    std::function<std::string(const std::string& start)> ChooseUserThemeFolder;
    // Receives the theme browser's addresses instead of a browser view.
    std::function<void(const std::string& path)> ThemeBrowser;
    // Each folder the folder list is given to show.
    std::function<void(const std::string& folder)> FolderShown;
    // What the shell and the file manager were asked to open, in order.
    std::vector<std::string> ShellRequests;
};
