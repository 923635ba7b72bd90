#pragma once
// Rows of a filter on the house's parallel bands, with the progress bar kept on the calling thread.
#include <algorithm>
#include <cstdint>

#include "imaging/core/ParallelRows.h"
#include "pictureview/core/EffectTypes.h"

// The bar moves every this many rows.
inline constexpr int kProgressStep = 30;

inline void ShowProgress(TEffectProgress* progress, int max) {
    if (!progress) return;
    if (progress->SetRange) progress->SetRange(0, max);
    if (progress->SetVisible) progress->SetVisible(true);
}

inline void SetProgressPosition(TEffectProgress* progress, int position) {
    if (progress && progress->SetPosition) progress->SetPosition(position);
}

inline void HideProgress(TEffectProgress* progress) {
    if (progress && progress->SetVisible) progress->SetVisible(false);
}

// fn(begin, end) over the rows [0, count); every row depends only on what no other row writes.
// With a progress bar the rows run in blocks; after each block the bar is set, on this thread, to
// every multiple of kProgressStep the block covered, and to count at the end.
template <typename Fn>
void RunEffectRows(int count, int64_t workPerRow, TEffectProgress* progress, Fn&& fn) {
    if (!progress) {
        ParallelRows(count, workPerRow, fn);
        return;
    }
    constexpr int block = kProgressStep * 8;
    for (int begin = 0; begin < count; begin += block) {
        int end = std::min(count, begin + block);
        ParallelRows(end - begin, workPerRow, [&](int b, int e) { fn(begin + b, begin + e); });
        for (int y = (begin + kProgressStep - 1) / kProgressStep * kProgressStep; y < end; y += kProgressStep)
            SetProgressPosition(progress, y);
    }
    SetProgressPosition(progress, count);
}
