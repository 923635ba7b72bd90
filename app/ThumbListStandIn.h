#pragma once
// A plain list of the pictures' names standing in for the thumbnail list control.
#include <string>
#include <vector>

#include "app/ThumbListHost.h"
#include "platform/vcl/StdCtrls.h"

class TThumbListStandIn : public TListBox, public IThumbList {
public:
    // name: the control's name ("MacThumb", "PhotoLS", ...); cacheRoot as CacheRoot answers it.
    TThumbListStandIn(TComponent* owner, const std::string& name, std::string cacheRoot = {});

    TWinControl* Control() override { return this; }
    int Count() const override { return static_cast<int>(FPaths.size()); }
    int PictureCount() const override { return Count(); }
    std::string ListName() const override { return FListName; }
    void SetListName(const std::string& name) override { FListName = name; }
    bool ThreadsRunning(bool stop) override;
    bool OpenFolder(const std::string& folder) override;
    const std::vector<std::string>& Folders() const override { return FFolders; }
    std::vector<std::string> SelectedPaths(bool markCurrent) override;
    bool HasSelection() const override;
    void SelectAll() override;
    int AddPaths(const std::vector<std::string>& paths) override;
    void DeleteSelected(bool markCurrent) override;
    void RotateSelected(int orientationCode) override;
    std::string CurrentPath() const override;
    bool StepCurrent(int delta) override;
    int SortKey() const override { return FSortKey; }
    bool SortAscend() const override { return FSortAscend; }
    bool SortGrouped() const override { return FSortGrouped; }
    void SetSort(int key, bool ascend, bool grouped) override;
    int ThumbRatio() const override { return FThumbRatio; }
    void SetThumbRatio(int ratio) override { FThumbRatio = ratio; }
    bool SingleColumn() const override { return FSingleColumn; }
    void SetSingleColumn(bool on) override { FSingleColumn = on; }
    std::string CacheRoot() const override { return FCacheRoot; }

    // Tests stand for a running scan with this; a stop request does not end it at once.
    bool SimulatedThreads = false;
    // The orientation code each path was last turned by.
    std::vector<int> Rotations;

private:
    void Fill();
    std::vector<std::string> FPaths;
    std::vector<std::string> FFolders;
    std::string FListName, FCacheRoot;
    int FSortKey = 0, FThumbRatio = 100;
    bool FSortAscend = true, FSortGrouped = false, FSingleColumn = false;
};

// Whether the file's extension is one of the picture types the lists show.
bool IsListedPictureFile(const std::string& path);
