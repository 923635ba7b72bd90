#pragma once
// A tone-curve editor that also runs an effect list over a picture, keeps the
// summary of what the list holds and lists its lines.
#include <string>
#include <vector>

#include "pictureview/core/EffectList.h"
#include "pictureview/core/ToneKnots.h"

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
};
