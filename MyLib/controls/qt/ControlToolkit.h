#pragma once
// What the skinned controls share while the toolkit runs: the shadow painters, the 500 x 64 work
// bitmap of the buttons, the cache of stretched button strips and the default tab skin.
#include <memory>

#include "controls/core/ShadowPainters.h"
#include "controls/core/StretchedButtonStrip.h"
#include "imaging/core/BmpScan.h"

class TBitmap;

class TControlToolkit {
public:
    TControlToolkit();
    ~TControlToolkit();
    TControlToolkit(const TControlToolkit&) = delete;
    TControlToolkit& operator=(const TControlToolkit&) = delete;

    // The running toolkit, or nullptr.
    static TControlToolkit* Current();
    TBitmap* WorkBitmap() { return FWork.get(); }
    TButtonStripCache& StripCache() { return FStrips; }
    TBmpScan& DefaultTabSkin() { return FDefaultTab; }

private:
    TShadowToolkit FShadows;
    std::unique_ptr<TBitmap> FWork;
    TButtonStripCache FStrips;
    TBmpScan FDefaultTab;
};
