#pragma once
// IPageHost: what the main window gives its pages and the windows they open: the form their
// controls and menu rows belong to, the settings and skins, the status bar, the menus, the modal
// runs, the shell, the steps and the size sliders' end icons. IShownFolder: the folder list's folder, for the pictures page.
#include <string>

#include "platform/vcl/Controls.h"

class TDibBitmap;
class TForm;
class TMenuItem;
class TNeoBlue;
class TTovSettings;
struct TNeoTovHooks;

enum : int { pgPhoto = 0, pgTheme = 1, pgPublish = 2 };  // the steps, the pages of the window

class IPageHost {
public:
    virtual ~IPageHost() = default;
    // The form that owns the pages' controls and menu rows and stands before their messages.
    virtual TForm& Form() = 0;
    virtual TTovSettings& Settings() = 0;
    virtual TNeoBlue& Skins() = 0;
    // What tests put in place of the modal runs, the shell and the folder dialogs.
    virtual TNeoTovHooks& TestHooks() = 0;
    // The program's mark the reading windows show; nullptr after the shut-down.
    virtual const TDibBitmap* IconScan() const = 0;
    // The size sliders' end icons, the smaller and the larger; nullptr for a missing picture.
    virtual const TDibBitmap* SliderEndIcon(bool larger) const = 0;

    virtual void SetStatusText(int panel, int messageNo, const std::string& text) = 0;
    // A row under parent (a pop-up menu of a page), owned by the form.
    virtual TMenuItem* AddItem(TMenuItem* parent, const std::string& name, const std::string& caption,
                               const std::string& shortCut, TNotifyEvent onClick) = 0;
    // A row of the window's menu, in front of the row named before (at the menu's end for "").
    virtual TMenuItem* AddCommand(const std::string& menu, const std::string& before, const std::string& name,
                                  const std::string& caption, const std::string& shortCut, TNotifyEvent onClick) = 0;
    // The window's menu row of that name, nullptr when there is none.
    virtual TMenuItem* MenuRow(const std::string& name) = 0;
    virtual void SetMenuEnabled(const std::string& name, bool on) = 0;

    virtual void RunModal(TForm& form) = 0;
    // A form made ready to show: the program's language and the skin.
    virtual void PrepareForm(TForm& form) = 0;
    // A file, a folder or an address opened by the shell (a page in the web browser).
    virtual void ShellOpenFile(const std::string& target) = 0;
    virtual void OpenPreferences(bool onFirstTab) = 0;

    virtual int CurrentPage() const = 0;
    virtual void SetPage(int index) = 0;
    virtual void FocusStepButton(int index) = 0;
    // Set while a handler pumps events in the middle of its work: closing and new paths wait.
    virtual void SetPumping(bool on) = 0;
};

class IShownFolder {
public:
    virtual ~IShownFolder() = default;
    virtual void ShowFolder(const std::string& folder) = 0;
    virtual const std::string& CurrentFolder() const = 0;
    // Set while the folder is being selected in the tree.
    virtual bool ShowingFolder() const = 0;
};
