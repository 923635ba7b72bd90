#pragma once
// A tone-curve editor that also runs an effect list over a picture, keeps the
// summary of what the list holds and lists its lines.
#include <functional>
#include <string>
#include <vector>

#include "base/core/Set.h"
#include "imaging/core/ScanRecords.h"  // TEftCacheIO: the effect result of a picture in its cache folder
#include "pictinfo/core/PictInfo.h"
#include "pictureview/core/EffectList.h"
#include "pictureview/core/ToneKnots.h"

class TToneEffecter;

enum TPBaseStateItem { spbMid, spbRes };
using TPBaseState = TSet<TPBaseStateItem>;

// The effecter's intermediate and result views, which the owner places.
class IEffecterViews {
public:
    virtual ~IEffecterViews() = default;
    // Effects stopped, buffers let go, nothing shown.
    virtual void ClearViews() = 0;
    // Each view visible when asked for; the intermediate one gets both buffers and shows the selected.
    virtual void ShowViews(bool mid, bool res, TBmpScan* buffer0, TBmpScan* buffer1, int selected,
                           TBmpScan* result) = 0;
    virtual void SelectMid(int selected) = 0;
};

struct TEffectListItem {
    std::string Text;  // "ms:" and the line
    bool Checked = true;
};

class TToneEffecter : public TToneKnots {
public:
    TToneEffecter();

    // Runs the lines of text (joined by 0x17) one after the other from src into
    // dst; with skipApply dst is left alone, with list the summary and the items
    // take every line. The answer is the elapsed milliseconds (0 without a
    // picture). The effecter's own knots are the same afterwards.
    int ApplyEffectList(const TBmpScan* src, TBmpScan* dst, bool skipApply, bool list, const std::string& text);
    // Resets the summary and empties the list.
    void ClearList();
    // 0 Japanese names, else English.
    void SetLanguage(int language) { FLanguage = language; }
    std::string EffectName(uint16_t code) const { return EftName(code, FLanguage); }

    ILevelsEditor* MacLevel() const { return FMacLevel; }
    void SetMacLevel(ILevelsEditor* levels);
    // The effecter's own record: it only holds the progress bar.
    TEftRec& OwnRec() { return FOwnRec; }
    uint16_t ResEftNo() const { return FOwnRec.Code; }

    // An empty set clears both views; else each is shown as asked.
    TPBaseState PBaseState() const { return FPBaseState; }
    void SetPBaseState(TPBaseState v);
    // The intermediate buffer shown: 0 or 1.
    uint8_t SelectBufId() const { return FSelectBufId; }
    void SetSelectBufId(uint8_t v);
    TEftCacheIO EftCacheLoader;
    // Declared for owners; nothing calls it.
    TEftCacheIO EftCacheSaver;
    IEffecterViews* Views = nullptr;
    TBmpScan* MidBuffers[2] = {nullptr, nullptr};
    TBmpScan* ResultScan = nullptr;
    // Set by the canvas while it loads a picture: the cache loader may be asked.
    bool CacheOn = false;

    const TEftStat& Stat() const { return FStat; }
    const std::vector<TEffectListItem>& Items() const { return FItems; }
    // The list changed: the check list box follows.
    std::function<void()> OnListChanged;

private:
    void TakeIntoSummary(const TEftRec& rec);

    TEftRec FOwnRec;
    ILevelsEditor* FMacLevel = nullptr;
    TEftStat FStat;
    std::vector<TEffectListItem> FItems;
    int FLanguage = 0;
    TPBaseState FPBaseState{spbMid, spbRes};
    uint8_t FSelectBufId = 0;
};
