/*
 * Carries out the project menu's commands: it runs the dialogs, asks FProjects or FSettings to do
 * the work, and reports the outcome. The window takes part through optional callbacks such as
 * ShowOutput and ReportSaved, which are tested before the call, so an unset one just drops that
 * step. Failures show the LastError text of the object that did the work, read right after the
 * failed call.
 */
#include "app/ProjectCommands.h"

#include "app/TovSaveAs.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"

std::string ProjectSavedText(const std::string& name) {
    return UILanguage() == 0 ? "プロジェクト " + name + " を保存しました" : "Project " + name + " saved";
}

TProjectCommands::TProjectCommands(TComponent* owner, TTovSettings& settings, TTovProjects& projects)
    : FSettings(settings), FProjects(projects), FSaveAs(new TTovSaveAs(owner)) {
    // Lets the save-as dialog ask about existing names without knowing TTovProjects.
    FSaveAs->ProjectExists = [this](const std::string& name) { return FProjects.Exists(name); };
    RunSaveAs = [](TTovSaveAs& d) { d.ShowModal(); };
    OpenUserPrefDlg = new TOpenDialog(owner);
    OpenUserPrefDlg->Title = "プロジェクト設定を格納したファイルを選択してください";
    OpenUserPrefDlg->Filter = "pref|*.pref";
    OpenUserPrefDlg->DefaultExt = "pref";
    OpenUserPrefDlg->Options = TOpenOptions{ofHideReadOnly, ofFileMustExist};
    SaveUserPrefDlg = new TSaveDialog(owner);
    SaveUserPrefDlg->Title = "プロジェクト設定保存するファイルを選択してください";
    SaveUserPrefDlg->Filter = "pref|*.pref";
    SaveUserPrefDlg->DefaultExt = "pref";
    SaveUserPrefDlg->Options = TOpenOptions{ofHideReadOnly, ofOverwritePrompt};
    FProjects.OnMasterUpdated = [this](TAlbumEvent event, const std::string&) {
        // The status text appears only when a removal leaves no project at all; other events pass
        // silently.
        if (event == aeRemoved && !FProjects.HasProjects() && SetStatus) SetStatus(MessageTextWith(71, ""));
    };
}

void TProjectCommands::Output() {
    if (ShowOutput) ShowOutput();
}

void TProjectCommands::MnNewProjClick() {
    FProjects.NewProject();
    Output();
    if (SetPage) SetPage(0);
}

// False means that nothing was saved and the user has been told why. A project without a name is
// saved without a report, as there is no name to show.
bool TProjectCommands::MnSavePrjClick() {
    if (!FProjects.SaveProject()) {
        ShowMessageText(this, -1, FProjects.LastError());
        return false;
    }
    const std::string name = FProjects.ListName();
    if (!IsUnnamedProject(name) && ReportSaved) ReportSaved(ProjectSavedText(name));
    return true;
}

void TProjectCommands::MnSavePrjAsClick() {
    FSaveAs->Reset(FSettings.Tov.Language == 0 ? 0 : 1);
    const std::string name = FProjects.ListName();
    // An unnamed project opens the dialog with an empty field instead of its placeholder name. The
    // text is set after Reset so that the reset cannot wipe it.
    FSaveAs->Edit1->SetText(IsUnnamedProject(name) ? std::string() : name);
    RunSaveAs(*FSaveAs);
    if (!FSaveAs->OK()) return;
    if (!FProjects.SaveProjectAs(FSaveAs->ProjectName())) ShowMessageText(this, -1, FProjects.LastError());
    else if (ReportSaved) ReportSaved(ProjectSavedText(FProjects.ListName()));
    // Reached after a failed save as well, so the display and the project list are refreshed
    // either way; only a cancelled dialog skips them.
    Output();
    if (ShowProjectList) ShowProjectList();
}

void TProjectCommands::MnOpenPrjClick() {
    if (ShowProjectList) ShowProjectList();
}

std::string ProjectNotOpenedText(const std::string& reason) {
    if (UILanguage() == 0)
        return "プロジェクトを開けませんでした。\r" + reason + "\rファイルはそのまま残してあります。";
    return "The project could not be opened.\r" + reason + "\rThe file is kept as it is.";
}

bool TProjectCommands::OpenProject(const std::string& albumPath) {
    if (!FProjects.OpenProject(albumPath)) {
        const std::string text = ProjectNotOpenedText(FProjects.LastError());
        // A set ReportOpenFailed takes the place of the message box, so the user gets the text
        // once.
        if (ReportOpenFailed) ReportOpenFailed(text);
        else ShowMessageText(this, -1, text);
        return false;
    }
    // The display is refreshed before ProjectOpened is called, and neither happens when opening
    // fails.
    Output();
    if (ProjectOpened) ProjectOpened();
    return true;
}

void TProjectCommands::MnOpenPrjPrefClick() {
    if (!RunFileDialog(*OpenUserPrefDlg)) return;
    // Reads with pmTheme, the same mode MnSavePrjPrefClick writes with, so the two commands must
    // change together.
    FSettings.ReadPrefFile(OpenUserPrefDlg->FileName, pmTheme);
    if (PreviewProjectTheme) PreviewProjectTheme();
}

void TProjectCommands::MnSavePrjPrefClick() {
    if (!RunFileDialog(*SaveUserPrefDlg)) return;
    if (!FSettings.WritePrefFile(SaveUserPrefDlg->FileName, pmTheme)) ShowMessageText(this, -1, FSettings.LastError());
}
