/*
 * Owns the bitmaps that make up a control skin and publishes them through a record.
 * BuildFromResources fills the whole set from embedded pictures, and ReloadFromFiles then replaces
 * pieces from a folder, keeping those it cannot replace. Bitmaps go into the set through SetSlot,
 * which keeps the owner and the raw pointer in step. The vertical scroll bar is not loaded but
 * derived from a horizontal one, so it has to be rebuilt whenever its source or the arrow binding
 * changes.
 */
#include "controls/core/SkinSlots.h"

#include <exception>
#include <filesystem>

#include "controls/core/SkinStrips.h"
#include "imaging/core/Orientation.h"
#include "imaging/core/PictureLoader.h"

namespace {

std::unique_ptr<TDibBitmap> Png(const char* name) { return LoadResourceBitmap(name, ".png"); }

}  // namespace

TSkinSlots::TSkinSlots() = default;
TSkinSlots::~TSkinSlots() { Free(); }

void TSkinSlots::SetSlot(TSlot slot, std::unique_ptr<TDibBitmap> bitmap) {
    // The move destroys the previous bitmap, so the raw pointer is refreshed at once; changing one
    // without the other would leave it dangling.
    FOwned[slot] = std::move(bitmap);
    FSlots[slot] = FOwned[slot].get();
}

void TSkinSlots::Free() {
    for (int i = 0; i < SlotCount; ++i) SetSlot(static_cast<TSlot>(i), nullptr);
    FreeScan(FTabScan);
    FreeScan(FMarkScan);
}

void TSkinSlots::BuildFromResources() {
    Free();
    // The temporary source bitmap lives until the end of the full statement, long enough for the
    // builder to read it through the raw pointer.
    SetSlot(ButtonStrip, BuildButtonStrip(Png("PNG_BUTTON").get(), 0, 1));
    SetSlot(CheckStrip, BuildCheckStrip(Png("PNG_CHECK").get(), Png("PNG_CHECKER").get(), 0, 1));
    SetSlot(RadioStrip, BuildCheckStrip(Png("PNG_RADIO").get(), Png("PNG_POTCH").get(), 0, 1));
    SetSlot(Knob, Png("PNG_KNOB"));
    SetSlot(MiniKnob, Png("PNG_MINIKNOB"));
    SetSlot(TabStrip, BuildTabStrip(Png("PNG_TAB").get(), 0, 1));
    SetSlot(Progress, Png("PNG_PROG"));
    SetSlot(ScrollBar, Png("PNG_SCRL"));
    SetSlot(BindScrollBar, Png("PNG_BINDSCRL"));
    // Has to come after both horizontal bars are loaded, as it reads one of them.
    DeriveScrollBars();
    AttachScanOwned(FTabScan, BuildButtonStrip(Png("PNG_NEWTAB").get(), 0, 1));
    AttachScanOwned(FMarkScan, Png("PNG_BLUEMARK"));
    SetSlot(KnobBase, Png("PNG_KNOBBASE"));
    SetSlot(VKnobBase, Png("PNG_KNOBBASEV"));
    SetSlot(ProgressBase, Png("PNG_PROGBASE"));
    SetSlot(VideoKnob, Png("PNG_VIDEOKNOB"));
    PointRecord();
}

// Returns false, changing nothing, for a colour outside 0..4 or a folder that is missing.
// Otherwise it returns true, even if no file was found.
bool TSkinSlots::ReloadFromFiles(const std::string& folder, int colorNo) {
    static const char* const kColourWords[] = {"blue", "green", "red", "purple", "gold"};
    std::error_code ec;
    if (colorNo < 0 || colorNo > 4 || folder.empty() || !std::filesystem::is_directory(folder, ec)) return false;
    const std::string colour = kColourWords[colorNo];
    auto load = [](const std::string& path) -> std::unique_ptr<TDibBitmap> {
        std::error_code e;
        return std::filesystem::is_regular_file(path, e) ? LoadPictureFileBitmap(path) : nullptr;
    };
    enum TMake { mkButton, mkCheck, mkRadio, mkKnobPair, mkTab, mkCopy };
    struct TPiece {
        const char* Name;
        TSlot Slot;
        TMake Make;
        bool Coloured;  // the file name starts with the colour word
    };
    static const TPiece kPieces[] = {{"button", ButtonStrip, mkButton, false},  {"check", CheckStrip, mkCheck, false},
                                     {"radio", RadioStrip, mkRadio, false},     {"knob", Knob, mkKnobPair, false},
                                     {"miniknob", MiniKnob, mkKnobPair, false}, {"tab", TabStrip, mkTab, false},
                                     {"progress", Progress, mkCopy, true},      {"scroll", ScrollBar, mkCopy, true},
                                     {"scroll2", BindScrollBar, mkCopy, true}};
    for (const TPiece& piece : kPieces) {
        // The folder is joined as it stands, so it must end with a separator: "skins/" and colour
        // 2 give "skins/red_progress.png" but "skins/button.png".
        const std::string path = folder + (piece.Coloured ? colour + "_" : std::string()) + piece.Name + ".png";
        // Each piece has its own try, so one bad file does not stop the rest. The slot is changed
        // only once the new bitmap is complete.
        try {
            std::unique_ptr<TDibBitmap> source = load(path);
            if (!source) continue;
            std::unique_ptr<TDibBitmap> made;
            switch (piece.Make) {
            case mkButton:
                made = BuildButtonStrip(source.get(), colorNo, 5);
                break;
            case mkCheck:
                made = BuildCheckStrip(source.get(), Png("PNG_CHECKER").get(), colorNo, 5);
                break;
            case mkRadio:
                made = BuildCheckStrip(source.get(), Png("PNG_POTCH").get(), colorNo, 5);
                break;
            case mkKnobPair:
                made = BuildKnobPair(source.get(), colorNo, 5);
                break;
            case mkTab:
                made = BuildTabStrip(source.get(), colorNo, 5);
                break;
            case mkCopy:
                made = std::move(source);
                break;
            }
            if (made) SetSlot(piece.Slot, std::move(made));
        } catch (const std::exception&) {
            // a file that cannot be used keeps the piece it would replace
        }
    }
    // Unlike the pieces above, the old tab scan is not kept: it stays empty for colour 0, and for
    // other colours when wintab.png is missing or cannot be used.
    FreeScan(FTabScan);
    if (colorNo != 0) {
        try {
            if (std::unique_ptr<TDibBitmap> tabs = load(folder + "wintab.png"))
                AttachScanOwned(FTabScan, BuildButtonStrip(tabs.get(), colorNo, 5));
        } catch (const std::exception&) {}
    }
    SetSlot(KnobBase, Png("PNG_KNOBBASE"));
    SetSlot(VKnobBase, Png("PNG_KNOBBASEV"));
    SetSlot(ProgressBase, Png("PNG_PROGBASE"));
    SetSlot(VideoKnob, Png("PNG_VIDEOKNOB"));
    // Runs after the loop so the vertical bar comes from the horizontal pictures just loaded.
    DeriveScrollBars();
    PointRecord();
    return true;
}

void TSkinSlots::SetArrowBind(bool value) {
    // The record's flag is written even when the value is unchanged; the early return skips only
    // the rebuild.
    FRecord.ArrowBind = value ? 1 : 0;
    if (value == FArrowBind) return;
    FArrowBind = value;
    DeriveScrollBars();
}

void TSkinSlots::DeriveScrollBars() {
    // Cleared first, so a missing horizontal source leaves the vertical slot empty instead of
    // holding a bar from the other binding mode.
    SetSlot(VScrollBar, nullptr);
    // Exif orientation 5 is a transpose, the same swap of x and y that TMyScrollBase uses for
    // vertical bars.
    if (FArrowBind && Slot(BindScrollBar)) SetSlot(VScrollBar, OrientBitmapExif(Slot(BindScrollBar), 5));
    else if (!FArrowBind && Slot(ScrollBar)) SetSlot(VScrollBar, RotateBitmapLeft(Slot(ScrollBar)));
    FRecord.HScrollBar = SlotRef(FArrowBind ? BindScrollBar : ScrollBar);
    FRecord.VScrollBar = SlotRef(VScrollBar);
}

// Fills the record without touching any bitmap; both loading paths end with it, once their slots
// are settled.
void TSkinSlots::PointRecord() {
    FRecord.ButtonStrip = SlotRef(ButtonStrip);
    FRecord.CheckStrip = SlotRef(CheckStrip);
    FRecord.RadioStrip = SlotRef(RadioStrip);
    FRecord.Knob = SlotRef(Knob);
    FRecord.KnobBase = SlotRef(KnobBase);
    FRecord.TabStrip = SlotRef(TabStrip);
    FRecord.MiniKnob = SlotRef(MiniKnob);
    FRecord.Progress = SlotRef(Progress);
    FRecord.ProgressBase = SlotRef(ProgressBase);
    FRecord.VideoKnob = SlotRef(VideoKnob);
    FRecord.VKnobBase = SlotRef(VKnobBase);
    FRecord.TabStripScan = &FTabScan;
    FRecord.MarkScan = &FMarkScan;
    FRecord.ArrowBind = FArrowBind ? 1 : 0;
    FRecord.HScrollBar = SlotRef(FArrowBind ? BindScrollBar : ScrollBar);
    FRecord.VScrollBar = SlotRef(VScrollBar);
}
