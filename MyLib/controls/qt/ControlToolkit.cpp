/*
 * Builds the shared button resources and registers the newest toolkit as the current one; the
 * destructor clears that pointer only if it still names this object, so a later toolkit stays
 * registered.
 */
#include "controls/qt/ControlToolkit.h"

#include "controls/core/SkinStrips.h"
#include "imaging/core/PictureLoader.h"
#include "platform/vcl/Bitmap.h"

namespace {
TControlToolkit* GToolkit = nullptr;
}

TControlToolkit::TControlToolkit() : FWork(std::make_unique<TBitmap>(500, 64, 24)) {
    AttachScanOwned(FDefaultTab, BuildButtonStrip(LoadResourceBitmap("MACBLUETAB", ".png").get(), 0, 1));
    GToolkit = this;
}

TControlToolkit::~TControlToolkit() {
    if (GToolkit == this) GToolkit = nullptr;
    FStrips.Clear();
    FreeScan(FDefaultTab);
}

TControlToolkit* TControlToolkit::Current() { return GToolkit; }
