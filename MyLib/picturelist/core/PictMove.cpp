/*
 * Reorders a document's record list by splitting it into moved and remaining records and joining
 * them again around the target. Group counts are adjusted first, while First and Last still
 * describe the old order; RecountGroups then derives the new ranges from the counts.
 */
#include "picturelist/core/PictMove.h"

#include <algorithm>
#include <vector>

#include "picturelist/core/PictDocument.h"
#include "picturelist/core/PictSort.h"

namespace {
int GroupOf(const std::vector<TSortPict>& groups, int index) {
    for (size_t g = 0; g < groups.size(); ++g)
        if (index >= groups[g].First && index <= groups[g].Last) return static_cast<int>(g);
    return -1;
}
}  // namespace

bool MoveSelectedPicts(TPicLS& doc, int dropIndex, bool pastEnd) {
    TPictList& picts = doc.Table.Picts;
    std::vector<int> chosen;
    for (int i = 0; i < int(picts.size()); ++i)
        if (picts[size_t(i)]->Selected) chosen.push_back(i);
    if (chosen.empty() || dropIndex < 0 || (!pastEnd && dropIndex >= int(picts.size()))) return false;
    // Indexes 3, 4 and 5 give 5 - 3 + 1 = 3, the number chosen, so they form one unbroken block.
    const bool block = chosen.back() - chosen.front() + 1 == int(chosen.size());
    if (!pastEnd && block && chosen.front() == dropIndex) return false;
    if (pastEnd && block && chosen.back() == int(picts.size()) - 1) return false;
    TPictInfo* before = pastEnd ? nullptr : picts[size_t(dropIndex)].get();
    if (before && before->Selected) {
        before = nullptr;
        for (int i = dropIndex; i < int(picts.size()); ++i)
            if (!picts[size_t(i)]->Selected) {
                before = picts[size_t(i)].get();
                break;
            }
        if (!before) pastEnd = true;
    }
    auto& groups = doc.Groups;
    const int target = before ? GroupOf(groups, IndexOfPict(picts, before)) : int(groups.size()) - 1;
    for (int i : chosen) {
        const int g = GroupOf(groups, i);
        // Only Count changes in this loop, because GroupOf still needs the old First and Last for
        // later indexes. With no groups, target is -1 and nothing is counted.
        if (g >= 0 && target >= 0) --groups[size_t(g)].Count, ++groups[size_t(target)].Count;
    }
    TPictList moved, rest;
    for (auto& p : picts) (p->Selected ? moved : rest).push_back(std::move(p));
    // If no record matches before, at keeps this value and the moved records are appended after
    // the loop.
    size_t at = rest.size();
    for (size_t i = 0; before && i < rest.size(); ++i)
        if (rest[i].get() == before) at = i;
    if (pastEnd) std::reverse(moved.begin(), moved.end());
    picts.clear();
    for (size_t i = 0; i < rest.size(); ++i) {
        if (i == at)
            for (auto& m : moved) picts.push_back(std::move(m));
        picts.push_back(std::move(rest[i]));
    }
    if (at == rest.size())
        for (auto& m : moved) picts.push_back(std::move(m));
    RecountGroups(groups);
    return true;
}
