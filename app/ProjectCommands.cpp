#include "app/ProjectCommands.h"

#include "app/TovSaveAs.h"
#include "base/core/MessageBoxes.h"

TProjectCommands::TProjectCommands(TComponent* owner, TTovSettings& settings, TTovProjects& projects)
    : FSettings(settings), FProjects(projects), FSaveAs(new TTovSaveAs(owner)) {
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

void TProjectCommands::MnSavePrjClick() {
    if (!FProjects.SaveProject()) ShowMessageText(this, -1, FProjects.LastError());
}

void TProjectCommands::MnSavePrjAsClick() {
    FSaveAs->Reset(FSettings.Tov.Language == 0 ? 0 : 1);
    FSaveAs->Edit1->SetText(IsUnnamedProject(FProjects.ListName) ? std::string() : FProjects.ListName);
    RunSaveAs(*FSaveAs);
    if (!FSaveAs->OK()) return;
    if (!FProjects.SaveProjectAs(FSaveAs->ProjectName())) ShowMessageText(this, -1, FProjects.LastError());
    Output();
    if (ShowProjectList) ShowProjectList();
}

void TProjectCommands::MnOpenPrjClick() {
    if (ShowProjectList) ShowProjectList();
}

bool TProjectCommands::OpenProject(const std::string& albumPath) {
    if (!FProjects.OpenProject(albumPath)) return false;
    Output();
    if (ProjectOpened) ProjectOpened();
    return true;
}

void TProjectCommands::MnOpenPrjPrefClick() {
    if (!RunFileDialog(*OpenUserPrefDlg)) return;
    FSettings.ReadPrefFile(OpenUserPrefDlg->FileName, pmTheme);
    if (PreviewProjectTheme) PreviewProjectTheme();
}

void TProjectCommands::MnSavePrjPrefClick() {
    if (!RunFileDialog(*SaveUserPrefDlg)) return;
    if (!FSettings.WritePrefFile(SaveUserPrefDlg->FileName, pmTheme)) ShowMessageText(this, -1, FSettings.LastError());
}
