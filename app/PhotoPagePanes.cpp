// The pictures page's commands and events that belong to one of its panes, handed to that pane.
#include "app/FolderPane.h"
#include "app/PhotoPage.h"
#include "app/ProjectPane.h"

// From here down to DeleteFolder, FFolder does the work and the page keeps just the entry point.
// FFolder is used without a null check, so the folder pane has to exist before a menu or list
// event can reach these methods.
void TPhotoPage::MnShellPathClick(TObject* Sender) { FFolder->MnShellPathClick(Sender); }
void TPhotoPage::MnRefreshTreeClick(TObject* Sender) { FFolder->MnRefreshTreeClick(Sender); }
void TPhotoPage::MnShowLineClick(TObject* Sender) { FFolder->MnShowLineClick(Sender); }
void TPhotoPage::MnExpandAllClick(TObject* Sender) { FFolder->MnExpandAllClick(Sender); }
// The node pointer is handed on as received; the page neither stores nor frees it.
void TPhotoPage::MyShell1MultiSelect(TMyShell* Sender, const std::string& folder, TFolderNode* node) {
    FFolder->MyShell1MultiSelect(Sender, folder, node);
}
void TPhotoPage::MyShell1MultiDeSelect(TMyShell* Sender, const std::string& folder, TFolderNode* node) {
    FFolder->MyShell1MultiDeSelect(Sender, folder, node);
}
void TPhotoPage::NavigateToFolder(const std::string& folder) { FFolder->NavigateToFolder(folder); }
void TPhotoPage::MtUpperClick(TObject* Sender) { FFolder->MtUpperClick(Sender); }
void TPhotoPage::MtPicPrevClick(TObject* Sender) { FFolder->MtPicPrevClick(Sender); }
void TPhotoPage::MtPicNextClick(TObject* Sender) { FFolder->MtPicNextClick(Sender); }
void TPhotoPage::MtRefreshThumbClick(TObject* Sender) { FFolder->MtRefreshThumbClick(Sender); }
void TPhotoPage::MtSingleColumnClick(TObject* Sender) { FFolder->MtSingleColumnClick(Sender); }
void TPhotoPage::MnSelAllClick(TObject* Sender) { FFolder->MnSelAllClick(Sender); }
void TPhotoPage::MnShowPictClick(TObject* Sender) { FFolder->MnShowPictClick(Sender); }
void TPhotoPage::MacThumbShowNewList() { FFolder->MacThumbShowNewList(); }
void TPhotoPage::MacThumbProgressSet(bool flag) { FFolder->MacThumbProgressSet(flag); }
void TPhotoPage::MacThumbThreadDone() { FFolder->MacThumbThreadDone(); }
void TPhotoPage::UpdateAddButtons() { FFolder->UpdateAddButtons(); }
void TPhotoPage::MacThumbStartLSThread() { FFolder->MacThumbStartLSThread(); }
void TPhotoPage::MacThumbFolderSelect(const std::string& folder, int id) { FFolder->MacThumbFolderSelect(folder, id); }
void TPhotoPage::OpenListSet(const std::string& path) { FFolder->OpenListSet(path); }
void TPhotoPage::SelectListFoldersInTree() { FFolder->SelectListFoldersInTree(); }
void TPhotoPage::EnableListTools(bool on) { FFolder->EnableListTools(on); }
// endFlag goes on as the same reference, so a value the pane puts in it is what the caller reads
// afterwards. Taking it by value here would lose that answer.
void TPhotoPage::MacThumbPreRead(int id, bool& endFlag) { FFolder->MacThumbPreRead(id, endFlag); }
void TPhotoPage::MnDelFolderClick(TObject* Sender) { FFolder->MnDelFolderClick(Sender); }
void TPhotoPage::DeleteFolder(const std::string& folder) { FFolder->DeleteFolder(folder); }

// From here to the end the work goes through FProject, which is likewise used unchecked and must
// be set before the first event arrives.
void TPhotoPage::PhotoLSShowNewList() { FProject->PhotoLSShowNewList(); }
void TPhotoPage::UpdateProjectButtons(bool on) { FProject->UpdateProjectButtons(on); }
void TPhotoPage::BtDelClick(TObject* Sender) { FProject->BtDelClick(Sender); }
void TPhotoPage::MtRotLClick(TObject* Sender) { FProject->MtRotLClick(Sender); }
void TPhotoPage::BtEditClick(TObject* Sender) { FProject->BtEditClick(Sender); }
// APInfo is a reference to the caller's pointer, not a copy of it. If the pane points it at
// another record, the caller sees the new one, so the reference has to stay in this signature.
void TPhotoPage::PhotoLSPictSelect(TObject* Sender, int id, const std::string& FileName, const std::string& DirName,
                                   TPictInfo*& APInfo) {
    FProject->PhotoLSPictSelect(Sender, id, FileName, DirName, APInfo);
}
void TPhotoPage::MnClearNonExistsClick(TObject* Sender) { FProject->MnClearNonExistsClick(Sender); }
// The pane's result is returned as it is. Nothing is reported here on false, so the caller has to
// look at the result.
bool TPhotoPage::OpenProjectList(const std::string& albumPath) { return FProject->OpenProjectList(albumPath); }
void TPhotoPage::MnSelPrjAllClick(TObject* Sender) { FProject->MnSelPrjAllClick(Sender); }
void TPhotoPage::PhotoLSResize(TObject* Sender) { FProject->PhotoLSResize(Sender); }
// As in PhotoLSPictSelect, record is the caller's own pointer, and a change the pane makes to it
// reaches the caller.
void TPhotoPage::PhotoLSDeleteFile(TObject* Sender, const std::string& path, TPictInfo*& record) {
    FProject->PhotoLSDeleteFile(Sender, path, record);
}
// The non-const reference lets the pane work on the caller's list itself rather than on a copy.
void TPhotoPage::PhotoLSChangeHeader(TMyPictList& list) { FProject->PhotoLSChangeHeader(list); }
