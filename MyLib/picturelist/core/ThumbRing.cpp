// The ring of thumbnail bitmaps the list's visible cells are painted from.
#include "picturelist/core/ThumbProduction.h"

// ---- ring ----
void TBitmapRing::Reset(int count) {
    ReleaseAll();
    FSlots.clear();
    FSlots.resize(static_cast<size_t>(std::max(count, 1)));
}

bool TBitmapRing::Linked(const TPictInfo& p) const {
    return p.BitmapSlot >= 0 && p.BitmapSlot < Count() && FSlots[p.BitmapSlot].Owner == &p;
}

TDibBitmap* TBitmapRing::BitmapOf(const TPictInfo& p) const {
    return Linked(p) ? FSlots[p.BitmapSlot].Bitmap.get() : nullptr;
}

TThumbSlot& TBitmapRing::Take(int index, TPictInfo& p) {
    if (FSlots.empty()) Reset(1);
    const int i = static_cast<int>(static_cast<unsigned>(index) % FSlots.size());
    TThumbSlot& s = FSlots[i];
    // The slot's previous owner is not touched: it may already be freed, and Linked() no longer
    // holds for it once the slot names another record.
    s.Bitmap.reset();
    s.Owner = &p;
    p.BitmapSlot = i;
    return s;
}

void TBitmapRing::Release(TPictInfo& p) {
    if (Linked(p)) {
        FSlots[p.BitmapSlot].Bitmap.reset();
        FSlots[p.BitmapSlot].Owner = nullptr;
    }
    p.BitmapSlot = -1;
}

void TBitmapRing::ReleaseAll() {
    for (TThumbSlot& s : FSlots) {
        s.Owner = nullptr;
        s.Bitmap.reset();
    }
}
