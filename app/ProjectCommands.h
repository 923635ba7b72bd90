#pragma once
// The main window's project commands: new, save, save as, open, and the import and export of a
// project's settings. The window fills in the hooks; each menu entry calls one method.
#include <functional>
#include <string>

#include "app/core/Projects.h"
#include "platform/vcl/Dialogs.h"

class TComponent;
class TTovSaveAs;

// The status text after a named project was saved.
std::string ProjectSavedText(const std::string& name);
// The message of a project that could not be opened, with the reason (which names the file).
std::string ProjectNotOpenedText(const std::string& reason);

class TProjectCommands {
public:
    TProjectCommands(TComponent* owner, TTovSettings& settings, TTovProjects& projects);

    void MnNewProjClick();
    // Saves the shown project; false (and a message) when it could not be written.
    bool MnSavePrjClick();
    void MnSavePrjAsClick();
    void MnOpenPrjClick();
    // Opens a project from its album file; false (nothing changed) when it cannot be read.
    bool OpenProject(const std::string& albumPath);
    void MnOpenPrjPrefClick();
    void MnSavePrjPrefClick();

    TTovSaveAs* SaveAs() const { return FSaveAs; }
    TOpenDialog* OpenUserPrefDlg;
    TSaveDialog* SaveUserPrefDlg;

    // The window's side of each step.
    std::function<void()> ShowOutput;                     // EdSWFFile and EdOutFolder from the project record
    std::function<void(int)> SetPage;                     // the main window's page
    std::function<void()> ShowProjectList;                // the project list form, when it exists
    std::function<void()> ProjectOpened;                  // relayout, theme preview, the first picture's folder
    std::function<void()> PreviewProjectTheme;            // after a .pref import
    std::function<void(const std::string&)> SetStatus;    // status panel 0
    std::function<void(const std::string&)> ReportSaved;  // a named project was written: the text says so
    // A project that could not be opened: the text names its file (a message box when unset).
    std::function<void(const std::string&)> ReportOpenFailed;
    std::function<bool(TOpenDialog&)> RunFileDialog = [](TOpenDialog& d) { return d.Execute(); };
    std::function<void(TTovSaveAs&)> RunSaveAs;  // shows the dialog modally (tests answer it)

private:
    void Output();

    TTovSettings& FSettings;
    TTovProjects& FProjects;
    TTovSaveAs* FSaveAs;
};
