/*
 * Backs a thumbnail list with a plain list box that shows file names. The full paths, the
 * orientation codes and the box's rows run in parallel, so index i must mean the same picture in
 * all three. Opening, adding, deleting and sorting change the paths and codes first and then
 * refill the box, which also tells the listener. Selection and the current entry live only in the
 * box, so they have to be read before a refill.
 */
#include "app/ThumbListStandIn.h"

#include <algorithm>
#include <filesystem>

#include "base/core/Paths.h"
#include "pictinfo/core/PictInfo.h"

bool IsListedPictureFile(const std::string& path) { return GetPictKindByName(path) < 253; }

TThumbListStandIn::TThumbListStandIn(TComponent* owner, const std::string& name, std::string cacheRoot)
    : TListBox(owner), FCacheRoot(std::move(cacheRoot)) {
    SetName(name);
    SetMultiSelect(true);
}

// Reports the flag as it is set; a request to stop does not change it.
bool TThumbListStandIn::ThreadsRunning(bool) { return SimulatedThreads; }

// A path that is not a folder returns false before anything is cleared, so the old list stays.
// Subfolders are not searched.
bool TThumbListStandIn::OpenFolder(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return false;
    FPaths.clear();
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string path = entry.path().string();
        if (IsListedPictureFile(path)) FPaths.push_back(path);
    }
    std::sort(FPaths.begin(), FPaths.end());
    FFolders = {IncludeTrailingPathDelimiter(folder)};
    // Every picture starts again at code 1; codes set by earlier rotations are dropped.
    Rotations.assign(FPaths.size(), 1);
    Fill();
    return true;
}

void TThumbListStandIn::Fill() {
    Items().Clear();
    for (const std::string& p : FPaths) Items().Add(std::filesystem::path(p).filename().string());
    if (!FPaths.empty() && ItemIndex() < 0) SetItemIndex(0);
    // Called last, so the listener sees rows that already match the paths.
    if (OnListChanged) OnListChanged();
}

std::vector<std::string> TThumbListStandIn::SelectedPaths(bool markCurrent) {
    // Adds the current entry to whatever is selected, unlike DeleteSelected, which falls back to
    // it only when nothing is selected.
    if (markCurrent && ItemIndex() >= 0) SetSelected(ItemIndex(), true);
    std::vector<std::string> list;
    for (int i = 0; i < Count(); ++i)
        if (Selected(i)) list.push_back(FPaths[static_cast<size_t>(i)]);
    return list;
}

bool TThumbListStandIn::HasSelection() const {
    for (int i = 0; i < Count(); ++i)
        if (Selected(i)) return true;
    return false;
}

void TThumbListStandIn::SelectAll() {
    for (int i = 0; i < Count(); ++i) SetSelected(i, true);
}

// Compares exact path strings and also catches repeats within the argument: with a listed, adding
// a, b, b appends b once and returns 1, while adding a alone returns 2 without a refill. New
// entries go to the end, unsorted.
int TThumbListStandIn::AddPaths(const std::vector<std::string>& paths) {
    if (paths.empty()) return 0;
    bool added = false;
    for (const std::string& p : paths)
        if (std::find(FPaths.begin(), FPaths.end(), p) == FPaths.end()) {
            FPaths.push_back(p);
            Rotations.push_back(1);
            added = true;
        }
    if (!added) return 2;
    Fill();
    return 1;
}

void TThumbListStandIn::DeleteSelected(bool markCurrent) {
    if (markCurrent && !HasSelection() && ItemIndex() >= 0) SetSelected(ItemIndex(), true);
    std::vector<std::string> kept;
    std::vector<int> keptRotations;
    for (int i = 0; i < Count(); ++i)
        if (!Selected(i)) {
            kept.push_back(FPaths[static_cast<size_t>(i)]);
            keptRotations.push_back(Rotations[static_cast<size_t>(i)]);
        }
    FPaths = std::move(kept);
    Rotations = std::move(keptRotations);
    Fill();
}

// The code replaces the old one rather than adding to it, and the listener is not told.
void TThumbListStandIn::RotateSelected(int orientationCode) {
    if (!HasSelection() && ItemIndex() >= 0) SetSelected(ItemIndex(), true);
    for (int i = 0; i < Count(); ++i)
        if (Selected(i)) Rotations[static_cast<size_t>(i)] = orientationCode;
}

std::string TThumbListStandIn::CurrentPath() const {
    const int i = ItemIndex();
    return i >= 0 && i < Count() ? FPaths[static_cast<size_t>(i)] : std::string();
}

bool TThumbListStandIn::StepCurrent(int delta) {
    const int i = ItemIndex() + delta;
    // With three entries and the last current, a step of 1 gives 3 and is refused, leaving the
    // current entry alone.
    if (i < 0 || i >= Count()) return false;
    SetItemIndex(i);
    return true;
}

void TThumbListStandIn::SetSort(int key, bool ascend, bool grouped) {
    FSortAscend = ascend;
    FSortGrouped = grouped;
    FSortKey = key;
    // The stand-in knows names only: every key but "not sorted" orders by name.
    if (key != 0) {
        // Sorts indices so that each code moves with its path: paths b, a with codes 6, 1 give
        // order 1, 0, hence a, b with 1, 6. Full paths are compared, so the folder counts before
        // the file name.
        std::vector<size_t> order(FPaths.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return ascend ? FPaths[a] < FPaths[b] : FPaths[b] < FPaths[a];
        });
        std::vector<std::string> paths;
        std::vector<int> rotations;
        for (size_t i : order) paths.push_back(FPaths[i]), rotations.push_back(Rotations[i]);
        FPaths = std::move(paths);
        Rotations = std::move(rotations);
        Fill();
    }
}
