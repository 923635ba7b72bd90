// The pictures page: the folder tree, the folder list and the project list working together.
#include <algorithm>
#include <filesystem>

#include "app/NeoTov.h"
#include "app/PListThumbs.h"
#include "base/core/FileOps.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/Paths.h"
#include "base/core/ProtectedFolders.h"
#include "base/qt/FolderTree.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "picturelist/qt/MyPList.h"

void TNeoTov::MyShell1SelectFolder(TMyShell*, const std::string& folder, TFolderNode*) {
    if (FShowingFolder) return;
    ShowFolder(folder);
    MyShell1->AddHistory(folder);
}

void TNeoTov::MyShell1MouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbRight) {
        MyShell1->ClearPickedNode();
        return;
    }
    MyShell1->PickNodeAt(X, Y);
    if (!MyShell1->PickedPath().empty()) {
        const TPoint p = MyShell1->ClientToScreen({X, Y + 5});
        PopShell->Popup(p.X, p.Y);
    }
}

void TNeoTov::UpdateAddButtons() {
    const bool any = FMacThumb->PictureCount() > 0;
    SubMacThumb->SetVisible(FMacThumb->Count() == 0);
    BtAdd->SetEnabled(any);
    BtAddAll->SetEnabled(any);
    for (const char* n : {"MnAdd", "MnAddAsNew", "MnAddAllAsNew"}) SetMenuEnabled(n, any);
}

void TNeoTov::PhotoLSShowNewList() {
    const bool empty = FPhotoLS->Count() == 0;
    // The hint covers the empty list's width.
    TWinControl* list = FPhotoLS->Control();
    SubPhotoLS->SetBounds(12, 12, std::max(100, list->Width() - 24), 56);
    LbNoPhoto->SetWidth(SubPhotoLS->Width() - 16);
    SubPhotoLS->SetVisible(empty);
    UpdateProjectButtons(FPhotoLS->PictureCount() > 0);
    const std::string name = FPhotoLS->ListName();
    const std::string text =
        name.empty() || name == "@@workset" ? GetMessageText(71) : MessageTextWith(70, name);
    SetStatusText(0, -1, text);
    LBCurPrj->SetCaption(text);
}

void TNeoTov::UpdateProjectButtons(bool on) {
    for (TControl* c : std::initializer_list<TControl*>{BtEdit, BtDel, MtRotL, MtRotR}) c->SetEnabled(on);
    for (const char* n :
         {"MnSavePrj", "MnSavePrjAs", "MnMakeTemplate", "MnCut", "MnSelPrjAll", "MnClearNonExists"})
        SetMenuEnabled(n, on);
}

void TNeoTov::BtAddClick(TObject*) {
    SubPhotoLS->SetVisible(false);
    AddPathsToProject(FMacThumb->SelectedPaths(true));
}

void TNeoTov::BtAddAllClick(TObject* Sender) {
    FMacThumb->SelectAll();
    BtAddClick(Sender);
}

void TNeoTov::AddPathsToProject(const std::vector<std::string>& paths) {
    const int result = FPhotoLS->AddPaths(paths);
    if (result == 1) SetStatusText(1, 54, "");
    if (result == 2) SetStatusText(1, 55, "");
    if (FPhotoLS->SortKey() != 0)
        FPhotoLS->SetSort(FPhotoLS->SortKey(), FPhotoLS->SortAscend(), FPhotoLS->SortGrouped());
    else
        ApplySort(*FPhotoLS, 0, true);
    PhotoLSShowNewList();
}

void TNeoTov::BtDelClick(TObject*) {
    FPhotoLS->DeleteSelected(true);
    PhotoLSShowNewList();
}

void TNeoTov::MtRotLClick(TObject* Sender) {
    if (auto* c = dynamic_cast<TComponent*>(Sender)) FPhotoLS->RotateSelected(static_cast<int>(c->Tag));
}

void TNeoTov::ApplySort(IThumbList& list, int key, bool ascend) {
    const bool grouped = key != 0 && key != 22;
    list.SetSort(key, ascend, grouped);
}

void TNeoTov::SetCalendar(bool on) {
    FCalendarOn = on;
    TMyPList& list = FFolderThumbs->List();
    list.SetEnableCalendar(on);
    if (on && (list.SortKey() != 1 || !list.SortAscend() || !list.SortGrouped())) ApplySort(*FMacThumb, 1, true);
    list.ShowCalendar(list.GetCurrentPict(), on);
}

void TNeoTov::MnDelFolderClick(TObject*) { DeleteFolder(MyShell1->PickedPath()); }

void TNeoTov::DeleteFolder(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_directory(path, ec)) return;
    const std::string folder = ExcludeTrailingPathDelimiter(path);
    if (IsProtectedFolder(folder)) {
        ShowMessageText(this, -1, folder + (UILanguage() == 0 ? "の削除はできません" : " cannot be deleted."));
        return;
    }
    if (!ConfirmMessage(this, 39, folder)) return;
    if (!RecycleFile(folder, this)) {
        // Nothing moved: the views stay as they are.
        ShowMessageText(this, -1,
                        UILanguage() == 0 ? folder + " をごみ箱に移動できませんでした。"
                                          : "Could not move " + folder + " to the trash.");
        return;
    }
    MyShell1->MakeTree(false);
    ShowFolder(GetParentFolder(folder));
}
