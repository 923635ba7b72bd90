#pragma once
// What the main window and the list windows ask of a thumbnail list.
#include <functional>
#include <string>
#include <vector>

class TWinControl;

class IThumbList {
public:
    virtual ~IThumbList() = default;
    virtual TWinControl* Control() = 0;

    virtual int Count() const = 0;
    // Entries that are pictures (not folder or album entries).
    virtual int PictureCount() const = 0;
    // The list's name (a project's name), empty for none.
    virtual std::string ListName() const = 0;
    virtual void SetListName(const std::string& name) = 0;
    // Whether a scan or pre-read worker runs; stop asks them to end.
    virtual bool ThreadsRunning(bool stop) = 0;

    virtual bool OpenFolder(const std::string& folder) = 0;
    virtual const std::vector<std::string>& Folders() const = 0;
    // Full paths of the selected picture entries in list order; markCurrent selects the current
    // entry first.
    virtual std::vector<std::string> SelectedPaths(bool markCurrent) = 0;
    virtual bool HasSelection() const = 0;
    virtual void SelectAll() = 0;
    // 1 when something was added, 2 when every path was there already, 0 for nothing to add.
    virtual int AddPaths(const std::vector<std::string>& paths) = 0;
    virtual void DeleteSelected(bool markCurrent) = 0;
    virtual void RotateSelected(int orientationCode) = 0;
    virtual std::string CurrentPath() const = 0;
    // Moves the current entry by delta; false at an end.
    virtual bool StepCurrent(int delta) = 0;

    virtual int SortKey() const = 0;
    virtual bool SortAscend() const = 0;
    virtual bool SortGrouped() const = 0;
    virtual void SetSort(int key, bool ascend, bool grouped) = 0;
    virtual int ThumbRatio() const = 0;
    virtual void SetThumbRatio(int ratio) = 0;
    virtual bool SingleColumn() const = 0;
    virtual void SetSingleColumn(bool on) = 0;
    // The folder the list keeps its cached thumbnails in ("" for none).
    virtual std::string CacheRoot() const = 0;

    // The entries changed (a new list, added or removed pictures).
    std::function<void()> OnListChanged;
};
