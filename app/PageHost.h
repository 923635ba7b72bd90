#pragma once
// TPageHost: what the main window gives its pages and the windows they open, in place of itself:
// the form their controls and menu rows belong to, the settings and skins, the test seams, the
// menus, the modal runs and the shell, and what only the window can do (its status bar, its steps,
// the program's language, the preferences), which the window hands over as functions when it
// makes the host. TShownFolder: the folder list's folder, for the pictures page.
#include <functional>
#include <string>
#include <utility>

#include "platform/vcl/Controls.h"

class TDibBitmap;
class TForm;
class TMenuItem;
class TNeoBlue;
class TTovSettings;
struct TNeoTovHooks;

enum : int { pgPhoto = 0, pgTheme = 1, pgPublish = 2 };  // the steps, the pages of the window

// Whether a target goes to the web browser: a web address or an HTML page.
bool OpensInBrowser(const std::string& target);

// What only the window can do for its pages and their windows.
struct TWindowCalls {
    // The text of a panel of the status bar.
    std::function<void(int panel, const std::string& text)> ShowStatus;
    // The program's language given to a form.
    std::function<void(TForm& form)> ApplyLanguage;
    std::function<void(bool onFirstTab)> ShowPreferences;
    std::function<int()> ShownPage;
    std::function<void(int index)> ShowPage;
    std::function<void(int index)> FocusStep;
    // Set while a handler pumps events in the middle of its work: closing and new paths wait.
    std::function<void(bool on)> MarkPumping;
    // The program's mark the reading windows show; nullptr after the shut-down.
    std::function<const TDibBitmap*()> ProgramMark;
};

class TPageHost {
public:
    // form: the window, which owns the pages' controls and menu rows and stands before their
    // messages; smaller, larger: the size sliders' end icons (nullptr for a missing picture).
    TPageHost(TForm& form, TTovSettings& settings, TNeoBlue& skins, TNeoTovHooks& hooks, const TDibBitmap* smaller,
              const TDibBitmap* larger, TWindowCalls window);

    TForm& Form() const { return FForm; }
    TTovSettings& Settings() const { return FSettings; }
    TNeoBlue& Skins() const { return FSkins; }
    // What tests put in place of the modal runs, the shell and the folder dialogs.
    TNeoTovHooks& TestHooks() const { return FHooks; }
    const TDibBitmap* IconScan() const;
    const TDibBitmap* SliderEndIcon(bool larger) const { return larger ? FLarger : FSmaller; }

    // messageNo >= 0: that message, else text.
    void SetStatusText(int panel, int messageNo, const std::string& text);
    // A row under parent (a menu of the window or a page's pop-up menu), owned by the form.
    TMenuItem* AddItem(TMenuItem* parent, const std::string& name, const std::string& caption,
                       const std::string& shortCut, TNotifyEvent onClick);
    // A row of the window's menu, in front of the row named before (at the menu's end for "" or a
    // row of another menu).
    TMenuItem* AddCommand(const std::string& menu, const std::string& before, const std::string& name,
                          const std::string& caption, const std::string& shortCut, TNotifyEvent onClick);
    // The form's menu row of that name, nullptr when there is none.
    TMenuItem* MenuRow(const std::string& name) const;
    void SetMenuEnabled(const std::string& name, bool on);

    // Modally, or through the test seam.
    void RunModal(TForm& form);
    // A form made ready to show: the program's language and the skin.
    void PrepareForm(TForm& form);
    // A file, a folder or an address opened by the shell (a page in the web browser).
    void ShellOpenFile(const std::string& target);
    void OpenPreferences(bool onFirstTab);

    int CurrentPage() const;
    void SetPage(int index);
    void FocusStepButton(int index);
    void SetPumping(bool on);

private:
    TForm& FForm;
    TTovSettings& FSettings;
    TNeoBlue& FSkins;
    TNeoTovHooks& FHooks;
    const TDibBitmap* FSmaller;
    const TDibBitmap* FLarger;
    TWindowCalls FWindow;
};

// The folder list's folder, given by the window.
class TShownFolder {
public:
    struct TCalls {
        std::function<void(const std::string& folder)> Show;
        std::function<const std::string&()> Current;
        std::function<bool()> BeingShown;
    };
    explicit TShownFolder(TCalls calls) : FCalls(std::move(calls)) {}

    // Selected in the folder tree and listed in the folder list.
    void ShowFolder(const std::string& folder);
    const std::string& CurrentFolder() const;
    // Set while the folder is being selected in the tree.
    bool ShowingFolder() const;

private:
    TCalls FCalls;
};
