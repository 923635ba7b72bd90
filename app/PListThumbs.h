#pragma once
// The thumbnail list control as the main window and the list windows use it.
#include <functional>
#include <string>
#include <vector>

#include "app/ThumbListHost.h"

class TComponent;
class TMyPList;
class TNeoBlue;

class TPListThumbs : public IThumbList {
public:
    // name: the control's name ("MacThumb", "PhotoLS", ...); dataFolder: the program's data folder,
    // album: the sub-folder the list keeps its lists and cached thumbnails in.
    TPListThumbs(TComponent* owner, const std::string& name, const std::string& dataFolder, const std::string& album,
                 TNeoBlue& skins, int language);

    TMyPList& List() { return *FList; }
    // Fills the parent's client area and takes the skin; the workers report to the window of
    // messageTarget, which routes the messages back.
    void Place(TWinControl* parent, TWinControl* messageTarget);
    // The list keeps its list sets in the album of the master window's list, starting unnamed.
    void ShareAlbumOf(TPListThumbs& master);
    // Saves a changed list while its master list is still there; the control saves nothing later.
    void SaveBeforeMaster();
    // The list as the head list "TVRL_@@Head" of its album, the current picture kept with it: the
    // list set that outlives the exit.
    bool SaveAsHeadList();
    // Opens a head list with what its folders hold now (pictures added since are merged in, the
    // gone ones dropped) and its current picture; the folders it was made from, or none when it
    // could not be opened.
    std::vector<std::string> OpenHeadList(const std::string& path);
    TWinControl* Control() override;
    int Count() const override;
    int PictureCount() const override;
    std::string ListName() const override;
    void SetListName(const std::string& name) override;
    bool ThreadsRunning(bool stop) override;
    bool OpenFolder(const std::string& folder) override;
    // Merges a further folder's pictures into the list, with its folder pictures; false when it
    // is not a folder or already listed.
    bool AddFolder(const std::string& folder);
    // Saves the folder's pictures as a list set of their own and drops them from the list.
    bool DropFolder(const std::string& folder);
    const std::vector<std::string>& Folders() const override { return FFolders; }
    std::vector<std::string> SelectedPaths(bool markCurrent) override;
    bool HasSelection() const override;
    void SelectAll() override;
    int AddPaths(const std::vector<std::string>& paths) override;
    void DeleteSelected(bool markCurrent) override;
    void RotateSelected(int orientationCode) override;
    std::string CurrentPath() const override;
    bool StepCurrent(int delta) override;
    int SortKey() const override;
    bool SortAscend() const override;
    bool SortGrouped() const override;
    void SetSort(int key, bool ascend, bool grouped) override;
    int ThumbRatio() const override;
    void SetThumbRatio(int ratio) override;
    bool SingleColumn() const override;
    void SetSingleColumn(bool on) override;
    std::string CacheRoot() const override { return FCacheRoot; }

    // The list was sorted (after OnListChanged).
    std::function<void()> OnListSorted;

    // Tests stand for a running scan with this; a stop request does not end it.
    bool SimulatedThreads = false;

private:
    void Changed();
    // Selects the current entry when nothing is selected.
    void MarkCurrentIfNone();
    TMyPList* FList;
    TNeoBlue& FSkins;
    int FLanguage;
    std::vector<std::string> FFolders;
    std::string FCacheRoot;
};
