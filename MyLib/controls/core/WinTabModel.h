#pragma once
// TWinTab: the drawing model of the skinned tab strip. Tabs come from one caption cut at "+";
// when they do not fit, scroll arrows of 16 pixels take the place of the tabs beside the visible ones.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imaging/core/BmpScan.h"
#include "imaging/core/Colors.h"

enum TTabWhere { LTAB_TOP, LTAB_BOT, LTAB_LEFT, LTAB_RIGHT };

struct TWinTabEntry {
    enum : uint8_t { Tab = 0, LeftArrow = 1, RightArrow = 2, Hidden = 3 };
    std::string Caption;
    uint16_t Width = 0;
    uint8_t State = Tab;
    TRect Rect;
};

class TWinTab {
public:
    static constexpr int ArrowWidth = 16;
    static constexpr int MinTabWidth = 28;
    // The size of a text on the strip's font (line breaks honoured).
    using TMeasure = std::function<TSize(const std::string& text)>;
    // Draws a tab text centred in r on the strip, with a white shadow at (1, 1) when asked.
    using TDrawText =
        std::function<void(TDibBitmap& strip, const TRect& r, const std::string& text, TColor colour, bool shadow)>;

    void SetCaption(const std::string& text, const TMeasure& measure);
    void SetSkin(TBmpScan* scan);
    void Layout(int available);
    void Render(int available, int selected, bool active, const TDrawText& drawText);
    // The selected tab after a click at p: a tab selects itself, an arrow scrolls the strip.
    int HitTest(TPoint p);

    const std::vector<TWinTabEntry>& Tabs() const { return FTabs; }
    int TabCount() const { return static_cast<int>(FTabs.size()); }
    int TotalWidth() const { return FTotalWidth; }
    int TextHeight() const { return FTextHeight; }
    int FirstVisible() const { return FFirst; }
    int LastVisible() const { return FLast; }
    int CellWidth() const { return FCellWidth; }
    int StripHeight() const { return FStripHeight; }
    TBmpScan& Strip() { return FStrip; }
    const TBmpScan& Strip() const { return FStrip; }
    TBmpScan* Skin() const { return FSkin; }
    int Selected() const { return FSelected; }
    void SetSelected(int index) { FSelected = index; }
    void SetPosition(TTabWhere where) { FPosition = where; }
    TTabWhere Position() const { return FPosition; }
    void SetCaps(int width) { FLeftCap = FRightCap = static_cast<uint8_t>(width); }
    void SetShadow(bool on) { FShadow = on; }
    // The selected tab's text colour; without one the text is black.
    void SetFontColor(bool hasFont, TColor colour) { FHasFont = hasFont, FFontColor = colour; }

private:
    void DrawCell(TDibBitmap& strip, const TBmpScan& skin, int cell, const TRect& r) const;
    int FCellWidth = 0;
    int FStripHeight = 0;
    int FFirst = 0;
    int FLast = 0;
    uint8_t FLeftCap = 3;
    uint8_t FRightCap = 3;
    TBmpScan FStrip;
    TBmpScan* FSkin = nullptr;
    int FTotalWidth = 0;
    int FTextHeight = 0;
    std::vector<TWinTabEntry> FTabs;
    int FSelected = 0;
    int FAvailable = 0;
    std::string FCaption;
    TTabWhere FPosition = LTAB_TOP;
    bool FHasFont = false;
    TColor FFontColor = clBlack;
    bool FShadow = true;
};
