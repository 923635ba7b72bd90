#pragma once
// The pictures of the skin set: fourteen bitmap slots, the tab-strip skin and the mark, built
// from the carried skin pictures, and the skin record that hands references to them out.
// A reference names a slot, so a control that keeps one sees a later rebuild of the slot.
#include <array>
#include <memory>
#include <string>

#include "imaging/core/BmpScan.h"
#include "imaging/core/DibBitmap.h"
#include "imaging/core/ScanRecords.h"

class TSkinSlots {
public:
    enum TSlot {
        ButtonStrip,
        CheckStrip,
        RadioStrip,
        Knob,
        MiniKnob,
        TabStrip,
        Progress,
        ScrollBar,
        BindScrollBar,
        VScrollBar,
        ProgressBase,
        VideoKnob,
        KnobBase,
        VKnobBase,
        SlotCount
    };

    TSkinSlots();
    ~TSkinSlots();
    TSkinSlots(const TSkinSlots&) = delete;
    TSkinSlots& operator=(const TSkinSlots&) = delete;

    // Decodes and composes every piece from the carried pictures; a missing one raises EResNotFound.
    void BuildFromResources();
    // Replaces the pieces of which skin files exist in the folder (colour row colorNo 0..4 of a
    // six-row file, base row 5); false, nothing changed, for a missing folder or another colour.
    bool ReloadFromFiles(const std::string& folder, int colorNo);
    void Free();

    bool ArrowBind() const { return FArrowBind; }
    // Writes the record's byte; a change re-derives the scroll-bar pictures.
    void SetArrowBind(bool value);

    TDibBitmap* Slot(TSlot slot) const { return FSlots[slot]; }
    TDibBitmap** SlotRef(TSlot slot) { return &FSlots[slot]; }
    TBmpScan& TabStripScan() { return FTabScan; }
    TBmpScan& MarkScan() { return FMarkScan; }
    TMainRsc& Record() { return FRecord; }

private:
    void SetSlot(TSlot slot, std::unique_ptr<TDibBitmap> bitmap);
    void DeriveScrollBars();
    void PointRecord();

    std::array<TDibBitmap*, SlotCount> FSlots{};
    std::array<std::unique_ptr<TDibBitmap>, SlotCount> FOwned;
    TBmpScan FTabScan;
    TBmpScan FMarkScan;
    TMainRsc FRecord;
    bool FArrowBind = false;
};
